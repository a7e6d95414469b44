// The Extras' jammed gears played by SDL input: the two drivers jam the chain between them and
// a reset changes nothing and says nothing; the lever frees the right-hand driver, the chain
// turns and the green gear at its end finishes the board, which keeps turning; a save and load
// keeps the locks, the pins and the finish. A skip of a fresh board puts every gear on its
// solution pin and finishes.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth page's tile at (416, 288) of the panel at (132, 60).
constexpr int kJammedTileX = 132 + 416 + 48, kJammedTileY = 60 + 288 + 36;
// The lever's and the reset button's centres, as the scene places them.
constexpr int kLeverX = 840, kLeverY = 384;
constexpr int kJammedResetX = 928, kJammedResetY = 700;
// The gears from left to right with their centres on the line y = 384 and their radii.
const char* const kJammedGears[] = {"Left driver", "Gear 1", "Gear 2", "Gear 3", "Finish gear", "Right driver"};
constexpr int kJammedGearX[] = {240, 344, 416, 488, 560, 652};
constexpr int kJammedGearRadius[] = {64, 44, 32, 44, 32, 64};
constexpr int kJammedLineY = 384;
constexpr float kJammedDegree = 3.14159265f / 180.0f;

// The comments the minigame asks the live "Minor" comment to show.
class JammedGearsComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class JammedGearsComments final : public ICommentService {
public:
    JammedGearsComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~JammedGearsComments() override { SetCommentService(previous_); }
    JammedGearsComments(const JammedGearsComments&) = delete;
    JammedGearsComments& operator=(const JammedGearsComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<JammedGearsComment> comment = std::make_shared<JammedGearsComment>();

private:
    ICommentService* previous_;
};

class JammedGearsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_JammedGears", kJammedTileX, kJammedTileY, "Scene.Gears", 4); }
    std::shared_ptr<CGears2Minigame> Board() const { return DynamicCast<CGears2Minigame>(Minigame()); }
    std::shared_ptr<CGear2Object> Gear(int i) const {
        return Find<CGear2Object>(std::string("Scene.Gears.") + kJammedGears[i]);
    }
    std::shared_ptr<CGear2Pin> PinOf(int i) const {
        return Find<CGear2Pin>(std::string("Scene.Gears.") + kJammedGears[i] + " pin");
    }
    static std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
        const auto property = object ? object->FindProperty(field, "") : nullptr;
        return property ? property->GetText() : std::string("missing");
    }
    // A point of the gear's body, 18 from its centre in one of eight directions clear of its
    // spoke, whichever way the rotation is read.
    static std::array<int, 2> BodyPoint(int i, float rotation) {
        const float spoke = std::fmod(std::fabs(rotation) / kJammedDegree, 360.0f);
        for (int k = 0; k < 8; ++k) {
            const float direction = 45.0f * static_cast<float>(k);
            const auto away = [&](float a) {
                const float d = std::fmod(std::fabs(direction - a) + 360.0f, 360.0f);
                return std::min(d, 360.0f - d) > 30.0f;
            };
            if (away(spoke) && away(360.0f - spoke)) {
                const float a = direction * kJammedDegree;
                return {kJammedGearX[i] + static_cast<int>(std::lround(18.0f * std::sin(a))),
                        kJammedLineY - static_cast<int>(std::lround(18.0f * std::cos(a)))};
            }
        }
        return {kJammedGearX[i], kJammedLineY - 18};
    }
};

TEST_F(JammedGearsPlayTest, TheLeverFreesTheSecondDriverAndTheTurningChainFinishesTheBoard) {
    JammedGearsComments comments;
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Gear(i)) << kJammedGears[i];
        EXPECT_EQ(Gear(i)->GetAttachedPin(), PinOf(i)) << "snapped onto its pin at load";
        EXPECT_EQ(Gear(i)->GetRadius(), static_cast<float>(kJammedGearRadius[i]));
    }
    EXPECT_EQ(board->GetDrivingGears().size(), 2u);
    Frames(10);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Gear(i)->GetRotation(), 0.0f) << kJammedGears[i] << ": the two drivers jam the chain";
    EXPECT_FALSE(board->IsFinished());

    Reset(kJammedResetX, kJammedResetY);
    Frames(2);
    EXPECT_TRUE(comments.comment->shown.empty()) << "a reset says nothing";
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(board->IsFinished());

    Click(kLeverX, kLeverY);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved")) << "the board's OnFinished ran";
    // The finish locked every gear; the board's own OnFinished let the right driver go again.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Gear(i)->IsGearLocked()) << kJammedGears[i];
    EXPECT_FALSE(Gear(5)->IsGearLocked());

    // A second of turning: 60 degrees a second at the left driver, shared out by the radii.
    const float left = Gear(0)->GetRotation();
    Frames(20);
    const float turned = Gear(0)->GetRotation() - left;
    EXPECT_NEAR(turned, 60.0f * kJammedDegree, 1e-4f);
    for (int i = 1; i < 6; ++i) {
        const float sign = i % 2 == 1 ? -1.0f : 1.0f;
        EXPECT_NEAR(Gear(i)->GetRotation() / Gear(0)->GetRotation(),
                    sign * static_cast<float>(kJammedGearRadius[0]) / static_cast<float>(kJammedGearRadius[i]), 1e-3f)
            << kJammedGears[i];
    }
    ExpectFrame("jammed_gears_solved");
    // From the pictures' own colours: the green "#4CAF50" of the finish gear's body clear of
    // its spoke, the red "#B23A48" of the left driver's, the lever's red knob.
    const auto green = BodyPoint(4, Gear(4)->GetRotation());
    ExpectColour(PixelAt(green[0], green[1]), 0x4CAF50);
    const auto red = BodyPoint(0, Gear(0)->GetRotation());
    ExpectColour(PixelAt(red[0], red[1]), 0xB23A48);
    ExpectColour(PixelAt(kLeverX, 328 + 18), 0xB23A48);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Text(reloaded, "Finished"), "1");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Text(Gear(i), "Gear Locked"), i < 5 ? "1" : "0") << kJammedGears[i];
        ASSERT_TRUE(PinOf(i));
        EXPECT_EQ(Text(Gear(i), "attached Pin"), Text(Gear(i), "Skip Attach Pin")) << kJammedGears[i];
        EXPECT_EQ(Gear(i)->GetAttachedPin(), PinOf(i));
    }
    EXPECT_TRUE(Log().empty());
    const float before = Gear(4)->GetRotation();
    Frames(2);
    EXPECT_NE(Gear(4)->GetRotation(), before) << "a finished board keeps turning";
}

TEST_F(JammedGearsPlayTest, ASkipPutsEveryGearOnItsSolutionPinAndFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Gear(i)->GetAttachedPin(), PinOf(i)) << kJammedGears[i];
        EXPECT_EQ(Gear(i)->GetPositionAbsolute().x, static_cast<float>(kJammedGearX[i]));
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
}

} // namespace
} // namespace Velto::Test
