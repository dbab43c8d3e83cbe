#include "model/node_pool.h"

#include "model/call_node.h"

#include <new>
#include <sys/mman.h>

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

// A block's header stands at its start; the slots follow.
struct NodePool::Block {
    Block* next;
    std::size_t size;
};

namespace {

constexpr std::size_t kAlignment = 16;
constexpr std::size_t kHeader = (sizeof(void*) * 2 + kAlignment - 1) / kAlignment * kAlignment;

} // namespace

NodePool::NodePool(std::size_t slotSize, std::size_t blockSize)
    : slotSize_((slotSize < sizeof(void*) ? sizeof(void*) : slotSize + kAlignment - 1) / kAlignment *
                kAlignment),
      blockSize_(blockSize) {
    if (blockSize_ < kHeader + slotSize_) blockSize_ = kHeader + slotSize_;
}

NodePool::~NodePool() {
    freeBlocks();
}

void* NodePool::allocate() {
    if (freeList_) {
        void* slot = freeList_;
        freeList_ = *static_cast<void**>(slot);
        ++live_;
        return slot;
    }
    if (static_cast<std::size_t>(freshEnd_ - fresh_) < slotSize_) {
        // The pages of a block are mapped at once: the slots are taken one after the other.
        void* memory = ::mmap(nullptr, blockSize_, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) return nullptr;
        auto* block = static_cast<Block*>(memory);
        block->next = blocks_;
        block->size = blockSize_;
        blocks_ = block;
        ++blockCount_;
        fresh_ = static_cast<char*>(memory) + kHeader;
        freshEnd_ = static_cast<char*>(memory) + blockSize_;
    }
    void* slot = fresh_;
    fresh_ += slotSize_;
    ++live_;
    return slot;
}

void NodePool::release(void* slot) {
    if (!slot) return;
    *static_cast<void**>(slot) = freeList_;
    freeList_ = slot;
    if (--live_ == 0) freeBlocks();
}

void NodePool::freeBlocks() {
    while (blocks_) {
        Block* next = blocks_->next;
        ::munmap(blocks_, blocks_->size);
        blocks_ = next;
    }
    blockCount_ = 0;
    fresh_ = freshEnd_ = nullptr;
    freeList_ = nullptr;
}

bool nodesArePooled() {
    return VANTREL_POOLED_NODES;
}

#if VANTREL_POOLED_NODES

namespace {

constexpr std::size_t kNodeBlock = 2 << 20; // a large system takes few blocks, a small one wastes little

NodePool& nodePool() {
    static NodePool* pool = new NodePool(sizeof(CallNode), kNodeBlock); // lives as long as the program
    return *pool;
}

} // namespace

std::size_t pooledNodeBytes() {
    return nodePool().blocks() * kNodeBlock;
}

void* CallNode::operator new(std::size_t size) {
    void* slot = size <= nodePool().slotSize() ? nodePool().allocate() : ::operator new(size);
    if (!slot) throw std::bad_alloc();
    return slot;
}

void* CallNode::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return size <= nodePool().slotSize() ? nodePool().allocate() : ::operator new(size, std::nothrow);
}

void CallNode::operator delete(void* slot) noexcept {
    nodePool().release(slot);
}

#else

std::size_t pooledNodeBytes() {
    return 0;
}

void* CallNode::operator new(std::size_t size) {
    return ::operator new(size);
}

void* CallNode::operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}

void CallNode::operator delete(void* slot) noexcept {
    ::operator delete(slot);
}

#endif
