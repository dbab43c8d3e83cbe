// How the book and the system check name calls and auctions: the notation players write,
// "1♣ – (P) – 1♥", with the opponents' calls in parentheses. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

struct CallNode;

// The suit symbols by strain 0..3 (clubs, diamonds, hearts, spades).
inline constexpr std::string_view kSuitSymbols[4] = {"\u2663", "\u2666", "\u2665", "\u2660"};

// Whether the call at `node` is made by the side of the sequence's own system: in the
// sequences where we open our calls are those of seats 2 and 4, where the opponents open
// those of seats 1 and 3. Generic sequences have no side: every call counts as ours.
bool isOwnSideCall(const CallNode* node);

// Whether the node carries a meaning of its own (a disposition, a length, the artificial mark
// or a description; Pass, Double and Redouble only with a description): a defined call, which
// the book shows.
bool carriesDefinition(const CallNode* node);

// The call alone: "1♣", "3NT", "P", "X", "XX" (the root gives an empty text).
std::string callText(int level, int strain);

// The auction from the first call down to `node`, each call followed by its qualifier in
// braces when it has one ("2♦{weak} – (P) – 2NT"); the opponents' calls in parentheses.
std::string auctionText(const CallNode* node);

// The player who makes the call at `node`, named from the opening bidder's point of view:
// "opener", "responder", "opener's LHO", "opener's RHO".
std::string_view callerName(const CallNode* node);

// The length a suit bid promises as the call's pop-up shows it, with the suit's letter left
// for the caller to draw: "5+", "4-5", "6", "Any #". `plural` says whether an "s" follows the
// suit symbol (everything but exactly one card).
std::string lengthText(int minLength, int maxLength);
void appendLengthText(std::string& out, int minLength, int maxLength);
inline bool lengthIsPlural(int minLength, int maxLength) {
    return !(minLength == 1 && maxLength == 1);
}
