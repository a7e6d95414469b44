// The segmented progress ring: its vertex, texture-coordinate and triangle lists against the
// formulas worked out by python3's numpy in float32, the progress share of the texture, the
// clamps of property changes and of loads, and the caps on its size. A recording renderer
// keeps what the drawable receives.
#include "game/deduction/mosaic_circle_widget.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace Velto::Test {
namespace mosaic_circle_widget {
namespace {

using Triangle = std::array<std::uint16_t, 3>;

// Counts how many representable floats lie between two values by comparing their bit patterns as
// integers, so the tolerance scales with the size of the values. Both zeros map to 0: the bits of
// -0.0f are INT32_MIN, and INT32_MIN minus itself is 0. The smallest negative float maps to -1.
std::int64_t UlpDistance(float a, float b) {
    std::int32_t ia = 0;
    std::int32_t ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    // Ordered so that adjacent floats across zero are one apart.
    const auto order = [](std::int32_t i) { return i < 0 ? static_cast<std::int64_t>(INT32_MIN) - i : i; };
    // The subtraction needs 64 bits: the two ordered values can be nearly 2^32 apart when the
    // signs differ, which an int32 can't hold.
    const std::int64_t d = order(ia) - order(ib);
    return d < 0 ? -d : d;
}

// Fixture whose rings draw into a recording renderer. A widget finds its drawable through the
// installed renderer, so installed_ has to be alive when the ring is made.
class RingTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    // The base tears down while the recording renderer is still installed; the installation goes
    // last, the reverse of SetUp.
    void TearDown() override {
        GameKit::TearDown();
        installed_.reset();
    }
    // Returns null after a recorded failure, because gtest's ASSERT macros need a void function.
    // Callers therefore check the result themselves. The thickness and segment count keep their
    // defaults, and the tests rely on these being 20 and 32.
    std::shared_ptr<CMosaicCircleWidget> MakeRing(float size = 100.0f) {
        auto ring = Make<CMosaicCircleWidget>("Ring");
        EXPECT_TRUE(ring);
        if (!ring)
            return nullptr;
        ring->SetWidth(size);
        ring->SetHeight(size);
        EXPECT_TRUE(ring->GetDrawable());
        return ring;
    }
    // Writes the field through reflection, past the clamping that property setters apply, which is
    // how a test gets out-of-range values into a ring. The pointer must match the field's type:
    // int32 for Segments, float for Progress. Nothing is rebuilt until OnLoaded runs. A failed
    // ASSERT here leaves only this helper, not the calling test.
    static void SetRaw(CMosaicCircleWidget& ring, const char* name, const void* value) {
        const std::shared_ptr<CClassField> field = ring.GetClassTypeInfo()->FindField(name);
        ASSERT_TRUE(field) << name;
        field->SetValue(&ring, value, 0);
    }
    // The cast is to a reference, so a drawable of another type throws std::bad_cast instead of
    // giving null. The ring must have a drawable.
    static RecordingGfxObject& Drawn(const CMosaicCircleWidget& ring) {
        return dynamic_cast<RecordingGfxObject&>(*ring.GetDrawable());
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(RingTest, FourSegmentsOfAFullRingMatchTheFloat32Reference) {
    auto ring = MakeRing();
    ASSERT_TRUE(ring);
    ring->FindProperty("Segments", "")->SetInt(4);
    const std::vector<vec2>& vertices = ring->GetVertices();
    // N segments need N + 1 pairs, as the closing pair is stored again: 2 * (4 + 1) = 10. Even
    // indices are on the outer edge, odd ones on the inner edge.
    ASSERT_EQ(vertices.size(), 10u);
    // At angle zero the sine is 0 and the cosine 1, so the outer point is (50, 50 + 50) and the
    // inner one (50, 50 + 30), with 30 being the radius 50 less the thickness 20.
    EXPECT_EQ(vertices[0].x, 50.0f);
    EXPECT_EQ(vertices[0].y, 100.0f);
    EXPECT_EQ(vertices[1].x, 50.0f);
    EXPECT_EQ(vertices[1].y, 80.0f);
    const std::vector<Triangle> triangles(ring->GetTriangles().begin(), ring->GetTriangles().end());
    // Segment i gives the triangles (2i, 2i+2, 2i+1) and (2i+2, 2i+3, 2i+1), so both share the
    // diagonal from 2i+2 to 2i+1.
    EXPECT_EQ(triangles, (std::vector<Triangle>{{0, 2, 1}, {2, 3, 1}, {2, 4, 3}, {4, 5, 3}, {4, 6, 5}, {6, 7, 5}, {6, 8, 7},
                                                {8, 9, 7}}));
    const std::vector<vec2>& uv = ring->GetTexCoords();
    for (std::size_t k = 0; k < uv.size(); ++k) {
        // The integer division gives both points of a pair the same u: k = 4 and k = 5 both yield
        // 2 * 0.25 = 0.5.
        EXPECT_EQ(uv[k].x, static_cast<float>(k / 2) * 0.25f) << k;
        EXPECT_EQ(uv[k].y, k % 2 == 0 ? 0.0f : 1.0f) << k;
    }
    // The drawable got the same lists.
    RecordingGfxObject& drawn = Drawn(*ring);
    EXPECT_EQ(drawn.shapeType, kGfxShapeTriangles);
    ASSERT_EQ(drawn.positions.size(), vertices.size());
    EXPECT_EQ(drawn.indices.size(), 3 * triangles.size());
    EXPECT_EQ(drawn.texCoords.size(), uv.size());

    // numpy's float32 arithmetic, step by step as the formulas go.
    TempDir dir;
    WriteFileBytes(dir.File("ring.py"),
                   "import numpy as np\n"
                   "f = np.float32\n"
                   "W = H = f(100); E = f(20); N = 4; P = f(1)\n"
                   "s = f(1) / f(N); a = f(6.2831855) * s\n"
                   "out = []\n"
                   "for i in range(N + 1):\n"
                   "    t = f(i) * a * P\n"
                   "    sn = np.sin(t, dtype=np.float32); cs = np.cos(t, dtype=np.float32)\n"
                   "    half = f(0.5)\n"
                   "    out.append((W * half + W * half * sn, H * half + H * half * cs))\n"
                   "    out.append((W * half + (W * half - E) * sn, H * half + (H * half - E) * cs))\n"
                   "open('" + dir.File("ring.txt") + "', 'w').write('\\n'.join('%r %r' % (float(x), float(y)) for x, y in out))\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("ring.py") + "'"), 0);
    std::istringstream reference(ReadFileBytes(dir.File("ring.txt")));
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        double x = 0.0;
        double y = 0.0;
        ASSERT_TRUE(reference >> x >> y) << k;
        // A few units of slack, since two float32 sine and cosine implementations may round
        // differently.
        EXPECT_LE(UlpDistance(vertices[k].x, static_cast<float>(x)), 4) << k << ": " << vertices[k].x << " vs " << x;
        EXPECT_LE(UlpDistance(vertices[k].y, static_cast<float>(y)), 4) << k << ": " << vertices[k].y << " vs " << y;
    }
    // Closed: the last pair lies on the first.
    EXPECT_NEAR(vertices[8].x, vertices[0].x, 1e-4f);
    EXPECT_NEAR(vertices[8].y, vertices[0].y, 1e-4f);
}

TEST_F(RingTest, HalfAProgressCoversHalfTheTextureAndNoneOnlyDegenerateTriangles) {
    auto ring = MakeRing();
    ASSERT_TRUE(ring);
    ring->FindProperty("Progress", "")->SetFloat(0.5f);
    EXPECT_EQ(ring->GetTexCoords().back().x, 0.5f);
    // Half a turn from (50, 100) ends on the top edge's middle.
    EXPECT_NEAR(ring->GetVertices()[2 * 32].x, 50.0f, 1e-3f);
    EXPECT_NEAR(ring->GetVertices()[2 * 32].y, 0.0f, 1e-3f);

    // With no progress each angle is 0, so the outer points coincide at (50, 100) and the inner
    // ones at (50, 80). The triangle count stays at 2 * 32 = 64; only the area vanishes.
    ring->FindProperty("Progress", "")->SetFloat(0.0f);
    const std::vector<vec2>& vertices = ring->GetVertices();
    for (const Triangle& t : ring->GetTriangles()) {
        const vec2 a = vertices[t[0]];
        const vec2 b = vertices[t[1]];
        const vec2 c = vertices[t[2]];
        EXPECT_EQ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y), 0.0f) << "no area";
    }
    EXPECT_EQ(ring->GetTriangles().size(), 64u);
}

TEST_F(RingTest, PropertyChangesClampProgressAndSegments) {
    auto ring = MakeRing();
    ASSERT_TRUE(ring);
    // One float column serves both properties, and the Segments rows are cast to integers below.
    // The order matters: the last row leaves 128 segments, which the size checks after the loop
    // depend on.
    const struct {
        const char* property;
        float set;
        float stored;
    } cases[] = {{"Progress", 1.7f, 1.0f}, {"Progress", -0.2f, 0.0f}, {"Segments", 2.0f, 3.0f}, {"Segments", 500.0f, 128.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.set));
        const auto property = ring->FindProperty(c.property, "");
        ASSERT_TRUE(property);
        if (std::string(c.property) == "Progress") {
            property->SetFloat(c.set);
            EXPECT_EQ(ring->GetProgress(), c.stored);
        } else {
            property->SetInt(static_cast<std::int32_t>(c.set));
            EXPECT_EQ(ring->GetSegments(), static_cast<std::int32_t>(c.stored));
            EXPECT_EQ(ring->GetVertices().size(), 2 * static_cast<std::size_t>(c.stored + 1));
        }
    }
    EXPECT_EQ(ring->GetVertices().size(), 258u) << "at most 129 pairs";
    EXPECT_EQ(ring->GetTriangles().size(), 256u);
    ring->FindProperty("Texture", "")->SetText("seal_ring.png");
    EXPECT_EQ(Drawn(*ring).GetImageName(), "seal_ring.png");
}

TEST_F(RingTest, LoadedValuesOutOfRangeAreDrawnClampedAndKeptAsStored) {
    auto ring = MakeRing();
    ASSERT_TRUE(ring);
    const std::int32_t many = 40000;
    const float over = 1.7f;
    // Unclamped, 40000 segments would need 80002 vertices, more than a 16-bit index can address.
    // The rebuild limits its working values and leaves the fields alone.
    SetRaw(*ring, "Segments", &many);
    SetRaw(*ring, "Progress", &over);
    ring->OnLoaded();
    EXPECT_EQ(ring->GetSegments(), many) << "stored as saved";
    EXPECT_EQ(ring->GetProgress(), over);
    ASSERT_EQ(ring->GetVertices().size(), 258u) << "never past the 16-bit indices";
    EXPECT_EQ(ring->GetTriangles().size(), 256u);
    EXPECT_EQ(ring->GetTexCoords().back().x, 1.0f) << "no over-winding";
    for (const Triangle& t : ring->GetTriangles())
        for (std::uint16_t index : t)
            EXPECT_LT(index, 258);

    const std::int32_t none = 0;
    SetRaw(*ring, "Segments", &none);
    ring->OnLoaded();
    // Three segments give 2 * (3 + 1) = 8 vertices.
    EXPECT_EQ(ring->GetVertices().size(), 8u) << "drawn as three segments";
}

TEST_F(RingTest, AnAnimatedProgressRebuildsInPlace) {
    auto ring = MakeRing();
    ASSERT_TRUE(ring);
    ring->FindProperty("Segments", "")->SetInt(128);
    // Taken after the segment count is set, as that changes the array's length. Progress only
    // moves points, so the address must hold through all 65 steps.
    const vec2* vertices = ring->GetVertices().data();
    const auto progress = ring->FindProperty("Progress", "");
    for (int frame = 0; frame <= 64; ++frame) {
        progress->SetFloat(static_cast<float>(frame) / 64.0f);
        ASSERT_EQ(ring->GetVertices().data(), vertices) << "the arrays are rewritten, not replaced";
    }
    EXPECT_EQ(ring->GetTexCoords().back().x, 1.0f);
}

TEST_F(RingTest, WithoutADrawableNothingIsBuilt) {
    // Must come before the ring is made. Make is called directly because MakeRing expects a
    // drawable.
    installed_.reset();
    auto ring = Make<CMosaicCircleWidget>("Bare");
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->GetDrawable());
    ring->FindProperty("Progress", "")->SetFloat(0.5f);
    ring->FindProperty("Texture", "")->SetText("x.png");
    EXPECT_TRUE(ring->GetVertices().empty());
    EXPECT_EQ(ring->GetProgress(), 0.5f);
}

} // namespace
} // namespace mosaic_circle_widget
} // namespace Velto::Test
