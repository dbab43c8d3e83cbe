// The defensive carding summary as the carding pages show it, as data: the free text, the
// opening leads with the led card of each holding marked, and the signals by contract kind,
// situation and priority. The book prints it; nothing here draws.
#pragma once

#include <string>
#include <vector>

struct CardingAgreements;

struct LeadCardShown {
    std::string text; // the card as shown: a letter, "10" for T, "x" for a small card
    bool led = false; // the card led from the holding
};

struct LeadRow {
    std::vector<LeadCardShown> cards;
};

struct SignalGroup {
    std::string heading;            // "Partner leads vs NT:" …
    std::vector<std::string> lines; // "1. Attitude (Hi=Enc.)", "2. …", "3. …"
};

struct CardingSummary {
    std::string text;                // the agreements' free text, as stored (CR LF line ends)
    std::vector<LeadRow> leads[2];   // [0] against notrump, [1] against suits, in table order
    std::vector<SignalGroup> signals; // notrump's three situations, then the suits'
};

// The titles and headings of the carding pages.
inline constexpr const char* kCardingSummaryTitle = "Defensive Carding Summary";
inline constexpr const char* kOpeningLeadsTitle = "Opening Leads";
inline constexpr const char* kDefensiveSignalsTitle = "Defensive Signals";
inline constexpr const char* kLeadTableHeadings[2] = {"Leads vs NT:", "Leads vs suits:"};

// The summary of `agreements`; an empty one for nullptr.
CardingSummary cardingSummary(const CardingAgreements* agreements);
