// Jumping blocks without the demo: the editor's generation and its names, cells and
// rounding, the move rule by distance and button, a scripted solution, empty group lists,
// the indexing of a loaded board (first block per cell) and the skip's picture.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/jumping_blocks_minigame.h"
#include "reflection/field_property.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using JumpBlock = std::shared_ptr<CJumpingBlock>;

class JumpingBlocksTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CJumpingBlocksMinigame::StaticClassInfo(), CJumpingBlocksBoard::StaticClassInfo(),
                                 CJumpingBlock::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CJumpingBlocksMinigame>("Jump");
        LogEvent(game, "OnFinished");
        board = Make<CJumpingBlocksBoard>("Board", game);
        Set("Block Size", "40");
        Set("Padding", "10");
        Set("First Group Texture", "frog.png");
        Set("Second Group Texture", "toad.png");
    }
    void Set(const char* property, const std::string& text) {
        const auto found = board->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    void Generate(const std::string& size, const std::string& first, const std::string& second, const std::string& empty) {
        Set("Board Size", size);
        Set("First Group Fields", first);
        Set("Second Group Fields", second);
        Set("Empty Field", empty);
        Set("Generate Board", "1");
    }
    void Start() {
        game->Activate();
        TakeLog();
    }
    // The frogs' puzzle: two of each group and the middle cell empty.
    void Row() {
        Generate("5:1", "0:0|1:0", "3:0|4:0", "2:0");
        Start();
    }
    std::vector<JumpBlock> Blocks() {
        std::vector<JumpBlock> blocks;
        board->CollectBlocks(blocks);
        return blocks;
    }
    std::string Types() const {
        std::string text;
        for (std::uint32_t x = 0; x < board->GetColumns(); ++x) {
            const JumpBlock block = board->GetBlock(x, 0);
            text += block ? static_cast<char>('0' + block->GetBlockType()) : '?';
        }
        return text;
    }
    void ClickCell(std::uint32_t x, std::uint32_t y, std::int32_t button = 0) {
        const JumpBlock block = board->GetBlock(x, y);
        ASSERT_TRUE(block) << x << "," << y;
        block->MouseClick(button, {});
    }

    std::shared_ptr<CJumpingBlocksMinigame> game;
    std::shared_ptr<CJumpingBlocksBoard> board;
};

TEST(JumpingBlocksCellTest, PositionsRoundHalfUpAndFarValuesStayOutside) {
    const std::pair<float, std::int32_t> cases[] = {{0.0f, 0},  {0.49f, 0}, {0.5f, 1},   {2.6f, 3},
                                                    {-0.5f, 0}, {-0.6f, -1}, {-1.0f, -1}, {-3e9f, -1}};
    for (const auto& [value, cell] : cases)
        EXPECT_EQ(JumpingBlocksCell(value), cell) << value;
}

TEST_F(JumpingBlocksTest, GenerationNamesTheGroupsThenTheEmptyBlockAtThePitchAndResetsTheSwitch) {
    Row();
    const std::vector<JumpBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 5u);
    const struct {
        const char* name;
        std::int32_t type;
        std::uint32_t x;
        const char* texture;
    } expected[] = {{"JumpingBlock0", 1, 0, "frog.png"},
                    {"JumpingBlock1", 1, 1, "frog.png"},
                    {"JumpingBlock2", 2, 3, "toad.png"},
                    {"JumpingBlock3", 2, 4, "toad.png"},
                    {"JumpingBlock4", 0, 2, ""}};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(blocks[i]->GetName(), expected[i].name);
        EXPECT_EQ(blocks[i]->GetBlockType(), expected[i].type);
        EXPECT_EQ(blocks[i]->GetColumn(), expected[i].x);
        EXPECT_EQ(blocks[i]->GetRow(), 0u);
        EXPECT_EQ(blocks[i]->GetTextureName(), expected[i].texture);
        // Padding 10 + block 40: a pitch of 50.
        EXPECT_EQ(blocks[i]->GetPosition().x, 50.0f * static_cast<float>(expected[i].x));
        EXPECT_EQ(blocks[i]->GetWidth(), 40.0f);
        EXPECT_EQ(blocks[i]->GetHeight(), 40.0f);
        EXPECT_EQ(board->GetBlock(expected[i].x, 0), blocks[i]);
    }
    EXPECT_FALSE(blocks[4]->IsVisible()) << "the empty block";
    EXPECT_EQ(board->FindProperty("Generate Board", "")->GetText(), "0");
    // A second generation replaces the blocks.
    Set("Generate Board", "1");
    EXPECT_EQ(Blocks().size(), 5u);
    EXPECT_NE(Blocks()[0], blocks[0]);
}

TEST_F(JumpingBlocksTest, RoundedSizesAndCellsKeepOnlyInsidePositionsAndTheLaterBlockOfASharedCell) {
    Generate("3.4:2.6", "-1:0|0:0|2.4:0", "0.4:1.5|5:0", "1:1");
    EXPECT_EQ(board->GetColumns(), 3u);
    EXPECT_EQ(board->GetRows(), 3u);
    std::vector<JumpBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 4u) << "(-1, 0) and (5, 0) are outside";
    EXPECT_EQ(blocks[1]->GetColumn(), 2u);
    EXPECT_EQ(blocks[2]->GetColumn(), 0u);
    EXPECT_EQ(blocks[2]->GetRow(), 2u);
    EXPECT_EQ(blocks[3]->GetName(), "JumpingBlock3") << "numbers count created blocks only";

    Generate("3:1", "1:0", "1:0", "0:0");
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(board->GetBlock(1, 0), blocks[1]) << "the later block holds the cell";
    EXPECT_EQ(blocks[0]->GetParent(), board) << "the earlier one stays in the hierarchy";

    // A negative or huge size makes no grid of billions of cells.
    Set("Board Size", "-2:-7");
    EXPECT_EQ(board->GetColumns(), 0u);
    Set("Board Size", "1e9:2");
    EXPECT_EQ(board->GetColumns(), 64u);
}

TEST_F(JumpingBlocksTest, ABlockMovesAlongARowOrColumnWithinTwoCellsByLeftClickOrTouch) {
    struct Case {
        const char* name;
        std::uint32_t x, y;
        std::int32_t button;
        bool moves;
    };
    const Case cases[] = {
        {"a step left", 1, 2, 0, true},    {"a jump up", 2, 0, 0, true},      {"a jump right", 4, 2, 3, true},
        {"three away", 5, 2, 0, false},    {"a diagonal", 3, 3, 0, false},    {"a right click", 2, 1, 1, false},
        {"a middle click", 2, 3, 2, false}, {"a far diagonal", 0, 0, 0, false},
    };
    std::string all;
    for (std::uint32_t x = 0; x < 6; ++x)
        for (std::uint32_t y = 0; y < 5; ++y)
            if (x != 2 || y != 2)
                all += (all.empty() ? "" : "|") + std::to_string(x) + ":" + std::to_string(y);
    for (const Case& move : cases) {
        SCOPED_TRACE(move.name);
        TearDown();
        SetUp();
        Generate("6:5", all, "", "2:2");
        Start();
        const JumpBlock block = board->GetBlock(move.x, move.y);
        const JumpBlock empty = board->GetEmptyBlock();
        ASSERT_TRUE(block && empty);
        const vec2 from = block->GetPosition();
        const vec2 hole = empty->GetPosition();
        block->MouseClick(move.button, {});
        if (move.moves) {
            EXPECT_EQ(block->GetColumn(), 2u);
            EXPECT_EQ(block->GetRow(), 2u);
            EXPECT_EQ(empty->GetColumn(), move.x);
            EXPECT_EQ(empty->GetRow(), move.y);
            EXPECT_EQ(block->GetPosition().x, hole.x);
            EXPECT_EQ(block->GetPosition().y, hole.y);
            EXPECT_EQ(empty->GetPosition().x, from.x);
            EXPECT_EQ(board->GetBlock(2, 2), block);
            EXPECT_EQ(board->GetBlock(move.x, move.y), empty);
        } else {
            EXPECT_EQ(block->GetColumn(), move.x);
            EXPECT_EQ(board->GetBlock(2, 2), empty);
            EXPECT_EQ(block->GetPosition().x, from.x);
        }
    }
    // A jump over a cell that holds no block.
    TearDown();
    SetUp();
    Generate("3:1", "0:0", "", "2:0");
    Start();
    ClickCell(0, 0);
    EXPECT_EQ(board->GetBlock(2, 0)->GetBlockType(), CJumpingBlock::kFirstGroup);
}

TEST_F(JumpingBlocksTest, TheFrogsEightMovesSwapTheGroupsAndFinish) {
    Row();
    EXPECT_EQ(Types(), "11022");
    const std::uint32_t moves[] = {1, 3, 4, 2, 0, 1, 3, 2};
    const char* after[] = {"10122", "12102", "12120", "12021", "02121", "20121", "22101", "22011"};
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(game->IsFinished());
        ClickCell(moves[i], 0);
        EXPECT_EQ(Types(), after[i]);
    }
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
    const JumpBlock toad = board->GetBlock(0, 0);
    const vec2 at = toad->GetPosition();
    ClickCell(2, 0);
    EXPECT_EQ(Types(), "22011") << "a finished board takes no move";
    EXPECT_EQ(toad->GetPosition().x, at.x);
}

TEST_F(JumpingBlocksTest, EmptyGroupListsFinishAtTheFirstAcceptedMove) {
    Generate("3:1", "0:0", "2:0", "1:0");
    Set("First Group Fields", "");
    Set("Second Group Fields", "");
    Start();
    ClickCell(0, 0, 1);
    EXPECT_FALSE(game->IsFinished()) << "a refused move checks nothing";
    ClickCell(0, 0);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(JumpingBlocksTest, ALoadedBoardIndexesTheFirstBlockPerCellAndTheSkipMovesPicturesOnly) {
    Generate("5:1", "0:0|1:0", "1:0|3:0|4:0", "2:0");
    ASSERT_EQ(Blocks().size(), 6u);
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loadedGame = DynamicCast<CJumpingBlocksMinigame>(copy->FindObjectByPath("Jump"));
    const auto loadedBoard = DynamicCast<CJumpingBlocksBoard>(copy->FindObjectByPath("Jump.Board"));
    ASSERT_TRUE(loadedGame && loadedBoard);
    loadedGame->Activate();
    const auto first = DynamicCast<CJumpingBlock>(copy->FindObjectByPath("Jump.Board.JumpingBlock1"));
    EXPECT_EQ(loadedBoard->GetBlock(1, 0), first) << "the first block of the cell, not the later one";
    EXPECT_EQ(loadedBoard->GetBlock(1, 0)->GetBlockType(), CJumpingBlock::kFirstGroup);

    // The skip: the groups' pictures swap; cells and grid stay.
    loadedGame->Skip();
    EXPECT_TRUE(loadedGame->IsFinished());
    std::vector<JumpBlock> blocks;
    loadedBoard->CollectBlocks(blocks);
    // Second-group blocks (2, 3, 4) go to the first group's cells 0 and 1; first-group blocks
    // (0, 1) to the second group's 1, 3 and 4, as far as they go.
    const float expected[] = {50.0f, 150.0f, 0.0f, 50.0f, 200.0f, 100.0f};
    const std::uint32_t cells[] = {0, 1, 1, 3, 4, 2};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(blocks[i]->GetName());
        EXPECT_EQ(blocks[i]->GetPosition().x, expected[i]);
        EXPECT_EQ(blocks[i]->GetColumn(), cells[i]);
    }
    EXPECT_EQ(loadedBoard->GetBlock(0, 0), blocks[0]);
    EXPECT_EQ(loadedBoard->GetEmptyBlock(), blocks[5]);
}

TEST_F(JumpingBlocksTest, TheBlocksFieldsRoundTripUnderTheirNames) {
    Row();
    ClickCell(1, 0);
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Jump.Board.JumpingBlock1", {"Block type", "Board position X", "Board position Y"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Jump.Board.JumpingBlock4", {"Block type", "Board position X"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto moved = DynamicCast<CJumpingBlock>(copy->FindObjectByPath("Jump.Board.JumpingBlock1"));
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->GetColumn(), 2u);
    }
}

} // namespace
} // namespace Velto::Test
