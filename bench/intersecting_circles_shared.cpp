// Intersecting circles: the shared-slot search for a chain of 6 circles of 12 slots (each
// crossing its neighbours at two slots), for one turning circle and for a designer frame of
// every circle, and the hand-over of 6 pieces with their images made and released. The
// search's reference, in the same run, is a plain loop of pairwise distances over precomputed
// world slot positions. The hand-over must make each piece's two images anew on the ring that
// takes it; its reference is that making done plainly (two images off one ring, two made on
// the other with the texture, blend mode, size and transform), and the allocations with a
// goal are those beyond it. Prints the ratios and the allocations per turn, per frame and per
// hand-over.
#include "core/value_text.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/matrix4.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/intersecting_circles_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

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

constexpr int kCircles = 6;
constexpr int kSlots = 12;
// Neighbours' slots at 60 and 120 degrees meet: 2 R sin 60 apart.
constexpr float kChainPitch = 173.20508f;

// The world is declared first and so destroyed last: the circles and the game release their
// references while the hierarchy they were made in still exists.
struct SCirclesBench {
    SGameBenchWorld world;
    std::shared_ptr<CIntersectingCirclesMinigame> game;
    std::vector<std::shared_ptr<CCirclesMinigameElement>> circles;

    SCirclesBench() {
        // The class rows are registered before the first NewObject below, which asks for these
        // classes by name.
        RegisterMinigameFamily(&AddPackAClassRows);
        game = DynamicCast<CIntersectingCirclesMinigame>(
            world.hierarchy->NewObject("Circles", "CIntersectingCirclesMinigame", world.hierarchy->GetRoot()));
        game->FindProperty("Randomize On Start", "")->SetText("0");
        // Two textures parted by a bar give the piece types 0 and 1, the two values that i % 2
        // picks in the hand-over.
        game->FindProperty("Piece Type Textures", "")->SetText("red.png|blue.png");
        std::string connected;
        for (int i = 0; i < kCircles; ++i) {
            auto circle = DynamicCast<CCirclesMinigameElement>(
                world.hierarchy->NewObject("Circle " + std::to_string(i), "CCirclesMinigameElement", game));
            // The pitch equals 2 R sin 60 for R = 100. No radius is set here, so the two-slot
            // crossings rest on the circles' own default radius; a change to that or to the slot
            // count needs a new pitch.
            circle->SetPosition({200.0f + kChainPitch * static_cast<float>(i), 300.0f});
            circle->FindProperty("Number of pieces", "")->SetText(std::to_string(kSlots));
            circles.push_back(circle);
            // Joins the GUIDs as "A|B|C", with no bar before the first. The parentheses matter: +
            // binds tighter than ?:, so without them the first GUID would be dropped.
            connected += (connected.empty() ? "" : "|") + FormatGuid(circle->GetGuid());
        }
        // Set after the loop, since the text needs the GUID of every circle. OnLoaded is called by
        // hand and last, once all the properties have their values.
        game->FindProperty("Connected Elements", "")->SetText(connected);
        game->OnLoaded();
    }
};

// The reference: every slot of one circle against every slot of the other circles.
int PairwiseShared(const std::vector<vec2>& positions, int circle) {
    // Compares 12 slots with the 60 slots of the other five circles, 720 distances per call. A
    // pair is counted from the side of the given circle, so a run over all circles counts each
    // pair twice.
    int found = 0;
    for (int i = 0; i < kSlots; ++i) {
        // The positions lie circle by circle, so slot 3 of circle 2 is at 2 * 12 + 3 = 27. The
        // vector must hold all 72 entries.
        const vec2& a = positions[static_cast<std::size_t>(circle * kSlots + i)];
        for (int other = 0; other < kCircles; ++other) {
            if (other == circle)
                continue;
            for (int j = 0; j < kSlots; ++j) {
                const vec2& b = positions[static_cast<std::size_t>(other * kSlots + j)];
                // Slots count as shared when strictly less than 5 units apart, which absorbs the
                // rounding of the pitch and of the slot positions.
                if (std::hypot(a.x - b.x, a.y - b.y) < 5.0f)
                    ++found;
            }
        }
    }
    return found;
}

void BM_CirclesSharedSlots(benchmark::State& state) {
    SCirclesBench bench;
    std::vector<vec2> positions;
    // Taken once, in the order PairwiseShared indexes them. They stay valid because nothing in the
    // timed loop moves or turns a circle.
    for (const auto& circle : bench.circles)
        for (int i = 0; i < kSlots; ++i)
            positions.push_back(circle->GetSlotWorldPosition(i));
    std::vector<SCirclesSharedSlot> shared;
    // Room made before counting starts, so that growth of this vector does not show up as
    // allocations of the search.
    shared.reserve(64);
    // Four parts are timed by hand within each iteration, because the library's own clock only
    // gives their sum.
    double turnSeconds = 0.0, frameSeconds = 0.0, referenceTurnSeconds = 0.0, referenceFrameSeconds = 0.0;
    long long turnAllocations = 0, frameAllocations = 0, records = 0, referenceRecords = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        // Circle 2 is inside the chain and has two neighbours. With two crossings each, that makes
        // 4 records, where a circle at either end has 2.
        bench.game->CollectSharedSlots(bench.circles[2], shared);
        turnSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        turnAllocations += AllocationCount() - before;
        records += static_cast<long long>(shared.size());

        before = AllocationCount();
        begin = std::chrono::steady_clock::now();
        for (const auto& circle : bench.circles) {
            bench.game->CollectSharedSlots(circle, shared);
            benchmark::DoNotOptimize(shared.data());
        }
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frameAllocations += AllocationCount() - before;

        begin = std::chrono::steady_clock::now();
        // The sum is reported as a counter, so this call cannot be optimized away; the total of
        // the frame loop below is otherwise unused and needs DoNotOptimize.
        referenceRecords += PairwiseShared(positions, 2);
        referenceTurnSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        begin = std::chrono::steady_clock::now();
        int all = 0;
        for (int circle = 0; circle < kCircles; ++circle)
            all += PairwiseShared(positions, circle);
        benchmark::DoNotOptimize(all);
        referenceFrameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double n = static_cast<double>(state.iterations());
    // Reported side by side and not checked: different record counts mean that the two searches
    // did not find the same slots, and the time ratios then compare unequal work.
    state.counters["records_per_turn"] = static_cast<double>(records) / n;
    state.counters["reference_records_per_turn"] = static_cast<double>(referenceRecords) / n;
    // Both sums cover the same iterations, so the ratio needs no division by n.
    state.counters["turn_over_reference"] = turnSeconds / referenceTurnSeconds;
    state.counters["frame_over_reference"] = frameSeconds / referenceFrameSeconds;
    state.counters["allocations_per_turn"] = static_cast<double>(turnAllocations) / n;
    state.counters["allocations_per_frame"] = static_cast<double>(frameAllocations) / n;
}

void BM_CirclesHandOver(benchmark::State& state) {
    SCirclesBench bench;
    const auto& from = bench.circles[0];
    const auto& to = bench.circles[1];
    std::vector<CirclesPiecePtr> pieces;
    // Six pieces of 40 by 40 with types 0, 1, 0, 1, 0, 1, all starting on the first circle.
    for (int i = 0; i < 6; ++i)
        pieces.push_back(std::make_shared<CCirclesMinigamePiece>(bench.game, from, 40.0f, 40.0f, i % 2, 0.0f));
    double seconds = 0.0, plainSeconds = 0.0;
    long long allocations = 0, plainAllocations = 0;
    // Read before timing and used by both sides, in both directions: the way back places the
    // pieces at these same coordinates.
    const std::vector<vec2> slots = {to->GetSlotPosition(0), to->GetSlotPosition(1), to->GetSlotPosition(2),
                                     to->GetSlotPosition(3), to->GetSlotPosition(4), to->GetSlotPosition(5)};
    // The plain pieces: two images each, on the ring that holds them.
    std::vector<std::shared_ptr<IGfxImage2D>> plain(pieces.size() * 2);
    // Remakes both images of piece i on the given ring. Images 2 * i and 2 * i + 1 belong to it,
    // so piece 3 has 6 and 7. A null old ring means that there is nothing to take off yet.
    const auto make = [&](CCirclesMinigameElement* old, CCirclesMinigameElement& ring, std::size_t i) {
        for (std::size_t k = 0; k < 2; ++k) {
            std::shared_ptr<IGfxImage2D>& image = plain[2 * i + k];
            // The old image must leave its ring before the assignment below, because image refers
            // to the entry in plain and the old pointer is lost once it is overwritten.
            if (old != nullptr)
                old->RemoveGfxObject(image);
            // If no image comes back the entry stays null and is skipped, which is why the
            // clean-up at the end tests each one.
            image = std::dynamic_pointer_cast<IGfxImage2D>(ring.CreateImage2D());
            if (!image)
                continue;
            const auto type = static_cast<std::int32_t>(i % 2);
            image->SetImage(k == 0 ? bench.game->GetPieceTexture(type) : bench.game->GetHighlightTexture(type));
            image->SetBlendMode(k == 0 ? 1 : static_cast<std::int32_t>(bench.game->GetHighlightAlphaMode()));
            image->SetSize(40.0f, 40.0f);
            image->SetMatrix(Matrix4::MakeTranslation({slots[i].x, slots[i].y, 0.0f}));
        }
    };
    for (std::size_t i = 0; i < pieces.size(); ++i)
        make(nullptr, *from, i);
    // One round of each first: the rings' lists grow to their size once.
    const auto handOver = [&] {
        // Six pieces go over and the same six come back, so each call ends on the ring where it
        // began and can be repeated. The angle comes from the ring that receives the piece.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            pieces[i]->MoveToCircle(to, slots[i].x, slots[i].y, to->GetSlotAngle(static_cast<std::int64_t>(i)));
        for (std::size_t i = 0; i < pieces.size(); ++i)
            pieces[i]->MoveToCircle(from, slots[i].x, slots[i].y, from->GetSlotAngle(static_cast<std::int64_t>(i)));
    };
    const auto plainHandOver = [&] {
        // Mirrors handOver, out and back, so both sides make 24 images per call.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            make(from.get(), *to, i);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            make(to.get(), *from, i);
    };
    handOver();
    plainHandOver();
    for (auto _ : state) {
        long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        handOver();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCount() - before;
        before = AllocationCount();
        begin = std::chrono::steady_clock::now();
        plainHandOver();
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        plainAllocations += AllocationCount() - before;
        benchmark::DoNotOptimize(plain.data());
    }
    // Each iteration holds two hand-overs, one each way: 100 iterations are 200 hand-overs.
    const double n = static_cast<double>(state.iterations()) * 2.0;
    state.counters["us_per_hand_over"] = seconds / n * 1e6;
    state.counters["reference_us_per_hand_over"] = plainSeconds / n * 1e6;
    state.counters["hand_over_over_reference"] = seconds / plainSeconds;
    state.counters["total_allocations"] = static_cast<double>(allocations) / n;
    state.counters["made_images_allocations"] = static_cast<double>(plainAllocations) / n;
    // The counts are signed, so the result can drop below zero if the plain making allocates more.
    state.counters["allocations_per_handover_beyond_made_images"] =
        static_cast<double>(allocations - plainAllocations) / n;
    // The plain round ends on the first ring, so that is where the images are taken off.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t k = 0; k < 2; ++k)
            if (plain[2 * i + k])
                from->RemoveGfxObject(plain[2 * i + k]);
    pieces.clear();
}

// The unit applies to the library's own time, which includes our side and the reference together;
// the separate figures are in the counters.
BENCHMARK(BM_CirclesSharedSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CirclesHandOver)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
