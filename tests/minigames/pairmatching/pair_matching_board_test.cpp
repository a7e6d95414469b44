// The pair-matching board without the demo: the copy of the configuration and the symbol range,
// the card's clone pool, moves and label, the coverage measure and the blocking pass, counting
// the free pairs, building a board with its hidden-object cards and symbols, dealing, and the
// command and script action that deal again.
#include "game/deduction/deduction_classes.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/objects/game_objects_library.h"
#include "hierarchy/hierarchy.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_fixture.h"
#include "minigames/pairmatching/pair_matching_mg_config.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_mg_reshuffle_action.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "minigames/pairmatching/pairmatching_classes.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "scripting/call_function_action.h"
#include "support/game_kit.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Card = std::shared_ptr<CPairMatchingMGElement>;

// Fixture for the tests below: it puts a minigame under a 1024 x 768 board and links it to a
// hidden-object instance and a configuration. Objects are linked through the reflected properties.
// The helpers then fill in templates, textures and item counts before a test asks for a board,
// because CanActivate is the call that builds it.
class PairMatchingBoardTest : public GameKit {
protected:
    void SetUp() override {
        // A missing class info ends SetUp here, before an object of these classes is made.
        for (const auto& info : {CPairMatchingMinigame::StaticClassInfo(), CPairMatchingMGElement::StaticClassInfo(),
                                 CPairMatchingMGConfig::StaticClassInfo(),
                                 CPairMatchingMGReshuffleAction::StaticClassInfo()})
            ASSERT_TRUE(info);
        GameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        board = Make<CWidget>("Board");
        board->SetWidth(1024.0f);
        board->SetHeight(768.0f);
        game = Make<CHOInstance>("Game");
        minigame = Make<CPairMatchingMinigame>("Pairs", board);
        config = Make<CPairMatchingMGConfig>("Settings");
        ASSERT_TRUE(game && minigame && config);
        Refer("HO Instance", game);
        Refer("Config Object", config);
    }
    void TearDown() override {
        // The hierarchy is emptied while the kit is still up. The shared pointers of the fixture
        // hold on a little longer, until googletest destroys the fixture object after TearDown.
        hierarchy->Clear();
        GameKit::TearDown();
    }

    // Links by GUID through the property's display name, so the name has to match a reflected
    // property exactly. A failed ASSERT leaves only this helper; the calling test goes on.
    void Refer(const char* field, const std::shared_ptr<CHierarchyObject>& to) {
        ASSERT_TRUE(minigame->FindProperty(field, "")->SetGuid(to->GetGuid())) << field;
    }
    void SetInt(const char* field, std::int32_t value) {
        ASSERT_TRUE(minigame->FindProperty(field, "")->SetInt(value)) << field;
    }

    // A 100 x 100 card template with both backgrounds, the symbol panel, an "HO" mark and a
    // "Select" scenario.
    std::shared_ptr<CWidget> MakeTemplate(const std::string& name) {
        // The child names are what the card looks up in a clone, and each texture is the child's
        // name plus ".png". That is why tests can tell a covered card ("IBG.png") from a free one
        // ("ABG.png") by its texture name alone.
        auto widget = Make<CWidget>(name);
        widget->SetWidth(100.0f);
        widget->SetHeight(100.0f);
        for (const char* child : {"IBG", "ABG", "GFX", "HO"}) {
            auto panel = Make<CPanel>(child, widget);
            panel->SetTexture(std::string(child) + ".png");
        }
        Make<CScenario>("Select", widget);
        return widget;
    }
    // Replaces the whole list. The entries are references that have to be locked, and they stop
    // resolving once the hierarchy deletes the widget.
    void UseTemplates(std::size_t count) {
        config->pieceTemplates.clear();
        for (std::size_t index = 0; index < count; ++index) {
            reference_ptr<CWidget> entry;
            entry = MakeTemplate("Template " + std::to_string(index));
            config->pieceTemplates.push_back(entry);
        }
    }
    void UseTextures(std::size_t count) {
        config->pieceTextures.clear();
        for (std::size_t index = 0; index < count; ++index)
            config->pieceTextures.push_back("symbol_" + std::to_string(index) + ".png");
    }
    // A board of pairs for that many items, built as the host starts the minigame.
    bool Build(std::int32_t items, std::size_t textures = 10) {
        // Everything is set before CanActivate, since that call copies the configuration, sizes
        // the board by the item count and creates the cards. Its answer is whether a board could
        // be built.
        UseTemplates(1);
        UseTextures(textures);
        game->SetRealItemsToFound(items);
        return minigame->CanActivate();
    }
    // The configuration always asks for 15 pairs: a board of another size is built by a
    // minigame that took the lists from a first copy and then lost its configuration.
    bool BuildOwnPairs(std::int32_t pairs, std::int32_t items) {
        UseTemplates(1);
        UseTextures(10);
        // The first copy brings over templates and textures, but also the fixed 15 pairs, so the
        // wanted number can only be set after it.
        minigame->ApplyConfig();
        // The instance is an object of another class, so the copy made during CanActivate finds no
        // configuration and leaves the lists and the pair count as they are.
        Refer("Config Object", game);
        SetInt("Number of pairs", pairs);
        game->SetRealItemsToFound(items);
        return minigame->CanActivate();
    }
    // The symbol range, the place in the symbol cycle, the redeal count and the cards all live in
    // the minigame, so table tests need a new one per row. The configuration, the instance and the
    // board widget are kept, and a value set on them carries over to the next row.
    void FreshMinigame() {
        hierarchy->DeleteObject(minigame);
        minigame = Make<CPairMatchingMinigame>("Pairs", board);
        Refer("HO Instance", game);
        Refer("Config Object", config);
    }
    // The card belongs to no minigame yet. A test that moves it must call SetMinigame first,
    // because the move takes its duration from there.
    Card MakeCard(const std::string& name, vec2 position, float size = 100.0f) {
        auto card = Make<CPairMatchingMGElement>(name);
        card->SetWidth(size);
        card->SetHeight(size);
        card->SetPosition(position);
        return card;
    }
    // Returns the names in board order, so an expected list has to be in ascending card order as
    // well.
    std::vector<std::string> HiddenObjectCards() const {
        std::vector<std::string> names;
        for (const Card& card : minigame->GetBoard())
            if (card->IsHO())
                names.push_back(card->GetName());
        return names;
    }

    std::shared_ptr<CWidget> board;
    std::shared_ptr<CHOInstance> game;
    std::shared_ptr<CPairMatchingMinigame> minigame;
    std::shared_ptr<CPairMatchingMGConfig> config;
};

// Configuration.

TEST_F(PairMatchingBoardTest, TheSymbolRangeIsMadeEvenAndKeptWithinTheTextures) {
    struct Case {
        std::size_t textures;
        std::int32_t start, end;
        std::int32_t wantStart, wantEnd;
        bool builds;
    };
    // Both ends are rounded down to even numbers, the end is held to the texture count minus two
    // and the start between zero and the end. With 12 textures, 2 to 11 becomes 2 to 10; with
    // none, the end drops to -2 and pulls the start along. The end itself is not dealt, so a range
    // whose ends meet, such as 5 to 5 becoming 4 to 4, holds no symbol and the build is refused.
    const Case cases[] = {
        {10, 0, 10, 0, 8, true},
        {12, 2, 11, 2, 10, true},
        {20, 5, 5, 4, 4, false},
        {0, 0, 10, -2, -2, false},
        {10, -3, 6, 0, 6, true},
        {10, std::numeric_limits<std::int32_t>::min(), 8, 0, 8, true},
        {10, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), 0, 0, false},
        {10, 2, std::numeric_limits<std::int32_t>::max(), 2, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("textures " + std::to_string(c.textures) + ", " + std::to_string(c.start) + " to " +
                     std::to_string(c.end));
        // A minigame that kept the cards of the row before would make the check for an empty board
        // meaningless.
        FreshMinigame();
        game->SetRealItemsToFound(3);
        SetInt("Start Index", c.start);
        SetInt("End Index", c.end);
        UseTemplates(1);
        UseTextures(c.textures);
        EXPECT_EQ(minigame->CanActivate(), c.builds);
        EXPECT_EQ(minigame->GetStartIndex(), c.wantStart);
        EXPECT_EQ(minigame->GetEndIndex(), c.wantEnd);
        EXPECT_EQ(!minigame->GetBoard().empty(), c.builds) << "a refused build creates no card";
    }
}

// Found by fuzzing the puzzle scenes: a stored "Start Index" of -2147483648 overflowed the
// symbol cycle as the hidden-object scene opened the board (the sanitized build stopped there).
// The range starts at the first texture at the lowest.
TEST_F(PairMatchingBoardTest, AStoredStartIndexBelowTheTexturesStartsTheCycleAtTheFirst) {
    // The scene brings its own "Pairs", so the fixture's minigame goes first and the lookup by
    // name can find only the loaded one.
    hierarchy->DeleteObject(minigame);
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/pair_matching_start_index.kyvemap"));
    minigame = DynamicCast<CPairMatchingMinigame>(hierarchy->GetRoot()->FindChild("Pairs"));
    ASSERT_TRUE(minigame);
    // Loading keeps the stored number as it is. The range is corrected only when the configuration
    // is applied for the build, which the checks after Build show.
    ASSERT_EQ(minigame->GetStartIndex(), std::numeric_limits<std::int32_t>::min());
    // The minigame takes its size from its parent, so it has to hang under the fixture's board
    // before it deals.
    ASSERT_TRUE(hierarchy->MoveObject(minigame, board));
    Refer("HO Instance", game);
    Refer("Config Object", config);
    ASSERT_TRUE(Build(3));
    EXPECT_EQ(minigame->GetStartIndex(), 0);
    EXPECT_EQ(minigame->GetEndIndex(), 8);
    const std::vector<Card>& cards = minigame->GetBoard();
    ASSERT_EQ(cards.size(), 30u);
    // 24 is a multiple of 8, so the formula is simply 0 to 7 over and over: card 23 has symbol 7,
    // card 24 has 0 and card 29 has 5.
    for (std::size_t index = 0; index < cards.size(); ++index)
        EXPECT_EQ(cards[index]->GetSymbol(), static_cast<std::int32_t>(index % 24 % 8)) << index;
}

TEST_F(PairMatchingBoardTest, AnAttachedConfigurationDecidesTheBoardAndWithoutOneTheMinigameKeepsItsOwn) {
    SetInt("Number of pairs", 8);
    config->reshuffleTime = 2.5f;
    config->flightTime = 3.0f;
    config->debugFont = "";
    UseTextures(4);
    // Called directly and not through CanActivate, so the copied values can be read without
    // building cards.
    minigame->ApplyConfig();
    EXPECT_EQ(minigame->GetNumberOfPairs(), 15) << "the configuration's own number, not reflected";
    EXPECT_TRUE(minigame->HasRandomizedPositions());
    EXPECT_EQ(minigame->GetBlockPercentage(), 10);
    EXPECT_FLOAT_EQ(minigame->GetReshuffleTime(), 2.5f);
    EXPECT_FLOAT_EQ(minigame->GetFlightTime(), 3.0f);
    EXPECT_EQ(minigame->GetPieceTextures().size(), 4u);
    EXPECT_EQ(minigame->GetDebugFontName(), "default") << "an empty font name";
    EXPECT_EQ(minigame->GetPieceTextureName(3), "symbol_3.png");
    EXPECT_EQ(minigame->GetPieceTextureName(4), "");

    // Another minigame whose "Config Object" is none, or of another class, keeps its values.
    for (const bool otherClass : {false, true}) {
        // Both ways of having no usable configuration must end alike: nothing is copied, the pair
        // count stays 8, and with no templates the activation is refused.
        SCOPED_TRACE(otherClass ? "a configuration of another class" : "no configuration");
        auto own = Make<CPairMatchingMinigame>(otherClass ? "Other" : "Own", board);
        if (otherClass) {
            auto plain = Make<CHoMinigameConfig>("Plain settings");
            ASSERT_TRUE(own->FindProperty("Config Object", "")->SetGuid(plain->GetGuid()));
        }
        ASSERT_TRUE(own->FindProperty("Number of pairs", "")->SetInt(8));
        own->ApplyConfig();
        EXPECT_EQ(own->GetNumberOfPairs(), 8);
        EXPECT_TRUE(own->GetPieceTextures().empty());
        EXPECT_EQ(own->GetTemplateCount(), 0u);
        EXPECT_FALSE(own->CanActivate());
        EXPECT_TRUE(own->GetBoard().empty());
    }
}

TEST_F(PairMatchingBoardTest, TheCollectEffectTemplateIsHiddenByTheCopy) {
    auto effect = Make<CWidget>("Sparkle");
    // The configuration refers to this very widget and not to a duplicate, so hiding it during the
    // copy shows on the test's own pointer.
    config->collectEffect = effect;
    minigame->ApplyConfig();
    EXPECT_FALSE(effect->IsVisibleLocal());
}

// The card.

TEST_F(PairMatchingBoardTest, FourClonesOfATemplateAreLentAndAFifthCardStaysAsItLies) {
    // All 30 cards share the one template and therefore its four clone slots.
    ASSERT_TRUE(Build(1));
    const std::vector<Card>& cards = minigame->GetBoard();
    ASSERT_GE(cards.size(), 5u);
    for (const Card& card : cards)
        EXPECT_FALSE(card->GetClone()) << "the build hands every clone back";
    std::vector<std::shared_ptr<CWidget>> clones;
    for (std::size_t index = 0; index < 4; ++index) {
        // Asking for the instance is what lends a clone: it is shown and dressed with the card's
        // symbol and mark, and the card itself is hidden so the two are not drawn on top of each
        // other.
        const std::shared_ptr<CWidget> clone = cards[index]->GetTemplateInstance();
        ASSERT_TRUE(clone) << index;
        EXPECT_TRUE(clone->IsVisibleLocal());
        EXPECT_FALSE(cards[index]->IsVisibleLocal()) << "the clone lies in its place";
        const auto symbol = DynamicCast<CPanel>(clone->FindChild("GFX"));
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->GetTextureName(), "symbol_" + std::to_string(cards[index]->GetSymbol()) + ".png");
        EXPECT_EQ(DynamicCast<CPanel>(clone->FindChild("HO"))->IsVisibleLocal(), cards[index]->IsHO());
        clones.push_back(clone);
    }
    // A set drops duplicates, so a size of four proves that no clone was lent to two cards at
    // once.
    EXPECT_EQ(std::set<std::shared_ptr<CWidget>>(clones.begin(), clones.end()).size(), 4u);
    // With all four slots lent, the request gives null and leaves the card visible. Callers must
    // be ready for a card that has no clone.
    const Card fifth = cards[4];
    EXPECT_FALSE(fifth->GetTemplateInstance());
    EXPECT_TRUE(fifth->IsVisibleLocal());
    EXPECT_FALSE(fifth->GetClone());

    // Handed back, the clone is the next card's.
    cards[0]->ReleaseTemplate();
    // Handing back swaps the visibility again: the card shows and the clone hides. Slot 0 is then
    // the only free one, which is why the fifth card receives exactly the first clone.
    EXPECT_TRUE(cards[0]->IsVisibleLocal());
    EXPECT_FALSE(clones[0]->IsVisibleLocal());
    EXPECT_EQ(fifth->GetTemplateInstance(), clones[0]);
    // The two background names stay with the card after its clone has gone, so the blocking pass
    // can switch textures on a card that holds no clone.
    EXPECT_EQ(cards[0]->GetActiveBackground(), "ABG.png");
    EXPECT_EQ(cards[0]->GetInactiveBackground(), "IBG.png");
}

TEST_F(PairMatchingBoardTest, ATemplateThatDoesNotResolveKeepsItsSlotTaken) {
    ASSERT_TRUE(Build(1));
    const Card card = minigame->GetBoard().front();
    const std::shared_ptr<CHierarchyObject> widgetTemplate = config->pieceTemplates.front().Lock();
    ASSERT_TRUE(widgetTemplate);
    // Every clone already made is gone too, so the slot must clone again.
    for (const reference_ptr<CWidget>& slot : minigame->GetCloneSlots())
        if (const auto clone = slot.Lock())
            hierarchy->DeleteObject(clone);
    // With the clones deleted above and now the template as well, the slot has neither an old
    // clone to lend nor a source for a new one.
    hierarchy->DeleteObject(widgetTemplate);
    EXPECT_FALSE(card->GetTemplateInstance());
    // The search settles on the first slot that is not in use and does not try the next one after
    // a failed clone. Slot 0 therefore counts as lent while slot 1 is still free.
    EXPECT_TRUE(minigame->IsCloneSlotInUse(0));
    EXPECT_FALSE(minigame->IsCloneSlotInUse(1));
    EXPECT_TRUE(card->IsVisibleLocal());
}

TEST_F(PairMatchingBoardTest, MovesGlideOverTheReshuffleTimeOrJumpAndEndOnTheNextUpdate) {
    const Card card = MakeCard("Card", {0.0f, 0.0f});
    card->SetMinigame(minigame);
    // Zero would leave the glide without a length to divide the elapsed time by. The move raises
    // the value in the minigame itself, as the next check reads it back from there.
    minigame->SetReshuffleTime(0.0f);
    card->MoveTo(300.0f, 400.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(minigame->GetReshuffleTime(), 0.01f) << "a move takes at least a hundredth";
    EXPECT_TRUE(card->IsMoving());
    // Half of the 0.01 has passed, so position and angle stand halfway: 150 of 300, 200 of 400 and
    // 0.5 of 1.
    card->Update(0.005f);
    EXPECT_NEAR(card->GetPosition().x, 150.0f, 0.01f);
    EXPECT_NEAR(card->GetPosition().y, 200.0f, 0.01f);
    EXPECT_NEAR(card->GetRotation(), 0.5f, 1e-4f);
    // 0.005 + 0.006 is past 0.01. The card must stop exactly at its target and not overshoot by
    // the extra thousandth.
    card->Update(0.006f);
    EXPECT_FALSE(card->IsMoving());
    EXPECT_FLOAT_EQ(card->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(card->GetRotation(), 1.0f);

    // The last argument makes the move a jump. Place and angle change at once, yet the card counts
    // as moving for one more update, so a deal made of jumps also ends on a frame, just as a deal
    // made of glides does.
    card->MoveTo(10.0f, 20.0f, -2.0f, true);
    EXPECT_FLOAT_EQ(card->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(card->GetRotation(), -2.0f);
    EXPECT_TRUE(card->IsMoving()) << "until the next update";
    card->Update(kFrameTime);
    EXPECT_FALSE(card->IsMoving());
}

TEST_F(PairMatchingBoardTest, TheDebugLabelNamesThePairAndTheHalf) {
    // Half the symbol, rounded down, is the pair number, and an odd symbol gives "a", an even one
    // "b". So 6 and 7 are the two halves of pair 3.
    const std::pair<std::int32_t, const char*> cases[] = {{7, "3a"}, {6, "3b"}, {0, "0b"}, {1, "0a"}};
    for (const auto& [symbol, text] : cases)
        EXPECT_EQ(CPairMatchingMGElement::DebugLabelText(symbol), text) << symbol;
}

TEST_F(PairMatchingBoardTest, AskingWhetherATileScenarioPlaysTurnsALyingCard) {
    ASSERT_TRUE(Build(1));
    const Card card = minigame->GetBoard().front();
    ASSERT_FALSE(card->GetClone());
    // The question has a side effect: to look for the scenario it needs a clone, so it borrows one
    // and shows it in place of the card. The answer is still false because nothing was started.
    EXPECT_FALSE(CPairMatchingMGElement::IsTileScenarioPlaying(card, "Select"));
    ASSERT_TRUE(card->GetClone());
    EXPECT_TRUE(card->GetClone()->IsVisibleLocal());
    EXPECT_FALSE(card->IsVisibleLocal());
    EXPECT_FALSE(CPairMatchingMGElement::IsTileScenarioPlaying(card, "End")) << "no such scenario";
    EXPECT_FALSE(CPairMatchingMGElement::PlayTileScenario(card, "select", false)) << "names match exactly";
    const std::shared_ptr<CScenario> played = CPairMatchingMGElement::PlayTileScenario(card, "Select", false);
    ASSERT_TRUE(played);
    // The scenario found is the clone's own and not the template's, so playing it touches this one
    // card.
    EXPECT_EQ(played->GetParent(), card->GetClone());
    EXPECT_EQ(card->GetClone()->GetPosition().x, card->GetPosition().x);
}

// Blocking.

TEST_F(PairMatchingBoardTest, TheCoverageIsTheSmallestTwoAxisOverlapsOverTheLowerCardsWidth) {
    struct Case {
        vec2 offset;
        float rotation;
        float coverage;
    };
    // For unturned cards the axes of both give the same overlaps. At 60, 20 these are 40, 80, 40
    // and 80; the two smallest are 40 and 40, and 40 * 40 / 100 * 0.75 = 12. At 70, 20 it is 30 *
    // 30 / 100 * 0.75 = 6.75, and for cards lying exactly on each other 75. These values sit on
    // both sides of the blocking threshold of 10.
    const Case cases[] = {
        {{60.0f, 20.0f}, 0.0f, 12.0f},
        {{70.0f, 20.0f}, 0.0f, 6.75f},
        {{0.0f, 0.0f}, 0.0f, 75.0f},
        {{150.0f, 0.0f}, 0.0f, 0.0f},
        {{0.0f, 101.0f}, 0.0f, 0.0f},
        {{0.0f, 0.0f}, 3.14159265f / 4.0f, 0.0f},
    };
    const Card lower = MakeCard("Lower", {0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        const Card upper = MakeCard("Upper", c.offset);
        upper->SetRotation(c.rotation);
        // The turned row is checked only against a lower bound; its coverage entry in the table is
        // not read.
        if (c.rotation == 0.0f)
            EXPECT_NEAR(CPairMatchingMinigame::ComputeCoverage(*lower, *upper), c.coverage, 1e-4f);
        else
            EXPECT_GT(CPairMatchingMinigame::ComputeCoverage(*lower, *upper), 10.0f) << "turned about its corner";
        hierarchy->DeleteObject(upper);
    }
    // Far apart in position, whatever the corners say, nothing is measured.
    const Card wide = MakeCard("Wide", {-150.0f, 0.0f}, 400.0f);
    // The wide card spans -150 to 250 and so contains the lower one, but the positions lie 150
    // apart, more than the lower card's width of 100. Measured the other way the reach is 400, so
    // swapping the arguments changes the result.
    EXPECT_EQ(CPairMatchingMinigame::ComputeCoverage(*lower, *wide), 0.0f);
    EXPECT_GT(CPairMatchingMinigame::ComputeCoverage(*wide, *lower), 0.0f) << "the wide card's own reach";
}

TEST_F(PairMatchingBoardTest, OnlyALaterCardBlocksAndAHiddenCardTakesNoPart) {
    ASSERT_TRUE(BuildOwnPairs(2, 1));
    ASSERT_EQ(minigame->GetBoard().size(), 4u);
    RunFrames(1);
    ASSERT_FALSE(minigame->IsDealing());
    // A copy, so the test's indexes stay valid whatever the minigame does with its own list.
    const std::vector<Card> cards = minigame->GetBoard();
    // Laid out by hand: 0 under 1 (12), 2 under 3 by exactly the threshold's neighbour (6.75).
    cards[0]->SetPosition({100.0f, 100.0f});
    cards[1]->SetPosition({160.0f, 120.0f});
    cards[2]->SetPosition({500.0f, 100.0f});
    cards[3]->SetPosition({570.0f, 120.0f});
    for (const Card& card : cards)
        card->SetRotation(0.0f);
    // A deal through the pass, keeping the places: the dealing flag alone.
    minigame->SetRandomSource([] { return 0; });
    // The command starts glides and raises the dealing flag, which makes the blocking pass run
    // once the cards have come to rest. The hand-made layout must therefore be set after it.
    minigame->HandleCommand("reshuffle");
    cards[0]->SetPosition({100.0f, 100.0f});
    cards[1]->SetPosition({160.0f, 120.0f});
    cards[2]->SetPosition({500.0f, 100.0f});
    cards[3]->SetPosition({570.0f, 120.0f});
    for (const Card& card : cards) {
        card->SetRotation(0.0f);
        // A jump to the card's own place replaces the glide the command began. Without it the card
        // would travel on to the place it was dealt.
        card->MoveTo(card->GetPosition().x, card->GetPosition().y, 0.0f, true);
    }
    // One update ends the jumps, closes the deal and runs the blocking pass. Cards 2 and 3 are
    // both free and were dealt as a pair, so the board is not dealt again and the layout survives.
    RunFrames(1);
    ASSERT_FALSE(minigame->IsDealing());
    // Card 1 covers card 0 by 12, above the threshold of 10.
    EXPECT_FALSE(cards[0]->IsFree());
    EXPECT_FALSE(cards[0]->IsEnabled());
    EXPECT_EQ(cards[0]->GetTextureName(), "IBG.png");
    // The relation is stored on both cards, so an upper card that leaves can find the ones it was
    // blocking.
    EXPECT_EQ(cards[0]->GetCoveredBy().count(cards[1]), 1u);
    EXPECT_EQ(cards[1]->GetCovers().count(cards[0]), 1u);
    EXPECT_TRUE(cards[1]->IsFree()) << "an earlier card never blocks a later one";
    EXPECT_TRUE(cards[2]->IsFree()) << "6.75 is not above 10";
    EXPECT_EQ(cards[2]->GetTextureName(), "ABG.png");
    // The list follows board order after a pass; a card freed later is added at the end.
    EXPECT_EQ(minigame->GetFreeCards(), (std::vector<Card>{cards[1], cards[2], cards[3]}));

    // The upper card leaves: the lower one is free again, and joins the free list once.
    cards[1]->ReleaseBlocked();
    EXPECT_TRUE(cards[0]->IsFree());
    EXPECT_TRUE(cards[0]->IsEnabled());
    EXPECT_EQ(cards[0]->GetTextureName(), "ABG.png");
    EXPECT_EQ(minigame->GetFreeCards().back(), cards[0]);
    // Removing a blocker that is already gone must not list the card a second time, or the count
    // of free pairs would be too high.
    cards[0]->RemoveBlocker(cards[1]);
    EXPECT_EQ(std::count(minigame->GetFreeCards().begin(), minigame->GetFreeCards().end(), cards[0]), 1);

    // Hidden, the upper card neither blocks nor is listed.
    minigame->HandleCommand("reshuffle");
    cards[1]->SetVisible(false);
    for (const Card& card : cards)
        card->MoveTo(card->GetPosition().x, card->GetPosition().y, 0.0f, true);
    // Both cards now lie on the same spot, which would give a coverage of 75 if card 1 were
    // visible. Cards 2 and 3 keep their places and again provide the free pair that prevents
    // another deal.
    cards[0]->MoveTo(100.0f, 100.0f, 0.0f, true);
    cards[1]->MoveTo(100.0f, 100.0f, 0.0f, true);
    RunFrames(1);
    EXPECT_TRUE(cards[0]->IsFree());
    EXPECT_EQ(std::count(minigame->GetFreeCards().begin(), minigame->GetFreeCards().end(), cards[1]), 0);
}

TEST_F(PairMatchingBoardTest, AvailablePairsCountFreeHalvesOfAPair) {
    ASSERT_TRUE(Build(1, 8));
    RunFrames(1);
    const std::vector<Card> cards = minigame->GetBoard();
    ASSERT_GE(cards.size(), 4u);
    struct Case {
        std::vector<std::int32_t> symbols;
        std::int32_t pairs;
    };
    // For each pair the smaller count of its two halves is taken. 4, 4, 5 has two of one half and
    // one of the other, so one pair; 4, 5, 5, 4 gives two; 4 and 6 belong to different pairs. With
    // 8 textures the valid symbols are 0 to 7, so -1, 8 and 99 are skipped and must not be used as
    // an index.
    const Case cases[] = {
        {{4, 4, 5}, 1}, {{4, 5, 5, 4}, 2}, {{4, 6}, 0}, {{-1, 0, 1}, 1},
        // A saved symbol beyond a texture list that has shrunk since is passed by.
        {{99, 8, 0, 1}, 1}, {{7, 6, 7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.symbols));
        // A deal empties the free list; the case's cards are listed by hand.
        minigame->Reshuffle(true);
        ASSERT_TRUE(minigame->GetFreeCards().empty());
        for (std::size_t index = 0; index < c.symbols.size(); ++index) {
            cards[index]->SetSymbol(c.symbols[index]);
            minigame->AddFreeCard(cards[index]);
        }
        EXPECT_EQ(minigame->CountAvailablePairs(), c.pairs);
    }
    // A card covered meanwhile no longer counts.
    minigame->Reshuffle(true);
    cards[0]->SetSymbol(2);
    cards[1]->SetSymbol(3);
    minigame->AddFreeCard(cards[0]);
    minigame->AddFreeCard(cards[1]);
    EXPECT_EQ(minigame->CountAvailablePairs(), 1);
    // The card is still the same one that was added as free, so the count has to follow its
    // present state and the pair disappears with one covered half.
    cards[1]->AddBlocker(cards[2]);
    EXPECT_EQ(minigame->CountAvailablePairs(), 0);
}

TEST_F(PairMatchingBoardTest, ABoardWithoutAFreePairIsDealtAgainAtMostTenTimesInARow) {
    // A board no larger than a card: every card lands on the same place, so only the top one
    // is free and no pair ever is.
    board->SetWidth(100.0f);
    board->SetHeight(100.0f);
    minigame->SetRandomSource([] { return 0; });
    ASSERT_TRUE(Build(1, 4));
    EXPECT_TRUE(minigame->IsDealing());
    // Each frame ends one deal, finds no free pair and starts the next, so the count rises by one
    // per frame and the flag stays up.
    for (std::int32_t redeal = 1; redeal <= CPairMatchingMinigame::kMaxRedealsInARow; ++redeal) {
        RunFrames(1);
        EXPECT_TRUE(minigame->IsDealing()) << redeal;
        EXPECT_EQ(minigame->GetRedealCount(), redeal);
    }
    // The eleventh frame ends the tenth redeal. The limit stops the chain here; otherwise a board
    // that can offer no pair would be dealt forever.
    RunFrames(1);
    EXPECT_FALSE(minigame->IsDealing()) << "after the tenth the board stays as dealt";
    EXPECT_EQ(minigame->GetRedealCount(), 0);
    EXPECT_EQ(minigame->CountAvailablePairs(), 0);
    EXPECT_EQ(minigame->GetFreeCards().size(), 1u);
    // The count is back at zero, which would permit ten more redeals, but without a new deal no
    // pass runs and the board stays still.
    RunFrames(3);
    EXPECT_FALSE(minigame->IsDealing());
}

// Building.

TEST_F(PairMatchingBoardTest, HiddenObjectCardsAreSpreadOverTheBoardByTheItemsToFind) {
    struct Case {
        std::int32_t pairs;
        std::int32_t items;
        std::size_t cards;
        std::vector<int> marked;
    };
    std::vector<int> odd, oneTo29;
    for (int index = 1; index < 30; ++index) {
        oneTo29.push_back(index);
        if (index % 2 == 1)
            odd.push_back(index);
    }
    // The marks start at card 1 and advance by cards divided by items, at least one: 30 / 3 gives
    // 1, 11, 21, and 4 / 5 is zero and becomes one, giving 1, 2, 3. Card 0 is not marked even when
    // there are as many items as cards. One pair for 4 items grows to 16 cards with a step of 4,
    // and no items still mark card 1.
    const Case cases[] = {
        {15, 3, 30, {1, 11, 21}}, {15, 15, 30, odd}, {15, 30, 30, oneTo29},
        {2, 5, 4, {1, 2, 3}},     {1, 4, 16, {1, 5, 9, 13}}, {15, 0, 30, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pairs) + " pairs for " + std::to_string(c.items) + " items");
        FreshMinigame();
        ASSERT_TRUE(BuildOwnPairs(c.pairs, c.items));
        ASSERT_EQ(minigame->GetBoard().size(), c.cards);
        std::vector<std::string> names;
        for (const int index : c.marked)
            names.push_back("Tile_" + std::to_string(index));
        EXPECT_EQ(HiddenObjectCards(), names);
        // The pair count is written back from the board really built, so the row that asked for
        // one pair reads 8.
        EXPECT_EQ(minigame->GetNumberOfPairs(), static_cast<std::int32_t>(c.cards / 2));
    }
}

TEST_F(PairMatchingBoardTest, TheInstancesScriptFunctionStartsTheBoardOnlyWhenOneCanBeBuilt) {
    // The instance needs its own link to the minigame for the script function; the fixture sets
    // only the link in the other direction.
    ASSERT_TRUE(game->FindProperty("Ho Minigame", "")->SetGuid(minigame->GetGuid()));
    game->SetRealItemsToFound(3);
    auto start = Make<CCallFunctionAction>("Start the cards");
    start->object = game;
    start->function = "StartHoMinigame";
    UseTextures(10);
    // Execute reports that the function was called, not that the minigame started, so the refusal
    // shows only in the minigame's state.
    EXPECT_TRUE(start->Execute());
    EXPECT_FALSE(minigame->IsMinigameActive()) << "no templates: no board, no start";
    EXPECT_TRUE(minigame->GetBoard().empty());
    UseTemplates(2);
    EXPECT_TRUE(start->Execute());
    EXPECT_TRUE(minigame->IsMinigameActive());
    EXPECT_EQ(minigame->GetBoard().size(), 30u);
    EXPECT_EQ(minigame->GetCloneSlots().size(), 8u) << "four per template";
}

TEST_F(PairMatchingBoardTest, AnInstanceThatHasNotCountedItsItemsGetsNoBoard) {
    // Before its start an instance asks for the largest number of items.
    game->SetRealItemsToFound(2147483647);
    UseTemplates(1);
    UseTextures(10);
    EXPECT_FALSE(minigame->CanActivate());
    EXPECT_TRUE(minigame->GetBoard().empty());
    // 1073741824 still fits the item count itself, so a test for the largest int alone would let
    // it through. The refusal must also cover sizes computed from the count.
    game->SetRealItemsToFound(1 << 30);
    EXPECT_FALSE(minigame->CanActivate()) << "a card count beyond the int";
    EXPECT_TRUE(minigame->GetBoard().empty());
}

TEST_F(PairMatchingBoardTest, SymbolsAreHandedOutInPairsAndTheCycleGoesOnFromBoardToBoard) {
    SetInt("Start Index", 0);
    SetInt("End Index", 8);
    ASSERT_TRUE(Build(3, 10));
    const std::vector<Card>& cards = minigame->GetBoard();
    ASSERT_EQ(cards.size(), 30u);
    for (std::size_t index = 0; index < cards.size(); ++index)
        EXPECT_EQ(cards[index]->GetSymbol(), static_cast<std::int32_t>(index % 24 % 8)) << index;
    for (std::size_t index = 0; index + 1 < cards.size(); index += 2)
        EXPECT_TRUE(CPairMatchingMinigame::IsPair(*cards[index], *cards[index + 1])) << index;
    // Cards 0 and 8 both carry symbol 0. A pair needs the two different halves, 2n and 2n + 1.
    EXPECT_FALSE(CPairMatchingMinigame::IsPair(*cards[0], *cards[8])) << "the same symbol is no pair";
    // Symbols 1 and 2 are neighbours but belong to pairs 0 and 1.
    EXPECT_FALSE(CPairMatchingMinigame::IsPair(*cards[1], *cards[2]));
    // 30 cards over 8 symbols leave 30 % 8 = 6, an even place, so the next board again begins with
    // the first half of a pair.
    EXPECT_EQ(minigame->GetCurrentSymbolIndex(), 6) << "the next board starts at 6";
}

TEST_F(PairMatchingBoardTest, TheBuildLeavesTheCoreFlagAndTheInstancesEffectsAsItShould) {
    // Both values are set against what the build does on the way, so the checks below show a
    // restored flag and a changed instance and not just defaults.
    core.coreFlag = false;
    game->SetShowItemEffects(true);
    ASSERT_TRUE(Build(4));
    EXPECT_FALSE(core.coreFlag) << "restored after the cards were set up";
    // The minigame remembers the instance's own setting before switching it off.
    EXPECT_TRUE(minigame->GetShowItemEffectsDefault());
    EXPECT_FALSE(game->GetShowItemEffects()) << "the minigame plays its own collect effect";
    EXPECT_EQ(minigame->GetItemsLeftMark(), 4);
    const std::shared_ptr<CWidget> widgetTemplate = config->pieceTemplates.front().Lock();
    EXPECT_FALSE(widgetTemplate->IsVisibleLocal());
    EXPECT_FALSE(DynamicCast<CPanel>(widgetTemplate->FindChild("IBG"))->IsVisibleLocal());
    // The clones are drawn above every card: the last children of the minigame.
    const std::size_t count = minigame->GetChildCount();
    ASSERT_GT(count, 1u);
    EXPECT_FALSE(DynamicCast<CPairMatchingMGElement>(minigame->GetChild(count - 1)));
    // No frame has run, so the blocking pass has not judged the cards yet: they all begin with the
    // active background, whatever covers them. The width comes from the 100 x 100 template.
    for (const Card& card : minigame->GetBoard()) {
        EXPECT_EQ(card->GetTextureName(), "ABG.png");
        EXPECT_EQ(card->GetAlphaBlendMode(), 1u);
        EXPECT_FLOAT_EQ(card->GetWidth(), 100.0f);
    }
}

// Dealing.

TEST_F(PairMatchingBoardTest, EveryPlaceLiesInsideTheBoardsMarginWhateverTheGeneratorGives) {
    struct Case {
        const char* name;
        std::size_t cards;
        std::vector<int> draws;
    };
    // A place is 75 plus a draw's remainder. 1024 - 150 leaves 874 places across and 768 - 150
    // leaves 618 down, so the largest remainders are 873 and 617. The third row feeds those ends
    // directly, the others lean on the remainder to bring 32767 into range.
    const Case cases[] = {
        {"eight cards, lowest draws", 8, {0}},
        {"eight cards, highest draws", 8, {32767}},
        {"eight cards, the remainders' ends", 8, {873, 617, 872, 616}},
        {"thirty cards, mixed draws", 30, {32767, 0, 12345, 873, 617, 359}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMinigame();
        std::size_t next = 0;
        // The draws repeat from the start when used up. The source refers to the local counter and
        // row, so it must not be called once this pass of the loop is over; the next pass replaces
        // the minigame before anything is dealt.
        minigame->SetRandomSource([&] { return c.draws[next++ % c.draws.size()]; });
        if (c.cards < 10)
            ASSERT_TRUE(BuildOwnPairs(c.cards / 2, 1));
        else
            ASSERT_TRUE(Build(3));
        ASSERT_EQ(minigame->GetBoard().size(), c.cards);
        // The jump puts the cards at their new places at once, so the positions can be read
        // without running frames.
        minigame->Reshuffle(true);
        for (const Card& card : minigame->GetBoard()) {
            const vec2 at = card->GetPosition();
            EXPECT_GE(at.x, 75.0f);
            EXPECT_LE(at.x, 75.0f + 873.0f);
            EXPECT_GE(at.y, 75.0f);
            EXPECT_LE(at.y, 75.0f + 617.0f);
        }
        EXPECT_FLOAT_EQ(minigame->GetWidth(), 1024.0f) << "the minigame takes its parent's size";
        EXPECT_FLOAT_EQ(minigame->GetHeight(), 768.0f);
    }
}

TEST_F(PairMatchingBoardTest, ABoardSmallerThanItsCardsDealsWithoutACrash) {
    // Less the margins of 150, these sizes leave 0, -90 and -150 places. An integer remainder by
    // zero is undefined, so the range has to be held at one place at least, which puts each card
    // at 75, 75.
    for (const float size : {150.0f, 60.0f, 0.0f}) {
        SCOPED_TRACE(size);
        board->SetWidth(size);
        board->SetHeight(size);
        minigame->SetRandomSource([] { return 32767; });
        // Only the first size builds the board; the later ones deal the same cards again after the
        // board has shrunk.
        if (minigame->GetBoard().empty())
            ASSERT_TRUE(Build(3));
        minigame->Reshuffle(true);
        for (const Card& card : minigame->GetBoard()) {
            EXPECT_FLOAT_EQ(card->GetPosition().x, 75.0f) << "the range is one place";
            EXPECT_FLOAT_EQ(card->GetPosition().y, 75.0f);
        }
    }
}

TEST_F(PairMatchingBoardTest, OnlyTheExactCommandAndTheActionOnAPairMatchingTargetDealAgain) {
    ASSERT_TRUE(Build(3));
    // The first deal may be followed by ten redeals, eleven frames in all, so twelve are enough
    // whatever was drawn.
    RunFrames(12);
    ASSERT_FALSE(minigame->IsDealing());
    for (const char* other : {"Reshuffle", "reshuffle ", "", "shuffle"}) {
        minigame->HandleCommand(other);
        EXPECT_FALSE(minigame->IsDealing()) << "'" << other << "'";
    }
    const Card first = minigame->GetBoard().front();
    const vec2 before = first->GetPosition();
    // A constant draw stacks all cards on one place, so no pair is free after the glide and the
    // board goes through its redeals too.
    minigame->SetRandomSource([] { return 7; });
    minigame->HandleCommand("reshuffle");
    EXPECT_TRUE(minigame->IsDealing());
    EXPECT_TRUE(first->IsMoving()) << "the cards glide";
    EXPECT_EQ(first->GetPosition().x, before.x) << "not yet moved";
    // Long enough for the glide and the redeals that follow it; the action below needs a resting
    // board to show that it starts the deal itself.
    RunFrames(200);
    EXPECT_FALSE(minigame->IsDealing());

    auto action = Make<CPairMatchingMGReshuffleAction>("Deal again");
    auto other = Make<CWidget>("Not a board");
    action->target = other;
    // The result stays true for an unsuitable target, so a caller cannot learn from it whether a
    // board was dealt.
    EXPECT_TRUE(action->Execute()) << "a target of another class: nothing, but the action ran";
    EXPECT_FALSE(minigame->IsDealing());
    action->target = minigame;
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(minigame->IsDealing());
    EXPECT_TRUE(first->IsMoving());
}

TEST(PairMatchingClassesTest, ThePairMatchingRowsFollowTheEvidenceConditionsOfTheGameLibrary) {
    // As the program does: the evidence rows first; twice changes nothing.
    RegisterDeductionClasses();
    // The rows are added behind those already present, so the evidence rows must be registered
    // before this call for the neighbour check below to hold.
    AddPairMatchingClassRows();
    AddPairMatchingClassRows();
    const std::vector<std::string> rows = GameObjectsLibrary::GetRowNames();
    const auto at = std::find(rows.begin(), rows.end(), "CPairMatchingMGConfig");
    ASSERT_NE(at, rows.end());
    // The row must have a predecessor before the next check steps back by one.
    ASSERT_NE(at, rows.begin());
    EXPECT_EQ(*(at - 1), "CEvidCollectedCondition");
    EXPECT_EQ(std::vector<std::string>(at, std::min(at + 4, rows.end())),
              (std::vector<std::string>{"CPairMatchingMGConfig", "CPairMatchingMGElement", "CPairMatchingMinigame",
                                        "CPairMatchingMGReshuffleAction"}));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "CPairMatchingMinigame"), 1);
}

} // namespace
} // namespace Velto::Test
