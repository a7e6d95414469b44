// The cloth's points tables over arbitrary text, and the vertex image's rows over the points
// they give: each record's position (and a size from the first two) goes through the row
// building, its validation, the texture coordinates and a move.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/effects/cloth.h"
#include "game/effects/vertex_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Velto::CCloth2D cloth;
    cloth.ParsePointsDescription(text);
    const auto& records = cloth.GetPointRecords();
    if (records.empty() || records.size() > 2000)
        return 0;
    float width = std::fabs(records[0][0]);
    float height = std::fabs(records[0][1]);
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
        width = height = 100.0f;
    std::vector<Velto::vec2> points;
    std::vector<Velto::vec2> moved;
    for (const auto& record : records) {
        points.push_back({record[0], record[1]});
        moved.push_back({record[0] + 1.0f, record[1] - 1.0f});
    }
    Velto::CVertexImage image(nullptr);
    image.SetPoints(points, width, height);
    if (image.Validate()) {
        image.ComputeUVs(width, height);
        image.ApplyPositions(moved);
        image.WriteMesh(false);
    }
    return 0;
}
