// Interactive hidden-object games and their item list: a scripted session with the list in the
// HUD's hierarchy and the game in its scene (start, listing in pickup order, flights into the
// slots, a freed slot refilled, the final item's end), suspend and resume, a deferred start,
// conditions, a busy list, the cheats, the slots' own rules and the two list actions.
#include "game/hidden_objects/ihos_instance.h"
#include "game/hidden_objects/ihos_list.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_pickup.h"
#include "game/items2/item_v2_widget.h"
#include "game/profiles/profile_manager.h"
#include "support/event_reporter_double.h"
#include "game/project/project_peers.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/scene_switchers.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "game/profiles/profile.h"
#include "scripting/condition.h"
#include "support/fake_input.h"
#include "support/game_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {

namespace {

// The project as the games reach it: the current scene, the content clock, save requests and
// the named sounds, logged.
class IHOSOwner final : public FakeHierarchyOwner, public IMinigameHost {
public:
    // Play time is measured against this value, which the tests set by hand, so no real time
    // enters the results: a start at 0 and an end at 4500 give 4500.
    std::uint32_t GetGameContentValue() const override { return clock; }
    // Null before the scene is entered and after it is left; a game started then is deferred.
    std::shared_ptr<CHierarchy> GetCurrentScene() const override { return current.lock(); }
    void RequestSave() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("save request");
    }
    // Answers true as if the sound had played, and logs the name so that its place among the other
    // calls can be checked.
    bool PlayMechanicsSound(const std::string& name) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("sound " + name);
        return true;
    }

    std::uint32_t clock = 0;
    // Weak, so the project does not keep a scene alive; an expired scene reads as no current
    // scene.
    std::weak_ptr<CHierarchy> current;
};

// Logs its modes, its blocking and the cursor texts.
class ModeLoggingHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    // Colour and the last argument are dropped, so a comparison needs the text alone.
    void ShowCursorText(const std::string& text, const color&, const std::string&) override {
        log.push_back("hud text " + text);
    }
    void HideCursorText() override { log.push_back("hud text hidden"); }
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    void Activate() override { log.push_back("hud activated"); }
    void Deactivate() override { log.push_back("hud blocked"); }
    // Accepts any mode. In these tests a start or a resume asks for 3, and an end or a suspension
    // for 0.
    bool SetMode(int mode, const std::shared_ptr<CHierarchyObject>&) override {
        log.push_back("hud mode " + std::to_string(mode));
        return true;
    }
};

class IHOSReporter final : public InstalledEventReporter {
public:
    // Keeps a reference to the log the HUD writes to, so one list shows the order of calls across
    // both.
    IHOSReporter(NullEngineCore& core, GameKitLog& log) : InstalledEventReporter(core), log(log) {}
    void ReportStartIhos(const char* path) override { log.push_back("startihos " + PathText(path)); }
    void ReportFinishIhos(const char* path, std::int32_t ms) override {
        log.push_back("finishihos " + PathText(path) + " " + std::to_string(ms));
    }
    GameKitLog& log;
};

} // namespace

// A back switcher that only logs its switch.
class CTestIHOSBackSwitcher : public CBackSwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Leaves out the base's switch, so no scene changes here and the test itself decides when to
    // enter and leave.
    void SwitchToTarget() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("switch to target");
    }
};
VELTO_RTTI_CLASS_INLINE(CTestIHOSBackSwitcher, CBackSwitcher, "CTestIHOSBackSwitcher", 0);

// A condition whose answer a test sets.
class CTestIHOSCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    // False until a test sets it, so a fresh condition holds a game back.
    bool holds = false;
};
VELTO_RTTI_CLASS_INLINE(CTestIHOSCondition, CCondition, "CTestIHOSCondition", 0);

namespace {

class IHOSTest : public GameKit {
protected:
    void SetUp() override {
        CTestIHOSBackSwitcher::StaticClassInfo();
        CTestIHOSCondition::StaticClassInfo();
        GameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        input = std::make_shared<FakeInput>();
        core.input = input;
        project = std::make_shared<IHOSOwner>();
        // Made directly and not through a hierarchy like the other objects, so the project is
        // handed its own pointer and a fixed GUID here.
        project->AttachSelf(project, KYVE_GUID{{0x1A05u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 11}}, 0});
        hierarchy->SetOwner(project);
        // The HUD's hierarchy holds the list; the scene is another.
        list = Make<CIHOSInventory>("Item list");
        // The pivot is the middle of the 400 x 100 area, so positions inside the list run from
        // -200 to 200 across and from -50 to 50 down.
        list->SetWidth(400.0f);
        list->SetHeight(100.0f);
        list->SetPivot({200.0f, 50.0f});
        auto slotTemplate = Make<CWidget>("Slot template", list);
        // 80 x 60 is twice the 40 x 30 of the help pictures in both directions, which gives the
        // scale of 2 checked later.
        slotTemplate->SetWidth(80.0f);
        slotTemplate->SetHeight(60.0f);
        slotTemplate->SetVisible(false);
        // The template is in place before OnLoaded, and the list is hidden after it, so that a
        // test can see a starting game show the list.
        list->slotTemplate = slotTemplate;
        list->OnLoaded();
        list->SetVisible(false);
        scene = MakeSecondHierarchy();
        // Both hierarchies share one project, so the list in the HUD and the game in the scene see
        // the same clock and the same current scene.
        scene->SetOwner(project);
        root = DynamicCast<CWidget>(scene->NewObjectOfClass("Shed", CWidget::StaticClassInfo(), nullptr));
        game = DynamicCast<CIHOSInstance>(scene->NewObjectOfClass("Game", CIHOSInstance::StaticClassInfo(), root));
        // Three slots for four pickups: one object has to wait until a slot is freed.
        game->itemsCount = 3;
        // The order of creation matters, since the list takes the pickups in this order. Indices 0
        // to 3 stand for the same objects in both vectors.
        for (const char* name : {"Trowel", "Can", "Glove", "Seeds"}) {
            auto definition = MakeDefinition(name);
            pickups.push_back(MakePickup(name, definition, game));
            definitions.push_back(definition);
        }
        // The final item is the one that finds no slot at first, so a session must free a slot
        // before it can end.
        game->finalItem = definitions[3];
        back = DynamicCast<CBackSwitcher>(scene->NewObjectOfClass("Back", CTestIHOSBackSwitcher::StaticClassInfo(), root));
        for (const char* event : {"OnStarted", "OnFinishing", "OnFinished"})
            LogEventIn(game, event);
    }
    void TearDown() override {
        // The fixture lets go of its pickups and definitions before the kit takes the hierarchies
        // down; the project, their owner, is released after that.
        pickups.clear();
        definitions.clear();
        GameKit::TearDown();
        project.reset();
        core.input.reset();
        core.profiles.reset();
    }
    // The cheat names of the profile manager switch the flag.
    void SetCheat(bool on) {
        // The manager is made on first use and stays until TearDown. Each call makes a new profile
        // and activates it, so the name of the latest one decides the flag.
        if (!core.profiles)
            core.profiles = std::make_shared<CProfileManager>();
        const auto profile = CreateProfileObject(core.profiles);
        profile->SetName(on ? "r8vdnw" : "Ann");
        core.profiles->SetActiveProfile(profile);
    }

    template <class T>
    std::shared_ptr<T> MakeIn(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        // Creates in the scene's hierarchy, where the plain Make puts objects into the HUD's. Two
        // tests of the list actions depend on that difference.
        return DynamicCast<T>(scene->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // With a help picture of 40 x 30 for state 3.
    std::shared_ptr<CIHOSItemDef> MakeDefinition(const std::string& name) {
        auto definition = MakeIn<CIHOSItemDef>(name + " definition", root);
        definition->itemName = name;
        // The preset sits in a child group of the definition, and GetAppearanceForState finds it
        // there by its state number.
        auto group = MakeIn<CHierarchyObject>("Appearances", definition);
        auto preset = MakeIn<CItemAppearancePreset>(name + " help", group);
        preset->appearanceState = 3;
        preset->textureName = name + "_help.png";
        const auto help = definition->GetAppearanceForState(3);
        // An expectation with an explicit check, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(help);
        if (help) {
            help->SetWidth(40.0f);
            help->SetHeight(30.0f);
        }
        return definition;
    }
    std::shared_ptr<CItemV2Pickup> MakePickup(const std::string& name, const std::shared_ptr<CItemV2Def>& definition,
                                              const std::shared_ptr<CHierarchyObject>& parent) {
        // The parent is the game for pickups that take part in it. showItem is set because Collect
        // needs a widget to click.
        auto pickup = MakeIn<CItemV2Pickup>(name, parent);
        pickup->definition = definition;
        pickup->SetWidth(50.0f);
        pickup->SetHeight(50.0f);
        pickup->showItem = true;
        return pickup;
    }
    void LogEventIn(const std::shared_ptr<CHierarchyObject>& object, const std::string& event) {
        // The action is named after its event, such as OnStarted_log, and writes the bare event
        // name, which is what the tests count.
        auto action = MakeIn<CGameKitEventAction>(event + "_log", object);
        action->label = event;
    }
    // The scene becomes the current one and is entered; the HUD's hierarchy enters with it.
    void EnterScene() {
        // Set before the entries: a game that starts while its scene is not the current one is
        // only deferred.
        project->current = scene;
        hierarchy->Enter();
        scene->Enter();
    }
    void LeaveScene() {
        // Cleared first, so the scene is no longer the current one while its objects run their
        // leave.
        project->current.reset();
        hierarchy->Leave();
        scene->Leave();
    }
    void Frames(int count) {
        // Both hierarchies advance together, because a flight starts from the scene and ends in a
        // slot under the HUD.
        for (int frame = 0; frame < count; ++frame) {
            hierarchy->Update(kFrameTime);
            scene->Update(kFrameTime);
        }
    }
    // In the layout's order, and empty when the list has no layout. An entry can be null if its
    // reference has expired or names another kind of object.
    std::vector<std::shared_ptr<CIHOSItemSlot>> Slots() const {
        std::vector<std::shared_ptr<CIHOSItemSlot>> slots;
        if (const auto layout = list->GetSlotLayout())
            for (const auto& reference : layout->GetSlots())
                slots.push_back(DynamicCast<CIHOSItemSlot>(reference.Lock()));
        return slots;
    }
    // One name per slot, with "-" for a slot that has no definition. A name tells what the slot
    // asks for, not that its object has been collected.
    std::vector<std::string> SlotNames() const {
        std::vector<std::string> names;
        for (const auto& slot : Slots()) {
            const auto definition = slot ? slot->GetSlotDefinition() : nullptr;
            names.push_back(definition ? definition->GetItemName() : "-");
        }
        return names;
    }
    // A click on the pickup's item, then frames until its flight has landed.
    void Collect(std::size_t index) {
        // The widget is fetched at each call, and the click goes to its own position so that it
        // hits the item.
        const auto widget = pickups[index]->GetWidget();
        ASSERT_TRUE(widget) << index;
        widget->MouseClick(0, widget->GetPositionAbsolute());
        // At most 600 frames, so a flight that never lands fails the assertion below and does not
        // hang the test.
        for (int frame = 0; frame < 600 && !FlightsLanded(); ++frame)
            Frames(1);
        ASSERT_TRUE(FlightsLanded());
    }
    // Looks at the widgets held by the slots, so an item in flight already belongs to its slot.
    // True as well when there are no slots.
    bool FlightsLanded() const {
        for (const auto& slot : Slots())
            if (slot && slot->GetWidget() && slot->GetWidget()->IsFlying())
                return false;
        return true;
    }
    // Compares whole lines; a line that merely contains the text does not count.
    static bool Has(const GameKitLog& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int Count(const GameKitLog& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::shared_ptr<FakeInput> input;
    std::shared_ptr<IHOSOwner> project;
    std::shared_ptr<CHierarchy> scene;
    std::shared_ptr<CWidget> root;
    std::shared_ptr<CIHOSInventory> list;
    std::shared_ptr<CIHOSInstance> game;
    std::shared_ptr<CBackSwitcher> back;
    std::vector<std::shared_ptr<CIHOSItemDef>> definitions;
    std::vector<std::shared_ptr<CItemV2Pickup>> pickups;
};

} // namespace

TEST_F(IHOSTest, AScriptedSessionListsCollectsRefillsAndEndsOnTheFinalItem) {
    ModeLoggingHud hud(log);
    IHOSReporter reporter(core, log);
    EXPECT_EQ(CIHOSInventory::GetRegistered(), list);
    EXPECT_EQ(definitions[0]->GetDefaultInventory(), list);
    ASSERT_TRUE(GetHiddenObjectService());
    // Creating the game in SetUp was enough to register it; it has not been started yet. An index
    // past the end answers null.
    ASSERT_EQ(GetHiddenObjectService()->GetRegisteredIHOSInstanceCount(), 1u);
    EXPECT_EQ(GetHiddenObjectService()->GetRegisteredIHOSInstance(0), game);
    EXPECT_FALSE(GetHiddenObjectService()->GetRegisteredIHOSInstance(1));

    // No explicit start: the game begins by itself as its scene is entered.
    EnterScene();
    GameKitLog lines = TakeLog();
    EXPECT_EQ(Count(lines, "OnStarted"), 1);
    EXPECT_EQ(Count(lines, "hud mode 3"), 1);
    EXPECT_EQ(Count(lines, "startihos " + game->GetFullPath()), 1);
    EXPECT_TRUE(game->IsRunning());
    EXPECT_TRUE(game->IsIHOSEnabled());
    EXPECT_EQ(game->inventory.Lock(), list);
    EXPECT_EQ(CIHOSInstance::GetRunningGames(), (std::vector<std::shared_ptr<CIHOSInstance>>{game}));
    EXPECT_TRUE(list->IsVisible());
    EXPECT_TRUE(list->IsInitialized());

    // Three cells in one row across the list's 400 x 100, centred on its pivot.
    const auto layout = DynamicCast<CIHOSSlotsLayout>(list->FindChild("__Layout"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(list->GetSlotLayout(), layout);
    ASSERT_EQ(Slots().size(), 3u);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Trowel", "Can", "Glove"})) << "pickup order";
    for (int index = 0; index < 3; ++index) {
        const auto cell = DynamicCast<CWidget>(layout->GetChild(static_cast<std::size_t>(index)));
        ASSERT_TRUE(cell);
        char name[16];
        std::snprintf(name, sizeof(name), "__Slot_%03d", index);
        EXPECT_EQ(cell->GetName(), name);
        // Each cell is 133.33 wide, so the centres lie at 66.67, 200 and 333.33 from the left
        // edge, which is -133.33, 0 and 133.33 from the pivot.
        EXPECT_FLOAT_EQ(cell->GetPosition().x, 400.0f / 3.0f * (static_cast<float>(index) + 0.5f) - 200.0f);
        EXPECT_FLOAT_EQ(cell->GetPosition().y, 0.0f);
        EXPECT_TRUE(cell->IsNoInput());
        const auto slot = Slots()[static_cast<std::size_t>(index)];
        EXPECT_EQ(slot->GetParent(), cell);
        EXPECT_EQ(slot->GetWidth(), 80.0f);
        EXPECT_EQ(slot->GetInventory(), list);
        const auto help = slot->GetHelpAppearance();
        ASSERT_TRUE(help) << index;
        // The help picture is the slot's first child.
        EXPECT_EQ(slot->GetChildIndex(help.get()), 0u);
        EXPECT_FLOAT_EQ(help->GetScale().x, 2.0f) << "80 over 40";
        EXPECT_FLOAT_EQ(help->GetScale().y, 2.0f) << "60 over 30";
        EXPECT_TRUE(help->IsVisible());
    }
    // The flag tells the listed objects from the waiting ones: the trowel has a slot, the seeds
    // have none yet.
    EXPECT_TRUE(DynamicCast<CIHOSItemInstance>(pickups[0]->GetInstance())->assignedToSlot);
    EXPECT_FALSE(DynamicCast<CIHOSItemInstance>(pickups[3]->GetInstance())->assignedToSlot);

    // An object of another definition is refused by every slot.
    for (const auto& slot : Slots())
        EXPECT_FALSE(slot->CanAcceptItem(pickups[3]->GetInstance(), false, true));
    EXPECT_FALSE(list->AcceptsItem(pickups[3]->GetInstance()));

    // The clock moves on before the item is collected, but play time is checked at the end alone.
    project->clock = 1000;
    Collect(0);
    EXPECT_EQ(Slots()[0]->GetInstance()->GetItemDef(), definitions[0]);
    EXPECT_FALSE(Slots()[0]->GetHelpAppearance()) << "the help picture goes as the item lands";
    Collect(1);
    EXPECT_EQ(Slots()[1]->GetInstance()->GetItemDef(), definitions[1]);
    TakeLog();

    // A destroyed listed item frees its slot, and the refresh lists the fourth.
    DestroyItemInstance(Slots()[0]->GetInstance());
    // The newcomer takes the freed place at the front; the other two do not move up.
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Seeds", "Can", "Glove"}));
    TakeLog();

    // The game started at 0, so this becomes the play time reported on finishing.
    project->clock = 4500;
    Collect(3);
    lines = TakeLog();
    // The HUD is blocked and the finish reported before the event runs; the save, the switch back
    // and the sound follow.
    const std::vector<std::string> order = {"hud blocked", "hud mode 0", "finishihos " + game->GetFullPath() + " 4500",
                                            "OnFinishing", "save request", "switch to target", "sound IHOS_Finishing"};
    // Lines that are not in the expected list are skipped, but repeated ones are kept, so the
    // comparison also catches a step that runs twice.
    std::vector<std::string> seen;
    for (const std::string& line : lines)
        if (std::find(order.begin(), order.end(), line) != order.end())
            seen.push_back(line);
    EXPECT_EQ(seen, order);
    EXPECT_FALSE(Has(lines, "OnFinished")) << "only at the leave";
    EXPECT_EQ(Count(lines, "save request"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsRunning());
    EXPECT_FALSE(game->IsIHOSEnabled());
    // Cleared by the finish; otherwise the next entry would look like another start.
    EXPECT_FALSE(game->autoStart);
    EXPECT_TRUE(game->IsFinishDeferred());
    EXPECT_EQ(game->GetPlayTime(), 4500);
    EXPECT_FALSE(list->IsVisible());
    EXPECT_FALSE(list->GetGame());
    EXPECT_FALSE(list->GetSlotLayout());
    EXPECT_TRUE(CIHOSInstance::GetRunningGames().empty());
    // The list drops its layout at once, but the child object is removed with the next update.
    Frames(1);
    EXPECT_FALSE(list->FindChild("__Layout")) << "deleted";
    // Every instance of the deleted row is gone from the registry.
    for (const auto& definition : definitions)
        if (const auto live = FindLiveInstance(definition))
            EXPECT_NE(live->GetItemOwner().get(), nullptr) << definition->GetName() << " still held in the scene";

    // The leave completes the deferred finish: OnFinished runs and the HUD is activated again.
    LeaveScene();
    lines = TakeLog();
    EXPECT_EQ(Count(lines, "OnFinished"), 1);
    EXPECT_TRUE(Has(lines, "hud activated"));
    // A finished game does not come back, and a later leave runs nothing again.
    EnterScene();
    EXPECT_FALSE(game->IsRunning());
    EXPECT_FALSE(list->IsVisible());
    LeaveScene();
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 0);
    // The three ways of asking agree that a finished game cannot be started again.
    EXPECT_FALSE(game->Start());
    EXPECT_FALSE(game->TryStart());
    EXPECT_FALSE(game->CanStart());
}

// Play time is added up over two stretches: 100 to 1100 before the leave gives 1000, 11100 to
// 11600 after the return gives 500, and the finish reports 1500.
TEST_F(IHOSTest, LeavingMidGameSuspendsAndReEnteringResumesTheSameSlots) {
    ModeLoggingHud hud(log);
    IHOSReporter reporter(core, log);
    project->clock = 100;
    EnterScene();
    project->clock = 600;
    Collect(0);
    // The layout, the slots and the held item are kept to compare identity later: the resume has
    // to bring back these very objects, not equal new ones.
    const auto layout = list->GetSlotLayout();
    const auto slots = Slots();
    const auto held = slots[0]->GetInstance();
    TakeLog();

    project->clock = 1100;
    LeaveScene();
    EXPECT_TRUE(Has(TakeLog(), "hud mode 0"));
    // While the game is suspended the layout hangs hidden under the game as its first child, which
    // frees the list for another game.
    EXPECT_EQ(game->GetStoredLayout(), layout);
    EXPECT_EQ(layout->GetParent(), game);
    EXPECT_EQ(game->GetChildIndex(layout.get()), 0u);
    EXPECT_FALSE(layout->IsVisible());
    EXPECT_FALSE(game->IsRunning());
    // Enabled and running part ways here: a suspended game stays enabled, and that is what lets
    // the next entry resume it.
    EXPECT_TRUE(game->IsIHOSEnabled());
    EXPECT_TRUE(CIHOSInstance::GetRunningGames().empty());
    EXPECT_EQ(game->GetPlayTime(), 1000);
    EXPECT_FALSE(list->GetGame());
    // The hint search sees the suspended game's items.
    std::vector<std::shared_ptr<CItemV2Instance>> items;
    // One item, although the layout has three slots: two of them are still empty.
    EXPECT_TRUE(game->CollectSlotItems(items));
    EXPECT_EQ(items, (std::vector<std::shared_ptr<CItemV2Instance>>{held}));

    // Ten seconds away do not count.
    project->clock = 11100;
    EnterScene();
    GameKitLog lines = TakeLog();
    // A resume sets the HUD mode again but neither runs the start event nor reports a start.
    EXPECT_FALSE(Has(lines, "OnStarted"));
    EXPECT_EQ(Count(lines, "hud mode 3"), 1);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("startihos", 0), std::string::npos) << line;
    EXPECT_TRUE(game->IsRunning());
    EXPECT_FALSE(game->GetStoredLayout());
    EXPECT_EQ(list->GetSlotLayout(), layout);
    // The reverse of the leave: the layout goes back under the list, is shown, and the game no
    // longer stores it.
    EXPECT_EQ(layout->GetParent(), list);
    EXPECT_TRUE(layout->IsVisible());
    EXPECT_EQ(Slots(), slots);
    EXPECT_EQ(Slots()[0]->GetInstance(), held);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Trowel", "Can", "Glove"}));

    project->clock = 11600;
    game->Finish();
    EXPECT_TRUE(Has(TakeLog(), "finishihos " + game->GetFullPath() + " 1500"));
}

TEST_F(IHOSTest, AStartOutsideTheCurrentSceneWaitsForTheEntryAndSkipsTheConditions) {
    // Switched off so that the game does not begin by itself; the deferred start turns it on
    // again.
    game->autoStart = false;
    auto conditions = MakeIn<CHierarchyObject>("Conditions", game);
    auto first = MakeIn<CTestIHOSCondition>("First", conditions);
    auto second = MakeIn<CTestIHOSCondition>("Second", conditions);
    // Both conditions are false. Until the property below is set, one of them has to hold; after
    // that, both.
    EXPECT_FALSE(game->CanStart());
    second->holds = true;
    EXPECT_TRUE(game->CanStart()) << "one true condition suffices";
    game->FindProperty("All Conditions Must Be True", "")->SetBool(true);
    EXPECT_FALSE(game->CanStart());
    first->holds = true;
    EXPECT_TRUE(game->CanStart());
    // False again while both are required, so the conditions alone would now refuse a start.
    first->holds = false;

    // Not the current scene: deferred.
    EXPECT_TRUE(game->Start());
    // The start answers true although nothing runs yet: the request is remembered, and the list
    // stays free until the scene is entered.
    EXPECT_TRUE(game->IsStartDeferred());
    EXPECT_TRUE(game->autoStart);
    EXPECT_FALSE(game->IsRunning());
    EXPECT_FALSE(game->IsIHOSEnabled());
    EXPECT_FALSE(list->GetGame());
    EXPECT_TRUE(game->CanStart()) << "the conditions are not asked again";
    // The entry carries out the remembered start although one condition is still false.
    EnterScene();
    EXPECT_TRUE(game->IsRunning());
    EXPECT_EQ(list->GetGame(), game);
}

TEST_F(IHOSTest, ABusyListRefusesAnotherGameAndARefusedStartIsNotRunning) {
    // The scene is made current without being entered, which is enough for Start to run the game
    // at once.
    project->current = scene;
    EXPECT_TRUE(game->Start());
    const auto layout = list->GetSlotLayout();
    // A repeated begin by the same game answers true and leaves the layout and its three slots as
    // they are.
    EXPECT_TRUE(list->BeginRound(game)) << "the same game";
    EXPECT_EQ(list->GetSlotLayout(), layout);
    EXPECT_EQ(Slots().size(), 3u);

    auto other = MakeIn<CIHOSInstance>("Other", root);
    // Refused because the list already serves a game; a null game is refused as well.
    EXPECT_FALSE(list->BeginRound(other));
    EXPECT_FALSE(list->BeginRound(nullptr));
    // The refused game is enabled but not running, and its retries never list it as running.
    EXPECT_TRUE(other->Start());
    // Start answers true even though the list refused. The game stays enabled, which leaves it
    // ready to try again.
    EXPECT_TRUE(other->IsIHOSEnabled());
    EXPECT_FALSE(other->IsRunning());
    EXPECT_TRUE(other->TryStart());
    EXPECT_TRUE(other->Start());
    EXPECT_EQ(CIHOSInstance::GetRunningGames(), (std::vector<std::shared_ptr<CIHOSInstance>>{game}));
    // The finish releases the list, so the other game can begin further down.
    game->Finish();
    EXPECT_TRUE(CIHOSInstance::GetRunningGames().empty());

    // "Items Count" 0 builds no slots.
    other->itemsCount = 0;
    EXPECT_TRUE(other->Start());
    EXPECT_TRUE(other->IsRunning());
    // The layout itself is still made for a count of 0; it just holds no slots.
    ASSERT_TRUE(list->GetSlotLayout());
    EXPECT_TRUE(Slots().empty());
    other->Finish();

    // A layout that is not on an interactive list builds nothing.
    auto plain = Make<CItemV2Inventory>("Plain");
    // The stray layout hangs under a plain item inventory, so there is no interactive list to
    // build for.
    auto stray = Make<CIHOSSlotsLayout>("Stray", plain);
    stray->AttachToInventory(plain);
    EXPECT_FALSE(stray->BuildSlots());
}

TEST_F(IHOSTest, TheCheatsActOnlyWithTheCheatFlag) {
    project->current = scene;
    struct Row {
        const char* command;
        bool cheat;
        bool starts;
    };
    // The command has to match exactly: a longer and a shorter word fail even with the flag. The
    // one starting row comes last, because the game it starts keeps running for the rest of the
    // test.
    const Row rows[] = {{"ho", false, false}, {"hoo", true, false}, {"h", true, false}, {"ho", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + (row.cheat ? " with the flag" : " without"));
        SetCheat(row.cheat);
        game->OnConsoleCommand(row.command);
        EXPECT_EQ(game->IsRunning(), row.starts);
    }
    // Not while a game runs anywhere.
    auto other = MakeIn<CIHOSInstance>("Other", root);
    // The flag is still on from the last row, so it is the running game that blocks this start.
    other->OnConsoleCommand("ho");
    EXPECT_FALSE(other->IsIHOSEnabled());

    // F1 or Space released: only with the flag, only a running game.
    SetCheat(false);
    // Without the flag the release is ignored, although the game is running.
    input->released = {82};
    Frames(1);
    EXPECT_TRUE(game->IsRunning());
    SetCheat(true);
    // The released key is still set and the flag is on, so the missing run is what keeps this game
    // from finishing.
    other->Update(kFrameTime);
    EXPECT_FALSE(other->IsFinished()) << "not running";
    // The other key, now with the flag on and a running game: this time the game finishes.
    input->released = {18};
    Frames(1);
    EXPECT_TRUE(game->IsFinished());
    input->released.clear();
    SetCheat(false);
}

TEST_F(IHOSTest, SlotsRedefineOnlyToFindablesFreeOnTransferAndNameTheirObject) {
    ModeLoggingHud hud(log);
    EnterScene();
    // The third slot asks for the glove, which has not been collected, so the text comes from the
    // slot's definition and not from a held item.
    const auto slot = Slots()[2];
    TakeLog();
    slot->MouseEnter(nullptr, {});
    slot->MouseLeave(nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"hud text Glove", "hud text hidden"}));
    const auto free = Slots()[0];
    // Taking the definition away frees the slot and removes its help picture at the same time.
    free->SetSlotDefinition(nullptr);
    EXPECT_FALSE(free->GetHelpAppearance());
    free->MouseEnter(nullptr, {});
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "a free slot shows nothing";

    // The next steps need a slot that holds an item as well as a definition.
    Collect(1);
    const auto filled = Slots()[1];
    ASSERT_TRUE(filled->GetInstance());
    // Redefinition: a plain definition is refused and the old one stays.
    auto plain = MakeIn<CItemV2Def>("Plain", root);
    // The item is an ordinary definition and not a CIHOSItemDef, which is what a slot of this list
    // asks for.
    EXPECT_FALSE(filled->RedefineItem(plain));
    EXPECT_EQ(filled->GetSlotDefinition(), definitions[1]);
    // A redefinition changes both sides: the slot's definition and that of the item it holds, so
    // the two keep agreeing.
    EXPECT_TRUE(filled->RedefineItem(definitions[2]));
    EXPECT_EQ(filled->GetSlotDefinition(), definitions[2]);
    EXPECT_EQ(filled->GetInstance()->GetItemDef(), definitions[2]);
    // Any list object dropped on a slot only counts as handled.
    EXPECT_TRUE(free->TryUseItem(filled->GetInstance()));
    // Although the drop was answered with true, the item has not moved to the free slot.
    EXPECT_EQ(filled->GetInstance()->GetItemOwner(), filled);

    // A transfer away frees the slot.
    auto away = MakeIn<CItemV2Slot>("Away", root);
    // The target is an ordinary slot in the scene, outside the list.
    EXPECT_TRUE(filled->TransferItem(filled->GetInstance(), away, false, false));
    EXPECT_FALSE(filled->GetSlotDefinition());

    // The flag-1 fields come back through a saved form.
    const std::shared_ptr<CClassField> definitionField = CIHOSItemSlot::StaticClassInfo()->FindField("Definition");
    ASSERT_TRUE(definitionField);
    // The check is on the flag alone and finds each field by its registered name, so renaming a
    // field fails here too.
    EXPECT_NE(definitionField->GetFlags() & kFieldFlagReported, 0u);
    for (const char* name : {"IHOS Enabled", "Running", "Finished", "Slots Layout", "Inventory"}) {
        const auto field = CIHOSInstance::StaticClassInfo()->FindField(name);
        ASSERT_TRUE(field) << name;
        EXPECT_NE(field->GetFlags() & kFieldFlagReported, 0u) << name;
    }
    EXPECT_NE(CIHOSItemInstance::StaticClassInfo()->FindField("Assigned To Slot")->GetFlags() & kFieldFlagReported, 0u);
}

// The wrapper is given a game and asked before the start, during the game and after it ends.
TEST_F(IHOSTest, TheSwitchersWrapperSeesARealGame) {
    project->current = scene;
    cIHOSInstanceWrapper wrapper(game);
    // The scene is already current at this point, and the game has not been started.
    EXPECT_TRUE(wrapper.IsAvailable()) << "can start";
    EXPECT_FALSE(wrapper.IsCompleted());
    wrapper.Start();
    EXPECT_TRUE(game->IsRunning());
    game->Finish();
    // A finished game counts as completed and is no longer on offer, so the two answers have
    // swapped.
    EXPECT_TRUE(wrapper.IsCompleted());
    EXPECT_FALSE(wrapper.IsAvailable());
}

TEST_F(IHOSTest, TheListActionsAddAndListDefinitions) {
    auto add = MakeIn<CAddToIHOSListAction>("Add", root);
    add->definition = definitions[3];
    // The scene has not been entered, so the list has no game and the action answers false in
    // spite of its valid definition.
    EXPECT_FALSE(add->Execute()) << "no game";

    // Changed before the entry, so the first listing already passes over the glove and the third
    // slot goes to the seeds.
    definitions[2]->SetListed(false);
    EnterScene();
    EXPECT_TRUE(game->IsRunning());
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Trowel", "Can", "Seeds"})) << "the glove is left out";

    // The change action of the list's hierarchy lists the left-out glove in a freed slot at once.
    DestroyItemInstance(Slots()[2]->GetInstance());
    // With the seeds' item destroyed and the definition cleared, the third slot is free and the
    // glove is the object left to fill it.
    Slots()[2]->SetSlotDefinition(nullptr);
    auto change = Make<CChangeIHOSListedStateAction>("Change");
    // This action was made in the HUD's hierarchy, next to the list, which is why its change shows
    // in the slots at once.
    change->definition = definitions[2];
    change->listed = true;
    EXPECT_TRUE(change->Execute());
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Trowel", "Can", "Glove"}));

    // The add action on a full list answers false; on a freed slot it takes a definition that
    // already has a slot, listed or not.
    EXPECT_FALSE(add->Execute());
    Slots()[0]->SetSlotDefinition(nullptr);
    // The can already has the second slot and is put into the first one too: the add action does
    // not look for duplicates.
    add->definition = definitions[1];
    EXPECT_TRUE(add->Execute());
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Can", "Can", "Glove"}));
    add->definition = std::shared_ptr<CIHOSItemDef>();
    // A slot is freed first, so the empty definition is the reason for the refusal and not a full
    // list.
    Slots()[0]->SetSlotDefinition(nullptr);
    EXPECT_FALSE(add->Execute()) << "an empty definition";

    // An empty definition still refreshes and answers true.
    change->definition = std::shared_ptr<CIHOSItemDef>();
    // Its definition is empty from here on, so further calls change no flag and serve the test as
    // a plain refresh.
    EXPECT_TRUE(change->Execute());

    // A left-out object waits; a change action in another hierarchy only flips the flag.
    auto spareDefinition = MakeDefinition("Spare");
    spareDefinition->SetListed(false);
    auto spare = MakePickup("Spare", spareDefinition, game);
    // Entered by hand, because the scene was entered before this pickup existed; the entry gives
    // it the instance the list needs.
    spare->OnEnter();
    ASSERT_TRUE(spare->GetInstance());
    change->Execute();
    // The refresh passes over the spare while its flag is off, so the first slot stays free.
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"-", "Can", "Glove"}));
    auto elsewhere = MakeIn<CChangeIHOSListedStateAction>("Elsewhere", root);
    // Created through MakeIn, this action belongs to the scene's hierarchy and has no list beside
    // it to refresh.
    elsewhere->definition = spareDefinition;
    elsewhere->listed = true;
    EXPECT_TRUE(elsewhere->Execute());
    EXPECT_TRUE(spareDefinition->IsListed());
    // The flag is already on, yet the free slot is unchanged until the list itself is refreshed.
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"-", "Can", "Glove"}));
    change->Execute();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Spare", "Can", "Glove"})) << "at the list's next refresh";
}

} // namespace Velto::Test
