/*
 * Keeps an on/off state on top of a button's pressed look and lets user input, code or a radio
 * group change it. Mouse presses and touch ends go through ToggleByUser, which asks the group if
 * there is one and otherwise flips the state. ToggleOn and ToggleOff update the look first and
 * then send events; the silent setters do the same work without events. RefreshStateImages picks
 * the image from the flags, so it has to run after they change.
 */
#include "widgets/toggle_button.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "widgets/radio_group.h"

namespace Velto {

VELTO_RTTI_CLASS(CToggleButton, CButton, "CToggleButton", 0);

bool CToggleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CToggleButton;
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Toggled", VELTO_FIELD_OFFSET(C, toggled_))),
                        "Flag, wheter the button should be toggled");
    for (const char* group : {"OnPressedIn", "OnPressedOut"}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    classInfo->AddTrigger(CreateVoidTriggerDef("OnButtonToggled"));
    classInfo->AddTrigger(CreateBoolTriggerDef("OnCheckboxToggled"));
    return true;
}

CToggleButton::CToggleButton() = default;
CToggleButton::~CToggleButton() = default;

// The button holds the group weakly and does not keep it alive. Passing an object of another class
// also drops the group set before.
void CToggleButton::SetRadioGroup(const std::shared_ptr<CHierarchyObject>& group) {
    radioGroup_ = DynamicCast<CRadioGroup>(group);
}

void CToggleButton::ToggleOn() {
    if (toggled_)
        return;
    // Handlers run below may release the button, so it holds itself until the last event is sent.
    // The state is stored before the first event, so handlers already read the new value.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetPressedBit(true);
    MarkLayout();
    toggled_ = true;
    RefreshStateImages();
    FireTrigger("OnButtonToggled");
    FireTriggerWithArg("OnCheckboxToggled", true);
    RunEventActions("OnPressedIn");
}

void CToggleButton::ToggleOff() {
    if (!toggled_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetPressedBit(false);
    MarkLayout();
    toggled_ = false;
    RefreshStateImages();
    FireTrigger("OnButtonToggled");
    FireTriggerWithArg("OnCheckboxToggled", false);
    RunEventActions("OnPressedOut");
}

bool CToggleButton::IsToggled() const { return toggled_; }

void CToggleButton::SetToggled(bool toggled) {
    if (toggled)
        ToggleOn();
    else
        ToggleOff();
}

void CToggleButton::Toggle() {
    if (toggled_)
        ToggleOff();
    else
        ToggleOn();
}

void CToggleButton::SetToggledSilently(bool toggled) {
    if (toggled)
        SetOnSilently();
    else
        SetOffSilently();
}

void CToggleButton::ToggleSilently() {
    if (toggled_)
        SetOffSilently();
    else
        SetOnSilently();
}

void CToggleButton::SetOnSilently() {
    SetPressedBit(true);
    MarkLayout();
    toggled_ = true;
    RefreshStateImages();
}

void CToggleButton::SetOffSilently() {
    SetPressedBit(false);
    MarkLayout();
    toggled_ = false;
    RefreshStateImages();
}

void CToggleButton::RefreshStateImages() {
    std::shared_ptr<IGfxImage2D> chosen;
    // The on state wins over the pointer. A button that is off shows the down image only while
    // pressed with the pointer over it; pressed with the pointer moved away, it shows the up
    // image.
    if ((IsPressed() && IsPointerOver()) || toggled_)
        chosen = GetDownImage();
    else if (IsPointerOver())
        chosen = GetOverImage();
    else
        chosen = GetUpImage();
    ShowStateImage(chosen, false);
}

void CToggleButton::ToggleByUser() {
    if (const std::shared_ptr<CRadioGroup> group = radioGroup_.lock()) {
        // In a group, pressing the button that is already on does nothing, so the user cannot
        // switch it off that way. Once the group is gone, lock() gives null and the button toggles
        // freely.
        if (!toggled_)
            group->SelectToggle(std::static_pointer_cast<CToggleButton>(LockSelf()));
        return;
    }
    Toggle();
}

void CToggleButton::MouseButtonDown(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseButtonDown(key);
    if (key != 1)
        return;
    if (IsPointerOver()) {
        SetPressedBit(true);
        MarkLayout();
        RefreshStateImages();
    }
    ToggleByUser();
}

void CToggleButton::SimpleTouchEnd(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetPressedBit(false);
    MarkLayout();
    SetPointerOver(false);
    RefreshStateImages();
    // The press is undone before the click, and the toggle comes last: during MouseClick,
    // IsToggled still gives the old state.
    MouseClick(0, info.position);
    ToggleByUser();
}

void CToggleButton::OnNotification(const std::shared_ptr<CClassField>& field) {
    CButton::OnNotification(field);
    if (!field || field->GetName() != "Toggled" || !IsEditorHierarchyMode())
        return;
    // The edited value is already in toggled_, so ToggleOn or ToggleOff would return at once. Only
    // the look is brought into line here, without events.
    SetPressedBit(toggled_);
    SetPointerOver(toggled_);
    MarkLayout();
    RefreshStateImages();
}

} // namespace Velto
