// The garden's travel map played through the real program: the engine core on a copy of
// demo/ with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy
// audio device, and mouse input pushed as SDL events through the window procedure. The
// thumbnail grows under the pointer and opens the map. Before the lamp the hall shows grey and a click there does nothing; the lamp's light opens the
// road (the hall turns available, the road's marker points at it, still no travel); after a
// visit the hall is normal, shows its action marker and the objective's flag while something
// is left to do there, grows under the pointer with its name beside it, and a click travels
// there. A golden frame of the open map, and the road's state after closing the game and
// continuing; the garden, left by the map, comes back with the map closed, and its thumbnail
// and Escape open and close it as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/diary/diary_map_objective.h"
#include "game/hud/map_button.h"
#include "game/hud/game_map.h"
#include "game/hud/game_map_connector.h"
#include "game/hud/game_map_location.h"
#include "game/hud/hud.h"
#include "game/project/project.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "platform/win32/win32_window.h"
#include "reflection/rtti_cast.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class DemoMapTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CGameMap> TheMap() const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        return FindGameMap(scene.get());
    }
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name) const {
        const std::shared_ptr<CGameMap> map = TheMap();
        return map ? DynamicCast<T>(map->FindChild(name)) : nullptr;
    }
    // The centre of a piece on screen.
    static vec2 Centre(const CHierarchyObject2D& piece) {
        return piece.LocalToWorld(vec2{piece.GetWidth() / 2.0f, piece.GetHeight() / 2.0f}, true);
    }
    void ClickOn(const CHierarchyObject2D& piece) {
        const vec2 at = Centre(piece);
        Click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // The thumbnail in the corner grows into the map; outGrowing takes the frame on which the
    // map shows, as its pop-up starts to grow from the thumbnail.
    bool OpenTheMap(Velto::Test::SFrame* outGrowing = nullptr) {
        Click(952, 84);
        const std::shared_ptr<CGameMap> map = TheMap();
        if (!map || !FramesUntil([&] { return map->IsMapVisible(); }))
            return false;
        if (outGrowing != nullptr)
            *outGrowing = ReadBack();
        Frames(20);
        return true;
    }
    // A click on the shade around the map shrinks it back.
    bool CloseTheMap() {
        Click(880, 200);
        const std::shared_ptr<CGameMap> map = TheMap();
        return map && FramesUntil([&] { return !map->IsMapVisible(); }) && (Frames(20), true);
    }
    static bool MarkerShown(const std::shared_ptr<IGfxImage2D>& marker) { return marker && marker->IsVisible(); }
    // The largest channel difference of two frames inside a box (clipped to the frames).
    static int WorstInside(const Velto::Test::SFrame& a, const Velto::Test::SFrame& b, int left, int top, int right,
                           int bottom) {
        if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
            return 256;
        int worst = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, a.height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, a.width); ++x)
                for (int channel = 0; channel < 3; ++channel) {
                    const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4 + channel;
                    worst = std::max(worst, std::abs(a.rgba[at] - b.rgba[at]));
                }
        return worst;
    }
};

TEST_F(DemoMapTest, TheLampOpensTheRoadAndAVisitedHallIsReachedFromTheMap) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto map = TheMap();
    const auto garden = Piece<CGameMapLocation>("Garden");
    const auto hall = Piece<CGameMapLocation>("Hall");
    const auto road = Piece<CGameMapConnector>("Road");
    ASSERT_TRUE(map && garden && hall && road);
    EXPECT_FALSE(map->IsMapVisible());

    // The thumbnail is the map button: under the pointer its over look fades in and it grows.
    const auto mapButton = Find<COrvessiaMapButton>("Scene.Map button");
    ASSERT_TRUE(mapButton);
    MoveTo(952, 84);
    EXPECT_TRUE(FramesUntil([&] { return mapButton->GetHoverProgress() == 1.0f; }, 10));
    EXPECT_FLOAT_EQ(mapButton->GetScale().x, 1.08f);
    ASSERT_TRUE(mapButton->GetOverImage());
    EXPECT_FLOAT_EQ(mapButton->GetOverImage()->GetColor()->a, 1.0f);

    // Before the lamp: the garden is current, the hall shows grey although it is revealed.
    ASSERT_TRUE(OpenTheMap());
    EXPECT_TRUE(garden->IsCurrent());
    EXPECT_TRUE(MarkerShown(garden->GetYouAreHereMarker()));
    EXPECT_TRUE(hall->revealed);
    EXPECT_FALSE(hall->reachable);
    EXPECT_EQ(hall->GetTextureName(), "map_hall_grey.png");
    EXPECT_TRUE(road->IsLocked());
    EXPECT_FALSE(road->IsVisible());
    ClickOn(*hall);
    Frames(12);
    EXPECT_EQ(Current(), "Garden");
    EXPECT_TRUE(map->IsMapVisible());
    // Escape hides the map, and its pop-up closes with it.
    const auto popUp = map->GetParent();
    ASSERT_TRUE(popUp && popUp->IsVisible());
    Key(VK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !map->IsMapVisible(); }));
    EXPECT_TRUE(FramesUntil([&] { return !popUp->IsVisible(); }));
    Frames(20);
    EXPECT_FALSE(TopDialog()) << "the key went to the map, not to the menu";

    // The lamp's light opens the road: the hall is available and the road's marker points at
    // it, but an unvisited place takes no travel.
    Click(332, 568);
    ASSERT_TRUE(OpenTheMap());
    EXPECT_FALSE(road->IsLocked());
    EXPECT_TRUE(road->IsVisible());
    EXPECT_TRUE(hall->reachable);
    EXPECT_EQ(hall->GetTextureName(), "map_hall_available.png");
    EXPECT_TRUE(road->IsMarkerShown());
    ClickOn(*hall);
    Frames(12);
    EXPECT_EQ(Current(), "Garden");
    ASSERT_TRUE(CloseTheMap());

    // A visit to the hall, by the path, and back.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; })) << Current();
    Settle();
    Velto::Test::SFrame growing;
    ASSERT_TRUE(OpenTheMap(&growing));
    EXPECT_TRUE(hall->visited);
    EXPECT_EQ(hall->GetTextureName(), "map_hall.png");
    EXPECT_FALSE(road->IsMarkerShown()) << "both ends visited";
    EXPECT_TRUE(garden->IsCurrent());
    // The hall still holds something to do: its action marker, after the paced checks.
    EXPECT_TRUE(FramesUntil([&] { return hall->IsActionAvailable(); }, 10));
    EXPECT_TRUE(MarkerShown(hall->GetActionMarker()));
    // The flag over the hall asked the hint system as the map opened.
    const auto objective = DynamicCast<CDiaryMapObjective>(map->GetParent()->FindChild("Hall objective"));
    ASSERT_TRUE(objective);
    EXPECT_TRUE(objective->IsVisibleLocal());

    MoveTo(900, 700);
    Frames(4);
    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/garden_map_1024x768.png"),
                                   dir_.File("map.rgba"), "the open map", 2);
    // Worked out apart from the renderer: the hall's roof shows its picture unscaled.
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> picture =
        Velto::Test::DecodePng(dir_.File("Game/pictures/map_hall.png"), width, height);
    ASSERT_EQ(width, 80);
    const std::size_t inPicture = (56u * 80u + 30u) * 4u;
    ASSERT_EQ(picture[inPicture + 3], 255);
    const vec2 corner = hall->LocalToWorld(vec2{30.0f, 56.0f}, true);
    const std::size_t shown =
        (static_cast<std::size_t>(corner.y) * 1024u + static_cast<std::size_t>(corner.x)) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[shown + channel], picture[inPicture + channel], 3) << "channel " << channel;

    // Under the pointer the hall grows to 1.2 with its name beside the pointer.
    const vec2 centre = Centre(*hall);
    MoveTo(static_cast<int>(centre.x), static_cast<int>(centre.y));
    Frames(6);
    EXPECT_EQ(hall->GetHoverProgress(), 1.0f);
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->IsCursorTextShown());
    EXPECT_EQ(hud->GetCursorContextText(), "MAP_HALL");

    // A click travels.
    ClickOn(*hall);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();

    // Closed and continued, the road is as it was left.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; })) << Current();
    Settle();
    const auto roadAgain = Piece<CGameMapConnector>("Road");
    const auto hallAgain = Piece<CGameMapLocation>("Hall");
    ASSERT_TRUE(roadAgain && hallAgain);
    EXPECT_FALSE(roadAgain->IsLocked());
    EXPECT_TRUE(roadAgain->IsVisibleLocal());
    EXPECT_TRUE(hallAgain->visited);
    EXPECT_TRUE(hallAgain->reachable);
    // The garden, left by the map before the restart, shows as it does without one: the map
    // waits for the thumbnail's click, and Escape closes it instead of opening the menu.
    const auto mapAgain = TheMap();
    ASSERT_TRUE(mapAgain);
    const auto popUpAgain = mapAgain->GetParent();
    ASSERT_TRUE(popUpAgain);
    EXPECT_FALSE(mapAgain->IsMapVisible()) << "open before any click";
    EXPECT_FALSE(popUpAgain->IsVisible()) << "its shade is up before any click";
    // The garden read from the save grows its map out of the thumbnail as the garden read from
    // the game's files did, and opens it to the same frame: the keys of its pop-up came back.
    Velto::Test::SFrame growingAgain;
    ASSERT_TRUE(OpenTheMap(&growingAgain));
    // The corner the thumbnail stands in, right of the swaying tree: the rest of the garden
    // moves with the clock, which the restart set apart.
    EXPECT_LE(WorstInside(growing, growingAgain, 800, 0, 1024, 240), 8) << "the growing map, against the first session's";
    MoveTo(900, 700);
    Frames(4);
    // The open map's box (480 x 360 at 272:184 with its frame) against the golden frame of the
    // first session's.
    Velto::Test::SFrame golden;
    golden.rgba =
        Velto::Test::DecodePng(Velto::Test::DataFile("demo/garden_map_1024x768.png"), golden.width, golden.height);
    EXPECT_LE(WorstInside(golden, ReadBack(), 272, 184, 752, 544), 2)
        << "the open map, continued from the save";
    Key(VK_ESCAPE);
    EXPECT_TRUE(FramesUntil([&] { return !mapAgain->IsMapVisible(); }));
    EXPECT_TRUE(FramesUntil([&] { return !popUpAgain->IsVisible(); }));
    Frames(20);
    EXPECT_FALSE(TopDialog()) << "the key went to the map, not to the menu";
}

} // namespace
} // namespace Velto
