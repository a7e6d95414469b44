// The scripts' diary actions on the diary's own classes: unlocking an entry, turning and
// switching a tab's pages and showing a tab.
#include "diary_book_support.h"
#include "scripting/diary_actions.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class DiaryActionsOnBookTest : public DiaryBookFixture {
protected:
    // The overloads of AssignTarget pick the field from the action's type, as some call it
    // `target` and others `diaryTab`; a further action type needs its own overload to compile.
    // ASSERT cannot be used in a function that returns a value, hence EXPECT and the null check.
    template <class T>
    std::shared_ptr<T> MakeAction(const std::string& name, const std::shared_ptr<CHierarchyObject>& target) {
        auto action = Make<T>(name);
        EXPECT_TRUE(action);
        if (action)
            AssignTarget(*action, target);
        return action;
    }
    static void AssignTarget(CUnlockDiaryEntryAction& action, const std::shared_ptr<CHierarchyObject>& target) {
        action.target.AssignObject(target);
    }
    static void AssignTarget(CShowDiaryTabAction& action, const std::shared_ptr<CHierarchyObject>& target) {
        action.target.AssignObject(target);
    }
    static void AssignTarget(CChangeDiaryPageAction& action, const std::shared_ptr<CHierarchyObject>& target) {
        action.diaryTab.AssignObject(target);
    }
    static void AssignTarget(CSwitchDiaryPageAction& action, const std::shared_ptr<CHierarchyObject>& target) {
        action.diaryTab.AssignObject(target);
    }
};

TEST_F(DiaryActionsOnBookTest, ScriptsUnlockTurnSwitchAndShowOnTheRealBook) {
    // The sketch is a child of page B, so unlocking it must unlock B as well, while A stays locked
    // and out of the book.
    const auto sketch = Make<CDiaryPageContent>("Sketch", Page("B"));
    EXPECT_TRUE(MakeAction<CUnlockDiaryEntryAction>("Unlock sketch", sketch)->Execute());
    EXPECT_TRUE(sketch->IsUnlocked());
    EXPECT_TRUE(Page("B")->IsUnlocked());
    EXPECT_EQ(ActiveNames(), Names{"B"});
    EXPECT_TRUE(diary->HasUnreadContent());
    EXPECT_FALSE(MakeAction<CUnlockDiaryEntryAction>("Unlock a page", Page("C"))->Execute())
        << "the action unlocks contents only";
    Page("C")->Unlock(nullptr);
    // The index counts unlocked pages only: B is 0 and C is 1, although C is the third page made.
    // The page turn below relies on starting from C.
    ASSERT_EQ(notes->GetCurrentPageIndex(), 1);

    const auto previous = MakeAction<CChangeDiaryPageAction>("Previous", notes);
    const auto flipEnd = MakeAction<CSwitchDiaryPageAction>("Flip end", notes);
    // Taken as a baseline because the unlocks above may already have played the flip.
    const int plays = flip->plays;
    EXPECT_TRUE(previous->Execute());
    EXPECT_EQ(notes->GetCurrentPageIndex(), 0);
    EXPECT_EQ(flip->plays, plays + 1);
    // A turn has two halves: the index moves from 1 to 0 at once, but C stays under "Active" until
    // the switch action brings in B.
    EXPECT_EQ(ActiveNames(), Names{"C"}) << "until the flip ends";
    EXPECT_TRUE(flipEnd->Execute());
    EXPECT_EQ(ActiveNames(), Names{"B"});

    // Showing one tab must also hide the other, so both are checked.
    EXPECT_TRUE(MakeAction<CShowDiaryTabAction>("Show objectives", objectives)->Execute());
    EXPECT_TRUE(objectives->IsVisibleLocal());
    EXPECT_FALSE(notes->IsVisibleLocal());
}

} // namespace
} // namespace Velto::Test
