/*
 * Draws an item's picture and gives hints a place to point at. The simple appearance holds one
 * image object, made in OnCreated, given its real size in OnLoaded and kept in step by
 * OnNotification; image_ stays null when none could be made, so the other methods test it.
 * Highlighting hides that image through highlighterRunning_, which UpdateGfxVisibility combines
 * with the widget's own visibility. The preset is plain data with registered fields.
 */
#include "game/items2/item_v2_appearance.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Appearance, CWidget, "CItemV2Appearance", 0);
VELTO_RTTI_CLASS(CItemV2SimpleAppearance, CItemV2Appearance, "CItemV2SimpleAppearance", 0);
VELTO_RTTI_CLASS(CItemAppearancePreset, CHierarchyObject, "CItemAppearancePreset", 0);

namespace {

// The image's first size, until the widget's own is known.
constexpr float kUnloadedImageSize = 100.0f;
// The image drawing mode the simple appearance asks for.
constexpr std::int32_t kImageDrawMode = 1;

// The notification carries only the changed field, so the two that alter the size are recognised
// by name.
bool IsWidthOrHeight(const CClassField& field) { return field.GetName() == "Width" || field.GetName() == "Height"; }

} // namespace

bool CItemV2Appearance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Appearance;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateVec2Field("", "Hint Offset", VELTO_FIELD_OFFSET(C, hintOffset))) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CHierarchyObject2D>(
                             "", "Hint Target", VELTO_FIELD_OFFSET(C, hintTarget))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

void CItemV2Appearance::EnsureHintTarget() {
    // A target that still resolves is kept, whether set in the data or made by an earlier call, so
    // repeated calls make one object.
    if (hintTarget.Lock())
        return;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObject2D> target = DynamicCast<CHierarchyObject2D>(
        hierarchy->NewObjectOfClass(kHintTargetName, CHierarchyObject2D::StaticClassInfo(), GetSelf()));
    if (!target)
        return;
    target->SetPivotInCenter(true);
    target->SetWidth(2.0f);
    target->SetHeight(2.0f);
    // The offset is read only when the target is made; a later change to hintOffset does not move
    // it here.
    target->SetPosition(hintOffset);
    hintTarget = target;
}

bool CItemV2SimpleAppearance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateStringField(
                               "", "Texture Name", VELTO_FIELD_OFFSET(CItemV2SimpleAppearance, textureName))),
                           kFieldFlagReported) != nullptr;
}

CItemV2SimpleAppearance::CItemV2SimpleAppearance() = default;

CItemV2SimpleAppearance::~CItemV2SimpleAppearance() = default;

void CItemV2SimpleAppearance::SetTextureName(const std::string& name) {
    // Stored even without an image, so OnCreated can apply a name set before it ran.
    textureName = name;
    if (image_)
        image_->SetImage(name);
}

void CItemV2SimpleAppearance::OnCreated(bool createdWhileLoading) {
    CItemV2Appearance::OnCreated(createdWhileLoading);
    // Taken out before image_ is overwritten, because afterwards nothing here could name the old
    // image to remove it.
    if (image_)
        RemoveGfxObject(image_);
    image_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image_)
        return;
    // Setting the name loads the picture at once.
    image_->SetImage(textureName);
    image_->SetBlendMode(kImageDrawMode);
    image_->SetMatrix(Matrix4::Identity());
    image_->SetColor(GetColor());
    image_->SetSize(kUnloadedImageSize, kUnloadedImageSize);
    image_->SetVisible(IsVisible() && !highlighterRunning_);
}

void CItemV2SimpleAppearance::OnLoaded() {
    CItemV2Appearance::OnLoaded();
    if (!image_)
        return;
    // Loading may have written textureName directly, past SetTextureName, so the image is given
    // the name again; the widget's width and height then replace the first 100 by 100.
    image_->SetImage(textureName);
    image_->SetSize(GetWidth(), GetHeight());
}

void CItemV2SimpleAppearance::OnNotification(const std::shared_ptr<CClassField>& field) {
    CItemV2Appearance::OnNotification(field);
    if (image_ && field && IsWidthOrHeight(*field))
        image_->SetSize(GetWidth(), GetHeight());
}

void CItemV2SimpleAppearance::UpdateGfxVisibility() {
    CItemV2Appearance::UpdateGfxVisibility();
    if (image_)
        image_->SetVisible(IsVisible() && !highlighterRunning_);
}

void CItemV2SimpleAppearance::SetHighlight(bool pulse) {
    CItemV2Appearance::SetHighlight(pulse);
    // The flag must change before UpdateGfxVisibility, which reads it; in the other order the
    // image would stay visible through the highlight.
    highlighterRunning_ = true;
    UpdateGfxVisibility();
}

void CItemV2SimpleAppearance::HighlighterEnded() {
    CItemV2Appearance::HighlighterEnded();
    // Cleared first for the same reason, and the image returns only if the widget is visible.
    highlighterRunning_ = false;
    UpdateGfxVisibility();
}

bool CItemAppearancePreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemAppearancePreset;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // Each field is added before ok is updated, so one failure is remembered without skipping
        // the fields after it.
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    ApplyFieldFlags(add(CreateIntField("", "AppearanceState", VELTO_FIELD_OFFSET(C, appearanceState))), kFieldFlag40);
    SetFieldSecondText(add(CreateStringField("", "TextureName", VELTO_FIELD_OFFSET(C, textureName))), kImageFileFilter);
    SetFieldSecondText(add(CreateStringField("", "Hitmap Name", VELTO_FIELD_OFFSET(C, hitmapName))), kImageFileFilter);
    add(CreateVec2Field("", "Hint Offset", VELTO_FIELD_OFFSET(C, hintOffset)));
    add(CreateReferenceField<CItemV2Appearance>("", "Appearance", VELTO_FIELD_OFFSET(C, appearance)));
    return ok;
}

} // namespace Velto
