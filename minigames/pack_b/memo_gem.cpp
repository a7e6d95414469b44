/*
 * Moves a panel under the pointer and, once it is let go, under gravity inside a four-sided
 * boundary. Drag and grab gestures share PickUp, LetGo and Drop; while the gem is held,
 * UpdatePhysics averages the pointer's speed, and LetGo turns that average into the flight
 * velocity. Three flags steer it: held_ while a gesture owns the gem, free_ while physics may move
 * it, home_ when it rests in its source slot. Both the clamping of the pointer and the bouncing
 * work on the same cached sides of the boundary. Drop reports to the owning gate, which decides
 * whether the round is over.
 */
#include "minigames/pack_b/memo_gem.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/effects/particle_effect_2d.h"
#include "game/objects/game_audio.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_b/memo_gate_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <cstring>

namespace Velto {

VELTO_RTTI_CLASS(CMemoGem, CPanel, "CMemoGem", 0);

namespace {

constexpr const char* kGemSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

vec2 GemSub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 GemAdd(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 GemMul(const vec2& a, float k) { return {a.x * k, a.y * k}; }
float GemDot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
float GemLength(const vec2& a) { return std::sqrt(GemDot(a, a)); }
// Left as it is when it has no length.
vec2 GemUnit(const vec2& a) {
    const float length = GemLength(a);
    return length > 0.0f ? GemMul(a, 1.0f / length) : a;
}

} // namespace

// Foot of the perpendicular on the endless line through the side, not limited to its two ends; u
// must have unit length. For a = (128, 128) and u = (1, 0), the point (300, 100) gives (300, 128).
vec2 CMemoGem::SEdge::Project(const vec2& p) const { return GemAdd(a, GemMul(u, GemDot(GemSub(p, a), u))); }

// Returns a reference to the cache itself, so the sides change under the caller if another quad is
// asked for meanwhile.
const std::array<CMemoGem::SEdge, 4>& CMemoGem::EdgesOf(const std::array<vec2, 4>& quad) const {
    // Compared as bits: the same quad makes the same sides (NaNs included).
    if (edgesKept_ && std::memcmp(quad.data(), edgesQuad_.data(), sizeof quad) == 0)
        return edges_;
    for (std::size_t i = 0; i < 4; ++i) {
        const vec2& a = quad[i];
        const vec2& b = quad[(i + 1) % 4];
        SEdge& edge = edges_[i];
        edge = SEdge{a, b, {}, GemUnit(GemSub(b, a)), 0.0f};
        // Points outward for corners in clockwise order with y down. The side from (128, 128) to
        // (896, 128) gets n = (0, -1) and c = 128, so y = 100 has distance 28, outside, and y =
        // 200 has -72, inside.
        const vec2 normal{b.y - a.y, a.x - b.x};
        const float length = GemLength(normal);
        if (length > 0.0f) {
            edge.n = GemMul(normal, 1.0f / length);
            edge.c = -GemDot(edge.n, b);
        }
    }
    edgesQuad_ = quad;
    // Tells a computed quad from the zeros that edgesQuad_ starts with.
    edgesKept_ = true;
    return edges_;
}

// Only settings are registered. The flags, the velocities and the links to slot and gate are not,
// so a gate sets the links anew when it takes over a gem.
bool CMemoGem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMemoGem;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = field != nullptr && ok;
        return field;
    };
    const auto addSound = [&](const char* name, std::uint16_t offset) {
        add(ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(CreateStringField("", name, offset), kGemSoundFilter)),
                            kFieldFlagFileName));
    };
    CClassTypeInfo::BeginGroup("");
    add(classInfo->AddField(CreateBoolField("", "Use Simple Physics", VELTO_FIELD_OFFSET(C, useSimplePhysics_))));
    add(classInfo->AddField(CreateBoolField("", "Add Mouse Speed", VELTO_FIELD_OFFSET(C, addMouseSpeed_))));
    add(classInfo->AddField(CreateVec2Field("", "Gravity Acceleration", VELTO_FIELD_OFFSET(C, gravity_))));
    add(classInfo->AddField(CreateFloatField("", "Speed Hit Multipler", VELTO_FIELD_OFFSET(C, speedHitMultiplier_))));
    add(classInfo->AddField(CreateReferenceField<CWidget>("", "Boundry", VELTO_FIELD_OFFSET(C, boundary_))));
    addSound("Hit Sound", VELTO_FIELD_OFFSET(C, hitSound_));
    addSound("Pick Sound", VELTO_FIELD_OFFSET(C, pickSound_));
    addSound("Insert Sound", VELTO_FIELD_OFFSET(C, insertSound_));
    add(classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CParticleEffect2D>("", "Grab FX", VELTO_FIELD_OFFSET(C, grabFx_)),
        "Provide a looped or infinite effect to be played, while the Gem is grabbed.")));
    return ok;
}

CMemoGem::CMemoGem() {
    // The type of this member pointer names the class that declares the method, so an override in
    // CMemoGem stops the build here.
    static_assert(std::is_same_v<decltype(&CMemoGem::OnNotification), void (CPanel::*)(const std::shared_ptr<CClassField>&)>,
                  "a gem hears fields as a panel does");
    MarkPositionUnheard<CMemoGem>();
}
CMemoGem::~CMemoGem() = default;

void CMemoGem::SetSource(const std::shared_ptr<CHierarchyObject>& source) {
    source_ = source;
    // Being home refers to the old source and says nothing about the new one.
    home_ = false;
}

void CMemoGem::SetBoundary(const std::shared_ptr<CWidget>& widget) { boundary_ = widget; }

void CMemoGem::AddVelocity(float dx, float dy) { velocity_ = GemAdd(velocity_, {dx, dy}); }

// Starts a round for this gem: it waits at the slot, which becomes its home. It is marked free but
// does not fall, because the physics flag is off and Update skips the motion until the gate
// switches it on.
void CMemoGem::Launch(const std::shared_ptr<CHierarchyObject>& slot) {
    source_ = slot;
    free_ = true;
    home_ = false;
    firstHitPending_ = true;
    useSimplePhysics_ = false;
    SetNoInput(true);
    if (const std::shared_ptr<CHierarchyObject2D> place = DynamicCast<CHierarchyObject2D>(slot))
        SetPositionAbsolute(place->GetPositionAbsolute());
}

void CMemoGem::StartGrabFX() {
    if (const std::shared_ptr<CParticleEffect2D> effect = grabFx_.Lock()) {
        effect->SetPositionAbsolute(GetPositionAbsolute());
        effect->Play();
    }
}

void CMemoGem::StopGrabFX() {
    if (const std::shared_ptr<CParticleEffect2D> effect = grabFx_.Lock())
        effect->StopEmitters();
}

void CMemoGem::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureGrab);
    kinds.insert(kGestureDrag);
}

const std::array<CMemoGem::SEdge, 4>& CMemoGem::BoundaryEdges() const {
    // A null reference with nothing cached names no widget: the fixed quad, without a look-up.
    if (boundary_.IsNull() && !boundary_.HasCachedObject())
        return EdgesOf(kFixedQuad);
    return EdgesOf(GetBoundaryQuad());
}

std::array<vec2, 4> CMemoGem::GetBoundaryQuad() const {
    const std::shared_ptr<CWidget> widget = boundary_.Lock();
    if (!widget)
        return kFixedQuad;
    const std::array<vec2, 4> corners = widget->GetWorldCorners();
    // The last two corners change places so that neighbours in the array share a side; EdgesOf
    // joins each entry to the next, and the sides would cross otherwise.
    const std::array<vec2, 4> quad{corners[0], corners[1], corners[3], corners[2]};
    // Twice the signed area, positive for the clockwise order of a y-down frame. A flat quad
    // has edges without a direction, a mirrored one turns every distance's sign: both would
    // make every test a hit.
    float area = 0.0f;
    // For the fixed quad the sum is 786432, twice 768 by 512.
    for (std::size_t i = 0; i < 4; ++i) {
        const vec2& p = quad[i];
        const vec2& q = quad[(i + 1) % 4];
        area += p.x * q.y - q.x * p.y;
    }
    // Written as a negation so that a NaN area also falls back to the fixed quad.
    if (!(area > 0.0f))
        return kFixedQuad;
    return quad;
}

// Pulls the point onto each side it is beyond or within 0.1 of, one after the other. In the fixed
// quad (100, 100) goes to (100, 128) at the top side and to (128, 128) at the left one.
vec2 CMemoGem::ClampToBoundary(const vec2& point) const {
    vec2 p = point;
    for (const SEdge& edge : BoundaryEdges())
        if (edge.Distance(p) >= -kClampMargin)
            p = edge.Project(p);
    return p;
}

void CMemoGem::Update(float seconds) {
    CPanel::Update(seconds);
    if (useSimplePhysics_)
        UpdatePhysics(seconds);
}

// One step of motion: measure the pointer while held, otherwise add gravity, move, and mirror the
// path at the sides until it lies inside. The position is written once, at the end.
void CMemoGem::UpdatePhysics(float dt) {
    hitTimer_ += dt;
    const vec2 position = GetPositionAbsolute();
    // The step is a divisor below, hence the test against zero.
    if (held_ && dt != 0.0f && addMouseSpeed_) {
        const vec2 speed = GemMul(GemSub(position, lastDragPosition_), 1.0f / dt);
        // Halving with the previous value smooths jerks and favours recent movement: from rest, a
        // steady 400 reads 200, 300, 350.
        dragVelocity_ = GemMul(GemAdd(dragVelocity_, speed), 0.5f);
        lastDragPosition_ = position;
    }
    // A held gem or one resting in a slot ends here; PickUp and Drop clear the flag.
    if (!free_)
        return;
    const vec2 step = GemMul(gravity_, dt);
    // Worked on in a local: a store to the member could alias the kept sides, read again after it.
    vec2 velocity = GemAdd(velocity_, step);
    vec2 p = GemAdd(position, GemMul(velocity, dt));
    const vec2 start = position;
    const std::array<SEdge, 4>& edges = BoundaryEdges();
    int i = 0;
    int hits = 0;
    // A bounce can carry the gem across a side already passed, so testing starts over after a hit
    // and ends when four sides in a row are clear. The cap stops a gem that keeps bouncing in a
    // tight corner from looping on.
    for (int tests = 0; tests < kMaxEdgeTests && i < 4; ++tests) {
        const SEdge& edge = edges[static_cast<std::size_t>(i)];
        const float d = edge.Distance(p);
        if (d >= 0.0f || std::isnan(d)) {
            // Limited to 0 to 1, so a bounce never adds speed.
            const float k = std::fmin(std::fmax(speedHitMultiplier_, 0.0f), 1.0f);
            const float speed = k * GemLength(velocity);
            const vec2& u = edge.u;
            const vec2 q = edge.Project(p);
            // The overshoot is folded back: 28 beyond the side becomes 28 inside.
            p = GemSub(GemMul(q, 2.0f), p);
            // A point exactly on the side mirrors onto itself and would count as a hit again, so
            // it is pushed 0.01 further in.
            if (edge.Distance(p) < kMirrorNudge)
                p = GemSub(p, GemMul(edge.n, kMirrorNudge));
            // Keeps the part along the side and turns the part across it. At the top side (30,
            // -40) becomes (30, 40); with a multiplier of 0.75 the speed of 50 drops to 37.5,
            // giving (22.5, 30).
            velocity = GemSub(GemMul(u, 2.0f * GemDot(velocity, u)), velocity);
            velocity = GemMul(GemUnit(velocity), speed);
            ++hits;
            i = 0;
        } else {
            ++i;
        }
    }
    // Lets a gem settle when the bounce hardly outweighs the next pull of gravity. With a step of
    // (0, 32) the limit is 25.6: a rebound of (0, -20) leaves 12 and rests, one of (0, -60) leaves
    // 28 and goes on. It goes back to its start only if that lies strictly inside, so it cannot
    // come to rest outside the boundary.
    if (hits > 0 && kRestShare * GemLength(step) > GemLength(GemAdd(velocity, step))) {
        bool inside = true;
        for (const SEdge& edge : edges)
            inside = inside && edge.Distance(start) < 0.0f;
        if (inside) {
            velocity = vec2{};
            p = start;
        }
    }
    velocity_ = velocity;
    // A settled gem has p equal to start and stays silent; the timer keeps quick bounces from
    // stacking sounds. The first hit is reported only along with a sound that is played, and stays
    // pending while there is no owner.
    if (hits > 0 && !hitSound_.empty() && GetGameSoundManager() && hitTimer_ > kHitSoundGap &&
        (p.x != start.x || p.y != start.y)) {
        PlaySound(hitSound_);
        hitTimer_ = 0.0f;
        if (firstHitPending_)
            if (const std::shared_ptr<CMemoGateMinigame> owner = owner_.lock()) {
                owner->OnGemFirstHit(DynamicCast<CMemoGem>(GetSelf()));
                firstHitPending_ = false;
            }
    }
    SetPositionAbsolute(p);
}

void CMemoGem::PlayGemSound(const std::string& name) {
    if (!name.empty())
        PlaySound(name);
}

// Starts from zero velocity and the current position, or the first measured speed would span the
// way from an old drag. Physics is switched on because the speed is measured there and the gem has
// to fly afterwards.
void CMemoGem::PickUp() {
    held_ = true;
    free_ = false;
    home_ = false;
    lastDragPosition_ = GetPositionAbsolute();
    velocity_ = vec2{};
    dragVelocity_ = vec2{};
    useSimplePhysics_ = true;
    PlayGemSound(pickSound_);
}

void CMemoGem::LetGo() {
    held_ = false;
    free_ = true;
    // Stays zero when pointer speed is not to be added, so the gem then simply falls.
    velocity_ = dragVelocity_;
    dragVelocity_ = vec2{};
}

void CMemoGem::Drop(const std::shared_ptr<CHierarchyObject>& target) {
    if (!held_)
        return;
    // Letting go comes first, so a gem dropped on anything but a slot of its gate is already
    // falling when the method returns.
    LetGo();
    const std::shared_ptr<CMemoGateMinigame> owner = owner_.lock();
    if (!owner || !target || !owner->IsGateSlot(target))
        return;
    if (const std::shared_ptr<CHierarchyObject2D> slot = DynamicCast<CHierarchyObject2D>(target))
        SetPosition(slot->GetPosition());
    free_ = false;
    // Any slot of the gate holds the gem, but only its source counts as home. The flag must be set
    // before GemInserted, which reads it.
    home_ = target == source_.lock();
    owner->GemInserted(DynamicCast<CMemoGem>(GetSelf()));
    PlayGemSound(insertSound_);
}

void CMemoGem::DragStart(SDragGestureEventInfo& info) {
    PickUp();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr;
    // The platform's drag offset is kept in the event and added again at each DragUpdate; a grab
    // uses none.
    info.offset = porting ? porting->GetDragOffset() : vec2{};
}

void CMemoGem::DragUpdate(SDragGestureEventInfo& info) {
    const vec2 target = ClampToBoundary(GemAdd(info.position, info.offset));
    // The clamped point is also written back to the event, so that it agrees with the gem's place.
    info.position = target;
    SetPositionAbsolute(target);
}

void CMemoGem::DragEnd(SDragGestureEventInfo& info) { Drop(info.dropTarget); }

void CMemoGem::DragCancel(SDragGestureEventInfo&) {
    if (held_)
        LetGo();
}

void CMemoGem::GrabStart(SGrabGestureEventInfo& info) {
    PickUp();
    info.offset = vec2{};
    StartGrabFX();
}

void CMemoGem::GrabUpdate(SGrabGestureEventInfo& info) {
    const vec2 target = ClampToBoundary(info.position);
    info.position = target;
    SetPositionAbsolute(target);
}

void CMemoGem::GrabEnd(SGrabGestureEventInfo& info) {
    // The gesture may end after the gem was already let go; the effect and the drop are then left
    // alone.
    if (!held_)
        return;
    StopGrabFX();
    Drop(info.dropTarget);
}

void CMemoGem::GrabCancel(SGrabGestureEventInfo&) {
    if (!held_)
        return;
    StopGrabFX();
    LetGo();
}

std::shared_ptr<CMemoGem> CloneAsMemoGem(const std::shared_ptr<CMemoGem>& gemTemplate,
                                         const std::shared_ptr<CHierarchyObject>& parent) {
    // A missing template, hierarchy or parent gives null, which CreateGems takes as failure.
    CHierarchy* hierarchy = gemTemplate ? gemTemplate->GetOwningHierarchy() : nullptr;
    if (hierarchy == nullptr || !parent)
        return nullptr;
    return DynamicCast<CMemoGem>(hierarchy->CloneObject(gemTemplate, parent));
}

std::shared_ptr<CClassField> CreateMemoGemRefField(const std::string& group, const std::string& name,
                                                   std::uint16_t offset) {
    return CreateReferenceField<CMemoGem>(group, name, offset);
}

} // namespace Velto
