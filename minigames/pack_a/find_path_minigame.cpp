/*
 * Lets the player trace a route by dragging along a graph of linked points. A drag has to begin
 * near the last checkpoint; each update may move current_ on to a neighbour and adds the walked
 * link to tentative_. Reaching a new checkpoint moves those links to committed_ and copies the
 * route into the saved fields, while ending the drag or straying from the links throws the
 * tentative ones away. The drawn route is made afresh from both lists after each such change, as
 * textured stamps spread over as many drawables as needed. Points must be collected before a route
 * is restored or a solution shown.
 */
#include "minigames/pack_a/find_path_minigame.h"

#include "game/project/project.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CFindPathMinigame, CBaseMinigame, "CFindPathMinigame", 0);

namespace {

constexpr const char* kFindPathSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// These names serve both to register the methods and to connect the map's triggers to them, so the
// two uses must stay the same.
constexpr const char* kDragStartFunction = "OnMapDragStart";
constexpr const char* kDragEndFunction = "OnMapDragEnd";
constexpr const char* kDragUpdateFunction = "OnMapDragUpdate";
constexpr const char* kGesturesFunction = "OnMapGetExpectedGestures";
constexpr std::int32_t kMapDragRenderGroup = 7;

float PointDistance(const vec2& a, const vec2& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// A link has no direction: A to B matches B to A. A link whose point has gone yields null for that
// end and so matches no pair of living points.
bool SameEnds(const SPathSegment& segment, const CPathpoint* a, const CPathpoint* b) {
    const std::shared_ptr<CPathpoint> first = segment.first.lock();
    const std::shared_ptr<CPathpoint> second = segment.second.lock();
    return (first.get() == a && second.get() == b) || (first.get() == b && second.get() == a);
}

} // namespace

std::int32_t DistanceToSegment(const vec2& p, const vec2& a, const vec2& b) {
    const float length = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    float distance = 0.0f;
    // Here length is the squared length, and 0 means both ends coincide, where the division below
    // would fail. Otherwise t tells how far along the link the nearest spot lies: for a link from
    // (0, 0) to (10, 0), the point (3, 4) gives t = 0.3 and distance 4, while (13, 4) gives t =
    // 1.3 and is measured to the far end, distance 5.
    if (length == 0.0f) {
        distance = PointDistance(p, a);
    } else {
        const float t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / length;
        if (t < 0.0f)
            distance = PointDistance(p, a);
        else if (t > 1.0f)
            distance = PointDistance(p, b);
        else
            distance = PointDistance(p, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
    // Points stored far off or not a number are far from every segment.
    if (!(distance < 9.2e18f))
        return std::numeric_limits<std::int32_t>::max();
    // Dropping the fraction does not change a test against a whole-number limit: 39.9 becomes 39
    // and is below 40 either way.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(distance)));
}

bool CFindPathMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFindPathMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The registration stands left of && ok, so one failure is remembered but the remaining
        // fields are still added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CPanel>("", "Map panel", VELTO_FIELD_OFFSET(C, mapPanel_)), 0);
    add(CreateReferenceField<CPanel>("", "Path texture", VELTO_FIELD_OFFSET(C, pathTexture_)), 0);
    add(CreateFloatField("", "Path density", VELTO_FIELD_OFFSET(C, density_)), 0);
    add(CreateReferenceField<CPanel>("", "Checkpoint texture", VELTO_FIELD_OFFSET(C, checkpointTexture_)), 0);
    add(CreateUIntField("", "Maximum distance from path", VELTO_FIELD_OFFSET(C, maxDistance_)), 0);
    add(CreateReferenceField<CScenario>("", "Out of map borders scenario", VELTO_FIELD_OFFSET(C, strayScenario_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Move Sound", VELTO_FIELD_OFFSET(C, moveSound_)), kFindPathSoundFilter),
        kFieldFlagFileName);
    // The route up to the last reached checkpoint, kept so a saved game goes on from it: the
    // walked links as pairs of points, and the checkpoints in the order reached.
    CClassTypeInfo::BeginGroup("SavedState");
    add(CreateReferenceVectorField<CPathpoint>("", "Route", VELTO_FIELD_OFFSET(C, savedRoute_)), kFieldFlagReported);
    add(CreateReferenceVectorField<CPathpoint>("", "Reached checkpoints", VELTO_FIELD_OFFSET(C, savedReached_)),
        kFieldFlagReported);
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kDragStartFunction, &C::OnMapDragStart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kDragEndFunction, &C::OnMapDragEnd)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kDragUpdateFunction, &C::OnMapDragUpdate)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kGesturesFunction, &C::OnMapGetExpectedGestures)) != nullptr && ok;
    return ok;
}

CFindPathMinigame::CFindPathMinigame() = default;
CFindPathMinigame::~CFindPathMinigame() = default;

// Drag positions are brought into this widget's own space, in which they are compared with the
// positions of the points.
vec2 CFindPathMinigame::ToLocal(const vec2& position) const { return WorldToLocal(position, false); }

void CFindPathMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    CreateDrawables();
}

void CFindPathMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    if (!IsFinished())
        return;
    // ShowSolution walks pathpoints_, so the list has to be filled first.
    CollectPathpoints();
    ShowSolution();
}

void CFindPathMinigame::CollectPathpoints() {
    pathpoints_.clear();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(CPathpoint::StaticClassInfo());
    if (!objects)
        return;
    for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects()) {
        const std::shared_ptr<CPathpoint> point = DynamicCast<CPathpoint>(each);
        if (!point)
            continue;
        pathpoints_.push_back(point);
        // If several points are marked as start, the last one found wins; if none is, start_ keeps
        // its earlier value. The same goes for the end.
        if (point->IsStartPathpoint())
            start_ = point;
        if (point->IsEndPathpoint())
            end_ = point;
    }
}

void CFindPathMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectPathpoints();
    // All three begin at the start point, which also serves as the first place a drag may begin
    // from. RestoreRoute comes after them because a restored checkpoint has to replace the start.
    current_ = start_;
    lastCheckpoint_ = start_;
    previous_ = start_;
    RestoreRoute();
    const std::shared_ptr<CPanel> map = mapPanel_.Lock();
    if (!map)
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    map->ConnectTriggerOnce("OnDragStart", self, kDragStartFunction, false);
    map->ConnectTriggerOnce("OnDragEnd", self, kDragEndFunction, false);
    // A cancelled drag is handled like an ended one, so links not yet secured by a checkpoint are
    // dropped in both cases.
    map->ConnectTriggerOnce("OnDragCancel", self, kDragEndFunction, false);
    map->ConnectTriggerOnce("OnDragUpdate", self, kDragUpdateFunction, false);
    // The handler for this trigger works only on a sender that is a CMinigameObject, so other
    // kinds of panel are not connected.
    if (DynamicCast<CMinigameObject>(map))
        map->ConnectTriggerOnce("OnGetExpectedGestures", self, kGesturesFunction, false);
}

void CFindPathMinigame::OnMapGetExpectedGestures(const SEventCallInfo& info) {
    if (const std::shared_ptr<CMinigameObject> map = DynamicCast<CMinigameObject>(info.sender)) {
        map->SetExpectDrag(true);
        map->SetMoveWithDrag(false);
    }
}

void CFindPathMinigame::OnMapDragStart(const SEventCallInfo&, SDragGestureEventInfo* drag) {
    if (drag == nullptr)
        return;
    // Set ahead of the checks below, so it also applies to a drag that is then refused.
    drag->renderGroup = kMapDragRenderGroup;
    const std::shared_ptr<CPathpoint> checkpoint = lastCheckpoint_.lock();
    if (!IsInteractive() || !checkpoint)
        return;
    dragPoint_ = ToLocal(drag->position);
    // The limit itself is already too far: with maxDistance_ at 40, a press 39.9 away starts the
    // drag and one 40 away does not. A refused press still redraws but leaves the tentative list
    // as it is.
    if (PointDistance(dragPoint_, checkpoint->GetPosition()) < static_cast<float>(maxDistance_)) {
        dragging_ = true;
        current_ = checkpoint;
        tentative_.clear();
    } else {
        dragging_ = false;
    }
    RebuildPathGeometry(false);
}

// Committed links and reached checkpoints stay, so the next drag goes on from lastCheckpoint_.
void CFindPathMinigame::OnMapDragEnd(const SEventCallInfo&, SDragGestureEventInfo*) {
    if (!IsInteractive())
        return;
    dragging_ = false;
    tentative_.clear();
    RebuildPathGeometry(false);
}

void CFindPathMinigame::OnMapDragUpdate(const SEventCallInfo&, SDragGestureEventInfo* drag) {
    if (drag == nullptr || !IsInteractive() || !dragging_)
        return;
    if (!current_.lock() || !end_.lock() || !previous_.lock())
        return;
    // Keeps this object alive to the end of the method, whatever the sound, Finish or the scenario
    // set off.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    dragPoint_ = ToLocal(drag->position);
    bool near = false;
    // The current point is fetched again each round because a step below moves current_, so one
    // update can carry the route over more than one link.
    for (std::int32_t i = 0;; ++i) {
        const std::shared_ptr<CPathpoint> current = current_.lock();
        if (!current || i >= current->GetNeighbourCount())
            break;
        const std::shared_ptr<CPathpoint> neighbour = current->GetNeighbour(i);
        if (!neighbour)
            continue;
        const vec2 a = current->GetPosition();
        const vec2 b = neighbour->GetPosition();
        if (static_cast<std::uint32_t>(DistanceToSegment(dragPoint_, a, b)) >= maxDistance_)
            continue;
        near = true;
        // Being close to a link keeps the drag alive, but the route steps on only when the pointer
        // is nearer to the neighbour's end. On a link from (0, 0) to (100, 0), a pointer at (40,
        // 5) stays with the current point, and one at (60, 5) moves to the neighbour. An exact tie
        // stays.
        if (!(PointDistance(dragPoint_, a) > PointDistance(dragPoint_, b)))
            continue;
        previous_ = current;
        current_ = neighbour;
        // Walking back over a link moves current_ but adds no second copy, and the link stays
        // drawn.
        if (!FindSegment(current, neighbour))
            tentative_.push_back(std::make_shared<SPathSegment>(SPathSegment{current, neighbour}));
        // A checkpoint counts once. Passing a known one again neither commits the tentative links
        // nor moves lastCheckpoint_.
        const bool known = std::any_of(reached_.begin(), reached_.end(),
                                       [&](const std::weak_ptr<CPathpoint>& entry) { return entry.lock() == neighbour; });
        if (neighbour->IsCheckpointPathpoint() && !known) {
            lastCheckpoint_ = neighbour;
            reached_.push_back(neighbour);
            committed_.insert(committed_.end(), tentative_.begin(), tentative_.end());
            tentative_.clear();
            // StoreRoute copies committed_ and reached_, so it has to run after both have been
            // brought up to date.
            StoreRoute();
            if (!moveSound_.empty())
                PlaySound(moveSound_);
        }
        // Drawn before the end test, so the last link is in the picture when Finish is called.
        RebuildPathGeometry(false);
        if (neighbour == end_.lock()) {
            Finish();
            // A finished minigame takes no more of this drag.
            if (!IsInteractive())
                return;
        }
    }
    // One close link at any point of the loop is enough, so a step taken in this update never
    // counts as straying. Otherwise the tentative links go and dragging_ is cleared, which makes
    // further updates of this drag do nothing until a new one starts near the checkpoint.
    if (near)
        return;
    tentative_.clear();
    dragging_ = false;
    RebuildPathGeometry(false);
    if (const std::shared_ptr<CScenario> scenario = strayScenario_.Lock())
        scenario->Play();
}

void CFindPathMinigame::StoreRoute() {
    savedRoute_.clear();
    for (const std::shared_ptr<SPathSegment>& segment : committed_) {
        const std::shared_ptr<CPathpoint> first = segment->first.lock();
        const std::shared_ptr<CPathpoint> second = segment->second.lock();
        // Both ends are stored or neither, since RestoreRoute reads the list in twos and a lone
        // point would shift every pair after it.
        if (!first || !second)
            continue;
        savedRoute_.emplace_back(first);
        savedRoute_.emplace_back(second);
    }
    savedReached_.clear();
    for (const std::weak_ptr<CPathpoint>& entry : reached_)
        if (const std::shared_ptr<CPathpoint> point = entry.lock())
            savedReached_.emplace_back(point);
}

void CFindPathMinigame::RestoreRoute() {
    // Restores only into an empty route, so a repeated initialisation does not overwrite or double
    // progress made since.
    if (savedReached_.empty() || !committed_.empty() || !reached_.empty())
        return;
    // Links whose points no longer resolve are dropped; the last checkpoint that does is where
    // the next drag starts.
    for (std::size_t i = 0; i + 1 < savedRoute_.size(); i += 2) {
        const std::shared_ptr<CPathpoint> first = savedRoute_[i].Lock();
        const std::shared_ptr<CPathpoint> second = savedRoute_[i + 1].Lock();
        if (first && second && !FindSegment(first, second))
            committed_.push_back(std::make_shared<SPathSegment>(SPathSegment{first, second}));
    }
    for (const reference_ptr<CPathpoint>& entry : savedReached_)
        if (const std::shared_ptr<CPathpoint> point = entry.Lock()) {
            reached_.push_back(point);
            lastCheckpoint_ = point;
            current_ = point;
            previous_ = point;
        }
    RebuildPathGeometry(false);
}

// Looks through tentative and committed links in either direction; null means the link has not
// been walked yet.
std::shared_ptr<SPathSegment> CFindPathMinigame::FindSegment(const std::shared_ptr<CPathpoint>& a,
                                                             const std::shared_ptr<CPathpoint>& b) const {
    for (const auto* list : {&tentative_, &committed_})
        for (const std::shared_ptr<SPathSegment>& segment : *list)
            if (SameEnds(*segment, a.get(), b.get()))
                return segment;
    return nullptr;
}

// Joins neighbouring special points and marks the checkpoints. A link is met from both of its
// ends, and FindSegment keeps the second meeting from adding it again. The links go into
// tentative_, which StoreRoute does not read, so a shown solution does not enter the saved route.
void CFindPathMinigame::ShowSolution() {
    for (const std::weak_ptr<CPathpoint>& entry : pathpoints_) {
        const std::shared_ptr<CPathpoint> point = entry.lock();
        if (!point)
            continue;
        if (point->IsSpecialPathpoint())
            for (std::int32_t i = 0; i < point->GetNeighbourCount(); ++i) {
                const std::shared_ptr<CPathpoint> neighbour = point->GetNeighbour(i);
                if (neighbour && neighbour->IsSpecialPathpoint() && !FindSegment(point, neighbour))
                    tentative_.push_back(std::make_shared<SPathSegment>(SPathSegment{point, neighbour}));
            }
        if (point->IsCheckpointPathpoint())
            reached_.push_back(point);
    }
    RebuildPathGeometry(false);
}

void CFindPathMinigame::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    ShowSolution();
    // The qualified call runs the base version directly, without virtual dispatch.
    CBaseMinigame::Finish();
}

void CFindPathMinigame::Destroy() {
    pathpoints_.clear();
    committed_.clear();
    tentative_.clear();
    reached_.clear();
    CBaseMinigame::Destroy();
}

// Removes the earlier drawables first, so it can run again without leaving old ones behind.
// pathBuilt_ runs parallel to pathDrawables_, and a new drawable starts as not built because its
// geometry has to go through BeginBuild before it can be updated.
void CFindPathMinigame::CreateDrawables() {
    for (const std::shared_ptr<IGfxCustom2D>& drawable : pathDrawables_)
        if (drawable)
            RemoveGfxObject(std::dynamic_pointer_cast<IGfxObject2D>(drawable));
    if (checkpointDrawable_)
        RemoveGfxObject(std::dynamic_pointer_cast<IGfxObject2D>(checkpointDrawable_));
    pathDrawables_.clear();
    pathBuilt_.clear();
    texturesApplied_ = false;
    pathDrawables_.push_back(std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D()));
    pathBuilt_.push_back(false);
    checkpointDrawable_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    checkpointBuilt_ = false;
    ApplyTextures();
}

void CFindPathMinigame::SetUpDrawable(IGfxCustom2D& drawable, const std::string& texture) {
    drawable.SetTextured(true);
    drawable.SetImage(texture);
    drawable.SetBlendMode(1);
    drawable.SetVisible(true);
    drawable.SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    // With the identity matrix, the vertex positions computed from the points are used as they
    // are.
    drawable.SetMatrix(Matrix4::Identity());
}

// Does nothing until both panels resolve and name a texture. The widget is then sized to the
// project's native resolution, and the geometry is built in full.
void CFindPathMinigame::ApplyTextures() {
    if (pathDrawables_.empty() || !pathDrawables_.front())
        return;
    const std::shared_ptr<CPanel> path = pathTexture_.Lock();
    const std::shared_ptr<CPanel> checkpoint = checkpointTexture_.Lock();
    if (!path || !checkpoint || path->GetTextureName().empty() || checkpoint->GetTextureName().empty())
        return;
    const vec2 size = CProject::GetNativeResolution();
    SetWidth(size.x);
    SetHeight(size.y);
    pathTextureName_ = path->GetTextureName();
    for (const std::shared_ptr<IGfxCustom2D>& drawable : pathDrawables_)
        if (drawable)
            SetUpDrawable(*drawable, pathTextureName_);
    if (checkpointDrawable_)
        SetUpDrawable(*checkpointDrawable_, checkpoint->GetTextureName());
    texturesApplied_ = true;
    RebuildPathGeometry(true);
}

// Only ever adds drawables. If one cannot be created it stops early, so callers must go by the
// actual size of pathDrawables_ and not by the count they asked for.
void CFindPathMinigame::EnsurePathDrawables(std::size_t count) {
    while (pathDrawables_.size() < count) {
        // Later drawables copy the first one's texture and set-up.
        std::shared_ptr<IGfxCustom2D> drawable = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
        if (!drawable)
            return;
        if (texturesApplied_)
            SetUpDrawable(*drawable, pathTextureName_);
        pathDrawables_.push_back(std::move(drawable));
        pathBuilt_.push_back(false);
    }
}

float CFindPathMinigame::GetStampStep() const {
    const std::shared_ptr<CPanel> path = pathTexture_.Lock();
    // Holding the density between 0.1 and 10 avoids a division by zero and bounds the spacing: a
    // panel 32 wide at density 2 gives a step of 16, and at density 0 a step of 320. Without a
    // panel the step is 0, which StampsFor answers with no stamps.
    const float density = std::max(std::min(density_, 10.0f), 0.1f);
    return path ? path->GetWidth() / density : 0.0f;
}

// Rounds up, so a length of 100 with a step of 16 gives 6.25 and thus 7 stamps. The negated tests
// also turn away values that are not numbers, and the cap is applied while still in floats, since
// converting a float too large for the integer type is undefined.
std::uint32_t CFindPathMinigame::StampsFor(float length) const {
    const float step = GetStampStep();
    if (!(step > 0.0f) || !(length > 0.0f))
        return 0;
    // A point stored far off or a step of almost nothing would lay stamps without end.
    const float stamps = std::ceil(length / step);
    constexpr auto kCap = static_cast<float>(kMaxStampsPerSegment);
    return stamps < kCap ? static_cast<std::uint32_t>(stamps) : kMaxStampsPerSegment;
}

// Here v is the number of vertices already in the drawable, four for each earlier quad. The
// corners are added row by row, so index 3 comes before 2 to go round the outline. Indices have 16
// bits, which limits one drawable to 16384 quads.
void CFindPathMinigame::EmitQuad(IGfxCustom2D& drawable, float x0, float y0, float w, float h, std::uint32_t v) {
    drawable.AddVertex(x0, y0);
    drawable.AddTexCoord(0.0f, 0.0f);
    drawable.AddVertex(x0 + w, y0);
    drawable.AddTexCoord(1.0f, 0.0f);
    drawable.AddVertex(x0, y0 + h);
    drawable.AddTexCoord(0.0f, 1.0f);
    drawable.AddVertex(x0 + w, y0 + h);
    drawable.AddTexCoord(1.0f, 1.0f);
    const auto index = [v](std::uint32_t k) { return static_cast<std::uint16_t>(v + k); };
    drawable.AddQuad(index(0), index(1), index(3), index(2));
}

// Works in two passes: the first counts the stamps to size the drawables, the second emits them.
// Both must skip the same links and use StampsFor alike, or the sizes would not match the
// vertices. With full set, every drawable is built anew; otherwise those already built are resized
// and updated. If a panel is lacking or has no area, the old picture stays.
void CFindPathMinigame::RebuildPathGeometry(bool full) {
    if (pathDrawables_.empty() || !pathDrawables_.front())
        return;
    const std::shared_ptr<CPanel> path = pathTexture_.Lock();
    const std::shared_ptr<CPanel> checkpoint = checkpointTexture_.Lock();
    if (!path || !(path->GetWidth() > 0.0f) || !(path->GetHeight() > 0.0f) || !checkpoint ||
        !(checkpoint->GetWidth() > 0.0f) || !(checkpoint->GetHeight() > 0.0f))
        return;
    const float w = path->GetWidth();
    const float h = path->GetHeight();
    std::uint32_t total = 0;
    for (const auto* list : {&committed_, &tentative_})
        for (const std::shared_ptr<SPathSegment>& segment : *list) {
            const std::shared_ptr<CPathpoint> a = segment->first.lock();
            const std::shared_ptr<CPathpoint> b = segment->second.lock();
            if (a && b)
                total += StampsFor(PointDistance(a->GetPosition(), b->GetPosition()));
        }
    stamps_ = total;
    // Division rounding up: if a drawable held 1000 stamps, 2500 would need 3. At least one is
    // asked for, even for an empty route.
    EnsurePathDrawables(std::max<std::size_t>(1, (total + kMaxStampsPerDrawable - 1) / kMaxStampsPerDrawable));

    if (checkpointDrawable_) {
        IGfxCustom2D& drawable = *checkpointDrawable_;
        const auto k = static_cast<std::uint32_t>(reached_.size());
        const bool build = full || !checkpointBuilt_;
        if (build) {
            drawable.BeginBuild(kGfxShapeTriangles);
        } else {
            drawable.Resize(kGfxShapeTriangles, 4 * k, 2 * k);
            drawable.BeginUpdate();
        }
        const vec2 anchor = checkpoint->GetPivot();
        std::uint32_t i = 0;
        for (const std::weak_ptr<CPathpoint>& entry : reached_) {
            const std::shared_ptr<CPathpoint> point = entry.lock();
            // A checkpoint that has gone still gets a quad, because the buffers were sized for all
            // k entries: 3 entries mean 12 vertices and 6 triangles.
            const vec2 at = point ? point->GetPosition() : vec2{};
            EmitQuad(drawable, at.x - anchor.x, at.y - anchor.y, checkpoint->GetWidth(), checkpoint->GetHeight(), 4 * i);
            ++i;
        }
        if (build)
            drawable.EndBuild();
        else
            drawable.EndUpdate();
        drawable.SetPrimitiveCount(2 * k);
        checkpointBuilt_ = true;
    }

    std::size_t index = 0;
    std::uint32_t inThis = 0;
    bool building = false;
    const auto begin = [&](std::size_t d) {
        // Stamps left for drawable d once the earlier ones are full. At 1000 each, a total of 2500
        // leaves 500 for d = 2. For d = 3 the minimum caps the 3000 at 2500, giving 0 where the
        // unsigned subtraction would otherwise wrap round.
        const std::uint32_t left = total - std::min<std::uint32_t>(total, static_cast<std::uint32_t>(d) * kMaxStampsPerDrawable);
        const std::uint32_t count = std::min(left, kMaxStampsPerDrawable);
        IGfxCustom2D& drawable = *pathDrawables_[d];
        building = full || !pathBuilt_[d];
        if (building) {
            drawable.BeginBuild(kGfxShapeTriangles);
        } else {
            drawable.Resize(kGfxShapeTriangles, 4 * count, 2 * count);
            drawable.BeginUpdate();
        }
        drawable.SetPrimitiveCount(2 * count);
    };
    const auto end = [&](std::size_t d) {
        IGfxCustom2D& drawable = *pathDrawables_[d];
        const std::uint32_t left = total - std::min<std::uint32_t>(total, static_cast<std::uint32_t>(d) * kMaxStampsPerDrawable);
        const std::uint32_t count = std::min(left, kMaxStampsPerDrawable);
        if (building)
            drawable.EndBuild();
        else
            drawable.EndUpdate();
        drawable.SetPrimitiveCount(2 * count);
        pathBuilt_[d] = true;
    };
    // Runs for an empty route too, which sets the count to 0 and so clears links drawn before.
    begin(0);
    for (const auto* list : {&committed_, &tentative_})
        for (const std::shared_ptr<SPathSegment>& segment : *list) {
            const std::shared_ptr<CPathpoint> a = segment->first.lock();
            const std::shared_ptr<CPathpoint> b = segment->second.lock();
            if (!a || !b)
                continue;
            const vec2 p0 = a->GetPosition();
            const vec2 p1 = b->GetPosition();
            const std::uint32_t n = StampsFor(PointDistance(p0, p1));
            if (n == 0)
                continue;
            // The link is divided evenly: length 100 with 7 stamps puts them about 14.3 apart,
            // from 0 to about 85.7. The far end gets no stamp from this link; a link that goes on
            // from there begins with one.
            const vec2 s{(p1.x - p0.x) / static_cast<float>(n), (p1.y - p0.y) / static_cast<float>(n)};
            for (std::uint32_t i = 0; i < n; ++i) {
                // A full drawable is closed before the next is opened, and inThis returns to 0
                // because vertex indices count from the start of each drawable. The last drawable
                // has no successor, so it takes whatever remains.
                if (inThis == kMaxStampsPerDrawable && index + 1 < pathDrawables_.size()) {
                    end(index);
                    begin(++index);
                    inThis = 0;
                }
                const vec2 c{p0.x + static_cast<float>(i) * s.x, p0.y + static_cast<float>(i) * s.y};
                EmitQuad(*pathDrawables_[index], c.x - w / 2.0f, c.y - h / 2.0f, w, h, 4 * inThis);
                ++inThis;
            }
        }
    end(index);
    // Drawables beyond the route's need are emptied.
    for (++index; index < pathDrawables_.size(); ++index) {
        begin(index);
        end(index);
    }
}

} // namespace Velto
