// The gardener's talk button in the demo, played by SDL events: under the pointer it shows
// its "Over" look and ticks, held down it shows "Press", and its click plays the button click
// as it opens the talk; away from it the plain look comes back.
#include <gtest/gtest.h>

#include <string>

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/kyve_interface.h"
#include "game/objects/image_button.h"
#include "game/objects/m2_dialog_list.h"
#include "support/demo_game.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// The button lies at (30, 600), 100 x 36.
constexpr int kTalkX = 80;
constexpr int kTalkY = 618;

class DemoTalkButtonTest : public Velto::Test::DemoGame {
protected:
    static bool SoundOfFile(const std::string& file) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<CSoundManager> sounds = core ? core->GetSoundManager() : nullptr;
        if (!sounds)
            return false;
        for (const auto& copy : sounds->GetPlaying())
            if (copy->GetName().find(file) != std::string::npos)
                return true;
        return false;
    }
    std::string Look() const {
        std::string shown;
        for (const char* name : {"Out", "Over", "Press"})
            if (Shown(std::string("Scene.Talk.") + name))
                shown += (shown.empty() ? "" : "+") + std::string(name);
        return shown;
    }
};

TEST_F(DemoTalkButtonTest, TheTalkButtonLightsUnderThePointerAndTicks) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto button = Find<CImageButton>("Scene.Talk");
    ASSERT_TRUE(button);
    EXPECT_EQ(Look(), "Out");
    MoveTo(kTalkX, kTalkY);
    EXPECT_EQ(Look(), "Over");
    EXPECT_TRUE(SoundOfFile("button_over.wav")) << "the tick starts with the hover";
    Button(kTalkX, kTalkY, true);
    EXPECT_EQ(Look(), "Press");
    Button(kTalkX, kTalkY, false);
    EXPECT_EQ(Look(), "Over");
    EXPECT_TRUE(SoundOfFile("click.wav"));
    ASSERT_TRUE(Find<CM2DialogList>("Scene.Gardener talk")->opened) << "the click still opens the talk";
    MoveTo(900, 300);
    EXPECT_EQ(Look(), "Out");
}

} // namespace
} // namespace Velto
