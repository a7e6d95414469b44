// The page container: a switch cross-fades the old page out and the new one in, moves the
// navigation buttons, runs the new page's "OnShow" actions once and fires "OnShowNewPage" at
// the end of both fades; the bounds, the common page, a single page, the first load's layout
// and numbers the container has no child for. Also the page actions that find their
// container by reference or as an ancestor, and the page number label.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/page_actions.h"
#include "game/dialogs/page_container.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"

#include <cmath>

namespace Velto::Test {

// Logs "new page <current>" at each "OnShowNewPage" of the container it watches.
class CPageSwitchLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("NewPage", &CPageSwitchLog::NewPage));
        return true;
    }

private:
    void NewPage(const SEventCallInfo& info) {
        const auto* container = dynamic_cast<const CPageContainer*>(info.sender.get());
        StandInLog().push_back("new page " + std::to_string(container ? container->GetCurrentPage() : -1));
    }
};

VELTO_RTTI_CLASS(CPageSwitchLog, CHierarchyObject, "CTestPageSwitchLog", 0);

namespace {

using Lines = std::vector<std::string>;

class PageContainerTest : public DialogFixture {
protected:
    // A container of the given children (pages "P1".., each with an "OnShow" action logging
    // "<page> shown"), its two buttons, watched by the log, laid out by its first load.
    std::shared_ptr<CPageContainer> Make(int children, bool common = false) {
        const auto container = Add<CPageContainer>(scene, "Pages" + std::to_string(++made_), "CPageContainer", scene2D);
        container->hasCommonPage = common;
        for (int index = 1; index <= children; ++index) {
            const auto page = Add<CPage>(scene, "P" + std::to_string(index), "CPage", container);
            const auto actions = Add(scene, "OnShow", "CHierarchyObject", page);
            Add(scene, page->GetName() + " shown", "CTestNamedLogAction", actions);
        }
        next = Add<CWidget>(scene, "Next", "CWidget", scene2D);
        prev = Add<CWidget>(scene, "Prev", "CWidget", scene2D);
        container->nextPageButton = next;
        container->prevPageButton = prev;
        EXPECT_TRUE(container->ConnectTrigger("OnShowNewPage", log_, "NewPage", false));
        container->OnLoaded();
        Step(scene, 0.05f);
        TakeLog();
        return container;
    }
    static std::shared_ptr<CWidget> Page(const std::shared_ptr<CPageContainer>& container, int number) {
        return DynamicCast<CWidget>(container->GetChild(static_cast<std::size_t>(number - 1)));
    }
    static Lines Visible(const std::shared_ptr<CPageContainer>& container) {
        Lines shown;
        for (std::size_t index = 0; index < container->GetChildCount(); ++index)
            if (const auto page = DynamicCast<CWidget>(container->GetChild(index)); page && page->IsVisibleLocal())
                shown.push_back(page->GetName());
        return shown;
    }
    static bool AnyFading(const std::shared_ptr<CPageContainer>& container) {
        for (std::size_t index = 0; index < container->GetChildCount(); ++index)
            if (const auto page = DynamicCast<CWidget>(container->GetChild(index)); page && page->IsFading())
                return true;
        return false;
    }

    std::shared_ptr<CWidget> next;
    std::shared_ptr<CWidget> prev;

private:
    std::shared_ptr<CHierarchyObject> log_ = Add(DialogFixture::Make(), "Log", "CTestPageSwitchLog");
    int made_ = 0;
};

TEST_F(PageContainerTest, TheNextPageCrossFadesRunsItsShowActionsOnceAndAnnouncesBothFadeEnds) {
    const auto pages = Make(3);
    ASSERT_EQ(pages->GetCurrentPage(), 1);
    EXPECT_FALSE(prev->IsVisibleLocal());
    EXPECT_TRUE(next->IsVisibleLocal());
    pages->ShowNextPage();
    EXPECT_TRUE(Page(pages, 1)->IsFading());
    EXPECT_TRUE(Page(pages, 2)->IsVisibleLocal()) << "faded in at once";
    EXPECT_TRUE(prev->IsFading());
    // Page 2 was hidden at load with its alpha at 1: one update shows it whole, while page 1
    // still fades out.
    Step(scene, 0.01f);
    EXPECT_EQ(TakeLog(), (Lines{"new page 1", "P2 shown"}));
    Step(scene, 0.2f);
    EXPECT_EQ(TakeLog(), Lines{"new page 2"});
    EXPECT_EQ(Visible(pages), Lines{"P2"});
    EXPECT_TRUE(prev->IsVisibleLocal());
    EXPECT_TRUE(next->IsVisibleLocal());

    // Back to page 1, which was faded out to nothing: its fade takes the whole 0.125 s.
    pages->ShowPrevPage();
    Step(scene, 0.05f);
    EXPECT_NEAR(Page(pages, 1)->GetColor().a, 0.4f, 0.02f);
    Step(scene, 0.2f);
    const Lines back = TakeLog();
    EXPECT_EQ(std::count(back.begin(), back.end(), "P1 shown"), 1);
    EXPECT_EQ(std::count(back.begin(), back.end(), "P2 shown"), 0);
    EXPECT_EQ(Visible(pages), Lines{"P1"});
    EXPECT_FALSE(prev->IsVisibleLocal());

    // The connections persist but are not added twice: the next switch runs page 2's once,
    // and both fades, of one length now, end in one update.
    pages->ShowNextPage();
    Step(scene, 0.3f);
    EXPECT_EQ(TakeLog(), (Lines{"new page 2", "new page 2", "P2 shown"}));
}

TEST_F(PageContainerTest, TheBoundsAndTheCurrentPageChangeNothing) {
    const auto pages = Make(3);
    struct Case {
        const char* what;
        int from;  // 0: no page visible
        void (CPageContainer::*turn)();
        Lines shown;
    };
    const Case cases[] = {
        {"next on the last page", 3, &CPageContainer::ShowNextPage, {"P3"}},
        {"previous on the last page", 3, &CPageContainer::ShowPrevPage, {"P2"}},
        {"previous on the first page", 1, &CPageContainer::ShowPrevPage, {"P1"}},
        {"next with no page shown", 0, &CPageContainer::ShowNextPage, {"P1"}},
        {"previous with no page shown", 0, &CPageContainer::ShowPrevPage, {}},
        {"the last page", 1, &CPageContainer::ShowLastPage, {"P3"}},
        {"the first page", 2, &CPageContainer::ShowFirstPage, {"P1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int number = 1; number <= 3; ++number)
            ASSERT_TRUE(Page(pages, number)->FindProperty("Visible", "")->SetBool(number == c.from));
        TakeLog();
        (pages.get()->*c.turn)();
        Step(scene, 0.3f);
        EXPECT_EQ(Visible(pages), c.shown);
    }
    // The current page asked again: no fade, no announcement, no button moves.
    pages->ShowPage(2);
    Step(scene, 0.3f);
    TakeLog();
    pages->ShowPage(2);
    EXPECT_FALSE(AnyFading(pages));
    EXPECT_FALSE(next->IsFading() || prev->IsFading());
    Step(scene, 0.3f);
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(PageContainerTest, NumbersWithoutAChildAreRefused) {
    const auto pages = Make(3);
    const auto empty = Make(0);
    for (const int number : {0, -1, 4, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(pages->ShowPage(number), number);
        Step(scene, 0.3f);
        EXPECT_EQ(Visible(pages), Lines{"P1"});
    }
    for (void (CPageContainer::*turn)() : {&CPageContainer::ShowNextPage, &CPageContainer::ShowPrevPage,
                                           &CPageContainer::ShowFirstPage, &CPageContainer::ShowLastPage})
        (empty.get()->*turn)();
    EXPECT_EQ(empty->GetCurrentPage(), 0);
    EXPECT_EQ(TakeLog(), Lines{});
    // The action passes its number on; the container refuses it.
    const auto action = Add<CShowPageAction>(scene, "Show", "CShowPageAction", scene2D);
    action->pageContainer = pages;
    for (const int number : {0, 4}) {
        action->pageNumber = number;
        EXPECT_TRUE(action->Execute());
        Step(scene, 0.3f);
        EXPECT_EQ(Visible(pages), Lines{"P1"});
    }
}

TEST_F(PageContainerTest, TheCommonPageStaysAndASinglePageHidesNextAndShowsPrevious) {
    const auto common = Make(3, true);
    EXPECT_EQ(common->GetPageCount(), 2);
    EXPECT_EQ(Visible(common), (Lines{"P1", "P3"}));
    common->ShowNextPage();
    Step(scene, 0.3f);
    EXPECT_EQ(Visible(common), (Lines{"P2", "P3"}));
    common->ShowNextPage();
    Step(scene, 0.3f);
    EXPECT_EQ(Visible(common), (Lines{"P2", "P3"}));

    const auto single = Make(1);
    ASSERT_TRUE(Page(single, 1)->FindProperty("Visible", "")->SetBool(false));
    single->ShowPage(1);
    Step(scene, 0.3f);
    EXPECT_EQ(Visible(single), Lines{"P1"});
    EXPECT_FALSE(next->IsVisibleLocal());
    EXPECT_TRUE(prev->IsVisibleLocal());
}

TEST_F(PageContainerTest, TheFirstLoadShowsPageOneWhateverWasSavedAndLaterLoadsChangeNothing) {
    const auto pages = Add<CPageContainer>(scene, "Saved", "CPageContainer", scene2D);
    for (int index = 1; index <= 3; ++index) {
        const auto page = Add<CPage>(scene, "P" + std::to_string(index), "CPage", pages);
        // As saved on page 3, the first one faded out.
        ASSERT_TRUE(page->FindProperty("Visible", "")->SetBool(index == 3));
    }
    Page(pages, 1)->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    next = Add<CWidget>(scene, "Next", "CWidget", scene2D);
    prev = Add<CWidget>(scene, "Prev", "CWidget", scene2D);
    next->SetColor({1.0f, 1.0f, 1.0f, 0.25f});
    ASSERT_TRUE(next->FindProperty("Visible", "")->SetBool(false));
    pages->nextPageButton = next;
    pages->prevPageButton = prev;
    pages->OnLoaded();
    Step(scene, 0.05f);
    EXPECT_EQ(Visible(pages), Lines{"P1"});
    EXPECT_FLOAT_EQ(Page(pages, 1)->GetColor().a, 1.0f);
    EXPECT_TRUE(Page(pages, 1)->IsEnabled());
    EXPECT_TRUE(next->IsVisibleLocal());
    EXPECT_FLOAT_EQ(next->GetColor().a, 1.0f);
    EXPECT_FALSE(prev->IsVisibleLocal());
    // Later loads leave the pages as they are.
    ASSERT_TRUE(Page(pages, 3)->FindProperty("Visible", "")->SetBool(true));
    pages->OnLoaded();
    EXPECT_EQ(Visible(pages), (Lines{"P1", "P3"}));
    // An inspection hierarchy is never laid out.
    const auto inspected = made.emplace_back(CreateHierarchy(true, false));
    const auto shown = Add<CPageContainer>(inspected, "Inspected", "CPageContainer");
    Add<CPage>(inspected, "P1", "CPage", shown);
    const auto second = Add<CPage>(inspected, "P2", "CPage", shown);
    shown->OnLoaded();
    EXPECT_TRUE(second->IsVisibleLocal());
}

TEST_F(PageContainerTest, PageActionsFindTheirContainerByReferenceOrAsAnAncestor) {
    const auto pages = Make(3);
    // Under a navigation button inside the container, the reference never set.
    const auto button = Add<CWidget>(scene, "Inner next", "CWidget", Page(pages, 1));
    const auto nextAction = Add<CShowNextPageAction>(scene, "Next page", "CShowNextPageAction", button);
    EXPECT_EQ(nextAction->FindPageContainer(), pages);
    EXPECT_TRUE(nextAction->Execute());
    Step(scene, 0.3f);
    EXPECT_EQ(pages->GetCurrentPage(), 2);
    // A reference to an object gone answers false and does not look further.
    const auto gone = Add<CPageContainer>(scene, "Gone", "CPageContainer", scene2D);
    const auto prevAction = Add<CShowPrevPageAction>(scene, "Prev page", "CShowPrevPageAction", button);
    prevAction->pageContainer = gone;
    scene->DeleteObjectByGuid(gone->GetGuid());
    EXPECT_FALSE(prevAction->FindPageContainer());
    EXPECT_FALSE(prevAction->Execute());
    Step(scene, 0.3f);
    EXPECT_EQ(pages->GetCurrentPage(), 2);
    // Outside any container and unset: false.
    EXPECT_FALSE(Add<CShowNextPageAction>(scene, "Lost", "CShowNextPageAction", scene2D)->Execute());
    // The number's default is page 1.
    const auto show = Add<CShowPageAction>(scene, "Show", "CShowPageAction", button);
    EXPECT_EQ(show->pageNumber, 1);
    EXPECT_TRUE(show->Execute());
    Step(scene, 0.3f);
    EXPECT_EQ(pages->GetCurrentPage(), 1);
}

TEST_F(PageContainerTest, ThePageNumberLabelShowsThePageAndTheCount) {
    struct Case {
        const char* what;
        int children;
        bool common;
        int page;  // 0: none visible
        bool count;
        const char* divider;
        const char* text;
    };
    const Case cases[] = {
        {"the page alone", 5, false, 2, false, nullptr, "2"},
        {"with the count", 5, false, 2, true, nullptr, "2 / 5"},
        {"a divider of its own", 5, false, 2, true, "-", "2-5"},
        {"a common page is no page", 4, true, 1, true, nullptr, "1 / 3"},
        {"no page visible", 3, false, 0, false, nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pages = Make(c.children, c.common);
        const auto label = Add<CPageNumberLabel>(scene, "Number", "CPageNumberLabel", scene2D);
        label->pageContainer = pages;
        label->displayPageCount = c.count;
        if (c.divider != nullptr)
            label->dividerString = c.divider;
        for (int number = 1; number <= pages->GetPageCount(); ++number)
            ASSERT_TRUE(Page(pages, number)->FindProperty("Visible", "")->SetBool(number == c.page));
        label->OnLoaded();
        EXPECT_EQ(label->GetText(), c.text);
    }
}

TEST_F(PageContainerTest, TheLabelFollowsBothFadeEndsOfASwitchAndNamesItsCharacters) {
    const auto pages = Make(3);
    const auto label = Add<CPageNumberLabel>(scene, "Number", "CPageNumberLabel", Page(pages, 1));
    label->displayPageCount = true;
    label->OnLoaded();
    label->OnLoaded();
    EXPECT_EQ(label->GetText(), "1 / 3");
    EXPECT_EQ(pages->FindTrigger("OnShowNewPage")->GetConnectionCount(), 2) << "the log's and the label's, once";
    pages->ShowNextPage();
    // The end of page 2's fade-in: page 1 is still fading out, so still the current one.
    label->SetPlainText("stale");
    Step(scene, 0.01f);
    EXPECT_EQ(label->GetText(), "1 / 3");
    Step(scene, 0.2f);
    EXPECT_EQ(label->GetText(), "2 / 3");
    // Entering the hierarchy reads the page again.
    label->SetPlainText("stale");
    label->OnEnter();
    EXPECT_EQ(label->GetText(), "2 / 3");

    label->dividerString = "|";
    std::vector<std::pair<std::string, std::string>> pairs;
    label->CollectPropertyPairs(pairs);
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs[pairs.size() - 2], std::pair(label->GetFontName(), std::string("0123456789 /")));
    EXPECT_EQ(pairs.back(), std::pair(label->GetFontName(), std::string("|")));
}

} // namespace
} // namespace Velto::Test
