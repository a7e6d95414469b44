/*
 * Checks the draw list from sort key to render pass: which objects it gathers, in what order it
 * puts them, and how it calls them. RecordingObject writes a line to a shared log for each Prepare
 * or Draw, so a test can compare the whole sequence of calls with an expected one. The list holds
 * plain pointers, so each test owns its objects and keeps them alive while the list is used. The
 * usual path is Collect, then Sort, then PrepareAll and DrawAll, with Clear to start again.
 */
#include "gfx/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/gfx_object.h"

namespace Velto {

namespace {

// Holds the log by reference, so the log has to be declared before the objects that write to it.
// The default layer 7 and order 0 give the key 0x70000000, the same as a fresh CGfxObject.
class RecordingObject final : public CGfxObject {
public:
    RecordingObject(std::string name, std::vector<std::string>& log, std::uint32_t layer = 7, std::uint32_t order = 0)
        : name_(std::move(name)), log_(log) {
        SetGroup(layer);
        SetOrder(order);
        // A fresh object does not count as drawn, so without this call Collect would leave the
        // object out.
        Activate();
    }
    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override {
        log_.push_back("prepare " + name_);
        // Kept as a plain pointer, because a stored shared_ptr would raise the use count that the
        // pass test checks.
        seenRenderer = renderer.get();
        return answer;
    }
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override {
        log_.push_back("draw " + name_);
        seenRenderer = renderer.get();
        return answer;
    }
    bool answer = true;
    IRenderer* seenRenderer = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(GfxObjectSortKey, GroupAndOrderShareOneWord) {
    std::vector<std::string> log;
    CGfxObject fresh;
    EXPECT_EQ(fresh.GetSortKey(), 0x70000000u);
    EXPECT_FALSE(fresh.IsDrawn());
    // The group fills the top four bits and the order the low 28, so group 3 and order 0x12345
    // make 0x30012345.
    RecordingObject object("a", log, 3, 0x12345);
    EXPECT_EQ(object.GetSortKey(), 0x30012345u);
    // An order too large for 28 bits is cut to them and does not spill into the group: the key
    // becomes 0x3FFFFFFF and group 3 survives.
    object.SetOrder(0xFFFFFFFFu);
    EXPECT_EQ(object.GetSortKey(), 0x3FFFFFFFu);
    object.SetGroup(15);
    EXPECT_EQ(object.GetSortKey(), 0xFFFFFFFFu);
}

TEST(DrawListCollect, MinimumKeyAdmitsHigherLayersOnly) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingObject>> owned;
    std::vector<CGfxObject*> scene;
    for (std::uint32_t layer = 0; layer < 16; ++layer) {
        // The smallest and largest order of each layer test both sides of the limit: 0x6FFFFFFF
        // must stay out and 0x70000000 itself must get in.
        for (std::uint32_t order : {0u, 0x0FFFFFFFu}) {
            owned.push_back(std::make_unique<RecordingObject>("o", log, layer, order));
            scene.push_back(owned.back().get());
        }
    }
    CGfxDrawList fromSeven(0x70000000u);
    fromSeven.Collect(scene);
    // Layers 7 to 15 are nine layers with two objects each, so 18 of the 32 are taken.
    ASSERT_EQ(fromSeven.objects.size(), 18u);
    for (CGfxObject* object : fromSeven.objects)
        EXPECT_GE(object->GetSortKey() >> 28, 7u);

    CGfxDrawList everything(0);
    everything.Collect(scene);
    // A minimum of 0 admits each key, and comparing with the scene itself shows that Collect keeps
    // the incoming order.
    EXPECT_EQ(everything.objects, scene);
}

TEST(DrawListCollect, ObjectsNotDrawableAreNeverTaken) {
    std::vector<std::string> log;
    RecordingObject shown("shown", log), hidden("hidden", log, 15), inactive("inactive", log, 15);
    hidden.SetVisible(false);
    inactive.Deactivate();
    // With a minimum of 0 no key is too small, so the two missing objects can only have been
    // dropped for their state.
    CGfxDrawList list(0);
    list.Collect({&hidden, &shown, &inactive});
    EXPECT_EQ(list.objects, (std::vector<CGfxObject*>{&shown}));

    // Collect appends, so an empty scene neither adds to the list nor clears it.
    list.Collect({});
    EXPECT_EQ(list.objects.size(), 1u);
}

TEST(DrawListCollect, ScenesKeepTheirOrderUntilTheSort) {
    std::vector<std::string> log;
    RecordingObject a1("a1", log, 9), a2("a2", log, 7, 5), b1("b1", log, 8), b2("b2", log, 7, 1);
    CGfxDrawList list(0);
    list.Collect({&a1, &a2});
    list.Collect({&b1, &b2, &a1});
    // No test for pointers already listed.
    EXPECT_EQ(list.objects, (std::vector<CGfxObject*>{&a1, &a2, &b1, &b2, &a1}));
    list.Sort();
    for (std::size_t i = 1; i < list.objects.size(); ++i)
        EXPECT_LE(list.objects[i - 1]->GetSortKey(), list.objects[i]->GetSortKey());
    // The keys in order are b2 0x70000001, a2 0x70000005, b1 0x80000000, and a1 0x90000000 twice.
    EXPECT_EQ(list.objects.front(), &b2);
    EXPECT_EQ(list.objects.back(), &a1);
}

// Equal keys end in any order, but a frame's order must be what sorting the objects by their
// keys gives, or pictures of one key would swap places: lists long and short, with few and
// many distinct keys, sorted and not, against std::sort of the objects themselves.
TEST(DrawListCollect, TheSortGivesTheOrderOfSortingTheObjectsByKey) {
    std::vector<std::string> log;
    struct Case {
        const char* name;
        int count;
        std::uint32_t distinctOrders;
    };
    const Case cases[] = {
        {"short, many ties", 12, 3}, {"long, many ties", 700, 5}, {"long, few ties", 700, 500}, {"one key", 300, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::unique_ptr<RecordingObject>> owned;
        std::vector<CGfxObject*> scene;
        for (int index = 0; index < entry.count; ++index) {
            // Scatters the orders without random numbers, so the scene does not arrive in key
            // order and each run sees the same input. Index 1 gives 7919 % 997 = 940, which is
            // order 0 with 5 distinct orders.
            const auto order = static_cast<std::uint32_t>((index * 7919) % 997) % entry.distinctOrders;
            // Layers 7 and 8 alternate, so a single distinct order still yields two keys,
            // 0x70000000 and 0x80000000.
            owned.push_back(std::make_unique<RecordingObject>("o", log, 7u + static_cast<std::uint32_t>(index % 2), order));
            scene.push_back(owned.back().get());
        }
        for (bool presorted : {false, true}) {
            std::vector<CGfxObject*> expected = scene;
            std::sort(expected.begin(), expected.end(),
                      [](const CGfxObject* a, const CGfxObject* b) { return a->GetSortKey() < b->GetSortKey(); });
            CGfxDrawList list(0);
            // The presorted round feeds in the expected order itself, so sorting a list already in
            // key order must leave even its ties in place.
            list.Collect(presorted ? expected : scene);
            list.Sort();
            EXPECT_EQ(list.objects, expected) << (presorted ? "collected in key order" : "collected out of order");
        }
    }
}

TEST(DrawListPasses, EveryObjectIsCalledWhateverTheAnswers) {
    std::vector<std::string> log;
    RecordingObject first("first", log), failing("failing", log), last("last", log);
    // The false answer sits in the middle, so a pass that stopped at it would lose the calls to
    // "last".
    failing.answer = false;
    CGfxDrawList list(0);
    list.Collect({&first, &failing, &last});
    // Held as the interface type from the start, so this is the one reference and the use count
    // can be compared with 1.
    auto renderer = std::shared_ptr<IRenderer>(std::make_shared<cNullRenderer>());
    // True only when no object answered true.
    EXPECT_FALSE(list.PrepareAll(renderer));
    EXPECT_FALSE(list.DrawAll(renderer));
    EXPECT_EQ(log, (std::vector<std::string>{"prepare first", "prepare failing", "prepare last", "draw first",
                                             "draw failing", "draw last"}));
    EXPECT_EQ(last.seenRenderer, renderer.get());
    // Each call's copy and the pass's own copy are gone again.
    EXPECT_EQ(renderer.use_count(), 1);
    EXPECT_EQ(list.objects.size(), 3u);

    CGfxDrawList empty(0);
    log.clear();
    empty.DrawAll(renderer);
    empty.PrepareAll(renderer);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(renderer.use_count(), 1);
}

TEST(DrawListStorage, ClearKeepsTheStorage) {
    std::vector<std::string> log;
    RecordingObject a("a", log), b("b", log), c("c", log);
    CGfxDrawList list(0);
    list.Collect({&a, &b, &c});
    const std::size_t capacity = list.objects.capacity();
    const void* storage = list.objects.data();
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.objects.capacity(), capacity);
    // Two objects fit in the room left by three, so the data pointer must not change.
    list.Collect({&c, &b});
    EXPECT_EQ(list.objects.data(), storage);
    EXPECT_FALSE(list.IsEmpty());
}

} // namespace
} // namespace Velto
