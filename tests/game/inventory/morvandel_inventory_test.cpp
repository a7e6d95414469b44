// The game's inventory bar watching the evidence board: the chime, the particle's emitters and
// the scenario as the board's answer changes, the scenario held while a close-up is open, the
// saved announcement, nothing in an editor hierarchy; the board button's cursor text; and what
// the bar answers the resource collection.
#include "game/inventory/morvandel_inventory.h"

#include "game/effects/particle_effect_2d.h"
#include "game/inventory/item.h"
#include "game/objects/mosaic_service.h"
#include "game/zoom/zoom_fixture.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// A particle effect whose emitters' starts and stops go into the kit's log.
class CEmitterLogParticle : public CParticleEffect2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The class adds no reflected members of its own, so registration has nothing to do and
    // reports success.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The line is logged before the base runs, so it stands ahead of whatever the base call may
    // log. The base call stays in, so the effect still behaves as a real one for the bar.
    void StartEmitters() override {
        Note("start emitters");
        CParticleEffect2D::StartEmitters();
    }
    void StopEmitters() override {
        Note("stop emitters");
        CParticleEffect2D::StopEmitters();
    }

private:
    // Without an active kit log the line is dropped, so the particle can also be used outside a
    // running test.
    static void Note(const char* line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};

VELTO_RTTI_CLASS(CEmitterLogParticle, CParticleEffect2D, "CEmitterLogParticle", 0);

namespace {

// The live board as the bar asks it: only its deduction-available answer.
class FakeBoard final : public IMosaicService {
public:
    // Construction installs the board as the global service and destruction clears it. Copying is
    // deleted because a copy's destructor would clear the service while the first board still
    // lives.
    FakeBoard() { SetMosaicService(this); }
    ~FakeBoard() override { SetMosaicService(nullptr); }
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;
    bool IsAnyDeductionPossible() const override { return possible; }
    bool IsEvidenceSet(const std::shared_ptr<CHierarchyObject>&) override { return false; }

    // The tests flip this between frames. It starts false, so a new fixture has nothing to
    // announce.
    bool possible = false;
};

// A HUD that keeps the last cursor text with its tint.
class CursorTextHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    // Both show calls end in Show and both hide calls in Hide, so the log reads the same whichever
    // variant the bar uses. The flag and the font argument are dropped.
    void ShowCursorTextEx(const std::string& text, bool, const color& tint) override { Show(text, tint); }
    void HideCursorTextEx(bool) override { Hide(); }
    void ShowCursorText(const std::string& text, const color& tint, const std::string&) override { Show(text, tint); }
    void HideCursorText() override { Hide(); }
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    // An empty labelFont makes this return false, which lets a test tell a HUD without a cursor
    // label from no HUD at all.
    bool GetCursorLabelFont(std::string& outFontName) override {
        outFontName = labelFont;
        return !labelFont.empty();
    }
    bool GetHelpLabelFont(std::string&) override { return false; }

    std::string text;
    color tint{};
    // Empty: the HUD has no cursor label.
    std::string labelFont;

private:
    void Show(const std::string& shown, const color& shownTint) {
        text = shown;
        tint = shownTint;
        log.push_back("show " + shown);
    }
    // Logs even when no text is up, so a leave without an earlier show still gives a "hide" line.
    // The tint is left as the last show set it.
    void Hide() {
        text.clear();
        log.push_back("hide");
    }
};

using Lines = std::vector<std::string>;

class MorvandelInventoryTest : public ZoomKit {
protected:
    void SetUp() override {
        ZoomKit::SetUp();
        // Both class infos are requested before InitAllTypes, so the two types are known by the
        // time it runs. Objects are made after that.
        CMorvandelInventory::StaticClassInfo();
        CEmitterLogParticle::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        bar = Make<CMorvandelInventory>("Inventory");
        ASSERT_TRUE(bar);
        particle = Make<CEmitterLogParticle>("New deduction particle", bar);
        scenario = Make<CScenario>("New deduction glow", bar);
        ASSERT_TRUE(particle && scenario);
        // The label is what the scenario's play event writes to the log, so a "glow" line in a
        // test means the scenario was played.
        LogEvent(scenario, "OnPlay")->label = "glow";
        // The property names must match the registered ones to the letter, including the
        // lower-case "deduction scenario" in the next reference.
        SetReference(*bar, "New Deduction Particle", "", particle);
        SetReference(*bar, "New deduction scenario", "", scenario);
        // The hover tests need a text here: with an empty context both button functions stay
        // silent.
        ASSERT_TRUE(bar->FindProperty("New Deduction Context", "")->SetString("HUD_NEW_DEDUCTION"));
        zoomScene = MakeScene("Zoom scene");
        nodes = MakeNodes(zoomScene);
    }
    // The zoom scene's close-up shown or hidden.
    void ShowCloseUp(bool shown) {
        // Built on the first call, even when that call asks for it hidden, and reused afterwards;
        // later calls change just its visibility.
        if (!closeUp) {
            closeUp = Make<CZoomContent>("Close-up", nodes.content);
            zoomScene->SetContent(closeUp);
        }
        closeUp->SetVisible(shown);
        // Confirms that visibility really drives the zoom state the bar depends on, so a wrong
        // setup fails here and not as a puzzling frame log.
        EXPECT_EQ(IsZoomOpen(), shown);
    }
    // One frame; what it logged, its named sounds after the rest.
    Lines Frame() {
        RunFrames(1);
        Lines lines = TakeLog();
        // Sounds are kept in a list apart from the log, so their place among the other lines is
        // not recorded and they are put last. The exchange empties the list, so the next frame
        // reports just its own sounds.
        for (const std::string& sound : std::exchange(owner->playedSounds, {}))
            lines.push_back("sound " + sound);
        return lines;
    }

    // Declared first among the members, so the board is installed before SetUp makes the bar and
    // is destroyed after the fixture's pointers below are released.
    FakeBoard board;
    std::shared_ptr<CMorvandelInventory> bar;
    std::shared_ptr<CEmitterLogParticle> particle;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CZoomScene> zoomScene;
    SSceneNodes nodes;
    std::shared_ptr<CZoomContent> closeUp;
};

TEST_F(MorvandelInventoryTest, RegistersItsMembersAfterTheInventorysInOrder) {
    const struct {
        const char* name;
        std::uint32_t flags;
    } fields[] = {
        {"New Deduction Context", kFieldFlagStringEditor14},
        {"New Deduction Particle", 0},
        {"New deduction scenario", 0},
        {"Deduction Hint Displayed", kFieldFlagReported},
    };
    const std::shared_ptr<CClassTypeInfo>& info = CMorvandelInventory::StaticClassInfo();
    EXPECT_EQ(info->GetName(), "CMorvandelInventory");
    EXPECT_EQ(info->GetBaseType(), CInventory::StaticClassInfo());
    ASSERT_EQ(info->GetOwnFieldCount(), std::size(fields));
    // Inherited fields come first in the list, so the bar's own four are the last ones. With 20
    // fields in total, first is 16 and the loop reads 16 to 19.
    const std::size_t first = info->GetFieldCount() - std::size(fields);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].name);
        const std::shared_ptr<CClassField> field = info->GetField(first + i);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetQualifiedName(), fields[i].name);
        // The mask compares the low eight flag bits; higher bits may differ without failing the
        // test.
        EXPECT_EQ(field->GetFlags() & 0xFFu, fields[i].flags);
        EXPECT_EQ(field->GetDescription(), "");
    }
    const std::size_t functions = info->GetFunctionCount();
    // Guards the unsigned subtractions below: with a count of 1, functions - 2 would wrap to a
    // huge index.
    ASSERT_GE(functions, 2u);
    EXPECT_EQ(info->GetFunction(functions - 2)->GetName(), "OnMosaicButtonEnter");
    EXPECT_EQ(info->GetFunction(functions - 1)->GetName(), "OnMosaicButtonLeave");
    EXPECT_TRUE(info->FindFunction("DropSelected", nullptr)) << "the inventory's stay";
    EXPECT_TRUE(bar->GetNewDeductionContext() == "HUD_NEW_DEDUCTION");
    // A second bar shows the defaults, because SetUp has already given the fixture's bar a
    // context.
    const auto fresh = Make<CMorvandelInventory>("Fresh");
    EXPECT_EQ(fresh->GetNewDeductionContext(), "");
    EXPECT_FALSE(fresh->IsDeductionHintDisplayed());
    EXPECT_FALSE(fresh->IsDeductionShown());
    EXPECT_FALSE(fresh->IsScenarioPending());
}

// Each row: what the board answers and whether a close-up is open at the frame, and what the
// frame does.
TEST_F(MorvandelInventoryTest, AnnouncesEachChangeOfTheBoardsAnswerOnce) {
    // The rows form one running sequence on the same bar: each starts from the state the row
    // before left, so they cannot be reordered or run alone. Pending marks a scenario still owed.
    // It is false in "gone under a close-up" because the glow had already played, but true in
    // "gone again before the close-up closed" because that one had not, and the debt outlives the
    // board's answer.
    const struct {
        const char* step;
        bool possible;
        bool closeUpOpen;
        Lines expected;
        bool pending;
    } steps[] = {
        {"nothing to deduce", false, false, {}, false},
        {"a deduction becomes possible", true, false,
         {"glow", "start emitters", "sound Hint_New_Evidence_Available"}, false},
        {"still possible", true, false, {}, false},
        {"drawn: the emitters stop without a sound", false, false, {"stop emitters"}, false},
        {"nothing again", false, false, {}, false},
        {"possible under a close-up: all but the scenario at once", true, true,
         {"start emitters", "sound Hint_New_Evidence_Available"}, true},
        {"the scenario waits while the close-up stays", true, true, {}, true},
        {"the close-up closed: the scenario plays", true, false, {"glow"}, false},
        {"and only once", true, false, {}, false},
        {"gone under a close-up", false, true, {"stop emitters"}, false},
        {"possible again under the same close-up", true, true, {"start emitters", "sound Hint_New_Evidence_Available"},
         true},
        {"gone again before the close-up closed: the scenario is still owed", false, true, {"stop emitters"}, true},
        {"closed", false, false, {"glow"}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // The close-up and the board's answer are both set before the frame, so the bar meets the
        // two changes together.
        ShowCloseUp(step.closeUpOpen);
        board.possible = step.possible;
        EXPECT_EQ(Frame(), step.expected);
        // Both flags follow the board's answer in the same frame, even under a close-up; a held
        // scenario shows up just in IsScenarioPending.
        EXPECT_EQ(bar->IsDeductionHintDisplayed(), step.possible);
        EXPECT_EQ(bar->IsDeductionShown(), step.possible);
        EXPECT_EQ(bar->IsScenarioPending(), step.pending);
    }
}

// After a load the announcement stands: the particle and the chime follow the board afresh,
// the scenario does not play again.
TEST_F(MorvandelInventoryTest, AnAnnouncementReadFromASaveIsNotPlayedAgain) {
    // Sets the saved flag before the first frame, while the bar has shown nothing yet. The
    // emitters and the chime therefore start, but no "glow" line appears.
    ASSERT_TRUE(bar->FindProperty("Deduction Hint Displayed", "")->SetString("1"));
    board.possible = true;
    EXPECT_EQ(Frame(), (Lines{"start emitters", "sound Hint_New_Evidence_Available"}));
    EXPECT_TRUE(bar->IsDeductionShown());
    board.possible = false;
    EXPECT_EQ(Frame(), Lines{"stop emitters"});
    // Losing the deduction clears the saved flag too, so the old announcement does not outlast the
    // board's answer.
    EXPECT_FALSE(bar->IsDeductionHintDisplayed());
}

TEST_F(MorvandelInventoryTest, WithoutABoardOrAParticleOnlyWhatResolvesRuns) {
    // No board: nothing is asked, the saved announcement stays.
    ASSERT_TRUE(bar->FindProperty("Deduction Hint Displayed", "")->SetString("1"));
    // This takes away the global pointer while the fixture's board lives on, so the same board can
    // be put back below.
    SetMosaicService(nullptr);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_TRUE(bar->IsDeductionHintDisplayed());
    SetMosaicService(&board);
    // No particle: no chime either, the scenario still plays.
    SetReference(*bar, "New Deduction Particle", "", nullptr);
    // The flag still stands from the first part; it has to be cleared for the next true answer to
    // count as new and play the scenario.
    ASSERT_TRUE(bar->FindProperty("Deduction Hint Displayed", "")->SetString("0"));
    board.possible = true;
    EXPECT_EQ(Frame(), Lines{"glow"});
    // Shown follows the answer even with no particle to start, which is why the later change to
    // false can still clear it.
    EXPECT_TRUE(bar->IsDeductionShown());
    // A reference to something that is no particle effect counts as none.
    SetReference(*bar, "New Deduction Particle", "", scenario);
    board.possible = false;
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_FALSE(bar->IsDeductionShown());
}

// The board button's hover: the text only while the particle announces a deduction and nothing
// is carried, in white; an empty "New Deduction Context" turns both functions off.
TEST_F(MorvandelInventoryTest, TheBoardButtonExplainsANewDeductionInTheCursorText) {
    // The HUD writes to the kit's own log, so TakeLog returns its show and hide lines in call
    // order.
    CursorTextHud hud(log);
    bar->OnMosaicButtonEnter();
    EXPECT_EQ(TakeLog(), Lines{}) << "nothing announced";
    bar->OnMosaicButtonLeave();
    EXPECT_EQ(TakeLog(), Lines{"hide"});

    board.possible = true;
    // The button functions rely on what the bar noticed in its last frame, so a frame has to pass
    // after the board changes. The TakeLog after it throws away that frame's glow and emitter
    // lines.
    RunFrames(1);
    TakeLog();
    bar->OnMosaicButtonEnter();
    EXPECT_EQ(TakeLog(), Lines{"show HUD_NEW_DEDUCTION"});
    EXPECT_EQ(hud.tint.r, 1.0f);
    EXPECT_EQ(hud.tint.g, 1.0f);
    EXPECT_EQ(hud.tint.b, 1.0f);
    EXPECT_EQ(hud.tint.a, 1.0f);
    bar->OnMosaicButtonLeave();
    EXPECT_EQ(TakeLog(), Lines{"hide"});

    const auto item = Make<CItem>("Key");
    bar->SetSelectedItem(item);
    bar->OnMosaicButtonEnter();
    EXPECT_EQ(TakeLog(), Lines{}) << "an item on the cursor";
    // The selection is cleared while the deduction is still announced, so the silence below can
    // come just from the empty context.
    bar->SetSelectedItem(nullptr);

    ASSERT_TRUE(bar->FindProperty("New Deduction Context", "")->SetString(""));
    bar->OnMosaicButtonEnter();
    bar->OnMosaicButtonLeave();
    EXPECT_EQ(TakeLog(), Lines{}) << "an empty context";
}

TEST_F(MorvandelInventoryTest, WithoutAHudTheBoardButtonDoesNothing) {
    // A deduction is announced first, so the missing HUD is the one thing left to keep the button
    // quiet.
    board.possible = true;
    RunFrames(1);
    TakeLog();
    ASSERT_EQ(GetGameHud(), nullptr);
    bar->OnMosaicButtonEnter();
    bar->OnMosaicButtonLeave();
    EXPECT_EQ(TakeLog(), Lines{});
}

// The resource collection: the context's values are the edition's cursor-context set, its text
// goes with the cursor label's font, and the text report lists its key.
TEST_F(MorvandelInventoryTest, TheResourceCollectionAnswersForTheContext) {
    // Editions 0, 1 and 2 have a set of their own; 7 stands for a number without one and gets the
    // plain name with no suffix.
    const struct {
        std::int32_t edition;
        const char* value;
    } editions[] = {{0, "CursorContext_SE"}, {1, "CursorContext_CE"}, {2, "CursorContext_Extras"}, {7, "CursorContext"}};
    for (const auto& row : editions) {
        SCOPED_TRACE(row.edition);
        std::vector<std::string> values;
        EXPECT_TRUE(bar->CollectPropertyValues("New Deduction Context", row.edition, values, ""));
        EXPECT_EQ(values, Lines{row.value});
    }
    std::vector<std::string> values;
    // For a property other than the context the call returns false and leaves the list empty.
    EXPECT_FALSE(bar->CollectPropertyValues("New deduction scenario", 0, values, "")) << "the inventory's answer";
    EXPECT_EQ(values, Lines{});

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Counts matches of font and text together, so the final check for 1 also fails if the pair is
    // listed twice.
    const auto hasPair = [&](const Pairs& pairs) {
        return std::count(pairs.begin(), pairs.end(), std::make_pair(std::string("Cursor"), std::string("HUD_NEW_DEDUCTION")));
    };
    Pairs pairs;
    bar->CollectPropertyPairs(pairs);
    EXPECT_EQ(hasPair(pairs), 0) << "no HUD";
    CursorTextHud hud(log);
    pairs.clear();
    bar->CollectPropertyPairs(pairs);
    EXPECT_EQ(hasPair(pairs), 0) << "no cursor label";
    hud.labelFont = "Cursor";
    pairs.clear();
    // Collects through the hierarchy and not the bar, which shows that the bar's pair also reaches
    // the full collection.
    ASSERT_TRUE(hierarchy->CollectAllPropertyPairs(pairs));
    EXPECT_EQ(hasPair(pairs), 1);

    std::vector<std::string> sounds;
    std::vector<std::string> textKeys;
    std::vector<std::string> missing;
    hierarchy->CollectSoundAndTextUsage(sounds, textKeys, missing);
    EXPECT_EQ(std::count(textKeys.begin(), textKeys.end(), "HUD_NEW_DEDUCTION"), 1) << "listed as a text key";
}

class MorvandelInventoryEditorTest : public GameKit {
protected:
    MorvandelInventoryEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(MorvandelInventoryEditorTest, AnEditorHierarchyWatchesNothing) {
    CMorvandelInventory::StaticClassInfo();
    CEmitterLogParticle::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    FakeBoard board;
    // The board answers yes before the bar exists and a particle is referenced, so the editor
    // hierarchy is what keeps the bar quiet.
    board.possible = true;
    const auto bar = Make<CMorvandelInventory>("Inventory");
    const auto particle = Make<CEmitterLogParticle>("Particle", bar);
    ASSERT_TRUE(bar && particle);
    ASSERT_TRUE(bar->FindProperty("New Deduction Particle", "")->SetGuid(particle->GetGuid()));
    RunFrames(2);
    EXPECT_EQ(TakeLog(), Lines{});
    // Sounds do not pass through the log, so the silence of the chime needs its own check.
    EXPECT_TRUE(owner->playedSounds.empty());
    EXPECT_FALSE(bar->IsDeductionHintDisplayed());
}

} // namespace
} // namespace Velto::Test
