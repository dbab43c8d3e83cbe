/*
 * Reads system files with the program's ordinary loader while the open system is set aside. The
 * loader works on program-wide state, so ParkedSystem saves and empties that state, and its
 * destructor restores it however the read ends. readParked runs the sequence: park, start a new
 * system, read, hand the result to a SystemTree. A SystemTree owns its nodes and include entries
 * and passes them on by moving pointers. The carding record stays where it is, so its values are
 * copied in and out instead.
 */
#include "compare/system_apart.h"

#include "book/line_sources.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/entry_list.h"
#include "model/include_list.h"
#include "platform/file_access.h"
#include "platform/quiet_platform.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

// Choices are stored by their position in the lead lists, so reading and writing must go through
// the lists in the same order. Both bounds count: a short list leaves the remaining values at
// their defaults, and a long one stops at the array's end. Without a carding record the result is
// the default.
void readCardingValues(CardingValues& out) {
    out = CardingValues{};
    if (!carding) return;
    int i = 0;
    for (const LeadHolding* h = carding->leadTables[kLeadNotrump]; h && i < kNotrumpHoldingCount; h = h->next)
        out.notrump[i++] = h->choice;
    i = 0;
    for (const LeadHolding* h = carding->leadTables[kLeadSuits]; h && i < kSuitHoldingCount; h = h->next)
        out.suits[i++] = h->choice;
    // The byte count comes from the destination, so both signal arrays must have the same layout.
    std::memcpy(out.signals, carding->signals, sizeof out.signals);
    out.text = carding->description;
}

void writeCardingValues(const CardingValues& values) {
    if (!carding) return;
    int i = 0;
    for (LeadHolding* h = carding->leadTables[kLeadNotrump]; h && i < kNotrumpHoldingCount; h = h->next)
        h->choice = values.notrump[i++];
    i = 0;
    for (LeadHolding* h = carding->leadTables[kLeadSuits]; h && i < kSuitHoldingCount; h = h->next)
        h->choice = values.suits[i++];
    std::memcpy(carding->signals, values.signals, sizeof values.signals);
    // Leaves room for the closing zero: an array of 10 bytes would take 9 characters and drop the
    // rest.
    std::size_t n = std::min(values.text.size(), sizeof carding->description - 1);
    std::memcpy(carding->description, values.text.data(), n);
    carding->description[n] = 0;
}

// The view points at the open system's own root and include list, so it must not be used after
// that system is replaced or parked. Its carding values are a copy.
SystemView openSystemView() {
    SystemView view{editor.root, editor.includeList, editor.cardingPresent != 0, {}};
    readCardingValues(view.carding);
    return view;
}

namespace {

// Takes both pointers by reference and clears them, so the owner is not left holding freed memory
// and a later call has no tree to free again.
void freeSystem(CallNode*& root, IncludeEntry*& includes) {
    if (root) {
        freeChain(root->firstChild);
        delete root;
        root = nullptr;
    }
    deleteEntryList(includes);
    includes = nullptr;
}

} // namespace

SystemTree::SystemTree(SystemTree&& other) noexcept {
    *this = std::move(other);
}

SystemTree& SystemTree::operator=(SystemTree&& other) noexcept {
    // Without this test, assigning a tree to itself would free the nodes it is about to keep.
    if (this != &other) {
        freeSystem(root, includeList);
        root = other.root;
        includeList = other.includeList;
        baseCardName = std::move(other.baseCardName);
        cardingPresent = other.cardingPresent;
        carding = std::move(other.carding);
        // Clearing the source leaves one owner; otherwise both destructors would free the same
        // nodes.
        other.root = nullptr;
        other.includeList = nullptr;
    }
    return *this;
}

SystemTree::~SystemTree() {
    freeSystem(root, includeList);
}

// Everything of the program-wide state that a load reads or changes.
struct ParkedSystem::Saved {
    CallNode* root;
    CallNode* current;
    CallNode* copySource;
    IncludeEntry* includeList;
    IncludeEntry* loadingInclude;
    std::string baseCardName;
    int cardingPresent;
    int clean;
    CardView cardView;
    int dealerFilter;
    int vulFilter;
    int quietLoad;
    bool merging;
    LoadFailure loadFailure;
    long long nodesLoaded;
    // Copied values, because the carding record is shared with the system being read.
    CardingValues carding;
    Platform* platform;
    QuietPlatform quiet; // answers in place of the window while the system is parked
};

// The initialiser is positional: its entries must follow the order of the fields in Saved, and a
// field added there needs its entry here as well as a line in the destructor.
ParkedSystem::ParkedSystem()
    : saved_(new Saved{editor.root,
                       editor.current,
                       editor.copySource,
                       editor.includeList,
                       editor.loadingInclude,
                       editor.baseCardName,
                       editor.cardingPresent,
                       editor.clean,
                       editor.cardView,
                       editor.dealerFilter,
                       editor.vulFilter,
                       editor.quietLoad,
                       editor.merging,
                       editor.loadFailure,
                       editor.nodesLoaded,
                       {},
                       &platform(),
                       {}}) {
    readCardingValues(saved_->carding);
    // The pointers are cleared, not freed. The parked tree now hangs on saved_, and clearing them
    // keeps newSystem and the load from reaching it.
    editor.root = editor.current = editor.copySource = nullptr;
    editor.includeList = editor.loadingInclude = nullptr;
    editor.baseCardName.clear();
    editor.cardingPresent = 0;
    editor.quietLoad = 1;
    editor.merging = false;
    // A failed load sends File > New to the main window and may tell the host; neither may
    // reach them for a system that is not the open one.
    installPlatform(&saved_->quiet);
}

ParkedSystem::~ParkedSystem() {
    // Whatever a failed step left in the state goes; then the parked system comes back.
    freeTree();
    // Runs after freeTree, which works on the editor's current tree; restoring the root earlier
    // would free the parked system.
    Saved& s = *saved_;
    editor.root = s.root;
    editor.current = s.current;
    editor.copySource = s.copySource;
    editor.includeList = s.includeList;
    editor.loadingInclude = s.loadingInclude;
    editor.baseCardName = s.baseCardName;
    editor.cardingPresent = s.cardingPresent;
    editor.clean = s.clean;
    editor.cardView = s.cardView;
    editor.dealerFilter = s.dealerFilter;
    editor.vulFilter = s.vulFilter;
    editor.quietLoad = s.quietLoad;
    editor.merging = s.merging;
    editor.loadFailure = s.loadFailure;
    editor.nodesLoaded = s.nodesLoaded;
    writeCardingValues(s.carding);
    // The previous platform must be back before saved_ is deleted, since the quiet one in use
    // until now is a member of it.
    installPlatform(s.platform);
    delete saved_;
}

// Moves the system in place into `tree`, after freeing what `tree` held. The editor's pointers are
// cleared so that the destructor's freeTree does not free the nodes just handed over.
void ParkedSystem::takeInto(SystemTree& tree) {
    tree = SystemTree{};
    tree.root = editor.root;
    tree.includeList = editor.includeList;
    tree.baseCardName = editor.baseCardName;
    tree.cardingPresent = editor.cardingPresent != 0;
    readCardingValues(tree.carding);
    editor.root = editor.current = nullptr;
    editor.includeList = nullptr;
}

// The reverse of takeInto: frees the system in place and lends the editor the tree's nodes. The
// tree's pointers are cleared, so until takeInto fetches the system back, the editor is its owner.
void ParkedSystem::putFrom(SystemTree& tree) {
    freeTree();
    editor.root = editor.current = tree.root;
    editor.includeList = tree.includeList;
    editor.baseCardName = tree.baseCardName;
    editor.cardingPresent = tree.cardingPresent;
    writeCardingValues(tree.carding);
    tree.root = nullptr;
    tree.includeList = nullptr;
}

namespace {

// "FILE:LINE: reason" for the load that just failed; an include is named where it lies.
std::string failureText(const std::string& path) {
    const LoadFailure& f = lastLoadFailure();
    std::string where = f.file.empty() || f.file == path ? path : underDataDirectory(f.file);
    if (f.line > 0) where += ":" + std::to_string(f.line);
    return where + ": " + (f.reason.empty() ? std::string("Error opening file.") : f.reason);
}

bool readFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    OpenProblem problem = OpenProblem::None;
    int openError = 0;
    int fd = openRegularFile(path, problem, openError);
    if (fd < 0) {
        error = openProblemText(path, problem, openError);
        return false;
    }
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has failed at nothing and is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before the file is closed, as close may change errno.
            error = path + ": cannot read the file: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

namespace {

// Reads with `read` (which fills the state's fresh system) while the open system is parked,
// and takes the result.
template <typename Read>
bool readParked(const std::string& name, SystemTree& out, std::string& error, LineSources* sources,
                Read read) {
    // Declared first, so that its destructor restores the open system on both returns, after the
    // error text or the tree has been taken.
    ParkedSystem parked;
    newSystem();
    if (sources) startRecording(*sources);
    bool done = read();
    // Recording stops before the outcome is tested, so a failed read does not leave it running on
    // the caller's `sources`.
    if (sources) stopRecording();
    if (!done) {
        error = failureText(name);
        return false;
    }
    // Reached on success alone, so a failed read leaves `out` as it was.
    parked.takeInto(out);
    return true;
}

} // namespace

bool readSystemTextApart(std::string_view text, const std::string& name, SystemTree& out, std::string& error,
                         LineSources* sources) {
    return readParked(name, out, error, sources, [&] { return readSystemText(text, false, name); });
}

bool readSystemApart(const std::string& path, bool withIncludes, SystemTree& out, std::string& error,
                     LineSources* sources) {
    // With includes the loader opens the file itself. Without them the bytes are read first and
    // parsed as text under the file's name, so a file that cannot be read is reported before
    // anything is parked.
    if (withIncludes)
        return readParked(path, out, error, sources, [&] { return loadSystemFile(path, false); });
    std::string bytes;
    if (!readFileBytes(path, bytes, error)) return false;
    return readSystemTextApart(bytes, path, out, error, sources);
}
