// The rotor's layout during a continuous drag, with 20 and with 40 slots: every frame moves
// the ring a little and places every card (five matrix chains and four corner projections per
// slot) over quiet logging images, so the graphics layer's own cost stays out. The reference
// computes the same chains and projections with a plain loop of 4 x 4 float products.
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/gesture_event_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/gfx_doubles.h"
#include "widgets/rotor.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace Velto {
namespace {

using M4 = std::array<float, 16>;

// Row-major product for row vectors: a point is multiplied from the left, so in Mul(a, b) the step
// a acts first and b after it. Translation therefore sits in elements 12 to 14 and the divisor w
// comes from elements 3, 7, 11 and 15.
M4 Mul(const M4& a, const M4& b) {
    M4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a[4 * i + k] * b[4 * k + j];
            r[4 * i + j] = s;
        }
    return r;
}

M4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
M4 Translate(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }
M4 Scale(float x, float y, float z) { return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}; }

// The same work as the rotor's layout, on plain arrays: per slot the key interpolation, the
// card chain, four sized and placed chains and the clickable area's four projected corners.
float ReferenceLayout(int slots, float position, float width, float height) {
    float sink = 0.0f;
    const float n = static_cast<float>(slots);
    for (int i = 0; i < slots; ++i) {
        float d = static_cast<float>(i) - position;
        // Takes the shorter way round the ring. With 20 slots and position 0, slot 15 has d = 15
        // and becomes -5; with position 19, slot 0 has d = -19 and becomes 1 in the second test.
        // One correction is enough only while position stays within [0, slots).
        if (std::fabs(d - n) < std::fabs(d))
            d -= n;
        if (std::fabs(d) > std::fabs(d + n))
            d += n;
        const float a = std::fabs(d);
        const float side = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
        // Only the fractional part of the distance drives the easing. At a = 0.5 the sine is about
        // 0.707, which gives x of about 75.9 and a scale of about 0.61; at a whole distance t is 0
        // and they are 50 and 0.77.
        const float t = std::sin(std::fmin(a - std::trunc(a), 1.0f) * 1.5707963f);
        const float x = 50.0f + t * 36.6f;
        const float scale = 0.77f - t * 0.23f;
        const float angle = side * 0.1745f;
        M4 rotation = Identity();
        rotation[0] = std::cos(angle);
        rotation[2] = -std::sin(angle);
        rotation[8] = std::sin(angle);
        rotation[10] = std::cos(angle);
        M4 projection = Identity();
        // Makes w equal to the incoming z, which gives the perspective divide. The Translate(0, 0,
        // 1) in the chain below has to come before it, or w would be 0 at the card's centre.
        projection[11] = 1.0f;
        projection[15] = 0.0f;
        M4 card = Mul(Mul(Mul(Mul(Translate(-0.5f, -0.5f, 0.0f), rotation), Translate(0, 0, 1)),
                          Scale(scale, scale, 1.0f)),
                      projection);
        const M4 place = Translate(side * x + width / 2.0f, height / 2.0f, 0.0f);
        for (int item = 0; item < 5; ++item) {
            // The placement comes after the projection, so it adds the offset multiplied by w, and
            // the later division by w gives back exactly that offset. The zero z scale flattens
            // the card but leaves w alone.
            const M4 m = Mul(Mul(card, Scale(100.0f + static_cast<float>(item), 200.0f, 0.0f)), place);
            sink += m[12];
            if (item == 4) {
                for (int c = 0; c < 4; ++c) {
                    // The two bits of c walk the unit square's corners: 0 to 3 give (0,0), (1,0),
                    // (0,1) and (1,1). The division below cannot meet zero, because a half-unit
                    // corner turned by 0.1745 radians keeps w between about 0.91 and 1.09.
                    const float u = static_cast<float>(c & 1);
                    const float v = static_cast<float>(c >> 1);
                    const float w = u * m[3] + v * m[7] + m[15];
                    sink += (u * m[0] + v * m[4] + m[12]) / w + (u * m[1] + v * m[5] + m[13]) / w;
                }
            }
        }
    }
    return sink;
}

// Each iteration runs both the rotor and the reference, so the library's own time covers the two
// together; the separate costs are in the counters. The inner block releases the rotor and the
// hierarchy before the renderer and the core are unset.
void BM_RotorLayoutWhileDragging(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    auto renderer = std::make_shared<Test::LoggingImageRenderer>();
    renderer->logging = false;
    SetGfxRenderer(renderer);
    RegisterHierarchyClasses();
    RegisterWidgetsClasses();
    InitAllTypes();
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        auto rotor = DynamicCast<CRotor>(hierarchy->NewObjectOfClass("Rotor", ClassInfoOf<CRotor>(), hierarchy->GetRoot()));
        rotor->SetWidth(800.0f);
        rotor->SetHeight(600.0f);
        rotor->autoScrollEnabled = false;
        for (int i = 0; i < slots; ++i)
            hierarchy->NewObjectOfClass("Elements_" + std::to_string(i), ClassInfoOf<CRotorElement>(), rotor);
        rotor->OnLoaded();
        // With the error set before the loop, the library runs no timed iteration, so a rotor that
        // built another number of slots is never compared with a reference that lays out this
        // number.
        if (rotor->GetSlotCount() != slots)
            state.SkipWithError("unexpected slot count");
        SDragGestureEventInfo drag;
        drag.kind = kGestureDrag;
        drag.position = {400.0f, 300.0f};
        rotor->DragStart(drag);
        drag.translation = {-3.0f, 0.0f};
        double ours = 0.0;
        double theirs = 0.0;
        long long frames = 0;
        float referencePosition = 0.0f;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            // The position accumulates while the translation set above stays at -3 for every
            // event, so each frame asks for an equal step.
            drag.position.x -= 3.0f;
            rotor->DragUpdate(drag);
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            // The reference keeps a position of its own, not read from the rotor. The fmod holds
            // it below the slot count, as the single wrap in ReferenceLayout needs; at 0.015 a
            // frame, 20 slots take about 1,333 frames to go round.
            referencePosition = std::fmod(referencePosition + 0.015f, static_cast<float>(slots));
            benchmark::DoNotOptimize(ReferenceLayout(slots, referencePosition, 800.0f, 600.0f));
            theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["us_per_frame"] = ours / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirs / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = ours / theirs;
        rotor->DragEnd(drag);
        hierarchy->Clear();
    }
    SetGfxRenderer(nullptr);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_RotorLayoutWhileDragging)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
