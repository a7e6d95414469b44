// The mahjong pieces: their looks with and without the additive layer, the idle animation's
// timing, the collect fade, the eased move, the animation flush, the lock, the clicks they hand
// on and the additive layer's draw number.
#include "mahjong_fixture.h"

#include "reflection/class_registration.h"
#include "support/gfx_doubles.h"

#include <cmath>

namespace Velto::Test {

// "CTestMahjongMinigame": logs the clicks the pieces hand over.
class CTestMahjongMinigame : public CMahjongMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Adds no members: the subclass is used through the fields of its parent, such as "Piece
    // parent" and "Use additive selection".
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Does not call the parent's handler, so a click here leaves one log line and neither selects
    // nor collects a piece.
    void OnPieceClicked(const PiecePtr& piece) override { KitLine("clicked " + (piece ? piece->GetName() : "?")); }
};
VELTO_RTTI_CLASS_INLINE(CTestMahjongMinigame, CMahjongMinigame, "CTestMahjongMinigame", 0);

namespace {

using Piece = std::shared_ptr<CMahjongPiece>;

// White is the untinted look. The next two colours repeat the minigame's defaults, so a changed
// default has to be changed here too.
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const color kSelection{0.6f, 0.6f, 0.6f, 1.0f};
const color kHighlight{0.8f, 0.8f, 0.8f, 1.0f};

// Compares each channel on its own with a small tolerance, so one failure does not hide the others
// and rounding in a computed tint does not count.
void ExpectColor(const color& actual, const color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

// Runs the pieces on a recording renderer, so that the tint, draw number and width of their
// graphics objects can be read back.
class MahjongPieceTest : public MahjongKit {
protected:
    void SetUp() override {
        // Asks for the class info before the base set-up, the same order the kit keeps for its own
        // three classes.
        CTestMahjongMinigame::StaticClassInfo();
        MahjongKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        // The reverse of SetUp: the kit is taken down while the recording renderer is still
        // installed, and only then is the installation dropped.
        MahjongKit::TearDown();
        installed_.reset();
    }
    // Two free pieces side by side (and one above the first when stacked).
    void Board(bool additive, bool stacked = false) {
        // Built by hand because NewBoard would make a plain CMahjongMinigame, whose clicks are not
        // logged.
        game = Make<CTestMahjongMinigame>("Mahjong");
        pieces = Make<CWidget>("Pieces", game);
        ASSERT_TRUE(game->FindProperty("Piece parent", "")->SetGuid(pieces->GetGuid()));
        ASSERT_TRUE(game->FindProperty("Use additive selection", "")->SetBool(additive));
        // Each string is one layer. Stacked, "XXX" puts three pieces on layer 0 and "X--" one on
        // layer 1 above column 0, which blocks the piece at (0, 0, 0) and leaves the one at (0, 2,
        // 0) free.
        game->SetLevelDescription(stacked ? std::vector<std::string>{"XXX", "X--"} : std::vector<std::string>{"XX"});
        AddType("Dots", {"dot.png"});
        // Comes last, when the piece parent, the selection mode, the description and a piece type
        // are all in place.
        game->OnLoaded();
    }
    // Gives null for a piece without an additive layer, which the tests use to tell the two
    // selection modes apart.
    static RecordingGfxObject* Layer(const CMahjongPiece& piece) {
        return dynamic_cast<RecordingGfxObject*>(piece.GetAdditiveLayer().get());
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();

private:
    // Declared after the renderer and so destroyed before it, even when a test ends early.
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(MahjongPieceTest, TheLooksWithAndWithoutTheAdditiveLayer) {
    struct Case {
        bool additive;
        bool selected;
        color pieceAfterEnter, pieceAfterLeave;
        color layerAfterEnter, layerAfterLeave;
    };
    // Fills the rows of the tint mode. It is never compared, since those pieces have no layer.
    const color none{0.0f, 0.0f, 0.0f, 0.0f};
    // After the mouse leaves, the layer still exists but has alpha 0, so it adds nothing to the
    // picture.
    const color clear{1.0f, 1.0f, 1.0f, 0.0f};
    // In tint mode the piece itself takes the highlight colour. In additive mode an unselected
    // piece stays white and its layer shows white at the default intensity 0.5. Selection wins
    // over the highlight in both modes: those rows hold the same colours after enter and after
    // leave.
    const std::vector<Case> cases = {
        {false, false, kHighlight, kWhite, none, none},
        {false, true, kSelection, kSelection, none, none},
        {true, false, kWhite, kWhite, {1.0f, 1.0f, 1.0f, 0.5f}, clear},
        {true, true, kSelection, kSelection, {0.6f, 0.6f, 0.6f, 0.5f}, {0.6f, 0.6f, 0.6f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.additive ? "additive" : "tint") + (c.selected ? ", selected" : ""));
        Board(c.additive);
        const Piece piece = game->PieceAt(0, 0, 0);
        ASSERT_TRUE(piece);
        if (c.selected) {
            // State and look are set by separate calls; the test makes both, as a selected piece
            // on a board would have both.
            piece->SetSelected(true);
            piece->ShowSelected();
        }
        piece->MouseEnter(nullptr, {0.0f, 0.0f});
        EXPECT_TRUE(piece->IsHighlighted());
        ExpectColor(piece->GetColor(), c.pieceAfterEnter, "piece after enter");
        // The layer must exist in additive mode and must not exist in tint mode.
        EXPECT_EQ(Layer(*piece) != nullptr, c.additive);
        if (RecordingGfxObject* layer = Layer(*piece))
            ExpectColor(layer->tint, c.layerAfterEnter, "layer after enter");
        piece->MouseLeave(nullptr);
        EXPECT_FALSE(piece->IsHighlighted());
        ExpectColor(piece->GetColor(), c.pieceAfterLeave, "piece after leave");
        if (RecordingGfxObject* layer = Layer(*piece))
            ExpectColor(layer->tint, c.layerAfterLeave, "layer after leave");
        // Each case builds a fresh board under the same names, so the old one goes first.
        hierarchy->DeleteObject(game);
    }
}

TEST_F(MahjongPieceTest, ABlockedPieceIsTintedAndIgnoresTheMouse) {
    Board(false, true);
    game->OnEnter();
    const Piece below = game->PieceAt(0, 0, 0);
    ASSERT_TRUE(below);
    // The default "Not collectable color": red stays full while green and blue drop to 0.9.
    ExpectColor(below->GetColor(), {1.0f, 0.9f, 0.9f, 1.0f}, "not collectable");
    below->MouseEnter(nullptr, {0.0f, 0.0f});
    EXPECT_FALSE(below->IsHighlighted());
    ExpectColor(below->GetColor(), {1.0f, 0.9f, 0.9f, 1.0f}, "unchanged by the mouse");
    ExpectColor(game->PieceAt(0, 2, 0)->GetColor(), kWhite, "a free piece");
}

TEST_F(MahjongPieceTest, TheIdleAnimationComesAtRandomIntervals) {
    Board(false);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // A fixed seed makes every round repeatable, and twenty of them spread the draws over the
        // range.
        EngineSeedRand(seed);
        const auto piece = Make<CMahjongPiece>("Idle" + std::to_string(seed), pieces);
        EXPECT_GE(piece->GetIdleTimer(), 15.0f);
        EXPECT_LT(piece->GetIdleTimer(), 40.0f);
        // Steps just past the timer, so that it runs out in this one update and a new wait is
        // drawn.
        piece->Update(piece->GetIdleTimer() + 0.01f);
        EXPECT_GE(piece->GetIdleTimer(), 20.0f) << "0.5 of the 40 s interval";
        EXPECT_LT(piece->GetIdleTimer(), 60.0f) << "1.5 of it";
    }
    // The next wait follows the interval as it is now: 0.5 and 1.5 times 2 s give 1 to 3 s. The
    // first wait of a new piece is not checked here, only the one drawn after it runs out.
    ASSERT_TRUE(game->FindProperty("Idle animation interval", "")->SetFloat(2.0f));
    const auto piece = Make<CMahjongPiece>("Short", pieces);
    piece->Update(piece->GetIdleTimer() + 0.01f);
    EXPECT_GE(piece->GetIdleTimer(), 1.0f);
    EXPECT_LT(piece->GetIdleTimer(), 3.0f);
}

TEST_F(MahjongPieceTest, APlainCollectFadesAndShrinksThenHides) {
    Board(false);
    const Piece piece = game->PieceAt(0, 0, 0);
    // With both arguments null the piece falls back to the plain fade.
    piece->StartCollect(nullptr, nullptr);
    EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kCollected);
    EXPECT_TRUE(piece->IsNoInput());
    EXPECT_TRUE(piece->IsAnimating());
    // Half of the 0.3 s fade: alpha goes from 1 to 0.5, and the scale, which runs from 1 to 0.6,
    // stands at 0.8.
    piece->Update(0.15f);
    EXPECT_NEAR(piece->GetColor().a, 0.5f, 1e-5f);
    EXPECT_NEAR(piece->GetScale().x, 0.8f, 1e-5f);
    EXPECT_TRUE(piece->IsVisible());
    // The total of 0.31 s overshoots the end. Alpha and scale must stop at 0 and 0.6 and not run
    // past them.
    piece->Update(0.16f);
    EXPECT_EQ(piece->GetColor().a, 0.0f);
    EXPECT_EQ(PointText(piece->GetScale()), PointText(vec2{0.6f, 0.6f}));
    EXPECT_FALSE(piece->IsVisible());
    EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kCollected) << "it stays collected";
    // A move may start from the idle state only; otherwise a collected piece could come back into
    // play.
    piece->StartMoveToCell();
    EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kCollected) << "ignored outside idle";
}

TEST_F(MahjongPieceTest, AMoveEasesToTheTargetCellWhoseFieldsShowAtOnce) {
    Board(false);
    const Piece piece = game->PieceAt(0, 0, 0);
    const vec2 start = piece->GetPosition();
    piece->SetTargetCell(0, 1, 0);
    piece->StartMoveToCell();
    // The cell changes when the move starts, while the widget is still at its old place, so
    // anything that reads the cell already sees the new one.
    EXPECT_EQ(piece->FindProperty("mahjong_column", "")->GetText(), "1");
    EXPECT_EQ(piece->GetColumn(), 1);
    EXPECT_TRUE(piece->IsNoInput());
    piece->Update(0.5f);
    // Neighbouring columns are 55 units apart. After 0.5 s the ease has covered 0.5625 of that,
    // 30.94 units, where an even pace would give 27.5.
    EXPECT_NEAR(piece->GetPosition().x, start.x + 0.5625f * 55.0f, 1e-3f);
    EXPECT_EQ(piece->GetPosition().y, start.y);
    piece->Update(0.51f);
    // Compared as exact text: once the move is over the piece sits on the cell's position, with no
    // remainder from the easing.
    EXPECT_EQ(PointText(piece->GetPosition()), PointText(vec2{start.x + 55.0f, start.y}));
    EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kIdle);
    EXPECT_FALSE(piece->IsNoInput());
}

TEST_F(MahjongPieceTest, FinishingTheAnimationsEndsTheMoveAndTheCollect) {
    Board(false);
    const Piece moving = game->PieceAt(0, 0, 0);
    const Piece collected = game->PieceAt(0, 1, 0);
    const vec2 start = moving->GetPosition();
    // The target is the cell of the other piece. The move does not ask whether it is taken.
    moving->SetTargetCell(0, 1, 0);
    moving->StartMoveToCell();
    collected->StartCollect(nullptr, nullptr);
    // Leaves the move part of the way along. The collected piece gets no update at all, so the
    // flush has to take one animation from the middle and the other from its very start to the
    // end.
    moving->Update(0.2f);
    moving->FinishAnimations();
    collected->FinishAnimations();
    EXPECT_EQ(PointText(moving->GetPosition()), PointText(vec2{start.x + 55.0f, start.y}));
    EXPECT_EQ(moving->GetAnimationState(), CMahjongPiece::kIdle);
    EXPECT_FALSE(moving->IsNoInput());
    EXPECT_FALSE(collected->IsVisible());
    EXPECT_EQ(collected->GetColor().a, 0.0f);
    EXPECT_EQ(PointText(collected->GetScale()), PointText(vec2{0.6f, 0.6f}));
    // Differs from a fade that runs out through Update, which stays in kCollected: the flush puts
    // the piece back to idle, though still hidden and shrunk.
    EXPECT_EQ(collected->GetAnimationState(), CMahjongPiece::kIdle);
    EXPECT_FALSE(moving->IsAnimating());
}

TEST_F(MahjongPieceTest, TheLockShowsWhileLockedAndGoesOnceItsAnimationEnds) {
    Board(false);
    const Piece piece = game->PieceAt(0, 0, 0);
    piece->SetLocked(true, "lock.png", nullptr);
    const auto lock = piece->GetLockObject();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->GetParent(), piece);
    EXPECT_TRUE(lock->IsPivotInCenter());
    EXPECT_EQ(lock->GetAlphaBlendMode(), 1u);
    // Both pieces of this board are free by their position, so the lock alone makes this one not
    // free.
    EXPECT_FALSE(game->IsPieceFree(piece.get()));
    piece->Update(0.01f);
    EXPECT_TRUE(lock->IsVisible()) << "a locked piece keeps its lock";
    piece->SetLocked(false, "", nullptr);
    // Unlocking does not hide the lock by itself. The piece's next Update does, once there is no
    // lock animation left to wait for.
    EXPECT_TRUE(lock->IsVisible());
    piece->Update(0.01f);
    EXPECT_FALSE(lock->IsVisible()) << "no animated texture: hidden on the next frame";
    EXPECT_TRUE(game->IsPieceFree(piece.get()));
}

TEST_F(MahjongPieceTest, OnlyLeftClicksAndTouchesReachTheMinigame) {
    Board(false);
    // The board must be built and the minigame running, since a paused one takes no clicks, as the
    // end of this test shows.
    game->BuildBoard();
    game->SetPaused(false);
    const Piece piece = game->PieceAt(0, 0, 0);
    WatchTriggers(piece, {"OnMouseClick"});
    // Empties the log, so that lines from the set-up are not counted.
    TakeLog();
    // Buttons 0 and 3, the left button and the touch, must reach the minigame; 1 and 2 must stop
    // at the widget.
    for (const std::int32_t button : {0, 1, 2, 3}) {
        SCOPED_TRACE(button);
        piece->MouseClick(button, {0.0f, 0.0f});
        const GameKitLog lines = TakeLog();
        // For a touch the number of the widget's own events is left open.
        if (button != 3)
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnMouseClick"), 1) << "the widget's own event";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "clicked piece0"), button == 0 || button == 3 ? 1 : 0);
    }
    game->SetPaused(true);
    piece->MouseClick(0, {0.0f, 0.0f});
    const GameKitLog paused = TakeLog();
    EXPECT_EQ(std::count(paused.begin(), paused.end(), "clicked piece0"), 0) << "a paused minigame takes no click";
}

TEST_F(MahjongPieceTest, TheAdditiveLayerDrawsRightAboveThePiece) {
    Board(true);
    const Piece piece = game->PieceAt(0, 0, 0);
    piece->SetTexture("dot.png");
    piece->ShowNormal();
    ASSERT_TRUE(Layer(*piece));
    // Hands out the draw numbers, which the comparison below needs on both the image and its
    // layer.
    piece->UpdateGfxLayer(true);
    const auto image = std::dynamic_pointer_cast<RecordingGfxObject>(piece->GetImage());
    ASSERT_TRUE(image);
    // Exactly one above the image, so no other object can be drawn between the two.
    EXPECT_EQ(Layer(*piece)->order, image->order + 1);
    // A new width must reach the layer at once, without another layer update, or the glow would no
    // longer cover the piece.
    piece->SetWidth(90.0f);
    EXPECT_EQ(Layer(*piece)->width, 90.0f);
}

} // namespace
} // namespace Velto::Test
