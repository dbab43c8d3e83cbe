#include "book/carding_summary.h"

#include "model/carding.h"

#include <cstring>

namespace {

constexpr const char* kSignalHeadings[2][3] = {
    {"Partner leads vs NT:", "Declarer leads vs NT:", "Discards vs NT:"},
    {"Partner leads vs suits:", "Declarer leads vs suits:", "Discards vs suits:"},
};

// The cards of one holding with the led one marked. Candidates are counted as the choice is
// defined: with small-card leads every x counts, otherwise every letter among the lead cards;
// the candidate whose number is the choice is the led card. A choice beyond the candidates
// marks nothing.
LeadRow leadRow(const LeadHolding& h) {
    LeadRow row;
    const bool smallCards = h.leadCards[0] == 'x';
    int count = 0;
    for (const char* p = h.holding; *p; ++p) {
        LeadCardShown card;
        card.text = *p == 'T' ? "10" : std::string(1, *p);
        bool candidate = smallCards ? card.text[0] == 'x' : std::strchr(h.leadCards, *p) != nullptr;
        if (candidate) {
            ++count;
            if (count == h.choice) {
                card.led = true;
                ++count; // no later card is marked
            }
        }
        row.cards.push_back(std::move(card));
    }
    return row;
}

} // namespace

CardingSummary cardingSummary(const CardingAgreements* agreements) {
    CardingSummary summary;
    if (!agreements) return summary;
    summary.text = agreements->description;
    for (int t = 0; t < 2; ++t)
        for (const LeadHolding* h = agreements->leadTables[t]; h; h = h->next) summary.leads[t].push_back(leadRow(*h));
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 3; ++s) {
            SignalGroup group;
            group.heading = kSignalHeadings[c][s];
            for (int p = 0; p < 3; ++p) {
                int method = agreements->signals[c][s][p];
                if (method < 0 || method >= kSignalMethodCount) method = 0;
                group.lines.push_back(std::to_string(p + 1) + ". " + std::string(kSignalNamesPage[method]));
            }
            summary.signals.push_back(std::move(group));
        }
    return summary;
}
