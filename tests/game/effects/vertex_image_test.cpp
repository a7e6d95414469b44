// The vertex image: rows through control points, the fillers that complete them, the
// validation of unequal rows, the mesh of four vertices a cell and the moves in place.
#include "game/effects/vertex_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/gfx_doubles.h"

namespace Velto::Test {
namespace {

using Points = std::vector<vec2>;

struct SRowShape {
    // Per row: its y and its vertices' x.
    float y;
    std::vector<float> xs;
};

// Reduces the built rows to plain numbers for comparison. The y is that of the row's first vertex
// alone, so a row joined from y 100 and 105 shows as 100; an empty row shows as 0.
std::vector<SRowShape> Shape(const CVertexImage& image) {
    std::vector<SRowShape> rows;
    for (const auto& row : image.GetRows()) {
        SRowShape shape{row.empty() ? 0.0f : row.front().y, {}};
        for (const SVertexImageVertex& vertex : row)
            shape.xs.push_back(vertex.x);
        rows.push_back(shape);
    }
    return rows;
}

class VertexImageTest : public ::testing::Test {
protected:
    // Must stay declared before the image, which is initialised from it. The fixture keeps its own
    // pointer so that tests can read what the image recorded.
    std::shared_ptr<RecordingGfxObject> shape = std::make_shared<RecordingGfxObject>("animated custom");
    CVertexImage image{shape};
};

TEST_F(VertexImageTest, NearCoordinatesAndRowOrder) {
    const struct {
        float a, b, limit;
        bool near;
    } cases[] = {
        {5.0f, 5.0f, 100.0f, true},    {0.0f, 0.0f, 100.0f, true},  {0.0f, 5.0f, 100.0f, false},
        {100.0f, 95.0f, 100.0f, false}, {50.0f, 59.9f, 100.0f, true}, {50.0f, 60.0f, 100.0f, false},
    };
    // Inside the range, two values are near when they differ by less than 10: 50 and 59.9 are, 50
    // and 60 are not. The edges 0 and the limit are near only to themselves, so 0 and 5 or 100 and
    // 95 stay apart.
    for (const auto& c : cases)
        EXPECT_EQ(CVertexImage::IsNear(c.a, c.b, c.limit), c.near) << c.a << " " << c.b;
    // 52 and 50 are near, so x decides and 10 comes before 20 although its y is larger. In the
    // next check 30 and 50 are not near, so y decides although x 90 is larger than 10.
    EXPECT_TRUE(CVertexImage::RowLess({10.0f, 52.0f}, {20.0f, 50.0f}, 100.0f)) << "one row: by x";
    EXPECT_TRUE(CVertexImage::RowLess({90.0f, 30.0f}, {10.0f, 50.0f}, 100.0f)) << "rows: by y";
}

TEST_F(VertexImageTest, SetPointsBuildsTheRowsOfEachCase) {
    // Missing edge rows are added at y 0 and at the height: points at 100 and 105 with a height of
    // 200 give rows at 0, 100 and 200. A failed build must leave no rows.
    const struct {
        const char* name;
        Points points;
        float w, h;
        bool valid;
        std::vector<SRowShape> rows;
    } cases[] = {
        {"a regular 2 x 1 grid", {{0, 0}, {50, 0}, {100, 0}, {0, 80}, {50, 80}, {100, 80}}, 100, 80, true,
         {{0, {0, 50, 100}}, {80, {0, 50, 100}}}},
        {"two top corners: a filler and the added corner", {{0, 0}, {100, 0}}, 100, 80, true,
         {{0, {0, 100}}, {80, {0, 100}}}},
        {"100 and 105 join below a limit above 105", {{0, 100}, {100, 105}}, 100, 200, true,
         {{0, {0, 100}}, {100, {0, 100}}, {200, {0, 100}}}},
        {"0 and 5 stay two rows", {{0, 5}, {100, 5}}, 100, 80, true,
         {{0, {0, 100}}, {5, {0, 100}}, {80, {0, 100}}}},
        {"columns closer than 10 cannot complete the rows", {{20, 50}, {24, 50}, {22, 80}}, 100, 100, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = std::make_shared<RecordingGfxObject>("animated custom");
        CVertexImage one(recorder);
        EXPECT_EQ(one.Build(c.points, c.w, c.h), c.valid);
        const auto rows = Shape(one);
        // Stops the test on a wrong row count, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].y, c.rows[r].y) << r;
            EXPECT_EQ(rows[r].xs, c.rows[r].xs) << r;
        }
        EXPECT_EQ(one.GetShape() != nullptr, c.valid) << "a failed validation lets the shape go";
    }
}

TEST_F(VertexImageTest, ARegularGridHasNoFillersAndFourVerticesACell) {
    // 4 x 3 cells over 200 x 90.
    Points grid;
    for (int i = 0; i <= 3; ++i)
        for (int c = 0; c <= 4; ++c)
            grid.push_back({50.0f * static_cast<float>(c), 30.0f * static_cast<float>(i)});
    ASSERT_TRUE(image.Build(grid, 200.0f, 90.0f));
    ASSERT_EQ(image.GetRows().size(), 4u);
    for (const auto& row : image.GetRows()) {
        ASSERT_EQ(row.size(), 5u);
        for (const SVertexImageVertex& vertex : row) {
            EXPECT_NE(vertex.index, CVertexImage::kFiller);
            // Texture coordinates are the position divided by the size, so x 50 of 200 gives u
            // 0.25.
            EXPECT_EQ(vertex.u, vertex.x / 200.0f);
            EXPECT_EQ(vertex.v, vertex.y / 90.0f);
        }
    }
    EXPECT_EQ(shape->builds, 1);
    EXPECT_EQ(shape->shapeType, 1) << "triangles";
    // Cells do not share vertices: four for each of the 4 x 3 cells makes 48, where the grid
    // itself has only 20 points.
    EXPECT_EQ(shape->positions.size(), 4u * 4u * 3u);
    EXPECT_EQ(shape->texCoords.size(), shape->positions.size());
    ASSERT_EQ(shape->quads.size(), 12u);
    // The second cell starts at vertex 4 because the first one used 0 to 3.
    EXPECT_EQ(shape->quads[1], (std::array<std::uint16_t, 4>{4, 5, 6, 7}));
    // The first cell: (0, 0), (50, 0), (50, 30), (0, 30).
    EXPECT_EQ(shape->positions[1].x, 50.0f);
    EXPECT_EQ(shape->positions[2].y, 30.0f);
    EXPECT_EQ(shape->positions[3].x, 0.0f);
}

TEST_F(VertexImageTest, MovingTheControlPointsBendsTheMeshInPlace) {
    // Only the top edge is made of control points: the bottom is a filler and the corner.
    ASSERT_TRUE(image.Build({{0.0f, 0.0f}, {100.0f, 0.0f}}, 100.0f, 80.0f));
    ASSERT_EQ(image.GetRows().size(), 2u);
    EXPECT_EQ(image.GetRows()[1][0].index, CVertexImage::kFiller);
    // The two points have indexes 0 and 1, so the corner at (100, 80) gets 2. A list of two
    // positions therefore never reaches it, and the filler at (0, 80) has no position to take
    // either.
    EXPECT_EQ(image.GetRows()[1][1].index, 2u) << "the added corner counts past the points";
    ASSERT_TRUE(image.ApplyPositions({{5.0f, 3.0f}, {96.0f, -2.0f}}));
    // The move must go through as a shape update; a second build would raise this count to 2.
    EXPECT_EQ(shape->builds, 1);
    EXPECT_EQ(shape->shapeUpdates, 1);
    ASSERT_EQ(shape->positions.size(), 4u);
    EXPECT_EQ(shape->positions[0].x, 5.0f);
    EXPECT_EQ(shape->positions[1].y, -2.0f);
    EXPECT_EQ(shape->positions[2].x, 100.0f) << "the bottom stays";
    EXPECT_EQ(shape->positions[3].y, 80.0f);
    // The vertex now lies at x 96, but u stays 1 from the build instead of becoming 0.96. That is
    // what bends the picture along with the mesh.
    EXPECT_EQ(shape->texCoords[1].x, 1.0f) << "the texture stays pinned";
    // Fewer positions than points: the others stay where they are.
    ASSERT_TRUE(image.ApplyPositions({{7.0f, 1.0f}}));
    EXPECT_EQ(shape->positions[0].x, 7.0f);
    // The point left out keeps 96 from the previous move and does not fall back to the 100 it was
    // built with.
    EXPECT_EQ(shape->positions[1].x, 96.0f);
    EXPECT_EQ(shape->outOfMode, 0);
}

TEST_F(VertexImageTest, ChainedRowsAndBadPointsGiveADeterministicMesh) {
    // y at 0, 7, 14, 21: every neighbour is near the next, so no order by rows exists.
    const Points chained = {{20.0f, 7.0f}, {60.0f, 14.0f}, {50.0f, 21.0f}, {80.0f, 7.0f}, {40.0f, 14.0f}};
    ASSERT_TRUE(image.Build(chained, 100.0f, 40.0f));
    const auto first = Shape(image);
    // One row from 7 to 21 (split only where consecutive y differ by 10 or more), between
    // the two corner rows.
    ASSERT_EQ(first.size(), 3u);
    // The five points are ordered by x across the whole joined row, with a vertex added at each
    // side, 0 and 100.
    EXPECT_EQ(first[1].xs, (std::vector<float>{0, 20, 40, 50, 60, 80, 100}));
    // The same points in reverse must give the same rows, so the mesh may not depend on the order
    // of the input.
    Points reversed(chained.rbegin(), chained.rend());
    CVertexImage again(std::make_shared<RecordingGfxObject>("animated custom"));
    ASSERT_TRUE(again.Build(reversed, 100.0f, 40.0f));
    const auto second = Shape(again);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t r = 0; r < first.size(); ++r)
        EXPECT_EQ(second[r].xs, first[r].xs);
    // Points that are not numbers take no part; the missing shape or points build nothing.
    CVertexImage odd(std::make_shared<RecordingGfxObject>("animated custom"));
    // Only (100, 0) is usable here, and the build still succeeds because the rest of the rows is
    // filled in around it.
    EXPECT_TRUE(odd.Build({{NAN, 5.0f}, {50.0f, INFINITY}, {100.0f, 0.0f}}, 100.0f, 40.0f));
    for (const auto& row : odd.GetRows())
        for (const SVertexImageVertex& vertex : row)
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    // Without a shape both building and moving report false instead of failing on the null
    // pointer.
    CVertexImage none(nullptr);
    EXPECT_FALSE(none.Build({{1.0f, 1.0f}}, 10.0f, 10.0f));
    EXPECT_FALSE(none.ApplyPositions({}));
    // An empty list is refused even by an image that has already been built successfully.
    EXPECT_FALSE(image.Build({}, 100.0f, 40.0f));
}

} // namespace
} // namespace Velto::Test
