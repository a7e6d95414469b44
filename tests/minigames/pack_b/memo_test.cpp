// The memo without the demo: placeholders below a board replaced by copies of a template
// (a "GFX" panel, "Select" and "End" scenarios of a quarter second), dealt in pairs by the
// seeded generator; selections by the copies' own click bindings, the comparison at the
// second selection's end, the collection with its event, effect copy and finish, the turn
// back of a wrong pair, leaving the scene, and a second activation that keeps the board.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "game/items2/widget_template.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "minigames/pack_b/memo_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/object_2d_flights.h"
#include "scene/scenario.h"
#include "support/hierarchy_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr unsigned kMemoSeed = 77;

// Textures and placeholders are left to the tests and have to be in place before Deal, because the
// activation builds the board from them.
class MemoTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CMemoMinigame::StaticClassInfo(), CScenario::StaticClassInfo(),
                                 CPanel::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CMemoMinigame>("Memo");
        LogEvent(game, "OnFinished");
        LogEvent(game, "OnPairCollected");
        board = Make<CWidget>("Board");
        pieceTemplate = Make<CWidget>("Template");
        Make<CPanel>("GFX", pieceTemplate);
        // A forced quarter second is 16 frames of 1/64 s. The 20 frames that Turn runs by default
        // therefore outlast one scenario but not two in a row, which several expectations rely on.
        for (const char* name : {"Select", "End"}) {
            const auto scenario = Make<CScenario>(name, pieceTemplate);
            scenario->FindProperty("Force scenario time", "")->SetText("1");
            scenario->FindProperty("Forced scenario time", "")->SetText("0.25");
        }
        effect = Make<CPanel>("Effect");
        destination = Make<CWidget>("Destination");
        destination->SetPosition({900.0f, 100.0f});
        Refer("Objects Root", board);
        Refer("Piece Template", pieceTemplate);
        Refer("Collect Effect", effect);
        Refer("Flight Destination Object", destination);
        // The first four letters name the files, "Sele.wav", "Prop.wav" and "Wron.wav", so the
        // sounds can be told apart in the record.
        for (const char* field : {"Select Sound", "Proper Select Sound", "Wrong Select Sound"})
            game->FindProperty(field, "")->SetText(std::string(field).substr(0, 4) + ".wav");
    }
    // A null target writes an empty GUID and so clears the reference; one test removes the piece
    // template this way.
    void Refer(const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = game->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // Joins the names with bars, as the list property expects, and then checks the number of
    // elements to be sure that the text was split as meant.
    void Textures(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : "|") + name;
        ASSERT_TRUE(game->FindProperty("Textures", "")->SetText(text));
        ASSERT_EQ(game->FindProperty("Textures", "")->GetElementCount(), names.size());
    }
    // Position and rotation depend on the index, for example x 300 and rotation 0.3 for card 3, so
    // a copy that took the wrong placeholder's place would show.
    void Placeholders(int count) {
        for (int i = 0; i < count; ++i) {
            const auto placeholder = Make<CWidget>("Card " + std::to_string(i), board);
            placeholder->SetPosition({100.0f * static_cast<float>(i), 50.0f});
            placeholder->SetRotation(0.1f * static_cast<float>(i));
        }
    }
    // Looks the card up by name each time. The dealing replaces the objects but keeps their names,
    // so a pointer from before Deal would not show the dealt card.
    std::shared_ptr<CWidget> Card(int i) const {
        return DynamicCast<CWidget>(board->FindChild("Card " + std::to_string(i)));
    }
    // Seeded, then activated (which builds the board).
    void Deal() {
        EngineSeedRand(kMemoSeed);
        game->Activate();
        // Drops whatever the build logged, so the tests see only the events of play.
        TakeLog();
    }
    // A click through the copy's own binding; the selection scenario runs out.
    void Turn(const std::shared_ptr<CWidget>& card, int frames = 20) {
        card->MouseClick(0, {});
        RunFrames(frames);
    }
    // The cards of each tag.
    std::map<std::string, std::vector<int>> ByTag(int count) const {
        // Groups the cards by tag, so the tests find pairs without knowing the shuffle. Undealt or
        // collected cards fall under the empty tag.
        std::map<std::string, std::vector<int>> tags;
        for (int i = 0; i < count; ++i)
            if (const auto card = Card(i))
                tags[card->GetTag()].push_back(i);
        return tags;
    }
    static std::shared_ptr<CScenario> ScenarioOf(const std::shared_ptr<CWidget>& card, const char* name) {
        return DynamicCast<CScenario>(card->FindChild(name));
    }

    std::shared_ptr<CMemoMinigame> game;
    std::shared_ptr<CWidget> board;
    std::shared_ptr<CWidget> pieceTemplate;
    std::shared_ptr<CPanel> effect;
    std::shared_ptr<CWidget> destination;
    RecordingSoundHook sounds;
};

TEST_F(MemoTest, FivePlaceholdersAndTwoTexturesDealTwoPairsInShuffledOrderAndLeaveTheFifth) {
    Textures({"a.png", "b.png"});
    Placeholders(5);
    // Weak pointers do not keep the placeholders alive, so an expired one proves that its
    // placeholder is gone.
    const auto fifthBefore = std::vector<std::weak_ptr<CWidget>>{Card(0), Card(1), Card(2), Card(3), Card(4)};
    // The shuffle by hand: each draw modulo the entries left, from the same seed.
    EngineSeedRand(kMemoSeed);
    // Picks an entry and takes it out of the list, so no card comes twice. Deal seeds the
    // generator again with the same number, and its draws must match these one by one.
    std::vector<int> left = {0, 1, 2, 3, 4};
    std::vector<int> order;
    while (!left.empty()) {
        const std::size_t u = static_cast<std::size_t>(EngineRand()) % left.size();
        order.push_back(left[u]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(u));
    }
    Deal();
    EXPECT_EQ(game->GetPairs(), 2);
    // Neighbours in the shuffled order form a pair: entries 0 and 1 get the first texture, entries
    // 2 and 3 the second. Five placeholders give 5 / 2 = 2 pairs, and the last entry is left over.
    const char* const expected[] = {"Type 0", "Type 0", "Type 1", "Type 1"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto card = Card(order[static_cast<std::size_t>(k)]);
        ASSERT_TRUE(card);
        EXPECT_TRUE(fifthBefore[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])].expired())
            << "the placeholder was replaced";
        EXPECT_EQ(card->GetTag(), expected[k]);
        const auto gfx = DynamicCast<CPanel>(card->FindChild("GFX"));
        ASSERT_TRUE(gfx);
        EXPECT_EQ(gfx->GetTextureName(), k < 2 ? "a.png" : "b.png");
        // The copy stands where its placeholder stood; only the look and the tag come from the
        // dealing.
        EXPECT_EQ(card->GetPosition().x, 100.0f * static_cast<float>(order[static_cast<std::size_t>(k)]));
        EXPECT_NEAR(card->GetRotation(), 0.1f * static_cast<float>(order[static_cast<std::size_t>(k)]), 1e-6f);
        EXPECT_FALSE(card->IsNoInput());
    }
    const int fifth = order[4];
    EXPECT_FALSE(fifthBefore[static_cast<std::size_t>(fifth)].expired()) << "the odd placeholder stays";
    EXPECT_TRUE(Card(fifth)->GetTag().empty());
    EXPECT_FALSE(Card(fifth)->FindChild("GFX"));
}

TEST_F(MemoTest, OneTextureMakesEveryPieceMatchAndTheLastPairFinishesAfterItsEvent) {
    Textures({"same.png"});
    Placeholders(6);
    Deal();
    EXPECT_EQ(game->GetPairs(), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Card(i)->GetTag(), "Type 0");
    for (int pair = 0; pair < 3; ++pair) {
        SCOPED_TRACE(pair);
        Turn(Card(2 * pair));
        EXPECT_EQ(game->GetSelected1(), Card(2 * pair));
        // Clicked without running frames, so that both selections can be seen before the
        // comparison clears them.
        Card(2 * pair + 1)->MouseClick(0, {});
        EXPECT_EQ(game->GetSelected2(), Card(2 * pair + 1)) << "compared only when its selection ends";
        RunFrames(20);
        EXPECT_FALSE(game->GetSelected1());
        EXPECT_FALSE(game->GetSelected2());
        EXPECT_TRUE(Card(2 * pair)->GetTag().empty()) << "collected";
        // Counts the pairs still to be found: 2, 1 and then 0, at which the memo finishes.
        EXPECT_EQ(game->GetPairs(), 2 - pair);
        // The selection ended after about 16 of the 20 frames and the end scenario started then,
        // so it has most of its quarter second still to go.
        EXPECT_TRUE(ScenarioOf(Card(2 * pair), "End")->IsPlaying());
        // Taken once a round, so each pair is judged by its own events and a finish that comes too
        // early would be noticed.
        const GameKitLog log = TakeLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "OnPairCollected"), log.end());
        const auto finished = std::find(log.begin(), log.end(), "OnFinished");
        EXPECT_EQ(finished != log.end(), pair == 2);
        if (pair == 2)
            EXPECT_LT(std::find(log.begin(), log.end(), "OnPairCollected"), finished) << "the event comes first";
    }
    EXPECT_TRUE(game->IsFinished());
    // One sound for each matching pair and one for each of the six accepted clicks.
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "Prop.wav"), 3);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "Sele.wav"), 6);
}

TEST_F(MemoTest, IgnoredClicksAndAWrongPairTurningBack) {
    Textures({"a.png", "b.png"});
    Placeholders(4);
    Deal();
    const auto tags = ByTag(4);
    ASSERT_EQ(tags.at("Type 0").size(), 2u);
    const auto a0 = Card(tags.at("Type 0")[0]);
    const auto a1 = Card(tags.at("Type 0")[1]);
    const auto b0 = Card(tags.at("Type 1")[0]);
    const auto b1 = Card(tags.at("Type 1")[1]);

    // A click on a card whose selection still plays is ignored; so is the selected card again.
    a0->MouseClick(0, {});
    // Two frames are far less than the 16 of the scenario, so the second click falls into the
    // running selection.
    RunFrames(2);
    ASSERT_TRUE(ScenarioOf(a0, "Select")->IsPlaying());
    a0->MouseClick(0, {});
    RunFrames(20);
    EXPECT_EQ(game->GetSelected1(), a0);
    EXPECT_FALSE(game->GetSelected2());
    a0->MouseClick(0, {});
    EXPECT_FALSE(game->GetSelected2()) << "the selected card clicked again";
    // Both ignored clicks stayed silent as well; only the first one was heard.
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "Sele.wav"), 1);

    // A wrong pair: a third click while both wait is ignored, then both turn back.
    b0->MouseClick(0, {});
    EXPECT_EQ(game->GetSelected2(), b0);
    b1->MouseClick(0, {});
    EXPECT_EQ(game->GetSelected2(), b0) << "a third click";
    // Long enough for the second selection to end, and with it the comparison, but too short for
    // the turn back, which the checks below still find playing.
    RunFrames(20);
    EXPECT_FALSE(game->GetSelected1());
    EXPECT_EQ(a0->GetTag(), "Type 0") << "not collected";
    EXPECT_EQ(game->GetPairs(), 2);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "Wron.wav"), 1);
    EXPECT_TRUE(ScenarioOf(a0, "Select")->IsPlaying()) << "turning back";
    // The turn back is the same "Select" scenario played in reverse, not one of its own.
    EXPECT_FALSE(ScenarioOf(a0, "Select")->GetForwardDirectionProperty());
    // Lets the turn back end, because clicks on a card whose scenario still plays are ignored.
    RunFrames(20);

    // A collected card takes no clicks.
    Turn(a0);
    Turn(a1);
    EXPECT_EQ(game->GetPairs(), 1);
    Turn(a0);
    EXPECT_FALSE(game->GetSelected1()) << "a collected card";
    // An inactive minigame takes none.
    game->Deactivate();
    Turn(b0);
    EXPECT_FALSE(game->GetSelected1());
}

TEST_F(MemoTest, ACollectedPieceSendsAnEffectCopyOnASinePathThatIsDeletedAfterTenSeconds) {
    Textures({"a.png"});
    Placeholders(2);
    Deal();
    Turn(Card(0));
    Turn(Card(1));
    EXPECT_EQ(game->GetEffectCopyCount(), 0u) << "the copies start when the end scenarios end";
    // The end scenarios have played only a few of their 16 frames so far; these 20 finish them,
    // and each of the two cards sends one copy.
    RunFrames(20);
    ASSERT_EQ(game->GetEffectCopyCount(), 2u);
    const auto copy = game->GetEffectCopy(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), game);
    ASSERT_TRUE(copy->GetFlight());
    EXPECT_TRUE(dynamic_cast<CObject2DSinFlight*>(copy->GetFlight().get()));
    EXPECT_NEAR(copy->GetFlight()->GetTotalDuration(), 1.5f, 1e-5f);
    // 2 s are longer than the flight of 1.5 s, so the copy has arrived, yet it stays until its own
    // time is up.
    RunFrames(static_cast<int>(2.0f / kFrameTime));
    EXPECT_NEAR(copy->GetPositionAbsolute().x, 900.0f, 1e-3f) << "at the destination after its flight";
    EXPECT_EQ(game->GetEffectCopyCount(), 2u);
    const std::weak_ptr<CHierarchyObject2D> watched = copy;
    // Together with the 2 s before, this makes 10.5 s, just past the ten after which the copies
    // go.
    RunFrames(static_cast<int>(8.5f / kFrameTime));
    EXPECT_EQ(game->GetEffectCopyCount(), 0u);
    // A deleted copy has lost its parent, which can be seen even while a pointer here still holds
    // the object.
    EXPECT_TRUE(watched.expired() || !watched.lock()->GetParent()) << "deleted";
}

TEST_F(MemoTest, LeavingDeselectsAtOnceAndASecondActivationKeepsTheBoard) {
    Textures({"a.png", "b.png"});
    Placeholders(4);
    Deal();
    const auto tags = ByTag(4);
    const auto a0 = Card(tags.at("Type 0")[0]);
    const auto a1 = Card(tags.at("Type 0")[1]);
    Turn(a0);
    Turn(a1);
    EXPECT_EQ(game->GetPairs(), 1);
    const auto b0 = Card(tags.at("Type 1")[0]);
    // Leaves one card selected and waiting for its partner, the state that leaving has to undo.
    Turn(b0);
    game->OnLeave();
    EXPECT_FALSE(game->GetSelected1());
    // No frame has run since the call, so the card was put back without playing the scenario in
    // reverse.
    EXPECT_FALSE(ScenarioOf(b0, "Select")->IsPlaying()) << "turned back at once";

    // Stop and start: the cards are not dealt again.
    game->Deactivate();
    game->Activate();
    EXPECT_EQ(game->GetPairs(), 1);
    // The same object and not just the same name: a new dealing would have replaced the card and
    // given it a tag again.
    EXPECT_EQ(Card(tags.at("Type 0")[0]), a0);
    EXPECT_TRUE(a0->GetTag().empty()) << "still collected";
    EXPECT_EQ(b0->GetTag(), "Type 1");
    EXPECT_EQ(DynamicCast<CPanel>(b0->FindChild("GFX"))->GetTextureName(), "b.png");
    EXPECT_EQ(board->GetChildren().size(), 4u);
}

TEST_F(MemoTest, WithoutRootTemplateOrTexturesTheBuildLeavesEverything) {
    Placeholders(2);
    // Two placeholders could give one pair at most, so a 7 that is still there shows that the
    // build stopped before it wrote the count.
    game->FindProperty("Pairs", "")->SetText("7");
    Deal();
    EXPECT_EQ(game->GetPairs(), 7) << "no textures";
    Textures({"a.png"});
    Refer("Piece Template", nullptr);
    // The board is built on activation, so the memo has to be stopped and started to try again
    // without the template.
    game->Deactivate();
    game->Activate();
    EXPECT_EQ(game->GetPairs(), 7) << "no template";
    EXPECT_TRUE(Card(0)->GetTag().empty());
    game->Reset();
    EXPECT_EQ(game->GetPairs(), 7) << "the memo's reset does nothing";
}


// A board inside its own piece template: each copy would hold the copies before it, so the
// board is left as it stands.
TEST_F(MemoTest, ABoardInsideThePieceTemplateIsNotDealt) {
    const auto inner = Make<CWidget>("Inner board", pieceTemplate);
    for (int i = 0; i < 4; ++i)
        Make<CWidget>("Slot " + std::to_string(i), inner);
    Refer("Objects Root", inner);
    Textures({"a.png", "b.png"});
    // Counted after all the set-up, so that any object the dealing makes or removes would change
    // the number.
    const std::size_t objects = hierarchy->GetObjectCount();
    Deal();
    EXPECT_EQ(hierarchy->GetObjectCount(), objects);
    EXPECT_EQ(inner->GetChildCount(), 4u);
    EXPECT_TRUE(inner->FindChild("Slot 0"));
    EXPECT_FALSE(game->IsFinished());
    // The copy itself refuses a place inside the template, and takes one beside it.
    EXPECT_FALSE(CloneWidgetTemplate(pieceTemplate, inner));
    // The template itself is refused as a parent just like a widget deeper inside it.
    EXPECT_FALSE(CloneWidgetTemplate(pieceTemplate, pieceTemplate));
    EXPECT_EQ(hierarchy->GetObjectCount(), objects);
    // The same call with a parent outside the template works, so the refusals above depend on the
    // place and not on the template.
    const std::shared_ptr<CWidget> beside = CloneWidgetTemplate(pieceTemplate, board);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->GetParent(), board);
}

// Found by fuzzing the puzzle scenes: a damaged memo whose cards sit inside the card template
// dealt copies of copies, doubling at each card (minutes of loading, megabytes of objects).
TEST_F(MemoTest, ADamagedSceneWithTheCardsInsideTheTemplateDealsNothingInside) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/memo_cards_inside_template.kyvemap"));
    std::vector<std::shared_ptr<CMemoMinigame>> memos;
    // Walks the whole tree with a list of open objects instead of recursion and collects the memos
    // wherever they are.
    std::vector<std::shared_ptr<CHierarchyObject>> open{hierarchy->GetRoot()};
    while (!open.empty()) {
        const std::shared_ptr<CHierarchyObject> object = open.back();
        open.pop_back();
        if (const auto memo = DynamicCast<CMemoMinigame>(object))
            memos.push_back(memo);
        for (CHierarchyObject* child : object->GetChildren())
            open.push_back(child->GetSelf());
    }
    // Guards the test's own scene: with no memo in it the loop below would do nothing and the
    // limit would hold trivially.
    ASSERT_EQ(memos.size(), 2u);
    const std::size_t objects = hierarchy->GetObjectCount();
    for (const auto& memo : memos)
        memo->Activate();
    RunFrames(64);
    // The limit leaves room for ordinary dealing, where copies with their children take the place
    // of placeholders, but not for a count that doubles with each card: four cards would already
    // mean a factor of 16.
    EXPECT_LE(hierarchy->GetObjectCount(), 2 * objects);
}

} // namespace
} // namespace Velto::Test
