// The cipher's scrolling strips: the frame of 10 strips of 5 pictures each, at rest and while
// fingers drag them (every frame a new layout, a new set of pictures at each symbol passed).
// The reference, in the same run, is a plain loop doing the same layout arithmetic over flat
// arrays without renderer calls; its places are checked against the strips' pictures. Prints
// the ratio, and per frame the allocations, the renderer's size look-ups and the pictures
// whose texture changed.
#include "hierarchy/gfx_hooks.h"
#include "minigames/locks/cipher_slide_field2.h"
#include "minigames/locks/locks_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "input/gesture_event_info.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// The strips and the reference both take their sizes from these constants, so a change reaches
// both sides of the comparison.
constexpr int kStrips = 10;
constexpr int kSymbols = 10;
constexpr int kBefore = 2;
// Two places before the middle one, the middle, and two after: Build derives the count after it as
// 5 - 1 - 2 = 2.
constexpr int kPlaces = 5;
constexpr float kCellWidth = 64.0f;
constexpr float kCell = 48.0f;
// A power of two, so the step is exact in a float.
constexpr float kDt = 1.0f / 64.0f;
// The fingers move a strip this far up every frame.
constexpr float kFingerStep = 3.0f;

struct SStrips {
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CCipherSlideField2>> strips;
};

// Makes the strips side by side, 80 apart, under one scene. Properties are set before OnLoaded and
// OnEnter are called by hand.
SStrips Build() {
    SStrips made;
    made.hierarchy = CreateHierarchy(false, false);
    const auto scene =
        DynamicCast<CBaseScene2D>(made.hierarchy->NewObject("Scene", "CBaseScene2D", made.hierarchy->GetRoot()));
    // Builds the list s0.png|s1.png and so on up to s9.png. The benchmark registers image sizes
    // under the same names.
    std::string textures;
    for (int i = 0; i < kSymbols; ++i)
        textures += (i != 0 ? "|s" : "s") + std::to_string(i) + ".png";
    for (int i = 0; i < kStrips; ++i) {
        const auto strip = DynamicCast<CCipherSlideField2>(
            made.hierarchy->NewObject("Strip " + std::to_string(i), "CCipherSlideField2", scene));
        strip->SetPosition({80.0f * static_cast<float>(i), 100.0f});
        strip->SetWidth(kCellWidth);
        strip->SetHeight(kCell * kPlaces);
        strip->FindProperty("Symbol Textures", "")->SetText(textures);
        strip->FindProperty("Visible Symbols Before", "")->SetText(std::to_string(kBefore));
        strip->FindProperty("Visible Symbols After", "")->SetText(std::to_string(kPlaces - 1 - kBefore));
        // Strip 3 starts at symbol 3, and the reference must begin with the matching offset of 3 *
        // 48 = 144.
        strip->FindProperty("Initial Position", "")->SetText(std::to_string(i % kSymbols));
        strip->OnLoaded();
        strip->OnEnter();
        made.strips.push_back(strip);
    }
    return made;
}

// The same arithmetic over flat arrays: offset, its symbol and fraction, each place's symbol
// and its y.
struct SFlatStrips {
    // One offset per strip; symbol and placeY hold five entries per strip, with place k of strip s
    // at s * kPlaces + k.
    std::vector<float> offset;
    std::vector<int> symbol;
    std::vector<float> placeY;
};

// Advances every strip by one finger step when dragged, then recomputes all places from the
// offset. Calling it with false repeats the layout without moving.
void ReferenceFrame(SFlatStrips& flat, bool dragged) {
    const float length = kSymbols * kCell;
    for (int s = 0; s < kStrips; ++s) {
        float& offset = flat.offset[static_cast<std::size_t>(s)];
        if (dragged)
            offset += kFingerStep;
        // Wraps the offset into one turn of the strip, 10 * 48 = 480. fmod keeps the sign of its
        // argument, hence the correction for negative values.
        offset = std::fmod(offset, length);
        if (offset < 0.0f)
            offset += length;
        // An offset of 99 gives 99 * 10 / 480 = 2.06, so index 2, and a fraction of 3 / 48 =
        // 0.0625. The origin is then 96 - 2.0625 * 48 = -3, and the places lie at -3, 45, 93, 141
        // and 189. The remainder guards against rounding up to 10.
        const int index = static_cast<int>(std::floor(offset * kSymbols / length)) % kSymbols;
        const float fraction = (offset - std::fmod(static_cast<float>(index) * length / kSymbols, length)) / kCell;
        const float origin = (kCell * kPlaces - kCell) * 0.5f - (static_cast<float>(kBefore) + fraction) * kCell;
        for (int k = 0; k < kPlaces; ++k) {
            const auto at = static_cast<std::size_t>(s * kPlaces + k);
            // The remainder of a negative number is negative in C++, so 10 is added and the
            // remainder taken again: index 0 at place 0 gives -2 and then symbol 8.
            flat.symbol[at] = ((index - kBefore + k) % kSymbols + kSymbols) % kSymbols;
            flat.placeY[at] = origin + static_cast<float>(k) * kCell;
        }
    }
}

// Lists pictures strip by strip in a fixed order, with an empty name for a missing one, so that
// two lists can be compared entry by entry.
std::vector<std::string> Names(const SStrips& made) {
    std::vector<std::string> names;
    for (const auto& strip : made.strips)
        for (const auto& image : strip->GetImages())
            names.push_back(image ? image->GetImageName() : std::string());
    return names;
}

// Phase 0 puts the finger down and any other value moves it. The point lies 10 inside the strip's
// left edge.
void Touch(const std::shared_ptr<CCipherSlideField2>& strip, int phase, float y) {
    SGestureEventInfo info;
    info.source = CCipherSlideField2::kTouchSource;
    info.kind = kGestureSimpleTouch;
    info.position = {strip->GetPositionAbsolute().x + 10.0f, y};
    if (phase == 0)
        strip->SimpleTouchStart(info);
    else
        strip->SimpleTouchUpdate(info);
}

void BM_CipherStripsFrame(benchmark::State& state) {
    const bool dragged = state.range(0) != 0;
    Test::NullEngineCore core;
    SetEngineCore(&core);
    const auto renderer = std::make_shared<Test::RecordingGfxRenderer>();
    for (int i = 0; i < kSymbols; ++i)
        renderer->imageSizes["s" + std::to_string(i) + ".png"] = {64, 48};
    core.renderer = renderer;
    SetGfxRenderer(renderer);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddLocksClassRows);
    {
        // The inner scope destroys the strips before the renderer and the core are unset below.
        SStrips made = Build();
        SFlatStrips flat;
        for (int s = 0; s < kStrips; ++s)
            flat.offset.push_back(static_cast<float>(s % kSymbols) * kCell);
        flat.symbol.assign(kStrips * kPlaces, 0);
        flat.placeY.assign(kStrips * kPlaces, 0.0f);
        // The strips span y from 100 to 340, so the fingers go down inside them.
        std::vector<float> fingerY(kStrips, 300.0f);
        if (dragged)
            for (int s = 0; s < kStrips; ++s)
                Touch(made.strips[static_cast<std::size_t>(s)], 0, fingerY[static_cast<std::size_t>(s)]);
        const auto moveFingers = [&] {
            if (!dragged)
                return;
            for (int s = 0; s < kStrips; ++s) {
                fingerY[static_cast<std::size_t>(s)] -= kFingerStep;
                Touch(made.strips[static_cast<std::size_t>(s)], 1, fingerY[static_cast<std::size_t>(s)]);
            }
        };
        // Some frames of each, then the places compared.
        for (int frame = 0; frame < 37; ++frame) {
            // The strips are updated before the fingers move, so at the end of each pass they are
            // one step behind the reference.
            made.hierarchy->Update(kDt);
            moveFingers();
            ReferenceFrame(flat, dragged);
        }
        // This extra update lets the strips catch up with the last of the 37 finger steps, 111 in
        // all, while the reference only recomputes its places.
        made.hierarchy->Update(kDt);
        ReferenceFrame(flat, false);
        // The break leaves only the inner loop; the error test stops the outer one.
        for (int s = 0; s < kStrips && !state.error_occurred(); ++s)
            for (int k = 0; k < kPlaces; ++k) {
                const auto& image = made.strips[static_cast<std::size_t>(s)]->GetImages()[static_cast<std::size_t>(k)];
                // A missing picture or one of another type gives null, which counts as a
                // disagreement.
                auto* recorded = dynamic_cast<Test::RecordingGfxObject*>(image.get());
                const auto at = static_cast<std::size_t>(s * kPlaces + k);
                if (recorded == nullptr || std::fabs(recorded->matrix(3, 1) - flat.placeY[at]) > 1e-3f ||
                    recorded->imageName != "s" + std::to_string(flat.symbol[at]) + ".png") {
                    state.SkipWithError("the strips and the reference disagree");
                    break;
                }
            }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long allocations = 0;
        long long lookUps = 0;
        long long changes = 0;
        for (auto _ : state) {
            // Fingers move before the clock and the allocation count are read, so the figures
            // cover the hierarchy's update but not the touch handling.
            moveFingers();
            // Building the name lists allocates, so both are made outside the counted stretch.
            const std::vector<std::string> before = Names(made);
            const int asked = renderer->imageSizeQuestions;
            const long long made0 = AllocationCount();
            auto begin = std::chrono::steady_clock::now();
            made.hierarchy->Update(kDt);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - made0;
            lookUps += renderer->imageSizeQuestions - asked;
            const std::vector<std::string> after = Names(made);
            // A dragged strip passes a symbol every 48 / 3 = 16 frames and then all its five
            // pictures change. Ten strips should thus average 50 / 16, about 3.1 changes a frame;
            // at rest the figure should be 0.
            for (std::size_t i = 0; i < after.size(); ++i)
                changes += after[i] != before[i] ? 1 : 0;
            begin = std::chrono::steady_clock::now();
            ReferenceFrame(flat, dragged);
            benchmark::DoNotOptimize(flat.placeY.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["us_per_frame"] = oursSeconds / frames * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / frames * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["size_look_ups_per_frame"] = static_cast<double>(lookUps) / frames;
        state.counters["texture_changes_per_frame"] = static_cast<double>(changes) / frames;
        made.hierarchy->Clear();
    }
    // The global pointers are cleared before the local renderer and core go out of scope.
    SetGfxRenderer(nullptr);
    SetEngineCore(nullptr);
}

// Argument 0 leaves the strips at rest and 1 drags all of them.
BENCHMARK(BM_CipherStripsFrame)->Arg(0)->Arg(1)->ArgName("dragged")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
