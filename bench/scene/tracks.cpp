// The per-frame update of 200 tracks of 50 float keys each, every track
// writing its own target's float property by name: once through the key
// children and once through the compact key store. The reference is a plain
// C++ loop doing the same interpolation (the same linear key search and blend)
// from flat arrays into 200 floats; each run prints its ratio to it.
#include "core/random.h"
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_record.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/scene_classes.h"
#include "scene/track.h"
#include "scene/track_data.h"
#include "scene/typed_keys.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Times one Scene::Frame against one PlainTracks::Frame per iteration, both fed from the same list
// of key tables. RunTracks makes the tables first, builds the scene from them and lets the
// reference read the same list in place, so the tables must outlive the reference. The compact
// flag decides where a track's keys end up: left as child objects, or packed into a block, deleted
// and read back. The engine core, the class registration and InitAllTypes have to come before
// objects are made by class name.
constexpr int kTracks = 200;
constexpr int kKeys = 50;
// Keys stand one second apart, so a clock stepping by 0.016 s spends 62 or 63 frames between two
// of them.
constexpr float kFrame = 0.016f;

// The object a track writes to. "Alpha" is also the name Scene passes to SetTargetProperty, so the
// two must change together.
class CBenchTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        info->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CBenchTarget, alpha)));
        return true;
    }
    float alpha = 0.0f;
};

} // namespace

VELTO_RTTI_CLASS(CBenchTarget, CHierarchyObject, "CBenchTarget", 0);

namespace {

// One track's keys as parallel arrays: times[i] belongs to values[i]. The times rise strictly,
// which the search and the division in PlainTracks::Frame rely on.
struct KeyTable {
    std::vector<float> times;
    std::vector<float> values;
};

// Key i of every track at i seconds; values from the seeded engine rand.
std::vector<KeyTable> MakeKeyTables() {
    // Seeding on every call gives both benchmarks the same values, so their ratios rest on equal
    // data.
    EngineSeedRand(42);
    std::vector<KeyTable> tables(kTracks);
    for (KeyTable& table : tables) {
        for (int key = 0; key < kKeys; ++key) {
            table.times.push_back(static_cast<float>(key));
            // A remainder of 437 becomes 43.7; magnitudes stay below 100.
            table.values.push_back(static_cast<float>(EngineRand() % 1000) / 10.0f);
        }
    }
    return tables;
}

// The tracks stand under a plain parent named as a scenario: the compact
// path gets its store the way a load does, from the store's block.
struct Scene {
    // Declared first and so destroyed last, after the tracks and the hierarchy.
    CKyve core{nullptr, false};
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CTrack>> tracks;

    Scene(const std::vector<KeyTable>& tables, bool compact) {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
        const auto scenario = hierarchy->NewObject("Scenario", "CHierarchyObject", nullptr);
        for (int index = 0; index < kTracks; ++index) {
            const auto target = hierarchy->NewObject("Target" + std::to_string(index), "CBenchTarget", nullptr);
            // The cast checks nothing at run time: the class name must be that of a CTrack, and
            // "CKeyFloat" below that of a CKey.
            auto track = std::static_pointer_cast<CTrack>(hierarchy->NewObject("Track", "CTrack", scenario));
            track->SetTargetObject(target);
            track->SetTargetProperty("Alpha", "");
            // Borrowed pointers, good only while the key objects live, so the store is made from
            // them before the delete loop.
            std::vector<CKey*> keys;
            for (int key = 0; key < kKeys; ++key) {
                auto made = std::static_pointer_cast<CKey>(hierarchy->NewObject("Key", "CKeyFloat", track));
                made->SetTimeOffset(tables[index].times[key]);
                made->FindProperty("Position", "")->SetFloat(tables[index].values[key]);
                keys.push_back(made.get());
            }
            if (compact) {
                CMemoryStreamWriter block;
                // The header is written before the size of the data is known; the size Save
                // returns is patched in afterwards.
                const std::uint32_t header = WriteBlockHeader(block, CTrack::kCompactKeysTag);
                PatchBlockSize(block, header, CTrackData::CreateFromKeys(kTrackDataFloat, keys)->Save(block));
                // The key children go before the block is read, so the track does not hold its
                // keys twice.
                for (CKey* key : keys)
                    hierarchy->DeleteObject(key->GetSelf());
                CMemoryStreamReader reader(block.GetBytes());
                CGuidReplacer replacer;
                track->ReadCustomBytes(reader, replacer);
            }
            track->Start(0, true);
            tracks.push_back(track);
        }
    }
    // The hierarchy is cleared while the core is still set; the global core pointer is reset
    // before the core member dies.
    ~Scene() {
        tracks.clear();
        hierarchy->Clear();
        SetEngineCore(nullptr);
    }
    // A track that has stopped is started again and still gets its update, so each frame makes 200
    // updates.
    void Frame() {
        for (const auto& track : tracks) {
            if (!track->IsPlaying())
                track->Start(0, true);
            track->Update(kFrame);
        }
    }
};

// The plain loop: the clock, the linear key search and the linear blend.
struct PlainTracks {
    // Held by reference, not copied.
    const std::vector<KeyTable>& tables;
    std::vector<float> clocks = std::vector<float>(kTracks, 0.0f);
    std::vector<float> out = std::vector<float>(kTracks, 0.0f);

    void Frame() {
        for (int track = 0; track < kTracks; ++track) {
            const KeyTable& table = tables[static_cast<std::size_t>(track)];
            float& clock = clocks[static_cast<std::size_t>(track)];
            clock += kFrame;
            // Wrapping at the last key's time, 49, keeps the clock below 49 for the search. The
            // overshoot is dropped, and a round takes about 3,063 frames.
            if (clock >= table.times.back())
                clock = 0.0f;
            // With the clock below the last time the loop always leaves by its break, so index is
            // at most 48 and index + 1 is a real key. A clock of 2.4 fails against 1 and 2, passes
            // at 3 and gives index 2.
            std::size_t index = kKeys - 1;
            for (std::size_t key = 1; key < kKeys; ++key) {
                if (clock < table.times[key]) {
                    index = key - 1;
                    break;
                }
            }
            const float t0 = table.times[index];
            const float t1 = table.times[index + 1];
            // A clock of 2.4 between keys at 2 and 3 gives 1 - 0.6 / 1 = 0.4; values of 10 and 20
            // then blend to 14.
            const float fraction = 1.0f - (t1 - clock) / (t1 - t0);
            out[static_cast<std::size_t>(track)] =
                table.values[index] + (table.values[index + 1] - table.values[index]) * fraction;
        }
    }
};

void RunTracks(benchmark::State& state, bool compact) {
    const std::vector<KeyTable> tables = MakeKeyTables();
    Scene scene(tables, compact);
    PlainTracks reference{tables};
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The pause keeps the reference out of the library's own time. The counters use separate
        // clock reads, so the cost of pausing enters neither sum.
        state.PauseTiming();
        const auto referenceStart = std::chrono::steady_clock::now();
        reference.Frame();
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - referenceStart).count();
        benchmark::DoNotOptimize(reference.out.data());
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = ours * 1e6 / iterations;
    state.counters["reference_us_per_frame"] = theirs * 1e6 / iterations;
    // A ratio of times: 3 means the tracks took three times as long as the loop.
    state.counters["ours_over_plain_loop"] = ours / theirs;
}

void BM_TracksThroughKeyChildren(benchmark::State& state) { RunTracks(state, false); }
void BM_TracksThroughCompactStore(benchmark::State& state) { RunTracks(state, true); }

BENCHMARK(BM_TracksThroughKeyChildren)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TracksThroughCompactStore)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
