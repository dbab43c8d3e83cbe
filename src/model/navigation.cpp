#include "model/navigation.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <cstddef>
#include <string>

namespace {

// The refresh that ends Up, Down, Top and Bottom.
void refreshAfterMove() {
    requestResetScroll();
    requestRefreshView();
    requestInvalidateView(true);
    platform().focusMainWindow();
    requestRefreshHover();
}

CallNode* firstMarkedChild(const CallNode* node) {
    for (CallNode* c = node->firstChild; c; c = c->nextSibling)
        if (c->onPath) return c;
    return nullptr;
}

// The opponent's Pass that Constructive mode makes after each of our calls.
void makeAutomaticPass() {
    if (editor.constructive && editor.current) makeCall(editor.current, 0, kCallPass, "");
}

bool conditionsDifferFromFilters(const CallNode* node) {
    return node->vulCondition != editor.vulFilter || node->dealerCondition != editor.dealerFilter;
}

} // namespace

CallNode* createListedCall(CallNode* current, int level, int strain) {
    const bool root = current->isRoot();
    CallDefinition def = callAfter(current, level, strain, root ? editor.vulFilter : current->vulCondition,
                                   root ? editor.dealerFilter : current->dealerCondition, editor.weOpen);
    // The previous call of the same side is the one before current.
    const CallNode* from = current->isRoot() ? current : current->parent;
    def.outcomes = std::string_view(from->outcomes, kOutcomeCount);
    return createNode(current, def);
}

namespace {

bool validDealer(int value) {
    return value >= 0 && value < kDealerConditionCount;
}
bool validVul(int value) {
    return value >= 0 && value < kVulConditionCount;
}

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One call of an auction text. `pos` stands on its first character.
enum class CallRead {
    Call,          // a call was read
    NoCall,        // the next character starts no call (and is no "{")
    BadStrain,     // a level digit followed by no strain letter
    LoneQualifier, // a "{" where a call should start
};

CallRead readCall(std::string_view text, std::size_t& pos, int& level, int& strain) {
    char c = upperAscii(text[pos]);
    if (c == '{') return CallRead::LoneQualifier;
    if (c == 'P' || c == 'D' || c == 'R') {
        level = 0;
        strain = c == 'P' ? kCallPass : c == 'D' ? kCallDouble : kCallRedouble;
        ++pos;
        return CallRead::Call;
    }
    if (c < '1' || c > '0' + kMaxLevel) return CallRead::NoCall;
    if (pos + 1 >= text.size()) return CallRead::BadStrain;
    std::size_t letter = kStrainLetters.find(upperAscii(text[pos + 1]));
    if (letter == std::string_view::npos) return CallRead::BadStrain;
    level = c - '0';
    strain = static_cast<int>(letter);
    pos += 2;
    return CallRead::Call;
}

// A qualifier group "{text}" starting at `pos` (which stands on the "{"). Sets `last` when the
// text ends inside the braces or the qualifier runs past its limit; `tooLong` in that case.
void readQualifier(std::string_view text, std::size_t& pos, std::string& qualifier, bool& last,
                   bool& tooLong) {
    ++pos;
    std::size_t close = text.find('}', pos);
    std::size_t end = close == std::string_view::npos ? text.size() : close;
    if (end - pos > static_cast<std::size_t>(kQualifierLimit)) {
        tooLong = true;
        last = true;
        pos = text.size();
        return;
    }
    qualifier.assign(text.substr(pos, end - pos));
    if (close == std::string_view::npos) {
        last = true;
        pos = text.size();
    } else {
        pos = close + 1;
    }
}

// Skips one call of an auction text with the qualifier that follows it; for the tail search.
std::size_t skipCall(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return pos;
    if (text[pos] != '{') pos += (text[pos] >= '1' && text[pos] <= '9') ? 2 : 1;
    if (pos < text.size() && text[pos] == '{') {
        std::size_t close = text.find('}', pos);
        pos = close == std::string_view::npos ? text.size() : close + 1;
    }
    return pos < text.size() ? pos : text.size();
}

} // namespace

void makeOfferedCall(const OfferedCall& call, bool mayDefine) {
    CallNode* row = call.node;
    const int level = call.level;
    const int strain = call.strain;
    bool made = false;
    CallNode* current = editor.current;
    if (current) {
        clearPathFrom(current->firstChild, row);

        if (editor.editorMode && row && conditionsDifferFromFilters(row)) {
            int answer = platform().messageBox("Ignore dealer and vul?", kCaptionMessage, BoxIcon::Question,
                                               BoxButtons::YesNo);
            if (answer == kAnswerYes) {
                editor.vulFilter = current->vulCondition;
                editor.dealerFilter = current->dealerCondition;
            } else {
                clearPathFrom(current->firstChild, nullptr);
            }
        }

        CallNode* target = nullptr;
        bool filtersAtRoot = current->isRoot() && (editor.dealerFilter != current->dealerCondition ||
                                                   editor.vulFilter != current->vulCondition);
        if (row && (!editor.editorMode || !filtersAtRoot)) {
            target = row;
        } else if (row && !conditionsDifferFromFilters(row)) {
            target = row; // the row already has exactly the filters' conditions
        } else {
            // An opening bid under set filters is its own node with exactly those conditions.
            if (row)
                target = findChild(current, row->level, row->strain, "", editor.dealerFilter,
                                   editor.vulFilter, editor.weOpen, 0);
            if (!target) target = createListedCall(current, level, strain);
        }

        // Without memory for the new node the position stays where it was.
        if (target) {
            editor.current = target;
            target->onPath = 1;
            syncFilters();
            makeAutomaticPass();
            made = true;
        }
    }

    requestRefreshView();
    requestResetScroll();
    requestInvalidateView(false);

    const CallNode* now = editor.current;
    if (made && mayDefine && now->origin != kOriginIncluded &&
        (now->parent->isRoot() || now->parent->origin == kOriginOwn))
        requestDefine();
}

void goToAuctionCall(int round, int seat) {
    CallNode* start = editor.current;
    CallNode* node = start;
    while (node && !(node->round == round && node->seat == seat))
        node = node->parent;
    if (!node) return; // not a call of the shown auction
    editor.current = node;

    syncFilters();
    makeAutomaticPass();

    if (editor.current == start && start->origin != kOriginIncluded) {
        requestDefine();
        requestRefreshView();
    } else {
        requestResetScroll();
        requestRefreshView();
    }
}

void goUp() {
    if (editor.cardScreen == CardScreen::Conventions) {
        requestCloseConventionsManager(false);
        return;
    }
    if (!editor.current) return;
    for (int step = 0; step < 1 + editor.constructive; ++step) {
        if (editor.current->parent) {
            editor.current = editor.current->parent;
            syncFilters();
            if (editor.current->isRoot()) break;
        } else {
            if (!editor.editorMode) editor.rootPage = RootPage::CardSummary;
            break;
        }
    }
    refreshAfterMove();
}

void goDown() {
    if (editor.rootPage == RootPage::CardSummary) {
        editor.rootPage = editor.cardView != CardView::Carding ? RootPage::Bidding : RootPage::Carding;
    } else if (editor.current) {
        for (int step = 0; step < 1 + editor.constructive; ++step) {
            if (CallNode* next = firstMarkedChild(editor.current)) editor.current = next;
            syncFilters();
        }
    }
    refreshAfterMove();
}

void goTop() {
    if (editor.cardScreen == CardScreen::Conventions) {
        requestCloseConventionsManager(false);
        return;
    }
    editor.current = editor.root;
    if (!editor.editorMode) editor.rootPage = RootPage::CardSummary;
    refreshAfterMove();
}

void goBottom() {
    CallNode* current = editor.current;
    if (current && current->isRoot() && !editor.editorMode && editor.cardView == CardView::Carding) {
        editor.rootPage = RootPage::Carding;
    } else if (current) {
        editor.rootPage = RootPage::Bidding;
        for (CallNode* n = current; n;) {
            if (n->onPath) {
                editor.current = n;
                n = n->firstChild;
            } else {
                n = n->nextSibling;
            }
        }
        // The filter boxes show the conditions of the call reached, as after every other move.
        syncFilters();
    }
    refreshAfterMove();
}

void rebuildPathUnderFilters() {
    if (!editor.current || !editor.root) return;
    editor.clean = 0;

    CallNode* copyParent = editor.root; // where the path under the new filters has reached
    for (CallNode* original = firstMarkedChild(editor.root); original;
         original = firstMarkedChild(original)) {
        CallNode* copy = nullptr;
        {
            ChildCandidates candidates(copyParent, original->level, original->strain, original->qualifier);
            while ((copy = candidates.next()))
                if (copy->vulCondition == editor.vulFilter && copy->dealerCondition == editor.dealerFilter &&
                    copy->weOpen == editor.weOpen)
                    break;
        }
        if (!copy) {
            // An undefined copy of the call, made for the filters: the same call, side,
            // qualifier, artificial mark and outcomes, but no meaning of its own yet. It keeps
            // the qualifier it was looked for by, so that changing the filters back and forth
            // finds it again instead of making another.
            CallDefinition def = definitionOf(original);
            def.vulCondition = editor.vulFilter;
            def.dealerCondition = editor.dealerFilter;
            def.disposition = 0;
            def.maxLength = kNoUpperLength;
            def.minLength = 0;
            def.description = {};
            def.generic = 0;
            copy = createNode(copyParent, def);
            // Without memory the rebuild stops; the position stays where it was.
            if (!copy) return;
        }
        // The copy becomes the way down from copyParent: marks left on its siblings by earlier paths
        // would otherwise come first and lead the auction elsewhere.
        for (CallNode* c = copyParent->firstChild; c; c = c->nextSibling)
            if (c != copy && c != original) c->onPath = 0;
        copy->onPath = 1;
        // A node that already fits the filters is its own copy and keeps its mark.
        if (copy != original) original->onPath = 0;
        copyParent = copy;
        if (original == editor.current) break;
    }

    editor.current = copyParent;
    requestResetScroll();
    syncFilters();
    requestRefreshView();
}

CallNode* followAuction(std::string_view text, bool create, bool generic) {
    if (text.size() < 4) {
        if (generic) return nullptr;
        return create ? editor.root : editor.current;
    }
    int dealer = text[0] - '0';
    int vul = text[1] - '0';
    CallNode* node = editor.root;
    if (!node) return nullptr;
    // Conditions outside their domains fit no node, and no node is made with them.
    if (!validDealer(dealer) || !validVul(vul)) return create ? node : nullptr;

    std::size_t pos = 2;
    bool last = false;
    while (pos < text.size() && !last) {
        int level = 0, strain = 0;
        CallRead read = readCall(text, pos, level, strain);
        if (read == CallRead::NoCall || read == CallRead::BadStrain) return node;

        std::string qualifier;
        bool tooLong = false;
        if (read == CallRead::LoneQualifier) {
            readQualifier(text, pos, qualifier, last, tooLong);
            // A qualifier before the first call is skipped; anywhere else it belongs to no
            // call: nothing can match it and nothing is made for it.
            if (node->isRoot()) continue;
            return create ? node : nullptr;
        }
        if (pos < text.size() && text[pos] == '{') readQualifier(text, pos, qualifier, last, tooLong);

        CallNode* found =
            tooLong ? nullptr
                    : findChild(node, level, strain, qualifier.c_str(), dealer, vul, editor.weOpen, generic);
        if (found) {
            if (create) found->onPath = 1;
            node = found;
            continue;
        }
        if (!create) return nullptr;
        // A qualifier past its limit cannot be stored, so its call is not made.
        if (tooLong) return node;
        if (isHosted()) {
            if (node->isRoot()) return node;
        } else if (!(level == 0 && strain == kCallPass)) {
            return node;
        }

        // The made call keeps the qualifier and side it was looked for by, so that following
        // the same text again finds it.
        CallNode* made =
            createNode(node, callAfter(node, level, strain, vul, dealer, editor.weOpen, qualifier));
        if (!made) return node;
        made->onPath = 1;
        node = made;
        if (!isHosted()) return node;
    }
    return node;
}

CallNode* followAuctionTail(std::string_view text, int weOpen) {
    if (text.size() < 2) return nullptr;
    std::string_view conditions = text.substr(0, 2);
    std::size_t start = 2;
    // Without our side opening, the opponents' opening bid is left out.
    if (!weOpen) start = skipCall(text, start);
    std::string attempt;
    for (std::size_t pos = start; pos < text.size(); pos = skipCall(text, skipCall(text, pos))) {
        attempt.assign(conditions);
        attempt.append(text.substr(pos));
        if (CallNode* node = followAuction(attempt, false, true)) return node;
    }
    return nullptr;
}
