// The scroll bar and the scroll area from SDL mouse events on SDL's offscreen driver, through
// the window procedure, the input service and the widgets input manager: a click on the bar's
// arrow steps it and scrolls the bound area, and a press, move and release over the area drags
// its content.
#include "scroll_test_support.h"

#include "support/input_road.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"

namespace Velto::Test {
namespace {

class ScrollInputRoadTest : public ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        road.Close();
        ScrollFixture::TearDown();
    }
    void Frame() {
        road.Process(hierarchy);
    }

    InputRoad road;
};

TEST_F(ScrollInputRoadTest, AClickOnTheArrowStepsTheBarAndADragMovesTheContent) {
    // A 200 x 100 area at (100, 100) over 300 units, its bar 17 x 100 at (300, 100).
    auto area = Make<CScrollArea>("Area");
    area->SetPosition({100.0f, 100.0f});
    area->SetWidth(200.0f);
    area->SetHeight(100.0f);
    auto content = Make<CWidget>("Content", area);
    content->SetWidth(200.0f);
    content->SetHeight(300.0f);
    content->SetNoInput(true);
    auto bar = Make<CScrollBar>("Bar");
    bar->SetPosition({300.0f, 100.0f});
    area->SetAnchor(content);
    area->SetScrollBar(bar);
    area->OnLoaded();
    area->RequestInput();
    area->Update(0.0f);
    ASSERT_TRUE(area->IsInputRegistered());

    ASSERT_TRUE(road.Move(308, 195));
    Frame();
    ASSERT_TRUE(road.Press(308, 195));
    Frame();
    ASSERT_TRUE(road.Release(308, 195));
    Frame();
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.1f) << "the bottom arrow";
    EXPECT_TRUE(area->IsGliding()) << "the area follows the bar";
    for (int frame = 0; frame < 100 && area->IsGliding(); ++frame)
        area->Update(0.01f);
    const float settled = area->GetScrollPosition();
    EXPECT_GT(settled, 0.0f);

    ASSERT_TRUE(road.Move(150, 180));
    Frame();
    ASSERT_TRUE(road.Press(150, 180));
    Frame();
    for (int y = 170; y >= 140; y -= 10) {
        ASSERT_TRUE(road.Move(150, y));
        Frame();
    }
    EXPECT_TRUE(area->IsDragging());
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), std::min(settled + 40.0f, 200.0f));
    ASSERT_TRUE(road.Release(150, 140));
    Frame();
    EXPECT_FALSE(area->IsDragging());
}

} // namespace
} // namespace Velto::Test
