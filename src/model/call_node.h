// The call tree: one CallNode per call, each made after the auction its ancestors spell out.
// The root stands for the empty auction; its qualifier is the system's name and its
// description the system's summary.
//
// Ownership: every node is owned by its parent's child list, the root by editor.root; a node
// owns its qualifier and description texts and the index of its children. includeEntry refers to (does not
// own) the include-list entry whose file created the node. editor.current and editor.copySource only refer to
// nodes.
#pragma once

#include "model/child_index.h"
#include "model/domains.h"
#include "model/node_link.h"
#include "model/node_text.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

struct CallNode;
struct IncludeEntry;

// The qualifier of every node that has none.
inline constexpr char kNoQualifier[] = "";

// Where a node comes from (CallNode::origin).
constexpr int kOriginOwn = 0;      // the system's own node
constexpr int kOriginIncluded = 1; // made while an included file loaded; never written back
constexpr int kOriginOwnAlsoIncluded =
    2; // own node that an included file also names; its own definition kept

// The fields of a node, copied member by member; CallNode below adds the ownership of the
// qualifier text. Links to other nodes are NodeLinks (32 bits where nodes are pooled) and
// every integer field's domain is small, so each takes 8 bits (the round 16): with the
// qualifier and the description held outside, a node takes 72 bytes.
struct CallNodeFields {
    // What a lookup among siblings reads of each one comes first, within 24 bytes: the next
    // sibling, the call, the side and generic marks, the qualifier, the conditions.
    NodeLink nextSibling;
    std::int8_t level = 0;   // 0 root/Pass/Double/Redouble, 1..7 bids
    std::int8_t strain = 0;  // bids 0..4 (C D H S N); level 0: 1 Pass, 2 Double, 3 Redouble
    std::int8_t weOpen = 0;  // 1: sequences in which our side opens; 0: the opponents open
    std::int8_t generic = 0; // 1: matched against the tail of an auction only
    // Zero-terminated, at most 50 bytes; the node's own text, or the shared empty text
    // kNoQualifier. Read it freely; change it only with setQualifier.
    const char* qualifier = kNoQualifier;
    std::int8_t dealerCondition = 0;
    std::int8_t vulCondition = 0;
    std::uint8_t seat : 3 = kRootSeat;
    std::uint8_t origin : 2 = 0; // kOriginOwn, kOriginIncluded, kOriginOwnAlsoIncluded
    std::uint8_t onPath : 1 = 0; // remembered-path mark
    std::int8_t disposition = 0;
    // Where a lookup goes next: the children, by their index once they have one.
    NodeLink firstChild;
    mutable ChildIndexHandle childIndex; // finds children by call; built when a lookup needs it
    NodeLink parent;
    NodeLink lastChild;
    NodeLink prevSibling;
    std::int16_t round = kRootRound;
    std::int8_t maxLength = kNoUpperLength;
    std::int8_t minLength = 0;
    std::int8_t artificial = 0;
    char outcomes[kOutcomeCount + 1] = {'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 0};
    IncludeEntry* includeEntry = nullptr; // set only for nodes made while an include loads
    NodeText description;                 // lines separated by CR LF; empty means none
};

struct CallNode : CallNodeFields {
    CallNode() = default;
    CallNode(const CallNode& other);
    CallNode& operator=(const CallNode& other);
    ~CallNode();

    // Nodes come from the node pool (model/node_pool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* slot) noexcept;

    bool isRoot() const { return parent == nullptr; }
    bool isBid() const { return level > 0; }
};

// The definition of a node without its links: what createNode takes and copyBranch copies.
struct CallDefinition {
    int level = 0;
    int strain = 0;
    int vulCondition = 0;
    int dealerCondition = 0;
    int disposition = 0;
    int maxLength = kNoUpperLength;
    int minLength = 0;
    int round = kRootRound;
    int seat = kRootSeat;
    std::string_view qualifier;
    std::string_view description;
    int weOpen = 0;
    int artificial = 0;
    std::string_view outcomes = kAllOutcomes;
    int origin = 0;
    int generic = 0;
};

// The definition of `node` as createNode takes it (its origin left at own).
CallDefinition definitionOf(const CallNode* node);
// The definition of a new call `level` `strain` after `parent`, with no meaning yet: its round
// and seat follow from the parent; its conditions, side and qualifier are the ones given;
// every contract possible; the system's own and not generic.
CallDefinition callAfter(const CallNode* parent, int level, int strain, int vulCondition, int dealerCondition,
                         int weOpen, std::string_view qualifier = {});
// Gives `to` the meaning of `from`: its description, disposition, lengths, artificial mark and
// outcomes. The call, its qualifier, conditions and links stay.
void copyMeaning(CallNode* to, const CallNode* from);
// Sets the node's qualifier, cut to 50 bytes without splitting a UTF-8 sequence. The node's
// key in its parent's child index changes with it.
void setQualifier(CallNode* node, std::string_view text);
// Sets the node's outcomes from up to six characters; missing ones stay as they were.
void setOutcomes(CallNode* node, std::string_view text);

// Round and seat of a call made after `parent`: the next seat, 4 followed by 1 and a new round.
int nextSeat(const CallNode* parent);
int nextRound(const CallNode* parent);

// Bid rank of the nearest node, itself or an ancestor, that is a bid; 0 when there is none.
int nodeBidRank(const CallNode* node);

// Whether the call at `node` is one of ours under editor.weOpen.
bool isOurCall(const CallNode* node);

// Allocates a node with every field from `def`; appends it as the last child of `parent`
// when one is given. includeEntry is editor.loadingInclude when def.origin is not 0.
// Returns nullptr when memory cannot be obtained (the parent's list is then unchanged).
CallNode* createNode(CallNode* parent, const CallDefinition& def);

// Lets createNode make only `count` more nodes and then fail as if memory had run out;
// -1 lifts the limit. Tests use it to reach the no-memory paths.
void limitNodeAllocations(int count);

// Frees `node`, its subtree, and every following sibling with its subtree.
void freeChain(CallNode* node);
// Unlinks and frees one node with its subtree; nothing for nullptr or the root.
void deleteNode(CallNode* node);
// Frees the whole tree, sets editor.root to nullptr and empties the include list.
void freeTree();
// Replaces the tree by an empty system whose root is current.
void newSystem();

// The first child of `parent` that passes the lookup tests; `qualifier` nullptr means any
// qualifier, a negative `dealer` means any conditions.
CallNode* findChild(const CallNode* parent, int level, int strain, const char* qualifier, int dealer, int vul,
                    int weOpen, int generic);

// Makes the call after `parent` (finding or creating it) and moves there.
CallNode* makeCall(CallNode* parent, int level, int strain, std::string_view qualifier);

// Unmarks the remembered path from the root's first child down.
void clearPath();
// Unmarks the remembered path from `start` (a first child) down, except where it runs
// through `keep` (nullptr: everywhere).
void clearPathFrom(CallNode* start, const CallNode* keep);

// Copies `source` with its subtree under `destParent`, merging with existing nodes.
void copyBranch(CallNode* source, CallNode* destParent, int depth);
// Copies the continuations of `source` (its children) under `dest`.
void pasteContinuations(CallNode* source, CallNode* dest);

// Whether `node` is `ancestor` or lies below it.
bool isInSubtree(const CallNode* node, const CallNode* ancestor);
