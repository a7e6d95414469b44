// The Extras' lantern: three rings of 4, 6 and 8 steps from the seeded random start, turned
// by SDL clicks a step at a time and one by a mouse drag round the centre that snaps to the
// nearest step, until every lit window stands at the mark and the lantern finishes; saved and
// reloaded with the rings' states, compared with a golden frame, and skipped during a turn.
#include <gtest/gtest.h>

#include "minigames/framework/base_minigame.h"
#include "minigames/rotation/lantern_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tile at (544, 416) of the panel at (132, 60).
constexpr int kLanternTileX = 132 + 544 + 48, kLanternTileY = 60 + 416 + 36;
constexpr float kLanternX = 512.0f, kLanternY = 360.0f;
struct SRingSpot {
    const char* name;
    int states;
    int x, y;  // a point of the ring's band outside the smaller rings' boxes
};
constexpr SRingSpot kRings[] = {{"Ring 4", 4, 312, 360}, {"Ring 6", 6, 408, 420}, {"Ring 8", 8, 512, 410}};

std::string LanternText(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object ? object->FindProperty(field, "") : nullptr;
    return property ? property->GetText() : std::string("missing");
}

class LanternPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Lantern", kLanternTileX, kLanternTileY, "Scene.Lantern", 5); }
    std::shared_ptr<CLanternPart> Ring(int k) const {
        return Find<CLanternPart>(std::string("Scene.Lantern.") + kRings[k].name);
    }
    bool TurnDone(int k) {
        return FramesUntil([&] { return !Ring(k)->IsTurning(); }, 40);
    }
};

TEST_F(LanternPlayTest, ClicksAndADragBringEveryWindowToTheMarkAndTheLanternFinishes) {
    if (!Open())
        return;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Ring(k)) << kRings[k].name;
        const int state = Ring(k)->GetState();
        EXPECT_GE(state, 1) << "the random start leaves no ring solved";
        EXPECT_LT(state, kRings[k].states);
        EXPECT_NEAR(Ring(k)->GetRotation(), static_cast<float>(state) * 6.2831855f / kRings[k].states, 1e-4f);
    }
    // The middle ring dragged a step on about the centre, from the left of it upward.
    const auto middle = Ring(1);
    const int before = middle->GetState();
    const float r = 120.0f, drag = 1.2f * 6.2831855f / 6.0f;
    const auto at = [&](float a) {
        return std::pair{static_cast<int>(std::lround(kLanternX - r * std::cos(a))),
                         static_cast<int>(std::lround(kLanternY - r * std::sin(a)))};
    };
    Button(at(0.0f).first, at(0.0f).second, true);
    for (int step = 1; step <= 20; ++step)
        MoveTo(at(drag * step / 20.0f).first, at(drag * step / 20.0f).second);
    Button(at(drag).first, at(drag).second, false);
    EXPECT_EQ(middle->GetState(), (before + 1) % 6) << "the release snaps to the nearest step";
    Frames(40);
    EXPECT_NEAR(std::remainder(middle->GetRotation() - static_cast<float>(middle->GetState()) * 6.2831855f / 6.0f,
                               6.2831855f),
                0.0f, 1e-3f);

    for (int k = 0; k < 3; ++k) {
        const int clicks = (kRings[k].states - Ring(k)->GetState()) % kRings[k].states;
        for (int c = 0; c < clicks; ++c) {
            Click(kRings[k].x, kRings[k].y);
            ASSERT_TRUE(TurnDone(k)) << kRings[k].name;
        }
        EXPECT_EQ(Ring(k)->GetState(), 0) << kRings[k].name;
        EXPECT_NEAR(std::remainder(Ring(k)->GetRotation(), 6.2831855f), 0.0f, 1e-3f) << kRings[k].name;
    }
    EXPECT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    Frames(2);
    ExpectFrame("lantern_solved");
    // From the picture script: the lantern's disc and each ring's band.
    ExpectColour(PixelAt(512, 108), 0x3B2F4A);
    ExpectColour(PixelAt(kRings[0].x, kRings[0].y), 0x7B2D26);
    ExpectColour(PixelAt(kRings[1].x, kRings[1].y), 0x1D6F6A);
    ExpectColour(PixelAt(kRings[2].x, kRings[2].y), 0x4C3A6B);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(LanternText(Minigame(), "Finished"), "1");
    EXPECT_EQ(LanternText(Minigame(), "Is loaded"), "1");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(LanternText(Ring(k), "Current position"), "0") << kRings[k].name;
    EXPECT_TRUE(Log().empty());
}

TEST_F(LanternPlayTest, ASkipDuringAClickTurnEndsItAndTurnsEveryRingOnToTheMark) {
    if (!Open())
        return;
    ASSERT_TRUE(Ring(0) && Ring(1) && Ring(2));
    Frames(kSkipWaitFrames);
    Click(kRings[0].x, kRings[0].y);
    Frames(2);
    ASSERT_TRUE(Ring(0)->IsTurning());
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(Minigame()->IsFinished());
    EXPECT_TRUE(FramesUntil([&] { return !Ring(0)->IsTurning() && !Ring(1)->IsTurning() && !Ring(2)->IsTurning(); },
                            120));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Ring(k)->GetState(), 0) << kRings[k].name;
        EXPECT_NEAR(std::remainder(Ring(k)->GetRotation(), 6.2831855f), 0.0f, 1e-3f) << kRings[k].name;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
