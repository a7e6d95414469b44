// The mahjong board without the demo: the level description, the layout, the free-piece rule,
// the type bag, the solvable deal checked by a solver of the test's own, and the board
// restored from a saved game.
#include "mahjong_fixture.h"
#include "support/mahjong_solver.h"

#include "game/project/project.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "widgets/label.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

using Piece = std::shared_ptr<CMahjongPiece>;

// Gives a cell as "layer,column,row", so (0, 3, 1) reads "0,3,1". It reads the piece's current
// cell, not its target cell, and tests compare the text with literals, so the order of the three
// numbers matters.
std::string Cell(const CMahjongPiece& piece) {
    return std::to_string(piece.GetLayer()) + "," + std::to_string(piece.GetColumn()) + "," +
           std::to_string(piece.GetRow());
}

// Adds a save and load round trip to the kit. The running board stays in `hierarchy` while the
// copy lives in a second one, so a test can compare the two after the call.
class MahjongBoardTest : public MahjongKit {
protected:
    // Saves the hierarchy as XML and reads it into a second one; the loaded minigame.
    std::shared_ptr<CMahjongMinigame> SaveAndReload(const std::string& name = "Mahjong") {
        CMemoryStreamWriter xml;
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function with a
        // result does not allow. A failure here is recorded and the function goes on, so callers
        // check the returned pointer themselves.
        EXPECT_TRUE(hierarchy->SaveToXmlStream(xml));
        CMemoryStreamReader reader(xml.GetBytes());
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        const auto copy = MakeSecondHierarchy();
        // The test of `node` comes first because the call beside it dereferences the pointer; XML
        // that does not parse then fails the expectation instead of crashing the run.
        EXPECT_TRUE(node && copy->LoadFromXml(*node));
        return DynamicCast<CMahjongMinigame>(copy->FindObjectByPath(name));
    }
};

TEST_F(MahjongBoardTest, TheLevelDescriptionIsParsedOrRefused) {
    // `usable` is the result expected of the parser. The three sizes are compared for a usable
    // level, and for a refused one when `count` is not 0.
    struct Case {
        const char* what;
        std::vector<std::string> layers;
        bool usable;
        std::int32_t columns, rows, count;
    };
    // Columns are the longest line, rows the number of lines, and the count takes capital X alone.
    // "X.X-\nX X#" gives 4 columns, 2 rows and 4 pieces; "XXX\nX" gives 3 columns, 2 rows and 3 +
    // 1 = 4 pieces.
    const std::vector<Case> cases = {
        {"one line with backslash-n pairs", {"XXX\\nXXX"}, true, 3, 2, 6},
        {"a small x is an empty cell", {"XxX\nXxX"}, true, 3, 2, 4},
        {"any other character too", {"X.X-\nX X#"}, true, 4, 2, 4},
        {"a narrower second layer", {"XXX\nXXX", "XX\nXX"}, false, 0, 0, 0},
        {"a second layer with fewer lines", {"XX\nXX", "XX"}, false, 0, 0, 0},
        {"an odd count", {"XXX"}, false, 3, 1, 3},
        {"no layer at all", {}, false, 0, 0, 0},
        {"a short last line counts its missing cells as empty", {"XXX\nX"}, true, 3, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewBoard(c.layers);
        EXPECT_EQ(game->ParseLevelDescription(), c.usable);
        // "XXX" is refused for its odd count, yet its 3 columns, 1 row and 3 pieces are still
        // reported, so they are checked as well. The refused rows with a count of 0 claim nothing
        // about the sizes.
        if (c.usable || c.count != 0) {
            EXPECT_EQ(game->GetColumns(), c.columns);
            EXPECT_EQ(game->GetRows(), c.rows);
            EXPECT_EQ(game->GetPieceCount(), c.count);
        }
    }
    // The literal holds a backslash followed by the letter n, two characters. Parsing also
    // rewrites the stored description, which the getter and the property text must both show.
    NewBoard({"XXX\\nXXX"});
    game->ParseLevelDescription();
    EXPECT_EQ(game->GetLevelDescription().front(), "XXX\nXXX") << "stored with real newlines";
    EXPECT_EQ(game->FindProperty("Level description", "")->GetText().find("\\n"), std::string::npos);
}

// One description has an odd count and the other a second layer narrower than the first. Both go
// through OnLoaded, so this covers what the board does after the parser has refused.
TEST_F(MahjongBoardTest, AnUnusableDescriptionBuildsNothingAndTheCounterReadsZero) {
    for (const std::vector<std::string>& layers :
         std::vector<std::vector<std::string>>{{"XXX"}, {"XXX\nXXX", "XX\nXX"}}) {
        NewBoard(layers);
        AddType("Bamboo", {"bamboo.png"});
        const auto label = Make<CLabel>("Counter");
        // The label starts at "7" so that the "0" expected below must have been written by the
        // board and cannot be left over from a fresh label.
        label->SetText("7");
        // The label is bound before OnLoaded, because that call is what writes the counter here.
        ASSERT_TRUE(game->FindProperty("Pieces to collect count", "")->SetGuid(label->GetGuid()));
        game->OnLoaded();
        EXPECT_TRUE(Pieces().empty());
        EXPECT_EQ(label->GetText(), "0");
    }
}

TEST_F(MahjongBoardTest, PiecesAreLaidOutCentredOverlappingAndNamedInLayerColumnRowOrder) {
    // Without an owner the first piece stands at (530, 309). The same four by two layout with an
    // owner starts at (-110, -75) in the next test, a difference of (640, 384).
    hierarchy->SetOwner(nullptr);
    NewBoard({"XXXX\nXXXX", "XX--\n----"});
    game->OnLoaded();
    const auto at = [&](int layer, int column, int row) { return game->PieceAt(layer, column, row); };
    ASSERT_TRUE(at(0, 0, 0) && at(0, 1, 0) && at(0, 0, 1) && at(1, 0, 0) && at(1, 1, 0));
    EXPECT_EQ(PointText(at(0, 0, 0)->GetPosition()), PointText(vec2{530.0f, 309.0f}));
    // The column step is 55 while a piece is 60 wide, so neighbours overlap by 5 px.
    EXPECT_EQ(at(0, 1, 0)->GetPosition().x - at(0, 0, 0)->GetPosition().x, 55.0f);
    EXPECT_EQ(at(0, 0, 1)->GetPosition().y - at(0, 0, 0)->GetPosition().y, 75.0f);
    EXPECT_EQ(PointText(at(1, 0, 0)->GetPosition()), PointText(vec2{525.0f, 304.0f})) << "5 px left and 5 px up";
    EXPECT_EQ(at(0, 0, 0)->GetWidth(), 60.0f);
    EXPECT_EQ(PointText(at(0, 0, 0)->GetPivot()), PointText(vec2{30.0f, 40.0f}));
    EXPECT_EQ(at(0, 0, 0)->GetAlphaBlendMode(), 1u);
    // Numbers run through layers, then columns, then rows. Layer 0 has two rows, so cell (0, 3, 1)
    // is 3 * 2 + 1 = 7 and layer 1 starts at 8. Empty cells use up no number: (1, 1, 0) is piece9
    // although (1, 0, 1) lies between it and piece8.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"piece0", "0,0,0"}, {"piece1", "0,0,1"}, {"piece2", "0,1,0"}, {"piece7", "0,3,1"}, {"piece8", "1,0,0"},
        {"piece9", "1,1,0"}};
    for (const auto& [name, cell] : names) {
        const auto piece = DynamicCast<CMahjongPiece>(pieces->FindChild(name));
        ASSERT_TRUE(piece) << name;
        EXPECT_EQ(Cell(*piece), cell) << name;
        // A new piece has its own cell as its target. RebuildGrid places pieces by their targets,
        // so a target that differed here would shift the piece at the next rebuild.
        EXPECT_EQ(piece->GetTargetLayer(), piece->GetLayer());
        EXPECT_EQ(piece->GetTargetColumn(), piece->GetColumn());
        EXPECT_EQ(piece->GetTargetRow(), piece->GetRow());
    }
    EXPECT_EQ(Pieces().size(), 10u);
}

TEST_F(MahjongBoardTest, WithAHierarchyOwnerTheBoardIsCentredOnTheParentsOrigin) {
    NewBoard({"XXXX\nXXXX"});
    game->OnLoaded();
    ASSERT_TRUE(game->PieceAt(0, 0, 0));
    // Half of 4 columns at 55 px is 110 and half of 2 rows at 75 px is 75; the first piece lies
    // that far left of and above the origin.
    EXPECT_EQ(PointText(game->PieceAt(0, 0, 0)->GetPosition()), PointText(vec2{-110.0f, -75.0f}));
}

TEST_F(MahjongBoardTest, TheFreePieceRuleLooksAboveLeftAndRight) {
    // Layer 0: five in a row; layer 1: one over the first.
    NewBoard({"XXXXX", "X----"});
    // The two steps are called directly instead of through OnLoaded. Parsing has to come first,
    // since BuildPieces works from the parsed layout.
    ASSERT_TRUE(game->ParseLevelDescription());
    game->BuildPieces();
    const Piece first = game->PieceAt(0, 0, 0);
    const Piece second = game->PieceAt(0, 1, 0);
    const Piece third = game->PieceAt(0, 2, 0);
    const Piece last = game->PieceAt(0, 4, 0);
    const Piece top = game->PieceAt(1, 0, 0);
    ASSERT_TRUE(first && second && third && last && top);
    struct Row {
        const char* what;
        Piece piece;
        bool free;
    };
    // Both predicates are held to the same value because no piece is moving in these rows. The
    // moving state, where they part, has its own table below.
    const auto check = [&](const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            EXPECT_EQ(game->IsPieceFree(row.piece.get()), row.free) << row.what;
            EXPECT_EQ(game->IsPieceFreeOrMoving(row.piece.get()), row.free) << row.what;
        }
    };
    // The first piece has an open left side, but a piece above blocks it regardless. The last one
    // has no right neighbour, and one open side is enough.
    check({{"first column under a piece", first, false},
           {"between two uncollected pieces", second, false},
           {"last column", last, true},
           {"top layer, first column", top, true}});
    // Both collections are only started, with no update in between, so a piece stops blocking its
    // neighbours as soon as its collection begins.
    top->StartCollect(nullptr, nullptr);
    first->StartCollect(nullptr, nullptr);
    // With the first piece gone the second has an open left side. The third still stands between
    // columns 1 and 3, so freedom passes on by one piece at a time.
    check({{"beside a collected piece", second, true}, {"still between two", third, false}});
    EXPECT_FALSE(game->IsPieceFree(nullptr));

    // Here the piece's own state is under test, not its neighbours. The two results differ for a
    // moving piece: it is not free, but it counts for IsPieceFreeOrMoving.
    struct StateRow {
        const char* what;
        std::function<void(CMahjongPiece&)> make;
        bool free, freeOrMoving;
    };
    const std::vector<StateRow> states = {
        {"locked", [](CMahjongPiece& p) { p.SetLocked(true, "", nullptr); }, false, false},
        {"moving", [](CMahjongPiece& p) { p.StartMoveToCell(); }, false, true},
        {"collected", [](CMahjongPiece& p) { p.StartCollect(nullptr, nullptr); }, false, false},
    };
    for (const StateRow& row : states) {
        NewBoard({"XX"}, std::string("Board ") + row.what);
        ASSERT_TRUE(game->ParseLevelDescription());
        game->BuildPieces();
        const Piece piece = game->PieceAt(0, 1, 0);
        ASSERT_TRUE(piece);
        // The target is the cell the piece already stands in, so the move started by the second
        // row changes its state and leaves its place on the board alone.
        piece->SetTargetCell(0, 1, 0);
        // The piece has to be free before its state changes; otherwise a false result afterwards
        // would prove nothing about that state.
        ASSERT_TRUE(game->IsPieceFree(piece.get())) << row.what;
        row.make(*piece);
        EXPECT_EQ(game->IsPieceFree(piece.get()), row.free) << row.what;
        EXPECT_EQ(game->IsPieceFreeOrMoving(piece.get()), row.freeOrMoving) << row.what;
        EXPECT_TRUE(game->IsFreeForDeal(piece.get())) << row.what << ": the deal looks at cells only";
    }
}

// During a deal, "placed" means the piece has been given its turn and no longer blocks others. The
// middle piece starts with one piece above it and one on each side, and the blockers are taken
// away step by step.
TEST_F(MahjongBoardTest, TheDealCountsPlacedPiecesAsAbsent) {
    NewBoard({"XXX", "-X-"});
    ASSERT_TRUE(game->ParseLevelDescription());
    game->BuildPieces();
    // BuildPieces has already dealt this board, so the flags are cleared to put the pieces back in
    // the way as at the start of a deal.
    for (const Piece& piece : Pieces())
        piece->SetPlaced(false);
    const Piece left = game->PieceAt(0, 0, 0);
    const Piece middle = game->PieceAt(0, 1, 0);
    const Piece top = game->PieceAt(1, 1, 0);
    ASSERT_TRUE(left && middle && top);
    EXPECT_FALSE(game->IsFreeForDeal(middle.get()));
    top->SetPlaced(true);
    EXPECT_FALSE(game->IsFreeForDeal(middle.get())) << "nothing above, but both sides are there";
    left->SetPlaced(true);
    // The right neighbour is still unplaced: one open side suffices in the deal as it does in
    // play.
    EXPECT_TRUE(game->IsFreeForDeal(middle.get()));
    top->SetLocked(true, "", nullptr);
    std::vector<Piece> out;
    // `left` and `top` are already placed and still counted, so the function does not filter by
    // that flag; the caller's list has to. The last argument decides whether locked pieces are
    // taken: 3 with true, 2 with false.
    game->CollectDealCandidates({left, middle, top}, out, true);
    EXPECT_EQ(out.size(), 3u);
    out.clear();
    game->CollectDealCandidates({left, middle, top}, out, false);
    EXPECT_EQ(out.size(), 2u) << "the locked piece is skipped";
}

// FillTypeBag is called directly, without BuildPieces, so the sizes are those of a full bag from
// which no pair has been drawn yet.
TEST_F(MahjongBoardTest, TheBagTakesFourFaceTypesTwiceAndKeepsASurplusForTheFinalType) {
    struct Case {
        const char* what;
        const char* layer;
        bool fourFaces;
        bool special;
        std::int32_t items;
        std::size_t bag;
    };
    // An entry in the bag stands for a pair. Four pieces make 2 pairs and 2 entries. Six pieces
    // with a special final type make 3 pairs: with no items left the bag holds 3 entries although
    // the final pair is not drawn from it, and with two items left it holds 2.
    const std::vector<Case> cases = {
        {"room for two pairs", "XXXX", true, false, 0, 2},
        {"room for one pair", "XX", true, false, 0, 1},
        {"a special final type and no items left", "XXXXXX", false, true, 0, 3},
        {"a special final type and two items left", "XXXXXX", false, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewBoard({c.layer});
        AddType("Winds", c.fourFaces ? std::vector<std::string>{"n.png", "e.png", "s.png", "w.png"}
                                     : std::vector<std::string>{"dot.png"});
        // In these AddType calls the third argument marks an item type and the fourth the special
        // final type. The item type is present in each case, and the number passed to FillTypeBag
        // says how many items are left.
        AddType("Item", {"key.png"}, true);
        if (c.special)
            AddType("Final", {"gold.png", "gold_lock.png"}, false, true);
        game->CollectPieceTypes();
        ASSERT_TRUE(game->ParseLevelDescription());
        // A fixed seed makes the random filling repeat from run to run.
        EngineSeedRand(3);
        game->FillTypeBag(c.items);
        EXPECT_EQ(game->GetTypeBag().size(), c.bag);
    }
    // With one four-face type and room for two pairs, it enters at once: its faces show once each.
    NewBoard({"XXXX"});
    const auto winds = AddType("Winds", {"n.png", "e.png", "s.png", "w.png"});
    game->CollectPieceTypes();
    ASSERT_TRUE(game->ParseLevelDescription());
    game->BuildPieces();
    // A multiset keeps repeated faces, so a face dealt twice with another one missing would fail
    // the comparison; a plain set could not show the repeat.
    std::multiset<std::string> faces;
    for (const Piece& piece : Pieces())
        faces.insert(piece->GetTextureName());
    EXPECT_EQ(faces, (std::multiset<std::string>{"e.png", "n.png", "s.png", "w.png"}));
}

// Six pieces make three pairs: two come from the bag and the last one is the final pair. The bag
// is filled with 3 entries, so one is left over when the deal ends.
TEST_F(MahjongBoardTest, TheFinalPairIsDealtLastAndLockedWithItsSecondFace) {
    for (const bool twoFaces : {true, false}) {
        SCOPED_TRACE(twoFaces ? "two faces" : "one face");
        NewBoard({"XXXXXX"}, twoFaces ? "Two" : "One");
        AddType("Dots", {"dot.png"});
        // The first face is the picture of the piece and the second that of its lock. With a
        // single face there is nothing to show as a lock, so the pair is dealt unlocked and has no
        // lock object.
        const auto final = AddType("Final", twoFaces ? std::vector<std::string>{"gold.png", "gold_lock.png"}
                                                     : std::vector<std::string>{"gold.png"},
                                   false, true);
        // Set before OnLoaded because the deal hands the type's hitmap on to its pieces.
        ASSERT_TRUE(final->FindProperty("Hitmap file", "")->SetString("gold_hitmap.bmp"));
        game->OnLoaded();
        ASSERT_EQ(game->GetDealtPairs().size(), 3u);
        EXPECT_EQ(game->GetTypeBag().size(), 1u) << "the surplus entry is never dealt";
        // Pairs are stored in the order they were dealt, so the last entry is the final pair. They
        // are weak references and must be locked before use.
        const auto [a, b] = game->GetDealtPairs().back();
        for (const Piece& piece : {a.lock(), b.lock()}) {
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->GetTextureName(), "gold.png");
            EXPECT_EQ(piece->GetHitmapFile(), "gold_hitmap.bmp");
            EXPECT_TRUE(piece->IsHOPicker());
            EXPECT_EQ(piece->IsLocked(), twoFaces);
            const auto lock = piece->GetLockObject();
            EXPECT_EQ(lock != nullptr, twoFaces);
            if (lock) {
                EXPECT_EQ(lock->GetName(), "lock");
                EXPECT_EQ(lock->GetTextureName(), "gold_lock.png");
                EXPECT_TRUE(lock->IsNoInput());
            }
        }
    }
}

// The largest 32-bit value would overflow if it were doubled or increased, and a loop that ran up
// to it would hardly end. A negative count must act like no items left.
TEST_F(MahjongBoardTest, AnyItemCountBuildsAtOnce) {
    for (const std::int32_t remaining : {2147483647, -5}) {
        SCOPED_TRACE(remaining);
        items.remaining = remaining;
        NewBoard({"XXXX\nXXXX"}, "Board" + std::to_string(remaining));
        AddType("Dots", {"dot.png"});
        const auto key = AddType("Item", {"key.png"}, true);
        game->OnLoaded();
        EXPECT_EQ(Pieces().size(), 8u);
        // Eight pieces have room for 4 pairs, so the bag stays within 4 entries however many items
        // remain.
        EXPECT_LE(game->GetTypeBag().size(), 4u);
        std::size_t pickers = 0;
        for (const Piece& piece : Pieces())
            pickers += piece->IsHOPicker() ? 1 : 0;
        // With more items than pairs, all 4 pairs are item pairs and all 8 pieces are pickers.
        // With -5 the board is filled with plain dots.
        EXPECT_EQ(pickers, remaining > 0 ? 8u : 0u);
    }
}

TEST_F(MahjongBoardTest, AnEmptyBagOrAnEmptyTypeLeavesPiecesWithoutAFace) {
    NewBoard({"XXXX"});
    // This type exists but has no face to give; the second board has no type at all. Both must
    // still build their pieces, with an empty texture name where there is no face.
    AddType("Empty", {});
    game->OnLoaded();
    ASSERT_EQ(Pieces().size(), 4u);
    for (const Piece& piece : Pieces())
        EXPECT_EQ(piece->GetTextureName(), "");
    NewBoard({"XXXX"}, "No types");
    game->OnLoaded();
    EXPECT_EQ(Pieces().size(), 4u);
    // Pairing does not depend on faces: the four pieces still form two pairs.
    EXPECT_EQ(game->GetDealtPairs().size(), 2u);
}

// `withTypes` adds an item type and a locked final type, and gives the ordinary types several
// faces; `items` is the number of items left when the board is built.
struct Layout {
    const char* name;
    std::vector<std::string> layers;
    bool withTypes;
    std::int32_t items;
};

// A deal is checked in two ways: the solver looks for a way to clear the board by itself, and then
// the recorded pairs are replayed in the order they were dealt. The second check is stricter, as
// it ties the deal order to the free-piece rule.
TEST_F(MahjongBoardTest, EveryDealThatFindsFreeCellsCanBeClearedAndInDealOrderToo) {
    const std::vector<Layout> layouts = {
        {"pyramid", {"XXXX\nXXXX\nXXXX", "-XX-\n-XX-\n-XX-", "----\n-X--\n-X--"}, false, 0},
        {"36 pieces", {"XXXXXX\nXXXXXX\nXXXXXX", "XXXXXX\nXXXXXX\nXXXXXX"}, true, 3},
        {"the Extras' board", {"XXXX\nXXXX\nXXXX\nXXXX", "-XX-\n-XX-\n-XX-\n----", "----\n-XX-\n----\n----"}, true, 3},
        {"single stack", {"X", "X", "X", "X"}, false, 0},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        int dealtCleanly = 0;
        for (unsigned seed = 1; seed <= 50; ++seed) {
            SCOPED_TRACE(seed);
            items.remaining = layout.items;
            NewBoard(layout.layers, std::string(layout.name) + std::to_string(seed));
            // An inner list holds the faces of one type. The same lists create the board's types
            // and are given to the solver, so both start from the same grouping.
            std::vector<std::vector<std::string>> ordinary = {{"bamboo.png"}, {"n.png", "e.png", "s.png", "w.png"},
                                                              {"plum.png", "orchid.png"}};
            if (!layout.withTypes)
                ordinary = {{"bamboo.png"}, {"dot.png"}};
            for (std::size_t k = 0; k < ordinary.size(); ++k)
                AddType("Type" + std::to_string(k), ordinary[k]);
            if (layout.withTypes) {
                AddType("Items", {"key.png", "coin.png"}, true);
                AddType("Final", {"gold.png", "gold_lock.png"}, false, true);
            }
            // Seeded right before OnLoaded, so that random numbers drawn while the board was set
            // up cannot change the deal that belongs to a seed.
            EngineSeedRand(seed);
            game->OnLoaded();
            const std::vector<Piece> all = Pieces();
            ASSERT_EQ(all.size(), static_cast<std::size_t>(game->GetPieceCount()));
            // In a stack of single pieces only the top one is free at a time, so two free cells
            // can never be found and the deal has to fall back.
            if (std::string(layout.name) == "single stack") {
                EXPECT_TRUE(game->DealFellBack());
                continue;
            }
            // A deal that fell back places pairs where they stand and promises no order of
            // clearing, so the checks below do not apply to it. The count after the loop makes
            // sure enough deals get past this point.
            if (game->DealFellBack())
                continue;
            ++dealtCleanly;

            Solver solver;
            solver.SetSize(game->GetLayers(), game->GetColumns(), game->GetRows());
            solver.ordinaryFaces = ordinary;
            // Maps a piece to its number in the solver, which is also its bit in the masks below.
            std::map<const CMahjongPiece*, int> index;
            for (const Piece& piece : all)
                index[piece.get()] = solver.Add(piece->GetTextureName(), piece->GetLayer(), piece->GetColumn(),
                                                piece->GetRow(), piece->IsLocked());
            // One bit for each piece still on the board. The pyramid has 12 + 6 + 2 = 20 pieces,
            // so the mask is the lowest 20 bits. Shifting a 64-bit value by 64 is undefined, hence
            // the separate case.
            const std::uint64_t full = all.size() == 64 ? ~0ull : (1ull << all.size()) - 1;
            EXPECT_TRUE(solver.Solve(full)) << "the board cannot be cleared";

            // The replay starts from the full board and takes each dealt pair off in turn.
            std::uint64_t mask = full;
            for (const auto& [first, second] : game->GetDealtPairs()) {
                // `at` throws for a pointer that is not in the map, including the null one from an
                // expired reference, so a bad pair cannot silently become piece 0.
                const int a = index.at(first.lock().get());
                const int b = index.at(second.lock().get());
                // Both pieces are tested against the same mask, before either is removed: a pair
                // must be free together, not one after the other has gone.
                ASSERT_TRUE(solver.Free(mask, a) && solver.Free(mask, b))
                    << "a dealt pair is not free at its turn: " << Cell(*first.lock()) << " and " << Cell(*second.lock())
                    << " with " << std::popcount(mask) << " left";
                ASSERT_TRUE(solver.Match(a, b)) << solver.faces[static_cast<std::size_t>(a)] << " and "
                                                << solver.faces[static_cast<std::size_t>(b)];
                mask &= ~(1ull << a) & ~(1ull << b);
            }
            // An empty mask means the pairs covered the whole board, leaving no piece undealt.
            EXPECT_EQ(mask, 0u);
            if (layout.withTypes) {
                const auto [a, b] = game->GetDealtPairs().back();
                EXPECT_TRUE(a.lock()->IsLocked() && b.lock()->IsLocked()) << "the locked pair comes last";
            }
        }
        // More than 10 of the 50 seeds must give a clean deal. Without this bound a deal that fell
        // back each time would pass with nothing checked.
        if (std::string(layout.name) != "single stack")
            EXPECT_GT(dealtCleanly, 10) << "too few deals found free cells to check anything";
    }
}

// The Extras' board: a random deal on it often runs out of free cells before its last pairs
// and deals those where they stand. Either way every tile gets the face of a matching pair
// and each item one flower pair.
TEST_F(MahjongBoardTest, TheExtrasBoardDealsEveryPairAndAFlowerPairPerItemWhicheverWayTheDealGoes) {
    const std::vector<std::string> layers = {"XXXX\nXXXX\nXXXX\nXXXX", "-XX-\n-XX-\n-XX-\n----",
                                             "----\n-XX-\n----\n----"};
    int fellBack = 0;
    constexpr unsigned kSeeds = 100;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        items.remaining = 3;
        NewBoard(layers, "Extras" + std::to_string(seed));
        // Six types with one face each; the four winds and the flower item type follow. The 16 + 6
        // + 2 = 24 tiles need 12 pairs.
        for (const char* face : {"spade.png", "heart.png", "diamond.png", "club.png", "star.png", "sun.png"})
            AddType(face, {face});
        AddType("Winds", {"n.png", "e.png", "s.png", "w.png"});
        AddType("Flowers", {"flower.png"}, true);
        EngineSeedRand(seed);
        game->OnLoaded();
        fellBack += game->DealFellBack() ? 1 : 0;
        ASSERT_EQ(Pieces().size(), 24u);
        ASSERT_EQ(game->GetDealtPairs().size(), 12u);
        // Twelve pairs could still name a tile twice and leave another out. Only 24 different
        // pointers in the set show that each tile is in exactly one pair.
        std::set<const CMahjongPiece*> dealt;
        int flowers = 0;
        for (const auto& [first, second] : game->GetDealtPairs()) {
            const Piece a = first.lock();
            const Piece b = second.lock();
            ASSERT_TRUE(a && b);
            dealt.insert(a.get());
            dealt.insert(b.get());
            EXPECT_FALSE(a->GetTextureName().empty() || b->GetTextureName().empty()) << Cell(*a);
            EXPECT_TRUE(game->PiecesMatch(a.get(), b.get())) << Cell(*a) << " and " << Cell(*b);
            EXPECT_EQ(a->IsHOPicker(), b->IsHOPicker());
            if (a->IsHOPicker()) {
                // Counts tiles, not pairs: 3 items with one flower pair each give 3 * 2 = 6.
                flowers += 2;
                EXPECT_EQ(a->GetTextureName(), "flower.png");
            }
        }
        EXPECT_EQ(dealt.size(), 24u) << "every tile in one pair";
        EXPECT_EQ(flowers, 6);
    }
    // Neither way is rare on this board.
    EXPECT_GT(fellBack, 0);
    EXPECT_LT(fellBack, static_cast<int>(kSeeds));
}

TEST_F(MahjongBoardTest, ASavedBoardComesBackWithoutItsHiddenPieces) {
    NewBoard({"XXX\nXXX", "XX-\n---"});
    AddType("Dots", {"dot.png"});
    game->OnLoaded();
    // The flag is already set on the running board after OnLoaded, before anything has been saved.
    ASSERT_TRUE(game->IsLoadedFromSave());
    // This piece lies on (0, 0, 0), which is in the first column and so is blocked by nothing
    // else. Once it is gone the piece below must be free, which is checked after loading.
    const Piece gone1 = game->PieceAt(1, 0, 0);
    ASSERT_TRUE(gone1);
    const Piece gone2 = game->PieceAt(0, 2, 1);
    // The two pieces leave the board in different ways, one by its visibility and the other by its
    // alpha. Loading must treat both as taken.
    gone1->SetVisible(false);
    gone2->SetAlpha(0.0f);
    // The loaded pieces are other objects, so cells are remembered by name, which the save keeps.
    std::map<std::string, std::string> cells;
    for (const Piece& piece : Pieces())
        cells[piece->GetName()] = Cell(*piece);

    // Saved while the board plays, and saved while it is hidden (a paused board is): a hidden
    // board still holds every piece that was not taken.
    for (const bool boardHidden : {false, true}) {
        SCOPED_TRACE(boardHidden ? "board hidden" : "board shown");
        game->SetVisible(!boardHidden);
        const auto loaded = SaveAndReload();
        ASSERT_TRUE(loaded);
        int present = 0;
        for (std::int32_t layer = 0; layer < loaded->GetLayers(); ++layer)
            for (std::int32_t column = 0; column < loaded->GetColumns(); ++column)
                for (std::int32_t row = 0; row < loaded->GetRows(); ++row)
                    if (const Piece piece = loaded->PieceAt(layer, column, row)) {
                        ++present;
                        EXPECT_NE(piece->GetName(), gone1->GetName());
                        EXPECT_NE(piece->GetName(), gone2->GetName());
                        EXPECT_EQ(Cell(*piece), cells[piece->GetName()]);
                        EXPECT_EQ(piece->GetParent()->GetName(), "Pieces");
                        EXPECT_EQ(piece->GetColor().a, 1.0f) << piece->GetName();
                    }
        // The level has 6 + 2 = 8 cells with pieces, and two of them were hidden.
        EXPECT_EQ(present, 6);
        EXPECT_TRUE(loaded->IsPieceFree(loaded->PieceAt(0, 0, 0).get())) << "the hidden piece above no longer blocks";
        // The piece that faded out stays clear and out of play: its looks do not bring it back.
        std::vector<Piece> all;
        // The grid no longer holds the faded piece, so it is looked up in the full list of pieces,
        // which still contains it.
        loaded->CollectPieces(all);
        for (const Piece& piece : all)
            if (piece->GetName() == gone2->GetName()) {
                EXPECT_EQ(piece->GetColor().a, 0.0f);
                EXPECT_TRUE(piece->IsCollected());
                EXPECT_TRUE(piece->IsNoInput());
            }
    }
}

// Column 0 carries a stack of three, with one more piece beside it on the bottom layer. Moving
// that one forces a rebuild of the grid after a load.
TEST_F(MahjongBoardTest, ARestoredStackKeepsEveryPieceInItsOwnCellAfterAMove) {
    NewBoard({"XX", "X-", "X-"});
    AddType("Dots", {"dot.png"});
    game->OnLoaded();
    const auto loaded = SaveAndReload();
    ASSERT_TRUE(loaded);
    const Piece moved = loaded->PieceAt(0, 1, 0);
    ASSERT_TRUE(moved);
    // RebuildGrid reads the targets of all pieces, not just of the one that moved. If loading lost
    // the targets of the stack, its pieces would end up sharing a cell here, and the loop below
    // would find a layer empty or holding the wrong piece.
    moved->SetTargetCell(1, 1, 0);
    loaded->RebuildGrid();
    for (int layer = 0; layer < 3; ++layer) {
        const Piece piece = loaded->PieceAt(layer, 0, 0);
        ASSERT_TRUE(piece) << layer;
        EXPECT_EQ(piece->GetLayer(), layer);
    }
    EXPECT_EQ(loaded->PieceAt(1, 1, 0), moved);
    EXPECT_EQ(Cell(*moved), "1,1,0");
    // The old cell must be empty too, or the moved piece would go on blocking from there.
    EXPECT_FALSE(loaded->PieceAt(0, 1, 0));
}

// A game saved at any frame of a move: a shuffle, the reshuffle a collection asks for (its
// pair fading out meanwhile), the final stack's split, and a split whose collection left no
// pair, which owes a reshuffle once it stands. Each loads with every piece left on its own
// cell, shown, taking input and tinted exactly when the test's own rules say it is not free,
// the taken ones clear and out of the grid; the running board goes on as if nothing had been
// saved.
TEST_F(MahjongBoardTest, ABoardSavedAtAnyFrameOfAMoveLoadsWithEveryPieceOnItsCell) {
    // `start` sets the move going on a board that has been built and given its faces.
    // `reshuffleOwed` tells whether a reshuffle must still be pending right after that.
    struct Case {
        const char* what;
        std::vector<std::string> layers;
        // Faces in layer, column, row order.
        std::vector<std::string> faces;
        std::function<void(CMahjongMinigame&)> start;
        bool reshuffleOwed;
    };
    // Clicks the two ends of the bottom layer's first row, which are free and carry the same face
    // in the cases that use this, so the clicks collect them as a pair.
    const auto collectEnds = [](CMahjongMinigame& board) {
        board.OnPieceClicked(board.PieceAt(0, 0, 0));
        board.OnPieceClicked(board.PieceAt(0, board.GetColumns() - 1, 0));
    };
    // An empty face list keeps the faces of the deal. After the two dots go, the second case
    // leaves key, coin, key, coin, whose free ends differ, so no pair is left. The last case
    // leaves a key under a coin, one stack that has to be split before it can be reshuffled.
    const std::vector<Case> cases = {
        {"a shuffle", {"XXXX\nXXXX"}, {}, [](CMahjongMinigame& board) { ASSERT_TRUE(board.Reshuffle(false)); },
         false},
        {"the reshuffle of a collection that left no pair", {"XXXXXX"},
         {"dot.png", "key.png", "coin.png", "key.png", "coin.png", "dot.png"}, collectEnds, false},
        {"the final stack's split", {"X-", "X-"}, {"key.png", "key.png"},
         [](CMahjongMinigame& board) { ASSERT_TRUE(board.SplitFinalStack()); }, false},
        {"a split after a collection that left no pair", {"XXX", "-X-"},
         {"dot.png", "key.png", "dot.png", "coin.png"}, collectEnds, true},
    };
    // The game's frame.
    constexpr float kTick = 0.05f;
    // Walks the whole tree, not just the pieces. Called with true before a save and with false
    // after it, as a pair: the first puts objects into the pose to be saved, the second returns
    // them to where they were in the move.
    const auto pose = [this](bool atEnd) {
        for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); const auto object = walk.Current(); walk.Next())
            object->PoseForSave(atEnd);
    };
    for (const Case& c : cases) {
        NewBoard(c.layers, c.what);
        AddType("Dots", {"dot.png"});
        AddType("Keys", {"key.png"});
        AddType("Coins", {"coin.png"});
        game->OnLoaded();
        // The faces are set after OnLoaded, since the deal would otherwise overwrite them. `at`
        // throws if the list is shorter than the number of pieces.
        if (!c.faces.empty()) {
            std::size_t next = 0;
            for (std::int32_t layer = 0; layer < game->GetLayers(); ++layer)
                for (std::int32_t column = 0; column < game->GetColumns(); ++column)
                    for (std::int32_t row = 0; row < game->GetRows(); ++row)
                        if (const Piece piece = game->PieceAt(layer, column, row))
                            piece->SetTexture(c.faces.at(next++));
        }
        c.start(*game);
        // Makes sure the start really set pieces moving; otherwise the frames below would save a
        // board at rest and test nothing.
        std::size_t movingAtStart = 0;
        for (const Piece& piece : Pieces())
            movingAtStart += piece->GetAnimationState() == CMahjongPiece::kMoving ? 1 : 0;
        ASSERT_GT(movingAtStart, 0u) << c.what;
        EXPECT_EQ(game->IsReshufflePending(), c.reshuffleOwed) << c.what;
        // To one frame past the move's second.
        for (int tick = 1; tick <= 21; ++tick) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(tick));
            for (const Piece& piece : Pieces())
                piece->Update(kTick);
            // Taken before the pose for the save, to be compared once that pose has been undone.
            std::map<std::string, vec2> shown;
            for (const Piece& piece : Pieces())
                shown[piece->GetName()] = piece->GetPosition();
            pose(true);
            // The board was created under the name of the case, so the copy is looked up by that
            // name.
            const auto loaded = SaveAndReload(c.what);
            pose(false);
            for (const Piece& piece : Pieces())
                EXPECT_EQ(PointText(piece->GetPosition()), PointText(shown[piece->GetName()]))
                    << piece->GetName() << ": the running board sees nothing of the save";
            ASSERT_TRUE(loaded);
            std::vector<Piece> all;
            loaded->CollectPieces(all);
            // Taken pieces are part of the save as well, so the total must match; the loop below
            // tells the two kinds apart.
            ASSERT_EQ(all.size(), Pieces().size());
            // The pieces left, by the test's own rules.
            Solver left;
            left.SetSize(loaded->GetLayers(), loaded->GetColumns(), loaded->GetRows());
            std::map<const CMahjongPiece*, int> index;
            for (const Piece& piece : all)
                if (!piece->IsCollected())
                    index[piece.get()] =
                        left.Add(piece->GetTextureName(), piece->GetLayer(), piece->GetColumn(), piece->GetRow());
            // The boards here have at most 8 pieces, so the shift stays far below 64.
            const std::uint64_t inPlay = (1ull << left.faces.size()) - 1;
            for (const Piece& piece : all) {
                SCOPED_TRACE(piece->GetName());
                // True when the grid does not hold this very piece at the cell the piece names.
                const bool cleared = loaded->PieceAt(piece->GetLayer(), piece->GetColumn(), piece->GetRow()) != piece;
                // Either sign brings a piece into this branch, and then both are required. A
                // collected piece still in the grid fails, and so does a piece in play that the
                // grid has lost.
                if (piece->IsCollected() || cleared) {
                    EXPECT_TRUE(piece->IsCollected() && cleared) << "taken and out of the grid";
                    EXPECT_EQ(piece->GetColor().a, 0.0f);
                    continue;
                }
                // The piece was saved in the middle of a move but loads at rest: the move is
                // finished by the load and does not go on in the copy.
                EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kIdle);
                EXPECT_FALSE(piece->IsNoInput()) << "takes clicks";
                EXPECT_EQ(PointText(piece->GetPosition()),
                          PointText(loaded->CellPosition(piece->GetLayer(), piece->GetColumn(), piece->GetRow(),
                                                         piece->GetWidth(), piece->GetHeight())))
                    << "on its cell";
                // Shown, and tinted exactly when it is not free (its alpha, 1, in the colour).
                EXPECT_TRUE(piece->IsVisibleLocal());
                // The expected colour comes from the solver's rule and not from the board's own,
                // so a mistake in IsPieceFree cannot confirm itself.
                const color tint = left.Free(inPlay, index.at(piece.get())) ? color{1.0f, 1.0f, 1.0f, 1.0f}
                                                                            : loaded->GetNotCollectableColor();
                EXPECT_EQ(ColorText(piece->GetColor()), ColorText(tint));
            }
            // A reshuffle that was owed stays pending in the copy only while no pair is free
            // there.
            EXPECT_EQ(loaded->IsReshufflePending(), c.reshuffleOwed && loaded->CountAvailablePairs() == 0);
        }
        for (const Piece& piece : Pieces())
            EXPECT_NE(piece->GetAnimationState(), CMahjongPiece::kMoving) << c.what << ": the move has ended";
    }
}

// Setting a target leaves the grid alone; RebuildGrid is what moves the piece to its new cell. The
// two pieces swap cells, so a rebuild that wrote over the old grid one by one could lose one of
// them.
TEST_F(MahjongBoardTest, TheGridIsRebuiltFromTargetsAndSiblingsFollowLayerRowColumnOrder) {
    NewBoard({"XX\nXX"});
    game->OnLoaded();
    const Piece a = game->PieceAt(0, 0, 1);
    const Piece b = game->PieceAt(0, 1, 0);
    a->SetTargetCell(0, 1, 0);
    b->SetTargetCell(0, 0, 1);
    game->RebuildGrid();
    EXPECT_EQ(game->PieceAt(0, 1, 0), a);
    EXPECT_EQ(game->PieceAt(0, 0, 1), b);
    std::vector<std::string> order;
    for (const Piece& piece : Pieces())
        order.push_back(Cell(*piece));
    // Siblings go row by row, so (0, 1, 0) comes before (0, 0, 1). The piece names count column by
    // column, so the two orders must not be mixed up.
    EXPECT_EQ(order, (std::vector<std::string>{"0,0,0", "0,1,0", "0,0,1", "0,1,1"}));
}

TEST_F(MahjongBoardTest, AnInspectionTreeBuildsNothing) {
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(host);
    auto edited = DynamicCast<CMahjongMinigame>(editor->NewObjectOfClass("Edited", CMahjongMinigame::StaticClassInfo(), nullptr));
    auto parent = DynamicCast<CWidget>(editor->NewObjectOfClass("Pieces", CWidget::StaticClassInfo(), edited));
    ASSERT_TRUE(edited && parent);
    ASSERT_TRUE(edited->FindProperty("Piece parent", "")->SetGuid(parent->GetGuid()));
    // The description is usable and the piece parent is set, so a normal tree would get two pieces
    // here. An empty parent therefore comes from the kind of tree.
    edited->SetLevelDescription({"XX"});
    edited->OnLoaded();
    EXPECT_EQ(parent->GetChildCount(), 0u);
    EXPECT_FALSE(edited->IsLoadedFromSave());
    editor->Clear();
}

// Squeeze changes where pieces are drawn, not where they belong: positions all become the centre
// of the game's resolution, while the grid still finds each piece at its own cell.
TEST_F(MahjongBoardTest, SqueezeGathersThePiecesWithoutChangingTheirCells) {
    NewBoard({"XX\nXX"});
    game->OnLoaded();
    game->Squeeze();
    const SIntSize resolution = CProject::GetGameResolution();
    for (const Piece& piece : Pieces()) {
        EXPECT_EQ(PointText(piece->GetPositionAbsolute()),
                  PointText(vec2{static_cast<float>(resolution.width) / 2.0f, static_cast<float>(resolution.height) / 2.0f}));
        EXPECT_EQ(game->PieceAt(piece->GetLayer(), piece->GetColumn(), piece->GetRow()), piece);
    }
}

// The counter can show any number, so the font of its label needs all ten digits, whatever text
// the label has now. The board adds this pair last.
TEST_F(MahjongBoardTest, TheCounterFontAsksForTheDigits) {
    NewBoard({"XX"});
    const auto label = Make<CLabel>("Counter");
    label->SetFontName("Caption");
    ASSERT_TRUE(game->FindProperty("Pieces to collect count", "")->SetGuid(label->GetGuid()));
    std::vector<std::pair<std::string, std::string>> pairs;
    game->CollectPropertyPairs(pairs);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"Caption", "0123456789"}));
}

// The counter shows the pairs that can be taken now, not those left on the board: four equal
// pieces in a row make two pairs, but the inner two are blocked.
TEST_F(MahjongBoardTest, TheCounterShowsThePairsFreeNow) {
    NewBoard({"XXXX"});
    AddType("Dots", {"dot.png"});
    const auto label = Make<CLabel>("Counter");
    ASSERT_TRUE(game->FindProperty("Pieces to collect count", "")->SetGuid(label->GetGuid()));
    game->OnLoaded();
    // Only the two end pieces are free, and they match.
    EXPECT_EQ(label->GetText(), "1");
    EXPECT_EQ(game->CountAvailablePairs(), 1);
}

} // namespace
} // namespace Velto::Test
