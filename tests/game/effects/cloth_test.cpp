// The cloth widgets: the simple cloth's grid and its sway, the clamps on edit and on load,
// the points tables (their numbers checked against python3's reading of the same text), the
// three wave layouts, the described corners' swing, the incremental carry-on after a new
// table, and the zero-size widget that keeps its mesh.
#include "game/effects/cloth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "game/effects/vertex_image.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Fixture for the cloths in a running game's hierarchy. MakeSized goes through the properties, as
// an edit does, while Store writes a bare field, so a test can choose between the two ways a value
// arrives.
class ClothTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // Installed before a test makes its cloth, so that the meshes are built with the recording
        // renderer.
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        GameKit::TearDown();
        installed_.reset();
    }
    template <class T>
    std::shared_ptr<T> MakeSized(const std::string& name, float w, float h) {
        const auto cloth = Make<T>(name);
        // These are EXPECT and not ASSERT because ASSERT returns without a value, which a function
        // returning a pointer can't do. Giving both sizes is enough to build the mesh; no OnLoaded
        // is needed.
        EXPECT_TRUE(cloth->FindProperty("Width", "")->SetFloat(w));
        EXPECT_TRUE(cloth->FindProperty("Height", "")->SetFloat(h));
        return cloth;
    }
    // As a load writes it: the field alone, no notification.
    static void Store(CRttiClass& object, const char* field, const std::string& text) {
        // A failed ASSERT leaves only this helper. The calling test records the failure but runs
        // on.
        const std::shared_ptr<CClassField> found = object.GetClassTypeInfo()->FindField(field);
        ASSERT_TRUE(found) << field;
        ASSERT_TRUE(found->SetFromString(&object, text, 0)) << field;
    }
    static std::uint32_t UInt(CHierarchyObject& object, const char* name) {
        std::int32_t value = 0;
        EXPECT_TRUE(object.FindProperty(name, "")->GetInt(value)) << name;
        return static_cast<std::uint32_t>(value);
    }
    // The vertex following control point k, in the first row that has one.
    static const SVertexImageVertex* Following(const CVertexImage& image, std::uint32_t k) {
        // Returns null when no vertex follows the point, so callers assert the result first. The
        // pointer leads into the image's own rows and must not be kept once the mesh is rebuilt.
        for (const auto& row : image.GetRows())
            for (const SVertexImageVertex& vertex : row)
                if (vertex.index == k)
                    return &vertex;
        return nullptr;
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(ClothTest, TheSimpleClothSwaysItsInteriorColumnsAndKeepsItsBorders) {
    const auto curtain = MakeSized<CSimpleCloth>("Curtain", 300.0f, 100.0f);
    ASSERT_TRUE(curtain->GetVertexImage());
    ASSERT_EQ(curtain->GetBaseGrid().size(), 8u) << "4 x 2 points";
    curtain->Animate(kPi / 2.0f);
    const CVertexImage& image = *curtain->GetVertexImage();
    for (std::uint32_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        const SVertexImageVertex* vertex = Following(image, n);
        ASSERT_TRUE(vertex);
        // Points are numbered row by row, four to a row, so point 5 is column 1 of the bottom row.
        const std::uint32_t c = n % 4;
        const float baseX = c == 3 ? 300.0f : 100.0f * static_cast<float>(c);
        // Each column runs 137 degrees ahead of the one before it. At time pi/2, column 1 is at
        // 227 degrees and moves by about -7.3 to x 92.7, and column 2 is at 364 degrees and moves
        // by about 0.7 to x 200.7. Columns 0 and 3 are the borders and stay.
        const float sway = c == 0 || c == 3 ? 0.0f : 10.0f * std::sin(kPi / 2.0f + 137.0f * c * kPi / 180.0f);
        EXPECT_NEAR(vertex->x, baseX + sway, 1e-4f);
        EXPECT_EQ(vertex->y, n < 4 ? 0.0f : 100.0f) << "one row of cells: no row moves";
    }
    // Zero wide, it keeps what it drew.
    const auto rows = image.GetRows().size();
    ASSERT_TRUE(curtain->FindProperty("Width", "")->SetFloat(0.0f));
    ASSERT_TRUE(curtain->GetVertexImage());
    EXPECT_EQ(curtain->GetVertexImage()->GetRows().size(), rows);
}

TEST_F(ClothTest, CountsAndDensitiesAreClampedOnEditAndOnLoad) {
    const auto curtain = MakeSized<CSimpleCloth>("Curtain", 300.0f, 100.0f);
    const struct {
        const char* field;
        std::int32_t value;
        std::uint32_t columns, rows;
    } edits[] = {{"Columns Count", 0, 1, 1}, {"Columns Count", 12, 8, 1}, {"Rows Count", 20, 8, 8}};
    // The edits build on one another on the same curtain: the 8 columns in the last case are left
    // from the second. The base grid has one more point than cells each way, so 8 by 8 cells give
    // 81 points.
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string(e.field) + " " + std::to_string(e.value));
        ASSERT_TRUE(curtain->FindProperty(e.field, "")->SetInt(e.value));
        EXPECT_EQ(UInt(*curtain, "Columns Count"), e.columns);
        EXPECT_EQ(UInt(*curtain, "Rows Count"), e.rows);
        EXPECT_EQ(curtain->GetBaseGrid().size(), (e.columns + 1) * (e.rows + 1));
    }
    // Edited, one density clamps the other too.
    const auto flag = MakeSized<CCloth2D>("Flag", 200.0f, 100.0f);
    // Store leaves 40 in place unclamped. The edit of X alone then has to lift 1 to 2 and also
    // bring the stored 40 down to 20.
    Store(*flag, "Y density", "40");
    ASSERT_TRUE(flag->FindProperty("X density", "")->SetInt(1));
    EXPECT_EQ(flag->GetXDensity(), 2u);
    EXPECT_EQ(flag->GetYDensity(), 20u);

    // Loaded with counts of 0, both build as at the least and keep what was stored.
    const auto loaded = MakeSized<CSimpleCloth>("Loaded", 300.0f, 100.0f);
    Store(*loaded, "Columns Count", "0");
    Store(*loaded, "Rows Count", "0");
    loaded->OnLoaded();
    EXPECT_EQ(loaded->GetColumnsCount(), 0u);
    // A count of 0 builds as 1, and a single cell has 4 points, while the getter still gives the
    // stored 0.
    EXPECT_EQ(loaded->GetBaseGrid().size(), 4u);
    loaded->Animate(1.0f);
    ASSERT_TRUE(loaded->GetVertexImage());
    // A cell size divided by a count of 0 would be infinite or NaN, and isfinite fails on either.
    for (const auto& row : loaded->GetVertexImage()->GetRows())
        for (const SVertexImageVertex& vertex : row)
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    const auto grid = MakeSized<CCloth2D>("Grid", 200.0f, 100.0f);
    // The type is stored before OnLoaded, so the load builds the type 3 grid. Densities of 0 and 1
    // both act as 2 there.
    Store(*grid, "Cloth type", "3");
    Store(*grid, "X density", "0");
    Store(*grid, "Y density", "1");
    grid->OnLoaded();
    EXPECT_EQ(grid->GetXDensity(), 0u);
    EXPECT_EQ(grid->GetPointRecords().size(), 4u) << "2 x 2 points, the corners";
    ASSERT_TRUE(grid->GetVertexImage());
}

TEST_F(ClothTest, PointsTablesReadTheirLines) {
    // A record is x and y followed by wave groups of six: amplitude, speed and phase along x, then
    // the same along y. Numbers missing from the first group are filled with 1, 1, 0, 1, 1, 0, so
    // in the exponents case 0.3 replaces only the first amplitude. The header is dropped like a
    // line of zeros because its words read as 0.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::vector<float>> records;
    } cases[] = {
        {"two numbers: one point with one wave group", "10,20", {{10, 20, 1, 1, 0, 1, 1, 0}}},
        {"a line of zeros and the header are dropped", "pos_x, pos_y;\tx_amp; x_speed\n0,0", {}},
        {"14 numbers: two groups", "1,2;3;4;5;6;7;8;9;10;11;12;13;14",
         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}},
        {"backslash and n split lines", "1,2\\n3,4", {{1, 2, 1, 1, 0, 1, 1, 0}, {3, 4, 1, 1, 0, 1, 1, 0}}},
        {"tabs, signs and exponents", "\t-1.5e1,\t+2.5;;;  3E-1",
         {{-15, 2.5f, 0.3f, 1, 0, 1, 1, 0}}},
        {"words read as 0, runs of separators give no tokens", "x7,,;;8", {{0, 8, 1, 1, 0, 1, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto empty = Make<CCloth2D>("Empty");
        // Type 9 builds no points on load, so the records compared below can come only from
        // ParsePointsDescription.
        Store(*empty, "Cloth type", "9");
        empty->OnLoaded();
        ASSERT_TRUE(empty->GetPointRecords().empty());
        empty->ParsePointsDescription(c.text);
        // The sizes must match before the loop, which indexes both lists by the expected count.
        ASSERT_EQ(empty->GetPointRecords().size(), c.records.size());
        for (std::size_t k = 0; k < c.records.size(); ++k)
            EXPECT_EQ(empty->GetPointRecords()[k], c.records[k]) << k;
    }
    // A wave group past the record's end reads its defaults.
    CCloth2D::SWave wave{};
    // Group 0 starts at index 2 and finds only the amplitude 7; its other terms take their
    // defaults. Group 1 would start at index 8, past the end of the three numbers, so the call
    // returns false.
    EXPECT_TRUE(CCloth2D::GetPointWave({0, 0, 7}, 0, wave));
    EXPECT_EQ(wave.xAmplitude, 7.0f);
    EXPECT_EQ(wave.ySpeed, 1.0f);
    EXPECT_FALSE(CCloth2D::GetPointWave({0, 0, 7}, 1, wave));
}

TEST_F(ClothTest, TokensReadAsPython3ReadsThem) {
    const std::vector<std::string> tokens = {"10", "-20", "+3.25", "\t 0.5", "1e3", "-2.5E-2", ".75", "4.",
                                             "123456.789", "6.02e23", "1e-40", "0.1"};
    TempDir dir;
    std::string list;
    for (const std::string& token : tokens)
        list += token + "\n";
    // Each token is followed by a newline, so splitting leaves an empty last piece, which the
    // script cuts off with [:-1] before float() could fail on it.
    WriteFileBytes(dir.File("tokens.txt"), list);
    // Python reads each token as a double, rounds it to a 32-bit float and prints that float's
    // bits as an integer; "0.1" gives 1036831949.
    WriteFileBytes(dir.File("read.py"),
                   "import struct, sys\n"
                   "for line in open(sys.argv[1]).read().split('\\n')[:-1]:\n"
                   "    print(struct.unpack('<I', struct.pack('<f', float(line)))[0])\n");
    // The test needs python3 on the path. The single quotes keep a directory name with spaces in
    // one piece for the shell.
    ASSERT_EQ(RunTool("python3 '" + dir.File("read.py") + "' '" + dir.File("tokens.txt") + "' > '" +
                      dir.File("bits.txt") + "'"),
              0);
    std::istringstream bits(ReadFileBytes(dir.File("bits.txt")));
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        std::uint32_t expected = 0;
        ASSERT_TRUE(bits >> expected);
        const float value = ReadClothNumber(token);
        std::uint32_t seen = 0;
        // Comparing bits catches an error in the last place, even for 1e-40, which is below the
        // normal float range. Copying with memcpy is a well-defined way to get at them.
        std::memcpy(&seen, &value, sizeof seen);
        EXPECT_EQ(seen, expected) << value;
    }
    // These texts are kept out of the list above because the script would stop on them:
    // struct.pack raises an error for 1e99 as a float, and float() rejects the others.
    EXPECT_EQ(ReadClothNumber("1e99"), 0.0f) << "no float holds it";
    EXPECT_EQ(ReadClothNumber("-"), 0.0f);
    EXPECT_EQ(ReadClothNumber("2.5x"), 2.5f) << "reading stops at the first other character";
    EXPECT_EQ(ReadClothNumber("3e"), 3.0f) << "an exponent without digits is not read";
}

TEST_F(ClothTest, TheWaveLayoutsBuildTheirRecords) {
    const float w = 180.0f;
    const float h = 90.0f;
    // Ten columns or rows leave nine gaps, and one full turn of phase is spread over them, so a
    // step is 40 degrees.
    const float step = 2.0f * kPi / 9.0f;
    // Type 1: a column wave, 10 columns of two points each, its sway ramping down across.
    const auto columns = MakeSized<CCloth2D>("Columns", w, h);
    ASSERT_TRUE(columns->FindProperty("Cloth type", "")->SetInt(1));
    const auto& one = columns->GetPointRecords();
    ASSERT_EQ(one.size(), 20u);
    // With two points to a column, index 6 is the top of column 3, at x 3 * 180 / 9 = 60. Its x
    // group is all zeros, since a column wave moves points along y only. The amplitude falls from
    // 20 at the left to 20 * 120 / 180 = 13.3 here, and the phase is three steps.
    EXPECT_EQ(one[6], (std::vector<float>{60.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f * (180.0f - 60.0f) / 180.0f, 10.0f,
                                          3.0f * step}));
    EXPECT_EQ(one[7][1], h) << "each column's copy at the bottom";
    // Index 18 is the top of the last column, at x 180, where the ramp has come down to 0.
    EXPECT_EQ(one[18][5], 0.0f) << "no extra sway at the far end for a negative increment";
    // Type 2: a row wave, 10 rows of two points each.
    const auto rows = MakeSized<CCloth2D>("Rows", w, h);
    // The increment is set before the type, so the rows built by the change of type already
    // include it.
    ASSERT_TRUE(rows->FindProperty("Y incremental amplitude", "")->SetFloat(9.0f));
    ASSERT_TRUE(rows->FindProperty("Cloth type", "")->SetInt(2));
    const auto& two = rows->GetPointRecords();
    ASSERT_EQ(two.size(), 20u);
    // Index 4 is the left end of row 2, at y 20. The row wave fills only the x group: its
    // amplitude grows down the cloth to 5 + 9 * 20 / 90 = 7, and its phase is two steps.
    EXPECT_EQ(two[4], (std::vector<float>{0.0f, 20.0f, 5.0f + 9.0f * 20.0f / 90.0f, 10.0f, 2.0f * step, 0.0f, 0.0f,
                                          0.0f}));
    EXPECT_EQ(two[5][0], w);
    // Type 3: the grid, row by row.
    const auto grid = MakeSized<CCloth2D>("Grid", w, h);
    ASSERT_TRUE(grid->FindProperty("Cloth type", "")->SetInt(3));
    const auto& three = grid->GetPointRecords();
    ASSERT_EQ(three.size(), 100u);
    // Index 12 is row 1, column 2, at (40, 10), and both groups are in use. The x wave takes its
    // phase from the row, one step, and the y wave from the column, two steps, with an amplitude
    // of 20 * 140 / 180 = 15.6.
    EXPECT_EQ(three[12], (std::vector<float>{40.0f, 10.0f, 5.0f, 10.0f, step, 20.0f * (180.0f - 40.0f) / 180.0f,
                                             10.0f, 2.0f * step}));
    ASSERT_TRUE(grid->GetVertexImage());
    EXPECT_EQ(grid->GetVertexImage()->GetRows().size(), 10u);
    // Any other type builds nothing and lets the mesh go.
    ASSERT_TRUE(grid->FindProperty("Cloth type", "")->SetInt(4));
    EXPECT_TRUE(grid->GetPointRecords().empty());
    EXPECT_FALSE(grid->GetVertexImage());
}

TEST_F(ClothTest, TheDescribedCornersSwingAndANewTableCarriesOn) {
    const auto flag = MakeSized<CCloth2D>("Flag", 200.0f, 100.0f);
    ASSERT_EQ(flag->GetPointRecords().size(), 2u) << "the default table's two top corners";
    flag->Animate(1.0f, 0.0f);
    ASSERT_EQ(flag->GetPositions().size(), 2u);
    EXPECT_NEAR(flag->GetPositions()[0].x, 20.0f * std::sin(1.5f), 1e-4f);
    // The right corner swings about x 200 with the opposite sign. The sine of 61 is about -0.97,
    // which puts it near 219.3.
    EXPECT_NEAR(flag->GetPositions()[1].x, 200.0f - 20.0f * std::sin(1.0f + 60.0f), 1e-4f);
    EXPECT_EQ(flag->GetPositions()[0].y, 0.0f);
    const CVertexImage* image = flag->GetVertexImage().get();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetRows().size(), 2u);
    EXPECT_EQ(image->GetRows()[1][0].x, 0.0f) << "the bottom corners stay";
    EXPECT_EQ(image->GetRows()[1][1].x, 200.0f);

    // Stronger: the same corners with other terms. The cloth moves on from where it is.
    const std::vector<vec2> before = flag->GetPositions();
    // Positions here are fractions of the cloth's size, so "1,0" is the top right corner at x 200.
    // The first line is kept although its position is 0,0, since its other numbers are not all
    // zero.
    flag->SetRelativePointsDescription("0,0; 40; 3; 0\\n1,0; -40; 2; 1");
    EXPECT_TRUE(flag->IsIncremental());
    // 1/64 is exact in binary, so 1 + dt carries no rounding error into the sines.
    const float dt = 1.0f / 64.0f;
    flag->Animate(1.0f + dt, 1.0f);
    for (std::size_t k = 0; k < 2; ++k) {
        // A swing of 40 at speed 3 moves at most 120 per unit of time, or 1.875 in this step, and
        // the factor 1.01 leaves room for rounding. Read straight from the new table, the left
        // corner would jump from about 19.95 to 3.78, far over the limit.
        EXPECT_LT(std::fabs(flag->GetPositions()[k].x - before[k].x), 40.0f * 3.0f * dt * 1.01f) << k;
        EXPECT_NE(flag->GetPositions()[k].x, before[k].x) << k;
    }
    // The move is the new wave at the current time less the same wave at the earlier time given as
    // the second argument: 40 * (sin 3.047 - sin 3), about -1.86.
    EXPECT_NEAR(flag->GetPositions()[0].x - before[0].x, 40.0f * (std::sin(3.0f * (1.0f + dt)) - std::sin(3.0f)),
                1e-4f);
    // Entering the scene again starts from the table.
    flag->OnEnter();
    EXPECT_FALSE(flag->IsIncremental());
    flag->Animate(2.0f, 1.0f);
    // Back to absolute positions: the offset carried over from the old table is gone and the
    // corner stands at the wave's own value, about -11.2.
    EXPECT_NEAR(flag->GetPositions()[0].x, 40.0f * std::sin(6.0f), 1e-4f);

    // The hierarchy's frames run the cloth time at the multiplier.
    ASSERT_TRUE(flag->FindProperty("Time multiplier", "")->SetFloat(0.5f));
    // Only the difference from this start is checked, so whatever time the cloth has already
    // counted does not matter. Four frames at a multiplier of 0.5 add two frames' worth.
    const float start = flag->GetClothTime();
    RunFrames(4);
    EXPECT_FLOAT_EQ(flag->GetClothTime() - start, 4.0f * kFrameTime * 0.5f);
    // Zero high, it keeps its mesh.
    ASSERT_TRUE(flag->FindProperty("Height", "")->SetFloat(0.0f));
    EXPECT_TRUE(flag->GetVertexImage());
}

// An editor's hierarchy shows the cloth at rest: its time runs, nothing sways.
class ClothInAnEditorTest : public GameKit {
protected:
    // GameKit gets the hierarchy's kind in its constructor, which runs before SetUp, so the kind
    // is known by the time anything is set up.
    ClothInAnEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        GameKit::TearDown();
        installed_.reset();
    }
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(ClothInAnEditorTest, NeitherClothSwaysInAnEditor) {
    const auto flag = Make<CCloth2D>("Flag");
    const auto curtain = Make<CSimpleCloth>("Curtain");
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (CHierarchyObject* cloth :
         {static_cast<CHierarchyObject*>(flag.get()), static_cast<CHierarchyObject*>(curtain.get())}) {
        ASSERT_TRUE(cloth->FindProperty("Width", "")->SetFloat(200.0f));
        ASSERT_TRUE(cloth->FindProperty("Height", "")->SetFloat(100.0f));
    }
    // Both meshes must exist first. Otherwise the lack of movement checked below would prove
    // nothing.
    ASSERT_TRUE(flag->GetVertexImage() && curtain->GetVertexImage());
    // The recording shape counts its updates, so it shows whether any frame touched the curtain's
    // mesh after it was built.
    const auto shape = std::dynamic_pointer_cast<RecordingGfxObject>(curtain->GetVertexImage()->GetShape());
    ASSERT_TRUE(shape);
    RunFrames(8);
    EXPECT_FLOAT_EQ(flag->GetClothTime(), 8.0f * kFrameTime);
    // Positions are filled by Animate, as the flag test shows, so an empty list after eight frames
    // means the waves were not applied, though the cloth's time moved on.
    EXPECT_TRUE(flag->GetPositions().empty());
    EXPECT_EQ(shape->shapeUpdates, 0);
}

} // namespace
} // namespace Velto::Test
