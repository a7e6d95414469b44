// The particle effect object: its life cycle and events, its time scaling, its graphics
// emitters, its centred hit box and fixed pivot, its load and its self-deletion, on effect
// instances set up in the engine core's manager.
#include "core/random.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/validation_report.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// Joins text and object path into one string with a bar between them, so a single comparison
// checks both the message and the object it names. The number passed along is dropped.
class CollectingReport final : public IValidationReport {
public:
    void AddMessage(const std::string& text, const std::string& objectPath, std::int32_t) override {
        messages.push_back(text + " | " + objectPath);
    }
    std::vector<std::string> messages;
};

// A burst of particles that live 0.1 s: the effect expires after a few frames.
SEmitterData ShortBurst() {
    SEmitterData record;
    // At 200 particles per second for 0.05 s this asks for about 10 particles. The last ones are
    // born near 0.05 s and live 0.1 s, so the effect runs dry at roughly 0.15 s.
    record.duration = 0.05f;
    record.particleFrequency = 200.0f;
    record.lifeTime = {0.1f, 0.1f, 0.1f};
    return record;
}

// Endless, with random speeds and directions drawn from the engine's generator.
SEmitterData EndlessSpray() {
    SEmitterData record;
    // The negative duration means emission never ends by itself. A test using this record has to
    // stop the effect or delete it.
    record.duration = -1.0f;
    record.particleFrequency = 60.0f;
    record.lifeTime = {5.0f, 5.0f, 5.0f};
    // These draws come from the shared generator, so a test that compares particles between two
    // effects must seed it before each one plays.
    record.initialSpeed = {40.0f, 20.0f, 60.0f, true};
    record.initialDirection = {0.0f, -3.0f, 3.0f, true};
    return record;
}

class ParticleEffect2DTest : public GameKit {
protected:
    void SetUp() override {
        // The kit comes first because the lines below work on the core it provides.
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
        // Each test gets a new manager, so emitter records that a test edits in a shared instance
        // do not reach the next test.
        core.effectManager = CreateEffectManager();
        // The records are written straight into the instance the manager holds under this key.
        // Effect objects given the same file name later play from that same instance.
        Effect("fx/burst")->GetEmitters().push_back(ShortBurst());
        Effect("fx/spray")->GetEmitters() = {EndlessSpray(), EndlessSpray()};
    }
    // Runs in the reverse order of SetUp: the kit goes down while the renderer is still installed,
    // and only then is the installation released.
    void TearDown() override {
        GameKit::TearDown();
        installed_.reset();
    }
    std::shared_ptr<CEffectInstance2D> Effect(const std::string& key) { return core.effectManager->GetEffect(key, false); }
    // An effect object on the file, logging its three events.
    std::shared_ptr<CParticleEffect2D> MakeEffect(const std::string& file, const std::string& name = "Effect") {
        // The file is assigned through the reflected property, so these tests also cover the way
        // data reaches the object by name. The object gets no parent here.
        const auto effect = Make<CParticleEffect2D>(name);
        // Has to be an EXPECT, since a fatal ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(effect);
        EXPECT_TRUE(effect->FindProperty("Effect File", "")->SetString(file));
        for (const char* event : {"OnPlay", "OnStop", "OnLoop"})
            LogEvent(effect, event);
        return effect;
    }
    void SetFlag(const std::shared_ptr<CParticleEffect2D>& effect, const char* name, bool on) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with the flag unset.
        ASSERT_TRUE(effect->FindProperty(name, "")->SetBool(on)) << name;
    }
    // The order matches GetGfxEmitters, so index i here is emitter i there. An emitter of another
    // type becomes a null entry instead of being skipped, which keeps the indexes aligned.
    std::vector<std::shared_ptr<RecordingGfxObject>> Emitters(const std::shared_ptr<CParticleEffect2D>& effect) {
        std::vector<std::shared_ptr<RecordingGfxObject>> list;
        for (const auto& emitter : effect->GetGfxEmitters())
            list.push_back(std::dynamic_pointer_cast<RecordingGfxObject>(emitter));
        return list;
    }

    // Declared before installed_, so it is built first and destroyed last.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();

private:
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(ParticleEffect2DTest, EventTracesOfTheLifeCycle) {
    struct Case {
        const char* label;
        const char* file;
        // "Looped", "Auto Delete".
        bool looped;
        bool autoDelete;
        // The calls before the frames: p play, s stop, e stop emitters.
        const char* calls;
        int frames;
        // The whole log is compared, so an extra event, a missing one or a wrong order fails the
        // case.
        Log events;
        bool playingAfter;
    };
    // In the looped case the burst runs out twice within 20 frames: OnPlay once, OnLoop for each
    // restart, and no OnStop. In the "ps" case OnStop is logged by the call itself, and the 20
    // frames after it must add nothing.
    const Case cases[] = {
        {"play, then the burst runs out", "fx/burst", false, false, "p", 20, {"OnPlay", "OnStop"}, false},
        {"a stop fires OnStop at once", "fx/burst", false, false, "ps", 20, {"OnPlay", "OnStop"}, false},
        {"a second play while playing fires nothing", "fx/burst", false, false, "pp", 0, {"OnPlay"}, true},
        {"a stop while idle fires nothing", "fx/burst", false, false, "s", 20, {}, false},
        {"a looped burst loops instead of stopping", "fx/burst", true, false, "p", 20,
         {"OnPlay", "OnLoop", "OnLoop"}, true},
        {"a looped effect whose emitters stopped ends with OnStop", "fx/burst", true, false, "pe", 20,
         {"OnPlay", "OnStop"}, false},
        {"an endless effect stopped before its first particle ends at its first update", "fx/spray", true, false,
         "pe", 1, {"OnPlay", "OnStop"}, false},
        {"auto delete stops like any other", "fx/burst", false, true, "p", 20, {"OnPlay", "OnStop"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto effect = MakeEffect(c.file);
        SetFlag(effect, "Looped", c.looped);
        SetFlag(effect, "Auto Delete", c.autoDelete);
        // Drops whatever building the object and setting its flags may have logged, so the trace
        // holds only the calls and frames below.
        TakeLog();
        // Walks the script up to its terminating zero. Letters other than p and s count as e, so a
        // typing error would silently stop the emitters.
        for (const char* call = c.calls; *call != 0; ++call) {
            if (*call == 'p')
                effect->Play();
            else if (*call == 's')
                effect->Stop();
            else
                effect->StopEmitters();
        }
        RunFrames(c.frames);
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(effect->IsPlaying(), c.playingAfter);
        // The lookup must fail exactly when auto delete is on. The local pointer keeps the object
        // itself alive after it leaves the hierarchy, which is why IsPlaying can still be asked
        // above.
        EXPECT_EQ(hierarchy->FindObjectByGuid(effect->GetGuid()) == nullptr, c.autoDelete);
        // Out of the way of the next case's frames.
        hierarchy->DeleteObject(effect);
    }
}

TEST_F(ParticleEffect2DTest, AutoDeleteRemovesTheObjectRightAfterOnStop) {
    // Deleting itself inside its own update, inside the scene's update walk.
    const auto parent = Make<CHierarchyObject2D>("Scene part");
    // Built by hand because MakeEffect takes no parent and would log all three events. The pointer
    // is not const, since it is given up further down.
    auto effect = Make<CParticleEffect2D>("Spark", parent);
    effect->FindProperty("Effect File", "")->SetString("fx/burst");
    LogEvent(effect, "OnStop");
    effect->SetAutoDelete(true);
    effect->Play();
    // Once the strong pointer is reset, this weak one shows when the last owner lets go. A strong
    // reference kept anywhere else, such as in an event handler, would make the test fail.
    std::weak_ptr<CParticleEffect2D> watched = effect;
    // Read now because the object can no longer be asked for it once it is gone.
    const KYVE_GUID guid = effect->GetGuid();
    effect.reset();
    int frames = 0;
    // The limit of 40 frames turns an effect that never deletes itself into a failed check instead
    // of an endless loop.
    while (!watched.expired() && frames < 40) {
        RunFrames(1);
        ++frames;
        if (!watched.expired())
            EXPECT_EQ(watched.lock()->GetParent(), parent) << "still in place before OnStop";
    }
    EXPECT_TRUE(watched.expired()) << "the hierarchy let the object go";
    EXPECT_EQ(TakeLog(), Log{"OnStop"});
    EXPECT_EQ(parent->GetChildCount(), 0u);
    EXPECT_EQ(hierarchy->FindObjectByGuid(guid), nullptr);
    // Further frames show that the update walk carries on after a child has removed itself from
    // it.
    RunFrames(2);
}

TEST_F(ParticleEffect2DTest, AutostartOncePlaysOnTheFirstEntryOnly) {
    const struct {
        const char* label;
        bool once;
        // "once" expects a single OnPlay because the second entry must stay silent. "every entry"
        // ends on a second OnPlay, as nothing stops the effect after it.
        Log events;
    } cases[] = {
        {"once", true, {"OnPlay", "OnStop"}},
        {"every entry", false, {"OnPlay", "OnStop", "OnPlay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto effect = MakeEffect("fx/spray");
        SetFlag(effect, "Autostart", true);
        SetFlag(effect, "Autostart Once", c.once);
        TakeLog();
        effect->OnEnter();
        EXPECT_TRUE(effect->IsPlaying());
        // The first entry itself clears Autostart when "once" is set, and this is what keeps the
        // second entry from playing.
        EXPECT_EQ(effect->FindProperty("Autostart", "")->GetText() == "1", !c.once);
        // Needed before the second entry: a play on an effect that is already playing fires
        // nothing, so the two cases would otherwise log the same events.
        effect->Stop();
        effect->OnEnter();
        EXPECT_EQ(TakeLog(), c.events);
        hierarchy->DeleteObject(effect);
    }
}

TEST_F(ParticleEffect2DTest, FreshObjectsHaveTheirDefaults) {
    const auto effect = Make<CParticleEffect2D>("Fresh");
    EXPECT_EQ(effect->FindProperty("Autostart Once", "")->GetText(), "1");
    EXPECT_EQ(effect->GetTimeMultiplier(), 1.0f);
    EXPECT_EQ(effect->GetWidth(), 50.0f);
    EXPECT_EQ(effect->GetHeight(), 50.0f);
    EXPECT_FALSE(effect->GetInstance()) << "no file, no instance";
    // Without an instance a play still reports, and finishing all animations ends it.
    LogEvent(effect, "OnPlay");
    LogEvent(effect, "OnStop");
    effect->Play();
    EXPECT_TRUE(effect->IsAnimating());
    RunFrames(3);
    // With no emitters to run dry, updates cannot end the effect. It stays playing until it is
    // stopped from outside.
    EXPECT_TRUE(effect->IsPlaying()) << "updates do nothing without an instance";
    effect->StopAnimations();
    // The parentheses around the list are required, because the preprocessor would otherwise split
    // the macro arguments at the comma inside the braces.
    EXPECT_EQ(TakeLog(), (Log{"OnPlay", "OnStop"}));
    // An endless looped effect is neither waited for nor stopped.
    const auto endless = MakeEffect("fx/spray", "Endless");
    SetFlag(endless, "Looped", true);
    endless->Play();
    // Playing and animating differ here: code that waits for animations to finish would wait
    // forever on an endless looped effect, so it does not count as one.
    EXPECT_FALSE(endless->IsAnimating());
    endless->StopAnimations();
    EXPECT_TRUE(endless->IsPlaying());
}

TEST_F(ParticleEffect2DTest, NoTimeChangesNothingAndTheMultiplierScalesIt) {
    const auto effect = MakeEffect("fx/spray");
    EngineSeedRand(7);
    effect->Play();
    // Zero and negative steps must both be ignored. If -0.5 were applied, the effect's time would
    // run backwards from 0.
    for (const float dt : {0.0f, -0.5f}) {
        effect->Update(dt);
        EXPECT_EQ(effect->GetState().time, 0.0f) << dt;
        EXPECT_TRUE(effect->GetState().containers.at(0).render.empty()) << dt;
    }

    // Equal seeds: 0.1 s at half speed is 0.05 s at full speed, particle for particle.
    const auto half = MakeEffect("fx/spray", "Half");
    const auto full = MakeEffect("fx/spray", "Full");
    half->SetTimeMultiplier(0.5f);
    // The generator is shared, so one effect runs all its steps before the other is seeded and
    // started. Interleaving the two loops would mix their draws and the particles would no longer
    // match.
    EngineSeedRand(11);
    half->Play();
    for (int i = 0; i < 4; ++i)
        half->Update(0.1f);
    EngineSeedRand(11);
    full->Play();
    for (int i = 0; i < 4; ++i)
        full->Update(0.05f);
    EXPECT_FLOAT_EQ(half->GetState().time, 0.2f);
    EXPECT_FLOAT_EQ(full->GetState().time, 0.2f);
    const auto& a = half->GetState().containers.at(0).render;
    const auto& b = full->GetState().containers.at(0).render;
    // Fatal, because the loop below indexes b with the size of a. The check after it keeps two
    // empty lists from passing as equal.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
    }
}

TEST_F(ParticleEffect2DTest, GraphicsEmittersFollowTheEmitterRecords) {
    const auto effect = MakeEffect("fx/spray");
    // Entering the scene already creates one graphics emitter for each record, before anything
    // plays.
    effect->OnEnter();
    ASSERT_EQ(effect->GetGfxEmitters().size(), 2u);
    effect->Play();
    RunFrames(4);
    for (const auto& emitter : Emitters(effect)) {
        ASSERT_TRUE(emitter);
        EXPECT_EQ(emitter->group, CParticleEffect2D::kNormalGroup);
        EXPECT_FALSE(emitter->absolute);
    }
    EXPECT_EQ(Emitters(effect)[0]->particleCount, effect->GetState().containers[0].render.size());
    EXPECT_GT(Emitters(effect)[0]->particleCount, 0u);

    // An emitter added to the shared effect while it plays appears at the next update.
    SEmitterData added = EndlessSpray();
    added.worldSpace = true;
    added.texture = "spark.png";
    Effect("fx/spray")->GetEmitters().push_back(added);
    // The list was changed in place, so the revision is raised to mark the change. The playing
    // object then goes from 2 graphics emitters to 3 in the next frame.
    Effect("fx/spray")->IncrementRevision();
    RunFrames(1);
    ASSERT_EQ(effect->GetGfxEmitters().size(), 3u);
    EXPECT_EQ(Emitters(effect)[2]->imageName, "spark.png");
    EXPECT_TRUE(Emitters(effect)[2]->absolute) << "a world-space emitter draws in scene coordinates";

    // A stop empties them; "On Top" draws in the top group.
    effect->Stop();
    for (const auto& emitter : Emitters(effect))
        EXPECT_EQ(emitter->particleCount, 0u);
    SetFlag(effect, "On Top", true);
    // The new group is expected right after this call, with no frame in between.
    effect->Play();
    for (const auto& emitter : Emitters(effect))
        EXPECT_EQ(emitter->group, CParticleEffect2D::kOnTopGroup);
}

TEST_F(ParticleEffect2DTest, HitBoxIsCentredAndThePivotStaysAtTheOrigin) {
    const auto effect = MakeEffect("fx/spray");
    effect->SetPosition({100.0f, 100.0f});
    // The default size of 50 by 50 centred on (100, 100) spans 75 to 125 on both axes. (76, 124)
    // lies just inside, while x = 125 and y = 75 lie exactly on an edge and count as outside.
    const struct {
        vec2 point;
        bool inside;
    } points[] = {
        {{100.0f, 100.0f}, true}, {{76.0f, 124.0f}, true}, {{125.0f, 100.0f}, false},
        {{100.0f, 75.0f}, false}, {{130.0f, 130.0f}, false}, {{74.0f, 100.0f}, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.point.x) + "," + std::to_string(p.point.y));
        EXPECT_EQ(effect->ContainsPoint(p.point), p.inside);
        EXPECT_EQ(effect->HitTestCode(p.point), p.inside ? 10 : 12);
    }

    // The pivot cannot move, so the value written to it is added to the position instead: 100 + 10
    // = 110 and 100 - 4 = 96, while the pivot still reads zero.
    ASSERT_TRUE(effect->FindProperty("Pivot", "Transformation")->SetVec2({10.0f, -4.0f}));
    EXPECT_EQ(effect->GetPivot().x, 0.0f);
    EXPECT_EQ(effect->GetPivot().y, 0.0f);
    EXPECT_FLOAT_EQ(effect->GetPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(effect->GetPosition().y, 96.0f);
    EXPECT_FLOAT_EQ(effect->GetPositionAbsolute().x, 110.0f);
    ASSERT_TRUE(effect->FindProperty("Width", "")->SetFloat(80.0f));
    EXPECT_FLOAT_EQ(effect->GetPosition().x, 110.0f) << "a width change moves nothing";
}

TEST_F(ParticleEffect2DTest, ALoadedPlayingEffectResumesWithoutOnPlay) {
    const auto effect = MakeEffect("fx/spray");
    // Setting the property puts the object in the state of one saved while playing. The log is
    // emptied afterwards, so it covers only the load and the frames that follow.
    SetFlag(effect, "Playing", true);
    TakeLog();
    effect->OnLoaded();
    EXPECT_TRUE(effect->IsEmitting());
    RunFrames(3);
    EXPECT_FALSE(effect->GetState().containers.at(0).render.empty());
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ParticleEffect2DTest, ALoadOffTheMainThreadLooksTheEffectUpAtTheFirstEntry) {
    const auto effect = MakeEffect("fx/spray");
    SetFlag(effect, "Playing", true);
    TakeLog();
    // The manager is the main thread's alone: a background load leaves the look-up for later.
    std::thread loader([&] { effect->OnLoaded(); });
    // Joined before any check, so the reads below cannot race with the load, and the objects the
    // lambda captured by reference outlive the thread.
    loader.join();
    EXPECT_FALSE(effect->GetInstance());
    // The first entry on the main thread makes up for everything the load left out: it finds the
    // shared instance, resumes emission and creates both graphics emitters, without an OnPlay.
    effect->OnEnter();
    EXPECT_EQ(effect->GetInstance(), Effect("fx/spray"));
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_EQ(effect->GetGfxEmitters().size(), 2u);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ParticleEffect2DTest, ABlankEffectFileIsReportedWithThePath) {
    const struct {
        const char* file;
        bool reported;
    } cases[] = {{"", true}, {" \t\r\n", true}, {"fx/spray", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto effect = MakeEffect(c.file, "Blank");
        CollectingReport report;
        EXPECT_EQ(effect->Validate(report), !c.reported);
        EXPECT_EQ(report.messages, c.reported ? Log{"Empty particle effect | " + effect->GetFullPath()} : Log{});
    }
}

TEST_F(ParticleEffect2DTest, CollapseSteersTheParticlesToThePointThenStops) {
    const auto effect = MakeEffect("fx/spray");
    effect->SetPosition({200.0f, 100.0f});
    EngineSeedRand(3);
    effect->Play();
    RunFrames(10);
    // Fatal, because the average below divides by the number of particles.
    ASSERT_FALSE(effect->GetState().containers.at(0).render.empty());
    TakeLog();
    // Local emitters draw relative to the object: the point is (60, 40) from its origin.
    const auto distance = [&] {
        float sum = 0.0f;
        const auto& render = effect->GetState().containers.at(0).render;
        for (const SParticleRenderData& particle : render)
            sum += std::hypot(particle.x - 60.0f, particle.y - 40.0f);
        return sum / static_cast<float>(render.size());
    };
    // Taken before the collapse begins, as the later check compares with this average: it must
    // have dropped below a quarter of it.
    const float before = distance();
    effect->CollapseTo({260.0f, 140.0f}, 0.25f, 0.3f);
    // Emission ends with the call itself, while the effect goes on playing for the particles that
    // are left.
    EXPECT_FALSE(effect->IsEmitting());
    RunFrames(16);
    EXPECT_LT(distance(), before * 0.25f);
    EXPECT_TRUE(effect->IsPlaying());
    // They keep their own life times from the given age on, then the effect stops.
    for (int frame = 0; frame < 400 && effect->IsPlaying(); ++frame)
        RunFrames(1);
    EXPECT_EQ(TakeLog(), Log{"OnStop"});
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(ParticleEffect2DTest, TheServiceClonesAndDrivesEffects) {
    IParticleEffectService* service = GetParticleEffectService();
    ASSERT_NE(service, nullptr);
    const auto parent = Make<CHierarchyObject2D>("Holder");
    const auto effectTemplate = MakeEffect("fx/spray", "Template");
    const auto clone = DynamicCast<CParticleEffect2D>(service->CloneEffect(effectTemplate, parent));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetParent(), parent);
    EXPECT_EQ(clone->GetInstance(), effectTemplate->GetInstance()) << "one shared instance";
    // Without a parent to attach to, the service returns null instead of a loose copy.
    EXPECT_FALSE(service->CloneEffect(effectTemplate, nullptr));
    // A template of another class gives nothing, and leaves no stray copy behind.
    EXPECT_FALSE(service->CloneEffect(parent, parent));
    // Only the first clone may be a child here. The template was made without this parent, so a
    // second child would be a leftover of the failed clone.
    EXPECT_EQ(parent->GetChildCount(), 1u);
    service->StartEffect(clone);
    EXPECT_TRUE(service->IsEffectPlaying(clone));
    // Only emission is checked after this call. StopEffect below is what must end the playing
    // state.
    service->StopEmitters(clone);
    EXPECT_FALSE(clone->IsEmitting());
    service->StopEffect(clone);
    EXPECT_FALSE(service->IsEffectPlaying(clone));
    service->Play(clone);
    EXPECT_TRUE(clone->IsEmitting());

    std::vector<std::shared_ptr<CParticleEffect2D>> found;
    // The parent is a plain object, so the clone below it is the one result, although the search
    // starts at the parent.
    CollectParticleEffects(parent, found);
    EXPECT_EQ(found, std::vector<std::shared_ptr<CParticleEffect2D>>{clone});
}

} // namespace
} // namespace Velto::Test
