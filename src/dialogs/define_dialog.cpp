#include "dialogs/define_dialog.h"

#include "dialogs/dialog_state.h"
#include "model/call_name.h"
#include "model/call_node.h"
#include "model/domains.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/dialog_window.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/user_guide.h"
#include "view/layout.h"

#include <string>

namespace {

constexpr int kMinLengthItems = 9; // "0" to "8"
constexpr int kMaxLengthItems = 9; // "0" to "7" and "Any"
constexpr const char* kOutcomeNames[kOutcomeCount] = {"Clubs",  "Diamonds", "Hearts",
                                                      "Spades", "Notrump",  "Defend undoubled"};

class DefineHandler final : public DialogHandler {
  public:
    void onInit(DialogWindow& dialog) override { initDefineDialog(dialog); }
    void onCommand(DialogWindow& dialog, int control, int notification) override {
        onDefineCommand(dialog, control, notification);
    }
    void onDestroy(DialogWindow& dialog) override { onDefineDialogDestroyed(dialog); }
};

bool isSuitBid(const CallNode* node) {
    return node->isBid() && node->strain != kStrainNotrump;
}

bool isLastBid(const CallNode* node) {
    return node->level == kMaxLevel && node->strain == kStrainNotrump;
}

// A node that carries no definition yet: what a call is when it has just been made.
bool isBlank(const CallNode* node) {
    return node->disposition == 0 && node->minLength == 0 && node->maxLength == kNoUpperLength &&
           node->qualifier[0] == 0 && node->description.empty();
}

// The variant of `node`'s call that receives a definition with qualifier `qualifier`: the first
// child of the same parent with the same call, conditions and side whose qualifier matches,
// or, for a non-empty qualifier, one that is still blank (it is then renamed).
CallNode* findVariant(CallNode* node, const std::string& qualifier) {
    for (CallNode* c = node->parent->firstChild; c; c = c->nextSibling) {
        if (c->level != node->level || c->strain != node->strain || c->vulCondition != node->vulCondition ||
            c->dealerCondition != node->dealerCondition || c->weOpen != editor.weOpen)
            continue;
        if (equalsIgnoringCase(c->qualifier, qualifier) || (!qualifier.empty() && isBlank(c))) return c;
    }
    return nullptr;
}

bool isOkButton(int control) {
    return control == kDefineOk || control == kDefineOkUp || control == kDefineOkNext;
}

bool isCancelButton(int control) {
    return control == kDefineCancel || control == kDefineCancelUp || control == kDefineCancelNext;
}

// The next bid after `node` in rank order, found or created under the same parent; nullptr
// after 7NT and when it cannot be created.
CallNode* nextBid(CallNode* node) {
    if (!node->parent || !node->isBid() || isLastBid(node)) return nullptr;
    const int level = node->strain == kStrainNotrump ? node->level + 1 : node->level;
    const int strain = node->strain == kStrainNotrump ? kStrainClubs : node->strain + 1;
    // Any qualifier and any conditions will do; the visibility rules still apply.
    CallNode* next = findChild(node->parent, level, strain, nullptr, -1, -1, editor.weOpen, 0);
    if (next) return next;
    const CallNode* at = editor.current;
    CallDefinition def = callAfter(node->parent, level, strain, at ? at->vulCondition : 0,
                                   at ? at->dealerCondition : 0, editor.weOpen);
    def.outcomes = node->parent->outcomes;
    return createNode(node->parent, def);
}

} // namespace

void defineCall(CallNode* node) {
    while (node) {
        editor.defineNode = node;
        // In Constructive mode the opponents' calls are the automatic passes: defining one
        // defines our call before it.
        if (editor.constructive && !isOurCall(node) && node->parent) editor.defineNode = node->parent;

        DefineHandler handler;
        const int result = platform().runDialog(kDefineTemplate, handler);
        if (result != kDefineOkNext && result != kDefineCancelNext) break;

        CallNode* defined = editor.defineNode;
        CallNode* next = defined ? nextBid(defined) : nullptr;
        if (!next) break; // after 7NT, or no memory: the walk ends after the definition just made

        node->onPath = 0;
        defined->onPath = 0;
        editor.current = next;
        next->onPath = 1;
        syncFilters();
        if (editor.constructive) makeCall(editor.current, 0, kCallPass, "");
        refreshView();
        resetScroll();
        invalidateView(false);
        node = editor.current;
    }
    editor.defineNode = nullptr;
}

int defineBandHeight() {
    const int rounds = editor.defineNode ? editor.defineNode->round : 0;
    return kRowHeight * rounds + 30;
}

void initDefineDialog(DialogWindow& dialog) {
    dialogState.defineDialog = true;
    const int band = defineBandHeight();
    if (dialogState.defineDialogLeft != -1 && dialogState.defineDialogTop != -1)
        dialog.moveTo(dialogState.defineDialogLeft, dialogState.defineDialogTop);
    const Size client = dialog.clientSize();
    dialog.resizeClient(client.width, client.height + band);
    for (int id : kDefineControls) {
        Rect r = dialog.controlRect(id);
        dialog.moveControl(id, {r.left, r.top + band, r.right, r.bottom + band});
    }

    for (std::string_view name : kDispositionNames)
        dialog.addListItem(kDefineDisposition, name);
    for (int i = 0; i < kMinLengthItems; ++i)
        dialog.addListItem(kDefineMinLength, std::to_string(i));
    for (int i = 0; i < kMaxLengthItems; ++i)
        dialog.addListItem(kDefineMaxLength, i == kNoUpperLength ? "Any" : std::to_string(i));
    for (const char* name : kOutcomeNames)
        dialog.addListItem(kDefineOutcomes, name);
    dialog.limitText(kDefineDescription, kDialogDescriptionLimit);
    dialog.limitText(kDefineQualifier, kQualifierLimit);

    fillDefineDialog(dialog, editor.defineNode);
}

void fillDefineDialog(DialogWindow& dialog, CallNode* node) {
    if (!node) return;
    const bool root = node->isRoot();
    dialog.setControlText(kDefineDescription, node->description);
    dialog.setControlText(kDefineQualifier, node->qualifier);

    dialog.enableControl(kDefineDisposition, node->isBid() && !root);
    const CallNode* current = editor.current;
    dialog.enableControl(kDefineQualifier, root || (!editor.constructive && current && !current->isRoot() &&
                                                    !isOurCall(current)));
    dialog.enableControl(kDefineOkUp, !root);
    dialog.enableControl(kDefineCancelUp, !root);
    const bool next = node->isBid() && !isLastBid(node);
    dialog.enableControl(kDefineOkNext, next);
    dialog.enableControl(kDefineCancelNext, next);
    dialog.setControlText(kDefineQualifierLabel, root ? "Name" : "Qualify");
    dialog.setControlText(kDefineDescriptionLabel, root ? "Summary" : "Description");
    dialog.enableControl(kDefineMinLength, isSuitBid(node));
    dialog.enableControl(kDefineMaxLength, isSuitBid(node));

    const bool ours = isOurCall(node) && !root;
    dialog.selectListItem(kDefineMinLength, ours && isSuitBid(node) ? node->minLength : -1);
    dialog.selectListItem(kDefineMaxLength, ours && isSuitBid(node) ? node->maxLength : -1);
    dialog.selectListItem(kDefineDisposition, ours ? node->disposition : -1);
    dialog.setChecked(kDefineArtificial, ours && node->artificial);
    for (int i = 0; i < kOutcomeCount; ++i)
        dialog.setListItemSelected(kDefineOutcomes, i, ours && node->outcomes[i] == 'Y');
    if (!ours) {
        dialog.enableControl(kDefineArtificial, false);
        dialog.enableControl(kDefineOutcomes, false);
        dialog.enableControl(kDefineDisposition, false);
        dialog.enableControl(kDefineMinLength, false);
        dialog.enableControl(kDefineMaxLength, false);
    }
}

void onDefineCommand(DialogWindow& dialog, int control, int notification) {
    if (control == kDefineMinLength && notification == kNotifySelectionChanged) {
        const int minimum = dialog.listSelection(kDefineMinLength);
        if (dialog.listSelection(kDefineMaxLength) < minimum)
            dialog.selectListItem(kDefineMaxLength, minimum);
        return;
    }
    if (control == kDefineMaxLength && notification == kNotifySelectionChanged) {
        const int maximum = dialog.listSelection(kDefineMaxLength);
        if (maximum < dialog.listSelection(kDefineMinLength))
            dialog.selectListItem(kDefineMinLength, maximum);
        return;
    }
    if (notification != kNotifyClicked) return;
    if (control == kDefineHelp) {
        showUserGuide();
        return;
    }
    if (isOkButton(control)) {
        // "}" would end the qualifier early in the system file, and the rest would be read
        // as calls: such a qualifier is not stored, and the user may correct it.
        if (dialog.controlText(kDefineQualifier).find('}') != std::string::npos) {
            platform().messageBox(kQualifierBraceMessage, kCaptionMessage, BoxIcon::Warning, BoxButtons::Ok);
            dialog.focusControl(kDefineQualifier);
            return;
        }
        if (editor.defineNode) applyDefinition(dialog, editor.defineNode);
        editor.clean = 0;
        dialog.end(control);
        if (control == kDefineOkUp) requestUp();
        invalidateView(false);
    } else if (isCancelButton(control)) {
        dialog.end(control);
        if (control == kDefineCancelUp) requestUp();
        invalidateView(false);
    }
}

void applyDefinition(DialogWindow& dialog, CallNode* node) {
    const std::string qualifier(cutText(dialog.controlText(kDefineQualifier), kQualifierLimit));
    // One step of the history, which Undo takes back to the call the dialog was opened for.
    beginEdit(node->isRoot() ? "Define name and summary" : "Define " + callNameWithQualifier(node), node);

    CallNode* target = node;
    if (node->parent) {
        target = findVariant(node, qualifier);
        if (!target) {
            // A new call has no upper length limit: the lengths of an opponents' call are not
            // asked for, and 0 would show a void.
            CallDefinition def = callAfter(node->parent, node->level, node->strain, node->vulCondition,
                                           node->dealerCondition, editor.weOpen, qualifier);
            def.outcomes = node->outcomes;
            target = createNode(node->parent, def);
            // Without memory for a new variant the definition goes into the node itself.
            if (!target) target = node;
        }
    }

    node->onPath = 0;
    target->onPath = 1;
    editor.current = target;
    // The automatic Pass follows our call only: the root is no call, and a Pass made after
    // it would open the auction with a Pass.
    if (editor.constructive && !target->isRoot()) makeCall(target, 0, kCallPass, "");
    editor.defineNode = target;

    noteNodeChange(target);
    setText(target->description, dialog.controlText(kDefineDescription), kDialogDescriptionLimit);
    const int disposition = dialog.listSelection(kDefineDisposition);
    if (disposition >= 0) target->disposition = disposition;
    const int minimum = dialog.listSelection(kDefineMinLength);
    if (minimum >= 0) target->minLength = minimum;
    const int maximum = dialog.listSelection(kDefineMaxLength);
    if (maximum >= 0) target->maxLength = maximum;
    setQualifier(target, qualifier);

    if (!target->isRoot() && isOurCall(target)) {
        target->artificial = dialog.isChecked(kDefineArtificial) ? 1 : 0;
        for (int i = 0; i < kOutcomeCount; ++i)
            target->outcomes[i] = dialog.isListItemSelected(kDefineOutcomes, i) ? 'Y' : 'N';
    }
    endEdit(target);
}

void onDefineDialogDestroyed(DialogWindow& dialog) {
    const Point where = dialog.position();
    dialogState.defineDialogLeft = where.x;
    dialogState.defineDialogTop = where.y;
    dialogState.defineDialog = false;
}
