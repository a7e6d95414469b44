/*
 * Keeps a wide image in step with a widget's texture name, size and blend mode. The image is made
 * on creation or after loading, or later when a usable texture name is first set. From then on
 * OnNotification passes single changes to it, and drops it when the name becomes empty or is
 * refused. Each name passes GetSafeTextureName before it reaches the graphics layer.
 */
#include "widgets/wide_panel.h"

#include "core/platform_helpers.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CWidePanel, CWidget, "CWidePanel", 0);

namespace {
constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
// The editor's second file-name mark of the wide texture.
constexpr std::uint32_t kFieldFlagWideFileName = 0x20000;
// Filled by RegisterMembers and used by SetTexture to announce a change; while it is empty, a new
// name is stored without a notification.
CFieldHandle wideTextureField;
} // namespace

bool CWidePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWidePanel;
    wideTextureField.Assign(SetFieldThirdText(
        SetFieldSecondText(
            ApplyFieldFlags(
                SetFieldDescription(
                    classInfo->AddField(CreateStringField("", "Texture Name", VELTO_FIELD_OFFSET(C, textureName_))),
                    "Name of the image file to be used as a texture for this object."),
                kFieldFlagFileName | kFieldFlagWideFileName),
            kImageFilter),
        "Graphics"));
    SetFieldThirdText(
        ApplyFieldFlags(
            SetFieldDescription(
                classInfo->AddField(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_))),
                "The texture will blend with the background using the selected method."),
            kFieldFlag40),
        "Graphics");
    return true;
}

void CWidePanel::SetTexture(const std::string& name) {
    // Setting the same name again does nothing, so the image is not loaded a second time.
    if (name == textureName_)
        return;
    textureName_ = name;
    if (const std::shared_ptr<CClassField> field = wideTextureField.Get())
        PostNotification(field);
}

void CWidePanel::FitSizeToTexture() {
    if (!image_)
        return;
    const std::shared_ptr<IGfxWideImage2D> image = image_;
    // The width is read before the height is set, because a height change may lead back into
    // OnNotification and resize the image. The local reference keeps the image alive meanwhile.
    const float width = image->GetImageWidth();
    SetHeight(image->GetImageHeight());
    SetWidth(width);
}

void CWidePanel::ApplyDefaultProperties() { ApplyNoInputDefault(*this, "CWidePanel"); }

// A refused name is treated like an empty one, but textureName_ keeps it as it was set.
std::string CWidePanel::GetSafeTextureName() const {
    // Names come from projects and saved games: nothing outside the game's own files.
    if (textureName_.empty() || !IsSafeRelativePath(textureName_))
        return std::string();
    return textureName_;
}

void CWidePanel::CreateAndSetUp(const std::string& name) {
    if (!image_) {
        // If the graphics layer gives no wide image, image_ stays null and the panel goes on
        // without a picture.
        image_ = std::dynamic_pointer_cast<IGfxWideImage2D>(CreateWideImage2D());
        if (!image_)
            return;
    }
    // Changes made while there was no image never reached one, so blend mode, size and visibility
    // are all taken from the widget's present state.
    image_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    image_->SetMatrix(Matrix4::Identity());
    image_->SetSize(GetWidth(), GetHeight());
    image_->SetImage(name);
    image_->SetVisible(IsVisible());
}

void CWidePanel::LoadImage() {
    const std::string name = GetSafeTextureName();
    if (!name.empty())
        CreateAndSetUp(name);
}

void CWidePanel::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // A widget being loaded gets its image in OnLoaded instead, so it is not made twice.
    if (!createdWhileLoading)
        LoadImage();
}

void CWidePanel::OnLoaded() {
    CWidget::OnLoaded();
    LoadImage();
}

void CWidePanel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Texture Name") {
        const std::string safe = GetSafeTextureName();
        // Three cases: no usable name removes the image, an existing image just gets the new
        // picture, and otherwise an image is made and set up.
        if (safe.empty()) {
            if (image_) {
                // The graphics object is removed first, while image_ still refers to it; resetting
                // the pointer alone would only give up this widget's reference.
                RemoveGfxObject(image_);
                image_.reset();
            }
        } else if (image_) {
            image_->SetImage(safe);
        } else {
            CreateAndSetUp(safe);
        }
    }
    // Tested after the texture branch, which may have dropped the image or failed to make one.
    // Size and blend changes are then picked up by CreateAndSetUp later.
    if (!image_)
        return;
    if (name == "Width" || name == "Height")
        image_->SetSize(GetWidth(), GetHeight());
    else if (name == "Alpha Blend Mode")
        image_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
}

} // namespace Velto
