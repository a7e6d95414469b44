// The diary, tutorial and map actions over recording subclasses of the diary, its tabs and
// page contents, a stand-in of its button and of the HUD classes, and over the game's own objectives, objective styles and page generator: what each asks of its
// target, the false of a reference that gives nothing (the true of the map action), the
// diary and page generator they find and keep, the font pairs of the objective, the
// tutorial action's start, and the saved form of each class.
#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "scripting/diary_actions.h"
#include "scripting/hud_actions.h"
#include "widgets/label.h"
#include "script_targets_fixture.h"
#include "tutorial_step_double.h"
#include "support/action_surface.h"
#include "support/stand_in_class.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Runs the actions against doubles that note the calls they get in a calls list, so a test can
// check both what was asked and in which order. Objectives and their generator are the game's own,
// so those tests look at states and entries instead. Targets are tried from bad to good: none,
// then an object of another class, where Run gives false, then the right one.
class DiaryActionsTest : public ScriptTargetsFixture {
protected:
    void SetUp() override {
        ScriptTargetsFixture::SetUp();
        // Set after the base set-up, so that it cannot overwrite them. Both go through the real
        // XML functions, which lets code that reads or writes XML through core work in these
        // tests.
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        core.createXml = [] { return CreateXMLNode(); };
    }

    std::shared_ptr<CDiaryDouble> MakeDiary(const std::string& name, CHierarchy* in = nullptr) {
        // The button is a child of its diary, but that alone does not connect them: SetDiaryButton
        // does, and the button double notes that call as its first entry.
        auto diary = Make<CDiaryDouble>(name, nullptr, in);
        auto button = Make<CDiaryButtonDouble>(name + " button", diary, in);
        diary->SetDiaryButton(button);
        return diary;
    }
    // A generator with one area tall enough for any objective.
    std::shared_ptr<CDiaryPageGenerator> MakeGenerator(const std::string& name) {
        auto generator = Make<CDiaryPageGenerator>(name);
        auto area = Make<CDiaryPageGenerationArea>(name + " area", generator);
        area->SetWidth(300.0f);
        area->SetHeight(500.0f);
        // Comes last because the area has to hang under the generator, with its size set, before
        // the generator gathers its areas.
        generator->CollectAreas();
        return generator;
    }
    static std::shared_ptr<CDiaryButtonDouble> ButtonOf(const std::shared_ptr<CDiaryDouble>& diary) {
        // Gives null when the diary's button is missing or of another class, so it is of use only
        // while the button from MakeDiary is still in place.
        return DynamicCast<CDiaryButtonDouble>(diary->GetDiaryButton());
    }
};

TEST_F(DiaryActionsTest, TheButtonActionFindsTheFirstDiaryAndKeepsIt) {
    const auto action = Make<CActivateDiaryButtonAction>("Activate");
    EXPECT_TRUE(action->activate);
    // The failed search must not be remembered: the same action has to find a diary that is made
    // afterwards.
    EXPECT_FALSE(action->Run()) << "no diary yet";
    EXPECT_EQ(action->FindDiary(), nullptr);

    const auto first = MakeDiary("First");
    const auto second = MakeDiary("Second");
    // Starts from the opposite state, so the check after Run proves a change. Activating clears
    // the no-input flag and deactivating sets it.
    ButtonOf(first)->SetNoInput(true);
    EXPECT_TRUE(action->Run()) << "a diary loaded later is found";
    EXPECT_FALSE(ButtonOf(first)->IsNoInput());
    action->activate = false;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(ButtonOf(first)->IsNoInput());
    EXPECT_FALSE(ButtonOf(second)->IsNoInput());

    // Kept while it lives, even when the hierarchy's first diary changes.
    const auto earlier = MakeDiary("Earlier");
    // Both earlier runs have already stored First in this action, so moving diaries about does not
    // make it search again.
    ASSERT_TRUE(hierarchy->ReparentObject(earlier, first, false));
    EXPECT_EQ(action->FindDiary(), first);

    // A diary without a button, or with a button of another class, gives nothing.
    const auto buttonless = Make<CActivateDiaryButtonAction>("Buttonless");
    first->PointButtonAt(Make<CWidget>("Plain widget"));
    EXPECT_FALSE(buttonless->Run());
    first->PointButtonAt(nullptr);
    EXPECT_FALSE(buttonless->Run());
    EXPECT_EQ(buttonless->FindDiary(), first);

    // Once the kept diary is gone the next one is found.
    hierarchy->DeleteObjectByGuid(first->GetGuid());
    EXPECT_EQ(action->FindDiary(), second) << "the diary moved under it went with it";
}

TEST_F(DiaryActionsTest, OpenAndCloseGoToTheButton) {
    const auto diary = MakeDiary("Diary");
    const auto button = ButtonOf(diary);
    const auto action = Make<COpenCloseDiaryAction>("Open or close");
    EXPECT_FALSE(action->open);
    EXPECT_FALSE(action->Run()) << "no button";
    action->diaryButton = Make<CWidget>("Plain widget");
    EXPECT_FALSE(action->Run());
    action->diaryButton = button;
    // The button is still closed and open is false, so this asks to close a closed diary. The
    // request is passed on and counts as success; the button double notes it as already closed.
    EXPECT_TRUE(action->Run());
    action->open = true;
    EXPECT_TRUE(action->Run());
    action->open = false;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(button->calls, (Names{"diary Diary", "close (already closed)", "open", "close"}))
        << "the diary tells its button first";
}

TEST_F(DiaryActionsTest, PagesTurnOnlyWhereThereIsAPageAndSwitchOnTheTab) {
    const auto tab = Make<CDiaryTabDouble>("Tab");
    tab->pages = 3;
    const auto change = Make<CChangeDiaryPageAction>("Change");
    const auto other = Make<CWidget>("Plain widget");
    EXPECT_FALSE(change->Run());
    change->diaryTab = other;
    EXPECT_FALSE(change->Run());
    change->diaryTab = tab;
    struct Step {
        bool next;
        int pageAfter;
    };
    // Back at the first page, three forward, one past the last, then back.
    const Step steps[] = {{false, 0}, {true, 1}, {true, 2}, {true, 2}, {false, 1}};
    // The tab keeps its page between steps. With 3 pages the valid indexes are 0 to 2: going back
    // at 0 stays at 0, and going on at 2 stays at 2. Run still returns true then, as a valid tab
    // was found and having no page to turn to is not a failure.
    for (const Step& step : steps) {
        change->showNextPage = step.next;
        EXPECT_TRUE(change->Run());
        EXPECT_EQ(tab->page, step.pageAfter);
    }
    // Five steps but three calls: the two steps at the ends never reach the tab, so the action
    // checks for a page before it asks for the turn.
    EXPECT_EQ(tab->calls, (Names{"next page", "next page", "previous page"}));

    const auto switcher = Make<CSwitchDiaryPageAction>("Switch");
    EXPECT_FALSE(switcher->Run());
    switcher->diaryTab = other;
    EXPECT_FALSE(switcher->Run());
    switcher->diaryTab = tab;
    EXPECT_TRUE(switcher->Run());
    EXPECT_EQ(tab->calls.back(), "switch pages");
}

TEST_F(DiaryActionsTest, ShowingATabHidesEveryOtherTabOfItsDiary) {
    const auto diary = MakeDiary("Diary");
    const auto a = Make<CDiaryTabDouble>("A", diary);
    const auto b = Make<CDiaryTabDouble>("B", diary);
    const auto c = Make<CDiaryTabDouble>("C", diary);
    const auto page = Make<CWidget>("Page", diary);
    a->SetVisible(true);
    b->SetVisible(true);
    // The target starts hidden and mostly transparent, so Run has two things to restore: its
    // visibility and its full alpha of 1.
    c->SetVisible(false);
    c->SetAlpha(0.25f);
    page->SetVisible(true);
    const auto action = Make<CShowDiaryTabAction>("Show");
    EXPECT_FALSE(action->Run());
    action->target = page;
    EXPECT_FALSE(action->Run()) << "not a tab";
    action->target = c;
    EXPECT_TRUE(action->Run());
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(c->IsVisible());
    EXPECT_EQ(c->GetColor().a, 1.0f);
    EXPECT_TRUE(page->IsVisible()) << "only tabs are hidden";
    // The diary is told about the shown tab alone; hiding A and B adds no entries.
    EXPECT_EQ(diary->calls, Names{"show tab C"});

    const auto loose = Make<CDiaryTabDouble>("Loose");
    action->target = loose;
    EXPECT_TRUE(action->Run()) << "a tab of no diary shows nothing";
    // The count is still 1 from the run before, so the existing diary was not asked to show a tab
    // that does not belong to it.
    EXPECT_EQ(diary->calls.size(), 1u);
}

TEST_F(DiaryActionsTest, OnlyAPageContentIsUnlocked) {
    const auto content = Make<CDiaryPageContentDouble>("Entry");
    const auto action = Make<CUnlockDiaryEntryAction>("Unlock");
    EXPECT_FALSE(action->Run());
    action->target = Make<CDiaryTabDouble>("Tab");
    EXPECT_FALSE(action->Run());
    const auto gone = Make<CDiaryPageContentDouble>("Gone");
    action->target = gone;
    // The local gone keeps the object alive, but it has left the hierarchy, and the action then
    // treats the target like an empty one.
    hierarchy->DeleteObjectByGuid(gone->GetGuid());
    EXPECT_FALSE(action->Run());
    action->target = content;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(content->IsUnlocked());
    EXPECT_TRUE(content->IsVisibleLocal());
    EXPECT_EQ(content->calls, Names{"unlock"});
}

TEST_F(DiaryActionsTest, ObjectiveActionsFindTheGeneratorAboveAndKeepIt) {
    const auto generator = MakeGenerator("Generator");
    // Two plain widgets stand between the objective and the generator, so the search has to climb
    // past parents of other classes and not stop at the direct one.
    const auto section = Make<CWidget>("Section", generator);
    const auto group = Make<CWidget>("Group", section);
    const auto objective = Make<CDiaryObjective>("Objective", group);
    const auto unlock = Make<CUnlockDiaryObjectiveAction>("Unlock");
    const auto complete = Make<CCompleteDiaryObjectiveAction>("Complete");
    EXPECT_FALSE(unlock->Run());
    EXPECT_FALSE(complete->Run());
    unlock->target = objective;
    complete->target = objective;
    EXPECT_TRUE(unlock->Run());
    EXPECT_TRUE(unlock->Run()) << "handed over again";
    // Unlocking the same objective twice succeeds both times but leaves one entry, so a script may
    // repeat the action without filling the diary with copies.
    EXPECT_EQ(generator->GetEntries().size(), 1u);
    EXPECT_EQ(objective->GetState(), CDiaryObjective::kUnlocked);
    EXPECT_TRUE(complete->Run());
    EXPECT_EQ(objective->GetState(), CDiaryObjective::kCompleted);

    // Moved under another generator, the kept one still gets it.
    const auto other = MakeGenerator("Other generator");
    ASSERT_TRUE(hierarchy->ReparentObject(objective, other, false));
    // Lies under the other generator from the start, and unlock has not seen it before. That its
    // entry still goes to the first generator, making two there, shows that the kept generator
    // wins over the one above the target.
    const auto second = Make<CDiaryObjective>("Second", other);
    unlock->target = second;
    EXPECT_TRUE(unlock->Run());
    EXPECT_EQ(generator->GetEntries().size(), 2u);
    EXPECT_TRUE(other->GetEntries().empty());

    // An objective under no generator: false, and searched for again on the next run.
    const auto loose = Make<CDiaryObjective>("Loose");
    const auto fresh = Make<CUnlockDiaryObjectiveAction>("Fresh");
    fresh->target = loose;
    // A search without result is not kept. If it were, the run after the objective is moved under
    // a generator would fail too.
    EXPECT_FALSE(fresh->Run());
    ASSERT_TRUE(hierarchy->ReparentObject(loose, other, false));
    EXPECT_TRUE(fresh->Run());
    ASSERT_EQ(other->GetEntries().size(), 1u);
    EXPECT_EQ(other->GetEntries()[0]->GetObjective(), loose);

    // A target of another class is no objective.
    fresh->target = group;
    // By now this action has a kept generator, so the false comes from the class of the target
    // alone.
    EXPECT_FALSE(fresh->Run());
}

TEST_F(DiaryActionsTest, TheUnlockActionPairsTheObjectivesTextsWithTheGeneratorsStyles) {
    const auto generator = MakeGenerator("Generator");
    const auto style = [&](const std::string& name, const std::string& font) {
        auto label = Make<CDiaryObjectiveStyle>(name, generator);
        label->SetFontName(font);
        return label;
    };
    // Links a style to the generator by the name of its property, storing the GUID of the object
    // and not a pointer. A null object stores an empty GUID, which is used below to undo a link.
    const auto point = [&](const char* property, const std::shared_ptr<CHierarchyObject>& object) {
        EXPECT_TRUE(generator->FindProperty(property, "")->SetGuid(object ? object->GetGuid() : KYVE_GUID{}))
            << property;
    };
    point("Active title font style", style("Active title", "TitleOn"));
    point("Inactive title font style", style("Inactive title", "TitleOff"));
    point("Active desc font style", style("Active desc", "DescOn"));
    point("Inactive desc font style", style("Inactive desc", "DescOff"));
    const auto added = Make<CLabel>("Added", generator);
    added->SetFontName("AddedFont");
    point("Added objective label", added);
    const auto objective = Make<CDiaryObjective>("Objective", Make<CWidget>("Page", generator));
    ASSERT_TRUE(objective->FindProperty("Title", "")->SetString("OBJ_TITLE"));
    ASSERT_TRUE(objective->FindProperty("Description", "")->SetString("OBJ_DESC"));

    const auto action = Make<CUnlockDiaryObjectiveAction>("Unlock");
    Pairs pairs;
    action->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{}) << "no objective";
    action->target = objective;
    action->CollectPropertyPairs(pairs);
    // The title comes first with its active, inactive and added-label fonts, then the description
    // with its two, so one objective with all styles set gives five pairs.
    EXPECT_EQ(pairs, (Pairs{{"TitleOn", "OBJ_TITLE"},
                            {"TitleOff", "OBJ_TITLE"},
                            {"AddedFont", "OBJ_TITLE"},
                            {"DescOn", "OBJ_DESC"},
                            {"DescOff", "OBJ_DESC"}}));
    // Run keeps the generator it finds, but collecting pairs has to leave the action as it was.
    // Otherwise a mere report would fix the generator that a later Run uses.
    EXPECT_TRUE(action->GetPageGenerator().IsNull()) << "the report keeps no generator";

    // A style that does not resolve is left out.
    point("Inactive title font style", nullptr);
    // Covers the second way a style can fail: the reference leads to an object, but one that is
    // not a label. With the cleared link above, two of the five pairs drop out and the order of
    // the rest stays.
    point("Added objective label", Make<CWidget>("Not a label"));
    pairs.clear();
    action->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"TitleOn", "OBJ_TITLE"}, {"DescOn", "OBJ_DESC"}, {"DescOff", "OBJ_DESC"}}));

    // The complete action reports none of its own.
    const auto complete = Make<CCompleteDiaryObjectiveAction>("Complete");
    complete->target = objective;
    pairs.clear();
    complete->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{});
}

TEST_F(DiaryActionsTest, TheTutorialActionShowsOrClosesTheStep) {
    ExpectStandIn("CTutorialObject");
    const auto step = Make<CTutorialObjectDouble>("Step");
    const auto action = Make<CHideTutorialAction>("Tutorial");
    EXPECT_FALSE(action->show) << "a new action hides";
    EXPECT_TRUE(action->finish);
    EXPECT_FALSE(action->Run());
    action->tutorial = Make<CWidget>("Plain widget");
    EXPECT_FALSE(action->Run());
    action->tutorial = step;

    action->show = true;
    // Finish is still on from construction, yet the step notes a plain "show": the flag matters
    // only when the step is closed.
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(step->IsTutorialShown());
    action->show = false;
    action->finish = false;
    EXPECT_TRUE(action->Run());
    // Closed but not finished, so the step can be shown again below; the second close, with finish
    // on, is what marks it finished.
    EXPECT_FALSE(step->IsTutorialShown());
    EXPECT_FALSE(step->IsTutorialFinished());
    action->show = true;
    EXPECT_TRUE(action->Run());
    action->show = false;
    action->finish = true;
    EXPECT_TRUE(action->Run());
    EXPECT_FALSE(step->IsTutorialShown());
    EXPECT_TRUE(step->IsTutorialFinished());
    EXPECT_EQ(step->calls, (Names{"show", "close", "show", "close finishing"}));

    // Projects that name the class by its old name load it.
    EXPECT_EQ(FindClass("CShowHideTutorialAction"), CHideTutorialAction::StaticClassInfo());
}

TEST_F(DiaryActionsTest, ATutorialActionLoadedWithoutAStoredShowShowsItsStep) {
    const auto saved = MakeHierarchy();
    const auto action = DynamicCast<CHideTutorialAction>(saved->NewObject("Tutorial", "CHideTutorialAction", nullptr));
    ASSERT_TRUE(action);
    // The value written is off, so if the copy ends up with it on, that cannot come from the file.
    ASSERT_FALSE(action->show);
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(saved->SaveToXmlStream(xmlText));
    const std::vector<std::uint8_t>& bytes = xmlText.GetBytes();
    std::string text(bytes.begin(), bytes.end());
    // The quotes are part of the search, so longer names that merely contain the word do not
    // match.
    const std::size_t at = text.find("\"Show\"");
    ASSERT_NE(at, std::string::npos) << text;
    // The whole element that holds it.
    const std::size_t open = text.rfind('<', at);
    const std::string end = "</PROPERTY>";
    const std::size_t close = text.find(end, at);
    ASSERT_NE(close, std::string::npos) << text;
    text.erase(open, close + end.size() - open);
    ASSERT_EQ(text.find("\"Show\""), std::string::npos) << text;

    const auto loaded = MakeHierarchy();
    const std::vector<std::uint8_t> stripped(text.begin(), text.end());
    CMemoryStreamReader reader(stripped);
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(loaded->LoadFromXml(*node));
    const auto copy = DynamicCast<CHideTutorialAction>(loaded->FindObjectByPath("Tutorial"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->show);
}

TEST_F(DiaryActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    const char* const tabText = "The tab on which the action should have effect.";
    // Shared by the rows of the two page actions. In the rows below, the last two strings of a
    // switch are opposite values, and the first of them matches what the tests above find on a new
    // action: "1" for Activate and Finish, "0" for Open and Show.
    const ActionSurface surfaces[] = {
        {"CActivateDiaryButtonAction", "CActionLogic", {{"Activate", "", 0, 0, "1", "0"}}},
        {"COpenCloseDiaryAction",
         "CActionLogic",
         {{"Diary button", "Select a DiaryButton object connected with the Diary which this action should open.", 0,
           0, "", ""},
          {"Open", "When selected, the action will open the diary. When deselected, the diary will be closed.", 0, 0,
           "0", "1"}}},
        {"CChangeDiaryPageAction",
         "CActionLogic",
         {{"Diary tab", tabText, 0, 0, "", ""},
          {"Show next page", "Select to show next page. Deselect to show previous page.", 0, 0, "0", "1"}}},
        {"CSwitchDiaryPageAction", "CActionLogic", {{"Diary tab", tabText, 0, 0, "", ""}}},
        {"CShowDiaryTabAction", "CActionLogic",
         {{"Target", "Select a Diary tab which this action should show.", 0, 0, "", ""}}},
        {"CUnlockDiaryEntryAction", "CActionLogic",
         {{"Target", "Target DiaryEntry to be unlocked by this action.", 0, 0, "", ""}}},
        {"CUnlockDiaryObjectiveAction", "CActionLogic",
         {{"Target", "The DiaryObjective to be unlocked by this action.", 0, 0, "", ""}}},
        {"CCompleteDiaryObjectiveAction", "CActionLogic",
         {{"Target", "The DiaryObjective to be completed by this action.", 0, 0, "", ""}}},
        {"CHideTutorialAction",
         "CActionLogic",
         {{"Tutorial", "", 0, 0, "", ""},
          {"Finish", "", 0, 0, "1", "0"},
          // A new action has "Show" off.
          {"Show", "", kFieldFlagReported, 0, "0", "1"}}},
        {"CEnableMapElementsAction",
         "CActionLogic",
         {{"Map Objects Reference", "", 0, 0, "", ""},
          {"Map Reference", "", 0, 0, "", ""},
          {"Enable", "", 0, 0, "1", "0"},
          {"Mark As Visited", "", 0, 0, "0", "1"}}},
    };
    // The check gets a function instead of a hierarchy, so it can ask for a new one whenever it
    // needs one, and no class sees objects left by the class before it.
    for (const ActionSurface& surface : surfaces)
        ExpectActionSurface(surface, [this] { return MakeHierarchy(); });
}

} // namespace
} // namespace Velto::Test
