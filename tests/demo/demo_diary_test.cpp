// The diary's notes in the demo: the garden's first visit and the hall's first entry each
// unlock a page of the "Notes" tab; shown through the diary, the tab holds the hall's page
// (the last unlocked) with its number, drawn over the book.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/diary/diary.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_page_number.h"
#include "game/diary/diary_tab.h"
#include "reflection/field_property.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

using Names = std::vector<std::string>;

class DemoDiaryTest : public Velto::Test::DemoGame {
protected:
    Names Unlocked(const CDiaryTab& tab) const {
        Names names;
        for (const auto& entry : tab.GetUnlockedPages()) {
            const auto page = entry.Lock();
            names.push_back(page ? page->GetName() : "(gone)");
        }
        return names;
    }
};

TEST_F(DemoDiaryTest, TheGardenAndTheHallWriteTheirNotesAndTheNotesTabShowsTheLast) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto diary = Find<CDiary>("HUDScene.Diary");
    const auto notes = Find<CDiaryTab>("HUDScene.Diary.Notes");
    ASSERT_TRUE(diary && notes);
    EXPECT_EQ(GetDiary(), diary);
    EXPECT_FALSE(diary->IsShowing()) << "a new game starts with the diary closed";
    EXPECT_EQ(Unlocked(*notes), (Names{"The garden", "The hall"}));
    bool unread = false;
    ASSERT_TRUE(diary->FindProperty("unread_content", "")->GetBool(unread));
    EXPECT_TRUE(unread);

    diary->ShowTab(notes);
    diary->SetVisible(true);
    diary->SetAlpha(1.0f);
    EXPECT_TRUE(diary->IsFullyShown());
    EXPECT_FALSE(diary->HasUnreadContent()) << "seen once shown";
    EXPECT_FALSE(Find<CDiaryTab>("HUDScene.Diary.Objectives")->IsVisibleLocal());
    const auto number = Find<CDiaryPageNumber>("HUDScene.Diary.Notes.Page number");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->GetText(), "2 / 2") << "the hall's page of the two unlocked";
    Settle();

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/diary_notes_hall.png"), dir_.File("diary.rgba"),
                                   "The notes tab on the hall's page", 3);
    // Apart from the renderer: the hall's sketch stands at the active page's place (100, 108)
    // plus its own (470, 172), on the right-hand page, opaque over the book.
    const auto sketch = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/note_hall.png",
                                                 dir_.File("note_hall.rgba"));
    ASSERT_EQ(sketch.width, 300);
    struct Point {
        const char* label;
        int x;
        int y;
    };
    const Point points[] = {{"paper", 20, 20},      {"a cell", 100, 80},        {"left edge", 40, 160},
                            {"bottom edge", 100, 200}, {"middle line", 150, 160}, {"gold ring", 164, 80}};
    for (const Point& point : points) {
        SCOPED_TRACE(point.label);
        const std::uint8_t* texel = sketch.At(point.x, point.y);
        const std::uint8_t* drawn = Velto::Test::PixelOf(frame, 570 + point.x, 280 + point.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(drawn[c], texel[c], 6) << "channel " << c;
    }
}

} // namespace
} // namespace Velto
