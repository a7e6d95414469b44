/*
 * Keeps a text object of the graphics layer in step with the reflected caption, font and colour.
 * SetHierarchy creates the text object, OnCreated or OnLoaded fills it, Update copies its size
 * back and Destroy lets it go. The pointer can be empty, so the methods that use it test it first
 * or rely on a caller that did.
 */
#include "scene/text_overlay.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CTextOverlay, CHierarchyObject2D, "CTextOverlay", 0);

// OnNotification compares against the field names given here, so a renamed field must be renamed
// there too.
bool CTextOverlay::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTextOverlay;
    SetFieldDescription(classInfo->AddField(CreateFloatField("", "Space Width", VELTO_FIELD_OFFSET(C, spaceWidth_))),
                        "Specifies the spacing between characters.");
    ApplyFieldFlags(
        SetFieldDescription(classInfo->AddField(CreateStringField("", "Font Name", VELTO_FIELD_OFFSET(C, fontName_))),
                            "Specifies font name to use for rendering, as defined in the font script."),
        kFieldFlagStringEditor13);
    ApplyFieldFlags(
        SetFieldDescription(classInfo->AddField(CreateStringField("", "Caption", VELTO_FIELD_OFFSET(C, caption_))),
                            "Select a key from the dictionary to allow this object to display localized text."),
        kFieldFlagStringEditor14);
    return true;
}

std::string CTextOverlay::LocalizedCaption() const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    // Only a missing core or locale service shows the raw key. Otherwise the result is whatever
    // the service wrote, or empty if it wrote nothing.
    if (!locale)
        return caption_;
    std::string text;
    locale->GetText(caption_.c_str(), text);
    return text;
}

// The caller has checked textObject_. The height is the font's, not measured from the caption.
void CTextOverlay::TakeSizeFromText() {
    SetWidth(textObject_->GetWidth());
    SetHeight(textObject_->GetFontHeight());
}

void CTextOverlay::RefreshText() {
    if (!textObject_)
        return;
    textObject_->SetText(LocalizedCaption());
    textObject_->SetFont(fontName_);
    // Text and font must be set before this, because the size is read back from them.
    TakeSizeFromText();
    textObject_->SetColor(GetColorAbsolute());
    textObject_->SetVisible(IsVisible());
}

void CTextOverlay::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject2D::SetHierarchy(hierarchy);
    // The previous text object is removed before its pointer is overwritten; afterwards it could
    // no longer be reached from here. The new one has no caption or font from this object until
    // RefreshText runs.
    if (textObject_)
        RemoveGfxObject(textObject_);
    textObject_ = std::dynamic_pointer_cast<IGfxText2D>(CreateText2D());
}

void CTextOverlay::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // During loading the refresh is left to OnLoaded.
    if (!createdWhileLoading)
        RefreshText();
}

void CTextOverlay::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    RefreshText();
}

void CTextOverlay::Update(float seconds) {
    CHierarchyObject2D::Update(seconds);
    // Also picks up the new size after OnNotification or RefreshTexts, which change text or font
    // without taking the size themselves.
    if (textObject_)
        TakeSizeFromText();
}

void CTextOverlay::Destroy() {
    CHierarchyObject2D::Destroy();
    textObject_.reset();
}

void CTextOverlay::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject2D::OnNotification(field);
    if (!field || !textObject_)
        return;
    const std::string& name = field->GetName();
    // Pushes just the changed property; fields with other names need nothing here.
    if (name == "Font Name")
        textObject_->SetFont(fontName_);
    else if (name == "Caption")
        textObject_->SetText(LocalizedCaption());
    else if (name == "Color")
        textObject_->SetColor(GetColorAbsolute());
}

void CTextOverlay::RefreshTexts() {
    if (textObject_)
        textObject_->SetText(LocalizedCaption());
}

void CTextOverlay::ResizeByHandle(const vec2&, std::int32_t) {}

} // namespace Velto
