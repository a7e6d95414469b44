/*
 * Drives the diary's tabs through flipping, unlocking, loading and leaving. A flip changes the
 * current index and starts the scenario, and SwitchPages later puts the page of that index under
 * the active widget, so index and shown page differ in between. Unlocking appends a page to its
 * tab's book and goes to it. The event log collects across calls, so the tests empty it with
 * TakeLog before the step they examine.
 */
#include "diary_book_support.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "scripting/custom_action.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class DiaryTabTest : public DiaryBookFixture {
protected:
    // Unlocks in the fixture's order, so A, B and C get the indices 0, 1 and 2. The log is emptied
    // because every unlock runs page events of its own.
    void UnlockAll() {
        for (const auto& page : pages)
            page->Unlock(nullptr);
        TakeLog();
    }
};

TEST_F(DiaryTabTest, NextAndPreviousChangeTheIndexAndSwitchPagesRunsTheReachedEvents) {
    UnlockAll();
    ASSERT_TRUE(notes->GoToPage(Page("B")));
    TakeLog();
    ASSERT_EQ(notes->GetCurrentPageIndex(), 1);
    // Separates the events that run as the flip starts from those that run once the pages are
    // switched: an end is left at the first moment and reached at the second.
    struct Step {
        const char* name;
        bool next;
        std::int32_t index;
        Names onFlip;
        Names onSwitch;
        const char* shown;
    };
    const Step steps[] = {
        {"next to the last page", true, 2, {}, {"Notes OnLastPageReached"}, "C"},
        {"previous from the last page", false, 1, {"Notes OnLastPageLeaved"}, {}, "B"},
        {"previous to the first page", false, 0, {}, {"Notes OnFirstPageReached"}, "A"},
        {"next from the first page", true, 1, {"Notes OnFirstPageLeaved"}, {}, "B"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int plays = flip->plays;
        step.next ? notes->ShowNextPage() : notes->ShowPreviousPage();
        EXPECT_EQ(notes->GetCurrentPageIndex(), step.index);
        // The count is compared with the one taken before the step, so exactly one play is
        // expected for each flip.
        EXPECT_EQ(flip->plays, plays + 1);
        EXPECT_EQ(TakeLog(), step.onFlip);
        // The page shown changes only when the scenario's end switches the pages.
        notes->SwitchPages();
        EXPECT_EQ(TakeLog(), step.onSwitch);
        EXPECT_EQ(ActiveNames(), Names{step.shown});
    }
    ASSERT_TRUE(notes->GetClassTypeInfo()->FindFunction("SwitchPages", nullptr));
}

TEST_F(DiaryTabTest, TheEdgesOfTheBookStopTheFlipAndAPlayingScenarioToo) {
    UnlockAll();
    ASSERT_TRUE(notes->GoToPage(Page("C")));
    TakeLog();
    const int plays = flip->plays;
    notes->ShowNextPage();
    EXPECT_EQ(notes->GetCurrentPageIndex(), 2);
    EXPECT_EQ(flip->plays, plays) << "no page after the last";
    flip->SetPlaying(true);
    notes->ShowPreviousPage();
    EXPECT_EQ(notes->GetCurrentPageIndex(), 2) << "a playing flip is not interrupted";
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_FALSE(notes->SetCurrentPage(3)) << "the index equal to the size";
    EXPECT_EQ(notes->GetCurrentPageIndex(), 2);
    // The flip is still marked as playing here. Setting the index directly is not held up by it,
    // unlike ShowPreviousPage above.
    EXPECT_TRUE(notes->SetCurrentPage(0));
    EXPECT_EQ(notes->GetCurrentPageIndex(), 0);
}

TEST_F(DiaryTabTest, OnePageReachesBothEndsAndNoPageAttachesNothingOnEntry) {
    objectives->OnEnter();
    EXPECT_EQ(TakeLog(), (Names{"Objectives OnFirstPageReached", "Objectives OnLastPageReached"}));
    notes->OnEnter();
    EXPECT_EQ(TakeLog(), (Names{"Notes OnFirstPageReached", "Notes OnLastPageReached"}));
    EXPECT_EQ(ActiveNames(), Names{});
    // Entering a tab without pages runs both reached events, but there is no index to stand on, so
    // it stays -1.
    EXPECT_EQ(notes->GetCurrentPageIndex(), -1);

    // The tab switches as the page joins, and again as the diary goes to it.
    Page("B")->Unlock(nullptr);
    EXPECT_EQ(TakeLog(), (Names{"Notes OnFirstPageReached", "Notes OnLastPageReached", "Notes OnFirstPageReached",
                                "Notes OnLastPageReached"}));
    EXPECT_EQ(ActiveNames(), Names{"B"});
    notes->SwitchPages();
    EXPECT_EQ(TakeLog(), (Names{"Notes OnFirstPageReached", "Notes OnLastPageReached"}));
}

TEST_F(DiaryTabTest, TheBookKeepsTheUnlockOrderThroughASaveAndLoad) {
    for (const char* name : {"C", "A", "B"})
        Page(name)->Unlock(nullptr);
    // The book follows the order of unlocking and not that of the hierarchy, where A comes before
    // C.
    EXPECT_EQ(PageNames(notes->GetUnlockedPages()), (Names{"C", "A", "B"}));
    EXPECT_EQ(Page("C")->GetPageNumber(), 0);
    EXPECT_EQ(Page("B")->GetPageNumber(), 2);
    EXPECT_EQ(notes->GetPageCount(), 3);

    const auto loaded = SaveAndLoad();
    const auto copy = DynamicCast<CDiaryTab>(loaded->FindObjectByPath("Diary.Notes"));
    ASSERT_TRUE(copy);
    // Guards against comparing the tab with itself, which would make the checks below pass without
    // any loading.
    ASSERT_NE(copy, notes);
    EXPECT_EQ(PageNames(copy->GetUnlockedPages()), (Names{"C", "A", "B"}));
    EXPECT_EQ(copy->GetCurrentPageIndex(), 2) << "the last unlocked page stays current";
    for (const auto& entry : copy->GetUnlockedPages())
        EXPECT_TRUE(entry.Lock()->IsVisibleLocal());
}

TEST_F(DiaryTabTest, PageNumbersAreSortedStablyAndRenumberedFromZero) {
    // Saved numbers with a gap and a tie: the tie keeps hierarchy order.
    const std::pair<const char*, std::int32_t> saved[] = {{"A", 7}, {"B", 3}, {"C", 7}};
    for (const auto& [name, number] : saved) {
        // The flag and the number are written directly, as a load would leave them. Unlock would
        // append the page and give it a number of its own.
        ASSERT_TRUE(Page(name)->FindProperty("unlocked", "")->SetBool(true));
        Page(name)->SetPageNumber(number);
    }
    notes->OnLoaded();
    // B with 3 comes first; A and C share 7 and keep their order. The numbers then become 0, 1 and
    // 2, which closes the gap and resolves the tie.
    EXPECT_EQ(PageNames(notes->GetUnlockedPages()), (Names{"B", "A", "C"}));
    EXPECT_EQ(Page("B")->GetPageNumber(), 0);
    EXPECT_EQ(Page("A")->GetPageNumber(), 1);
    EXPECT_EQ(Page("C")->GetPageNumber(), 2);
}

TEST_F(DiaryTabTest, AResourceScanListsEveryPageAndUnlocksNone) {
    // One page is flagged as unlocked beforehand, so the empty list of unlocked pages below is the
    // work of the scan and not of the data.
    Page("B")->FindProperty("unlocked", "")->SetBool(true);
    hierarchy->SetResourceScan(true);
    notes->OnLoaded();
    EXPECT_EQ(PageNames(notes->GetAllPages()), (Names{"A", "B", "C"}));
    EXPECT_EQ(PageNames(notes->GetUnlockedPages()), Names{});
    EXPECT_EQ(notes->GetPageCount(), 0);
    EXPECT_EQ(notes->GetCurrentPageIndex(), 0) << "the page list is every page";
    hierarchy->SetResourceScan(false);
}

TEST_F(DiaryTabTest, UnlockingAPageShowsItInItsTabAndMarksTheDiaryUnread) {
    const auto button = AttachButton();
    TakeLog();
    // The other tab is made visible first, so that its being hidden afterwards shows that the
    // diary changed tabs.
    objectives->SetVisible(true);
    Page("A")->Unlock(nullptr);
    Page("C")->Unlock(nullptr);
    EXPECT_EQ(notes->GetCurrentPageIndex(), 1);
    EXPECT_EQ(ActiveNames(), Names{"C"});
    EXPECT_TRUE(notes->IsVisibleLocal());
    EXPECT_FALSE(objectives->IsVisibleLocal());
    EXPECT_TRUE(diary->HasUnreadContent());
    const Names log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "button content changed Notes"), 2);

    // A second unlock does not add the page twice, and the button is still told.
    Page("C")->Unlock(nullptr);
    EXPECT_EQ(PageNames(notes->GetUnlockedPages()), (Names{"A", "C"}));
    // C is the last of two pages and not the first, so going to it again runs one page event.
    EXPECT_EQ(TakeLog(), (Names{"Notes OnLastPageReached", "button content changed Notes"}))
        << "the diary goes to the page again";
}

TEST_F(DiaryTabTest, UnlockingAContentUnlocksAndShowsItsPage) {
    // The content lies one widget deeper than the page, so unlocking it has to search upwards for
    // the page it belongs to.
    const auto content = Make<CDiaryPageContent>("Sketch", Make<CWidget>("Frame", Page("B")));
    content->OnLoaded();
    Page("B")->OnLoaded();
    // Loading hides a content and a page that are still locked, which gives the unlock below
    // something to change.
    EXPECT_FALSE(content->IsVisibleLocal());
    EXPECT_FALSE(Page("B")->IsVisibleLocal());
    content->Unlock();
    EXPECT_TRUE(content->IsUnlocked());
    EXPECT_TRUE(content->IsVisibleLocal());
    EXPECT_TRUE(Page("B")->IsUnlocked());
    EXPECT_TRUE(Page("B")->IsVisibleLocal());
    EXPECT_EQ(ActiveNames(), Names{"B"});
    EXPECT_TRUE(diary->HasUnreadContent());

    // Outside any tab only the flags change.
    const auto loose = Make<CDiaryPage>("Loose");
    loose->Unlock(nullptr);
    EXPECT_TRUE(loose->IsUnlocked());
    EXPECT_TRUE(loose->IsVisibleLocal());
}

TEST_F(DiaryTabTest, SwitchingMovesEveryChildOfTheActiveWidgetBack) {
    UnlockAll();
    Make<CWidget>("Stray", active);
    ASSERT_TRUE(notes->GoToPage(Page("A")));
    EXPECT_EQ(ActiveNames(), Names{"A"});
    // C was the active page after unlocking, so it goes back along with the stray. Nothing but the
    // page now current may remain under the active widget.
    EXPECT_EQ(all->GetChildren().size(), 3u) << "B, C and the stray";
    EXPECT_FALSE(notes->GoToPage(Make<CDiaryPage>("Foreign")));
}

TEST_F(DiaryTabTest, QuitActionsRunOnceOnAVisibleTabOnly) {
    const auto quit = Make<CCustomAction>("Quit", notes);
    LogEvent(quit, "OnTrigger")->label = "quit";
    Point(*notes, "Quit actions", quit);
    // Both tabs point to the same action, so the visibility of the tab is what decides whether it
    // runs.
    Point(*objectives, "Quit actions", quit);
    objectives->SetVisible(false);
    EXPECT_FALSE(objectives->IsAnimating());
    objectives->FinishAnimations();
    EXPECT_EQ(TakeLog(), Names{});

    EXPECT_TRUE(notes->IsAnimating());
    notes->FinishAnimations();
    // The second call finds the actions already run, and the log holds a single "quit" for the two
    // calls.
    notes->FinishAnimations();
    EXPECT_EQ(TakeLog(), Names{"quit"});
    EXPECT_FALSE(notes->IsAnimating());
}

} // namespace
} // namespace Velto::Test
