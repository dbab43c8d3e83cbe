// The defensive carding agreements: which card is led from each built-in holding against
// notrump and against suits, the signalling methods by contract kind, situation and
// priority, and a free text. One record for the whole program, from start-up to shutdown.
#pragma once

#include <array>
#include <string_view>
#include <vector>

constexpr int kLeadNotrump = 0;
constexpr int kLeadSuits = 1;

constexpr int kSituationPartnerLeads = 0;
constexpr int kSituationDeclarerLeads = 1;
constexpr int kSituationDiscards = 2;

constexpr int kSignalMethodCount = 11;
constexpr int kCardingTextLimit = 499; // what the dialog and the reader keep
constexpr int kCardingTextBuffer = 504;

struct LeadHolding {
    char holding[10] = {};   // highest card first: A K Q J T 9 8, x for a small card
    char leadCards[10] = {}; // the letters among which the led card is chosen
    int choice = 1;          // 1-based position among the letters of holding found in leadCards
    LeadHolding* next = nullptr;
};

struct CardingAgreements {
    LeadHolding* leadTables[2] = {};
    LeadHolding* leadTableTails[2] = {};
    int signals[2][3][3] = {};
    char description[kCardingTextBuffer] = {};
};

// The program-wide record; nullptr before resetCardingAgreements and after freeing it.

// Which tables a built-in holding stands in (the `tables` argument of addLeadHolding).
constexpr int kTablesNotrumpOnly = 0;
constexpr int kTablesSuitsOnly = 1;
constexpr int kTablesBoth = 2;

struct BuiltInHolding {
    const char* holding;
    const char* leadCards;
    int tables;
    int notrumpChoice; // 0 where the holding is not in the notrump table
    int suitChoice;    // 0 where it is not in the suit table
};
constexpr int kBuiltInHoldingCount = 23;
extern const BuiltInHolding kBuiltInHoldings[kBuiltInHoldingCount];

// Signal method names as the dialog's lists show them and as the signals page shows them.
extern const std::array<std::string_view, kSignalMethodCount> kSignalNamesDialog;
extern const std::array<std::string_view, kSignalMethodCount> kSignalNamesPage;

void resetCardingAgreements();
void addLeadHolding(const char* holding, const char* leadCards, int tables, int notrumpChoice,
                    int suitChoice);
void freeCardingAgreements();

// The number of holdings of a lead table (22 against notrump, 18 against suits).
int leadTableSize(int table);

// What the user changes in the record: the lead choices of both tables (notrump first, in
// table order), the signals and the text. Undo and the copy of a system taken before a Merge
// keep these and put them back.
struct CardingChoices {
    std::vector<int> choices;
    int signals[2][3][3] = {};
    char description[kCardingTextBuffer] = {};
    bool operator==(const CardingChoices&) const = default;
};
// The record's values; empty choices when there is no record.
CardingChoices cardingChoices();
// Puts `values` into the record; holdings beyond the values keep theirs.
void setCardingChoices(const CardingChoices& values);
