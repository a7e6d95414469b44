// Graphics objects and 2D objects (sort key, visibility rule, activation, world
// matrix) and the scenes that list them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto {
namespace {

// Counts the activation hooks; both return true, so they never stand in the way of the change.
class CountingObject final : public CGfxObject2D {
public:
    bool OnActivated() override {
        ++activations;
        return true;
    }
    bool OnDeactivated() override {
        ++deactivations;
        return true;
    }
    int activations = 0;
    int deactivations = 0;
};

// Counts how often the scene reports that its object threshold was passed.
class CountingScene final : public CGfxScene2D {
public:
    bool OnObjectCountExceeded() override {
        ++exceeded;
        return true;
    }
    int exceeded = 0;
};

// An owner with a fixed world position of (10, 20, 0), so any matrix that follows it shows these
// numbers in its last row.
class MovedOwner final : public CHierarchyObject {
public:
    // The reference returned must outlive the call, hence the static; the pointer itself stays
    // empty.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo() {
        static std::shared_ptr<CClassTypeInfo> info;
        return info;
    }
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override { return StaticClassInfo(); }
    Matrix4 GetWorldMatrix() const override { return Matrix4::MakeTranslation({10, 20, 0}); }
};

// The object must be active, since an inactive one is never drawn and would be missing from the
// collected lists. The caller's pointer is the only owner.
std::shared_ptr<CountingObject> Drawn(std::uint32_t group, std::uint32_t order) {
    auto object = std::make_shared<CountingObject>();
    object->SetGroup(group);
    object->SetOrder(order);
    object->Activate();
    return object;
}

TEST(GfxObject, SortKeyKeepsGroupAndOrderApart) {
    CountingObject object;
    // A new object has group 7 and order 0, which gives 0x70000000.
    EXPECT_EQ(object.GetSortKey(), 0x70000000u);
    // 0x1FFFFFFF has 29 bits set; the top one is cut off, or it would change the group. Likewise
    // group 18 keeps only its low 4 bits and becomes 2, leaving the order alone.
    object.SetOrder((1u << 29) - 1);
    EXPECT_EQ(object.GetOrder(), (1u << 28) - 1);
    EXPECT_EQ(object.GetGroup(), 7u);
    object.SetGroup(18);
    EXPECT_EQ(object.GetGroup(), 2u);
    EXPECT_EQ(object.GetOrder(), (1u << 28) - 1);
}

TEST(GfxObject, NearlyTransparentObjectsAreDrawnOnlyInModesThatShowThem) {
    struct Case {
        float alpha;
        int blendMode;
        bool drawn;
    };
    // Only blend modes 1 and 2 look at alpha: 0.005 hides the object, while 0.01 is just enough to
    // draw it. In modes 0, 3, 4 and 7 even alpha 0 is drawn.
    const Case cases[] = {{0.005f, 1, false}, {0.005f, 2, false}, {0.01f, 1, true}, {0.01f, 2, true},
                          {0.0f, 0, true},    {0.0f, 3, true},    {0.0f, 4, true},  {0.0f, 7, true}};
    for (const Case& c : cases) {
        CountingObject object;
        object.Activate();
        object.SetColor({1, 1, 1, c.alpha});
        object.SetBlendMode(c.blendMode);
        EXPECT_EQ(object.IsDrawn(), c.drawn) << c.alpha << " mode " << c.blendMode;
        object.SetVisible(false);
        EXPECT_FALSE(object.IsDrawn());
    }
    CountingObject inactive;
    EXPECT_FALSE(inactive.IsDrawn());
}

TEST(GfxObject, ActivationHooksRunOnlyOnChange) {
    CountingObject object;
    // The return value tells whether the state changed. The refused calls must not run the hooks,
    // so each counter ends at 1.
    EXPECT_FALSE(object.Deactivate());
    EXPECT_TRUE(object.Activate());
    EXPECT_FALSE(object.Activate());
    EXPECT_TRUE(object.Deactivate());
    EXPECT_EQ(object.activations, 1);
    EXPECT_EQ(object.deactivations, 1);
}

TEST(GfxObject, WorldMatrixFollowsTheOwnerUnlessAbsolute) {
    auto owner = std::make_shared<MovedOwner>();
    CountingObject object;
    object.SetOwner(owner);
    object.SetMatrix(Matrix4::MakeScale(2, 2, 1));
    // The object's own matrix is applied first and the owner's after it: scale 2 stays in the
    // diagonal and the translation stays 10. The other order would double it to 20.
    EXPECT_EQ(object.GetWorldMatrix()(3, 0), 10.0f);
    EXPECT_EQ(object.GetWorldMatrix()(0, 0), 2.0f);
    // An absolute matrix replaces the owner's influence altogether; the later SetMatrix turns
    // following on again, which brings back the owner's 20.
    object.SetAbsoluteMatrix(Matrix4::MakeTranslation({1, 2, 0}));
    EXPECT_EQ(object.GetWorldMatrix()(3, 0), 1.0f);
    object.SetMatrix(Matrix4{});
    EXPECT_EQ(object.GetWorldMatrix()(3, 1), 20.0f);
    // The object does not keep its owner alive. Once the owner is gone, the stored identity matrix
    // is the world matrix, so y drops to 0.
    owner.reset();
    EXPECT_EQ(object.GetWorldMatrix()(3, 1), 0.0f) << "a destroyed owner leaves the stored matrix";
}

TEST(GfxObject, RegistryHoldsLiveObjects) {
    const std::size_t before = CGfxObject::RegisteredObjects().size();
    {
        // Objects register when constructed and leave when destroyed, so the inner scope alone
        // brings the count up by two and back.
        CountingObject a, b;
        EXPECT_EQ(CGfxObject::RegisteredObjects().size(), before + 2);
        EXPECT_TRUE(CGfxObject::IsRegistered(&a));
    }
    EXPECT_EQ(CGfxObject::RegisteredObjects().size(), before);
}

TEST(GfxScene, AddRemoveAndReAddKeepOrder) {
    auto scene = std::make_shared<CGfxScene2D>();
    auto other = std::make_shared<CGfxScene2D>();
    auto a = Drawn(7, 1), b = Drawn(7, 2), c = Drawn(7, 3);
    for (const auto& object : {a, b, c})
        EXPECT_TRUE(scene->AddObject(object));
    EXPECT_TRUE(scene->AddObject(a)) << "re-adding moves to the end";
    EXPECT_EQ(scene->GetObjects(), (std::vector<CGfxObject*>{b.get(), c.get(), a.get()}));
    // An object belongs to one scene at a time: adding it to another takes it out of the first and
    // moves its link.
    EXPECT_TRUE(other->AddObject(b));
    EXPECT_EQ(scene->GetObjects(), (std::vector<CGfxObject*>{c.get(), a.get()}));
    EXPECT_EQ(b->GetSceneLink(), other.get());
    // A scene refuses to remove an object that is linked to a different one.
    EXPECT_FALSE(scene->RemoveObject(b));
    EXPECT_TRUE(other->RemoveObject(b));
    EXPECT_EQ(b->GetSceneLink(), nullptr);
    // The scene lists plain pointers and owns nothing, so the object has to take itself out on
    // destruction or a dangling pointer would remain.
    c.reset();
    EXPECT_EQ(scene->GetObjects(), (std::vector<CGfxObject*>{a.get()})) << "a destroyed object unlinks itself";
    EXPECT_TRUE(scene->Clear());
    EXPECT_EQ(a->GetSceneLink(), nullptr);
    scene.reset();
    a.reset();
}

TEST(GfxScene, ThresholdGrowsByStepsOf1024) {
    auto scene = std::make_shared<CountingScene>();
    std::vector<std::shared_ptr<CountingObject>> objects;
    // The vector keeps the objects alive; otherwise each would unlink itself at once and the count
    // would never grow. 2048 objects still fit the first threshold.
    for (int i = 0; i < 2048; ++i) {
        objects.push_back(std::make_shared<CountingObject>());
        scene->AddObject(objects.back());
    }
    EXPECT_EQ(scene->exceeded, 0);
    objects.push_back(std::make_shared<CountingObject>());
    // Object 2049 passes the threshold, which grows by 1024 to 3072 and is reported once. The loop
    // below brings the total to 3073, one past it again, so the next step is 4096.
    scene->AddObject(objects.back());
    EXPECT_EQ(scene->GetObjectCountThreshold(), 3072u);
    EXPECT_EQ(scene->exceeded, 1);
    for (int i = 2049; i < 3073; ++i) {
        objects.push_back(std::make_shared<CountingObject>());
        scene->AddObject(objects.back());
    }
    EXPECT_EQ(scene->GetObjectCountThreshold(), 4096u);
    EXPECT_EQ(scene->exceeded, 2);
}

TEST(GfxScene, ChildScenesAreGatheredAndExpiredOnesErased) {
    auto root = std::make_shared<CGfxScene2D>();
    auto child = std::make_shared<CGfxScene2D>();
    auto grandchild = std::make_shared<CGfxScene2D>();
    auto doomed = std::make_shared<CGfxScene2D>();
    EXPECT_TRUE(root->AddScene(child));
    EXPECT_FALSE(root->AddScene(child)) << "already a child";
    EXPECT_TRUE(child->AddScene(grandchild));
    EXPECT_TRUE(root->AddScene(doomed));
    auto inChild = Drawn(7, 1), inGrandchild = Drawn(7, 2), inDoomed = Drawn(7, 3);
    child->AddObject(inChild);
    grandchild->AddObject(inGrandchild);
    doomed->AddObject(inDoomed);
    // The parent holds its children weakly, so this destroys the scene. Its object survives with
    // the link cleared, and gathering skips the expired entry.
    doomed.reset();
    std::vector<std::shared_ptr<IGfxScene>> gathered;
    root->GatherScenes(gathered);
    // Descendants come parent before child, at any depth; the scene that was asked is not in the
    // result.
    EXPECT_EQ(gathered, (std::vector<std::shared_ptr<IGfxScene>>{child, grandchild}));
    EXPECT_EQ(inDoomed->GetSceneLink(), nullptr);
    CGfxDrawList list;
    root->CollectObjectsRecursive(list);
    EXPECT_EQ(list.objects, (std::vector<CGfxObject*>{inChild.get(), inGrandchild.get()}));
    EXPECT_TRUE(root->RemoveScene(child));
    EXPECT_FALSE(root->RemoveScene(child));
}

TEST(GfxScene, SceneThatWouldCloseACycleIsRefused) {
    auto a = std::make_shared<CGfxScene2D>();
    auto b = std::make_shared<CGfxScene2D>();
    auto c = std::make_shared<CGfxScene2D>();
    EXPECT_FALSE(a->AddScene(a));
    EXPECT_TRUE(a->AddScene(b));
    EXPECT_TRUE(b->AddScene(c));
    // a holds b and b holds c, so c taking a or b would close a ring and the recursive gathering
    // would never end.
    EXPECT_FALSE(c->AddScene(a));
    EXPECT_FALSE(c->AddScene(b));
    std::vector<std::shared_ptr<IGfxScene>> gathered;
    a->GatherScenes(gathered);
    // Only b and c are found, so the refused calls left no entry behind.
    EXPECT_EQ(gathered.size(), 2u);
}

TEST(GfxScene, CollectHonoursTheFloorAndSortPutsGroupsInOrder) {
    auto scene = std::make_shared<CGfxScene2D>();
    auto late8 = Drawn(8, 1), late7 = Drawn(7, 10), early7 = Drawn(7, 5), low = Drawn(3, 100), hidden = Drawn(9, 1);
    hidden->SetVisible(false);
    for (const auto& object : {late8, late7, early7, low, hidden})
        scene->AddObject(object);
    // The keys are 0x70000005, 0x7000000A and 0x80000001 for the three that stay; group 3 with
    // order 100 is 0x30000064 and lies below the floor. The hidden object is dropped although its
    // key is the highest.
    CGfxDrawList floored(0x70000000u);
    scene->CollectObjects(floored);
    floored.Sort();
    EXPECT_EQ(floored.objects, (std::vector<CGfxObject*>{early7.get(), late7.get(), late8.get()}));
    CGfxDrawList all;
    // With a floor of 0 no key is too low, so visibility alone decides.
    all.Init(0);
    scene->CollectObjects(all);
    EXPECT_EQ(all.objects.size(), 4u) << "only the hidden object is left out";
}

} // namespace
} // namespace Velto
