// The effect and physics actions: particle effects played, stopped and collapsed, wavers and
// the real fader switched and retuned, impulses of fixed and drawn strength and direction,
// cloth descriptions; and the saved form of each class.
#include "core/random.h"
#include "game/effects/cloth.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"
#include "game/effects/physics_2d.h"
#include "game/effects/waver.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "scripting/effect_actions.h"
#include "support/action_surface.h"
#include "support/game_kit.h"
#include "support/script_target_doubles.h"
#include "widgets/fader.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace effect_actions {
namespace {

using Names = std::vector<std::string>;

class EffectActionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterScriptTargetDoubles();
        GameKit::SetUp();
        core.effectManager = CreateEffectManager();
        // One endless emitter of fast-born particles, at rest.
        SEmitterData record;
        record.duration = -1.0f;
        // At a frequency of 100, a step of 0.05 makes 100 * 0.05 = 5 births due, so one short
        // Update leaves live particles; the lifetime of 10 keeps them there until the checks.
        record.particleFrequency = 100.0f;
        // With no speed, particles stay where they are born, so in the collapse test a changed
        // position can come from the action alone.
        record.initialSpeed = {0.0f, 0.0f, 0.0f};
        record.lifeTime = {10.0f, 10.0f, 10.0f};
        // The record goes into the manager's data under the name without extension; MakeEffect
        // names the same effect as fx/spark.veltoeffect, so its effects get this emitter.
        core.effectManager->GetEffect("fx/spark", false)->GetEmitters().push_back(record);
    }
    // Both events are logged from the start, so a test that plays or stops the effect while
    // preparing it must empty the log with TakeLog before it checks events.
    std::shared_ptr<CParticleEffect2D> MakeEffect(const std::string& name) {
        const auto effect = Make<CParticleEffect2D>(name);
        EXPECT_TRUE(effect->FindProperty("Effect File", "")->SetString("fx/spark.veltoeffect"));
        LogEvent(effect, "OnPlay");
        LogEvent(effect, "OnStop");
        return effect;
    }
    // A physics object with a point body set as its body.
    std::pair<std::shared_ptr<CPhysicsObject2D>, std::shared_ptr<CPhysicsBodyPoint2D>> MakeBody() {
        const auto body = Make<CPhysicsObject2D>("Body");
        const auto point = Make<CPhysicsBodyPoint2D>("Point");
        body->SetBody(point);
        return {body, point};
    }
};

// Playing and emitting are two separate states: a stop of the emitters leaves the effect playing,
// and a play on a playing effect turns the emitters back on without a second OnPlay.
TEST_F(EffectActionsTest, PlaysAndStopsParticleEffects) {
    enum class Run { Play, StopEmitters, Stop };
    struct Case {
        const char* label;
        // How the effect stands before the action runs.
        bool playing;
        bool emittersStopped;
        Run run;
        Names events;
        bool playingAfter;
        bool emittersStoppedAfter;
    };
    const Case cases[] = {
        {"play re-enables stopped emitters of a playing effect", true, true, Run::Play, {}, true, false},
        {"play starts a stopped effect", false, false, Run::Play, {"OnPlay"}, true, false},
        {"play on a playing effect only resumes", true, false, Run::Play, {}, true, false},
        {"stop only emitters keeps the effect playing", true, false, Run::StopEmitters, {}, true, true},
        {"stop stops the whole effect", true, false, Run::Stop, {"OnStop"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto effect = MakeEffect("Effect");
        if (c.playing)
            effect->Play();
        if (c.emittersStopped)
            effect->StopEmitters();
        // Throws away the events of the preparation, such as the OnPlay of a playing effect, so
        // that the next TakeLog holds what the action raised.
        TakeLog();
        std::shared_ptr<CActionLogic> action;
        if (c.run == Run::Play) {
            action = Make<CPlayFXAction>("Play");
        } else {
            const auto stop = Make<CStopFXAction>("Stop");
            // One class serves both kinds of stop; the flag is false for Run::Stop, which ends the
            // effect and raises OnStop.
            stop->stopOnlyEmitters = c.run == Run::StopEmitters;
            action = stop;
        }
        // Set by GUID through the property, the form a saved scene uses; the parts below assign
        // the field directly.
        ASSERT_TRUE(action->FindProperty("Particle", "")->SetGuid(effect->GetGuid()));
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(effect->IsPlaying(), c.playingAfter);
        EXPECT_EQ(effect->GetState().emittersStopped, c.emittersStoppedAfter);
        EXPECT_FALSE(action->IsGameProgress());
    }

    // A stop of the emitters, then a play: the effect emits again.
    const auto effect = MakeEffect("Effect");
    const auto stopEmitters = Make<CStopFXAction>("Stop emitters");
    stopEmitters->particle = effect;
    stopEmitters->stopOnlyEmitters = true;
    const auto playAgain = Make<CPlayFXAction>("Play again");
    playAgain->particle = effect;
    // The first run starts the effect and raises OnPlay, the stop turns the emitters off, and the
    // second run turns them on with no event. The log therefore ends with one OnPlay for two
    // plays.
    EXPECT_TRUE(playAgain->Run());
    EXPECT_TRUE(stopEmitters->Run());
    EXPECT_TRUE(effect->GetState().emittersStopped);
    EXPECT_TRUE(playAgain->Run());
    EXPECT_EQ(TakeLog(), (Names{"OnPlay"}));
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FALSE(effect->GetState().emittersStopped);

    // Missing, or an object of another class: false, nothing asked.
    const auto panel = Make<CPanel>("Not an effect");
    const std::shared_ptr<CHierarchyObject> nothing;
    // The field holds a reference to the base class, so a panel fits into it and is turned down
    // when the action runs. The cast gives both list elements one type.
    for (const std::shared_ptr<CHierarchyObject>& named : {nothing, std::static_pointer_cast<CHierarchyObject>(panel)}) {
        const auto missingPlay = Make<CPlayFXAction>("Missing play");
        missingPlay->particle = named;
        EXPECT_FALSE(missingPlay->Run());
        const auto missingStop = Make<CStopFXAction>("Missing stop");
        missingStop->particle = named;
        EXPECT_FALSE(missingStop->Run());
    }
}

TEST_F(EffectActionsTest, CollapsesOnlyWhenBothReferencesResolve) {
    // The reference point stands in a moved parent: its absolute position is what counts.
    const auto parent = Make<CPanel>("Parent");
    // The offsets add up: 100 + 20 = 120 and 50 + 30 = 80. A collapse that used the local position
    // would land on (20, 30) and fail below.
    parent->SetPosition(vec2{100.0f, 50.0f});
    const auto centre = Make<CPanel>("Centre", parent);
    centre->SetPosition(vec2{20.0f, 30.0f});
    ASSERT_EQ(centre->GetPositionAbsolute().x, 120.0f);
    ASSERT_EQ(centre->GetPositionAbsolute().y, 80.0f);

    struct Case {
        const char* label;
        bool withEffect;
        bool withCentre;
        bool answer;
    };
    // The one answer column serves three checks: the result of Run, the stopped emitters and the
    // moved particles. A collapse that lacks a reference must leave the effect as it was.
    const Case cases[] = {
        {"both resolve", true, true, true},
        {"no reference point", true, false, false},
        {"no effect", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto effect = MakeEffect("Effect");
        effect->Play();
        // One step gives the emitter live particles at the effect's origin.
        effect->Update(0.05f);
        // An ASSERT, because front() below is undefined on an empty list.
        ASSERT_FALSE(effect->GetState().containers.at(0).render.empty());
        const auto action = Make<CCollapseFXAction>("Collapse");
        if (c.withEffect)
            action->particle = effect;
        if (c.withCentre)
            action->referencePoint = centre;
        action->duration = 0.0f;
        action->particleLifetime = 2.5f;
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(effect->GetState().emittersStopped, c.answer);
        // A collapse of no time puts the particles on the point at once.
        const SParticleRenderData& first = effect->GetState().containers.at(0).render.front();
        // Exact comparison works since 120 and 80 are held exactly by a float. In the two failing
        // cases the particles are still at the effect's origin, so the point is not matched by
        // chance.
        EXPECT_EQ(first.x == 120.0f && first.y == 80.0f, c.answer);
    }
}

TEST_F(EffectActionsTest, SwitchesWaversAndQueuesOneChange) {
    struct Case {
        const char* label;
        bool activate;
        bool changeAmplitude;
        bool changeFrequency;
        bool clearChanges;
        // The queue after the run; it held one earlier change before.
        std::size_t queued;
        std::uint32_t newMask;
    };
    // The mask has 2 for the amplitude and 1 for the frequency, so both give 3, and 0 stands for
    // no new record. The queue starts at one: 1 + 1 = 2 when a record is added, 0 + 1 = 1 when it
    // is cleared first, and 0 when it is just cleared.
    const Case cases[] = {
        {"off without change flags only deactivates", false, false, false, false, 1, 0},
        {"clearing without change flags empties the queue", true, false, false, true, 0, 0},
        {"both flags queue one record with mask 3", true, true, true, false, 2, 3},
        {"the queue is emptied before the new record", true, true, true, true, 1, 3},
        {"amplitude alone", true, true, false, false, 2, 2},
        {"frequency alone", false, false, true, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto waver = Make<CWaver>("Waver");
        // Starts in the opposite state, so a run that left the switch alone would fail.
        waver->SetActive(!c.activate);
        // The delay of 9 marks the earlier change: the action's own delay is 0.5, so the last
        // record tells old from new.
        waver->AddTransition(1.0f, 0.0f, 0.0f, 3, 9.0f);
        const auto action = Make<CTriggerWaverAction>("Trigger");
        action->waver = waver;
        action->activate = c.activate;
        action->changeAmplitude = c.changeAmplitude;
        action->changeFrequency = c.changeFrequency;
        action->clearChanges = c.clearChanges;
        action->amplitude = 4.5f;
        action->frequency = 0.75f;
        action->changeTime = 2.0f;
        action->changeDelay = 0.5f;
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(waver->IsActive(), c.activate);
        const std::vector<SWaverTransition>& queue = waver->GetWave().transitions;
        ASSERT_EQ(queue.size(), c.queued);
        if (c.queued > 0 && c.newMask == 0) {
            EXPECT_EQ(queue.back().delay, 9.0f) << "the earlier change stays";
        }
        if (c.newMask == 0)
            continue;
        const SWaverTransition& change = queue.back();
        EXPECT_EQ(change.mask, c.newMask);
        EXPECT_EQ(change.remaining, 2.0f);
        EXPECT_EQ(change.delay, 0.5f);
        EXPECT_FALSE(change.started);
        // A field whose bit is clear stays unset.
        EXPECT_EQ(change.targetAmplitude, (c.newMask & SWaverChange::kAmplitude) != 0 ? 4.5f : 0.0f);
        EXPECT_EQ(change.targetFrequency, (c.newMask & SWaverChange::kFrequency) != 0 ? 0.75f : 0.0f);
    }

    const auto missing = Make<CTriggerWaverAction>("Missing");
    EXPECT_FALSE(missing->Run());
    missing->waver = Make<CPanel>("Not a waver");
    EXPECT_FALSE(missing->Run());
}

// The switch is independent of the two flags: the fader is turned on or off in every case, and new
// values are taken also when it is turned off, as the damping case shows.
TEST_F(EffectActionsTest, SwitchesAndRetunesTheFader) {
    struct Case {
        const char* label;
        bool activate;
        bool setFade;
        bool setDamping;
        float minFade;
        float maxFade;
        float damping;
    };
    // Before each run the fader holds 0.2 to 0.8 and a damping of 3 s.
    const Case cases[] = {
        {"only the switch", false, false, false, 0.2f, 0.8f, 3.0f},
        {"only the switch, on", true, false, false, 0.2f, 0.8f, 3.0f},
        {"the fade range", true, true, false, 0.1f, 0.6f, 3.0f},
        {"the damping", false, false, true, 0.2f, 0.8f, 1.5f},
        {"both", true, true, true, 0.1f, 0.6f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto fader = Make<CFader>("Fader");
        fader->SetMinFade(0.2f);
        fader->SetMaxFade(0.8f);
        fader->SetDampingTime(3.0f);
        fader->SetActive(!c.activate);
        const auto action = Make<CTriggerFaderAction>("Trigger");
        action->fader = fader;
        action->activate = c.activate;
        action->setFade = c.setFade;
        action->setDamping = c.setDamping;
        // Filled in for each case, whatever its flags, and different from what the fader holds: a
        // value copied past a clear flag would turn 0.2 into 0.1 and fail.
        action->minimumFade = 0.1f;
        action->maximumFade = 0.6f;
        action->dampingTime = 1.5f;
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(fader->IsActive(), c.activate);
        EXPECT_EQ(fader->GetMinFade(), c.minFade);
        EXPECT_EQ(fader->GetMaxFade(), c.maxFade);
        float damping = 0.0f;
        // The damping is read back through its property, and the ASSERT keeps a failed read from
        // being compared as the starting 0.
        ASSERT_TRUE(fader->FindProperty("Damping time", "")->GetFloat(damping));
        EXPECT_EQ(damping, c.damping);
    }

    const auto missing = Make<CTriggerFaderAction>("Missing");
    EXPECT_FALSE(missing->Run());
    // A reference to another class does not resolve.
    missing->FindProperty("Fader", "")->SetGuid(Make<CPanel>("Not a fader")->GetGuid());
    EXPECT_FALSE(missing->Run());
}

TEST_F(EffectActionsTest, FixedImpulsesHaveExactlyTheValue) {
    struct Case {
        const char* label;
        vec2 direction;
        vec2 impulse;
    };
    // The direction counts by its way alone: it is brought to length 1 and multiplied by the
    // value. For (1.8, 2.4) the length is sqrt(3.24 + 5.76) = 3, the unit vector (0.6, 0.8) and
    // the impulse (150, 200). A direction of zero has no unit vector and gives an impulse of zero.
    const Case cases[] = {
        {"along y, of length 3", {0.0f, 3.0f}, {0.0f, 250.0f}},
        {"against x, of length 3", {-3.0f, 0.0f}, {-250.0f, 0.0f}},
        {"slanted, of length 3", {1.8f, 2.4f}, {150.0f, 200.0f}},
        {"a zero direction gives no impulse", {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto [body, point] = MakeBody();
        const auto action = Make<CForceImpulseAction>("Push");
        action->target = body;
        action->value = 250.0f;
        action->direction = c.direction;
        EXPECT_TRUE(action->Run());
        // The zero direction too is handed over as one force, of no size, and wakes the body.
        ASSERT_EQ(point->GetOneShotForces().size(), 1u);
        EXPECT_NEAR(point->GetOneShotForces()[0].x, c.impulse.x, 1e-3f);
        EXPECT_NEAR(point->GetOneShotForces()[0].y, c.impulse.y, 1e-3f);
        EXPECT_TRUE(point->IsAwake()) << "an impulse wakes the body";
        EXPECT_FALSE(action->IsGameProgress());
    }

    const auto missing = Make<CForceImpulseAction>("Missing");
    EXPECT_FALSE(missing->Run());
    missing->target = Make<CPanel>("Not a body");
    EXPECT_FALSE(missing->Run());
}

TEST_F(EffectActionsTest, DrawnImpulsesFollowTheSeededGenerator) {
    struct Draw {
        float strength;
        vec2 unit;
    };
    // The formula, drawn from a fresh sequence: the strength's number first, then the angle's.
    const auto expected = [](unsigned seed, bool randomValue, bool randomDirection, float minValue, float maxValue) {
        EngineSeedRand(seed);
        // These stand when nothing is drawn: the action's fixed value of 250, and (0, 1), the unit
        // vector of its direction (0, 5).
        Draw draw{250.0f, {0.0f, 1.0f}};
        // The remainder runs from 0 to 9999, so the upper bound itself is not drawn. With 10 to
        // 1000 the number 5000 gives 10 + 990 * 0.5 = 505. With 500 to 100 the span is -400 and
        // 2500 gives 500 - 100 = 400, so swapped bounds need no special case.
        if (randomValue)
            draw.strength = static_cast<float>(minValue + (maxValue - minValue) * (EngineRand() % 10000) / 10000.0);
        if (randomDirection) {
            // The same fraction of a full turn: 2500 gives a quarter, which is (0, 1). When the
            // strength is not drawn, the angle takes the first number of the sequence.
            const double angle = (EngineRand() % 10000) / 10000.0 * 6.2831855;
            draw.unit = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
        }
        return draw;
    };
    struct Case {
        const char* label;
        bool randomValue;
        bool randomDirection;
        float minValue;
        float maxValue;
    };
    const Case cases[] = {
        {"strength drawn", true, false, 10.0f, 1000.0f},
        {"direction drawn", false, true, 10.0f, 1000.0f},
        {"both drawn, the strength first", true, true, 10.0f, 1000.0f},
        {"min above max draws between them", true, true, 500.0f, 100.0f},
    };
    for (const Case& c : cases) {
        // The last seed is above the largest signed 32-bit number, so it has to be carried as
        // unsigned.
        for (const unsigned seed : {1u, 7u, 2024u, 31337u, 4000000000u}) {
            SCOPED_TRACE(std::string(c.label) + ", seed " + std::to_string(seed));
            const Draw draw = expected(seed, c.randomValue, c.randomDirection, c.minValue, c.maxValue);
            const auto [body, point] = MakeBody();
            const auto action = Make<CForceImpulseAction>("Push");
            action->target = body;
            action->randomizeValue = c.randomValue;
            action->randomizeDirection = c.randomDirection;
            action->minValue = c.minValue;
            action->maxValue = c.maxValue;
            action->value = 250.0f;
            action->direction = vec2{0.0f, 5.0f};
            // Seeded again right before the run: expected() has already used up numbers, and
            // anything drawn while the objects were made would shift the sequence.
            EngineSeedRand(seed);
            EXPECT_TRUE(action->Run());
            ASSERT_EQ(point->GetOneShotForces().size(), 1u);
            const vec2 impulse = point->GetOneShotForces()[0];
            // The error of float arithmetic grows with the strength: 1000 allows 0.1, and below a
            // strength of 1 the tolerance stays at 1e-4.
            const float tolerance = 1e-4f * std::max(1.0f, draw.strength);
            EXPECT_NEAR(impulse.x, draw.unit.x * draw.strength, tolerance);
            EXPECT_NEAR(impulse.y, draw.unit.y * draw.strength, tolerance);
            const float length = std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y);
            if (c.randomValue) {
                EXPECT_GE(length, std::min(c.minValue, c.maxValue) - tolerance);
                EXPECT_LE(length, std::max(c.minValue, c.maxValue) + tolerance);
            } else {
                EXPECT_NEAR(length, 250.0f, tolerance);
            }
        }
    }
}

TEST_F(EffectActionsTest, GivesTheClothItsNewDescription) {
    const auto cloth = Make<CCloth2D>("Cloth");
    const auto action = Make<CChangeClothParams>("Change");
    action->target = cloth;
    // The doubled backslash puts a backslash and an n into the string, not a line break; the
    // action hands the text on as it is.
    action->pointsDescription = "0,0; 5; 1; 0\\n1,0; 5; 1; 0\\n0.5,1; 0; 0; 0; 3; 1; 0";
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(cloth->GetPointsDescriptionRelative(), action->pointsDescription);
    EXPECT_TRUE(cloth->IsIncremental());
    // An empty description is handed on as well.
    action->pointsDescription.clear();
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(cloth->GetPointsDescriptionRelative(), "");
    EXPECT_FALSE(action->IsGameProgress());

    const auto missing = Make<CChangeClothParams>("Missing");
    EXPECT_FALSE(missing->Run());
    missing->target = Make<CPanel>("Not a cloth");
    EXPECT_FALSE(missing->Run());
}

// Written by hand, in the form a scene file holds its objects.
constexpr const char* kHandWrittenScene = R"(<HIERARCHY>
  <OBJECT CLASSNAME="CHierarchyRoot" GUID="2718281828:4590:4523:53:60:28:74:71:78:2:1" NAME="root">
    <OBJECT CLASSNAME="CFader" GUID="2718281828:4590:4523:53:60:28:74:71:78:2:2" NAME="Candle"/>
    <OBJECT CLASSNAME="CWaver" GUID="2718281828:4590:4523:53:60:28:74:71:78:2:3" NAME="Flag"/>
    <OBJECT CLASSNAME="CTriggerFaderAction" GUID="2718281828:4590:4523:53:60:28:74:71:78:2:4" NAME="Flicker">
      <SCHEMA>
        <PROPERTY NAME="Fader">2718281828:4590:4523:53:60:28:74:71:78:2:2</PROPERTY>
        <PROPERTY NAME="Set Fade">1</PROPERTY>
        <PROPERTY NAME="Minimum Fade">0.25</PROPERTY>
        <PROPERTY NAME="Maximum Fade">0.75</PROPERTY>
      </SCHEMA>
    </OBJECT>
    <OBJECT CLASSNAME="CTriggerWaverAction" GUID="2718281828:4590:4523:53:60:28:74:71:78:2:5" NAME="Calm the flag">
      <SCHEMA>
        <PROPERTY NAME="Waver">2718281828:4590:4523:53:60:28:74:71:78:2:3</PROPERTY>
        <PROPERTY NAME="Change Amplitude">1</PROPERTY>
        <PROPERTY NAME="Amplitude">0.5</PROPERTY>
        <PROPERTY NAME="Change Time">3</PROPERTY>
      </SCHEMA>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
)";

// Runs actions whose references and values come from XML text, with the targets named by GUID.
// Properties left out of the text keep their defaults, and the checks lean on those too.
TEST_F(EffectActionsTest, HandWrittenSceneRunsItsActions) {
    const std::string text = kHandWrittenScene;
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(hierarchy->LoadFromXml(*node));
    // Paths start below the root object, so its own name is not part of them.
    const auto candle = DynamicCast<CFader>(hierarchy->FindObjectByPath("Candle"));
    const auto flag = DynamicCast<CWaver>(hierarchy->FindObjectByPath("Flag"));
    const auto flicker = DynamicCast<CActionLogic>(hierarchy->FindObjectByPath("Flicker"));
    const auto calm = DynamicCast<CActionLogic>(hierarchy->FindObjectByPath("Calm the flag"));
    ASSERT_TRUE(candle && flag && flicker && calm);

    // The text doesn't set Activate, whose default of 1 turns the fader on.
    EXPECT_TRUE(flicker->Run());
    EXPECT_TRUE(candle->IsActive());
    EXPECT_EQ(candle->GetMinFade(), 0.25f);
    EXPECT_EQ(candle->GetMaxFade(), 0.75f);

    EXPECT_TRUE(calm->Run());
    EXPECT_TRUE(flag->IsActive());
    const std::vector<SWaverTransition>& queue = flag->GetWave().transitions;
    // The waver starts with an empty queue and gets one record. Change Frequency is left out, so
    // the mask holds the amplitude alone, and the delay, also left out, stays 0.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].mask, SWaverChange::kAmplitude);
    EXPECT_EQ(queue[0].targetAmplitude, 0.5f);
    EXPECT_EQ(queue[0].remaining, 3.0f);
    EXPECT_EQ(queue[0].delay, 0.0f);
}

// One entry per action class: its name, its base class and its properties with their descriptions.
// Object references have both last strings empty; in the other rows these two differ, and for
// Activate and Change Delay the first is the value the hand-written scene gets by leaving them
// out. The property names are also the keys of saved scenes, so a renamed property no longer
// matches what a scene holds.
const ActionSurface kSurfaces[] = {
    {"CPlayFXAction", "CActionLogic", {{"Particle", "Target ParticleEffect to be played by this action.", 0, 0, "", ""}}},
    {"CStopFXAction", "CActionLogic",
     {{"Particle", "Select a ParticleEffect to be stopped by this action.", 0, 0, "", ""},
      {"Stop only emitters",
       "When selected, only particle emitters will be stopped. Already generated particles will remain in the game "
       "until they expire.",
       0, 0, "0", "1"}}},
    {"CCollapseFXAction", "CActionLogic",
     {{"Particle", "Target ParticleEffect to collapse by this action.", 0, 0, "", ""},
      {"Reference Point Object", "Collapse effect center point (pivot position will be used)", 0, 0, "", ""},
      {"Collapse Effect Duration", "Duration of effect (seconds)", 0, 0, "1", "0.25"},
      {"Particle Lifetime To Set", "Lifetime of particles to set (seconds)", 0, 0, "1", "3.5"}}},
    {"CTriggerWaverAction", "CActionLogic",
     {{"Waver", "", 0, 0, "", ""},
      {"Activate", "", 0, 0, "1", "0"},
      {"Change Amplitude", "", 0, 0, "0", "1"},
      {"Change Frequency", "", 0, 0, "0", "1"},
      {"Clear waver changes", "", 0, 0, "0", "1"},
      {"Amplitude", "", 0, 0, "0", "4.5"},
      {"Frequency", "", 0, 0, "0", "0.75"},
      {"Change Time", "", 0, 0, "0", "2"},
      {"Change Delay", "", 0, 0, "0", "0.5"}}},
    {"CTriggerFaderAction", "CActionLogic",
     {{"Activate", "", 0, 0, "1", "0"},
      {"Fader", "", 0, 0, "", ""},
      {"Set Damping", "", 0, 0, "0", "1"},
      {"Damping Time", "", 0, 0, "0", "1.5"},
      {"Set Fade", "", 0, 0, "0", "1"},
      {"Minimum Fade", "", 0, 0, "0", "0.1"},
      {"Maximum Fade", "", 0, 0, "0", "0.6"}}},
    {"CForceImpulseAction", "CActionLogic",
     {{"Target", "The force will be applied to target PhysicsObject.", 0, 0, "", ""},
      {"Randomize value", "Toggles randomization of the impulse force vector value.", 0, 0, "0", "1"},
      {"Min value", "Lower bound of the random force value.", 0, 0, "10000", "5"},
      {"Max value", "Upper bound of the random force value.", 0, 0, "100000", "50"},
      {"Value", "Fixed value of the generated impulse.", 0, 0, "100000", "25"},
      {"Randomize direction", "Toggles randomization of the impulse force vector direction.", 0, 0, "0", "1"},
      {"Direction", "Direction vector of the generated impulse.", 0, 0, "0:0", "1:-2"}}},
    {"CChangeClothParams", "CActionLogic",
     {{"Target", "", 0, 0, "", ""}, {"Points Description Relative", "", 0, 0, "", "0:0;1:0;1:1"}}},
};

// The table drives the test, so a new action class is covered by adding its entry to kSurfaces.
TEST_F(EffectActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    for (const ActionSurface& surface : kSurfaces)
        ExpectActionSurface(surface);
}

} // namespace
} // namespace effect_actions
} // namespace Velto::Test
