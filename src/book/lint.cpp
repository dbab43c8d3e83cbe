#include "book/lint.h"

#include "book/call_text.h"
#include "book/line_sources.h"
#include "model/call_node.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <tuple>

namespace {

void add(LintMessages& out, const CallNode* node, LintSeverity severity, std::string text, int file = -1,
         int line = 0) {
    out.push_back(LintMessage{node, severity, std::move(text), file, line});
}

std::string in(const CallNode* node) {
    return " in " + auctionText(node);
}

// The call with its qualifier, as the auction shows it.
std::string callName(const CallNode* node) {
    std::string out = callText(node->level, node->strain);
    if (node->qualifier[0]) out += "{" + toDisplayText(node->qualifier) + "}";
    return out;
}

bool isSuitBid(const CallNode* node) {
    return node->level > 0 && node->strain >= 0 && node->strain < 4;
}

bool sameSide(int seatA, int seatB) {
    return seatA % 2 == seatB % 2;
}

// ---- impossible auctions ----

struct AuctionState {
    const CallNode* lastBid = nullptr;
    int doubled = 0; // 0 none, 1 doubled, 2 redoubled since the last bid
    int passes = 0;  // passes in a row since the last bid, double or redouble
};

// Why `call` cannot follow an auction in `state`; empty when it can.
std::string impossibility(const CallNode* call, const AuctionState& state) {
    const bool opened = state.lastBid != nullptr;
    if (opened ? state.passes >= 3 : state.passes >= 4)
        return callName(call) + " after the auction has ended (" + (opened ? "three passes" : "four passes") +
               ")";
    if (call->level > 0) {
        if (opened &&
            bidRank(call->level, call->strain) <= bidRank(state.lastBid->level, state.lastBid->strain))
            return "insufficient bid: " + callName(call) + " is not higher than " + callName(state.lastBid);
        return {};
    }
    if (call->strain == kCallDouble) {
        if (!opened) return "double with no bid to double";
        if (sameSide(call->seat, state.lastBid->seat))
            return "double of partner's " + callName(state.lastBid);
        if (state.doubled)
            return "double of " + callName(state.lastBid) + ", which is already " +
                   (state.doubled == 1 ? "doubled" : "redoubled");
    } else if (call->strain == kCallRedouble) {
        if (state.doubled == 0) return "redouble without a double";
        if (state.doubled == 2)
            return "redouble of " + callName(state.lastBid) + ", which is already redoubled";
        if (!sameSide(call->seat, state.lastBid->seat)) return "redouble of partner's double";
    }
    return {};
}

AuctionState after(const CallNode* call, AuctionState state) {
    if (call->level > 0) {
        state.lastBid = call;
        state.doubled = 0;
        state.passes = 0;
    } else if (call->strain == kCallPass) {
        ++state.passes;
    } else {
        state.doubled = call->strain == kCallDouble ? 1 : 2;
        state.passes = 0;
    }
    return state;
}

// Checks `c` after an auction in `state`; true, with the state after it in `next`, when the
// calls below it are checked too.
bool auctionStep(const CallNode* c, const AuctionState& state, AuctionState& next, LintMessages& out) {
    if (c->generic) return false; // a generic sequence is only the tail of an auction
    std::string why = impossibility(c, state);
    if (!why.empty()) {
        add(out, c, LintSeverity::Error, why + in(c));
        return false;
    }
    next = after(c, state);
    return true;
}

void walkAuctions(const CallNode* parent, const AuctionState& state, LintMessages& out) {
    AuctionState next;
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
        if (auctionStep(c, state, next, out)) walkAuctions(c, next, out);
}

// ---- hand lengths ----

struct HandState {
    // By seat (1..4) and suit: the longest minimum and the shortest maximum shown so far, and
    // the calls that showed them.
    std::array<std::array<int, 4>, 5> minimum{};
    std::array<std::array<int, 4>, 5> maximum{};
    std::array<std::array<const CallNode*, 4>, 5> minimumBy{};
    std::array<std::array<const CallNode*, 4>, 5> maximumBy{};
    HandState() {
        for (auto& seat : maximum)
            seat.fill(kNoUpperLength);
    }
    int total(int seat) const {
        int sum = 0;
        for (int m : minimum[seat])
            sum += m;
        return sum;
    }
};

std::string suitLength(int length, int strain, bool orMore) {
    return std::to_string(length) + (orMore ? "+" : "") + std::string(kSuitSymbols[strain]);
}

// What a call changed of the hands shown, to be put back after the calls below it: one seat's
// holding of one suit (no seat: nothing changed).
struct HandChange {
    int seat = -1;
    int suit = 0;
    int minimum = 0, maximum = 0;
    const CallNode* minimumBy = nullptr;
    const CallNode* maximumBy = nullptr;
};

void undoHandChange(HandState& state, const HandChange& change) {
    if (change.seat < 0) return;
    state.minimum[change.seat][change.suit] = change.minimum;
    state.maximum[change.seat][change.suit] = change.maximum;
    state.minimumBy[change.seat][change.suit] = change.minimumBy;
    state.maximumBy[change.seat][change.suit] = change.maximumBy;
}

// Checks `c` against the hands shown before it in `state`, then makes `state` the hands shown
// after it, with what it changed in `change` (undoHandChange puts it back: the hands are
// never copied); false when the calls below it are not checked.
bool handStep(const CallNode* c, HandState& state, HandChange& change, LintMessages& out) {
    if (c->generic) return false;
    if (!isSuitBid(c)) return true;
    const int seat = c->seat, suit = c->strain;
    const std::string_view who = callerName(c);
    if (c->maxLength != kNoUpperLength && c->maxLength < state.minimum[seat][suit]) {
        add(out, c, LintSeverity::Error,
            std::string(who) + " shows at most " + suitLength(c->maxLength, suit, false) + " with " +
                callName(c) + " after showing " + suitLength(state.minimum[seat][suit], suit, true) +
                " with " + callName(state.minimumBy[seat][suit]) + in(c));
    } else if (state.maximum[seat][suit] != kNoUpperLength && c->minLength > state.maximum[seat][suit]) {
        add(out, c, LintSeverity::Error,
            std::string(who) + " shows " + suitLength(c->minLength, suit, true) + " with " + callName(c) +
                " after showing at most " + suitLength(state.maximum[seat][suit], suit, false) + " with " +
                callName(state.maximumBy[seat][suit]) + in(c));
    }
    if (c->minLength <= state.minimum[seat][suit] && c->maxLength >= state.maximum[seat][suit]) return true;
    change = HandChange{seat,
                        suit,
                        state.minimum[seat][suit],
                        state.maximum[seat][suit],
                        state.minimumBy[seat][suit],
                        state.maximumBy[seat][suit]};
    HandState& next = state;
    const int before = next.total(seat);
    if (c->minLength > next.minimum[seat][suit]) {
        next.minimum[seat][suit] = c->minLength;
        next.minimumBy[seat][suit] = c;
    }
    if (c->maxLength < next.maximum[seat][suit]) {
        next.maximum[seat][suit] = c->maxLength;
        next.maximumBy[seat][suit] = c;
    }
    const int total = next.total(seat);
    if (total > 13 && before <= 13) {
        std::string parts;
        for (int s = 3; s >= 0; --s) {
            if (next.minimum[seat][s] == 0) continue;
            if (!parts.empty()) parts += ", ";
            parts +=
                suitLength(next.minimum[seat][s], s, true) + " (" + callName(next.minimumBy[seat][s]) + ")";
        }
        add(out, c, LintSeverity::Error,
            std::string(who) + " shows " + std::to_string(total) + " cards or more: " + parts + in(c));
    }
    return true;
}

void walkHands(const CallNode* parent, HandState& state, LintMessages& out) {
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        HandChange change;
        if (handStep(c, state, change, out)) walkHands(c, state, out);
        undoHandChange(state, change);
    }
}

// ---- forcing calls without a continuation ----

bool isForcingDisposition(int disposition) {
    switch (disposition) {
    case 5:  // Forcing
    case 6:  // Forcing to game
    case 10: // Transfer
    case 11: // Puppet
    case 12: // Relay
    case 13: // Asking bid
        return true;
    default:
        return false;
    }
}

std::string_view forcingWords(int disposition) {
    switch (disposition) {
    case 5:
        return "forcing";
    case 6:
        return "forcing to game";
    case 10:
        return "a transfer";
    case 11:
        return "a puppet";
    case 12:
        return "a relay";
    default:
        return "an asking bid";
    }
}

bool hasDefinedCall(const CallNode* node) {
    if (carriesDefinition(node)) return true;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        if (hasDefinedCall(c)) return true;
    return false;
}

bool hasContinuationAfterPass(const CallNode* call) {
    for (const CallNode* pass = call->firstChild; pass; pass = pass->nextSibling) {
        if (pass->level != 0 || pass->strain != kCallPass || pass->generic != call->generic) continue;
        for (const CallNode* reply = pass->firstChild; reply; reply = reply->nextSibling)
            if (hasDefinedCall(reply)) return true;
    }
    return false;
}

void gapStep(const CallNode* c, LintMessages& out) {
    if (c->isBid() && !c->generic && isOwnSideCall(c) && isForcingDisposition(c->disposition) &&
        !hasContinuationAfterPass(c)) {
        add(out, c, LintSeverity::Warning,
            auctionText(c) + " is " + std::string(forcingWords(c->disposition)) +
                ", but no call of partner's is defined after (P)");
    }
}

void walkGaps(const CallNode* parent, LintMessages& out) {
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        gapStep(c, out);
        walkGaps(c, out);
    }
}

// ---- the remaining checks of single calls ----

void outcomeStep(const CallNode* c, LintMessages& out) {
    // A Pass, Double or Redouble without a description means nothing of its own (a save
    // drops it): its outcomes are only those it took from the call before it.
    const bool ownOutcomes = c->isBid() || !c->description.empty();
    if (ownOutcomes && std::all_of(c->outcomes, c->outcomes + kOutcomeCount, [](char o) { return o == 'N'; }))
        add(out, c, LintSeverity::Warning,
            auctionText(c) + " allows no final contract: every strain and defending are ruled out");
}

void walkOutcomes(const CallNode* parent, LintMessages& out) {
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        outcomeStep(c, out);
        walkOutcomes(c, out);
    }
}

std::string invertedText(const CallNode* node, int minLength, int maxLength) {
    return auctionText(node) + " shows at least " + suitLength(minLength, node->strain, false) +
           " but at most " + suitLength(maxLength, node->strain, false);
}

void lengthStep(const CallNode* c, LintMessages& out) {
    if (isSuitBid(c) && c->minLength > c->maxLength)
        add(out, c, LintSeverity::Warning, invertedText(c, c->minLength, c->maxLength));
}

void walkLengths(const CallNode* parent, LintMessages& out) {
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        lengthStep(c, out);
        walkLengths(c, out);
    }
}

std::string conditionsText(const CallNode* node) {
    std::string out;
    if (node->dealerCondition != kDealerAny && node->dealerCondition < kDealerConditionCount)
        out += "dealer " + std::string(kDealerConditionNames[node->dealerCondition]);
    if (node->vulCondition != kVulAny && node->vulCondition < kVulConditionCount) {
        if (!out.empty()) out += ", ";
        out += kVulConditionNames[node->vulCondition];
    }
    return out.empty() ? "any dealer and vulnerability" : out;
}

std::string lowerQualifier(const CallNode* node) {
    std::string q = node->qualifier;
    for (char& ch : q)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return q;
}

// The keys by which a lookup tells two children apart; two children with equal keys can never
// both be found.
auto lookupKey(const CallNode* c) {
    return std::make_tuple(c->level, c->strain, c->generic, c->generic ? 0 : c->weOpen, c->dealerCondition,
                           c->vulCondition);
}

// Index of a call among the 38 calls: Pass, Double, Redouble, then the bids.
int callIndex(const CallNode* c) {
    int index = c->level == 0 ? c->strain - 1 : 3 + (c->level - 1) * 5 + c->strain;
    return index >= 0 && index < 38 ? index : 0;
}

// The duplicate variants among the children of `parent`.
void duplicatesAmong(const CallNode* parent, LintMessages& out) {
    // Only a call that stands twice among the children needs a closer look.
    std::uint64_t seen = 0, twice = 0;
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        std::uint64_t bit = std::uint64_t(1) << callIndex(c);
        twice |= seen & bit;
        seen |= bit;
    }
    if (twice) {
        std::vector<const CallNode*> children;
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
            if (twice & (std::uint64_t(1) << callIndex(c))) children.push_back(c);
        std::vector<std::pair<std::string, const CallNode*>> keyed;
        std::stable_sort(children.begin(), children.end(),
                         [](const CallNode* a, const CallNode* b) { return lookupKey(a) < lookupKey(b); });
        for (std::size_t i = 0; i < children.size();) {
            std::size_t j = i + 1;
            while (j < children.size() && lookupKey(children[j]) == lookupKey(children[i]))
                ++j;
            if (j - i > 1) {
                keyed.clear();
                for (std::size_t k = i; k < j; ++k)
                    keyed.emplace_back(lowerQualifier(children[k]), children[k]);
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (std::size_t k = 1; k < keyed.size(); ++k)
                    if (keyed[k].first == keyed[k - 1].first)
                        add(out, keyed[k].second, LintSeverity::Warning,
                            auctionText(keyed[k].second) + " has two variants with the same qualifier for " +
                                conditionsText(keyed[k].second) + "; only the first is ever found");
            }
            i = j;
        }
    }
}

void walkDuplicates(const CallNode* parent, LintMessages& out) {
    duplicatesAmong(parent, out);
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
        walkDuplicates(c, out);
}

// ---- what the host cannot reach ----

// Names at most this many of the calls a branch hides, and counts the rest.
constexpr std::size_t kUnreachableNamed = 3;

void collectDefined(const CallNode* node, std::vector<const CallNode*>& out) {
    if (carriesDefinition(node)) out.push_back(node);
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        collectDefined(c, out);
}

bool hidesFromHost(const CallNode* c) {
    return c->qualifier[0] && !c->generic && !c->isRoot() && !isOwnSideCall(c);
}

// `c` is an opponents' call with a qualifier: its branch, with the calls defined in it. The
// finding stands at the first of them, so that it names a line that defines a call.
void unreachableStep(const CallNode* c, LintMessages& out) {
    std::vector<const CallNode*> defined;
    collectDefined(c, defined);
    if (defined.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < defined.size() && i < kUnreachableNamed; ++i) {
        if (i) names += i + 1 == defined.size() ? " and " : ", ";
        names += auctionText(defined[i]);
    }
    if (defined.size() > kUnreachableNamed)
        names += " and " + std::to_string(defined.size() - kUnreachableNamed) + " more";
    const std::size_t count = defined.size();
    add(out, defined.front(), LintSeverity::Warning,
        auctionText(c) + " has a qualifier, which the host's look-up never sends: the host cannot reach " +
            (count == 1 ? std::string("this call: ") : std::to_string(count) + " calls: ") + names);
}

void walkUnreachable(const CallNode* parent, LintMessages& out) {
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        if (hidesFromHost(c))
            unreachableStep(c, out); // the calls below it are named there
        else
            walkUnreachable(c, out);
    }
}

// Every check of the tree in one walk: the tree is read once instead of once a check. Each
// check keeps its findings apart, in the order its own walk would find them. `auction` and
// `hands` are nullptr below where their checks stop. At and below an impossible call the
// warnings are not looked for: lintSystem would drop them.
struct Findings {
    LintMessages auctions, hands, gaps, outcomes, lengths, duplicates, unreachable;
};

// `hidden`: below an opponents' call with a qualifier, whose branch was named already.
void walkAll(const CallNode* parent, const AuctionState* auction, HandState* hands, bool impossible,
             bool hidden, Findings& f) {
    if (!parent->firstChild) return; // most calls: no states to make for the calls below
    if (!impossible) duplicatesAmong(parent, f.duplicates);
    AuctionState nextAuction;
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        const AuctionState* auctionBelow = nullptr;
        bool impossibleBelow = impossible;
        if (auction) {
            const std::size_t errors = f.auctions.size();
            if (auctionStep(c, *auction, nextAuction, f.auctions)) auctionBelow = &nextAuction;
            impossibleBelow = impossibleBelow || f.auctions.size() != errors;
        }
        HandChange handChange;
        HandState* handsBelow = hands && handStep(c, *hands, handChange, f.hands) ? hands : nullptr;
        const bool hides = !hidden && hidesFromHost(c);
        if (!impossibleBelow) {
            gapStep(c, f.gaps);
            outcomeStep(c, f.outcomes);
            lengthStep(c, f.lengths);
            if (hides) unreachableStep(c, f.unreachable);
        }
        walkAll(c, auctionBelow, handsBelow, impossibleBelow, hidden || hides, f);
        if (hands) undoHandChange(*hands, handChange);
    }
}

void append(LintMessages& out, LintMessages& more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

void checkImpossibleAuctions(const CallNode* root, LintMessages& out) {
    if (root) walkAuctions(root, AuctionState{}, out);
}

void checkHandLengths(const CallNode* root, LintMessages& out) {
    HandState hands;
    if (root) walkHands(root, hands, out);
}

void checkForcingGaps(const CallNode* root, LintMessages& out) {
    if (root) walkGaps(root, out);
}

void checkNoFinalContract(const CallNode* root, LintMessages& out) {
    if (root) walkOutcomes(root, out);
}

// The lengths the loader read inverted, which the tree no longer shows.
static void addInvertedLengths(const LineSources* sources, LintMessages& out) {
    if (!sources) return;
    for (const auto& bad : sources->invertedLengths)
        add(out, bad.node, LintSeverity::Warning,
            invertedText(bad.node, bad.minLength, bad.writtenMaxLength) + " (read as exactly " +
                suitLength(bad.minLength, bad.node->strain, false) + ")",
            bad.file, bad.line);
}

void checkLengthRanges(const CallNode* root, const LineSources* sources, LintMessages& out) {
    if (root) walkLengths(root, out);
    addInvertedLengths(sources, out);
}

// The lines that defined a call again within one reading of a file.
static void addRedefinitions(const LineSources* sources, LintMessages& out) {
    if (!sources) return;
    for (const auto& again : sources->redefinitions) {
        std::string what =
            again.node->isRoot() ? std::string("the system's root line") : auctionText(again.node);
        add(out, again.node, LintSeverity::Warning,
            what + " is defined again; this line replaces the meaning given on line " +
                std::to_string(again.firstLine),
            again.file, again.line);
    }
}

void checkDuplicateVariants(const CallNode* root, const LineSources* sources, LintMessages& out) {
    if (root) walkDuplicates(root, out);
    addRedefinitions(sources, out);
}

void checkHostReach(const CallNode* root, LintMessages& out) {
    if (root) walkUnreachable(root, out);
}

LintMessages lintSystem(const CallNode* root, const LineSources* sources) {
    Findings f;
    if (root) {
        const AuctionState auction;
        HandState hands;
        walkAll(root, &auction, &hands, false, false, f);
    }
    LintMessages out = std::move(f.auctions);
    // A call on an impossible auction has that error; what else could be said of it or of
    // the calls after it would only bury it.
    std::vector<const CallNode*> impossible;
    for (const LintMessage& m : out)
        impossible.push_back(m.node);
    std::sort(impossible.begin(), impossible.end());
    const std::size_t auctionErrors = out.size();
    append(out, f.hands);
    append(out, f.gaps);
    append(out, f.outcomes);
    append(out, f.lengths);
    addInvertedLengths(sources, out);
    append(out, f.duplicates);
    addRedefinitions(sources, out);
    append(out, f.unreachable);
    if (!impossible.empty()) {
        auto onImpossibleAuction = [&](const CallNode* node) {
            for (const CallNode* n = node; n; n = n->parent)
                if (std::binary_search(impossible.begin(), impossible.end(), n)) return true;
            return false;
        };
        std::size_t kept = auctionErrors;
        for (std::size_t i = auctionErrors; i < out.size(); ++i)
            if (out[i].severity == LintSeverity::Error || !onImpossibleAuction(out[i].node)) {
                if (kept != i) out[kept] = std::move(out[i]);
                ++kept;
            }
        out.resize(kept);
    }
    return out;
}

std::vector<LintLine> locateMessages(const LintMessages& messages, const LineSources* sources,
                                     std::string (*fileName)(const LineSources&, int)) {
    struct Placed {
        int file;
        int line;
        std::size_t order;
    };
    std::vector<Placed> places;
    places.reserve(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const LintMessage& m = messages[i];
        Placed p{m.file, m.line, i};
        if (p.file < 0 && sources) {
            bool found = false;
            NodeSource s = sources->find(m.node, &found);
            if (found) {
                p.file = s.file;
                p.line = s.line;
            }
        }
        places.push_back(p);
    }
    std::stable_sort(places.begin(), places.end(), [](const Placed& a, const Placed& b) {
        // Messages without a place come last.
        unsigned fa = static_cast<unsigned>(a.file), fb = static_cast<unsigned>(b.file);
        return fa != fb ? fa < fb : a.line < b.line;
    });
    std::vector<LintLine> lines;
    lines.reserve(places.size());
    for (const Placed& p : places) {
        const LintMessage& m = messages[p.order];
        LintLine l;
        if (p.file >= 0 && sources)
            l.file = fileName ? fileName(*sources, p.file) : sources->files[static_cast<std::size_t>(p.file)];
        l.line = p.line;
        l.severity = m.severity;
        l.text = m.text;
        l.node = m.node;
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string formatLintLine(const LintLine& line) {
    std::string out = line.file;
    if (line.line > 0) out += ":" + std::to_string(line.line);
    out += line.severity == LintSeverity::Error ? ": error: " : ": warning: ";
    out += line.text;
    return out;
}
