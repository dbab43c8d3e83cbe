// The table a reading keeps of the nodes its lines reached, by their whole paths, for files
// whose lines do not come in tree order (see PathTable).
#pragma once

#include "files/system_format.h"
#include "model/call_node.h"
#include "model/child_index.h"
#include "model/node_link.h"
#include "platform/large_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

// Finds the nodes of a line by its whole path, for files whose lines do not come in tree
// order: there every line's path is looked up from the root, and each node on it is a cache
// line fetched from memory, one after the other. This table maps a path (its calls and
// qualifiers with the line's conditions) to the node it reached. Each entry also holds the
// node's parent, its keys (call, side and generic marks, conditions) and where its qualifier's
// text lies, so that a step is matched exactly (its parent is the step before's node, its keys
// and qualifier are the step's) without reading the node. The table thus only ever finds what
// a lookup among the children would, and a line's entries can be asked for all at once, before
// it is applied. It lives for the reading of one file, is made only once the lines turn out
// not to come in tree order, and holds the nodes that reading reached from then on. While a
// file is read, no node goes and no node's keys or qualifier change (the root's name does, and
// the root is no entry).
//
// A node is "complete" in the table when all its children are in it too: a node the reading
// made after the table was made, and the root when it had no children then. A step missing
// under a complete node is a call the tree does not have yet.
class PathTable {
  public:
    bool active() const { return size_ != 0; }
    // Makes the table. When memory runs out for it, now or later, the reading goes on
    // without one, and it is never made again: the nodes marked complete would not be.
    // It is made with room for `expected` entries, so that it seldom has to grow (each time
    // it does, every entry is placed anew at random), but of at most a million slots: a guess from
    // a file's first lines can be far off, and a larger table grows as it fills.
    void start(const CallNode* root, std::size_t expected) {
        if (failed_) return;
        std::size_t size = kFirstSize;
        while (size / 2 < expected && size < kLargestFirstSize)
            size *= 2;
        if (!resize(size) && !resize(kFirstSize)) return;
        rootComplete_ = root->firstChild == nullptr;
    }
    bool rootComplete() const { return rootComplete_; }

    // The hash of the empty path under the line's conditions: the weOpen of a generic line
    // does not count, as a generic node is found whichever side opened. The seed is drawn
    // once per process, so that no file can choose paths whose hashes collide.
    static std::uint64_t pathStart(const CallLine& line, int generic) {
        const std::uint64_t conditions =
            static_cast<std::uint64_t>(generic) | static_cast<std::uint64_t>(generic ? 0 : line.weOpen) << 1 |
            static_cast<std::uint64_t>(line.dealer) << 2 | static_cast<std::uint64_t>(line.vul) << 8;
        return keyhash_detail::mixWords(keyHashSeed() ^ conditions, kStepMultiplier);
    }

    // The hash of the path `hash` continued by `token`: the call and the qualifier with its
    // ASCII letters folded, as the steps are matched. Only the table compares these hashes.
    static std::uint64_t continuePath(std::uint64_t hash, const CallToken& token) {
        const std::size_t size = token.qualifier.size();
        const char* at = token.qualifier.data();
        std::uint64_t h =
            hash ^ (static_cast<std::uint64_t>(token.level) | static_cast<std::uint64_t>(token.strain) << 3 |
                    static_cast<std::uint64_t>(size) << 8);
        std::size_t left = size;
        for (; left >= 8; left -= 8, at += 8) {
            std::uint64_t w;
            std::memcpy(&w, at, 8);
            h = keyhash_detail::mixWords(h, kStepMultiplier) ^ keyhash_detail::foldWord(w);
        }
        if (left > 0)
            h = keyhash_detail::mixWords(h, kStepMultiplier) ^ keyhash_detail::foldWord(lastBytes(at, left));
        return keyhash_detail::mixWords(h, kStepMultiplier);
    }

    // The keys of the steps of a line (see keysOf) but their calls and qualifiers.
    static std::uint32_t lineKeys(const CallLine& line, int generic) {
        return keysOf(0, 0, generic, line.weOpen, line.dealer, line.vul, 0);
    }
    // The keys of a step of a line whose keys are `line`.
    static std::uint32_t stepKeys(std::uint32_t line, const CallToken& token) {
        return line | static_cast<std::uint32_t>(token.level | token.strain << 3) |
               static_cast<std::uint32_t>(token.qualifier.size() & 0x7F) << 24;
    }

    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[home(tagOf(hash))]); }

    // Asks for the qualifier's text of the first entry for `hash`, whichever it is: what a
    // reading ahead of a line may fetch before the line is applied.
    void prefetchQualifier(std::uint64_t hash) const {
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t at = home(tag); !slots_[at].node.isNull(); at = (at + 1) & (size_ - 1)) {
            if (slots_[at].tag == tag) {
                __builtin_prefetch(slots_[at].qualifier);
                return;
            }
        }
    }

    // The child of `parent` that the step `token`, whose keys are `keys`, reaches, entered for
    // `hash`; nullptr when the table has none.
    CallNode* find(std::uint64_t hash, std::uint32_t keys, const CallNode* parent, std::string_view qualifier,
                   bool& complete) const {
        const std::uint32_t tag = tagOf(hash);
        NodeLink parentLink;
        parentLink = const_cast<CallNode*>(parent);
        for (std::size_t at = home(tag); !slots_[at].node.isNull(); at = (at + 1) & (size_ - 1)) {
            const Slot& s = slots_[at];
            if (s.tag == tag && (s.keys & ~kComplete) == keys && s.parent.sameNode(parentLink) &&
                (qualifier.empty() || sameText(qualifier.data(), s.qualifier, qualifier.size()))) {
                complete = s.keys & kComplete;
                return s.node;
            }
        }
        return nullptr;
    }

    // Enters `node` for `hash`; a table that cannot grow stops being used.
    void enter(std::uint64_t hash, CallNode* node, bool complete) {
        if ((used_ + 1) * 2 > size_ && !resize(size_ * 2)) {
            stop();
            return;
        }
        Slot slot;
        slot.tag = tagOf(hash);
        slot.keys = keysOf(node->level, node->strain, node->generic, node->weOpen, node->dealerCondition,
                           node->vulCondition, std::strlen(node->qualifier)) |
                    (complete ? kComplete : 0);
        slot.node = node;
        slot.parent = node->parent;
        slot.qualifier = node->qualifier;
        place(slot);
        ++used_;
    }

    // Stops using the table, for the rest of the reading.
    void stop() {
        Slots().swap(slots_);
        size_ = 0;
        failed_ = true;
    }

  private:
    // What a step is matched by besides its parent and its qualifier's text, in one word: the
    // call with its marks (level 0 to 7, strain 0 to 4, the generic mark, and the side, left
    // out for a generic call, which is found whichever side opened), the conditions as the
    // node holds them, and the length of the qualifier (at most 50 bytes). Its top bit, no
    // key, says whether the node is complete.
    static constexpr std::uint32_t kComplete = std::uint32_t{1} << 31;
    static std::uint32_t keysOf(int level, int strain, int generic, int weOpen, int dealer, int vul,
                                std::size_t qualifierSize) {
        const std::uint32_t call =
            static_cast<std::uint32_t>(level | strain << 3 | generic << 6 | (generic ? 0 : weOpen) << 7) &
            0xFF;
        return call | static_cast<std::uint32_t>(static_cast<std::uint8_t>(dealer)) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(vul)) << 16 |
               static_cast<std::uint32_t>(qualifierSize & 0x7F) << 24;
    }

    struct Slot {
        std::uint32_t tag = 0; // the upper half of the path's hash
        std::uint32_t keys = 0;
        NodeLink node; // none: an empty slot
        NodeLink parent;
        const char* qualifier = nullptr; // the node's
    };

    // One to seven bytes as one word, each in its own byte: the first, middle and last of up
    // to three, or two overlapping groups of four, so that no byte past them is read.
    static std::uint64_t lastBytes(const char* at, std::size_t left) {
        if (left >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, at, 4);
            std::memcpy(&last, at + left - 4, 4);
            return static_cast<std::uint64_t>(first) | static_cast<std::uint64_t>(last) << 32;
        }
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint64_t>(static_cast<unsigned char>(at[i]));
        };
        return byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16;
    }

    // Whether two texts of `size` bytes are the same but for the case of ASCII letters, as
    // equalsIgnoringCase says, eight bytes at a time: the entry's keys have already told that
    // the lengths are equal, so no text is read past its end.
    static bool sameText(const char* a, const char* b, std::size_t size) {
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y && keyhash_detail::foldWord(x) != keyhash_detail::foldWord(y)) return false;
        }
        if (i == size) return true;
        const std::uint64_t x = lastBytes(a + i, size - i), y = lastBytes(b + i, size - i);
        return x == y || keyhash_detail::foldWord(x) == keyhash_detail::foldWord(y);
    }

    static constexpr std::uint64_t kStepMultiplier = 0x9E3779B97F4A7C15ull;
    static constexpr std::size_t kFirstSize = 1024;
    static constexpr std::size_t kLargestFirstSize = std::size_t{1} << 20;

    // The upper half of a hash, which also chooses where its probe sequence begins: a table
    // made larger places its entries from the tag alone.
    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    std::size_t home(std::uint32_t tag) const { return tag & (size_ - 1); }

    void place(const Slot& slot) {
        std::size_t at = home(slot.tag);
        while (slots_[at].node)
            at = (at + 1) & (size_ - 1);
        slots_[at] = slot;
    }

    // Moves the entries into a table of `size` slots; false when memory ran out. The table is
    // read at random: on large pages its reads take far fewer misses of the address cache.
    bool resize(std::size_t size) {
        if (size > (std::size_t{1} << 32)) return false; // the tags choose the slots
        Slots bigger;
        try {
            bigger.assign(size, Slot{});
        } catch (const std::bad_alloc&) {
            return false;
        }
        bigger.swap(slots_);
        size_ = size;
        for (const Slot& slot : bigger)
            if (slot.node) place(slot);
        return true;
    }

    using Slots = std::vector<Slot, LargePageAllocator<Slot>>;
    Slots slots_;
    std::size_t size_ = 0; // a power of two, or 0 without a table
    std::size_t used_ = 0;
    bool rootComplete_ = false;
    bool failed_ = false;
};

// A node a line's step was found at before the line was applied, and whether it is complete
// in the path table.
struct KnownStep {
    const CallNode* node = nullptr;
    bool complete = false;
};

// What the path table finds a line's steps by, step by step.
struct PathKeys {
    struct Step {
        std::uint64_t hash = 0; // of the path up to and with the step
        std::uint32_t keys = 0; // see PathTable::stepKeys
    };
    std::vector<Step> steps;
};
