#include "host/call_lookup.h"

#include "host/host_link.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "model/navigation.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/platform.h"

#include <array>

namespace {

constexpr char kFieldSeparator = 0x01;

// The conditions to try, widest last. The given digit comes first as it is, whatever it is.
std::array<char, 3> dealerCandidates(char given) {
    return {given, given == '1' || given == '2' ? '5' : '6', '0'};
}

std::array<char, 4> vulCandidates(char given) {
    switch (given) {
    case '1': // none vulnerable: they are not, we are not
        return {'1', '7', '5', '0'};
    case '2': // only we: they are not, we are
        return {'2', '7', '6', '0'};
    case '3': // only they: they are, we are not
        return {'3', '8', '5', '0'};
    case '4': // both: they are, we are
        return {'4', '8', '6', '0'};
    default:
        return {given, '0', '0', '0'};
    }
}

bool isUndefined(const CallNode* node) {
    return node->disposition == 0 && node->minLength == 0 && node->maxLength == kNoUpperLength &&
           node->artificial == 0 && node->description.empty();
}

// Follows the auction under its own conditions, then under ever wider ones, until a call
// other than the root is found. The digits of the pair tried last stay in `auction`.
CallNode* followWithWiderConditions(std::string& auction, bool create) {
    CallNode* node = followAuction(auction, create, 0);
    // A text without its two digits does not depend on them.
    if (auction.size() < 2) return node;
    const char givenDealer = auction[0];
    const char givenVul = auction[1];
    for (char dealer : dealerCandidates(givenDealer)) {
        for (char vul : vulCandidates(givenVul)) {
            if (node && node != editor.root) return node;
            auction[0] = dealer;
            auction[1] = vul;
            node = followAuction(auction, create, 0);
        }
    }
    return node;
}

// Command 7: the editor stands before the found call, on the side that made it.
void showFoundCall(CallNode* node) {
    editor.current = node;
    // Up moves two calls in Constructive mode; the call shown must be the next one.
    editor.constructive = 0;
    if (node->parent) requestUp();
    editor.weOpen = node->weOpen;
    editor.rootPage = RootPage::Bidding;
    editor.cardView = node->weOpen ? CardView::OffensiveBidding : CardView::DefensiveBidding;
    if (editor.editorMode) {
        editor.vulFilter = node->vulCondition;
        editor.dealerFilter = node->dealerCondition;
    }
    syncFilters();
    requestRefreshView();
    requestResetScroll();
    requestInvalidateView(false);
}

} // namespace

std::string hostCallAnswer(std::string_view hostChars, const CallNode* node) {
    if (!node || isUndefined(node)) return {};
    std::string answer(hostChars);
    for (int value : {node->vulCondition, node->dealerCondition, node->disposition, node->minLength,
                      node->maxLength, node->artificial})
        answer += static_cast<char>('0' + value);
    answer += node->outcomes;
    answer += node->description;
    if (node->qualifier[0]) {
        answer += kFieldSeparator;
        answer += node->qualifier;
    } else if (node->origin == kOriginIncluded && node->includeEntry) {
        answer += kFieldSeparator;
        answer += node->includeEntry->title;
    }
    return answer;
}

void lookUpHostCall(std::string_view argument, bool show) {
    const int keptWeOpen = editor.weOpen;
    editor.weOpen = 1;
    if (!argument.empty() && argument[0] == '*') {
        editor.weOpen = 0;
        argument.remove_prefix(1);
    }
    // Without its two characters the answer could not be told from another.
    if (argument.size() < 2) {
        editor.weOpen = keptWeOpen;
        sendToHost("", 0);
        return;
    }
    const std::string_view hostChars = argument.substr(0, 2);
    std::string auction(argument.substr(2));

    if (show) clearPath();
    CallNode* node = followWithWiderConditions(auction, show);
    bool fromTail = false;
    if (!node) {
        node = followAuctionTail(auction, editor.weOpen);
        fromTail = true;
    }
    if (show && node && !fromTail) {
        // The side of the shown call stays: the editor now shows that side's sequences.
        showFoundCall(node);
        sendToHost("", 0);
        return;
    }
    std::string answer = hostCallAnswer(hostChars, node);
    editor.weOpen = keptWeOpen;
    sendToHost(std::move(answer), 0);
}
