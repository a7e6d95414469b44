// Objectives shown and completed by the page generator: one entry per objective, where new
// entries go with and without sorting, admission against the areas beside placement, the
// refused objective's labels taken away again, completion's events and the page it leaves
// shown, the announcing labels, clicks and the title's hint and cursor, the state icon
// measured from an ImageMagick picture, and the profile's live-tile list.
#include "diary_test_support.h"

#include "game/profiles/profile.h"
#include "gfx/gfx_renderer.h"
#include "support/gfx_file_access_double.h"
#include "support/profile_doubles.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// Fixture for the objective tests: the base fixture's generator, with its active title and
// description styles both pointing at one plain style. Tests that replace the generator have to
// point these two properties again.
class DiaryObjectivesTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a generator that may not exist.
        if (HasFatalFailure())
            return;
        style = MakeStyle("Plain");
        Point("Active title font style", style);
        Point("Active desc font style", style);
    }
    // Links a property to an object by storing the object's GUID. Null stores a value-initialised
    // GUID. A failure names the property and lets the test go on.
    void Point(const char* property, const std::shared_ptr<CHierarchyObject>& object) {
        EXPECT_TRUE(generator->FindProperty(property, "")->SetGuid(object ? object->GetGuid() : KYVE_GUID{}))
            << property;
    }
    void Set(const char* property, const std::string& text) {
        EXPECT_TRUE(generator->FindProperty(property, "")->SetString(text)) << property;
    }
    // A one-line title and a description of enough lines for that height (20 px a line).
    std::shared_ptr<CDiaryObjective> ObjectiveOfHeight(const std::string& name, float height) {
        std::string description = "d";
        for (int line = 2; line * 20.0f < height; ++line)
            description += "\\nd";
        return MakeObjective(name, "T_" + name, description);
    }
    // Objective names in list order, which is also the order the entries are laid out in. An entry
    // whose objective no longer exists is listed as "(gone)" rather than dereferenced.
    Names EntryNames() const {
        Names names;
        for (const auto& entry : generator->GetEntries())
            names.push_back(entry->GetObjective() ? entry->GetObjective()->GetName() : "(gone)");
        return names;
    }
    // The names of the objectives whose labels show.
    Names ShownNames() const {
        Names names;
        for (const auto& entry : generator->GetEntries()) {
            // Both labels have to show, so an entry with half of its labels visible is missing
            // from the result. The objective is dereferenced unchecked and must still exist.
            if (entry->GetTitleLabel()->IsVisible() && entry->GetDescriptionLabel()->IsVisible())
                names.push_back(entry->GetObjective()->GetName());
        }
        return names;
    }
    // Puts the objective's name before both event names, so that logs with several objectives tell
    // whose event fired.
    void LogEvents(const std::shared_ptr<CDiaryObjective>& objective) {
        LogEvent(objective, "OnUnlocked")->label = objective->GetName() + " OnUnlocked";
        LogEvent(objective, "OnCompleted")->label = objective->GetName() + " OnCompleted";
    }

    std::shared_ptr<CDiaryObjectiveStyle> style;
};

TEST_F(DiaryObjectivesTest, AddingTwiceGivesOneEntryAndOneAnnouncement) {
    MakeAreas({100});
    LogEvent(generator, "OnObjectiveAdded");
    const auto lamp = ObjectiveOfHeight("Lamp", 40);
    LogEvents(lamp);
    generator->AddObjective(lamp);
    generator->AddObjective(lamp);
    EXPECT_EQ(EntryNames(), Names{"Lamp"});
    EXPECT_EQ(lamp->GetState(), CDiaryObjective::kUnlocked);
    // The objective's own event comes before the generator's. The second add contributes nothing,
    // not even a content change.
    EXPECT_EQ(TakeLog(), (GameKitLog{"content changed", "Lamp OnUnlocked", "OnObjectiveAdded"}));
    // Nothing for what is no objective.
    generator->AddObjective(nullptr);
    // A plain widget can be passed here, so the generator has to find out for itself that it is no
    // objective.
    generator->UnlockObjective(Make<CWidget>("Not an objective", generator));
    EXPECT_EQ(EntryNames(), Names{"Lamp"});
}

TEST_F(DiaryObjectivesTest, NewEntriesGoFirstWithSortingAndLastWithout) {
    struct Case {
        const char* label;
        bool sort;
        Names order;
        std::int32_t shownPage;
    };
    const Case cases[] = {
        {"sorted: newest first, first page", true, {"C", "B", "A"}, 0},
        {"unsorted: newest last, last page", false, {"A", "B", "C"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh generator for each case, so no entries carry over. The styles set in SetUp
        // belong to the generator replaced here, which is why they are made and pointed again.
        generator = Make<CDiaryPageGenerator>(c.label, tab);
        ASSERT_TRUE(SetProperty(*generator, "Sort objectives", c.sort));
        style = MakeStyle("Plain");
        Point("Active title font style", style);
        Point("Active desc font style", style);
        // One 40-high entry a page.
        MakeAreas({50});
        // The page index after each add, to catch a wrong page in between that the final state
        // would hide.
        std::vector<std::int32_t> shown;
        for (const char* name : {"A", "B", "C"}) {
            generator->AddObjective(ObjectiveOfHeight(name, 40));
            shown.push_back(generator->GetCurrentPageIndex());
        }
        EXPECT_EQ(EntryNames(), c.order);
        EXPECT_EQ(generator->GetPageCount(), 3);
        // Two 40-high entries need 80 and the area has 50, so each add makes a new page. Sorted,
        // the new entry takes page 0 each time; unsorted, it lands on pages 0, 1 and 2 in turn.
        EXPECT_EQ(shown, c.sort ? (std::vector<std::int32_t>{0, 0, 0}) : (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(generator->GetCurrentPageIndex(), c.shownPage);
        EXPECT_EQ(ShownNames(), Names{"C"}) << "the newest is on the page shown";
    }
}

TEST_F(DiaryObjectivesTest, CompletingMovesAnEntryStablyBehindEveryUncompletedOne) {
    // The area takes all five entries made here (5 * 40 = 200), so this test is about order and
    // not about paging.
    MakeAreas({400});
    std::vector<std::shared_ptr<CDiaryObjective>> objectives;
    for (const char* name : {"A", "B", "C", "D"}) {
        // The vector keeps the order of adding, A at index 0 to D at index 3, while the
        // generator's list runs the other way.
        objectives.push_back(ObjectiveOfHeight(name, 40));
        generator->AddObjective(objectives.back());
    }
    EXPECT_EQ(EntryNames(), (Names{"D", "C", "B", "A"}));
    // Index 2 is C, which passes B and A to stand last.
    generator->CompleteObjective(objectives[2]);
    EXPECT_EQ(EntryNames(), (Names{"D", "B", "A", "C"}));
    // Index 0 is A, already behind D and B and ahead of C. Appending each newly completed entry at
    // the end would give C, A instead.
    generator->CompleteObjective(objectives[0]);
    EXPECT_EQ(EntryNames(), (Names{"D", "B", "A", "C"})) << "completed ones keep the order they stood in";
    // A new objective still goes first.
    generator->AddObjective(ObjectiveOfHeight("E", 40));
    EXPECT_EQ(EntryNames(), (Names{"E", "D", "B", "A", "C"}));
}

// Admission asks strictly less than an area's height; placement takes an exact fit.
TEST_F(DiaryObjectivesTest, AdmissionIsStrictWhilePlacementTakesAnExactFit) {
    MakeAreas({80});
    const auto exact = ObjectiveOfHeight("Exact", 80);
    LogEvents(exact);
    LogEvent(generator, "OnObjectiveAdded");
    // Counted before the add, because an entry's labels are children of the generator and a
    // leftover label would raise the count.
    const std::size_t childrenBefore = generator->GetChildCount();
    // With a picture set, the refused objective is one that would have a state icon as well as its
    // two labels.
    ASSERT_TRUE(generator->FindProperty("Objective not accomplished image", "")->SetString("open.png"));
    // Title and description measure 80, and 80 < 80 is false, so the objective is turned away
    // although it would fit the area exactly.
    generator->AddObjective(exact);
    EXPECT_EQ(EntryNames(), Names{});
    EXPECT_EQ(exact->GetState(), CDiaryObjective::kLocked);
    // A refusal is silent: no unlocking, no announcement and no content change.
    EXPECT_EQ(TakeLog(), GameKitLog{});
    EXPECT_EQ(generator->GetChildCount(), childrenBefore) << "the refused objective's labels went again";
    EXPECT_FALSE(generator->FindChild("title_Exact"));
    EXPECT_FALSE(generator->FindChild("desc_Exact"));
    // Retrying leaves nothing either.
    generator->AddObjective(exact);
    EXPECT_EQ(generator->GetChildCount(), childrenBefore);

    // Two 40-high entries: each admitted (40 < 80), and together they fill the area exactly.
    generator->AddObjective(ObjectiveOfHeight("First", 40));
    generator->AddObjective(ObjectiveOfHeight("Second", 40));
    EXPECT_EQ(EntryNames(), (Names{"Second", "First"}));
    EXPECT_EQ(generator->GetPageCount(), 1);
    EXPECT_EQ(ShownNames(), (Names{"Second", "First"}));

    // Without areas nothing is admitted.
    const auto bare = Make<CDiaryPageGenerator>("Bare", tab);
    const auto loose = MakeObjective("Loose", "t", "d");
    bare->AddObjective(loose);
    EXPECT_TRUE(bare->GetEntries().empty());
    // As with the refused objective above, no labels stay behind.
    EXPECT_EQ(bare->GetChildCount(), 0u);
    EXPECT_EQ(loose->GetState(), CDiaryObjective::kLocked);
}

TEST_F(DiaryObjectivesTest, CompletingFiresItsEventsOnlyForShownObjectives) {
    MakeAreas({100});
    LogEvent(generator, "OnObjectiveCompleted");
    const auto shown = ObjectiveOfHeight("Shown", 40);
    const auto never = ObjectiveOfHeight("Never", 40);
    LogEvents(shown);
    LogEvents(never);
    // This objective was never added and has no entry, so completing it changes neither its state
    // nor the log.
    generator->CompleteObjective(never);
    EXPECT_EQ(never->GetState(), CDiaryObjective::kLocked);
    EXPECT_EQ(TakeLog(), GameKitLog{});

    generator->AddObjective(shown);
    // Drops what adding logged, so that the check below sees the completions alone.
    TakeLog();
    generator->CompleteObjective(shown);
    generator->CompleteObjective(shown);
    EXPECT_EQ(shown->GetState(), CDiaryObjective::kCompleted);
    // Two calls give three events. The first call fires the generator's event and then the
    // objective's, the reverse of the order on adding. The second call fires the generator's event
    // again, while the objective, already completed, stays quiet.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnObjectiveCompleted", "Shown OnCompleted", "OnObjectiveCompleted"}));
}

TEST_F(DiaryObjectivesTest, ACompletionThatShrinksThePagesShowsTheLastRemainingPage) {
    MakeAreas({100});
    // Added C, B, A; sorted A (40), B (80), C (60): a page each.
    const auto a = ObjectiveOfHeight("A", 40);
    // Added in reverse, because each new entry goes to the front. No neighbours fit together in
    // 100: A and B need 120, B and C need 140.
    for (const auto& objective : {ObjectiveOfHeight("C", 60), ObjectiveOfHeight("B", 80), a})
        generator->AddObjective(objective);
    ASSERT_EQ(EntryNames(), (Names{"A", "B", "C"}));
    ASSERT_EQ(generator->GetPageCount(), 3);
    // Goes to the last page, the one whose index will no longer exist after the completion.
    generator->ShowPage(2, -1);
    EXPECT_EQ(ShownNames(), Names{"C"});
    // B, C, A: B alone, then C and A together.
    generator->CompleteObjective(a);
    EXPECT_EQ(generator->GetPageCount(), 2);
    EXPECT_EQ(generator->GetCurrentPageIndex(), 1);
    EXPECT_EQ(ShownNames(), (Names{"C", "A"}));
}

TEST_F(DiaryObjectivesTest, AnnouncementsAreThePrefixTextFollowedDirectlyByTheTitleText) {
    const auto dictionary = std::make_shared<DictionaryDouble>();
    // The prefixes carry their own trailing spaces, since nothing is put between prefix and title.
    dictionary->texts = {{"OBJ_NEW", "New objective: "}, {"OBJ_DONE", "Done - "}, {"T_Lamp", "Light the lamp"}};
    core.locale = dictionary;
    MakeAreas({100});
    const auto added = Make<CLabel>("Added", generator);
    const auto completed = Make<CLabel>("Completed", generator);
    Point("Added objective label", added);
    Point("Completed objective label", completed);
    struct Case {
        const char* addedPrefix;
        const char* completedPrefix;
        const char* addedText;
        const char* completedText;
    };
    // The second case has an empty prefix, which adds nothing, and a key the dictionary lacks,
    // which appears as it stands in front of the title.
    const Case cases[] = {
        {"OBJ_NEW", "OBJ_DONE", "New objective: Light the lamp", "Done - Light the lamp"},
        {"", "NO_SUCH_KEY", "Light the lamp", "NO_SUCH_KEYLight the lamp"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addedText);
        // The prefixes are changed between rounds on the same generator, so an add or a completion
        // must use the value set at that time.
        Set("Added objective label prefix", c.addedPrefix);
        Set("Completed objective label prefix", c.completedPrefix);
        // A new objective for each round, because adding one that is already listed announces
        // nothing. Both rounds share the title key.
        const auto lamp = MakeObjective("Lamp" + std::to_string(round++), "T_Lamp", "d");
        generator->AddObjective(lamp);
        EXPECT_EQ(added->GetText(), c.addedText);
        generator->CompleteObjective(lamp);
        EXPECT_EQ(completed->GetText(), c.completedText);
    }
}

TEST_F(DiaryObjectivesTest, ClicksOpenTheAssociatedPageAndTheNotesControlsActions) {
    MakeAreas({200});
    const auto notes = Make<CWidget>("Notes button", tab);
    Point("Change to notes control", notes);
    LogEvent(notes, "OnClick")->label = "notes OnClick";
    const auto page = Make<CLoggingDiaryPage>("Garden page", tab);
    const auto withPage = MakeObjective("With page", "t", "d");
    ASSERT_TRUE(withPage->FindProperty("Associated page", "")->SetGuid(page->GetGuid()));
    const auto withoutPage = MakeObjective("Without page", "t", "d");
    generator->AddObjective(withoutPage);
    generator->AddObjective(withPage);
    // Looks an entry up by its objective, since its index shifts whenever a newer one is added. An
    // objective without an entry gives null, which the calls below would dereference.
    const auto entryOf = [&](const std::shared_ptr<CDiaryObjective>& objective) {
        for (const auto& entry : generator->GetEntries())
            if (entry->IsFor(objective))
                return entry;
        return std::shared_ptr<CObjective>();
    };
    // Clears what adding the two objectives logged.
    TakeLog();
    entryOf(withPage)->GetTitleLabel()->MouseClick(0, {});
    // The associated page opens first, and the notes control's click actions run after it.
    EXPECT_EQ(TakeLog(), (GameKitLog{"show Garden page in tab", "notes OnClick"}));
    entryOf(withPage)->GetDescriptionLabel()->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "the description is not bound";
    // Without an associated page the click ends early, so the notes control is not triggered
    // either.
    entryOf(withoutPage)->GetTitleLabel()->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "no page, no notes";
    // A sender that is no entry's label does nothing.
    generator->OnObjectiveClicked(SEventCallInfo{Make<CLabel>("Stranger", generator)});
    generator->OnObjectiveClicked(SEventCallInfo{});
    EXPECT_EQ(TakeLog(), GameKitLog{});

    // With "Description also switches" the description of an entry added then is bound too.
    ASSERT_TRUE(SetProperty(*generator, "Description also switches", true));
    const auto later = MakeObjective("Later", "t", "d");
    ASSERT_TRUE(later->FindProperty("Associated page", "")->SetGuid(page->GetGuid()));
    generator->AddObjective(later);
    TakeLog();
    entryOf(later)->GetDescriptionLabel()->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), (GameKitLog{"show Garden page in tab", "notes OnClick"}));
}

TEST_F(DiaryObjectivesTest, TheTitleHoverShowsTheHintAndTheCursorOnlyWhenSet) {
    RecordingGameHud hud(log);
    // The four cases add four 40-high entries to one generator. Together they need 160 of 200, so
    // each title stays on the page shown.
    MakeAreas({200});
    struct Case {
        const char* label;
        const char* hint;
        std::int32_t cursorType;
        GameKitLog hudLog;
        std::string layerWhileOver;
    };
    // Hint and cursor are independent settings, so the cases cover none, either one and both.
    const Case cases[] = {
        {"neither", "", 0, {}, ""},
        {"hint only", "HINT_NOTES", 0, {"hud show cursor text HINT_NOTES", "hud hide cursor text"}, ""},
        {"cursor only", "", 5, {}, GetCursorTypeName(5)},
        {"both", "HINT_NOTES", 2, {"hud show cursor text HINT_NOTES", "hud hide cursor text"},
         GetCursorTypeName(2)},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Set("Objective title hint", c.hint);
        ASSERT_TRUE(generator->FindProperty("Objective title cursor", "")->SetInt(c.cursorType));
        const auto objective = MakeObjective("Hover" + std::to_string(round++), "t", "d");
        generator->AddObjective(objective);
        // With the default sorting the objective just added is the first entry.
        const auto title = generator->GetEntries().front()->GetTitleLabel();
        // A layer 3 of someone else's stays when the cursor type is 0.
        cursor->SetCursor(CDiaryPageGenerator::kTitleCursorLayer, "others");
        TakeLog();
        title->MouseEnter(nullptr, {});
        // Read between entering and leaving, because leaving changes the layer again.
        const std::string over = cursor->NameOnLayer(CDiaryPageGenerator::kTitleCursorLayer);
        title->MouseLeave(nullptr);
        EXPECT_EQ(TakeLog(), c.hudLog);
        if (c.cursorType == 0) {
            EXPECT_EQ(over, "others");
            EXPECT_EQ(cursor->NameOnLayer(CDiaryPageGenerator::kTitleCursorLayer), "others");
        } else {
            EXPECT_EQ(over, c.layerWhileOver);
            // The layer becomes empty and does not go back to the name it had before the mouse
            // entered.
            EXPECT_EQ(cursor->NameOnLayer(CDiaryPageGenerator::kTitleCursorLayer), "") << "leaving clears layer 3";
        }
    }
}

// Text from the fixture's font; pictures through the real graphics layer.
class IconRenderer final : public StubGfxRenderer {
public:
    // The wrapped renderer makes the images, so their sizes come from real files. The font decides
    // the height of the title, so the test can choose it freely.
    explicit IconRenderer(std::shared_ptr<IGfxRenderer> pictures, std::shared_ptr<IGfxFont> font)
        : pictures_(std::move(pictures)), font_(std::move(font)) {}
    std::shared_ptr<IGfxText2D> CreateText2D() override {
        // The font name asked for is ignored, and each text is measured with the same font.
        return std::make_shared<LineDrawable>([this](const std::string&) { return font_; });
    }
    std::shared_ptr<IGfxImage2D> CreateImage2D() override { return pictures_->CreateImage2D(); }
    std::shared_ptr<IGfxFont> GetFont(const std::string&) override { return font_; }
    // Ids come from this object's own counter, starting at 1, and not from the wrapped renderer.
    std::int32_t NextId() override { return nextId_++; }

private:
    std::shared_ptr<IGfxRenderer> pictures_;
    std::shared_ptr<IGfxFont> font_;
    std::int32_t nextId_ = 1;
};

TEST_F(DiaryObjectivesTest, TheStateIconIsSizedToItsPictureAndCentredBesideTheTitle) {
    TempDir dir;
    // Odd sizes make the rounding of the halves visible, and the 1-high picture takes a half down
    // to 0.
    ASSERT_EQ(RunTool("convert -size 37x21 xc:red '" + dir.File("open.png") + "'"), 0);
    ASSERT_EQ(RunTool("convert -size 63x1 xc:green '" + dir.File("done.png") + "'"), 0);
    // A second tool run reads the sizes back from the files, so the numbers expected below do not
    // rest on the drawing command alone.
    ASSERT_EQ(RunTool("identify -format '%w %h,' '" + dir.File("open.png") + "' '" + dir.File("done.png") +
                      "' > '" + dir.File("sizes.txt") + "'"),
              0);
    ASSERT_EQ(ReadFileBytes(dir.File("sizes.txt")), "37 21,63 1,");
    // Lets the generator find the pictures by bare file name in the temporary folder.
    ScopedFolderAccess access(dir.Path());
    const std::shared_ptr<CGfxRenderer> pictures = CreateGfxRenderer(nullptr, &core, 1, false);
    ASSERT_TRUE(pictures);
    // A 25-high title line.
    font->lineHeight = 25;
    font->ascent = 20;
    font->descent = -5;
    RendererInstallation installed(std::make_shared<IconRenderer>(pictures, font));
    MakeAreas({200});
    Set("Objective not accomplished image", "open.png");
    Set("Objective accomplished image", "done.png");
    const auto lamp = MakeObjective("Lamp", "t", "d");
    generator->AddObjective(lamp);
    ASSERT_EQ(generator->GetEntries().size(), 1u);
    const auto entry = generator->GetEntries().front();
    const auto title = entry->GetTitleLabel();
    const auto panel = entry->GetStatePanel();
    ASSERT_TRUE(panel);
    // The vertical position expected below is half of this height, so a wrong title height stops
    // the test here.
    ASSERT_EQ(title->GetHeight(), 25.0f);
    EXPECT_EQ(panel->GetParent(), title);
    EXPECT_EQ(panel->GetTextureName(), "open.png");
    EXPECT_EQ(panel->GetWidth(), 37.0f);
    EXPECT_EQ(panel->GetHeight(), 21.0f);
    // Whole pixels halved rounding down: 37 / 2 = 18, 21 / 2 = 10, 25 / 2 = 12.
    EXPECT_EQ(panel->GetPivot().x, 18.0f);
    EXPECT_EQ(panel->GetPivot().y, 10.0f);
    // Horizontally the icon's position is minus half its own width. Vertically it is half the
    // title's height, whatever the picture's height.
    EXPECT_EQ(panel->GetPosition().x, -18.0f);
    EXPECT_EQ(panel->GetPosition().y, 12.0f);
    EXPECT_EQ(panel->GetAlphaBlendMode(), 1u);

    // Set away from the 1 checked above, so that a completion which set the mode again would show.
    panel->SetAlphaBlendMode(0);
    generator->CompleteObjective(lamp);
    EXPECT_EQ(panel->GetTextureName(), "done.png");
    EXPECT_EQ(panel->GetWidth(), 63.0f);
    EXPECT_EQ(panel->GetHeight(), 1.0f);
    // The same halving for the second picture: 63 / 2 = 31 and 1 / 2 = 0. The vertical position
    // stays 12, because the title has not changed.
    EXPECT_EQ(panel->GetPivot().x, 31.0f);
    EXPECT_EQ(panel->GetPivot().y, 0.0f);
    EXPECT_EQ(panel->GetPosition().x, -31.0f);
    EXPECT_EQ(panel->GetPosition().y, 12.0f);
    EXPECT_EQ(panel->GetAlphaBlendMode(), 0u) << "completing leaves the blend mode";
    // The scene is emptied while the graphics layer that made its pictures is still running;
    // shutting that down comes last.
    hierarchy->Clear();
    pictures->Shutdown();
}

TEST_F(DiaryObjectivesTest, TheActiveProfileRemembersLiveTileObjectivesWhileTheyAreOpen) {
    auto profiles = std::make_shared<RecordingProfileManager>();
    core.profiles = profiles;
    const auto profile = profiles->Activate("Ann");
    MakeAreas({400});
    // The key is passed as the objective's description text, and the profile's list is built from
    // it as "key:graphic".
    const auto tile = [&](const std::string& name, const char* key, bool live) {
        auto objective = MakeObjective(name, "t", key);
        EXPECT_TRUE(objective->FindProperty("Use in live tile", "")->SetBool(live));
        EXPECT_TRUE(objective->FindProperty("Associated live tile graphic", "")->SetString("gfx"));
        return objective;
    };
    // OBJ_1 is also the beginning of OBJ_10, so a removal that compared just the start of an item
    // would take out the wrong one.
    const auto ten = tile("Ten", "OBJ_10", true);
    const auto one = tile("One", "OBJ_1", true);
    const auto quiet = tile("Quiet", "OBJ_QUIET", false);
    // The bar in this key would break the remembered list apart, so the profile does not take it.
    const auto split = tile("Split", "OBJ|2", true);
    for (const auto& objective : {ten, one, quiet, split})
        generator->AddObjective(objective);
    // The list follows the order of adding, unlike the generator's entries, where the newest
    // stands first. Quiet is missing because its live tile flag is off.
    EXPECT_EQ(profile->GetLastObjectives(), (Names{"OBJ_10:gfx", "OBJ_1:gfx"}));
    EXPECT_EQ(generator->GetEntries().size(), 4u) << "a key that would split the list is still shown";
    generator->CompleteObjective(one);
    EXPECT_EQ(profile->GetLastObjectives(), Names{"OBJ_10:gfx"}) << "OBJ_1 leaves OBJ_10";
    generator->CompleteObjective(ten);
    EXPECT_EQ(profile->GetLastObjectives(), Names{});
    // Without an active profile nothing is remembered, and nothing fails.
    profiles->Activate("");
    generator->AddObjective(tile("Later", "OBJ_LATER", true));
    EXPECT_EQ(generator->GetEntries().size(), 5u);
    // Takes the test's profile manager out of the shared core again.
    core.profiles.reset();
}

TEST_F(DiaryObjectivesTest, TheLocalisationToolsGetTheFontsOfTheStylesAndLabels) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Calls one of the font queries and turns the answer into text. The string is filled
    // beforehand, so "false (unchanged)" proves both that the query failed and that it left its
    // output alone.
    const auto answer = [&](bool (CDiaryPageGenerator::*query)(std::string&) const) {
        std::string font = "(unchanged)";
        // The raw pointer is needed because shared_ptr has no ->* operator.
        return (generator.get()->*query)(font) ? font : "false " + font;
    };
    // The active fonts come from the style set in SetUp. No inactive style and no announcing label
    // is set yet, so the other queries fail.
    EXPECT_EQ(answer(&CDiaryPageGenerator::GetActiveTitleFont), "Default");
    EXPECT_EQ(answer(&CDiaryPageGenerator::GetActiveDescriptionFont), "Default");
    EXPECT_EQ(answer(&CDiaryPageGenerator::GetInactiveTitleFont), "false (unchanged)");
    EXPECT_EQ(answer(&CDiaryPageGenerator::GetInactiveDescriptionFont), "false (unchanged)");
    EXPECT_EQ(answer(&CDiaryPageGenerator::GetAddedLabelFont), "false (unchanged)");

    std::vector<std::string> values;
    EXPECT_FALSE(generator->CollectPropertyValues("Added objective label prefix", 0, values, "")) << "no label";
    Pairs pairs;
    generator->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{});

    const auto added = Make<CLabel>("Added", generator);
    // The two labels get different fonts, so that a mix-up between them would show in the values
    // and pairs below.
    added->SetFontName("Announce");
    const auto completed = Make<CLabel>("Completed", generator);
    completed->SetFontName("Done");
    Point("Added objective label", added);
    Point("Completed objective label", completed);
    Set("Added objective label prefix", "OBJ_NEW");
    Set("Completed objective label prefix", "OBJ_DONE");
    Set("Objective title hint", "HINT_NOTES");
    EXPECT_EQ(answer(&CDiaryPageGenerator::GetAddedLabelFont), "Announce");
    for (const auto& [property, font] : {std::pair{"Added objective label prefix", "Announce"},
                                         std::pair{"Completed objective label prefix", "Done"}}) {
        values.clear();
        EXPECT_TRUE(generator->CollectPropertyValues(property, 0, values, ""));
        EXPECT_EQ(values, std::vector<std::string>{font}) << property;
    }
    // The hint pairs with the HUD's cursor label once there is one.
    generator->CollectPropertyPairs(pairs);
    // The completed label's pair comes before the added one's. The title hint is already set but
    // has no font to pair with, so it is left out.
    EXPECT_EQ(pairs, (Pairs{{"Done", "OBJ_DONE"}, {"Announce", "OBJ_NEW"}}));
    // Creating the HUD is enough for the generator to find it, and its cursor label's font then
    // goes with the hint.
    RecordingGameHud hud(log);
    hud.cursorLabelFont = "Small";
    pairs.clear();
    generator->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"Done", "OBJ_DONE"}, {"Announce", "OBJ_NEW"}, {"Small", "HINT_NOTES"}}));
}

} // namespace
} // namespace Velto::Test
