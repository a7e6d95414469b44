/*
 * Runs a puzzle in which handles travel along a graph of path points whose links can belong to
 * gears. InitMinigame gathers gears, then points, then segments, in that order because each step
 * reads the lists filled before it. During a drag, GetNextPathpoint asks UpdateTarget for the
 * candidate segment nearest the handle, FindPath plans the points leading there, and the front of
 * that route is handed back one step at a time. Segments are shared by the ordered list, the
 * lookup by ends and the candidates, so AddSegment and RemoveSegment have to keep these in
 * agreement. CheckWin compares handles with their skip points and ends the game through Finish,
 * which Solve also uses.
 */
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/object_2d_flight.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Velto {

VELTO_RTTI_CLASS(CGearsLabyrinthMinigameM2, CBaseMinigame, "CGearsLabyrinthMinigameM2", 0);

namespace {

// The result is in the units of the arguments: GetLength passes absolute positions, while the
// target search passes points already mapped to the screen.
float ScreenDistance(const vec2& a, const vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Appends to the list without clearing it, so a caller that rebuilds must clear first. An object
// outside a hierarchy adds nothing. The entries are weak, so each later use has to lock and test
// them.
template <class T>
void CollectGearsLabyrinthObjects(const CHierarchyObject& object, std::vector<std::weak_ptr<T>>& out) {
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    if (const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(T::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects())
            if (std::shared_ptr<T> typed = DynamicCast<T>(each))
                out.push_back(typed);
}

// Prefers the engine's manager and falls back to the one behind the core's input. The result is
// null when neither exists, so callers must test it.
std::shared_ptr<IWidgetsInputManager> GearsLabyrinthInputManager() {
    if (std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        return manager;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

// Looks in one direction: it asks whether the point lists the neighbour, not the reverse. Identity
// is the object's address.
bool ListsNeighbour(const CGLPathpointM2& point, const CGLPathpointM2* neighbour) {
    for (std::int32_t i = 0; i < point.GetNeighbourCount(); ++i)
        if (point.GetNeighbour(i).get() == neighbour)
            return true;
    return false;
}

} // namespace

// SSegmentM2

float SSegmentM2::GetLength() const {
    // The segment doesn't own its ends. Once either has been deleted the length is 0 rather than
    // an error.
    const std::shared_ptr<CGLPathpointM2> a = first.lock();
    const std::shared_ptr<CGLPathpointM2> b = second.lock();
    return a && b ? ScreenDistance(a->GetPositionAbsolute(), b->GetPositionAbsolute()) : 0.0f;
}

// The order of the arguments doesn't matter. Both ends must still exist, as two expired ends would
// otherwise match a pair of null pointers.
bool SSegmentM2::Joins(const CGLPathpointM2* a, const CGLPathpointM2* b) const {
    const CGLPathpointM2* x = first.lock().get();
    const CGLPathpointM2* y = second.lock().get();
    return x != nullptr && y != nullptr && ((x == a && y == b) || (x == b && y == a));
}

// The null test comes first because an expired end also locks to null; without it, a handle with
// no point would match a segment that has lost an end.
bool SSegmentM2::HasEnd(const CGLPathpointM2* p) const {
    return p != nullptr && (first.lock().get() == p || second.lock().get() == p);
}

// CGearsLabyrinthMinigameM2

bool CGearsLabyrinthMinigameM2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthMinigameM2;
    bool ok = true;
    // AddField is called before the old result is looked at, so one refused field doesn't stop the
    // later ones from being registered, while the failure still reaches the return value.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CGearsLabyrinthHandleM2>("", "Handles", VELTO_FIELD_OFFSET(C, handles_)));
    add(ApplyFieldFlags(CreateBoolField("", "Is Initialized", VELTO_FIELD_OFFSET(C, isInitialized_)), kFieldFlagReported));
    add(CreateFloatField("", "Velocity", VELTO_FIELD_OFFSET(C, velocity_)));
    add(SetFieldDescription(CreateFloatField("", "Search Path Distance", VELTO_FIELD_OFFSET(C, searchPathDistance_)),
                            "If distance between handle and pathpoint is smaller than this value then this pathpoint "
                            "will be included in search path algorithm for automatic move"));
    add(SetFieldDescription(CreateBoolField("", "Require manual finish", VELTO_FIELD_OFFSET(C, requireManualFinish_)),
                            "If set to true minigame will not be finished automatically when handles reach skip "
                            "positions. Finish Minigame action will have to be used"));
    return ok;
}

CGearsLabyrinthMinigameM2::CGearsLabyrinthMinigameM2() = default;
CGearsLabyrinthMinigameM2::~CGearsLabyrinthMinigameM2() = default;

// Entries whose handle is gone are left out, so an index here need not match the one in handles_.
// The copies own their handles, which lets callers loop over them while other code changes the
// list.
std::vector<std::shared_ptr<CGearsLabyrinthHandleM2>> CGearsLabyrinthMinigameM2::GetHandles() const {
    std::vector<std::shared_ptr<CGearsLabyrinthHandleM2>> handles;
    for (const reference_ptr<CGearsLabyrinthHandleM2>& entry : handles_)
        if (std::shared_ptr<CGearsLabyrinthHandleM2> handle = entry.Lock())
            handles.push_back(std::move(handle));
    return handles;
}

// The life cycle.

void CGearsLabyrinthMinigameM2::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CGearsLabyrinthMinigameM2> self = DynamicCast<CGearsLabyrinthMinigameM2>(keepAlive);
    // Gears come first: CollectPathpoints takes their centre points and BuildSegments takes their
    // activation segments. A rebuild in another order would leave those out of the graph.
    gears_.clear();
    CollectGearsLabyrinthObjects(*this, gears_);
    CollectPathpoints();
    BuildSegments();
    for (const std::weak_ptr<CGearsLabyrinthGearM2>& entry : gears_)
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = entry.lock()) {
            gear->SetMinigame(self);
            gear->AttachPaths();
        }
    ClearSearch();
    // The first start puts the handles on their start points. Later starts skip this, so that a
    // handle keeps the point it had reached.
    if (!isInitialized_) {
        for (const std::shared_ptr<CGearsLabyrinthHandleM2>& handle : GetHandles()) {
            handle->SetMinigame(self);
            const std::shared_ptr<CGLPathpointM2> start = handle->GetStartPathpoint();
            // Without a start point the lookup gives null, and the handle stays where it is with
            // no segment and no current point.
            handle->SetCurrentSegment(FindLinkWithEnd(start.get()));
            if (start)
                handle->SetPositionAbsolute(start->GetPositionAbsolute());
            handle->SetCurrentPathpoint(start);
            handle->SetPrevPathpoint(start);
        }
        isInitialized_ = true;
        return;
    }
    for (const std::shared_ptr<CGearsLabyrinthHandleM2>& handle : GetHandles()) {
        handle->SetMinigame(self);
        // Segments are rebuilt at each start, so the handle's segment has to be looked up again
        // from its current point. Where several segments meet at that point, the one added
        // earliest is taken.
        const std::shared_ptr<SSegmentM2> segment = FindLinkWithEnd(handle->GetCurrentPathpoint().get());
        handle->SetCurrentSegment(segment);
        const std::shared_ptr<CGearsLabyrinthGearM2> gear = segment ? segment->gear.lock() : nullptr;
        if (!gear)
            continue;
        // On a gear's segment, the gear is set to half progress and the handle to the middle of
        // the segment, so that the two agree. With ends at (100, 200) and (300, 200) the handle
        // lands on (200, 200). A handle whose segment has no gear keeps its position.
        gear->ApplySegmentProgress(0.5f, segment);
        const std::shared_ptr<CGLPathpointM2> a = segment->first.lock();
        const std::shared_ptr<CGLPathpointM2> b = segment->second.lock();
        if (a && b) {
            const vec2& p = a->GetPositionAbsolute();
            const vec2& q = b->GetPositionAbsolute();
            handle->SetPositionAbsolute({(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f});
        }
    }
}

void CGearsLabyrinthMinigameM2::BuildBoard() { CBaseMinigame::BuildBoard(); }

void CGearsLabyrinthMinigameM2::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (winCheckDue_ && IsActive() && !IsFinished()) {
        // The flag is lowered before the call, as CheckWin itself may raise it again; lowering it
        // afterwards would lose that request.
        winCheckDue_ = false;
        CheckWin();
    }
}

void CGearsLabyrinthMinigameM2::CheckWin() {
    if (requireManualFinish_)
        return;
    // One live handle away from its skip point is enough to refuse the win. References to deleted
    // handles are passed over, so they can't block it, and a list with no live handle counts as
    // solved.
    for (const reference_ptr<CGearsLabyrinthHandleM2>& entry : handles_) {
        const std::shared_ptr<CGearsLabyrinthHandleM2> handle = entry.Lock();
        if (handle && handle->GetSkipPathpoint() != handle->GetCurrentPathpoint())
            return;
    }
    // A board whose handles start on their skip points is won once play begins; finishing
    // now would only take the handles' input away, as the base finishes active games only.
    if (!IsActive()) {
        winCheckDue_ = true;
        return;
    }
    Finish();
}

void CGearsLabyrinthMinigameM2::Finish() {
    // Holds a reference to the minigame until the function returns, whatever the calls below
    // release.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<IWidgetsInputManager> input = GearsLabyrinthInputManager())
        input->RequestReset();
    // The handles stop taking input before the base finishes the game, so no drag can carry on
    // into the finished state.
    for (const std::shared_ptr<CGearsLabyrinthHandleM2>& handle : GetHandles())
        handle->SetNoInput(true);
    CBaseMinigame::Finish();
}

void CGearsLabyrinthMinigameM2::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Goes straight to Finish, so the manual finish setting, which CheckWin respects, doesn't hold
    // back a solve. The handles are moved to their skip points after that.
    Finish();
    for (const std::shared_ptr<CGearsLabyrinthHandleM2>& handle : GetHandles()) {
        handle->SetNoInput(true);
        handle->SnapToSkipPathpoint();
    }
    // Gears that don't ask for a rotation on skip keep their present angle. For the others the
    // running rotation is ended before the final angle is set.
    for (const std::weak_ptr<CGearsLabyrinthGearM2>& entry : gears_) {
        const std::shared_ptr<CGearsLabyrinthGearM2> gear = entry.lock();
        if (!gear || !gear->GetRotateOnSkip())
            continue;
        gear->SetDuringRotation(false);
        gear->SetRotation(gear->GetSkipRotation());
    }
}

// The graph.

const std::shared_ptr<SSegmentM2>* CGearsLabyrinthMinigameM2::FindLinkEntry(const CGLPathpointM2* a,
                                                                            const CGLPathpointM2* b) const {
    if (a == nullptr || b == nullptr)
        return nullptr;
    // The key puts the lower address first, so both argument orders find the same entry.
    // AddSegment and RemoveSegment build their keys in the same way, and all three must change
    // together.
    const auto found = segmentsByEnds_.find(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    // An end deleted since keeps no link.
    return found != segmentsByEnds_.end() && !found->second->first.expired() && !found->second->second.expired()
               ? &found->second
               : nullptr;
}

std::shared_ptr<SSegmentM2> CGearsLabyrinthMinigameM2::FindLinkByEnds(const CGLPathpointM2* a,
                                                                       const CGLPathpointM2* b) const {
    // Copies the pointer, so the caller's segment outlives a change of the graph, unlike the
    // address FindLinkEntry returns.
    const std::shared_ptr<SSegmentM2>* const entry = FindLinkEntry(a, b);
    return entry != nullptr ? *entry : nullptr;
}

std::shared_ptr<SSegmentM2> CGearsLabyrinthMinigameM2::FindLinkWithEnd(const CGLPathpointM2* p) const {
    // A linear walk in the order of creation. If several segments share the point, the one with
    // the lowest serial is returned.
    for (const std::shared_ptr<SSegmentM2>& segment : segments_)
        if (segment->HasEnd(p))
            return segment;
    return nullptr;
}

void CGearsLabyrinthMinigameM2::AddSegment(const std::shared_ptr<CGLPathpointM2>& a,
                                           const std::shared_ptr<CGLPathpointM2>& b) {
    // A link that exists in either direction is not added twice, and a null end adds nothing.
    if (!a || !b || FindLinkByEnds(a.get(), b.get()))
        return;
    auto segment = std::make_shared<SSegmentM2>();
    segment->first = a;
    segment->second = b;
    // The counter is not reset when the graph is rebuilt, so a new segment doesn't take the serial
    // of an older one. The candidate list relies on this, as it recognises segments by serial
    // alone.
    segment->serial = nextSerial_++;
    // Assigning through the index also replaces a stale entry left by a deleted point whose
    // address has been used again. It has to come before the move below, which empties the local
    // pointer.
    segmentsByEnds_[a.get() < b.get() ? std::make_pair(a.get(), b.get()) : std::make_pair(b.get(), a.get())] = segment;
    segments_.push_back(std::move(segment));
}

void CGearsLabyrinthMinigameM2::RemoveSegment(const std::shared_ptr<CGLPathpointM2>& a,
                                              const std::shared_ptr<CGLPathpointM2>& b) {
    // The link is found in either order, but the order still matters to the caller: handles on it
    // are sent to b. The local copy keeps the segment alive while the containers below let go of
    // it. A missing link, or a null end, changes nothing.
    const std::shared_ptr<SSegmentM2> segment = FindLinkByEnds(a.get(), b.get());
    if (!segment)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (const std::shared_ptr<CGearsLabyrinthHandleM2>& handle : GetHandles()) {
        if (handle->GetCurrentSegment() != segment)
            continue;
        handle->FlyTo(handle->GetPositionAbsolute(), b->GetPositionAbsolute(), kSpokeFlightSeconds, true,
                      CObject2DFlight::kFixedTime);
        // The handle counts as standing on b at once, although its flight there is still running.
        // With its segment cleared, the next UpdateTarget picks a new one that ends at b.
        handle->SetCurrentPathpoint(b);
        handle->SetCurrentSegment(nullptr);
    }
    segments_.erase(std::remove(segments_.begin(), segments_.end(), segment), segments_.end());
    segmentsByEnds_.erase(a.get() < b.get() ? std::make_pair(a.get(), b.get()) : std::make_pair(b.get(), a.get()));
    // The cut segment must leave the candidates too, or UpdateTarget could still choose it. A
    // planned route is not trimmed here; GetNextPathpoint tests its next step instead.
    candidates_.erase(std::remove(candidates_.begin(), candidates_.end(), segment), candidates_.end());
}

void CGearsLabyrinthMinigameM2::CollectPathpoints() {
    pathpoints_.clear();
    CollectGearsLabyrinthObjects(*this, pathpoints_);
    for (const std::weak_ptr<CGearsLabyrinthGearM2>& entry : gears_) {
        const std::shared_ptr<CGearsLabyrinthGearM2> gear = entry.lock();
        const std::shared_ptr<CGLPathpointM2> center = gear ? gear->GetCenterPathpoint() : nullptr;
        if (!center)
            continue;
        // A centre read back from a save comes in the marker's geometry, off the hub of a
        // turned gear: back onto the hub.
        center->SetPositionAbsolute(gear->GetPositionAbsolute());
        // A centre made before a save is found in the hierarchy already.
        const bool listed = std::any_of(pathpoints_.begin(), pathpoints_.end(),
                                        [&](const std::weak_ptr<CGLPathpointM2>& p) { return p.lock() == center; });
        if (!listed)
            pathpoints_.push_back(center);
    }
    // An index stands for a position in pathpoints_, and distances_ and predecessors_ are sized to
    // match. Changing pathpoints_ without redoing this part would make the route search read the
    // wrong slots.
    pointIndex_.clear();
    for (std::size_t i = 0; i < pathpoints_.size(); ++i)
        pointIndex_.emplace(pathpoints_[i].lock().get(), static_cast<std::int32_t>(i));
    distances_.assign(pathpoints_.size(), -1);
    predecessors_.assign(pathpoints_.size(), -1);
    queue_.clear();
    queue_.reserve(pathpoints_.size() * 2 + 1);
    route_.reserve(pathpoints_.size());
}

void CGearsLabyrinthMinigameM2::BuildSegments() {
    segments_.clear();
    segmentsByEnds_.clear();
    candidates_.clear();
    // A link listed by both of its points is met twice, and AddSegment drops the second meeting.
    // The point met first becomes the segment's first end, so the direction depends on the order
    // of collection.
    for (const std::weak_ptr<CGLPathpointM2>& entry : pathpoints_) {
        const std::shared_ptr<CGLPathpointM2> point = entry.lock();
        if (!point)
            continue;
        for (std::int32_t i = 0; i < point->GetNeighbourCount(); ++i)
            AddSegment(point, point->GetNeighbour(i));
    }
    for (const std::weak_ptr<CGearsLabyrinthGearM2>& entry : gears_) {
        const std::shared_ptr<CGearsLabyrinthGearM2> gear = entry.lock();
        if (!gear)
            continue;
        for (const auto& [start, end] : gear->CollectActivationSegments()) {
            const std::shared_ptr<SSegmentM2> segment = FindLinkByEnds(start.get(), end.get());
            if (!segment)
                continue;
            // Records whether the gear's start is the segment's second end. If the segment was
            // stored as B to A and the gear runs from A to B, first is B, not A, and the flag is
            // true. Should two gears name the same segment, the later one keeps it.
            segment->reversed = segment->first.lock() != start;
            segment->gear = gear;
        }
    }
    candidates_.reserve(segments_.size() + 8);
}

// Screen mapping.

std::shared_ptr<CBaseScene2D> CGearsLabyrinthMinigameM2::Scene() {
    // The scene is cached weakly and asked for again once it has gone. Null means there is no 2D
    // scene, and the mappings then give the zero vector.
    std::shared_ptr<CBaseScene2D> scene = scene_.lock();
    if (!scene) {
        scene = DynamicCast<CBaseScene2D>(GetScene());
        scene_ = scene;
    }
    return scene;
}

vec2 CGearsLabyrinthMinigameM2::LocalToScreen(const vec2& point) {
    const std::shared_ptr<CBaseScene2D> scene = Scene();
    return scene ? scene->LocalToScreen(point) : vec2{};
}

vec2 CGearsLabyrinthMinigameM2::ScreenToLocal(const vec2& point) {
    const std::shared_ptr<CBaseScene2D> scene = Scene();
    return scene ? scene->ScreenToLocal(point) : vec2{};
}

void CGearsLabyrinthMinigameM2::TakeScreenMap() {
    const std::shared_ptr<CBaseScene2D> scene = Scene();
    // Reduces the scene's mapping to an offset and a scale per axis, which ScreenOf applies
    // without another call to the scene. With origin (10, 20) and scale (2, 2), the point (5, 5)
    // becomes (20, 30). Take it again before a search, since the stored values don't follow later
    // scene changes.
    screenOrigin_ = scene ? scene->LocalToScreen({0.0f, 0.0f}) : vec2{};
    screenScale_ = scene ? scene->LocalToScreenVector({1.0f, 1.0f}) : vec2{};
}

vec2 CGearsLabyrinthMinigameM2::ScreenOf(const CGLPathpointM2& point) const {
    const vec2& p = point.GetPositionAbsolute();
    return {screenOrigin_.x + p.x * screenScale_.x, screenOrigin_.y + p.y * screenScale_.y};
}

float CGearsLabyrinthMinigameM2::ProjectOnSegment(const vec2& q, const SSegmentM2& segment) {
    const std::shared_ptr<CGLPathpointM2> first = segment.first.lock();
    const std::shared_ptr<CGLPathpointM2> second = segment.second.lock();
    if (!first || !second)
        return 0.0f;
    // Progress runs from the segment's first end to its second and takes no account of the
    // reversed flag. On screen, with ends (0, 0) and (10, 0), the point (4, 3) gives 40 / 100 =
    // 0.4, and (15, 0) is clamped to 1.
    const vec2 a = LocalToScreen(first->GetPositionAbsolute());
    const vec2 b = LocalToScreen(second->GetPositionAbsolute());
    const vec2 way{b.x - a.x, b.y - a.y};
    const float squared = way.x * way.x + way.y * way.y;
    // Ends that meet on screen give no direction; a NaN here would turn the gears wild.
    if (!(squared > 0.0f))
        return 0.0f;
    return std::clamp(((q.x - a.x) * way.x + (q.y - a.y) * way.y) / squared, 0.0f, 1.0f);
}

// The search.

void CGearsLabyrinthMinigameM2::ClearSearch() {
    // An empty candidate list is what makes UpdateTarget collect again. Until this runs, the
    // candidates found at the start of a drag stay in use, even as the handle moves on.
    candidates_.clear();
    route_.clear();
}

void CGearsLabyrinthMinigameM2::ClearVisited() {
    for (const std::weak_ptr<CGearsLabyrinthGearM2>& entry : gears_)
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = entry.lock())
            gear->ClearVisited();
}

bool CGearsLabyrinthMinigameM2::IsCandidate(const SSegmentM2& segment) const {
    // A binary search, valid only while the list is sorted by serial. InsertCandidate keeps that
    // order, so segments must not be added by any other means.
    const auto at = std::lower_bound(candidates_.begin(), candidates_.end(), segment.serial,
                                     [](const std::shared_ptr<SSegmentM2>& s, std::uint32_t serial) { return s->serial < serial; });
    return at != candidates_.end() && (*at)->serial == segment.serial;
}

void CGearsLabyrinthMinigameM2::InsertCandidate(const std::shared_ptr<SSegmentM2>& segment) {
    const auto at = std::lower_bound(candidates_.begin(), candidates_.end(), segment->serial,
                                     [](const std::shared_ptr<SSegmentM2>& s, std::uint32_t serial) { return s->serial < serial; });
    // A segment already present is left alone, so the list also serves as the record of visited
    // segments that ends the recursion in SearchCandidates.
    if (at == candidates_.end() || (*at)->serial != segment->serial)
        candidates_.insert(at, segment);
}

void CGearsLabyrinthMinigameM2::SearchCandidates(const CGLPathpointM2* point, const SSegmentM2* excluded,
                                                 float distance, float limit) {
    if (point == nullptr)
        return;
    // Lengths on screen: the scene's horizontal scale, without its offset.
    const float scale = screenScale_.x;
    for (std::int32_t i = 0; i < point->GetNeighbourCount(); ++i) {
        const CGLPathpointM2* const neighbour = point->NeighbourAt(i);
        const std::shared_ptr<SSegmentM2>* const entry = FindLinkEntry(point, neighbour);
        if (entry == nullptr || entry->get() == excluded || IsCandidate(**entry))
            continue;
        // The reference points into the lookup by ends, not into candidates_, so the insertions
        // made here and deeper in the recursion don't invalidate it.
        const std::shared_ptr<SSegmentM2>& segment = *entry;
        InsertCandidate(segment);
        segment->distance = distance;
        const vec2& from = point->GetPositionAbsolute();
        // The segment is listed before its length is tested, so one that starts inside the limit
        // but ends beyond it is still a candidate. With limit 150, distance 40 and a length of 60
        // on screen, the walk goes on at 100; a further 70 makes 170, so that segment is listed
        // but nothing past it. A step that adds no length also ends the walk.
        const float reached = distance + ScreenDistance(from, neighbour->GetPositionAbsolute()) * scale;
        if (reached == distance || !(reached < limit))
            continue;
        SearchCandidates(neighbour, segment.get(), reached, limit);
    }
}

void CGearsLabyrinthMinigameM2::UpdateTarget(CGearsLabyrinthHandleM2& handle) {
    // ScreenOf and SearchCandidates read the stored map, so it has to be taken before either is
    // used.
    TakeScreenMap();
    const vec2 q = LocalToScreen(handle.GetEffectivePosition());
    if (candidates_.empty()) {
        // A handle without a segment, as RemoveSegment leaves it, gets one that ends at its
        // current point. If there is none, the candidates stay empty, the target is null and the
        // next call tries again.
        std::shared_ptr<SSegmentM2> start = handle.GetCurrentSegment();
        if (!start) {
            start = FindLinkWithEnd(handle.GetCurrentPathpoint().get());
            handle.SetCurrentSegment(start);
        }
        const std::shared_ptr<CGLPathpointM2> first = start ? start->first.lock() : nullptr;
        const std::shared_ptr<CGLPathpointM2> second = start ? start->second.lock() : nullptr;
        if (first && second) {
            InsertCandidate(start);
            // The walk starts with the handle's own distance to each end, so the limit is measured
            // from the handle and not from the end points.
            const float u = ScreenDistance(q, ScreenOf(*first));
            const float v = ScreenDistance(q, ScreenOf(*second));
            SearchCandidates(first.get(), start.get(), u, searchPathDistance_);
            SearchCandidates(second.get(), start.get(), v, searchPathDistance_);
        }
    }
    std::shared_ptr<SSegmentM2> best;
    float bestDistance = 0.0f;
    for (const std::shared_ptr<SSegmentM2>& segment : candidates_) {
        const std::shared_ptr<CGLPathpointM2> first = segment->first.lock();
        const std::shared_ptr<CGLPathpointM2> second = segment->second.lock();
        if (!first || !second)
            continue;
        const float d = ScreenDistance(q, ClosestPointOnSegment(q, ScreenOf(*first), ScreenOf(*second)));
        // The comparison is strict, so between equally near segments, such as two that share the
        // closest point, the one with the lower serial wins. That keeps the choice steady from
        // call to call.
        if (!best || d < bestDistance) {
            best = segment;
            bestDistance = d;
        }
    }
    // Stored before the early returns, so GetTargetSegment is up to date even when the route is
    // kept.
    target_ = best;
    if (!best || best == handle.GetCurrentSegment())
        return;
    // A route that already ends on the target segment is still good, which spares a new search
    // while the handle moves along the same segment.
    if (!route_.empty() && best->HasEnd(route_.back().get()))
        return;
    route_.clear();
    FindPath(handle.GetCurrentPathpoint(), best->first.lock(), best.get());
}

std::int32_t CGearsLabyrinthMinigameM2::IndexOf(const CGLPathpointM2* point) const {
    // Gives -1 for a point that wasn't there at the last CollectPathpoints; callers must test this
    // before using it as an index.
    const auto found = pointIndex_.find(point);
    return found == pointIndex_.end() ? -1 : found->second;
}

void CGearsLabyrinthMinigameM2::QueuePoint(std::int32_t distance, std::int32_t point) {
    // Unique keys: an equal distance takes the next free key. The smallest key is last.
    const auto byKey = [](const std::pair<std::int32_t, std::int32_t>& entry, std::int32_t key) { return entry.first > key; };
    // With keys 30, 20 and 10 queued, a new distance of 20 is stored under 21, between 30 and 20.
    // Only the order of removal shifts; distances_ keeps the true 20.
    std::int32_t key = distance;
    auto at = std::lower_bound(queue_.begin(), queue_.end(), key, byKey);
    while (at != queue_.end() && at->first == key) {
        ++key;
        at = std::lower_bound(queue_.begin(), queue_.end(), key, byKey);
    }
    queue_.insert(at, {key, point});
}

bool CGearsLabyrinthMinigameM2::FindPath(const std::shared_ptr<CGLPathpointM2>& from,
                                         const std::shared_ptr<CGLPathpointM2>& to, const SSegmentM2* avoid) {
    // Points are appended to route_, so it must be empty on entry; UpdateTarget clears it. Equal
    // or null ends return false and leave the route untouched.
    if (!from || !to || from == to)
        return false;
    if (const std::shared_ptr<SSegmentM2> direct = FindLinkByEnds(from.get(), to.get())) {
        // If the direct link is the one to avoid, the handle is already at an end of its target
        // segment: the route stays empty and the result is still true.
        if (direct.get() != avoid)
            route_.push_back(to);
        return true;
    }
    const std::int32_t start = IndexOf(from.get());
    const std::int32_t target = IndexOf(to.get());
    TakeScreenMap();
    if (start < 0 || target < 0)
        return false;
    std::fill(distances_.begin(), distances_.end(), -1);
    std::fill(predecessors_.begin(), predecessors_.end(), -1);
    queue_.clear();
    distances_[static_cast<std::size_t>(start)] = 0;
    queue_.push_back({0, start});
    while (!queue_.empty()) {
        const std::int32_t f = queue_.back().second;
        queue_.pop_back();
        // The search stops when the target is taken out, not when it is first seen, because until
        // then a shorter way may still replace its distance.
        if (f == target)
            break;
        const std::shared_ptr<CGLPathpointM2> point = pathpoints_[static_cast<std::size_t>(f)].lock();
        if (!point)
            continue;
        const vec2 at = ScreenOf(*point);
        for (std::int32_t i = 0; i < point->GetNeighbourCount(); ++i) {
            const CGLPathpointM2* const neighbour = point->NeighbourAt(i);
            const std::int32_t n = neighbour != nullptr ? IndexOf(neighbour) : -1;
            if (n < 0)
                continue;
            // Each step is rounded down to a whole number, so steps of 10.9 and 5.7 add up to 15,
            // and a step shorter than 1 costs nothing.
            const std::int32_t k = distances_[static_cast<std::size_t>(f)] +
                                   static_cast<std::int32_t>(std::floor(ScreenDistance(at, ScreenOf(*neighbour))));
            std::int32_t& recorded = distances_[static_cast<std::size_t>(n)];
            if (recorded < 0) {
                recorded = k;
                predecessors_[static_cast<std::size_t>(n)] = f;
                QueuePoint(k, n);
            } else if (recorded > k) {
                recorded = k;
                predecessors_[static_cast<std::size_t>(n)] = f;
                // Walked in key order, smallest first; a point already taken out stays out.
                for (auto entry = queue_.rbegin(); entry != queue_.rend(); ++entry)
                    if (entry->second == n) {
                        // The base of the next reverse iterator is the entry itself. The erase and
                        // the insertion invalidate the loop's iterators, so the loop has to be
                        // left straight after.
                        queue_.erase(std::next(entry).base());
                        QueuePoint(k, n);
                        break;
                    }
            }
        }
    }
    if (distances_[static_cast<std::size_t>(target)] < 0) {
        route_.clear();
        return false;
    }
    // Walks back from the target by predecessors. The start is left out, because the handle
    // already stands there.
    for (std::int32_t p = target; p >= 0 && p != start; p = predecessors_[static_cast<std::size_t>(p)])
        if (std::shared_ptr<CGLPathpointM2> point = pathpoints_[static_cast<std::size_t>(p)].lock())
            route_.push_back(std::move(point));
    // The route ends where it would first step onto the target itself.
    if (avoid != nullptr && route_.size() >= 2 && FindLinkByEnds(route_[0].get(), route_[1].get()).get() == avoid)
        route_.erase(route_.begin());
    else if (avoid != nullptr && route_.size() == 1 && FindLinkByEnds(from.get(), route_[0].get()).get() == avoid)
        route_.clear();
    // The list was built backwards. For A to D by way of B and C it holds D, C, B; if the segment
    // between C and D is to be avoided, D has been dropped, and the result is B, C.
    std::reverse(route_.begin(), route_.end());
    return true;
}

std::shared_ptr<CGLPathpointM2> CGearsLabyrinthMinigameM2::GetNextPathpoint(CGearsLabyrinthHandleM2& handle) {
    UpdateTarget(handle);
    const std::shared_ptr<CGLPathpointM2> current = handle.GetCurrentPathpoint();
    // Once the handle has reached the front point, that step is used up and the next one moves
    // forward.
    if (!route_.empty() && route_.front() == current)
        route_.erase(route_.begin());
    // A turning gear may have cut the link since the route was planned, so the step is offered
    // only while the front point still lists the handle's current one. Otherwise the caller gets
    // null.
    if (!route_.empty() && ListsNeighbour(*route_.front(), current.get()))
        return route_.front();
    return nullptr;
}

} // namespace Velto
