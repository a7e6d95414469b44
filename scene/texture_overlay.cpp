/*
 * Mirrors the reflected fields of a scene object into a 2D image object that does the drawing. The
 * image is made when the object joins a hierarchy, and its whole state is pushed after creation or
 * loading; from then on a field notification pushes the one value that changed. Without an image
 * both routes do nothing. Texture names pass the same path test on both routes, so a refused name
 * arrives as an empty string.
 */
#include "scene/texture_overlay.h"

#include "core/platform_helpers.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CTextureOverlay, CHierarchyObject2D, "CTextureOverlay", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";

// One phase for every texture overlay of the program; main thread only.
float fadeTestPhase = 0.0f;

// Names come from projects and saved games: nothing outside the game's own files.
std::string SafeTextureName(const std::string& name) { return IsSafeRelativePath(name) ? name : std::string(); }

// These must match the names that RegisterMembers builds from "Coords" and a suffix. If one side
// is renamed alone, an edit of that edge no longer reaches the image until the next RefreshImage.
bool IsCoordinateField(const std::string& name) {
    return name == "Coords (Top)" || name == "Coords (Bottom)" || name == "Coords (Left)" || name == "Coords (Right)";
}

} // namespace

bool CTextureOverlay::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTextureOverlay;
    SetFieldSecondText(
        ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateStringField(
                                                "", "Texture Name", VELTO_FIELD_OFFSET(C, textureName_))),
                                            "Name of the image file to be used as a texture for this object."),
                        kFieldFlagFileName),
        kImageFilter);
    ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateUIntField("", "Alpha Blend Mode",
                                                                            VELTO_FIELD_OFFSET(C, alphaBlendMode_))),
                                        "The texture will blend with the background using the selected method."),
                    kFieldFlag40);
    SetFieldSecondText(
        ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateStringField(
                                                "", "Color texture", VELTO_FIELD_OFFSET(C, colorTexture_))),
                                            "Name of the image file to be used as a color texture for this object."),
                        kFieldFlagFileName),
        kImageFilter);
    struct Coordinate {
        const char* suffix;
        std::uint16_t offset;
    };
    const Coordinate coordinates[] = {
        {" (Top)", VELTO_FIELD_OFFSET(C, coords_.top)},
        {" (Bottom)", VELTO_FIELD_OFFSET(C, coords_.bottom)},
        {" (Left)", VELTO_FIELD_OFFSET(C, coords_.left)},
        {" (Right)", VELTO_FIELD_OFFSET(C, coords_.right)},
    };
    // The suffix completes the field name: "Coords" and " (Top)" give "Coords (Top)", the text
    // that OnNotification compares.
    for (const Coordinate& each : coordinates) {
        SetFieldStep(SetFieldPrecision(SetFieldDescription(classInfo->AddField(CreateFloatField(
                                                               "", std::string("Coords") + each.suffix, each.offset)),
                                                           "Texture coordinates"),
                                       4),
                     0.05f);
    }
    classInfo->AddFunction(MakeFunctionDef("FadeTest", &C::FadeTest));
    return true;
}

float CTextureOverlay::GetFadeTestPhase() { return fadeTestPhase; }
void CTextureOverlay::SetFadeTestPhase(float phase) { fadeTestPhase = phase; }

void CTextureOverlay::RefreshImage() {
    if (!image_)
        return;
    image_->SetSize(GetWidth(), GetHeight());
    image_->SetImage(SafeTextureName(textureName_));
    image_->SetVisible(IsVisible());
    image_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    image_->SetTextureRect(coords_);
    image_->SetColor(GetColorAbsolute());
}

void CTextureOverlay::FadeTest() {
    fadeTestPhase += 0.05f;
    // The absolute value folds the negative half of the sine, so the result stays within 0 to 1
    // and peaks once per pi of phase, about every 63 calls. From phase 0 the first call gives
    // sin(0.05), about 0.05.
    const float a = std::fabs(std::sin(fadeTestPhase));
    // Written through the property and not to the image, so the stored colour and the shown one
    // stay in step: the "Color" branch of OnNotification passes it on.
    if (const std::shared_ptr<IProperty> property = FindProperty("Color", ""))
        property->SetColor(color{a, a, a, a});
}

void CTextureOverlay::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject2D::SetHierarchy(hierarchy);
    // The image of an earlier hierarchy is given up before the member is overwritten, because
    // afterwards nothing here refers to it.
    if (image_)
        RemoveGfxObject(image_);
    // The cast gives null when no IGfxImage2D comes back, and later pushes then return early. A
    // new image holds none of this object's values until RefreshImage runs.
    image_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
}

void CTextureOverlay::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // During a load the push is left to OnLoaded, so it happens once.
    if (!createdWhileLoading)
        RefreshImage();
}

void CTextureOverlay::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    RefreshImage();
}

void CTextureOverlay::Destroy() {
    CHierarchyObject2D::Destroy();
    // With the image gone, a late notification or refresh finds null and returns.
    image_.reset();
}

void CTextureOverlay::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject2D::OnNotification(field);
    if (!field || !image_)
        return;
    const std::string& name = field->GetName();
    // "Width", "Height" and "Color" are not registered by this class; they are inherited fields,
    // matched here by name.
    if (name == "Width" || name == "Height")
        image_->SetSize(GetWidth(), GetHeight());
    else if (name == "Texture Name")
        image_->SetImage(SafeTextureName(textureName_));
    else if (name == "Alpha Blend Mode")
        image_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    else if (name == "Color")
        image_->SetColor(GetColorAbsolute());
    else if (IsCoordinateField(name))
        image_->SetTextureRect(coords_);
}

} // namespace Velto
