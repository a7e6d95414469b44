// The slider minigame: the current board advances when a board is solved and never past the
// last; "Create hidden" applies only to a game never started before; a skip locks and tests the
// current board and finishes; a reset while a block flies is ignored; a loaded game keeps its
// board index and the blocks where the player left them.
#include "slider_kit.h"

#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

namespace Velto::Test {
namespace {

// One cell that must be covered, a block beside it.
constexpr const char* kGameBoard = "XXXX\\nX cX\\nXXXX";

class SliderMinigameTest : public SliderKit {
protected:
    void MakeGame() {
        game = Make<CSliderMinigame>("Game");
        for (const char* event : {"OnStart", "OnFinished"})
            LogEvent(game, event);
        first = MakeBoard(kGameBoard, 2, 1, 100.0f, game, "First");
        auto holder = Make<CPanel>("Holder", game);
        second = MakeBoard(kGameBoard, 2, 1, 100.0f, holder, "Second");
        firstBlock = MakeBlock(first, "A", "O", 0, 0);
        secondBlock = MakeBlock(second, "B", "O", 0, 0);
    }
    // A click on the right half of the block standing in the left cell.
    void SlideRight(const std::shared_ptr<CSliderBoard>& board) {
        board->MouseClick(0, {90.0f, 50.0f});
        Land(*board);
    }

    // The log's puzzle events, without the framework's own lines.
    GameKitLog Events() {
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.find("On") != std::string::npos)
                events.push_back(line);
        return events;
    }

    std::shared_ptr<CSliderMinigame> game;
    std::shared_ptr<CSliderBoard> first;
    std::shared_ptr<CSliderBoard> second;
    std::shared_ptr<CSliderBlock> firstBlock;
    std::shared_ptr<CSliderBlock> secondBlock;
};

TEST_F(SliderMinigameTest, SolvingTheFirstBoardMakesTheSecondCurrentAndTheLastChangesNothingMore) {
    MakeGame();
    game->Start();
    ASSERT_TRUE(game->IsActive());
    EXPECT_EQ(game->GetBoardCount(), 2u) << "boards anywhere below it, depth first";
    EXPECT_EQ(game->GetCurrentBoard(), first);
    TakeLog();
    SlideRight(first);
    EXPECT_EQ(Get(game, "Current Board Index"), "1");
    EXPECT_EQ(game->GetCurrentBoard(), second);
    SlideRight(second);
    EXPECT_EQ(Get(game, "Current Board Index"), "1");
    EXPECT_TRUE(second->IsSolved());
    EXPECT_FALSE(game->IsFinished()) << "solving does not finish the minigame";
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "First OnSolved"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Second OnSolved"), 1);
}

TEST_F(SliderMinigameTest, CreateHiddenHidesOnlyOnTheVeryFirstStart) {
    MakeGame();
    Set(game, "Create hidden", "1");
    game->Start();
    EXPECT_FALSE(game->IsVisibleLocal());

    auto again = Make<CSliderMinigame>("Again");
    MakeBoard(kGameBoard, 2, 1, 100.0f, again, "Third");
    Set(again, "Create hidden", "1");
    Set(again, "FirstTimeInitialized", "0");
    again->Start();
    EXPECT_TRUE(again->IsVisibleLocal()) << "a game started before keeps itself shown";
}

TEST_F(SliderMinigameTest, ASkipLocksTheCurrentBoardAndFinishes) {
    MakeGame();
    game->Start();
    TakeLog();
    game->Solve();
    EXPECT_TRUE(first->IsInputLocked());
    EXPECT_FALSE(first->IsSolved());
    EXPECT_EQ(GridOf(*firstBlock), "0,0") << "no block moves";
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Events(), (GameKitLog{"OnFinished"}));

    // On the solved arrangement the skip fires the board's "OnSolved" first.
    auto other = Make<CSliderMinigame>("Other");
    LogEvent(other, "OnFinished");
    auto board = MakeBoard(kGameBoard, 2, 1, 100.0f, other, "Board");
    MakeBlock(board, "C", "O", 1, 0);
    other->Start();
    TakeLog();
    other->Solve();
    EXPECT_EQ(Events(), (GameKitLog{"Board OnSolved", "OnFinished"}));
}

TEST_F(SliderMinigameTest, AResetWhileABlockFliesIsIgnored) {
    MakeGame();
    Set(firstBlock, "Initial grid position (X)", "1");
    game->Start();
    first->MouseClick(0, {110.0f, 50.0f});
    ASSERT_TRUE(firstBlock->IsFlightActive());
    game->Reset();
    EXPECT_EQ(GridOf(*firstBlock), "0,0");
    Land(*first);
    game->Reset();
    EXPECT_EQ(GridOf(*firstBlock), "1,0") << "once landed the reset puts it back";
}

TEST_F(SliderMinigameTest, ALoadedGameKeepsItsBoardIndexAndTheBlocksWhereTheyWere) {
    MakeGame();
    game->Start();
    SlideRight(first);
    ASSERT_EQ(game->GetCurrentBoardIndex(), 1u);
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> loaded = MakeSecondHierarchy();
    const std::vector<std::uint8_t> bytes = saved.GetBytes();
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "saved");
    ASSERT_TRUE(loaded->LoadRaw(reader));
    const auto copy = DynamicCast<CSliderMinigame>(loaded->FindObjectByPath("Game"));
    const auto copyA = DynamicCast<CSliderBlock>(loaded->FindObjectByPath("Game.First.A"));
    ASSERT_TRUE(copy && copyA);
    EXPECT_EQ(Get(copy, "Current Board Index"), "1");
    EXPECT_EQ(GridOf(*copyA), "1,0");
    EXPECT_FLOAT_EQ(copyA->GetPosition().x, 150.0f) << "placed where the player left it";
    host->current = loaded;
    copy->OnEnter();
    ASSERT_TRUE(copy->GetCurrentBoard());
    EXPECT_EQ(copy->GetCurrentBoard()->GetName(), "Second");
    EXPECT_EQ(GridOf(*copyA), "1,0");
}

} // namespace
} // namespace Velto::Test
