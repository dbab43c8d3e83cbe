/*
 * Decides which buttons stand at the bottom of the window, places them, and acts on a release. The
 * texts, the row and the release handler read the same state: the page, the card screen, the
 * host's mode and the current call. A column button is known only by its number, so its meaning
 * comes from that state, and a change to the texts or their order needs the matching change in the
 * release handler. The layout also writes rectangles and row commands into the view state for the
 * pointer.
 */
#include "cards/card_panel.h"

#include "cards/card_chooser.h"
#include "cards/carding_dialog.h"
#include "model/call_node.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "view/layout.h"
#include "view/pointer.h"
#include "view/view_state.h"

#include <algorithm>

namespace {

constexpr int kBottomMargin = 5;
// Added once to a text's width, so it covers both sides together.
constexpr int kButtonPadding = 10;

bool currentHasParent() {
    return editor.current && editor.current->parent;
}

// Does not ask whether a host exists. rowButtons can rely on it alone because the row is laid out
// only when isHosted() holds.
bool isWorkMode() {
    return editor.hostMode == 2;
}

int buttonColor(int identity) {
    const bool hovered = viewState.cardButtonHover == identity;
    const bool pressed = viewState.cardButtonPressed == identity;
    // A pressed button keeps the hover colour while the pointer is dragged off it; the down colour
    // shows only where a release would act.
    if (hovered && pressed) return kColorMouseDown;
    if (hovered || pressed) return kColorMouseOver;
    return kColorButton;
}

struct RowButton {
    std::string text;
    int command;
};

// The row is fullest in Work mode, below the root of the bidding page, with a file open: Summary,
// Go Up, Use, Open. On the card summary outside the manager the first two are missing, so without
// Work mode the row would be empty.
std::vector<RowButton> rowButtons() {
    std::vector<RowButton> row;
    if (editor.rootPage != RootPage::CardSummary || editor.cardScreen == CardScreen::Conventions) {
        row.push_back({"Convention Card Summary", kCmdTop});
        if (editor.rootPage == RootPage::Bidding && editor.current != editor.root) {
            row[0].text = "Summary";
            row.push_back({"Go Up", kCmdUp});
        }
    }
    if (isWorkMode()) {
        if (!row.empty()) row[0].text = "Summary";
        if (!editor.filePath.empty()) row.push_back({"Use", kCmdUseCard});
        row.push_back({"Open", kCmdOpen});
    }
    return row;
}

void layoutRow(const Rect& where, const TextWidth& width, std::vector<PanelButton>& out) {
    const std::vector<RowButton> row = rowButtons();
    const int n = std::min(static_cast<int>(row.size()), kRowButtonLimit);
    viewState.rowButtonCount = n;
    std::vector<int> widths;
    int widest = 0;
    // Each button takes its text plus 15: 10 of padding and a gap of 5. Texts 40 and 100 wide
    // count as 2 * 115 = 230 at one width, and as 5 + 55 + 115 = 175 at their own widths.
    int total = 5;
    for (int i = 0; i < n; ++i) {
        widths.push_back(width(row[i].text));
        widest = std::max(widest, widths.back());
        total += widths.back() + 15;
    }
    // Buttons of one width when they fit, else each as wide as its own text.
    const bool uniform = n * (widest + 15) < where.right - 10;
    if (uniform) total = n * (widest + 15);
    int left = where.left + (where.width() - total) / 2;
    for (int i = 0; i < n; ++i) {
        const int w = (uniform ? widest : widths[i]) + kButtonPadding;
        const Rect r{left, where.top, left + w, where.bottom};
        viewState.rowButtonRects[i] = r;
        viewState.rowButtonCommands[i] = row[i].command;
        out.push_back({rowButtonKey(i), r, row[i].text, buttonColor(rowButtonKey(i))});
        left = r.right + 5;
    }
}

} // namespace

ColumnTexts cardPanelColumnTexts() {
    ColumnTexts t;
    t.slots[0] = "Show Defensive Carding";
    t.slots[1] = "Show Defensive Bidding";
    t.slots[2] = "Show Offensive Bidding";
    t.slots[3] = "Manage Conventions";
    if (editor.rootPage == RootPage::CardSummary && editor.cardScreen == CardScreen::None) {
        t.count = 4;
        return t;
    }
    if (editor.cardScreen == CardScreen::Chooser) {
        t.slots[0] = "Cancel";
        t.slots[1] = "Look for Other Convention Cards";
        t.slots[2] = "Use Selected Convention Card";
        t.slots[3] = "Show Selected Convention Card";
        t.count = 4;
    } else if (editor.cardScreen == CardScreen::Conventions) {
        t.slots[0] = "Convention Card Summary";
        // Only button 0 is offered; slots 1 to 3 keep their texts, which still count for the
        // column's width.
        t.count = 1;
    } else {
        t.slots[0] = currentHasParent() ? "Go Up" : "Convention Card Summary";
    }
    if (editor.rootPage == RootPage::Carding) {
        t.slots[1] = "Show Defensive Signals";
        t.slots[2] = "Show Opening Leads";
        t.slots[3] = "Edit Defensive Carding";
        // The button of the page being shown leads back to the summary.
        if (editor.cardingPage == 1 || editor.cardingPage == 2)
            t.slots[editor.cardingPage] = "Show Carding Summary";
        // The edit button is slot 3, so a count of 3 withholds it in a host's other modes.
        t.count = isHosted() && !isWorkMode() ? 3 : 4;
    }
    return t;
}

std::vector<PanelButton> layoutCardPanel(const Rect& client, const TextWidth& largeTextWidth) {
    std::vector<PanelButton> out;
    const ColumnTexts texts = cardPanelColumnTexts();
    // Every column button is as wide as the widest of the four texts, offered or not.
    int widest = 0;
    for (const std::string& text : texts.slots)
        widest = std::max(widest, largeTextWidth(text));
    const int left = (client.width() - widest - kButtonPadding) / 2;
    // With a client bottom of 600 this button spans 565 to 595, and column button 2 stands 70
    // higher, from 495 to 525.
    Rect lowest{left, client.bottom - kBottomMargin - kPanelButtonHeight, left + widest + kButtonPadding,
                client.bottom - kBottomMargin};

    int first = 0;
    // The chooser keeps its own column even under a host, since the row has no commands for its
    // four actions.
    if (isHosted() && editor.cardScreen != CardScreen::Chooser &&
        (isWorkMode() || editor.rootPage != RootPage::CardSummary)) {
        layoutRow(lowest, largeTextWidth, out);
        if (isWorkMode() && editor.rootPage == RootPage::CardSummary) {
            // The whole column stands above the row.
            lowest.top -= kPanelButtonStep;
            lowest.bottom -= kPanelButtonStep;
        } else {
            // The row's first button does what column button 0 would; button 1 stands above it.
            viewState.panelButtonRects[0].top = -1;
            // A bottom above the top leaves no point inside, so the pointer cannot hit a button
            // that is not drawn.
            viewState.panelButtonRects[0].bottom = -2;
            first = 1;
        }
        // For these two the row is the whole panel; only the summary and the carding pages add
        // column buttons above it.
        if (editor.cardScreen == CardScreen::Conventions || editor.rootPage == RootPage::Bidding) return out;
    }

    for (int i = first; i < texts.count; ++i) {
        Rect r = lowest;
        r.top -= i * kPanelButtonStep;
        r.bottom -= i * kPanelButtonStep;
        viewState.panelButtonRects[i] = r;
        out.push_back({i, r, texts.slots[i], buttonColor(i)});
        // The chooser shows Use and Show only while a card is selected; the bidding view
        // only its lowest button.
        if (editor.cardScreen != CardScreen::None && selectedCard() == -1 && i == 1) break;
        if (editor.cardScreen == CardScreen::None && editor.rootPage != RootPage::CardSummary &&
            editor.rootPage != RootPage::Carding)
            break;
    }
    return out;
}

// The first test that matches decides. An open card screen must be asked for before the page,
// because the conventions manager leaves rootPage as it was.
void cardPanelButtonReleased(int identity) {
    if (identity == 3 && editor.rootPage == RootPage::CardSummary && editor.cardScreen == CardScreen::None) {
        viewState.cardButtonPressed = kNoKey;
        openConventionsManager();
        return;
    }
    if (editor.cardScreen == CardScreen::Conventions) {
        viewState.cardButtonPressed = kNoKey;
        closeConventionsManager(0);
        return;
    }
    if (editor.cardScreen == CardScreen::Chooser) {
        viewState.cardButtonHover = kNoKey;
        viewState.cardButtonPressed = kNoKey;
        invalidateView(false);
        // The button numbers equal the kChooser codes, from 0 for Cancel to 3 for Show, so the
        // number is passed on as it is. The highlights are cleared first because the action may
        // open a file dialog or close the chooser.
        cardChooserAction(identity);
        refreshHover();
        return;
    }
    // Below the root, a button that gets this far goes up, whatever its number.
    if (currentHasParent()) {
        viewState.cardButtonPressed = kNoKey;
        requestUp();
        return;
    }
    if (editor.rootPage == RootPage::Carding) {
        if (identity == 3) {
            viewState.cardButtonHover = kNoKey;
            viewState.cardButtonPressed = kNoKey;
            invalidateView(false);
            showDefensiveCardingDialog();
            return;
        }
        if (identity == 1 || identity == 2) {
            // The page's own button goes back to the summary; the other page's shows that page.
            editor.cardingPage = editor.cardingPage == identity ? 0 : identity;
            viewState.cardButtonPressed = kNoKey;
            invalidateView(true);
            return;
        }
        // Button 0 is left here, and it leads back to the summary.
        editor.rootPage = RootPage::CardSummary;
    } else if (editor.rootPage == RootPage::CardSummary && identity >= 0 && identity <= 2) {
        editor.cardView = static_cast<CardView>(identity); // the first three buttons name the views in order
        if (identity == 0) {
            editor.rootPage = RootPage::Carding;
            editor.cardingPage = 0;
            clearPath();
        } else {
            editor.rootPage = RootPage::Bidding;
        }
        // Offensive bidding shows the sequences in which we open, defensive those of the
        // opponents: switch sides when the other one is shown.
        if ((identity == 2 && editor.weOpen == 0) || (identity == 1 && editor.weOpen == 1)) requestWeOpen();
    } else {
        // On the bidding page at the root, the button leads back to the summary.
        editor.rootPage = RootPage::CardSummary;
    }
    viewState.cardButtonPressed = kNoKey;
    refreshView();
    refreshHover();
    invalidateView(false);
}
