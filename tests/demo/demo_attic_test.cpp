// The attic, the demo's hidden-object room, played through: the engine core on a copy of
// demo/ with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy
// audio device, and clicks pushed as SDL events that reach the Win32 input source through the
// window procedure. The hall's ceiling hatch leads up; entering starts the attic's game, which
// reports its start and shows the magnifier; a click beside a candle, inside the candle's
// minimal size, reaches the candle, which the item list in its least form leaves unfound. The
// attic, read back from the renderer, equals a reviewed golden in tests/data/demo
// (VELTO_WRITE_GOLDENS=1 writes it).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/project/game_event_reporter.h"
#include "game/zoom/ho_switcher.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class RecordingReporter final : public IEventReporter {
public:
    RecordingReporter() { SetEventReporter(this); }
    ~RecordingReporter() override { SetEventReporter(nullptr); }
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;
    void ReportStartCutscene(const std::string&) override {}
    void ReportSkipCutscene(const std::string&, std::uint32_t) override {}
    void ReportStartHO(const std::string& path) override { started.push_back(path); }
    std::vector<std::string> started;
};

// "CTestAtticClicks": counts the left clicks of the widget it is connected to.
class CAtticClicks : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("Clicked", &CAtticClicks::Clicked));
        return true;
    }
    void Clicked() { ++count; }
    int count = 0;
};
VELTO_RTTI_CLASS(CAtticClicks, CHierarchyObject, "CTestAtticClicks", 0);

class DemoAtticTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CAtticClicks::StaticClassInfo(); }
};

TEST_F(DemoAtticTest, TheHatchLeadsToTheAtticWhoseGameRunsAndWhoseItemsTakeClicks) {
    RecordingReporter reporter;
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto hatch = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatch);
    EXPECT_TRUE(hatch->IsActive()) << "the attic's game waits for its enter";
    EXPECT_TRUE(reporter.started.empty());

    // The hatch lies at (600, 16), 112 x 56.
    Click(656, 44);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Attic"; })) << Current();
    Settle();
    const auto game = Find<CHOInstance>("Scene.Attic game");
    const auto candle = Find<CHOItem>("Scene.Attic game.Candle");
    ASSERT_TRUE(game && candle);
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->IsLaunchOnEnter());
    ASSERT_EQ(reporter.started.size(), 1u);
    EXPECT_EQ(reporter.started[0], game->GetFullPath());
    EXPECT_EQ(game->GetOwnedItems().size(), 10u);
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->GetCursor(1).name, "Custom 1");
    EXPECT_EQ(cursor->GetCursorImage("Custom 1", true), "cursor_magnifier.png");
    EXPECT_FALSE(candle->IsNoInput());

    // The candle lies at (300, 420), 24 x 64; 30 px to its left is inside its 37.8 px margin,
    // where its hit map, stretched over the widened area, meets its wax.
    const auto clicks = DynamicCast<CAtticClicks>(
        project_->GetCurrentScene()->NewObject("Candle clicks", "CTestAtticClicks", nullptr));
    ASSERT_TRUE(clicks);
    ASSERT_TRUE(candle->ConnectTrigger("OnMouseLeftClick", std::static_pointer_cast<CRttiClass>(clicks), "Clicked", false));
    Click(270, 452);
    Frames(2);
    EXPECT_EQ(clicks->count, 1) << "the click reached the candle";
    EXPECT_FALSE(candle->IsItemFound()) << "the least item list takes no find";
    EXPECT_TRUE(candle->IsVisible());
    Click(312, 470);
    Frames(2);
    EXPECT_EQ(clicks->count, 2) << "still clickable";
    EXPECT_FALSE(candle->IsItemFound());
    // Far beside it nothing reaches the candle.
    Click(250, 452);
    Frames(2);
    EXPECT_EQ(clicks->count, 2);

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/attic_1024x768.png"), dir_.File("attic.rgba"),
                                   "Attic", 2);
    // Worked out apart from the renderer: the candle's wax shows its picture unscaled.
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> picture =
        Velto::Test::DecodePng(dir_.File("Game/pictures/attic_candle.png"), width, height);
    ASSERT_EQ(width, 24);
    const std::size_t inPicture = (40u * 24u + 12u) * 4u;
    ASSERT_EQ(picture[inPicture + 3], 255);
    const std::size_t shown = ((420u + 40u) * 1024u + (300u + 12u)) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[shown + channel], picture[inPicture + channel], 3) << "channel " << channel;
}

} // namespace
} // namespace Velto
