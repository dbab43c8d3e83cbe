#include "model/child_index.h"

#include "model/call_node.h"
#include "platform/large_buffer.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <vector>

// One slot: a child and the hash of its key, so that a lookup reads a child only when the
// whole hash matches; a child list read in random order costs a cache line per child read.
struct ChildSlot {
    CallNode* node = nullptr;
    std::size_t hash = 0;
};

struct ChildIndex {
    const CallNode* covered = nullptr; // the last child entered; the children after it are not yet
    std::size_t used = 0;              // slots holding a child or a removal mark
    std::vector<ChildSlot, LargePageAllocator<ChildSlot>> slots; // a power of two of them
};

namespace {

// A lookup that reads more siblings than this builds the index for the next one. Each sibling
// read is a cache line fetched, where the index reads one slot and the child it finds: a load
// whose lines come in random order spent most of its time reading siblings.
constexpr int kScanLimit = 4;
constexpr std::size_t kSmallestTable = 16;

// Marks the slot of a removed child. Never read through; a later entry never takes it, so that
// the entries of one key stay in sibling order along their probe sequence.
char removedMark;
CallNode* const kRemoved = reinterpret_cast<CallNode*>(&removedMark);

char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A value drawn once per process. The qualifiers come from files: with a hash that every
// process computes alike, a file could hold qualifiers chosen to fill one run of slots, and
// every lookup among them would read them all, as if there were no index.
std::uint64_t hashSeed() {
    static const std::uint64_t seed = [] {
        std::uint64_t drawn =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            drawn ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
        } catch (...) {
            // No source of randomness: the clock alone still differs from run to run.
        }
        return drawn;
    }();
    return seed;
}

std::size_t keyHash(int level, int strain, std::string_view qualifier) {
    return static_cast<std::size_t>(continueKeyHash(hashSeed(), level, strain, qualifier));
}

std::size_t keyHash(const CallNode* node) {
    return keyHash(node->level, node->strain, node->qualifier);
}

// Enters `child`, whose key has `hash`, at the first empty slot of its probe sequence. The
// table has room.
void place(ChildIndex& index, CallNode* child, std::size_t hash) {
    std::size_t mask = index.slots.size() - 1;
    std::size_t slot = hash & mask;
    while (index.slots[slot].node)
        slot = (slot + 1) & mask;
    index.slots[slot] = {child, hash};
    ++index.used;
}

// Rebuilds the table from the child list, with room for as many children again; false when
// memory ran out (the index is then unusable and must be dropped).
bool rebuild(const CallNode* parent, ChildIndex& index) {
    std::size_t count = 0;
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
        ++count;
    std::size_t size = kSmallestTable;
    while (size < count * 3)
        size *= 2;
    try {
        index.slots.assign(size, ChildSlot{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    index.used = 0;
    for (CallNode* c = parent->firstChild; c; c = c->nextSibling)
        place(index, c, keyHash(c));
    index.covered = parent->lastChild;
    return true;
}

// Moves the entries into a table twice as large, without reading a child: the slots keep
// their hashes. The old table is read from an empty slot once round, so that no run of
// slots is split and the entries of one key keep their order; removal marks are dropped.
bool grow(ChildIndex& index) {
    std::vector<ChildSlot, LargePageAllocator<ChildSlot>> old;
    try {
        old.assign(index.slots.size() * 2, ChildSlot{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    old.swap(index.slots);
    const std::size_t mask = index.slots.size() - 1;
    std::size_t start = 0;
    while (old[start].node)
        ++start; // at most half the slots are in use
    index.used = 0;
    for (std::size_t k = 0; k < old.size(); ++k) {
        const ChildSlot& entry = old[(start + k) & (old.size() - 1)];
        if (!entry.node || entry.node == kRemoved) continue;
        std::size_t slot = entry.hash & mask;
        while (index.slots[slot].node)
            slot = (slot + 1) & mask;
        index.slots[slot] = entry;
        ++index.used;
    }
    return true;
}

// Enters the children appended since the index last looked; false when memory ran out.
bool catchUp(const CallNode* parent, ChildIndex& index) {
    while (index.covered != parent->lastChild) {
        // At most half the slots in use keeps the probe sequences short.
        if ((index.used + 1) * 2 > index.slots.size() && !grow(index)) return false;
        CallNode* next = index.covered ? index.covered->nextSibling : parent->firstChild;
        place(index, next, keyHash(next));
        index.covered = next;
    }
    return true;
}

// The parent's index, brought up to date; nullptr when it has none (or memory ran out).
ChildIndex* currentIndex(const CallNode* parent) {
    ChildIndex* index = parent->childIndex.get();
    if (index && !catchUp(parent, *index)) {
        parent->childIndex.reset();
        return nullptr;
    }
    return index;
}

void buildIndex(const CallNode* parent) {
    auto* index = new (std::nothrow) ChildIndex;
    if (!index) return;
    if (!rebuild(parent, *index)) {
        delete index;
        return;
    }
    parent->childIndex.adopt(index);
}

} // namespace

std::uint64_t keyHashSeed() {
    return hashSeed();
}

// The call and the qualifier with its ASCII letters folded, as equalsIgnoringCase compares
// them, eight bytes at a time.
std::uint64_t continueKeyHash(std::uint64_t start, int level, int strain, std::string_view qualifier) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = start ^ (static_cast<std::uint64_t>(level) << 8 | static_cast<std::uint64_t>(strain)) ^
                      (static_cast<std::uint64_t>(qualifier.size()) << 16);
    const char* at = qualifier.data();
    std::size_t left = qualifier.size();
    for (; left >= 8; left -= 8, at += 8) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        h = keyhash_detail::mixWords(h ^ keyhash_detail::foldWord(w), kOdd);
    }
    if (left > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, at, left);
        h = keyhash_detail::mixWords(h ^ keyhash_detail::foldWord(w), kOdd);
    }
    return keyhash_detail::mixWords(h, 0xff51afd7ed558ccdull) + h;
}

void ChildIndexHandle::reset() {
    delete index_;
    index_ = nullptr;
}

void ChildIndexHandle::adopt(ChildIndex* index) {
    reset();
    index_ = index;
}

ChildCandidates::ChildCandidates(const CallNode* parent, int level, int strain, std::string_view qualifier)
    : parent_(parent), level_(level), strain_(strain), qualifier_(qualifier) {
    if (!parent_) return;
    index_ = currentIndex(parent_);
    if (index_) {
        hash_ = keyHash(level, strain, qualifier);
        slot_ = hash_ & (index_->slots.size() - 1);
    } else
        sibling_ = parent_->firstChild;
}

ChildCandidates::~ChildCandidates() {
    if (parent_ && !index_ && scanned_ > kScanLimit) buildIndex(parent_);
}

// Whether the zero-terminated `text` equals `qualifier`, ignoring the case of ASCII letters,
// read no further than the first difference.
static bool sameQualifier(std::string_view qualifier, const char* text) {
    for (char c : qualifier) {
        if (*text == 0 || foldCase(*text) != foldCase(c)) return false;
        ++text;
    }
    return *text == 0;
}

bool ChildCandidates::matches(const CallNode* node) const {
    return node->level == level_ && node->strain == strain_ && sameQualifier(qualifier_, node->qualifier);
}

CallNode* ChildCandidates::next() {
    if (index_) {
        std::size_t mask = index_->slots.size() - 1;
        for (;;) {
            const ChildSlot& at = index_->slots[slot_];
            CallNode* n = at.node;
            if (!n) return nullptr;
            slot_ = (slot_ + 1) & mask;
            if (at.hash == hash_ && n != kRemoved && matches(n)) return n;
        }
    }
    while (sibling_) {
        CallNode* n = sibling_;
        sibling_ = n->nextSibling;
        ++scanned_;
        if (matches(n)) return n;
    }
    return nullptr;
}

void ChildCandidates::enterAppended(CallNode* child) {
    if (!index_ || parent_->childIndex.get() != index_ || index_->covered != child->prevSibling) return;
    if ((index_->used + 1) * 2 > index_->slots.size() && !grow(*index_)) {
        parent_->childIndex.reset();
        index_ = nullptr;
        return;
    }
    place(*index_, child, hash_);
    index_->covered = child;
}

void dropChildIndex(const CallNode* parent) {
    if (parent) parent->childIndex.reset();
}

void removeFromChildIndex(const CallNode* parent, const CallNode* child) {
    ChildIndex* index = parent ? parent->childIndex.get() : nullptr;
    if (!index) return;
    std::size_t mask = index->slots.size() - 1;
    for (std::size_t slot = keyHash(child) & mask; index->slots[slot].node; slot = (slot + 1) & mask) {
        if (index->slots[slot].node == child) {
            index->slots[slot].node = kRemoved;
            break;
        }
    }
    // A child after `covered` was never entered; nothing else refers to it.
    if (index->covered == child) index->covered = child->prevSibling;
}

bool hasChildIndex(const CallNode* parent) {
    return parent && parent->childIndex.get() != nullptr;
}

std::size_t longestChildIndexRun(const CallNode* parent) {
    ChildIndex* index = parent ? currentIndex(parent) : nullptr;
    if (!index) return 0;
    std::size_t longest = 0, run = 0;
    // Twice round, so that a run across the end of the table is counted whole.
    for (std::size_t i = 0; i < 2 * index->slots.size(); ++i) {
        run = index->slots[i % index->slots.size()].node ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::min(longest, index->slots.size());
}
