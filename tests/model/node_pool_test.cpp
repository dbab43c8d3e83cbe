// The node pool hands out distinct aligned slots of one range, reuses a released one, and
// gives every block back once the last slot is released; the text pool gives its chunks back
// once their texts are gone.
#include "model/call_node.h"
#include "model/node_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

TEST(NodePool, SlotsAreDistinctAlignedAndReusedAndTheBlocksGoWhenTheLastIsReleased) {
    NodePool pool(sizeof(CallNode), 4096, std::size_t{1} << 24);
    ASSERT_NE(pool.base(), nullptr);
    // The range starts on a large page, so that its blocks of 2 MB can each be one.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool.base()) % (std::uintptr_t{2} << 20), 0u);
    EXPECT_EQ(pool.slotSize() % alignof(CallNode), 0u);
    EXPECT_GE(pool.slotSize(), sizeof(CallNode));
    std::vector<void*> slots;
    for (int i = 0; i < 200; ++i) { // many blocks of 4 KB
        void* s = pool.allocate();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s) % alignof(CallNode), 0u);
        // Inside the range, never at its start (a link of 0 names no node).
        EXPECT_GT(static_cast<char*>(s), pool.base());
        EXPECT_LE(static_cast<char*>(s) + pool.slotSize(), pool.base() + pool.rangeBytes());
        std::memset(s, i, pool.slotSize()); // each slot is the caller's whole
        slots.push_back(s);
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(slots[static_cast<std::size_t>(i)])[pool.slotSize() - 1],
                  static_cast<unsigned char>(i))
            << "a slot overlaps another";
    EXPECT_GT(pool.blocks(), 1u);
    EXPECT_EQ(pool.live(), 200u);

    // A released slot is the next one handed out; the blocks stay while any slot is live.
    const std::size_t blocks = pool.blocks();
    pool.release(slots[17]);
    pool.release(nullptr);
    EXPECT_EQ(pool.allocate(), slots[17]);
    EXPECT_EQ(pool.blocks(), blocks);

    for (void* s : slots)
        pool.release(s);
    EXPECT_EQ(pool.live(), 0u);
    EXPECT_EQ(pool.blocks(), 0u);
    void* again = pool.allocate();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(again)[8], 0u) << "a block committed again starts zeroed";
    EXPECT_EQ(pool.blocks(), 1u);
    pool.release(again);
}

TEST(NodePool, AFullRangeGivesNoSlot) {
    NodePool pool(64, 4096, 8192);
    ASSERT_NE(pool.base(), nullptr);
    std::vector<void*> slots;
    while (void* s = pool.allocate()) {
        slots.push_back(s);
        ASSERT_LE(slots.size(), 8192u / 64);
    }
    EXPECT_EQ(slots.size(), (8192u - 8) / 64); // what fits after the start that names no node
    pool.release(slots.back());
    EXPECT_EQ(pool.allocate(), slots.back()) << "a released slot serves again";
    for (void* s : slots)
        pool.release(s);
}

TEST(NodePool, TextChunksGoBackWhenTheirTextsDo) {
    const std::size_t before = pooledTextBytes();
    std::vector<char*> texts;
    const std::size_t chunk = kTextChunkBytes;
    const int count = static_cast<int>(4 * chunk / 1000); // several chunks
    for (int i = 0; i < count; ++i) {
        char* t = allocateNodeText(1000);
        ASSERT_NE(t, nullptr);
        std::memset(t, i % 251, 1000);
        texts.push_back(t);
    }
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(texts[static_cast<std::size_t>(i)][0] == static_cast<char>(i % 251) &&
                    texts[static_cast<std::size_t>(i)][999] == static_cast<char>(i % 251))
            << "text " << i << " overlaps another";
    if (nodesArePooled()) {
        EXPECT_GE(pooledTextBytes(), before + 3 * chunk);
    }
    // Every other text goes: the chunks stay; then the rest: they go, but for the one texts
    // are cut from now.
    for (std::size_t i = 0; i < texts.size(); i += 2)
        releaseNodeText(texts[i]);
    if (nodesArePooled()) {
        EXPECT_GE(pooledTextBytes(), before + 3 * chunk);
    }
    for (std::size_t i = 1; i < texts.size(); i += 2)
        releaseNodeText(texts[i]);
    releaseNodeText(nullptr);
    EXPECT_LE(pooledTextBytes(), before + chunk);
    // A text too large for a chunk has a block of its own.
    char* large = allocateNodeText(3 * chunk);
    ASSERT_NE(large, nullptr);
    large[(3 * chunk) - 1] = 'x';
    releaseNodeText(large);
}
