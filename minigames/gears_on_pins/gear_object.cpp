/*
 * Turns a gear's size and pin into its place, look and rotation. A size change sets the radius,
 * which then serves the circle test, the editor outline and the ratio between meshed gears.
 * DriveSpread starts a rotation at a locked gear with a speed, and TakeSpreadAt carries it
 * recursively through the meshed lists; false travels back up the calls as a jam. The step, group
 * and reached mark stay on each gear, so ClearSpread must run before a new spread. Attaching and
 * detaching keep the gear's link and, in the variant where pins hold gears, the pin's link in
 * agreement.
 */
#include "minigames/gears_on_pins/gear_object.h"

#include "core/kyve_interface.h"
#include "game/effects/particle_effect_2d.h"
#include "game/objects/game_services.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "minigames/gears_on_pins/gears_services.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CGear2Object, CPanel, "CGear2Object", 0);
VELTO_RTTI_CLASS(CGears3Object, CPanel, "CGears3Object", 0);

namespace {

constexpr float kGearFullTurn = 6.2831855f;
constexpr int kGearOutlineSegments = 50;

// The 2D object's size fields, whose changes the radius follows.
bool IsGearSizeField(const std::shared_ptr<CClassField>& field) {
    static CFieldHandle width;
    static CFieldHandle height;
    // Ids only grow: a field older than the handles' assignment that matches neither cannot be
    // a size field made since, so most notifications (every turn's) need not lock the handle.
    static std::uint32_t firstIdAfter = 0;
    if (field != nullptr && field->GetId() < firstIdAfter && !width.Matches(field) && !height.Matches(field))
        return false;
    // Both handles are filled on first use and again when the width handle no longer yields a
    // field. With firstIdAfter at 500, field 120 that matches neither leaves by the quick test
    // above, while field 510 comes this far.
    if (!width.Get()) {
        width.Assign(CHierarchyObject2D::StaticClassInfo()->FindField("Width"));
        height.Assign(CHierarchyObject2D::StaticClassInfo()->FindField("Height"));
        firstIdAfter = NextFieldId();
    }
    return width.Matches(field) || height.Matches(field);
}

// The layer on the object and its 2D descendants, parents first, where it differs: the gear
// sets it every frame, and the hierarchy's subtree walk builds its lists on the heap.
void SetGearLayerInSubtree(CHierarchyObject& object, std::int32_t layer) {
    if (CHierarchyObject2D* object2D = object.AsObject2D(); object2D != nullptr && object2D->GetGfxParam() != layer)
        object2D->SetGfxParam(layer);
    // Children are visited even when the object itself is not a 2D one, since 2D objects may lie
    // below it.
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            SetGearLayerInSubtree(*child, layer);
}

} // namespace

template <class V>
TGearObject<V>::TGearObject() {
    // OnNotification below adds to the panel's only the size fields: a turn, every frame of
    // a spread, marks without posting the rotation.
    MarkRotationUnheard<Gear>();
}
template <class V>
TGearObject<V>::~TGearObject() = default;

template <class V>
bool TGearObject<V>::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = TGearObject<V>;
    bool ok = true;
    // Adds the field before looking at ok, so one failure makes the result false without keeping
    // the later fields from being registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(field), flags);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Gear Locked", VELTO_FIELD_OFFSET(C, gearLocked_)), 0);
    SetFieldStep(SetFieldPrecision(add(CreateFloatField("", "Rotation Speed", VELTO_FIELD_OFFSET(C, rotationSpeed_)),
                                       kFieldFlagAngle),
                                   2),
                 0.01f);
    add(CreateIntField("", "Gear Bit Mask", VELTO_FIELD_OFFSET(C, gearBitMask_)), 0);
    add(CreateReferenceField<Pin>("", "Skip Attach Pin", VELTO_FIELD_OFFSET(C, skipAttachPin_)), 0);
    add(CreateFloatField("", "Radius", VELTO_FIELD_OFFSET(C, radius_)), kFieldFlagReported);
    add(CreateReferenceField<Pin>("", "attached Pin", VELTO_FIELD_OFFSET(C, attachedPin_)), kFieldFlagReported);
    ok = AddActionGroupField(classInfo, "Events", "OnAttachFailed") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

template <class V>
std::shared_ptr<typename V::Gear> TGearObject<V>::SelfGear() {
    // Boards and pins take the registered gear class, so the object's own pointer is cast down to
    // it.
    return DynamicCast<Gear>(GetSelf());
}

template <class V>
bool TGearObject<V>::IsBoardInteractive() const {
    // The gear does not own its board; one whose board is gone counts as not interactive and
    // offers neither gestures nor a hand cursor.
    const std::shared_ptr<Board> board = board_.lock();
    return board && board->IsInteractive();
}

template <class V>
void TGearObject<V>::Update(float seconds) {
    CPanel::Update(seconds);
    // In a variant with this flag held_ alone decides the layer: a layer set elsewhere lasts until
    // the next update.
    if constexpr (V::kLayerFromHeldFlag)
        SetGearLayerInSubtree(*this, held_ ? kHeldLayer : kRestLayer);
}

template <class V>
void TGearObject<V>::Render() {
    CPanel::Render();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    const std::shared_ptr<IGfxRenderer> renderer = GearsRenderer();
    if (!renderer)
        return;
    const vec2 centre = GetPositionAbsolute();
    vec2 radii{radius_, radius_};
    if constexpr (V::kScaledOutline)
        radii = LocalVectorToWorld(radii);
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    vec2 previousOuter{};
    vec2 previousInner{};
    // The end is included so that the rings close: 51 points make 50 segments, and the first point
    // merely sets the previous ones. The inner ring lies at three quarters, so a radius of 40
    // draws circles of 40 and 30.
    for (int i = 0; i <= kGearOutlineSegments; ++i) {
        const float angle = static_cast<float>(i) * kGearFullTurn / static_cast<float>(kGearOutlineSegments);
        const vec2 offset{std::sin(angle) * radii.x, std::cos(angle) * radii.y};
        const vec2 outer{centre.x + offset.x, centre.y + offset.y};
        const vec2 inner{centre.x + 0.75f * offset.x, centre.y + 0.75f * offset.y};
        if (i > 0) {
            renderer->AddDebugLine(previousOuter, outer, green);
            renderer->AddDebugLine(previousInner, inner, green);
        }
        previousOuter = outer;
        previousInner = inner;
    }
}

template <class V>
void TGearObject<V>::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // The circle test and the outline take the absolute position as the gear's centre, so a new
    // gear gets a centred pivot. A loaded one is left as it is.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

template <class V>
void TGearObject<V>::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!IsGearSizeField(field))
        return;
    // A gear 120 wide and 90 high gets radius 45.
    const float radius = std::min(GetHeight(), GetWidth()) / 2.0f;
    // Widening that gear to 130 leaves 45, and listeners of "Radius" hear nothing.
    if (radius == radius_)
        return;
    // Stored before the post, so that a listener reading the radius gets the new value.
    radius_ = radius;
    static const std::shared_ptr<CClassField> radiusField = Gear::StaticClassInfo()->FindField("Radius");
    PostNotification(radiusField);
}

template <class V>
bool TGearObject<V>::HitsCircle(float x, float y) const {
    const vec2& centre = GetPositionAbsolute();
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    // A point 30 across and 40 down from the centre lies at distance 50 and misses a gear of
    // radius 50.
    return std::sqrt(dx * dx + dy * dy) < radius_;
}

template <class V>
bool TGearObject<V>::ContainsPoint(const vec2& worldPoint) const {
    if constexpr (V::kCircleHitTest) {
        // A widget without input stands aside for the search as every widget does.
        const CHierarchy* hierarchy = GetOwningHierarchy();
        if (IsNoInput() && (hierarchy == nullptr || !hierarchy->IsEditorMode()))
            return true;
        return HitsCircle(worldPoint.x, worldPoint.y);
    } else {
        return CPanel::ContainsPoint(worldPoint);
    }
}

template <class V>
void TGearObject<V>::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    // The same condition as in GetExpectedGestures: the hand appears where the gear can be taken.
    if (gearLocked_ || !IsBoardInteractive())
        return;
    if (const std::shared_ptr<ICursor> cursor = GearsCursor())
        cursor->SetCursorType(kCursorLayer, kHandCursor);
    if constexpr (V::kHudCursorText) {
        if (IGameHud* hud = GetGameHud())
            hud->ShowCursorText(GetBoard()->GetGearName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
    }
}

template <class V>
void TGearObject<V>::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    // No lock or board test here: either may have changed while the pointer was over the gear, and
    // the cursor and text must still go.
    if (const std::shared_ptr<ICursor> cursor = GearsCursor())
        cursor->SetCursor(kCursorLayer, std::string());
    if constexpr (V::kHudCursorText) {
        if (IGameHud* hud = GetGameHud())
            hud->HideCursorText();
    }
}

template <class V>
void TGearObject<V>::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // The gesture methods do not test the lock themselves; offering no gesture is what keeps a
    // locked gear in place.
    if (gearLocked_ || !IsBoardInteractive())
        return;
    if (!V::kDragNeedsTouch || GearsInputHasTouch())
        kinds.insert(kGestureDrag);
    kinds.insert(kGestureGrab);
}

template <class V>
void TGearObject<V>::OnFlightFinishedHook() {
    CPanel::OnFlightFinishedHook();
    if constexpr (V::kGearsFlyBack) {
        SetGfxParamInSubtree(kRestLayer);
        if (const std::shared_ptr<Board> board = GetBoard())
            board->RebuildMeshing();
    }
}

template <class V>
void TGearObject<V>::HighlightSelection(bool on) {
    const std::shared_ptr<Board> board = GetBoard();
    if (!board || !board->UsesWidgetHighlighter())
        return;
    const auto apply = [on](CWidget& widget) {
        if (on)
            widget.SetHighlight(false);
        else
            widget.StopHighlighter(false);
    };
    // A gear with a texture is highlighted itself. One without shows nothing of its own, so its
    // direct child widgets are highlighted instead; deeper ones are not visited.
    if (!GetTextureName().empty()) {
        apply(*this);
        return;
    }
    for (CHierarchyObject* child : GetChildren())
        if (const std::shared_ptr<CWidget> widget = child != nullptr ? DynamicCast<CWidget>(child->GetSelf()) : nullptr)
            apply(*widget);
}

template <class V>
void TGearObject<V>::PlaySelectionEffect() {
    if constexpr (V::kWidgetHighlighter)
        HighlightSelection(true);
    // Gathered on every call, so effects added or removed since the last selection are taken into
    // account. Effects of other names are left alone.
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    CollectParticleEffects(GetSelf(), effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
        if (effect->GetName() == kSelectionEffectName)
            effect->ResumeAndPlay();
}

template <class V>
void TGearObject<V>::StopSelectionEffect() {
    if constexpr (V::kWidgetHighlighter)
        HighlightSelection(false);
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    CollectParticleEffects(GetSelf(), effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
        if (effect->GetName() == kSelectionEffectName)
            effect->Stop();
}

template <class V>
void TGearObject<V>::AttachToPin(const std::shared_ptr<Pin>& pin, bool runEvents) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Lets go of the old pin first, without its event; otherwise that pin would go on naming this
    // gear.
    if constexpr (V::kPinHoldsGear)
        DetachFromPin(false);
    attachedPin_.AssignObject(pin);
    if (!pin)
        return;
    if constexpr (V::kPinHoldsGear) {
        // The occupant must leave before SetGear below: its DetachFromPin sets the pin's gear to
        // null and would wipe out this gear's entry.
        if (const std::shared_ptr<Gear> occupant = pin->GetGear(); occupant && occupant.get() != this)
            occupant->DetachFromPin(true);
        pin->SetGear(SelfGear());
    }
    // Moved before the event, so that the pin's actions find the gear in place.
    SetPositionAbsolute(pin->GetPositionAbsolute());
    if (runEvents)
        pin->RunEventActions("OnGearAttached");
}

template <class V>
void TGearObject<V>::DetachFromPin(bool runEvents) {
    if constexpr (V::kPinHoldsGear) {
        if (const std::shared_ptr<Pin> pin = GetAttachedPin()) {
            pin->SetGear(nullptr);
            if (runEvents)
                pin->RunEventActions("OnGearDetached");
        }
    }
    // Outside the test above, so that a reference whose pin is no longer live is cleared too.
    attachedPin_.SetGuid(KYVE_GUID{});
}

template <class V>
void TGearObject<V>::PutDown(const std::shared_ptr<Area>& area, const vec2& point) {
    if (const std::shared_ptr<Pin> pin = GetAttachedPin()) {
        if constexpr (V::kPinHoldsGear)
            pin->SetGear(nullptr);
        attachedPin_.SetGuid(KYVE_GUID{});
    }
    if (area)
        SetPositionAbsolute(point);
}

template <class V>
const std::vector<typename V::Gear*>& TGearObject<V>::LiveMeshedGears() {
    // One lock for each neighbour serves every walk until the epoch moves or the list is edited.
    // Entries keep their index, with null for an expired gear, so callers must test each pointer.
    const std::uint64_t epoch = GetLinkEpoch();
    if (epoch != liveMeshedEpoch_) {
        liveMeshed_.resize(meshed_.size());
        for (std::size_t i = 0; i < meshed_.size(); ++i)
            liveMeshed_[i] = meshed_[i].lock().get();
        liveMeshedEpoch_ = epoch;
    }
    return liveMeshed_;
}

template <class V>
void TGearObject<V>::MarkSpreadGroup(std::int32_t key) {
    // The mark is set before the walk goes on, which ends it on rings: with key 5, A marks B, B
    // marks C, and C finds A marked and returns.
    if (spreadGroup_ != 0 || key == 0)
        return;
    spreadGroup_ = key;
    for (Gear* const gear : LiveMeshedGears())
        if (gear != nullptr)
            gear->MarkSpreadGroup(key);
}

template <class V>
bool TGearObject<V>::DriveSpread(float dt) {
    // A gear with nothing to drive is no jam, so the answer is true.
    if (!HasOwnSay())
        return true;
    // A frame of 0.02 seconds at speed 90 gives a step of 1.8 degrees.
    angleStep_ = dt * rotationSpeed_;
    // Set before the step is handed on: where neighbours list each other it comes straight back,
    // and an unreached gear would spread it again.
    reached_ = true;
    for (Gear* const gear : LiveMeshedGears())
        if (gear != nullptr && !gear->TakeSpreadAt(angleStep_, radius_, dt, 1))
            return false;
    return true;
}

template <class V>
bool TGearObject<V>::TakeSpread(float arrivingStep, float arrivingRadius, float dt) {
    return TakeSpreadAt(arrivingStep, arrivingRadius, dt, 1);
}

template <class V>
bool TGearObject<V>::TakeSpreadAt(float arrivingStep, float arrivingRadius, float dt, std::uint32_t depth) {
    // The driving gear is not counted: a driver followed by a chain of three gears records 3. Each
    // level is a nested call, so a long chain costs stack.
    deepestSpread_ = std::max(deepestSpread_, depth);
    // Meshed gears turn in opposite directions and their rims travel equally far. A step of 3 from
    // radius 40 reaching radius 20 demands 40 / 20 * -3 = -6 degrees.
    const float demanded = (arrivingRadius / radius_) * -arrivingStep;
    if (HasOwnSay()) {
        // A driving gear keeps its own step: the spread agrees with it or jams.
        const float own = dt * rotationSpeed_;
        // The tolerance is a share of the gear's own step: an own step of 2 allows a difference of
        // 0.0002. With dt 0 both steps are 0 and must agree, hence > and not >=.
        if (std::fabs(own - demanded) > kDriverAgreement * std::fabs(own))
            return false;
        // Comes after the comparison, so a driving gear reached again by another path can still
        // report a jam.
        if (reached_)
            return true;
        angleStep_ = own;
    } else if (reached_) {
        // Rings are settled here. Three equal gears, none driving, get 3, -3 and 3; the third then
        // demands -3 of the first, a difference of 6, and the spread jams. A fourth gear in the
        // ring would demand 3 and agree.
        return std::fabs(angleStep_ - demanded) < kStepAgreement;
    } else {
        angleStep_ = demanded;
    }
    reached_ = true;
    // The gear that sent the step may be in this list as well. In the example above, -6 at radius
    // 20 demands 20 / 40 * 6 = 3 of it, the step it already has. The first refusal ends the walk,
    // and steps given so far stay on their gears.
    for (Gear* const gear : LiveMeshedGears())
        if (gear != nullptr && !gear->TakeSpreadAt(angleStep_, radius_, dt, depth + 1))
            return false;
    return true;
}

template class TGearObject<SGears2Variant>;
template class TGearObject<SGears3Variant>;

CGear2Object::CGear2Object() = default;
CGear2Object::~CGear2Object() = default;

// Just the gear's side is written: the pin is not told, and the meshing is not rebuilt. The next
// GrabStart keeps this start instead of the present position, and BackToStart then moves the gear
// there and runs the event of the pin named here.
void CGear2Object::PresetReturn(const vec2& startPosition, const std::shared_ptr<CGear2Pin>& pin) {
    startPosition_ = startPosition;
    attachedPin_.AssignObject(pin);
    returnPreset_ = true;
}

CGears3Object::CGears3Object() = default;
CGears3Object::~CGears3Object() = default;

} // namespace Velto
