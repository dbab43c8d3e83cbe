// The system check: what a bridge player would find wrong in a system. Each check is a plain
// function over the call tree that appends its findings; lintSystem runs them all.
//
//   natural.bss:12: error: insufficient bid: 1♥ is not higher than 1♥ in 1♣ – (1♥) – 1♥
//   natural.bss:3: warning: 1♣ – (P) – 1♥ is forcing, but no call of partner's is defined after (P)
#pragma once

#include <string>
#include <vector>

struct CallNode;
struct LineSources;

enum class LintSeverity { Warning, Error };

struct LintMessage {
    const CallNode* node = nullptr; // the call the message is about
    LintSeverity severity = LintSeverity::Warning;
    std::string text; // in a player's words, naming the auction (UTF-8)
    int file = -1;    // where a check knows the line itself (an index into LineSources::files);
    int line = 0;     // otherwise the line that defines the call is looked up
};

using LintMessages = std::vector<LintMessage>;

// An impossible auction on the way to a call: an insufficient bid, a double of partner's bid
// or of nothing, a redouble without a double or of partner's double, a call after the passes
// that ended the auction (errors). Reported at the first impossible call; nothing below it.
void checkImpossibleAuctions(const CallNode* root, LintMessages& out);
// One player showing more than 13 cards along an auction, or a maximum length below the
// minimum the same player showed earlier in that suit, or a minimum above an earlier
// maximum (errors).
void checkHandLengths(const CallNode* root, LintMessages& out);
// A forcing call of the system's own side (Forcing, Forcing to game, Relay, Asking bid,
// Transfer, Puppet) after which partner has no call defined once the opponents pass
// (warning).
void checkForcingGaps(const CallNode* root, LintMessages& out);
// A call whose six outcomes are all ruled out: no final contract is possible (warning). A
// Pass, Double or Redouble counts only with a description, as a save keeps it.
void checkNoFinalContract(const CallNode* root, LintMessages& out);
// A suit bid whose minimum length lies above its maximum, in the tree or as a line wrote it
// before the loader raised the maximum (warning).
void checkLengthRanges(const CallNode* root, const LineSources* sources, LintMessages& out);
// Two variants of one call with the same qualifier under the same conditions, in the tree or
// as two lines of one file that define the same call (warning).
void checkDuplicateVariants(const CallNode* root, const LineSources* sources, LintMessages& out);

// A branch under an opponents' call that has a qualifier (their 1NT{strong} beside
// 1NT{weak}): the host asks with the auction as it was bid, without qualifiers, and its
// look-up never finds that call nor any call after it (warning, naming the calls it cannot
// reach). Only the highest such call of a branch is named.
void checkHostReach(const CallNode* root, LintMessages& out);

// Every check, in the order above. `sources` may be nullptr (a system edited in the editor).
// A call on an impossible auction, and every call after it, gets no warnings besides: the
// auction's error says what matters.
LintMessages lintSystem(const CallNode* root, const LineSources* sources);

// A finding with its place, ready to print.
struct LintLine {
    std::string file; // empty when the call was named by no line
    int line = 0;
    LintSeverity severity = LintSeverity::Warning;
    std::string text;
    const CallNode* node = nullptr;
};

// Gives every message its file and line and sorts them by file (in the order the files were
// read) and line. `fileName` maps an index of `sources` to the name to print.
std::vector<LintLine> locateMessages(const LintMessages& messages, const LineSources* sources,
                                     std::string (*fileName)(const LineSources&, int) = nullptr);

// "FILE:LINE: error: TEXT", or "FILE: warning: TEXT" when no line is known.
std::string formatLintLine(const LintLine& line);
