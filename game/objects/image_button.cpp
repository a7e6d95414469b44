#include "game/objects/image_button.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CImageButton, CWidget, "CImageButton", 0);

bool CImageButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = classInfo->AddField(CreateFlagField("", "Plays mechanics sounds",
                                                  VELTO_FIELD_OFFSET(CImageButton, objectFlags_),
                                                  kPlaysMechanicsSounds)) != nullptr;
    ok = AddActionGroupField(classInfo, "Events", "OnEnter") != nullptr && ok;
    return AddActionGroupField(classInfo, "Events", "OnLeave") != nullptr && ok;
}

CImageButton::CImageButton() { objectFlags_ &= ~kPlaysMechanicsSounds; }

CImageButton::~CImageButton() = default;

void CImageButton::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CHierarchyObject::AddChild(child);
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
    for (std::size_t index = 0; index < GetChildCount(); ++index)
        if (const std::shared_ptr<CHierarchyObject> child = GetChild(index); child && child->GetName() == name)
            return DynamicCast<CWidget>(child);
    return nullptr;
}

void CImageButton::SetState(const std::string& name) {
    const std::shared_ptr<CWidget> out = FindLook("Out");
    std::shared_ptr<CWidget> over = FindLook("Over");
    if (!over)
        over = out;
    std::shared_ptr<CWidget> press = FindLook("Press");
    if (!press)
        press = over;
    for (const std::shared_ptr<CWidget>& look : {out, over, press})
        if (look)
            look->Hide();
    state_ = name;
    const std::shared_ptr<CWidget> shown = name == "Out" ? out : name == "Over" ? over : name == "Press" ? press : nullptr;
    if (shown)
        shown->ShowNow();
}

void CImageButton::ShowDragHover() {
    SetState("Press");
    if ((objectFlags_ & kPlaysMechanicsSounds) != 0)
        PlayNamedSound("Button_Over");
    RunEventActions("OnEnter");
    pointerInside = true;
}

void CImageButton::EndHover() {
    if (!pointerInside)
        return;
    if (!pressed)
        SetState("Out");
    RunEventActions("OnLeave");
    pointerInside = false;
}

} // namespace Velto
