/*
 * Checks a rendered frame against the mahjong board by sampling each tile in play at points of its
 * own face picture. The solver supplies a piece's cell and whether it is free; the cell fixes
 * where the picture should lie and the freedom fixes its tint. Only flat, opaque points that are
 * on the screen and clear of other tiles are compared, so edges and overlaps do not count as
 * errors.
 */
#include "support/mahjong_frames.h"

#include <array>
#include <cstdlib>
#include <map>

namespace Velto::Test {
namespace {

constexpr int kTileWidth = 60;
constexpr int kTileHeight = 80;
// Every third texel across and down is looked at.
constexpr int kStep = 3;
// A free tile has nothing on it: most of its face shows.
constexpr int kFreeTilePoints = 100;
constexpr int kTolerance = 8;

// Texels take four bytes each: in a picture 60 wide, (1, 2) starts at byte (2 * 60 + 1) * 4 = 484.
// The range is not checked, so callers must keep x and y inside the picture.
const std::uint8_t* At(const SFrame& picture, int x, int y) {
    return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

// Decodes a picture on first use and keeps it for later calls. Map entries do not move, so a
// returned reference stays valid while other faces are added.
const SFrame& Face(const std::string& name) {
    static std::map<std::string, SFrame> pictures;
    SFrame& picture = pictures[name];
    if (picture.rgba.empty())
        picture.rgba =
            DecodePng(VELTO_DEMO_DIR "/Game/pictures/puzzles/mahjong/" + name, picture.width, picture.height);
    return picture;
}

// An opaque texel whose eight neighbours have its colour: a pixel off by one still shows it.
bool Even(const SFrame& picture, int x, int y) {
    const std::uint8_t* middle = At(picture, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint8_t* near = At(picture, x + dx, y + dy);
            if (near[3] != 255 || std::abs(near[0] - middle[0]) + std::abs(near[1] - middle[1]) +
                                          std::abs(near[2] - middle[2]) > 6)
                return false;
        }
    return true;
}

} // namespace

std::vector<std::string> MisdrawnDemoTiles(const SFrame& frame, const Solver& board, std::uint64_t inPlay) {
    std::vector<std::string> misdrawn;
    const int count = static_cast<int>(board.faces.size());
    for (int piece = 0; piece < count; ++piece) {
        if (!Solver::Has(inPlay, piece))
            continue;
        const auto [layer, column, row] = board.where[static_cast<std::size_t>(piece)];
        const std::string& face = board.faces[static_cast<std::size_t>(piece)];
        const std::string name = face + " at " + std::to_string(layer) + "," + std::to_string(column) + "," +
                                 std::to_string(row);
        const SFrame& picture = Face(face);
        // The sampling below indexes the picture by the constant tile size, so a picture of
        // another size must be left before any texel is read.
        if (picture.width != kTileWidth || picture.height != kTileHeight) {
            misdrawn.push_back(name + ": no picture of 60 x 80");
            continue;
        }
        const bool free = board.Free(inPlay, piece);
        const std::array<float, 3> tint = free ? std::array<float, 3>{1.0f, 1.0f, 1.0f}
                                               : std::array<float, 3>{1.0f, 0.9f, 0.9f};
        const int left = DemoTileX(layer, column) - kTileWidth / 2;
        const int top = DemoTileY(layer, row) - kTileHeight / 2;
        int checked = 0;
        int wrong = 0;
        // Starting at 1 and ending before the last texel leaves Even all eight neighbours. That
        // gives 20 columns by 26 rows, at most 520 points.
        for (int y = 1; y < kTileHeight - 1; y += kStep)
            for (int x = 1; x < kTileWidth - 1; x += kStep) {
                const int screenX = left + x;
                const int screenY = top + y;
                // Another tile of this layer or above may lie over the point (a pixel's margin
                // for its edge); the layers below are drawn before this one.
                bool covered = false;
                // Neighbours in a row stand 55 apart but are 60 wide. On layer 0, column 0 is
                // centred at 430 and column 1 at 485, whose reach of 31 starts at 454, so texels
                // from x = 54 on are left out.
                for (int other = 0; other < count && !covered; ++other) {
                    if (other == piece || !Solver::Has(inPlay, other))
                        continue;
                    const auto [otherLayer, otherColumn, otherRow] = board.where[static_cast<std::size_t>(other)];
                    covered = otherLayer >= layer &&
                              std::abs(screenX - DemoTileX(otherLayer, otherColumn)) <= kTileWidth / 2 + 1 &&
                              std::abs(screenY - DemoTileY(otherLayer, otherRow)) <= kTileHeight / 2 + 1;
                }
                if (covered || !Even(picture, x, y) || screenX < 0 || screenY < 0 || screenX >= frame.width ||
                    screenY >= frame.height)
                    continue;
                ++checked;
                const std::uint8_t* texel = At(picture, x, y);
                const std::uint8_t* shown = At(frame, screenX, screenY);
                for (int channel = 0; channel < 3; ++channel) {
                    // A texel of 200 must show as 200 on a free tile but as 180 in green and blue
                    // on one that is not, a gap well over the tolerance.
                    const float expected = static_cast<float>(texel[channel]) * tint[channel];
                    if (std::abs(static_cast<float>(shown[channel]) - expected) > kTolerance) {
                        ++wrong;
                        break;
                    }
                }
            }
        const std::string state = free ? ", free" : ", not free";
        // A tile that is not free may be wholly covered and passes with no points checked.
        if (wrong > 0)
            misdrawn.push_back(name + ": " + std::to_string(wrong) + " of " + std::to_string(checked) +
                               " points differ" + state);
        else if (free && checked < kFreeTilePoints)
            misdrawn.push_back(name + ": only " + std::to_string(checked) + " points to check" + state);
    }
    return misdrawn;
}

} // namespace Velto::Test
