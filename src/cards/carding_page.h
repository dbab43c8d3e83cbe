// The card pages' title bar and the defensive carding page: the carding summary (the free
// text), the defensive signals and the opening leads, laid out from the agreements. The
// painter draws what these functions say; they are plain so that the layout can be checked
// without drawing.
#pragma once

#include "cards/text_measure.h"
#include "platform/platform.h"

#include <string>
#include <vector>

struct LeadHolding;

// The pages' views, EditorState.cardingPage.
constexpr int kCardingSummaryView = 0;
constexpr int kSignalsView = 1;
constexpr int kLeadsView = 2;

constexpr int kCardingTitleHeight = 35;
constexpr int kCardingFrameTop = 34;
constexpr int kCardingPanelHeight = 150; // below the frame: the panel's buttons

// The titles of the carding views and the headings of the opening leads view.
inline constexpr const char* kCardingSummaryTitle = "Defensive Carding Summary";
inline constexpr const char* kOpeningLeadsTitle = "Opening Leads";
inline constexpr const char* kDefensiveSignalsTitle = "Defensive Signals";
inline constexpr const char* kLeadTableHeadings[2] = {"Leads vs NT:", "Leads vs suits:"};

// The title of the page shown: the card summary page's, or that of the carding view.
std::string cardingPageTitle();
// Where the carding views are drawn: from y 34 to 150 pixels above the client's bottom.
Rect cardingFrame(const Rect& client);

// One card of a holding as the opening leads view shows it: its text ("10" for the ten, "x"
// for a small card) and whether it is the card led.
struct ShownLeadCard {
    std::string text;
    bool led = false;
};
// The cards of `holding` from the left with the led one marked. Candidates are counted as the
// choice counts them: the small cards when an x is led, otherwise the honours named in
// leadCards; a choice beyond the candidates marks nothing.
std::vector<ShownLeadCard> shownLeadCards(const LeadHolding& holding);

// One letter of a holding on the opening leads view: its shown text ("10" for the ten), where
// it is written (its left edge at the row's top), and for the led card the rounded mark behind it.
struct LeadLetter {
    std::string text;
    int x = 0;
    bool marked = false;
    Rect mark;
};

// One holding: its letters from the left, written at `top` and clipped at `clipRight` and the
// frame's bottom.
struct LeadHoldingRow {
    int left = 0;
    int top = 0;
    int clipRight = 0;
    std::vector<LeadLetter> letters;
};

struct OpeningLeadsLayout {
    int rowHeight = 0;
    Rect headingBand;
    // "Leads vs NT:" and "Leads vs suits:", each on one line, vertically centred in the band.
    Rect headingCells[2];
    int dividerX = 0;
    std::vector<LeadHoldingRow> rows; // the notrump table's holdings, then the suit table's
};
// The layout of both lead tables in `frame`; `smallTextWidth` measures in the small font.
OpeningLeadsLayout layOutOpeningLeads(const Rect& frame, const TextWidth& smallTextWidth);

// One row of the defensive signals view: a situation's heading or one of its three priorities.
struct SignalRow {
    std::string text;
    Rect row;          // written on one line, vertically centred, from row.left to the frame's right
    bool band = false; // the heading band across both halves is filled under this row
};
struct DefensiveSignalsLayout {
    int rowHeight = 0;
    int dividerX = 0;
    std::vector<SignalRow> rows;
};
DefensiveSignalsLayout layOutDefensiveSignals(const Rect& frame);

// The signals view's texts: a situation's heading ("Partner leads vs NT:"; kind 0 notrump,
// 1 suits) and the line of one priority, 0 to 2, with its method ("1. Attitude (Hi=Enc.)").
const char* signalHeading(int kind, int situation);
std::string signalLine(int priority, int method);
