// Memory for call nodes and their texts, instead of one heap block each.
//
// Nodes: fixed-size slots cut one after another from one reserved range of address space,
// whose pages are committed a block at a time (mapped in a batch rather than one fault at a
// time). A node then costs its own size (no heap header, no rounding), and because every node
// lies in the one range, a link between nodes is held as the slot's distance from the range's
// start in 32 bits (model/node_link.h). A freed slot is reused by the next node; when the last
// node is freed, the committed pages go back to the system, so closing a large system returns
// its memory.
//
// Texts (qualifiers and descriptions): cut from chunks of a second range, byte after byte,
// without a header of the allocator's; a chunk goes back to the system once none of its texts
// is alive. A changed text is made anew and its old bytes wait for their chunk to empty.
//
// CallNode's own operator new and delete use the program's node pool, so every way a node is
// made or freed (createNode, a copy, deleteNode, freeTree) takes part without knowing. Builds
// with AddressSanitizer give each node and each text its own heap block instead, so that a
// leaked or twice-freed one is still reported where it happens.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_POOLED_NODES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_POOLED_NODES 0
#endif
#endif
#ifndef VANTREL_POOLED_NODES
#define VANTREL_POOLED_NODES 1
#endif

class NodePool {
  public:
    // Slots of `slotSize` bytes (rounded up to 8) from a range of `rangeBytes` of address
    // space, committed `blockSize` bytes at a time.
    NodePool(std::size_t slotSize, std::size_t blockSize, std::size_t rangeBytes);
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A slot, 8-byte aligned and never at the range's start; nullptr when the range is full
    // or the system has no memory for a new block.
    void* allocate();
    // Gives back a slot that allocate() returned; nothing for nullptr.
    void release(void* slot);

    std::size_t live() const { return live_; }
    // Committed blocks.
    std::size_t blocks() const { return committed_ / blockSize_; }
    std::size_t slotSize() const { return slotSize_; }
    // The range's start: every slot lies at a multiple of 8 bytes above it.
    char* base() const { return range_; }
    std::size_t rangeBytes() const { return rangeBytes_; }

  private:
    void decommit();

    std::size_t slotSize_;
    std::size_t blockSize_;
    char* range_ = nullptr;
    std::size_t rangeBytes_ = 0;
    std::size_t committed_ = 0; // bytes from the range's start
    char* fresh_ = nullptr;     // the first slot never handed out
    void* freeList_ = nullptr;  // released slots, linked through their first bytes
    std::size_t live_ = 0;
};

// Whether nodes and texts come from the pools in this build (not with AddressSanitizer).
bool nodesArePooled();
// The bytes the program's node pool holds from the system now (0 when nodes are not pooled).
std::size_t pooledNodeBytes();
// The bytes the text chunks hold from the system now (0 when texts are not pooled).
std::size_t pooledTextBytes();
// The start of the program's node range (nullptr before the first node, or unpooled).
extern char* gNodeRangeBase;

// The size of a text chunk: one large page, so that texts read at random cost few misses of
// the address cache.
constexpr std::size_t kTextChunkBytes = std::size_t{2} << 20;

// `size` bytes for a node's text; nullptr when no memory can be had. Give them back with
// releaseNodeText, never with delete.
char* allocateNodeText(std::size_t size);
void releaseNodeText(char* text);
