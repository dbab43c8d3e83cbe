// Memory for call nodes: fixed-size slots cut from large blocks instead of one heap block per
// node. A node then costs its own size (no heap header, no rounding), a load asks the system
// for memory once a block rather than once a node, and the blocks' pages are mapped in a batch
// rather than one fault at a time. A freed slot is reused by the next node; when the last node
// is freed, every block goes back to the system, so closing a large system returns its memory.
//
// CallNode's own operator new and delete use the program's pool, so every way a node is made
// or freed (createNode, a copy, deleteNode, freeTree) takes part without knowing. Builds with
// AddressSanitizer give each node its own heap block instead, so that a leaked or twice-freed
// node is still reported where it happens.
#pragma once

#include <cstddef>

class NodePool {
  public:
    // Slots of `slotSize` bytes (rounded up to 16), cut from blocks of `blockSize` bytes.
    NodePool(std::size_t slotSize, std::size_t blockSize);
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A slot, 16-byte aligned; nullptr when the system has no memory for a new block.
    void* allocate();
    // Gives back a slot that allocate() returned; nothing for nullptr.
    void release(void* slot);

    std::size_t live() const { return live_; }
    std::size_t blocks() const { return blockCount_; }
    std::size_t slotSize() const { return slotSize_; }

  private:
    struct Block;
    void freeBlocks();

    std::size_t slotSize_;
    std::size_t blockSize_;
    Block* blocks_ = nullptr; // newest first
    std::size_t blockCount_ = 0;
    char* fresh_ = nullptr; // the untouched rest of the newest block
    char* freshEnd_ = nullptr;
    void* freeList_ = nullptr; // released slots, linked through their first bytes
    std::size_t live_ = 0;
};

// Whether nodes come from the pool in this build (not with AddressSanitizer).
bool nodesArePooled();
// The bytes the program's node pool holds from the system now (0 when nodes are not pooled).
std::size_t pooledNodeBytes();
