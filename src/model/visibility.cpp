/*
 * Decides what may be called next and what is shown, from the shared `editor` state and the
 * conditions stored in the nodes. The legality test walks from the current node towards the root
 * until it meets a bid. The filter test compares a node with the two filters, and syncFilters sets
 * those filters from the current node in editor mode.
 */
#include "model/visibility.h"

#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/platform.h"

bool isCallLegal(int kind) {
    if (editor.constructive) return 0; // the opponents' passes are automatic
    const CallNode* current = editor.current;
    if (!current || current->isRoot()) return 0; // an auction always starts with a bid

    enum class Raised { None, Doubled, Redoubled };
    Raised state = Raised::None;
    int passes = 0;
    const CallNode* lastBid = nullptr;
    // The walk goes from the newest call to the oldest, so the first double or redouble met
    // decides the state, and an older double under a redouble no longer counts. After a bid and
    // two passes, a further Pass is refused at the second one counted.
    for (const CallNode* n = current; n; n = n->parent) {
        if (n->isBid()) {
            lastBid = n;
            break;
        }
        if (n->strain == kCallPass && state == Raised::None) {
            ++passes;
            if (kind == kCallPass && passes >= 2) return 0; // the final pass is never offered
        } else if (n->strain == kCallDouble && state == Raised::None) {
            state = Raised::Doubled;
            passes = 0;
        } else if (n->strain == kCallRedouble) {
            state = Raised::Redoubled;
            passes = 0;
        }
    }
    if (!lastBid) return 1;

    // The last bid came from the side of the player who made the current call, so from an
    // opponent of the player who calls next.
    bool sameSide = (current->seat % 2) == (lastBid->seat % 2);
    // With a bid from seat 1 and a double from seat 2, `sameSide` is false and the state is
    // Doubled: Redouble is legal, another Double is not.
    switch (kind) {
    case kCallDouble:
        return sameSide && state == Raised::None;
    case kCallRedouble:
        return !sameSide && state == Raised::Doubled;
    case kCallPass:
        return 1;
    default:
        return 0;
    }
}

// A single seat and the pair containing it match in both directions: filter 1 accepts conditions 1
// and kDealerOneOrTwo, but not 2.
static bool dealerMatches(int filter, int condition) {
    if (filter == kDealerAny || filter == condition) return true;
    if (filter == kDealerOneOrTwo) return condition == 1 || condition == 2;
    if (filter == kDealerThreeOrFour) return condition == 3 || condition == 4;
    if (filter == 1 || filter == 2) return condition == kDealerOneOrTwo;
    if (filter == 3 || filter == 4) return condition == kDealerThreeOrFour;
    return false;
}

// Either agrees with everything, so only two definite and different values conflict.
static bool partsConflict(VulPart a, VulPart b) {
    return a != VulPart::Either && b != VulPart::Either && a != b;
}

bool matchesFilters(const CallNode* node) {
    if (!node) return 0;
    if (editor.editorMode) return 1; // the filters never hide anything from the editor
    if (!dealerMatches(editor.dealerFilter, node->dealerCondition)) return 0;
    // Equal codes need no splitting; different ones may still overlap, and the node is hidden only
    // if our part or their part conflicts.
    if (editor.vulFilter != kVulAny && editor.vulFilter != node->vulCondition) {
        VulSplit filter = splitVulnerability(editor.vulFilter);
        VulSplit condition = splitVulnerability(node->vulCondition);
        if (partsConflict(filter.ours, condition.ours) || partsConflict(filter.theirs, condition.theirs))
            return 0;
    }
    return 1;
}

void syncFilters() {
    const CallNode* node = editor.current;
    if (!node) return;
    // In constructive mode a node at seat 1 or 3 lends its parent's conditions. The root test
    // comes after this step, so that arriving at the root also leaves the filters alone.
    if (editor.constructive && (node->seat == 1 || node->seat == 3) && node->parent) node = node->parent;
    if (node->isRoot() || !editor.editorMode) return;
    platform().selectComboItem(kDealerBox, node->dealerCondition);
    platform().selectComboItem(kVulBox, node->vulCondition);
    editor.dealerFilter = node->dealerCondition;
    editor.vulFilter = node->vulCondition;
}
