#include "model/call_node.h"

#include "model/editor_state.h"
#include "model/history.h"
#include "model/include_list.h"
#include "model/node_pool.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/text.h"

#include <cstring>
#include <new>

// A qualifier text as a node holds it: the shared empty text, or a copy of its own.
static const char* qualifierText(std::string_view text) {
    if (text.empty()) return kNoQualifier;
    char* copy = allocateNodeText(text.size() + 1);
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

static void releaseQualifier(const char* text) {
    if (text != kNoQualifier) releaseNodeText(const_cast<char*>(text));
}

CallNode::CallNode(const CallNode& other) : CallNodeFields(other) {
    qualifier = qualifierText(other.qualifier);
}

CallNode& CallNode::operator=(const CallNode& other) {
    if (this != &other) {
        const char* text = qualifierText(other.qualifier);
        releaseQualifier(qualifier);
        CallNodeFields::operator=(other);
        qualifier = text;
    }
    return *this;
}

CallNode::~CallNode() {
    releaseQualifier(qualifier);
}

void setQualifier(CallNode* node, std::string_view text) {
    const char* old = node->qualifier;
    node->qualifier = qualifierText(cutText(text, kQualifierLimit));
    releaseQualifier(old);        // after the copy: `text` may be the old qualifier itself
    dropChildIndex(node->parent); // the node's key in its parent's index changed
}

void setOutcomes(CallNode* node, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kOutcomeCount); ++i)
        node->outcomes[i] = text[i];
}

int nextSeat(const CallNode* parent) {
    return parent->seat == 4 ? 1 : parent->seat + 1;
}

int nextRound(const CallNode* parent) {
    return parent->seat == 4 ? parent->round + 1 : parent->round;
}

int nodeBidRank(const CallNode* node) {
    for (; node; node = node->parent)
        if (node->isBid()) return bidRank(node->level, node->strain);
    return 0;
}

bool isOurCall(const CallNode* node) {
    return node->seat % 2 != editor.weOpen;
}

// How many more nodes may be made before createNode reports no memory; -1: no limit.
static int allocationsLeft = -1;

void limitNodeAllocations(int count) {
    allocationsLeft = count;
}

CallNode* createNode(CallNode* parent, const CallDefinition& def) {
    if (allocationsLeft == 0) return nullptr;
    if (allocationsLeft > 0) --allocationsLeft;
    auto* node = new (std::nothrow) CallNode;
    if (!node) return nullptr;
    node->level = def.level;
    node->strain = def.strain;
    node->vulCondition = def.vulCondition;
    node->dealerCondition = def.dealerCondition;
    node->disposition = def.disposition;
    node->maxLength = def.maxLength;
    node->minLength = def.minLength;
    node->round = def.round;
    node->seat = def.seat;
    setQualifier(node, def.qualifier);
    setText(node->description, def.description, kFileDescriptionLimit);
    node->weOpen = def.weOpen;
    node->artificial = def.artificial;
    setOutcomes(node, def.outcomes);
    node->origin = def.origin;
    node->generic = def.generic;
    node->includeEntry = def.origin != kOriginOwn ? editor.loadingInclude : nullptr;
    if (parent) {
        node->parent = parent;
        if (!parent->firstChild) {
            parent->firstChild = node;
        } else {
            parent->lastChild->nextSibling = node;
            node->prevSibling = parent->lastChild;
        }
        parent->lastChild = node;
        noteNodeCreated(node);
    }
    return node;
}

// Lets go of every reference the state holds to a node that is about to be freed, so that
// none of them is ever left pointing at freed memory. `tellView`: the view lets go of it too
// (false when it was told that every node goes).
static void forgetNode(const CallNode* node, bool tellView = true) {
    if (editor.current == node) editor.current = nullptr;
    if (editor.copySource == node) editor.copySource = nullptr;
    if (editor.defineNode == node) editor.defineNode = nullptr;
    if (tellView) requestForgetNodes(node);
}

// Frees `node`, its subtree, and every following sibling with its subtree.
static void freeNodes(CallNode* node, bool tellView) {
    // Siblings are walked iteratively and children recursively, so the depth of recursion
    // is the depth of the tree (at most a few dozen calls), not the number of nodes.
    if (node) dropChildIndex(node->parent); // that list is going
    while (node) {
        CallNode* next = node->nextSibling;
        freeNodes(node->firstChild, tellView);
        forgetNode(node, tellView);
        delete node;
        node = next;
    }
}

void freeChain(CallNode* node) {
    freeNodes(node, true);
}

void deleteNode(CallNode* node) {
    if (!node || !node->parent) return;
    // Inside an edit the branch leaves the tree but is kept, for Undo to put it back.
    if (takeDeletedNode(node)) return;
    CallNode* parent = node->parent;
    // The position may not stay inside the branch that goes; it moves to the branch's parent.
    if (isInSubtree(editor.current, node)) editor.current = parent;
    removeFromChildIndex(parent, node);
    if (parent->firstChild == node) parent->firstChild = node->nextSibling;
    if (parent->lastChild == node) parent->lastChild = node->prevSibling;
    if (node->prevSibling) node->prevSibling->nextSibling = node->nextSibling;
    if (node->nextSibling) node->nextSibling->prevSibling = node->prevSibling;
    freeChain(node->firstChild);
    forgetNode(node);
    delete node;
}

void freeTree() {
    if (editor.root) {
        // Every node goes: the view lets go of all of them at once rather than of each.
        requestForgetNodes(nullptr);
        freeNodes(editor.root->firstChild, false);
        forgetNode(editor.root);
        delete editor.root;
        editor.root = nullptr;
    }
    freeIncludeList();
}

void newSystem() {
    freeTree();
    CallDefinition def;
    def.maxLength = 0;
    CallNode* root = createNode(nullptr, def);
    if (root) root->onPath = 1;
    editor.root = root;
    editor.current = root;
    editor.cardView = CardView::None;
    syncFilters();
}

CallNode* findChild(const CallNode* parent, int level, int strain, const char* qualifier, int dealer, int vul,
                    int weOpen, int generic) {
    if (!parent) return nullptr;
    auto passes = [&](const CallNode* c) {
        if (c->generic == 0 && c->weOpen != weOpen) return false;
        if (c->generic != generic) return false;
        if (!matchesFilters(c)) return false;
        return dealer < 0 || (c->dealerCondition == dealer && c->vulCondition == vul);
    };
    if (qualifier) {
        ChildCandidates candidates(parent, level, strain, qualifier);
        while (CallNode* c = candidates.next())
            if (passes(c)) return c;
        return nullptr;
    }
    // Any qualifier: every child of the call is a candidate, so the list is read in order.
    for (CallNode* c = parent->firstChild; c; c = c->nextSibling)
        if (c->level == level && c->strain == strain && passes(c)) return c;
    return nullptr;
}

CallNode* makeCall(CallNode* parent, int level, int strain, std::string_view qualifier) {
    if (!parent) return nullptr;
    std::string_view wanted = cutText(qualifier, kQualifierLimit);
    CallNode* node = ChildCandidates(parent, level, strain, wanted).next();
    if (!node) {
        CallDefinition def = callAfter(parent, level, strain, parent->vulCondition, parent->dealerCondition,
                                       editor.weOpen, wanted);
        def.outcomes = std::string_view(parent->outcomes, kOutcomeCount);
        node = createNode(parent, def);
        if (!node) return nullptr;
    }
    editor.current = node;
    syncFilters();
    node->onPath = 1;
    return node;
}

// Walks the remembered path from `start`: a marked node other than `keep` is unmarked and the
// walk goes on with its first child; any other node passes the walk to its next sibling.
void clearPathFrom(CallNode* start, const CallNode* keep) {
    for (CallNode* n = start; n;) {
        if (n->onPath && n != keep) {
            n->onPath = 0;
            n = n->firstChild;
        } else {
            n = n->nextSibling;
        }
    }
}

void clearPath() {
    if (editor.root) clearPathFrom(editor.root->firstChild, nullptr);
}

CallDefinition definitionOf(const CallNode* node) {
    CallDefinition def;
    def.level = node->level;
    def.strain = node->strain;
    def.vulCondition = node->vulCondition;
    def.dealerCondition = node->dealerCondition;
    def.disposition = node->disposition;
    def.maxLength = node->maxLength;
    def.minLength = node->minLength;
    def.round = node->round;
    def.seat = node->seat;
    def.qualifier = node->qualifier;
    def.description = node->description;
    def.weOpen = node->weOpen;
    def.artificial = node->artificial;
    def.outcomes = std::string_view(node->outcomes, kOutcomeCount);
    def.generic = node->generic;
    return def;
}

CallDefinition callAfter(const CallNode* parent, int level, int strain, int vulCondition, int dealerCondition,
                         int weOpen, std::string_view qualifier) {
    CallDefinition def;
    def.level = level;
    def.strain = strain;
    def.vulCondition = vulCondition;
    def.dealerCondition = dealerCondition;
    def.round = nextRound(parent);
    def.seat = nextSeat(parent);
    def.qualifier = qualifier;
    def.weOpen = weOpen;
    return def;
}

void copyMeaning(CallNode* to, const CallNode* from) {
    to->description = from->description.view(); // already within its limit
    to->disposition = from->disposition;
    to->artificial = from->artificial;
    to->minLength = from->minLength;
    to->maxLength = from->maxLength;
    setOutcomes(to, std::string_view(from->outcomes, kOutcomeCount));
}

// A detached copy of `node` with its subtree (not its siblings); nullptr when memory runs out.
static CallNode* cloneBranch(const CallNode* node, CallNode* parent) {
    CallNode* copy = createNode(parent, definitionOf(node));
    if (!copy) return nullptr;
    copy->onPath = node->onPath;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        if (!cloneBranch(c, copy)) {
            if (!parent) freeChain(copy);
            return nullptr;
        }
    }
    return copy;
}

// The node under `destParent` that a copy of `source` merges with: the first child with its
// call and qualifier under the current filters.
static CallNode* findCopyTarget(const CallNode* destParent, const CallNode* source) {
    ChildCandidates candidates(destParent, source->level, source->strain, source->qualifier);
    while (CallNode* c = candidates.next())
        if (c->vulCondition == editor.vulFilter && c->dealerCondition == editor.dealerFilter) return c;
    return nullptr;
}

void copyBranch(CallNode* source, CallNode* destParent, int depth) {
    // At depth 0 `source` alone is copied, below it `source` and every sibling after it. The
    // siblings are walked in a loop and only the children recursively, so the stack grows
    // with the depth of the auction (at most 13 rounds of 4 calls), never with its width.
    for (; source && destParent; source = depth == 0 ? nullptr : source->nextSibling) {
        editor.clean = 0;
        // A copy is made under the current filters, so an earlier copy is looked for under them
        // too: pasting the same branch twice updates the first copy instead of adding another.
        CallNode* target = findCopyTarget(destParent, source);
        if (!target) {
            CallDefinition def = definitionOf(source);
            // Round and seat follow from the new parent: a branch pasted at another depth
            // takes the seats of its new place in the auction. The copy is made for the
            // filters and the side shown, and is never generic.
            def.round = nextRound(destParent);
            def.seat = nextSeat(destParent);
            def.vulCondition = editor.vulFilter;
            def.dealerCondition = editor.dealerFilter;
            def.weOpen = editor.weOpen;
            def.generic = 0;
            target = createNode(destParent, def);
        } else {
            noteNodeChange(target);
            copyMeaning(target, source);
        }
        if (!target) return;
        copyBranch(source->firstChild, target, depth + 1);
    }
}

void pasteContinuations(CallNode* source, CallNode* dest) {
    if (!source || !dest) return;
    int destRank = nodeBidRank(dest);
    // When dest lies above the source, copies can land in lists the paste has yet to read
    // (even in the source's own child list). Only the children there were at the start are
    // pasted, each from a snapshot taken before its copy, so the paste never reads its output.
    CallNode* last = source->lastChild;
    for (CallNode* c = source->firstChild; c; c = c == last ? nullptr : c->nextSibling) {
        if (c->onPath) continue; // the remembered path may lead to dest
        if (c->isBid() && nodeBidRank(c) <= destRank) continue;
        if (isInSubtree(dest, c)) continue; // never copy a branch into itself
        CallNode* snapshot = cloneBranch(c, nullptr);
        if (!snapshot) return;
        copyBranch(snapshot, dest, 0);
        freeChain(snapshot);
    }
}

bool isInSubtree(const CallNode* node, const CallNode* ancestor) {
    for (; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}
