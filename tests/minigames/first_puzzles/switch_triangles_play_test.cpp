// The Extras' switch-triangles puzzle played by SDL input: the tile opens the shuffled board,
// the test reads which slot each piece stands in and which it belongs to, and sorts them home
// with clicks just inside a piece by the edge it shares with the next slot on its way. The
// solved board finishes, keeps its places over a save, and shows the whole landscape. The
// reset button shuffles again; the HUD's skip lays the board out solved.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "core/random.h"
#include "minigames/first_puzzles/switch_triangles_minigame.h"
#include "minigames/first_puzzles/switch_triangles_piece.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

namespace Velto::Test {
namespace {

// The second tile of the Extras' page: the page at (132, 60), the tile at (160, 32), 96 x 72.
constexpr int kTileX = 132 + 160 + 48, kTileY = 60 + 32 + 36;
constexpr int kResetX = 928, kResetY = 704;
// The board's top-left corner on the screen, and its slots: two rows of four triangles of
// side 120, the first upward, then alternating; centres as board-local points.
constexpr float kBoardX = 362.0f, kBoardY = 242.0f;
const float kRow = 120.0f * std::sqrt(3.0f) / 2.0f;
constexpr int kSlots = 8;

vec2 SlotCentre(int slot) {
    const int row = slot / 4;
    const int column = slot % 4;
    const bool up = (row + column) % 2 == 0;
    return {kBoardX + 60.0f + 60.0f * static_cast<float>(column),
            kBoardY + kRow * static_cast<float>(row) + (up ? 2.0f * kRow / 3.0f : kRow / 3.0f)};
}

float SlotDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

int SlotAt(const vec2& point) {
    int best = -1;
    float nearest = 1e9f;
    for (int slot = 0; slot < kSlots; ++slot)
        if (const float d = SlotDistance(point, SlotCentre(slot)); d < nearest) {
            nearest = d;
            best = slot;
        }
    return nearest < 5.0f ? best : -1;
}

bool SlotsAdjacent(int a, int b) { return std::fabs(SlotDistance(SlotCentre(a), SlotCentre(b)) - 120.0f / std::sqrt(3.0f)) < 1.0f; }

class SwitchTrianglesPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SwitchTriangles", kTileX, kTileY, "Scene.Triangles"); }
    std::shared_ptr<CSwitchTrianglesMinigame> Board() const { return DynamicCast<CSwitchTrianglesMinigame>(Minigame()); }

    // Each piece's current slot and home slot, by name.
    struct SPlace {
        int now = -1;
        int home = -1;
    };
    std::map<std::string, SPlace> Places() const {
        std::map<std::string, SPlace> places;
        const auto board = Board();
        // By path: a finished board loaded from a save collects no piece list.
        for (const char* name : {"00", "01", "02", "03", "10", "11", "12", "13"}) {
            const auto piece = Find<CSwitchTrianglesPiece>(std::string("Scene.Triangles.Piece ") + name);
            if (!piece)
                continue;
            places[piece->GetName()] = {SlotAt(piece->GetPositionAbsolute()),
                                        SlotAt(board->LocalToWorld(piece->GetSavedPosition(), false))};
        }
        return places;
    }
    // A click inside the piece of slot a, by the edge it shares with slot b; then the switch plays out.
    void SwitchSlots(int a, int b) {
        const vec2 ca = SlotCentre(a);
        const vec2 cb = SlotCentre(b);
        const vec2 mid{(ca.x + cb.x) / 2.0f, (ca.y + cb.y) / 2.0f};
        const vec2 at{mid.x + (ca.x - mid.x) * 0.35f, mid.y + (ca.y - mid.y) * 0.35f};
        Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        const auto board = Board();
        EXPECT_TRUE(FramesUntil([&] { return !board->IsSwitching(); }, 60)) << a << " to " << b;
        Frames(2);
        ++switches_;
    }
    // Slot by slot, in an order that keeps the slots left connected, each home piece walks
    // there through the slots not yet settled.
    void SolveByClicks() {
        const int order[kSlots] = {0, 4, 1, 5, 2, 6, 3, 7};
        bool settled[kSlots] = {};
        for (const int target : order) {
            int from = -1;
            for (const auto& [name, place] : Places())
                if (place.home == target)
                    from = place.now;
            ASSERT_GE(from, 0) << "no piece belongs in slot " << target;
            // The shortest way through unsettled slots.
            std::map<int, int> previous{{from, from}};
            std::deque<int> queue{from};
            while (!queue.empty() && previous.count(target) == 0) {
                const int slot = queue.front();
                queue.pop_front();
                for (int next = 0; next < kSlots; ++next)
                    if (!settled[next] && previous.count(next) == 0 && SlotsAdjacent(slot, next)) {
                        previous[next] = slot;
                        queue.push_back(next);
                    }
            }
            ASSERT_EQ(previous.count(target), 1u) << "slot " << target << " out of reach";
            std::vector<int> path;
            for (int slot = target; slot != from; slot = previous[slot])
                path.insert(path.begin(), slot);
            int at = from;
            for (const int next : path) {
                SwitchSlots(at, next);
                at = next;
            }
            settled[target] = true;
        }
    }
    void ExpectSymmetricNeighbours() const {
        for (const auto& piece : Board()->GetPieces())
            for (const auto& neighbour : piece->GetNeighbours()) {
                const auto back = neighbour->GetNeighbours();
                EXPECT_NE(std::find(back.begin(), back.end(), piece), back.end())
                    << neighbour->GetName() << " lacks " << piece->GetName();
            }
    }
    int InPlace() const {
        int count = 0;
        for (const auto& [name, place] : Places())
            count += place.now == place.home ? 1 : 0;
        return count;
    }
    int switches_ = 0;
};

TEST_F(SwitchTrianglesPlayTest, ClicksSortThePiecesHomeAndTheSolvedBoardIsSaved) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    ASSERT_EQ(board->GetPieces().size(), 8u);
    EXPECT_LT(InPlace(), 8) << "the first start shuffled the board";
    for (const auto& [name, place] : Places()) {
        EXPECT_GE(place.now, 0) << name << " stands in a slot";
        EXPECT_GE(place.home, 0) << name << " has a slot of its own";
    }
    ExpectSymmetricNeighbours();

    SolveByClicks();
    EXPECT_GT(switches_, 0);
    EXPECT_EQ(InPlace(), 8);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    ExpectFrame("switch_triangles_solved");
    // The landscape's sun, worked out apart from the renderer: "#FFE9A8" at (226, 58) of the picture.
    const std::array<int, 3> sun = PixelAt(static_cast<int>(kBoardX) + 226, static_cast<int>(kBoardY) + 58);
    EXPECT_NEAR(sun[0], 0xFF, 4);
    EXPECT_NEAR(sun[1], 0xE9, 4);
    EXPECT_NEAR(sun[2], 0xA8, 4);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->IsFirstTimeInitialized());
    EXPECT_EQ(Places().size(), 8u);
    EXPECT_EQ(InPlace(), 8) << "the saved places";
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("switch_triangles_solved");
}

TEST_F(SwitchTrianglesPlayTest, TheResetButtonShufflesAgainFromTheGeneratorsNextDraws) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto first = Places();
    int a = first.begin()->second.now;
    int b = -1;
    for (int slot = 0; slot < kSlots && b < 0; ++slot)
        if (SlotsAdjacent(a, slot))
            b = slot;
    int c = -1;
    for (int slot = 0; slot < kSlots && c < 0; ++slot)
        if (slot != a && SlotsAdjacent(b, slot))
            c = slot;
    ASSERT_GE(c, 0);
    SwitchSlots(a, b);
    SwitchSlots(b, c);
    EXPECT_FALSE(board->IsFinished());
    // Two resets from the same seed give the same arrangement.
    std::map<std::string, SPlace> shuffled[2];
    for (auto& arrangement : shuffled) {
        EngineSeedRand(kSeed);
        Reset(kResetX, kResetY);
        arrangement = Places();
        ExpectSymmetricNeighbours();
        EXPECT_FALSE(board->IsFinished());
    }
    for (const auto& [name, place] : shuffled[0]) {
        EXPECT_EQ(place.now, shuffled[1][name].now) << name;
        EXPECT_EQ(place.home, first.at(name).home) << name << " keeps its home";
    }
    EXPECT_LT(InPlace(), 8);
}

TEST_F(SwitchTrianglesPlayTest, TheHudsSkipLaysTheBoardOutSolved) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(InPlace(), 8);
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
