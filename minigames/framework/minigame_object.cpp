/*
 * Turns the input system's gesture callbacks into moves, cursor changes and script triggers of one
 * minigame piece, each steered by the piece's switches. GetExpectedGestures tells which gestures
 * the piece wants; the start, update, end and cancel handlers then act on the event info they are
 * handed. Hovering and the chosen cursor kind meet in UpdateOverCursor, which writes the
 * over-cursor layer. SetHighlight starts or stops a pulse that Update animates on a separate
 * image, kept in step with the piece's size and draw order by OnNotification and UpdateGfxLayer. A
 * copy of the last non-empty texture name lets a piece drop its texture and get it back.
 */
#include "minigames/framework/minigame_object.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/objects/highlight_settings_service.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/base_minigame.h"
#include "core/engine_core_access.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "scripting/action_logic.h"

#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CMinigameObject, CLogicObject, "CMinigameObject", 0);

namespace {

constexpr const char* kGetExpectedGestures = "OnGetExpectedGestures";
constexpr const char* kPieceHighlightGroup = "MinigameObject";

// Empty when there is no engine core, so callers test the result before touching a layer.
std::shared_ptr<ICursor> PieceCursor() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

} // namespace

// Publishes fields by their offset in the object, along with the triggers the handlers below fire
// by name; a trigger renamed here must be renamed where it is fired. The switches for rotation,
// first touch, simple touch and moving with a grab are not registered and are set from code alone.
bool CMinigameObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMinigameObject;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The new result stands on the left and ok on the right, so one failure sticks. In the
        // trigger lines below the same order also keeps registering after a failure, since &&
        // would skip a call placed on its right.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Render after children", VELTO_FIELD_OFFSET(C, renderAfterChildren_)), 0);
    add(CreateIntField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_)), kFieldFlag40);
    add(CreateBoolField("", "Hide over cursor with empty texture", VELTO_FIELD_OFFSET(C, hideOverCursorWithEmptyTexture_)),
        0);
    add(CreateBoolField("", "Auto MOve On Top", VELTO_FIELD_OFFSET(C, autoMoveOnTop_)), 0);
    add(CreateIntField("", "Index saved X", VELTO_FIELD_OFFSET(C, savedIndexX_)), kFieldFlagReported);
    add(CreateIntField("", "Index saved Y", VELTO_FIELD_OFFSET(C, savedIndexY_)), kFieldFlagReported);
    add(CreateBoolField("", "State 0", VELTO_FIELD_OFFSET(C, states_[0])), kFieldFlagReported);
    add(CreateBoolField("", "State 1", VELTO_FIELD_OFFSET(C, states_[1])), kFieldFlagReported);
    add(CreateStringField("", "Texture copy", VELTO_FIELD_OFFSET(C, textureCopy_)), kFieldFlagReported);
    add(CreateBoolField("", kAllowTapName, VELTO_FIELD_OFFSET(C, expectTap_)), kFieldFlagReported);
    add(CreateBoolField("", kAllowDragName, VELTO_FIELD_OFFSET(C, expectDrag_)), kFieldFlagReported);
    add(CreateBoolField("", kAllowGrabName, VELTO_FIELD_OFFSET(C, expectGrab_)), kFieldFlagReported);
    add(CreateBoolField("", "Allow fast grab", VELTO_FIELD_OFFSET(C, allowFastGrab_)), kFieldFlagReported);
    add(CreateBoolField("", kHideCursorOnGrabName, VELTO_FIELD_OFFSET(C, hideCursorOnGrab_)), kFieldFlagReported);
    add(CreateBoolField("", "Move with drag", VELTO_FIELD_OFFSET(C, moveWithDrag_)), kFieldFlagReported);
    add(CreateBoolField("", "Drag with offset", VELTO_FIELD_OFFSET(C, dragWithOffset_)), 0);
    add(CreateBoolField("", "Drag default rendergroup", VELTO_FIELD_OFFSET(C, dragDefaultRenderGroup_)),
        kFieldFlagReported);
    add(CreateVec2Field("", "Saved Position", VELTO_FIELD_OFFSET(C, savedPosition_)), kFieldFlagReported);
    add(CreateFloatField("", "Saved Rotation", VELTO_FIELD_OFFSET(C, savedRotation_)), kFieldFlagReported);

    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnRotationEnd")) != nullptr && ok;
    // The name serves twice, as an action group and as a trigger, and FirstTouch runs both.
    ok = AddActionGroupField(classInfo, "Events", "OnFirstTouch") != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnFirstTouch")) != nullptr && ok;
    for (const char* event : {"OnSimpleTouchStart", "OnSimpleTouchUpdate", "OnSimpleTouchEnd", "OnSimpleTouchCancel"})
        ok = classInfo->AddTrigger(CreateGestureTriggerDef(event)) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kGetExpectedGestures)) != nullptr && ok;
    return ok;
}

CMinigameObject::CMinigameObject() = default;

CMinigameObject::~CMinigameObject() {
    highlightImage_.reset();
    dropTarget_.reset();
}

// Gestures.

void CMinigameObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // The handlers may change the switches; the query itself stays a const one for callers.
    const_cast<CMinigameObject*>(this)->FireTrigger(kGetExpectedGestures);
    // Read only after the trigger above has run, so a switch changed by a handler counts in this
    // very query. Kinds are added to the caller's set, which is not cleared first.
    if (expectTap_)
        kinds.insert(kGestureTap);
    if (expectDrag_)
        kinds.insert(kGestureDrag);
    if (expectGrab_)
        kinds.insert(kGestureGrab);
    if (expectRotation_)
        kinds.insert(kGestureRotation);
    if (expectFirstTouch_)
        kinds.insert(kGestureFirstTouch);
    if (expectSimpleTouch_)
        kinds.insert(kGestureSimpleTouch);
}

// Prepares the event info rather than moving the piece: the offset and render group are written
// into the caller's struct, and both keep their incoming values when their switch is off.
void CMinigameObject::DragStart(SDragGestureEventInfo& info) {
    if (dragWithOffset_)
        if (IKyve* core = GetEngineCore())
            if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
                info.offset = porting->GetDragOffset();
    if (dragDefaultRenderGroup_)
        info.renderGroup = kDefaultRenderGroup;
    dragPosition_ = info.position;
}

// With the pointer at (100, 50), an event offset of (0, -20) and a piece offset of (5, 5), the
// piece goes to (105, 35); DragEnd with the same values drops it at (100, 30).
void CMinigameObject::DragUpdate(SDragGestureEventInfo& info) {
    dragPosition_ = info.position;
    if (moveWithDrag_)
        SetPositionAbsolute({info.position.x + info.offset.x + dragOffset_.x,
                             info.position.y + info.offset.y + dragOffset_.y});
}

void CMinigameObject::DragEnd(SDragGestureEventInfo& info) {
    dragPosition_ = info.position;
    // Held weakly, so GetDropTarget gives null once the target is destroyed.
    dropTarget_ = info.dropTarget;
    // The drop lands without the piece's own drag offset.
    if (moveWithDrag_)
        SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
    // Steps forward until MoveForward reports that it can go no further; the loop has no other
    // exit.
    if (autoMoveOnTop_)
        while (MoveForward()) {
        }
}

// Forgets the target of an earlier drop but moves nothing, so the piece stays where the last
// update left it.
void CMinigameObject::DragCancel(SDragGestureEventInfo&) { dropTarget_.reset(); }

void CMinigameObject::GrabStart(SGrabGestureEventInfo&) {
    if (hideCursorOnGrab_)
        if (const std::shared_ptr<ICursor> cursor = PieceCursor())
            cursor->SetLayerVisible(kGrabCursorLayer, false);
}

void CMinigameObject::GrabUpdate(SGrabGestureEventInfo& info) {
    if (moveWithGrab_)
        SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

void CMinigameObject::GrabEnd(SGrabGestureEventInfo& info) {
    // While the grab is to go on, the cursor layer stays hidden as GrabStart left it. GrabCancel
    // has no such exception and drops the layer whenever the switch is on.
    if (hideCursorOnGrab_ && !info.keepGrabbing)
        if (const std::shared_ptr<ICursor> cursor = PieceCursor())
            cursor->RemoveLayer(kGrabCursorLayer);
}

void CMinigameObject::GrabCancel(SGrabGestureEventInfo&) {
    if (hideCursorOnGrab_)
        if (const std::shared_ptr<ICursor> cursor = PieceCursor())
            cursor->RemoveLayer(kGrabCursorLayer);
}

void CMinigameObject::RotateUpdate(SRotationGestureEventInfo& info) {
    if (expectRotation_)
        CLogicObject::RotateUpdate(info);
}

void CMinigameObject::RotateEnd(SRotationGestureEventInfo&) {
    if (expectRotation_)
        FireTrigger("OnRotationEnd");
}

// A cancelled turn fires the same trigger as a finished one, so handlers cannot tell them apart by
// its name.
void CMinigameObject::RotateCancel(SRotationGestureEventInfo&) {
    if (expectRotation_)
        FireTrigger("OnRotationEnd");
}

void CMinigameObject::FirstTouch(SGestureEventInfo& info) {
    if (info.kind != kGestureFirstTouch)
        return;
    // The action group runs before the trigger, so trigger handlers see whatever the actions
    // changed.
    RunEventActions("OnFirstTouch");
    FireTrigger("OnFirstTouch");
}

void CMinigameObject::SimpleTouchStart(SGestureEventInfo& info) {
    if (info.kind != kGestureSimpleTouch)
        return;
    dragPosition_ = info.position;
    FireTriggerWithArg("OnSimpleTouchStart", &info);
}

void CMinigameObject::SimpleTouchUpdate(SGestureEventInfo& info) {
    if (info.kind != kGestureSimpleTouch)
        return;
    dragPosition_ = info.position;
    FireTriggerWithArg("OnSimpleTouchUpdate", &info);
}

void CMinigameObject::SimpleTouchEnd(SGestureEventInfo& info) {
    if (info.kind != kGestureSimpleTouch)
        return;
    dragPosition_ = info.position;
    FireTriggerWithArg("OnSimpleTouchEnd", &info);
}

// Unlike the other three simple-touch handlers, this one leaves the last drag position as it was.
void CMinigameObject::SimpleTouchCancel(SGestureEventInfo& info) {
    if (info.kind == kGestureSimpleTouch)
        FireTriggerWithArg("OnSimpleTouchCancel", &info);
}

// The over cursor.

void CMinigameObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CLogicObject::MouseEnter(previous, position);
    // The flag must change before UpdateOverCursor, which reads it to choose between showing and
    // clearing.
    hovered_ = true;
    UpdateOverCursor();
}

void CMinigameObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CLogicObject::MouseLeave(next);
    hovered_ = false;
    UpdateOverCursor();
}

void CMinigameObject::UpdateOverCursor() {
    if (overCursor_ == 0)
        return;
    // The texture test applies only while hovered: a piece that loses its texture under the
    // pointer must still be able to clear the layer when the pointer leaves.
    if (hovered_ && hideOverCursorWithEmptyTexture_ && !IsVisibleWithTexture())
        return;
    const std::shared_ptr<ICursor> cursor = PieceCursor();
    if (!cursor)
        return;
    if (hovered_)
        cursor->SetCursorType(kOverCursorLayer, overCursor_);
    else
        cursor->SetCursor(kOverCursorLayer, "");
}

void CMinigameObject::SetOverCursor(std::int32_t kind) {
    // Needed above all for a change to 0: UpdateOverCursor returns at once for that kind and would
    // leave the old cursor on the layer.
    if (kind != overCursor_)
        if (const std::shared_ptr<ICursor> cursor = PieceCursor())
            cursor->SetCursor(kOverCursorLayer, "");
    overCursor_ = kind;
    UpdateOverCursor();
}

// The pulsing highlight.

void CMinigameObject::SetHighlight(bool on) {
    if (on == pulsing_)
        return;
    // A refusal returns before pulsing_ is set, so a later call can try again. Only a group that
    // is found and disabled refuses; with no service or no such group the highlight is allowed.
    if (on) {
        if (GetTextureName().empty())
            return;
        SHighlightGroupSettings settings;
        if (IHighlightSettingsService* service = GetHighlightSettingsService();
            service != nullptr && service->GetGroup(kPieceHighlightGroup, settings) && !settings.enabled)
            return;
    }
    pulsing_ = on;
    // Counterpart of the idle marking in Update: a resting piece must be woken or the pulse would
    // not advance.
    if (on)
        WakeUpdate();
    // The image is created on first use and afterwards only shown or hidden, so switching the
    // highlight repeatedly does not build a new one.
    if (on && !highlightImage_) {
        highlightImage_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (highlightImage_) {
            highlightImage_->SetBlendMode(GfxBlendAdditive);
            highlightImage_->SetImage(GetTextureName());
            highlightImage_->SetSize(GetWidth(), GetHeight());
            highlightImage_->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    if (highlightImage_)
        highlightImage_->SetVisible(pulsing_);
    pulsePhase_ = 0.0f;
}

void CMinigameObject::Update(float seconds) {
    CLogicObject::Update(seconds);
    if (!pulsing_ || !highlightImage_) {
        // Boards hold many pieces at rest: those are passed by until something moves them.
        MarkUpdateIdleIf<CMinigameObject>([this] { return !pulsing_ && HasNothingToUpdateAsPanel(); });
        return;
    }
    pulsePhase_ += seconds;
    // Keeps only the fraction, whatever the frame length: 0.9 plus a frame of 0.25 gives 0.15, and
    // a frame of several seconds still lands in [0, 1).
    pulsePhase_ -= std::floor(pulsePhase_);
    float strength = 1.0f;
    SHighlightGroupSettings settings;
    // Asked for anew each frame, so a changed intensity shows during a running pulse; without the
    // group the strength is 1.
    if (IHighlightSettingsService* service = GetHighlightSettingsService();
        service != nullptr && service->GetGroup(kPieceHighlightGroup, settings))
        strength = settings.intensity;
    // Over one phase the sine goes from 0 up to 1 and back, so the factor runs 0.5, 1.0, 0.5 and
    // does not jump where the phase wraps. An intensity of 0.8 scales that to 0.4, 0.8, 0.4.
    const float factor = (0.5f + 0.5f * std::sin(std::numbers::pi_v<float> * pulsePhase_)) * strength;
    color tint = GetColor();
    // Scales the piece's own alpha, so a half-faded piece has a highlight faded by the same half.
    tint.a *= factor;
    highlightImage_->SetColor(tint);
}

void CMinigameObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CLogicObject::OnNotification(field);
    // The highlight is a separate image with its own size, so a resize of the piece has to be
    // passed on to it.
    if (highlightImage_ && field && (field->GetName() == "Width" || field->GetName() == "Height"))
        highlightImage_->SetSize(GetWidth(), GetHeight());
}

void CMinigameObject::UpdateGfxLayer(bool changed) {
    CLogicObject::UpdateGfxLayer(changed);
    // The id is taken after the base class has done its own ordering, and renewed on each call, so
    // the highlight follows when the piece's place in the draw order changes.
    if (IGfxRenderer* renderer = GetGfxRendererPointer(); renderer != nullptr && highlightImage_)
        highlightImage_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CMinigameObject::Render() {
    CLogicObject::Render();
    // The layer id is requested only once the base Render has returned, after any ids taken during
    // it.
    if (renderAfterChildren_)
        if (IGfxRenderer* renderer = GetGfxRendererPointer())
            SetLayer(renderer->NextId());
}

// Textures and state.

void CMinigameObject::SetTexture(const std::string& name) {
    CLogicObject::SetTexture(name);
    // An empty name clears the shown texture but not the copy: after "a" and then an empty name,
    // GetEffectiveTexture still answers "a".
    if (!name.empty())
        textureCopy_ = name;
}

void CMinigameObject::OnLoaded() {
    CLogicObject::OnLoaded();
    // Covers a texture name already present at load that did not pass through SetTexture; an empty
    // one leaves the copy alone.
    if (!GetTextureName().empty())
        textureCopy_ = GetTextureName();
}

const std::string& CMinigameObject::GetEffectiveTexture() const {
    return GetTextureName().empty() ? textureCopy_ : GetTextureName();
}

void CMinigameObject::RestoreTextureCopy() {
    // A piece that has a texture is left as it is. The copy is passed by reference and assigned to
    // itself in SetTexture, which std::string permits.
    if (GetTextureName().empty())
        SetTexture(textureCopy_);
}

bool CMinigameObject::IsVisibleWithTexture() const { return IsVisible() && !GetTextureName().empty(); }

bool CMinigameObject::IsActive() const { return IsVisibleWithTexture() && IsInputEnabled() && IsEnabled(); }

void CMinigameObject::SetState(std::int32_t index, bool state) {
    if (index >= 0 && index < 2)
        states_[index] = state;
}

std::shared_ptr<CBaseMinigame> CMinigameObject::FindOwnerMinigame() const {
    // The search starts at the parent, so the piece itself is not considered, and stops at the
    // first match even if minigames are nested.
    for (std::shared_ptr<CHierarchyObject> node = GetParent(); node; node = node->GetParent())
        if (auto minigame = DynamicCast<CBaseMinigame>(node))
            return minigame;
    return nullptr;
}

void SetPiecesInputEnabled(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on) {
    for (const std::shared_ptr<CMinigameObject>& piece : pieces) {
        if (!piece)
            continue;
        // Goes through the virtual methods rather than SetNoInput, so a derived piece's own way of
        // switching input is respected.
        if (on)
            piece->EnableInput();
        else
            piece->DisableInput();
    }
}

void SetPiecesUseCursor(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on) {
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
        if (piece)
            piece->SetOverCursor(on ? CMinigameObject::kCursorUse : 0);
}

} // namespace Velto
