// The particle emitter over the recording renderer: capacity steps, the corners
// of turned particles, colour products, the absolute indices and what a colour
// change rebuilds.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/gfx_scene.h"
#include "gfx/particle_emitter_2d.h"
#include "gfx_fixture.h"

namespace Velto::Test {
namespace {

// Each test starts with a new renderer and a scene that already holds the emitter, but the emitter
// is still inactive. A test has to call Activate itself before it can expect ranges or draws.
class ParticleEmitter2DTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        MakeRenderer();
        scene_ = renderer_->CreateScene2D();
        emitter_ = std::dynamic_pointer_cast<CGfxParticleEmitter2D>(renderer_->CreateParticleEmitter2D());
        scene_->AddObject(emitter_);
    }
    // Clears the recorder first, so the result holds this frame's draws alone. The scene is added
    // again for each frame. The reference points at the live log, so a later call changes what an
    // earlier result shows.
    const std::vector<SRecordedIndexedDraw>& Frame() {
        LowLevel().indexedDraws.clear();
        renderer_->AddScene(nullptr, nullptr, scene_);
        renderer_->Update();
        return LowLevel().indexedDraws;
    }
    // Sets only position and size, so tests that use it rely on the particle's default colour,
    // angle and texture coordinates.
    static std::vector<SGfxParticle> Particles(std::size_t count) {
        std::vector<SGfxParticle> particles(count);
        for (std::size_t i = 0; i < count; ++i) {
            particles[i].x = static_cast<float>(i);
            particles[i].width = particles[i].height = 2.0f;
        }
        return particles;
    }

    std::shared_ptr<IGfxScene2D> scene_;
    std::shared_ptr<CGfxParticleEmitter2D> emitter_;
};

TEST_F(ParticleEmitter2DTest, CapacityGrowsAndShrinksInStepsOfThirty) {
    struct Case {
        std::size_t particles;
        int vertices, indices;
    };
    // A particle takes 4 vertices and 6 indices, and the capacity is the next multiple of 30 above
    // the count: 29 gives 30, or 120 vertices and 180 indices, while 30 already gives 60. The
    // order matters, because one emitter goes through all the cases: the second 29 follows 31 and
    // so tests shrinking, and 61 then grows by two steps at once.
    const Case cases[] = {{0, 120, 180}, {29, 120, 180}, {30, 240, 360}, {31, 240, 360}, {29, 120, 180},
                          {61, 360, 540}};
    EXPECT_EQ(ParticleCapacity(0), 30u);
    emitter_->Activate();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.particles);
        EXPECT_TRUE(emitter_->SetParticles(Particles(each.particles)));
        const std::vector<SRecordedIndexedDraw>& draws = Frame();
        EXPECT_EQ(emitter_->GetVertexRange().count, each.vertices);
        EXPECT_EQ(emitter_->GetIndexRange().count, each.indices);
        // With no particles the ranges of the smallest step are still reserved, yet no draw may be
        // recorded.
        if (each.particles == 0) {
            EXPECT_TRUE(draws.empty());
            EXPECT_TRUE(emitter_->Draw(renderer_->GetRenderer())) << "nothing to draw is no failure";
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        const SRecordedIndexedDraw& draw = draws[0];
        EXPECT_EQ(draw.primitives, static_cast<int>(2 * each.particles));
        EXPECT_EQ(draw.vertexCount, each.vertices);
        // The indices are absolute, so the lowest one used is the range's own offset and not zero.
        EXPECT_EQ(draw.minIndex, emitter_->GetVertexRange().offset);
        // Every particle's two triangles name its four vertices in the shared buffer.
        for (std::size_t p = 0; p < each.particles; ++p) {
            // With a range at offset 0, particle 1 has b = 4 and the indices 4, 5, 6, 5, 7, 6. The
            // edge from b + 1 to b + 2 is shared by both triangles.
            const auto b = static_cast<std::uint16_t>(draw.minIndex + 4 * p);
            const std::vector<std::uint16_t> expected = {b,
                                                         std::uint16_t(b + 1),
                                                         std::uint16_t(b + 2),
                                                         std::uint16_t(b + 1),
                                                         std::uint16_t(b + 3),
                                                         std::uint16_t(b + 2)};
            ASSERT_EQ(std::vector<std::uint16_t>(draw.indices.begin() + 6 * p, draw.indices.begin() + 6 * p + 6),
                      expected)
                << p;
        }
    }
}

// The centre is (10, 10) and the half sizes are 1 and 2. The quarter turn takes an offset (x, y)
// to (-y, x), so the top-left offset (-1, -2) becomes (2, -1) and lands on (12, 9). The texture
// coordinates stay with their corner.
TEST_F(ParticleEmitter2DTest, CornersOfATurnedParticleAndColourProducts) {
    SGfxParticle particle;
    particle.x = particle.y = 10.0f;
    particle.width = 2.0f;
    particle.height = 4.0f;
    particle.angle = static_cast<float>(M_PI / 2);
    particle.red = 1.0f;
    particle.green = particle.blue = 0.5f;
    particle.alpha = 1.0f;
    particle.uMin = 0.25f;
    particle.uMax = 0.75f;
    emitter_->SetParticles({particle});
    // The channels are multiplied one by one: red 1 * 0.5, green and blue 0.5 * 1, alpha 1 * 0.5.
    // Each gives 0.5, and 127.5 is cut down to 0x7F, not rounded up to 0x80.
    emitter_->SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    emitter_->Activate();
    const std::vector<SRecordedIndexedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    const SRecordedIndexedDraw& draw = draws[0];
    struct Corner {
        float x, y, u, v;
    };
    // Top-left, top-right, bottom-left, bottom-right, turned a quarter clockwise on screen.
    const Corner corners[4] = {{12, 9, 0.25f, 0}, {12, 11, 0.75f, 0}, {8, 9, 0.25f, 1}, {8, 11, 0.75f, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        const SGfxVertex2D vertex = draw.VertexAt<SGfxVertex2D>(draw.minIndex + corner);
        // A tolerance is needed because the float nearest to a quarter turn does not give a cosine
        // of exactly zero.
        EXPECT_NEAR(vertex.x, corners[corner].x, 1e-5) << corner;
        EXPECT_NEAR(vertex.y, corners[corner].y, 1e-5) << corner;
        EXPECT_EQ(vertex.z, 0.0f);
        EXPECT_EQ(vertex.u, corners[corner].u) << corner;
        EXPECT_EQ(vertex.v, corners[corner].v) << corner;
        EXPECT_EQ(vertex.diffuse, 0x7F7F7F7Fu) << "(0.5, 0.5, 0.5, 0.5)";
    }
}

TEST_F(ParticleEmitter2DTest, AColourChangeRewritesTheVerticesNotTheIndices) {
    emitter_->SetParticles(Particles(5));
    emitter_->Activate();
    ASSERT_EQ(Frame().size(), 1u);
    // Indices written over by someone else stay so when only the vertices are rebuilt.
    const std::uint16_t marker[1] = {7};
    // The slot overwritten is the first of the emitter's range. A rebuild of the indices would put
    // the range's vertex offset back there, so a surviving 7 shows that only vertices were
    // written.
    ASSERT_TRUE(emitter_->GetIndexRange().GetBuffer()->Write16(emitter_->GetIndexRange().offset, 1, marker));
    emitter_->SetColor({1, 0, 0, 1});
    const std::vector<SRecordedIndexedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].indices[0], 7);
    EXPECT_EQ(draws[0].VertexAt<SGfxVertex2D>(draws[0].minIndex).diffuse, 0xFFFF0000u);
}

TEST_F(ParticleEmitter2DTest, DrawProtocolAndDeactivation) {
    emitter_->SetParticles(Particles(2));
    emitter_->SetBlendMode(GfxBlendAdditive);
    emitter_->Activate();
    const std::vector<SRecordedIndexedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].srcBlend, BlendSrcAlpha);
    EXPECT_EQ(draws[0].dstBlend, BlendOne);
    EXPECT_TRUE(draws[0].alphaTest);
    EXPECT_EQ(draws[0].stages[0].texture, "") << "no image";
    // The additive blend must not leak into later draws: after the frame the alpha test is off and
    // the destination factor is the one for ordinary alpha blending.
    EXPECT_FALSE(LowLevel().IsAlphaTestEnabled());
    EXPECT_EQ(LowLevel().GetDstBlend(), BlendInvSrcAlpha);

    // Deactivation gives back both ranges, and the next activation has to reserve and fill them
    // from the particles set in between.
    emitter_->Deactivate();
    EXPECT_FALSE(emitter_->GetVertexRange().IsValid());
    EXPECT_FALSE(emitter_->GetIndexRange().IsValid());
    emitter_->SetParticles(Particles(3));
    EXPECT_EQ(emitter_->GetParticleCount(), 3u) << "particles may be set while inactive";
    emitter_->Activate();
    ASSERT_EQ(Frame().size(), 1u);

    // Two switches replace the low-level renderer without any call on the emitter, so it has to
    // restore its ranges by itself. The 6 primitives are the three particles set last.
    ASSERT_TRUE(renderer_->ExecuteCommand("switch null"));
    ASSERT_TRUE(renderer_->ExecuteCommand("switch dx9"));
    const std::vector<SRecordedIndexedDraw>& after = Frame();
    ASSERT_EQ(after.size(), 1u) << "the ranges come back after a change of renderer";
    EXPECT_EQ(after[0].primitives, 6);
}

} // namespace
} // namespace Velto::Test
