/*
 * Writes a system as plain lines in a fixed order: the root's name and summary, the calls the
 * system defines itself, the carding agreements and the include list. Each line names what it
 * describes, so a line-by-line comparison of two texts points at what changed.
 */
#include "compare/system_text.h"

#include "compare/aligned_calls.h"
#include "compare/call_words.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/include_list.h"
#include "platform/text.h"

std::string systemText(const SystemView& system) {
    std::string out;
    walkAlignedCalls<1>(
        {system.root}, [&out](const std::array<const CallNode*, 1>& nodes, std::size_t depth) {
            const CallNode* node = nodes[0];
            if (!isComparedCall(node, false)) return;
            if (depth == 0) {
                out += "name: " + quotedText(node->qualifier) + "\n";
                out += "summary: " + quotedText(node->description.view()) + "\n";
                if (node->artificial || std::string_view(node->outcomes, kOutcomeCount) != kAllOutcomes) {
                    // What the root line holds besides: rare, but a change to it must show.
                    CallNode plain;
                    // A default node carrying just these two fields keeps meaningText from
                    // repeating the name and summary written above.
                    plain.artificial = node->artificial;
                    std::copy(node->outcomes, node->outcomes + kOutcomeCount, plain.outcomes);
                    out += "system: " + meaningText(&plain) + "\n";
                }
                return;
            }
            out += callLabel(node) + ": " + meaningText(node) + "\n";
        });
    if (system.cardingPresent) {
        for (int table : {kLeadNotrump, kLeadSuits}) {
            const int* choices = table == kLeadNotrump ? system.carding.notrump : system.carding.suits;
            // i steps once per holding, so the holdings must come in the order of the choices
            // array.
            int i = 0;
            for (const BuiltInHolding* held : leadTableHoldings(table)) {
                const BuiltInHolding& h = *held;
                out += std::string("carding: lead ") +
                       (table == kLeadNotrump ? "against notrump" : "against suits") + " from " +
                       ledCardText(h.holding, h.leadCards, 0) + ": " +
                       ledCardText(h.holding, h.leadCards, choices[i++]) + "\n";
            }
        }
        for (int contract = 0; contract < 2; ++contract)
            for (int situation = 0; situation < 3; ++situation)
                for (int priority = 0; priority < 3; ++priority) {
                    // All 18 signals (2 × 3 × 3) are written whatever their value, so a system
                    // with agreements has a line for each place.
                    int method = system.carding.signals[contract][situation][priority];
                    out += "carding: signals " + signalPlace(contract, situation, priority) + ": " +
                           signalName(method) + "\n";
                }
        out += "carding text: " + quotedText(system.carding.text) + "\n";
    }
    // List order is kept, as a later include can redefine what an earlier one did.
    for (const IncludeEntry* e = system.includeList; e; e = e->next)
        out += "include: " + toDisplayText(std::string(e->isBaseCard ? "$" : "+") + e->name) + "\n";
    return out;
}
