// The starfish: the gem shown at an arm for a state, the start state of a new game, the turn
// of a fifth on a click with its events and angles, the notifiers' fade with the picture
// swapped at the middle, the pairs' matches that finish the puzzle, the skip and the turn
// times from data that would divide by zero.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "minigames/rotation/starfish_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A fifth of a full turn, about 1.2566 radians. It starts from the single precision value of two
// pi but is divided in double, so expected angles are rounded to float only once, at the end.
constexpr double kFifth = static_cast<double>(6.2831855f) / 5.0;

// Lets a test freeze and release the minigame through a plain flag, since IsTimeFrozen returns
// nothing else.
class CFreezableStarfishMinigame : public CStarfishMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsTimeFrozen() const override { return frozen; }
    bool frozen = false;
};

VELTO_RTTI_CLASS_INLINE(CFreezableStarfishMinigame, CStarfishMinigame, "CFreezableStarfishMinigame", 0);

// Logs "trigger" when the trigger it is connected to fires.
class CTriggerProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The name given here is the one ConnectTrigger looks up, so the two strings must agree. A
    // null result from AddFunction makes the registration fail.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Probe", &CTriggerProbe::Probe)) != nullptr;
    }
    // Writes into the same log as the watched events, which makes the order between an event's
    // actions and its trigger visible.
    void Probe() { KitLine("trigger"); }
};

VELTO_RTTI_CLASS_INLINE(CTriggerProbe, CHierarchyObject, "CTriggerProbe", 0);

// The lines of the pairs' events and the finish.
GameKitLog MatchLines(const GameKitLog& log) {
    GameKitLog lines;
    for (const std::string& line : log)
        if (line.find("gained") != std::string::npos || line.find("lost") != std::string::npos || line == "OnFinished")
            lines.push_back(line);
    return lines;
}

// A seed whose first draw is r (mod 10000).
unsigned SeedDrawing(int r) {
    for (unsigned seed = 1; seed < 2000000; ++seed) {
        EngineSeedRand(seed);
        if (EngineRand() % 10000 == r)
            return seed;
    }
    ADD_FAILURE() << "no seed draws " << r;
    return 1;
}

// Builds starfish as children of one minigame and notifiers that point at a starfish. Objects are
// made and connected first, then Load runs, then the game is activated; frames after that drive
// the turns and fades.
class StarfishTest : public MinigameKit {
protected:
    void SetUp() override {
        CFreezableStarfishMinigame::StaticClassInfo();
        CStarfishObject::StaticClassInfo();
        CStarfishNotifier::StaticClassInfo();
        CTriggerProbe::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CFreezableStarfishMinigame>("Starfish");
        LogEvent(game, "OnFinished");
    }
    // Gems named "<name> 0" to "<name> 4", or by the given colours.
    std::shared_ptr<CStarfishObject> Star(const std::string& name, std::int32_t initial,
                                          const std::vector<std::string>& gems = {}) {
        auto star = Make<CStarfishObject>(name, game);
        for (int k = 0; k < 5; ++k)
            star->SetGem(k, gems.empty() ? name + " " + std::to_string(k) : gems[static_cast<std::size_t>(k)]);
        star->SetInitialState(initial);
        return star;
    }
    // The connection chooses which of the starfish's two connected arms is shown: 0 for the first,
    // any other number for the second.
    std::shared_ptr<CStarfishNotifier> Notifier(const std::string& name, const std::shared_ptr<CStarfishObject>& star,
                                                std::int32_t connection) {
        auto notifier = Make<CStarfishNotifier>(name);
        notifier->SetStarfish(star, connection);
        return notifier;
    }
    // Loads in the tree's order: the minigame, its starfish, then the notifiers.
    void Load(const std::vector<std::shared_ptr<CStarfishObject>>& stars,
              const std::vector<std::shared_ptr<CStarfishNotifier>>& notifiers) {
        // A notifier's picture depends on the starfish's current state, which is set when the
        // starfish loads, so the notifiers have to come last.
        game->OnLoaded();
        for (const auto& star : stars)
            star->OnLoaded();
        for (const auto& notifier : notifiers)
            notifier->OnLoaded();
    }
    // Counts the frames a turn still needs. The limit of 1000 turns an endless turn into a wrong
    // count instead of a test that hangs.
    int FramesUntilIdle(const std::shared_ptr<CStarfishObject>& star) {
        int frames = 0;
        while (star->IsTurning() && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<CFreezableStarfishMinigame> game;
};

TEST_F(StarfishTest, TheGemAtAnArmIsTheArmLessTheStateModuloFiveAndTheFirstPastFour) {
    // The gem is arm less state. A negative difference wraps round: arm 0 at state 1 is -1 and
    // gives gem 4, arm 0 at state 9 is -9 and gives gem 1. A difference above 4 does not wrap but
    // falls back to the first gem, so arm 9 at state 0 gives gem 0, not 4.
    auto star = Star("g", 0);
    struct Case {
        std::int32_t arm;
        std::int32_t state;
        const char* gem;
    };
    const Case cases[] = {
        {0, 0, "g 0"}, {1, 0, "g 1"}, {2, 0, "g 2"}, {3, 0, "g 3"}, {4, 0, "g 4"},
        {0, 1, "g 4"}, {1, 1, "g 0"}, {2, 1, "g 1"}, {4, 1, "g 3"},
        {0, 4, "g 1"}, {1, 4, "g 2"}, {4, 4, "g 0"},
        {5, 0, "g 0"}, {9, 0, "g 0"}, {7, 1, "g 0"}, {-1, 0, "g 4"}, {0, 9, "g 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(star->GemAt(c.arm, c.state), c.gem) << "arm " << c.arm << " state " << c.state;
}

TEST_F(StarfishTest, ANewGameTakesTheInitialStateOrDrawsOneToThreeAndRecordsTheBaseRotation) {
    auto star = Star("g", 0);
    star->SetRotationAbsolute(0.25f);
    std::vector<std::shared_ptr<CStarfishNotifier>> shown;
    for (std::int32_t arm = 0; arm < 5; ++arm) {
        // One starfish serves all five arms: its first connection is moved on in every round, and
        // each notifier takes its picture at once and keeps it when the connection moves again.
        star->SetConnections(arm, 1);
        auto notifier = Notifier("N" + std::to_string(arm), star, 0);
        notifier->RefreshTexture();
        shown.push_back(notifier);
    }
    // The notifiers are left out of the load; loading them would refresh all five from the last
    // connection set.
    Load({star}, {});
    for (std::int32_t arm = 0; arm < 5; ++arm)
        EXPECT_EQ(shown[static_cast<std::size_t>(arm)]->GetTextureName(), "g " + std::to_string(arm));
    EXPECT_FLOAT_EQ(star->GetBaseRotation(), 0.25f);
    EXPECT_EQ(star->GetCurrentGem(), 0);

    // The four draws lie on both sides of the borders between thirds. The state is one more than
    // the whole part of 3r/10000: 3333 gives 0.9999 and state 1, 3334 gives 1.0002 and state 2,
    // 6667 gives 2.0001 and state 3.
    for (const auto& [r, state] : std::vector<std::pair<int, std::int32_t>>{{3333, 1}, {3334, 2}, {6666, 2}, {6667, 3}}) {
        SCOPED_TRACE(r);
        auto drawn = Star("Drawn " + std::to_string(r), -1);
        drawn->SetRotationAbsolute(-0.5f);
        // The seed is set right before the load, so that the load's own draw is the first one
        // after it.
        EngineSeedRand(SeedDrawing(r));
        drawn->OnLoaded();
        EXPECT_EQ(drawn->GetCurrentGem(), state);
        EXPECT_EQ(drawn->GetTargetGem(), state);
        // The authored angle becomes the base and the state adds fifths to it: state 2 rests at
        // 2.5133 - 0.5, about 2.0133.
        EXPECT_FLOAT_EQ(drawn->GetRotationAbsolute(), static_cast<float>(state * kFifth - 0.5));
        // A second load keeps what the first set.
        drawn->OnLoaded();
        EXPECT_EQ(drawn->GetCurrentGem(), state);
        // If the second load took the base from the current angle again, the starfish would turn
        // further with every load.
        EXPECT_FLOAT_EQ(drawn->GetBaseRotation(), -0.5f);
    }
}

TEST_F(StarfishTest, AClickTurnsAFifthDownwardRunningTheActionsBeforeTheTriggerAndALoadShowsTheRestAngle) {
    auto star = Star("g", 0);
    star->SetRotationAbsolute(0.5f);
    LogEvent(star, CStarfishObject::kRotationStarted);
    LogEvent(star, CStarfishObject::kRotationFinished);
    auto probe = Make<CTriggerProbe>("Probe");
    // Connects to the same event that is logged above, so the log shows which of the two runs
    // first.
    ASSERT_TRUE(star->ConnectTrigger(CStarfishObject::kRotationStarted, probe, "Probe", false));
    Load({star}, {});
    game->Activate();
    TakeLog();

    star->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), (GameKitLog{CStarfishObject::kRotationStarted, "trigger"}));
    // A click lowers the state by one, and 0 wraps to 4. The target changes at once, while the
    // current gem follows only when the turn ends.
    EXPECT_EQ(star->GetTargetGem(), 4);
    EXPECT_EQ(star->GetCurrentGem(), 0);
    // The frames are 1/64 s and the turn takes 1 s, so 32 frames are exactly half the turn.
    RunFrames(32);
    EXPECT_NEAR(star->GetRotationAbsolute(), static_cast<float>(-0.5 * kFifth + 0.5), 1e-5f) << "linear";
    // Frame 64 only reaches the turn time and does not pass it, so the turn ends in frame 65,
    // which is 33 after the first 32.
    EXPECT_EQ(FramesUntilIdle(star), 33) << "ends in the first frame past the turn time";
    EXPECT_EQ(TakeLog(), (GameKitLog{CStarfishObject::kRotationFinished}));
    EXPECT_EQ(star->GetCurrentGem(), 4);
    EXPECT_FLOAT_EQ(star->GetRotationAbsolute(), static_cast<float>(-kFifth + 0.5));

    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Starfish.g", {"current_gem", "target_gem", "base_rotation"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_FALSE(copies.empty());
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CStarfishObject>(copy->FindObjectByPath("Starfish.g"));
        ASSERT_TRUE(loaded);
        // The rest angle is worked out here from the saved gem and base. It is 4 fifths above the
        // base, whereas the played turn ended 1 fifth below it: a full turn apart, so the picture
        // looks the same.
        loaded->OnLoaded();
        EXPECT_EQ(loaded->GetCurrentGem(), 4);
        EXPECT_FLOAT_EQ(loaded->GetRotationAbsolute(), static_cast<float>(4.0 * kFifth + 0.5));
    }
}

TEST_F(StarfishTest, AClickDuringATurnOnAFrozenOrInactiveMinigameOrByTheRightButtonStartsNothing) {
    auto star = Star("g", 2);
    auto orphan = Make<CStarfishObject>("Orphan");
    // State 3 would show up as the target if the orphan ran the first-load set-up; it keeps 0.
    orphan->SetInitialState(3);
    Load({star, orphan}, {});
    EXPECT_EQ(orphan->GetTargetGem(), 0) << "no minigame: no first-load set-up";
    WatchTriggers(star, {"OnMouseClick"});
    WatchTriggers(orphan, {"OnMouseClick"});
    TakeLog();
    // Each call compares the whole log and empties it, so a rotation event would fail the check
    // just as a changed target would.
    const auto expectDropped = [&](const std::shared_ptr<CStarfishObject>& target, std::int32_t button,
                                   std::int32_t expectedTarget, const char* what) {
        target->MouseClick(button, {});
        EXPECT_EQ(target->GetTargetGem(), expectedTarget) << what;
        EXPECT_EQ(TakeLog(), (GameKitLog{"OnMouseClick"})) << what << ": the widget's own events still fire";
    };
    expectDropped(star, 0, 2, "inactive");
    // From here the minigame takes clicks, so that each case below has one reason only to drop its
    // click.
    game->Activate();
    TakeLog();
    game->frozen = true;
    expectDropped(star, 0, 2, "frozen");
    game->frozen = false;
    expectDropped(star, 1, 2, "right button");
    expectDropped(orphan, 0, 0, "orphan");
    star->MouseClick(3, {});
    EXPECT_EQ(star->GetTargetGem(), 1) << "touch";
    TakeLog();
    RunFrames(10);
    expectDropped(star, 0, 1, "turning");
    // The turn needs 65 frames and 10 have passed. A count of 55 shows that the dropped click
    // neither restarted nor lengthened it.
    EXPECT_EQ(FramesUntilIdle(star), 55);
    EXPECT_EQ(star->GetCurrentGem(), 1);
}

TEST_F(StarfishTest, ANotifierFadesOutShowsTheComingGemAtHalfTimeAndFadesBackIn) {
    auto star = Star("g", 0);
    // At state 0 the first connection, arm 2, shows gem 2 and the second, arm 4, shows gem 4. The
    // click leads to state 4, where arm 2 shows gem 3 and arm 4 gem 0.
    star->SetConnections(2, 4);
    auto first = Notifier("First", star, 0);
    auto second = Notifier("Second", star, 7);
    auto loose = Make<CStarfishNotifier>("Loose");
    loose->SetTexture("authored");
    Load({star}, {first, second, loose});
    EXPECT_EQ(first->GetTextureName(), "g 2");
    EXPECT_EQ(second->GetTextureName(), "g 4") << "any connection but 0 is the second";
    game->Activate();
    star->MouseClick(0, {});
    EXPECT_TRUE(first->IsFading());
    EXPECT_FALSE(loose->IsFading());
    // A direct call with no starfish behind it has no turn time to fade by, so it must do nothing.
    loose->FadeStart();
    EXPECT_FALSE(loose->IsFading()) << "no starfish, no fade";
    // Turn time 1 s: 64 frames.
    struct Sample {
        int frame;
        float alpha;
        const char* first;
    };
    // With t as the share of the turn, alpha is 1 - 2t in the first half and 2t - 1 in the second.
    // Frame 31 gives 1 - 62/64 = 1/32 with the old gem; at frame 32 alpha is 0 and the picture
    // changes while it can't be seen. Frame 65 checks that alpha stays at 1 after the end.
    const Sample samples[] = {{16, 0.5f, "g 2"}, {31, 1.0f / 32.0f, "g 2"}, {32, 0.0f, "g 3"},
                              {48, 0.5f, "g 3"},  {64, 1.0f, "g 3"},         {65, 1.0f, "g 3"}};
    int at = 0;
    for (const Sample& sample : samples) {
        // The samples hold frames counted from the click, so only the difference to the last one
        // is run.
        RunFrames(sample.frame - at);
        at = sample.frame;
        EXPECT_NEAR(first->GetColor().a, sample.alpha, 1e-5f) << "frame " << sample.frame;
        EXPECT_EQ(first->GetTextureName(), sample.first) << "frame " << sample.frame;
    }
    EXPECT_EQ(second->GetTextureName(), "g 0");
    EXPECT_FALSE(first->IsFading());
    EXPECT_EQ(loose->GetTextureName(), "authored");
}

TEST_F(StarfishTest, ThePairsMatchByTheirPicturesAndAllThreeFinishThePuzzle) {
    // Both starfish use the same picture names, because a pair matches by name and not by starfish
    // or arm.
    const std::vector<std::string> gems = {"red", "green", "blue", "gold", "jade"};
    auto a = Star("A", 0, gems);
    auto b = Star("B", 1, gems);
    a->SetConnections(0, 1);
    b->SetConnections(0, 1);
    std::vector<std::shared_ptr<CStarfishNotifier>> notifiers;
    // Slots 0 and 1, 2 and 3, and 4 and 5 form the pairs, each with one notifier of A and one of B
    // on the same connection. The third pair repeats the connections of the first, so equal states
    // make all three match.
    const std::shared_ptr<CStarfishObject> owners[6] = {a, b, a, b, a, b};
    const std::int32_t connections[6] = {0, 0, 1, 1, 0, 0};
    const char* names[6] = {"1a", "1b", "2a", "2b", "3a", "3b"};
    for (std::size_t k = 0; k < 6; ++k) {
        notifiers.push_back(Notifier(names[k], owners[k], connections[k]));
        game->SetNotifier(k, notifiers.back());
        // The label replaces the event's own name in the log, so that each line says which
        // notifier it came from.
        LogEvent(notifiers.back(), CStarfishNotifier::kMatchGained)->label = std::string(names[k]) + " gained";
        LogEvent(notifiers.back(), CStarfishNotifier::kMatchLost)->label = std::string(names[k]) + " lost";
    }
    Load({a, b}, notifiers);
    ASSERT_EQ(game->GetStarfish().size(), 2u);
    game->Activate();
    TakeLog();
    // When the starfish loaded, the notifiers had not shown their gems yet: their empty names matched.
    game->EvaluateMatches();
    // A is at state 0 and B at 1, so the first pair shows red and jade and the second green and
    // red. Both members of a pair report the loss.
    EXPECT_EQ(MatchLines(TakeLog()), (GameKitLog{"1a lost", "1b lost", "2a lost", "2b lost", "3a lost", "3b lost"}));
    game->EvaluateMatches();
    EXPECT_EQ(MatchLines(TakeLog()), GameKitLog{}) << "no change, no event";

    // B goes from 1 to 0 and A from 0 to 4 in the same frames, so they stay one state apart and
    // the wait for B covers A as well.
    b->MouseClick(0, {});
    a->MouseClick(0, {});
    EXPECT_EQ(FramesUntilIdle(b), 65);
    // A rests at 4 and B at 0: still no pair matches.
    EXPECT_TRUE(MatchLines(TakeLog()).empty());
    EXPECT_FALSE(game->IsFinished());
    ASSERT_FALSE(a->IsTurning());
    // Only B turns now, from 0 to 4. At state 4 arm 0 shows green and arm 1 blue on both starfish.
    b->MouseClick(0, {});
    FramesUntilIdle(b);
    // Both at state 4 now: every pair shows one gem.
    EXPECT_EQ(MatchLines(TakeLog()), (GameKitLog{"1a gained", "1b gained", "2a gained", "2b gained", "3a gained",
                                                 "3b gained", "OnFinished"}));
    EXPECT_TRUE(game->IsFinished());
    b->MouseClick(0, {});
    EXPECT_EQ(b->GetTargetGem(), 4) << "a finished minigame takes no clicks";
}

TEST_F(StarfishTest, ASkipRestsEveryStarfishAtStateZeroAndFinishesUnmatched) {
    auto a = Star("A", 2);
    auto b = Star("B", 3);
    a->SetRotationAbsolute(1.0f);
    Load({a, b}, {});
    game->Activate();
    // Leaves A in the middle of a turn when the skip comes, so the skip has to end a running turn
    // as well as move resting starfish.
    a->MouseClick(0, {});
    RunFrames(5);
    TakeLog();
    game->Skip();
    for (const auto& star : {a, b}) {
        EXPECT_EQ(star->GetCurrentGem(), 0) << star->GetName();
        EXPECT_EQ(star->GetTargetGem(), 0) << star->GetName();
        // State 0 adds no fifths, so the angle equals the base itself. B was never given an angle
        // and is held to the same rule.
        EXPECT_FLOAT_EQ(star->GetRotationAbsolute(), star->GetBaseRotation()) << star->GetName();
    }
    EXPECT_FLOAT_EQ(a->GetBaseRotation(), 1.0f);
    EXPECT_TRUE(game->IsFinished()) << "without any notifier";
}

TEST_F(StarfishTest, ATurnTimeOfZeroOrBelowStillTurnsAndFadesWithoutDividingByZero) {
    // The time is part of the names, so the starfish and notifiers of the two rounds stay apart
    // under the one minigame.
    for (const float time : {0.0f, -2.0f}) {
        SCOPED_TRACE(time);
        auto star = Star("g " + std::to_string(time), 0);
        star->SetRotationTime(time);
        auto notifier = Notifier("N " + std::to_string(time), star, 0);
        Load({star}, {notifier});
        game->Activate();
        star->MouseClick(0, {});
        // A turn with no length ends in the first frame that runs.
        EXPECT_EQ(FramesUntilIdle(star), 1);
        RunFrames(1);
        EXPECT_TRUE(std::isfinite(star->GetRotationAbsolute()));
        // No angle was set before the load, so the base is 0 and the result is one fifth downward.
        EXPECT_FLOAT_EQ(star->GetRotationAbsolute(), static_cast<float>(-kFifth));
        EXPECT_FALSE(notifier->IsFading());
        EXPECT_FLOAT_EQ(notifier->GetColor().a, 1.0f);
        // The click led to state 4, where arm 0 shows gem 1, so the picture must change even when
        // the fade has no time in which to reach its middle.
        EXPECT_EQ(notifier->GetTextureName(), star->GetName() + " 1");
        // A zero-length frame in the middle of a turn keeps the angle a number.
        star->MouseClick(0, {});
        star->Update(0.0f);
        EXPECT_TRUE(std::isfinite(star->GetRotationAbsolute()));
        // Ends the second turn before the minigame is deactivated, so the next round starts with
        // no turn left running.
        RunFrames(1);
        game->Deactivate();
    }
}

} // namespace
} // namespace Velto::Test
