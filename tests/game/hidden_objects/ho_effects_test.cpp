// The hidden-object list's effects: the column layout of its labels, the frog row, the labels
// a game's finds produce through the real pick and arrival, the found item's flight on a cloned
// scenario, and the frog effects' completion callback.
#include "game/hidden_objects/frog_element.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/objects/game_services.h"
#include "game/zoom/zoom_content.h"
#include "ho_fixture.h"
#include "scene/base_scene_2d.h"
#include "scene/object_2d_flights.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Velto::Test {

// "CTestHOListInFlight": its finds stay on their way until the test lands them.
class CHOListInFlight : public CHOInventory {
public:
    // The four members from here to the registration give the list its own run-time type under the
    // name "CTestHOListInFlight", so MakeInventory can be asked for it as a template argument just
    // like the stock list.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The empty body is the whole point of the class: picking an item starts no flight and no
    // completion. The item stays found but not in the inventory until the test itself calls
    // PerformOnFinishedFlightToInventory, which makes the state between the two observable without
    // running frames.
    void PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>&) override {}
};
VELTO_RTTI_CLASS_INLINE(CHOListInFlight, CHOInventory, "CTestHOListInFlight", 0);

namespace {

// Turns a colour into one string, so that a single EXPECT_EQ compares all four channels and a
// failure prints them. std::to_string keeps six decimals, so smaller differences do not show.
std::string Rgba(const color& c) {
    return std::to_string(c.r) + ":" + std::to_string(c.g) + ":" + std::to_string(c.b) + ":" + std::to_string(c.a);
}

class HOEffectsTest : public HOFixture {
protected:
    // Runs before each test. The class info is requested first and its result dropped: the call
    // matters only for creating the type's description before a test makes such a list.
    void SetUp() override {
        CHOListInFlight::StaticClassInfo();
        HOFixture::SetUp();
        soundOwner = std::make_shared<SoundLoggingOwner>();
        // The owner is given a shared pointer to itself, which can only happen after make_shared
        // has returned, and before the hierarchy receives it. The sound lines that the tests look
        // for in the log, such as "sound HO_Erasing", depend on this owner.
        soundOwner->AttachSelf(soundOwner, KYVE_GUID{{0x0E0E0E10u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 12}}, 0});
        hierarchy->SetOwner(soundOwner);
    }
    // Reverse order of SetUp: the fixture is taken down while the sound owner still exists, and
    // only then is the test's reference to it released.
    void TearDown() override {
        HOFixture::TearDown();
        soundOwner.reset();
    }

    // A list of the given area and a fresh stage of widgets standing in for labels.
    void MakeList(float width, float height) {
        // Replaces the member that Labels, TempScenarios, MakeLabels and Start read. A test that
        // loops over cases therefore works on the list of the current case only.
        list = MakeInventory("List");
        list->SetWidth(width);
        list->SetHeight(height);
    }
    // Builds one label per width directly under the list, without any game. The returned order is
    // the order of the widths, so an index into the result is also an index into the widths,
    // whatever order the layout later sorts them into.
    std::vector<std::shared_ptr<CHierarchyObject2D>> MakeLabels(const std::vector<float>& widths, float height) {
        std::vector<std::shared_ptr<CHierarchyObject2D>> labels;
        for (std::size_t index = 0; index < widths.size(); ++index) {
            auto label = Make<CLabel>("Label " + std::to_string(index), list);
            label->SetVerticalAlign(1);
            label->SetWidth(widths[index]);
            label->SetHeight(height);
            // A position that no expected layout contains. A label still at (-1, -1) after
            // LayoutLabels was not moved, which is how the cases with no fitting column count are
            // checked.
            label->SetPosition({-1.0f, -1.0f});
            labels.push_back(label);
        }
        return labels;
    }
    // A scenario whose first track moves its target from one point to another over a second.
    std::shared_ptr<CScenario> MakeMove(const std::string& name, const std::shared_ptr<CHierarchyObject>& target) {
        // The two keys get times but no values here. The effects write the points into their
        // clone, and tests read them back with GetKeyVec2. With a null target the track stays
        // unbound, so a target found on a clone's track must have been put there by the effects.
        auto scenario = Make<CScenario>(name);
        auto track = Make<CTrack>("Move", scenario);
        track->SetTargetProperty("Position", "Transformation");
        for (const float time : {0.0f, 1.0f}) {
            auto key = Make<CKeyVec2>("Key", track);
            key->SetTimeOffset(time);
        }
        if (target)
            track->SetTargetObject(target);
        // Has to follow the keys, since the duration comes from them: the last key lies at 1
        // second. Tests that wait for the end use RunFrames(80), which is long enough for it.
        scenario->ComputeDuration();
        return scenario;
    }
    // The item is created under the member `instance`, so that member must already hold the right
    // game. The key is the name shown in the list: items with an equal key share one label. It is
    // set before OnLoaded, so the item loads with its name in place.
    std::shared_ptr<CHOItem> MakeItem(const std::string& name, const std::string& key) {
        auto item = Make<CHOItem>(name, instance);
        item->FindProperty("HO Item name", "")->SetString(key);
        item->OnLoaded();
        return item;
    }
    // Call it after all items exist and all flags and properties of the list and game are set. The
    // ASSERT inside returns from this helper only; the calling test continues even when the list
    // did not become active.
    void Start() {
        instance->OnLoaded();
        instance->StartHoGame();
        ASSERT_TRUE(list->IsActive());
    }
    // Takes a fresh snapshot of the labels among the list's direct children, in child order; other
    // children are skipped by the cast. A redraw can remove labels, so tests call it again after
    // each change instead of keeping an old result.
    std::vector<std::shared_ptr<CLabel>> Labels() const {
        std::vector<std::shared_ptr<CLabel>> labels;
        for (std::size_t index = 0; index < list->GetChildCount(); ++index)
            if (auto label = DynamicCast<CLabel>(list->GetChild(index)))
                labels.push_back(label);
        return labels;
    }
    // Collects the cloned scenarios that currently lie under the list's "TempObjectsParent", in
    // child order, and returns nothing when that parent does not exist. The order matters: tests
    // tell the animated clone from the ones finished at once by its index.
    std::vector<std::shared_ptr<CScenario>> TempScenarios() const {
        std::vector<std::shared_ptr<CScenario>> scenarios;
        if (const std::shared_ptr<CHierarchyObject> parent = list->FindChild("TempObjectsParent"))
            for (std::size_t index = 0; index < parent->GetChildCount(); ++index)
                if (auto scenario = DynamicCast<CScenario>(parent->GetChild(index)))
                    scenarios.push_back(scenario);
        return scenarios;
    }

    // Held here so that the owner lives through the fixture's TearDown.
    std::shared_ptr<SoundLoggingOwner> soundOwner;
    std::shared_ptr<CHOInventory> list;
    // The game that MakeItem adds to and Start launches. A test with several games reassigns it
    // before making the items of the next one.
    std::shared_ptr<CHOInstance> instance;
};

TEST_F(HOEffectsTest, LabelsAreLaidOutInColumnsThatFitTheArea) {
    // Seven labels, widest first by a stable sort: 1, 3, 4, 5, 6 (100), 2 (95), 0 (90). The mean
    // width 97.9 gives a start column count of 3 in an area 350 wide; 120 high is 6 line
    // heights, between 4.8 and 8.4: pass 0 tries 1 column only (7 rows do not fit), pass 1
    // takes 2 columns of 4 rows. Gap max(0.5 x 100, (350 - 200) / 2) = 75, line spacing 6,
    // x0 = (350 - 275) / 2 = 37.5, y0 = (120 - 98) / 2 = 11.
    const std::vector<float> widths{90, 100, 95, 100, 100, 100, 100};
    // `label` is the index in `widths`, not the place in the sorted order; x and y are the rounded
    // positions for a list with pivot (0, 0).
    struct Expected {
        int label;
        float x;
        float y;
    };
    // Rows are filled down the first column, then the second. The second column starts at 37.5 +
    // 100 + 75 = 212.5, and rows are 20 + 6 = 26 apart: 11, 37, 63, 89. The halves round up,
    // giving 38 and 213.
    const Expected placed[] = {{1, 38, 11}, {3, 38, 37}, {4, 38, 63}, {5, 38, 89},
                               {6, 213, 11}, {2, 213, 37}, {0, 213, 63}};
    struct Case {
        const char* name;
        bool centre;
        vec2 pivot;
    };
    // The third case fixes the order of two steps. Rounding first gives 38 - 0.5 = 37.5; taking
    // the pivot off first would give 37.5 - 0.5 = 37.
    for (const Case c : {Case{"left aligned", false, {0.0f, 0.0f}}, Case{"centred", true, {0.0f, 0.0f}},
                         Case{"pivot after rounding", false, {0.5f, 0.25f}}}) {
        SCOPED_TRACE(c.name);
        MakeList(350.0f, 120.0f);
        list->SetPivot(c.pivot);
        SetBoolField(list, "Center horizontal labels", c.centre);
        const auto labels = MakeLabels(widths, 20.0f);
        // The layout is called directly on a list that has no game, so it depends only on the
        // area, the pivot, the list's flags and the sizes of the labels passed in.
        list->GetEffects()->LayoutLabels(labels);
        for (const Expected& e : placed) {
            SCOPED_TRACE(e.label);
            const auto label = DynamicCast<CLabel>(labels[static_cast<std::size_t>(e.label)]);
            // Exact comparison works because the expected values are whole numbers less 0.5 or
            // 0.25, which floats represent exactly.
            EXPECT_EQ(label->GetPosition().x, e.x - c.pivot.x);
            EXPECT_EQ(label->GetPosition().y, e.y - c.pivot.y);
            EXPECT_EQ(label->GetHorizontalAlign(), c.centre ? 2 : 0);
            // In the centred case labels 2 and 0, which are 95 and 90 wide, stand below label 6
            // and are widened to its 100. Left-aligned labels keep the width they came with.
            EXPECT_EQ(label->GetWidth(), c.centre ? 100.0f : widths[static_cast<std::size_t>(e.label)])
                << "centred labels take their column's first width";
        }
    }
}

TEST_F(HOEffectsTest, NoFittingColumnCountLeavesOrSpreadsTheLabels) {
    struct Case {
        const char* name;
        std::vector<float> widths;
        float areaWidth;
        float areaHeight;
        bool oldLogic;
        std::vector<vec2> positions;
    };
    // Equals the starting position from MakeLabels and means that the label was not touched.
    const vec2 stay{-1.0f, -1.0f};
    // The last case also pins how halves round: -2.5 becomes -2 and the second row, at -2.5 + 20 -
    // 5 = 12.5, becomes 13, so halves go up, not away from zero. The second column lies at 250 -
    // 100 - 0.5 = 149.5, which becomes 150.
    const Case cases[] = {
        // A mean width above the area's: no start column count; nothing moves in either variant.
        {"too wide, old", {100, 100}, 50, 100, true, {stay, stay}},
        {"too wide, new", {100, 100}, 50, 100, false, {stay, stay}},
        // No font measured anything: no column count rather than a division by zero.
        {"all widths 0, old", {0, 0, 0}, 300, 100, true, {stay, stay, stay}},
        {"all widths 0, new", {0, 0, 0}, 300, 100, false, {stay, stay, stay}},
        // Two columns start, none fits 30 high: the old layout leaves them; the new one spreads
        // 2 columns from x = 0, a step of (250 - 100) / 1 - 0.5, spacing 30 / 2 - 20 = -5,
        // y0 = (30 - 35) / 2 = -2.5.
        {"too low, old", {100, 100, 100, 100}, 250, 30, true, {stay, stay, stay, stay}},
        {"too low, new", {100, 100, 100, 100}, 250, 30, false, {{0, -2}, {0, 13}, {150, -2}, {150, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(c.areaWidth, c.areaHeight);
        SetBoolField(list, "Use old logic", c.oldLogic);
        const auto labels = MakeLabels(c.widths, 20.0f);
        list->GetEffects()->LayoutLabels(labels);
        // Each label is compared by its original index. All labels in a case have the same width,
        // so a stable sort keeps their order and the expected positions can be listed directly.
        for (std::size_t index = 0; index < labels.size(); ++index) {
            EXPECT_EQ(labels[index]->GetPosition().x, c.positions[index].x) << index;
            EXPECT_EQ(labels[index]->GetPosition().y, c.positions[index].y) << index;
        }
    }
}

TEST_F(HOEffectsTest, FrogElementsAreArrangedInARowCentredInTheArea) {
    // An area 300 x 100; objects 40, 60, 50 wide and 20 high. A "Super Frog" game packs them
    // around the middle by their centres; others spread them by max(mean x 0.5, free / n).
    struct Case {
        const char* name;
        bool superFrog;
        std::vector<float> widths;
        std::vector<float> xs;
    };
    // Packed: the widths add up to 150, so the row starts at 75 and the centres are 75 + 20 = 95,
    // 115 + 30 = 145 and 175 + 25 = 200. Spread: the gap is max(50 x 0.5, 150 / 3) = 50, the row
    // is 150 + 2 x 50 = 250 wide, so left edges are 25, 115 and 225. A single spread object has no
    // gap to add: (300 - 40) / 2 = 130.
    const Case cases[] = {
        {"super frog, three", true, {40, 60, 50}, {95, 145, 200}},
        {"spread, three", false, {40, 60, 50}, {25, 115, 225}},
        {"super frog, one", true, {40}, {150}},
        {"spread, one", false, {40}, {130}},
        {"spread, two", false, {40, 60}, {50, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(300.0f, 100.0f);
        instance = MakeInstance("Game");
        // The flag that selects the packing belongs to the game, not to the list. It is set before
        // Start makes this game the list's current one, and the arrangement is only asked for
        // afterwards.
        SetBoolField(instance, "Super Frog", c.superFrog);
        MakeItem("Cup", "CUP");
        Start();
        // A parent other than the list, so the parent check below proves that the arrangement
        // moved the objects itself.
        auto stage = Make<CWidget>("Stage");
        std::vector<std::shared_ptr<CHierarchyObject2D>> row;
        for (const float width : c.widths) {
            auto object = Make<CWidget>("Element", stage);
            object->SetWidth(width);
            object->SetHeight(20.0f);
            row.push_back(object);
        }
        list->GetEffects()->ArrangeInLabelsArea(row);
        for (std::size_t index = 0; index < row.size(); ++index) {
            EXPECT_EQ(row[index]->GetParent(), list) << "moved under the labels area";
            EXPECT_NEAR(row[index]->GetPosition().x, c.xs[index], 1e-3) << index;
            // The height does not depend on the variant: (100 - 20) / 2 = 40.
            EXPECT_EQ(row[index]->GetPosition().y, 40.0f) << index;
        }
        // The list leaves its game before it is destroyed, and the next case builds a new list and
        // a new game.
        list->LeaveInstance();
        list->Destroy();
    }
}

TEST_F(HOEffectsTest, FindsCountUpColourAndCrossOutTheirNames) {
    list = MakeInventory<CHOListInFlight>("List");
    list->SetWidth(600.0f);
    list->SetHeight(100.0f);
    // Both templates are unbound. The label found as the target of a clone's first track was
    // therefore chosen by the effects, and tells which name the clone belongs to.
    const auto crossOut = MakeMove("Cross out", nullptr);
    const auto deactivated = MakeMove("Deactivated", nullptr);
    list->FindProperty("Inv Item found scenario", "")->SetGuid(crossOut->GetGuid());
    list->FindProperty("Item Deactivated label scenario", "")->SetGuid(deactivated->GetGuid());
    auto zoom = Make<CZoomContent>("Close-up");
    instance = MakeInstance("Game");
    std::vector<std::shared_ptr<CHOItem>> keys;
    // Three items with one key make one label with a counter; together with the unnamed item and
    // the cup, five items give three labels.
    for (const char* name : {"Key 1", "Key 2", "Key 3"})
        keys.push_back(MakeItem(name, "KEY"));
    const auto unnamed = MakeItem("Unnamed", "");
    const auto cup = MakeItem("Cup", "CUP");
    Start();

    auto labels = Labels();
    ASSERT_EQ(labels.size(), 3u) << "one label per name";
    // The "found/total" counter appears for a name with several items. The cup's label, with one
    // item, shows the plain name.
    EXPECT_EQ(labels[0]->GetText(), "KEY 0/3");
    EXPECT_EQ(labels[1]->GetText(), CHOEffects::kNoName);
    EXPECT_EQ(labels[2]->GetText(), "CUP");
    for (const auto& key : keys)
        EXPECT_EQ(key->GetListLabel(), labels[0]) << "every item of a name points at its label";
    EXPECT_EQ(labels[0]->GetName(), "mojLabel");
    // No hint panel is set on this list, so the label ignores the pointer. With a panel set, an
    // open name accepts it, as the silhouette test shows.
    EXPECT_TRUE(labels[0]->IsNoInput());

    // Found but still on its way: not counted yet. Landed: counted, and "HO_Erasing" plays.
    TakeLog();
    keys[0]->PickItem();
    ASSERT_TRUE(keys[0]->IsItemFound());
    // The redraw is forced here so that the unchanged "0/3" cannot be explained by a label that
    // was simply not updated yet.
    list->RefreshItemList();
    EXPECT_EQ(Labels()[0]->GetText(), "KEY 0/3") << "found without being in the list";
    // Stands in for the end of the flight. The label changes without a RefreshItemList call from
    // the test, so the landing itself redraws the list.
    keys[0]->PerformOnFinishedFlightToInventory();
    EXPECT_EQ(Labels()[0]->GetText(), "KEY 1/3");
    EXPECT_NE(std::find(log.begin(), log.end(), "sound HO_Erasing"), log.end());
    EXPECT_EQ(Labels()[0], labels[0]) << "labels are reused";
    // Lands the other two one after the other. The third brings the counter to 3/3 and completes
    // the name, which is what triggers the colour and the crossing out below.
    for (std::size_t index = 1; index < keys.size(); ++index) {
        keys[index]->PickItem();
        keys[index]->PerformOnFinishedFlightToInventory();
    }
    labels = Labels();
    EXPECT_EQ(labels[0]->GetText(), "KEY 3/3");
    EXPECT_EQ(Rgba(labels[0]->GetColor()), Rgba(color{1.0f, 0.0f, 0.0f, 1.0f})) << "found items colour";
    EXPECT_EQ(Rgba(labels[2]->GetColor()), Rgba(color{1.0f, 1.0f, 1.0f, 1.0f}));
    auto crossings = TempScenarios();
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_TRUE(crossings[0]->IsPlaying()) << "the just-completed name crosses out animated";
    EXPECT_EQ(crossings[0]->GetTrack(0)->GetTargetObject(), labels[0]);

    // The cup's last find: it plays animated first; the keys' name is crossed again at once.
    cup->PickItem();
    // The landing redraws the list again: the animated clone for the cup is made first and gets
    // index 0, the one for the already completed keys gets index 1.
    cup->PerformOnFinishedFlightToInventory();
    crossings = TempScenarios();
    ASSERT_EQ(crossings.size(), 2u) << "the previous redraw's clones are gone";
    EXPECT_EQ(crossings[0]->GetTrack(0)->GetTargetObject(), Labels()[2]);
    EXPECT_TRUE(crossings[0]->IsPlaying());
    EXPECT_EQ(crossings[1]->GetTrack(0)->GetTargetObject(), Labels()[0]);
    EXPECT_FALSE(crossings[1]->IsPlaying()) << "finished at once";

    // An unnamed item moved into a closed close-up: its label gets the deactivated scenario at once.
    unnamed->Reparent(zoom, false);
    // The item must be inside the close-up before that is hidden, and the refresh must come last,
    // since the label's state is worked out in the redraw. The two crossed-out names are cloned
    // again, so the deactivated scenario is the third clone.
    zoom->SetVisible(false);
    list->RefreshItemList();
    crossings = TempScenarios();
    ASSERT_EQ(crossings.size(), 3u);
    EXPECT_EQ(crossings[2]->GetTrack(0)->GetTargetObject(), Labels()[1]);
    EXPECT_FALSE(crossings[2]->IsPlaying());

    // Another game of one name: the surplus labels go.
    auto other = MakeInstance("Other", 2);
    // MakeItem creates items under the member `instance`, so the member is switched to the new
    // game for the owl and put back at the end.
    const auto saved = instance;
    instance = other;
    MakeItem("Owl", "OWL");
    other->OnLoaded();
    // The list is handed the new game directly, while it still shows three labels from the first
    // one. They have to shrink to one.
    list->BeginInstance(other);
    labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetText(), "OWL");
    // The first label was red for the completed keys; the colour of a found name must not carry
    // over into the next game.
    EXPECT_EQ(Rgba(labels[0]->GetColor()), Rgba(color{1.0f, 1.0f, 1.0f, 1.0f}));
    instance = saved;
}

TEST_F(HOEffectsTest, AFoundItemFliesOnAClonedScenarioToItsLabel) {
    // Records particle calls in the shared log. A clone is logged under the template's name, while
    // later calls are logged under the name of the object in cloneResult; hence "clone Sparkle"
    // but "play Spark".
    RecordingParticleEffects particles(log);
    MakeList(400.0f, 60.0f);
    // A list away from the origin makes world and list coordinates differ, so mixing them up
    // changes the expected end of the flight.
    list->SetPosition({100.0f, 500.0f});
    // Created now but assigned to the list only for the second half; the first pick runs without a
    // flight scenario.
    const auto flight = MakeMove("Flight", nullptr);
    auto fx = Make<CWidget>("Sparkle");
    list->FindProperty("Inv Item found FX", "")->SetGuid(fx->GetGuid());
    auto scene = Make<CBaseScene2D>("Scene");
    instance = MakeInstance("Game", 1, scene);
    const auto cup = MakeItem("Cup", "CUP");
    cup->SetPosition({300.0f, 200.0f});
    cup->SetWidth(40.0f);
    cup->SetHeight(20.0f);
    Start();

    // Without "Item found scenario": no flight, the item completes at once, the list's effect plays.
    auto spark = Make<CWidget>("Spark");
    particles.cloneResult = spark;
    TakeLog();
    cup->PickItem();
    EXPECT_TRUE(cup->IsItemInInventory()) << "completed at once";
    EXPECT_NE(std::find(log.begin(), log.end(), "clone Sparkle under List"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "play Spark"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "auto delete Spark on"), log.end());

    // With it: a flying copy under the clone, the original hidden, the last key at the label.
    list->LeaveInstance();
    // Clears the cup's found state, so the item does not enter the second part as already found.
    cup->ResetFindState();
    list->FindProperty("Item found scenario", "")->SetGuid(flight->GetGuid());
    auto game = MakeInstance("Again", 2, scene);
    // The bell alone: the old logic would pick the freed cup for a larger count.
    game->SetRequiredItemsCount(1);
    // Needed before MakeItem, so that the bell belongs to the new game.
    instance = game;
    const auto bell = MakeItem("Bell", "BELL");
    bell->SetPosition({320.0f, 220.0f});
    bell->SetWidth(40.0f);
    bell->SetHeight(20.0f);
    Start();
    const std::shared_ptr<CLabel> label = Labels().at(0);
    // Read before the pick, while the bell is still waiting at its label.
    const vec2 listTarget = bell->GetListTarget();
    bell->PickItem();
    EXPECT_TRUE(bell->IsItemFound());
    EXPECT_FALSE(bell->IsItemInInventory()) << "on its way";
    EXPECT_FALSE(bell->IsVisible());
    // Searches the scene's direct children. The template was not made under the scene, so a
    // scenario found there is the clone.
    std::shared_ptr<CScenario> clone;
    for (std::size_t index = 0; index < scene->GetChildCount(); ++index)
        if (auto scenario = DynamicCast<CScenario>(scene->GetChild(index)))
            clone = scenario;
    ASSERT_TRUE(clone) << "cloned under the item's scene";
    EXPECT_TRUE(clone->IsPlaying());
    // The flying object is a copy of the item, not the item. It is marked as found and in the
    // inventory, while the original, still not in the inventory, is only hidden; the original's
    // state changes when the flight ends.
    const auto copy = DynamicCast<CHOItemBase>(clone->GetTrack(0)->GetTargetObject());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, bell);
    EXPECT_EQ(copy->GetParent(), clone);
    EXPECT_TRUE(copy->IsItemFound() && copy->IsItemInInventory());
    // The copy has the clone as its parent, so its start is checked in absolute coordinates: it
    // must appear where the bell lay. The local value is printed only when the check fails.
    EXPECT_EQ(copy->GetPositionAbsolute().x, 320.0f) << copy->GetPosition().x;
    vec2 end{};
    // Index 1 is the key at 1 second, the end of the move.
    ASSERT_TRUE(clone->GetTrack(0)->GetKeyVec2(1, end));
    const vec2 expected = list->WorldToLocal(listTarget, true);
    EXPECT_FLOAT_EQ(end.x, expected.x) << "the label's centre in the list's coordinates";
    EXPECT_FLOAT_EQ(end.y, expected.y);
    EXPECT_NE(label, nullptr);
    RunFrames(80);
    EXPECT_TRUE(bell->IsItemInInventory()) << "the end of the flight lands the item";
    EXPECT_TRUE(game->IsComplete(false));
}

TEST_F(HOEffectsTest, AFrogFindCompletesOnceWithOrWithoutAScenario) {
    struct Case {
        const char* name;
        bool scenario;
        bool superFrog;
    };
    for (const Case c : {Case{"with scenario", true, false}, Case{"without scenario", false, false},
                         Case{"super frog", false, true}}) {
        SCOPED_TRACE(c.name);
        list = MakeInventory("Frogs", false, true);
        list->SetWidth(300.0f);
        list->SetHeight(100.0f);
        // Set before the game starts. In the other two cases the property stays empty, so the
        // completion step must run without a crossing-out scenario to carry it.
        if (c.scenario)
            list->FindProperty("Inv Item found scenario", "")->SetGuid(MakeMove("Cross", nullptr)->GetGuid());
        std::vector<std::shared_ptr<CWidget>> backgrounds;
        for (int index = 0; index < 3; ++index) {
            backgrounds.push_back(Make<CWidget>("Background " + std::to_string(index)));
            // The index in the list counts, not the name: with n elements the background at index
            // n - 1 is shown, so two elements show index 1.
            list->FindProperty("Super Frog Backgrounds", "")->InsertElementGuid(static_cast<std::size_t>(index),
                                                                                 backgrounds.back()->GetGuid());
        }
        instance = MakeInstance("Frog game");
        SetBoolField(instance, "FROG Instance", true);
        SetBoolField(instance, "Super Frog", c.superFrog);
        std::vector<std::shared_ptr<CFrogElement>> elements;
        std::vector<std::shared_ptr<CFrogItem>> frogs;
        // Two elements with two frogs each give four finds. Every frog points at its own image
        // panel under its element, and the link is set before OnLoaded.
        for (int element = 0; element < 2; ++element) {
            elements.push_back(Make<CFrogElement>("Element " + std::to_string(element)));
            elements.back()->SetWidth(50.0f);
            for (int item = 0; item < 2; ++item) {
                const std::string name = std::to_string(element) + std::to_string(item);
                auto image = Make<CPanel>("Image " + name, elements.back());
                auto frog = Make<CFrogItem>("Frog " + name, instance);
                frog->FindProperty("Frog element image", "")->SetGuid(image->GetGuid());
                frog->OnLoaded();
                frogs.push_back(frog);
            }
        }
        instance->OnLoaded();
        instance->StartHoGame();
        ASSERT_TRUE(list->IsActive());
        EXPECT_TRUE(backgrounds[1]->IsVisible()) << "two elements show the second background";
        EXPECT_FALSE(backgrounds[0]->IsVisible());
        EXPECT_FALSE(backgrounds[2]->IsVisible());
        for (std::size_t index = 0; index < frogs.size(); ++index) {
            frogs[index]->PickItem();
            // Checked for the first frog of each element, indexes 0 and 2. For index 2 the count
            // is still 2 right after the pick and becomes 3 once the scenario has ended. For the
            // second frog of an element only the count after the frames is checked.
            if (c.scenario && index % 2 == 0)
                EXPECT_EQ(instance->GetFoundItems(), static_cast<std::int32_t>(index))
                    << "the crossing-out scenario carries the completion step";
            RunFrames(80);
            // An exact count catches both errors: a missing completion step leaves it at `index`,
            // and one that runs twice takes it to `index` + 2.
            EXPECT_EQ(instance->GetFoundItems(), static_cast<std::int32_t>(index + 1))
                << "the completion step runs once per found item";
        }
        EXPECT_TRUE(instance->IsComplete(false));
        list->Destroy();
    }
}

TEST_F(HOEffectsTest, ACurvedFlightBendsTowardsTheListAndTheParticleTakesTheHitMap) {
    RecordingParticleEffects particles(log);
    // The label stands in the middle of the list; one item lies right of it, one left.
    struct Case {
        const char* name;
        float itemX;
        bool positive;
    };
    for (const Case c : {Case{"target to the left", 560.0f, true}, Case{"target to the right", 20.0f, false}}) {
        SCOPED_TRACE(c.name);
        MakeList(600.0f, 100.0f);
        // With this flag the clone goes under the list's "FoundItemsParent" instead of the item's
        // scene, where the straight flight test finds it.
        SetBoolField(list, "Item fly to inventory", true);
        SetBoolField(list, "Use Curved HoItem Flight", true);
        SetBoolField(list, "Particles generated on hitmap", true);
        const auto flight = MakeMove("Flight", nullptr);
        // The template's own target is a child of the template, so cloning copies it too. The
        // effects must replace it with the item's copy and delete the cloned placeholder, or it
        // would be left behind in the clone.
        const auto placeholder = Make<CWidget>("Placeholder", flight);
        flight->GetTrack(0)->SetTargetObject(placeholder);
        list->FindProperty("Item found scenario", "")->SetGuid(flight->GetGuid());
        const auto trail = Make<CWidget>("Trail");
        list->FindProperty("Flying item particle", "")->SetGuid(trail->GetGuid());
        const auto sparkles = Make<CWidget>("Sparkles");
        // What a clone request returns. The template is logged as "Trail", but the shape, size and
        // play lines that follow name "Sparkles".
        particles.cloneResult = sparkles;
        instance = MakeInstance("Game");
        const auto cup = MakeItem("Cup", "CUP");
        cup->SetPosition({c.itemX, 300.0f});
        cup->SetWidth(40.0f);
        cup->SetHeight(20.0f);
        // A rotated item makes the centre check meaningful: the centre is no longer simply the
        // position plus half the size, and the particle has to take over the angle as well.
        cup->SetRotation(0.5f);
        cup->FindProperty("Hitmap file", "")->SetString("cup_hitmap.bmp");
        Start();
        const vec2 target = list->WorldToLocal(cup->GetListTarget(), true);
        TakeLog();
        cup->PickItem();
        const std::shared_ptr<CHierarchyObject> found = list->FindChild("FoundItemsParent");
        ASSERT_TRUE(found);
        std::shared_ptr<CScenario> clone;
        for (std::size_t index = 0; index < found->GetChildCount(); ++index)
            if (auto scenario = DynamicCast<CScenario>(found->GetChild(index)))
                clone = scenario;
        ASSERT_TRUE(clone) << "flies under the list's own parent";
        const auto copy = DynamicCast<CHOItemBase>(clone->GetTrack(0)->GetTargetObject());
        ASSERT_TRUE(copy);
        const auto sine = std::dynamic_pointer_cast<CObject2DSinFlight>(copy->GetFlight());
        ASSERT_TRUE(sine) << "a sine flight";
        const vec2 start{c.itemX, 300.0f};
        // The bend is a quarter of the straight distance from the item to its label; its sign is
        // positive when the label lies to the left. For a distance of 400 the amplitude would be
        // 100 or -100.
        const float quarter = 0.25f * std::hypot(target.x - start.x, target.y - start.y);
        EXPECT_NEAR(sine->GetAmplitude(), c.positive ? quarter : -quarter, 1e-3);
        EXPECT_EQ(sine->GetRepetitions(), 1);
        for (std::size_t index = 0; index < clone->GetChildCount(); ++index)
            EXPECT_NE(clone->GetChild(index)->GetName(), "Placeholder") << "the placeholder is deleted";
        const GameKitLog logged = TakeLog();
        // Each line is searched for on its own, so their order in the log is not checked.
        for (const char* line : {"clone Trail under FoundItemsParent", "shape Sparkles cup_hitmap.bmp",
                                 "shape size Sparkles 40x20", "looped Sparkles off", "auto delete Sparkles on",
                                 "play Sparkles"})
            EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
        // (20, 10) is half of the 40 x 20 item in its own coordinates. The conversion to world
        // coordinates includes the rotation.
        const vec2 centre = cup->LocalToWorld(vec2{20.0f, 10.0f}, true);
        EXPECT_NEAR(sparkles->GetPositionAbsolute().x, centre.x, 1e-3) << "at the item's centre";
        EXPECT_NEAR(sparkles->GetPositionAbsolute().y, centre.y, 1e-3);
        EXPECT_NEAR(sparkles->GetRotationAbsolute(), cup->GetRotationAbsolute(), 1e-5);
        // No frames are run in this test, so the list is left and destroyed with the clone not yet
        // played through.
        list->LeaveInstance();
        list->Destroy();
    }
}

TEST_F(HOEffectsTest, ASuperFrogGameEndsWhenItsFrogHasFadedIn) {
    list = MakeInventory("Frogs", false, true);
    list->SetWidth(300.0f);
    list->SetHeight(100.0f);
    instance = MakeInstance("Frog game");
    SetBoolField(instance, "FROG Instance", true);
    SetBoolField(instance, "Super Frog", true);
    auto superFrog = Make<CWidget>("Super Frog");
    superFrog->SetVisible(false);
    // With a final image set, the last find does not end the game directly: the image becomes
    // visible at once and fades in, and the end of that fade releases the list from the game.
    instance->FindProperty("Super Frog Final Image", "")->SetGuid(superFrog->GetGuid());
    auto element = Make<CFrogElement>("Element");
    auto image = Make<CPanel>("Image", element);
    auto frog = Make<CFrogItem>("Frog", instance);
    frog->FindProperty("Frog element image", "")->SetGuid(image->GetGuid());
    frog->OnLoaded();
    instance->OnLoaded();
    instance->StartHoGame();
    ASSERT_TRUE(list->IsActive());
    frog->PickItem();
    EXPECT_TRUE(superFrog->IsVisible()) << "shown at once";
    EXPECT_TRUE(list->GetCurrentHOInstance()) << "the finale runs first";
    // Long enough for the fade to finish. The list's current game is empty afterwards, and the
    // game itself counts as complete.
    RunFrames(80);
    EXPECT_FALSE(list->GetCurrentHOInstance()) << "the frog's fade-in ends the game";
    EXPECT_TRUE(instance->IsComplete(false));
}

TEST_F(HOEffectsTest, RestingOnALabelShowsItsItemsSilhouetteUntilTheTimeoutAfterLeaving) {
    MakeList(600.0f, 100.0f);
    auto panel = Make<CPanel>("Sonar");
    panel->SetVisible(false);
    list->FindProperty("Image Hint Panel", "")->SetGuid(panel->GetGuid());
    // The panel is fitted into this box with the item's proportions kept. The bottle, 37 x 91, is
    // limited by height: 100 high and about 40.7 wide. The rug, 80 x 20, is limited by width: 100
    // wide and 100 x 20 / 80 = 25 high.
    list->FindProperty("Image Hint Panel Size", "")->SetVec2(vec2{100.0f, 100.0f});
    instance = MakeInstance("Game");
    const auto tall = MakeItem("Bottle", "BOTTLE");
    tall->SetWidth(37.0f);
    tall->SetHeight(91.0f);
    // The bottle has a hint image and the rug only a texture, so the two labels cover both sources
    // of the picture.
    tall->FindProperty("Hint image", "")->SetString("bottle_hint.png");
    const auto wide = MakeItem("Rug", "RUG");
    wide->SetWidth(80.0f);
    wide->SetHeight(20.0f);
    wide->FindProperty("Texture Name", "")->SetString("rug.png");
    Start();
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_FALSE(labels[0]->IsNoInput()) << "an open name takes the pointer for its hint";

    labels[0]->FireTrigger("OnMouseEnter");
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->GetTextureName(), "bottle_hint.png");
    EXPECT_FLOAT_EQ(panel->GetHeight(), 100.0f) << "a tall image fills the height";
    EXPECT_FLOAT_EQ(panel->GetWidth(), 100.0f * 37.0f / 91.0f);
    labels[0]->FireTrigger("OnMouseLeave");
    EXPECT_FLOAT_EQ(list->GetEffects()->GetSonarTimeLeft(), 1.0f) << "the default show time";
    // The list is updated by hand, which gives exact times: half of the one second is used up and
    // the panel must still be there.
    list->Update(0.5f);
    EXPECT_TRUE(panel->IsVisible());
    // Another label before the timeout: shown at once, the timeout cancelled.
    labels[1]->FireTrigger("OnMouseEnter");
    // Zero means that no timeout is running, not that the panel is to be hidden now; the long
    // update below confirms it.
    EXPECT_EQ(list->GetEffects()->GetSonarTimeLeft(), 0.0f);
    EXPECT_EQ(panel->GetTextureName(), "rug.png") << "without a hint image, the texture";
    EXPECT_FLOAT_EQ(panel->GetHeight(), 25.0f);
    list->Update(2.0f);
    EXPECT_TRUE(panel->IsVisible()) << "no timeout runs while resting";
    // Leaving starts a full second again. After 0.6 about 0.4 is left and the panel stays; the
    // second 0.6 passes the end. Had the earlier remainder of 0.5 been resumed, the first update
    // would already hide it.
    labels[1]->FireTrigger("OnMouseLeave");
    list->Update(0.6f);
    EXPECT_TRUE(panel->IsVisible());
    list->Update(0.6f);
    EXPECT_FALSE(panel->IsVisible()) << "hidden once the show time has passed";
}

TEST_F(HOEffectsTest, ScenariosOnObjectsAimAtTheirCentreAndFadesInStartTransparent) {
    MakeList(600.0f, 100.0f);
    list->SetPosition({100.0f, 50.0f});
    instance = MakeInstance("Game");
    // Two items: the first callback counts a find without ending the game.
    MakeItem("Cup", "CUP");
    MakeItem("Key", "KEY");
    Start();
    // Track 0 moves the target; track 1 moves a strip that is to lie across it.
    auto scenario = MakeMove("Strike", nullptr);
    // The strip is a child of the scenario, so the clone gets a strip of its own, and the resizing
    // below is checked on that one. No width is set here.
    auto strip = Make<CWidget>("Strip", scenario);
    auto stripTrack = Make<CTrack>("Strip move", scenario);
    stripTrack->SetTargetProperty("Position", "Transformation");
    stripTrack->SetTargetObject(strip);
    for (const float time : {0.0f, 1.0f})
        Make<CKeyVec2>("Key", stripTrack)->SetTimeOffset(time);
    // Computed again, because a second track was added after MakeMove had done it.
    scenario->ComputeDuration();
    auto target = Make<CWidget>("Target");
    target->SetPosition({200.0f, 300.0f});
    target->SetWidth(40.0f);
    target->SetHeight(20.0f);
    // The third argument names a function of the list that is called when the clone ends; here it
    // is the step that counts a find.
    ASSERT_TRUE(list->GetEffects()->PlayScenarioOnObject(scenario, target, "InventoryEffectsOnItemFoundFinished", false));
    const auto clones = TempScenarios();
    ASSERT_EQ(clones.size(), 1u);
    const std::shared_ptr<CScenario>& clone = clones[0];
    EXPECT_NE(clone, scenario);
    // Track 0 had no target in the template and now moves the given object itself, not a copy of
    // it.
    EXPECT_EQ(clone->GetTrack(0)->GetTargetObject(), target);
    EXPECT_FALSE(clone->HasBit(CScenario::kAutoDelete)) << "it stays until the next redraw";
    // The target's centre (220, 310) in the list's coordinates.
    for (std::uint32_t index = 0; index < 2; ++index) {
        vec2 value{};
        ASSERT_TRUE(clone->GetTrack(1)->GetKeyVec2(index, value));
        EXPECT_FLOAT_EQ(value.x, 120.0f);
        EXPECT_FLOAT_EQ(value.y, 260.0f);
    }
    const auto clonedStrip = DynamicCast<CHierarchyObject2D>(clone->GetTrack(1)->GetTargetObject());
    ASSERT_TRUE(clonedStrip);
    EXPECT_EQ(clonedStrip->GetWidth(), 40.0f) << "as wide as the target";
    // Its end calls the named function of the list: the completion step counts a find.
    instance->AddItemInFlight();
    RunFrames(80);
    EXPECT_EQ(instance->GetFoundItems(), 1);
    EXPECT_FALSE(list->GetEffects()->PlayScenarioOnObject(nullptr, target, std::string(), false)) << "no template";

    // A fade in from hidden starts transparent; one with a callback binds the widget's event.
    auto hidden = Make<CWidget>("Hidden");
    hidden->SetVisible(false);
    // The alpha is checked before any frame runs: it must be 0 as soon as Fade returns, or the
    // widget would flash up opaque before fading in. After the frames it has reached 1.
    list->GetEffects()->Fade(hidden, true, 1.0f, "InventoryEffectsOnItemFoundFinished");
    EXPECT_EQ(hidden->GetColor().a, 0.0f);
    instance->AddItemInFlight();
    RunFrames(80);
    EXPECT_EQ(hidden->GetColor().a, 1.0f);
    // The count goes from 1 to 2, so the fade's end has called the list's function exactly once.
    EXPECT_EQ(instance->GetFoundItems(), 2) << "the fade's end called back";
}

} // namespace
} // namespace Velto::Test
