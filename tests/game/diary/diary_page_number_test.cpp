/*
 * Checks the text a page number label builds from its tab's current index and page count, and when
 * that text is renewed. A label looks for its tab among its ancestors at its first refresh and
 * keeps to that tab from then on. Its text changes when Refresh runs, either directly or through
 * the tab's SwitchPages.
 */
#include "diary_book_support.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

class DiaryPageNumberTest : public DiaryBookFixture {
protected:
    // Ten unlocked pages, the first current.
    void MakeTenPages() {
        for (int index = static_cast<int>(pages.size()); index < 10; ++index)
            pages.push_back(Make<CDiaryPage>("P" + std::to_string(index), all));
        // The property is set directly because Unlock would also make the diary go to each page.
        // OnLoaded then collects the unlocked pages and leaves the first one current.
        for (const auto& page : pages)
            ASSERT_TRUE(page->FindProperty("unlocked", "")->SetBool(true));
        notes->OnLoaded();
        ASSERT_EQ(notes->GetPageCount(), 10);
        ASSERT_EQ(notes->GetCurrentPageIndex(), 0);
    }
    // The label sits in a widget below the tab, not directly under it, so finding the tab takes
    // more than one step upwards. A null divider keeps the label's default.
    std::shared_ptr<CDiaryPageNumber> MakeLabel(std::int32_t type, bool withCount, const char* divider = nullptr) {
        auto label = Make<CDiaryPageNumber>("Number", Make<CWidget>("Corner", notes));
        EXPECT_TRUE(label->FindProperty("Page number type", "")->SetInt(type));
        EXPECT_TRUE(label->FindProperty("Display Page Count", "")->SetBool(withCount));
        if (divider != nullptr)
            EXPECT_TRUE(label->FindProperty("Divider String", "")->SetString(divider));
        return label;
    }
};

TEST_F(DiaryPageNumberTest, TheTypeCountsSidesOrPagesFromOneOrZero) {
    MakeTenPages();
    struct Case {
        std::int32_t type;
        bool withCount;
        const char* divider;
        const char* text;
    };
    // All cases stand on index 0 of ten pages. Types 0 and 1 count two sides a page, hence 20, and
    // name the first or second side; types 2 and 3 count pages, starting from 1 or 0.
    const Case cases[] = {
        {0, true, nullptr, "1 / 20"}, {1, true, nullptr, "2 / 20"}, {2, true, nullptr, "1 / 10"},
        {3, true, nullptr, "0 / 10"}, {2, false, nullptr, "1"},     {2, true, " of  ", "1 of  10"},
        {0, true, "", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto label = MakeLabel(c.type, c.withCount, c.divider);
        label->Refresh();
        EXPECT_EQ(label->GetText(), c.text);
        label->Destroy();
    }
    // The tab refreshes its labels when it switches.
    const auto label = MakeLabel(2, true);
    ASSERT_TRUE(notes->SetCurrentPage(3));
    notes->SwitchPages();
    EXPECT_EQ(label->GetText(), "4 / 10");
}

TEST_F(DiaryPageNumberTest, NoPagesCountAsOneAndALabelOutsideATabKeepsItsText) {
    const auto label = MakeLabel(2, true);
    EXPECT_EQ(label->dividerString, " / ") << "the default divider";
    label->Refresh();
    EXPECT_EQ(label->GetText(), "1 / 1");

    const auto loose = Make<CDiaryPageNumber>("Loose");
    loose->SetText("kept");
    loose->Refresh();
    EXPECT_EQ(loose->GetText(), "kept");

    // Found once: moved under another tab it still counts its first one.
    Page("A")->Unlock(nullptr);
    label->Reparent(objectives, false);
    label->Refresh();
    EXPECT_EQ(label->GetText(), "1 / 1");
    Page("B")->Unlock(nullptr);
    label->Refresh();
    // One unlocked page reads the same as none, so it takes this second page to prove that the
    // label still follows the first tab.
    EXPECT_EQ(label->GetText(), "2 / 2");
}

TEST_F(DiaryPageNumberTest, ThePropertyPairsNameTheDigitsAndTheDividerInTheLabelFont) {
    const auto label = MakeLabel(2, true, " | ");
    label->SetFontName("Serif");
    std::vector<std::pair<std::string, std::string>> pairs;
    label->CollectPropertyPairs(pairs);
    ASSERT_GE(pairs.size(), 2u);
    const std::vector<std::pair<std::string, std::string>> tail(pairs.end() - 2, pairs.end());
    // The digits pair contains the space and slash even though this label has a divider of its
    // own, which follows as a separate pair.
    EXPECT_EQ(tail, (std::vector<std::pair<std::string, std::string>>{{"Serif", "0123456789 /"}, {"Serif", " | "}}));
}

} // namespace
} // namespace Velto::Test
