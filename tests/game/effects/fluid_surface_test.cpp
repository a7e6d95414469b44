// The water surface: its mesh and editor grid, the legacy upgrade, the corners and sphere-map
// coordinates of a flat surface against python3-numpy's product of the same matrices, the
// waves against a double-precision sum worked out here, generator and probe groups, probe
// placement and clamps, "3D Waves" off, and degenerate and oversized meshes.
#include "game/effects/fluid_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Kept in double so that the reference sums and angle conversions here carry far less rounding
// than the float results they are compared with.
constexpr double kPiD = std::numbers::pi;

// Runs a surface in a GameKit hierarchy with a recording renderer installed, so the meshes it
// builds are RecordingGfxObjects whose arrays the tests can read. The hierarchy kind is a
// constructor argument because the grid mesh depends on it.
class FluidSurfaceTest : public GameKit {
protected:
    explicit FluidSurfaceTest(HierarchyKind kind = HierarchyKind::Play) : GameKit(kind) {}
    void SetUp() override {
        GameKit::SetUp();
        // The renderer has to be installed before a test makes a surface, because a surface builds
        // its mesh as soon as it is created.
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the kit is taken down while the recording renderer is
        // still installed, and the installation goes last.
        GameKit::TearDown();
        installed_.reset();
    }
    std::shared_ptr<CFluidSurface> MakeSurface(float w = 800.0f, float h = 600.0f) {
        const auto surface = Make<CFluidSurface>("Water");
        // Sizes go in through the properties, as an edit would set them, unlike Store below. The
        // position of (100, 50) is not zero, so the probe tests notice if it is left out of a
        // target's place.
        EXPECT_TRUE(surface->FindProperty("Width", "")->SetFloat(w));
        EXPECT_TRUE(surface->FindProperty("Height", "")->SetFloat(h));
        surface->SetPosition({100.0f, 50.0f});
        return surface;
    }
    static RecordingGfxObject* Water(const CFluidSurface& surface) {
        // Gives a plain pointer that the surface owns, or null when there is no mesh. Fetch it
        // again after changing the segment counts and do not keep it across the change.
        return dynamic_cast<RecordingGfxObject*>(surface.GetWaterMesh().get());
    }
    static RecordingGfxObject* Grid(const CFluidSurface& surface) {
        return dynamic_cast<RecordingGfxObject*>(surface.GetGridMesh().get());
    }
    // As a load writes it: the field alone, no notification.
    static void Store(CRttiClass& object, const char* field, const std::string& text) {
        // The legacy test needs this route: it puts old values into several fields one after
        // another, and the surface must not react to them before OnLoaded is called.
        const std::shared_ptr<CClassField> found = object.GetClassTypeInfo()->FindField(field);
        ASSERT_TRUE(found) << field;
        ASSERT_TRUE(found->SetFromString(&object, text, 0)) << field;
    }
    static float Float(CHierarchyObject& object, const char* name, const char* group = "") {
        float value = 0.0f;
        EXPECT_TRUE(object.FindProperty(name, group)->GetFloat(value)) << name;
        return value;
    }
    static vec2 Vec(CHierarchyObject& object, const char* name, const char* group) {
        vec2 value{};
        EXPECT_TRUE(object.FindProperty(name, group)->GetVec2(value)) << group << "." << name;
        return value;
    }
    std::shared_ptr<CFluidWaveGenerator> MakeGenerator(const std::string& name,
                                                       const std::shared_ptr<CHierarchyObject>& parent, float amplitude,
                                                       float wavelength, float speed, vec2 origin) {
        const auto generator = Make<CFluidWaveGenerator>(name, parent);
        generator->amplitude = amplitude;
        // The generator's frequency field holds a wavelength: HandHeight divides 2 pi by this
        // number, so a larger value gives longer waves.
        generator->frequency = wavelength;
        generator->phaseSpeed = speed;
        generator->origin = origin;
        return generator;
    }
    std::shared_ptr<CFluidSurfaceProbe> MakeProbe(const std::string& name,
                                                  const std::shared_ptr<CHierarchyObject>& parent,
                                                  const std::shared_ptr<CWidget>& target, float x, float y) {
        const auto probe = Make<CFluidSurfaceProbe>(name, parent);
        // The target may be null; such a probe is part of the group but has nothing to move.
        probe->target = target;
        probe->x = x;
        probe->y = y;
        return probe;
    }
    // The (x, y) of a row vector times the matrix, divided by w.
    static vec2 Project(double x, double y, double z, const Matrix4& m) {
        // With row vectors the translation sits in elements 12 to 15, and the matrix is indexed
        // down its columns: 0, 4, 8, 12 for x. The depth is not worked out, and w is taken to be
        // nonzero.
        const double X = x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12];
        const double Y = x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13];
        const double W = x * m.m[3] + y * m.m[7] + z * m.m[11] + m.m[15];
        return {static_cast<float>(X / W), static_cast<float>(Y / W)};
    }
    static bool AllFinite(const RecordingGfxObject& mesh) {
        // Positions, depths and both sets of texture coordinates are covered; NaN and infinity
        // both fail. A mesh without vertices passes, so callers check the vertex count separately.
        for (const vec2& p : mesh.positions)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        for (const float z : mesh.depths)
            if (!std::isfinite(z))
                return false;
        for (const vec2& t : mesh.texCoords)
            if (!std::isfinite(t.x) || !std::isfinite(t.y))
                return false;
        for (const vec2& t : mesh.secondTexCoords)
            if (!std::isfinite(t.x) || !std::isfinite(t.y))
                return false;
        return true;
    }

    TempDir dir_;
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    // Declared after the renderer it is given, so it is also destroyed first should TearDown not
    // have released it.
    std::unique_ptr<RendererInstallation> installed_;
};

class FluidSurfaceEditorTest : public FluidSurfaceTest {
protected:
    FluidSurfaceEditorTest() : FluidSurfaceTest(HierarchyKind::Editor) {}
};

TEST_F(FluidSurfaceTest, ANewSurfaceBuildsItsMeshAtOnceAndThreeByTwoGivesFourCheckeredTriangles) {
    const auto surface = MakeSurface();
    std::int32_t version = 0;
    ASSERT_TRUE(surface->FindProperty("Object Version", "")->GetInt(version));
    // A new surface already carries version 1, so a later load does not treat it as a legacy one
    // and overwrite its corners.
    EXPECT_EQ(version, 1);
    ASSERT_TRUE(surface->IsMeshReady());
    RecordingGfxObject* water = Water(*surface);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->positions.size(), 24u * 24u);
    EXPECT_EQ(water->shapeType, 1);
    EXPECT_EQ(water->GetBlendMode(), 1);
    EXPECT_EQ(surface->GetGridMesh(), nullptr) << "a play hierarchy has no grid";

    // The segment counts are vertices along each axis, not quads. Three by two gives 6 vertices,
    // (3 - 1) * (2 - 1) = 2 quads, 4 triangles and 12 indices.
    ASSERT_TRUE(surface->FindProperty("Mesh Segments X", "")->SetInt(3));
    ASSERT_TRUE(surface->FindProperty("Mesh Segments Y", "")->SetInt(2));
    // The mesh is looked up anew, since setting the counts rebuilds it at once without waiting for
    // an Update.
    water = Water(*surface);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->positions.size(), 6u);
    // a-b-d / a-d-c on the even quad, a-b-c / c-b-d on the odd one.
    EXPECT_EQ(water->indices, (std::vector<std::uint16_t>{0, 1, 4, 0, 4, 3, 1, 2, 4, 4, 2, 5}));
}

TEST_F(FluidSurfaceEditorTest, OnlyAnEditHierarchyHasTheGridAndToggleGridFlipsIt) {
    const auto surface = MakeSurface();
    ASSERT_TRUE(surface->FindProperty("Mesh Segments X", "")->SetInt(3));
    ASSERT_TRUE(surface->FindProperty("Mesh Segments Y", "")->SetInt(2));
    RecordingGfxObject* grid = Grid(*surface);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->shapeType, 2);
    // Shape type 2 takes its indices in pairs, one line each. Every quad is outlined on its own,
    // so the edge between the two quads comes twice, as 1-4 and as 4-1.
    EXPECT_EQ(grid->indices, (std::vector<std::uint16_t>{0, 1, 1, 4, 4, 3, 3, 0, 1, 2, 2, 5, 5, 4, 4, 1}));
    EXPECT_TRUE(grid->IsVisible());
    const std::shared_ptr<CClassField> toggle = surface->GetClassTypeInfo()->FindField("Toggle Grid");
    ASSERT_TRUE(toggle);
    // The notification alone does the flip; no value is written to the field. It therefore acts as
    // a button, and sending it twice brings the grid back.
    surface->OnNotification(toggle);
    EXPECT_FALSE(grid->IsVisible());
    EXPECT_TRUE(Water(*surface)->IsVisible());
    surface->OnNotification(toggle);
    EXPECT_TRUE(grid->IsVisible());
}

struct SLegacyCase {
    // Both angles are in degrees for reading; the field itself holds radians, and the test
    // converts on the way in and again for the comparison.
    float degrees;
    float expectedDegrees;
};

class FluidSurfaceLegacyTest : public FluidSurfaceTest, public testing::WithParamInterface<SLegacyCase> {};

TEST_P(FluidSurfaceLegacyTest, ALegacySurfaceGetsItsCornersFromWidthHeightAndWidening) {
    const auto surface = MakeSurface();
    // Version 0 marks the object as a legacy one. The stores have to come before OnLoaded, which
    // works out the corners from them.
    Store(*surface, "Object Version", "0");
    Store(*surface, "Fluid Surface Width", "10");
    Store(*surface, "Fluid Surface Height", "6");
    Store(*surface, "Horizontal Multipler", "1");
    // std::to_string keeps six decimals, so the stored angle can be off by up to 5e-7 radians. The
    // comparison below allows 1e-6 for that reason.
    Store(*surface, "Reflection Angle Adjust", std::to_string(GetParam().degrees * kPiD / 180.0));
    surface->OnLoaded();
    const auto expect = [&](const char* name, float x, float y) {
        const vec2 corner = Vec(*surface, name, "Surface");
        EXPECT_FLOAT_EQ(corner.x, x) << name;
        EXPECT_FLOAT_EQ(corner.y, y) << name;
    };
    // The corners lie around the centre: half of 10 is 5 and half of 6 is 3. The widening of 1
    // applies to the bottom edge alone and takes its half width from 5 to 10.
    expect("Top Left", -5.0f, -3.0f);
    expect("Top Right", 5.0f, -3.0f);
    expect("Bottom Left", -10.0f, 3.0f);
    expect("Bottom Right", 10.0f, 3.0f);
    EXPECT_NEAR(Float(*surface, "Reflection Angle Adjust"), GetParam().expectedDegrees * kPiD / 180.0, 1e-6);
    std::int32_t version = 0;
    // The upgrade raises the version, which is what keeps it from running a second time.
    ASSERT_TRUE(surface->FindProperty("Object Version", "")->GetInt(version));
    EXPECT_EQ(version, 1);

    // A second load keeps the corners.
    Store(*surface, "Fluid Surface Width", "2");
    surface->OnLoaded();
    // Had the upgrade run again, the new width of 2 would have moved this corner to x = -1.
    expect("Top Left", -5.0f, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(Angles, FluidSurfaceLegacyTest,
                         testing::Values(SLegacyCase{8.0f, 4.0f}, SLegacyCase{7.0f, 7.0f}));

TEST_F(FluidSurfaceTest, ANegativeStretchIsStoredAsZeroAndAFrameWithoutTimeStillMoves) {
    const auto surface = MakeSurface();
    ASSERT_TRUE(surface->FindProperty("Vertical Stretch", "")->SetFloat(-1.0f));
    EXPECT_EQ(Float(*surface, "Vertical Stretch"), 0.0f);
    ASSERT_TRUE(surface->FindProperty("Vertical Stretch", "")->SetFloat(0.5f));
    EXPECT_EQ(Float(*surface, "Vertical Stretch"), 0.5f);
    // A step of zero counts as 0.04, so the waves move even when no time is reported. The next
    // step adds its own length: 0.04 + 0.25 = 0.29.
    surface->Update(0.0f);
    EXPECT_FLOAT_EQ(surface->GetTime(), 0.04f);
    surface->Update(0.25f);
    EXPECT_FLOAT_EQ(surface->GetTime(), 0.29f);
}

TEST_F(FluidSurfaceTest, AFlatSurfaceProjectsItsCornersAndLooksUpTheSphereMapAsNumpyDoes) {
    const auto surface = MakeSurface(800.0f, 600.0f);
    // A multiplier of zero flattens the waves in the mesh, which leaves plain projection and
    // reflection to compare without any wave heights in them.
    ASSERT_TRUE(surface->FindProperty("Wave Multiplier", "")->SetFloat(0.0f));
    surface->Update(0.5f);
    const RecordingGfxObject* water = Water(*surface);
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->positions.size(), 24u * 24u);
    for (const float z : water->depths)
        ASSERT_EQ(z, 0.0f);
    // Corners in build order: (0, 0), (23, 0), (0, 23), (23, 23).
    const std::size_t corners[4] = {0, 23, 23 * 24, 23 * 24 + 23};
    // The surface's own plane runs from -4 to 4 on both axes whatever its width and height; those
    // enter through the matrix alone.
    const float planes[4][2] = {{-4, -4}, {4, -4}, {-4, 4}, {4, 4}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(water->positions[corners[c]].x, planes[c][0]) << c;
        EXPECT_FLOAT_EQ(water->positions[corners[c]].y, planes[c][1]) << c;
    }

    const std::string script = dir_.File("water.py");
    const std::string out = dir_.File("water.txt");
    // The script builds the matrices for row vectors, like Matrix4, and reads left to right: tilt,
    // camera, projection, scale, shift to the centre. The corner (-4, -4) becomes (-4, -1, 3) in
    // view space, so w is 3 and it lands at about (-2175.2, 782.8), well outside the 800 by 600
    // surface.
    WriteFileBytes(script, R"(import numpy as np, sys
f = np.float32
def rx(a):
    c, s = np.cos(a), np.sin(a)
    return np.array([[1,0,0,0],[0,c,s,0],[0,-s,c,0],[0,0,0,1]])
def ry(a):
    c, s = np.cos(a), np.sin(a)
    return np.array([[c,0,-s,0],[0,1,0,0],[s,0,c,0],[0,0,0,1]])
def T(v):
    m = np.eye(4); m[3,:3] = v; return m
def S(a, b, c):
    return np.diag([a, b, c, 1.0])
def perspective_fov_lh(fov, aspect, zn, zf):
    y = 1 / np.tan(fov / 2); q = zf / (zf - zn)
    return np.array([[y/aspect,0,0,0],[0,y,0,0],[0,0,q,1],[0,0,-q*zn,0]])
W, H = 800.0, 600.0
cam = T([0, -1, 7]) @ (ry(0) @ rx(0))
view = rx(np.pi/2) @ cam
full = view @ perspective_fov_lh(np.pi/4, 1, -10, 10) @ S(W, -H, 0) @ T([W/2, H/2, 0])
normal = (view @ rx(4*np.pi/180 + np.pi/2))[:3,:3]
out = open(sys.argv[1], 'w')
for x, y in [(-4,-4),(4,-4),(-4,4),(4,4)]:
    p = np.array([x, y, 0, 1.0]) @ full
    q = np.array([x, y, 0, 1.0]) @ view
    v = -q[:3] / np.linalg.norm(q[:3])
    n = np.array([0, 0, 1.0]) @ normal
    r = v - 2 * np.dot(v, n) * n
    m = 0.5 / np.sqrt(r[0]**2 + r[1]**2 + (r[2] + 1)**2)
    out.write('%r %r %r %r\n' % (p[0]/p[3], p[1]/p[3], r[0]*m + 0.5, 1 - (r[1]*m + 0.5)))
)");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + out + "'"), 0);
    std::istringstream numbers(ReadFileBytes(out));
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        double X = 0, Y = 0, U = 0, V = 0;
        // The script writes four numbers per corner in the same corner order as the table above;
        // missing output fails here and is not compared as zeros.
        ASSERT_TRUE(numbers >> X >> Y >> U >> V);
        const vec2& p = water->positions[corners[c]];
        // The vertex goes through the matrix that the mesh was given, so this covers both the
        // surface's matrices and their hand-over to the renderer.
        const vec2 projected = Project(p.x, p.y, water->depths[corners[c]], water->matrix);
        EXPECT_NEAR(projected.x, X, 0.05);
        EXPECT_NEAR(projected.y, Y, 0.05);
        // The fast square roots are good to about 0.2 %.
        EXPECT_NEAR(water->texCoords[corners[c]].x, U, 2e-3);
        EXPECT_NEAR(water->texCoords[corners[c]].y, V, 2e-3);
    }
    // The detail texture follows the grid index.
    EXPECT_FLOAT_EQ(water->secondTexCoords[23 * 24 + 23].x, 1.0f);
    EXPECT_FLOAT_EQ(water->secondTexCoords[23 * 24 + 23].y, 1.0f);
}

// The wave sum in double precision, from the generators' own numbers.
struct SHandWave {
    // Amplitudes are in thousandths of a unit and speeds in tenths, as on the generators;
    // HandHeight applies both factors. The last two are the point the rings spread from.
    double amplitude, wavelength, speed, ox, oy;
};
double HandHeight(const std::vector<SHandWave>& waves, double x, double y, double t) {
    double sum = 0.0;
    for (const SHandWave& w : waves) {
        // With a wavelength of 0.8, k is about 7.85. The phase falls with distance and grows with
        // time, so crests run outwards at a tenth of the speed: a speed of 4.5 moves them 0.45
        // units per unit of time.
        const double k = 2.0 * kPiD / w.wavelength;
        sum += w.amplitude * 0.001 * std::sin(w.speed * 0.1 * k * t - k * std::hypot(x - w.ox, y - w.oy));
    }
    return sum;
}

TEST_F(FluidSurfaceTest, WithoutGeneratorsTheThreeBuiltInWavesRaiseTheGrid) {
    const auto surface = MakeSurface();
    surface->Update(0.75f);
    ASSERT_EQ(surface->GetWaves().size(), 3u);
    // The built-in table's amplitudes in thousandths, their wavelengths, speeds and origins.
    const std::vector<SHandWave> builtIn = {
        {0.3, 0.8, 4.5, 2.0, 1.2}, {0.2, 0.7, 3.5, -2.0, 2.0}, {0.3, 0.6, 3.0, 0.0, -3.0}};
    const auto& field = surface->GetHeightField();
    // The height field has one more row and column than the 24 by 24 mesh. Its rows are therefore
    // 25 apart and the mesh's 24, and an index for one must not be used on the other.
    ASSERT_EQ(field.size(), 25u * 25u);
    const RecordingGfxObject* water = Water(*surface);
    // The samples are the first point, one from the interior and the last, which lies in the extra
    // row and column that have no vertex.
    for (const std::size_t at : {std::size_t{0}, std::size_t{7 * 25 + 11}, std::size_t{24 * 25 + 24}}) {
        SCOPED_TRACE(at);
        EXPECT_NEAR(field[at].z, HandHeight(builtIn, field[at].x, field[at].y, 0.75), 2e-7);
    }
    // The vertex is raised by ten times the height.
    EXPECT_NEAR(water->depths[7 * 24 + 11], 10.0 * field[7 * 25 + 11].z, 1e-7);
    // Column 24 lies one step beyond the right edge, row 24 one beyond the bottom.
    EXPECT_NEAR(field[24].x, 4.0 + 8.0 / 23.0, 1e-5);
    EXPECT_NEAR(field[24 * 25].y, 4.0 + 8.0 / 23.0, 1e-5);
}

TEST_F(FluidSurfaceTest, GeneratorsInTheGroupReplaceTheBuiltInWavesAndOthersAreSkipped) {
    const auto surface = MakeSurface();
    const auto target = Make<CWidget>("Leaf");
    // A direct child belongs to the group through its name, which starts with the group's name and
    // an underscore. A single one is enough to switch off all three built-in waves.
    MakeGenerator("Generators_a", surface, 0.5f, 1.5f, 2.0f, {1.0f, -1.0f});
    surface->Update(0.5f);
    ASSERT_EQ(surface->GetWaves().size(), 1u);
    const std::vector<SHandWave> one = {{0.5, 1.5, 2.0, 1.0, -1.0}};
    const auto& field = surface->GetHeightField();
    EXPECT_NEAR(field[5 * 25 + 9].z, HandHeight(one, field[5 * 25 + 9].x, field[5 * 25 + 9].y, 0.5), 2e-7);

    // A holder child named after the group adds its children first; a probe there is ignored.
    const auto holder = Make<CHierarchyObject>("Generators", surface);
    MakeGenerator("Second", holder, 0.2f, 0.9f, 1.0f, {-2.0f, 0.0f});
    MakeProbe("Stray", holder, target, 0.5f, 0.5f);
    // A generator directly under the surface without the group's prefix does not count. Its
    // amplitude of 9 would swamp the expected sum if it did.
    MakeGenerator("Other", surface, 9.0f, 1.0f, 1.0f, {});
    surface->Update(0.5f);
    ASSERT_EQ(surface->GetWaves().size(), 2u);
    EXPECT_FLOAT_EQ(surface->GetWaves()[0].amplitude, 0.0002f) << "the holder's children come first";
    const std::vector<SHandWave> two = {{0.2, 0.9, 1.0, -2.0, 0.0}, {0.5, 1.5, 2.0, 1.0, -1.0}};
    // The reference taken before the second Update still shows the current heights. Time has
    // reached 0.5 + 0.5 = 1.0 by now, and the hand sum uses that.
    EXPECT_NEAR(field[5 * 25 + 9].z, HandHeight(two, field[5 * 25 + 9].x, field[5 * 25 + 9].y, 1.0), 3e-7);
    EXPECT_EQ(target->GetPosition().x, 0.0f) << "the probe outside its group moved nothing";
}

TEST_F(FluidSurfaceTest, ASpeedOfZeroStandsStillAndAWavelengthOfZeroIsDisabled) {
    const auto surface = MakeSurface();
    const auto generator = MakeGenerator("Generators_a", surface, 0.3f, 0.8f, 0.0f, {});
    surface->Update(0.3f);
    // This has to be a copy: GetHeightField returns the surface's own array, which the next Update
    // overwrites.
    const std::vector<CFluidSurface::SPoint> first = surface->GetHeightField();
    surface->Update(0.4f);
    const auto& second = surface->GetHeightField();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t at = 0; at < first.size(); ++at)
        ASSERT_EQ(first[at].z, second[at].z) << at;
    // Without this check a field of nothing but zeros would pass the comparison above.
    EXPECT_NE(first[3].z, 0.0f);

    // The wave number is 2 pi divided by the wavelength, so zero has no usable result. Such a
    // generator keeps its entry in the list but is marked as disabled and adds no height.
    for (const float wavelength : {0.0f, -1.0f}) {
        generator->frequency = wavelength;
        surface->Update(0.1f);
        EXPECT_FALSE(surface->GetWaves()[0].enabled);
        for (const auto& p : surface->GetHeightField())
            ASSERT_EQ(p.z, 0.0f);
        EXPECT_TRUE(AllFinite(*Water(*surface)));
    }
    // The stored value stays.
    EXPECT_EQ(Float(*generator, "Wave Frequency"), -1.0f);
}

struct SProbeCase {
    // x and y are fractions of the surface, column and row the height-field point they must reach.
    // So 0.5 gives 12 and 0.25 gives 6, while 1.5 is held at 24 and -0.3 at 0.
    float x, y;
    std::size_t column, row;
};

class FluidSurfaceProbeTest : public FluidSurfaceTest, public testing::WithParamInterface<SProbeCase> {};

TEST_P(FluidSurfaceProbeTest, AProbeMovesItsTargetOntoItsHeightFieldPoint) {
    const auto surface = MakeSurface();
    const auto leaf = Make<CWidget>("Leaf");
    const SProbeCase& c = GetParam();
    MakeProbe("Probes_leaf", surface, leaf, c.x, c.y);
    // Without a target a probe is skipped.
    MakeProbe("Probes_none", surface, nullptr, 0.1f, 0.1f);
    // Two steps of different length show that the target is placed again on each frame and does
    // not stay where the first one put it.
    for (const float dt : {0.3f, 0.2f}) {
        surface->Update(dt);
        const CFluidSurface::SPoint& p = surface->GetHeightField()[c.row * 25 + c.column];
        // The height is multiplied by ten before projecting, just as the mesh raises its vertices,
        // so the target sits on the drawn surface. The result is local to the surface, whose
        // position is added below.
        const vec2 local = Project(p.x, p.y, 10.0 * p.z, surface->GetFullTransform());
        // The surface sits at (100, 50) without rotation or scale.
        EXPECT_NEAR(leaf->GetPosition().x, local.x + 100.0f, 1e-3);
        EXPECT_NEAR(leaf->GetPosition().y, local.y + 50.0f, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FluidSurfaceProbeTest,
                         testing::Values(SProbeCase{0.5f, 0.5f, 12, 12}, SProbeCase{1.5f, 0.25f, 24, 6},
                                         SProbeCase{-0.3f, 1.0f, 0, 24}));

TEST_F(FluidSurfaceTest, WithoutThreeDWavesTheMeshStaysFlatButTheReflectionAndTheProbesMove) {
    const auto surface = MakeSurface();
    const auto leaf = Make<CWidget>("Leaf");
    MakeProbe("Probes_leaf", surface, leaf, 0.4f, 0.6f);
    ASSERT_TRUE(surface->FindProperty("3D Waves", "")->SetBool(false));
    surface->Update(0.2f);
    const RecordingGfxObject* water = Water(*surface);
    // The coordinates are copied because the next Update rewrites them in the mesh.
    const std::vector<vec2> uv = water->texCoords;
    const vec2 before = leaf->GetPosition();
    surface->Update(0.3f);
    for (const float z : water->depths)
        ASSERT_EQ(z, 0.0f);
    float moved = 0.0f;
    for (std::size_t at = 0; at < uv.size(); ++at)
        moved = std::max(moved, std::fabs(uv[at].x - water->texCoords[at].x) + std::fabs(uv[at].y - water->texCoords[at].y));
    // The largest shift of any vertex is tested, since some vertices may hardly move between two
    // frames.
    EXPECT_GT(moved, 1e-4f);
    EXPECT_NE(leaf->GetPosition().y, before.y);
}

TEST_F(FluidSurfaceTest, DegenerateAndOversizedMeshesDrawNothingWrongOrAtMostSixtyFiveThousandVertices) {
    const auto surface = MakeSurface();
    struct SCase {
        std::int32_t nx, ny;
        std::size_t vertices;
    };
    // A mesh needs at least two vertices each way, so 2 x 2 is the smallest that draws; smaller or
    // negative counts give an empty mesh and not a missing one. For 300 x 300 the 16-bit indices
    // limit the rows: 300 * 218 = 65400 fits, 300 * 219 = 65700 does not.
    for (const SCase c : {SCase{1, 1, 0}, SCase{1, 24, 0}, SCase{24, 1, 0}, SCase{0, 0, 0}, SCase{-3, 5, 0},
                          SCase{2, 2, 4}, SCase{300, 300, 300 * 218}}) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        ASSERT_TRUE(surface->FindProperty("Mesh Segments X", "")->SetInt(c.nx));
        ASSERT_TRUE(surface->FindProperty("Mesh Segments Y", "")->SetInt(c.ny));
        surface->Update(0.1f);
        const RecordingGfxObject* water = Water(*surface);
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->positions.size(), c.vertices);
        EXPECT_TRUE(AllFinite(*water));
        // Trimming the rows must also trim the triangles; an index past the last vertex would show
        // that the two were worked out from different counts.
        for (const std::uint16_t index : water->indices)
            ASSERT_LT(index, water->positions.size());
        EXPECT_EQ(water->outOfMode, 0);
        // The stored value stays as it was.
        std::int32_t stored = 0;
        ASSERT_TRUE(surface->FindProperty("Mesh Segments X", "")->GetInt(stored));
        EXPECT_EQ(stored, c.nx);
    }
}

// The bits the surface put out before its per-point helpers were made inline, recorded from
// that code as one hash a case over three frames: the height field, every array of the water
// mesh and the probe's target.
TEST_F(FluidSurfaceTest, TheFramesKeepTheirBits) {
    struct Case {
        const char* label;
        bool generators;
        bool screenSpaceDetail;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"the built-in waves", false, false, 0x76ede1a7848fe2cdull},
        {"generators, a stretch, a probe and screen-space detail", true, true, 0x5578f6c946fa586bull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto surface = MakeSurface();
        const auto leaf = Make<CWidget>("Leaf");
        MakeProbe("Probes_leaf", surface, leaf, 0.35f, 0.6f);
        // The second case takes the paths that the built-in waves leave out: generators summed in
        // group order, a stretch and a multiplier other than 1.
        if (c.generators) {
            MakeGenerator("Generators_a", surface, 0.4f, 0.9f, 2.5f, {1.0f, -0.5f});
            MakeGenerator("Generators_b", surface, 0.2f, 0.5f, 4.0f, {-2.0f, 1.5f});
            ASSERT_TRUE(surface->FindProperty("Vertical Stretch", "")->SetFloat(0.3f));
            ASSERT_TRUE(surface->FindProperty("Wave Multiplier", "")->SetFloat(1.5f));
        }
        if (c.screenSpaceDetail) {
            const auto helper = Make<CWidget>("Helper");
            helper->SetPosition({40.0f, 30.0f});
            helper->SetWidth(300.0f);
            helper->SetHeight(200.0f);
            // The helper is linked by its guid, so it has to exist before this line. Its place and
            // size differ from the surface's, so they can affect the detail coordinates.
            ASSERT_TRUE(surface->FindProperty("Detail Texture Helper", "")->SetGuid(helper->GetGuid()));
            ASSERT_TRUE(surface->FindProperty("Screen SpaceDeatil Mapping", "")->SetBool(true));
        }
        std::uint64_t hash = 14695981039346656037ull;
        const auto add = [&hash](float value) {
            std::uint32_t word = 0;
            // Copying the bits makes the comparison exact: a change in the last place alters the
            // hash, and so does a zero that changes sign.
            std::memcpy(&word, &value, sizeof word);
            // The bytes are taken from the low end by shifting, so the result does not depend on
            // the machine's byte order. The xor before the multiplication makes the order of the
            // values count as well.
            for (int shift = 0; shift < 32; shift += 8)
                hash = (hash ^ ((word >> shift) & 0xFFu)) * 1099511628211ull;
        };
        // The steps are uneven, and one hash runs through all three frames. A difference in the
        // first frame therefore remains visible at the end.
        for (const float dt : {0.3f, 0.2f, 1.0f / 60.0f}) {
            surface->Update(dt);
            for (const CFluidSurface::SPoint& p : surface->GetHeightField()) {
                add(p.x);
                add(p.y);
                add(p.z);
            }
            const RecordingGfxObject& water = *Water(*surface);
            for (const vec2& p : water.positions) {
                add(p.x);
                add(p.y);
            }
            for (const float z : water.depths)
                add(z);
            for (const color& tint : water.colors) {
                add(tint.r);
                add(tint.g);
                add(tint.b);
                add(tint.a);
            }
            for (const std::vector<vec2>* coords : {&water.texCoords, &water.secondTexCoords}) {
                for (const vec2& t : *coords) {
                    add(t.x);
                    add(t.y);
                }
            }
            add(leaf->GetPosition().x);
            add(leaf->GetPosition().y);
        }
        // The expected number depends on the order of the loops above as much as on the values, so
        // reordering or adding an array changes it even when the surface behaves the same.
        EXPECT_EQ(hash, c.hash);
    }
}

} // namespace
} // namespace Velto::Test
