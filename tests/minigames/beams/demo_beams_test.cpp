// The Extras' light beams played by SDL input, from the fourth Puzzles page: the order of
// clicks is worked out from each mirror's rotation (left turns forwards by an eighth, right
// back), a half-solved board survives a save and reload with its beams traced again, the last
// turn finishes it, and the solved board comes back from its save with the same beams; a skip
// finishes with the beams as they are, and "Start over" gets the framework's answer.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_bounding_box.h"
#include "minigames/beams/beams_element.h"
#include "minigames/beams/beams_minigame.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth page's tile at (288, 288).
constexpr int kBeamsTileX = 132 + 288 + 48, kBeamsTileY = 60 + 288 + 36;
constexpr float kEighth = 0.7853982f;
// The frame's corner on the screen, from the map.
constexpr int kFrameX = 192, kFrameY = 144;

// The comments the minigame asks the live "Minor" comment to show.
class BeamsComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class BeamsComments final : public ICommentService {
public:
    BeamsComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~BeamsComments() override { SetCommentService(previous_); }
    BeamsComments(const BeamsComments&) = delete;
    BeamsComments& operator=(const BeamsComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<BeamsComment> comment = std::make_shared<BeamsComment>();

private:
    ICommentService* previous_;
};

// What a segment shows: where it starts, how it is turned and how long it is, rounded.
using SegmentLook = std::array<long, 4>;

class BeamsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Beams", kBeamsTileX, kBeamsTileY, "Scene.Beams", 4); }
    std::shared_ptr<CBeamsMinigame> Board() const { return DynamicCast<CBeamsMinigame>(Minigame()); }
    std::shared_ptr<CBeamsMGBoundingBox> Box() const { return Find<CBeamsMGBoundingBox>("Scene.Frame"); }
    std::shared_ptr<CBeamsMGMirror> Mirror(char name) const {
        return Find<CBeamsMGMirror>(std::string("Scene.Frame.Mirror ") + name);
    }
    std::shared_ptr<CBeamsMGTarget> Ring(const char* name) const {
        return Find<CBeamsMGTarget>(std::string("Scene.Frame.") + name + " ring");
    }
    // The turn that leaves a mirror at the angle (a plank looks the same half a turn on):
    // +1 per left click, -1 per right click, the fewer clicks the better.
    static int TurnsTo(const std::shared_ptr<CBeamsMGMirror>& mirror, float angle) {
        const int eighths = static_cast<int>(std::lround((angle - mirror->GetRotation()) / kEighth));
        const int forward = ((eighths % 4) + 4) % 4;
        return forward == 3 ? -1 : forward;
    }
    static std::array<int, 2> At(const std::shared_ptr<CHierarchyObject2D>& object) {
        const vec2 p = object->GetPositionAbsolute();
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    void Turn(const std::shared_ptr<CBeamsMGMirror>& mirror, int turns) {
        const std::array<int, 2> at = At(mirror);
        for (int n = 0; n < std::abs(turns); ++n) {
            if (turns > 0)
                Click(at[0], at[1]);
            else
                RightClick(at[0], at[1]);
            Frames(2);
        }
    }
    // The shown segments under "Beam Root", in child order.
    std::vector<SegmentLook> Segments() const {
        std::vector<SegmentLook> looks;
        const auto root = Box() ? Box()->FindChild("Beam Root") : nullptr;
        if (!root)
            return looks;
        for (CHierarchyObject* child : root->GetChildren()) {
            const auto beam = DynamicCast<CBeamsMGBeam>(child->GetSelf());
            if (beam && beam->IsVisible()) {
                const vec2 p = beam->GetPositionAbsolute();
                looks.push_back({std::lround(p.x), std::lround(p.y), std::lround(beam->GetRotation() * 1000.0f),
                                 std::lround(beam->GetWidth())});
            }
        }
        return looks;
    }
    std::size_t Roots() const {
        std::size_t roots = 0;
        for (CHierarchyObject* child : Box()->GetChildren())
            roots += child->GetName().rfind("Beam Root", 0) == 0 ? 1 : 0;
        return roots;
    }
};

TEST_F(BeamsPlayTest, MirrorsTurnedByClicksSendBothBeamsIntoTheirRingsAndTheSaveKeepsThem) {
    if (!Open())
        return;
    ASSERT_TRUE(Board() && Box());
    EXPECT_EQ(Box()->GetElements().size(), 7u);
    const auto red = Ring("Red");
    const auto blue = Ring("Blue");
    ASSERT_TRUE(red && blue && Mirror('A') && Mirror('B') && Mirror('C'));
    // Unturned, each plank sends its lamp's beam straight back.
    EXPECT_EQ(Segments().size(), 4u);
    EXPECT_FALSE(red->IsSatisfied());
    EXPECT_FALSE(blue->IsSatisfied());
    // Worked out from the map: plank A's centre at the frame's (300, 100).
    EXPECT_EQ(At(Mirror('A')), (std::array<int, 2>{kFrameX + 300, kFrameY + 100}));

    // A at an eighth sends red down; B and C at minus an eighth send blue up and east.
    const int turnsA = TurnsTo(Mirror('A'), kEighth);
    const int turnsB = TurnsTo(Mirror('B'), -kEighth);
    const int turnsC = TurnsTo(Mirror('C'), -kEighth);
    EXPECT_EQ(turnsA, 1);
    EXPECT_EQ(turnsB, -1);
    EXPECT_EQ(turnsC, -1);
    Turn(Mirror('A'), turnsA);
    EXPECT_FLOAT_EQ(Mirror('A')->GetRotation(), kEighth);
    EXPECT_TRUE(red->IsSatisfied());
    EXPECT_FALSE(Board()->IsFinished());
    Turn(Mirror('B'), turnsB);
    EXPECT_FLOAT_EQ(Mirror('B')->GetRotation(), -kEighth);
    EXPECT_FALSE(Board()->IsFinished());
    const std::vector<SegmentLook> halfway = Segments();

    // Saved half-solved: the board comes back running, its beams traced again along the same
    // paths under the one root.
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board() && Box());
    EXPECT_FALSE(Board()->IsFinished());
    EXPECT_FLOAT_EQ(Mirror('A')->GetRotation(), kEighth);
    EXPECT_FLOAT_EQ(Mirror('B')->GetRotation(), -kEighth);
    EXPECT_EQ(Roots(), 1u);
    EXPECT_EQ(Segments(), halfway);
    EXPECT_TRUE(Ring("Red")->IsSatisfied()) << "the red ring knows its beam again";

    Turn(Mirror('C'), TurnsTo(Mirror('C'), -kEighth));
    EXPECT_TRUE(Ring("Blue")->IsSatisfied());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    const std::vector<SegmentLook> solved = Segments();
    // Red: lamp to A, A down into its ring; blue: lamp to B, B up to C, C into its ring.
    EXPECT_EQ(solved.size(), 5u);
    Frames(30);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("beams_solved");
    // Worked out apart from the renderer, from the map's planks (80 x 10 about their centres):
    // A's bottom edge meets the red row y = 100 at x = 300 - 10 sin(pi/4), about 292.9, and the
    // white texture tinted (1, 0, 0) runs down from there into the ring.
    ExpectColour(PixelAt(kFrameX + 293, kFrameY + 250), 0xFF0000, 8);
    // Blue rises from B at x = 460 - 10 sin(pi/4), about 452.9, and meets C's bottom edge, the
    // line of slope -1 through (463.5, 103.5), at y = 103.5 + (463.5 - 452.9), about 114.1.
    ExpectColour(PixelAt(kFrameX + 510, kFrameY + 114), 0x0000FF, 8);
    // And the frame's own face beside the beams.
    ExpectColour(PixelAt(kFrameX + 200, kFrameY + 40), 0x14171D, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_FLOAT_EQ(Mirror('A')->GetRotation(), kEighth);
    EXPECT_FLOAT_EQ(Mirror('B')->GetRotation(), -kEighth);
    EXPECT_FLOAT_EQ(Mirror('C')->GetRotation(), -kEighth);
    EXPECT_EQ(Segments(), solved) << "the solved beams come back as they were";
    EXPECT_EQ(Roots(), 1u);
}

TEST_F(BeamsPlayTest, ASkipFinishesWithTheBeamsAsTheyAreAndStartOverGetsTheBaseAnswer) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    BeamsComments comments;
    const std::vector<SegmentLook> before = Segments();
    // The button's centre, 856:680 and 128 x 44 in the map.
    Click(856 + 64, 680 + 22);
    Frames(2);
    EXPECT_EQ(comments.comment->shown,
              (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Segments(), before);
    EXPECT_FALSE(Board()->IsFinished());
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(Segments(), before) << "no mirror turned, no beam moved";
    for (char name : {'A', 'B', 'C'})
        EXPECT_EQ(Mirror(name)->GetRotation(), 0.0f) << name;
    EXPECT_FALSE(Ring("Red")->IsSatisfied());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    // A finished board takes no more turns.
    Turn(Mirror('A'), 1);
    EXPECT_EQ(Mirror('A')->GetRotation(), 0.0f);
}

} // namespace
} // namespace Velto::Test
