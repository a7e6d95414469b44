// Mahjong play on hand-dealt boards: selecting, matching and collecting pairs, hidden-object
// pairs that find the instance's items, the final pair and the final stack, reshuffles (the
// automatic one too) and the re-deal of surplus hidden-object pairs, the counter, the hint and
// the shuffle button with its recharge.
#include "mahjong_fixture.h"
#include "support/mahjong_solver.h"

#include "game/effects/particle_effect_2d.h"
#include "minigames/mahjong/mahjong_shuffle_button.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "support/input_road.h"
#include "support/profile_doubles.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace Velto::Test {
namespace {

using Piece = std::shared_ptr<CMahjongPiece>;

// Whole lines are compared, so a log line with extra text does not count. The cast makes the
// signed result of std::count comparable with literals such as 1u.
std::size_t Count(const GameKitLog& log, const std::string& line) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
}

// Shared by the rules tests and the shuffle button tests. Deal builds a board, Face then
// overwrites the dealt faces, and Click plays on it, so each test decides for itself which pairs
// exist.
class MahjongPlayKit : public MahjongKit {
protected:
    // A board of the description whose faces the test then sets itself.
    void Deal(const std::vector<std::string>& layers) {
        // The board comes first, then its types, then OnLoaded. The third type carries the
        // hidden-object flag: its two faces do not pair with each other, while the four winds do.
        NewBoard(layers);
        AddType("Dots", {"dot.png"});
        AddType("Winds", {"n.png", "e.png", "s.png", "w.png"});
        AddType("Items", {"key.png", "coin.png"}, true);
        game->OnLoaded();
    }
    // Looks a piece up by the cell it holds now. A collected piece is still found at its cell, but
    // a reshuffle may give the cell to another piece, so a test that follows one piece across a
    // reshuffle must keep the pointer.
    Piece At(int layer, int column, int row) const { return game->PieceAt(layer, column, row); }
    // Sets the flag on each call as well, so a face given without the third argument turns a
    // former hidden-object piece into an ordinary one.
    static void Face(const Piece& piece, const std::string& face, bool hoPicker = false) {
        piece->SetTexture(face);
        piece->SetHOPicker(hoPicker);
    }
    // Goes straight to the minigame, past the input system. What the widgets filter out, such as
    // the mouse button, is covered by the test that sends real input events.
    void Click(const Piece& piece) { game->OnPieceClicked(piece); }
    template <class T>
    std::shared_ptr<T> Refer(const char* field, const std::string& name) {
        // The minigame finds its helpers by GUID, so the object is created under it and its GUID
        // written into the named property. The check is an EXPECT because ASSERT macros cannot be
        // used in a function that returns a value.
        auto object = Make<T>(name, game);
        EXPECT_TRUE(game->FindProperty(field, "")->SetGuid(object->GetGuid()));
        return object;
    }
    // Runs the pieces' updates until nothing moves, at most two seconds.
    void Settle() {
        // 40 steps of 0.05 s make 2.0 s, twice the length of a reshuffle's move. Only the pieces
        // get time here, not the minigame, so a pending reshuffle stays pending until the test
        // calls game->Update.
        for (int k = 0; k < 40; ++k)
            for (const Piece& piece : Pieces())
                piece->Update(0.05f);
    }
};

class MahjongRulesTest : public MahjongPlayKit {};

TEST_F(MahjongRulesTest, PiecesMatchByFaceOrByAnOrdinaryTypesFaceList) {
    Deal({"XXXX"});
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    // n.png and w.png differ but share the ordinary type Winds. key.png and coin.png share a type
    // too, but a hidden-object one, so only equal faces pair there. gold.png and other.png are in
    // no type of this board and could pair only by equality.
    for (const Case& c : std::vector<Case>{{"dot.png", "dot.png", true},
                                           {"n.png", "w.png", true},
                                           {"n.png", "dot.png", false},
                                           {"key.png", "key.png", true},
                                           {"key.png", "coin.png", false},
                                           {"gold.png", "other.png", false}}) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        Face(At(0, 0, 0), c.a);
        Face(At(0, 1, 0), c.b);
        EXPECT_EQ(game->PiecesMatch(At(0, 0, 0).get(), At(0, 1, 0).get()), c.match);
    }
    // The piece's face equals itself, so a comparison of faces alone would say yes. Without the
    // identity check a second click on the selected piece could collect it as a pair.
    EXPECT_FALSE(game->PiecesMatch(At(0, 0, 0).get(), At(0, 0, 0).get())) << "a piece is no pair with itself";
}

// One board is played through in order, and each step relies on the selection the step before it
// left behind.
TEST_F(MahjongRulesTest, TheFirstClickSelectsTheSecondDeselectsOrCollects) {
    // Two layers: a row of four and two pieces on the second.
    Deal({"XXXX", "-XX-"});
    const auto panel = Refer<CPanel>("Selection panel 1", "Panel");
    ASSERT_TRUE(game->FindProperty("Collect sound", "")->SetString("Clack"));
    // Bottom row: dot, dot, e, n, with the coin over column 1 and the key over column 2. Free are
    // therefore the two ends of the row and both upper pieces, while the two middle ones are
    // covered.
    Face(At(0, 0, 0), "dot.png");
    Face(At(0, 1, 0), "dot.png");
    Face(At(0, 2, 0), "e.png");
    Face(At(0, 3, 0), "n.png");
    Face(At(1, 1, 0), "coin.png");
    Face(At(1, 2, 0), "key.png");
    // TakeLog hands over the log and empties it, so a later count sees only what happened since
    // this call.
    TakeLog();

    Click(At(0, 0, 0));
    EXPECT_EQ(game->GetSelectedPiece(), At(0, 0, 0));
    EXPECT_TRUE(At(0, 0, 0)->IsSelected());
    EXPECT_EQ(panel->GetParent(), At(0, 0, 0)) << "the panel follows the piece";
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(Count(TakeLog(), "sound Mahjong_Piece_Selection"), 1u);

    Click(At(0, 0, 0));
    EXPECT_FALSE(game->GetSelectedPiece()) << "the same piece again deselects";
    EXPECT_FALSE(At(0, 0, 0)->IsSelected());
    EXPECT_FALSE(panel->IsVisible());

    Click(At(0, 0, 0));
    // The coin is free but does not match the dot. The click clears the selection and does not
    // make the coin the new first piece.
    Click(At(1, 1, 0));
    EXPECT_FALSE(game->GetSelectedPiece()) << "a piece that does not match only deselects the first";
    EXPECT_FALSE(At(1, 1, 0)->IsSelected());

    // Blocked (covered, or between two), then a matching pair.
    Click(At(0, 1, 0));
    EXPECT_FALSE(game->GetSelectedPiece());
    Click(At(0, 2, 0));
    EXPECT_FALSE(game->GetSelectedPiece());
    TakeLog();
    Click(At(0, 3, 0));
    // The e under the key would match the selected n. Since a blocked piece is ignored before any
    // comparison matters, the n stays selected, unlike after a click on a free piece that does not
    // match.
    Click(At(0, 2, 0));
    EXPECT_EQ(game->GetSelectedPiece(), At(0, 3, 0)) << "two winds pair, but a blocked piece is no second";
    Click(At(0, 0, 0));
    ASSERT_FALSE(game->GetSelectedPiece()) << "n.png and dot.png do not pair";
    // With a dot here as well, the two free ends of the row become a pair.
    Face(At(0, 3, 0), "dot.png");
    // Kept as pointers because the collection below ends in a reshuffle, after which At may return
    // other pieces for these cells.
    const Piece left = At(0, 0, 0), right = At(0, 3, 0), coin = At(1, 1, 0);
    Click(left);
    TakeLog();
    Click(right);
    EXPECT_TRUE(left->IsCollected());
    EXPECT_TRUE(right->IsCollected());
    EXPECT_EQ(Count(TakeLog(), "sound Clack"), 1u) << "once for the pair";
    // Back under the minigame, so the panel does not stay attached to a collected piece.
    EXPECT_EQ(panel->GetParent(), game);
    EXPECT_FALSE(panel->IsVisible());

    // Collected, moving and locked pieces are ignored (the coin and the key pair with
    // nothing free, so the board was reshuffled).
    Click(right);
    EXPECT_FALSE(game->GetSelectedPiece());
    // Makes sure the next click really meets a moving piece; on a resting coin the check after it
    // would test something else.
    ASSERT_EQ(coin->GetAnimationState(), CMahjongPiece::kMoving);
    Click(coin);
    EXPECT_FALSE(game->GetSelectedPiece());
    Settle();
    // The lock is the only thing in the way here: the same click on the same coin selects it as
    // soon as the lock is off.
    coin->SetLocked(true, std::string(), nullptr);
    Click(coin);
    EXPECT_FALSE(game->GetSelectedPiece());
    coin->SetLocked(false, std::string(), nullptr);
    Click(coin);
    EXPECT_EQ(game->GetSelectedPiece(), coin) << "free once it stands on the top layer again";
}

// Clicks as the player gives them, SDL events through the input source and the widgets input
// manager: the left button (0), the right one (1) or a finger's tap (3) on the piece's middle.
TEST_F(MahjongRulesTest, AMovingPieceAndClicksOutsidePlayAreIgnored) {
    Deal({"XX"});
    Face(At(0, 0, 0), "dot.png");
    Face(At(0, 1, 0), "n.png");
    // Input reaches the board only in running play, so the board is built and the pause lifted
    // before the first click. The ASSERT keeps the refusals below from passing merely because the
    // game never started.
    game->BuildBoard();
    game->SetPaused(false);
    ASSERT_TRUE(game->IsActive());
    // The board is laid out about its origin: on screen, away from the window's corner.
    pieces->SetPosition({400.0f, 300.0f});
    InputRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, 1024, 768));
    // A failed ASSERT inside the lambda leaves only the lambda, not the test.
    const auto click = [&](std::int32_t button) {
        const Piece piece = At(0, 0, 0);
        // The middle in the piece's own coordinates, taken to the screen and rounded to whole
        // pixels, since the input events carry integers.
        const vec2 at = piece->LocalToWorld({piece->GetWidth() / 2.0f, piece->GetHeight() / 2.0f}, true);
        const int x = static_cast<int>(std::lround(at.x));
        const int y = static_cast<int>(std::lround(at.y));
        // The pointer comes from beside, so the widget under it now is the one it finds.
        ASSERT_TRUE(road.Move(x - 1, y - 1));
        road.Process(hierarchy);
        ASSERT_TRUE(road.Move(x, y));
        road.Process(hierarchy);
        if (button == 3) {
            // A tap on a touch screen: the input opened with one, the tap recognised over the
            // frames after it.
            road.Close();
            // Has to be set before Open so that the input starts as a touch device, and is taken
            // back after the tap so that it does not leak into later tests.
            SetTouchDeviceOverride(true);
            ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, 1024, 768));
            ASSERT_TRUE(road.Finger(FingerEventKind::Down, 1, x, y));
            road.Frame(hierarchy, 0.02f);
            ASSERT_TRUE(road.Finger(FingerEventKind::Up, 1, x, y));
            road.Frame(hierarchy, 0.02f);
            road.Frame(hierarchy, 0.02f);
            SetTouchDeviceOverride(false);
        } else {
            // SDL numbers the left button 1 and the right one 3, while the widgets use 0 and 1.
            // Hence the translation for both press and release.
            ASSERT_TRUE(road.Press(x, y, button == 1 ? 3 : 1));
            road.Process(hierarchy);
            ASSERT_TRUE(road.Release(x, y, button == 1 ? 3 : 1));
        }
        road.Process(hierarchy);
    };
    const auto screen = Refer<CWidget>("Hint screen", "Hint");
    screen->SetVisible(false);
    // Select and deselect first. This proves that a click at this point reaches the piece, so a
    // missing selection in the cases below is due to the case's condition, and it leaves nothing
    // selected for them.
    click(0);
    ASSERT_TRUE(game->GetSelectedPiece()) << "a left click selects";
    click(0);
    ASSERT_FALSE(game->GetSelectedPiece());
    // set brings about one obstacle and undo removes it, so that each case differs from ordinary
    // play in a single point.
    struct Case {
        const char* what;
        std::function<void()> set, undo;
        std::int32_t button;
    };
    const std::vector<Case> cases = {
        {"a right click", [] {}, [] {}, 1},
        {"the hint screen showing", [&] { screen->SetVisible(true); }, [&] { screen->SetVisible(false); }, 0},
        {"the cursor hidden",
         [&] {
             SCursorDesc hidden;
             hidden.layer = 0;
             hidden.name = "Arrow";
             hidden.visible = false;
             cursor->SetCursor(hidden);
         },
         [&] { cursor->RemoveLayer(0); }, 0},
        {"the minigame paused", [&] { game->SetPaused(true); }, [&] { game->SetPaused(false); }, 0},
        {"the piece moving", [&] { At(0, 0, 0)->StartMoveToCell(); }, [&] { Settle(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        click(c.button);
        EXPECT_FALSE(game->GetSelectedPiece());
        c.undo();
    }
    // The tap comes last because it closes the road and opens it again as a touch device; mouse
    // cases after it would run through that one. The selection also shows that the undo steps left
    // the game playable.
    click(3);
    EXPECT_TRUE(game->GetSelectedPiece()) << "a touch selects";
    EXPECT_TRUE(game->CanInteract());
    game->SetPaused(true);
    EXPECT_FALSE(game->CanInteract());
    road.Close(hierarchy.get());
}

TEST_F(MahjongRulesTest, AHiddenObjectPairFindsAnItemAndFliesToIt) {
    Deal({"XXXX"});
    ASSERT_TRUE(game->FindProperty("Collect sound", "")->SetString("Clack"));
    // The item's place on the board's scale is the sum of both positions: (300, 100) + (20, 40) =
    // (320, 140).
    auto scene = Make<CWidget>("Item place");
    auto item = Make<CWidget>("Item", scene);
    scene->SetPosition({300.0f, 100.0f});
    item->SetPosition({20.0f, 40.0f});
    items.instance = Make<CHierarchyObject>("Instance");
    items.toFind = {item};
    items.remaining = 3;
    pieces->SetPosition({100.0f, 50.0f});
    // The flight: from the piece, through the middle, to the item.
    const auto flight = Refer<CScenario>("Collection scenario", "Flight");
    flight->SetForwardFlag(true);
    auto track = Make<CTrack>("Track", flight);
    track->FindProperty("Property", "")->SetString("Transformation.Position");
    // The first and last keys are placeholders at (0, 0). The game has to replace them with the
    // piece's and the item's positions, which is what the checks further down compare.
    for (const auto& [time, value] : {std::pair{0.0f, vec2{0, 0}}, std::pair{0.5f, vec2{0.5f, 0.5f}},
                                      std::pair{1.0f, vec2{0, 0}}}) {
        auto key = Make<CKeyVec2>("Key", track);
        key->SetTimeOffset(time);
        key->FindProperty("Position", "")->SetVec2(value);
    }
    // The hidden-object pair takes the free ends. The dots between them are blocked and become
    // free only when the keys are gone, so they can serve as the ordinary pair at the end.
    Face(At(0, 0, 0), "key.png", true);
    Face(At(0, 3, 0), "key.png", true);
    Face(At(0, 1, 0), "dot.png");
    Face(At(0, 2, 0), "dot.png");
    RunFrames(1);
    TakeLog();
    Click(At(0, 0, 0));
    Click(At(0, 3, 0));
    EXPECT_EQ(Count(TakeLog(), "sound Clack"), 0u) << "a hidden-object pair plays no collect sound";
    // One item per pair, not per piece: 3 goes to 2.
    EXPECT_EQ(items.remaining, 2);
    // Both pieces fly, each with a clone of its own, because each one needs its own start position
    // in the first key.
    for (const Piece& piece : {At(0, 0, 0), At(0, 3, 0)}) {
        SCOPED_TRACE(piece->GetName());
        EXPECT_TRUE(piece->IsCollected());
        EXPECT_EQ(piece->GetGfxParam(), 12);
        std::shared_ptr<CScenario> clone;
        for (CHierarchyObject* child : piece->GetChildren())
            if (auto scenario = DynamicCast<CScenario>(child->GetSelf()))
                clone = scenario;
        ASSERT_TRUE(clone) << "the flight is cloned under the piece";
        EXPECT_TRUE(clone->IsPlaying());
        EXPECT_TRUE(clone->HasBit(CScenario::kAutoDelete));
        const std::shared_ptr<CTrack> first = clone->GetTrack(0);
        ASSERT_TRUE(first);
        ASSERT_EQ(first->GetKeyCount(), 3u);
        // The keys by time: 0 s, 0.5 s, 1 s.
        std::map<float, vec2> keys;
        for (std::uint32_t k = 0; k < 3; ++k) {
            float time = 0.0f;
            vec2 value;
            ASSERT_TRUE(first->GetKeyTime(k, time) && first->GetKeyVec2(k, value));
            keys[time] = value;
        }
        const vec2 start = keys[0.0f], end = keys[1.0f];
        EXPECT_EQ(PointText(start), PointText(piece->GetPosition()));
        // The item at (320, 140) seen from "Pieces" at (100, 50).
        EXPECT_EQ(PointText(end), PointText(vec2{220.0f, 90.0f}));
    }
    // An ordinary pair with no item left to find still plays its sound.
    Click(At(0, 1, 0));
    Click(At(0, 2, 0));
    EXPECT_EQ(Count(TakeLog(), "sound Clack"), 1u);
}

TEST_F(MahjongRulesTest, AHiddenObjectPairWithNothingToFindCollectsLikeAnyOther) {
    Deal({"XX"});
    Face(At(0, 0, 0), "key.png", true);
    Face(At(0, 1, 0), "key.png", true);
    // The scenario is linked although no flight is expected. Its absence below then comes from the
    // missing item and not from a missing scenario.
    Refer<CScenario>("Collection scenario", "Flight");
    Click(At(0, 0, 0));
    Click(At(0, 1, 0));
    EXPECT_TRUE(At(0, 0, 0)->IsCollected() && At(0, 1, 0)->IsCollected());
    EXPECT_TRUE(At(0, 0, 0)->GetChildren().empty()) << "no flight without an item";
    // 12 is the value the pieces of a flying pair get in the test above; a pair collected without
    // a flight must not take it.
    EXPECT_NE(At(0, 0, 0)->GetGfxParam(), 12);
}

TEST_F(MahjongRulesTest, AtTwoLeftTheFinalPairUnlocksWithSoundAndEffects) {
    Deal({"XXXX"});
    ASSERT_TRUE(game->FindProperty("Pieces unlock sound", "")->SetString("Unlock"));
    const auto effect = Refer<CParticleEffect2D>("Unlock piece particle effect", "Sparkle");
    Face(At(0, 0, 0), "gold.png");
    Face(At(0, 3, 0), "gold.png");
    // Locked by hand with an empty name and no object, since the faces were set by hand too.
    for (const Piece& piece : {At(0, 0, 0), At(0, 3, 0)})
        piece->SetLocked(true, std::string(), nullptr);
    Face(At(0, 1, 0), "dot.png");
    Face(At(0, 2, 0), "dot.png");
    EXPECT_EQ(game->CountAvailablePairs(), 0) << "locked ends, blocked middle";
    // The middle pair goes by hand.
    At(0, 1, 0)->StartCollect(nullptr, nullptr);
    At(0, 2, 0)->StartCollect(nullptr, nullptr);
    TakeLog();
    game->UnlockFinalPair();
    EXPECT_FALSE(At(0, 0, 0)->IsLocked());
    EXPECT_FALSE(At(0, 3, 0)->IsLocked());
    EXPECT_EQ(Count(TakeLog(), "sound Unlock"), 1u);
    for (const Piece& piece : {At(0, 0, 0), At(0, 3, 0)}) {
        // Each of the two pieces must carry its own clone of the effect, whereas the sound plays
        // once for both.
        const auto clone = FindFirstOf<CParticleEffect2D>(piece);
        ASSERT_TRUE(clone) << piece->GetName();
        EXPECT_EQ(clone->GetGfxParam(), 12);
    }
    EXPECT_EQ(game->CountAvailablePairs(), 1);
}

// The same unlocking, now started by the minigame itself. The dots in column 1 have a locked
// neighbour on the left but an open right side, so they are free, and their collection leaves just
// the two locked pieces.
TEST_F(MahjongRulesTest, TheLastPairCollectedByClicksUnlocksTheFinalPair) {
    Deal({"XX\nXX"});
    ASSERT_TRUE(game->FindProperty("Pieces unlock sound", "")->SetString("Unlock"));
    Face(At(0, 0, 0), "gold.png");
    Face(At(0, 0, 1), "gold.png");
    At(0, 0, 0)->SetLocked(true, std::string(), nullptr);
    At(0, 0, 1)->SetLocked(true, std::string(), nullptr);
    Face(At(0, 1, 0), "dot.png");
    Face(At(0, 1, 1), "dot.png");
    TakeLog();
    Click(At(0, 1, 0));
    Click(At(0, 1, 1));
    EXPECT_FALSE(At(0, 0, 0)->IsLocked());
    EXPECT_EQ(Count(TakeLog(), "sound Unlock"), 1u);
}

TEST_F(MahjongRulesTest, AFinalStackSplitsIntoTwoFreePieces) {
    // column and row give the cell of the stack, toColumn and toRow the cell on the bottom layer
    // where its top piece must land.
    struct Case {
        const char* what;
        std::vector<std::string> layers;
        int column, row;
        int toColumn, toRow;
    };
    // In the first four cases the stack stands at an edge and has one neighbouring cell inside the
    // board along the direction it splits. In the last there is none: the split still succeeds,
    // and the top piece takes the stack's own cell on layer 0.
    const std::vector<Case> cases = {
        {"column 2 goes left", {"--X", "--X"}, 2, 0, 1, 0},
        {"column 0 goes right", {"X-", "X-"}, 0, 0, 1, 0},
        {"one column, row 0 goes down", {"X\n-", "X\n-"}, 0, 0, 0, 1},
        {"one column, row 1 goes up", {"-\nX", "-\nX"}, 0, 1, 0, 0},
        {"one cell stays", {"X", "X"}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deal(c.layers);
        const Piece top = At(1, c.column, c.row);
        const Piece under = At(0, c.column, c.row);
        ASSERT_TRUE(top && under);
        // Read before the split, because the piece starts to move with it and the check below
        // measures from here.
        const vec2 start = top->GetPosition();
        const vec2 target = game->CellPosition(0, c.toColumn, c.toRow, top->GetWidth(), top->GetHeight());
        ASSERT_TRUE(game->SplitFinalStack());
        EXPECT_EQ(top->GetLayer(), 0);
        EXPECT_EQ(top->GetColumn(), c.toColumn);
        EXPECT_EQ(top->GetRow(), c.toRow);
        EXPECT_EQ(game->PieceAt(0, c.toColumn, c.toRow), top);
        // Half a second in, the piece has covered 0.5625 of the way and not 0.5, so the motion is
        // not linear. On a way of 100 units it stands at 56.25.
        top->Update(0.5f);
        under->Update(0.5f);
        EXPECT_NEAR(top->GetPosition().x, start.x + 0.5625f * (target.x - start.x), 0.01f);
        EXPECT_NEAR(top->GetPosition().y, start.y + 0.5625f * (target.y - start.y), 0.01f);
        // Together with the 0.5 s above this makes 1.01 s, just enough to end the move, so the
        // pieces stand still when their freedom is checked.
        top->Update(0.51f);
        under->Update(0.51f);
        // In the one-cell case both pieces share a cell, so only stacks that really came apart are
        // asked for two free pieces.
        if (c.toColumn != c.column || c.toRow != c.row) {
            EXPECT_TRUE(game->IsPieceFree(top.get()));
            EXPECT_TRUE(game->IsPieceFree(under.get()));
        }
    }
    Deal({"XX"});
    EXPECT_FALSE(game->SplitFinalStack()) << "two cells are no stack";
}

// Taking the two dots leaves a key and a coin, which do not pair. Nothing else is moving, so the
// reshuffle runs within the second click and none stays pending.
TEST_F(MahjongRulesTest, ACollectionLeavingNoPairReshufflesAndFiresItsEventOnce) {
    Deal({"XXXX"});
    Face(At(0, 0, 0), "dot.png");
    Face(At(0, 1, 0), "key.png");
    Face(At(0, 2, 0), "coin.png");
    Face(At(0, 3, 0), "dot.png");
    // Writes the event into the log under its name, which is how the test counts it.
    LogEvent(game, "OnAutomaticReshuffle");
    TakeLog();
    Click(At(0, 0, 0));
    Click(At(0, 3, 0));
    EXPECT_EQ(Count(TakeLog(), "OnAutomaticReshuffle"), 1u);
    EXPECT_FALSE(game->IsReshufflePending());
    // The key and the coin pair with nothing: they keep their cells.
    for (const Piece& piece : {At(0, 1, 0), At(0, 2, 0)}) {
        SCOPED_TRACE(piece->GetName());
        // The reshuffle starts a move even for a piece whose target is the cell it already holds.
        EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kMoving);
        EXPECT_EQ(piece->GetTargetColumn(), piece->GetColumn());
        EXPECT_EQ(game->PieceAt(0, piece->GetColumn(), 0), piece);
    }
    EXPECT_EQ(At(0, 1, 0)->GetName(), "piece1");
    EXPECT_EQ(At(0, 2, 0)->GetName(), "piece2");
}

// The counterpart of the test above: here a piece is on its way when the pairs run out. The
// reshuffle is put off, but its event is not.
TEST_F(MahjongRulesTest, ARefusedAutomaticReshuffleRunsOnceThePiecesStandStill) {
    Deal({"XXX", "-X-"});
    Face(At(0, 0, 0), "dot.png");
    Face(At(0, 2, 0), "dot.png");
    Face(At(0, 1, 0), "key.png");
    Face(At(1, 1, 0), "coin.png");
    LogEvent(game, "OnAutomaticReshuffle");
    Click(At(0, 0, 0));
    // The stack's top is on its way when the dots go.
    const Piece top = At(1, 1, 0);
    const Piece second = At(0, 2, 0);
    // Started after the first dot was selected and before the second is clicked, so the collection
    // itself goes through while the reshuffle it calls for is refused.
    top->StartMoveToCell();
    TakeLog();
    Click(second);
    ASSERT_TRUE(second->IsCollected());
    EXPECT_EQ(Count(TakeLog(), "OnAutomaticReshuffle"), 1u) << "the event fires at the collection";
    EXPECT_TRUE(game->IsReshufflePending());
    // A step of 0 s lets the minigame look at its pending reshuffle without moving any piece on.
    game->Update(0.0f);
    EXPECT_TRUE(game->IsReshufflePending()) << "still moving";
    Settle();
    // The top must be at rest here, or the moving state checked below could be left over from its
    // own move and would not prove that the reshuffle ran.
    ASSERT_EQ(top->GetAnimationState(), CMahjongPiece::kIdle);
    game->Update(0.0f);
    EXPECT_FALSE(game->IsReshufflePending());
    EXPECT_EQ(top->GetAnimationState(), CMahjongPiece::kMoving) << "the reshuffle ran";
    // The event belongs to the collection. The delayed run must not fire it a second time.
    EXPECT_EQ(Count(TakeLog(), "OnAutomaticReshuffle"), 0u);
}

TEST_F(MahjongRulesTest, AReshuffleWhileAPieceMovesChangesNothing) {
    Deal({"XXXX"});
    const auto label = Refer<CLabel>("Pieces to collect count", "Counter");
    for (const Piece& piece : Pieces())
        Face(piece, "dot.png");
    Click(At(0, 0, 0));
    // One moving piece is enough to refuse the whole reshuffle. The checks that follow make sure
    // it was refused before anything was touched: selection kept, other pieces idle.
    At(0, 3, 0)->StartMoveToCell();
    const std::vector<Piece> before = Pieces();
    EXPECT_FALSE(game->Reshuffle(false));
    EXPECT_EQ(game->GetSelectedPiece(), At(0, 0, 0)) << "the selection stays";
    for (const Piece& piece : {At(0, 1, 0), At(0, 2, 0)})
        EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kIdle);
    Settle();
    // A text the counter never shows, so that the right number afterwards proves the reshuffle
    // rewrote it.
    label->SetText("x");
    ASSERT_TRUE(game->Reshuffle(false));
    EXPECT_FALSE(game->GetSelectedPiece());
    EXPECT_FALSE(At(0, 0, 0)->IsSelected());
    for (const Piece& piece : Pieces()) {
        EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kMoving);
        EXPECT_FLOAT_EQ(piece->GetAnimationDuration(), 1.0f);
    }
    EXPECT_EQ(label->GetText(), std::to_string(game->CountAvailablePairs()));
    // 0.99 s falls just short of the 1.0 s duration, and the 0.02 s after it go just past: 1.01 s.
    for (const Piece& piece : Pieces())
        piece->Update(0.99f);
    EXPECT_EQ(Pieces()[0]->GetAnimationState(), CMahjongPiece::kMoving) << "a move lasts 1.0 s";
    for (const Piece& piece : Pieces())
        piece->Update(0.02f);
    EXPECT_EQ(Pieces()[0]->GetAnimationState(), CMahjongPiece::kIdle);
}

TEST_F(MahjongRulesTest, TheFirstScriptedShuffleAfterTheBuildIsQuiet) {
    Deal({"XXXX"});
    items.instance = Make<CHierarchyObject>("Instance");
    game->BuildBoard();
    ASSERT_TRUE(game->IsPlayTimerRunning());
    TakeLog();
    // Building the board leaves the reshuffle marked as quiet, and the first shuffle uses the mark
    // up. From the second one on the event is reported again.
    game->PerformShuffle();
    EXPECT_EQ(Count(TakeLog(), "event 9/9"), 0u);
    // The first shuffle set the pieces moving, and a reshuffle is refused until they stand still.
    // Without this the second one would report nothing.
    Settle();
    game->PerformShuffle();
    EXPECT_EQ(Count(TakeLog(), "event 9/9"), 1u);
    EXPECT_FALSE(game->IsQuietReshuffle());
}

TEST_F(MahjongRulesTest, AShuffleWithOneFreeCellStillDealsEveryPair) {
    // A stack of four: only its top is ever free.
    Deal({"X", "X", "X", "X"});
    for (const Piece& piece : Pieces())
        Face(piece, "dot.png");
    // A regular deal needs two free cells for each pair, and a single stack offers one at a time.
    // The deal therefore falls back, but it must still make 4 / 2 = 2 pairs and use each of the
    // four layers once.
    ASSERT_TRUE(game->Reshuffle(false));
    EXPECT_TRUE(game->DealFellBack());
    EXPECT_EQ(game->GetDealtPairs().size(), 2u);
    std::set<int> layers;
    for (const Piece& piece : Pieces())
        layers.insert(piece->GetTargetLayer());
    EXPECT_EQ(layers, (std::set<int>{0, 1, 2, 3})) << "every cell is taken once";
}

// Deals boards from 50 seeds and proves each regular deal twice: the solver must find some way to
// clear it, and the recorded pairs must clear it in the order they were dealt.
TEST_F(MahjongRulesTest, AReshuffledBoardCanBeClearedInDealOrder) {
    // 18 + 8 + 2 = 28 pieces, an even number that fits easily into the 64-bit mask used below.
    const std::vector<std::string> layers = {"XXXXXX\nXXXXXX\nXXXXXX", "-XXXX-\n-XXXX-\n------", "--XX--\n------\n------"};
    int checked = 0;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        items.remaining = 2;
        NewBoard(layers, "Board" + std::to_string(seed));
        AddType("Dots", {"dot.png"});
        AddType("Winds", {"n.png", "e.png", "s.png", "w.png"});
        AddType("Items", {"key.png", "coin.png"}, true);
        AddType("Final", {"gold.png", "gold_lock.png"}, false, true);
        // Seeded before OnLoaded, so the first deal and the reshuffle both repeat for a seed that
        // fails. SCOPED_TRACE names that seed.
        EngineSeedRand(seed);
        game->OnLoaded();
        // Part-way: a few free pairs taken first.
        for (int taken = 0; taken < static_cast<int>(seed % 4); ++taken) {
            const CMahjongMinigame::PiecePair pair = game->FindHintPair();
            if (!pair.first)
                break;
            pair.first->StartCollect(nullptr, nullptr);
            pair.second->StartCollect(nullptr, nullptr);
        }
        ASSERT_TRUE(game->Reshuffle(true));
        // A deal that fell back carries no promise that it can be cleared, so it is left out. The
        // count at the end guards against skipping nearly all seeds.
        if (game->DealFellBack())
            continue;
        ++checked;
        Solver solver;
        solver.SetSize(game->GetLayers(), game->GetColumns(), game->GetRows());
        solver.ordinaryFaces = {{"dot.png"}, {"n.png", "e.png", "s.png", "w.png"}};
        // Leads from a piece to its bit in the solver. Collected pieces get none, so index.at
        // throws if a dealt pair names one.
        std::map<const CMahjongPiece*, int> index;
        for (const Piece& piece : Pieces())
            if (!piece->IsCollected())
                index[piece.get()] = solver.Add(piece->GetTextureName(), piece->GetTargetLayer(),
                                                piece->GetTargetColumn(), piece->GetTargetRow(), piece->IsLocked());
        // One bit per piece still on the board, all set at first. With 28 pieces at most the shift
        // stays far below 64, where it would be undefined.
        const std::uint64_t full = (1ull << solver.faces.size()) - 1;
        EXPECT_TRUE(solver.Solve(full));
        std::uint64_t mask = full;
        for (const auto& [first, second] : game->GetDealtPairs()) {
            const int a = index.at(first.lock().get());
            const int b = index.at(second.lock().get());
            // Both pieces must be free at the same moment, before either is taken away. A piece
            // that only becomes free through the removal of its partner would not make a playable
            // pair.
            ASSERT_TRUE(solver.Free(mask, a) && solver.Free(mask, b)) << std::popcount(mask) << " left";
            ASSERT_TRUE(solver.Match(a, b));
            mask &= ~(1ull << a) & ~(1ull << b);
        }
        // No bit left means that the dealt pairs cover all the pieces that remained.
        EXPECT_EQ(mask, 0u);
        const auto [a, b] = game->GetDealtPairs().back();
        EXPECT_TRUE(a.lock()->IsLocked() && b.lock()->IsLocked()) << "the locked pair last";
    }
    EXPECT_GT(checked, 10);
}

// Hidden-object pairs beyond the number of items still to find would lead nowhere, so they get
// ordinary faces. The rule tested is pairs minus items left, with two exceptions where nothing
// changes.
TEST_F(MahjongRulesTest, SurplusHiddenObjectPairsAreRedealtAsOrdinaryOnes) {
    struct Case {
        const char* what;
        std::int32_t left;
        bool locked, withNormalType;
        // In pairs: 5 - 3 = 2 in the first case and, with the locked pair counted, 6 - 3 = 3 in
        // the second. With no items left it is 0 and not 5, and without an ordinary type there is
        // no face to deal instead.
        int redealt;
    };
    for (const Case& c : std::vector<Case>{{"five pairs for three items", 3, false, true, 2},
                                           {"the locked pair counts too", 3, true, true, 3},
                                           {"nothing left to find", 0, false, true, 0},
                                           {"no normal type", 3, false, false, 0}}) {
        SCOPED_TRACE(c.what);
        NewBoard({"XXXXXXXXXXXX"});
        if (c.withNormalType)
            AddType("Dots", {"dot.png"});
        const auto hoType = AddType("Items", {"key.png"}, true);
        ASSERT_TRUE(hoType->FindProperty("Hitmap file", "")->SetString("key_hit.bmp"));
        game->OnLoaded();
        // Ten pieces become five key pairs, the last two the final pair. The list is fetched once
        // so that the indexes mean the same pieces before and after the redeal.
        const std::vector<Piece> all = Pieces();
        for (std::size_t k = 0; k < 10; ++k) {
            Face(all[k], "key.png", true);
            // Set by hand because the face was. The check below can then see whether the redeal
            // replaces the click shape along with the face.
            all[k]->SetHitmapFile("key_hit.bmp");
        }
        // The final pair is a hidden-object pair too, but only a locked one counts apart.
        Face(all[10], "gold.png", c.locked);
        Face(all[11], "gold.png", c.locked);
        if (c.locked)
            for (std::size_t k : {10u, 11u})
                all[k]->SetLocked(true, std::string(), nullptr);
        items.instance = Make<CHierarchyObject>("Instance");
        items.remaining = c.left;
        game->RedealHOPairs();
        int ordinary = 0;
        for (std::size_t k = 0; k < 10; ++k)
            if (!all[k]->IsHOPicker()) {
                ++ordinary;
                EXPECT_EQ(all[k]->GetTextureName(), "dot.png");
                EXPECT_NE(all[k]->GetHitmapFile(), "key_hit.bmp") << "the click shape follows the face";
            }
        EXPECT_EQ(ordinary, 2 * c.redealt);
        // Redealing starts at the front of the list, so the first piece loses its flag whenever
        // any pair is redealt.
        EXPECT_TRUE(all[0]->IsHOPicker() == (c.redealt == 0)) << "the first pairs go first";
    }
}

TEST_F(MahjongRulesTest, TheCounterShowsZeroAndFollowsTheDifficulty) {
    auto profiles = std::make_shared<RecordingProfileManager>();
    core.profiles = profiles;
    Deal({"XXX", "-X-"});
    const auto label = Refer<CLabel>("Pieces to collect count", "Counter");
    // No two of the four faces pair, so the counter has to show the text "0" and not stay empty.
    Face(At(0, 0, 0), "dot.png");
    Face(At(0, 2, 0), "n.png");
    Face(At(0, 1, 0), "key.png");
    Face(At(1, 1, 0), "coin.png");
    game->SetPaused(false);
    EXPECT_EQ(label->GetText(), "0");
    game->Update(0.0f);
    EXPECT_TRUE(label->IsVisible()) << "without an active profile it is left alone";
    // The label was visible before, so it is hidden by hand and updated again: without a profile
    // the minigame must neither show nor hide it.
    label->SetVisible(false);
    game->Update(0.0f);
    EXPECT_FALSE(label->IsVisible());
    const std::shared_ptr<CProfile> profile = profiles->Activate("Player");
    // Shown at difficulty 0 and hidden at 1 and 2. The return to 0 checks that Update brings the
    // label back and does not merely hide it once.
    for (const auto& [difficulty, shown] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false},
                                            std::pair{0, true}}) {
        profile->SetDifficulty(difficulty);
        game->Update(0.0f);
        EXPECT_EQ(label->IsVisible(), shown) << difficulty;
    }
    // Drops the core's hold on the test's profile manager before the fixture is torn down.
    core.profiles.reset();
}

TEST_F(MahjongRulesTest, TheHintMovesBothEffectsOntoAFreePair) {
    Deal({"XXX", "-X-"});
    const auto screen = Refer<CWidget>("Hint screen", "Hint");
    screen->SetVisible(false);
    // The dots at the ends of the row are the only pair; the key is covered by the coin and
    // matches nothing.
    Face(At(0, 0, 0), "dot.png");
    Face(At(0, 2, 0), "dot.png");
    Face(At(0, 1, 0), "key.png");
    Face(At(1, 1, 0), "coin.png");
    const auto one = Refer<CParticleEffect2D>("Hint particle effect 1", "Hint 1");
    game->ShowOwnHint();
    EXPECT_TRUE(screen->IsVisible()) << "with one effect the base hint runs";
    game->ShowOwnHint();
    const auto two = Refer<CParticleEffect2D>("Hint particle effect 2", "Hint 2");
    game->ShowOwnHint();
    EXPECT_FALSE(screen->IsVisible());
    // Compared as a set, because which effect goes to which piece of the pair does not matter.
    const std::set<std::string> at = {PointText(one->GetPositionAbsolute()), PointText(two->GetPositionAbsolute())};
    EXPECT_EQ(at, (std::set<std::string>{PointText(At(0, 0, 0)->GetPositionAbsolute()),
                                        PointText(At(0, 2, 0)->GetPositionAbsolute())}));
    // Without a pair nothing moves.
    Face(At(0, 2, 0), "n.png");
    // A position no piece gave it, so that any move by the hint would show.
    one->SetPositionAbsolute({1.0f, 2.0f});
    game->ShowOwnHint();
    EXPECT_EQ(PointText(one->GetPositionAbsolute()), PointText(vec2{1.0f, 2.0f}));
    EXPECT_FALSE(screen->IsVisible());
}

class MahjongShuffleButtonTest : public MahjongPlayKit {
protected:
    void SetUp() override {
        CMahjongShuffleButton::StaticClassInfo();
        MahjongPlayKit::SetUp();
        Deal({"XXXX"});
        // With equal faces on all four pieces every pairing is valid, so a shuffle cannot fail for
        // want of a pair.
        for (const Piece& piece : Pieces())
            Face(piece, "dot.png");
        button = Make<CMahjongShuffleButton>("Shuffle");
        // Differs on purpose from the 1.0 s length the recharge scenarios are created with, so
        // that a test can see whether the button stretches them.
        ASSERT_TRUE(button->FindProperty("Recharge time", "")->SetFloat(2.0f));
    }
    // A scenario of the length with one float track.
    std::shared_ptr<CScenario> Scenario(const char* field, const std::string& name, float length) {
        // Both keys hold the same value, so the button's scale stays put and only the length of
        // the scenario matters.
        auto scenario = Make<CScenario>(name);
        auto track = Make<CTrack>("Track", scenario);
        track->SetTargetObject(button);
        track->FindProperty("Property", "")->SetString("Transformation.Scale");
        for (const float time : {0.0f, length}) {
            auto key = Make<CKeyFloat>("Key", track);
            key->SetTimeOffset(time);
            key->FindProperty("Position", "")->SetFloat(1.0f);
        }
        EXPECT_TRUE(button->FindProperty(field, "")->SetGuid(scenario->GetGuid()));
        return scenario;
    }
    // The first piece stands for the board, since a reshuffle sets all pieces moving. After an
    // earlier shuffle Settle must run first, or its moves would still count.
    bool Shuffled() const { return Pieces().front()->GetAnimationState() == CMahjongPiece::kMoving; }
    // Frames of the hierarchy until the button's input comes back, at most the limit.
    float SecondsUntilInput(float limit) {
        float seconds = 0.0f;
        while (button->IsNoInput() && seconds < limit) {
            hierarchy->Update(0.05f);
            seconds += 0.05f;
        }
        return seconds;
    }

    std::shared_ptr<CMahjongShuffleButton> button;
};

TEST_F(MahjongShuffleButtonTest, WithBothScenariosTheRechargeFollowsTheUse) {
    const auto use = Scenario("Use scenario", "Use", 0.5f);
    const auto recharge = Scenario("Recharge scenario", "Recharge", 1.0f);
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_TRUE(Shuffled());
    EXPECT_TRUE(button->IsNoInput());
    EXPECT_TRUE(use->IsPlaying());
    EXPECT_FALSE(recharge->IsPlaying());
    // The scenario was made 1.0 s long. It is stretched to the 2.0 s recharge time at the click,
    // before it starts to play.
    EXPECT_NEAR(recharge->ComputeDuration(), 2.0f, 1e-4f) << "the recharge lasts the recharge time";
    // Up to 12 frames of 0.05 s are 0.6 s, a little more than the 0.5 s the use scenario needs to
    // end.
    for (int k = 0; k < 12 && !recharge->IsPlaying(); ++k)
        hierarchy->Update(0.05f);
    EXPECT_TRUE(recharge->IsPlaying()) << "the use scenario's end starts the recharge";
    EXPECT_TRUE(button->IsNoInput());
    const float seconds = SecondsUntilInput(5.0f);
    // The tolerance covers two frames of 0.05 s: one for the start within a frame, one for the
    // end.
    EXPECT_NEAR(seconds, 2.0f, 0.11f);
    EXPECT_FALSE(button->IsNoInput());
    // Many uses connect the end once.
    for (int k = 0; k < 5; ++k) {
        // Each further use needs pieces at rest and a button that takes input again, so both are
        // restored by hand instead of waiting for the recharge.
        Settle();
        button->SetNoInput(false);
        button->MouseClick(0, {0.0f, 0.0f});
        use->Stop();
    }
    // After six uses in all, the first disconnect must find a connection and the second must not.
    // A connection added at each use would start the recharge several times.
    EXPECT_TRUE(use->DisconnectTrigger("OnEnd", recharge, "Play"));
    EXPECT_FALSE(use->DisconnectTrigger("OnEnd", recharge, "Play")) << "connected once";
}

TEST_F(MahjongShuffleButtonTest, WithOnlyTheRechargeOrNeitherScenario) {
    // Button 3 is a finger's tap and uses the button like a left click. With no scenario to give
    // the input back at its end, disabling the button here would leave it dead.
    button->MouseClick(3, {0.0f, 0.0f});
    EXPECT_TRUE(Shuffled());
    EXPECT_FALSE(button->IsNoInput()) << "with neither scenario the button stays enabled";
    Settle();
    const auto recharge = Scenario("Recharge scenario", "Recharge", 1.0f);
    // Without a use scenario there is no end to wait for, so the recharge plays at once.
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_TRUE(recharge->IsPlaying());
    EXPECT_TRUE(button->IsNoInput());
    EXPECT_NEAR(SecondsUntilInput(5.0f), 2.0f, 0.11f);
}

TEST_F(MahjongShuffleButtonTest, ARightClickFiresOnlyTheButtonsOwnEvents) {
    // Linked so that a recharge started by mistake would show; without it the check that nothing
    // plays would pass for any click.
    const auto recharge = Scenario("Recharge scenario", "Recharge", 1.0f);
    WatchTriggers(button, {"OnMouseClick"});
    TakeLog();
    button->MouseClick(1, {0.0f, 0.0f});
    EXPECT_EQ(Count(TakeLog(), "OnMouseClick"), 1u) << "the button's own event";
    EXPECT_FALSE(Shuffled());
    EXPECT_FALSE(recharge->IsPlaying());
    EXPECT_FALSE(button->IsNoInput());
}

TEST_F(MahjongShuffleButtonTest, WithoutExactlyOneMinigameNothingIsShuffledButTheScenariosPlay) {
    const auto recharge = Scenario("Recharge scenario", "Recharge", 1.0f);
    // With two minigames in the hierarchy the button cannot tell which one is meant, so
    // FindMinigame returns null. The click shuffles neither board, yet the recharge plays as
    // usual.
    const auto second = Make<CMahjongMinigame>("Second");
    EXPECT_FALSE(button->FindMinigame());
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_FALSE(Shuffled());
    EXPECT_TRUE(recharge->IsPlaying());
    // The test still holds a pointer to the second minigame, so the lookup has to go by what is in
    // the hierarchy and not by which objects are alive.
    hierarchy->DeleteObjectByGuid(second->GetGuid());
    EXPECT_EQ(button->FindMinigame(), game);
}

} // namespace
} // namespace Velto::Test
