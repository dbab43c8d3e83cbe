#include "model/history.h"

#include "model/call_node.h"
#include "model/child_index.h"
#include "model/editor_state.h"
#include "model/system_snapshot.h"
#include "model/upper_hooks.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

struct CardingState {
    CardingChoices values;
    int present = 0;
};

// One entry of a step's journal. Applying it toggles between the state before the change and
// the state after it.
struct Action {
    enum class Kind {
        Fields,   // `saved` holds the other definition of `node`
        Linked,   // `node` was linked under `parent` after `prev` (nullptr: first)
        Unlinked, // `node` was unlinked from there
        Carding,  // `carding` holds the other carding values
    };
    Kind kind = Kind::Fields;
    CallNode* node = nullptr;
    CallNode* parent = nullptr;
    CallNode* prev = nullptr;
    std::unique_ptr<CallNode> saved;
    std::unique_ptr<CardingState> carding;
};

struct Step {
    std::string label;
    std::vector<Action> actions;
    std::unique_ptr<SystemSnapshot> system; // a whole-system step: the other system
    CallNode* shownUndo = nullptr;
    CallNode* shownRedo = nullptr;
    std::size_t bytes = 0;
};

struct History {
    std::deque<Step> steps;
    std::size_t position = 0; // steps before it are done, the others undone
    long saved = 0;           // the position the file holds; -1 when none does
    std::size_t bytes = 0;
    std::size_t budget = kDefaultBudget;
    int depth = 0; // open edits; only the outermost makes a step
    bool savedInEdit = false;
    Step pending;
    std::unordered_set<const CallNode*> touched; // nodes the open edit has recorded
};

History h;

bool isLive(const CallNode* node) {
    return node && editor.root && isInSubtree(node, editor.root);
}

bool recording() {
    return h.depth > 0 && !h.pending.system;
}

std::size_t nodeBytes(const CallNode* node) {
    return sizeof(CallNode) + node->description.size() + std::strlen(node->qualifier);
}

std::size_t branchBytes(const CallNode* top) {
    std::size_t bytes = nodeBytes(top);
    for (const CallNode* c = top->firstChild; c; c = c->nextSibling)
        bytes += branchBytes(c);
    return bytes;
}

// Lets go of the references the state holds into a branch that leaves the tree.
void forgetBranch(const CallNode* top) {
    if (isInSubtree(editor.copySource, top)) editor.copySource = nullptr;
    if (isInSubtree(editor.defineNode, top)) editor.defineNode = nullptr;
    // The view's rows into the branch are laid out again before they are read; until then it
    // lets go of them all.
    if (top) requestForgetNodes(nullptr);
}

// Takes `node` with its branch out of its parent's list and keeps where it stood.
void unlink(Action& a) {
    CallNode* node = a.node;
    CallNode* parent = node->parent;
    a.parent = parent;
    a.prev = node->prevSibling;
    if (isInSubtree(editor.current, node)) editor.current = parent;
    removeFromChildIndex(parent, node);
    if (parent->firstChild == node) parent->firstChild = node->nextSibling;
    if (parent->lastChild == node) parent->lastChild = node->prevSibling;
    if (node->prevSibling) node->prevSibling->nextSibling = node->nextSibling;
    if (node->nextSibling) node->nextSibling->prevSibling = node->prevSibling;
    node->parent = node->prevSibling = node->nextSibling = nullptr;
    forgetBranch(node);
}

// Puts `node` back after `prev` under `parent`.
void link(const Action& a) {
    CallNode* node = a.node;
    CallNode* parent = a.parent;
    CallNode* prev = a.prev && a.prev->parent == parent ? a.prev : nullptr;
    CallNode* next = prev ? prev->nextSibling : parent->firstChild;
    node->parent = parent;
    node->prevSibling = prev;
    node->nextSibling = next;
    if (prev)
        prev->nextSibling = node;
    else
        parent->firstChild = node;
    if (next)
        next->prevSibling = node;
    else
        parent->lastChild = node;
    // An index enters appended children by itself; one before the end it must learn anew.
    if (next) dropChildIndex(parent);
}

void swapFields(CallNode* node, CallNode* saved) {
    const bool sameQualifier = std::strcmp(node->qualifier, saved->qualifier) == 0;
    std::swap(node->disposition, saved->disposition);
    std::swap(node->minLength, saved->minLength);
    std::swap(node->maxLength, saved->maxLength);
    std::swap(node->artificial, saved->artificial);
    const auto origin = node->origin; // a bit-field: swapped by hand
    node->origin = saved->origin;
    saved->origin = origin;
    std::swap(node->includeEntry, saved->includeEntry);
    std::swap(node->outcomes, saved->outcomes);
    std::swap(node->qualifier, saved->qualifier);
    std::swap(node->description, saved->description);
    if (!sameQualifier) dropChildIndex(node->parent); // the node's key changed
}

void swapCarding(CardingState& other) {
    CardingState live{cardingChoices(), editor.cardingPresent};
    setCardingChoices(other.values);
    editor.cardingPresent = other.present;
    other = std::move(live);
}

void apply(Action& a, bool undo) {
    switch (a.kind) {
    case Action::Kind::Fields:
        swapFields(a.node, a.saved.get());
        break;
    case Action::Kind::Carding:
        swapCarding(*a.carding);
        break;
    case Action::Kind::Linked:
        if (undo)
            unlink(a);
        else
            link(a);
        break;
    case Action::Kind::Unlinked:
        if (undo)
            link(a);
        else
            unlink(a);
        break;
    }
}

void freeBranch(CallNode* top) {
    if (top) freeChain(top); // a branch out of the tree has no siblings
}

// Frees what a step holds; `done` says which side of it the tree is on.
void freeStep(Step& s, bool done) {
    for (Action& a : s.actions) {
        if ((done && a.kind == Action::Kind::Unlinked) || (!done && a.kind == Action::Kind::Linked))
            freeBranch(a.node);
    }
    if (s.system) discardSnapshot(*s.system);
}

void dropRedoSteps() {
    while (h.steps.size() > h.position) {
        h.bytes -= h.steps.back().bytes;
        freeStep(h.steps.back(), false);
        h.steps.pop_back();
    }
    if (h.saved > static_cast<long>(h.position)) h.saved = -1;
}

void dropOldestSteps() {
    while (h.bytes > h.budget && h.steps.size() > 1 && h.position > 0) {
        h.bytes -= h.steps.front().bytes;
        freeStep(h.steps.front(), true);
        h.steps.pop_front();
        --h.position;
        h.saved = h.saved > 0 ? h.saved - 1 : -1;
    }
}

std::size_t stepBytes(const Step& s) {
    std::size_t bytes = sizeof(Step) + s.label.size() + s.actions.capacity() * sizeof(Action);
    for (const Action& a : s.actions) {
        switch (a.kind) {
        case Action::Kind::Fields:
            bytes += nodeBytes(a.saved.get());
            break;
        case Action::Kind::Carding:
            bytes += sizeof(CardingState) + a.carding->values.choices.size() * sizeof(int);
            break;
        case Action::Kind::Linked:
            bytes += nodeBytes(a.node);
            break;
        case Action::Kind::Unlinked:
            bytes += branchBytes(a.node);
            break;
        }
    }
    if (s.system) bytes += snapshotBytes(*s.system);
    return bytes;
}

// A state changed outside the history (the filters rebuilt the path, say) no longer is the one
// the file holds.
void noticeChangesOutside() {
    if (!editor.clean && h.saved == static_cast<long>(h.position)) h.saved = -1;
}

void openEdit(std::string label) {
    noticeChangesOutside();
    h.pending = Step{};
    h.pending.label = std::move(label);
    h.touched.clear();
    h.savedInEdit = false;
    h.depth = 1;
}

CallNode* liveOr(CallNode* node, CallNode* fallback) {
    if (isLive(node)) return node;
    return isLive(fallback) ? fallback : editor.root;
}

} // namespace

void beginEdit(std::string label, CallNode* shownBefore) {
    if (h.depth > 0) {
        ++h.depth;
        return;
    }
    openEdit(std::move(label));
    h.pending.shownUndo = shownBefore;
}

bool beginSystemEdit(std::string label) {
    if (h.depth > 0) return false;
    auto copy = std::make_unique<SystemSnapshot>();
    if (!takeSnapshot(*copy)) return false;
    swapSnapshot(*copy); // the copy is the open system now; `copy` holds the original
    openEdit(std::move(label));
    h.pending.system = std::move(copy);
    return true;
}

SystemSnapshot* systemEditOriginal() {
    return h.depth > 0 ? h.pending.system.get() : nullptr;
}

void abandonSystemEdit() {
    if (h.depth == 0 || !h.pending.system) return;
    SystemSnapshot& original = *h.pending.system;
    swapSnapshot(original);
    discardSnapshot(original); // what the edit made
    h.pending = Step{};
    h.depth = 0;
}

void endEdit(CallNode* shownAfter) {
    if (h.depth == 0) return;
    if (--h.depth > 0) return;
    Step step = std::move(h.pending);
    h.pending = Step{};
    h.touched.clear();
    if (!step.system && step.actions.empty()) {
        if (h.savedInEdit) h.saved = static_cast<long>(h.position);
        return;
    }
    dropRedoSteps();
    step.shownRedo = shownAfter;
    step.bytes = stepBytes(step);
    h.bytes += step.bytes;
    h.steps.push_back(std::move(step));
    ++h.position;
    if (h.savedInEdit)
        h.saved = static_cast<long>(h.position);
    else
        editor.clean = 0;
    dropOldestSteps();
    requestRefreshView(); // Edit > Undo names the new step
}

bool isEditOpen() {
    return h.depth > 0;
}

void noteNodeChange(CallNode* node) {
    if (!recording() || !isLive(node) || !h.touched.insert(node).second) return;
    Action a;
    a.kind = Action::Kind::Fields;
    a.node = node;
    a.saved = std::make_unique<CallNode>(*node);
    a.saved->parent = a.saved->firstChild = a.saved->lastChild = nullptr;
    a.saved->nextSibling = a.saved->prevSibling = nullptr;
    h.pending.actions.push_back(std::move(a));
}

void noteNodeCreated(CallNode* node) {
    if (!recording() || !node->parent || !isLive(node->parent)) return;
    h.touched.insert(node); // a node made by the edit needs no definition kept: Undo unlinks it
    Action a;
    a.kind = Action::Kind::Linked;
    a.node = node;
    a.parent = node->parent;
    a.prev = node->prevSibling;
    h.pending.actions.push_back(std::move(a));
}

void noteCardingChange(const CardingChoices& before, int presentBefore) {
    if (!recording()) return;
    Action a;
    a.kind = Action::Kind::Carding;
    a.carding = std::make_unique<CardingState>(CardingState{before, presentBefore});
    h.pending.actions.push_back(std::move(a));
}

bool takeDeletedNode(CallNode* node) {
    if (!recording() || !node->parent || !isLive(node)) return false;
    Action a;
    a.kind = Action::Kind::Unlinked;
    a.node = node;
    unlink(a);
    h.pending.actions.push_back(std::move(a));
    return true;
}

bool undoEdit(CallNode** shown) {
    if (shown) *shown = nullptr;
    if (h.depth > 0 || h.position == 0) return false;
    noticeChangesOutside();
    Step& step = h.steps[--h.position];
    if (step.system) {
        swapSnapshot(*step.system);
        if (shown) *shown = editor.current;
    } else {
        for (auto a = step.actions.rbegin(); a != step.actions.rend(); ++a)
            apply(*a, true);
        if (shown && step.shownUndo) *shown = liveOr(step.shownUndo, editor.current);
    }
    editor.clean = h.saved == static_cast<long>(h.position) ? 1 : 0;
    return true;
}

bool redoEdit(CallNode** shown) {
    if (shown) *shown = nullptr;
    if (h.depth > 0 || h.position == h.steps.size()) return false;
    noticeChangesOutside();
    Step& step = h.steps[h.position++];
    if (step.system) {
        swapSnapshot(*step.system);
        if (shown) *shown = editor.current;
    } else {
        for (Action& a : step.actions)
            apply(a, false);
        if (shown && step.shownRedo) *shown = liveOr(step.shownRedo, editor.current);
    }
    editor.clean = h.saved == static_cast<long>(h.position) ? 1 : 0;
    return true;
}

bool canUndo() {
    return h.depth == 0 && h.position > 0;
}

bool canRedo() {
    return h.depth == 0 && h.position < h.steps.size();
}

std::string undoLabel() {
    return canUndo() ? h.steps[h.position - 1].label : std::string();
}

std::string redoLabel() {
    return canRedo() ? h.steps[h.position].label : std::string();
}

void markSaved() {
    if (h.depth > 0)
        h.savedInEdit = true;
    else
        h.saved = static_cast<long>(h.position);
}

void resetHistory() {
    if (h.depth > 0) return;
    for (std::size_t i = 0; i < h.steps.size(); ++i)
        freeStep(h.steps[i], i < h.position);
    h.steps.clear();
    h.position = 0;
    h.saved = 0;
    h.bytes = 0;
}

void discardHistory() {
    if (h.pending.system)
        abandonSystemEdit();
    else
        freeStep(h.pending, true); // the tree is on the side after the open edit's changes
    h.pending = Step{};
    h.touched.clear();
    h.depth = 0;
    resetHistory();
    h.budget = kDefaultBudget;
}

void setHistoryBudget(std::size_t bytes) {
    h.budget = bytes;
    dropOldestSteps();
}

std::size_t historyBytes() {
    return h.bytes;
}

std::size_t historyStepCount() {
    return h.steps.size();
}
