/*
 * Gives the two scene classes their reflected fields, their default zoom options and, for the wide
 * one, a background image that follows the scene's life cycle. The wide scene keeps an authored
 * set of zoom options and a fitted copy derived from it; the hierarchy's editor mode decides which
 * one callers get. Field changes arrive in OnNotification, which refits the copy or refreshes the
 * image. UpdateBackground is the one place that picks the texture, and it creates or drops the
 * image as needed. The fixed-size scene has a single options record, reached partly through a
 * pointer to itself.
 */
#include "scene/wide_scene_2d.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_owner.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CWideScene2D, CBaseScene2D, "CWideScene2D", 0);
VELTO_RTTI_CLASS(CNonWideScene2D, CBaseScene2D, "CNonWideScene2D", 0);

namespace {

constexpr std::uint32_t kFlagImageFilter = 0x20000;
// 4:3, the narrowest shape FitRuntimeZoomOptions gives the visible rectangle.
constexpr float kWideMinimumAspect = 1.3333334f;
const char* const kZoomingOptions = "Zooming options";
const char* const kWideImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image "
                                 "formats (*.dds *.jpg *.jpeg *.png)";

// The "Zooming options" fields of both scene classes, over the record at the offset.
template <class Scene>
bool AddZoomingOptionFields(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t record) {
    CClassTypeInfo::BeginGroup(kZoomingOptions);
    // A field's offset is the record's offset in the scene plus the member's offset in the record,
    // so both scene classes can share this code. The sum must fit in 16 bits.
    const auto at = [record](std::size_t member) { return static_cast<std::uint16_t>(record + member); };
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateIntField(kZoomingOptions, "Max zoom",
                                                                 at(offsetof(SceneZoomOptions, maxZoom)))),
                              kFieldFlag40) != nullptr;
    // The AddField call stands left of "&& ok", so this field is still added after an earlier one
    // failed; the failure only shows in the result.
    ok = classInfo->AddField(CreateFloatField(kZoomingOptions, "Max zoom factor",
                                              at(offsetof(SceneZoomOptions, maxZoomFactor)))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField(kZoomingOptions, "Allow user dragging",
                                             at(offsetof(SceneZoomOptions, allowUserDragging)))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField(kZoomingOptions, "Allow user zooming",
                                             at(offsetof(SceneZoomOptions, allowUserZooming)))) != nullptr &&
         ok;
    // The empty name ends the group, so fields registered afterwards don't fall under the zooming
    // options.
    CClassTypeInfo::BeginGroup("");
    return ok;
}

} // namespace

// The wide scene.

CWideScene2D::CWideScene2D() {
    // In a constructor this call can't reach an override in a derived class. SetHierarchy sets the
    // rectangle again on the first attach.
    const vec2 size = GetSceneSize();
    authoredZoomOptions_.visible = {0.0f, 0.0f, size.x, size.y};
    fittedZoomOptions_ = authoredZoomOptions_;
}

CWideScene2D::~CWideScene2D() = default;

bool CWideScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWideScene2D;
    // Only the authored record is registered. The fitted one is derived from it and is rebuilt by
    // FitRuntimeZoomOptions.
    bool ok = AddZoomingOptionFields<C>(classInfo, VELTO_FIELD_OFFSET(C, authoredZoomOptions_));
    const auto addFile = [&](const char* name, std::uint16_t offset, const char* description) {
        std::shared_ptr<CClassField> field = classInfo->AddField(CreateStringField("", name, offset));
        field = ApplyFieldFlags(field, kFieldFlagFileName | kFlagImageFilter);
        field = SetFieldDescription(field, description);
        ok = SetFieldSecondText(field, kWideImageFilter) != nullptr && ok;
    };
    addFile("Background Texture", VELTO_FIELD_OFFSET(C, backgroundTexture_),
            "A filename of the texture to use as the scene's background.");
    addFile("Alternative Background", VELTO_FIELD_OFFSET(C, alternativeBackgroundTexture_),
            "A filename of the texture to use as the scene's alternative background.");
    ok = classInfo->AddField(CreateIntField("", "Current Background", VELTO_FIELD_OFFSET(C, currentBackground_))) !=
             nullptr &&
         ok;
    return ok;
}

SceneZoomOptions CWideScene2D::GetDefaultZoomOptions() const {
    return useAuthoredOptions_ ? authoredZoomOptions_ : fittedZoomOptions_;
}

void CWideScene2D::ResetVisibleRect() {
    const vec2 size = GetSceneSize();
    authoredZoomOptions_.visible = {0.0f, 0.0f, size.x, size.y};
}

void CWideScene2D::FitRuntimeZoomOptions() {
    // Starts from the authored options each time, so repeated fits don't build on one another.
    fittedZoomOptions_ = authoredZoomOptions_;
    const vec2 game = GetGameResolution();
    const vec2 scene = GetSceneSize();
    // The narrower of game and scene wins, but never below 4:3. A 1920 x 1080 game (1.78) with a
    // 2:1 scene gives 1.78; a 1280 x 1024 game (1.25) is raised to 1.3333334.
    const float aspect = std::max(std::min(game.x / game.y, scene.x / scene.y), kWideMinimumAspect);
    rect& visible = fittedZoomOptions_.visible;
    FitRectToAspect(visible, aspect, false);
    // Brings the edges to whole units; for edges from zero up, 170.4 becomes 170 and 170.5 becomes
    // 171.
    for (float* edge : {&visible.left, &visible.top, &visible.right, &visible.bottom})
        *edge = std::trunc(*edge + 0.5f);
}

void CWideScene2D::CreateBackgroundImage() {
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    backgroundImage_ = renderer->CreateWideImage2D();
    if (!backgroundImage_)
        return;
    // An image made while the hierarchy is already active has missed OnActivate, so it is
    // activated here; otherwise OnActivate does it later.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsActive())
        backgroundImage_->Activate();
    backgroundImage_->SetOwner(GetSelf());
    if (gfxScene_)
        gfxScene_->AddObject(backgroundImage_);
}

void CWideScene2D::UpdateBackground() {
    // Zero picks the main texture, anything else the alternative one.
    const std::string& name = currentBackground_ != 0 ? alternativeBackgroundTexture_ : backgroundTexture_;
    if (name.empty()) {
        // No texture name means no image: it leaves the graphics scene before the reference is
        // dropped.
        if (backgroundImage_ && gfxScene_)
            gfxScene_->RemoveObject(backgroundImage_);
        backgroundImage_.reset();
        return;
    }
    // An existing image is reused when the texture changes. If creation fails, for example without
    // a renderer, the next update tries again.
    if (!backgroundImage_)
        CreateBackgroundImage();
    if (!backgroundImage_)
        return;
    const vec2 size = GetSceneSize();
    // The wide image answers false whatever it loads.
    backgroundImage_->SetImage(name);
    // The image takes the scene's size, whatever the texture's own size.
    backgroundImage_->SetSize(size.x, size.y);
}

void CWideScene2D::SetCurrentBackground(std::int32_t index) {
    if (const std::shared_ptr<IProperty> property = FindProperty("Current Background", ""))
        property->SetInt(index);
}

// Swaps 0 and 1: (0 + 1) % 2 is 1, (1 + 1) % 2 is 0.
void CWideScene2D::ToggleBackground() { SetCurrentBackground((currentBackground_ + 1) % 2); }

void CWideScene2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    // Must be read before the base call, which is handed the new hierarchy.
    const bool firstAttach = GetOwningHierarchy() == nullptr;
    CBaseScene2D::SetHierarchy(hierarchy);
    // The scene size is the project's, known once there is an owner; the
    // authored rectangle is not a stored field, so nothing loaded is lost.
    if (firstAttach && hierarchy)
        ResetVisibleRect();
    // Editor mode works on the authored options; a running game, or a null hierarchy, gets the
    // fitted ones.
    useAuthoredOptions_ = hierarchy && hierarchy->IsEditorMode();
}

void CWideScene2D::OnCreated(bool createdWhileLoading) {
    CBaseScene2D::OnCreated(createdWhileLoading);
    // While loading, the same work is left to OnLoaded.
    if (createdWhileLoading)
        return;
    FitRuntimeZoomOptions();
    UpdateBackground();
}

void CWideScene2D::OnLoaded() {
    // Fitted first, so that default zoom options asked for from here on, in the base call or in
    // Unzoom, reflect the loaded fields.
    FitRuntimeZoomOptions();
    CBaseScene2D::OnLoaded();
    UpdateBackground();
    Unzoom(0.0f);
}

void CWideScene2D::OnActivate() {
    CBaseScene2D::OnActivate();
    if (backgroundImage_) {
        backgroundImage_->Activate();
        backgroundImage_->SetVisible(true);
    }
}

void CWideScene2D::OnDeactivate() {
    // The image is only hidden, not released, so OnActivate can show it again.
    if (backgroundImage_)
        backgroundImage_->SetVisible(false);
    CBaseScene2D::OnDeactivate();
}

void CWideScene2D::Destroy() {
    // Taken out before the base class tears down, while gfxScene_ can still be used.
    if (backgroundImage_ && gfxScene_)
        gfxScene_->RemoveObject(backgroundImage_);
    backgroundImage_.reset();
    CBaseScene2D::Destroy();
}

void CWideScene2D::Render() {
    if (IGfxRenderer* renderer = GetGfxRendererPointer())
        for (int step = 0; step < 4; ++step)
            renderer->NextId();
    CBaseScene2D::Render();
}

void CWideScene2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseScene2D::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Current Background") {
        // The field already holds the new value, so it is clamped in place before use: 5 becomes
        // 1, -3 becomes 0. Writing the member directly raises no further notification.
        currentBackground_ = std::clamp(currentBackground_, 0, 1);
        UpdateBackground();
    } else if (name == "Background Texture" || name == "Alternative Background") {
        UpdateBackground();
    } else if (name == "Max zoom") {
        // The fitted options are a copy, so a new maximum reaches them only through a refit.
        FitRuntimeZoomOptions();
    }
}

// The fixed-size scene.

CNonWideScene2D::CNonWideScene2D() = default;
CNonWideScene2D::~CNonWideScene2D() = default;

bool CNonWideScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CNonWideScene2D;
    const char* const group = "Visible rect";
    CClassTypeInfo::BeginGroup(group);
    // The offset of the pointer, not of the record: the two corner fields follow zoomOptionsRef_
    // and then add the corner's offset inside the options. Each corner is read as a vec2 starting
    // at left or right, which relies on top and bottom lying directly after them in rect.
    const std::uint16_t reference = VELTO_FIELD_OFFSET(C, zoomOptionsRef_);
    bool ok = classInfo->AddField(CreateIndirectVec2Field(
                  group, "Top left", reference,
                  static_cast<std::uint16_t>(offsetof(SceneZoomOptions, visible) + offsetof(rect, left)))) !=
              nullptr;
    ok = classInfo->AddField(CreateIndirectVec2Field(
             group, "Bottom right", reference,
             static_cast<std::uint16_t>(offsetof(SceneZoomOptions, visible) + offsetof(rect, right)))) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateBoolField(group, "Allow deformation", VELTO_FIELD_OFFSET(C, zoomOptions_.allowDeformation))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateVec2Field(group, "Start position align",
                                             VELTO_FIELD_OFFSET(C, zoomOptions_.startPositionAlign))) != nullptr &&
         ok;
    return AddZoomingOptionFields<C>(classInfo, VELTO_FIELD_OFFSET(C, zoomOptions_)) && ok;
}

bool CNonWideScene2D::IsDeformationAllowed() const {
    // The shared pointer keeps the owner alive while the raw interface pointer is in use. An owner
    // that overrides deformation wins; with no such owner, the base class decides.
    const std::shared_ptr<CHierarchyObject> holder = GetHierarchyOwner();
    if (IHierarchyOwner* owner = AsHierarchyOwner(holder.get()); owner && owner->IsSceneDeformationOverridden())
        return true;
    return CBaseScene2D::IsDeformationAllowed();
}

} // namespace Velto
