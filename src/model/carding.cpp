/*
 * Builds, reads, restores and frees the single record behind the global `carding`. A reset frees
 * any old record, allocates a new one and fills its two lead tables from the built-in list, in
 * list order. That order matters afterwards: the lead choices are saved and put back purely by
 * position, notrump table first. With no record, functions here do nothing or return empty values.
 */
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/entry_list.h"

#include <cstring>
#include <new>

CardingAgreements* carding = nullptr;

// The two numbers are the notrump and the suit choice. For Qxx with x, choice 2 counts only the
// x's and so picks the last card; for AKx with AK, choice 2 picks the K.
const BuiltInHolding kBuiltInHoldings[kBuiltInHoldingCount] = {
    {"xx", "x", kTablesBoth, 1, 1},           {"xxx", "x", kTablesBoth, 1, 3},
    {"xxxx", "x", kTablesBoth, 4, 4},         {"xxxxx", "x", kTablesBoth, 4, 4},
    {"Qxx", "x", kTablesBoth, 2, 2},          {"Qxxx", "x", kTablesBoth, 3, 3},
    {"Qxxxx", "x", kTablesBoth, 3, 3},        {"Qxxxxx", "x", kTablesBoth, 3, 3},
    {"Qxxxxxx", "x", kTablesBoth, 3, 3},      {"AK", "AK", kTablesSuitsOnly, 0, 1},
    {"AKx", "AK", kTablesBoth, 2, 2},         {"KQJ", "KQ", kTablesBoth, 1, 1},
    {"QJT", "QJ", kTablesBoth, 1, 1},         {"JT9", "JT", kTablesBoth, 1, 1},
    {"T98", "T9", kTablesBoth, 1, 1},         {"KQT9", "KQ", kTablesNotrumpOnly, 1, 0},
    {"AKJT", "AK", kTablesNotrumpOnly, 1, 0}, {"AQJ", "QJ", kTablesNotrumpOnly, 1, 0},
    {"AJT", "JT", kTablesNotrumpOnly, 1, 0},  {"AT9", "T9", kTablesNotrumpOnly, 1, 0},
    {"KJT", "JT", kTablesBoth, 1, 1},         {"KT9", "T9", kTablesBoth, 1, 1},
    {"QT9", "T9", kTablesBoth, 1, 1},
};

const std::array<std::string_view, kSignalMethodCount> kSignalNamesDialog = {
    "No agreement",
    "Attitude (Hi=Enc.)",
    "Attitude (Hi=disc.)",
    "Attitude (Odd=Enc.)",
    "Attitude (Even=Enc.)",
    "Count (Hi=Even)",
    "Count (Hi=Odd)",
    "Count (Odd/Even)",
    "Suit Pref (Hi=Hi)",
    "Suit Pref (Hi=Low)",
    "Other",
};

// Entry by entry these match kSignalNamesDialog; entry 4 says the same thing from the other side,
// odd discouraging instead of even encouraging.
const std::array<std::string_view, kSignalMethodCount> kSignalNamesPage = {
    "No agreement",
    "Attitude (Hi=Enc.)",
    "Attitude (Hi=Disc.)",
    "Attitude (Odd=Enc.)",
    "Attitude (Odd=Disc.)",
    "Count (Hi=Even)",
    "Count (Hi=Odd)",
    "Count (Odd/Even)",
    "Suit Pref (Hi=Hi)",
    "Suit Pref (Hi=Low)",
    "Other",
};

// Needs a record: `carding` is read here without a check, so addLeadHolding tests it first.
static void appendHolding(int table, const char* holding, const char* leadCards, int choice) {
    auto* h = new (std::nothrow) LeadHolding;
    if (!h) return; // that holding is missing from its table; the rest is built as usual
    // At most 9 characters are copied; the tenth byte stays zero from the member's initializer, so
    // the text is always terminated.
    std::strncpy(h->holding, holding, sizeof h->holding - 1);
    std::strncpy(h->leadCards, leadCards, sizeof h->leadCards - 1);
    h->choice = choice;
    // The tail pointer lets a holding be appended without walking the list; a null tail means the
    // table is still empty.
    if (carding->leadTableTails[table])
        carding->leadTableTails[table]->next = h;
    else
        carding->leadTables[table] = h;
    carding->leadTableTails[table] = h;
}

void addLeadHolding(const char* holding, const char* leadCards, int tables, int notrumpChoice,
                    int suitChoice) {
    if (!carding) return;
    if (tables == kTablesNotrumpOnly || tables == kTablesBoth)
        appendHolding(kLeadNotrump, holding, leadCards, notrumpChoice);
    if (tables == kTablesSuitsOnly || tables == kTablesBoth)
        appendHolding(kLeadSuits, holding, leadCards, suitChoice);
}

void resetCardingAgreements() {
    freeCardingAgreements();
    // Must be set before the loop, since addLeadHolding works on the global.
    carding = new (std::nothrow) CardingAgreements;
    if (!carding) return;
    for (const BuiltInHolding& b : kBuiltInHoldings)
        addLeadHolding(b.holding, b.leadCards, b.tables, b.notrumpChoice, b.suitChoice);
}

void freeCardingAgreements() {
    if (!carding) return;
    // The lists go first, as the record holds their heads.
    for (LeadHolding*& head : carding->leadTables)
        deleteEntryList(head);
    delete carding;
    carding = nullptr;
}

int leadTableSize(int table) {
    int n = 0;
    if (carding)
        for (LeadHolding* h = carding->leadTables[table]; h; h = h->next)
            ++n;
    return n;
}

CardingChoices cardingChoices() {
    CardingChoices values;
    if (!carding) return values;
    for (const LeadHolding* head : carding->leadTables)
        for (const LeadHolding* h = head; h; h = h->next)
            values.choices.push_back(h->choice);
    // Whole arrays are copied, so operator== also compares description bytes after the terminator.
    std::memcpy(values.signals, carding->signals, sizeof values.signals);
    std::memcpy(values.description, carding->description, sizeof values.description);
    return values;
}

void setCardingChoices(const CardingChoices& values) {
    if (!carding) return;
    // One index runs through both tables: with full tables, values 0 to 21 go to notrump and 22 to
    // 39 to suits.
    std::size_t i = 0;
    for (LeadHolding* head : carding->leadTables)
        for (LeadHolding* h = head; h && i < values.choices.size(); h = h->next)
            h->choice = values.choices[i++];
    // Signals and text are replaced even when `choices` is empty.
    std::memcpy(carding->signals, values.signals, sizeof values.signals);
    std::memcpy(carding->description, values.description, sizeof values.description);
}
