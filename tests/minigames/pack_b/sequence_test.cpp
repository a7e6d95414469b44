// The sequence puzzle without the demo: three widgets A, B, C, each with a quarter-second
// ring scenario, and two candidate lists (A B C and C B A). The draw, the show's order of
// forward and backward runs with the objects shut to input, right and wrong clicks with the
// rewind and the new show, the show delay, the used count, interruption passes, a save and
// load mid-sequence, a repeated activation, the reset action's guard and the skip.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/sequence_minigame.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "widgets/widget.h"

#include <cmath>
#include <map>

namespace Velto::Test {
namespace {

// The length of one run of a ring in one direction. A frame is 1/64 s (100 frames make 1.5625 s),
// so a run takes about 16 frames and a full show of three objects, six runs, about 96.
constexpr float kRingSeconds = 0.25f;

class SequenceTest : public MinigameKit {
protected:
    // Several tests call TearDown and SetUp again inside a loop to get a fresh game for each case,
    // so everything here has to be rebuilt by assignment and nothing may be appended to what an
    // earlier round left.
    void SetUp() override {
        for (const auto& info : {CSequenceMinigame::StaticClassInfo(), CSequenceList::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CSequenceMinigame>("Sequence game");
        for (const char* event : {"OnGoodMove", "OnWrongMove", "OnReset", "OnFinished"})
            LogEvent(game, event);
        // B gets its ring only while animateB is set; A and C have one in every test. Assigning by
        // name replaces the widgets of an earlier SetUp, so the map stays at three entries.
        for (const char* name : {"A", "B", "C"})
            objects[name] = MakeObject(name, animateB || std::string(name) != "B");
        const auto group = Make<CHierarchyObject>("Sequences", game);
        // The lists come after the objects because MakeList looks the widgets up by name, and
        // operator[] on the map would quietly add a null entry for a name not made yet.
        forward = MakeList("Forward", group, {"A", "B", "C"}, 3);
        backward = MakeList("Backward", group, {"C", "B", "A"}, 3);
        // Drops whatever was logged while the game was being built, so a test's log starts with
        // its own Start.
        log.clear();
    }

    // Builds a 40 by 40 widget and, if animated, a child scenario named "Ring" that turns it.
    // AnyRinging and the tests find the scenario by that child name.
    std::shared_ptr<CWidget> MakeObject(const std::string& name, bool animated) {
        auto object = Make<CWidget>(name, game);
        object->SetWidth(40.0f);
        object->SetHeight(40.0f);
        if (!animated)
            return object;
        auto ring = Make<CScenario>("Ring", object);
        auto track = Make<CTrack>("Track", ring);
        track->SetTargetObject(object);
        track->FindProperty("Property", "")->SetString("Transformation.Rotation");
        // Two linear keys turn the widget from 0 at 0 s to 0.5 at 0.25 s. A ring that has run
        // forward therefore leaves the rotation at 0.5 and one run back leaves it at 0, which is
        // how the tests tell a kept object from a rewound one.
        for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, std::pair{kRingSeconds, 0.5f}}) {
            auto key = Make<CKeyFloat>("Key", track);
            key->SetTimeOffset(time);
            key->SetBlendMode(kBlendLinear);
            key->FindProperty("Position", "")->SetFloat(value);
        }
        // Each run's ends in the log, so the show's order can be read.
        for (const char* event : {"OnPlay", "OnPlayBackward"})
            LogEvent(ring, event)->label = name + std::string(" ") + event;
        return object;
    }
    // Makes a list under the given parent with its entries in the order of the names. The used
    // count is independent of the number of names, so it can be smaller or larger than the list.
    std::shared_ptr<CSequenceList> MakeList(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                            std::initializer_list<const char*> names, int used) {
        auto list = Make<CSequenceList>(name, parent);
        for (const char* each : names) {
            reference_ptr<CWidget> entry;
            entry = objects[each];
            list->GetSequence().push_back(entry);
        }
        list->FindProperty("Used Count", "")->SetText(std::to_string(used));
        return list;
    }
    void Set(const char* property, const std::string& value) { game->FindProperty(property, "")->SetText(value); }
    // Seeded so the draw picks the forward list (checked by each test that relies on it).
    void Start(unsigned seed = 0) {
        // The seed is set again even after ForwardSeed has found it, because the search has
        // already consumed that seed's first draw. Activate must follow at once, so that its draw
        // is the first one.
        EngineSeedRand(seed == 0 ? ForwardSeed() : seed);
        game->Activate();
    }
    // Index 0 is the forward list and 1 the backward one, in the order SetUp creates them.
    static unsigned ForwardSeed() { return SeedDrawing(0); }
    static unsigned BackwardSeed() { return SeedDrawing(1); }
    // The first seed whose first draw of two lists picks the list of that index.
    static unsigned SeedDrawing(unsigned index) {
        for (unsigned seed = 1;; ++seed) {
            EngineSeedRand(seed);
            if (static_cast<unsigned>(EngineRand() % 2) == index)
                return seed;
        }
    }
    // Calls the widget's click handler directly and runs no frame, so two presses in a row both
    // land before any ring has moved.
    void Press(const char* name) { objects[name]->MouseClick(0, {}); }
    // Frames until the minigame is idle: no ring plays and nothing is pending.
    void Settle(int limit = 400) {
        for (int frame = 0; frame < limit && (game->IsBusy() || AnyRinging()); ++frame)
            RunFrames(1);
        // At least one frame runs even if the game is idle from the start, so an update is always
        // included.
        RunFrames(1);
    }
    // Objects without a "Ring" child are passed over, which lets the tests with an unanimated B
    // use Settle too.
    bool AnyRinging() const {
        for (const auto& [name, object] : objects)
            if (auto ring = DynamicCast<CScenario>(object->FindChild("Ring")); ring && ring->IsPlaying())
                return true;
        return false;
    }
    // The log's lines of these kinds only.
    std::vector<std::string> Lines(const std::vector<std::string>& words) const {
        std::vector<std::string> out;
        for (const std::string& line : log)
            for (const std::string& word : words)
                if (line.find(word) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
        return out;
    }

    // Cleared before SetUp: B has no ring.
    bool animateB = true;
    std::shared_ptr<CSequenceMinigame> game;
    std::map<std::string, std::shared_ptr<CWidget>> objects;
    std::shared_ptr<CSequenceList> forward;
    std::shared_ptr<CSequenceList> backward;
};

// "OnPlay" is also part of "OnPlayBackward", so this one word selects the runs in both directions.
const std::vector<std::string> kShowWords = {"OnPlay", "OnGoodMove", "OnWrongMove", "OnReset", "OnFinished"};

TEST_F(SequenceTest, TheSeededDrawPicksOneListAndTheShowPlaysEachObjectForwardThenBack) {
    // Seeds whose first draw is odd pick the second list.
    Start(BackwardSeed());
    EXPECT_EQ(game->GetSelectedSequence(), backward);
    ASSERT_EQ(game->GetObjectCount(), 3u);
    EXPECT_EQ(game->GetObject(0), objects["C"]);
    EXPECT_TRUE(game->IsBusy());
    for (const auto& [name, object] : objects)
        EXPECT_TRUE(object->IsNoInput()) << name << " is shut to input during the show";
    // C is the right first object of the backward list, so a click that got through would log
    // OnGoodMove and raise the step to 1. The exact log and the step of 0 below rule that out.
    Press("C");
    Settle();
    EXPECT_EQ(Lines(kShowWords),
              (std::vector<std::string>{"C OnPlay", "C OnPlayBackward", "B OnPlay", "B OnPlayBackward", "A OnPlay",
                                        "A OnPlayBackward"}))
        << "the click during the show was ignored";
    EXPECT_FALSE(game->IsBusy());
    for (const auto& [name, object] : objects)
        EXPECT_FALSE(object->IsNoInput()) << name;
    EXPECT_EQ(game->GetStep(), 0);
}

TEST_F(SequenceTest, RightClicksAdvanceAndTheFinishWaitsForTheLastRing) {
    Start();
    ASSERT_EQ(game->GetSelectedSequence(), forward);
    Settle();
    log.clear();
    // No frame passes between these two presses, so B is clicked while A's ring has only just
    // started.
    Press("A");
    Press("B");
    EXPECT_EQ(game->GetStep(), 2) << "a click is taken while an earlier one's ring plays";
    Settle();
    Press("C");
    EXPECT_EQ(game->GetStep(), 3);
    EXPECT_FALSE(game->IsFinished()) << "the last ring still plays";
    // The step already equals the list's length here, so there is no expected object left to
    // compare this click with.
    Press("A");
    EXPECT_EQ(game->GetStep(), 3) << "a click past the end of the list is ignored";
    Settle();
    EXPECT_TRUE(game->IsFinished());
    // The move event comes before the ring it starts, and the press of A past the end leaves
    // neither an event nor a run.
    EXPECT_EQ(Lines(kShowWords), (std::vector<std::string>{"OnGoodMove", "A OnPlay", "OnGoodMove", "B OnPlay",
                                                           "OnGoodMove", "C OnPlay", "OnFinished"}));
}

TEST_F(SequenceTest, RewindAfterFinishRunsEveryRingBack) {
    for (const bool rewind : {false, true}) {
        SCOPED_TRACE(rewind ? "rewound" : "kept");
        // The test framework has already run SetUp once, so each round first takes that game down.
        // The last round's game is left for the framework's own TearDown.
        TearDown();
        SetUp();
        Set("Rewind Objects After Finish", rewind ? "1" : "0");
        Start();
        Settle();
        for (const char* name : {"A", "B", "C"}) {
            Press(name);
            Settle();
        }
        ASSERT_TRUE(game->IsFinished());
        // Half a second, twice the length of a ring, gives a rewind started by the finish time to
        // end before the rotations are read.
        RunFrames(32);
        for (const auto& [name, object] : objects)
            EXPECT_NEAR(object->GetRotation(), rewind ? 0.0f : 0.5f, 1e-4f) << name;
    }
}

TEST_F(SequenceTest, AWrongClickRewindsResetsAndShowsAgainOrNotAsTheFlagSays) {
    for (const bool showAfterReset : {true, false}) {
        SCOPED_TRACE(showAfterReset ? "show after reset" : "no show after reset");
        TearDown();
        SetUp();
        Set("Show Sequence After Reset", showAfterReset ? "1" : "0");
        Start();
        Settle();
        // Leaves A's ring at its end and the step at 1, so the rewind has an object that really
        // has to turn back.
        Press("A");
        Settle();
        log.clear();
        Press("C");
        EXPECT_EQ(game->GetStep(), 1);
        // B is the object expected at step 1 and would count if clicks were still taken. The step
        // stays at 1 until the rewind is over and the reset sets it to 0.
        Press("B");
        EXPECT_EQ(game->GetStep(), 1) << "no click counts after a wrong one";
        Settle();
        const auto ringA = DynamicCast<CScenario>(objects["A"]->FindChild("Ring"));
        EXPECT_EQ(game->GetStep(), 0);
        EXPECT_NEAR(objects["A"]->GetRotation(), 0.0f, 1e-4f) << "rewound";
        EXPECT_NEAR(objects["C"]->GetRotation(), 0.0f, 1e-4f) << "rewound";
        // Every ring runs back from where it stands; those at their start end at once.
        std::vector<std::string> expected = {"OnWrongMove",      "C OnPlay",         "A OnPlayBackward",
                                             "B OnPlayBackward", "C OnPlayBackward", "OnReset"};
        if (showAfterReset)
            for (const char* line : {"A OnPlay", "A OnPlayBackward", "B OnPlay", "B OnPlayBackward", "C OnPlay",
                                     "C OnPlayBackward"})
                expected.push_back(line);
        // The whole list is compared, so with the flag off this also proves that nothing plays
        // after OnReset.
        EXPECT_EQ(Lines(kShowWords), expected);
        Press("A");
        EXPECT_EQ(game->GetStep(), 1) << "the player starts again";
        ASSERT_TRUE(ringA);
    }
}

TEST_F(SequenceTest, TheShowDelayCountsOnlyWhileInteractive) {
    Set("Sequence Show Delay", "2.5");
    Start();
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FLOAT_EQ(game->GetShowCountdown(), 2.5f);
    RunFrames(100); // 1.5625 s
    EXPECT_FALSE(game->IsBusy());
    game->Deactivate();
    // These 200 frames are 3.125 s, more than the 0.9375 s left on the countdown, so a countdown
    // that still ran would have expired by now.
    RunFrames(200);
    EXPECT_FLOAT_EQ(game->GetShowCountdown(), 2.5f - 100 * kFrameTime) << "held while not interactive";
    ASSERT_EQ(game->GetSelectedSequence(), forward);
    // A second activation builds again: it draws a list afresh (seeded for the other one here)
    // and the countdown starts afresh.
    EngineSeedRand(BackwardSeed());
    game->Activate();
    EXPECT_EQ(game->GetSelectedSequence(), backward);
    EXPECT_FLOAT_EQ(game->GetShowCountdown(), 2.5f);
    // 159 frames are 2.484375 s and the next one makes exactly 2.5 s, so the two checks enclose
    // the frame on which the show starts.
    RunFrames(159);
    EXPECT_FALSE(game->IsBusy()) << "2.484 s";
    RunFrames(1);
    EXPECT_TRUE(game->IsBusy()) << "2.5 s: the show starts";
}

TEST_F(SequenceTest, UsedCountsAndAnObjectWithoutAScenario) {
    // One row: the forward list's used count, whether B lacks its ring, the runs and events
    // expected before any click, and how many right clicks finish the game.
    struct Case {
        const char* name;
        int used;
        bool unanimated;
        std::vector<std::string> show;
        int clicksToFinish;
    };
    // With a used count of 0 the show still plays A once and the game then finishes without a
    // click. A count of 7 is bounded by the three entries. With B unanimated there is no automatic
    // show, yet all three clicks are still needed.
    const Case cases[] = {
        {"used 0", 0, false, {"A OnPlay", "A OnPlayBackward", "OnFinished"}, 0},
        {"used 2", 2, false, {"A OnPlay", "A OnPlayBackward", "B OnPlay", "B OnPlayBackward"}, 2},
        {"used 7", 7, false,
         {"A OnPlay", "A OnPlayBackward", "B OnPlay", "B OnPlayBackward", "C OnPlay", "C OnPlayBackward"}, 3},
        {"B unanimated", 3, true, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Has to be set between TearDown and SetUp, since MakeObject reads it while building B.
        animateB = !c.unanimated;
        SetUp();
        // Only the forward list is changed, which is enough because Start's default seed draws
        // that one.
        forward->FindProperty("Used Count", "")->SetText(std::to_string(c.used));
        Start();
        Settle();
        EXPECT_EQ(Lines(kShowWords), c.show);
        const char* order[] = {"A", "B", "C"};
        // For a count of 0 the loop is skipped and the finish must already have happened in the
        // Settle above. In the unanimated row the press of B has no ring to play but must still
        // advance the game.
        for (int i = 0; i < c.clicksToFinish; ++i) {
            EXPECT_FALSE(game->IsFinished()) << i;
            Press(order[i]);
            Settle();
        }
        EXPECT_TRUE(game->IsFinished());
    }
}

TEST_F(SequenceTest, AScriptedShowStopsBeforeAnObjectWithoutAScenario) {
    // The framework's SetUp has already built B with a ring, so the game is built again with the
    // flag cleared.
    TearDown();
    animateB = false;
    SetUp();
    Start();
    Settle();
    EXPECT_EQ(game->GetScenarioCount(), 2u);
    EXPECT_TRUE(Lines(kShowWords).empty()) << "no automatic show";
    // Called directly, the show plays A and ends at B. C is not reached although it has a ring, so
    // only one pair of runs is logged.
    game->ShowSequence();
    Settle();
    EXPECT_EQ(Lines(kShowWords), (std::vector<std::string>{"A OnPlay", "A OnPlayBackward"}));
}

TEST_F(SequenceTest, InterruptionPassesResetByReasonStepAndFlag) {
    // One row: the reason passed to the pass, the right clicks made before it, the reset flag, and
    // whether the pass must reset the game.
    struct Case {
        std::uint32_t reason;
        int step;
        bool resetOnInterrupt;
        bool resets;
    };
    // Reason 8 resets a started sequence whatever the flag says, reason 3 only with the flag on,
    // and at step 0 neither reason resets anything.
    const Case cases[] = {
        {8, 2, false, true},  {8, 2, true, true},   {3, 2, false, false}, {3, 2, true, true},
        {8, 0, false, false}, {8, 0, true, false},  {3, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reason " + std::to_string(c.reason) + " step " + std::to_string(c.step) +
                     (c.resetOnInterrupt ? " flag on" : " flag off"));
        TearDown();
        SetUp();
        Set("Reset State On Interrupt", c.resetOnInterrupt ? "1" : "0");
        Start();
        Settle();
        const char* order[] = {"A", "B"};
        // No frames run after the presses, so the clicked rings are still playing when the pass
        // begins.
        for (int i = 0; i < c.step; ++i)
            Press(order[i]);
        float priority = 0.0f;
        EXPECT_EQ(game->IsAnimating(priority), c.step != 0) << "a clicked bell's ring plays";
        if (c.step != 0)
            EXPECT_FLOAT_EQ(priority, CSequenceMinigame::kPendingPriority);
        log.clear();
        // Nothing below runs a frame, so the step, the events and the stopped rings are all the
        // work of this one call.
        hierarchy->FinishAllAnimations(game, c.reason);
        EXPECT_EQ(game->GetStep(), 0 + (c.resets ? 0 : c.step));
        EXPECT_EQ(!Lines({"OnReset"}).empty(), c.resets);
        // A runs back once in the rewind and once in the new show. One line would mean the show
        // was missing or had not got that far.
        if (c.resets)
            EXPECT_EQ(Lines({"A OnPlayBackward"}).size(), 2u) << "the rewind and the whole new show ran in the pass";
        priority = 0.0f;
        EXPECT_EQ(game->IsAnimating(priority), !c.resets && c.step != 0 && c.resetOnInterrupt);
        EXPECT_FALSE(AnyRinging());
    }
}

TEST_F(SequenceTest, ASaveAtStepTwoContinuesAtTheThirdObjectWithoutAShow) {
    Start();
    Settle();
    Press("A");
    Press("B");
    Settle();
    ASSERT_EQ(game->GetStep(), 2);
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    // The loaded game has its own widgets and lists, so the checks below compare names and counts
    // rather than the fixture's pointers.
    const auto loaded = DynamicCast<CSequenceMinigame>(copy->FindObjectByPath("Sequence game"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetStep(), 2);
    ASSERT_TRUE(loaded->GetSelectedSequence());
    EXPECT_EQ(loaded->GetSelectedSequence()->GetName(), "Forward");
    ASSERT_EQ(loaded->GetObjectCount(), 3u);
    EXPECT_EQ(loaded->GetScenarioCount(), 3u);
    EXPECT_FALSE(loaded->IsBusy()) << "no show after a load";
    // Index 2 equals the loaded step, so this entry is the one the next click is compared with.
    ASSERT_TRUE(loaded->GetObject(2));
    EXPECT_EQ(loaded->GetObject(2)->GetName(), "C") << "the third object is expected next";
}

TEST_F(SequenceTest, ARepeatedActivationComparesClicksWithOneList) {
    Start();
    Settle();
    game->Deactivate();
    // No seed is set for this activation, so either list may be drawn. The clicks below therefore
    // follow the selected list and not a fixed order.
    game->Activate();
    // Appending to the lists of the first build would give 6 here, and the clicks would be checked
    // against a mixture of two draws.
    EXPECT_EQ(game->GetObjectCount(), 3u) << "the lists start empty at every build";
    EXPECT_EQ(game->GetScenarioCount(), 3u);
    // The second show has to end first, because clicks during a show are ignored.
    Settle();
    const std::shared_ptr<CSequenceList> list = game->GetSelectedSequence();
    ASSERT_TRUE(list);
    for (const reference_ptr<CWidget>& entry : list->GetSequence()) {
        entry.Lock()->MouseClick(0, {});
        Settle();
    }
    EXPECT_TRUE(game->IsFinished());
    // The log has not been cleared since SetUp, so this covers both activations.
    EXPECT_TRUE(Lines({"OnWrongMove"}).empty());
}

TEST_F(SequenceTest, TheResetActionOnAnInactiveGameChangesNothingAndASkipKeepsTheStep) {
    Start();
    Settle();
    Press("A");
    Settle();
    game->Deactivate();
    log.clear();
    // The step of 1 would drop to 0 and OnReset would be logged if the action worked on an
    // inactive game.
    game->Reset();
    EXPECT_EQ(game->GetStep(), 1);
    EXPECT_TRUE(log.empty());
    game->Activate();
    Settle();
    log.clear();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    // The step has come through the second activation as well as the skip: the game finishes
    // without the remaining objects counting as clicked.
    EXPECT_EQ(game->GetStep(), 1);
}

TEST_F(SequenceTest, ListsThatResolveToNothingFinishAtTheFirstUpdate) {
    for (const char* what : {"no lists", "foreign entry"}) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        // Removes the group with both lists. The fixture still holds pointers to the lists, but
        // the game must no longer find one to draw.
        game->FindChild("Sequences")->Destroy();
        // The second case adds a group with another name and no lists in it, which must leave the
        // game just as empty as having no group.
        if (std::string(what) == "foreign entry")
            Make<CHierarchyObject>("Sequences_Other", game);
        Start();
        EXPECT_FALSE(game->GetSelectedSequence());
        // A single frame is enough: with nothing to show or click, the finish must not wait for
        // any input.
        RunFrames(1);
        EXPECT_TRUE(game->IsFinished());
    }
}

} // namespace
} // namespace Velto::Test
