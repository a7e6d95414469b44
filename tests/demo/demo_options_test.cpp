// The demo's options as the player meets them, clicks and drags through the real input road
// and the real audio path (SDL's "disk" driver writing the mixed stream to a file): the main
// menu's "Options" button shows the dialog over the dimmed menu (a frame read back equals a
// reviewed golden in tests/data/demo, VELTO_WRITE_GOLDENS=1 writes it); the music bar dragged
// to its left end silences the song at once and Cancel brings it back; the sound bar set and
// OK keeps the volume in the profile file; "Change" asks the difficulty, and OK there only
// changes the label until the options' OK writes it.
#include "support/demo_game.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <memory>
#include <string>

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "io/png_decoder.h"
#include "support/scoped_env.h"
#include "widgets/label.h"
#include "widgets/scroll_bar.h"

namespace Velto::Test {
namespace {

class DemoOptionsTest : public DemoGame {
protected:
    // The disk driver writes what the device mixes on its own thread, at the wall's pace.
    DemoOptionsTest() { soundOnFrameClock_ = false; }
    // The screen point of a widget's local point.
    static std::pair<int, int> OnScreen(const std::shared_ptr<CWidget>& widget, float x, float y) {
        const vec2 at = widget->LocalToWorld(vec2{x, y}, true);
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    // The bar's thumb dragged by the player to the value's place.
    void DragBar(const std::shared_ptr<CScrollBar>& bar, float value) {
        const float thumb = 17.0f + bar->GetFraction() * bar->GetTrackLength() + 8.5f;
        const auto [x, y] = OnScreen(bar, thumb, 8.5f);
        const auto [toX, toY] = OnScreen(bar, 17.0f + value * bar->GetTrackLength() + 8.5f, 8.5f);
        MoveTo(x, y);
        Button(x, y, true);
        for (int step = 1; step <= 4; ++step)
            MoveTo(x + (toX - x) * step / 4, y);
        Button(toX, toY, false);
    }
    // The loudest sample the device writes over the next quarter second of sound, once an
    // eighth of a second more has gone out (the mix already queued).
    int LoudestNext() {
        const auto size = [&] {
            std::error_code error;
            const auto bytes = std::filesystem::file_size(capture_, error);
            return error ? std::uintmax_t{0} : bytes;
        };
        const std::uintmax_t from = size() + 48000 / 8 * 4;
        const std::uintmax_t to = from + 48000 / 4 * 4;
        EXPECT_TRUE(FramesUntil([&] { return size() >= to; }, 2000)) << "the device writes";
        const std::string bytes = ReadFileBytes(capture_);
        int loudest = 0;
        for (std::uintmax_t at = from; at + 1 < to && at + 1 < bytes.size(); at += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                          (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }

    // The next quarter seconds until one is as asked, over at most three seconds of sound.
    bool HeardUntil(const std::function<bool(int)>& heard) {
        for (int window = 0; window < 8; ++window)
            if (heard(LoudestNext()))
                return true;
        return false;
    }

    ScopedEnv env_;
    std::string capture_;
};

TEST_F(DemoOptionsTest, TheOptionsChangeLiveComeBackOnCancelAndKeepTheLevelForOk) {
    capture_ = dir_.File("capture.raw");
    env_.Set("SDL_AUDIODRIVER", "disk");
    env_.Set("SDL_DISKAUDIOFILE", capture_.c_str());
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash());
    Settle();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles);
    if (!profiles->GetActiveProfile()) {
        ASSERT_TRUE(profiles->CreateProfile("Tester"));
    }
    const std::shared_ptr<CProfile> profile = profiles->GetActiveProfile();
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    const std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    ASSERT_TRUE(profile && music && sounds);
    ASSERT_TRUE(music->IsPlaying());
    const float musicVolume = music->GetMusicVolume();
    ASSERT_GE(musicVolume, 0.5f);
    // "Options": the dialog over the dimmed menu.
    MoveTo(1000, 740);
    Click(512, 428);
    const auto options = std::dynamic_pointer_cast<COptionsDialog>(TopDialog());
    ASSERT_TRUE(options);
    ASSERT_TRUE(FramesUntil([&] { return !options->IsFading(); }, 10));
    MoveTo(1000, 740);
    Frame();
    const SFrame frame = ReadBack();
    ExpectGoldenFrame(frame, DataFile("demo/main_menu_options_1024x768.png"), dir_.File("frame.rgba"),
                      "the options dialog", 3);
    // Apart from the renderer: the panel's own colour over the menu under black at 200/255,
    // where nothing else lies on the panel, and the dimmed menu beside it.
    int width = 0, height = 0;
    const std::vector<std::uint8_t> menu = DecodePng(dir_.File("Game/pictures/main_menu.png"), width, height);
    ASSERT_EQ(width, 1024);
    int panelWidth = 0, panelHeight = 0;
    const std::vector<std::uint8_t> panel = DecodePng(dir_.File("Game/pictures/dialog_panel.png"), panelWidth, panelHeight);
    ASSERT_EQ(panelWidth, 440);
    const std::size_t inside = (static_cast<std::size_t>(100) * 440 + 20) * 4;
    const float alpha = panel[inside + 3] / 255.0f;
    for (const auto& [x, y, onPanel] : {std::tuple{312, 470, true}, std::tuple{100, 700, false}}) {
        const std::size_t at = (static_cast<std::size_t>(y) * 1024 + x) * 4;
        for (int channel = 0; channel < 3; ++channel) {
            const float dimmed = menu[at + channel] * 55.0f / 255.0f;
            const float expected = onPanel ? panel[inside + channel] * alpha + dimmed * (1.0f - alpha) : dimmed;
            EXPECT_NEAR(frame.rgba[at + channel], expected, 4.0f) << x << "," << y << " channel " << channel;
        }
    }

    // Over the gap between two songs too.
    EXPECT_TRUE(HeardUntil([](int loudest) { return loudest > 300; })) << "the menu's song plays";

    // The music bar to its left end: the song goes silent at once, the profile follows.
    const std::shared_ptr<CScrollBar> musicBar = options->musicBar.Lock();
    const std::shared_ptr<CScrollBar> soundBar = options->soundBar.Lock();
    ASSERT_TRUE(musicBar && soundBar);
    EXPECT_FLOAT_EQ(musicBar->GetValue(), musicVolume);
    DragBar(musicBar, 0.0f);
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.0f);
    // Past what the device had mixed ahead.
    EXPECT_TRUE(HeardUntil([](int loudest) { return loudest <= 1; })) << "silent";

    // Cancel: the song at its old volume again.
    const std::shared_ptr<CWidget> cancel = options->cancelWidget.Lock();
    ASSERT_TRUE(cancel);
    const auto [cancelX, cancelY] = OnScreen(cancel, 80.0f, 28.0f);
    Click(cancelX, cancelY);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), musicVolume);
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), musicVolume);
    EXPECT_TRUE(HeardUntil([](int loudest) { return loudest > 300; })) << "the song plays again";

    // Again: the sound bar to 0.3, then "Change", Expert, OK: only the label changes.
    Click(512, 428);
    ASSERT_EQ(TopDialog(), options);
    ASSERT_TRUE(FramesUntil([&] { return !options->IsFading(); }, 10));
    DragBar(soundBar, 0.3f);
    const float soundVolume = sounds->GetSoundVolume();
    EXPECT_NEAR(soundVolume, 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), soundVolume);
    const std::int32_t level = profile->GetDifficulty();
    ASSERT_NE(level, 3);
    const std::shared_ptr<CWidget> change = options->changeDifficultyButton.Lock();
    ASSERT_TRUE(change);
    const auto [changeX, changeY] = OnScreen(change, 60.0f, 25.0f);
    Click(changeX, changeY);
    const auto difficulty = std::dynamic_pointer_cast<CPlayGameDifficultyDialog>(TopDialog());
    ASSERT_TRUE(difficulty);
    ASSERT_TRUE(FramesUntil([&] { return !difficulty->IsFading(); }, 10));
    const std::shared_ptr<CWidget> expert = difficulty->levels.boxes[2].Lock();
    const std::shared_ptr<CWidget> levelOk = difficulty->okWidget.Lock();
    ASSERT_TRUE(expert && levelOk);
    const auto [expertX, expertY] = OnScreen(expert, 60.0f, 22.0f);
    Click(expertX, expertY);
    EXPECT_EQ(difficulty->difficulty, 3);
    const auto [levelOkX, levelOkY] = OnScreen(levelOk, 80.0f, 28.0f);
    Click(levelOkX, levelOkY);
    ASSERT_TRUE(FramesUntil([&] { return TopDialog() == options; }, 10));
    const auto label = std::dynamic_pointer_cast<CLabel>(options->difficultyLabel.Lock());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), "DIFFICULTY_EXPERT");
    EXPECT_EQ(profile->GetDifficulty(), level);

    // OK: the level is written, the sound volume stays, and both reach the profile file.
    const std::shared_ptr<CWidget> ok = options->okWidget.Lock();
    ASSERT_TRUE(ok);
    const auto [okX, okY] = OnScreen(ok, 80.0f, 28.0f);
    Click(okX, okY);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));
    EXPECT_EQ(profile->GetDifficulty(), 3);
    EXPECT_FLOAT_EQ(sounds->GetSoundVolume(), soundVolume);
    ASSERT_TRUE(profiles->SaveProfiles());
    // Read back apart from the engine: the profile file among the data folder's files.
    const std::string script = dir_.File("read_profile.py");
    {
        std::ofstream out(script);
        out << "import os, sys, xml.etree.ElementTree as E\n"
               "name, sound, level = sys.argv[2], float(sys.argv[3]), sys.argv[4]\n"
               "for folder, _, files in os.walk(sys.argv[1]):\n"
               "    for f in files:\n"
               "        try:\n"
               "            root = E.parse(os.path.join(folder, f)).getroot()\n"
               "        except Exception:\n"
               "            continue\n"
               "        if root.tag == 'root' and root.findtext('Player_name') == name:\n"
               "            ok = root.findtext('Difficulty') == level and abs(float(root.findtext('Sound_volume')) - sound) < 0.01\n"
               "            sys.exit(0 if ok else 2)\n"
               "sys.exit(1)\n";
    }
    EXPECT_EQ(RunTool("python3 '" + script + "' '" + dir_.File("data") + "' '" + profile->GetName() + "' " +
                      std::to_string(soundVolume) + " 3"),
              0);
}

} // namespace
} // namespace Velto::Test
