// The node pool hands out distinct aligned slots across its blocks, reuses a released one,
// and gives every block back once the last slot is released.
#include "model/call_node.h"
#include "model/node_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

TEST(NodePool, SlotsAreDistinctAlignedAndReusedAndTheBlocksGoWhenTheLastIsReleased) {
    NodePool pool(sizeof(CallNode), 4096);
    EXPECT_EQ(pool.slotSize() % 16, 0u);
    EXPECT_GE(pool.slotSize(), sizeof(CallNode));
    std::vector<void*> slots;
    for (int i = 0; i < 200; ++i) { // many blocks of 4 KB
        void* s = pool.allocate();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s) % 16, 0u);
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
    EXPECT_EQ(pool.blocks(), 1u);
    pool.release(again);
}
