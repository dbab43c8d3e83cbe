// A system read from a file into a tree of its own, beside the open system and without
// touching it: the comparison, the text view for version control and the three-way merge
// read their systems this way.
//
// The loader works on the program-wide state (editor.root, the include list, the carding
// record). Reading apart parks that state, lets the loader fill a fresh one, takes the result
// away, and puts the parked state back as it was: the same nodes, the same current call, the
// same carding values, names and flags. No message box is shown and no command reaches the
// main window meanwhile.
#pragma once

#include "files/system_format.h"
#include "model/carding.h"

#include <string>

struct CallNode;
struct IncludeEntry;
struct LineSources;

// The carding agreements' values as the carding line holds them.
struct CardingValues {
    int notrump[kNotrumpHoldingCount] = {};
    int suits[kSuitHoldingCount] = {};
    int signals[2][3][3] = {};
    std::string text;

    bool operator==(const CardingValues&) const = default;
};

// Reads the program-wide carding record into `out`, and writes `values` into it (when there
// is a record).
void readCardingValues(CardingValues& out);
void writeCardingValues(const CardingValues& values);

// One system as the comparison reads it: a tree, an include list and carding.
struct SystemView {
    const CallNode* root = nullptr;
    const IncludeEntry* includeList = nullptr;
    bool cardingPresent = false;
    CardingValues carding;
};

// The open system as a view (its carding as the record holds it now).
SystemView openSystemView();

// A system read apart. Owns its tree and include list.
struct SystemTree {
    CallNode* root = nullptr;
    IncludeEntry* includeList = nullptr;
    std::string baseCardName;
    bool cardingPresent = false;
    CardingValues carding;

    SystemTree() = default;
    SystemTree(const SystemTree&) = delete;
    SystemTree& operator=(const SystemTree&) = delete;
    SystemTree(SystemTree&& other) noexcept;
    SystemTree& operator=(SystemTree&& other) noexcept;
    ~SystemTree();

    SystemView view() const { return {root, includeList, cardingPresent, carding}; }
};

// Reads the system file at `path` apart. Without `withIncludes` only the file's own lines are
// read (its include lines become the include list, the files they name are not read), so that
// a system can be compared and merged where its conventions are not at hand; with it, the
// includes are loaded from the data directory as File > Open loads them. `sources`, when
// given, records which line defines each call. False with `error` set to "FILE:LINE: reason"
// (or "FILE: reason") when the file cannot be read or a line is rejected.
bool readSystemApart(const std::string& path, bool withIncludes, SystemTree& out, std::string& error,
                     LineSources* sources = nullptr);
// The same for a file's bytes held in memory; `name` names it in the error.
bool readSystemTextApart(std::string_view text, const std::string& name, SystemTree& out, std::string& error,
                         LineSources* sources = nullptr);

// Puts `tree` in the place of the open system for the time of `work` (the writer and the
// other code that read the program-wide state), then takes it back; the open system is
// parked meanwhile and comes back untouched.
template <typename Work> void withSystemInPlace(SystemTree& tree, Work&& work);

// The parking itself, for the template above.
class ParkedSystem {
  public:
    ParkedSystem();  // parks the open system; the state is then that of an empty program
    ~ParkedSystem(); // frees whatever the state holds now and puts the parked system back
    ParkedSystem(const ParkedSystem&) = delete;
    ParkedSystem& operator=(const ParkedSystem&) = delete;

    // Moves what the state holds now into `tree`, leaving the state empty.
    void takeInto(SystemTree& tree);
    // Moves `tree` into the state.
    void putFrom(SystemTree& tree);

  private:
    struct Saved;
    Saved* saved_;
};

template <typename Work> void withSystemInPlace(SystemTree& tree, Work&& work) {
    ParkedSystem parked;
    parked.putFrom(tree);
    work();
    parked.takeInto(tree);
}
