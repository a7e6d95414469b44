// The book's page switchers: turning on clicks, hiding and showing with the spread, cursor
// layer 3, and the hint question whether a required page lies their way.
#include "support/game_kit.h"

#include "game/zoom/book_page_switcher.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "reflection/type_ref.h"
#include "support/widgets_hint_hook_double.h"
#include "widgets/book.h"
#include "widgets/book_page.h"

namespace Velto::Test {
namespace {

class BookPageSwitcherTest : public GameKit {
protected:
    // Builds a six-page book opened at page c, with spreads 1 | 2 and 3 | 4 between the covers 0
    // and 5. A test may call it again: the fixture's pointers then refer to the new book and its
    // pages.
    void MakeBook(std::int32_t c) {
        book = Make<CBook>("Book");
        pages.clear();
        std::vector<reference_ptr<CBookPage>> references;
        for (std::int32_t index = 0; index < 6; ++index) {
            auto page = Make<CBookPage>("Page " + std::to_string(index));
            page->SetWidth(100.0f);
            page->SetHeight(140.0f);
            references.emplace_back(page);
            pages.push_back(page);
        }
        next = Make<CBookPageSwitcher>("Next");
        previous = Make<CBookPageSwitcher>("Previous");
        // Only "previous" gets a type; "next" relies on the property's default being the forward
        // direction.
        ASSERT_TRUE(previous->FindProperty("Switcher type", "")->SetInt(CBook::kSwitcherPrevious));
        Set(*book, "Pages", references);
        Set(*book, "Page switchers",
            std::vector<reference_ptr<CBookPageSwitcher>>{reference_ptr<CBookPageSwitcher>(next),
                                                          reference_ptr<CBookPageSwitcher>(previous)});
        Set(*book, "Current page number", c);
        // Comes last, so that the book finds its pages, switchers and current page already filled
        // in.
        book->OnLoaded();
    }
    // Writes a field through reflection. T is deduced from the argument and only its address is
    // passed on, so the argument must have the field's own type: a vector of reference_ptr, for
    // example, not of shared_ptr.
    template <class T>
    static void Set(CRttiClass& object, const char* name, T value) {
        const auto field = object.GetClassTypeInfo()->FindField(name);
        ASSERT_TRUE(field && field->SetValue(&object, &value, 0)) << name;
    }
    // Frames until every turn and fade has ended.
    void Settle() { RunFrames(128); }

    std::shared_ptr<CBook> book;
    // The index equals the page number, so pages[2] is the right-hand page of spread 1 | 2.
    std::vector<std::shared_ptr<CBookPage>> pages;
    std::shared_ptr<CBookPageSwitcher> next;
    std::shared_ptr<CBookPageSwitcher> previous;
};

}  // namespace

TEST_F(BookPageSwitcherTest, RegistersItsPropertiesAndIsTheTypeOfTheBooksSwitcherList) {
    const auto classInfo = CBookPageSwitcher::StaticClassInfo();
    std::vector<std::string> names;
    for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index) {
        const auto field = classInfo->GetField(index);
        // Inherited fields are left out, so the exact list below covers only what the switcher
        // class itself registers.
        if (field->GetOwnerClass() == classInfo)
            names.push_back(field->GetQualifiedName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Switcher type", "Cursor", "Custom Cursor"}));
    EXPECT_TRUE(classInfo->IsKindOf(CGameObject::StaticClassInfo().get()));
    // With the game's classes registered, the book's list names this class.
    const auto list = CBook::StaticClassInfo()->FindField("Page switchers");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetValueType(), classInfo);
    // The list's elements must be references to objects, not switchers stored by value.
    EXPECT_NE(list->GetValueTypeRef().qualifiers & kQualifierObjectReference, 0u);
}

TEST_F(BookPageSwitcherTest, ClicksTurnTheBookAndTheSwitchersFollowTheSpread) {
    MakeBook(1);
    EXPECT_EQ(next->GetBook(), book);
    EXPECT_FALSE(next->IsNoInput());
    EXPECT_TRUE(previous->IsNoInput()) << "from 1 | 2 a backward turn closes the front cover";
    // Button 0 turns forward at once: the right-hand page of the open spread, page 2, is already
    // flipping before any frame has run.
    next->MouseClick(0, {});
    EXPECT_TRUE(pages[2]->IsFlippingForward());
    Settle();
    EXPECT_EQ(book->GetCurrentPage(), 3);
    EXPECT_FALSE(previous->IsNoInput());
    // "previous" was hidden on spread 1 | 2, so full alpha shows that it has faded back in.
    EXPECT_EQ(previous->GetColor().a, 1.0f);
    // From 3 | 4 the next forward turn would close the back cover: "next" fades out and stays
    // visible at alpha 0, ready to fade in from nothing.
    EXPECT_TRUE(next->IsNoInput());
    EXPECT_EQ(next->GetColor().a, 0.0f);
    EXPECT_TRUE(next->IsVisibleLocal());
    // Button 3 turns the page just as button 0 does.
    previous->MouseClick(3, {});
    Settle();
    // A backward turn ends on the right-hand page of the spread and a forward turn on the
    // left-hand one: 1 to 3 going forward, then 3 to 2 going back, though 1 and 2 share a spread.
    EXPECT_EQ(book->GetCurrentPage(), 2);
    // A right click does nothing.
    next->MouseClick(1, {});
    // Checked without running frames, since an accepted click would have started the flip
    // immediately.
    EXPECT_FALSE(pages[2]->IsFlipping());
}

TEST_F(BookPageSwitcherTest, SetsCursorLayerThreeWhileThePointerIsOverIt) {
    MakeBook(1);
    ASSERT_TRUE(next->FindProperty("Cursor", "")->SetString("Hand"));
    next->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(3).name, "Hand");
    next->MouseLeave(nullptr);
    // Leaving empties the layer's name, so the switcher's cursor doesn't outlast the hover.
    EXPECT_EQ(cursor->GetCursor(3).name, "");
    ASSERT_TRUE(previous->FindProperty("Custom Cursor", "")->SetString("cursors/back.png"));
    previous->MouseEnter(nullptr, {});
    // For a custom cursor the picture's path itself serves as the name in the layer.
    EXPECT_EQ(cursor->GetCursor(3).name, "cursors/back.png");
}

TEST_F(BookPageSwitcherTest, IsAHintTargetWhenARequiredUnseenPageLiesItsWay) {
    RecordingHintHook hints;
    const auto loose = Make<CBookPageSwitcher>("Loose");
    EXPECT_FALSE(loose->IsUseHintTarget()) << "no book";
    MakeBook(1);
    EXPECT_FALSE(next->IsUseHintTarget());
    // The property is found by this exact spelling. Page 4 lies ahead of spread 1 | 2, so only
    // "next" leads to it.
    ASSERT_TRUE(pages[4]->FindProperty("Requied", "")->SetBool(true));
    EXPECT_TRUE(next->IsUseHintTarget());
    EXPECT_FALSE(previous->IsUseHintTarget());
    // Something to find on the open spread comes first.
    hints.withHints.insert("Page 2");
    EXPECT_FALSE(next->IsUseHintTarget());
    hints.withHints.clear();
    // Behind the spread: "previous" leads there.
    MakeBook(5);
    ASSERT_TRUE(pages[0]->FindProperty("Requied", "")->SetBool(true));
    // A page already visited wouldn't count, so page 0 is explicitly marked as unseen.
    pages[0]->SetVisited(false);
    EXPECT_TRUE(previous->IsUseHintTarget());
    EXPECT_FALSE(next->IsUseHintTarget());
}

} // namespace Velto::Test
