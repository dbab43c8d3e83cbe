// Calls typed at the keyboard and auctions written as players write them.
//
// Typed calls come one key at a time: a level digit and a strain letter ("1c", "3n" or "3nt"),
// "p" for Pass, "x" or "d" for Double, "xx" or "r" for Redouble, in either case. A written
// auction is a line of such calls with the notation players use around them:
//
//     1N-P-2C     1NT (P) 2♣     1n p 2c     (1H) X     2D{weak} - 2NT
//
// Separators are blanks, '-', '–', '—', ',' and '/'; a call in parentheses is the opponents';
// bids may name their strain by letter (C D H S N NT) or by suit symbol; Pass, Double and
// Redouble may also be written "Pass", "Dbl", "Double", "Rdbl", "Redouble"; a qualifier in
// braces may follow a call. Calls may also run together as in the call paths of a system file
// ("1NP2C").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A call: level 1..7 with strain 0..4 for a bid, level 0 with kCallPass, kCallDouble or
// kCallRedouble.
struct EnteredCall {
    int level = 0;
    int strain = 0;
    friend bool operator==(const EnteredCall&, const EnteredCall&) = default;
};

// The call in players' notation, ASCII: "1C", "3NT", "P", "X", "XX".
std::string enteredCallText(EnteredCall call);

// Reads a typed call key by key. Only "x" can wait for the next key: where a Double may
// follow, "x" is Double at once (a Redouble is never legal there); elsewhere it waits, since
// "xx" is Redouble. A level digit waits for its strain; a "t" right after a notrump bid is
// taken as part of "nt".
class CallKeys {
  public:
    enum class Step {
        Waiting, // the key began a call that the next key completes
        Call,    // a call was typed
        Skipped, // the key belongs to no call and changes nothing (a blank, the "t" of "nt")
        Refused, // the keys make no call; `reason` says why
    };
    struct Result {
        Step step = Step::Skipped;
        EnteredCall call;
        std::string reason;
    };

    // One typed character. Most keys give one result; a key after a waiting "x" gives two:
    // the Double, then the key's own result.
    std::vector<Result> key(char c, bool doubleLegal);
    // Ends what waits (the typist paused): its call, or why it is none. Nothing waiting:
    // Skipped.
    Result finish();
    // The keys that wait, as typed: "1", "x"; empty when nothing waits.
    const std::string& waiting() const { return waiting_; }
    void clear();

  private:
    std::string waiting_;
    bool afterNotrump_ = false;
};

// One call of a written auction, with where it stands in the text (in bytes).
struct WrittenCall {
    EnteredCall call;
    bool theirs = false;   // written in parentheses
    std::string qualifier; // in braces after the call; empty when none
    std::size_t at = 0;
    std::size_t length = 0;
    int column = 1; // the character (1-based) where the call starts
};

struct WrittenAuction {
    std::vector<WrittenCall> calls;
    // When the text is not an auction: the byte and the character (1-based) where it stops
    // being one, and why.
    bool ok = true;
    std::size_t errorAt = 0;
    int errorColumn = 0;
    std::string error;
};

// Reads a written auction (UTF-8). An empty text is an auction of no calls.
WrittenAuction readWrittenAuction(std::string_view text);

// A written auction as the calls of the tree: which side opens and every call in order,
// the opponents' passes that Constructive mode makes included.
struct PlannedAuction {
    bool ok = true;
    int weOpen = 1;
    std::vector<EnteredCall> calls;
    std::vector<std::string> qualifiers; // one for each call; the passes put in have none
    std::vector<int> written;            // for each call, its index in the written auction; -1 when put in
    std::size_t errorAt = 0;             // byte of the written call at fault
    int errorColumn = 0;
    std::string error;
};

// Turns the written calls into the tree's calls. The side that opens: the opponents when the
// first call is in parentheses, we when a later one is, otherwise `weOpen`. When our side
// opens and `constructive` holds for it, the opponents pass throughout: their passes may be
// written (in parentheses or not) or left out, and any other call of theirs is refused. The
// auction must be legal: sufficient bids, a Double only of the opponents' undoubled bid, a
// Redouble only of the opponents' Double, nothing after the passes that end it, and no longer
// than the list offers calls.
PlannedAuction planAuction(const WrittenAuction& written, int weOpen, int constructiveWhenWeOpen);

// Why `call` cannot follow `before` (the calls from the first on, the first made from seat 4);
// empty when it can. Shared by typed calls and written auctions.
std::string whyIllegal(const std::vector<EnteredCall>& before, EnteredCall call);
