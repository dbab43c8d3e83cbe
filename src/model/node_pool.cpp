#include "model/node_pool.h"

#include "model/call_node.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace {

constexpr std::size_t kAlignment = 8;

// Address space only: no page is backed until it is committed.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

char* reserveRange(std::size_t bytes) {
    // A large page more than asked, so that the range can start on one.
    void* memory =
        ::mmap(nullptr, bytes + kLargePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (begin + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    if (aligned > begin) ::munmap(memory, aligned - begin);
    const std::uintptr_t tail = begin + bytes + kLargePage - (aligned + bytes);
    if (tail) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    return reinterpret_cast<char*>(aligned);
}

// Backs [at, at + bytes) of a reserved range with pages, all mapped at once. Nodes and texts
// are read at random while a file whose lines are out of tree order loads: on large pages
// those reads take far fewer misses of the address cache, so whole large pages are asked for.
bool commit(char* at, std::size_t bytes) {
    if (::mmap(at, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
        MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    if (bytes % kLargePage == 0) ::madvise(at, bytes, MADV_HUGEPAGE);
#endif
    // Mapped now rather than at first touch; a kernel without the advice has each page touched.
    constexpr int kPopulateWrite = 23; // MADV_POPULATE_WRITE, from Linux 5.14
    if (::madvise(at, bytes, kPopulateWrite) != 0)
        for (std::size_t page = 0; page < bytes; page += 4096)
            at[page] = 0;
    return true;
}

// Gives the pages of [at, at + bytes) back; the addresses stay reserved.
void decommitRange(char* at, std::size_t bytes) {
    ::mmap(at, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
}

} // namespace

NodePool::NodePool(std::size_t slotSize, std::size_t blockSize, std::size_t rangeBytes)
    : slotSize_((slotSize < sizeof(void*) ? sizeof(void*) : slotSize + kAlignment - 1) / kAlignment *
                kAlignment),
      blockSize_(blockSize < slotSize_ ? slotSize_ : blockSize) {
    // A machine that will not reserve the whole range may still give a smaller one.
    for (std::size_t bytes = rangeBytes; bytes >= blockSize_ && !range_; bytes /= 4) {
        range_ = reserveRange(bytes);
        if (range_) rangeBytes_ = bytes;
    }
}

NodePool::~NodePool() {
    if (range_) ::munmap(range_, rangeBytes_);
}

void* NodePool::allocate() {
    if (freeList_) {
        void* slot = freeList_;
        freeList_ = *static_cast<void**>(slot);
        ++live_;
        return slot;
    }
    if (!range_) return nullptr;
    if (!fresh_) fresh_ = range_ + kAlignment; // no slot at the start: a link of 0 is no node
    if (fresh_ + slotSize_ > range_ + committed_) {
        // Slots are cut one after the other across blocks; the blocks lie back to back.
        if (committed_ + blockSize_ > rangeBytes_ || !commit(range_ + committed_, blockSize_)) return nullptr;
        committed_ += blockSize_;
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
    if (--live_ == 0) decommit();
}

void NodePool::decommit() {
    if (committed_) decommitRange(range_, committed_);
    committed_ = 0;
    fresh_ = nullptr;
    freeList_ = nullptr;
}

bool nodesArePooled() {
    return VANTREL_POOLED_NODES;
}

char* gNodeRangeBase = nullptr;

#if VANTREL_POOLED_NODES

namespace {

constexpr std::size_t kNodeBlock = 2 << 20; // a large system takes few blocks, a small one wastes little
// 2^32 links of 8 bytes: every slot of the range can be named by a link.
constexpr std::size_t kNodeRange = std::size_t{1} << 35;

NodePool& nodePool() {
    static NodePool* pool = [] {
        auto* made = new NodePool(sizeof(CallNode), kNodeBlock, kNodeRange); // lives as long as the program
        gNodeRangeBase = made->base();
        return made;
    }();
    return *pool;
}

// Texts are cut from chunks of one reserved range; each chunk counts its live texts.
constexpr std::size_t kChunkShift = 21;
constexpr std::size_t kChunk = std::size_t{1} << kChunkShift;
static_assert(kChunk == kTextChunkBytes);
constexpr std::size_t kLargestPooledText = kChunk / 8; // larger ones take a heap block

class TextPool {
  public:
    TextPool() {
        for (std::size_t bytes = std::size_t{1} << 34; bytes >= kChunk && !range_; bytes /= 4) {
            range_ = reserveRange(bytes);
            if (range_) live_.assign(bytes / kChunk, 0);
        }
    }

    char* allocate(std::size_t size) {
        if (!range_ || size > kLargestPooledText) return new (std::nothrow) char[size];
        if (fresh_ + size > chunkEnd_ && !openChunk()) return new (std::nothrow) char[size];
        char* text = fresh_;
        fresh_ += size;
        ++live_[current_];
        return text;
    }

    void release(char* text) {
        if (!holds(text)) {
            delete[] text;
            return;
        }
        const std::size_t chunk = static_cast<std::size_t>(text - range_) >> kChunkShift;
        if (--live_[chunk] != 0) return;
        if (chunk == current_) {
            fresh_ = range_ + (chunk << kChunkShift); // empty: cut again from its start
            return;
        }
        decommitRange(range_ + (chunk << kChunkShift), kChunk);
        committed_ -= kChunk;
        spare_.push_back(chunk);
    }

    std::size_t committed() const { return committed_; }

  private:
    bool holds(const char* text) const {
        return range_ && text >= range_ && text < range_ + live_.size() * kChunk;
    }

    // Moves on to a chunk with nothing in it: a given-back one, else the next never used.
    bool openChunk() {
        std::size_t chunk;
        if (!spare_.empty()) {
            chunk = spare_.back();
        } else if (used_ < live_.size()) {
            chunk = used_;
        } else {
            return false;
        }
        if (!commit(range_ + (chunk << kChunkShift), kChunk)) return false;
        if (!spare_.empty())
            spare_.pop_back();
        else
            ++used_;
        committed_ += kChunk;
        // The chunk left behind goes back once its last text does (at once if it has none).
        if (chunkEnd_ && live_[current_] == 0) {
            decommitRange(range_ + (current_ << kChunkShift), kChunk);
            committed_ -= kChunk;
            spare_.push_back(current_);
        }
        current_ = chunk;
        fresh_ = range_ + (chunk << kChunkShift);
        chunkEnd_ = fresh_ + kChunk;
        return true;
    }

    char* range_ = nullptr;
    std::vector<std::uint32_t> live_; // live texts of each chunk
    std::vector<std::size_t> spare_;  // chunks given back, to be used again first
    std::size_t used_ = 0;            // chunks ever used, from the range's start
    std::size_t current_ = 0;
    char* fresh_ = nullptr;
    char* chunkEnd_ = nullptr;
    std::size_t committed_ = 0;
};

TextPool& textPool() {
    static TextPool* pool = new TextPool; // lives as long as the program
    return *pool;
}

} // namespace

std::size_t pooledNodeBytes() {
    return nodePool().blocks() * kNodeBlock;
}

std::size_t pooledTextBytes() {
    return textPool().committed();
}

char* allocateNodeText(std::size_t size) {
    return textPool().allocate(size);
}

void releaseNodeText(char* text) {
    if (text) textPool().release(text);
}

void* CallNode::operator new(std::size_t size) {
    void* slot = size <= nodePool().slotSize() ? nodePool().allocate() : nullptr;
    if (!slot) throw std::bad_alloc();
    return slot;
}

void* CallNode::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return size <= nodePool().slotSize() ? nodePool().allocate() : nullptr;
}

void CallNode::operator delete(void* slot) noexcept {
    nodePool().release(slot);
}

#else

std::size_t pooledNodeBytes() {
    return 0;
}

std::size_t pooledTextBytes() {
    return 0;
}

char* allocateNodeText(std::size_t size) {
    return new (std::nothrow) char[size];
}

void releaseNodeText(char* text) {
    delete[] text;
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
