/*
 * Creates and destroys the engine core twice, with music allowed and then muted, and follows the
 * shared music manager through the core's life.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/music/music_manager.h"
#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"

namespace Velto {
namespace {

class MusicSlotTest : public Velto::Test::EngineCoreFixture {};

// The core's music manager is the process-wide one, muted by "NO_MUSIC" 1, and goes with the core.
TEST_F(MusicSlotTest, TheCoreHoldsTheProcessWideManagerUntilShutDown) {
    // The second round also shows that a new core can be created once the previous one has been
    // destroyed.
    for (const int noMusic : {0, 1}) {
        SCOPED_TRACE(noMusic);
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
        startup_.noMusic = noMusic;
        std::filesystem::create_directories(dir_.Path() / "Game");
        IKyve* core = CreateEngineCore(startup_);
        ASSERT_NE(core, nullptr);
        const std::shared_ptr<CMusicManager> music = core->GetMusicManager();
        ASSERT_TRUE(music);
        EXPECT_EQ(music, CMusicManager::GetInstance());
        EXPECT_EQ(music->IsDisabled(), noMusic == 1);
        core->SetActive(false);
        core->SetActive(true);
        EXPECT_FALSE(music->IsPaused()) << "nothing plays, so nothing pauses";
        DestroyEngineCore();
        // The local pointer still keeps the manager alive here, so a null result means that the
        // shutdown emptied the process-wide slot, not merely that the last owner went away.
        EXPECT_FALSE(CMusicManager::GetInstance());
    }
}

} // namespace
} // namespace Velto
