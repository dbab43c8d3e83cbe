/*
 * Compares the open system with a file the user picks and lets them jump to a call that differs.
 * The file is read apart first, which puts the open system back before compareFindings looks at
 * it. The findings carry nodes of the open tree and finished text, so the list does not lean on
 * the other tree.
 */
#include "compare/compare_menu.h"

#include "compare/system_apart.h"
#include "compare/system_diff.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "platform/platform.h"
#include "platform/text.h"

std::vector<CheckFinding> compareFindings(const SystemView& other) {
    std::vector<CheckFinding> findings;
    for (const Difference& d : compareSystems(openSystemView(), other, false))
        findings.push_back({const_cast<CallNode*>(d.first ? d.first : editor.root), d.text()});
    return findings;
}

void CompareListHandler::onInit(DialogWindow& dialog) {
    CheckSystemHandler::onInit(dialog);
    // Set after the base class has filled the dialog, so this summary is the one that stays.
    dialog.setControlText(kCheckSummary, summary);
}

void compareWithCommand() {
    ChosenFile chosen;
    if (!platform().chooseOpenFile(editor.fileDir, chosen)) return;
    SystemTree other;
    std::string error;
    if (!readSystemApart(chosen.path, false, other, error)) {
        platform().messageBox("Could not compare with " + chosen.path + ": " + error, kCaptionError,
                              BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    std::vector<CheckFinding> findings = compareFindings(other.view());
    const std::string name = chosen.name.empty() ? chosen.path : chosen.name;
    std::string summary;
    if (findings.empty())
        summary = "No differences from " + name + ".";
    else
        summary = std::to_string(findings.size()) + (findings.size() == 1 ? " difference" : " differences") +
                  " from " + name + ". Double-click one to go to its call.";
    CompareListHandler handler(std::move(findings), summary);
    if (platform().runDialog("CHECKSYSTEM", handler) != kAnswerOk || handler.chosen < 0) return;
    // The host's commands are handled while the list is open; one may have replaced the system.
    CallNode* node = handler.findings[static_cast<std::size_t>(handler.chosen)].node;
    // The node is looked up in the present tree before use; a pointer from a replaced system leads
    // nowhere.
    if (isInTree(editor.root, node)) goToCall(node);
}
