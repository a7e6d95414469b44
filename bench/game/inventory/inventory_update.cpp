// The inventory bar's update pass with 30 slots (half of them holding an item): at rest,
// while the strip scrolls one slot after another, and while the bar opens and closes with a
// scenario behaviour of four colour tracks. The reference, in the same run, is a plain loop
// over flat arrays doing the same visible work: the slots kept in order, each moving slot
// stepped at the bar's speed, its enabled and shown state and its picture's and counter's from
// the panel's test of its world corners (meeting the view while any slot moves, wholly inside
// at rest; run again only after a move, as ours is), the slide buttons, the items' pass, and
// while the bar opens its progress and four colour tracks of two keys scrubbed onto the bar
// and three slots, whose colours are then carried where they reach: a slot's own into it, its
// picture and counter, the bar's into every slot only where it carries down (force colour). Its
// result is checked: the slots moved, the bar opened, the colours reached the counters.
// The pictures and texts stand still, as a slot's are in the game. Each side's frame is timed
// on its own, less what an empty interval between two clock reads measures.
// Also prints microseconds per frame and nanoseconds per slot, and the heap allocations per
// frame (0 expected).
#include "engine/kyve.h"
#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/key.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kSlots = 30;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Past two slides of the strip (one slot distance at the slide speed takes 48 frames), or four
// motions of the bar.
constexpr int kWarmFrames = 120;

enum Case : int { kAtRest = 0, kScrolling = 1, kOpening = 2 };

bool SetProperty(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                 const std::function<bool(IProperty&)>& set) {
    const std::shared_ptr<IProperty> property = object->FindProperty(name, "");
    return property && set(*property);
}

// The bar, its slots panel and 30 slots of 64 units, 80 apart, the panel showing six.
struct Strip {
    std::shared_ptr<CHierarchyObject> bar;
    std::shared_ptr<CPanel> panel;
};

Strip MakeStrip(CHierarchy& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    Strip strip;
    strip.bar = hierarchy.NewObject("Inventory", "CInventory", root);
    strip.panel = DynamicCast<CPanel>(hierarchy.NewObject("Slots", "CPanel", strip.bar));
    strip.panel->SetWidth(480.0f);
    strip.panel->SetHeight(80.0f);
    SetProperty(strip.bar, "Slots panel", [&](IProperty& p) { return p.SetGuid(strip.panel->GetGuid()); });
    for (int i = 0; i < kSlots; ++i) {
        auto slot = DynamicCast<CPanel>(
            hierarchy.NewObject("Slot " + std::to_string(i), "CInventorySlot", strip.panel));
        slot->SetWidth(64.0f);
        slot->SetHeight(64.0f);
        slot->SetPivot({32.0f, 32.0f});
        slot->SetPosition({40.0f + 80.0f * static_cast<float>(i), 40.0f});
        slot->OnEnter();
        if (i % 2 == 0) {
            auto item = DynamicCast<CItem>(hierarchy.NewObject("Item " + std::to_string(i), "CItem", root));
            DynamicCast<CInventorySlot>(slot)->PutItem(item);
        }
    }
    return strip;
}

// A scenario of four colour tracks over the bar and three slots, scrubbed by the bar's opening.
void AddScenarioBehaviour(CHierarchy& hierarchy, const Strip& strip) {
    const auto scenario = DynamicCast<CScenario>(hierarchy.NewObject("Effect", "CScenario", hierarchy.GetRoot()));
    for (int t = 0; t < 4; ++t) {
        const std::shared_ptr<CHierarchyObject> target = t == 0 ? strip.bar : strip.panel->GetChild(static_cast<std::size_t>(t));
        const auto track = hierarchy.NewObject("Track " + std::to_string(t), "CTrack", scenario);
        SetProperty(track, "Object", [&](IProperty& p) { return p.SetGuid(target->GetGuid()); });
        SetProperty(track, "Property", [](IProperty& p) { return p.SetString("Color"); });
        for (const float time : {0.0f, 0.5f}) {
            const auto key = DynamicCast<CKey>(hierarchy.NewObject("Key", "CKeyColor", track));
            key->SetTimeOffset(time);
            SetProperty(key, "Color", [&](IProperty& p) { return p.SetColor({1.0f, 1.0f, 1.0f, time * 2.0f}); });
        }
    }
    scenario->ComputeDuration();
    const auto behavior = DynamicCast<CInvOpenBehaviorScenario>(
        hierarchy.NewObject("Open Behavior_Effect", "CInvOpenBehaviorScenario", strip.bar));
    behavior->scenario = scenario;
    strip.bar->OnLoaded();
}

// Starts the next motion of the case when the last one has ended; outside the timing.
void Drive(Case kind, const Strip& strip) {
    const auto bar = DynamicCast<CInventory>(strip.bar);
    if (!bar)
        return;
    if (kind == kScrolling && !bar->IsAnySlotMoving()) {
        if (bar->CanSlideForward())
            bar->SlideForward();
        else
            bar->MoveSlotsRight(0, kSlots - 1, kSlots - 6);
    } else if (kind == kOpening && !bar->IsOpenAnimating()) {
        if (bar->GetOpenProgress() >= 1.0f)
            bar->Close();
        else
            bar->Open();
    }
}


// The plain bar: the same slots, items and tracks as flat arrays.
struct SPlainBar {
    struct Slot {
        float x = 0.0f;
        float target = 0.0f;
        float speed = 0.0f;
        bool moving = false;
        bool enabled = true;
        bool visible = true;
        bool holdsItem = false;
        bool pictureShown = false;
        bool counterShown = false;
        // Its own colour (a track may write it) and what its picture and counter are given.
        color own{1.0f, 1.0f, 1.0f, 1.0f};
        color shown{1.0f, 1.0f, 1.0f, 1.0f};
        color picture{1.0f, 1.0f, 1.0f, 1.0f};
        color counter{1.0f, 1.0f, 1.0f, 1.0f};
        bool colourDirty = true;
    };
    struct Track {
        float keyTimes[2] = {0.0f, 0.5f};
        color keys[2] = {{1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        // -1 the bar, else the slot of that index.
        int target = -1;
    };
    // A 2D affine map as the world matrices hold it: x' = x a + y c + tx, y' = x b + y d + ty.
    struct Affine {
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
        vec2 Apply(float x, float y) const { return {x * a + y * c + tx, x * b + y * d + ty}; }
    };
    struct Span {
        float low;
        float high;
        float magnitude;
    };
    std::vector<Slot> slots;
    std::vector<bool> itemsShown;
    std::vector<Track> tracks;
    // The view: the slots panel's world map, its inverse and size; a slot's size and pivot,
    // and where the panel's pivot puts a slot's origin.
    Affine view;
    Affine viewInverse;
    vec2 viewCorners[4];
    Span viewX{};
    Span viewY{};
    float viewWidth = 480.0f;
    float viewHeight = 80.0f;
    float slotSize = 64.0f;
    vec2 slotPivot{32.0f, 32.0f};
    vec2 viewPivot{};
    float slotY = 40.0f;
    float slotDistance = 80.0f;
    float slideSpeed = 100.0f;
    float openSpeed = 1.0f;
    float progress = 0.0f;
    float velocity = 0.0f;
    float duration = 0.5f;
    bool animating = false;
    bool canForward = false;
    bool canBackward = false;
    // What the view test last ran for: the strip stood still since, and the same test.
    bool viewSettled = false;
    bool viewFully = false;
    // The bar's colour and which colours carry down (force colour), as the bar's objects have them.
    color barColour{1.0f, 1.0f, 1.0f, 1.0f};
    color panelColour{1.0f, 1.0f, 1.0f, 1.0f};
    color counterTint{1.0f, 1.0f, 1.0f, 1.0f};
    bool barForced = false;
    bool panelForced = false;
    bool slotForced = false;
    // A forced colour above changed (every slot's colours follow), or some slot's own did.
    bool aboveDirty = true;
    bool anySlotDirty = true;
    long long colourPasses = 0;

    SPlainBar(float slide, float open, bool withTracks) : slideSpeed(slide), openSpeed(open) {
        for (int i = 0; i < kSlots; ++i) {
            Slot slot;
            slot.x = 40.0f + 80.0f * static_cast<float>(i);
            slot.target = slot.x;
            slot.holdsItem = i % 2 == 0;
            slots.push_back(slot);
            if (slot.holdsItem)
                itemsShown.push_back(true);
        }
        if (withTracks)
            for (int t = 0; t < 4; ++t) {
                Track track;
                track.target = t == 0 ? -1 : t;
                tracks.push_back(track);
            }
    }
    // The panel's world map and size, read off the bar's panel.
    void SetView(const Matrix4& world, float width, float height, const vec2& pivot) {
        viewPivot = pivot;
        view = {world.m[0], world.m[1], world.m[4], world.m[5], world.m[12], world.m[13]};
        const Matrix4 inverse = Matrix4::Inverse(world);
        viewInverse = {inverse.m[0], inverse.m[1], inverse.m[4], inverse.m[5], inverse.m[12], inverse.m[13]};
        viewWidth = width;
        viewHeight = height;
        viewCorners[0] = view.Apply(0.0f, 0.0f);
        viewCorners[1] = view.Apply(width, 0.0f);
        viewCorners[2] = view.Apply(0.0f, height);
        viewCorners[3] = view.Apply(width, height);
        viewX = SpanOf(viewCorners, 0);
        viewY = SpanOf(viewCorners, 1);
        viewSettled = false;
    }
    static Span SpanOf(const vec2 (&quad)[4], int axis) {
        const auto at = [axis](const vec2& p) { return axis == 0 ? p.x : p.y; };
        Span span{at(quad[0]), at(quad[0]), 1.0f};
        for (const vec2& corner : quad) {
            const float p = at(corner);
            if (std::isnan(p))
                return {0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
            span.low = std::min(span.low, p);
            span.high = std::max(span.high, p);
            span.magnitude = std::max(span.magnitude, std::fabs(p));
        }
        return span;
    }
    static bool Apart(const Span& a, const Span& b) {
        if (std::isnan(a.magnitude) || std::isnan(b.magnitude))
            return false;
        const float margin = std::max(a.magnitude, b.magnitude) * 1e-3f;
        return b.low - a.high > margin || a.low - b.high > margin;
    }
    static bool Crosses(const vec2& a1, const vec2& a2, const vec2& b1, const vec2& b2) {
        const float d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
        if (d == 0.0f)
            return false;
        const float ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
        const float ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / d;
        return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
    }
    bool ViewHolds(const vec2& point) const {
        const vec2 local = viewInverse.Apply(point.x, point.y);
        return local.x >= 0.0f && local.x < viewWidth && local.y >= 0.0f && local.y < viewHeight;
    }
    // The panel's test of a slot at (x, y) in the panel by the slot's world corners: wholly
    // inside, or meeting it.
    bool InView(float x, float y, bool fully) const {
        const float left = x - slotPivot.x + viewPivot.x;
        const float top = y - slotPivot.y + viewPivot.y;
        const vec2 corners[4] = {view.Apply(left, top), view.Apply(left + slotSize, top),
                                 view.Apply(left, top + slotSize), view.Apply(left + slotSize, top + slotSize)};
        if (fully) {
            for (const vec2& corner : corners)
                if (!ViewHolds(corner))
                    return false;
            return true;
        }
        if (Apart(viewX, SpanOf(corners, 0)) || Apart(viewY, SpanOf(corners, 1)))
            return false;
        if (ViewHolds(corners[0]))
            return true;
        static constexpr int kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
        for (const auto& edge : kEdges)
            for (const auto& other : kEdges)
                if (Crosses(viewCorners[edge[0]], viewCorners[edge[1]], corners[other[0]], corners[other[1]]))
                    return true;
        // The slot holds the panel's first corner.
        const vec2 local{viewCorners[0].x - left, viewCorners[0].y - top};
        return local.x >= 0.0f && local.x < slotSize && local.y >= 0.0f && local.y < slotSize;
    }
    bool AnyMoving() const {
        return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return slot.moving; });
    }
    void MoveAll(float by, int steps) {
        for (Slot& slot : slots) {
            slot.target = (slot.moving ? slot.target : slot.x) + by;
            slot.speed = static_cast<float>(steps) * slideSpeed;
            slot.moving = true;
        }
    }
    // The same motions as Drive starts on the bar.
    void Drive(Case kind) {
        if (kind == kScrolling && !AnyMoving()) {
            if (canForward)
                MoveAll(-slotDistance, 1);
            else
                MoveAll(slotDistance * static_cast<float>(kSlots - 6), kSlots - 6);
        } else if (kind == kOpening && !animating) {
            velocity = progress >= 1.0f ? -openSpeed : openSpeed;
            animating = true;
        }
    }
    static color Times(const color& a, const color& b) { return a.Multiply(b); }
    void SetColour(int target, const color& value) {
        color& own = target < 0 ? barColour : slots[static_cast<std::size_t>(target)].own;
        if (own.r == value.r && own.g == value.g && own.b == value.b && own.a == value.a)
            return;
        own = value;
        // The bar's colour reaches the slots only when it carries down.
        if (target < 0) {
            aboveDirty = aboveDirty || barForced;
        } else {
            slots[static_cast<std::size_t>(target)].colourDirty = true;
            anySlotDirty = true;
        }
    }
    // What the panel and the bar carry down to a slot.
    color CarriedAbove() const {
        color above{1.0f, 1.0f, 1.0f, 1.0f};
        if (panelForced)
            above = Times(above, panelColour);
        if (barForced)
            above = Times(above, barColour);
        return above;
    }
    void Update(float seconds) {
        // Kept in order of place.
        if (!std::is_sorted(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.x < b.x; }))
            std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.x < b.x; });
        canForward = !slots.empty() && slots.back().x > viewWidth;
        canBackward = !slots.empty() && slots.front().x < 0.0f;
        bool anyMoving = false;
        bool anyMoved = false;
        for (Slot& slot : slots) {
            if (slot.moving) {
                const float left = slot.target - slot.x;
                const float step = slot.speed * seconds;
                if (std::fabs(left) <= step) {
                    slot.x = slot.target;
                    slot.moving = false;
                } else {
                    slot.x += left > 0.0f ? step : -step;
                }
                anyMoved = true;
            }
            anyMoving = anyMoving || slot.moving;
            slot.enabled = !slot.moving;
        }
        // While any slot moves those meeting the view show, at rest those wholly inside it;
        // a strip that stood still since the same test keeps what it showed.
        const bool fully = !anyMoving;
        if (anyMoved || !viewSettled || viewFully != fully) {
            for (Slot& slot : slots) {
                slot.visible = InView(slot.x, slotY, fully);
                slot.pictureShown = slot.visible && slot.holdsItem;
                // One of each: no counter shows.
                slot.counterShown = false;
            }
            viewSettled = !anyMoved;
            viewFully = fully;
        }
        for (std::size_t i = 0; i < itemsShown.size(); ++i)
            itemsShown[i] = itemsShown[i] && !slots.empty();
        if (animating) {
            progress += velocity * seconds;
            animating = velocity > 0.0f ? progress < 1.0f : progress > 0.0f;
            const float time = duration * std::clamp(progress, 0.0f, 1.0f);
            for (const Track& track : tracks) {
                const float span = track.keyTimes[1] - track.keyTimes[0];
                const float f = span > 0.0f ? std::clamp((time - track.keyTimes[0]) / span, 0.0f, 1.0f) : 1.0f;
                const color& a = track.keys[0];
                const color& b = track.keys[1];
                SetColour(track.target,
                          color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f});
            }
        }
        if (!aboveDirty && !anySlotDirty)
            return;
        // The colours carried down to each slot they reach, its picture and its counter.
        const color white{1.0f, 1.0f, 1.0f, 1.0f};
        const color above = CarriedAbove();
        for (Slot& slot : slots) {
            if (!aboveDirty && !slot.colourDirty)
                continue;
            slot.colourDirty = false;
            slot.shown = Times(above, slot.own);
            const color carried = slotForced ? Times(Times(white, slot.own), above) : above;
            slot.picture = Times(carried, white);
            slot.counter = Times(slot.shown, counterTint);
        }
        aboveDirty = anySlotDirty = false;
        ++colourPasses;
    }
};

// What one interval between two clock reads measures with nothing in it, the least of many.
double EmptyIntervalSeconds() {
    double least = 1.0;
    for (int i = 0; i < 2000; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = std::chrono::steady_clock::now();
        least = std::min(least, std::chrono::duration<double>(end - start).count());
    }
    return least;
}

void BM_InventoryUpdate(benchmark::State& state) {
    const Case kind = static_cast<Case>(state.range(0));
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    auto renderer = std::make_shared<Test::RecordingGfxRenderer>();
    SetGfxRenderer(renderer);
    RegisterClassesUpToGame();
    {
        const std::shared_ptr<CHierarchy> ours = CreateHierarchy(false, false);
        const Strip bar = MakeStrip(*ours);
        if (kind == kOpening)
            AddScenarioBehaviour(*ours, bar);
        // Still pictures and texts, as the slots' are in the game: their owners may pass them by.
        for (const auto& made : renderer->made)
            if (const auto object = made.lock())
                object->standsStill = true;
        // Warm: the first frames sort the strip and settle visibility.
        for (int frame = 0; frame < 3; ++frame)
            ours->Update(kFrameSeconds);
        const auto inventory = DynamicCast<CInventory>(bar.bar);
        if (!inventory) {
            state.SkipWithError("the bar was not made");
            return;
        }
        SPlainBar plain(inventory->GetSlideSpeed(), inventory->GetOpenSpeed(), kind == kOpening);
        plain.SetView(bar.panel->GetWorldMatrix(), bar.panel->GetWidth(), bar.panel->GetHeight(), bar.panel->GetPivot());
        plain.barForced = inventory->IsForceColor();
        plain.panelForced = bar.panel->IsForceColor();
        if (const auto first = DynamicCast<CHierarchyObject2D>(bar.panel->GetChild(0)))
            plain.slotForced = first->IsForceColor();
        plain.counterTint = inventory->GetCounterColor();
        for (int frame = 0; frame < 3; ++frame)
            plain.Update(kFrameSeconds);
        // Both sides run their motions together before the timing, past a move's end: the
        // lists a finished move's deletion fills keep their storage from then on.
        for (int frame = 0; frame < kWarmFrames; ++frame) {
            Drive(kind, bar);
            plain.Drive(kind);
            ours->Update(kFrameSeconds);
            plain.Update(kFrameSeconds);
        }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        bool referenceMoved = false;
        bool referenceOpened = false;
        long long allocated = 0;
        // A frame of either side is short beside two clock reads: what an empty interval
        // measures is taken off both.
        const double clockSeconds = EmptyIntervalSeconds();
        // VELTO_ALLOCATION_SITES=1 names the call stacks of our frames' allocations.
        const bool sites = std::getenv("VELTO_ALLOCATION_SITES") != nullptr;
        if (sites) {
            StartAllocationSites();
            PauseAllocationSites();
        }
        for (auto _ : state) {
            // Outside both intervals; not paused, as the pause's own clock reads would
            // outweigh the frame.
            Drive(kind, bar);
            plain.Drive(kind);
            const long long before = AllocationCount();
            if (sites)
                ResumeAllocationSites();
            auto start = std::chrono::steady_clock::now();
            ours->Update(kFrameSeconds);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            if (sites)
                PauseAllocationSites();
            start = std::chrono::steady_clock::now();
            plain.Update(kFrameSeconds);
            benchmark::DoNotOptimize(plain.slots.data());
            benchmark::ClobberMemory();
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
            // Outside both intervals: whether the reference's motions ran at all. The loop may
            // end on the frame where they are back at their start, a normal state.
            referenceMoved = referenceMoved || plain.AnyMoving();
            referenceOpened = referenceOpened || plain.progress > 0.0f;
        }
        oursSeconds = std::max(oursSeconds - clockSeconds * static_cast<double>(frames), 1e-12);
        theirsSeconds = std::max(theirsSeconds - clockSeconds * static_cast<double>(frames), 1e-12);
        // The reference did the bar's work: its slots moved as the bar's did, or stayed put.
        if (kind == kScrolling) {
            if (frames > 200 && !referenceMoved)
                state.SkipWithError("the reference's slots never moved");
        } else if (kind == kOpening) {
            const SPlainBar::Slot& tracked = plain.slots[1];
            const color counter = plain.CarriedAbove().Multiply(tracked.own).Multiply(plain.counterTint);
            if (frames > 200 && !referenceOpened)
                state.SkipWithError("the reference's bar never opened");
            else if (plain.colourPasses < 2 || tracked.counter.a != counter.a)
                state.SkipWithError("the reference's colours did not reach the slots");
        } else if (plain.AnyMoving() || plain.slots.front().x != 40.0f || !plain.slots.front().pictureShown) {
            state.SkipWithError("the reference's bar at rest changed");
        }
        // The reference's view test answers as the panel's, for every slot where ours stands now.
        for (const std::shared_ptr<CSlotBase>& slot : inventory->GetSlots())
            for (const bool fully : {false, true})
                if (plain.InView(slot->GetPosition().x, slot->GetPosition().y, fully) != bar.panel->Intersects(slot, fully))
                    state.SkipWithError("the reference's view test answers otherwise than the panel's");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["ns_per_slot"] = oursSeconds / static_cast<double>(frames) / kSlots * 1e9;
        state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        if (sites)
            PrintAllocationSites("ours");
        ours->Clear();
    }
    SetGfxRenderer(nullptr);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_InventoryUpdate)->ArgName("case")->Arg(kAtRest)->Arg(kScrolling)->Arg(kOpening)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
