/*
 * Copies the open system into a SystemSnapshot and swaps that copy back in. Include entries are
 * cloned first, because each cloned tree node must point at the clone of its entry, and current
 * and copySource are caught while the tree is copied. Carding is saved as plain values, not as
 * cloned lists. The snapshot owns its tree and include list until restoring hands them to the
 * editor or discarding frees them.
 */
#include "files/system_snapshot.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/entry_list.h"
#include "model/include_list.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

struct CopyContext {
    const std::vector<IncludeEntry*>& oldEntries;
    const std::vector<IncludeEntry*>& newEntries;
    SystemSnapshot& snapshot;
    bool failed = false;
};

// Finds the clone by position: the two vectors are filled in step, so the entry at index 2 of the
// old list maps to index 2 of the new one. A null or unlisted entry gives null.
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
    // The copy constructor also copied the links, which still point into the open tree; they are
    // reset before children are attached.
    node->parent = parent;
    node->firstChild = node->lastChild = node->nextSibling = node->prevSibling = nullptr;
    node->includeEntry = mapEntry(ctx, source->includeEntry);
    if (source == editor.current) ctx.snapshot.current = node;
    if (source == editor.copySource) ctx.snapshot.copySource = node;
    // Children one by one, each with its subtree: the recursion goes as deep as the tree.
    for (const CallNode* c = source->firstChild; c; c = c->nextSibling) {
        CallNode* child = copyNode(ctx, c, node);
        // Ends only this level: the partial node is still returned and linked, so callers up the
        // recursion see a failure only through ctx.failed.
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
    IncludeEntry** tail = &snapshot.includeList;
    for (IncludeEntry* e = editor.includeList; e; e = e->next) {
        auto* copy = new (std::nothrow) IncludeEntry(*e);
        if (!copy) {
            discardSnapshot(snapshot);
            return false;
        }
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
        oldEntries.push_back(e);
        newEntries.push_back(copy);
    }
    if (editor.root) {
        CopyContext ctx{oldEntries, newEntries, snapshot};
        snapshot.root = copyNode(ctx, editor.root, nullptr);
        // A non-null root doesn't prove a complete copy. Whatever was built hangs from
        // snapshot.root, so discarding frees it.
        if (ctx.failed) {
            discardSnapshot(snapshot);
            return false;
        }
    }
    snapshot.baseCardName = editor.baseCardName;
    snapshot.cardingPresent = editor.cardingPresent;
    snapshot.clean = editor.clean;
    snapshot.hasCarding = carding != nullptr;
    if (carding) {
        int i = 0;
        // Choices are stored by list position, at most kNotrumpHoldingCount of them: the third
        // holding's choice lands in notrumpChoices[2].
        for (LeadHolding* h = carding->leadTables[kLeadNotrump]; h && i < kNotrumpHoldingCount; h = h->next)
            snapshot.notrumpChoices[i++] = h->choice;
        i = 0;
        for (LeadHolding* h = carding->leadTables[kLeadSuits]; h && i < kSuitHoldingCount; h = h->next)
            snapshot.suitChoices[i++] = h->choice;
        std::memcpy(snapshot.signals, carding->signals, sizeof snapshot.signals);
        std::memcpy(snapshot.cardingText, carding->description, sizeof snapshot.cardingText);
    }
    return true;
}

void restoreSnapshot(SystemSnapshot& snapshot) {
    freeTree();
    editor.root = snapshot.root;
    editor.includeList = snapshot.includeList;
    // Falls back to the root when no copied node matched the current position.
    editor.current = snapshot.current ? snapshot.current : snapshot.root;
    editor.copySource = snapshot.copySource;
    editor.baseCardName = snapshot.baseCardName;
    editor.cardingPresent = snapshot.cardingPresent;
    editor.clean = snapshot.clean;
    // Writes into the existing carding record, so its lead lists must keep the order they had when
    // the snapshot was taken.
    if (carding && snapshot.hasCarding) {
        int i = 0;
        for (LeadHolding* h = carding->leadTables[kLeadNotrump]; h && i < kNotrumpHoldingCount; h = h->next)
            h->choice = snapshot.notrumpChoices[i++];
        i = 0;
        for (LeadHolding* h = carding->leadTables[kLeadSuits]; h && i < kSuitHoldingCount; h = h->next)
            h->choice = snapshot.suitChoices[i++];
        std::memcpy(carding->signals, snapshot.signals, sizeof snapshot.signals);
        std::memcpy(carding->description, snapshot.cardingText, sizeof snapshot.cardingText);
    }
    // The editor owns the tree and list now; without clearing these pointers, a later discard
    // would free the open system.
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
