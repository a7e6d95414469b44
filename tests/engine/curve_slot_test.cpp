/*
 * Starts an engine core with two small curve packs on disk and follows their curves and a cached
 * hit map until the core is destroyed. The fixture writes the files into the game folder first,
 * since the core loads its packs while it is made. The curve manager can still be asked for after
 * shut-down but is then empty, while a hit map that the test holds goes on working without its
 * cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "scene/curve.h"
#include "scene/curve_manager.h"
#include "scene/hitmap_image.h"
#include "support/byte_streams.h"

namespace Velto {
namespace {

using Velto::Test::LeF32;
using Velto::Test::LeText;
using Velto::Test::LeU32;

class CurveSlotTest : public Velto::Test::EngineCoreFixture {
protected:
    void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir_.Path() / "Game");
        Velto::Test::WriteFileBytes(dir_.File("Game/" + name), bytes);
    }

    static std::string Pack(const std::string& curve) {
        return LeU32(1) + LeU32(1) + LeU32(60) + LeText(curve) + LeU32(8) + LeF32(0) + LeF32(1) + LeF32(0) +
               LeF32(1) + LeU32(1) + LeF32(0) + LeF32(0.5f);
    }
};

// The core makes the process-wide curve manager with the engine's and the configured packs,
// and its shut-down frees the hit-map cache.
TEST_F(CurveSlotTest, TheCoreLoadsCurvePacksAndFreesHitMapsAtShutDown) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>"
                "<OPTION NAME=\"CurvePacks\">more/extra.curves</OPTION>");
    Put("engine.curves", Pack("EngineFade"));
    Put("extra.curves", Pack("Extra"));
    // A 1 by 1 bitmap with one bit per pixel: 62 bytes of headers and palette plus one row padded
    // to 4 bytes make 66. The row's top bit, 0x80, picks the second palette entry, white.
    std::string bmp = "BM" + LeU32(66) + LeU32(0) + LeU32(62) + LeU32(40) + LeU32(1) + LeU32(1) +
                      std::string("\x01\x00\x01\x00", 4) + LeU32(0) + LeU32(4) + LeU32(0) + LeU32(0) + LeU32(0) +
                      LeU32(0) + std::string("\0\0\0\0\xFF\xFF\xFF\0", 8) + std::string("\x80\0\0\0", 4);
    Put("h.bmp", bmp);

    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    std::shared_ptr<CCurveManager> curves = core->GetCurveManager();
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves, GetCurveManager());
    ASSERT_EQ(curves->GetCurveCount(), 2);
    EXPECT_EQ(curves->GetCurve(0)->GetName(), "EngineFade");
    // The pack says "Extra", so names are matched without regard to case.
    ASSERT_TRUE(curves->FindCurve("extra"));
    EXPECT_FLOAT_EQ(curves->FindCurve("extra")->EvaluateFast(0.5f), 0.5f);
    curves.reset();

    std::shared_ptr<CHitMap> map = GetHitmapCache().Get("h.bmp");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->TestHitmapAt(0.0f, 0.0f));

    DestroyEngineCore();
    EXPECT_EQ(GetCurveManager()->GetCurveCount(), 0);
    EXPECT_FALSE(GetHitmapCache().Get("h.bmp")) << "the cache went with the core";
    EXPECT_TRUE(map->TestHitmapAt(0.0f, 0.0f));
    DestroyHitmapCache();
}

} // namespace
} // namespace Velto
