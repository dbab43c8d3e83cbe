// Finding a node's children by call without reading every sibling.
//
// Every lookup of a child by call and qualifier (the loader, findChild, makeCall, Paste) asks
// for the candidates: the children with that call and that qualifier (ignoring case), in
// sibling order; it then applies its own tests (side, generic mark, conditions, filters) and
// takes the first that passes. A node with few children is simply scanned. Once a lookup has
// had to read more than a handful of siblings, the node gets an index: an open-addressing
// table from call and qualifier to the children that carry them. The table keeps sibling
// order among the children of one key because children are only ever appended at the end of
// a list, a new entry goes to the first empty slot of its probe sequence, and a removed entry
// leaves a mark that no later entry takes.
//
// Keeping the index true:
// - createNode appends children without touching the index; the next lookup enters every
//   child after the last one it knows (`covered`), so appending costs nothing here.
// - deleteNode takes the node out of its parent's index; freeChain drops the index of the
//   parent whose list it frees; setQualifier drops the parent's index (the key changed).
// - A copied node starts without an index: its copy has other children.
// Children appended by hand at the end of a list are entered like createNode's; code that
// unlinks or reorders children in any other way must call dropChildIndex on the parent first.
// Level and strain of a node are never changed once it is in a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct CallNode;
struct ChildIndex;

// Owns the index of one node's children (none until a lookup asks for it).
class ChildIndexHandle {
  public:
    ChildIndexHandle() = default;
    ChildIndexHandle(const ChildIndexHandle&) {}
    ChildIndexHandle& operator=(const ChildIndexHandle&) {
        reset();
        return *this;
    }
    ~ChildIndexHandle() { reset(); }

    ChildIndex* get() const { return index_; }
    void reset();
    void adopt(ChildIndex* index);

  private:
    ChildIndex* index_ = nullptr;
};

// The children of `parent` with the call (level, strain) and the qualifier `qualifier`
// (ignoring the case of ASCII letters), in sibling order. The tree must not change while the
// candidates are read.
class ChildCandidates {
  public:
    ChildCandidates(const CallNode* parent, int level, int strain, std::string_view qualifier);
    ~ChildCandidates();
    ChildCandidates(const ChildCandidates&) = delete;
    ChildCandidates& operator=(const ChildCandidates&) = delete;

    // The next candidate; nullptr after the last.
    CallNode* next();
    // Enters `child`, just appended to the parent's list after the candidates ran out, under
    // the key they were asked for (which must be the child's): the index takes it without
    // hashing the key again. Nothing when there is no index or it does not reach the child
    // before it.
    void enterAppended(CallNode* child);
    // Whether the candidates are read from an index (otherwise from the list, and the index is
    // built, when the list was long, as the candidates go).
    bool indexed() const { return index_ != nullptr; }

  private:
    bool matches(const CallNode* node) const;

    const CallNode* parent_;
    int level_;
    int strain_;
    std::string_view qualifier_;
    ChildIndex* index_ = nullptr; // reading the index; otherwise scanning the siblings
    std::size_t slot_ = 0;
    std::size_t hash_ = 0; // of the key looked for, with an index
    CallNode* sibling_ = nullptr;
    int scanned_ = 0;
};

// The pieces of the key hash, also for other hashes of qualifiers that fold case the same way.
namespace keyhash_detail {
// Eight bytes of a qualifier with their ASCII capitals made small letters, all at once: a byte
// from 'A' to 'Z' gets the 0x20 bit; bytes of UTF-8 sequences (0x80 and above) stay as they are.
inline std::uint64_t foldWord(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t low = w & (0x7F * kOnes);
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;  // high bit: byte >= 'A'
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes; // high bit: byte > 'Z'
    const std::uint64_t capital = atLeastA & ~pastZ & ~w & (0x80 * kOnes);
    return w | (capital >> 2);
}

// Multiplies into 128 bits and folds the halves together: every bit of the result depends
// on every bit of both inputs.
inline std::uint64_t mixWords(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}
} // namespace keyhash_detail

// The hash of a call and its qualifier (ignoring the case of ASCII letters) continued from
// `start`: equal calls give equal hashes from equal starts. Start from keyHashSeed(), a value
// drawn once per process, so that no file can choose keys whose hashes collide.
std::uint64_t keyHashSeed();
std::uint64_t continueKeyHash(std::uint64_t start, int level, int strain, std::string_view qualifier);

// Forgets the index of `parent`'s children; the next lookup that needs one builds it anew.
void dropChildIndex(const CallNode* parent);
// Takes `child` out of its parent's index before it is unlinked from the list.
void removeFromChildIndex(const CallNode* parent, const CallNode* child);
// Whether `parent` holds an index now (for tests).
bool hasChildIndex(const CallNode* parent);
// The most slots in a row that `parent`'s index holds, which a lookup may have to read; 0
// without an index (for tests).
std::size_t longestChildIndexRun(const CallNode* parent);
