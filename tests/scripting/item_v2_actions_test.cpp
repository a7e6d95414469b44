// The actions of the second item system, the interactive hidden-object scenes, the classic
// hidden-object instances and the counter action, over recording stand-ins of those classes: where
// a new instance goes and when it is flown in or disposed of, which owner redefines, when a
// drop cancels the pointer input, when a scene starts or finishes, which instances a reset
// reaches, and each class's registered and saved form.
#include "hierarchy/hierarchy_object_2d.h"
#include "input/gesture_event_info.h"
#include "scripting/hud_actions.h"
#include "scripting/item_v2_actions.h"
#include "script_targets_fixture.h"
#include "support/action_surface.h"
#include "support/fake_input.h"
#include "support/input_doubles.h"
#include "support/input_road.h"
#include "support/item_v2_target_doubles.h"
#include "support/stand_in_class.h"

#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// Runs each action against doubles that write down the calls they receive, then compares those
// lists, the disposal log and what is left in the hierarchy. Most tests are tables whose rows each
// build their own objects. The held instance, the default inventories, the disposal log and the
// list of loaded instances are reached through functions and not through the hierarchy, so loops
// that fill them must also empty them between rows. A derived fixture replaces the hand-filled
// gesture list with real mouse events.
class ItemV2ActionsTest : public ScriptTargetsFixture {
protected:
    void SetUp() override {
        // The doubles' classes are registered first, so they are already known when the base
        // fixture sets itself up.
        RegisterItemV2TargetDoubles();
        ScriptTargetsFixture::SetUp();
    }

    // The kind decides which default inventory a new instance falls to: the rows below expect 0 to
    // reach the plain one and 1 the scene one.
    std::shared_ptr<CItemV2DefDouble> MakeDefinition(const std::string& name, std::int32_t kind = 0) {
        auto definition = Make<CItemV2DefDouble>(name);
        definition->kind = kind;
        return definition;
    }
    // Only the definition is linked. Tests that need an owner or a widget for the instance add it
    // themselves.
    std::shared_ptr<CItemV2InstanceDouble> MakeInstance(const std::string& name,
                                                        const std::shared_ptr<CHierarchyObject>& definition) {
        auto instance = Make<CItemV2InstanceDouble>(name);
        instance->definition = definition;
        return instance;
    }
    // Instances of the class named, found among the hierarchy's objects.
    Names InstancesNamed() {
        Names names;
        // The pointer declared in the loop condition is also its end test: an empty Current stops
        // the walk. Reading the tree instead of a log shows which instances still exist, in tree
        // order.
        for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); auto each = walk.Current(); walk.Next())
            if (dynamic_cast<CItemV2InstanceDouble*>(each.get()) != nullptr)
                names.push_back(each->GetName());
        return names;
    }

    // Built with the fixture and destroyed with it, so it is in place before SetUp. The tests
    // reach its state through static functions such as Held and Loaded.
    ItemV2Services services;
};

// The rows tell two kinds of failure apart. With the limit reached or no receiver, nothing is
// offered or disposed of. With a refusal, Key_1 was made and offered, so it must appear in the
// disposal log and be gone from the tree.
TEST_F(ItemV2ActionsTest, ANewInstanceGoesToTheOwnerTheInventoryOrTheDefaultInventory) {
    for (const char* standIn : {"CItemV2Def", "CItemV2Instance", "CItemV2Inventory", "CItemV2Owner"})
        ExpectStandIn(standIn);
    enum class Receiver { kNone, kOwner, kInventory, kPlainWidget };
    struct Case {
        const char* name;
        Receiver itemOwner;
        std::int32_t kind;
        bool defaultInventoryRegistered;
        bool limitReached;
        bool refused;
        bool answer;
        // Which receiver was offered the instance: "owner", "inventory", "default 0" or "default 1".
        const char* offeredTo;
        // Read together with `instancesLeft`: a kept instance is in the second list only, a
        // refused one in the first only, and one that was never made in neither.
        Names disposed;
        Names instancesLeft;
    };
    const Case cases[] = {
        {"empty owner: the default inventory of a plain definition", Receiver::kNone, 0, true, false, false, true,
         "default 0", {}, {"Key_1"}},
        {"empty owner: the default inventory of a scene definition", Receiver::kNone, 1, true, false, false, true,
         "default 1", {}, {"Key_1"}},
        {"an owner", Receiver::kOwner, 0, true, false, false, true, "owner", {}, {"Key_1"}},
        {"an inventory", Receiver::kInventory, 0, true, false, false, true, "inventory", {}, {"Key_1"}},
        {"a plain widget means the default inventory", Receiver::kPlainWidget, 0, true, false, false, true,
         "default 0", {}, {"Key_1"}},
        {"no receiver at all", Receiver::kNone, 0, false, false, false, false, "", {}, {}},
        {"the instance limit is reached", Receiver::kOwner, 0, true, true, false, false, "", {}, {}},
        {"the owner refuses", Receiver::kOwner, 0, true, false, true, false, "owner", {"Key_1"}, {}},
        {"the inventory refuses", Receiver::kInventory, 0, true, false, true, false, "inventory", {"Key_1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are made in every row, even when they are not registered, so their call lists can
        // be checked to be empty there too.
        const auto plainDefault = Make<CItemV2InventoryDouble>("Plain inventory");
        const auto sceneDefault = Make<CItemV2InventoryDouble>("Scene inventory");
        if (c.defaultInventoryRegistered) {
            ItemV2DefaultInventory(0) = plainDefault;
            ItemV2DefaultInventory(1) = sceneDefault;
        }
        const auto owner = Make<CItemV2OwnerDouble>("Slot");
        const auto inventory = Make<CItemV2InventoryDouble>("Inventory");
        const auto plain = Make<CWidget>("Plain");
        const auto definition = MakeDefinition("Key", c.kind);
        // Two created out of two allowed: the next one would be the third.
        if (c.limitReached) {
            definition->instanceLimit = 2;
            definition->created = 2;
        }
        // The named receivers share one answer. The default inventories keep their own setting,
        // since no refusing row reaches them.
        owner->accepts = !c.refused;
        inventory->accepts = !c.refused;

        const auto action = Make<CCreateItemV2InstanceAction>("Create");
        action->newItemDefinition = definition;
        switch (c.itemOwner) {
        case Receiver::kOwner: action->itemOwner = owner; break;
        case Receiver::kInventory: action->itemOwner = inventory; break;
        case Receiver::kPlainWidget: action->itemOwner = plain; break;
        case Receiver::kNone: break;
        }
        EXPECT_EQ(action->Run(), c.answer);

        // Held as a string so that the comparisons below go by characters and not by pointer. Each
        // receiver's whole list is compared, so an offer made twice or to two receivers fails. The
        // calls lack the word "flying" because no row sets Fly From.
        const std::string offered = c.offeredTo;
        EXPECT_EQ(owner->calls, offered == "owner" ? Names{"take Key_1"} : Names{});
        EXPECT_EQ(inventory->calls, offered == "inventory" ? Names{"take Key_1"} : Names{});
        EXPECT_EQ(plainDefault->calls, offered == "default 0" ? Names{"take Key_1"} : Names{});
        EXPECT_EQ(sceneDefault->calls, offered == "default 1" ? Names{"take Key_1"} : Names{});
        EXPECT_EQ(DisposedItemV2Instances(), c.disposed);
        EXPECT_EQ(InstancesNamed(), c.instancesLeft);
        // The body runs only for rows that leave an instance, which are the successful ones.
        for (const auto& each : InstancesNamed())
            EXPECT_TRUE(DynamicCast<CItemV2InstanceDouble>(hierarchy->FindObjectByPath(each))->widget.expired())
                << "no widget is made without Fly From";

        // A new hierarchy makes the names start afresh, so each row can expect Key_1. The log and
        // the default inventories are not part of it and are emptied by hand; otherwise the row
        // without any receiver would find the inventory registered by the row before.
        hierarchy = MakeHierarchy();
        DisposedItemV2Instances().clear();
        for (std::int32_t kind = 0; kind < 3; ++kind)
            ItemV2DefaultInventory(kind).reset();
    }
}

// The owner's record tells the two ways of handing over apart: "flying" is added when Fly From
// gives an object and is missing once that object is deleted.
TEST_F(ItemV2ActionsTest, FlyFromPutsTheWidgetAtItsOriginAndFliesIt) {
    for (const char* standIn : {"CItemV2Def", "CItemV2Instance", "CItemV2Owner"})
        ExpectStandIn(standIn);
    const auto definition = MakeDefinition("Coin");
    const auto owner = Make<CItemV2OwnerDouble>("Slot");
    const auto chest = Make<CHierarchyObject2D>("Chest");
    // Away from zero on purpose: a widget given the chest's own position would read 300, 200
    // below, while a child at the chest's origin reads 0, 0.
    chest->SetPosition({300.0f, 200.0f});
    const auto action = Make<CCreateItemV2InstanceAction>("Create");
    action->itemOwner = owner;
    action->newItemDefinition = definition;
    action->flyFrom = chest;

    EXPECT_TRUE(action->Run());
    EXPECT_EQ(owner->calls, (Names{"take Coin_1 flying"}));
    // The owner's link to the instance and the instance's link to its widget are both weak, so
    // each is locked and asserted before use.
    const auto instance = DynamicCast<CItemV2InstanceDouble>(owner->held.lock());
    ASSERT_TRUE(instance);
    const auto widget = DynamicCast<CItemV2WidgetDouble>(instance->widget.lock());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetName(), "__ItemV2Widget");
    EXPECT_EQ(widget->GetParent(), chest);
    EXPECT_EQ(widget->GetPosition().x, 0.0f);
    EXPECT_EQ(widget->GetPosition().y, 0.0f);

    // A Fly From that is gone counts as none.
    const auto second = Make<CItemV2OwnerDouble>("Second slot");
    // A second owner starts with an empty list, so its record shows the second run alone. The
    // definition goes on counting, hence Coin_2.
    action->itemOwner = second;
    // The action's own reference is not cleared, and the local pointer still holds the chest. The
    // action must nevertheless treat it as gone.
    hierarchy->DeleteObject(chest);
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(second->calls, (Names{"take Coin_2"}));

    // No definition, or an object of another class as the definition: nothing is made.
    action->newItemDefinition = reference_ptr<CHierarchyObject>();
    EXPECT_FALSE(action->Run());
    action->newItemDefinition = owner;
    EXPECT_FALSE(action->Run());
    // The two runs that failed did not raise the count left by Coin_1 and Coin_2.
    EXPECT_EQ(definition->created, 2);
}

// With Fly From set, the widget already hangs under the chest when the owner refuses. Disposing of
// the instance must therefore clear both places, while the chest itself stays.
TEST_F(ItemV2ActionsTest, TheRefusedInstanceGoesWithItsWidget) {
    for (const char* standIn : {"CItemV2Def", "CItemV2Instance", "CItemV2Owner"})
        ExpectStandIn(standIn);
    const auto definition = MakeDefinition("Coin");
    const auto owner = Make<CItemV2OwnerDouble>("Slot");
    owner->accepts = false;
    const auto chest = Make<CHierarchyObject2D>("Chest");
    const auto action = Make<CCreateItemV2InstanceAction>("Create");
    action->itemOwner = owner;
    action->newItemDefinition = definition;
    action->flyFrom = chest;
    EXPECT_FALSE(action->Run());
    EXPECT_EQ(DisposedItemV2Instances(), (Names{"Coin_1"}));
    EXPECT_EQ(chest->GetChildCount(), 0u) << "the widget left with the instance";
    EXPECT_TRUE(InstancesNamed().empty());

    // A definition whose new instance refuses it creates nothing to hand over.
    definition->instancesRefuse = true;
    // The owner accepts again, so the failure can come only from the definition. Its list keeps
    // the single call of the first run, which shows that nothing was offered this time.
    owner->accepts = true;
    EXPECT_FALSE(action->Run());
    EXPECT_EQ(owner->calls.size(), 1u);
    EXPECT_TRUE(InstancesNamed().empty());
}

// The search has an order: a named owner is used directly, a named inventory is searched for a
// fitting slot, and otherwise the owner of the held instance is asked. At most one of the three
// lists is filled in each row.
TEST_F(ItemV2ActionsTest, RedefineFindsTheOwnerThroughTheSlotOrTheHeldInstance) {
    for (const char* standIn : {"CItemV2Def", "CItemV2Instance", "CItemV2Inventory", "CItemV2Owner"})
        ExpectStandIn(standIn);
    enum class Named { kOwner, kInventoryHolding, kInventoryNotHolding, kPlainWidget, kNothing };
    struct Case {
        const char* name;
        Named itemOwner;
        bool held;
        // Without a definition the named owner is still called, with none, and the action passes
        // on its false.
        bool withDefinition;
        bool answer;
        // The calls of the named owner, the inventory's slot and the held instance's owner.
        Names ownerCalls;
        Names slotCalls;
        Names heldOwnerCalls;
    };
    const Case cases[] = {
        {"the named owner", Named::kOwner, true, true, true, {"redefine Gold"}, {}, {}},
        {"the named owner without a definition", Named::kOwner, true, false, false, {"redefine (none)"}, {}, {}},
        {"the slot of the inventory holding the definition", Named::kInventoryHolding, true, true, true, {},
         {"redefine Gold"}, {}},
        {"an inventory without it falls back to the held instance", Named::kInventoryNotHolding, true, true, true,
         {}, {}, {"redefine Gold"}},
        {"a plain widget falls back to the held instance", Named::kPlainWidget, true, true, true, {}, {},
         {"redefine Gold"}},
        {"nothing named falls back to the held instance", Named::kNothing, true, true, true, {}, {},
         {"redefine Gold"}},
        {"a plain widget and nothing held", Named::kPlainWidget, false, true, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto silver = MakeDefinition("Silver");
        const auto gold = MakeDefinition("Gold");

        const auto owner = Make<CItemV2OwnerDouble>("Owner");
        owner->held = MakeInstance("Owned", silver);
        const auto slot = Make<CItemV2OwnerDouble>("Slot");
        // The slot is matched by what it already holds, compared with the definition the action
        // asks for. Holding gold, it is told to redefine; holding silver, it is passed over and
        // the held instance's owner gets the call.
        slot->held = MakeInstance("Slotted", c.itemOwner == Named::kInventoryHolding ? gold : silver);
        const auto inventory = Make<CItemV2InventoryDouble>("Inventory");
        inventory->slots.push_back(slot);
        const auto heldOwner = Make<CItemV2OwnerDouble>("Held owner");
        const auto held = MakeInstance("Held", silver);
        heldOwner->held = held;
        // This is the link the action follows from the held instance to its owner; the line before
        // gives the owner its side of the pair.
        held->owner = heldOwner;
        // In the row with nothing held the pair still exists but is not entered here, so its owner
        // must not be called.
        if (c.held)
            ItemV2Services::Held() = held;

        const auto action = Make<CRedefineItemV2InstanceAction>("Redefine");
        if (c.withDefinition)
            action->newItemDefinition = gold;
        switch (c.itemOwner) {
        case Named::kOwner: action->itemOwner = owner; break;
        case Named::kInventoryHolding:
        case Named::kInventoryNotHolding: action->itemOwner = inventory; break;
        case Named::kPlainWidget: action->itemOwner = Make<CWidget>("Plain"); break;
        case Named::kNothing: break;
        }
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(owner->calls, c.ownerCalls);
        EXPECT_EQ(slot->calls, c.slotCalls);
        EXPECT_EQ(heldOwner->calls, c.heldOwnerCalls);

        // The held instance is kept apart from the hierarchy and is cleared by hand. The last row
        // depends on this, as it expects nothing to be held.
        ItemV2Services::Held().reset();
        hierarchy = MakeHierarchy();
    }
}

TEST_F(ItemV2ActionsTest, DestroyDisposesOfTheHeldInstance) {
    ExpectStandIn("CItemV2Instance");
    const auto action = Make<CDestroyItemV2Action>("Destroy");
    EXPECT_FALSE(action->Run()) << "nothing held";

    const auto held = MakeInstance("Held", MakeDefinition("Key"));
    held->GetWidget(true);
    ItemV2Services::Held() = held;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(DisposedItemV2Instances(), (Names{"Held"}));
    // The instance has to leave two places, the held slot and the hierarchy. The local pointer
    // still holds the object, so the path lookup below proves its removal from the tree and not
    // just its destruction.
    EXPECT_FALSE(ItemV2Services::Held());
    EXPECT_FALSE(hierarchy->FindObjectByPath("Held"));
    EXPECT_FALSE(action->Run()) << "it is held no more";

    // A held object of another class is no instance.
    ItemV2Services::Held() = Make<CWidget>("Plain");
    // The slot accepts any hierarchy object, so the action has to check the class. The log still
    // has the one entry from the first run.
    EXPECT_FALSE(action->Run());
    EXPECT_EQ(DisposedItemV2Instances().size(), 1u);
}

// Each active gesture pairs a widget with its set of kinds. One item widget with a drag or a grab
// among its kinds is enough, whatever its place in the list, and further ones add no second
// request.
TEST_F(ItemV2ActionsTest, DropCancelsThePointerInputOnlyForADraggedOrGrabbedItemWidget) {
    ExpectStandIn("CItemV2Widget");
    struct Target {
        bool itemWidget;
        // One matching kind suffices: tap with grab asks for a cancel, tap alone does not.
        std::set<std::int32_t> kinds;
    };
    struct Case {
        const char* name;
        std::vector<Target> targets;
        int cancels;
    };
    const Case cases[] = {
        {"a drag of an item widget", {{true, {kGestureDrag}}}, 1},
        {"a grab of an item widget", {{true, {kGestureTap, kGestureGrab}}}, 1},
        {"a tap of an item widget", {{true, {kGestureTap}}}, 0},
        {"a drag of another widget", {{false, {kGestureDrag}}}, 0},
        {"no pointer target", {}, 0},
        {"the item widget's drag after another widget's", {{false, {kGestureDrag}}, {true, {kGestureDrag}}}, 1},
        {"two dragged item widgets cancel once", {{true, {kGestureDrag}}, {true, {kGestureGrab}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager for each row, so the count of requests starts again from the beginning.
        const auto manager = std::make_shared<RecordingWidgetsInputManager>();
        core.input = std::make_shared<FakeInput>(manager);
        for (const Target& target : c.targets) {
            auto info = std::make_shared<SActiveGesturesInfo>();
            // The explicit conversion gives both arms of the choice a common type; the two
            // pointers as made have different ones.
            info->widget = target.itemWidget ? std::shared_ptr<CHierarchyObject>(Make<CItemV2WidgetDouble>("Item"))
                                             : Make<CWidget>("Other");
            info->kinds = target.kinds;
            manager->activeGestures.push_back(info);
        }
        const auto action = Make<CDropItemV2Action>("Drop");
        EXPECT_FALSE(action->Run()) << "false in every case";
        EXPECT_EQ(manager->cancelRequests, c.cancels);
        hierarchy = MakeHierarchy();
    }

    // Without an input service or its manager the action does nothing and answers false.
    core.input.reset();
    EXPECT_FALSE(Make<CDropItemV2Action>("No input")->Run());
    core.input = std::make_shared<FakeInput>(nullptr);
    EXPECT_FALSE(Make<CDropItemV2Action>("No manager")->Run());
    core.input.reset();
}

// The scene is asked with "try start" in every row, and "start" follows only when it agrees. A
// refusal therefore leaves exactly one call.
TEST_F(ItemV2ActionsTest, AStartedSceneIsOneThatWasIdleOutsideTheEditorWithItsConditionsHolding) {
    ExpectStandIn("CIHOSInstance");
    struct Case {
        const char* name;
        bool running;
        bool finished;
        bool editor;
        bool conditionsHold;
        bool answer;
    };
    const Case cases[] = {
        {"an idle scene starts", false, false, false, true, true},
        {"a running scene", true, false, false, true, false},
        {"a finished scene", false, true, false, true, false},
        {"in an editor hierarchy", false, false, true, true, false},
        {"its own conditions fail", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor setting belongs to the hierarchy, so the scene and the action are both made
        // in the one chosen here and not in the fixture's own.
        const std::shared_ptr<CHierarchy> in = c.editor ? CreateHierarchy(true, false) : MakeHierarchy();
        // The editor hierarchy does not come from MakeHierarchy, so it is entered in the fixture's
        // list here.
        if (c.editor)
            hierarchies.push_back(in);
        const auto scene = Make<CIHOSInstanceDouble>("Scene", nullptr, in.get());
        scene->running = c.running;
        scene->finished = c.finished;
        scene->conditionsHold = c.conditionsHold;
        const auto action = Make<CStartIHOSInstanceAction>("Start", nullptr, in.get());
        action->instance = scene;
        EXPECT_EQ(action->Execute(), c.answer);
        EXPECT_EQ(scene->calls, c.answer ? (Names{"try start", "start"}) : (Names{"try start"}));
    }

    const auto action = Make<CStartIHOSInstanceAction>("Start");
    EXPECT_FALSE(action->Run()) << "no instance";
    // An object that exists but is of another class must be refused just like an empty reference.
    action->instance = Make<CIHOSInventoryDouble>("Inventory");
    EXPECT_FALSE(action->Run()) << "an inventory is no scene";
}

// The action accepts either object. Through an inventory it must finish the scene being played,
// drop the link to it and hide the inventory.
TEST_F(ItemV2ActionsTest, ASceneIsFinishedThroughItselfOrItsInventory) {
    ExpectStandIn("CIHOSInstance");
    ExpectStandIn("CIHOSInventory");
    const auto scene = Make<CIHOSInstanceDouble>("Scene");
    scene->running = true;
    const auto action = Make<CFinishIHOSInstanceAction>("Finish");
    action->instance = scene;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(scene->calls, (Names{"finish"}));
    EXPECT_TRUE(scene->finished);

    const auto played = Make<CIHOSInstanceDouble>("Played");
    const auto inventory = Make<CIHOSInventoryDouble>("Inventory");
    inventory->scene = played;
    inventory->hasLayout = true;
    action->instance = inventory;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(played->calls, (Names{"finish"}));
    EXPECT_TRUE(inventory->scene.expired());
    EXPECT_FALSE(inventory->IsVisible());

    // An inventory that plays no scene does nothing, and still answers true.
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(played->calls.size(), 1u);

    action->instance = Make<CWidget>("Plain");
    EXPECT_FALSE(action->Run()) << "neither a scene nor its inventory";
    action->instance = reference_ptr<CHierarchyObject>();
    EXPECT_FALSE(action->Run());
}

// An instance must be both in the loaded list and in the action's hierarchy. One listed in another
// hierarchy and one unlisted in this one each keep their two found objects.
TEST_F(ItemV2ActionsTest, ResetReachesTheHiddenObjectInstancesOfItsOwnHierarchy) {
    ExpectStandIn("CHOInstance");
    const auto other = MakeHierarchy();
    const auto idle = Make<CHOInstanceDouble>("Idle");
    idle->found = 2;
    const auto playing = Make<CHOInstanceDouble>("Playing");
    playing->found = 1;
    playing->active = true;
    const auto elsewhere = Make<CHOInstanceDouble>("Elsewhere", nullptr, other.get());
    elsewhere->found = 2;
    for (const auto& each : {idle, playing, elsewhere})
        ItemV2Services::Loaded().push_back(each);
    // Loaded instances are found through the list only: one not in it is left alone.
    const auto unlisted = Make<CHOInstanceDouble>("Unlisted");
    unlisted->found = 2;

    const auto action = Make<CResetHoInstancesAction>("Reset");
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(idle->found, 0);
    EXPECT_EQ(idle->resets, 1);
    // Its found count and its number of resets must stay as they were, since the work is only put
    // off.
    EXPECT_TRUE(playing->resetPending) << "an active instance only marks the reset pending";
    EXPECT_EQ(playing->found, 1);
    EXPECT_EQ(playing->resets, 0);
    EXPECT_EQ(elsewhere->found, 2);
    EXPECT_EQ(unlisted->found, 2);

    // The loaded list still has its three entries, but none of them is in this hierarchy, so there
    // is nothing to reset and the answer is false.
    const auto empty = MakeHierarchy();
    EXPECT_FALSE(Make<CResetHoInstancesAction>("Reset", nullptr, empty.get())->Run())
        << "a hierarchy without instances";
    // The same action that succeeded above now fails, because the source of the list is gone. It
    // stays gone for the rest of the test, so this check comes last.
    LoadedHOInstancesSourceSlot() = nullptr;
    EXPECT_FALSE(action->Run()) << "no hidden-object code installed";
}

TEST_F(ItemV2ActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    // Each entry gives the registered name, the base class and the class's own properties; an
    // empty list means that it adds none. The counter action is covered by its surface alone here.
    const ActionSurface surfaces[] = {
        {"CCreateItemV2InstanceAction",
         "CActionLogic",
         {{"Item Owner", "", 0, 0, "", ""}, {"New Item Definition", "", 0, 0, "", ""}, {"Fly From", "", 0, 0, "", ""}}},
        {"CRedefineItemV2InstanceAction",
         "CActionLogic",
         {{"Item Owner", "", 0, 0, "", ""}, {"New Item Definition", "", 0, 0, "", ""}}},
        {"CDestroyItemV2Action", "CActionLogic", {}},
        {"CDropItemV2Action", "CActionLogic", {}},
        {"CStartIHOSInstanceAction", "CActionLogic", {{"Instance", "", 0, 0, "", ""}}},
        {"CFinishIHOSInstanceAction", "CActionLogic", {{"Instance", "", 0, 0, "", ""}}},
        {"CResetHoInstancesAction", "CActionLogic", {}},
        {"CDecCounterAction", "CActionLogic", {{"Target", "", 0, 0, "", ""}}},
    };
    // The helper is given a way to make hierarchies and not a finished one, so it can ask for as
    // many as its copies need.
    for (const ActionSurface& surface : surfaces)
        ExpectActionSurface(surface, [this] { return MakeHierarchy(); });
}


// The drop action over the real input road: SDL mouse events on SDL's offscreen driver reach
// the window procedure, the input service and the widgets input manager.
class ItemV2DropRoadTest : public ItemV2ActionsTest {
protected:
    void SetUp() override {
        ItemV2ActionsTest::SetUp();
        // The base set up comes first because the road is opened on its core and hierarchy. The
        // macro is needed since a fatal failure inside a helper returns from that helper only.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        // Closed in the reverse order, while the core and the hierarchy it was opened on still
        // exist.
        road.Close();
        ItemV2ActionsTest::TearDown();
    }
    void Frame() { road.Frame(hierarchy, 1.0f / 60.0f); }
    // One event and one frame, so each step is handled by an update of its own. A failed assertion
    // leaves only this helper; the calling test goes on.
    void Move(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    // With `down` false this is the release of the button.
    void Press(int x, int y, bool down) {
        ASSERT_TRUE(down ? road.Press(x, y) : road.Release(x, y));
        Frame();
    }
    // Placed and sized so that the press at 150, 150 used by both tests lands on it.
    std::shared_ptr<CItemV2WidgetDouble> MakeItemWidget() {
        auto widget = Make<CItemV2WidgetDouble>("Item widget");
        widget->SetPosition({100.0f, 100.0f});
        widget->SetWidth(100.0f);
        widget->SetHeight(100.0f);
        return widget;
    }

    InputRoad road;
};

TEST_F(ItemV2DropRoadTest, ADraggedItemWidgetIsDroppedAtTheNextUpdate) {
    ExpectStandIn("CItemV2Widget");
    const auto widget = MakeItemWidget();
    Move(150, 150);
    Press(150, 150, true);
    for (int x = 160; x <= 220; x += 20)
        Move(x, 150);
    // Asserted, because the rest means nothing without a running drag. The four moves, to 160,
    // 180, 200 and 220, carry the pointer far enough from the press to start one.
    ASSERT_EQ(widget->calls, (Names{"drag start"})) << "the pointer drags the item widget";

    const auto action = Make<CDropItemV2Action>("Drop");
    EXPECT_FALSE(action->Run());
    EXPECT_EQ(widget->calls, (Names{"drag start"})) << "the cancel waits for the next update";
    // The move matters for the frame it runs: that update carries out the cancel which the action
    // only requested.
    Move(240, 150);
    EXPECT_EQ(widget->calls, (Names{"drag start", "drag cancel"}));

    // The drag is over: further moves and the release reach no drag.
    Move(260, 150);
    Press(260, 150, false);
    // No "drag end" after the release, unlike in the test of a widget that was only pressed.
    EXPECT_EQ(widget->calls, (Names{"drag start", "drag cancel"}));
}

// The counterpart of the test above: the action runs between the press and the first movement,
// when there is no drag to cancel.
TEST_F(ItemV2DropRoadTest, AWidgetOnlyPressedIsNotCancelled) {
    ExpectStandIn("CItemV2Widget");
    const auto widget = MakeItemWidget();
    Move(150, 150);
    Press(150, 150, true);
    const auto action = Make<CDropItemV2Action>("Drop");
    EXPECT_FALSE(action->Run());
    // Stays on the same spot, so it starts no drag but gives the manager an update in which a
    // wrongly requested cancel would take effect.
    Move(150, 150);
    // Without a drag running the press goes on: a drag still starts from it.
    for (int x = 160; x <= 220; x += 20)
        Move(x, 150);
    EXPECT_EQ(widget->calls, (Names{"drag start"}));
    Press(220, 150, false);
    // The drag runs to its normal end, which shows that the earlier action left nothing pending.
    EXPECT_EQ(widget->calls, (Names{"drag start", "drag end"}));
}

} // namespace
} // namespace Velto::Test
