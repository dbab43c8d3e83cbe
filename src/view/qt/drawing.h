// The drawing resources every painter shares, and the primitives built on them:
//
//   largeFont, smallFont        "Arial" (Liberation Sans here), 20 and 14 pixels, semibold
//   largeSuitFont, smallSuitFont the suit symbols, 24 and 16 pixels, normal weight (DejaVu Sans,
//                                which has the Unicode suit symbols of suitGlyphs)
//   entryBrushes[id]            one solid brush per colour entry, from its background colour,
//                                named after the entry: entryBrushes[kColorAuction] is the
//                                AUCTION brush
//
// Fonts are made by createFonts at start-up and freed by deleteFonts at shutdown; brushes are
// made by createBrushes at start-up and again after every change in the colours dialog
// (deleteBrushes first). A resource that does not exist is nullptr; selecting it into a
// DeviceContext changes nothing. Foreground colours are not kept: painters read them afresh
// with foregroundOf at every paint.
//
// The primitives (all coordinates in logical pixels, right and bottom edges exclusive):
//   drawMarkedText     word-wrapped text in which "!" followed by C, D, H or S (either case)
//                      stands for that suit's symbol; measures instead of drawing on request
//   drawCallLabel      a call's label ("3NT", "1" + spade, "Pass", "Dbl", "Rdbl", "?"),
//                      centred in its cell
//   drawConditionSquare the 22 x 22 square of a vulnerability and dealer condition
//   drawTooltip        a tooltip box in a rectangle the caller placed
#pragma once

#include "model/editor_state.h"
#include "platform/qt/device_context.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <string_view>

extern QFont* largeFont;
extern QFont* smallFont;
extern QFont* largeSuitFont;
extern QFont* smallSuitFont;

extern QBrush* entryBrushes[kColorCount];

// The suit symbols by strain: clubs, diamonds, hearts, spades.
inline constexpr char16_t suitGlyphs[4] = {u'\u2663', u'\u2666', u'\u2665', u'\u2660'};
// The suit letters of the marker syntax, in the same order.
inline constexpr std::string_view kSuitLetters = "CDHS";

// Red for diamonds and hearts, black for clubs and spades; with four-colour suits
// (viewOptions) green clubs, orange diamonds, red hearts and black spades.
inline const QColor kFourColorClubs{0, 128, 0};
inline const QColor kFourColorDiamonds{230, 115, 0};
QColor suitColor(int strain);

void createFonts(); // deletes the old fonts first
void deleteFonts();
void createBrushes(); // callers call deleteBrushes first when brushes exist
void deleteBrushes();

// A colour value of the colour table as a QColor.
QColor toQColor(ColorRef color);
// The entry's foreground (text) colour as it is now.
QColor foregroundOf(ColorId id);
// The entry's brush; nullptr before createBrushes.
const QBrush* brushOf(ColorId id);

// Writes `text` (bytes, shown by the display rule) into the box from (left, top), wrapping at
// blanks and at CR (the character after a CR is skipped), or only measures it. `small` picks
// smallFont and smallSuitFont, otherwise the large pair; the caller selects the text font of
// that size first. Returns the height used when measuring (0 for an empty text), 0 otherwise.
// The first line is always written; a later line only when it fits above `bottom`.
// With `firstLine`, also tells where the first line's words end (a blank after them not
// counted) and whether any text follows that line.
struct MarkedLine {
    int end = 0;
    bool cut = false;
};
int drawMarkedText(DeviceContext& dc, int left, int top, int right, int bottom, std::string_view text,
                   bool small, bool measureOnly, MarkedLine* firstLine = nullptr);

// Writes the first line of `text` in the box as drawMarkedText does; when more of the text
// follows, the line ends in an ellipsis ("\u2026") that fits in the box.
void drawMarkedLine(DeviceContext& dc, int left, int top, int right, int bottom, std::string_view text,
                    bool small);

// Level 0: strain 0 "?", 1 "Pass", 2 "Dbl", 3 "Rdbl"; levels 1..7: the level with "NT" or with
// the suit's symbol (red for diamonds and hearts). Anything else draws nothing. Leaves the
// text colour as it drew (black, or red after a red suit).
void drawCallLabel(DeviceContext& dc, int left, int top, int right, int bottom, int level, int strain);

// Four triangles meeting at the centre: top and bottom in our side's vulnerability colour,
// left and right in theirs (VUL, NOT_VUL or MAYBE_VUL); a black mark on the side of the
// dealer condition (1 bottom, 2 right, 3 top, 4 left, 5 bottom and right, 6 top and left).
void drawConditionSquare(DeviceContext& dc, int vulCondition, int dealerCondition, int left, int top,
                         int right, int bottom);

// A TOOLTIP-coloured rounded box over `rect` with `text` centred in smallFont.
void drawTooltip(DeviceContext& dc, const Rect& rect, std::string_view text);
