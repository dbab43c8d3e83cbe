/*
 * Copies the editor's tree, include list and settings into a snapshot that can later replace or
 * trade places with the live state. takeSnapshot makes the deep copy; restoreSnapshot and
 * swapSnapshot only hand over pointers, so each tree and list has one owner at a time. A snapshot
 * that is not restored keeps its nodes until discardSnapshot frees them, which takeSnapshot also
 * does before it fills one again.
 */
#include "model/system_snapshot.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/entry_list.h"
#include "model/include_list.h"
#include "model/upper_hooks.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// The two lists run in parallel: the copy of oldEntries[i] is newEntries[i].
struct CopyContext {
    const std::vector<IncludeEntry*>& oldEntries;
    const std::vector<IncludeEntry*>& newEntries;
    SystemSnapshot& snapshot;
    bool failed = false;
};

// Gives nullptr for an entry that is not in the list, and so for a node without one.
IncludeEntry* mapEntry(const CopyContext& ctx, IncludeEntry* old) {
    for (std::size_t i = 0; i < ctx.oldEntries.size(); ++i)
        if (ctx.oldEntries[i] == old) return ctx.newEntries[i];
    return nullptr;
}

CallNode* copyNode(CopyContext& ctx, const CallNode* source, CallNode* parent) {
    auto* node = new (std::nothrow) CallNode(*source);
    if (!node) {
        ctx.failed = true;
        return nullptr;
    }
    node->parent = parent;
    // The member-wise copy took over the source's links, which lead into the live tree; they are
    // cleared before the copy is linked to its own relatives.
    node->firstChild = node->lastChild = node->nextSibling = node->prevSibling = nullptr;
    node->includeEntry = mapEntry(ctx, source->includeEntry);
    // The editor's pointers are translated while copying, as this is the one moment when a node
    // and its copy are both at hand.
    if (source == editor.current) ctx.snapshot.current = node;
    if (source == editor.copySource) ctx.snapshot.copySource = node;
    // Children one by one, each with its subtree: the recursion goes as deep as the tree.
    for (const CallNode* c = source->firstChild; c; c = c->nextSibling) {
        CallNode* child = copyNode(ctx, c, node);
        // The children made so far stay linked, so takeSnapshot, seeing ctx.failed, can free the
        // partial tree from its root.
        if (!child) break;
        if (node->lastChild) {
            node->lastChild->nextSibling = child;
            child->prevSibling = node->lastChild;
        } else {
            node->firstChild = child;
        }
        node->lastChild = child;
    }
    return node;
}

} // namespace

bool takeSnapshot(SystemSnapshot& snapshot) {
    discardSnapshot(snapshot);
    std::vector<IncludeEntry*> oldEntries, newEntries;
    // Points at the link to fill next, first the list's head and then each copy's next, so the
    // copies keep the live order.
    IncludeEntry** tail = &snapshot.includeList;
    for (IncludeEntry* e = editor.includeList; e; e = e->next) {
        auto* copy = new (std::nothrow) IncludeEntry(*e);
        if (!copy) {
            discardSnapshot(snapshot);
            return false;
        }
        // Ends the list at this copy, which would otherwise run on into the live entries.
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
        oldEntries.push_back(e);
        newEntries.push_back(copy);
    }
    if (editor.root) {
        CopyContext ctx{oldEntries, newEntries, snapshot};
        snapshot.root = copyNode(ctx, editor.root, nullptr);
        if (ctx.failed) {
            discardSnapshot(snapshot);
            return false;
        }
    }
    snapshot.baseCardName = editor.baseCardName;
    snapshot.cardingPresent = editor.cardingPresent;
    snapshot.clean = editor.clean;
    snapshot.hasCarding = carding != nullptr;
    snapshot.carding = cardingChoices();
    return true;
}

void restoreSnapshot(SystemSnapshot& snapshot) {
    // Must come first, while editor.root still leads to the old tree.
    freeTree();
    editor.root = snapshot.root;
    editor.includeList = snapshot.includeList;
    editor.current = snapshot.current ? snapshot.current : snapshot.root;
    editor.copySource = snapshot.copySource;
    editor.baseCardName = snapshot.baseCardName;
    editor.cardingPresent = snapshot.cardingPresent;
    editor.clean = snapshot.clean;
    if (carding && snapshot.hasCarding) setCardingChoices(snapshot.carding);
    // The editor owns the tree and the list now; a later discardSnapshot must find nothing to
    // free.
    snapshot.root = nullptr;
    snapshot.includeList = nullptr;
    snapshot.current = snapshot.copySource = nullptr;
}

void discardSnapshot(SystemSnapshot& snapshot) {
    if (snapshot.root) {
        freeChain(snapshot.root->firstChild);
        delete snapshot.root;
    }
    deleteEntryList(snapshot.includeList);
    snapshot.root = nullptr;
    snapshot.includeList = nullptr;
    snapshot.current = snapshot.copySource = nullptr;
}

void swapSnapshot(SystemSnapshot& snapshot) {
    std::swap(editor.root, snapshot.root);
    std::swap(editor.includeList, snapshot.includeList);
    std::swap(editor.current, snapshot.current);
    std::swap(editor.copySource, snapshot.copySource);
    std::swap(editor.baseCardName, snapshot.baseCardName);
    std::swap(editor.cardingPresent, snapshot.cardingPresent);
    if (carding && snapshot.hasCarding) {
        // The live choices are saved before setCardingChoices replaces them.
        CardingChoices live = cardingChoices();
        setCardingChoices(snapshot.carding);
        snapshot.carding = std::move(live);
    }
    // A snapshot holds no current node when none was met while copying; the root stands in for it.
    if (!editor.current) editor.current = editor.root;
    // The rows the view holds belong to the other system now.
    requestForgetNodes(nullptr);
}

std::size_t snapshotBytes(const SystemSnapshot& snapshot) {
    std::size_t bytes = sizeof snapshot;
    // Depth first without recursion: the next node is the first child, else the next
    // sibling of the node or of its nearest ancestor that has one.
    for (const CallNode* n = snapshot.root; n;) {
        bytes += sizeof(CallNode) + n->description.size() + std::strlen(n->qualifier);
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        // Climbs past finished subtrees. With root R, children A and B, and A1 under A, the order
        // is R, A, A1, B; from B it climbs over R, whose parent is null, and the loop ends.
        while (n && !n->nextSibling)
            n = n->parent;
        if (n) n = n->nextSibling;
    }
    for (const IncludeEntry* e = snapshot.includeList; e; e = e->next)
        bytes += sizeof *e;
    return bytes;
}
