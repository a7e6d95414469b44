// The Extras' pair matching: the sixth page's tile opens a hidden-object scene whose game, as
// it starts, starts the card game; the board is built and dealt with the seeded generator, the
// covered cards show their grey backs, and the dealt table is compared with a golden frame.
// Then it is played by clicks on the live board: a wrong pair turns back, matching pairs leave
// and the starred ones collect the game's three items until the game is won, which takes the
// table away and says "Solved"; a save in the middle keeps the table as it lay, and the game's
// solve ends the card game.
#include <gtest/gtest.h>

#include "core/random.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hud/hint_system.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "hierarchy/hierarchy.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The sixth page's tile at (544, 32) of the panel at (132, 60).
constexpr int kTileX = 132 + 544 + 48, kTileY = 60 + 32 + 36;
constexpr const char* kMinigame = "Scene.Table.Pair matching";
// The table the cards are thrown on, and a card's size.
constexpr float kTableX = 112.0f, kTableY = 48.0f, kTableW = 800.0f, kTableH = 576.0f;
constexpr float kCardW = 72.0f;
// The button that leaves the table for the room, and the one back, at the same place; the
// coin lies in the room left of the table.
constexpr int kRoomButtonX = 944 + 32, kRoomButtonY = 56 + 24;
constexpr int kCoinX = 32 + 20, kCoinY = 180 + 20;
// The HUD's hint lamp.
constexpr int kHintX = 30, kHintY = 60;
// A point of the table that no dealt card covers.
constexpr int kBesideX = 150, kBesideY = 600;
// The backs as make_puzzles.sh fills them: blue and red, each with its grey while covered.
constexpr int kBlue = 0x2B59C3, kBlueOff = 0x8E7F9C, kRed = 0xB23A48, kRedOff = 0x9C8588;
// A turned card's face and the bare table.
constexpr int kFace = 0xF4F1DE, kTable = 0x2A6B3C;

using Card = std::shared_ptr<CPairMatchingMGElement>;

std::vector<std::string>& PairsEvents() {
    static std::vector<std::string> events;
    return events;
}

// "CPairsPlayLog": the game's win as "trigger OnWin" in the events.
class CPairsPlayLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Won", &CPairsPlayLog::Won)) != nullptr;
    }

private:
    void Won() { PairsEvents().push_back("trigger OnWin"); }
};

VELTO_RTTI_CLASS_INLINE(CPairsPlayLog, CHierarchyObject, "CPairsPlayLog", 0);

class PairMatchingPlayTest : public PuzzleGame {
protected:
    void RegisterTestClasses() override {
        PuzzleGame::RegisterTestClasses();
        CPairsPlayLog::StaticClassInfo();
    }
    bool Open() {
        PairsEvents().clear();
        if (!OpenHoPuzzle("PZ_PairMatching", kTileX, kTileY, kMinigame, 6))
            return false;
        return Bind();
    }
    // The live board and game, the game's win watched, once the deal has settled.
    bool Bind() {
        board = DynamicCast<CPairMatchingMinigame>(HoMinigame());
        game = Find<CHOInstance>("Scene.Pairs game");
        EXPECT_TRUE(board && game);
        if (!board || !game)
            return false;
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        if (!scene->FindObjectByPath("Pairs log")) {
            const std::shared_ptr<CHierarchyObject> recorder = scene->NewObject("Pairs log", "CPairsPlayLog", nullptr);
            EXPECT_TRUE(recorder && game->ConnectTrigger("OnWin", recorder, "Won", false));
        }
        EXPECT_TRUE(FramesUntil([&] { return !board->IsDealing(); }, 30)) << "the blocking pass after the deal";
        return !board->IsDealing();
    }
    std::size_t IndexOf(const Card& card) const {
        const std::vector<Card>& cards = board->GetBoard();
        return static_cast<std::size_t>(std::find(cards.begin(), cards.end(), card) - cards.begin());
    }
    // A click on a point of the card's back that no later card covers; false without one.
    bool ClickCard(const Card& card) {
        int x = 0, y = 0;
        if (!VisibleBackPoint(IndexOf(card), x, y))
            return false;
        Click(x, y);
        return true;
    }
    // Two free cards that can be taken now, a starred one first when there is one (matched
    // is false: two free cards that do not match); false when there are none.
    bool FreePair(Card& outA, Card& outB, bool matched = true) const {
        const std::vector<Card>& cards = board->GetBoard();
        int best = -1;
        for (std::size_t a = 0; a < cards.size(); ++a)
            for (std::size_t b = a + 1; b < cards.size(); ++b) {
                const Card& first = cards[a];
                const Card& second = cards[b];
                if (!first->IsFree() || !second->IsFree() || !first->IsVisibleLocal() ||
                    !second->IsVisibleLocal() || first->IsNoInput() || second->IsNoInput() ||
                    CPairMatchingMinigame::IsPair(*first, *second) != matched)
                    continue;
                const int stars = (first->IsHO() ? 1 : 0) + (second->IsHO() ? 1 : 0);
                if (stars > best) {
                    best = stars;
                    outA = first;
                    outB = second;
                }
            }
        return best >= 0;
    }
    // Both cards of a free pair clicked; true once both have left or the game is won.
    bool TakeAPair() {
        Card a, b;
        if (!FreePair(a, b)) {
            ADD_FAILURE() << "no free pair; " << board->CountAvailablePairs() << " counted";
            return false;
        }
        const std::size_t before = board->GetBoard().size();
        if (!ClickCard(a) || !FramesUntil([&] { return board->GetFirstSelection() == a; }, 4)) {
            ADD_FAILURE() << a->GetName() << " never turned; blocked " << board->IsPickingBlocked();
            return false;
        }
        if (!ClickCard(b) || !FramesUntil([&] { return board->GetSecondSelection() == b; }, 4)) {
            ADD_FAILURE() << b->GetName() << " never turned";
            return false;
        }
        // Both cards gone, each at the end of its own fade.
        return FramesUntil([&] { return board->GetBoard().size() + 2 <= before || board->IsFinished(); }, 90);
    }
    // Two free plain cards of one back colour that match or do not; false when there are none.
    bool FreeSameBackPair(Card& outA, Card& outB, bool matched) const {
        const std::vector<Card>& cards = board->GetBoard();
        for (std::size_t a = 0; a < cards.size(); ++a)
            for (std::size_t b = a + 1; b < cards.size(); ++b) {
                const Card& first = cards[a];
                const Card& second = cards[b];
                if (first->IsFree() && second->IsFree() && !first->IsHO() && !second->IsHO() &&
                    first->GetTemplateId() == second->GetTemplateId() &&
                    CPairMatchingMinigame::IsPair(*first, *second) == matched) {
                    outA = first;
                    outB = second;
                    return true;
                }
            }
        return false;
    }
    Card CardNamed(const std::string& name) const {
        for (const Card& card : board->GetBoard())
            if (card->GetName() == name)
                return card;
        return nullptr;
    }
    std::int32_t StarredCards() const {
        const std::vector<Card>& cards = board->GetBoard();
        return static_cast<std::int32_t>(std::count_if(cards.begin(), cards.end(), [](const Card& card) {
            return card->IsHO() && card->IsVisibleLocal();
        }));
    }
    // A point of the card's back, in screen pixels, that no later card lies over: inside the
    // inner frame, clear of its lines. Empty when every such point is covered.
    bool VisibleBackPoint(std::size_t index, int& outX, int& outY) const {
        const std::vector<std::shared_ptr<CPairMatchingMGElement>>& cards = board->GetBoard();
        for (const vec2 local : {vec2{36, 20}, vec2{36, 76}, vec2{20, 48}, vec2{52, 48}}) {
            const vec2 world = cards[index]->LocalToWorld(local, true);
            bool covered = false;
            // Covered also by a card's rim: half a pixel of filtering and the card's outline.
            for (std::size_t later = index + 1; later < cards.size() && !covered; ++later)
                for (const vec2 near : {vec2{0, 0}, vec2{3, 0}, vec2{-3, 0}, vec2{0, 3}, vec2{0, -3}})
                    covered = covered || (cards[later]->IsVisible() &&
                                          cards[later]->ContainsPoint(vec2{world.x + near.x, world.y + near.y}));
            if (!covered) {
                outX = static_cast<int>(world.x);
                outY = static_cast<int>(world.y);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<CPairMatchingMinigame> board;
    std::shared_ptr<CHOInstance> game;
};

TEST_F(PairMatchingPlayTest, EnteringTheSceneDealsTheBoardAndCoveredCardsShowTheirGreyBacks) {
    if (!Open())
        return;
    EXPECT_EQ(game->GetRealItemsToFound(), 3) << "the game lists its three items";
    EXPECT_TRUE(board->IsMinigameActive());
    EXPECT_FALSE(game->GetShowItemEffects()) << "the card game plays its own effect";

    // Fifteen pairs whatever the items, the starred cards spread by the three items.
    const std::vector<std::shared_ptr<CPairMatchingMGElement>>& cards = board->GetBoard();
    ASSERT_EQ(cards.size(), 30u);
    std::vector<std::string> starred;
    std::size_t blocked = 0;
    for (const auto& card : cards) {
        if (card->IsHO())
            starred.push_back(card->GetName());
        const vec2 at = card->GetPosition();
        EXPECT_GE(at.x, 0.75f * kCardW);
        EXPECT_LE(at.x, kTableW - 0.75f * kCardW);
        EXPECT_GE(at.y, 0.75f * kCardW);
        EXPECT_LE(at.y, kTableH - 0.75f * kCardW);
        EXPECT_FALSE(card->IsMoving());
        const bool red = card->GetTemplateId() == 1;
        if (card->IsFree()) {
            EXPECT_EQ(card->GetTextureName(), red ? "pair_back_red.png" : "pair_back_blue.png");
        } else {
            ++blocked;
            EXPECT_EQ(card->GetTextureName(), red ? "pair_back_red_off.png" : "pair_back_blue_off.png");
            EXPECT_FALSE(card->IsEnabled());
        }
    }
    EXPECT_EQ(starred, (std::vector<std::string>{"Tile_1", "Tile_11", "Tile_21"}));
    EXPECT_GT(blocked, 0u) << "a pile of thirty cards covers some";
    EXPECT_LT(blocked, cards.size());
    EXPECT_GT(board->CountAvailablePairs(), 0) << "a board without a free pair is dealt again";
    EXPECT_FLOAT_EQ(board->GetWidth(), kTableW) << "the board takes the table's size";

    ExpectFrame("pair_matching_dealt");

    // One covered card and one free card, by the colour of their backs where no card lies on them.
    bool checkedBlocked = false, checkedFree = false;
    for (std::size_t index = 0; index < cards.size() && !(checkedBlocked && checkedFree); ++index) {
        const bool free = cards[index]->IsFree();
        if ((free && checkedFree) || (!free && checkedBlocked))
            continue;
        int x = 0, y = 0;
        if (!VisibleBackPoint(index, x, y))
            continue;
        EXPECT_GE(x, kTableX);
        EXPECT_LE(x, kTableX + kTableW);
        EXPECT_GE(y, kTableY);
        EXPECT_LE(y, kTableY + kTableH);
        const bool red = cards[index]->GetTemplateId() == 1;
        SCOPED_TRACE(cards[index]->GetName() + " at " + std::to_string(x) + ", " + std::to_string(y));
        ExpectColour(PixelAt(x, y), free ? (red ? kRed : kBlue) : (red ? kRedOff : kBlueOff), 12);
        (free ? checkedFree : checkedBlocked) = true;
    }
    EXPECT_TRUE(checkedBlocked) << "no covered card shows a point of its back";
    EXPECT_TRUE(checkedFree);
}

TEST_F(PairMatchingPlayTest, AWrongPairTurnsBackAndFreePairsClickedInTurnCollectTheItemsUntilTheGameIsWon) {
    if (!Open())
        return;
    // Two free cards that are no pair: both turn, then both lie again.
    Card a, b;
    ASSERT_TRUE(FreePair(a, b, false));
    ASSERT_TRUE(ClickCard(a));
    ASSERT_TRUE(FramesUntil([&] { return board->GetFirstSelection() == a; }, 4)) << "the first click turns it";
    EXPECT_TRUE(Playing("Pairs_Turn.snd"));
    EXPECT_TRUE(a->GetClone() && a->GetClone()->IsVisibleLocal());
    ASSERT_TRUE(ClickCard(b));
    ASSERT_TRUE(FramesUntil([&] { return board->GetSecondSelection() == b; }, 4));
    EXPECT_TRUE(FramesUntil([&] { return Playing("Pairs_Wrong.snd"); }, 30)) << "once the second has turned";
    EXPECT_TRUE(FramesUntil([&] { return Playing("Pairs_Back.snd"); }, 60)) << "turned back after the delay";
    ASSERT_TRUE(FramesUntil([&] { return !board->GetFirstSelection() && !a->GetClone() && !b->GetClone(); }, 90));
    EXPECT_TRUE(a->IsVisibleLocal() && b->IsVisibleLocal());
    EXPECT_EQ(board->GetBoard().size(), 30u);
    // A click on the bare table beside the cards turns a turned card back.
    ASSERT_TRUE(ClickCard(a));
    ASSERT_TRUE(FramesUntil([&] { return board->GetFirstSelection() == a; }, 4));
    Click(kBesideX, kBesideY);
    EXPECT_TRUE(FramesUntil([&] { return !board->GetFirstSelection() && !a->GetClone(); }, 60));

    // Pairs taken until the game's three items are found; the starred cards' items first.
    const std::shared_ptr<CLabel> freePairs = Find<CLabel>("Scene.Free pairs");
    ASSERT_TRUE(freePairs);
    int taken = 0;
    for (; taken < 15 && !board->IsFinished(); ++taken) {
        SCOPED_TRACE("pair " + std::to_string(taken + 1));
        ASSERT_TRUE(TakeAPair()) << "no free pair to take, or it never left";
        if (taken == 0)
            EXPECT_TRUE(Playing("Pairs_Match.snd")) << "the matched pair's chord";
        if (!board->IsFinished())
            EXPECT_EQ(freePairs->GetText(), std::to_string(board->CountAvailablePairs()));
    }
    ASSERT_TRUE(board->IsFinished());
    EXPECT_FALSE(board->IsMinigameActive());
    EXPECT_EQ(game->GetFoundItems() + game->GetItemsInFlight(), 3);
    ASSERT_TRUE(FramesUntil([&] { return !PairsEvents().empty(); }, 90)) << "the game's win";
    EXPECT_EQ(PairsEvents(), (std::vector<std::string>{"trigger OnWin"}));
    // The game is won once its items are found, whatever cards the deal left: the card of the
    // last item stays turned in its place, its partner gone, the pairs not taken face down; and
    // the won game takes the table away with them at once.
    const std::vector<Card>& cards = board->GetBoard();
    ASSERT_EQ(cards.size(), static_cast<std::size_t>(30 - 2 * taken + 1));
    const auto turned = std::find_if(cards.begin(), cards.end(), [](const Card& card) { return card->GetClone(); });
    ASSERT_NE(turned, cards.end()) << "no card turned";
    const Card last = *turned;
    EXPECT_TRUE(last->IsHO());
    EXPECT_FALSE(Shown("Scene.Table")) << "the table goes with the win";
    EXPECT_FALSE(last->GetClone()->IsVisible()) << "no face left up";
    // Then it says so, and the counter and the way between table and room go.
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Solved"); }, 30)) << "the won game's caption";
    EXPECT_FALSE(Shown("Scene.Free pairs"));
    EXPECT_FALSE(Shown("Scene.To the room"));
    EXPECT_FALSE(Shown("Scene.To the table"));
    ExpectFrame("pair_matching_won");
    // Apart from the renderer: the bare cloth wherever a card lay, the last card's face too,
    // and the caption's letters on it.
    project_->Render();
    const SFrame frame = ReadBack();
    const auto pixel = [&](int x, int y) -> std::array<int, 3> {
        const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        if (x < 0 || y < 0 || x >= frame.width || at + 2 >= frame.rgba.size())
            return {-1, -1, -1};
        return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
    };
    const auto underCaption = [](const vec2& at) { return at.x >= 400 && at.x <= 624 && at.y >= 92 && at.y <= 140; };
    int bare = 0;
    for (const Card& card : cards)
        for (const vec2 local : {vec2{36, 48}, vec2{36, 12}, vec2{36, 86}}) {
            const vec2 at = card->LocalToWorld(local, true);
            if (underCaption(at))
                continue;
            SCOPED_TRACE(card->GetName());
            ExpectColour(pixel(static_cast<int>(at.x), static_cast<int>(at.y)), kTable, 6);
            ++bare;
        }
    EXPECT_GE(bare, static_cast<int>(cards.size())) << "every card looked at";
    int letters = 0;
    for (int y = 100; y < 132; ++y)
        for (int x = 412; x < 612; ++x) {
            const std::array<int, 3> at = pixel(x, y);
            const int off = std::abs(at[0] - ((kTable >> 16) & 0xFF)) + std::abs(at[1] - ((kTable >> 8) & 0xFF)) +
                            std::abs(at[2] - (kTable & 0xFF));
            letters += off > 60 ? 1 : 0;
        }
    EXPECT_GT(letters, 200) << "the caption's letters stand out from the cloth";
    // Clicks where the cards lay take nothing: the game stays won.
    const vec2 where = last->LocalToWorld(vec2{36, 48}, true);
    Click(static_cast<int>(where.x), static_cast<int>(where.y));
    Frames(2);
    EXPECT_FALSE(Shown("Scene.Table"));
    EXPECT_EQ(PairsEvents(), (std::vector<std::string>{"trigger OnWin"}));
}

TEST_F(PairMatchingPlayTest, ASaveInTheMiddleKeepsTheBoardWithAStarForEachItemLeft) {
    if (!Open())
        return;
    // Pairs taken until one item is found.
    for (int taken = 0; taken < 15 && board->GetItemsLeftToFind() == 3; ++taken)
        ASSERT_TRUE(TakeAPair());
    ASSERT_EQ(board->GetItemsLeftToFind(), 2);
    ASSERT_TRUE(FramesUntil([&] { return board->GetEffectsInFlight() == 0; }, 120)) << "the star has landed";
    const std::size_t cards = board->GetBoard().size();
    ASSERT_TRUE(SaveAndReload());
    ASSERT_TRUE(Bind());
    EXPECT_TRUE(board->IsMinigameActive());
    EXPECT_EQ(board->GetBoard().size(), cards) << "the saved board";
    EXPECT_EQ(board->GetItemsLeftToFind(), 2);
    EXPECT_EQ(StarredCards(), 2) << "a star for each item left";
    for (const Card& card : board->GetBoard())
        EXPECT_FALSE(card->IsMoving()) << card->GetName() << ": lying still";
    EXPECT_GT(board->CountAvailablePairs(), 0);

    // The game's solve collects the rest and ends the card game.
    game->FindAll();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(board->GetItemsLeftToFind(), 0);
    ASSERT_TRUE(FramesUntil([&] { return !PairsEvents().empty(); }, 90)) << "the game's win";
    EXPECT_EQ(PairsEvents(), (std::vector<std::string>{"trigger OnWin"}));
}

TEST_F(PairMatchingPlayTest, LeavingTheTableForTheRoomSuspendsItAndComingBackDropsThePairsOfItemsFoundMeanwhile) {
    if (!Open())
        return;
    const std::shared_ptr<CWidget> table = Find<CWidget>("Scene.Table");
    ASSERT_TRUE(table);
    Click(kRoomButtonX, kRoomButtonY);
    ASSERT_TRUE(FramesUntil([&] { return board->IsPaused(); }, 10)) << "the room button suspends the card game";
    EXPECT_FALSE(table->IsVisibleLocal());
    EXPECT_EQ(board->GetItemsLeftMark(), 3);
    EXPECT_TRUE(game->GetShowItemEffects()) << "the game's own effects in the room";

    // The coin found by hand in the room.
    Click(kCoinX, kCoinY);
    ASSERT_TRUE(FramesUntil([&] { return board->GetItemsLeftToFind() == 2; }, 10)) << "the coin's click finds it";
    Click(kRoomButtonX, kRoomButtonY);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsPaused(); }, 10)) << "the table button resumes it";
    EXPECT_TRUE(table->IsVisibleLocal());
    EXPECT_FALSE(game->GetShowItemEffects());

    // Two items left of three keep ceil(2 x 15 / 3) = 10 pairs on the table, a star for each item.
    const std::vector<Card>& cards = board->GetBoard();
    const auto lying = std::count_if(cards.begin(), cards.end(), [](const Card& card) { return card->IsVisibleLocal(); });
    EXPECT_EQ(lying, 20);
    EXPECT_EQ(StarredCards(), 2);
    for (const Card& card : cards)
        EXPECT_EQ(card->IsVisibleLocal() && card->IsFree(),
                  std::count(board->GetFreeCards().begin(), board->GetFreeCards().end(), card) == 1)
            << card->GetName();
    EXPECT_GT(board->CountAvailablePairs(), 0);
    // And the game goes on: a pair taken.
    EXPECT_TRUE(TakeAPair());
}


// The hint lamp shows in this scene: at the table it asks the card game, which points at a free
// pair of cards, and in the room it points at one of the items left there.
TEST_F(PairMatchingPlayTest, TheHintLampAsksTheTableForAPairAndTheRoomForAnItem) {
    if (!Open())
        return;
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    const auto button = Find<CWidget>("HUDScene.Game hints.Hint button");
    ASSERT_TRUE(hints && button);
    ASSERT_TRUE(FramesUntil([&] { return Shown("HUDScene.Game hints") && !button->IsNoInput(); }, 30))
        << "the lamp shows here";
    // The hints keep their cooldown of a second from the start of the Extras' play time.
    ASSERT_TRUE(FramesUntil([&] { return project_->GetGameContentValue() >= 1000; }, 60));
    const std::size_t followed = hints->GetPresenter().GetFollowedKeyCount();
    Click(kHintX, kHintY);
    Frames(1);
    ASSERT_FALSE(hints->GetHintPath().empty());
    EXPECT_EQ(hints->GetHintPath().back()->kind, SHintData::kHiddenObjects);
    EXPECT_FALSE(hints->GetHintPath().back()->hoItem) << "the table's own hint, not an item's";
    EXPECT_GE(hints->GetPresenter().GetFollowedKeyCount(), followed + 2) << "the effect runs over two cards";
    EXPECT_EQ(board->GetItemsLeftToFind(), 3) << "a hint finds nothing";

    Click(kRoomButtonX, kRoomButtonY);
    ASSERT_TRUE(FramesUntil([&] { return board->IsPaused(); }, 10));
    ASSERT_TRUE(FramesUntil([&] { return !button->IsNoInput(); }, 240)) << "recharged";
    Click(kHintX, kHintY);
    Frames(1);
    ASSERT_FALSE(hints->GetHintPath().empty());
    const std::shared_ptr<SHintData> step = hints->GetHintPath().back();
    EXPECT_EQ(step->kind, SHintData::kHiddenObjects);
    EXPECT_TRUE(step->hoItem) << "with the table away the lamp points at an item in the room";
}

// Closed while two cards of one back colour lie face up (a wrong pair, or a pair that matches),
// the game comes back with both cards face down: no face is left lying over the second card,
// which turns at its click and plays on with the first.
TEST_F(PairMatchingPlayTest, AGameClosedWithTwoCardsOfOneColourFaceUpComesBackWithNoFaceLeftOverThem) {
    if (!Open())
        return;
    for (const bool matched : {false, true}) {
        SCOPED_TRACE(matched ? "a pair that matches" : "a wrong pair");
        Card a, b;
        ASSERT_TRUE(FreeSameBackPair(a, b, matched)) << "two free cards of one colour";
        const std::string first = a->GetName(), second = b->GetName();
        ASSERT_TRUE(ClickCard(a) && FramesUntil([&] { return board->GetFirstSelection() == a; }, 4));
        ASSERT_TRUE(ClickCard(b));
        ASSERT_EQ(board->GetSecondSelection(), b) << "turned at the release";
        Frames(2);
        ASSERT_TRUE(a->GetClone() && a->GetClone()->IsVisible() && b->GetClone() && b->GetClone()->IsVisible());
        ASSERT_TRUE(SaveAndReload());
        ASSERT_TRUE(Bind());
        a = CardNamed(first);
        b = CardNamed(second);
        ASSERT_TRUE(a && b);
        // No copy of a card's face shows that no card holds, on the frame too.
        const std::vector<reference_ptr<CWidget>>& slots = board->GetCloneSlots();
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            if (const std::shared_ptr<CWidget> clone = slots[slot].Lock())
                EXPECT_FALSE(clone->IsVisible()) << "slot " << slot;
        int x = 0, y = 0;
        ASSERT_TRUE(VisibleBackPoint(IndexOf(b), x, y));
        const bool red = b->GetTemplateId() == 1;
        ExpectColour(PixelAt(x, y), b->IsFree() ? (red ? kRed : kBlue) : (red ? kRedOff : kBlueOff), 12);
        ASSERT_TRUE(b->IsFree());
        // The second card turns at its click, and the first goes with it.
        ASSERT_TRUE(ClickCard(b));
        ASSERT_TRUE(FramesUntil([&] { return board->GetFirstSelection() == b; }, 4)) << "the second card turns";
        EXPECT_TRUE(b->GetClone() && b->GetClone()->IsVisible());
        ASSERT_TRUE(ClickCard(a) && FramesUntil([&] { return board->GetSecondSelection() == a; }, 4));
        if (matched) {
            EXPECT_TRUE(FramesUntil([&] { return !CardNamed(first) && !CardNamed(second); }, 90)) << "the pair leaves";
            const std::shared_ptr<CLabel> freePairs = Find<CLabel>("Scene.Free pairs");
            ASSERT_TRUE(freePairs);
            EXPECT_EQ(freePairs->GetText(), std::to_string(board->CountAvailablePairs()));
        } else {
            EXPECT_TRUE(FramesUntil([&] { return !board->GetFirstSelection() && !a->GetClone() && !b->GetClone(); }, 90))
                << "both turn back";
        }
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            if (const std::shared_ptr<CWidget> clone = slots[slot].Lock())
                EXPECT_FALSE(clone->IsVisible() && !board->IsCloneSlotInUse(slot)) << "slot " << slot;
    }
}

// A throw that leaves no pair free is thrown again at once. The test's table keeps one free
// pair, on no other card, and gives every other free card the first one's symbol; the test's
// generator then throws every card onto one spot. Once the pair is taken by its clicks no pair
// is free, the cards are thrown onto the pile, and the pile, with only its top card free, is
// thrown again over the table, where play goes on by clicks.
TEST_F(PairMatchingPlayTest, AThrowThatLeavesNoPairFreeIsThrownAgainAtOnce) {
    if (!Open())
        return;
    Card a, b;
    for (const Card& first : board->GetBoard())
        for (const Card& second : board->GetBoard())
            if (!a && first != second && first->IsFree() && second->IsFree() && first->GetCovers().empty() &&
                second->GetCovers().empty())
                a = first, b = second;
    ASSERT_TRUE(a && b) << "two free cards that lie on no card";
    b->SetSymbol(a->GetSymbol() ^ 1);
    for (const Card& card : board->GetBoard())
        if (card != a && card != b && card->IsFree())
            card->SetSymbol(a->GetSymbol());
    ASSERT_EQ(board->CountAvailablePairs(), 1);
    const auto pile = std::make_shared<bool>(true);
    board->SetRandomSource([pile] { return *pile ? 0 : EngineRand(); });

    ASSERT_TRUE(ClickCard(a) && FramesUntil([&] { return board->GetFirstSelection() == a; }, 4));
    ASSERT_TRUE(ClickCard(b) && FramesUntil([&] { return board->GetSecondSelection() == b; }, 4));
    ASSERT_TRUE(FramesUntil([&] { return board->IsDealing(); }, 90)) << "no pair free: the cards are thrown";
    *pile = false;
    const std::vector<Card>& cards = board->GetBoard();
    ASSERT_EQ(cards.size(), 28u);
    for (const Card& card : cards) {
        EXPECT_EQ(card->GetMoveTarget().x, cards.front()->GetMoveTarget().x) << card->GetName() << " onto the pile";
        EXPECT_EQ(card->GetMoveTarget().y, cards.front()->GetMoveTarget().y);
    }
    ASSERT_TRUE(FramesUntil([&] { return board->GetRedealCount() == 1; }, 90)) << "the pile is thrown again at once";
    ASSERT_TRUE(FramesUntil([&] { return !board->IsDealing(); }, 4));
    EXPECT_EQ(board->GetRedealCount(), 0) << "the second throw left a pair free";
    std::set<std::pair<float, float>> places;
    for (const Card& card : cards)
        places.insert({card->GetPosition().x, card->GetPosition().y});
    EXPECT_GT(places.size(), 20u) << "over the table";
    const std::shared_ptr<CLabel> freePairs = Find<CLabel>("Scene.Free pairs");
    ASSERT_TRUE(freePairs);
    EXPECT_TRUE(FramesUntil([&] { return freePairs->GetText() == std::to_string(board->CountAvailablePairs()); }, 2));
    EXPECT_NE(freePairs->GetText(), "0");
    EXPECT_TRUE(TakeAPair());
}

// The table as it lies is what a save keeps. Here every card but one plain free pair lies on a
// single pile: after a save and reload each card is where it lay and only the pile's top card
// and the pair are free. Once the pair is taken by its clicks no pair is free, and the table
// throws the cards left again. Closed while they glide, the game comes back with each card at
// the end of its glide, and is played on by clicks until the third item wins it.
TEST_F(PairMatchingPlayTest, AReloadKeepsTheTableAndATableWithoutAFreePairIsThrownAgain) {
    if (!Open())
        return;
    Card a, b;
    bool found = false;
    for (const Card& first : board->GetBoard())
        for (const Card& second : board->GetBoard())
            if (!found && first != second && first->IsFree() && second->IsFree() && !first->IsHO() && !second->IsHO() &&
                CPairMatchingMinigame::IsPair(*first, *second)) {
                a = first;
                b = second;
                found = true;
            }
    ASSERT_TRUE(found) << "a plain free pair";
    for (const Card& card : board->GetBoard()) {
        card->SetRotation(0.0f);
        card->SetPosition(card == a ? vec2{120.0f, 120.0f} : card == b ? vec2{680.0f, 120.0f} : vec2{400.0f, 320.0f});
    }
    ASSERT_TRUE(SaveAndReload());
    ASSERT_TRUE(Bind());
    const std::vector<Card>& cards = board->GetBoard();
    ASSERT_EQ(cards.size(), 30u);
    Card top;
    for (const Card& card : cards) {
        SCOPED_TRACE(card->GetName());
        const bool paired = card->GetName() == a->GetName() || card->GetName() == b->GetName();
        const vec2 at = card->GetPosition();
        EXPECT_EQ(at.x, card->GetName() == a->GetName() ? 120.0f : card->GetName() == b->GetName() ? 680.0f : 400.0f)
            << "where it lay";
        EXPECT_EQ(at.y, paired ? 120.0f : 320.0f);
        EXPECT_EQ(card->GetRotation(), 0.0f);
        if (!paired)
            top = card;
    }
    // Worked out again: on the pile only the last card lies free.
    for (const Card& card : cards) {
        SCOPED_TRACE(card->GetName());
        const bool free = card->GetName() == a->GetName() || card->GetName() == b->GetName() || card == top;
        EXPECT_EQ(card->IsFree(), free);
        EXPECT_EQ(card->IsEnabled(), free);
    }
    ASSERT_EQ(board->CountAvailablePairs(), 1);
    a = b = nullptr;
    for (const Card& card : cards)
        if (card->IsFree() && card != top)
            (a ? b : a) = card;
    ASSERT_TRUE(a && b);
    const std::size_t before = cards.size();
    ASSERT_TRUE(ClickCard(a) && FramesUntil([&] { return board->GetFirstSelection() == a; }, 4));
    ASSERT_TRUE(ClickCard(b) && FramesUntil([&] { return board->GetSecondSelection() == b; }, 4));
    ASSERT_TRUE(FramesUntil([&] { return cards.size() + 2 == before; }, 90)) << "the pair leaves";
    ASSERT_TRUE(FramesUntil([&] { return board->IsDealing(); }, 4)) << "no pair free: the cards are thrown again";
    Frames(6);
    std::map<std::string, vec2> ends;
    int gliding = 0;
    for (const Card& card : cards) {
        gliding += card->IsMoving() ? 1 : 0;
        ends[card->GetName()] = card->GetMoveTarget();
    }
    ASSERT_GT(gliding, 0) << "closed while the cards glide";

    ASSERT_TRUE(SaveAndReload());
    ASSERT_TRUE(Bind());
    ASSERT_EQ(board->GetBoard().size(), ends.size());
    for (const Card& card : board->GetBoard()) {
        SCOPED_TRACE(card->GetName());
        EXPECT_FALSE(card->IsMoving());
        EXPECT_NEAR(card->GetPosition().x, ends[card->GetName()].x, 0.01f) << "at its glide's end";
        EXPECT_NEAR(card->GetPosition().y, ends[card->GetName()].y, 0.01f);
    }
    for (int taken = 0; taken < 14 && !board->IsFinished(); ++taken) {
        SCOPED_TRACE("pair " + std::to_string(taken + 1));
        ASSERT_TRUE(FramesUntil([&] { return !board->IsDealing(); }, 60));
        ASSERT_TRUE(TakeAPair());
    }
    ASSERT_TRUE(board->IsFinished());
    ASSERT_TRUE(FramesUntil([&] { return !PairsEvents().empty(); }, 90)) << "the game's win";
    EXPECT_EQ(PairsEvents(), (std::vector<std::string>{"trigger OnWin"}));
}

} // namespace
} // namespace Velto::Test
