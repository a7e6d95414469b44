// The attic, the demo's hidden-object room, played through: the engine core on a copy of
// demo/ with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy
// audio device, and clicks pushed as SDL events that reach the Win32 input source through the
// window procedure. The hall's ceiling hatch leads up; entering starts the attic's game, which
// reports its start and shows the magnifier. The attic, read back from the renderer, equals a
// reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it). Three quick misses on
// bare wall punish: the next item click is ignored until two seconds have passed. The list on
// the shelf names the items; then the seven listed items are clicked (a click beside the
// candle, inside its minimal size, finds it); each vanishes and flies to its name, which counts
// up and greys, and after the last the hall is current again, its hatch with no game left, also
// after a restart from the saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "scene/scenario.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "support/demo_game.h"
#include "support/freetype_ink.h"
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

    // The list names the seven items to find, the two candles on one counted label, in the
    // font "List" on the shelf between its markers (120 and 1000 on the 1024-wide panel).
    const auto labelsArea = Find<CWidget>("Scene.Item list.List panel.Labels");
    ASSERT_TRUE(labelsArea);
    EXPECT_EQ(labelsArea->GetWidth(), 880.0f);
    EXPECT_EQ(labelsArea->GetPosition().x, 120.0f);
    std::vector<std::shared_ptr<CLabel>> labels;
    for (std::size_t index = 0; index < labelsArea->GetChildCount(); ++index)
        if (auto label = DynamicCast<CLabel>(labelsArea->GetChild(index)))
            labels.push_back(label);
    ASSERT_EQ(labels.size(), 6u);
    std::vector<std::string> texts;
    for (const auto& label : labels) {
        texts.push_back(label->ResolveText());
        EXPECT_EQ(label->GetFontName(), "List");
        EXPECT_GT(label->GetWidth(), 20.0f) << "measured in its font";
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Key", "Candle 0/2", "Cup", "Book", "Bell", "Apple"}));
    EXPECT_EQ(candle->GetListLabel(), labels[1]);
    // Worked out with FreeType alone: each label is as wide as its text's advances in DejaVu
    // Sans 20, as high as the face's line; one row of six fits the 880 x 80 area, spaced by
    // max(0.5 x mean, free / 6), centred, widest first, whole pixels.
    const std::string face = dir_.File("Game/fonts/DejaVuSans.ttf");
    std::vector<std::pair<float, std::string>> measured;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const Velto::Test::SLineInk ink = Velto::Test::FreeTypeLineInk(face, 20, texts[index]);
        ASSERT_GT(ink.advance, 0) << texts[index];
        EXPECT_NEAR(labels[index]->GetWidth(), static_cast<float>(ink.advance), 1.0f) << texts[index];
        EXPECT_NEAR(labels[index]->GetLineHeight(), static_cast<float>(ink.lineHeight), 1.0f) << texts[index];
        measured.emplace_back(labels[index]->GetWidth(), texts[index]);
    }
    std::stable_sort(measured.begin(), measured.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    float total = 0.0f;
    for (const auto& entry : measured)
        total += entry.first;
    const float gap = std::max(0.5f * total / 6.0f, (880.0f - total) / 6.0f);
    float x = (880.0f - (5.0f * gap + total)) / 2.0f;
    const float y = std::trunc((80.0f - labels[0]->GetHeight()) / 2.0f + 0.5f);
    for (const auto& entry : measured) {
        SCOPED_TRACE(entry.second);
        const auto label = labels[static_cast<std::size_t>(std::find(texts.begin(), texts.end(), entry.second) - texts.begin())];
        EXPECT_EQ(label->GetPosition().x, std::trunc(x + 0.5f));
        EXPECT_EQ(label->GetPosition().y, y);
        x += entry.first + gap;
    }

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
    // The shelf shows its picture unscaled at (0, 668); white text stands on it only between
    // the markers, left of them (past the way back) and right of them the board is bare.
    const std::vector<std::uint8_t> shelf = Velto::Test::DecodePng(dir_.File("Game/pictures/attic_list.png"), width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 80);
    const auto whiteAt = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
        return frame.rgba[at] > 200 && frame.rgba[at + 1] > 200 && frame.rgba[at + 2] > 200;
    };
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = 668 + 6; y < 668 + 72; ++y)
        for (int x = 92; x < 1024; ++x)
            (x >= 120 && x < 1000 ? inkInside : inkOutside) += whiteAt(x, y) ? 1 : 0;
    EXPECT_GT(inkInside, 200) << "the names are drawn";
    EXPECT_EQ(inkOutside, 0);
    const std::size_t boardInPicture = (40u * 1024u + 100u) * 4u;
    const std::size_t boardShown = ((668u + 40u) * 1024u + 100u) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[boardShown + channel], shelf[boardInPicture + channel], 3) << "channel " << channel;

    // The pointer resting on the cup's name shows the cup's silhouette on the sonar, 96 wide
    // and 96 x 36 / 40 high at (904, 560); after leaving, the show time of a second runs out.
    const auto sonar = Find<CPanel>("Scene.Item list.Sonar");
    ASSERT_TRUE(sonar);
    EXPECT_FALSE(sonar->IsVisible());
    const vec2 cupName = labels[2]->GetPositionAbsolute();
    MoveTo(static_cast<int>(cupName.x + labels[2]->GetWidth() / 2.0f), static_cast<int>(cupName.y + 12.0f));
    Frames(2);
    ASSERT_TRUE(sonar->IsVisible());
    EXPECT_EQ(sonar->GetTextureName(), "attic_cup_hint.png");
    EXPECT_FLOAT_EQ(sonar->GetHeight(), 96.0f * 36.0f / 40.0f);
    project_->Render();
    const Velto::Test::SFrame sonarFrame = ReadBack();
    Velto::Test::ExpectGoldenFrame(sonarFrame, Velto::Test::DataFile("demo/attic_sonar_1024x768.png"),
                                   dir_.File("attic_sonar.rgba"), "Attic sonar", 2);
    // Worked out apart from the renderer: the middle of the panel shows the silhouette's ink.
    const std::vector<std::uint8_t> silhouette =
        Velto::Test::DecodePng(dir_.File("Game/pictures/attic_cup_hint.png"), width, height);
    ASSERT_EQ(width, 40);
    const std::size_t inkInPicture = (18u * 40u + 20u) * 4u;
    const std::size_t inkShown = ((560u + 43u) * 1024u + (904u + 48u)) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(sonarFrame.rgba[inkShown + channel], silhouette[inkInPicture + channel], 3) << "channel " << channel;
    MoveTo(500, 120);
    Frames(2);
    EXPECT_TRUE(sonar->IsVisible()) << "shown for a while after leaving";
    EXPECT_TRUE(FramesUntil([&] { return !sonar->IsVisible(); }, 180));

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

    // The seven listed items, at their places in the attic's data (top left, width, height).
    // Each flies to its name; a completed name counts up and turns grey.
    struct Spot {
        const char* name;
        int x;
        int y;
        int label;
        const char* text;
    };
    const Spot spots[] = {{"Candle", 270, 452, 1, "Candle 1/2"},
                          {"Key", 150 + 24, 600 + 12, 0, "Key"},
                          {"Second candle", 880 + 12, 440 + 32, 1, "Candle 2/2"},
                          {"Cup", 420 + 20, 530 + 18, 2, "Cup"},
                          {"Book", 610 + 28, 575 + 20, 3, "Book"},
                          {"Bell", 700 + 22, 300 + 24, 4, "Bell"},
                          {"Apple", 780 + 18, 540 + 20, 5, "Apple"}};
    const auto grey = [](const color& c) { return c.r < 0.6f && c.g < 0.6f && c.b < 0.6f; };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        const auto item = Find<CHOItem>(std::string("Scene.Attic game.") + spot.name);
        ASSERT_TRUE(item);
        Click(spot.x, spot.y);
        if (&spot == &spots[6])
            break;
        Frames(2);
        EXPECT_TRUE(item->IsItemFound());
        EXPECT_FALSE(item->IsVisible()) << "a found item vanishes";
        EXPECT_FALSE(item->IsItemInInventory()) << "its copy is on its way";
        if (&spot == &spots[3]) {
            // The cup's copy mid-flight, under its flight's clone in the scene.
            std::shared_ptr<CHOItem> copy;
            const auto scene = Find<CHierarchyObject>("Scene");
            for (std::size_t index = 0; scene && index < scene->GetChildCount(); ++index)
                if (const auto flight = DynamicCast<CScenario>(scene->GetChild(index)))
                    for (std::size_t child = 0; child < flight->GetChildCount(); ++child)
                        if (auto found = DynamicCast<CHOItem>(flight->GetChild(child)))
                            copy = found;
            ASSERT_TRUE(copy);
            const vec2 at = copy->GetPositionAbsolute();
            const vec2 name = item->GetListTarget();
            EXPECT_GT(at.y, 530.0f) << "left the cup's place";
            EXPECT_LT(at.y, name.y) << "not yet at its name";
            project_->Render();
            const Velto::Test::SFrame flying = ReadBack();
            Velto::Test::ExpectGoldenFrame(flying, Velto::Test::DataFile("demo/attic_flight_1024x768.png"),
                                           dir_.File("attic_flight.rgba"), "Attic, the cup flying", 2);
            // Worked out apart from the renderer: the cup's picture shows unscaled at the copy's place.
            const std::vector<std::uint8_t> cupPicture =
                Velto::Test::DecodePng(dir_.File("Game/pictures/attic_cup.png"), width, height);
            ASSERT_EQ(width, 40);
            const std::size_t inCup = (18u * 40u + 16u) * 4u;
            ASSERT_EQ(cupPicture[inCup + 3], 255);
            const std::size_t cupShown = (static_cast<std::size_t>(std::lround(at.y) + 18) * 1024u +
                                          static_cast<std::size_t>(std::lround(at.x) + 16)) * 4u;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(flying.rgba[cupShown + channel], cupPicture[inCup + channel], 3) << "channel " << channel;
        }
        ASSERT_TRUE(FramesUntil([&] { return item->IsItemInInventory(); }, 120));
        Frames(30);
        EXPECT_EQ(labels[static_cast<std::size_t>(spot.label)]->ResolveText(), spot.text);
        EXPECT_EQ(grey(labels[static_cast<std::size_t>(spot.label)]->GetColor()), std::string(spot.name) != "Candle");
        if (&spot != &spots[2])
            continue;
        // Both candles and the key found: their names are grey, the others still white.
        project_->Render();
        const Velto::Test::SFrame found = ReadBack();
        Velto::Test::ExpectGoldenFrame(found, Velto::Test::DataFile("demo/attic_found_1024x768.png"),
                                       dir_.File("attic_found.rgba"), "Attic after three finds", 2);
        const auto brightest = [&](const std::shared_ptr<CLabel>& label) {
            const vec2& at = label->GetPositionAbsolute();
            int most = 0;
            for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y + label->GetHeight()); ++y)
                for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + label->GetWidth()); ++x) {
                    const std::size_t pixel = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
                    most = std::max({most, int{found.rgba[pixel]}, int{found.rgba[pixel + 1]}, int{found.rgba[pixel + 2]}});
                }
            return most;
        };
        // Grey 0.55:0.5:0.45 is at most 141 in any channel; white text reaches 255.
        EXPECT_LE(brightest(labels[0]), 145) << "Key";
        EXPECT_LE(brightest(labels[1]), 145) << "Candle 2/2";
        EXPECT_GE(brightest(labels[2]), 240) << "Cup";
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
