#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"

namespace Velto {
namespace {

class EffectSlotTest : public Velto::Test::EngineCoreFixture {};

// The core's particle slot holds the effect cache: its resource listing pre-loads an effect
// and names the texture of every emitter, and the cache goes with the core.
TEST_F(EffectSlotTest, TheCoreKeepsTheEffectCacheAndListsEffectTextures) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    std::filesystem::create_directories(dir_.Path() / "Game" / "Effects");
    std::filesystem::copy_file(std::filesystem::path(VELTO_DEMO_DIR) / "Game" / "Effects" / "fire.veltoeffect",
                               dir_.Path() / "Game" / "Effects" / "fire.veltoeffect");

    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    std::shared_ptr<CEffectManager> manager = core->GetEffectManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(GetEffectManager(), manager);

    std::vector<std::string> files{"before"};
    // The file map finds game files by their bare names, wherever they lie under the root.
    EXPECT_TRUE(core->GetReferencedFiles("Fire.VeltoEffect", files));
    EXPECT_EQ(files, (std::vector<std::string>{"before", "lamp_glow.png", "charcoal_dust.png"}));
    ASSERT_EQ(manager->GetEffectCount(), 1u) << "pre-loaded";
    EXPECT_EQ(manager->GetEffect("FIRE", false)->GetEmitters().size(), 2u);
    // An effect that cannot be found lists nothing and stays cached empty.
    files.clear();
    EXPECT_TRUE(core->GetReferencedFiles("none.kyve_effect", files));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(manager->GetEffectCount(), 2u);

    manager.reset();
    DestroyEngineCore();
    EXPECT_FALSE(GetEffectManager());
}

} // namespace
} // namespace Velto
