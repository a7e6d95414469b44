/*
 * Steps point masses on damped springs and wires them up from the loaded scene. Loading links
 * objects, bodies and joints by weak pointers; then the object's update steps its body, which sums
 * springs and forces and writes the panel's position back. To spare the step from locking, objects
 * and bodies also keep raw pointers and copied spring numbers, good only while the GUID registry's
 * generation and the physics stamp equal those they were made at. Code here that changes a link or
 * a joint therefore has to call NotePhysicsChanged.
 */
#include "game/effects/physics_2d.h"

#include "core/log.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <atomic>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CPhysicsObject2D, CPanel, "CPhysicsObject2D", 0);
VELTO_RTTI_CLASS(CPhysicsBody2D, CHierarchyObject, "CPhysicsBody2D", 0);
VELTO_RTTI_CLASS(CPhysicsBodyPoint2D, CPhysicsBody2D, "CPhysicsBodyPoint2D", 0);
VELTO_RTTI_CLASS(CSpringJoint2D, CHierarchyObject2D, "CSpringJoint2D", 0);

namespace {

constexpr const char* kBodyGroup = "PhysicsBody";

bool InEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Counts every change of a body, an object's body or a joint; the steps compare it with the
// count their kept pointers and numbers were made at.
std::atomic<std::uint64_t> physicsStamp{1};

void NotePhysicsChanged() { physicsStamp.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t PhysicsStamp() { return physicsStamp.load(std::memory_order_relaxed); }

float Distance(const vec2& a, const vec2& b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); }

} // namespace

// --- CPhysicsObject2D ---

bool CPhysicsObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kBodyGroup)),
                                         kFieldFlagEditorKind1),
                         FindClassListProvider("CPhysicsBody2D")) != nullptr;
}

CPhysicsObject2D::CPhysicsObject2D() {
    // The type of a member pointer names the class that declares the member, so an OnNotification
    // override added to this class changes the type and stops the build.
    static_assert(std::is_same_v<decltype(&CPhysicsObject2D::OnNotification), void (CPanel::*)(const std::shared_ptr<CClassField>&)>,
                  "a physics object hears fields as a panel does");
    MarkPositionUnheard<CPhysicsObject2D>();
}

CPhysicsObject2D::~CPhysicsObject2D() { NotePhysicsChanged(); }

void CPhysicsObject2D::SetBody(const std::shared_ptr<CPhysicsBody2D>& body) {
    body_ = body;
    bodyRaw_ = body.get();
    NotePhysicsChanged();
    WakeUpdate();
}

// pointBody_ is what the last update found: null for other kinds of body, which so always count as
// having work, and different from a body set since, so that the next update still runs.
bool CPhysicsObject2D::HasNothingToStep() const {
    const CPhysicsBody2D* body = LiveBody();
    // Only a body whose wake walks this object again.
    return body == nullptr || (body == pointBody_ && !body->IsAwake() && body->GetPanel().get() == this);
}

void CPhysicsObject2D::AddJoint(const std::shared_ptr<CSpringJoint2D>& joint) {
    if (const std::shared_ptr<CPhysicsBody2D> body = body_.lock())
        body->AddJoint(joint);
}

void CPhysicsObject2D::AddForce(const vec2& force) {
    if (const std::shared_ptr<CPhysicsBody2D> body = body_.lock())
        body->AddForce(force);
}

void CPhysicsObject2D::AddConstantForce(const vec2& force) {
    if (const std::shared_ptr<CPhysicsBody2D> body = body_.lock())
        body->AddConstantForce(force);
}

// The step has a fixed length: a frame of 1/30 s still advances the motion by 1/60 s, and a frame
// of zero length steps nothing. It comes before CPanel::Update, so the panel's own update already
// finds the new position.
void CPhysicsObject2D::Update(float seconds) {
    if (seconds > 0.0f) {
        // The step runs inside this update, which holds the object: nothing it calls can
        // destroy the body meanwhile but a script, which the step never runs. A body goes
        // only with a deletion, which moves the registry's generation on.
        const std::uint64_t generation = GetGuidRegistryGeneration();
        const std::uint64_t stamp = PhysicsStamp();
        // The stamp starts at 1 and stepStamp_ at 0, so the first step looks the body up; later
        // the dynamic_cast is paid only after a change.
        if (generation != stepGeneration_ || stamp != stepStamp_) {
            stepBody_ = LiveBody();
            pointBody_ = dynamic_cast<CPhysicsBodyPoint2D*>(stepBody_);
            stepGeneration_ = generation;
            stepStamp_ = stamp;
        }
        if (pointBody_ != nullptr) {
            pointBody_->Step(kStep);
        } else if (stepBody_ != nullptr) {
            const CHierarchy* hierarchy = GetOwningHierarchy();
            stepBody_->Simulate(kStep, 60.0f, hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f);
        }
    }
    CPanel::Update(seconds);
}

void CPhysicsObject2D::OnLoaded() {
    CPanel::OnLoaded();
    const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField(kBodyGroup);
    const std::shared_ptr<CHierarchyObjectCollection> group = field ? CollectNamedGroup(GetSelf(), field) : nullptr;
    if (!group || group->GetCount() == 0) {
        SetBody(nullptr);
        return;
    }
    if (group->GetCount() > 1)
        VELTO_LOG(2, "Object %s has more than one physics body! Using first one!", GetFullPath().c_str());
    // A body also attaches itself in its own OnLoaded, so the last of these calls to run decides
    // which body stays.
    SetBody(DynamicCast<CPhysicsBody2D>(group->GetItem(0)));
}

void CPhysicsObject2D::DragEnd(SDragGestureEventInfo&) {
    if (const std::shared_ptr<CPhysicsBody2D> body = body_.lock())
        body->Wake();
}

void CPhysicsObject2D::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CPanel::GetExpectedGestures(kinds);
    kinds.insert(kGestureDrag);
}

// --- CPhysicsBody2D ---

CPhysicsBody2D::CPhysicsBody2D() = default;

CPhysicsBody2D::~CPhysicsBody2D() { NotePhysicsChanged(); }

void CPhysicsBody2D::Simulate(float, float, float) {}

// Both parts are needed: awake_ lets Step past its first test, and waking the panel's update gets
// Step called. Without a live panel only the flag is set.
void CPhysicsBody2D::Wake() {
    awake_ = true;
    if (CHierarchyObject2D* panel = LivePanel())
        panel->WakeUpdate();
}

// A joint may come here from its load and again when an end is set; kept twice, it would pull
// twice. Links to dead joints stay in the list and RebuildSprings passes over them.
void CPhysicsBody2D::AddJoint(const std::shared_ptr<CSpringJoint2D>& joint) {
    for (const std::weak_ptr<CSpringJoint2D>& link : joints_)
        if (link.lock() == joint)
            return;
    joints_.push_back(joint);
    NotePhysicsChanged();
}

bool CPhysicsBody2D::SpringsCurrent() const {
    return springGeneration_ == GetGuidRegistryGeneration() && springStamp_ == PhysicsStamp();
}

void CPhysicsBody2D::RebuildSprings() {
    // The stamps first: resolving an end may register nothing, but read them before it does.
    springGeneration_ = GetGuidRegistryGeneration();
    springStamp_ = PhysicsStamp();
    springPanel_ = LivePanel();
    springs_.clear();
    // The stamps are already taken, so a body without a panel is not rebuilt on each step, only
    // after the next change.
    if (springPanel_ == nullptr)
        return;
    for (const std::weak_ptr<CSpringJoint2D>& link : joints_) {
        const std::shared_ptr<CSpringJoint2D> held = link.lock();
        if (!held)
            continue;
        const CSpringJoint2D& joint = *held;
        SSpring spring;
        const CHierarchyObject2D* endA = joint.EndObject(0);
        const CHierarchyObject2D* endB = joint.EndObject(1);
        // An end moved off this body: the spring pulls on its new ends, not here.
        if (endA != springPanel_ && endB != springPanel_)
            continue;
        // Marks the ends for which Step must use the position it carries along, since the panel
        // itself is moved only at the end of the step.
        spring.aIsPanel = endA == springPanel_;
        spring.bIsPanel = endB == springPanel_;
        // A missing end is the joint's own position.
        spring.endA = endA != nullptr ? endA : &joint;
        spring.endB = endB != nullptr ? endB : &joint;
        // These are copies: a new k, b or x0 reaches the steps only once the stamp moves, which
        // the joint's OnNotification and OnLoaded see to.
        spring.k = joint.k;
        spring.b = joint.b;
        spring.x0 = joint.x0;
        springs_.push_back(spring);
    }
}

void CPhysicsBody2D::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    MarkUpdateIdleIf<CPhysicsBody2D>([this] { return ChildrenIdle(); });
}

// On a point body the force acts for one step, changing the speed by force / mass / 60: a force of
// 60 on a mass of 2 adds 0.5 units per second.
void CPhysicsBody2D::AddForce(const vec2& force) {
    oneShotForces_.push_back(force);
    Wake();
}

// Stays for every later step, and calls add up: (0, 5) given twice acts as (0, 10).
void CPhysicsBody2D::AddConstantForce(const vec2& force) {
    constantForces_.push_back(force);
    Wake();
}

void CPhysicsBody2D::OnLoaded() {
    CHierarchyObject::OnLoaded();
    CHierarchyObject* parent = GetParentObject();
    // The body lies under the object's "PhysicsBody" group: its grandparent is the object.
    std::shared_ptr<CHierarchyObject2D> panel;
    if (parent != nullptr && parent->GetParentObject() != nullptr)
        panel = DynamicCast<CHierarchyObject2D>(parent->GetParentObject()->GetSelf());
    // Falls back to the parent when the grandparent is not a physics object, even if it is another
    // 2D object. The result may be null.
    if (!DynamicCast<CPhysicsObject2D>(panel) && parent != nullptr)
        panel = DynamicCast<CHierarchyObject2D>(parent->GetSelf());
    panel_ = panel;
    panelRaw_ = panel.get();
    NotePhysicsChanged();
    if (const std::shared_ptr<CPhysicsObject2D> object = DynamicCast<CPhysicsObject2D>(panel))
        object->SetBody(DynamicCast<CPhysicsBody2D>(GetSelf()));
    // In the editor the body is left asleep, so loading a scene does not set its panels moving.
    // Wake reads the panel link, hence its place after it.
    if (!InEditor(*this))
        Wake();
}

// --- CPhysicsBodyPoint2D ---

bool CPhysicsBodyPoint2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPhysicsBodyPoint2D;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateFloatField("", "Mass", VELTO_FIELD_OFFSET(C, mass))),
                                  "Mass of the object") != nullptr;
    return SetFieldDescription(classInfo->AddField(CreateVec2Field("", "Velocity", VELTO_FIELD_OFFSET(C, velocity))),
                               "Current velocity of the object") != nullptr &&
           ok;
}

CPhysicsBodyPoint2D::CPhysicsBodyPoint2D() = default;

CPhysicsBodyPoint2D::~CPhysicsBodyPoint2D() = default;

// Warns only when the inverse goes from non-zero to zero, so one bad mass after another logs once.
// A NaN mass fails the first test and ends at zero too.
void CPhysicsBodyPoint2D::UpdateInverseMass() {
    if (mass > 0.0f) {
        inverseMass_ = 1.0f / mass;
        return;
    }
    // No finite inverse: such a body does not move.
    if (inverseMass_ != 0.0f)
        VELTO_LOG(2, "Object %s has a mass of %g; it will not move", GetFullPath().c_str(), mass);
    inverseMass_ = 0.0f;
}

void CPhysicsBodyPoint2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPhysicsBody2D::OnNotification(field);
    if (field && field->GetName() == "Mass")
        UpdateInverseMass();
}

void CPhysicsBodyPoint2D::OnLoaded() {
    CPhysicsBody2D::OnLoaded();
    UpdateInverseMass();
}

void CPhysicsBodyPoint2D::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    MarkUpdateIdleIf<CPhysicsBodyPoint2D>([this] { return ChildrenIdle(); });
}

// Works on local copies of position and velocity: each spring in turn, then the summed forces,
// then one write back. A sleeping body or one without a panel returns early and keeps its one-shot
// forces for a later step.
void CPhysicsBodyPoint2D::Step(float step) {
    if (!awake_)
        return;
    if (!SpringsCurrent())
        RebuildSprings();
    CHierarchyObject2D* panel = springPanel_;
    if (panel == nullptr)
        return;
    const float w = inverseMass_;
    vec2 v = velocity;
    // The panel's position is carried through the joints and written back once.
    const vec2 start = panel->GetPositionAbsolute();
    vec2 position = start;
    // Each spring acts on the position and velocity the one before it left, so their order affects
    // the result. The far end is read live, so a neighbour already stepped this frame is seen at
    // its new place.
    for (const SSpring& spring : springs_) {
        const vec2 a = spring.aIsPanel ? position : spring.endA->GetPositionAbsolute();
        const vec2 b = spring.bIsPanel ? position : spring.endB->GetPositionAbsolute();
        vec2 n{b.x - a.x, b.y - a.y};
        const float squared = n.x * n.x + n.y * n.y;
        const float distance = std::sqrt(squared);
        // With both ends on one spot n stays zero: the spring neither moves nor pulls the body,
        // and nothing is divided by zero.
        if (squared != 0.0f) {
            const float scale = 1.0f / distance;
            n = {n.x * scale, n.y * scale};
        }
        // n points from this body's end towards the other end.
        if (spring.bIsPanel)
            n = {-n.x, -n.y};
        // The speed towards the other end. With k = 2, w = 1, x0 = 100, b = 1, a distance of 130
        // and u = 6, the acceleration is 2 * 30 - 6 = 54: the body moves 6 / 60 = 0.1 along n, by
        // its speed before the pull, and then gains 54 / 60 = 0.9.
        const float u = v.x * n.x + v.y * n.y;
        const float acceleration = spring.k * w * (distance - spring.x0) - spring.b * u;
        position = {position.x + u * step * n.x, position.y + u * step * n.y};
        v = {v.x + acceleration * step * n.x, v.y + acceleration * step * n.y};
    }
    if (!oneShotForces_.empty() || !constantForces_.empty()) {
        vec2 force{0.0f, 0.0f};
        for (const vec2& each : oneShotForces_)
            force = {force.x + each.x, force.y + each.y};
        for (const vec2& each : constantForces_)
            force = {force.x + each.x, force.y + each.y};
        // The old velocity moves the body first: from rest, a force of (0, 10) on a mass of 1
        // moves nothing in its first step but leaves v.y at 10 / 60, about 0.167.
        position = {position.x + step * v.x, position.y + step * v.y};
        v = {v.x + step * w * force.x, v.y + step * w * force.y};
    }
    oneShotForces_.clear();
    // One move, only when the body moved; the absolute position is made again when next
    // read, by a neighbour's step or the panel's own update.
    if (position.x != start.x || position.y != start.y)
        panel->SetPositionAbsolute(position);
    // The limit is on the square, so the body sleeps below 0.001 units per second. The test
    // follows the pulls, so a body woken at rest stays awake if this step gave it enough speed.
    if (v.x * v.x + v.y * v.y < 1e-6f)
        awake_ = false;
    velocity = v;
}

// --- CSpringJoint2D ---

bool CSpringJoint2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSpringJoint2D;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && description != nullptr)
            SetFieldDescription(added, description);
    };
    add(CreateFloatField("", "k", VELTO_FIELD_OFFSET(C, k)), "Spring constant");
    add(CreateFloatField("", "b", VELTO_FIELD_OFFSET(C, b)), "Spring dumping factor");
    add(CreateFloatField("", "x0", VELTO_FIELD_OFFSET(C, x0)), "Spring resting length");
    add(CreateBoolField("", "Init rest from position", VELTO_FIELD_OFFSET(C, initRestFromPosition)),
        "Tells to init spring rest distance from initial positions");
    add(CreateBoolField("", "initialized", VELTO_FIELD_OFFSET(C, initialized)), nullptr);
    add(CreateReferenceField<CHierarchyObject2D>("", "Node A", VELTO_FIELD_OFFSET(C, nodeA)),
        "Object at the one end of the spring");
    add(CreateReferenceField<CHierarchyObject2D>("", "Node B", VELTO_FIELD_OFFSET(C, nodeB)),
        "Object at the secont end of the spring");
    return ok;
}

CSpringJoint2D::CSpringJoint2D() = default;

CSpringJoint2D::~CSpringJoint2D() { NotePhysicsChanged(); }

void CSpringJoint2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject2D::OnNotification(field);
    NotePhysicsChanged();
    // A body an end now reaches feels the spring from its next step.
    if (field && (field->GetName() == "Node A" || field->GetName() == "Node B")) {
        // The body that the end has left is not told: it keeps its link, and RebuildSprings passes
        // over the joint once neither end is its panel.
        const auto self = DynamicCast<CSpringJoint2D>(GetSelf());
        if (const auto object = DynamicCast<CPhysicsObject2D>((field->GetName() == "Node A" ? nodeA : nodeB).Lock()))
            object->AddJoint(self);
    }
}

vec2 CSpringJoint2D::EndPosition(const reference_ptr<CHierarchyObject2D>& end) const {
    if (const std::shared_ptr<CHierarchyObject2D> object = end.Lock())
        return object->GetPositionAbsolute();
    return GetPositionAbsolute();
}

vec2 CSpringJoint2D::GetDelta() const {
    const vec2 a = EndPosition(nodeA);
    const vec2 bEnd = EndPosition(nodeB);
    return {bEnd.x - a.x, bEnd.y - a.y};
}

// Step works out the same formula inline from its carried position and copied numbers; a change
// here has to be made there too.
float CSpringJoint2D::GetAcceleration(float inverseMass, float speed) const {
    const float distance = GetDelta().Length();
    return k * inverseMass * (distance - x0) - b * speed;
}

void CSpringJoint2D::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    // The rest length is measured once, before the flag is set: ends at (0, 0) and (30, 40) give
    // 50. With both ends missing the distance would be from the joint to itself, so x0 keeps its
    // value.
    if (!InEditor(*this) && !initialized) {
        const std::shared_ptr<CHierarchyObject2D> a = nodeA.Lock();
        const std::shared_ptr<CHierarchyObject2D> bEnd = nodeB.Lock();
        if (initRestFromPosition && (a || bEnd))
            x0 = Distance(EndPosition(nodeA), EndPosition(nodeB));
        if (const std::shared_ptr<IProperty> property = FindProperty("initialized", ""))
            property->SetBool(true);
        else
            initialized = true;
    }
    NotePhysicsChanged();
    const auto self = DynamicCast<CSpringJoint2D>(GetSelf());
    // Both ends get the joint, because each body steps the spring for itself and moves only its
    // own panel.
    if (const auto object = DynamicCast<CPhysicsObject2D>(nodeA.Lock()))
        object->AddJoint(self);
    if (const auto object = DynamicCast<CPhysicsObject2D>(nodeB.Lock()))
        object->AddJoint(self);
}

} // namespace Velto
