// The portal without the demo: a board the minigame generates on a 400 x 300 rectangle
// (4 x 3 cells unless a case says otherwise), textures by name, commands through
// "ReceiveCustomValue" at frames of 1/64 s, the two readers as tables, the animated slide,
// Reset, and "Finished" across a save and load.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/portal_minigame.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"

#include <algorithm>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using PortalTile = std::shared_ptr<CPortalPiece>;

// Goes through the reflected property as text, so the value passes the same text conversion and
// limits as a stored one. ASSERT in a void helper leaves only the helper: the caller runs on after
// a failure.
void SetPortalField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// A count of 3 gives "tex0.png|tex1.png|tex2.png". The number in each name equals the index a
// piece reports as its type, which the Reset test relies on when it compares the two.
std::string TextureList(int count) {
    std::string text;
    for (int k = 0; k < count; ++k)
        text += (k > 0 ? "|" : "") + std::string("tex") + std::to_string(k) + ".png";
    return text;
}

class PortalTest : public MinigameKit {
protected:
    void SetUp() override {
        // A missing class info fails here, before the base fixture is set up. GoogleTest skips the
        // test body after a fatal failure in SetUp, so no case runs on a half-built kit.
        for (const auto& info : {CPortalMinigame::StaticClassInfo(), CPortalPiece::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.renderer = renderer;
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    // A generated board as a load leaves it.
    void MakeBoard(int textures, int columns = 4, int rows = 3, const std::string& required = "",
                   bool animate = false, bool feedback = false, unsigned seed = 3) {
        // The seed comes before the board is built, so whatever the generation draws is the same
        // on each run and a failing seed can be repeated.
        EngineSeedRand(seed);
        game = Make<CPortalMinigame>("Portal");
        LogEvent(game, "OnFinished");
        // The size follows the cell counts, so a cell is 100 x 100 px on each board: 4 x 3 gives
        // 400 x 300, 2 x 2 gives 200 x 200. The pixel positions in the tests depend on this.
        game->SetWidth(100.0f * static_cast<float>(columns));
        game->SetHeight(100.0f * static_cast<float>(rows));
        SetPortalField(game, "Pieces Textures", TextureList(textures));
        SetPortalField(game, "Required Positions", required);
        SetPortalField(game, "Move Animation", animate ? "1" : "0");
        SetPortalField(game, "Auto Feedback", feedback ? "1" : "0");
        SetPortalField(game, "Vertical Pieces", std::to_string(rows));
        SetPortalField(game, "Horizontal Pieces", std::to_string(columns));
        // Must come after the fields are set: the pieces are generated here from the textures and
        // the counts, and tests read them right after MakeBoard without a frame in between.
        game->OnLoaded();
    }
    // Kept apart from MakeBoard so that a test can still change the required positions or the size
    // between loading and playing.
    void Start() {
        game->Activate();
        ASSERT_TRUE(game->IsActive());
    }
    // Type of every cell, row-major, by where the pieces stand.
    std::vector<int> Layout() const {
        // Works for the 4 x 3 board only, because both loops have fixed limits. The type of cell
        // (x, y) ends up at index y * 4 + x, and -1 marks a cell where no piece is found.
        std::vector<int> types;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const PortalTile piece = game->PieceAtCell(x, y);
                types.push_back(piece ? piece->GetType() : -1);
            }
        return types;
    }
    // Counts since the log was last taken, so a TakeLog in a test starts the count again from
    // zero.
    int Finishes() const { return static_cast<int>(std::count(log.begin(), log.end(), std::string("OnFinished"))); }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    // Declared after the renderer, therefore destroyed before the fixture lets go of its own
    // reference to it.
    std::unique_ptr<RendererInstallation> installed_;
    std::shared_ptr<CPortalMinigame> game;
};

TEST(PortalReaders, CommandsAndRequiredPositionsReadAsTheGrammarSays) {
    struct Command {
        const char* text;
        bool ok;
        int index, shift;
        bool vertical;
    };
    // The letter is case-sensitive and at least three fields are needed. Further fields are
    // ignored, as in "v:2:1:9". An empty number reads as 0, "0x2" as hexadecimal 2, and a number
    // too big for 32 bits as 0 instead of refusing the command.
    const Command commands[] = {
        {"h:1:-1", true, 1, -1, false}, {"v:0:1", true, 0, 1, true},   {"h:0:5", true, 0, 5, false},
        {"h:0:0", true, 0, 0, false},   {"x:0:1", false, 0, 0, false}, {"h:0", false, 0, 0, false},
        {"h::", true, 0, 0, false},     {"v:2:1:9", true, 2, 1, true}, {"H:0:1", false, 0, 0, false},
        {"", false, 0, 0, false},       {"h:0x2:1", true, 2, 1, false}, {"h:99999999999:1", true, 0, 1, false},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.text);
        SPortalShift shift;
        ASSERT_EQ(ParsePortalCommand(c.text, shift), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(shift.index, c.index);
        EXPECT_EQ(shift.shift, c.shift);
        EXPECT_EQ(shift.vertical, c.vertical);
    }
    struct Required {
        const char* text;
        bool ok;
        int x, y, type;
    };
    // Stricter than a command: exactly three fields, so "1:2:3:4" is refused while a command with
    // a fourth field passes. Empty numbers are again 0, and a leading blank or sign is accepted. A
    // negative cell is still read; the reader does no range check.
    const Required entries[] = {{"2:0:5", true, 2, 0, 5},  {"0x1:0:2", true, 1, 0, 2}, {"1:2", false, 0, 0, 0},
                                {"1:2:3:4", false, 0, 0, 0}, {"::", true, 0, 0, 0},     {" 3:-1:+2", true, 3, -1, 2}};
    for (const Required& r : entries) {
        SCOPED_TRACE(r.text);
        SPortalRequiredPosition position;
        ASSERT_EQ(ParsePortalRequiredPosition(r.text, position), r.ok);
        if (!r.ok)
            continue;
        EXPECT_EQ(position.x, r.x);
        EXPECT_EQ(position.y, r.y);
        EXPECT_EQ(position.type, r.type);
    }
}

TEST_F(PortalTest, TheLayoutCutsTheRectangleIntoCellsLessTheSpace) {
    MakeBoard(12);
    ASSERT_EQ(game->GetPieces().size(), 12u);
    const PortalTile piece = game->FindPieceOnGrid(1, 2);
    ASSERT_TRUE(piece);
    // A cell of 100 px loses 2 px of space, 1 on each side. Column 1 therefore starts at 1 * 100 +
    // 1 = 101 and row 2 at 2 * 100 + 1 = 201, with 98 px left for the piece.
    EXPECT_EQ(piece->GetWidth(), 98.0f);
    EXPECT_EQ(piece->GetHeight(), 98.0f);
    EXPECT_EQ(piece->GetPosition().x, 101.0f);
    EXPECT_EQ(piece->GetPosition().y, 201.0f);
    // One lookup goes by the stored grid index, the other by where the piece stands. They have to
    // agree whenever nothing slides.
    EXPECT_EQ(game->PieceAtCell(1, 2), piece);
    EXPECT_TRUE(piece->IsHidden()) << "pieces stay out of the editor's tree";
    EXPECT_TRUE(piece->IsNoInput());
}

TEST_F(PortalTest, TheSeededGenerationUsesEveryTexture) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        MakeBoard(6, 4, 3, "", false, false, seed);
        // Twelve cells share six textures, so repeats are expected. The test asks only that each
        // type turns up at least once, whatever the seed.
        std::multiset<int> types;
        for (const PortalTile& piece : game->GetPieces())
            types.insert(piece->GetType());
        ASSERT_EQ(types.size(), 12u);
        for (int t = 0; t < 6; ++t)
            EXPECT_GE(types.count(t), 1u) << t;
        hierarchy->DeleteObject(game);
        // As many textures as cells: twelve distinct types in twelve cells means the board is a
        // permutation.
        MakeBoard(12, 4, 3, "", false, false, seed);
        types.clear();
        for (const PortalTile& piece : game->GetPieces())
            types.insert(piece->GetType());
        EXPECT_EQ(std::set<int>(types.begin(), types.end()).size(), 12u) << "no texture twice";
        hierarchy->DeleteObject(game);
    }
}

TEST_F(PortalTest, CommandsShiftOneRowOrColumnCyclically) {
    MakeBoard(12);
    Start();
    const std::vector<int> start = Layout();
    // Reads a stored layout with the same y * 4 + x index that Layout writes.
    const auto at = [&](const std::vector<int>& l, int x, int y) { return l[static_cast<std::size_t>(y * 4 + x)]; };
    struct Case {
        const char* command;
        bool changes;
    };
    // Each case starts from the board the previous one left.
    game->ReceiveCustomValue("h:1:-1");
    // Without animation two frames are enough to take the command off the queue and put the pieces
    // in their new cells.
    RunFrames(2);
    std::vector<int> now = Layout();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(at(now, x, 1), at(start, (x + 1) % 4, 1)) << "row 1 moved left " << x;
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(at(now, x, 0), at(start, x, 0));
    std::vector<int> before = now;
    game->ReceiveCustomValue("v:0:1");
    RunFrames(2);
    now = Layout();
    // A move down fills cell y from the one above it, written as y + 2 modulo 3 to avoid a
    // negative index. For y = 0 it gives 2: the bottom piece wraps to the top.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(at(now, 0, y), at(before, 0, (y + 2) % 3)) << "column 0 moved down " << y;
    before = now;
    game->ReceiveCustomValue("h:0:5");
    RunFrames(2);
    now = Layout();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(at(now, x, 0), at(before, (x + 3) % 4, 0)) << "clamped to one cell right " << x;
    before = now;
    // Three reasons to be ignored: a shift of zero, a text the reader refuses, and an index off
    // the board. Rows run from 0 to 2 and columns from 0 to 3, so "h:3:1" and "v:4:1" are each one
    // too far.
    for (const char* ignored : {"h:0:0", "x:0:1", "h:0", "h:3:1", "v:-1:1", "v:4:1"}) {
        game->ReceiveCustomValue(ignored);
        RunFrames(2);
        EXPECT_EQ(Layout(), before) << ignored;
    }
    // Two commands in one frame run one after the other.
    game->ReceiveCustomValue("h:2:1");
    game->ReceiveCustomValue("h:2:-1");
    // Nothing runs at the call itself; commands wait in the queue for a frame. The second undoes
    // the first, so the board must end as it was before both.
    EXPECT_EQ(game->GetQueueLength(), 2u);
    RunFrames(3);
    EXPECT_EQ(game->GetQueueLength(), 0u);
    EXPECT_EQ(Layout(), before);
    // Grid cells follow the pieces.
    for (const PortalTile& piece : game->GetPieces())
        EXPECT_EQ(game->PieceAtCell(piece->GetGridX(), piece->GetGridY()), piece);
}

TEST_F(PortalTest, AutoFeedbackShiftsTheRowThenTheColumnAfterTheSlide) {
    MakeBoard(12, 4, 3, "", true, true);
    Start();
    const PortalTile corner = game->FindPieceOnGrid(1, 1);
    game->ReceiveCustomValue("h:1:1");
    // One command, two entries: the row shift itself and the column shift that the feedback adds
    // behind it.
    ASSERT_EQ(game->GetQueueLength(), 2u);
    RunFrames(1);
    // The first frame takes the row shift off the queue and starts the slide. The column shift has
    // to wait until the pieces stand still.
    EXPECT_EQ(game->GetQueueLength(), 1u);
    EXPECT_TRUE(corner->IsMoving());
    // A command while pieces slide is lost.
    RunFrames(1);
    game->ReceiveCustomValue("v:3:1");
    EXPECT_EQ(game->GetQueueLength(), 1u);
    // 100 px at 200 px/s: 32 frames, then the column starts.
    int frames = 0;
    // The limit of 200 frames turns a slide that does not end into a failed expectation instead of
    // a hanging test.
    while (game->GetQueueLength() == 1u && frames < 200) {
        RunFrames(1);
        ++frames;
    }
    // Two frames have already run when the count begins; the tolerance of 2 makes room for them.
    EXPECT_NEAR(frames, 32, 2);
    // The row shift took the piece from column 1 to column 2, and the column shift that just left
    // the queue has not changed its row.
    EXPECT_EQ(corner->GetGridX(), 2);
    EXPECT_EQ(corner->GetGridY(), 1);
}

TEST_F(PortalTest, AnAnimatedShiftSlidesTheFakeOutAndTheWrappedPieceInAt200PixelsPerSecond) {
    MakeBoard(12, 4, 3, "", true, false);
    Start();
    const PortalTile last = game->FindPieceOnGrid(3, 0);
    // Kept from before the shift, because the fake has to take over the look of the piece that
    // leaves the row.
    const std::string texture = last->GetTextureName();
    game->ReceiveCustomValue("h:0:1");
    RunFrames(1);
    ASSERT_EQ(game->GetFakePieces().size(), 1u);
    const PortalTile fake = game->GetFakePieces()[0];
    EXPECT_EQ(fake->GetTextureName(), texture);
    EXPECT_TRUE(fake->IsMoving());
    EXPECT_TRUE(last->IsMoving());
    // The grid index changes when the slide starts, not when it ends, so for half a second it is
    // ahead of the position on screen.
    EXPECT_EQ(last->GetGridX(), 0);
    // The wrapped piece comes in from outside the left edge, the fake leaves on the right.
    EXPECT_EQ(last->GetTarget().x, 1.0f);
    // 4 * 100 + 1 = 401 is the place a fifth column would have, just outside the right edge.
    EXPECT_EQ(fake->GetTarget().x, 401.0f);
    RunFrames(1);
    EXPECT_TRUE(fake->IsVisibleLocal());
    RunFrames(16);
    // 18 frames of 1/64 s at 200 px/s from -99.
    EXPECT_NEAR(last->GetPosition().x, -99.0f + 200.0f * 17.0f / 64.0f, 0.5f);
    RunFrames(40);
    EXPECT_FALSE(last->IsMoving());
    // By now 58 frames have run, well past the 32 the slide takes. The piece must stand exactly on
    // its target and not beyond it.
    EXPECT_EQ(last->GetPosition().x, 1.0f);
    RunFrames(1);
    EXPECT_FALSE(fake->IsVisibleLocal()) << "the fake shows only while it slides";
    EXPECT_EQ(game->PieceAtCell(0, 0), last);
}

TEST_F(PortalTest, RequiredCellsFinishOnTheFirstIdleFrameAndWithAnimationOnlyAfterASlide) {
    for (const bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        MakeBoard(12, 4, 3, "", animate, false);
        // Require what stands on two cells now: the board is solved from the start.
        const PortalTile a = game->FindPieceOnGrid(0, 0);
        const PortalTile b = game->FindPieceOnGrid(2, 1);
        SetPortalField(game, "Required Positions",
                       "0:0:" + std::to_string(a->GetType()) + "|2:1:" + std::to_string(b->GetType()));
        // The field was changed after OnLoaded, so the test has the text parsed again by hand
        // before the game starts.
        game->ParseRequiredPositions();
        ASSERT_EQ(game->GetRequired().size(), 2u);
        TakeLog();
        Start();
        RunFrames(1);
        // Each texture holds two looks side by side. Side 1 shows u from 0.5 to 1, side 0 stops at
        // 0.5. The neighbour at (1, 0) is not required and keeps side 0.
        EXPECT_EQ(a->GetSide(), 1) << "a required cell shows the right half";
        EXPECT_EQ(a->GetUVRect().left, 0.5f);
        EXPECT_EQ(a->GetUVRect().right, 1.0f);
        EXPECT_EQ(game->FindPieceOnGrid(1, 0)->GetUVRect().right, 0.5f);
        EXPECT_EQ(game->FindPieceOnGrid(1, 0)->GetSide(), 0);
        if (!animate) {
            EXPECT_TRUE(game->IsFinished());
        } else {
            EXPECT_FALSE(game->IsFinished());
            // Row 2 is not required: a slide there and back ends solved.
            game->ReceiveCustomValue("h:2:1");
            // A slide takes 32 frames; 40 let it end before the next command, which would be lost
            // if it came during the slide.
            RunFrames(40);
            game->ReceiveCustomValue("h:2:-1");
            RunFrames(40);
            EXPECT_TRUE(game->IsFinished());
        }
        EXPECT_EQ(Finishes(), 1);
        // Steady state: the sides are cached, no texture rect is set again.
        ASSERT_TRUE(a->GetImage());
        const std::uint32_t rects = a->GetRectUpdates();
        RunFrames(5);
        EXPECT_EQ(a->GetRectUpdates(), rects);
        hierarchy->DeleteObject(game);
    }
}

TEST_F(PortalTest, ResetRestoresTheStartCellByCellAndNothingAfterSolving) {
    MakeBoard(12);
    Start();
    const std::vector<int> start = Layout();
    game->ReceiveCustomValue("h:0:1");
    RunFrames(2);
    game->ReceiveCustomValue("v:2:-1");
    RunFrames(2);
    // Without a real change here the comparison after Reset would pass even if Reset did nothing.
    ASSERT_NE(Layout(), start);
    game->Reset();
    EXPECT_EQ(Layout(), start);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const PortalTile piece = game->PieceAtCell(x, y);
            // Type and texture have to travel together: a piece that is back to type 5 must show
            // "tex5.png" again.
            EXPECT_EQ(piece->GetTextureName(), "tex" + std::to_string(piece->GetType()) + ".png");
        }
    game->ReceiveCustomValue("h:0:1");
    RunFrames(2);
    const std::vector<int> moved = Layout();
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    // Once the game is finished Reset leaves the pieces alone. The layout is still the one from
    // before Solve, so Solve did not move them either.
    game->Reset();
    EXPECT_EQ(Layout(), moved);
}

TEST_F(PortalTest, ASolvedPortalStaysSolvedAfterASaveAndLoad) {
    MakeBoard(12);
    Start();
    game->Solve();
    ASSERT_TRUE(game->IsFinished());
    ASSERT_EQ(Finishes(), 1);
    std::vector<std::string> textures;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            textures.push_back(game->PieceAtCell(x, y)->GetTextureName());
    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto loaded = DynamicCast<CPortalMinigame>(target->FindObjectByPath("Portal"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsFinished());
    // Twelve and not twenty-four: the loaded board takes over the pieces from the stream instead
    // of generating a second set beside them.
    ASSERT_EQ(loaded->GetPieces().size(), 12u) << "the stored pieces are found again";
    std::size_t k = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(loaded->PieceAtCell(x, y)->GetTextureName(), textures[k++]);
    loaded->Activate();
    EXPECT_FALSE(loaded->IsActive()) << "a finished minigame does not start again";
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(PortalTest, AStoredUngroupedFinishedLoadsIntoTheBaseField) {
    MakeBoard(4, 2, 2);
    bool whole = true;
    // The lookup uses an empty group name. Writing through the field it returns must reach
    // IsFinished, which shows it is the field the game itself reads; under the group "Logic" there
    // is no match.
    const std::shared_ptr<CClassField> field = game->FindLegacyField("Finished", "", whole);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetName(), "Finished");
    ASSERT_TRUE(game->GetPropertyOfField(field)->SetText("1"));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->FindLegacyField("Finished", "Logic", whole));
}

TEST_F(PortalTest, AZeroSizedBoardFindsNoCell) {
    MakeBoard(4, 2, 2);
    game->SetWidth(0.0f);
    game->SetHeight(0.0f);
    // The pieces exist, but with both sides zero a cell has no extent and no piece can be matched
    // to it. The start layout therefore stays empty, and Reset and two frames must get through
    // with nothing to restore.
    game->LayoutPieces();
    EXPECT_FALSE(game->PieceAtCell(0, 0));
    game->Activate();
    EXPECT_TRUE(game->GetStartLayout().empty());
    game->Reset();
    RunFrames(2);
}

// A stored count of 100000 pieces a column made the board ask for billions of piece types.
TEST_F(PortalTest, StoredPieceCountsAreTakenAsSixtyFourASide) {
    // The count is limited when the field is set, before OnLoaded generates anything: 2 columns *
    // 64 rows = 128 pieces. Reading the property back gives the limited value too.
    MakeBoard(3, 2, 100000);
    EXPECT_EQ(game->FindProperty("Vertical Pieces", "")->GetText(), "64");
    EXPECT_EQ(game->GetPieces().size(), 128u);
}
} // namespace
} // namespace Velto::Test
