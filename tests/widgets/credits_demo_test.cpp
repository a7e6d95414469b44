// The demo's main menu credits: the scroll area, its long text and the bound scroll bar load
// from the project's own file, and the wheel, a drag and the bar's arrows scroll the text.
#include "scroll_test_support.h"

#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"
#include "widgets/text.h"

#include <fstream>
#include <sstream>

namespace Velto::Test {
namespace {

// SetUp parses the demo map into a new hierarchy and keeps the scroll area and its bar, found by
// path, so renaming either object in the map fails every test here before its body runs.
class CreditsDemoTest : public ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        // An unreadable path does not throw. It leaves the text empty, and the check on the bytes
        // stops the test before the parser sees them.
        std::ifstream file(VELTO_DEMO_DIR "/Game/scenes/main_menu.kyvemap", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        const std::string bytes = text.str();
        ASSERT_FALSE(bytes.empty());
        // The reader gets only a pointer and a length, so the bytes have to stay in scope until
        // LoadXML returns.
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        ASSERT_TRUE(node);
        menu = CreateHierarchy(false, false);
        hierarchies.push_back(menu);
        ASSERT_TRUE(menu->LoadFromXmlLocked(*node, true));
        area = DynamicCast<CScrollArea>(menu->FindObjectByPath("Scene.Credits"));
        bar = DynamicCast<CScrollBar>(menu->FindObjectByPath("Scene.CreditsBar"));
        ASSERT_TRUE(area);
        ASSERT_TRUE(bar);
    }
    void Settle() {
        // Steps of 0.01 s, at most 200 of them, cap the wait at two seconds of glide, so an area
        // that never comes to rest cannot hang the test.
        for (int frame = 0; frame < 200 && area->IsGliding(); ++frame)
            area->Update(0.01f);
    }

    std::shared_ptr<CHierarchy> menu;
    std::shared_ptr<CScrollArea> area;
    std::shared_ptr<CScrollBar> bar;
};

TEST_F(CreditsDemoTest, TheCreditsScrollByTheWheelADragAndTheBar) {
    const auto text = DynamicCast<CText>(menu->FindObjectByPath("Scene.Credits.CreditsPage.CreditsText"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->GetText().find("Thank you for playing!"), std::string::npos);
    EXPECT_GT(area->GetContentHeight(), area->GetHeight());
    const float range = area->GetScrollRange();

    area->OnWheel(nullptr, -40, 0);
    // The wheel moves the text at once, with no Update in between: a turn of -40 takes the
    // position from 0 to 40.
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 40.0f);
    // The bar holds a fraction of the range, not pixels. With a range of 400, position 40 would
    // read 0.1.
    EXPECT_FLOAT_EQ(bar->GetValue(), 40.0f / range) << "the bar follows";

    // The bar's bottom arrow, in the bar's own space at (928, 420).
    bar->MouseClick(0, {936.0f, 420.0f + 215.0f});
    // The drag below compares exact positions, so the glide started by the arrow has to end first.
    Settle();
    EXPECT_GT(area->GetScrollPosition(), 40.0f);

    const float before = area->GetScrollPosition();
    SGestureEventInfo touch;
    touch.kind = kGestureSimpleTouch;
    touch.position = {700.0f, 600.0f};
    area->OnGestureBegan(nullptr, touch);
    // The pointer goes 40 down from 600 to 640 and the position falls by the same 40. That needs
    // at least 40 above it, which the wheel and the arrow have provided.
    touch.position = {700.0f, 640.0f};
    area->OnGestureChanged(nullptr, touch);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), before - 40.0f) << "a drag down shows the text above";
}

} // namespace
} // namespace Velto::Test
