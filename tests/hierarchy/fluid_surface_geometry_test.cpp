// The water surface's geometry: rotation and camera matrices and the 3 x 3 inverse against
// python3-numpy, the fast normalisation's error over a sweep of lengths, and the grid mesh:
// its counts, row widths, chessboard diagonals, degenerate and oversized grids, materials,
// and the editor grid that only editor hierarchies get.
#include "hierarchy/fluid_surface_geometry.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/matrix3.h"
#include "hierarchy_test_support.h"
#include "reflection/rtti_cast.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A custom shape that keeps everything the mesh builder hands it.
class MeshRecorder final : public IGfxCustom2D {
public:
    bool IsVisible() override { return true; }
    bool SetVisible(bool) override { return true; }
    bool Activate() override { return false; }
    bool Deactivate() override { return false; }
    bool IsActive() override { return false; }
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& out) override { return out; }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>&) override { return true; }
    const Matrix4* GetMatrix() override { return &matrix_; }
    bool SetMatrix(const Matrix4&) override { return true; }
    bool SetAbsoluteMatrix(const Matrix4&) override { return true; }
    std::uint32_t GetOrder() override { return 0; }
    bool SetOrder(std::uint32_t) override { return true; }
    std::uint32_t GetGroup() override { return 0; }
    bool SetGroup(std::uint32_t) override { return true; }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>&) override { return false; }
    const color* GetColor() override { return &tint_; }
    bool SetColor(const color&) override { return true; }
    std::int32_t GetBlendMode() override { return blendMode; }
    bool SetBlendMode(std::int32_t mode) override {
        blendMode = mode;
        return true;
    }
    void Update(float) override {}
    bool Resize(std::int32_t, std::uint32_t, std::uint32_t) override { return true; }
    // A new build drops the geometry of the last one but keeps the materials, so the lists
    // describe the latest build while builds counts them.
    bool BeginBuild(std::int32_t type) override {
        shapeType = type;
        ++builds;
        positions.clear();
        colors.clear();
        texCoords.clear();
        secondTexCoords.clear();
        indices.clear();
        return true;
    }
    bool EndBuild() override { return true; }
    // Counted only, and the lists stay as they are. A test can therefore tell an update in place
    // from a fresh build.
    bool BeginUpdate() override {
        ++updates;
        return true;
    }
    bool EndUpdate() override { return true; }
    bool Clear() override { return true; }
    // Depth is dropped, since the mesh is checked in x and y alone. The other three overloads end
    // up here, so whichever one the builder calls is recorded the same way.
    void AddVertex(float x, float y, float) override { positions.push_back({x, y}); }
    void AddVertex(const vec3& p) override { AddVertex(p.x, p.y, p.z); }
    void AddVertex(float x, float y) override { AddVertex(x, y, 0.0f); }
    void AddVertex(const vec2& p) override { AddVertex(p.x, p.y, 0.0f); }
    void AddColor(const color& value) override { colors.push_back(value); }
    void AddTexCoord(float u, float v) override { texCoords.push_back({u, v}); }
    void AddSecondTexCoord(float u, float v) override { secondTexCoords.push_back({u, v}); }
    void AddIndex(std::uint16_t index) override { indices.push_back(index); }
    // Triangles, quads and single indices share one flat list, so the tests see the order in which
    // they were handed over.
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) override {
        indices.insert(indices.end(), {a, b, c});
    }
    // Split along the a to c diagonal: corners 0, 1, 5, 4 are stored as 0, 1, 5, 0, 5, 4.
    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) override {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    std::uint32_t GetPrimitiveCount() override { return 0; }
    bool SetPrimitiveCount(std::uint32_t) override { return true; }
    bool SetImage(const std::string& name) override {
        image = name;
        return true;
    }
    bool SetSecondImage(const std::string& name) override {
        secondImage = name;
        return true;
    }
    bool GetTextured() override { return true; }
    bool SetTextured(bool) override { return true; }
    bool IsSecondTextureEnabled() override { return secondEnabled; }
    bool SetSecondTextureEnabled(bool on) override {
        secondEnabled = on;
        return true;
    }
    std::int32_t GetSecondAlphaOp() override { return alphaOp; }
    bool SetSecondAlphaOp(std::int32_t op) override {
        alphaOp = op;
        return true;
    }
    std::int32_t GetSecondColorOp() override { return colorOp; }
    bool SetSecondColorOp(std::int32_t op) override {
        colorOp = op;
        return true;
    }

    std::int32_t shapeType = 0;
    int builds = 0;
    int updates = 0;
    // Starts at -1 so that a mode of 0, as the editor grid expects, can only come from a call to
    // SetBlendMode.
    std::int32_t blendMode = -1;
    std::string image;
    std::string secondImage;
    bool secondEnabled = false;
    std::int32_t alphaOp = -1;
    std::int32_t colorOp = -1;
    std::vector<vec2> positions;
    std::vector<color> colors;
    std::vector<vec2> texCoords;
    std::vector<vec2> secondTexCoords;
    std::vector<std::uint16_t> indices;

private:
    Matrix4 matrix_;
    color tint_{};
};

// Line breaks count as plain white space, so several emitted arrays run together into one list
// that callers index by offset. Reading stops at the first text that is not a number.
std::vector<float> Floats(const std::string& text) {
    std::istringstream in(text);
    std::vector<float> out;
    double value = 0.0;
    while (in >> value)
        out.push_back(static_cast<float>(value));
    return out;
}

// Runs the numpy script and answers the numbers it printed.
std::vector<float> Numpy(const TempDir& dir, const std::string& name, const std::string& body) {
    // Script and output are named after the same argument, so two calls on one directory need
    // different names to keep their files apart.
    const std::string script = dir.File(name + ".py");
    const std::string out = dir.File(name + ".txt");
    // The prelude gives the body f for float32 and emit, which flattens an array row by row onto
    // one line. The repr of a Python float has enough digits to read back the same double.
    WriteFileBytes(script, "import numpy as np, sys\nf = np.float32\nout = open(sys.argv[1], 'w')\n"
                           "def emit(a):\n    out.write(' '.join(repr(float(x)) for x in np.ravel(a)) + '\\n')\n" +
                               body);
    // An ASSERT needs a function returning void, so a failed run is only noted here. Callers check
    // the number of values before they index into them.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + out + "'"), 0);
    return Floats(ReadFileBytes(out));
}

// A tolerance of 0 demands equal values, since the difference may not exceed it.
void ExpectMatrix(const Matrix4& actual, const float* expected, float tolerance, const std::string& label) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected[i], tolerance) << label << " element " << i;
}

// Rows of float32 rotations as the layout has them: a point is a row vector on the left.
constexpr const char* kNumpyRotations =
    "def rx(a):\n"
    "    c, s = np.cos(f(a)), np.sin(f(a))\n"
    "    return np.array([[1,0,0,0],[0,c,s,0],[0,-s,c,0],[0,0,0,1]], dtype=np.float32)\n"
    "def ry(a):\n"
    "    c, s = np.cos(f(a)), np.sin(f(a))\n"
    "    return np.array([[c,0,-s,0],[0,1,0,0],[s,0,c,0],[0,0,0,1]], dtype=np.float32)\n"
    "def camera(p, r):\n"
    "    rot = ry(r[1]) @ rx(r[0])\n"
    "    t = np.eye(4, dtype=np.float32); t[3,:3] = p\n"
    "    return t @ rot, rot\n";

// The script and the cases below list the same positions and rotations in the same order. A case
// added to one must be added to the other, and the expected count changed with it.
TEST(FluidSurfaceMatricesTest, RotationAndCameraMatchNumpy) {
    TempDir dir;
    const std::vector<float> expected = Numpy(dir, "camera",
                                              std::string(kNumpyRotations) +
                                                  "emit(rx(0.0)); emit(rx(np.pi / 2))\n"
                                                  "for p, r in [((10,20,30),(0,0,0)), ((10,20,30),(3.1415927,0,0)),"
                                                  " ((10,20,30),(3.1415927,0,2.5)), ((-4,2,7),(0.3,-1.1,0))]:\n"
                                                  "    c, rot = camera(p, r); emit(c); emit(rot)\n");
    // Ten matrices: two X rotations, then a camera and a rotation for each of the four cases.
    ASSERT_EQ(expected.size(), 16u * 10u);
    ExpectMatrix(Matrix4::MakeRotationX(0.0f), &expected[0], 0.0f, "X rotation by 0");
    const Matrix4 quarter = Matrix4::MakeRotationX(1.5707964f);
    ExpectMatrix(quarter, &expected[16], 1e-7f, "X rotation by pi/2");
    // The sine sits in row 1, column 2 and its negative in row 2, column 1. Swapping the two would
    // mean a rotation the other way or column vectors.
    EXPECT_FLOAT_EQ(quarter(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(quarter(2, 1), -1.0f);

    struct Case {
        vec3 position;
        vec3 rotation;
        const char* label;
    };
    const Case cases[] = {
        {{10, 20, 30}, {0, 0, 0}, "no rotation"},
        {{10, 20, 30}, {3.1415927f, 0, 0}, "half turn about X"},
        {{10, 20, 30}, {3.1415927f, 0, 2.5f}, "z plays no part"},
        {{-4, 2, 7}, {0.3f, -1.1f, 0}, "about both axes"},
    };
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const SFluidCameraMatrices m = ComputeFluidCameraMatrices(cases[c].position, cases[c].rotation);
        // The first two matrices take 32 floats and each case 32 more, so case 1 has its camera at
        // 64 and its rotation at 80. The camera gets the wider tolerance because its fourth row
        // holds rotated positions of up to about 36, where neighbouring floats are several
        // millionths apart.
        ExpectMatrix(m.camera, &expected[32 + 32 * c], 1e-5f, std::string(cases[c].label) + " camera");
        ExpectMatrix(m.rotation, &expected[48 + 32 * c], 1e-6f, std::string(cases[c].label) + " rotation");
    }
    // Without rotation there is nothing to round, so the comparison is exact.
    const SFluidCameraMatrices still = ComputeFluidCameraMatrices({10, 20, 30}, {0, 0, 0});
    const float translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    ExpectMatrix(still.camera, translated, 0.0f, "the identity with the position as its fourth row");
}

// Fills the matrix in storage order. The list must hold nine values, as a longer one would run
// past the array.
Matrix3 Rows(std::initializer_list<float> values) {
    Matrix3 m;
    std::copy(values.begin(), values.end(), m.m);
    return m;
}

// The numbers are small enough for floats to hold the products and the inverses exactly, so plain
// equality is used. A singular source must give a determinant of 0 and a matrix of zeros, where a
// division by the determinant would give infinities or NaN.
TEST(FluidSurfaceMatricesTest, InverseOfTheKnownExamplesAndSingularSources) {
    struct Case {
        Matrix3 source;
        float determinant;
        Matrix3 inverse;
        const char* label;
    };
    const Case cases[] = {
        {Rows({2, 0, 0, 0, 4, 0, 1, 2, 1}), 8.0f, Rows({0.5f, 0, 0, 0, 0.25f, 0, -0.5f, -0.5f, 1}), "det 8"},
        {Rows({1, 2, 3, 0, 1, 4, 5, 6, 0}), 1.0f, Rows({-24, 18, 5, 20, -15, -4, -5, 4, 1}), "det 1"},
        {Rows({1, 2, 3, 1, 2, 3, 7, 8, 9}), 0.0f, Rows({0, 0, 0, 0, 0, 0, 0, 0, 0}), "two equal rows"},
        {Rows({0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0f, Rows({0, 0, 0, 0, 0, 0, 0, 0, 0}), "zeros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Matrix3 out;
        // A start value that no case expects, so a determinant that is never written cannot pass
        // for the 0 of a singular source.
        float det = -99.0f;
        out.Invert(&det, c.source);
        EXPECT_EQ(det, c.determinant);
        for (int i = 0; i < 9; ++i) {
            // Floating-point equality takes -0 and 0 as the same, so the sign of a zero does not
            // matter here.
            EXPECT_EQ(out.m[i], c.inverse.m[i]) << i;
            EXPECT_FALSE(std::isnan(out.m[i]));
        }
        Matrix3 inPlace = c.source;
        // Source and target are one object, so the inverse must not read an element it has already
        // overwritten. The null pointer also shows that the determinant is optional.
        inPlace.Invert(nullptr, inPlace);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(inPlace.m[i], out.m[i]) << "in place, element " << i;
    }
}

// The seed is fixed, so a failing matrix number points at the same matrix on the next run with the
// same numpy.
TEST(FluidSurfaceMatricesTest, ThousandRandomWellConditionedInversesMatchNumpy) {
    TempDir dir;
    // Diagonally dominant float32 sources, the inverse in double from numpy.
    const std::vector<float> values = Numpy(dir, "inverses",
                                            "rng = np.random.default_rng(95)\n"
                                            "for _ in range(1000):\n"
                                            "    m = rng.uniform(-1, 1, (3, 3)).astype(np.float32)\n"
                                            "    m += np.diag(rng.choice([-1, 1], 3) * rng.uniform(2, 5, 3)).astype(np.float32)\n"
                                            "    emit(m); emit(np.linalg.inv(m.astype(np.float64))); "
                                            "emit([np.linalg.det(m.astype(np.float64))])\n");
    // Nineteen numbers a matrix: nine of the source, nine of the inverse and the determinant at
    // index 18.
    ASSERT_EQ(values.size(), 19000u);
    for (int n = 0; n < 1000; ++n) {
        const float* row = &values[19 * n];
        Matrix3 source;
        std::copy(row, row + 9, source.m);
        Matrix3 out;
        float det = 0.0f;
        out.Invert(&det, source);
        // The determinant's tolerance scales with its size, as the diagonal entries alone can
        // multiply to more than a hundred. The inverse's elements are held to a fixed tolerance.
        EXPECT_NEAR(det, row[18], 1e-5f * std::fabs(row[18])) << "matrix " << n;
        for (int i = 0; i < 9; ++i)
            ASSERT_NEAR(out.m[i], row[9 + i], 1e-5f) << "matrix " << n << " element " << i;
        Matrix3 inPlace = source;
        inPlace.Invert(nullptr, inPlace);
        // No tolerance here: inverting in place has to take the same arithmetic path and give the
        // very same floats.
        for (int i = 0; i < 9; ++i)
            ASSERT_EQ(inPlace.m[i], out.m[i]) << "in place, matrix " << n;
    }
}

TEST(FluidSurfaceMatricesTest, FastNormalisationStaysWithinTwoTenthsOfAPercent) {
    const vec3 directions[] = {{1, 0, 0}, {0, -1, 0}, {0.6f, 0.8f, 0}, {1, 2, -3}, {-0.1f, 0.02f, 0.7f}};
    for (const vec3& d : directions) {
        // A step of 0.25 is exact in binary, so the loop lands on 12 and covers 97 lengths a
        // direction. The squares stay near 1e-24 to 1e25, inside the float range.
        for (double exponent = -12.0; exponent <= 12.0; exponent += 0.25) {
            const auto scale = static_cast<float>(std::pow(10.0, exponent));
            const vec3 v{d.x * scale, d.y * scale, d.z * scale};
            const vec3 n = FastNormalize(v);
            // Measured in double, so that rounding in the test is not charged to the function.
            const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
            ASSERT_NEAR(length, 1.0, 0.002) << "length 1e" << exponent;
            // The direction is kept.
            const double dot = (double(n.x) * v.x + double(n.y) * v.y + double(n.z) * v.z) /
                               std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
            // The dot product over the length of v is the length of n times the cosine between
            // them. It equals length only when the two are parallel, so the error in length
            // allowed above does not count here again.
            EXPECT_NEAR(dot, length, 1e-5);
        }
    }
    // A zero vector has no direction and must come back as zero, not as NaN.
    const vec3 zero = FastNormalize({0, 0, 0});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

// The alpha mode, the two detail operations and the four tint channels have values that differ
// within their group, so a mix-up between fields shows in the recorder.
SFluidMeshSettings Settings(std::int32_t nx, std::int32_t ny) {
    SFluidMeshSettings s;
    s.segmentsX = nx;
    s.segmentsY = ny;
    s.alphaMode = 2;
    s.sphereMap = "water/sphere.png";
    s.detailTexture = "water/detail.png";
    s.detailAlphaOp = 3;
    s.detailColorOp = 1;
    s.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    return s;
}

TEST(FluidSurfaceMeshTest, FourByThreeGridCountsWidthsAndDiagonals) {
    MeshRecorder surface;
    MeshRecorder grid;
    BuildFluidMesh(Settings(4, 3), surface, &grid);
    EXPECT_EQ(surface.shapeType, kGfxShapeTriangles);
    EXPECT_EQ(grid.shapeType, kGfxShapeLines);
    ASSERT_EQ(surface.positions.size(), 12u);
    EXPECT_EQ(surface.colors.size(), 12u);
    EXPECT_EQ(surface.texCoords.size(), 12u);
    ASSERT_EQ(surface.secondTexCoords.size(), 12u);
    EXPECT_EQ(surface.indices.size(), 12u * 3u) << "two triangles for each of the 3 x 2 cells";
    // Six cells of four edges with two indices each. An edge between neighbouring cells is listed
    // once for each of them.
    EXPECT_EQ(grid.indices.size(), 48u);
    EXPECT_EQ(grid.positions.size(), 12u);
    EXPECT_EQ(surface.updates, 0) << "always built anew";

    // Row 0 spans -0.5 to 0.25; row 2 is 1.2 times as wide; y grows by 1.1 / ny a row.
    EXPECT_FLOAT_EQ(surface.positions[0].x, -0.5f);
    // Columns are 1 / nx apart, so the last of four stands at -0.5 + 3 * 0.25 = 0.25 and the row
    // stops short of 0.5.
    EXPECT_FLOAT_EQ(surface.positions[3].x, 0.25f);
    EXPECT_FLOAT_EQ(surface.positions[8].x, -0.5f * 1.2f);
    EXPECT_FLOAT_EQ(surface.positions[11].x, 0.25f * 1.2f);
    EXPECT_FLOAT_EQ(surface.positions[11].x - surface.positions[8].x,
                    1.2f * (surface.positions[3].x - surface.positions[0].x));
    EXPECT_FLOAT_EQ(surface.positions[0].y, -0.5f);
    EXPECT_NEAR(surface.positions[4].y, -0.5f + 1.1f / 3.0f, 1e-6f);
    // Two steps of 1.1 / 3 put the last row at about 0.233, where even steps of 1 / 3 would put it
    // at about 0.167.
    EXPECT_NEAR(surface.positions[8].y, -0.5f + 2.2f / 3.0f, 1e-6f);
    // The detail texture spans the grid once; the first pair is (0, 0) everywhere.
    EXPECT_FLOAT_EQ(surface.secondTexCoords[11].x, 1.0f);
    // The divisors are nx - 1 and ny - 1, unlike those of the positions, so the last vertex
    // reaches 1. Vertex 5 is column 1 of row 1 and gets 1 / 3 and 1 / 2.
    EXPECT_FLOAT_EQ(surface.secondTexCoords[11].y, 1.0f);
    EXPECT_FLOAT_EQ(surface.secondTexCoords[5].x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(surface.secondTexCoords[5].y, 0.5f);
    for (const vec2& uv : surface.texCoords)
        EXPECT_EQ(uv.x + uv.y, 0.0f);
    EXPECT_FLOAT_EQ(surface.colors[7].b, 0.6f);
    // The editor grid is flat and green.
    EXPECT_FLOAT_EQ(grid.positions[11].x, 0.25f);
    // The editor grid has neither the 1.2 widening nor the 1.1 stretch: its row 2 lies at 2 / 3 -
    // 0.5, with the x of row 0.
    EXPECT_FLOAT_EQ(grid.positions[11].y, 2.0f / 3.0f - 0.5f);
    EXPECT_FLOAT_EQ(grid.colors[0].g, 1.0f);
    EXPECT_FLOAT_EQ(grid.colors[0].r, 0.0f);

    // Cell (0, 0) splits along 0 -> 5, cell (1, 0) along 2 -> 5, cell (0, 1) along 5 -> 8.
    const std::vector<std::uint16_t> firstCells(surface.indices.begin(), surface.indices.begin() + 12);
    // Vertices are numbered row * 4 + column, so cell (0, 0) has the corners 0, 1, 5, 4 and cell
    // (1, 0) has 1, 2, 6, 5. The diagonal turns from one cell to the next.
    EXPECT_EQ(firstCells, (std::vector<std::uint16_t>{0, 1, 5, 0, 5, 4, 1, 2, 5, 5, 2, 6}));
    // A row of three cells takes 18 indices, so the second row starts there. Its first cell splits
    // the way of cell (1, 0), not of the one above it, which makes the chessboard.
    const std::vector<std::uint16_t> rowTwo(surface.indices.begin() + 18, surface.indices.begin() + 24);
    EXPECT_EQ(rowTwo, (std::vector<std::uint16_t>{4, 5, 8, 8, 5, 9}));
    const std::vector<std::uint16_t> outline(grid.indices.begin(), grid.indices.begin() + 8);
    EXPECT_EQ(outline, (std::vector<std::uint16_t>{0, 1, 1, 5, 5, 4, 4, 0}));

    // Materials.
    EXPECT_EQ(surface.blendMode, 2);
    // The grid keeps mode 0 although the settings ask for 2: the alpha mode applies to the surface
    // only.
    EXPECT_EQ(grid.blendMode, 0);
    EXPECT_EQ(surface.image, "water/sphere.png");
    EXPECT_EQ(surface.secondImage, "water/detail.png");
    EXPECT_TRUE(surface.secondEnabled);
    EXPECT_EQ(surface.alphaOp, 3);
    EXPECT_EQ(surface.colorOp, 1);
}

// Indices are 16 bits wide, so a mesh can address 65536 vertices at most. A grid beyond that loses
// rows and keeps its columns.
TEST(FluidSurfaceMeshTest, DegenerateAndOversizedGridsNeverWrapTheirIndices) {
    struct Case {
        std::int32_t nx, ny;
        std::size_t vertices, indices;
        const char* label;
    };
    // The row limit is 65536 / nx rounded down: 256 columns leave 256 rows, 1000 leave 65 and
    // 65537 leave none. Triangles need two rows and two columns, so the single row of 65536 has
    // vertices but no indices.
    const Case cases[] = {
        {1, 5, 5, 0, "one column: no triangles"},
        {0, 0, 0, 0, "nothing"},
        {-3, 4, 0, 0, "negative columns count as 0"},
        {4, -2, 0, 0, "negative rows count as 0"},
        {256, 300, 256 * 256, 255 * 255 * 6, "rows lowered to fit 65536 vertices"},
        {65536, 2, 65536, 0, "one full row"},
        {65537, 1, 0, 0, "a row too long builds nothing"},
        {1000, 1000, 1000 * 65, 999 * 64 * 6, "a square too big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MeshRecorder surface;
        BuildFluidMesh(Settings(c.nx, c.ny), surface, nullptr);
        EXPECT_EQ(surface.positions.size(), c.vertices);
        ASSERT_EQ(surface.indices.size(), c.indices);
        for (const std::uint16_t index : surface.indices)
            ASSERT_LT(index, surface.positions.size());
    }
    // With one column nx - 1 is 0, and the horizontal step must not come from a division by it.
    MeshRecorder column;
    BuildFluidMesh(Settings(1, 3), column, nullptr);
    for (const vec2& uv : column.secondTexCoords)
        EXPECT_EQ(uv.x, 0.0f) << "1 / (nx - 1) taken as 0";
    // Both sizes go in by reference and are changed in place. 65536 / 300 is 218.45, so 218 rows
    // remain.
    std::int32_t nx = 300, ny = 300;
    ClampFluidMeshSize(nx, ny);
    EXPECT_EQ(nx, 300);
    EXPECT_EQ(ny, 218);
}

TEST(FluidSurfaceMeshTest, AnEmptyDetailTextureSwitchesDetailTexturingOff) {
    MeshRecorder surface;
    SFluidMeshSettings settings = Settings(3, 3);
    // Settings names a detail texture, so it has to be cleared before the build. The mesh must
    // then leave the second texture off and its name empty.
    settings.detailTexture.clear();
    BuildFluidMesh(settings, surface, nullptr);
    EXPECT_FALSE(surface.secondEnabled);
    EXPECT_EQ(surface.secondImage, "");
}

class FluidSurfaceRebuildTest : public HierarchyFixture {
protected:
    // Declared before the installation, which is constructed from it.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installation{renderer};
};

TEST_F(FluidSurfaceRebuildTest, OnlyAnEditorHierarchyGetsTheGridAndARebuildReplacesTheObjects) {
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "play");
        auto in = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(editor, false));
        made.push_back(in);
        const auto widget = DynamicCast<CHierarchyObject2D>(in->NewObject("Water", "CHierarchyObject2D", nullptr));
        ASSERT_TRUE(widget);
        SFluidMesh mesh;
        // The mesh starts empty here and is passed again below, because it carries the objects
        // that the second rebuild has to replace.
        RebuildFluidMesh(*widget, Settings(4, 3), mesh);
        ASSERT_TRUE(mesh.surface);
        EXPECT_TRUE(mesh.built);
        // The settings are the same in both rounds, so the grid depends on the hierarchy's editor
        // flag alone.
        EXPECT_EQ(mesh.grid != nullptr, editor);
        EXPECT_EQ(widget->GetGfxObjects().size(), editor ? 2u : 1u);
        const auto* built = dynamic_cast<RecordingGfxObject*>(mesh.surface.get());
        ASSERT_TRUE(built);
        EXPECT_EQ(built->positions.size(), 12u);
        if (editor) {
            const auto* grid = dynamic_cast<RecordingGfxObject*>(mesh.grid.get());
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->shapeType, kGfxShapeLines);
            EXPECT_EQ(grid->indices.size(), 48u);
        }
        // Holding the first surface keeps it alive, so its address cannot be reused and the
        // pointers compared below differ only if a new object was made.
        const std::shared_ptr<IGfxCustom2D> first = mesh.surface;
        RebuildFluidMesh(*widget, Settings(5, 5), mesh);
        EXPECT_NE(mesh.surface, first);
        // The same count as before: had the old objects stayed on the widget, it would have
        // doubled.
        EXPECT_EQ(widget->GetGfxObjects().size(), editor ? 2u : 1u) << "the old objects are gone";
        EXPECT_EQ(dynamic_cast<RecordingGfxObject*>(mesh.surface.get())->positions.size(), 25u);
    }
}

} // namespace
} // namespace Velto::Test
