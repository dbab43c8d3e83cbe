/*
 * Turns keystrokes and written lines into calls, and decides whether a call may follow an auction.
 * CallKeys keeps state between keys and does not check legality itself; its caller passes in
 * doubleLegal. For a whole line, readWrittenAuction scans the text from left to right and notes
 * where each call stands. planAuction then works out the sides, puts in passes where needed and
 * runs each written call through whyIllegal against the calls planned before it. Errors travel in
 * the results, so ok has to be tested before calls is used.
 */
#include "model/call_entry.h"

#include "model/domains.h"

#include <array>

namespace {

// The suit symbols by strain 0..3, UTF-8.
constexpr std::array<std::string_view, 4> kSymbols = {"\u2663", "\u2666", "\u2665", "\u2660"};

// An auction offers calls up to round 12, seat 4: 45 calls after the root (round 1, seat 3).
constexpr int kMostCalls = (kLastOfferedRound - kRootRound) * 4 + (4 - kRootSeat);

// Changes ASCII letters only, whatever the locale; the bytes of a suit symbol or a dash pass
// through unchanged, so Reader can compare them with UTF-8 text.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The numbers for d, h and s are also the indexes of their symbols in kSymbols. Callers test for <
// 0 to find a character that names no strain.
int strainOfLetter(char c) {
    switch (lower(c)) {
    case 'c':
        return kStrainClubs;
    case 'd':
        return 1;
    case 'h':
        return 2;
    case 's':
        return 3;
    case 'n':
        return kStrainNotrump;
    default:
        return -1;
    }
}

CallKeys::Result refused(std::string reason) {
    return {CallKeys::Step::Refused, {}, std::move(reason)};
}
CallKeys::Result made(int level, int strain) {
    return {CallKeys::Step::Call, {level, strain}, {}};
}

bool isSeparatorKey(char c) {
    return c == ' ' || c == '-' || c == ',' || c == '/';
}

} // namespace

std::string enteredCallText(EnteredCall call) {
    if (call.level == 0) {
        switch (call.strain) {
        case kCallPass:
            return "Pass";
        case kCallDouble:
            return "Double";
        case kCallRedouble:
            return "Redouble";
        default:
            return "?";
        }
    }
    std::string text(1, static_cast<char>('0' + call.level));
    // The range test guards the array index; any strain outside 0..3 is written as NT, so {3, 4}
    // gives "3NT".
    if (call.strain >= 0 && call.strain < 4)
        text += kSymbols[static_cast<std::size_t>(call.strain)];
    else
        text += "NT";
    return text;
}

// ---- typed calls

void CallKeys::clear() {
    waiting_.clear();
    afterNotrump_ = false;
}

// Only two things can wait: an "x", which a pause settles as Double, or a level digit, which a
// pause turns into a refusal.
CallKeys::Result CallKeys::finish() {
    // Copied first because clear() empties waiting_. That call also drops afterNotrump_, so a "t"
    // typed after the pause no longer counts as part of "nt".
    const std::string was = waiting_;
    clear();
    if (was.empty()) return {};
    if (was == "x") return made(0, kCallDouble);
    return refused(std::string("A level needs its strain: type c, d, h, s or n after the ") + was + ".");
}

// What waits is settled before the key is read on its own. With "x" waiting, "1" gives Double and
// then Waiting, while a second "x" gives Redouble alone.
std::vector<CallKeys::Result> CallKeys::key(char typed, bool doubleLegal) {
    const char c = lower(typed);
    std::vector<Result> out;
    if (waiting_ == "x") {
        waiting_.clear();
        if (c == 'x') {
            out.push_back(made(0, kCallRedouble));
            return out;
        }
        out.push_back(made(0, kCallDouble));
        doubleLegal = false; // after that Double another "x" is a Redouble's start
    }
    if (!waiting_.empty()) {
        // A level digit waits for its strain.
        const int level = waiting_[0] - '0';
        // Emptied before the strain is looked at, so a wrong key drops the level too: "1" then "2"
        // is refused and neither digit waits afterwards.
        waiting_.clear();
        const int strain = strainOfLetter(c);
        if (strain < 0) {
            out.push_back(refused(std::string("A level needs its strain: type c, d, h, s or n after the ") +
                                  static_cast<char>('0' + level) + "."));
            return out;
        }
        afterNotrump_ = strain == kStrainNotrump;
        out.push_back(made(level, strain));
        return out;
    }
    // Must come before the general keys, where "t" would be refused. It works once: the "t" of
    // "3nt" is Skipped, a further "t" is refused.
    if (afterNotrump_ && c == 't') {
        afterNotrump_ = false;
        out.push_back({});
        return out;
    }
    afterNotrump_ = false;
    if (c >= '1' && c <= '0' + kMaxLevel) {
        waiting_.assign(1, c);
        out.push_back({Step::Waiting, {}, {}});
    } else if (c == '0' || c == '8' || c == '9') {
        out.push_back(refused(std::string("There is no level ") + c + ": bids go from 1 to 7."));
    } else if (c == 'p') {
        out.push_back(made(0, kCallPass));
    } else if (c == 'd') {
        // Reached only with no level waiting, so "d" is Double here; in "1d" the branch above has
        // already taken it as diamonds.
        out.push_back(made(0, kCallDouble));
    } else if (c == 'r') {
        out.push_back(made(0, kCallRedouble));
    } else if (c == 'x') {
        if (doubleLegal) {
            out.push_back(made(0, kCallDouble));
        } else {
            waiting_ = "x";
            out.push_back({Step::Waiting, {}, {}});
        }
    } else if (isSeparatorKey(c)) {
        out.push_back({});
    } else if (strainOfLetter(c) >= 0) {
        out.push_back(refused(std::string("Type the level first, as in 1") + c + "."));
    } else {
        // Shows the key as typed, not lowered. The casts keep bytes from 0x80 up from comparing as
        // negative where char is signed.
        std::string shown =
            static_cast<unsigned char>(typed) >= 0x20 && static_cast<unsigned char>(typed) < 0x7F
                ? std::string(1, typed)
                : std::string("that key");
        out.push_back(
            refused("Not a call: " + shown + ". Type a level and a strain (1c .. 7n), p, x or xx."));
    }
    return out;
}

// ---- written auctions

namespace {

struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    // `word` has to be in lower case, as only the text is lowered. pos must not be past the end,
    // or the unsigned subtraction would wrap round.
    bool startsWith(std::string_view word) const {
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (lower(text[pos + i]) != word[i]) return false;
        return true;
    }
    // Whether the letters of `word` stand here and no further letter follows them.
    bool word(std::string_view w) const {
        if (!startsWith(w)) return false;
        std::size_t after = pos + w.size();
        if (after >= text.size()) return true;
        char next = lower(text[after]);
        return !(next >= 'a' && next <= 'z');
    }
    // A separator: blanks, '-', ',', '/', the en and em dashes.
    std::size_t separatorLength() const {
        char c = text[pos];
        if (c == ' ' || c == '\t' || c == '-' || c == ',' || c == '/') return 1;
        if (startsWith("\u2013") || startsWith("\u2014")) return 3; // – —
        return 0;
    }
};

// Reads one call at the reader's place; its length in bytes, 0 when no call starts there.
std::size_t readOneCall(const Reader& r, EnteredCall& call) {
    struct Word {
        std::string_view text;
        int strain;
    };
    // Longest first, so that "xx" is not read as two doubles, nor "double" as "d".
    constexpr Word kWords[] = {{"redouble", kCallRedouble}, {"double", kCallDouble}, {"pass", kCallPass},
                               {"rdbl", kCallRedouble},     {"dbl", kCallDouble},    {"xx", kCallRedouble}};
    // Words are tried before single letters; otherwise "pass" would give a Pass of length 1 and
    // leave "ass" behind.
    for (const Word& w : kWords)
        if (r.startsWith(w.text)) {
            call = {0, w.strain};
            return w.text.size();
        }
    const char c = lower(r.text[r.pos]);
    if (c == 'p' || c == 'x' || c == 'd' || c == 'r') {
        call = {0, c == 'p' ? kCallPass : c == 'r' ? kCallRedouble : kCallDouble};
        return 1;
    }
    if (c < '1' || c > '0' + kMaxLevel) return 0;
    Reader after{r.text, r.pos + 1};
    if (after.atEnd()) return 0;
    for (std::size_t s = 0; s < kSymbols.size(); ++s)
        if (after.startsWith(kSymbols[s])) {
            call = {c - '0', static_cast<int>(s)};
            return 1 + kSymbols[s].size();
        }
    const int strain = strainOfLetter(after.text[after.pos]);
    if (strain < 0) return 0;
    call = {c - '0', strain};
    // The "t" is optional, and the end of the text is ruled out before it is read: "1N" takes 2
    // bytes, "1NT" takes 3.
    if (strain == kStrainNotrump && after.pos + 1 < r.text.size() && lower(r.text[after.pos + 1]) == 't')
        return 3;
    return 2;
}

// The 1-based character (UTF-8 code point) at byte `at`.
int columnOf(std::string_view text, std::size_t at) {
    int column = 1;
    // Continuation bytes (10xxxxxx) are not counted. In "1♣-2C" the 2 stands at byte 5, because ♣
    // takes 3 bytes, yet its column is 4.
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return column;
}

void fail(WrittenAuction& out, std::string_view text, std::size_t at, std::string why) {
    out.ok = false;
    out.errorAt = at;
    out.errorColumn = columnOf(text, at);
    out.error = std::move(why);
}

} // namespace

WrittenAuction readWrittenAuction(std::string_view text) {
    WrittenAuction out;
    Reader r{text};
    bool open = false; // inside parentheses
    std::size_t openAt = 0;
    auto notAnAuction = [&](std::size_t at) {
        std::string rest(text.substr(at, 12));
        fail(out, text, at,
             "Not an auction from character " + std::to_string(columnOf(text, at)) + " on: \"" + rest +
                 (text.size() - at > 12 ? "...\"" : "\""));
    };
    while (!r.atEnd()) {
        if (std::size_t n = r.separatorLength()) {
            r.pos += n;
            continue;
        }
        const char c = text[r.pos];
        if (c == '(') {
            if (open) return notAnAuction(r.pos), out;
            open = true;
            openAt = r.pos;
            ++r.pos;
            continue;
        }
        if (c == ')') {
            // Empty parentheses are refused: in "1C ()" the last call stands at byte 0, before
            // openAt at 3. The emptiness test must precede back().
            if (!open || out.calls.empty() || out.calls.back().at < openAt) return notAnAuction(r.pos), out;
            open = false;
            ++r.pos;
            continue;
        }
        WrittenCall call;
        const std::size_t length = readOneCall(r, call.call);
        if (length == 0) return notAnAuction(r.pos), out;
        call.at = r.pos;
        call.column = columnOf(text, r.pos);
        call.theirs = open;
        r.pos += length;
        if (!r.atEnd() && text[r.pos] == '{') {
            const std::size_t close = text.find('}', r.pos);
            if (close == std::string_view::npos) {
                fail(out, text, r.pos,
                     "The qualifier at character " + std::to_string(columnOf(text, r.pos)) +
                         " has no closing }");
                return out;
            }
            if (close - r.pos - 1 > static_cast<std::size_t>(kQualifierLimit)) {
                fail(out, text, r.pos,
                     "The qualifier at character " + std::to_string(columnOf(text, r.pos)) +
                         " is longer than 50 characters");
                return out;
            }
            // Text inside the braces is taken as it is, so separators and parentheses there have
            // no effect. "{}" leaves the qualifier empty, just as when none is written.
            call.qualifier = std::string(text.substr(r.pos + 1, close - r.pos - 1));
            r.pos = close + 1;
        }
        call.length = r.pos - call.at;
        out.calls.push_back(std::move(call));
        // Letters may not run on into a word: "1NTX" is no auction, "1NP2C" is.
        if (!r.atEnd()) {
            EnteredCall next;
            const char n = text[r.pos];
            if (!r.separatorLength() && n != '(' && n != ')' && readOneCall(r, next) == 0)
                return notAnAuction(r.pos), out;
        }
    }
    if (open)
        fail(out, text, openAt,
             "The parenthesis at character " + std::to_string(columnOf(text, openAt)) + " is not closed");
    return out;
}

std::string whyIllegal(const std::vector<EnteredCall>& before, EnteredCall call) {
    const int i = static_cast<int>(before.size());
    if (i == 0) {
        if (call.level > 0) return {};
        return "The auction starts with the opening bid; the passes before it follow the dealer filter.";
    }
    int lastBid = -1;
    int raised = 0; // 1 doubled, 2 redoubled since the last bid
    int passes = 0; // at the end of the auction
    // Walks back to the last bid, as nothing before it affects Double, Redouble or the passes. The
    // latest Double or Redouble is met first and fixes `raised`.
    for (int k = i - 1; k >= 0; --k) {
        const EnteredCall& c = before[static_cast<std::size_t>(k)];
        if (c.level > 0) {
            lastBid = k;
            break;
        }
        // Counts a pass only while the run from the end is unbroken: after 1♣ X P P, passes is 2,
        // and the Double then sets raised to 1.
        if (c.strain == kCallPass && raised == 0 && passes == i - 1 - k) ++passes;
        if (c.strain == kCallDouble && raised == 0) raised = 1;
        if (c.strain == kCallRedouble && raised == 0) raised = 2;
    }
    if (i >= kMostCalls) return "The list offers no call this far into an auction.";
    // With no bid found, the reference falls back to the first call so that the index stays valid;
    // the lastBid test below keeps it out of the ranking.
    const EnteredCall& bid = before[static_cast<std::size_t>(lastBid < 0 ? 0 : lastBid)];
    // Sides alternate, so an odd distance means the other side made the bid: after 1♣ at index 0,
    // i = 1 is an opponent's turn and i = 2 is partner's.
    const bool opponentsBid = lastBid >= 0 && (i - lastBid) % 2 == 1;
    const std::string name = enteredCallText(call);
    if (call.level > 0) {
        // An equal rank fails too, so 2♣ cannot follow 2♣.
        if (lastBid >= 0 && bidRank(call.level, call.strain) <= bidRank(bid.level, bid.strain))
            return name + " is not sufficient after " + enteredCallText(bid) + ".";
        return {};
    }
    switch (call.strain) {
    case kCallPass:
        if (passes >= 2) return "A third pass would end the auction; the final pass is not part of a system.";
        return {};
    case kCallDouble:
        if (!opponentsBid) return "Double is not legal here: " + enteredCallText(bid) + " is partner's bid.";
        if (raised) return "Double is not legal here: " + enteredCallText(bid) + " is already doubled.";
        return {};
    case kCallRedouble:
        if (raised == 0) return "Redouble is not legal here: nothing is doubled.";
        if (raised == 2)
            return "Redouble is not legal here: " + enteredCallText(bid) + " is already redoubled.";
        if (opponentsBid) return "Redouble is not legal here: only the side doubled may redouble.";
        return {};
    default:
        return "Not a call.";
    }
}

PlannedAuction planAuction(const WrittenAuction& written, int weOpen, int constructiveWhenWeOpen) {
    PlannedAuction plan;
    const std::vector<WrittenCall>& calls = written.calls;
    auto fail = [&](const WrittenCall& at, std::string why) {
        plan.ok = false;
        plan.errorAt = at.at;
        plan.errorColumn = at.column;
        plan.error = std::move(why);
        return plan;
    };
    if (!written.ok) {
        plan.ok = false;
        plan.errorAt = written.errorAt;
        plan.errorColumn = written.errorColumn;
        plan.error = written.error;
        return plan;
    }
    // The side that opens: the parentheses say it when there are any.
    plan.weOpen = weOpen;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].theirs) {
            // Sides alternate, so a parenthesised call at an even index means they opened, at an
            // odd one that we did: in "1NT (P) 2♣" it stands at index 1.
            plan.weOpen = i % 2 == 0 ? 0 : 1;
            break;
        }
    // Theirs are the calls at the odd places when we open, at the even ones when they do;
    // without the opponents' passes written, that holds only after they are put in.
    const bool constructive = plan.weOpen && constructiveWhenWeOpen;
    // Worked out from the calls themselves. "1N-P-2C" has a Pass at index 1, so the passes are
    // written; "1N-2C" has a bid there, so they are not. A lone "1N" counts as without them, and
    // one parenthesised call is enough to count them as written.
    bool passesWritten = true;
    if (constructive) {
        bool anyTheirs = false;
        for (const WrittenCall& c : calls)
            anyTheirs = anyTheirs || c.theirs;
        if (!anyTheirs && calls.size() < 2) passesWritten = false;
        if (!anyTheirs)
            for (std::size_t i = 1; i < calls.size(); i += 2)
                if (!(calls[i].call.level == 0 && calls[i].call.strain == kCallPass)) passesWritten = false;
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const WrittenCall& c = calls[i];
        const bool oddPlace = passesWritten ? i % 2 == 1 : false;
        const bool theirPlace = plan.weOpen ? oddPlace : (i % 2 == 0);
        // Only parentheses at our place are an error; a call at their place may stand without
        // them.
        if (passesWritten && c.theirs && !theirPlace)
            return fail(c, "The call at character " + std::to_string(c.column) +
                               " is in parentheses, but it is our side's call.");
        if (constructive && passesWritten && theirPlace && !(c.call.level == 0 && c.call.strain == kCallPass))
            return fail(c, "In Constructive mode the opponents pass throughout: " + enteredCallText(c.call) +
                               " cannot be theirs. Turn Constructive off for it.");
        // Checked against plan.calls, not the written list, because whyIllegal tells the sides
        // apart by index and needs the added passes: in "1N-2C" the 2C is checked at index 2.
        std::string why = whyIllegal(plan.calls, c.call);
        if (!why.empty()) return fail(c, why);
        plan.calls.push_back(c.call);
        plan.qualifiers.push_back(c.qualifier);
        // The three lists grow together, here and for an added pass, so an index in one fits the
        // others.
        plan.written.push_back(static_cast<int>(i));
        if (constructive && !passesWritten) {
            // The opponents' pass that Constructive mode makes itself, after every call of ours.
            plan.calls.push_back({0, kCallPass});
            plan.qualifiers.emplace_back();
            plan.written.push_back(-1);
        }
    }
    return plan;
}
