/*
 * Turns hover and drag callbacks into rubbing on a linked target, with cursor, text, particles and
 * sound around it. DragStart records the home position and opens the rub, DragUpdate feeds
 * positions and starts the effects, and DragEnd restores the cursor and may send the piece home.
 * Stopping the effects is left to Update, which compares the hierarchy clock with the last drag
 * time, because a pointer held still may send no drag updates. The effectsRunning_ flag links the
 * two sides.
 */
#include "game/charcoal/charcoal.h"

#include "audio/sound/sound_tree.h"
#include "game/charcoal/charcoal_target.h"
#include "game/objects/game_services.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCharcoal, CPanel, "CCharcoal", 0);

namespace {

constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void StopSound(const std::shared_ptr<ISoundInstance>& sound) {
    // A dynamic_cast of null gives null, so a missing sound is accepted, and an instance that is
    // not a CContainerContent is left alone.
    if (auto* content = dynamic_cast<CContainerContent*>(sound.get()))
        content->Stop();
}

} // namespace

bool CCharcoal::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCharcoal;
    bool ok = true;
    // Failure is sticky: one rejected field makes the final result false, yet the remaining fields
    // are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    ApplyFieldFlags(add(CreateIntField("", "Over Cursor", VELTO_FIELD_OFFSET(C, overCursor))), kFieldFlag40);
    add(CreateStringField("", "Over Context", VELTO_FIELD_OFFSET(C, overContext)));
    add(CreateReferenceField<CHierarchyObject>("", "Drag FX Ref", VELTO_FIELD_OFFSET(C, effectTemplate_)));
    SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Drag Sound", VELTO_FIELD_OFFSET(C, dragSound))), kFieldFlagFileName),
        kSoundFilter);
    add(CreateBoolField("", "Hide Cursor", VELTO_FIELD_OFFSET(C, hideCursor)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Valid Area", VELTO_FIELD_OFFSET(C, validArea_)));
    ApplyFieldFlags(add(CreateReferenceField<CCharcoalTarget>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_))),
                    kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active_))), kFieldFlagReported);
    return ok;
}

CCharcoal::CCharcoal() = default;

CCharcoal::~CCharcoal() = default;

void CCharcoal::SetMinigame(const std::shared_ptr<CCharcoalTarget>& target) { minigame_ = target; }

std::shared_ptr<CCharcoalTarget> CCharcoal::GetMinigame() const { return minigame_.Lock(); }

// Without an owning hierarchy the clock reads 0, so two such readings are 0 seconds apart and the
// pause test in Update does not end the effects.
float CCharcoal::Clock() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
}

bool CCharcoal::OverlapsTarget(const std::shared_ptr<CCharcoalTarget>& target) const {
    return target && target->Intersects(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()), false);
}

void CCharcoal::OnLoaded() {
    CPanel::OnLoaded();
    SetPivotInCenter(true);
}

void CCharcoal::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // An inactive piece asks for no drag itself.
    if (active_)
        kinds.insert(kGestureDrag);
}

void CCharcoal::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    // Set before the active_ test because DragEnd needs to know whether the pointer is over the
    // piece, even if it was inactive on entry.
    hovered_ = true;
    CWidget::MouseEnter(previous, position);
    if (!active_)
        return;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursorType(kCursorLayer, overCursor);
    if (!overContext.empty()) {
        if (IGameHud* hud = GetGameHud())
            hud->ShowCursorText(overContext, kWhite, std::string());
    }
}

void CCharcoal::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    hovered_ = false;
    CWidget::MouseLeave(next);
    // There is no active_ test here, so a piece switched off while hovered still gives up its
    // cursor layer and text. Showing the layer first undoes the hiding done by DragStart.
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor()) {
        cursor->SetLayerVisible(kCursorLayer, true);
        cursor->RemoveLayer(kCursorLayer);
    }
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorText();
}

void CCharcoal::DragStart(SDragGestureEventInfo& info) {
    if (hideCursor) {
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
            cursor->SetLayerVisible(kCursorLayer, false);
    }
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorText();
    // Must be taken before this drag moves the piece, since DragEnd returns it to this point.
    homePosition_ = GetPositionAbsolute();
    if (const std::shared_ptr<CCharcoalTarget> target = GetMinigame())
        target->BeginRub(info.position);
    // Written into the event info, not the piece; DragEnd puts kRestRenderGroup there in the same
    // way.
    info.renderGroup = kDragRenderGroup;
    lastDragTime_ = Clock();
}

void CCharcoal::DragUpdate(SDragGestureEventInfo& info) {
    lastDragTime_ = Clock();
    const std::shared_ptr<CCharcoalTarget> target = GetMinigame();
    // Rubbing comes before the active_ test, so the target receives positions from an inactive
    // piece too; only the movement and the effects below depend on active_.
    if (target)
        target->Rub(info.position);
    if (!active_ || !target)
        return;
    CWidget::DragUpdate(info);
    // Effects start once per contact. While they run, further updates only refresh lastDragTime_,
    // which keeps them alive.
    if (effectsRunning_ || !OverlapsTarget(target))
        return;
    IParticleEffectService* effects = GetParticleEffectService();
    // An earlier clone is restarted instead of making another; the template is cloned only when no
    // live one remains.
    if (const std::shared_ptr<CHierarchyObject> live = liveEffect_.Lock()) {
        if (effects != nullptr) {
            effects->StopEffect(live);
            effects->Play(live);
        }
    } else if (const std::shared_ptr<CHierarchyObject> effectTemplate = effectTemplate_.Lock()) {
        const std::shared_ptr<CHierarchyObject> clone =
            effects != nullptr ? effects->CloneEffect(effectTemplate, GetSelf()) : nullptr;
        // A non-null clone implies that effects is non-null, so the calls below need no test of
        // their own.
        if (clone) {
            liveEffect_ = clone;
            if (auto* placed = dynamic_cast<CHierarchyObject2D*>(clone.get()))
                placed->SetPosition({0.0f, 0.0f});
            effects->StopEffect(clone);
            effects->Play(clone);
        }
    }
    // The old instance is stopped before its pointer is replaced, otherwise StopEffects could no
    // longer reach it.
    StopSound(dragSoundInstance_);
    dragSoundInstance_ = dragSound.empty() ? nullptr : PlaySound(dragSound);
    // Set even when there was no effect or sound to start, so the attempt is not repeated on each
    // drag update.
    effectsRunning_ = true;
}

void CCharcoal::DragEnd(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor()) {
        // With the pointer still on the piece the layer hidden by DragStart is shown again; if it
        // has left, the layer is removed so that it does not linger.
        if (hovered_)
            cursor->SetLayerVisible(kCursorLayer, true);
        else
            cursor->RemoveLayer(kCursorLayer);
    }
    if (!overContext.empty() && active_) {
        if (IGameHud* hud = GetGameHud())
            hud->ShowCursorText(overContext, kWhite, std::string());
    }
    info.renderGroup = kRestRenderGroup;
    // The qualified call applies the last move without going through this class's DragUpdate, so
    // it neither rubs nor starts effects. It must precede the area test, or the move could undo
    // the return home.
    if (active_)
        CWidget::DragUpdate(info);
    if (const std::shared_ptr<CHierarchyObject2D> area = validArea_.Lock()) {
        const vec2 local = area->WorldToLocal(info.position, true);
        // Tests the pointer, not the piece's bounds, and includes the edges: in a 200 by 100 area,
        // (200, 100) is inside and (201, 50) sends the piece home. With no area set, it stays
        // where it was dropped.
        const bool inside =
            local.x >= 0.0f && local.x <= area->GetWidth() && local.y >= 0.0f && local.y <= area->GetHeight();
        if (!inside)
            SetPositionAbsolute(homePosition_);
    }
}

// A cancelled drag is treated as a drop, including the area test, and does not by itself restore
// the starting position.
void CCharcoal::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CCharcoal::StopEffects() {
    if (const std::shared_ptr<CHierarchyObject> live = liveEffect_.Lock()) {
        // Only the emitters are stopped and liveEffect_ is kept, so the next contact can reuse the
        // clone.
        if (IParticleEffectService* effects = GetParticleEffectService())
            effects->StopEmitters(live);
    }
    StopSound(dragSoundInstance_);
    effectsRunning_ = false;
}

void CCharcoal::Update(float seconds) {
    CPanel::Update(seconds);
    if (!effectsRunning_)
        return;
    const std::shared_ptr<CCharcoalTarget> target = GetMinigame();
    // With the last drag at 10.0 s, the effects survive a check at 10.15 but stop at 10.3, as 0.3
    // exceeds 0.2. Losing the target, the overlap or the active state stops them at once.
    const bool keep = Clock() - lastDragTime_ <= kEffectPause && active_ && target && OverlapsTarget(target);
    if (!keep)
        StopEffects();
}

void CCharcoal::Render() {
    CPanel::Render();
    // A fresh number every frame keeps the piece above everything numbered before it.
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage()) {
        // Without a renderer the image keeps the order it had.
        if (IGfxRenderer* renderer = GetGfxRendererPointer())
            image->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    }
}

} // namespace Velto
