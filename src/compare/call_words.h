// A call and its meaning in words, as the comparison, the text view and the merge print them:
//
//   1NT – (P) – 2♣: Forcing, artificial, contracts ♥ ♠ NT, 'Stayman'
//   2♦{weak} [dealer 1 or 2, None Vul]: Preemptive, 6♦
//   1NT – (P) – 2♣: maximum length 8 → 4; description 'Stayman' → 'Stayman, promises a major'
//
// Texts are UTF-8; stored texts are shown by the display rule, a line break as ⏎.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct BuiltInHolding;
struct CallNode;

// Whether the comparison counts `node` as a call of its system: the root, and every call a
// save writes a line for (a definition beyond the artificial mark, the outcomes and the
// qualifier; Pass, Double and Redouble only with a description). A call an included file
// brought counts only `withIncludes`.
bool isComparedCall(const CallNode* node, bool withIncludes);

// Whether two calls carry the same meaning: disposition, lengths, artificial mark, outcomes,
// description and the qualifier as spelled. Their keys (call, side, conditions) are the
// caller's concern.
bool sameMeaning(const CallNode* a, const CallNode* b);

// The auction in players' notation, then the conditions when they are not "Any" and the
// generic mark: "1NT – (P) – 2♣", "2♦{weak} [dealer 1 or 2, None Vul]", "(1♠) – X [generic]".
std::string callLabel(const CallNode* node);

// The meaning of a call: "Forcing, 5+♠, artificial, contracts ♥ ♠ NT, 'text'", or
// "no agreement" when it has nothing to say.
std::string meaningText(const CallNode* node);

// Each field whose value differs from `from` to `to`: "maximum length 8 → 4". For the root,
// the name and the summary.
std::vector<std::string> meaningChanges(const CallNode* from, const CallNode* to);

// A stored text in quotes: 'text', its suit markers (!c, !d, !h, !s) as symbols and its line
// breaks shown as ⏎.
std::string quotedText(std::string_view stored);

// The holding with the led card in brackets, the ten as 10: "K[Q]J", "Qx[x]x".
std::string ledCardText(const char* holding, const char* leadCards, int choice);
// The built-in holdings of lead table `table` (kLeadNotrump, kLeadSuits) in table order.
std::vector<const BuiltInHolding*> leadTableHoldings(int table);
// A signalling method's name as the signals page shows it.
std::string signalName(int method);
// "against notrump when partner leads, 1st priority" for a signal's place.
std::string signalPlace(int contract, int situation, int priority);
