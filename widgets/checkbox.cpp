/*
 * Keeps three flags, checked, hovered and pressed, and shows the images that match them. The hover
 * and press handlers set their flag and then call UpdateImages, which works out the visibility of
 * every image afresh. Left clicks and finished press gestures go through ClickToggle to Check or
 * Uncheck, which also run the event actions and fire the triggers. LoadImages must come before
 * UpdateImages, since only images that exist can be shown, and both OnCreated and OnLoaded keep
 * that order.
 */
#include "widgets/checkbox.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "widgets/radio_group.h"

#include <cstddef>

namespace Velto {

VELTO_RTTI_CLASS(CCheckbox, CWidget, "CCheckbox", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
// Indexed by the Image enum, so the order here must follow it. OnNotification compares against the
// same names to notice a changed texture.
constexpr const char* kTextureFields[CCheckbox::kImageCount] = {
    "Bkg Disabled Texture", "Bkg Enabled Texture", "Over Or Press Texture", "Mark Disabled Texture",
    "Mark Enabled Texture"};

// Gesture records of a touch carry source 8.
constexpr std::int32_t kTouchGestureSource = 8;

// Both parts must match: a press from another source is ignored by the touch handlers.
bool IsPressGesture(const SGestureEventInfo& info) {
    return info.source == kTouchGestureSource && info.kind == kGesturePress;
}

} // namespace

bool CCheckbox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCheckbox;
    ApplyFieldFlags(
        SetFieldDescription(classInfo->AddField(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_))),
                            "The texture will blend with the background using the selected method."),
        kFieldFlag40);
    classInfo->AddField(CreateBoolField("", "Checked", VELTO_FIELD_OFFSET(C, checked_)));
    for (const Image image : {kBkgDisabled, kBkgEnabled, kOverOrPress, kMarkDisabled, kMarkEnabled}) {
        // The names are neighbours in one array, so each field's offset is the array's start plus
        // whole strings: kMarkDisabled is 3 and lies three string sizes in.
        const std::uint16_t offset = static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, textures_) +
                                                                image * sizeof(std::string));
        SetFieldSecondText(
            ApplyFieldFlags(classInfo->AddField(CreateStringField("", kTextureFields[image], offset)), kFieldFlagFileName),
            kImageFilter);
    }
    // Stored as one bit of objectFlags_, the bit PlaysMechanicsSounds tests, and not as a bool of
    // its own.
    SetFieldThirdText(classInfo->AddField(CreateFlagField("", "Plays mechanics sounds",
                                                          VELTO_FIELD_OFFSET(C, objectFlags_), kPlaysMechanicsSounds)),
                      "Logic");
    // These names must equal the ones Check and Uncheck pass to RunEventActions.
    for (const char* group : {"OnCheck", "OnUncheck"}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    classInfo->AddTrigger(CreateVoidTriggerDef("OnCheck"));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnUncheck"));
    classInfo->AddTrigger(CreateBoolTriggerDef("OnCheckboxToggled"));
    return true;
}

// A new box starts silent; the sounds play only once the property's bit is set.
CCheckbox::CCheckbox() { objectFlags_ &= ~kPlaysMechanicsSounds; }
CCheckbox::~CCheckbox() = default;

// The reference is weak, so the box does not keep its group alive. When the group is gone,
// ClickToggle can uncheck the box again.
void CCheckbox::SetRadioGroup(const std::shared_ptr<CHierarchyObject>& group) {
    radioGroup_ = DynamicCast<CRadioGroup>(group);
}

// The radio group is not told either, so its other boxes keep their state.
void CCheckbox::SetChecked(bool checked) {
    checked_ = checked;
    UpdateImages();
}

// Asking a checked box of a living radio group to uncheck changes nothing, because ClickToggle
// refuses it.
void CCheckbox::SetCheckedWithEvents(bool checked) {
    if (checked != checked_)
        ClickToggle();
}

void CCheckbox::Check() {
    if (checked_)
        return;
    // Actions or triggers may release the last outside reference to this box; this one keeps it
    // valid until the function returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The group acts while this box still reads as unchecked; it receives the box itself as the
    // one to leave alone.
    if (const std::shared_ptr<CRadioGroup> group = radioGroup_.lock())
        group->UncheckOthers(std::static_pointer_cast<CCheckbox>(keepAlive));
    // State and images change before the events, so a handler that reads IsChecked sees the new
    // value and a nested Check returns at once.
    checked_ = true;
    UpdateImages();
    RunEventActions("OnCheck");
    FireTrigger("OnCheck");
    FireTriggerWithArg("OnCheckboxToggled", true);
}

// Does not look at the radio group: the rule that a checked radio box stays checked lives in
// ClickToggle, so a direct call does clear such a box.
void CCheckbox::Uncheck() {
    if (!checked_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    checked_ = false;
    UpdateImages();
    RunEventActions("OnUncheck");
    FireTrigger("OnUncheck");
    FireTriggerWithArg("OnCheckboxToggled", false);
}

void CCheckbox::ClickToggle() {
    if (!checked_)
        Check();
    else if (!radioGroup_.lock())
        Uncheck();
}

void CCheckbox::UpdateImages() {
    const bool visible = IsVisible();
    const bool enabled = IsEnabled();
    // In the order of the Image enum. A visible, enabled, checked box under the pointer shows
    // entries 1, 2 and 4; disabled, it shows 0 and 3.
    const bool shown[kImageCount] = {
        visible && !enabled,
        visible && enabled,
        visible && enabled && (over_ || pressed_),
        visible && !enabled && checked_,
        visible && enabled && checked_,
    };
    for (std::size_t index = 0; index < kImageCount; ++index) {
        // A slot is empty when its texture name is empty or its image could not be created.
        if (images_[index])
            images_[index]->SetVisible(shown[index]);
    }
}

// An empty name removes the image, an existing image only gets the new texture, and an empty slot
// gets a new image with the box's current blend mode, colour, size and layer.
void CCheckbox::ApplyImage(std::shared_ptr<IGfxImage2D>& slot, const std::string& textureName) {
    if (textureName.empty()) {
        if (slot) {
            RemoveGfxObject(slot);
            slot.reset();
        }
        return;
    }
    if (slot) {
        slot->SetImage(textureName);
        return;
    }
    const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
    slot = std::dynamic_pointer_cast<IGfxImage2D>(made);
    if (!slot) {
        // An object of another type was created; it is removed again so that it does not stay
        // behind with no slot pointing to it.
        if (made)
            RemoveGfxObject(made);
        return;
    }
    slot->SetImage(textureName);
    slot->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    slot->SetColor(GetColorAbsolute());
    slot->SetSize(GetWidth(), GetHeight());
    slot->SetOrder(static_cast<std::uint32_t>(GetLayer()));
}

void CCheckbox::LoadImages() {
    // Created in drawing order: the marks lie above the highlight and the backgrounds.
    for (std::size_t index = 0; index < kImageCount; ++index)
        ApplyImage(images_[index], textures_[index]);
}

// Input.
void CCheckbox::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    // Members are still used after the base handler, so the box must outlive whatever that call
    // sets off.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseEnter(previous, position);
    over_ = true;
    UpdateImages();
    if (PlaysMechanicsSounds())
        PlayNamedSound("Checkbox_Over");
}

void CCheckbox::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseLeave(next);
    over_ = false;
    UpdateImages();
}

void CCheckbox::MouseButtonDown(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseButtonDown(key);
    pressed_ = true;
    UpdateImages();
}

void CCheckbox::MouseButtonUp(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseButtonUp(key);
    pressed_ = false;
    UpdateImages();
}

void CCheckbox::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseClick(button, position);
    // Only button 0 toggles. The sound below plays for each such click, even when a checked radio
    // box stays as it is.
    if (button != 0)
        return;
    ClickToggle();
    if (PlaysMechanicsSounds())
        PlayNamedSound("Checkbox_Click");
}

void CCheckbox::SimpleTouchStart(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    pressed_ = true;
    UpdateImages();
}

void CCheckbox::SimpleTouchEnd(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Cleared before the toggle, so the images are already drawn without the press when the event
    // actions run. The UpdateImages at the end is still needed for a checked radio box, where
    // ClickToggle does nothing.
    pressed_ = false;
    ClickToggle();
    UpdateImages();
}

void CCheckbox::SimpleTouchCancel(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    // Takes back the highlight without toggling.
    pressed_ = false;
    UpdateImages();
}

void CCheckbox::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGesturePress); }

// Life cycle.
void CCheckbox::Destroy() {
    for (std::shared_ptr<IGfxImage2D>& image : images_) {
        if (image) {
            // Emptying the slots as well lets a later UpdateImages skip them.
            RemoveGfxObject(image);
            image.reset();
        }
    }
    CWidget::Destroy();
}

void CCheckbox::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During loading the images are left to OnLoaded.
    if (createdWhileLoading)
        return;
    LoadImages();
    UpdateImages();
}

void CCheckbox::OnLoaded() {
    CWidget::OnLoaded();
    LoadImages();
    UpdateImages();
}

void CCheckbox::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    UpdateImages();
}

void CCheckbox::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Enabled" || name == "Visible") {
        // A box that is disabled or hidden forgets hover and press, so it does not come back
        // highlighted when it is enabled or shown again.
        if (!IsEnabled() || !IsVisible()) {
            over_ = false;
            pressed_ = false;
        }
        UpdateImages();
    } else if (name == "Checked") {
        // A write to the property has already changed checked_; only the images follow, with no
        // events and no call to the radio group.
        UpdateImages();
    } else if (name == "Width" || name == "Height") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_) {
            if (image)
                image->SetSize(GetWidth(), GetHeight());
        }
    } else if (name == "Alpha Blend Mode") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_) {
            if (image)
                image->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
        }
    } else {
        const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
        // Changed texture names are followed at once only in editor mode; otherwise the images
        // keep their textures until LoadImages runs again.
        if (!hierarchy || !hierarchy->IsEditorMode())
            return;
        for (const char* texture : kTextureFields) {
            if (name == texture) {
                LoadImages();
                UpdateImages();
                return;
            }
        }
    }
}

} // namespace Velto
