// Per update: a scroll area gliding over 200 labels, and a 20-image carousel under a
// continuous drag, over quiet logging images (the graphics layer's own cost stays out). The
// reference moves the same objects to the same places directly through their setters: a twin
// of the content by SetPosition (and its update, as the area's runs its content's), and the
// carousel's two shown pages by their size, transform and texture window. Also counts the heap
// allocations of a warm update (0 expected).
#include "engine/kyve.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/gesture_event_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/gfx_doubles.h"
#include "widgets/label.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_image.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

// Times two scrolling widgets against direct setter calls, through a shared fixture that installs
// the core and the quiet renderer and a shared tally of seconds, updates and allocations. In each
// iteration the widget moves first, the place it reached is read back, and only then does the
// reference repeat that placement, so the order within the loop matters. Allocations are counted
// around the widget's part alone. The tally is turned into per-update counters once the loop has
// ended.
constexpr int kLabels = 200;
constexpr int kImages = 20;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kWidth = 400.0f;

// Sums over the whole run, with both times in seconds. Report divides by frames, so it belongs
// after a loop that has counted at least one update: 0.02 s over 1,000 updates is reported as 20
// microseconds.
struct Counters {
    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;

    void Report(benchmark::State& state) const {
        state.counters["us_per_update"] = ours / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_update"] = theirs / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = ours / theirs;
        state.counters["allocations_per_update"] = static_cast<double>(allocated) / static_cast<double>(frames);
    }
};

// Takes the callable as its own type, not as a std::function, whose storage could allocate inside
// the interval where the callers count allocations.
template <class Body>
double Timed(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Declare it first in a benchmark: locals are destroyed in reverse order, so the widget pointers
// held there are released before this destructor clears the hierarchy. The hierarchy in turn goes
// while the renderer and the core are still installed, and core, the first member, is destroyed
// last.
struct Setup {
    CKyve core{nullptr, false};
    std::shared_ptr<Test::LoggingImageRenderer> renderer = std::make_shared<Test::LoggingImageRenderer>();
    std::shared_ptr<CHierarchy> hierarchy;

    Setup() {
        SetEngineCore(&core);
        renderer->logging = false;
        SetGfxRenderer(renderer);
        RegisterHierarchyClasses();
        RegisterWidgetsClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
    }
    ~Setup() {
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        SetEngineCore(nullptr);
    }
};

void BM_ScrollAreaGlideOver200Labels(benchmark::State& state) {
    Setup setup;
    const std::shared_ptr<CHierarchyObject> root = setup.hierarchy->GetRoot();
    auto area = DynamicCast<CScrollArea>(setup.hierarchy->NewObjectOfClass("Area", ClassInfoOf<CScrollArea>(), root));
    area->SetWidth(kWidth);
    area->SetHeight(300.0f);
    // The area's content, and a twin outside it that the reference moves.
    const auto makeContent = [&](const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        auto made = DynamicCast<CWidget>(setup.hierarchy->NewObjectOfClass(name, ClassInfoOf<CWidget>(), parent));
        made->SetWidth(kWidth);
        made->SetHeight(kLabels * 30.0f);
        for (int i = 0; i < kLabels; ++i) {
            auto label = DynamicCast<CLabel>(
                setup.hierarchy->NewObjectOfClass(name + std::to_string(i), ClassInfoOf<CLabel>(), made));
            // Stacks the labels without gaps: the last one starts at 5,970 and the content is
            // 6,000 high.
            label->SetPosition({0.0f, i * 30.0f});
        }
        return made;
    };
    auto content = makeContent("Content", area);
    auto twin = makeContent("Twin", root);
    area->SetAnchor(content);
    float direction = 1.0f;
    Counters counters;
    for (auto _ : state) {
        state.PauseTiming();
        // A new flick whenever the last glide ended, back and forth.
        if (!area->IsGliding()) {
            // A glide that stopped at 2,000 or less goes on forward, for example from 1,500; one
            // that stopped beyond turns back. Starting it here keeps its cost and its allocations
            // out of the figures.
            direction = area->GetScrollPosition() > 2000.0f ? -1.0f : 1.0f;
            area->StartGlide(area->GetScrollPosition(), direction * 900.0f);
        }
        state.ResumeTiming();
        const long long before = AllocationCount();
        // The area's update runs its content's too.
        counters.ours += Timed([&] { area->Update(kFrameSeconds); });
        counters.allocated += AllocationCount() - before;
        // Read after the area's update, so the twin goes where the content has just been put, and
        // outside both timed parts. The twin hangs from the root, so the area's update does not
        // reach it.
        const float y = content->GetPosition().y;
        counters.theirs += Timed([&] {
            twin->SetPosition({0.0f, y});
            twin->Update(kFrameSeconds);
        });
        ++counters.frames;
    }
    counters.Report(state);
}
BENCHMARK(BM_ScrollAreaGlideOver200Labels)->Unit(benchmark::kMicrosecond);

void BM_CarouselOf20UnderADrag(benchmark::State& state) {
    Setup setup;
    const std::shared_ptr<CHierarchyObject> root = setup.hierarchy->GetRoot();
    auto carousel =
        DynamicCast<CScrollImage>(setup.hierarchy->NewObjectOfClass("Carousel", ClassInfoOf<CScrollImage>(), root));
    carousel->SetWidth(kWidth);
    carousel->SetHeight(200.0f);
    std::vector<std::string> images;
    for (int i = 0; i < kImages; ++i)
        images.push_back("page" + std::to_string(i) + ".png");
    carousel->SetImages(images);
    carousel->OnLoaded();
    SDragGestureEventInfo drag;
    drag.kind = kGestureDrag;
    drag.position = {200.0f, 100.0f};
    carousel->HandleDragStart(drag);
    const auto& pages = carousel->GetPageObjects();
    float x = 200.0f;
    Counters counters;
    for (auto _ : state) {
        x -= 7.0f;
        drag.position.x = x;
        // Matches the step above: 7 units in each sixtieth of a second is 420 a second, to the
        // left.
        drag.velocity = {-420.0f, 0.0f};
        const long long before = AllocationCount();
        counters.ours += Timed([&] {
            carousel->DragUpdate(drag);
            carousel->Update(kFrameSeconds);
        });
        counters.allocated += AllocationCount() - before;
        // The same two pages to the same places.
        const float page = carousel->GetPage();
        // Wraps the page into 0 to 20 even when it is negative, since fmod keeps the sign: -0.25
        // becomes 19.75, so the current page is 19, the next is 0 and the fraction is 0.75.
        const float p = std::fmod(std::fmod(page, float(kImages)) + kImages, float(kImages));
        const auto current = static_cast<std::size_t>(p) % kImages;
        const std::size_t next = (current + 1) % kImages;
        const float fraction = p - std::floor(p);
        counters.theirs += Timed([&] {
            // Rounds the current page's visible width to a whole unit. A fraction of 0.75 leaves
            // 100 of 400, and the texture window then starts at 0.75 to show the page's right-hand
            // quarter.
            const float shown = std::floor((1.0f - fraction) * kWidth + 0.5f);
            pages[current]->SetSize(shown, 200.0f);
            pages[current]->SetMatrix(Matrix4::Identity());
            pages[current]->SetTextureRect({1.0f - shown / kWidth, 0.0f, 1.0f, 1.0f});
            // The next page overlaps the current one by a unit, so no gap opens at the seam. With
            // 100 shown it is 301 wide and starts at 99, ending exactly at 400, and its texture
            // window is cut to 301/400 to match.
            pages[next]->SetSize(kWidth - shown + 1.0f, 200.0f);
            pages[next]->SetMatrix(Matrix4::MakeTranslation({shown - 1.0f, 0.0f, 0.0f}));
            pages[next]->SetTextureRect({0.0f, 0.0f, (kWidth - shown + 1.0f) / kWidth, 1.0f});
        });
        ++counters.frames;
    }
    counters.Report(state);
}
BENCHMARK(BM_CarouselOf20UnderADrag)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
