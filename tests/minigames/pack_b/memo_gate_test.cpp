// The memo gate's gems and the gate without the demo: the gem's fall, bounces, rest and hit
// sounds in the fixed quad or a boundary widget, its drags and drops into slots; the gate's
// dealing, its scripts' values, its command queue, its closing and its clearing.
#include "minigames/framework/minigame_fixture.h"

#include "audio/sound/sound_manager.h"
#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_b/memo_gate_minigame.h"
#include "minigames/pack_b/memo_gem.h"
#include "reflection/field_property.h"
#include "support/hierarchy_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A power of two, so products such as 2000 * kDt = 31.25 are exact in float and the half second of
// the closing comes out at a whole 32 frames.
constexpr float kDt = 1.0f / 64.0f;
constexpr unsigned kGateSeed = 41;

class MemoGateTest : public MinigameKit {
protected:
    void SetUp() override {
        // The class infos are checked before the base set-up; a null one ends SetUp here with a
        // failure.
        for (const auto& info : {CMemoGateMinigame::StaticClassInfo(), CMemoGem::StaticClassInfo(),
                                 CParticleEffect2D::StaticClassInfo(), CPanel::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        gate = Make<CMemoGateMinigame>("Gate");
        LogEvent(gate, "GemsReady");
        LogEvent(gate, "InCodeReset");
        LogEvent(gate, "OnFinished");
        root = Make<CWidget>("Root");
        // The slots stand at x 300, 500 and 700 under the root, three of them against two
        // textures, so the texture turn has to wrap around once.
        for (int i = 0; i < 3; ++i) {
            const auto slot = Make<CWidget>("Slot " + std::to_string(i), root);
            slot->SetPosition({300.0f + 200.0f * static_cast<float>(i), 300.0f});
            slots.push_back(slot);
        }
        good = Make<CParticleEffect2D>("Good");
        bad = Make<CParticleEffect2D>("Bad");
        hit = Make<CParticleEffect2D>("Hit");
        Refer(gate, "Objects Root", root);
        Refer(gate, "Good Effect", good);
        Refer(gate, "Bad Effect", bad);
        Refer(gate, "Gem Hit particle", hit);
        // The list is split at the bar. With two entries, gems 0 and 2 share a texture and gem 1
        // differs.
        Set(gate, "Textures", "a.png|b.png");
        Set(gate, "Gem Radius", "20");
        // This half second turns up again as the delay of the "hide" command, so it decides how
        // long closing takes. Tests that want everything in one frame set it to 0.
        Set(gate, "Appear Effect Time", "0.5");
    }
    // Binds a reference field by GUID, so the target has to be made first; a null target writes an
    // empty GUID. The ASSERT leaves only this helper, and the calling test runs on after the
    // failure.
    static void Refer(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                      const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // Writes the field as text through reflection and also fails when the property rejects the
    // text, which would otherwise leave the default in place and make a later expectation
    // puzzling.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    // The seed goes in before the activation so that the draws of the dealing repeat in each run.
    // The single frame lets the queued opening commands run; afterwards "GemsReady" has been
    // logged and the gems lie on their slots.
    void Deal() {
        EngineSeedRand(kGateSeed);
        gate->Activate();
        RunFrames(1);
    }
    // Copies of the named effect the gate made since the last call.
    int Copies(const std::string& name) {
        int count = 0;
        // The name is matched as a prefix. The insert is reached only for matching children and
        // succeeds once for each pointer, so a call with its result dropped sets the baseline for
        // the next one.
        for (CHierarchyObject* child : gate->GetChildren())
            if (child != nullptr && child->GetName().rfind(name, 0) == 0 && seen.insert(child).second)
                ++count;
        return count;
    }
    // A drag from where the gem is, let go over the target.
    static void DragInto(const std::shared_ptr<CMemoGem>& gem, const std::shared_ptr<CHierarchyObject>& target) {
        // The pointer begins exactly on the gem and does not move, so the drag adds no offset and
        // no speed. The drop target is filled in only for the end, and what happens to the gem
        // depends on it.
        SDragGestureEventInfo info;
        info.position = gem->GetPositionAbsolute();
        gem->DragStart(info);
        gem->DragUpdate(info);
        info.dropTarget = target;
        gem->DragEnd(info);
    }
    // Whole lines are compared, over everything logged since the last TakeLog, so tests empty the
    // log first when they count events of one step.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    std::shared_ptr<CMemoGateMinigame> gate;
    std::shared_ptr<CWidget> root;
    std::vector<std::shared_ptr<CWidget>> slots;
    std::shared_ptr<CParticleEffect2D> good;
    std::shared_ptr<CParticleEffect2D> bad;
    std::shared_ptr<CParticleEffect2D> hit;
    // Pointers kept as identities only and never dereferenced; a child may be deleted while its
    // entry stays.
    std::set<CHierarchyObject*> seen;
    RecordingSoundHook sounds;
};

// --- The gem alone ---

class MemoGemTest : public MemoGateTest {
protected:
    // The lone gem is not dealt by the gate and has no boundary widget, so it moves in the fixed
    // quad from 128 to 896 and 128 to 640. Its x of 512 is the middle of that width.
    void SetUp() override {
        MemoGateTest::SetUp();
        gem = Make<CMemoGem>("Lone");
        gem->SetPositionAbsolute({512.0f, 200.0f});
    }
    std::shared_ptr<CMemoGem> gem;
};

TEST_F(MemoGemTest, FallsUnderGravityAndIsMirroredAtTheFloorWithThreeQuartersOfItsSpeed) {
    float y = 200.0f;
    float v = 0.0f;
    bool bounced = false;
    // Recomputes each step by hand: speed first, then the position with the new speed. The
    // position is taken back from the gem after each frame so rounding does not add up, while the
    // speed is carried on independently.
    for (int frame = 0; frame < 200 && !bounced; ++frame) {
        SCOPED_TRACE(frame);
        v += 2000.0f * kDt;
        float expected = y + v * kDt;
        // The overshoot is reflected at the floor and nudged 0.01 inside. From 200, the 42nd step
        // reaches 640.918 at a speed of 1312.5; the gem lands at about 639.07 and leaves at
        // -984.375.
        if (expected >= 640.0f) {
            expected = 640.0f - (expected - 640.0f) - 0.01f;
            v = -0.75f * v;
            bounced = true;
        }
        gem->UpdatePhysics(kDt);
        EXPECT_NEAR(gem->GetPositionAbsolute().y, expected, 2e-3f);
        EXPECT_EQ(gem->GetPositionAbsolute().x, 512.0f);
        EXPECT_NEAR(gem->GetVelocity().y, v, 2e-2f);
        y = gem->GetPositionAbsolute().y;
    }
    // Without this check the loop could run out its 200 steps with the floor never reached and
    // still pass.
    EXPECT_TRUE(bounced);
    EXPECT_LT(gem->GetVelocity().y, 0.0f) << "going up after the bounce";
}

TEST_F(MemoGemTest, TheMultiplierIsClampedToZeroToOne) {
    struct SCase {
        float multiplier;
        float kept;
    };
    // One value above the range, one below and one inside, which has to go through unchanged. Each
    // case sets position and velocity again, so none depends on the bounce before it.
    for (const SCase& c : {SCase{1.5f, 1.0f}, SCase{-0.2f, 0.0f}, SCase{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.multiplier);
        gem->SetSpeedHitMultiplier(c.multiplier);
        // Without gravity the bounce is purely sideways, so y has to stay at zero and x shows the
        // multiplier alone.
        gem->SetGravity({0.0f, 0.0f});
        gem->SetPositionAbsolute({880.0f, 400.0f});
        gem->SetVelocity({1600.0f, 0.0f});
        gem->UpdatePhysics(kDt);
        EXPECT_NEAR(gem->GetVelocity().x, -1600.0f * c.kept, 1e-2f);
        EXPECT_NEAR(gem->GetVelocity().y, 0.0f, 1e-3f);
        // 880 + 25 = 905 mirrored at 896 is 887, nudged in.
        EXPECT_NEAR(gem->GetPositionAbsolute().x, 886.99f, 1e-3f);
    }
    // Zero kept: the gem falls again from rest.
    gem->SetGravity({0.0f, 2000.0f});
    // The cases moved the gem only in x, so its y speed is still 0 and one step of gravity gives
    // exactly 31.25.
    gem->UpdatePhysics(kDt);
    EXPECT_NEAR(gem->GetVelocity().y, 2000.0f * kDt, 1e-3f);
}

TEST_F(MemoGemTest, AWeakBounceFromInsideComesToRestAtItsStart) {
    // Only 0.1 above the floor: a single step from rest adds 31.25 of speed and 0.488 of path,
    // enough to cross 640.
    gem->SetPositionAbsolute({512.0f, 639.9f});
    gem->UpdatePhysics(kDt);
    // 0.75 x 31.25 up, plus a step's 31.25 down, is 7.8: below 80 % of 31.25.
    EXPECT_EQ(gem->GetVelocity().x, 0.0f);
    EXPECT_EQ(gem->GetVelocity().y, 0.0f);
    EXPECT_NEAR(gem->GetPositionAbsolute().y, 639.9f, 1e-4f);
    // A strong bounce does not rest.
    gem->SetPositionAbsolute({512.0f, 600.0f});
    // The step ends at 3031.25 and about 47 further down, past the floor. Three quarters of that
    // is roughly -2273, far too fast for the rest rule.
    gem->SetVelocity({0.0f, 3000.0f});
    gem->UpdatePhysics(kDt);
    EXPECT_LT(gem->GetVelocity().y, -1000.0f);
}

TEST_F(MemoGemTest, HitSoundsKeepAThirdOfASecondApartAndNoneJustAfterConstruction) {
    // Hits are reported only while a sound manager exists, as the end of this test shows, so it
    // has to be in place before the first step.
    core.soundManager = std::make_shared<CSoundManager>();
    gem->SetHitSound("hit.wav");
    gem->SetGravity({0.0f, 0.0f});
    gem->SetPositionAbsolute({880.0f, 400.0f});
    // With nothing lost at a bounce and no gravity, the speed stays at 4000 and the hits come at a
    // steady pace for the whole run.
    gem->SetSpeedHitMultiplier(1.0f);
    gem->SetVelocity({4000.0f, 0.0f});
    std::vector<int> hitFrames;
    std::vector<int> soundFrames;
    float vx = gem->GetVelocity().x;
    for (int frame = 1; frame <= 128; ++frame) {
        const std::size_t before = sounds.played.size();
        gem->UpdatePhysics(kDt);
        // A hit is recognised by the x speed changing its sign, independently of the sounds, so
        // the two lists can be compared.
        if ((gem->GetVelocity().x > 0.0f) != (vx > 0.0f))
            hitFrames.push_back(frame);
        vx = gem->GetVelocity().x;
        if (sounds.played.size() > before)
            soundFrames.push_back(frame);
    }
    // 768 wide at 4000 per second: a hit every 0.192 s, the first at once.
    ASSERT_GE(hitFrames.size(), 9u);
    EXPECT_EQ(hitFrames.front(), 1);
    ASSERT_GE(soundFrames.size(), 3u);
    // 0.3 s is 19.2 frames, while hits come about 12 or 13 frames apart. The hit in frame 1 and
    // the next one near frame 13 are therefore too early to be heard, and later about every other
    // hit is silent.
    EXPECT_GT(static_cast<float>(soundFrames.front()) * kDt, 0.3f) << "none within 0.3 s of construction";
    for (std::size_t i = 1; i < soundFrames.size(); ++i)
        EXPECT_GT(static_cast<float>(soundFrames[i] - soundFrames[i - 1]) * kDt, 0.3f);
    EXPECT_LT(soundFrames.size(), hitFrames.size());
    for (int frame : soundFrames)
        EXPECT_NE(std::find(hitFrames.begin(), hitFrames.end(), frame), hitFrames.end());
    // Without a sound manager no hit is reported.
    core.soundManager.reset();
    // The earlier sounds are dropped first. The gem still flies at 4000, so the 64 frames hold
    // several hits and the silence can only come from the missing manager.
    sounds.played.clear();
    for (int frame = 0; frame < 64; ++frame)
        gem->UpdatePhysics(kDt);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(MemoGemTest, DragsAreClampedToTheBoundaryAndAReleaseThrowsWithThePointersSpeedUnlessSwitchedOff) {
    struct SClamp {
        vec2 in;
        vec2 out;
    };
    // Besides points outside, two cases lie just inside: 895.95 and 128.05 are pulled onto the
    // edge, while 895.8, which is 0.2 away from it, is left alone.
    for (const SClamp& c : {SClamp{{1000.0f, 300.0f}, {896.0f, 300.0f}}, SClamp{{895.95f, 300.0f}, {896.0f, 300.0f}},
                            SClamp{{895.8f, 300.0f}, {895.8f, 300.0f}}, SClamp{{0.0f, 0.0f}, {128.0f, 128.0f}},
                            SClamp{{500.0f, 128.05f}, {500.0f, 128.0f}}, SClamp{{500.0f, 700.0f}, {500.0f, 640.0f}}}) {
        SCOPED_TRACE(c.in.x + c.in.y);
        const vec2 got = gem->ClampToBoundary(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-3f);
        EXPECT_NEAR(got.y, c.out.y, 1e-3f);
    }
    for (bool addSpeed : {true, false}) {
        SCOPED_TRACE(addSpeed);
        gem->SetAddMouseSpeed(addSpeed);
        SDragGestureEventInfo info;
        info.position = {400.0f, 300.0f};
        gem->SetPositionAbsolute(info.position);
        gem->DragStart(info);
        EXPECT_TRUE(gem->IsHeld());
        EXPECT_TRUE(gem->GetUseSimplePhysics());
        // Moving 10 units in each frame of 1/64 s makes 640 per second. Update has to follow each
        // DragUpdate, since the pointer's speed is measured from frame to frame.
        for (int i = 1; i <= 4; ++i) {
            info.position = {400.0f + 10.0f * static_cast<float>(i), 300.0f};
            gem->DragUpdate(info);
            gem->Update(kDt);
        }
        EXPECT_EQ(gem->GetPositionAbsolute().y, 300.0f) << "no gravity while held";
        // A jump outside and back without an Update in between: the clamping is tested, but the
        // position at the next measurement would be 440 again, so the jump does not enter the
        // throw speed.
        info.position = {1200.0f, 300.0f};
        gem->DragUpdate(info);
        EXPECT_EQ(info.position.x, 896.0f) << "written back";
        EXPECT_EQ(gem->GetPositionAbsolute().x, 896.0f);
        info.position = {440.0f, 300.0f};
        gem->DragUpdate(info);
        // No drop target was set, so this release counts as a throw and leaves the gem free.
        gem->DragEnd(info);
        EXPECT_FALSE(gem->IsHeld());
        EXPECT_TRUE(gem->IsFree());
        if (addSpeed) {
            // Each frame's 640 per second averaged into the last: 320, 480, 560, 600.
            EXPECT_NEAR(gem->GetVelocity().x, 600.0f, 1e-2f);
        } else {
            EXPECT_EQ(gem->GetVelocity().x, 0.0f);
            EXPECT_EQ(gem->GetVelocity().y, 0.0f);
            // With the pointer's speed switched off the gem starts from rest, so one step of
            // gravity moves it only in y.
            gem->Update(kDt);
            EXPECT_EQ(gem->GetPositionAbsolute().x, 440.0f) << "straight down";
            EXPECT_GT(gem->GetPositionAbsolute().y, 300.0f);
        }
    }
}

TEST_F(MemoGemTest, AFlatOrMirroredBoundaryGivesWayToTheFixedQuad) {
    // The frame spans 200 to 600 across and 150 to 450 down, well inside the fixed quad, so the
    // corners tell which of the two is in use.
    const auto frame = Make<CWidget>("Frame");
    frame->SetPosition({200.0f, 150.0f});
    frame->SetWidth(400.0f);
    frame->SetHeight(300.0f);
    gem->SetBoundary(frame);
    auto quad = gem->GetBoundaryQuad();
    EXPECT_NEAR(quad[0].x, 200.0f, 1e-3f);
    EXPECT_NEAR(quad[0].y, 150.0f, 1e-3f);
    EXPECT_NEAR(quad[2].x, 600.0f, 1e-3f) << "the third corner is the bottom right";
    EXPECT_NEAR(quad[2].y, 450.0f, 1e-3f);
    EXPECT_NEAR(quad[3].x, 200.0f, 1e-3f);
    EXPECT_NEAR(quad[3].y, 450.0f, 1e-3f);
    // Checks that the fixed quad is returned and that a gem thrown at 3000 stays in it. The right
    // edge is 384 away at about 47 a step, so the gem bounces in the ninth step and the 64 steps
    // include real hits.
    const auto flat = [&](const char* what) {
        SCOPED_TRACE(what);
        quad = gem->GetBoundaryQuad();
        EXPECT_EQ(quad[0].x, 128.0f);
        EXPECT_EQ(quad[0].y, 128.0f);
        EXPECT_EQ(quad[2].x, 896.0f);
        EXPECT_EQ(quad[2].y, 640.0f);
        gem->SetPositionAbsolute({512.0f, 400.0f});
        gem->SetVelocity({3000.0f, 0.0f});
        for (int i = 0; i < 64; ++i) {
            gem->UpdatePhysics(kDt);
            ASSERT_GE(gem->GetPositionAbsolute().x, 128.0f);
            ASSERT_LE(gem->GetPositionAbsolute().x, 896.0f);
            ASSERT_LE(gem->GetPositionAbsolute().y, 640.0f);
        }
    };
    frame->SetHeight(0.0f);
    flat("no height");
    // The height is restored first, so that the negative scale alone is the reason for the
    // fallback.
    frame->SetHeight(300.0f);
    frame->SetScale({-1.0f, 1.0f});
    flat("mirrored");
}

// --- The gem in its gate ---

TEST_F(MemoGateTest, CreateGemsMakesTheSmallerOfSlotsAndNumOfGemsAndTheTexturesTakeTurns) {
    struct SCase {
        const char* number;
        std::size_t gems;
    };
    // -1 stands for no limit and gives one gem for each slot, 5 is cut down to the three slots,
    // and 0 deals nothing.
    for (const SCase& c : {SCase{"5", 3}, SCase{"-1", 3}, SCase{"0", 0}, SCase{"2", 2}}) {
        SCOPED_TRACE(c.number);
        Set(gate, "Num Of Gems", c.number);
        // Leaving the gate and stopping its animations empties it, so each Deal starts from no
        // gems; a gate that is still filled would mix the cases.
        gate->Deactivate();
        gate->StopAnimations();
        ASSERT_TRUE(gate->GetGems().empty());
        Deal();
        const auto gems = gate->GetGems();
        ASSERT_EQ(gems.size(), c.gems);
        EXPECT_EQ(gate->GetSlotCount(), 3u) << "listed afresh, never twice";
        std::set<CHierarchyObject*> sources;
        for (const auto& gem : gems) {
            EXPECT_EQ(gem->GetParent(), root);
            // The width is twice the "Gem Radius" of 20. A dealt gem also takes no input and has
            // no physics until the gate's "release".
            EXPECT_EQ(gem->GetWidth(), 40.0f);
            EXPECT_TRUE(gem->IsNoInput());
            EXPECT_FALSE(gem->GetUseSimplePhysics());
            EXPECT_TRUE(gate->IsGateSlot(gem->GetSource()));
            const auto source = DynamicCast<CHierarchyObject2D>(gem->GetSource());
            EXPECT_EQ(gem->GetPositionAbsolute().x, source->GetPositionAbsolute().x);
            sources.insert(source.get());
        }
        EXPECT_EQ(sources.size(), gems.size()) << "one gem a slot";
        if (gems.size() == 3)
            EXPECT_EQ(gems[0]->GetTextureName(), gems[2]->GetTextureName());
        if (gems.size() >= 2)
            EXPECT_NE(gems[0]->GetTextureName(), gems[1]->GetTextureName());
        EXPECT_EQ(Count("GemsReady"), 1) << "even without gems";
        // Emptied for each case, otherwise the count of "GemsReady" would grow from one case to
        // the next.
        TakeLog();
    }
    EXPECT_FALSE(gate->IsGateSlot(gate));
    EXPECT_FALSE(gate->IsGateSlot(nullptr));
}

TEST_F(MemoGateTest, ReleasePushesEachGemByTwoDrawsTheSecondToX) {
    Set(gate, "Num Of Gems", "-1");
    Deal();
    const auto gems = gate->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    // The draws are taken by hand first and the generator is then seeded again, so the release has
    // to use the very same six numbers. A further draw anywhere in the release would shift them
    // and break the comparison.
    EngineSeedRand(5);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(EngineRand() % 200 - 100);
    EngineSeedRand(5);
    gate->ReceiveCustomValue("release");
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Gem 0 takes draw 0 for y and draw 1 for x, gem 1 takes draws 2 and 3, and so on.
        // Swapping the order would change the play of a given seed.
        EXPECT_EQ(gems[i]->GetVelocity().x, static_cast<float>(draws[2 * i + 1]));
        EXPECT_EQ(gems[i]->GetVelocity().y, static_cast<float>(draws[2 * i]));
        EXPECT_GE(gems[i]->GetVelocity().x, -100.0f);
        EXPECT_LE(gems[i]->GetVelocity().x, 99.0f);
        EXPECT_FALSE(gems[i]->IsNoInput());
        EXPECT_TRUE(gems[i]->GetUseSimplePhysics());
    }
    // A push can point upwards, so the result depends on the draw: at a gravity of 2000 four
    // frames bring a gem below its start as long as the upward push is under 78.125.
    const float y = gems[0]->GetPositionAbsolute().y;
    RunFrames(4);
    EXPECT_GT(gems[0]->GetPositionAbsolute().y, y) << "falling";
}

TEST_F(MemoGateTest, DropsIntoSlotsAndTheCheckWithOneWrongGem) {
    Set(gate, "Num Of Gems", "-1");
    Deal();
    gate->ReceiveCustomValue("release");
    RunFrames(10);
    const auto gems = gate->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    // Sets the baseline, so that effects made up to here do not count below.
    Copies("Good");
    // Gem 0 into gem 1's slot: not home, no effect.
    DragInto(gems[0], gems[1]->GetSource());
    EXPECT_FALSE(gems[0]->IsHome());
    // A gem in a foreign slot is seated, hence not free, but it is not home either; the two states
    // are separate.
    EXPECT_FALSE(gems[0]->IsFree());
    // Gem and slot are both children of the root, so their local positions can be compared
    // directly.
    EXPECT_EQ(gems[0]->GetPosition().x, DynamicCast<CWidget>(gems[1]->GetSource())->GetPosition().x);
    EXPECT_EQ(Copies("Good"), 0);
    // Gem 1 home: a good effect at it, the others not home yet.
    DragInto(gems[1], gems[1]->GetSource());
    EXPECT_TRUE(gems[1]->IsHome());
    EXPECT_EQ(Copies("Good"), 1);
    // A cancelled drag throws without an insert test.
    SDragGestureEventInfo info;
    info.position = gems[2]->GetPositionAbsolute();
    gems[2]->DragStart(info);
    // The gem's own slot is offered on purpose: a normal end would bring it home here, so staying
    // free shows that the cancel ignores the target.
    info.dropTarget = gems[2]->GetSource();
    gems[2]->DragCancel(info);
    EXPECT_TRUE(gems[2]->IsFree());
    EXPECT_FALSE(gems[2]->IsHome());
    DragInto(gems[2], gems[2]->GetSource());
    // A drop not on a slot throws.
    DragInto(gems[0], gems[1]);
    EXPECT_TRUE(gems[0]->IsFree());
    // Both baselines are taken again, because gem 2 coming home has just made a good effect that
    // does not belong to the check.
    Copies("Bad");
    Copies("Good");
    gate->ReceiveCustomValue("check");
    // Gem 0 is free and counts as wrong, gems 1 and 2 are home: one bad effect and two good ones.
    EXPECT_EQ(Copies("Bad"), 1);
    EXPECT_EQ(Copies("Good"), 2);
    EXPECT_TRUE(gate->GetCommands().empty()) << "the game goes on";
    EXPECT_FALSE(gate->IsFinished());
}

TEST_F(MemoGateTest, AllGemsHomeQueueTheClosingAndTheFinishComesAfterTheHideDelay) {
    Set(gate, "Num Of Gems", "-1");
    Deal();
    gate->ReceiveCustomValue("release");
    const auto gems = gate->GetGems();
    for (const auto& gem : gems)
        DragInto(gem, gem->GetSource());
    const auto& commands = gate->GetCommands();
    // The last gem coming home queues the closing by itself; no "check" is sent.
    ASSERT_EQ(commands.size(), 4u);
    const char* const names[] = {"goodeffect", "disappeareffect", "hide", "FinishGame"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(commands[i].name, names[i]);
    EXPECT_EQ(commands[2].delay, 0.5f);
    // Dropped while the queue is busy.
    for (const char* value : {"release", "check", "reset"})
        gate->ReceiveCustomValue(value);
    // The direct call is refused like the script values, so the running closing is neither
    // restarted nor extended.
    gate->Reset();
    EXPECT_EQ(gate->GetCommands().size(), 4u);
    Copies("Good");
    RunFrames(1);
    EXPECT_EQ(Copies("Good"), 3) << "one at every gem";
    // The two effect commands ran in the first frame; "hide" with its delay and "FinishGame"
    // behind it are left.
    EXPECT_EQ(gate->GetCommands().size(), 2u);
    // Starts at one because the frame above belongs to the closing too. The limit of 100 ends the
    // loop if the gate never finishes.
    int frames = 1;
    while (!gate->IsFinished() && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    // The first frame's time already counts against the hide's half second: 32 frames of
    // 1/64 s in all, "FinishGame" right behind the hide.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(Count("OnFinished"), 1);
    for (const auto& gem : gems)
        EXPECT_TRUE(gem->IsNoInput());
}

TEST_F(MemoGateTest, TheQueueCarriesLeftOverTimeAndRunsZeroDelaysInTheSameFrame) {
    Deal();
    // Removes the "GemsReady" of the dealing, so only the queued commands count below.
    TakeLog();
    // Each delay counts from the command before it. After 0.375 the first has 0.125 left. The next
    // 0.25 pays that and runs the zero delay too, and its remaining 0.125 brings the third from
    // 0.25 to 0.125. The last 0.25 pays for both remaining commands exactly.
    gate->QueueCommand("OnGemsReady", 0.5f);
    gate->QueueCommand("OnGemsReady", 0.0f);
    gate->QueueCommand("OnGemsReady", 0.25f);
    gate->QueueCommand("OnGemsReady", 0.125f);
    gate->ProcessCommands(0.375f);
    EXPECT_EQ(Count("GemsReady"), 0);
    EXPECT_EQ(gate->GetCommands().front().delay, 0.125f);
    gate->ProcessCommands(0.25f);
    EXPECT_EQ(Count("GemsReady"), 2);
    ASSERT_EQ(gate->GetCommands().size(), 2u);
    EXPECT_EQ(gate->GetCommands().front().delay, 0.125f) << "0.125 left over went to the next";
    gate->ProcessCommands(0.25f);
    EXPECT_EQ(Count("GemsReady"), 4);
    EXPECT_TRUE(gate->GetCommands().empty());
    // An unknown name is taken off the queue like any other, so it cannot block the commands
    // behind it.
    gate->QueueCommand("no such command", 0.0f);
    gate->ProcessCommands(0.0f);
    EXPECT_TRUE(gate->GetCommands().empty());
}

TEST_F(MemoGateTest, ResetDealsAnewAfterTheHideDelayAndSolvePutsEveryGemOnItsSource) {
    Set(gate, "Num Of Gems", "-1");
    Set(gate, "Appear Effect Time", "0");
    Deal();
    TakeLog();
    gate->ReceiveCustomValue("release");
    RunFrames(20);
    const auto gems = gate->GetGems();
    gate->ReceiveCustomValue("reset");
    ASSERT_EQ(gate->GetCommands().size(), 8u);
    Copies("Bad");
    RunFrames(1);
    EXPECT_EQ(Copies("Bad"), 3);
    EXPECT_TRUE(gate->GetCommands().empty()) << "zero delays: all in one frame";
    EXPECT_EQ(Count("GemsReady"), 1);
    // The list was taken before the reset: the same gem objects are dealt again, and only their
    // sources may change, which is why the source is asked for anew.
    for (const auto& gem : gems) {
        EXPECT_TRUE(gem->IsVisible());
        EXPECT_TRUE(gem->IsNoInput());
        const auto source = DynamicCast<CHierarchyObject2D>(gem->GetSource());
        EXPECT_EQ(gem->GetPositionAbsolute().y, source->GetPositionAbsolute().y) << "on its new slot";
    }
    gate->ReceiveCustomValue("release");
    RunFrames(20);
    gate->Solve();
    // Checked before any frame runs: Solve seats the gems during the call, and only the finish
    // needs a frame.
    for (const auto& gem : gems) {
        const auto source = DynamicCast<CHierarchyObject2D>(gem->GetSource());
        EXPECT_EQ(gem->GetPositionAbsolute().x, source->GetPositionAbsolute().x);
        EXPECT_EQ(gem->GetPositionAbsolute().y, source->GetPositionAbsolute().y);
    }
    RunFrames(1);
    EXPECT_TRUE(gate->IsFinished());
    EXPECT_EQ(gate->GetGems().size(), 3u) << "kept without Clear Gems On End";
}

TEST_F(MemoGateTest, FinishAnimationsClearsTheGemsAndTheNextBuildMakesOneGemASlot) {
    Set(gate, "Num Of Gems", "-1");
    Deal();
    float busy = 0.0f;
    EXPECT_TRUE(gate->IsAnimating(busy));
    // The time is written to the argument: an open gate reports 1000 and a cleared one reports
    // that it is not animating.
    EXPECT_EQ(busy, 1000.0f);
    const auto first = gate->GetGems();
    ASSERT_EQ(first.size(), 3u);
    // Puts commands in the queue so that the stop has something to drop. The log is emptied after
    // it, so the one "InCodeReset" below comes from the stop.
    gate->ReceiveCustomValue("reset");
    TakeLog();
    gate->StopAnimations();
    EXPECT_TRUE(gate->GetGems().empty());
    EXPECT_TRUE(gate->GetCommands().empty());
    EXPECT_EQ(Count("InCodeReset"), 1);
    // The local list keeps the objects alive, so their missing parent can still be read.
    for (const auto& gem : first)
        EXPECT_FALSE(gem->GetParent()) << "deleted from the hierarchy";
    busy = 0.0f;
    EXPECT_FALSE(gate->IsAnimating(busy));
    gate->BuildBoard();
    EXPECT_EQ(gate->GetGems().size(), 3u);
    EXPECT_EQ(gate->GetSlotCount(), 3u);
    // The slots are children of the root as well, so only gems are counted. Six here would mean
    // that the old ones had stayed.
    std::size_t gemsUnderRoot = 0;
    for (CHierarchyObject* child : root->GetChildren())
        gemsUnderRoot += DynamicCast<CMemoGem>(child->GetSelf()) ? 1 : 0;
    EXPECT_EQ(gemsUnderRoot, 3u);
}

TEST_F(MemoGateTest, TheFirstHitAfterALaunchPlaysTheHitParticleOnce) {
    core.soundManager = std::make_shared<CSoundManager>();
    Set(gate, "Num Of Gems", "1");
    Deal();
    const auto gem = gate->GetGems().at(0);
    gem->SetHitSound("hit.wav");
    gem->SetSpeedHitMultiplier(1.0f);
    gem->SetGravity({0.0f, 0.0f});
    Copies("Hit");
    gate->ReceiveCustomValue("release");
    // Has to follow the release, which sets a random velocity of its own.
    gem->SetVelocity({4000.0f, 0.0f});
    RunFrames(128);
    EXPECT_GE(std::count(sounds.played.begin(), sounds.played.end(), "hit.wav"), 3);
    EXPECT_EQ(Copies("Hit"), 1);
    // The launch arms the particle again. The first 128 frames gave one copy in spite of three or
    // more sounds, and the next 128 add just one more.
    gem->Launch(slots[0]);
    gem->SetUseSimplePhysics(true);
    RunFrames(128);
    EXPECT_EQ(Copies("Hit"), 1) << "once more after the launch";
}

TEST_F(MemoGateTest, AReferenceGemIsCopiedAndClearGemsOnEndDeletesThem) {
    const auto reference = Make<CMemoGem>("Reference");
    // An unusual value serves as a mark: gems that carry it were copied from the reference.
    reference->SetHitSound("ref.wav");
    Refer(gate, "Reference Gem", reference);
    Set(gate, "Num Of Gems", "-1");
    Set(gate, "Clear Gems On End", "1");
    Deal();
    const auto gems = gate->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    for (const auto& gem : gems) {
        EXPECT_NE(gem, reference);
        EXPECT_EQ(gem->FindProperty("Hit Sound", "")->GetText(), "ref.wav");
    }
    gate->Solve();
    // 40 frames are 0.625 s, longer than the half second of the hide delay, so the closing has run
    // to its end.
    RunFrames(40);
    EXPECT_TRUE(gate->IsFinished());
    EXPECT_TRUE(gate->GetGems().empty());
    for (const auto& gem : gems)
        EXPECT_FALSE(gem->GetParent());
}

} // namespace
} // namespace Velto::Test
