// The update walk passes by objects whose update has nothing to do, and walks them again in
// the frame something gives them work: a mark, a flight, a new child or graphics object, or a
// graphics object that starts to animate.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy_test_support.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "support/gfx_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// A 2D object with an update of its own: counted, and runs a step when given one.
class CCountingUpdate2D : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Update(float seconds) override {
        ++updates;
        if (destroySelf) {
            // Outside the hierarchy's own update the deletion is at once: nothing more is read.
            GetOwningHierarchy()->DeleteObject(GetSelf());
            return;
        }
        if (step)
            step();
        CHierarchyObject2D::Update(seconds);
    }

    int updates = 0;
    bool destroySelf = false;
    std::function<void()> step;
};
VELTO_RTTI_CLASS(CCountingUpdate2D, CHierarchyObject2D, "CTestCountingUpdate2D", 4);

namespace {

class IdleUpdateTest : public HierarchyFixture {
protected:
    std::shared_ptr<CHierarchyObject2D> Make2D(const std::string& name,
                                               const std::shared_ptr<CHierarchyObject>& parent,
                                               const char* className = "CHierarchyObject2D") {
        return DynamicCast<CHierarchyObject2D>(Make(name, parent, className));
    }
    // A still picture the walk may pass by.
    RecordingGfxObject* StillImage(CHierarchyObject2D& object) {
        RecordingGfxObject* image = Recorded(object.CreateImage2D());
        image->standsStill = true;
        return image;
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame)
            hierarchy->Update(0.5f);
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installation{renderer};
};

TEST_F(IdleUpdateTest, QuietSubtreesArePassedByUntilGivenWork) {
    const auto root = hierarchy->GetRoot();
    const auto group = Make("Group", root);
    const auto top = Make2D("Top", group);
    const auto leaf = Make2D("Leaf", top);
    RecordingGfxObject* topImage = StillImage(*top);
    RecordingGfxObject* leafImage = StillImage(*leaf);
    Frames(2);
    EXPECT_TRUE(leaf->IsUpdateIdle());
    EXPECT_TRUE(top->IsUpdateIdle());
    EXPECT_TRUE(group->IsUpdateIdle()) << "a plain object whose children are idle";
    const int topUpdates = topImage->updates;
    const int leafUpdates = leafImage->updates;
    Frames(3);
    EXPECT_EQ(topImage->updates, topUpdates);
    EXPECT_EQ(leafImage->updates, leafUpdates);

    struct Case {
        const char* name;
        std::function<void()> work;
    };
    const Case cases[] = {
        {"a moved leaf", [&] { leaf->SetPosition({3.0f, 4.0f}); }},
        {"a flight", [&] { leaf->FlyTo({0.0f, 0.0f}, {10.0f, 0.0f}, 1.0f, false, 0); }},
        {"a new graphics object", [&] { Recorded(leaf->CreateText2D())->standsStill = true; }},
        {"a new child", [&] { Make2D("New", leaf); }},
        {"a picture that starts to move",
         [&] {
             leafImage->standsStill = false;
             leaf->WakeUpdate();
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        leafImage->standsStill = true;
        Frames(3);
        ASSERT_TRUE(group->IsUpdateIdle());
        const int before = leafImage->updates;
        entry.work();
        EXPECT_FALSE(leaf->IsUpdateIdle() && top->IsUpdateIdle() && group->IsUpdateIdle());
        hierarchy->Update(0.5f);
        EXPECT_EQ(leafImage->updates, before + 1) << "updated in the next frame";
        EXPECT_EQ(leafImage->updatedSeconds, 0.5f * static_cast<float>(leafImage->updates));
    }
    // The flight was updated every frame until it landed where it was sent.
    EXPECT_FALSE(leaf->IsFlightActive());
    EXPECT_EQ(leaf->GetPosition().x, 10.0f);
    // A new colour gives the object work and its still pictures none: the tint reaches them
    // through their setter in the next frame, and they are passed by as before.
    leafImage->standsStill = true;
    leaf->WakeUpdate();
    top->SetForceColor(true);
    Frames(3);
    ASSERT_TRUE(group->IsUpdateIdle());
    const int leafBefore = leafImage->updates;
    const int topBefore = topImage->updates;
    const int tintsBefore = leafImage->colorCalls;
    top->SetColor({0.25f, 0.5f, 1.0f, 1.0f});
    EXPECT_FALSE(leaf->IsUpdateIdle() || top->IsUpdateIdle() || group->IsUpdateIdle());
    hierarchy->Update(0.5f);
    EXPECT_GT(leafImage->colorCalls, tintsBefore);
    EXPECT_EQ(leafImage->GetColor()->b, 1.0f);
    EXPECT_EQ(leafImage->GetColor()->r, 0.25f);
    EXPECT_EQ(leafImage->updates, leafBefore);
    EXPECT_EQ(topImage->updates, topBefore);
    Frames(1);
    EXPECT_TRUE(leaf->IsUpdateIdle() && top->IsUpdateIdle() && group->IsUpdateIdle());
}

// A move wakes every object under the moved one, through plain objects between 2D ones and
// past parts still awake: each is walked in the next frame once, its matrix made from its
// parent's, and all rest again after; a second move of the same frame changes nothing of that.
TEST_F(IdleUpdateTest, AMoveWakesEachObjectOfItsSubtreeOnceWhateverLiesBetween) {
    const auto group = Make("Group", hierarchy->GetRoot());
    const auto top = Make2D("Top", group);
    const auto plainA = Make("PlainA", top);
    const auto a = Make2D("A", plainA);
    const auto b = Make2D("B", plainA);
    const auto c = Make2D("C", b);
    const auto d = Make2D("D", top);
    const auto plainB = Make("PlainB", d);
    const auto plainC = Make("PlainC", plainB);
    const auto e = Make2D("E", plainC);
    const auto f = Make2D("F", plainB);
    const std::vector<std::shared_ptr<CHierarchyObject2D>> objects = {top, a, b, c, d, e, f};
    std::vector<RecordingGfxObject*> images;
    for (const auto& object : objects) {
        images.push_back(StillImage(*object));
        object->SetPosition({1.0f, 2.0f});
    }
    struct Case {
        const char* name;
        std::shared_ptr<CHierarchyObject2D> moved;
        // Objects kept awake by a picture that moves, by index in objects.
        std::vector<std::size_t> awake;
        bool movedTwice;
    };
    const Case cases[] = {
        {"the top, all resting", top, {}, false},
        {"the top, a leaf awake", top, {3}, false},
        {"the top, a middle object awake", top, {4}, false},
        {"the top twice", top, {}, true},
        {"a child with plain ones below", d, {}, false},
        {"a child with plain ones above", b, {0}, false},
    };
    float x = 10.0f;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        for (std::size_t index = 0; index < images.size(); ++index) {
            const bool awake = std::find(entry.awake.begin(), entry.awake.end(), index) != entry.awake.end();
            images[index]->standsStill = !awake;
            objects[index]->WakeUpdate();
        }
        Frames(3);
        std::vector<int> before;
        for (RecordingGfxObject* image : images)
            before.push_back(image->updates);
        entry.moved->SetPosition({x, 3.0f});
        if (entry.movedTwice)
            entry.moved->SetPosition({x + 0.5f, 3.0f});
        x += 1.0f;
        hierarchy->Update(0.5f);
        for (std::size_t index = 0; index < objects.size(); ++index) {
            const auto& object = objects[index];
            CHierarchyObject* above = object.get();
            bool under = false;
            for (; above != nullptr; above = above->GetParent().get())
                under = under || above == entry.moved.get();
            const bool awake = !images[index]->standsStill;
            EXPECT_EQ(images[index]->updates, before[index] + (under || awake ? 1 : 0)) << object->GetName();
            const Matrix4 world = object->ComputeWorldMatrixUncached();
            EXPECT_EQ(std::memcmp(object->GetWorldMatrix().m, world.m, sizeof world.m), 0) << object->GetName();
        }
        for (std::size_t index = 0; index < images.size(); ++index)
            images[index]->standsStill = true;
        for (const auto& object : objects)
            object->WakeUpdate();
        Frames(2);
        EXPECT_TRUE(group->IsUpdateIdle());
        for (const auto& object : objects)
            EXPECT_TRUE(object->IsUpdateIdle()) << object->GetName();
    }
}

// A child's tint takes only its ancestors' forced colours: an unforced tint re-tints and wakes
// the object alone, a forced one (or the flag turned either way) its whole subtree.
TEST_F(IdleUpdateTest, OnlyAForcedColourReachesAndWakesTheChildren) {
    const auto top = Make2D("Top", hierarchy->GetRoot());
    const auto leaf = Make2D("Leaf", top);
    RecordingGfxObject* topImage = StillImage(*top);
    RecordingGfxObject* leafImage = StillImage(*leaf);
    const auto tints = [&](const color& expectedTop, const color& expectedLeaf) {
        hierarchy->Update(0.5f);
        for (const auto& [image, expected] : {std::pair{topImage, expectedTop}, std::pair{leafImage, expectedLeaf}}) {
            EXPECT_EQ(image->tint.r, expected.r);
            EXPECT_EQ(image->tint.g, expected.g);
            EXPECT_EQ(image->tint.b, expected.b);
            EXPECT_EQ(image->tint.a, expected.a);
        }
    };
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    const color pink{1.0f, 0.5f, 0.5f, 1.0f};
    const color faint{0.5f, 0.5f, 0.5f, 0.25f};
    Frames(2);
    leaf->SetColor(faint);
    tints(white, faint);
    Frames(2);
    ASSERT_TRUE(leaf->IsUpdateIdle());
    top->SetColor(pink);
    EXPECT_TRUE(leaf->IsUpdateIdle()) << "nothing of the leaf's changed";
    tints(pink, faint);
    top->SetForceColor(true);
    tints(pink, {0.5f, 0.25f, 0.25f, 0.25f});
    top->SetColor(white);
    tints(white, faint);
    top->SetColor(pink);
    top->SetForceColor(false);
    tints(pink, faint);
}

TEST_F(IdleUpdateTest, WorkGivenAfterTheWalkPassedAChildIsDoneNextFrame) {
    const auto root = hierarchy->GetRoot();
    const auto holder = Make2D("Holder", root);
    const auto first = Make2D("First", holder);
    const auto waker = DynamicCast<CCountingUpdate2D>(Make("Waker", root, "CTestCountingUpdate2D"));
    RecordingGfxObject* image = StillImage(*first);
    Frames(2);
    ASSERT_TRUE(holder->IsUpdateIdle());
    // A later object tints one deep in a subtree the walk has passed by already in this frame.
    bool once = true;
    waker->step = [&] {
        if (std::exchange(once, false))
            first->SetColor({0.25f, 1.0f, 1.0f, 1.0f});
    };
    hierarchy->Update(0.5f);
    EXPECT_FALSE(first->IsUpdateIdle());
    EXPECT_FALSE(holder->IsUpdateIdle()) << "its ancestors are walked again";
    EXPECT_NE(image->tint.r, 0.25f) << "not yet: the walk had passed it";
    hierarchy->Update(0.5f);
    EXPECT_EQ(image->tint.r, 0.25f);
    EXPECT_TRUE(first->IsUpdateIdle());
    EXPECT_TRUE(holder->IsUpdateIdle());
}

// A plain object whose children all went idle, called again: woken itself, or updated straight
// by its owner as a waver updates its group, it reads none of its children and is idle after;
// a child given work meanwhile is walked.
TEST_F(IdleUpdateTest, APlainObjectWithOnlyIdleChildrenWalksNoneUntilOneHasWork) {
    const auto group = Make("Group", hierarchy->GetRoot());
    const auto first = Make2D("First", group);
    const auto second = Make2D("Second", group);
    RecordingGfxObject* firstImage = StillImage(*first);
    RecordingGfxObject* secondImage = StillImage(*second);
    Frames(2);
    ASSERT_TRUE(group->IsUpdateIdle());
    const int firstUpdates = firstImage->updates;
    const int secondUpdates = secondImage->updates;
    group->WakeUpdate();
    EXPECT_FALSE(group->IsUpdateIdle());
    hierarchy->Update(0.5f);
    EXPECT_TRUE(group->IsUpdateIdle()) << "idle again after a walk that found nothing";
    group->Update(0.5f);
    EXPECT_TRUE(group->IsUpdateIdle());
    EXPECT_EQ(firstImage->updates, firstUpdates);
    EXPECT_EQ(secondImage->updates, secondUpdates);
    second->SetPosition({1.0f, 2.0f});
    group->Update(0.5f);
    EXPECT_EQ(firstImage->updates, firstUpdates);
    EXPECT_EQ(secondImage->updates, secondUpdates + 1) << "the woken child, and only it";
    EXPECT_TRUE(group->IsUpdateIdle());
}

TEST_F(IdleUpdateTest, AChildThatDestroysItselfInItsUpdateIsNotReadAfterIt) {
    const auto holder = Make("Holder", hierarchy->GetRoot());
    DynamicCast<CCountingUpdate2D>(Make("Doomed", holder, "CTestCountingUpdate2D"))->destroySelf = true;
    const auto after = Make2D("After", holder);
    holder->Update(0.5f);
    ASSERT_EQ(holder->GetChildCount(), 1u);
    EXPECT_FALSE(holder->IsUpdateIdle()) << "its list changed under the walk";
    EXPECT_TRUE(after->IsUpdateIdle()) << "the walk went on to the next child";
    holder->Update(0.5f);
    EXPECT_TRUE(holder->IsUpdateIdle());
}

// The same once the walk reads its marks: the busy children after the one that went, in the
// same word of marks and in the next, still have their update, and the idle ones none.
TEST_F(IdleUpdateTest, AMarkedWalkGoesOnPastAChildThatDestroysItself) {
    const auto holder = Make("Holder", hierarchy->GetRoot());
    std::vector<CCountingUpdate2D*> busy;
    std::vector<RecordingGfxObject*> still;
    for (int index = 0; index < 80; ++index) {
        if (index == 2 || index == 5 || index == 9 || index == 70) {
            busy.push_back(static_cast<CCountingUpdate2D*>(
                Make("Busy" + std::to_string(index), holder, "CTestCountingUpdate2D").get()));
            continue;
        }
        still.push_back(StillImage(*Make2D("Still" + std::to_string(index), holder)));
    }
    holder->Update(0.5f);
    holder->Update(0.5f);
    std::vector<int> stillBefore;
    for (RecordingGfxObject* image : still)
        stillBefore.push_back(image->updates);
    const int laterBefore = busy[2]->updates;
    const int lastBefore = busy[3]->updates;
    busy[1]->destroySelf = true;
    holder->Update(0.5f);
    ASSERT_EQ(holder->GetChildCount(), 79u);
    EXPECT_EQ(busy[2]->updates, laterBefore + 1) << "the next busy child in the same word";
    EXPECT_EQ(busy[3]->updates, lastBefore + 1) << "the busy child in the next word";
    holder->Update(0.5f);
    EXPECT_EQ(busy[2]->updates, laterBefore + 2);
    EXPECT_EQ(busy[3]->updates, lastBefore + 2);
    for (std::size_t index = 0; index < still.size(); ++index)
        EXPECT_EQ(still[index]->updates, stillBefore[index]) << index;
}

TEST_F(IdleUpdateTest, ClassesWithAnUpdateOfTheirOwnAreNeverPassedBy) {
    const auto root = hierarchy->GetRoot();
    const auto holder = Make2D("Holder", root);
    const auto counting = DynamicCast<CCountingUpdate2D>(Make("Counting", holder, "CTestCountingUpdate2D"));
    Frames(4);
    EXPECT_EQ(counting->updates, 4);
    EXPECT_FALSE(counting->IsUpdateIdle());
    EXPECT_FALSE(holder->IsUpdateIdle()) << "a child that is walked keeps its parent walked";
}

TEST_F(IdleUpdateTest, GraphicsObjectsThatAnimateKeepTheirOwnerWalked) {
    const auto object = Make2D("Animated", hierarchy->GetRoot());
    RecordingGfxObject* image = Recorded(object->CreateImage2D());
    Frames(4);
    EXPECT_EQ(image->updates, 4);
    EXPECT_FALSE(object->IsUpdateIdle());
}

// An object with an update of its own is walked every frame, yet its still pictures are
// updated only in the frame after it is woken (which a picture that starts to animate does
// first), and every one of them each frame while one of them has work.
TEST_F(IdleUpdateTest, StillPicturesOfAWalkedObjectArePassedByUntilItWakes) {
    const auto counting = DynamicCast<CCountingUpdate2D>(Make("Counting", hierarchy->GetRoot(), "CTestCountingUpdate2D"));
    std::vector<RecordingGfxObject*> images;
    for (int index = 0; index < 3; ++index)
        images.push_back(StillImage(*counting));
    const auto updatesOf = [&] {
        std::vector<int> counts;
        for (const RecordingGfxObject* image : images)
            counts.push_back(image->updates);
        return counts;
    };
    Frames(1);
    EXPECT_EQ(updatesOf(), (std::vector<int>{1, 1, 1})) << "asked once";
    Frames(3);
    EXPECT_EQ(updatesOf(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(counting->updates, 4);

    struct Case {
        const char* name;
        std::function<void()> work;
        // The picture that animates after the work, or none.
        int animated;
    };
    const Case cases[] = {
        {"a picture that starts to move",
         [&] {
             images[1]->standsStill = false;
             counting->WakeUpdate();
         },
         1},
        {"a new still picture", [&] { images.push_back(StillImage(*counting)); }, -1},
        // The last picture's update wakes the owner for the first, already asked: it is asked
        // again in the next frame.
        {"a picture set moving during the pictures' updates",
         [&] {
             images[2]->duringUpdate = [&] {
                 images[2]->duringUpdate = nullptr;
                 images[0]->standsStill = false;
                 counting->WakeUpdate();
             };
             counting->WakeUpdate();
         },
         0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        entry.work();
        Frames(2);
        const std::vector<int> before = updatesOf();
        Frames(3);
        const std::vector<int> after = updatesOf();
        for (std::size_t index = 0; index < images.size(); ++index) {
            EXPECT_EQ(after[index] - before[index], entry.animated < 0 ? 0 : 3) << "picture " << index;
            EXPECT_EQ(images[index]->updatedSeconds, 0.5f * static_cast<float>(images[index]->updates));
        }
        for (RecordingGfxObject* image : images)
            image->standsStill = true;
        counting->WakeUpdate();
        Frames(1);
        const std::vector<int> still = updatesOf();
        Frames(2);
        EXPECT_EQ(updatesOf(), still) << "passed by again once all stand still";
    }
}

// A long list, its marks over several words: a child woken by a sibling's update is updated in
// the same frame when the walk has not reached it yet, else in the next; reorders and removals
// keep each child's own count right.
TEST_F(IdleUpdateTest, ALongListWalksEachChildItsWorkGivesIt) {
    const auto holder = Make("Holder", hierarchy->GetRoot());
    std::vector<std::shared_ptr<CHierarchyObject2D>> children;
    std::vector<RecordingGfxObject*> images;
    for (int index = 0; index < 150; ++index) {
        if (index == 70) {
            children.push_back(DynamicCast<CHierarchyObject2D>(Make("Waker", holder, "CTestCountingUpdate2D")));
            // A moving picture, so that its count follows the waker's updates: a still one is
            // updated only after a wake.
            images.push_back(Recorded(children.back()->CreateImage2D()));
            continue;
        }
        children.push_back(Make2D("C" + std::to_string(index), holder));
        images.push_back(StillImage(*children.back()));
    }
    auto* waker = static_cast<CCountingUpdate2D*>(children[70].get());
    Frames(3);
    ASSERT_TRUE(children[3]->IsUpdateIdle());
    std::vector<int> before;
    const auto take = [&] {
        before.clear();
        for (RecordingGfxObject* image : images)
            before.push_back(image ? image->updates : 0);
    };
    const auto updatedSince = [&](std::size_t index) { return images[index]->updates - before[index]; };

    std::size_t target = 0;
    bool once = false;
    waker->step = [&] {
        if (std::exchange(once, false))
            children[target]->SetPosition({5.0f, 5.0f});
    };
    struct Case {
        const char* name;
        std::size_t target;
        int updatesThisFrame;
    };
    const Case cases[] = {
        {"a later child in the same word", 71, 1},
        {"a later child in a later word", 140, 1},
        {"an earlier child in the first word", 5, 0},
        {"an earlier child in the second word", 66, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Frames(2);
        take();
        target = entry.target;
        once = true;
        hierarchy->Update(0.5f);
        EXPECT_EQ(updatedSince(entry.target), entry.updatesThisFrame);
        EXPECT_EQ(updatedSince(70), 1);
        EXPECT_EQ(updatedSince(entry.target == 71 ? 72 : 71), 0) << "its idle neighbours are passed by";
        hierarchy->Update(0.5f);
        EXPECT_EQ(updatedSince(entry.target), 1) << "once, in this frame or the next";
        EXPECT_TRUE(children[entry.target]->IsUpdateIdle());
    }

    // The waker moves to the front, then a child before it goes: the marks follow the list.
    ASSERT_TRUE(children[70]->MoveBackward());
    Frames(2);
    take();
    Frames(1);
    EXPECT_EQ(updatedSince(70), 1);
    EXPECT_EQ(updatedSince(69), 0);
    hierarchy->DeleteObject(children[10]);
    images[10] = nullptr;
    Frames(2);
    take();
    Frames(2);
    EXPECT_EQ(updatedSince(70), 2);
    for (std::size_t index = 0; index < images.size(); ++index) {
        if (index != 70 && index != 10)
            EXPECT_EQ(updatedSince(index), 0) << index;
    }
}

// The marks of the children past the 64th are kept between walks: a list that grows past
// them gets room for the new children, and one that shrinks keeps walking only the busy.
TEST_F(IdleUpdateTest, AListThatGrowsAndShrinksKeepsItsMarksRight) {
    const auto holder = Make("Holder", hierarchy->GetRoot());
    std::vector<std::shared_ptr<CHierarchyObject2D>> children;
    std::vector<RecordingGfxObject*> images;
    const auto add = [&](int count) {
        for (int index = 0; index < count; ++index) {
            children.push_back(Make2D("C" + std::to_string(children.size()), holder));
            images.push_back(StillImage(*children.back()));
        }
    };
    add(100);
    Frames(3);
    add(200);
    Frames(3);
    ASSERT_TRUE(children[250]->IsUpdateIdle());
    struct Case {
        const char* name;
        std::size_t target;
    };
    const Case cases[] = {{"in the first word", 3}, {"in the storage the list had", 90}, {"in the grown storage", 280}};
    const auto check = [&](std::size_t count) {
        for (const Case& entry : cases) {
            if (entry.target >= count)
                continue;
            SCOPED_TRACE(entry.name);
            std::vector<int> before;
            for (std::size_t index = 0; index < count; ++index)
                before.push_back(images[index]->updates);
            children[entry.target]->SetPosition({2.0f, 3.0f});
            Frames(1);
            for (std::size_t index = 0; index < count; ++index)
                EXPECT_EQ(images[index]->updates - before[index], index == entry.target ? 1 : 0) << index;
            children[entry.target]->SetPosition({0.0f, 0.0f});
            Frames(1);
        }
    };
    check(children.size());
    // Down to 120 children: the storage stays, its last word now partly past the list.
    while (children.size() > 120) {
        hierarchy->DeleteObject(children.back());
        children.pop_back();
        images.pop_back();
    }
    Frames(2);
    check(children.size());
}

} // namespace
} // namespace Velto::Test
