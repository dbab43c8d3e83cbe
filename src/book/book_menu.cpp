/*
 * Exports the open system's book to a chosen file, and leads from a finding of the system check to
 * its call. Export settles format and final path before it builds the book, then reports failure
 * in a box or success in the status line. The check runs a dialog whose handler leaves the chosen
 * index behind; the command confirms that the call is still in the tree before goToCall changes
 * the shared editor state.
 */
#include "book/book_menu.h"

#include "book/book_commands.h"
#include "book/book_html.h"
#include "book/lint.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/safe_replace.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>

namespace {

// The book's file name from the system's: natural.bss becomes natural.html.
std::string suggestedBookName() {
    std::string name = editor.fileName.empty() ? std::string("system book.bss") : editor.fileName;
    // Only a .bss ending is cut, in upper or lower case: Club.BSS gives Club.html, while club.txt
    // gives club.txt.html.
    if (endsWithIgnoringCase(name, ".bss")) name.resize(name.size() - 4);
    return name + ".html";
}

} // namespace

// Walks in preorder by the child, sibling and parent links, so a deep tree needs no recursion. The
// sought node is compared by address alone. A null root gives false.
bool isInTree(const CallNode* root, const CallNode* node) {
    for (const CallNode* n = root; n;) {
        if (n == node) return true;
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        // After a leaf, climb to the nearest node with a next sibling. Stopping at root keeps the
        // walk inside its subtree: root's own siblings are never entered, and arriving back at
        // root ends the loop.
        while (n && n != root && !n->nextSibling)
            n = n->parent;
        n = n && n != root ? n->nextSibling : nullptr;
    }
    return false;
}

void exportBookCommand() {
    ChosenFile chosen;
    std::string type;
    if (!platform().chooseBookFile(editor.fileDir, suggestedBookName(), chosen, type)) return;
    std::string path = chosen.path;
    // The type is the file's ending, else the one chosen in the dialog's list of types.
    const bool html = endsWithIgnoringCase(path, ".html") || endsWithIgnoringCase(path, ".htm");
    // An HTML ending wins over the type from the dialog: deal.htm with type pdf is still written
    // as HTML.
    const bool pdf = !html && (endsWithIgnoringCase(path, ".pdf") || type == "pdf");
    // The book never goes over a system file or anything else that is not a book.
    if (!html && !(pdf && endsWithIgnoringCase(path, ".pdf"))) {
        path += pdf ? ".pdf" : ".html";
        // The dialog asked about the name without its ending; the page written has another.
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored) &&
            platform().messageBox(path + " already exists.\nDo you want to replace it?", kCaptionMessage,
                                  BoxIcon::Question, BoxButtons::YesNo) != kAnswerYes)
            return;
    }
    std::string reason;
    bool written;
    if (pdf) {
        const BookPdfWriter writer = bookPdfWriter();
        // Without a writer the book is not built at all, and the reason set next goes into the
        // failure message.
        written = writer && writer(systemBook(), path, reason);
        if (!writer) reason = "PDF output is not available";
    } else {
        written = writeFileSafely(path, bookHtml(systemBook()), reason);
    }
    if (!written) {
        platform().messageBox("Could not write the system book " + path + ": " + reason, kCaptionError,
                              BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    const std::size_t slash = path.rfind('/');
    platform().showStatusMessage("Exported the system book to " +
                                 (slash == std::string::npos ? path : path.substr(slash + 1)));
}

std::vector<CheckFinding> checkFindings() {
    std::vector<CheckFinding> findings;
    if (!editor.root) return findings;
    LintMessages messages = lintSystem(editor.root, nullptr);
    // Stable, so that errors and warnings each keep the order in which the check reported them.
    std::stable_partition(messages.begin(), messages.end(),
                          [](const LintMessage& m) { return m.severity == LintSeverity::Error; });
    // The messages hold const nodes, but goToCall marks the path in them, hence the cast. onInit
    // counts errors by the prefix added here, so the two must change together.
    for (const LintMessage& m : messages)
        findings.push_back({const_cast<CallNode*>(m.node),
                            (m.severity == LintSeverity::Error ? "error: " : "warning: ") + m.text});
    return findings;
}

void CheckSystemHandler::onInit(DialogWindow& dialog) {
    std::size_t errors = 0;
    for (const CheckFinding& f : findings)
        errors += f.text.rfind("error: ", 0) == 0;
    const std::size_t warnings = findings.size() - errors;
    std::string summary;
    if (findings.empty()) {
        summary = "No problems found.";
    } else {
        summary = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                  std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                  ". Double-click one to go to its call.";
    }
    dialog.setControlText(kCheckSummary, summary);
    // Rows are added in the order of findings, because onCommand uses the selected row's number
    // directly as an index into that vector.
    for (const CheckFinding& f : findings)
        dialog.addListItem(kCheckList, f.text);
    if (!findings.empty()) dialog.selectListItem(kCheckList, 0);
    dialog.enableControl(kCheckGoTo, !findings.empty());
    dialog.focusControl(kCheckList);
}

void CheckSystemHandler::onCommand(DialogWindow& dialog, int control, int notification) {
    const bool goTo = (control == kCheckGoTo && notification == kNotifyClicked) ||
                      (control == kCheckList && notification == kNotifyDoubleClicked);
    if (goTo) {
        int index = dialog.listSelection(kCheckList);
        // With no row selected the dialog stays open and chosen is left as it was.
        if (index < 0 || index >= static_cast<int>(findings.size())) return;
        chosen = index;
        dialog.end(kAnswerOk);
    } else if (control == kCheckClose) {
        dialog.end(kAnswerCancel);
    } else if (control == kCheckList && notification == kNotifySelectionChanged) {
        dialog.enableControl(kCheckGoTo, dialog.listSelection(kCheckList) >= 0);
    }
}

void checkSystemCommand() {
    CheckSystemHandler handler(checkFindings());
    if (platform().runDialog("CHECKSYSTEM", handler) != kAnswerOk || handler.chosen < 0) return;
    // The host's commands are handled while the list is open; one may have replaced the
    // system, and the finding's call with it.
    CallNode* node = handler.findings[static_cast<std::size_t>(handler.chosen)].node;
    if (isInTree(editor.root, node)) goToCall(node);
}

void goToCall(CallNode* node) {
    if (!node || !editor.root || node->isRoot()) return;
    // The view shows the sequences of one side at a time.
    if (!node->generic && node->weOpen != editor.weOpen) requestWeOpen();
    // Old marks go first, so that the path holds just node and its ancestors below the root.
    clearPath();
    for (CallNode* n = node; n && !n->isRoot(); n = n->parent)
        n->onPath = 1;
    editor.current = node;
    editor.rootPage = RootPage::Bidding;
    syncFilters();
    // In Constructive mode the position after one of our calls is the opponents' pass.
    if (editor.constructive && isOurCall(node)) makeCall(node, 0, kCallPass, "");
    requestResetScroll();
    requestRefreshView();
    requestInvalidateView(true);
    requestRefreshHover();
}
