/*
 * Carries out the search, go-to and shifted-paste commands, each through a dialog handler that
 * checks the typed text and stays open until it can be used. Find and Paste shifted act after
 * their dialog has closed, and first check that the nodes they hold still belong to the tree. Go
 * to auction instead moves the position, and makes calls, from inside its handler. Find and Find
 * next share the last text through lastFindText().
 */
#include "app/find_commands.h"

#include "app/keyboard_entry.h"
#include "book/book_menu.h"
#include "book/call_text.h"
#include "book/find_command.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/navigation.h"
#include "model/paste_shifted.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <charconv>

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

// The call at hand as the user sees it: in Constructive mode our call before the opponents'
// automatic pass.
const CallNode* callAtHand() {
    const CallNode* n = editor.current;
    // With the position on the opponents' pass after our 1NT, this steps back to the 1NT. A call
    // directly below the root is left as it is, since its parent is no call.
    if (n && editor.constructive && n->parent && !n->parent->isRoot() && !isOurCall(n)) n = n->parent;
    return n;
}

// The first child of `node` with the call, under the side `weOpen`; with a qualifier only one
// of that name (ignoring case), else the one on the remembered path or the first.
CallNode* childFor(CallNode* node, EnteredCall call, const std::string& qualifier, int weOpen) {
    if (!qualifier.empty())
        return findChild(node, call.level, call.strain, qualifier.c_str(), -1, -1, weOpen, 0);
    CallNode* first = findChild(node, call.level, call.strain, nullptr, -1, -1, weOpen, 0);
    // Starts at the first match and prefers a later sibling that lies on the remembered path and
    // is not generic. Without any match the loop does not run and null is returned.
    for (CallNode* c = first; c; c = c->nextSibling)
        if (c->onPath && c->level == call.level && c->strain == call.strain && c->weOpen == weOpen &&
            !c->generic)
            return c;
    return first;
}

// Joins the plan's calls from index `from` to the end with single spaces; `from` equal to the
// number of calls gives an empty text.
std::string planText(const PlannedAuction& plan, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < plan.calls.size(); ++i) {
        if (!out.empty()) out += " ";
        out += enteredCallText(plan.calls[i]);
    }
    return out;
}

} // namespace

// Returns a reference, so the search writes the new text through it and later calls see it.
std::string& lastFindText() {
    static std::string text;
    return text;
}

// ---- Find

void FindHandler::onInit(DialogWindow& dialog) {
    dialog.setControlText(kFindText, lastFindText());
    dialog.setControlText(kFindSummary, "Type a word and press Enter.");
    dialog.focusControl(kFindText);
}

void FindHandler::search(DialogWindow& dialog) {
    searched = toDisplayText(dialog.controlText(kFindText));
    hasSearched = true;
    lastFindText() = searched;
    matches = findInSystem(editor.root, searched);
    dialog.clearList(kFindList);
    // Rows are added in the order of `matches`, so a row's index in the list is also its index
    // there; onCommand relies on this.
    for (const SearchMatch& m : matches)
        dialog.addListItem(kFindList, auctionText(m.node) + "    " + matchText(m));
    const std::size_t n = matches.size();
    dialog.setControlText(kFindSummary, n == 0 ? "No call holds \"" + searched + "\"."
                                               : std::to_string(n) +
                                                     (n == 1 ? " call holds \"" : " calls hold \"") +
                                                     searched + "\". Enter or a double-click goes to one.");
    // Selecting the first row and moving the focus to the list lets the next Enter go to that
    // result without a further choice.
    if (n > 0) {
        dialog.selectListItem(kFindList, 0);
        dialog.focusControl(kFindList);
    }
}

void FindHandler::onCommand(DialogWindow& dialog, int control, int notification) {
    if (control == kCancel) {
        dialog.end(kAnswerCancel);
        return;
    }
    if (control == kFindButton) {
        search(dialog);
        return;
    }
    // The OK command counts only as a click and the list only on a double click, so merely moving
    // the selection does not end the dialog.
    const bool goTo = (control == kOk && notification == kNotifyClicked) ||
                      (control == kFindList && notification == kNotifyDoubleClicked);
    if (!goTo) return;
    // Enter after a new text looks for it first.
    if (!hasSearched || toDisplayText(dialog.controlText(kFindText)) != searched) {
        search(dialog);
        return;
    }
    const int index = dialog.listSelection(kFindList);
    // With no row selected or no results the dialog stays open.
    if (index < 0 || index >= static_cast<int>(matches.size())) return;
    chosen = matches[static_cast<std::size_t>(index)].node;
    dialog.end(kAnswerOk);
}

void findCommand() {
    FindHandler handler;
    if (platform().runDialog("FIND", handler) != kAnswerOk || !handler.chosen) return;
    // The host's commands are handled while the dialog is open; one may have replaced the
    // system, and the call with it.
    if (isInTree(editor.root, handler.chosen)) goToCall(handler.chosen);
}

void findAgainCommand(bool forward) {
    const std::string& text = lastFindText();
    if (text.empty()) {
        findCommand();
        return;
    }
    // Searches the tree afresh at each call instead of keeping the dialog's matches, whose node
    // pointers could be out of date after an edit.
    const std::vector<SearchMatch> matches = findInSystem(editor.root, text);
    const int i = nextMatch(matches, editor.root, callAtHand(), forward);
    if (i < 0) {
        keyboardEntry.message = "No call holds \"" + text + "\".";
        return;
    }
    goToCall(matches[static_cast<std::size_t>(i)].node);
}

// ---- Go to auction

std::size_t followPlannedAuction(const PlannedAuction& plan, bool create) {
    // The opponents' passes that Constructive mode makes count as there: the walk makes them
    // as a click on a row makes them after our call.
    CallNode* node = editor.root;
    // The first walk only looks. A missing call with a negative `written` entry is passed over and
    // leaves `node` null, so the next written call ends the walk. For 1NT, an automatic pass and
    // 2♣, with only 1NT in the tree, it stops at index 2 and `found` is 2.
    std::size_t found = 0;
    for (; found < plan.calls.size(); ++found) {
        CallNode* child =
            node ? childFor(node, plan.calls[found], plan.qualifiers[found], plan.weOpen) : nullptr;
        if (!child && plan.written[found] >= 0) break;
        node = child;
    }
    // Leaves before the side is switched or a node made, so an unsuccessful look changes nothing.
    if (found < plan.calls.size() && !create) return found;
    // The view shows one side's sequences at a time; calls are made for the side shown.
    if (plan.weOpen != editor.weOpen) platform().sendCommand(kCmdWeOpen);
    // The second walk starts again from the root, because the first may have ended on null.
    node = editor.root;
    for (std::size_t i = 0; i < plan.calls.size(); ++i) {
        CallNode* child = childFor(node, plan.calls[i], plan.qualifiers[i], plan.weOpen);
        // Reached even when `create` is false, if the calls missing are only automatic passes that
        // the first walk counted as found.
        if (!child) {
            child = createListedCall(node, plan.calls[i].level, plan.calls[i].strain);
            if (!child) return i; // no memory: the calls made so far stay, the position does not move
            if (!plan.qualifiers[i].empty()) setQualifier(child, plan.qualifiers[i]);
        }
        node = child;
    }
    // `node` is still the root only when the plan holds no calls.
    if (node == editor.root)
        goTop();
    else
        goToCall(node);
    // Still the count of the first walk: it can be below the plan's size although the missing
    // calls have now been made.
    return found;
}

void GoToAuctionHandler::onInit(DialogWindow& dialog) {
    dialog.setControlText(kGoToStatus, "");
    dialog.focusControl(kGoToText);
}

void GoToAuctionHandler::onCommand(DialogWindow& dialog, int control, int notification) {
    if (control == kCancel) {
        dialog.end(kAnswerCancel);
        return;
    }
    if (control != kOk || notification != kNotifyClicked) return;
    const std::string text = toDisplayText(dialog.controlText(kGoToText));
    const int weOpen = editor.weOpen;
    // Constructive belongs to our side's sequences; while We open is off it waits.
    const int constructive = editor.weOpen ? editor.constructive : editor.savedConstructive;
    const PlannedAuction plan = planAuction(readWrittenAuction(text), weOpen, constructive);
    if (!plan.ok) {
        dialog.setControlText(kGoToStatus, plan.error);
        return;
    }
    // Looks without permission to create. If every call is found, this has already moved the
    // position and only the dialog is left to close.
    std::size_t found = followPlannedAuction(plan, false);
    if (found < plan.calls.size()) {
        // Names everything from the first missing call on: with five calls in the plan and `found`
        // 3, the last two.
        const std::string missing = planText(plan, found);
        if (!editor.editorMode) {
            dialog.setControlText(kGoToStatus, "Not in the system from " +
                                                   enteredCallText(plan.calls[found]) +
                                                   " on; the viewer goes only to defined calls.");
            return;
        }
        const int answer =
            platform().messageBox("The system has no " + missing + " there yet.\nMake the missing calls?",
                                  kCaptionMessage, BoxIcon::Question, BoxButtons::YesNo);
        // Any answer but Yes returns to the open dialog with the text still there to change.
        if (answer != kAnswerYes) return;
        followPlannedAuction(plan, true);
    }
    dialog.end(kAnswerOk);
}

// The dialog's answer is not needed, as the handler has already moved the position.
void goToAuctionCommand() {
    GoToAuctionHandler handler;
    platform().runDialog("GOTOAUCTION", handler);
}

// ---- Paste shifted

void PasteShiftedHandler::onInit(DialogWindow& dialog) {
    dialog.setControlText(kShiftSteps, std::to_string(proposed));
    dialog.setControlText(kShiftStatus, "");
    dialog.focusControl(kShiftSteps);
}

void PasteShiftedHandler::onCommand(DialogWindow& dialog, int control, int notification) {
    if (control == kCancel) {
        dialog.end(kAnswerCancel);
        return;
    }
    if (control != kOk || notification != kNotifyClicked) return;
    std::string text = dialog.controlText(kShiftSteps);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    // std::from_chars does not accept a plus sign, so one is removed first: "+3" is read as 3.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses text with a remainder, such as "3x", and the error check refuses empty
    // digits and numbers too large for an int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < -34 ||
        value > 34) {
        dialog.setControlText(kShiftStatus, "Type a whole number of steps from -34 to 34.");
        return;
    }
    steps = value;
    dialog.end(kAnswerOk);
}

void pasteShiftedCommand() {
    CallNode* source = editor.copySource;
    CallNode* dest = editor.current;
    // Needs a copied node that is still in the tree and a current node other than it.
    if (!source || source == dest || !dest || !isInTree(editor.root, source)) return;
    // The distance between the two calls is only a proposal; the paste uses `steps`, set when the
    // typed number is accepted.
    PasteShiftedHandler handler(shiftBetween(source, dest));
    if (platform().runDialog("PASTESHIFTED", handler) != kAnswerOk) return;
    // The host may have replaced the system while the dialog was open.
    if (editor.copySource != source || editor.current != dest || !isInTree(editor.root, source)) return;
    // The whole paste lies between beginEdit and endEdit, both given the destination.
    beginEdit("Paste shifted", dest); // one step of the history
    const ShiftReport report = pasteShifted(source, dest, handler.steps);
    endEdit(dest);
    requestInvalidateView(true);
    requestRefreshView();
    // Calls that could not be shifted do not undo the rest of the paste; they are only listed,
    // each with its reason.
    if (!report.leftOut.empty() || report.outOfMemory) {
        std::string text = "These calls were left out:";
        for (const ShiftLeftOut& out : report.leftOut) {
            // Gives the auction of the copied call, not of the place it was meant for. For an
            // insufficient call, the text below also names the call it would have become.
            text += "\n" + auctionText(out.source) + ": ";
            switch (out.problem) {
            case ShiftProblem::PastSevenNotrump:
                text += "it would pass 7NT";
                break;
            case ShiftProblem::BelowOneClub:
                text += "it would fall below 1\u2663";
                break;
            case ShiftProblem::NotSufficient:
                text += callText(out.level, out.strain) + " would not be sufficient there";
                break;
            }
        }
        if (report.outOfMemory) text += "\nThere was not enough memory for the rest.";
        platform().messageBox(text, kCaptionMessage, BoxIcon::Information, BoxButtons::Ok);
    }
    platform().focusMainWindow();
    requestRefreshHover();
}
