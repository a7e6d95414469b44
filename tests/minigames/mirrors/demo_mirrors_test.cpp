// The Extras' move-mirrors board played by SDL input, on the third page of tiles: the plain
// mirror is dragged from box (1, 4) to box (2, 4), the corner mirror is picked up by a click,
// let go over empty space (it stays on the pointer) and laid down in box (4, 3) by a second
// click; the mirrors' events come in that order and a save keeps the arrangement. Then the
// corner mirror dragged into box (3, 2) turns the laser up into the target and wins; a skip
// seats the proper mirrors, and "Start over" gets the base answer.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "minigames/mirrors/move_mirrors_target.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The third page's tile at (160, 32).
constexpr int kMirrorsTileX = 132 + 160 + 48, kMirrorsTileY = 60 + 32 + 36;

std::vector<std::string>& MirrorEvents() {
    static std::vector<std::string> events;
    return events;
}

// Writes its own name into the events: put under a mirror as "OnPicked_<mirror>".
class CMirrorsPlayLog : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        MirrorEvents().push_back(GetName());
        return true;
    }
};

VELTO_RTTI_CLASS_INLINE(CMirrorsPlayLog, CActionLogic, "CMirrorsPlayLog", 0);

// The comments the minigame asks the live "Minor" comment to show.
class MirrorsComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class MirrorsComments final : public ICommentService {
public:
    MirrorsComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~MirrorsComments() override { SetCommentService(previous_); }
    MirrorsComments(const MirrorsComments&) = delete;
    MirrorsComments& operator=(const MirrorsComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<MirrorsComment> comment = std::make_shared<MirrorsComment>();

private:
    ICommentService* previous_;
};

class MoveMirrorsPlayTest : public PuzzleGame {
protected:
    void RegisterTestClasses() override {
        PuzzleGame::RegisterTestClasses();
        CMirrorsPlayLog::StaticClassInfo();
    }
    bool Open() {
        MirrorEvents().clear();
        return OpenPuzzle("PZ_MoveMirrors", kMirrorsTileX, kMirrorsTileY, "Scene.Mirrors", 3);
    }
    std::shared_ptr<CMoveMirrorsMinigame> Board() const { return DynamicCast<CMoveMirrorsMinigame>(Minigame()); }
    std::shared_ptr<CMoveMirrorsMGBox> Box(int c, int r) const {
        return Find<CMoveMirrorsMGBox>("Scene.Mirrors.Boxes.Box_" + std::to_string(c) + "_" + std::to_string(r));
    }
    std::shared_ptr<CMoveMirrorsMGMirror> Mirror(const std::string& name) const {
        return Find<CMoveMirrorsMGMirror>("Scene.Mirrors." + name);
    }
    static void LogEvents(const std::shared_ptr<CHierarchyObject>& object, const std::string& label,
                          std::initializer_list<const char*> events = {"OnPicked", "OnDropped"}) {
        CHierarchy* hierarchy = object->GetOwningHierarchy();
        for (const char* event : events)
            ASSERT_TRUE(hierarchy->NewObject(std::string(event) + "_" + label, "CMirrorsPlayLog", object->GetSelf()));
    }
    std::size_t Segments() const {
        const auto group = Board()->FindChild(CMoveMirrorsMinigame::kLasersGroup);
        return group ? group->GetChildCount() : 0u;
    }
    static std::array<int, 2> At(const std::shared_ptr<CHierarchyObject2D>& object) {
        const vec2 p = object->GetPositionAbsolute();
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    // Pressed, carried slowly in thirty moves (a quick short one is the input's fast grab),
    // released at the point.
    void SlowDrag(std::array<int, 2> from, std::array<int, 2> to) {
        Button(from[0], from[1], true);
        for (int step = 1; step <= 30; ++step) {
            MoveTo(from[0] + (to[0] - from[0]) * step / 30, from[1] + (to[1] - from[1]) * step / 30);
            Frame();
        }
        Button(to[0], to[1], false);
        Frames(2);
    }
    // A press and release in place, then the pointer carried to the point.
    void ClickThenMove(std::array<int, 2> at, std::array<int, 2> to) {
        Click(at[0], at[1]);
        Frames(2);
        for (int step = 1; step <= 10; ++step)
            MoveTo(at[0] + (to[0] - at[0]) * step / 10, at[1] + (to[1] - at[1]) * step / 10);
        Frames(2);
    }
};

TEST_F(MoveMirrorsPlayTest, ADragAndACarriedMouseGrabMoveBothMirrorsAndTheSavedBoardKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetBoxes().size(), 25u);
    ASSERT_EQ(board->GetMirrors().size(), 2u);
    const auto corner = Mirror("Corner mirror");
    const auto plain = Mirror("Plain mirror");
    ASSERT_TRUE(corner && plain);
    EXPECT_EQ(Box(1, 0)->GetMirror(), corner);
    EXPECT_EQ(Box(1, 4)->GetMirror(), plain);
    // Worked out from the map: the minigame at 336:224, boxes 88 apart about their centres.
    EXPECT_EQ(At(corner), (std::array<int, 2>{336 + 88, 224}));
    EXPECT_EQ(At(Box(2, 4)), (std::array<int, 2>{336 + 176, 224 + 352}));
    LogEvents(plain, "plain");
    LogEvents(corner, "corner");

    SlowDrag(At(plain), At(Box(2, 4)));
    EXPECT_EQ(Box(2, 4)->GetMirror(), plain);
    EXPECT_EQ(Box(1, 4)->GetMirror(), nullptr);
    EXPECT_EQ(At(plain), At(Box(2, 4)));
    EXPECT_FALSE(plain->IsCarried());

    // Picked up by a click, let go left of the board: still on the pointer.
    const std::array<int, 2> aside{150, 400};
    ClickThenMove(At(corner), aside);
    EXPECT_TRUE(corner->IsCarried());
    EXPECT_EQ(At(corner), aside);
    Click(aside[0], aside[1]);
    Frames(2);
    EXPECT_TRUE(corner->IsCarried()) << "a mouse grab let go over empty space carries on";
    EXPECT_EQ(Box(1, 0)->GetMirror(), corner);
    const std::array<int, 2> into = At(Box(4, 3));
    for (int step = 1; step <= 10; ++step)
        MoveTo(aside[0] + (into[0] - aside[0]) * step / 10, aside[1] + (into[1] - aside[1]) * step / 10);
    EXPECT_EQ(At(corner), into);
    Click(into[0], into[1]);
    Frames(2);
    EXPECT_FALSE(corner->IsCarried());
    EXPECT_EQ(Box(4, 3)->GetMirror(), corner);
    EXPECT_EQ(Box(1, 0)->GetMirror(), nullptr);
    EXPECT_EQ(At(corner), into);
    EXPECT_EQ(MirrorEvents(), (std::vector<std::string>{"OnPicked_plain", "OnDropped_plain", "OnPicked_corner",
                                                         "OnDropped_corner", "OnPicked_corner", "OnDropped_corner"}));
    EXPECT_FALSE(board->IsFinished());

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, board);
    EXPECT_EQ(Box(2, 4)->GetMirror(), Mirror("Plain mirror"));
    EXPECT_EQ(Box(4, 3)->GetMirror(), Mirror("Corner mirror"));
    EXPECT_EQ(Box(1, 0)->GetMirror(), nullptr);
    EXPECT_EQ(Box(1, 4)->GetMirror(), nullptr);
    EXPECT_EQ(At(Mirror("Corner mirror")), At(Box(4, 3)));
    EXPECT_EQ(At(Mirror("Plain mirror")), At(Box(2, 4)));
    // A running board comes back running, not activated again: its lasers are the saved ones.
    EXPECT_TRUE(reloaded->IsActive());
    EXPECT_EQ(Segments(), 1u) << "the row laser to the edge";
}

TEST_F(MoveMirrorsPlayTest, TheCornerMirrorInBoxThreeTwoTurnsTheLaserIntoTheTargetAndWins) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto corner = Mirror("Corner mirror");
    const auto target = Find<CMoveMirrorsMGTarget>("Scene.Mirrors.Target");
    ASSERT_TRUE(corner && target);
    LogEvents(target, "target", {"OnCorrectLaserEnter", "OnCorrectLaserLeave"});
    LogEvents(board, "board", {"OnFinished"});
    EXPECT_EQ(Segments(), 1u);
    EXPECT_FALSE(target->IsLit());
    SlowDrag(At(corner), At(Box(3, 2)));
    EXPECT_EQ(Box(3, 2)->GetMirror(), corner);
    EXPECT_TRUE(target->IsLit());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(MirrorEvents(), (std::vector<std::string>{"OnCorrectLaserEnter_target", "OnFinished_board"}));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_EQ(Segments(), 2u);
    EXPECT_EQ(board->FindChild(CMoveMirrorsMinigame::kParticlesGroup)->GetChildCount(), 0u)
        << "a laser ending on its target makes no particle";
    // Every mirror is out of play now.
    EXPECT_TRUE(corner->IsNoInput());
    EXPECT_TRUE(Mirror("Plain mirror")->IsNoInput());
    Frames(90);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("move_mirrors_solved");
    // Worked out apart from the renderer: the beam's white band tinted by "Emiter color"
    // (1, 0.25, 0.3) on row 2 between boxes (1, 2) and (2, 2), at 336 + 132 : 224 + 176.
    ExpectColour(PixelAt(468, 400), 0xFF404C, 10);
    // And box (2, 3)'s face "#1F2A44", away from every beam.
    ExpectColour(PixelAt(512 - 20, 488 + 20), 0x1F2A44, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Box(3, 2)->GetMirror(), Mirror("Corner mirror"));
    EXPECT_EQ(Box(1, 0)->GetMirror(), nullptr);
    EXPECT_EQ(At(Mirror("Corner mirror")), At(Box(3, 2)));
    EXPECT_EQ(Segments(), 2u) << "the drawn lasers are kept with the board";
}

TEST_F(MoveMirrorsPlayTest, ASkipSeatsTheProperMirrorsAndStartOverGetsTheBaseAnswer) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    MirrorsComments comments;
    // The button's centre, 856:680 and 128 x 44 in the map.
    Click(856 + 64, 680 + 22);
    Frames(2);
    EXPECT_EQ(comments.comment->shown,
              (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Box(1, 0)->GetMirror(), Mirror("Corner mirror"));
    EXPECT_FALSE(board->IsFinished());
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Box(3, 2)->GetMirror(), Mirror("Corner mirror"));
    EXPECT_EQ(Box(1, 4)->GetMirror(), Mirror("Plain mirror"));
    EXPECT_EQ(Box(1, 0)->GetMirror(), nullptr);
    EXPECT_EQ(At(Mirror("Corner mirror")), At(Box(3, 2)));
    EXPECT_TRUE(Find<CMoveMirrorsMGTarget>("Scene.Mirrors.Target")->IsLit());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
