// The Extras' memo played by SDL clicks: the cards are read by their tags, a wrong pair turns
// back (a turned card is a golden), then each pair is turned and collected, and the last one finishes the memo. The
// solved board, once the sparks have flown and gone, is a golden, and a save keeps it solved.
#include <gtest/gtest.h>

#include "minigames/pack_b/memo_minigame.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth tile of the second page.
constexpr int kMemoTileX = 132 + 416 + 48, kMemoTileY = 60 + 32 + 36;
constexpr int kMemoCards = 6;
// The cards stand in a grid of three by two, 120 x 160, from (292, 200), 160 and 200 apart.
constexpr int MemoCardX(int i) { return 292 + 160 * (i % 3) + 60; }
constexpr int MemoCardY(int i) { return 200 + 200 * (i / 3) + 80; }

class MemoPlayTest : public PuzzleGame {
protected:
    void ExpectColourAt(int x, int y, int rgb) {
        const std::array<int, 3> pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6) << x << "," << y;
    }
    bool Open() { return OpenPuzzle("PZ_Memo", kMemoTileX, kMemoTileY, "Scene.Memo", 2); }
    std::shared_ptr<CMemoMinigame> Memo() const { return DynamicCast<CMemoMinigame>(Minigame()); }
    std::shared_ptr<CWidget> Card(int i) const { return Find<CWidget>("Scene.Cards.Card " + std::to_string(i + 1)); }
    // The card numbers of each tag.
    std::map<std::string, std::vector<int>> Pairs() const {
        std::map<std::string, std::vector<int>> tags;
        for (int i = 0; i < kMemoCards; ++i)
            if (const auto card = Card(i))
                tags[card->GetTag()].push_back(i);
        return tags;
    }
    // Clicks the card and waits until its turn has ended.
    void TurnCard(int i) {
        Click(MemoCardX(i), MemoCardY(i));
        const auto select = DynamicCast<CScenario>(Card(i)->FindChild("Select"));
        ASSERT_TRUE(select);
        EXPECT_TRUE(FramesUntil([&] { return !select->IsPlaying(); }, 90));
        Frames(1);
    }
};

TEST_F(MemoPlayTest, AWrongPairTurnsBackThenEveryPairIsCollectedAndTheSavedGameStaysSolved) {
    if (!Open())
        return;
    const auto memo = Memo();
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->GetPairs(), 3);
    const auto tags = Pairs();
    ASSERT_EQ(tags.size(), 3u);
    for (const char* tag : {"Type 0", "Type 1", "Type 2"})
        ASSERT_EQ(tags.count(tag), 1u) << tag;

    // A wrong pair. The first card turned shows its face, the sun of the first texture; the
    // others their backs. Worked out apart from the renderer: the sun's "#E8A33D" at the
    // turned card's centre, the back's "#6B3A7D" at another's.
    const int sun = tags.at("Type 0")[0];
    const int other = tags.at("Type 1")[0];
    TurnCard(sun);
    Settle();
    ExpectFrame("memo_turned");
    ExpectColourAt(MemoCardX(sun), MemoCardY(sun), 0xE8A33D);
    ExpectColourAt(MemoCardX(other), MemoCardY(other), 0x6B3A7D);
    TurnCard(other);
    EXPECT_FALSE(memo->GetSelected1());
    EXPECT_EQ(memo->GetPairs(), 3);
    EXPECT_EQ(Card(tags.at("Type 0")[0])->GetTag(), "Type 0");
    Frames(45);

    int left = 3;
    for (const auto& [tag, cards] : tags) {
        SCOPED_TRACE(tag);
        ASSERT_EQ(cards.size(), 2u);
        TurnCard(cards[0]);
        EXPECT_EQ(memo->GetSelected1(), Card(cards[0]));
        TurnCard(cards[1]);
        --left;
        EXPECT_EQ(memo->GetPairs(), left);
        EXPECT_TRUE(Card(cards[0])->GetTag().empty());
        EXPECT_TRUE(Shown("Scene.Pair found")) << "OnPairCollected ran its actions";
        EXPECT_EQ(memo->IsFinished(), left == 0);
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    // The sparks fly for a second and a half and go after ten.
    EXPECT_TRUE(FramesUntil([&] { return memo->GetEffectCopyCount() == 0; }, 800));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    for (int i = 0; i < kMemoCards; ++i)
        EXPECT_FALSE(Shown("Scene.Cards.Card " + std::to_string(i + 1))) << "collected cards are hidden";
    ExpectFrame("memo_solved");
    // Worked out apart from the renderer: the backdrop's vertical gradient from "#2E1F3B" at
    // the top to "#4A3560" at the foot shows where the first card stood, at row 280.
    const std::array<int, 3> floor = PixelAt(MemoCardX(0), MemoCardY(0));
    const double t = 280.0 / 767.0;
    EXPECT_NEAR(floor[0], 0x2E + (0x4A - 0x2E) * t, 4);
    EXPECT_NEAR(floor[1], 0x1F + (0x35 - 0x1F) * t, 4);
    EXPECT_NEAR(floor[2], 0x3B + (0x60 - 0x3B) * t, 4);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Memo();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetPairs(), 0);
    for (int i = 0; i < kMemoCards; ++i) {
        ASSERT_TRUE(Card(i));
        EXPECT_TRUE(Card(i)->GetTag().empty());
    }
    EXPECT_TRUE(Log().empty()) << "a finished memo is not started again";
    ExpectFrame("memo_solved");
}

TEST_F(MemoPlayTest, ASavedGameInTheMiddleKeepsTheDealAndTheCollectedPair) {
    if (!Open())
        return;
    const auto memo = Memo();
    ASSERT_TRUE(memo);
    const auto tags = Pairs();
    ASSERT_EQ(tags.count("Type 1"), 1u);
    TurnCard(tags.at("Type 1")[0]);
    TurnCard(tags.at("Type 1")[1]);
    EXPECT_EQ(memo->GetPairs(), 2);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Memo();
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetPairs(), 2) << "the start after the load dealt nothing anew";
    const auto after = Pairs();
    EXPECT_EQ(after.at("").size(), 2u);
    EXPECT_EQ(after.at("Type 0"), tags.at("Type 0"));
    EXPECT_EQ(after.at("Type 2"), tags.at("Type 2"));
    // The loaded cards still answer clicks: the next pair is collected.
    TurnCard(after.at("Type 0")[0]);
    TurnCard(after.at("Type 0")[1]);
    EXPECT_EQ(reloaded->GetPairs(), 1);
}

} // namespace
} // namespace Velto::Test
