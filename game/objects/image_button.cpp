/*
 * Turns mouse and touch input into one of three looks, optional sounds and the "OnEnter" and
 * "OnLeave" actions. Mouse hooks set the look directly, while touch hooks go through TouchEnter()
 * and TouchLeave() and finish a tap by calling MouseClick() themselves. Both paths share hovered_,
 * which decides the look to fall back to, and pressFrames_ lets Update() delay the return to "Out"
 * after a short tap.
 */
#include "game/objects/image_button.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "hierarchy/hierarchy.h"
#include "widgets/widget_lookup.h"

namespace Velto {

VELTO_RTTI_CLASS(CImageButton, CWidget, "CImageButton", 0);

bool CImageButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = classInfo->AddField(CreateFlagField("", "Plays mechanics sounds",
                                                  VELTO_FIELD_OFFSET(CImageButton, objectFlags_),
                                                  kPlaysMechanicsSounds)) != nullptr;
    // The call stands before "&& ok" so that the field is still registered when an earlier one
    // failed.
    ok = AddActionGroupField(classInfo, "Events", "OnEnter") != nullptr && ok;
    return AddActionGroupField(classInfo, "Events", "OnLeave") != nullptr && ok;
}

CImageButton::CImageButton() {
    MarkPlainInputSearch<CImageButton>();
    // A new button is silent until the flag is set, whatever the base constructors left in that
    // bit.
    objectFlags_ &= ~kPlaysMechanicsSounds;
}

CImageButton::~CImageButton() = default;

void CImageButton::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    const CHierarchy* owning = GetOwningHierarchy();
    if (owning != nullptr && owning->IsEditorMode()) {
        RegisterMechanicsSound("Button_Click");
        RegisterMechanicsSound("Button_Over");
    }
}

void CImageButton::Update(float seconds) {
    CWidget::Update(seconds);
    // A press sets the count to 2, so the second update brings it to 0. If the touch has ended by
    // then, "Out" is set here; if it is still down, hovered_ keeps "Press" until TouchLeave().
    if (pressFrames_ != 0 && --pressFrames_ == 0 && !hovered_)
        SetState("Out");
}

namespace {

bool IsTouchPress(const SGestureEventInfo& info) { return info.source == 8 && info.kind == kGesturePress; }

} // namespace

void CImageButton::SimpleTouchStart(SGestureEventInfo& info) {
    CWidget::SimpleTouchStart(info);
    if (!IsTouchPress(info))
        return;
    pressFrames_ = 2;
    TouchEnter();
}

void CImageButton::SimpleTouchEnd(SGestureEventInfo& info) {
    CWidget::SimpleTouchEnd(info);
    if (!IsTouchPress(info))
        return;
    // The leave comes first, so hovered_ is already false when the click is handled. The click is
    // sent as button 0 because MouseClick() drops button 3.
    TouchLeave();
    MouseClick(0, info.position);
}

void CImageButton::SimpleTouchCancel(SGestureEventInfo& info) {
    CWidget::SimpleTouchCancel(info);
    if (IsTouchPress(info))
        TouchLeave();
}

void CImageButton::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    SetState("Over");
    hovered_ = true;
    if (PlaysSounds())
        PlayNamedSound("Button_Over");
    RunEventActions("OnEnter");
}

void CImageButton::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    SetState("Out");
    hovered_ = false;
    RunEventActions("OnLeave");
}

void CImageButton::MouseButtonDown(std::int32_t key) {
    CWidget::MouseButtonDown(key);
    if (key == 1)
        SetState("Press");
}

void CImageButton::MouseButtonUp(std::int32_t key) {
    CWidget::MouseButtonUp(key);
    // The pointer may have left while the key was down, so hovered_ picks the look.
    if (key == 1)
        SetState(hovered_ ? "Over" : "Out");
}

void CImageButton::MouseClick(std::int32_t button, const vec2& position) {
    if (button == 3)
        return;
    CWidget::MouseClick(button, position);
    if (button == 0 && PlaysSounds())
        PlayNamedSound("Button_Click");
}

void CImageButton::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CHierarchyObject::AddChild(child);
    // The cast gives null for a child that is no widget, which is then added unchanged.
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child))
        widget->SetNoInput(true);
}

void CImageButton::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CWidget::GetExpectedGestures(kinds);
    kinds.insert(kGesturePress);
}

void CImageButton::OnLoaded() {
    CWidget::OnLoaded();
    SetState("Out");
}

std::shared_ptr<CWidget> CImageButton::FindLook(const char* name) const {
    return FindChildWidget(*this, name);
}

void CImageButton::SetState(const std::string& name) {
    const std::shared_ptr<CWidget> out = FindLook("Out");
    std::shared_ptr<CWidget> over = FindLook("Over");
    // "Over" is settled before "Press", so a button with just an "Out" child uses it for all three
    // looks.
    if (!over)
        over = out;
    std::shared_ptr<CWidget> press = FindLook("Press");
    if (!press)
        press = over;
    // All are hidden before one is shown, since a fallback can make two names mean the same
    // widget; hiding afterwards could hide the look just chosen.
    for (const std::shared_ptr<CWidget>& look : {out, over, press})
        if (look)
            look->Hide();
    // Keeps the requested name even when a fallback look is shown, so GetState() can return
    // "Press" while the "Out" widget is visible.
    state_ = name;
    const std::shared_ptr<CWidget> shown = name == "Out" ? out : name == "Over" ? over : name == "Press" ? press : nullptr;
    if (shown)
        shown->ShowNow();
}

void CImageButton::TouchEnter() {
    SetState("Press");
    if (PlaysSounds())
        PlayNamedSound("Button_Over");
    RunEventActions("OnEnter");
    hovered_ = true;
}

void CImageButton::TouchLeave() {
    // Makes a second end or cancel harmless: "OnLeave" does not run again without a new enter.
    if (!hovered_)
        return;
    // While the count is running, the look is left to Update(), which sets "Out" once hovered_ is
    // false.
    if (pressFrames_ == 0)
        SetState("Out");
    RunEventActions("OnLeave");
    hovered_ = false;
}

} // namespace Velto
