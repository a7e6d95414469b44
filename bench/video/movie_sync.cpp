// Two costs of keeping pictures in step with sound. Per frame: a playing CMoviePanel2 whose
// soundtrack clock drives a track scenario of 50 tracks x 200 float keys, against the
// scenario's own seek and track update called directly at the same times (the panel's
// overhead on top of the work it must do). And loading a 300-entry lip timeline from its
// ".liptext" XML against its ".lipbtex" binary. Each run prints its ratio.
#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/key.h"
#include "scene/scenario.h"
#include "scene/scene_classes.h"
#include "scene/track.h"
#include "scripting/scripting_classes.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"
#include "support/sound_doubles.h"
#include "widgets/lip_data.h"
#include "widgets/movie_panel2.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Each scenario holds 50 x 200 = 10,000 keys, and World builds two of them, so setup creates far
// more objects than one timed frame touches.
constexpr int kTracks = 50;
constexpr int kKeys = 200;
constexpr float kFrame = 0.016f;

// The object the tracks animate. It has one reflected float, so a track's write costs little
// beyond the property machinery itself.
class CSyncBenchTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        // The tracks reach alpha through this registered name, so it must stay equal to the one
        // MakeScenario gives SetTargetProperty.
        info->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CSyncBenchTarget, alpha)));
        return true;
    }
    float alpha = 0.0f;
};

// Sound scripts from memory instead of game files.
class MemorySoundManager final : public CSoundManager {
public:
    // The name does not choose the content: whatever soundtrack is asked for, the same one-sample
    // script is parsed. The name is only handed on to the loader.
    std::shared_ptr<CSoundInstance> LoadSoundScript(const std::string& name, bool flag, bool) override {
        static constexpr char kScript[] = "<CSoundInstance><CSample><F FileName=\"st.ogg\"/></CSample></CSoundInstance>";
        // sizeof counts the literal's closing zero byte; the minus one keeps it out of the XML.
        return LoadSoundFromStream(std::make_shared<CMemoryStreamReader>(kScript, sizeof(kScript) - 1), flag, name);
    }
};

} // namespace

VELTO_RTTI_CLASS(CSyncBenchTarget, CHierarchyObject, "CSyncBenchTarget", 0);

namespace {

// A hierarchy with two equal track scenarios (key k of every track at k / 10 s, 20 s long), one
// driven by a movie panel whose soundtrack voice is a recording sound the benchmark moves.
struct World {
    // Declared first and so destroyed last: the engine core is registered by address, and the
    // other members are released while it still exists.
    Test::NullEngineCore core;
    std::shared_ptr<Test::LoggingImageRenderer> renderer = std::make_shared<Test::LoggingImageRenderer>();
    std::shared_ptr<Test::RecordingSoundDevice> device = std::make_shared<Test::RecordingSoundDevice>();
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CScenario> direct;
    std::shared_ptr<CMoviePanel2> panel;
    // Borrowed from the panel's sound, not owned. It stays null when no soundtrack started or its
    // first voice is of another type, so callers check it before use.
    Test::RecordingSoundLow* voice = nullptr;

    // Order matters here: the core, renderer and managers are in place before objects are made,
    // and the classes are registered before InitAllTypes, since NewObject looks them up by name.
    World() {
        SetEngineCore(&core);
        SetGfxRenderer(renderer);
        renderer->logging = false;
        // The key must match the name passed to SetTexture below, and the 320 x 240 matches the
        // panel's size.
        renderer->textures["clip.webm"] = {320.0f, 240.0f, 100000, 0.04f};
        core.audio = device;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        core.soundManager = std::make_shared<MemorySoundManager>();
        core.musicManager = std::make_shared<CMusicManager>();
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        // The result is dropped; the call is there to touch this benchmark's own class before
        // InitAllTypes, as none of the four registration calls above names it.
        CSyncBenchTarget::StaticClassInfo();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
        scenario = MakeScenario("Scenario");
        direct = MakeScenario("Direct");
        panel = std::static_pointer_cast<CMoviePanel2>(hierarchy->NewObject("Movie", "CMoviePanel2", nullptr));
        panel->SetWidth(320.0f);
        panel->SetHeight(240.0f);
        panel->FindProperty("Soundtrack", "")->SetString("Soundtrack.snd");
        const auto field = panel->GetClassTypeInfo()->FindField("Fire Track Scenario");
        reference_ptr<CScenario> reference(scenario);
        // The field is set through reflection, which takes the address of a value of the field's
        // own type, hence the local reference_ptr.
        field->SetValue(panel.get(), &reference, 0);
        panel->SetTexture("clip.webm");
        // Play follows the soundtrack, scenario and texture settings, and the sound is asked for
        // only afterwards.
        panel->Play();
        if (const std::shared_ptr<CSoundInstance> sound = panel->GetSoundtrackSound()) {
            std::vector<std::shared_ptr<ISoundLow>> voices;
            sound->CollectSounds(voices);
            voice = voices.empty() ? nullptr : dynamic_cast<Test::RecordingSoundLow*>(voices.front().get());
        }
    }
    // Both scenarios get identical keys but separate targets, named from the scenario's name plus
    // the track index, so running one never changes the values the other writes.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name) {
        auto made = std::static_pointer_cast<CScenario>(hierarchy->NewObject(name, "CScenario", nullptr));
        for (int index = 0; index < kTracks; ++index) {
            const auto target = hierarchy->NewObject(name + std::to_string(index), "CSyncBenchTarget", nullptr);
            auto track = std::static_pointer_cast<CTrack>(hierarchy->NewObject("Track", "CTrack", made));
            track->SetTargetObject(target);
            track->SetTargetProperty("Alpha", "");
            for (int key = 0; key < kKeys; ++key) {
                auto added = std::static_pointer_cast<CKey>(hierarchy->NewObject("Key", "CKeyFloat", track));
                added->SetTimeOffset(static_cast<float>(key) / 10.0f);
                // Values lie in 0 to 99, and neighbouring keys always differ, by 37 up or 63 down.
                // Key 3 of track 5 gets (111 + 5) % 100 = 16.
                added->FindProperty("Position", "")->SetFloat(static_cast<float>((key * 37 + index) % 100));
            }
        }
        // Runs after the last key is added, so that the duration covers them all.
        made->ComputeDuration();
        return made;
    }
    // The shared pointers go before the hierarchy is cleared, and the global renderer and core are
    // unset last, while the members they refer to are still alive.
    ~World() {
        panel.reset();
        scenario.reset();
        direct.reset();
        hierarchy->Clear();
        SetGfxRenderer(nullptr);
        SetEngineCore(nullptr);
    }
};

// Each iteration times the panel's update and then the direct calls with its own clock, and the
// counters come from those two sums.
void BM_MoviePanelDrivingTrackScenario(benchmark::State& state) {
    World world;
    if (!world.voice) {
        state.SkipWithError("the soundtrack did not start");
        return;
    }
    world.voice->playing = true;
    // Far longer than the 19 s the clock reaches, so the voice never arrives at its end.
    world.voice->duration = 1000.0f;
    double ours = 0.0;
    double theirs = 0.0;
    float t = 0.0f;
    for (auto _ : state) {
        t += kFrame;
        // Wraps after roughly 1,187 frames (1,187 x 0.016 = 18.99 s), before the last key at 19.9
        // s. Both sides meet the backward jump in the same iteration.
        if (t > 19.0f)
            t = kFrame;
        world.voice->position = t;
        const auto start = std::chrono::steady_clock::now();
        world.panel->Update(kFrame);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Keeps the direct run out of the time the library reports; the panel's own span has
        // already been closed, so the pause is not counted in it either.
        state.PauseTiming();
        const auto referenceStart = std::chrono::steady_clock::now();
        world.direct->Seek(t);
        world.direct->ApplyTracksAt(t);
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - referenceStart).count();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = ours * 1e6 / iterations;
    state.counters["direct_us_per_frame"] = theirs * 1e6 / iterations;
    // 1.0 would mean the panel adds nothing; 1.25 would mean a quarter on top of the direct work.
    state.counters["panel_over_direct"] = ours / theirs;
}

// Builds one timeline in both forms before the loop, so only reading is timed.
void BM_LipTimelineTextAgainstBinary(benchmark::State& state) {
    LipTimeline timeline;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<lipsync>\n";
    const char* names[] = {"AI", "E", "O", "U", "M", "F", "Th", "L", "W", "etc"};
    for (int i = 0; i < 299; ++i) {
        // The entries touch: entry 2 runs from 80 to 120 ms and entry 3 starts at 120, so there is
        // no silence between them to add further entries.
        xml += "  <phn msStart=\"" + std::to_string(i * 40) + "\" msSEnd=\"" + std::to_string(i * 40 + 40) + "\">" +
               names[i % 10] + "</phn>\n";
        timeline[i * 40] = MouthCodeOf(names[i % 10]);
    }
    xml += "</lipsync>\n";
    // The 300th entry closes the mouth at 299 x 40 = 11,960 ms, exactly where the last phoneme
    // ends in the XML.
    timeline[299 * 40] = kClosedMouth;
    const std::vector<std::uint8_t> text(xml.begin(), xml.end());
    CMemoryStreamWriter writer;
    WriteLipTimelineBinary(timeline, writer);
    const std::vector<std::uint8_t> binary = writer.GetBytes();
    double fromText = 0.0;
    double fromBinary = 0.0;
    for (auto _ : state) {
        LipTimeline read;
        // Constructing the stream is inside the timed span for both forms, so the comparison stays
        // even.
        const auto start = std::chrono::steady_clock::now();
        CMemoryStreamReader textStream(text);
        ReadLipTimelineText(textStream, read);
        fromText += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(read.size());
        // 299 phonemes plus the closing entry. A parse that dropped some would look fast, so it
        // stops the benchmark instead of giving a ratio.
        if (read.size() != 300) {
            state.SkipWithError("the text form read wrong");
            return;
        }
        const auto binaryStart = std::chrono::steady_clock::now();
        CMemoryStreamReader binaryStream(binary);
        ReadLipTimelineBinary(binaryStream, read);
        fromBinary += std::chrono::duration<double>(std::chrono::steady_clock::now() - binaryStart).count();
        benchmark::DoNotOptimize(read.size());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["liptext_us"] = fromText * 1e6 / iterations;
    state.counters["lipbtex_us"] = fromBinary * 1e6 / iterations;
    // Above 1 the binary form is the quicker one: 90 us against 30 us gives 3.
    state.counters["liptext_over_lipbtex"] = fromText / fromBinary;
}

BENCHMARK(BM_MoviePanelDrivingTrackScenario)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LipTimelineTextAgainstBinary)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
