/*
 * Ties a rope simulation to an object the player can pull: the object's own position is the rope's
 * far end, the anchor widget's position the near one. Loading picks the anchor, creates the drawn
 * strip and the cord, and steps the cord until it has had time to hang. From then on gestures move
 * the object, and each step reads both positions afresh, so the rope follows. Frame updates and
 * pointer updates drive the same cord and rewrite the same strip. The position held when the strip
 * was made is the home that a missed drop returns to.
 */
#include "game/rope/rope_object.h"

#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/objects/game_objects_library.h"
#include "game/objects/game_services.h"
#include "game/rope/rope_hint_hook.h"
#include "game/rope/rope_object_cord.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CRopeObject, CGameObject, "CRopeObject", 0);

namespace {

constexpr const char* kAttachedEvent = "OnRopeAttached";

// The fields whose changes the editor answers, kept at registration.
struct SWatchedFields {
    // OnNotification compares these pointers with the field it is given, so they must be the very
    // objects that registration added.
    std::shared_ptr<CClassField> startWidget;
    std::shared_ptr<CClassField> ropeTexture;
    std::shared_ptr<CClassField> ropeLength;
    std::shared_ptr<CClassField> ropeWidth;
    std::shared_ptr<CClassField> jointCount;
    std::shared_ptr<CClassField> gravity;
};

SWatchedFields& WatchedFields() {
    static SWatchedFields fields;
    return fields;
}

// The game library's host, or the engine core before the library exists.
IKyve* Host() {
    IKyve* host = GameObjectsLibrary::GetHost();
    return host != nullptr ? host : GetEngineCore();
}

bool InEditorHierarchy(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    // An object outside any hierarchy counts as being in the game, not in the editor.
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

vec2 Plus(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }

} // namespace

bool CRopeObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRopeObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The field is added before ok is combined, so one failure is remembered without stopping
        // the fields after it.
        ok = added != nullptr && ok;
        return added;
    };
    SWatchedFields& watched = WatchedFields();
    watched.startWidget = SetFieldDescription(
        add(CreateReferenceField<CWidget>("", "Start Pos Widget", VELTO_FIELD_OFFSET(C, startWidget_))),
        "Widget defining position of hose start");
    add(CreateReferenceField<CWidget>("", "Target Widget", VELTO_FIELD_OFFSET(C, target_)));
    watched.ropeLength = add(CreateFloatField("", "Rope Length", VELTO_FIELD_OFFSET(C, ropeLength)));
    watched.ropeWidth = add(CreateFloatField("", "Rope Width", VELTO_FIELD_OFFSET(C, ropeWidth)));
    watched.jointCount = add(CreateUIntField("", "Rope Joints Count", VELTO_FIELD_OFFSET(C, jointCount)));
    watched.gravity = SetFieldDescription(add(CreateVec2Field("", "Gravity Vector", VELTO_FIELD_OFFSET(C, gravity))),
                                          "Force dragging all joints of hose.");
    add(CreateFloatField("", "Update Time Multiplier", VELTO_FIELD_OFFSET(C, updateTimeMultiplier)));
    watched.ropeTexture = SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Rope Texture", VELTO_FIELD_OFFSET(C, ropeTexture))),
                        kFieldFlagFileName),
        kImageFileFilter);
    add(CreateBoolField("", "Hint", VELTO_FIELD_OFFSET(C, hintEnabled)));
    add(CreateStringField("", "CursorType", VELTO_FIELD_OFFSET(C, cursorType)));
    add(CreateReferenceField<CRopeHintHook>("", kHookName, VELTO_FIELD_OFFSET(C, hintHook_)));
    ok = AddActionGroupField(classInfo, "Events", kAttachedEvent) != nullptr && ok;
    return ok;
}

CRopeObject::CRopeObject() = default;

CRopeObject::~CRopeObject() = default;

std::shared_ptr<CWidget> CRopeObject::GetAnchor() const { return anchor_.Lock(); }

std::shared_ptr<CWidget> CRopeObject::GetStartWidget() const { return startWidget_.Lock(); }

// Only the reference changes here. The rope keeps its old anchor until OnLoaded or an editor
// notification copies startWidget_ into anchor_.
void CRopeObject::SetStartWidget(const std::shared_ptr<CWidget>& widget) { startWidget_ = widget; }

std::shared_ptr<CWidget> CRopeObject::GetTarget() const { return target_.Lock(); }

void CRopeObject::SetTarget(const std::shared_ptr<CWidget>& widget) { target_ = widget; }

std::shared_ptr<CRopeHintHook> CRopeObject::GetHintHook() const { return hintHook_.Lock(); }

// The rope.

std::shared_ptr<CRopeObjectCord> CRopeObject::MakeCord() const {
    // The joint count is capped before the cast because a large unsigned value would turn
    // negative: 4000000000 would become -294967296 and be clamped to 4 joints, while the capped
    // value is clamped to 500. The position only seeds the first layout, as the first step puts
    // both ends where EndPoints says.
    return std::make_shared<CRopeObjectCord>(GetPosition(), ropeLength, ropeWidth,
                                             static_cast<std::int32_t>(std::min<std::uint32_t>(jointCount, 1u << 30)),
                                             relaxationPasses, linkReach, gravity.x, gravity.y);
}

void CRopeObject::EndPoints(vec2& start, vec2& end) const {
    const std::shared_ptr<CWidget> anchor = GetAnchor();
    const vec2 worldEnd = GetPositionAbsolute();
    // Without an anchor the rope starts at the world origin.
    const vec2 worldStart = anchor ? anchor->GetPositionAbsolute() : vec2{};
    // The strip's vertices are in the space of the object that created it, so both ends must be
    // converted with that same owner. anchorSpace_ remembers which one it was.
    if (anchorSpace_ && anchor) {
        start = anchor->WorldToLocal(worldStart, true);
        end = anchor->WorldToLocal(worldEnd, true);
    } else {
        start = WorldToLocal(worldStart, false);
        end = WorldToLocal(worldEnd, false);
    }
}

void CRopeObject::StepCord(float dt) {
    vec2 start;
    vec2 end;
    EndPoints(start, end);
    // Uses cord_ unchecked, so callers must make sure that it exists.
    cord_->Step(start, end.x, end.y, dt);
}

// Goes on simulating when there is no strip to draw. The first write after stripBuilt_ was cleared
// builds the triangles; later ones only move the vertices, which relies on the joint count staying
// the same.
void CRopeObject::StepAndWrite(float dt) {
    if (!cord_)
        return;
    StepCord(dt);
    if (strip_)
        cord_->BuildStrip(*strip_, !stripBuilt_);
    stripBuilt_ = true;
}

void CRopeObject::Settle() {
    for (int i = 0; i < kSettleSteps; ++i)
        StepCord(kSettleStep);
    if (strip_)
        cord_->BuildStrip(*strip_, true);
    stripBuilt_ = true;
}

// Needs anchor_ to be set already. The strip is created on the anchor when there is one, otherwise
// on this object.
void CRopeObject::InitRope() {
    if (strip_)
        return;
    const std::shared_ptr<CWidget> anchor = GetAnchor();
    // Must be known before Settle runs, since EndPoints chooses its coordinate space by it.
    anchorSpace_ = anchor != nullptr;
    strip_ = std::dynamic_pointer_cast<IGfxCustom2D>(anchor ? anchor->CreateCustom2D() : CreateCustom2D());
    // Kept in the same space as GetPosition, so it can go straight to SetPosition or FlyTo.
    restPosition_ = GetPosition();
    if (strip_) {
        strip_->SetVisible(IsVisible());
        strip_->SetTextured(true);
        strip_->SetSecondTextureEnabled(false);
        strip_->SetColor(GetColor());
        strip_->SetImage(ropeTexture);
    }
    // Made even if the strip could not be created. In that case the guard above does not hold, and
    // a later call tries again.
    cord_ = MakeCord();
    Settle();
}

// The strip has to be removed from the object it was created on, so anchor_ must still be the old
// anchor here. The cord stays; InitRope replaces it.
void CRopeObject::DestroyStrip() {
    if (!strip_)
        return;
    const auto object = std::dynamic_pointer_cast<IGfxObject2D>(strip_);
    const std::shared_ptr<CWidget> anchor = GetAnchor();
    if (anchorSpace_ && anchor)
        anchor->RemoveGfxObject(object);
    else
        RemoveGfxObject(object);
    strip_.reset();
    stripBuilt_ = false;
}

void CRopeObject::SetStripGroup(std::uint32_t group) {
    if (strip_)
        strip_->SetGroup(group);
}

// Life cycle.

void CRopeObject::Update(float seconds) {
    CGameObject::Update(seconds);
    // A frame of 1/60 second becomes a step of about 0.58, close to the 0.5 used for settling and
    // for pointer updates.
    StepAndWrite(seconds * kTimeScale);
}

void CRopeObject::Render() {
    CGameObject::Render();
    // The pivot mark is drawn in the editor only.
    if (!InEditorHierarchy(*this))
        return;
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    // A small cross on the pivot.
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    renderer->AddDebugLine(LocalToWorld({5.0f, 5.0f}, false), LocalToWorld({-5.0f, -5.0f}, false), green);
    renderer->AddDebugLine(LocalToWorld({-5.0f, 5.0f}, false), LocalToWorld({5.0f, -5.0f}, false), green);
}

void CRopeObject::OnLoaded() {
    CGameObject::OnLoaded();
    // Has to precede InitRope, which asks the anchor to create the strip.
    anchor_ = startWidget_;
    InitRope();
    CHierarchy* hierarchy = GetOwningHierarchy();
    // A hook is made only in a running game, and only when the saved reference did not already
    // supply one.
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || GetHintHook())
        return;
    // A hook saved with the scene is found again through the reference.
    const auto hook = DynamicCast<CRopeHintHook>(CreateChild("CRopeHintHook", kHookName));
    if (!hook)
        return;
    hintHook_ = hook;
    hook->SetTarget(std::static_pointer_cast<CRopeObject>(GetSelf()));
}

void CRopeObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field || !InEditorHierarchy(*this))
        return;
    // The first notification in the editor can arrive before a strip exists, so the rope is made
    // on demand.
    if (!strip_)
        InitRope();
    const SWatchedFields& watched = WatchedFields();
    // Position and Pivot are matched by name because this class does not register them and so
    // holds no pointer to their fields.
    const std::string& name = field->GetName();
    if (field == watched.ropeTexture) {
        if (strip_)
            strip_->SetImage(ropeTexture);
    } else if (field == watched.startWidget) {
        // The order matters: the strip is removed through the old anchor, then the anchor changes,
        // then a new strip is made on the new one.
        DestroyStrip();
        anchor_ = startWidget_;
        InitRope();
    } else if (cord_ && (name == "Position" || name == "Pivot" || field == watched.ropeLength ||
                         field == watched.ropeWidth || field == watched.jointCount || field == watched.gravity)) {
        // The cord takes its length, width, joint count and gravity at construction, so a change
        // to one of them needs a new cord. Clearing stripBuilt_ makes the check below settle it.
        cord_ = MakeCord();
        stripBuilt_ = false;
    }
    // After InitRope the flag is already set, so a rope that was just made is not settled twice.
    if (cord_ && !stripBuilt_)
        Settle();
}

void CRopeObject::UpdateGfxVisibility() {
    CGameObject::UpdateGfxVisibility();
    // The strip may belong to the anchor, so this object's visibility is passed on to it by hand.
    if (strip_)
        strip_->SetVisible(IsVisible());
}

// Gestures.

void CRopeObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureDrag);
    // Grabbing is offered on platforms that are not mobile, and also when there is no host to ask.
    IKyve* host = Host();
    if (host == nullptr || !IsMobilePlatform(host->GetPlatformIndex()))
        kinds.insert(kGestureGrab);
}

bool CRopeObject::IsOnTarget(const std::shared_ptr<CHierarchyObject>& under) const {
    const std::shared_ptr<CWidget> target = GetTarget();
    // Only the target itself counts, not a widget inside it. The null checks keep a missing target
    // from matching an empty drop.
    return target && under && target.get() == under.get();
}

void CRopeObject::FlyBackFrom(const vec2& pointer, const vec2& offset) {
    // The object is first put at the release point, so that GetPosition gives the flight's start
    // in the same local space as restPosition_.
    SetPositionAbsolute(Plus(pointer, offset));
    FlyTo(GetPosition(), restPosition_, kFlyBackSeconds, false, CObject2DFlight::kFixedTime);
}

void CRopeObject::DragStart(SDragGestureEventInfo& info) {
    // The event's group is set to the resting value while the strip itself is raised to the
    // carried one below.
    info.renderGroup = static_cast<std::int32_t>(kRestingGroup);
    info.offset = {};
    if (IKyve* host = Host())
        if (const std::shared_ptr<IPortingManager> porting = host->GetPortingManager())
            info.offset = porting->GetDragOffset();
    // A new drag can begin while the end is still flying home; the flight is ended so that it does
    // not pull against the pointer.
    if (IsFlightActive())
        CancelFlight();
    SetStripGroup(kCarriedGroup);
}

void CRopeObject::DragUpdate(SDragGestureEventInfo& info) {
    SetPositionAbsolute(Plus(info.position, info.offset));
    // This step comes on top of the one in Update, so the rope also catches up with each pointer
    // event.
    StepAndWrite(kSettleStep);
}

void CRopeObject::DragEnd(SDragGestureEventInfo& info) {
    SetStripGroup(kRestingGroup);
    if (IsOnTarget(info.dropTarget)) {
        // On a hit the end stays where it was dropped; anything further is up to the event's
        // actions.
        RunEventActions(kAttachedEvent);
        return;
    }
    FlyBackFrom(info.position, info.offset);
}

void CRopeObject::DragCancel(SDragGestureEventInfo&) {
    SetStripGroup(kRestingGroup);
    // Cancelling puts the end home in one jump, without the flight used for a missed drop.
    SetPosition(restPosition_);
}

void CRopeObject::GrabStart(SGrabGestureEventInfo& info) {
    info.offset = {};
    info.renderGroup = static_cast<std::int32_t>(kRestingGroup);
    if (IsFlightActive())
        CancelFlight();
    SetStripGroup(kCarriedGroup);
    // Set here as well, so that the cursor is right even if no MouseEnter came before the grab.
    hovered_ = true;
    UpdateCursor();
}

void CRopeObject::GrabUpdate(SGrabGestureEventInfo& info) {
    SetPositionAbsolute(Plus(info.position, info.offset));
    StepAndWrite(kSettleStep);
}

void CRopeObject::GrabEnd(SGrabGestureEventInfo& info) {
    // Lowered first for every outcome; the branch that keeps the grab raises it again.
    SetStripGroup(kRestingGroup);
    // A right-button release sends the end home at once.
    if (info.button != 1) {
        if (IsOnTarget(info.dropTarget)) {
            RunEventActions(kAttachedEvent);
            return;
        }
        const vec2& position = GetPosition();
        const vec2& area = GetActiveAreaOffset();
        const float w = GetWidth() + 2.0f * area.x;
        const float h = GetHeight() + 2.0f * area.y;
        // Half the diagonal of the active area, the offset counted on both sides. A 60 by 80 area
        // without offset gives 50, so an end left 60 away from home stays there, and one left 40
        // away flies back.
        const float reach = std::sqrt(w * w + h * h) / 2.0f;
        const float moved = std::hypot(position.x - restPosition_.x, position.y - restPosition_.y);
        if (moved > reach) {
            // Left where it was put; the input manager keeps its hands off.
            SetStripGroup(kCarriedGroup);
            info.keepGrabbing = true;
            return;
        }
    }
    FlyBackFrom(info.position, info.offset);
    SetStripGroup(kRestingGroup);
}

void CRopeObject::GrabCancel(SGrabGestureEventInfo&) {
    SetStripGroup(kRestingGroup);
    SetPosition(restPosition_);
}

void CRopeObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    hovered_ = true;
    UpdateCursor();
}

void CRopeObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    hovered_ = false;
    UpdateCursor();
}

void CRopeObject::UpdateCursor() {
    IKyve* host = Host();
    const std::shared_ptr<ICursor> cursor = host != nullptr ? host->GetCursor() : nullptr;
    if (!cursor)
        return;
    // While hovered, an empty cursorType leaves the layer as it is.
    if (!hovered_)
        cursor->SetCursor(kCursorLayer, std::string());
    else if (!cursorType.empty())
        cursor->SetCursor(kCursorLayer, cursorType);
}

// Hints.

bool CRopeObject::HasHint() {
    if (!IsActive() || !hintEnabled)
        return false;
    const std::shared_ptr<CWidget> target = GetTarget();
    if (!target || !target->IsVisible() || !target->IsInputEnabled())
        return false;
    const auto game = DynamicCast<CGameObject>(target);
    return !game || game->IsActive();
}

bool CRopeObject::Complete() {
    if (!IsActive())
        return false;
    // A player's drop runs these same actions, but without the two calls that follow here.
    RunEventActions(kAttachedEvent);
    SetNoInput(true);
    SetEnabled(false);
    return true;
}

bool CRopeObject::ShowHint() {
    std::vector<vec2> points{GetPositionAbsolute()};
    // Without a target the hint has one point, the rope's end.
    if (const std::shared_ptr<CWidget> target = GetTarget())
        points.push_back(target->GetPositionAbsolute());
    if (IHintService* hints = GetHintService())
        hints->ShowHintAtPoints(points, vec2{});
    // The result is true even when there is no hint service to show anything.
    return true;
}

} // namespace Velto
