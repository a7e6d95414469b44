/*
 * Starts and destroys an engine core twice, with sound on and then off, and checks the manager,
 * the hook and one script in both states. Config and script are written to disk before the core is
 * created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "hierarchy/sound_hook.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class SoundSlotTest : public Velto::Test::EngineCoreFixture {};

// The core's sound manager is the process-wide one; "NO_SOUND" 1 keeps every script unread.
TEST_F(SoundSlotTest, TheCoreHoldsTheProcessWideManagerAndNoSoundLoadsNothing) {
    for (const int noSound : {0, 1}) {
        SCOPED_TRACE(noSound);
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
        startup_.noSound = noSound;
        std::filesystem::create_directories(dir_.Path() / "Game");
        Velto::Test::WriteFileBytes((dir_.Path() / "Game" / "Click.snd").string(),
                                    R"(<S><CSample><F FileName="click.wav"/></CSample></S>)");
        IKyve* core = CreateEngineCore(startup_);
        ASSERT_NE(core, nullptr);
        const std::shared_ptr<CSoundManager> sound = core->GetSoundManager();
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound, CSoundManager::GetInstance());
        EXPECT_EQ(sound->IsDisabled(), noSound == 1);
        ASSERT_NE(GetSoundHook(), nullptr);
        // PlaySound hands back a weak pointer, so an expired one means that nothing was started.
        const bool played = !GetSoundHook()->PlaySound("Click.snd").expired();
        EXPECT_EQ(played, noSound == 0);
        EXPECT_EQ(sound->FindSound("Click.snd") != nullptr, noSound == 0);
        std::vector<std::string> files;
        // Listing the samples of a script works in both rounds, even though the disabled manager
        // has not loaded it.
        EXPECT_TRUE(core->GetSoundFileReferences("Click.snd", files));
        EXPECT_EQ(files, (std::vector<std::string>{"click.wav"}));
        core->SetActive(false);
        EXPECT_TRUE(sound->IsPaused());
        core->SetActive(true);
        DestroyEngineCore();
        // The local pointer still owns the manager here, so an empty instance shows that the
        // core's shutdown released the process-wide one.
        EXPECT_FALSE(CSoundManager::GetInstance());
        EXPECT_EQ(GetSoundHook(), nullptr);
    }
}

} // namespace
} // namespace Velto
