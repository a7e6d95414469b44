/*
 * Slides handles along a network of path points towards the place they are dragged to.
 * InitMinigame gathers the points, builds one segment per joined pair and seats the handles, so it
 * has to come first. Each Update then pushes a handle along its current segment; when Advance
 * reports that it ran past an end, Pass picks the next segment, lets the gears carry the handle
 * off and runs the point's event. Motion is worked out in screen space and the resulting place is
 * converted back. segments_ owns the segments; other members refer to them weakly or by address.
 */
#include "minigames/standalone/gears_labyrinth_minigame.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/object_2d_flight.h"
#include "minigames/standalone/gears_labyrinth_pieces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CGearsLabyrinthMinigame, CBaseMinigame, "CGearsLabyrinthMinigame", 0);

namespace {

constexpr float kGearsPi = 3.1415927f;

vec2 Sub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
float DotOf(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
float SquaredLength(const vec2& a) { return DotOf(a, a); }

template <class T>
std::vector<std::weak_ptr<T>> CollectInTree(const CHierarchyObject& object) {
    // The result holds weak references, so it keeps no object alive: an entry may lock to null
    // later, and the loops over these lists skip such entries. Without an owning hierarchy the
    // result is empty.
    std::vector<std::weak_ptr<T>> found;
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return found;
    if (const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(T::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects())
            if (std::shared_ptr<T> typed = DynamicCast<T>(each))
                found.push_back(typed);
    return found;
}

std::pair<const void*, const void*> EndsKey(const void* a, const void* b) {
    // Puts the two addresses in a fixed order, so (a, b) and (b, a) give the same key and a pair
    // is found whichever point is asked first.
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Whether both refer to one object (alive or not), read without a lock.
template <class T, class U>
bool SameOwner(const std::weak_ptr<T>& a, const std::weak_ptr<U>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
template <class T, class U>
bool SameOwner(const std::weak_ptr<T>& a, const std::shared_ptr<U>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Whether the two lock to the same object, null included, without locking: an object has one
// owner, and any two ends that are gone both lock to null.
bool SameEnd(const std::weak_ptr<CHierarchyObject>& a, const std::weak_ptr<CHierarchyObject>& b) {
    return SameOwner(a, b) || (a.expired() && b.expired());
}

std::shared_ptr<CGLPathpoint> EndOf(const std::weak_ptr<CHierarchyObject>& end) {
    std::shared_ptr<CHierarchyObject> object = end.lock();
    // The board's own segments join path points of the class itself: no walk up the classes.
    static const CClassTypeInfo* const pathpointClass = CGLPathpoint::StaticClassInfo().get();
    // An exact class match allows the static cast; an object of another class goes through
    // DynamicCast below, which gives null if it is no path point.
    if (object && object->GetClassTypeInfo().get() == pathpointClass)
        return std::static_pointer_cast<CGLPathpoint>(std::move(object));
    return DynamicCast<CGLPathpoint>(object);
}

} // namespace

bool CGearsLabyrinthMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The add stands before "&& ok", so a field is still registered after an earlier one has
        // failed, while the failure stays in the result.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    // The second slot of each two-element array is registered at the array's offset plus the size
    // of one reference, so these fields depend on the arrays' layout.
    constexpr std::uint16_t kRef = sizeof(reference_ptr<CGLPathpoint>);
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CGearsLabyrinthHandle>("", "Handle 1", VELTO_FIELD_OFFSET(C, handles_)), 0);
    add(CreateReferenceField<CGearsLabyrinthHandle>(
            "", "Handle 2", static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, handles_) + sizeof(reference_ptr<CGearsLabyrinthHandle>))),
        0);
    add(CreateReferenceField<CGLPathpoint>("", "Start Pathpoint 1", VELTO_FIELD_OFFSET(C, startPathpoints_)), 0);
    add(CreateReferenceField<CGLPathpoint>("", "Start Pathpoint 2",
                                           static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, startPathpoints_) + kRef)),
        0);
    add(CreateReferenceField<CGLPathpoint>("", "current pathpoint 1", VELTO_FIELD_OFFSET(C, currentPathpoints_)),
        kFieldFlagReported);
    add(CreateReferenceField<CGLPathpoint>("", "previous pathpoint 1", VELTO_FIELD_OFFSET(C, previousPathpoints_)),
        kFieldFlagReported);
    add(CreateReferenceField<CGLPathpoint>("", "current pathpoint 2",
                                           static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, currentPathpoints_) + kRef)),
        kFieldFlagReported);
    add(CreateReferenceField<CGLPathpoint>("", "previous pathpoint 2",
                                           static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, previousPathpoints_) + kRef)),
        kFieldFlagReported);
    add(CreateBoolField("", "is initialized mg", VELTO_FIELD_OFFSET(C, initializedMg_)), kFieldFlagReported);
    return ok;
}

CGearsLabyrinthMinigame::CGearsLabyrinthMinigame() = default;
CGearsLabyrinthMinigame::~CGearsLabyrinthMinigame() = default;

std::shared_ptr<CGearsLabyrinthHandle> CGearsLabyrinthMinigame::GetHandle(int i) const { return handles_[Slot(i)].Lock(); }
std::shared_ptr<CGLPathpoint> CGearsLabyrinthMinigame::GetCurrentPathpoint(int i) const {
    return currentPathpoints_[Slot(i)].Lock();
}
std::shared_ptr<CGLPathpoint> CGearsLabyrinthMinigame::GetPreviousPathpoint(int i) const {
    return previousPathpoints_[Slot(i)].Lock();
}

std::shared_ptr<CBaseScene2D> CGearsLabyrinthMinigame::Scene() {
    std::shared_ptr<CBaseScene2D> scene = scene_.lock();
    if (!scene) {
        // The cast is made again only once the weak reference no longer locks. If the scene is not
        // a CBaseScene2D, null is stored and the next call asks again.
        scene = DynamicCast<CBaseScene2D>(GetScene());
        scene_ = scene;
    }
    return scene;
}

// Asks the scene for a single point, without the mapping that Update reads once per frame. With no
// scene the answer is the origin, as it is in FromScreenUnmapped.
vec2 CGearsLabyrinthMinigame::ToScreenUnmapped(const vec2& point) {
    const std::shared_ptr<CBaseScene2D> scene = Scene();
    return scene ? scene->LocalToScreen(point) : vec2{};
}

vec2 CGearsLabyrinthMinigame::FromScreenUnmapped(const vec2& point) {
    const std::shared_ptr<CBaseScene2D> scene = Scene();
    return scene ? scene->ScreenToLocal(point) : vec2{};
}

vec2 CGearsLabyrinthMinigame::ScreenPositionOf(const CHierarchyObject& object) {
    const CHierarchyObject2D* placed = object.AsObject2D();
    // An object without a 2D side is treated as lying at the screen origin.
    return placed != nullptr ? ToScreen(placed->GetPositionAbsolute()) : vec2{};
}

// Once dragged, a handle aims for its drag position; before that it aims for the rest target,
// which InitMinigame sets to its path point.
vec2 CGearsLabyrinthMinigame::TargetOf(const CGearsLabyrinthHandle& handle) {
    return ToScreen(handle.WasDragged() ? handle.GetDragPosition() : handle.GetRestTarget());
}

namespace {

// A point's place along a segment from its ends on the screen; 0 for a segment shorter than a
// pixel, which has no direction: no NaN reaches a position.
float ParameterBetween(const vec2& from, const vec2& to, const vec2& point) {
    const vec2 way = Sub(to, from);
    const float squared = SquaredLength(way);
    if (squared < 1.0f)
        return 0.0f;
    // Projects the point onto the line, unclamped: from (0,0) to (100,0), the point (25,40) gives
    // 2500 / 10000 = 0.25, and a point beyond an end gives a value below 0 or above 1. Advance
    // relies on this to see which way the target lies.
    return DotOf(Sub(point, from), way) / squared;
}

} // namespace

float CGearsLabyrinthMinigame::SegmentParameter(const SSegment& segment, const vec2& point) {
    const std::shared_ptr<CGLPathpoint> a = EndOf(segment.first);
    const std::shared_ptr<CGLPathpoint> b = EndOf(segment.second);
    if (!a || !b)
        return 0.0f;
    return ParameterBetween(ScreenPositionOf(*a), ScreenPositionOf(*b), point);
}

// Does nothing if the segment, the handle or either end is gone. t is not clamped here, so a value
// outside 0 to 1 puts the handle beyond an end.
void CGearsLabyrinthMinigame::PlaceHandleOnSegment(const std::shared_ptr<SSegment>& segment, float t, int i) {
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(i);
    if (!segment || !handle)
        return;
    const std::shared_ptr<CGLPathpoint> a = EndOf(segment->first);
    const std::shared_ptr<CGLPathpoint> b = EndOf(segment->second);
    if (!a || !b)
        return;
    PlaceHandleBetween(*handle, ScreenPositionOf(*a), ScreenPositionOf(*b), t);
}

void CGearsLabyrinthMinigame::PlaceHandleBetween(CGearsLabyrinthHandle& handle, const vec2& from, const vec2& to, float t) {
    // Interpolates on the screen and converts afterwards: t = 0.25 from (0,0) to (100,40) is the
    // screen point (25,10).
    handle.SetPositionAbsolute(FromScreen({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}));
}

void CGearsLabyrinthMinigame::CollectPathpoints() { pathpoints_ = CollectInTree<CGLPathpoint>(*this); }

// Returns a pointer into segmentsByEnds_, or null if the points are not joined. It must not be
// used after BuildSegments clears that map.
const CGearsLabyrinthMinigame::SLinkEntry* CGearsLabyrinthMinigame::FindLink(const std::shared_ptr<CGLPathpoint>& a,
                                                                          const std::shared_ptr<CGLPathpoint>& b) const {
    if (!a || !b)
        return nullptr;
    const auto found = segmentsByEnds_.find(
        EndsKey(static_cast<const CHierarchyObject*>(a.get()), static_cast<const CHierarchyObject*>(b.get())));
    // The expiry test comes before raw is followed: the address is good only while segments_ still
    // owns the segment.
    if (found == segmentsByEnds_.end() || found->second.link.expired())
        return nullptr;
    // An address reused by a new object after its point was deleted is no match. Both points
    // are held, so an end owned with one is that point: no lock needed to compare.
    const SSegment& link = *found->second.raw;
    if (!((SameOwner(link.first, a) && SameOwner(link.second, b)) || (SameOwner(link.first, b) && SameOwner(link.second, a))))
        return nullptr;
    return &found->second;
}

std::shared_ptr<SSegment> CGearsLabyrinthMinigame::LinkBetween(const std::shared_ptr<CGLPathpoint>& a,
                                                                 const std::shared_ptr<CGLPathpoint>& b) const {
    const SLinkEntry* const entry = FindLink(a, b);
    return entry != nullptr ? entry->link.lock() : nullptr;
}

void CGearsLabyrinthMinigame::BuildSegments() {
    // Both containers are cleared together, since the map's entries point at segments the list
    // owns. currentSegment_ then refers to nothing until InitMinigame sets it again.
    segments_.clear();
    segmentsByEnds_.clear();
    for (const std::weak_ptr<CGLPathpoint>& entry : pathpoints_) {
        const std::shared_ptr<CGLPathpoint> point = entry.lock();
        if (!point)
            continue;
        for (std::int32_t j = 0; j < point->GetNeighbourCount(); ++j) {
            const std::shared_ptr<CGLPathpoint> neighbour = point->GetNeighbour(j);
            // The map answers as FindLinkByEnds over the list would: the first segment joining them.
            if (!neighbour || LinkBetween(point, neighbour))
                continue;
            // The point visited first becomes the segment's first end, which fixes the direction
            // of its parameter. If A lists B and B lists A, only A to B is made, with 0 at A and 1
            // at B.
            segments_.push_back(std::make_shared<SSegment>(point, neighbour));
            segmentsByEnds_[EndsKey(point.get(), neighbour.get())] = {segments_.back(), segments_.back().get()};
        }
    }
}

void CGearsLabyrinthMinigame::InitMinigame() {
    CollectPathpoints();
    BuildSegments();
    for (int i = 0; i < kHandles; ++i) {
        const std::size_t k = Slot(i);
        // Once initialized, the handles are seated at their current points; the first time, at the
        // start points.
        const std::shared_ptr<CGLPathpoint> at = initializedMg_ ? currentPathpoints_[k].Lock() : startPathpoints_[k].Lock();
        currentSegment_[k] = FindLinkWithEnd(segments_, at.get());
        const std::shared_ptr<CGearsLabyrinthHandle> handle = handles_[k].Lock();
        if (handle && at) {
            handle->SetPositionAbsolute(at->GetPositionAbsolute());
            // The rest target is set with the position, so a handle that has not been dragged has
            // nowhere to move to.
            handle->SetRestTarget(at->GetPositionAbsolute());
        }
        if (!initializedMg_) {
            currentPathpoints_[k] = startPathpoints_[k];
            previousPathpoints_[k] = startPathpoints_[k];
            // A start reference that does not resolve is replaced by empty references, rather than
            // copied as it stands.
            if (!at) {
                currentPathpoints_[k] = reference_ptr<CGLPathpoint>();
                previousPathpoints_[k] = reference_ptr<CGLPathpoint>();
            }
        }
    }
    initializedMg_ = true;
    gears_ = CollectInTree<CGearsLabyrinthGear>(*this);
}

void CGearsLabyrinthMinigame::Update(float seconds) {
    // The base update runs first and may finish the minigame, hence the test after it.
    CBaseMinigame::Update(seconds);
    if (IsFinished())
        return;
    // Nothing the handles do moves the camera; the map goes with the update.
    struct SMapped {
        bool& flag;
        // As a destructor this clears the flag on every way out of Update, so later calls do not
        // use a mapping from an old frame.
        ~SMapped() { flag = false; }
    };
    // Scene keeps its answer while that scene lives: so does the address while nothing died.
    const std::uint64_t epoch = GetLinkEpoch();
    // While no scene has been found, every update looks again, even if the epoch has not moved.
    if (sceneSeen_ == nullptr || sceneEpoch_ != epoch) {
        sceneSeen_ = Scene().get();
        sceneEpoch_ = epoch;
    }
    if (sceneSeen_ != nullptr) {
        screenMap_ = sceneSeen_->GetScreenMapping();
        screenMapped_ = true;
    }
    const SMapped mapped{screenMapped_};
    for (int i = 0; i < kHandles; ++i) {
        const SHandleView& view = View(i);
        CGearsLabyrinthHandle* const handle = view.handle;
        // A handle in flight is left to the flight: its idle time stands still, and neither
        // Advance nor Hold touches its position.
        if (handle && handle->IsFlightActive())
            continue;
        if (!view.segment || !handle)
            continue;
        float& idle = idle_[Slot(i)];
        // Counts the time since the last drag. A released handle goes on moving towards its target
        // until kIdleSeconds is reached; after that only Hold may place it.
        idle += seconds;
        bool moves = true;
        if (handle->IsDragging())
            idle = 0.0f;
        else if (idle >= kIdleSeconds)
            moves = false;
        // The time Advance returns serves only as a sign that an end was overrun; the rest of the
        // frame is not spent on the next segment. In the call to Hold below, passed is tested
        // before the handle's type, because a passage may have deleted the handle.
        const bool passed = moves && Advance(view, seconds, i) > 0.0f;
        if (passed)
            PassPathpoint(i);
        // A passage changes the segment and its events may change anything, and a handle of a
        // derived class may hear its move: then the view is read again. This class's handle
        // only marks itself when moved.
        Hold(passed || typeid(*handle) != typeid(CGearsLabyrinthHandle) ? View(i) : view);
    }
}

// Returns a reference to the kept view for the handle, which a later View call with the same index
// overwrites. Its pointers own nothing, so after anything that may delete objects the view has to
// be fetched again.
const CGearsLabyrinthMinigame::SHandleView& CGearsLabyrinthMinigame::View(int i) {
    const std::size_t k = Slot(i);
    SKeptView& kept = kept_[k];
    const std::uint64_t epoch = GetLinkEpoch();
    // The order of the tests below matters: the kept raw segment is followed only after it is
    // known to be the current one and still owned. With no current segment the expiry test fails
    // and the view is built anew on every call.
    const std::weak_ptr<SSegment>& current = currentSegment_[k];
    // A death or a relink anywhere moves the epoch, another segment or end has another owner,
    // and a segment still owned is alive: while none of that happened the addresses hold.
    if (kept.epoch == epoch && SameOwner(kept.segment, current) && !current.expired() &&
        SameOwner(kept.view.segment->first, kept.first) && SameOwner(kept.view.segment->second, kept.second)) {
        kept.view.handle = liveHandles_[k].GetKnownLive(handles_[k]);
        return kept.view;
    }
    const std::shared_ptr<SSegment> segment = current.lock();
    kept.epoch = epoch;
    kept.segment = segment;
    // The ends are kept apart from the segment, so that a change of its ends in place is noticed
    // by the next comparison.
    kept.first = segment ? segment->first : std::weak_ptr<CHierarchyObject>();
    kept.second = segment ? segment->second : std::weak_ptr<CHierarchyObject>();
    kept.view.segment = segment.get();
    kept.view.a = segment ? EndOf(segment->first).get() : nullptr;
    kept.view.b = segment ? EndOf(segment->second).get() : nullptr;
    kept.view.handle = liveHandles_[k].Get(handles_[k]);
    return kept.view;
}

void CGearsLabyrinthMinigame::Hold(const SHandleView& view) {
    if (!view.segment || !view.handle || !view.a || !view.b)
        return;
    // One blocked end is enough, and it need not be the special one: with b special and a blocked,
    // the handle is pinned to b. If both ends are special, b wins.
    const bool blocked = view.a->IsBlocked() || view.b->IsBlocked();
    if (view.b->IsSpecial() && blocked)
        view.handle->SetPositionAbsolute(view.b->GetPositionAbsolute());
    else if (view.a->IsSpecial() && blocked)
        view.handle->SetPositionAbsolute(view.a->GetPositionAbsolute());
}

float CGearsLabyrinthMinigame::AdvanceHandle(const std::shared_ptr<SSegment>& segment, float seconds, int i) {
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(i);
    if (!segment || !handle)
        return 0.0f;
    const std::shared_ptr<CGLPathpoint> a = EndOf(segment->first);
    const std::shared_ptr<CGLPathpoint> b = EndOf(segment->second);
    // The locked pointers above live until Advance returns, so the plain addresses in this view
    // stay valid during the call. A missing end makes Advance return 0.
    return Advance({handle.get(), segment.get(), a.get(), b.get()}, seconds, i);
}

// Moves the handle one step and returns the part of the frame left over after it reached an end,
// or 0 if it stayed on the segment. Velocity is in screen units per second, positive from the
// first end towards the second.
float CGearsLabyrinthMinigame::Advance(const SHandleView& view, float seconds, int i) {
    if (!view.segment || !view.handle || !view.a || !view.b)
        return 0.0f;
    CGearsLabyrinthHandle* const handle = view.handle;
    const CGLPathpoint* const a = view.a;
    const CGLPathpoint* const b = view.b;
    float& v = velocity_[Slot(i)];
    const float w = idle_[Slot(i)];
    const vec2 h = ScreenPositionOf(*handle);
    const vec2 target = TargetOf(*handle);
    // The ends' screen places, read once for the frame's parameters and the handle's place.
    const vec2 from = ScreenPositionOf(*a);
    const vec2 to = ScreenPositionOf(*b);
    const float g = ParameterBetween(from, to, h);
    const float o = ParameterBetween(from, to, target);
    // A length of at least 1 keeps the division by it below finite when both ends share a place.
    float length = std::sqrt(SquaredLength(Sub(to, from)));
    if (length < 1.0f)
        length = 1.0f;
    float accel = kAcceleration * seconds;
    if (g > o)
        accel = -accel;
    // The idle time fades the velocity: it is kept whole at w = 0, halved at w = 1 and zero from w
    // = 2 on.
    v = (v + accel) * std::max(2.0f - w, 0.0f) * 0.5f;
    const float d = std::clamp(std::sqrt(SquaredLength(Sub(target, h))), 0.0f, kSlowDistance);
    const float k = d / 21.0f;
    // k scales the velocity and also its limit, so near the target the top speed falls with the
    // square of k: at k = 0.5 it is a quarter of kSpeedLimit.
    v = k * std::clamp(v, -kSpeedLimit * k, kSpeedLimit * k);
    float s = v * seconds / length;
    // The step is longer than the way to the target, as with g = 0.50, o = 0.52 and s = 0.05. This
    // frame's push is taken back and the velocity damped; if no more than one push remains, the
    // handle stops exactly on the target. Otherwise it runs past, and the push turns round next
    // frame. This applies only while the idle time is zero.
    if (std::fabs(o - g) < std::fabs(s) && w == 0.0f) {
        v = (v - accel) / 1.2f;
        if (std::fabs(v) <= std::fabs(accel)) {
            v = 0.0f;
            s = o - g;
        }
    }
    const float t = g + s;
    // Landing exactly on 0 or 1 still counts as on the segment; only a step beyond an end leads to
    // a passage.
    if (t >= 0.0f && t <= 1.0f) {
        PlaceHandleBetween(*handle, from, to, t);
        return 0.0f;
    }
    const float excess = t > 1.0f ? t - 1.0f : t;
    // From g = 0.9 with s = 0.2, t is 1.1 and the excess 0.1, so half of the frame is left. A
    // handle already outside with no step gets 0 and is only put back on the end.
    const float left = s != 0.0f ? seconds * std::fabs(excess / s) : 0.0f;
    PlaceHandleBetween(*handle, from, to, std::clamp(t, 0.0f, 1.0f));
    return left;
}

void CGearsLabyrinthMinigame::PassPathpoint(int i) { Pass(View(i), i); }

// The view must describe currentSegment_ of the same index, since the segment and the reached end
// are locked again from there.
void CGearsLabyrinthMinigame::Pass(const SHandleView& view, int i) {
    if (!view.segment || !view.handle || !view.a || !view.b)
        return;
    const std::size_t k = Slot(i);
    const vec2 target = TargetOf(*view.handle);
    const vec2 h = ScreenPositionOf(*view.handle);
    // The reached end is the one nearer to the handle, which Advance has just placed on it; on a
    // tie it is the second.
    const bool atFirst = SquaredLength(Sub(h, ScreenPositionOf(*view.b))) > SquaredLength(Sub(h, ScreenPositionOf(*view.a)));
    CGLPathpoint* const reachedPoint = atFirst ? view.a : view.b;
    // A blocked point cannot be passed: the handle keeps its segment, and neither the gears nor
    // the event are run.
    if (reachedPoint->IsBlocked())
        return;
    // Held from here on: the gears' turns and the point's events may delete any of them.
    const std::shared_ptr<SSegment> segment = currentSegment_[k].lock();
    const std::shared_ptr<CGLPathpoint> reached = EndOf(atFirst ? segment->first : segment->second);
    // Stays null at a dead end or when no neighbour is open; the handle then keeps its present
    // segment.
    const SLinkEntry* chosenEntry = nullptr;
    if (reached->GetNeighbourCount() > 1) {
        // Read once: nothing in the search moves a point.
        const vec2 here = ScreenPositionOf(*reached);
        float best = std::numeric_limits<float>::max();
        for (std::int32_t j = 0; j < reached->GetNeighbourCount(); ++j) {
            const std::shared_ptr<CGLPathpoint> neighbour = reached->GetNeighbour(j);
            const SLinkEntry* const link = FindLink(reached, neighbour);
            // A neighbour whose link or far end is gone is no way on. A link found joins the
            // two points held here, in its own order.
            if (link == nullptr)
                continue;
            const bool reachedFirst = SameOwner(link->raw->first, reached);
            const CGLPathpoint* const first = reachedFirst ? reached.get() : neighbour.get();
            const CGLPathpoint* const second = reachedFirst ? neighbour.get() : reached.get();
            const bool anyBlocked = first->IsBlocked() || second->IsBlocked();
            const bool anySpecial = first->IsSpecial() || second->IsSpecial();
            // A link is closed when either end is blocked and either end is special, the same
            // condition under which Hold pins a handle.
            if (anyBlocked && anySpecial)
                continue;
            const vec2 there = ScreenPositionOf(*neighbour);
            const vec2 from = reachedFirst ? here : there;
            const vec2 way = Sub(reachedFirst ? there : here, from);
            const float squared = SquaredLength(way);
            // Clamped, so the distance is measured to the segment itself and not to the line
            // beyond it. A link of zero length is measured from its first end.
            const float t = squared > 0.0f ? std::clamp(DotOf(Sub(target, from), way) / squared, 0.0f, 1.0f) : 0.0f;
            const float distance = std::sqrt(SquaredLength(Sub(target, {from.x + t * way.x, from.y + t * way.y})));
            // The link passing closest to the target wins, the present segment included if it is
            // closest; with equal distances the neighbour listed first is kept.
            if (distance < best) {
                chosenEntry = link;
                best = distance;
            }
        }
    }
    // Locked before any gear or event runs, because chosenEntry points into the map and could not
    // be relied on afterwards.
    const std::shared_ptr<SSegment> chosen = chosenEntry != nullptr ? chosenEntry->link.lock() : segment;
    // Coming back to the point already recorded leaves both references alone and asks no gear, but
    // its event below still runs.
    if (reached != currentPathpoints_[k].Lock()) {
        // The old current point has to be saved before it is overwritten: the gears judge a
        // passage by this ordered pair.
        previousPathpoints_[k] = currentPathpoints_[k];
        currentPathpoints_[k] = reached;
        // Both references were resolved just now (the one copied by the comparison above, the
        // other by its assignment): locking them again answers those, and only the gears ask.
        if (!gears_.empty()) {
            const std::shared_ptr<CGLPathpoint> previous = previousPathpoints_[k].Lock();
            const std::shared_ptr<CGLPathpoint> current = currentPathpoints_[k].Lock();
            const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(i);
            for (const std::weak_ptr<CGearsLabyrinthGear>& entry : gears_) {
                const std::shared_ptr<CGearsLabyrinthGear> gear = entry.lock();
                if (!gear)
                    continue;
                // A gear that returns a point sends the handle flying there from where it is now;
                // Update leaves the handle alone until the flight ends.
                if (const std::shared_ptr<CGLPathpoint> carried = gear->CheckPassage(previous, current))
                    handle->FlyTo(handle->GetPositionAbsolute(), carried->GetPositionAbsolute(), kCarrySeconds, true,
                                  CObject2DFlight::kFixedTime);
            }
        }
    }
    static const std::string kPassedEvent = "OnPathpointPassed";
    // Actions run here already find the reached point as the current one, while currentSegment_
    // still names the old segment.
    reached->RunEventActions(kPassedEvent);
    float& v = velocity_[k];
    if (chosen == segment)
        v = 0.0f;
    // The sign of the velocity follows the segment's own direction. Going from A-B through B to
    // C-B, the shared point is second in both, so moving on means a falling parameter and the sign
    // flips; to B-C it stays.
    if (SameEnd(chosen->second, segment->second) || SameEnd(chosen->first, segment->first))
        v = -v;
    currentSegment_[k] = chosen;
}

// Puts the handles and gears into their skip state before finishing. gears_ is filled by
// InitMinigame, so no gear is turned before that has run.
void CGearsLabyrinthMinigame::Solve() {
    for (int i = 0; i < kHandles; ++i)
        if (const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(i))
            handle->MoveToSkipPathpoint();
    for (const std::weak_ptr<CGearsLabyrinthGear>& entry : gears_) {
        const std::shared_ptr<CGearsLabyrinthGear> gear = entry.lock();
        // A gear without a skip rotation keeps its angle and any turn it is making.
        if (!gear || !gear->HasSkipRotation())
            continue;
        gear->StopRotating();
        // The skip rotation is in degrees and is converted to radians: 90 becomes about 1.571.
        gear->SetRotation(static_cast<float>(gear->GetSkipRotation()) * kGearsPi / 180.0f);
    }
    CBaseMinigame::Finish();
}

} // namespace Velto
