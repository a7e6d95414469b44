/*
 * Runs a diary through loading, fading, clicks, new content and tab changes, and checks its state
 * after each step. DiaryBookFixture supplies the diary, its tabs and pages, and a log where the
 * diary's button notes what it is told. TakeLog hands that log over and starts it afresh, so a
 * test takes it after each step it wants to see alone. Tests about loading save the hierarchy and
 * work on the copy that comes back, which GetDiary returns from then on in place of the fixture's
 * own diary.
 */
#include "diary_book_support.h"
#include "support/event_reporter_double.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "scene/scene_guard_hook.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class RecordingDiaryReporter final : public Test::InstalledEventReporter {
public:
    using InstalledEventReporter::InstalledEventReporter;
    void ReportOpenDiary(const char* path) override { opened.push_back(Test::PathText(path)); }
    Names opened;
};

class DiaryTest : public DiaryBookFixture {
protected:
    // Gives the diary of the loaded copy. `diary` stays the fixture's object, so whatever a test
    // changes on it goes into the next save.
    std::shared_ptr<CDiary> Reload(bool resourceScan) {
        return DynamicCast<CDiary>(SaveAndLoad(resourceScan)->FindObjectByPath("Diary"));
    }
    static bool GameInitialized(CDiary& of) {
        bool value = false;
        // A property that cannot be read as a bool counts as not initialised.
        return of.FindProperty("GameInitialized", "")->GetBool(value) && value;
    }
};

TEST_F(DiaryTest, ANewDiaryIsAHalfBlackSheetOverTheScreen) {
    EXPECT_EQ(diary->GetWidth(), 1024.0f);
    EXPECT_EQ(diary->GetHeight(), 768.0f);
    EXPECT_EQ(diary->GetPositionAbsolute().x, 0.0f);
    EXPECT_EQ(diary->GetPositionAbsolute().y, 0.0f);
    EXPECT_EQ(diary->GetColor().a, 0.5f);
    EXPECT_EQ(diary->GetAlphaBlendMode(), 1u);
    EXPECT_EQ(diary->GetTextureName(), "_blackTex.png");
    EXPECT_FALSE(diary->HasUnreadContent());
    EXPECT_FALSE(GameInitialized(*diary));
}

TEST_F(DiaryTest, OnlyTheFirstGameLoadHidesTheDiary) {
    ASSERT_TRUE(diary->IsVisibleLocal());
    const auto scanned = Reload(true);
    ASSERT_TRUE(scanned);
    EXPECT_TRUE(scanned->IsVisibleLocal());
    EXPECT_FALSE(GameInitialized(*scanned));
    EXPECT_EQ(GetDiary(), scanned) << "the last loaded, also in a scan";

    // The scan touched only its own copy, so this saves the same uninitialised diary again, now
    // for a real load.
    const auto first = Reload(false);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsVisibleLocal());
    EXPECT_TRUE(GameInitialized(*first));
    EXPECT_EQ(GetDiary(), first);

    // Saved shown once initialised, it loads shown.
    diary->FindProperty("GameInitialized", "")->SetBool(true);
    const auto again = Reload(false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsVisibleLocal());
}

TEST_F(DiaryTest, ShowingAndFullyShownReadTheAbsoluteAlpha) {
    struct Case {
        float alpha;
        bool showing;
        bool fully;
    };
    // At exactly 1 the diary counts as fully shown, so its button can close it.
    const Case cases[] = {{0.01f, false, false}, {0.0101f, true, false}, {0.99f, true, false}, {1.0f, true, true}};
    // The lower limit is exclusive: 0.01 is not showing yet, 0.0101 is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        diary->SetAlpha(c.alpha);
        EXPECT_EQ(diary->IsShowing(), c.showing);
        EXPECT_EQ(diary->IsFullyShown(), c.fully);
    }
    // Alpha is still 1 from the last case, so visibility alone turns both answers to false.
    diary->SetVisible(false);
    EXPECT_FALSE(diary->IsShowing());
    EXPECT_FALSE(diary->IsFullyShown());
}

TEST_F(DiaryTest, ALeftClickOrATouchClosesTheDiaryThroughItsButton) {
    diary->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), Names{}) << "no button, nothing to close";
    AttachButton();
    EXPECT_EQ(TakeLog(), Names{"button diary Diary"});
    struct Case {
        std::int32_t button;
        Names log;
    };
    // Buttons 0 and 3 close, 1 and 2 leave the log empty. All cases use the same diary, so an
    // earlier close does not keep a later click from closing.
    const Case cases[] = {{0, {"button close"}}, {1, {}}, {2, {}}, {3, {"button close"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        diary->MouseClick(c.button, {});
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(DiaryTest, SeeingTheDiaryReadsTheContentOnce) {
    AttachButton();
    diary->SetVisible(false);
    Page("A")->Unlock(nullptr);
    EXPECT_TRUE(diary->HasUnreadContent());
    // Drops what attaching the button and unlocking the page logged.
    TakeLog();
    ASSERT_TRUE(diary->FindProperty("Visible", "")->SetBool(true));
    EXPECT_FALSE(diary->HasUnreadContent());
    EXPECT_EQ(TakeLog(), Names{"button content read"});
    // Hidden and shown again with nothing unread, the diary has nothing to tell its button.
    ASSERT_TRUE(diary->FindProperty("Visible", "")->SetBool(false));
    ASSERT_TRUE(diary->FindProperty("Visible", "")->SetBool(true));
    EXPECT_EQ(TakeLog(), Names{});

    // Content without a page (a generator's objective) still tells the button.
    diary->AddContent(objectives, nullptr);
    // The diary is visible at this point, yet the new content stays unread: turning visible reads
    // it, being visible does not.
    EXPECT_TRUE(diary->HasUnreadContent());
    EXPECT_EQ(TakeLog(), Names{"button content changed Objectives"});
}

TEST_F(DiaryTest, ShowTabShowsTheOneTabAndAForeignTabHidesThemAll) {
    // Hidden in two ways, by flag and by alpha, since ShowTab has to undo both on the tab's
    // template page.
    const auto template_ = Make<CWidget>("Template", notes);
    template_->SetVisible(false);
    template_->SetAlpha(0.0f);
    Point(*notes, "Template page", template_);
    const auto other = Make<CWidget>("Ribbon", diary);
    notes->SetAlpha(0.3f);
    diary->ShowTab(notes);
    EXPECT_TRUE(notes->IsVisibleLocal());
    EXPECT_EQ(notes->GetColor().a, 1.0f);
    EXPECT_TRUE(template_->IsVisibleLocal());
    EXPECT_EQ(template_->GetColor().a, 1.0f);
    EXPECT_FALSE(objectives->IsVisibleLocal());

    // This tab is not below the diary, so no tab of the diary matches and both are hidden.
    diary->ShowTab(Make<CDiaryTab>("Foreign"));
    EXPECT_FALSE(notes->IsVisibleLocal());
    EXPECT_FALSE(objectives->IsVisibleLocal());
    EXPECT_TRUE(other->IsVisibleLocal()) << "not a tab";
}

TEST_F(DiaryTest, OpeningRefreshesThePageNumbersAndReportsTheRootOfThePath) {
    const auto label = Make<CDiaryPageNumber>("Number", notes);
    ASSERT_TRUE(label->FindProperty("Page number type", "")->SetInt(2));
    diary->OnOpened();
    EXPECT_EQ(label->GetText(), "1");

    // Created after the first opening, so it records just the two that follow.
    RecordingDiaryReporter reporter(core);
    diary->OnOpened();
    const auto hud = Make<CWidget>("HUD");
    const auto nested = Make<CDiary>("Book", hud);
    nested->OnOpened();
    // Both paths start at the hierarchy's root, whose name is reported alone.
    ASSERT_EQ(diary->GetFullPath(), "root.Diary");
    EXPECT_EQ(reporter.opened, (Names{"root", "root"}));
}

TEST_F(DiaryTest, AShowingDiaryKeepsTheSceneCamerasStill) {
    ISceneGuardHook* guard = GetSceneGuardHook();
    ASSERT_NE(guard, nullptr);
    const auto loaded = Reload(false);
    ASSERT_EQ(GetDiary(), loaded);
    // The fixture's diary is still visible at alpha 0.5, so the answer comes from the loaded one.
    EXPECT_FALSE(guard->IsDiaryShown()) << "hidden by its first load";
    loaded->SetVisible(true);
    loaded->SetAlpha(0.5f);
    EXPECT_TRUE(guard->IsDiaryShown());
    // Still visible, but an alpha of 0 no longer counts as showing.
    loaded->SetAlpha(0.0f);
    EXPECT_FALSE(guard->IsDiaryShown());
}

} // namespace
} // namespace Velto::Test
