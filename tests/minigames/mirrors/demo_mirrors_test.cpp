// The Extras' move-mirrors board played by SDL input, on the third page of tiles: the plain
// mirror is dragged from box (1, 4) to box (2, 4), the corner mirror is picked up by a click,
// let go over empty space (it stays on the pointer) and laid down in box (4, 3) by a second
// click; the mirrors' events come in that order and a save keeps the arrangement.
#include <gtest/gtest.h>

#include "hierarchy/hierarchy.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "support/puzzle_game.h"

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
    void LogEvents(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, const std::string& label) {
        CHierarchy* hierarchy = mirror->GetOwningHierarchy();
        for (const char* event : {"OnPicked", "OnDropped"})
            ASSERT_TRUE(hierarchy->NewObject(std::string(event) + "_" + label, "CMirrorsPlayLog", mirror->GetSelf()));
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
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device, or the road to the puzzle failed: " << Current();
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
}

} // namespace
} // namespace Velto::Test
