// The attic, the demo's hidden-object room, played through: the engine core on a copy of
// demo/ with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy
// audio device, and clicks pushed as SDL events that reach the Win32 input source through the
// window procedure. The hall's ceiling hatch leads up; entering starts the attic's game, which
// reports its start and shows the magnifier. The attic, read back from the renderer, equals a
// reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it). Three quick misses on
// bare wall punish: the next item click is ignored until two seconds have passed. Then the six
// listed items are clicked (a click beside the candle, inside its minimal size, finds it); each
// vanishes, and after the sixth the hall is current again, its hatch with no game left, also
// after a restart from the saved game.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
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

class DemoAtticTest : public Velto::Test::DemoGame {};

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

    // Three quick clicks on bare wall punish at difficulty 1: the "HO Punish" cursor shows and
    // an item click is ignored until the two seconds of the punishment have passed.
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles && profiles->GetActiveProfile());
    profiles->GetActiveProfile()->SetDifficulty(1);
    const auto list = Find<CHOInventory>("Scene.Item list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsActive());
    for (int miss = 0; miss < 3; ++miss)
        Click(500 + 10 * miss, 180);
    Frames(1);
    EXPECT_TRUE(list->IsPunishing());
    EXPECT_EQ(cursor->GetCursor(2).name, "HO Punish");
    // The candle lies at (300, 420), 24 x 64; 30 px to its left is inside its 37.8 px margin,
    // where its hit map, stretched over the widened area, meets its wax.
    Click(270, 452);
    Frames(2);
    EXPECT_FALSE(candle->IsItemFound()) << "ignored while punished";
    EXPECT_TRUE(candle->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return !list->IsPunishing(); }, 200));
    EXPECT_TRUE(cursor->GetCursor(2).name.empty());

    // The six listed items, at their places in the attic's data (top left, width, height).
    struct Spot {
        const char* name;
        int x;
        int y;
    };
    const Spot spots[] = {{"Candle", 270, 452}, {"Key", 150 + 24, 600 + 12}, {"Cup", 420 + 20, 530 + 18},
                          {"Book", 610 + 28, 575 + 20}, {"Bell", 700 + 22, 300 + 24}, {"Apple", 780 + 18, 540 + 20}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        const auto item = Find<CHOItem>(std::string("Scene.Attic game.") + spot.name);
        ASSERT_TRUE(item);
        Click(spot.x, spot.y);
        if (&spot != &spots[5]) {
            Frames(2);
            EXPECT_TRUE(item->IsItemFound());
            EXPECT_FALSE(item->IsVisible()) << "a found item vanishes";
        }
    }
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 120)) << Current();
    Settle();
    EXPECT_TRUE(game->IsComplete(false));
    const auto hatchAgain = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatchAgain);
    EXPECT_FALSE(hatchAgain->IsActive()) << "no game is left up there";

    // From the saved game the attic's game stays finished.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    const auto hatchRestarted = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatchRestarted);
    EXPECT_FALSE(hatchRestarted->IsActive()) << "the game is still finished";
}

} // namespace
} // namespace Velto
