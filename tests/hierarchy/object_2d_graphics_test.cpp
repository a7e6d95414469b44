// The graphics objects of 2D objects: creation, scenes, draw order, the
// state passed on to them, and flights.
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/object_2d_flight.h"
#include "hierarchy_test_support.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "support/gfx_doubles.h"
#include "support/scene_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Logs the events it fires, its scene changes, its layer updates and its flight hook.
class CLoggingGfx2D : public CHierarchyObject2D {
public:
    // The two class info functions are only declared here; VELTO_RTTI_CLASS below the class goes
    // with them.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Logs before passing the event on, so an event that sets off another one stands ahead of it
    // in the log.
    int FireTrigger(const std::string& name) override {
        log.push_back(name);
        return CHierarchyObject2D::FireTrigger(name);
    }
    // Shares the log with the events; the "scene " prefix keeps these entries apart, and Events
    // drops them.
    void SetScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse) override {
        log.push_back("scene " + GetName());
        CHierarchyObject2D::SetScene(scene, recurse);
    }
    // Keeps the flag of each call in order, so a test can tell a pass that changed the number from
    // one that kept it.
    void UpdateGfxLayer(bool changed) override {
        layerChanges.push_back(changed);
        CHierarchyObject2D::UpdateGfxLayer(changed);
    }
    // Logs first and runs the callback afterwards: a callback that starts a new flight or deletes
    // the object still finds the finish recorded.
    void OnFlightFinishedHook() override {
        log.push_back("hook");
        if (onFinished)
            onFinished(*this);
    }

    std::vector<std::string> log;
    std::vector<bool> layerChanges;
    std::function<void(CLoggingGfx2D&)> onFinished;
};
// The registered name is not the C++ name. Objects are made by the quoted one, which is what
// Make2D passes.
VELTO_RTTI_CLASS(CLoggingGfx2D, CHierarchyObject2D, "CTestLoggingGfx2D", 4);

namespace {

// Reduces the log to flight events and the hook, in the order they came, so scene entries and
// other triggers do not disturb the comparisons.
std::vector<std::string> Events(const CLoggingGfx2D& object) {
    std::vector<std::string> events;
    for (const std::string& entry : object.log) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (entry.rfind("OnFlight", 0) == 0 || entry == "hook")
            events.push_back(entry);
    }
    return events;
}

::testing::AssertionResult At(const vec2& actual, const vec2& expected) {
    // Written as two "within tolerance" tests, so a NaN coordinate fails instead of slipping
    // through.
    if (std::fabs(actual.x - expected.x) <= 1e-4f && std::fabs(actual.y - expected.y) <= 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x
                                         << ", " << expected.y << ")";
}

class Object2DGraphicsTest : public HierarchyFixture {
protected:
    // The cast gives an empty pointer when the object made is of another class, so a test can
    // assert on the result.
    std::shared_ptr<CLoggingGfx2D> Make2D(const std::string& name,
                                          const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<CLoggingGfx2D>(Make(name, parent, "CTestLoggingGfx2D"));
    }
    // A scene with a graphics scene; its 2D objects pick the graphics scene up when attached.
    std::shared_ptr<CSceneStandIn> MakeScene(const std::string& name) {
        // The static cast is unchecked and relies on the class name passed to Make.
        auto scene = std::static_pointer_cast<CSceneStandIn>(Make(name, nullptr, "CSceneStandIn"));
        // Has to be set before a child is made under the scene, or the child would find no
        // graphics scene to pick up.
        scene->gfxScene = std::make_shared<RecordingGfxScene>();
        return scene;
    }
    static RecordingGfxScene& GfxOf(const CSceneStandIn& scene) {
        // Valid for scenes from MakeScene, whose graphics scene is a RecordingGfxScene; the
        // pointer must not be empty.
        return static_cast<RecordingGfxScene&>(*scene.gfxScene);
    }

    // Declared ahead of the installation, which is built from it. Members are destroyed in reverse
    // order, so the installation goes before the fixture's pointer to the renderer.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installation{renderer};
};

TEST_F(Object2DGraphicsTest, CreatedGraphicsObjectsAreListedOwnedGroupedAndInTheScene) {
    const auto scene = MakeScene("Scene");
    const auto object = Make2D("Door", scene);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetGfxScene(), scene->gfxScene) << "attached under the scene";

    struct Case {
        std::int32_t kind;
        const char* made;
    };
    // Kinds 0 to 3 are the whole accepted range: the neighbours 4 and -1 are tried below and give
    // an empty pointer without adding to the list.
    const Case cases[] = {{0, "image"}, {1, "text"}, {2, "custom"}, {3, "particle emitter"}};
    for (const Case& each : cases) {
        const std::shared_ptr<IGfxObject2D> made = object->CreateGfxObject(each.kind);
        ASSERT_TRUE(made) << each.kind;
        RecordingGfxObject* recorded = Recorded(made);
        EXPECT_EQ(recorded->kind, each.made);
        EXPECT_EQ(object->GetGfxObjects().back(), made);
        EXPECT_EQ(recorded->owner.lock(), object);
        // The group is handed on by the object at creation; 7 is what it hands on here, where no
        // test step has set another.
        EXPECT_EQ(recorded->group, 7);
        EXPECT_TRUE(GfxOf(*scene).Holds(made));
        EXPECT_FALSE(recorded->active) << "the hierarchy is not active";
    }
    EXPECT_EQ(object->CreateGfxObject(4), nullptr);
    EXPECT_EQ(object->CreateGfxObject(-1), nullptr);
    EXPECT_EQ(object->GetGfxObjects().size(), 4u);

    // Made by creators of their own, yet they join the same list: four from the loop and these two
    // make six.
    const std::shared_ptr<IGfxObject2D> others[] = {object->CreateAnimatedCustom2D(), object->CreateWideImage2D()};
    EXPECT_EQ(Recorded(others[0])->kind, "animated custom");
    EXPECT_EQ(Recorded(others[1])->kind, "wide image");
    EXPECT_EQ(object->GetGfxObjects().size(), 6u);
}

TEST_F(Object2DGraphicsTest, CreatorsAnswerEmptyWithoutRendererOrEngineCore) {
    const auto object = Make2D("Door");
    // Each dependency is taken away alone, and the renderer is put back before the engine core
    // goes, so each failure has one cause.
    SetGfxRenderer(nullptr);
    EXPECT_EQ(object->CreateImage2D(), nullptr);
    SetGfxRenderer(renderer);
    SetEngineCore(nullptr);
    EXPECT_EQ(object->CreateGfxObject(0), nullptr);
    SetEngineCore(&core);
    // A refused creation must not leave an empty entry behind, since the passes walk this list.
    EXPECT_TRUE(object->GetGfxObjects().empty());
    EXPECT_TRUE(renderer->made.empty());
}

// Covers both ways to become active: an object made earlier is switched by Activate, one made
// later takes the state at creation.
TEST_F(Object2DGraphicsTest, ActivationFollowsTheHierarchy) {
    const auto object = Make2D("Door");
    const auto before = object->CreateImage2D();
    hierarchy->Activate();
    EXPECT_TRUE(Recorded(before)->active);
    const auto during = object->CreateText2D();
    EXPECT_TRUE(Recorded(during)->active) << "made in an active hierarchy";
    hierarchy->Deactivate();
    EXPECT_FALSE(Recorded(before)->active);
    EXPECT_FALSE(Recorded(during)->active);
}

TEST_F(Object2DGraphicsTest, RenderNumbersObjectsThenTheirGraphicsObjectsInTreeOrder) {
    const auto first = Make2D("First");
    // Inner hangs below a plain object, so the numbering has to pass through a level that is not
    // 2D and gives it no number.
    const auto inner = Make2D("Inner", Make("Plain", first));
    const auto second = Make2D("Second");
    const auto firstImage = first->CreateImage2D();
    const auto innerImage = inner->CreateImage2D();
    const auto secondImage = second->CreateImage2D();
    const auto secondText = second->CreateText2D();

    // The second pass must give the same numbers as the first: the counter starts again at 1 for
    // each Render instead of running on to 8.
    for (int pass = 0; pass < 2; ++pass) {
        renderer->calls.clear();
        hierarchy->Render();
        // The counter is reset first and the renderer's Update comes last, after the tree has been
        // numbered.
        EXPECT_EQ(renderer->calls, (std::vector<std::string>{"SetNextId 1", "Update"}));
        // Each object takes a number and its graphics objects take the next ones: First 1 and its
        // image 2, Inner 3 and 4, Second 5, then its image 6 and text 7.
        EXPECT_EQ(std::vector<int>({first->GetLayer(), Recorded(firstImage)->order, inner->GetLayer(),
                                    Recorded(innerImage)->order, second->GetLayer(), Recorded(secondImage)->order,
                                    Recorded(secondText)->order}),
                  std::vector<int>({1, 2, 3, 4, 5, 6, 7}))
            << "pass " << pass;
    }
    EXPECT_EQ(first->layerChanges, (std::vector<bool>{true, false})) << "the second pass kept the number";
}

TEST_F(Object2DGraphicsTest, SetLayerRenumbersTheGraphicsObjectsFromTheCounter) {
    const auto object = Make2D("Door");
    const auto image = object->CreateImage2D();
    // A value far from the layer shows where the numbers come from: the image must get 50 from the
    // counter, not 11 from the layer.
    renderer->nextId = 50;
    object->SetLayer(10);
    EXPECT_EQ(object->GetLayer(), 10);
    EXPECT_EQ(Recorded(image)->order, 50);
    // Had the repeated call renumbered the image, the counter would now stand at 52.
    object->SetLayer(10);
    EXPECT_EQ(renderer->nextId, 51) << "an unchanged number takes nothing";
}

TEST_F(Object2DGraphicsTest, SetSceneMovesTheGraphicsObjectsAndStopsAtTheSceneHeld) {
    const auto scene = MakeScene("Scene");
    const auto parent = Make2D("Parent", scene);
    const auto child = Make2D("Child", parent);
    const auto image = parent->CreateImage2D();
    const auto childImage = child->CreateImage2D();
    // Making and attaching the objects may already have logged entries; from here the logs show
    // just the calls below.
    parent->log.clear();
    child->log.clear();

    // The early stop holds even with recursion asked for, so this call cannot be used to bring a
    // child with a different scene back into line.
    parent->SetScene(scene->gfxScene, true);
    EXPECT_TRUE(child->log.empty()) << "the scene held already: the children are not visited";

    const auto other = std::make_shared<RecordingGfxScene>();
    parent->SetScene(other, true);
    EXPECT_EQ(child->log, (std::vector<std::string>{"scene Child"}));
    EXPECT_TRUE(other->Holds(image));
    EXPECT_TRUE(other->Holds(childImage));
    // Moving means leaving the old scene as well as entering the new one; an object held by both
    // would be drawn twice.
    EXPECT_TRUE(GfxOf(*scene).objects.empty());
    EXPECT_EQ(child->GetGfxScene(), other);

    // An empty scene takes the parent's image out of the scene it was in. Without recursion the
    // child's image stays there.
    parent->SetScene(nullptr, false);
    EXPECT_FALSE(other->Holds(image));
    EXPECT_TRUE(other->Holds(childImage)) << "no recursion";
}

TEST_F(Object2DGraphicsTest, MovingIntoAnotherSceneTakesTheSubtreesGraphicsObjectsAlong) {
    const auto from = MakeScene("From");
    const auto to = MakeScene("To");
    const auto object = Make2D("Door", from);
    // Handle sits under a plain object, so the scene change must travel through a level without
    // graphics. The braces make an initializer_list, which keeps both pointers held as long as the
    // variable lives.
    const auto images = {object->CreateImage2D(), Make2D("Handle", Make("Plain", object))->CreateImage2D()};
    ASSERT_TRUE(hierarchy->ReparentObject(object, to, false));
    for (const auto& image : images) {
        EXPECT_TRUE(GfxOf(*to).Holds(image));
        EXPECT_FALSE(GfxOf(*from).Holds(image));
    }
    ASSERT_TRUE(hierarchy->ReparentObject(object, hierarchy->GetRoot(), false));
    EXPECT_EQ(object->GetGfxScene(), to->gfxScene) << "outside every scene the link stays";
}

// Separates leaving the object's list from leaving the scene: the first happens at once, the
// second waits here until nobody holds the graphics object.
TEST_F(Object2DGraphicsTest, DestroyingGraphicsObjects) {
    const auto scene = MakeScene("Scene");
    const auto object = Make2D("Door", scene);
    const auto image = object->CreateImage2D();
    object->CreateText2D();
    const auto stranger = std::make_shared<RecordingGfxObject>("image");

    // An object that is not listed must leave the list as it was, not cost it some other entry.
    object->DestroyGfxObject(stranger);
    EXPECT_EQ(object->GetGfxObjects().size(), 2u) << "not in the list";
    object->DestroyGfxObject(image);
    EXPECT_EQ(object->GetGfxObjects().size(), 1u);
    EXPECT_TRUE(GfxOf(*scene).Holds(image)) << "still held here";

    object->CreateImage2D();
    // The text and the second image are held by nobody else and vanish from the scene; the first
    // image is still held by the test and remains.
    object->DestroyAllGfxObjects();
    EXPECT_TRUE(object->GetGfxObjects().empty());
    EXPECT_TRUE(GfxOf(*scene).objects.size() == 1 && GfxOf(*scene).Holds(image)) << "only the one held outside";
    EXPECT_EQ(object->GetGfxScene(), nullptr) << "the link is forgotten";
}

TEST_F(Object2DGraphicsTest, PassesReachExactlyTheListedGraphicsObjectsWhateverTheListWentThrough) {
    const auto object = Make2D("Door");
    // Every object ever made stays alive here, so a pass reaching one no longer listed shows.
    std::vector<std::shared_ptr<IGfxObject2D>> made;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps run in order on one object and build on each other. Indices into made count all
    // objects ever made, including those already destroyed, so inserting a step shifts the later
    // ones.
    const Step steps[] = {
        {"first made", [&] { made.push_back(object->CreateImage2D()); }},
        {"the only one destroyed", [&] { object->DestroyGfxObject(made[0]); }},
        {"made again", [&] { made.push_back(object->CreateText2D()); }},
        {"second made", [&] { made.push_back(object->CreateCustom2D()); }},
        {"first of two destroyed", [&] { object->DestroyGfxObject(made[1]); }},
        {"last destroyed", [&] { object->DestroyGfxObject(made[2]); }},
        {"a stranger destroyed", [&] { object->DestroyGfxObject(std::make_shared<RecordingGfxObject>("image")); }},
        {"one made", [&] { made.push_back(object->CreateImage2D()); }},
        {"all destroyed", [&] { object->DestroyAllGfxObjects(); }},
        {"two made after", [&] {
             made.push_back(object->CreateImage2D());
             made.push_back(object->CreateImage2D());
         }},
        {"one of two left", [&] { object->DestroyGfxObject(made.back()); }},
        {"four more made", [&] {
             for (int count = 0; count < 4; ++count)
                 made.push_back(object->CreateImage2D());
         }},
        // Taken out together, as the maze's wall images are: the rest keep their order.
        {"the second and fourth of five taken together with a stranger", [&] {
             const auto stranger = std::make_shared<RecordingGfxObject>("image");
             // Ten objects exist by now and the list holds those at 4, 6, 7, 8 and 9, so first is
             // 6. Taking 8 and 6 leaves 4, 7 and 9.
             const std::size_t first = made.size() - 4;
             // The pointers are given out of list order and with an unknown one between them, so
             // the removal may not rely on sorted or known input.
             object->RemoveGfxObjects({made[first + 2].get(), stranger.get(), made[first].get()});
         }},
        {"all but the last taken together", [&] {
             // Most of these left the list in earlier steps. They are still valid pointers because
             // made holds them, and they have to be ignored.
             std::vector<const IGfxObject2D*> taken;
             // Adding one to the index, not subtracting one from the size, avoids unsigned
             // wrap-around if made were empty.
             for (std::size_t index = 0; index + 1 < made.size(); ++index)
                 taken.push_back(made[index].get());
             object->RemoveGfxObjects(taken);
         }},
        {"the last one taken alone", [&] { object->RemoveGfxObjects({made.back().get()}); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Counted after the change and before the passes, so the difference below belongs to this
        // step's single frame.
        std::vector<int> updatesBefore;
        for (const auto& each : made)
            updatesBefore.push_back(Recorded(each)->updates);
        // One update and one render per step: the first raises the update counts, the second gives
        // out the draw order.
        hierarchy->Update(0.5f);
        hierarchy->Render();
        const auto& listed = object->GetGfxObjects();
        // The graphics objects follow directly on the object's own number, so with layer 1 the
        // first one is expected at 2.
        std::int32_t order = object->GetLayer();
        for (std::size_t index = 0; index < made.size(); ++index) {
            const bool isListed = std::find(listed.begin(), listed.end(), made[index]) != listed.end();
            // Both directions matter: a listed object must be reached exactly once, and one that
            // left the list not at all, even though it is still alive.
            EXPECT_EQ(Recorded(made[index])->updates - updatesBefore[index], isListed ? 1 : 0)
                << step.name << ", object " << index;
        }
        for (const auto& each : listed)
            EXPECT_EQ(Recorded(each)->order, ++order) << step.name << ": numbered in list order";
    }
}

TEST_F(Object2DGraphicsTest, ClearingTheHierarchyOnlyEmptiesTheLists) {
    const auto scene = MakeScene("Scene");
    const auto object = Make2D("Door", scene);
    const auto image = object->CreateImage2D();
    // Held separately so that it can still be examined after Clear, whatever becomes of the scene
    // object.
    const std::shared_ptr<RecordingGfxScene> gfx = std::static_pointer_cast<RecordingGfxScene>(scene->gfxScene);
    hierarchy->Clear();
    EXPECT_TRUE(object->GetGfxObjects().empty());
    // Clear empties the lists without asking the graphics scene to remove anything, unlike
    // DeleteObject in the next test.
    EXPECT_EQ(gfx->removals, 0);
    EXPECT_TRUE(gfx->Holds(image));
}

TEST_F(Object2DGraphicsTest, DeletingAnObjectTakesItsGraphicsObjectsOutOfTheScene) {
    const auto scene = MakeScene("Scene");
    const auto object = Make2D("Door", scene);
    object->CreateImage2D();
    Make2D("Handle", object)->CreateImage2D();
    ASSERT_EQ(GfxOf(*scene).objects.size(), 2u);
    // The test still holds object, so its image must leave the scene through the deletion itself
    // and not through the object's destruction.
    hierarchy->DeleteObject(object);
    EXPECT_TRUE(GfxOf(*scene).objects.empty());
}

// The plain object between Parent and Child is not a 2D object; hiding and showing must pass
// through it, down to the leaf two 2D levels below.
TEST_F(Object2DGraphicsTest, HideAndShowReachEveryDescendantGraphicsObject) {
    const auto parent = Make2D("Parent");
    const auto child = Make2D("Child", Make("Plain", parent));
    const auto images = {parent->CreateImage2D(), child->CreateImage2D(), Make2D("Leaf", child)->CreateImage2D()};
    parent->Hide();
    for (const auto& image : images)
        EXPECT_FALSE(Recorded(image)->visible);
    parent->ShowNow();
    for (const auto& image : images)
        EXPECT_TRUE(Recorded(image)->visible);
}

TEST_F(Object2DGraphicsTest, ColourIsPushedOnlyWhenItChanged) {
    const auto object = Make2D("Door");
    const auto image = object->CreateImage2D();
    hierarchy->Render();
    // Taken after a first render, so pushes made at creation or in that pass do not count.
    const int pushes = Recorded(image)->colorCalls;
    EXPECT_EQ(Recorded(image)->tint.a, 1.0f);
    object->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    hierarchy->Render();
    EXPECT_EQ(Recorded(image)->tint.g, 0.0f);
    EXPECT_EQ(Recorded(image)->tint.a, 0.5f);
    hierarchy->Render();
    // Two renders followed the colour change but one push is allowed: the first passes the new
    // colour on, the second finds nothing new.
    EXPECT_EQ(Recorded(image)->colorCalls, pushes + 1);
}

TEST_F(Object2DGraphicsTest, DrawGroupInTheSubtreeAndFrameTime) {
    const auto parent = Make2D("Parent");
    const auto plain = Make("Plain", parent);
    const auto child = Make2D("Child", plain);
    const auto images = {parent->CreateImage2D(), child->CreateCustom2D()};
    // Changes the group of the graphics objects that exist and also the value kept in each 2D
    // object below, from which later ones are made.
    parent->SetGfxParamInSubtree(3);
    for (const auto& image : images)
        EXPECT_EQ(Recorded(image)->group, 3);
    EXPECT_EQ(child->GetGfxParam(), 3);
    EXPECT_EQ(Recorded(child->CreateImage2D())->group, 3) << "new objects take the object's group";

    hierarchy->Update(0.25f);
    // An exact comparison works because 0.25 has an exact float form and must arrive unscaled.
    for (const auto& image : images)
        EXPECT_EQ(Recorded(image)->updatedSeconds, 0.25f);
}

TEST_F(Object2DGraphicsTest, FlightsStartOnlyWithAPositiveDuration) {
    struct Case {
        const char* label;
        vec2 to;
        // Read according to kind: a time for kind 0, a speed for kind 1.
        float value;
        std::int32_t kind;
        bool starts;
        float duration;
    };
    // For the fixed speed the path from (0, 0) to (300, 400) is 500 long, and at 100 per second
    // that takes 5 seconds. With a zero speed or a zero path no positive duration comes out, so
    // the flight is refused.
    const Case cases[] = {
        {"zero time", {100, 0}, 0.0f, 0, false, 0.0f},
        {"negative time", {100, 0}, -1.0f, 0, false, 0.0f},
        {"zero speed", {300, 400}, 0.0f, 1, false, 0.0f},
        {"speed to the same point", {0, 0}, 10.0f, 1, false, 0.0f},
        {"unknown kind", {100, 0}, 1.0f, 2, false, 0.0f},
        {"fixed time", {100, 0}, 2.0f, 0, true, 2.0f},
        {"fixed speed", {300, 400}, 100.0f, 1, true, 5.0f},
    };
    for (const Case& each : cases) {
        const auto object = Make2D(each.label);
        EXPECT_EQ(object->FlyTo({0, 0}, each.to, each.value, false, each.kind), each.starts) << each.label;
        // A refused start must also leave no flight object behind, or the object would count as
        // animating.
        EXPECT_EQ(object->GetFlight() != nullptr, each.starts) << each.label;
        EXPECT_EQ(object->IsAnimating(), each.starts) << each.label;
        if (each.starts) {
            EXPECT_FLOAT_EQ(object->GetFlight()->GetTotalDuration(), each.duration) << each.label;
        }
        EXPECT_TRUE(At(object->GetPosition(), {0, 0})) << each.label << ": nothing moves at the start";
    }
}

TEST_F(Object2DGraphicsTest, StraightFlightMovesThenLandsExactlyOnTheTarget) {
    const auto object = Make2D("Bird");
    ASSERT_TRUE(object->FlyTo({0, 0}, {100, 0}, 2.0f, false, 0));
    // Two updates of 0.5 give 1 of 2 seconds, half of the way, with one update event each.
    hierarchy->Update(0.5f);
    hierarchy->Update(0.5f);
    EXPECT_TRUE(At(object->GetPosition(), {50, 0}));
    EXPECT_FLOAT_EQ(object->GetFlight()->GetElapsed(), 1.0f);
    EXPECT_EQ(Events(*object), (std::vector<std::string>{"OnFlightUpdate", "OnFlightUpdate"}));
    object->log.clear();
    // Elapsed time would be 2.5 of 2 seconds. The position is set to the target instead of
    // overshooting to 125, hence the exact comparisons, and the finishing update fires no
    // OnFlightUpdate.
    hierarchy->Update(1.5f);
    EXPECT_EQ(object->GetPosition().x, 100.0f);
    EXPECT_EQ(object->GetPosition().y, 0.0f);
    EXPECT_EQ(Events(*object), (std::vector<std::string>{"OnFlightFinished", "hook"}));
    EXPECT_EQ(object->GetFlight(), nullptr) << "dropped in the update that finished it";
    hierarchy->Update(1.0f);
    EXPECT_EQ(Events(*object).size(), 2u);
}

TEST_F(Object2DGraphicsTest, AbsoluteFlightInsideAMovedParent) {
    const auto parent = Make2D("Parent");
    parent->SetPosition({10, 10});
    const auto object = Make2D("Bird", parent);
    // The end points are absolute here. Halfway is (50, 50) absolute, and with the parent at (10,
    // 10) the local position has to be (40, 40).
    ASSERT_TRUE(object->FlyTo({0, 0}, {100, 100}, 1.0f, true, 0));
    hierarchy->Update(0.5f);
    EXPECT_TRUE(At(object->GetPositionAbsolute(), {50, 50}));
    EXPECT_TRUE(At(object->GetPosition(), {40, 40}));
}

TEST_F(Object2DGraphicsTest, StoppingAFlightCompletesItOnce) {
    const auto object = Make2D("Bird");
    ASSERT_TRUE(object->FlyTo({0, 0}, {100, 0}, 2.0f, false, 0));
    hierarchy->Update(0.5f);
    object->log.clear();
    // Stopping means completing: the object jumps to the target and the finish events fire, but no
    // update event.
    object->StopAnimations();
    EXPECT_TRUE(At(object->GetPosition(), {100, 0}));
    EXPECT_EQ(Events(*object), (std::vector<std::string>{"OnFlightFinished", "hook"}));
    EXPECT_FALSE(object->IsAnimating());
    // With the flight gone, both calls must do nothing, so the event count stays at two.
    object->StopAnimations();
    object->CancelFlight();
    EXPECT_EQ(Events(*object).size(), 2u);

    ASSERT_TRUE(object->FlyTo({0, 0}, {0, 80}, 3.0f, false, 0));
    object->log.clear();
    // Finishing through the hierarchy takes the same path as stopping the object itself: the
    // target is reached and the events fire once.
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_TRUE(At(object->GetPosition(), {0, 80}));
    EXPECT_EQ(Events(*object), (std::vector<std::string>{"OnFlightFinished", "hook"}));
}

TEST_F(Object2DGraphicsTest, ANewFlightReplacesTheOldOneUnfinished) {
    const auto object = Make2D("Bird");
    ASSERT_TRUE(object->FlyTo({0, 0}, {100, 0}, 2.0f, false, 0));
    hierarchy->Update(1.0f);
    object->log.clear();
    auto custom = std::make_shared<CObject2DFlight>();
    // The old flight had covered half of its way. Replacing it neither lands it nor jumps to the
    // new start, so the object waits at (50, 0) for the next update.
    ASSERT_TRUE(object->FlyTo({0, 0}, {0, 10}, 1.0f, false, 0, custom));
    EXPECT_EQ(object->GetFlight(), custom);
    EXPECT_TRUE(Events(*object).empty()) << "the replaced flight fires nothing";
    EXPECT_TRUE(At(object->GetPosition(), {50, 0}));
}

TEST_F(Object2DGraphicsTest, AFlightStartedWhenOneFinishesIsKept) {
    const auto object = Make2D("Bird");
    int legs = 0;
    // The counter lets just the first finish start another flight; without it each finish would
    // start one more.
    object->onFinished = [&legs](CLoggingGfx2D& self) {
        if (++legs == 1)
            self.FlyTo(self.GetPosition(), {100, 100}, 1.0f, false, 0);
    };
    ASSERT_TRUE(object->FlyTo({0, 0}, {100, 0}, 1.0f, false, 0));
    // The first leg ends inside this update and its hook starts the second. Dropping the finished
    // flight afterwards must not drop the new one.
    hierarchy->Update(1.0f);
    ASSERT_TRUE(object->IsFlightActive()) << "the second leg flies";
    // Half a second into the leg from (100, 0) to (100, 100), which shows that the second leg
    // began at its start and lost no time.
    hierarchy->Update(0.5f);
    EXPECT_TRUE(At(object->GetPosition(), {100, 50}));

    ASSERT_TRUE(object->FlyTo({0, 0}, {10, 0}, 1.0f, false, 0));
    // Arms the callback again, so the cancel below lands at (10, 0) and starts a flight from
    // there.
    legs = 0;
    object->CancelFlight();
    EXPECT_TRUE(object->IsFlightActive()) << "cancelling keeps the flight its finish started";

    // One flight object flown again from its own finish, as an object that keeps its flight does.
    const auto kept = std::make_shared<CObject2DFlight>();
    // The restarted flight is the same object as the finished one, so comparing pointers before
    // and after the hook cannot tell them apart; whether it is running can.
    object->onFinished = [&legs, &kept](CLoggingGfx2D& self) {
        if (++legs == 1)
            self.FlyTo(self.GetPosition(), {0, 0}, 1.0f, false, 0, kept);
    };
    ASSERT_TRUE(object->FlyTo({0, 0}, {40, 0}, 1.0f, false, 0, kept));
    legs = 0;
    object->StopAnimations();
    EXPECT_EQ(legs, 1);
    ASSERT_TRUE(object->IsFlightActive()) << "the same flight started again is kept";
    EXPECT_EQ(object->GetFlight(), kept);
    // The flight landed at (40, 0) and now goes back to (0, 0), so half a second brings it to (20,
    // 0).
    hierarchy->Update(0.5f);
    EXPECT_TRUE(At(object->GetPosition(), {20, 0}));
}

// A flight keeps the object it moves between starts: flown by one object again, by another, or
// after its object was deleted, each leg moves and finishes the object that flew it last.
TEST_F(Object2DGraphicsTest, AKeptFlightMovesTheObjectThatFlewItLast) {
    const auto kept = std::make_shared<CObject2DFlight>();
    std::shared_ptr<CLoggingGfx2D> first = Make2D("First");
    const auto second = Make2D("Second");
    struct Leg {
        const char* label;
        bool byFirst;
        vec2 to;
    };
    // The order covers the same object twice in a row and changes in both directions, so a flight
    // still tied to an earlier object moves the wrong one in some leg.
    const Leg legs[] = {
        {"the first object", true, {40, 0}},      {"the first object again", true, {40, 80}},
        {"the second object", false, {10, 10}},   {"back to the first", true, {0, 0}},
        {"the second object again", false, {5, 5}}, {"the first object at last", true, {7, 7}},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.label);
        CLoggingGfx2D& flier = leg.byFirst ? *first : *second;
        CLoggingGfx2D& other = leg.byFirst ? *second : *first;
        // Each leg starts where the flier last landed. The second one goes from (40, 0) to (40,
        // 80) and is expected at (40, 40) halfway.
        const vec2 from = flier.GetPosition(), otherAt = other.GetPosition();
        flier.log.clear();
        other.log.clear();
        ASSERT_TRUE(flier.FlyTo(from, leg.to, 1.0f, false, 0, kept));
        hierarchy->Update(0.5f);
        EXPECT_TRUE(At(flier.GetPosition(), {(from.x + leg.to.x) * 0.5f, (from.y + leg.to.y) * 0.5f}));
        // Ends the leg before the next one begins, so here the flight changes hands while it is
        // not running.
        flier.StopAnimations();
        EXPECT_TRUE(At(flier.GetPosition(), leg.to));
        EXPECT_EQ(Events(flier), (std::vector<std::string>{"OnFlightUpdate", "OnFlightFinished", "hook"}));
        EXPECT_TRUE(At(other.GetPosition(), otherAt)) << "the other object stays";
        EXPECT_TRUE(Events(other).empty());
    }
    // The object it moved is gone: the next object to fly it is moved.
    ASSERT_TRUE(first->FlyTo(first->GetPosition(), {90, 90}, 1.0f, false, 0, kept));
    // The flight is still under way when its object is deleted, and the reset gives up the test's
    // own pointer to that object too.
    hierarchy->DeleteObject(first);
    first.reset();
    second->log.clear();
    ASSERT_TRUE(second->FlyTo({0, 0}, {60, 20}, 1.0f, false, 0, kept));
    // No update ran in between, so the finish events come without an OnFlightUpdate.
    second->StopAnimations();
    EXPECT_TRUE(At(second->GetPosition(), {60, 20}));
    EXPECT_EQ(Events(*second), (std::vector<std::string>{"OnFlightFinished", "hook"}));
}

// Cancelling finishes the flight where the flight moves: on the cancelled object, on the object
// that took the flight over (the former holder's cancel moves that one), and on an object its
// own hook deletes while the caller holds it, which lands and reports once.
TEST_F(Object2DGraphicsTest, CancellingFinishesTheObjectTheFlightMoves) {
    struct Case {
        const char* label;
        bool takenOver;
        bool deletedByHook;
    };
    const Case cases[] = {
        {"its own flight", false, false},
        {"a flight another object took over", true, false},
        {"its own flight, the hook deleting it", false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        const auto kept = std::make_shared<CObject2DFlight>();
        const auto holder = Make2D("Holder");
        const auto other = Make2D("Other");
        ASSERT_TRUE(holder->FlyTo({0, 0}, {30, 0}, 1.0f, false, 0, kept));
        // Taken over in mid-flight: from here holder and other both refer to the same flight,
        // while it moves other.
        if (each.takenOver)
            ASSERT_TRUE(other->FlyTo({0, 0}, {0, 70}, 1.0f, false, 0, kept));
        // Both choices are pointers of the same type that outlive the reference, so no copy is
        // made.
        const auto& mover = each.takenOver ? other : holder;
        const vec2 end = each.takenOver ? vec2{0, 70} : vec2{30, 0};
        // Starts as true, so the check at the end also fails if the hook did not run at all.
        bool stillListed = true;
        if (each.deletedByHook)
            mover->onFinished = [this, &stillListed](CLoggingGfx2D& self) {
                // The object is deleted while its own finish is still being processed; the
                // pointers held in this loop keep it alive until the cancel returns.
                hierarchy->DeleteObject(self.GetSelf());
                stillListed = self.IsInHierarchy();
            };
        holder->log.clear();
        other->log.clear();
        // Called on the holder in all three cases, even where another object is the one that has
        // to land.
        holder->CancelFlight();
        EXPECT_TRUE(At(mover->GetPosition(), end));
        EXPECT_EQ(Events(*mover), (std::vector<std::string>{"OnFlightFinished", "hook"}));
        EXPECT_FALSE(kept->IsRunning());
        EXPECT_EQ(holder->GetFlight(), nullptr) << "the finished flight is dropped";
        if (each.takenOver) {
            EXPECT_TRUE(Events(*holder).empty()) << "the holder is not moved";
            EXPECT_TRUE(At(holder->GetPosition(), {0, 0}));
        }
        if (each.deletedByHook)
            EXPECT_FALSE(stillListed) << "deleted inside its hook";
        // The holder has no flight any more, so a second cancel must neither move the mover nor
        // fire its events again.
        holder->CancelFlight();
        EXPECT_EQ(Events(*mover).size(), 2u) << "reported once";
    }
}

} // namespace
} // namespace Velto::Test
