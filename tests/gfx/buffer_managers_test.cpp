// The shared vertex and index buffers: the free list, allocation, slot ids,
// re-creation and the release of idle buffers.
#include <gtest/gtest.h>

#include <vector>

#include "Source/LowLevel/renderer.h"
#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"
#include "gfx_fixture.h"

namespace Velto::Test {
namespace {

using BufferManagerTest = GfxRendererFixture;

TEST(GfxFreeList, TakesTheSmallestFitAndMergesNeighbours) {
    CGfxFreeList list;
    list.ranges = {{300, 20}, {100, 50}};
    std::int32_t offset = 0;
    // Both ranges could hold 20. The exact fit at 300 wins over the larger range at 100 and, used
    // up, leaves the list, so the next 30 come from the front of {100, 50} and leave {130, 20}.
    ASSERT_TRUE(list.TakeRange(20, offset));
    EXPECT_EQ(offset, 300);
    ASSERT_TRUE(list.TakeRange(30, offset));
    EXPECT_EQ(offset, 100);
    EXPECT_EQ(list.ranges, (std::vector<SGfxFreeRange>{{130, 20}}));
    EXPECT_FALSE(list.TakeRange(21, offset));

    list.ranges = {{300, 20}, {100, 50}};
    // 150 to 300 touches the end of {100, 50} and the start of {300, 20}, so all three become one
    // range from 100 to 320.
    list.GiveRange(150, 150);
    EXPECT_EQ(list.ranges, (std::vector<SGfxFreeRange>{{100, 220}}));
    // Given back in descending order, to test merging at the front: 5 to 10 joins 10 to 15, and
    // the result stays apart from 100.
    list.GiveRange(10, 5);
    list.GiveRange(5, 5);
    EXPECT_EQ(list.ranges, (std::vector<SGfxFreeRange>{{5, 10}, {100, 220}}));
}

TEST(GfxSlotIds, WrapWithinTheNonNegativeRange) {
    // Each call returns the counter's value before the step. After 32767 it goes to 0 and not
    // below, since -1 marks an empty slot.
    std::int16_t counter = 32766;
    EXPECT_EQ(NextSlotId(counter), 32766);
    EXPECT_EQ(NextSlotId(counter), 32767);
    EXPECT_EQ(NextSlotId(counter), 0);
}

TEST_F(BufferManagerTest, RangesShareOneBufferUntilItIsFull) {
    MakeRenderer();
    SGfxVertexRange a, b;
    ASSERT_TRUE(a.Allocate(kGfxVertexType2D, 6));
    ASSERT_TRUE(b.Allocate(kGfxVertexType2D, 6));
    EXPECT_EQ(a.GetBuffer(), b.GetBuffer());
    EXPECT_EQ(a.GetBuffer()->GetCount(), 32767);
    EXPECT_EQ(b.offset, 6);
    a.Release();
    EXPECT_EQ(a.slotIndex, -1);
    EXPECT_EQ(a.count, -1);
    EXPECT_TRUE(a.dirty);
    EXPECT_FALSE(a.IsValid());
    SGfxVertexRange c;
    // The free list now holds {0, 6} and the rest from 12 on; the smallest fit is the freed one.
    ASSERT_TRUE(c.Allocate(kGfxVertexType2D, 6));
    EXPECT_EQ(c.offset, 0) << "the freed range is reused";
}

TEST_F(BufferManagerTest, RangesLoseTheirBufferWithTheManager) {
    MakeRenderer();
    const std::shared_ptr<CGfxVertexBufferManager> previous = CGfxVertexBufferManager::GetInstance();
    auto own = std::make_shared<CGfxVertexBufferManager>();
    CGfxVertexBufferManager::SetInstance(own);
    SGfxVertexRange range;
    ASSERT_TRUE(range.Allocate(kGfxVertexType2D, 6));
    ASSERT_TRUE(range.IsValid());
    CGfxVertexBufferManager::SetInstance(previous);
    EXPECT_FALSE(range.IsValid()) << "the other manager has no such slot";
    CGfxVertexBufferManager::SetInstance(own);
    EXPECT_TRUE(range.IsValid());
    // This was the last strong reference: the registered instance does not keep a manager alive,
    // so the range has to cope with finding none.
    own.reset();
    EXPECT_FALSE(CGfxVertexBufferManager::GetInstance());
    EXPECT_FALSE(range.IsValid());
    EXPECT_FALSE(range.GetBuffer());
    EXPECT_FALSE(range.Write(0, 0, nullptr));
    CGfxVertexBufferManager::SetInstance(previous);
}

TEST_F(BufferManagerTest, OversizedRequests) {
    MakeRenderer();
    SGfxIndexRange indices;
    // A request larger than a shared buffer gets a buffer of exactly its own size. For vertices
    // the ceiling is 65536, as 16-bit indices end at 65535.
    ASSERT_TRUE(indices.Allocate(40000, false));
    EXPECT_EQ(indices.GetBuffer()->GetCount(), 40000);
    SGfxVertexRange vertices;
    ASSERT_TRUE(vertices.Allocate(kGfxVertexType2D, 65536));
    EXPECT_EQ(vertices.GetBuffer()->GetCount(), 65536);
    SGfxVertexRange tooMany;
    EXPECT_FALSE(tooMany.Allocate(kGfxVertexType2D, 65537)) << "16-bit indices could not reach every vertex";
    EXPECT_FALSE(tooMany.IsValid());
}

TEST_F(BufferManagerTest, FreeIdleBuffersKeepsBuffersInUse) {
    MakeRenderer();
    auto manager = CGfxVertexBufferManager::GetInstance();
    SGfxVertexRange held, split1, split2, split3, idle;
    ASSERT_TRUE(held.Allocate(kGfxVertexType2D, 32767));
    // Slot 0 is filled by held, slot 1 by the three splits (32747 + 10 + 10) and slot 2 by idle.
    ASSERT_TRUE(split1.Allocate(kGfxVertexType2D, 32767 - 20));
    ASSERT_TRUE(split2.Allocate(kGfxVertexType2D, 10));
    ASSERT_TRUE(split3.Allocate(kGfxVertexType2D, 10));
    ASSERT_TRUE(idle.Allocate(kGfxVertexType2D, 32767));
    split2.Release();
    split1.Release();
    ASSERT_EQ(manager->GetSlots()[1].freeList.ranges.size(), 1u) << "split1 and split2 merged";
    split3.Release();
    split3 = SGfxVertexRange{};
    // Slot 1 is wholly free here and the only one with room, so these 5 vertices land in it and
    // must keep its buffer alive.
    ASSERT_TRUE(split3.Allocate(kGfxVertexType2D, 5));
    idle.Release();
    manager->FreeIdleBuffers();
    EXPECT_TRUE(manager->GetSlots()[0].buffer);
    EXPECT_TRUE(manager->GetSlots()[1].buffer);
    EXPECT_FALSE(manager->GetSlots()[2].buffer);
    EXPECT_EQ(manager->GetSlots()[2].id, -1);
    SGfxVertexRange again;
    ASSERT_TRUE(again.Allocate(kGfxVertexType2D, 32767));
    EXPECT_EQ(again.slotIndex, 2) << "the emptied slot is reused";
}

TEST_F(BufferManagerTest, HandlesStayValidAfterManyReCreations) {
    MakeRenderer();
    auto manager = CGfxVertexBufferManager::GetInstance();
    // Eight ids are left before the wrap, so the 20 cycles run across it.
    CGfxVertexBufferManager::SlotIdCounter() = 32760;
    SGfxVertexRange range;
    for (int cycle = 0; cycle < 20; ++cycle) {
        manager->ReleaseAll();
        manager->RestoreAll();
        ASSERT_TRUE(range.Allocate(kGfxVertexType2D, 6)) << cycle;
        EXPECT_GE(range.slotId, 0);
        EXPECT_TRUE(range.IsValid()) << cycle;
        const std::vector<SGfxVertex2D> vertices(6);
        EXPECT_TRUE(range.Write(0, 6, vertices.data()));
    }
    const SGfxVertexRange stale = range;
    manager->ReleaseAll();
    manager->RestoreAll();
    EXPECT_FALSE(stale.IsValid()) << "a range from before a re-creation is refused";
    // The slot index exists again but under another id. Were only the index compared, this would
    // add a range to a list that is already whole.
    range.Release();
    EXPECT_EQ(manager->GetSlots()[0].freeList.ranges, (std::vector<SGfxFreeRange>{{0, 32767}}))
        << "a stale release gives nothing back";
}

TEST(BufferManagerWithoutRenderer, HandlesDoNothing) {
    SGfxVertexRange range;
    EXPECT_FALSE(range.Allocate(kGfxVertexType2D, 6));
    EXPECT_FALSE(range.IsValid());
    EXPECT_FALSE(range.GetBuffer());
    EXPECT_FALSE(range.Write(0, 0, nullptr));
    range.Release();
    EXPECT_EQ(range.offset, -1);
}

} // namespace
} // namespace Velto::Test
