// Pick-ups of the second item system: the count (one, endless, none) with its fade-out, the
// events of a collect, a hidden item that still takes clicks, the pick-up's own picture, and
// what an inactive or hidden pick-up and a second entry do.
#include "support/item_v2_kit.h"

#include "game/hud/glimmer.h"
#include "game/hud/hint_presenter.h"
#include "game/items2/item_v2_pickup.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_type_info.h"
#include "support/gfx_doubles.h"

namespace Velto::Test {

// Logs the triggers it fires and the hints it hears of.
class CTestLoggingPickup : public CItemV2Pickup {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Registers no members, as the class adds no fields of its own; returning true reports
    // success.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    int FireTrigger(const std::string& name) override {
        // The log pointer can be null, so a trigger fired outside a logging test goes unrecorded
        // without a crash.
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(GetName() + " trigger " + name);
        // The real trigger still runs. The line is logged beforehand, so anything the trigger
        // causes appears after it.
        return CItemV2Pickup::FireTrigger(name);
    }
    // Replaces the base reaction instead of extending it. The text tells whether the hinted
    // instance is the one held at that moment.
    void NotifyHint(const std::shared_ptr<CItemV2Instance>& instance) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(GetName() + " hint " + (instance == GetInstance() ? "on its item" : "elsewhere"));
    }
};
VELTO_RTTI_CLASS_INLINE(CTestLoggingPickup, CItemV2Pickup, "CTestLoggingPickup", 0);

namespace {

class ItemV2PickupTest : public ItemV2Kit {
protected:
    void SetUp() override {
        // The class info is asked for before the kit's SetUp, so that it exists by the time the
        // kit starts making objects.
        CTestLoggingPickup::StaticClassInfo();
        ItemV2Kit::SetUp();
        // Built after the kit's SetUp, which the Make functions rely on. Four slots leave room for
        // the three collects of the endless case.
        bag = MakeBag("Bag", 4);
        definition = MakeDef("Matches");
    }
    // The pick-up comes back empty: its item appears in OnEnter, which reads the definition and
    // the count. Tests change either of them before that call.
    std::shared_ptr<CTestLoggingPickup> MakePickup(const std::string& name, std::int32_t count) {
        auto pickup = MakeSlot<CTestLoggingPickup>(name);
        pickup->definition = definition;
        pickup->pickupsCount = count;
        return pickup;
    }
    // A click on the item, as the widget passes it on.
    void Click(const std::shared_ptr<CItemV2Pickup>& pickup) {
        const auto widget = pickup->GetWidget();
        // A fatal assertion leaves this helper alone, not the calling test, so a click on an empty
        // pick-up is reported and the test goes on.
        ASSERT_TRUE(widget);
        widget->MouseClick(0, widget->GetPositionAbsolute());
    }

    Bag bag;
    std::shared_ptr<CItemV2Def> definition;
};

} // namespace

TEST_F(ItemV2PickupTest, TheCountDecidesHowManyItemsComeAndAUsedUpPickupFadesOut) {
    struct Case {
        const char* label;
        std::int32_t count;
        bool autoFadeOut;
        int collects;
        std::int32_t countAfterEnter;
        std::int32_t countAtEnd;
        bool fadedAtEnd;
    };
    // Entering takes one from the count as the item appears: "one" goes from 1 to 0, and the fade
    // starts when that item is collected. A count of -1 isn't reduced. A count of 0 brings no
    // item, so with the fade switched on it fades right at the entry, with no collect at all.
    const Case cases[] = {
        {"one", 1, true, 1, 0, 0, true},
        {"one, no fade", 1, false, 1, 0, 0, false},
        {"endless", -1, true, 3, -1, -1, false},
        {"none", 0, true, 0, 0, 0, true},
        {"none, no fade", 0, false, 0, 0, 0, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        const auto pickup = MakePickup(each.label, each.count);
        pickup->autoFadeOut = each.autoFadeOut;
        pickup->OnEnter();
        EXPECT_EQ(pickup->HasItem(), each.count != 0);
        EXPECT_EQ(pickup->pickupsCount, each.countAfterEnter);
        for (int index = 0; index < each.collects; ++index) {
            // Fetched before the collect, because afterwards the pick-up holds nothing or, when
            // endless, a different instance.
            const auto held = pickup->GetInstance();
            ASSERT_TRUE(pickup->Collect(false)) << index;
            EXPECT_EQ(held->GetItemOwner(), bag.slots[static_cast<std::size_t>(index)]);
            // Endless: the next one is there at once.
            EXPECT_EQ(pickup->HasItem(), each.count < 0);
        }
        EXPECT_EQ(pickup->pickupsCount, each.countAtEnd);
        EXPECT_EQ(pickup->IsFading(), each.fadedAtEnd);
        // A pick-up is disabled as soon as its fade starts, not when it ends.
        EXPECT_EQ(pickup->IsEnabled(), !each.fadedAtEnd);
        if (each.fadedAtEnd) {
            // 31 frames and then 2 more bracket the end of the fade: it is still running after 31
            // and over by 33.
            RunFrames(31);
            EXPECT_TRUE(pickup->IsFading()) << "half a second";
            RunFrames(2);
            EXPECT_FALSE(pickup->IsFading());
        }
        // The bag is shared by all rows. Without this the next row's first item wouldn't land in
        // slot 0; slots that stayed empty pass null, which is accepted.
        for (const auto& slot : bag.slots)
            DestroyItemInstance(slot->GetInstance());
        TakeLog();
    }
}

TEST_F(ItemV2PickupTest, ACollectFiresOnPickOnTheWayThenOnCollect) {
    const auto pickup = MakePickup("Pickup", 1);
    LogOwnerEvents(pickup);
    pickup->OnEnter();
    // Drops the events of the item's arrival, so that the next check sees the collect alone.
    TakeLog();
    Click(pickup);
    // The owner's hand-over runs to its end first, and the pick-up's own trigger follows once it
    // has succeeded.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Pickup OnItemTransfered", "Pickup OnItemTransferedToInventory", "Pickup OnPick",
                                     "Pickup trigger OnCollect"}));
    EXPECT_EQ(definition->createdInstances, 1);
    ASSERT_TRUE(bag.slots[0]->HasItem());
    EXPECT_TRUE(bag.slots[0]->GetWidget()->IsFlying()) << "a click flies it in";
    EXPECT_FALSE(pickup->Collect(true)) << "nothing left";
    EXPECT_TRUE(TakeLog().empty());

    // A refused item stays and nothing fires.
    const auto other = MakePickup("Other", 1);
    LogOwnerEvents(other);
    other->OnEnter();
    bag.inventory->SetBlocked(true);
    TakeLog();
    EXPECT_FALSE(other->Collect(true));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(other->HasItem());
    // The count fell from 1 to 0 on entry, when the item appeared. A refused collect neither gives
    // that one back nor takes another.
    EXPECT_EQ(other->pickupsCount, 0);
    // A count of 0 doesn't retire the pick-up while its last item is still inside.
    EXPECT_TRUE(other->IsEnabled());
}

TEST_F(ItemV2PickupTest, AHiddenItemStillTakesClicksAndAnInactiveOrHiddenPickupIgnoresThem) {
    // Endless, so that the pick-up still has an item for each click of this test.
    const auto pickup = MakePickup("Pickup", -1);
    pickup->OnEnter();
    const auto widget = pickup->GetWidget();
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->appearanceVisible) << "\"Show Item\" is off";
    EXPECT_TRUE(pickup->CanTakeItem());
    EXPECT_TRUE(pickup->IsCollectTarget());

    // Inactive and hidden are tried one at a time, each undone before the next, so that either
    // alone has to stop the click.
    pickup->SetActive(false);
    EXPECT_FALSE(pickup->CanCollectItem());
    Click(pickup);
    EXPECT_FALSE(bag.slots[0]->HasItem());
    pickup->SetActive(true);
    pickup->SetVisible(false);
    EXPECT_FALSE(pickup->FirstPickupTest());
    Click(pickup);
    EXPECT_FALSE(bag.slots[0]->HasItem());
    pickup->SetVisible(true);
    Click(pickup);
    EXPECT_TRUE(bag.slots[0]->HasItem());
    // Hiding belongs to the stay in the pick-up: the same widget's appearance is switched on again
    // in the bag.
    EXPECT_TRUE(bag.slots[0]->GetWidget()->appearanceVisible) << "shown in the inventory";

    const auto shown = MakePickup("Shown", 1);
    shown->showItem = true;
    shown->OnEnter();
    EXPECT_TRUE(shown->GetWidget()->appearanceVisible);
}

TEST_F(ItemV2PickupTest, EnteringAgainWhileHoldingSpawnsNothingAndAMissingDefinitionChangesNothing) {
    const auto pickup = MakePickup("Pickup", 3);
    pickup->OnEnter();
    const auto held = pickup->GetInstance();
    pickup->OnEnter();
    EXPECT_EQ(pickup->GetInstance(), held);
    // The first entry takes the count from 3 to 2. The second finds an item in place and leaves
    // both the count and the number of created instances alone.
    EXPECT_EQ(pickup->pickupsCount, 2);
    EXPECT_EQ(definition->createdInstances, 1);
    EXPECT_EQ(pickup->GetHeldInstance(), held);

    const auto empty = MakePickup("Empty", 2);
    empty->definition = std::shared_ptr<CItemV2Def>();
    empty->OnEnter();
    EXPECT_FALSE(empty->HasItem());
    EXPECT_EQ(empty->pickupsCount, 2);

    const auto limited = MakeDef("Limited", 1);
    // Sets the definition to its limit by hand, 1 of 1, so the spawn fails. The count stays at 2,
    // because it is reduced for an item that really came.
    limited->createdInstances = 1;
    const auto atLimit = MakePickup("AtLimit", 2);
    atLimit->definition = limited;
    atLimit->OnEnter();
    EXPECT_FALSE(atLimit->HasItem());
    EXPECT_EQ(atLimit->pickupsCount, 2);
}

// Between hints a pick-up glimmers while its item can be collected; a plain slot never does.
TEST_F(ItemV2PickupTest, APickupGlimmersWhileItsItemCanBeCollected) {
    const auto pickup = MakePickup("Matches pickup", 1);
    const auto slot = MakeSlot("Shelf");
    pickup->OnEnter();
    // The shelf gets an item too, so its lack of a glimmer can't be put down to being empty.
    ASSERT_TRUE(slot->InsertItem(MakeDef("Candle")->NewInstance(), false));
    const auto candidates = [&] {
        GlimmerCandidates found;
        RefreshGlimmerCandidates(found, hierarchy.get());
        std::vector<std::string> names;
        // A candidate refers to its object indirectly and may yield null, so the name is read
        // after a check.
        for (const auto& candidate : found)
            if (const auto object = candidate.GetObject())
                names.push_back(object->GetName());
        return names;
    };
    EXPECT_TRUE(pickup->CanGlimmer());
    EXPECT_FALSE(slot->CanGlimmer()) << "a slot holding an item";
    EXPECT_EQ(candidates(), std::vector<std::string>{"Matches pickup"});
    pickup->active = false;
    EXPECT_FALSE(pickup->CanGlimmer()) << "inactive";
    pickup->active = true;
    Click(pickup);
    EXPECT_FALSE(pickup->HasItem());
    EXPECT_FALSE(pickup->CanGlimmer()) << "collected";
}

// A hint on the pick-up's item shows on the item and reaches the pick-up.
TEST_F(ItemV2PickupTest, AHintOnItsItemReachesThePickup) {
    const auto pickup = MakePickup("Matches pickup", 1);
    pickup->OnEnter();
    const auto instance = pickup->GetInstance();
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->GetHintTarget()) << "the pick-up's item has its widget";
    // Clears what entering logged, leaving the hint as the single expected line.
    TakeLog();
    CHintPresenter presenter;
    presenter.SetOwner(scene);
    SHintData step(SHintData::kPickUpItemV2);
    // The step names the item, not the pick-up: the presenter has to get from the instance to the
    // owner that holds it.
    step.itemV2 = instance;
    presenter.PresentHint({std::make_shared<SHintData>(step)}, nullptr);
    EXPECT_EQ(TakeLog(), GameKitLog{"Matches pickup hint on its item"});
}

TEST_F(ItemV2PickupTest, ThePickupsOwnPictureShowsOnlyWithATextureNameAndFollowsTheSize) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // Installed before the pick-up is made, so that its image is created by the recording renderer
    // and can be inspected.
    RendererInstallation installed(renderer);
    const auto pickup = MakePickup("Pickup", 1);
    RecordingGfxObject* image = Recorded(pickup->GetImage());
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->visible) << "an empty name";
    EXPECT_EQ(image->width, 80.0f) << "made at 100, then the pick-up's width";
    pickup->textureName = "matches_box.png";
    // Assigning the name alone changes nothing on the image; OnLoaded hands it over, sets the size
    // and shows the picture.
    pickup->OnLoaded();
    EXPECT_EQ(image->imageName, "matches_box.png");
    EXPECT_EQ(image->width, 80.0f);
    EXPECT_EQ(image->height, 60.0f);
    EXPECT_TRUE(image->visible);
    pickup->SetWidth(64.0f);
    EXPECT_EQ(image->width, 64.0f);
    pickup->SetVisible(false);
    EXPECT_FALSE(image->visible);
    pickup->SetVisible(true);
    pickup->textureName.clear();
    // The name was cleared directly in the field, so the change is announced by hand with the
    // field it concerns; the picture then hides although the pick-up is visible.
    pickup->OnNotification(pickup->GetClassTypeInfo()->FindField("Texture Name"));
    EXPECT_FALSE(image->visible) << "the name cleared";
}

} // namespace Velto::Test
