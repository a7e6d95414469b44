/*
 * Turns the widget's rectangle into two world points, steps a CCableCord between them and copies
 * its shape into the strips that are drawn. OnCreated makes the strips; the cord follows there for
 * a fresh object, or in OnLoaded for a loaded one. A new size or solver setting replaces the whole
 * cord, so its current shape is lost. Setters such as SetSegmentsCount store the value and post a
 * notification, and OnNotification does the work.
 */
#include "minigames/cables/physics_cable_object.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "minigames/cables/cable_cord.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CPhysicsCableObject, CWidget, "CPhysicsCableObject", 0);

namespace {

// These names serve registration, Post and OnNotification alike; a second spelling in any of them
// would make the lookup or the comparison miss.
constexpr const char* kTextureName = "Texture";
constexpr const char* kAdditiveTextureName = "Additive Texture";
constexpr const char* kSegmentsName = "Segments Count";
constexpr const char* kIterationsName = "Correct Iterations";
constexpr const char* kLevelsName = "Correct Levels";
constexpr const char* kForceName = "Force";

} // namespace

bool CPhysicsCableObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPhysicsCableObject;
    bool ok = true;
    // The call comes before && ok, so one failed field makes the final result false while the
    // later fields are still added.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(std::move(field)), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringField("", kTextureName, VELTO_FIELD_OFFSET(C, texture_)), kImageFileFilter), 0);
    add(SetFieldSecondText(CreateStringField("", kAdditiveTextureName, VELTO_FIELD_OFFSET(C, additiveTexture_)),
                           kImageFileFilter),
        0);
    add(CreateIntField("", kSegmentsName, VELTO_FIELD_OFFSET(C, segments_)), 0);
    add(CreateIntField("", kIterationsName, VELTO_FIELD_OFFSET(C, iterations_)), 0);
    add(CreateIntField("", kLevelsName, VELTO_FIELD_OFFSET(C, levels_)), 0);
    add(CreateFloatField("", kForceName, VELTO_FIELD_OFFSET(C, force_)), 0);
    // OnLoaded builds the cord from this width and the length below without measuring, so a loaded
    // rope depends on the values held in these two fields.
    add(CreateFloatField("", "Used Width", VELTO_FIELD_OFFSET(C, usedWidth_)), kFieldFlagReported);
    add(CreateFloatField("", "Used Length", VELTO_FIELD_OFFSET(C, usedLength_)), kFieldFlagReported);
    add(CreateFloatField("", "Min Fade", VELTO_FIELD_OFFSET(C, minFade_)), kFieldFlagReported);
    add(CreateFloatField("", "Max Fade", VELTO_FIELD_OFFSET(C, maxFade_)), kFieldFlagReported);
    add(CreateFloatField("", "Fade Freq", VELTO_FIELD_OFFSET(C, fadeFreq_)), kFieldFlagReported);
    add(CreateBoolField("", "Use New Physics", VELTO_FIELD_OFFSET(C, newPhysics_)), kFieldFlagReported);
    add(CreateBoolField("", "Cord Changes Locked", VELTO_FIELD_OFFSET(C, locked_)), kFieldFlagReported);
    return ok;
}

CPhysicsCableObject::CPhysicsCableObject() = default;

// Releases the cord before the strips. Without the explicit resets the members would go in reverse
// order of declaration, strips first.
CPhysicsCableObject::~CPhysicsCableObject() {
    cord_.reset();
    mainStrip_.reset();
    additiveStrip_.reset();
}

// An object outside any hierarchy counts as being in play, so Update steps its cord.
bool CPhysicsCableObject::IsEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Sends nothing if the class info or the field is missing; the setter's new value then stays
// stored without its follow-up work.
void CPhysicsCableObject::Post(const char* name) {
    const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
    if (const std::shared_ptr<CClassField> field = info ? info->FindField(name) : nullptr)
        PostNotification(field);
}

// A widget 200 wide and 20 high gives the local points (0, 10) and (200, 10), which are then
// converted to world positions.
void CPhysicsCableObject::GetEndPoints(vec2& outStart, vec2& outEnd, float& outWidth) const {
    const float w = GetWidth();
    const float h = GetHeight();
    outStart = LocalToWorld({0.0f, h * 0.5f}, true);
    outEnd = LocalToWorld({w, h * 0.5f}, true);
    // The height scaled into scene units: the scene's position must not enter a width.
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    // Without a 2D scene there is no scale to apply, so the height is used as it is.
    outWidth = scene ? scene->ScreenToLocalVector({0.0f, h}).y : h;
}

// Only the start point is taken from this measurement. Length and width come from usedLength_ and
// usedWidth_, so the rope can be longer than the gap between its ends.
void CPhysicsCableObject::RebuildCord() {
    vec2 start;
    vec2 end;
    float width = 0.0f;
    GetEndPoints(start, end, width);
    cord_ = std::make_shared<CCableCord>(start, usedLength_, usedWidth_, segments_, iterations_, levels_, force_,
                                         newPhysics_);
}

void CPhysicsCableObject::Remeasure() {
    vec2 start;
    vec2 end;
    // The width goes straight into usedWidth_. Both used values must be set before RebuildCord,
    // which reads them. Ends at (100, 50) and (400, 450) give a length of hypot(300, 400) = 500.
    GetEndPoints(start, end, usedWidth_);
    usedLength_ = std::hypot(end.x - start.x, end.y - start.y);
    RebuildCord();
}

void CPhysicsCableObject::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // The cast gives null if no object was created or it has another type, which is why later code
    // tests the strips before calling them.
    mainStrip_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    additiveStrip_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    if (mainStrip_) {
        mainStrip_->SetVisible(IsVisible());
        mainStrip_->SetTextured(true);
        mainStrip_->SetSecondTextureEnabled(false);
        mainStrip_->SetColor(GetColor());
    }
    if (additiveStrip_) {
        additiveStrip_->SetVisible(additiveEnabled_ && IsVisible());
        additiveStrip_->SetTextured(true);
        additiveStrip_->SetSecondTextureEnabled(false);
        additiveStrip_->SetBlendMode(GfxBlendAdditive);
        additiveStrip_->SetColor(GetColor());
    }
    // During loading the cord is left to OnLoaded. Measuring here would overwrite the used width
    // and length.
    if (createdWhileLoading)
        return;
    Remeasure();
    SetNoInput(true);
}

void CPhysicsCableObject::OnLoaded() {
    CWidget::OnLoaded();
    // Visibility and colour are applied again because they may have changed since OnCreated; the
    // images are set here from the loaded names.
    if (mainStrip_) {
        mainStrip_->SetVisible(IsVisible());
        mainStrip_->SetColor(GetColor());
        mainStrip_->SetImage(texture_);
    }
    if (additiveStrip_) {
        additiveStrip_->SetVisible(additiveEnabled_ && IsVisible());
        additiveStrip_->SetColor(GetColor());
        additiveStrip_->SetImage(additiveTexture_);
    }
    // Rebuilds without measuring, so a stored length of 600 stays 600 even if the ends are 300
    // apart.
    RebuildCord();
}

void CPhysicsCableObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kTextureName) {
        if (mainStrip_)
            mainStrip_->SetImage(texture_);
    } else if (name == kAdditiveTextureName) {
        if (additiveStrip_)
            additiveStrip_->SetImage(additiveTexture_);
    } else if (name == "Width" || name == "Height") {
        // Size changes before the cord exists are ignored. Once locked, a resize still moves the
        // ends, which Update measures each time, but the rope keeps its length and width.
        if (cord_ && !locked_)
            Remeasure();
    } else if (name == kSegmentsName || name == kIterationsName || name == kLevelsName) {
        // These values are constructor arguments of the cord, so a change needs a new one; length
        // and width are taken from the rectangle again.
        Remeasure();
    }
}

// Maps the sine from -1..1 to 0..1 and then to the fade range. With a range of 0.2 to 0.8 and a
// frequency of two pi, the factor is 0.5 at 0 seconds, 0.8 at 0.25 and 0.2 at 0.75.
float CPhysicsCableObject::GetAdditiveFactor() const {
    return minFade_ + (0.5f * std::sin(fadeFreq_ * fadeClock_) + 0.5f) * (maxFade_ - minFade_);
}

void CPhysicsCableObject::Update(float seconds) {
    CWidget::Update(seconds);
    // Advances before the early return, so the pulse keeps its time even while the cord is not
    // stepped.
    fadeClock_ += seconds;
    if (!cord_ || IsEditor())
        return;
    vec2 start;
    vec2 end;
    float width = 0.0f;
    GetEndPoints(start, end, width);
    cord_->Step(start, end.x, end.y, seconds);
    cord_->FillStrip(mainStrip_);
    if (additiveEnabled_ && additiveStrip_) {
        cord_->FillStrip(additiveStrip_);
        const color c = GetColorAbsolute();
        // Multiplying keeps the widget's own transparency: an alpha of 0.8 with a factor of 0.5
        // gives 0.4.
        additiveStrip_->SetColor(color{c.r, c.g, c.b, c.a * GetAdditiveFactor()});
    }
}

void CPhysicsCableObject::Render() {
    CWidget::Render();
    // The strips' vertices are world positions already.
    for (const std::shared_ptr<IGfxCustom2D>* strip : {&mainStrip_, &additiveStrip_})
        if (*strip)
            (*strip)->SetAbsoluteMatrix(Matrix4::Identity());
}

void CPhysicsCableObject::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    if (mainStrip_)
        mainStrip_->SetVisible(IsVisible());
    if (additiveStrip_)
        additiveStrip_->SetVisible(additiveEnabled_ && IsVisible());
}

// Gives both strips the plain colour; the additive one gets its pulsing alpha back when Update
// next fills it.
void CPhysicsCableObject::UpdateGfxObjects() {
    CWidget::UpdateGfxObjects();
    for (const std::shared_ptr<IGfxCustom2D>* strip : {&mainStrip_, &additiveStrip_})
        if (*strip)
            (*strip)->SetColor(GetColorAbsolute());
}

void CPhysicsCableObject::SetSegmentsCount(std::int32_t count) {
    if (count == segments_)
        return;
    // Stored before posting, because the handler builds the new cord from this member. An equal
    // value has returned already, so the rope keeps its shape.
    segments_ = count;
    Post(kSegmentsName);
}

void CPhysicsCableObject::SetCorrectIterations(std::int32_t iterations) {
    if (iterations == iterations_)
        return;
    iterations_ = iterations;
    Post(kIterationsName);
}

void CPhysicsCableObject::SetCorrectLevels(std::int32_t levels) {
    if (levels == levels_)
        return;
    levels_ = levels;
    Post(kLevelsName);
}

void CPhysicsCableObject::SetForce(float force) {
    if (force == force_)
        return;
    force_ = force;
    Post(kForceName);
}

void CPhysicsCableObject::SetTexture(const std::string& name) {
    if (name == texture_)
        return;
    texture_ = name;
    Post(kTextureName);
}

void CPhysicsCableObject::SetAdditiveTexture(const std::string& name) {
    if (name == additiveTexture_)
        return;
    additiveTexture_ = name;
    Post(kAdditiveTextureName);
}

void CPhysicsCableObject::SetAdditiveVisible(bool visible) {
    additiveEnabled_ = visible;
    // The additive strip is not filled while disabled, so its shape may be old. The zero-second
    // update refills it at once and leaves the fade clock where it was.
    UpdateGfxVisibility();
    if (visible)
        Update(0.0f);
}

// Simulate(100, 0.1f) moves the rope 10 seconds ahead in one call. The fade clock does not
// advance, and the new shape reaches the strips at the next Update that fills them.
void CPhysicsCableObject::Simulate(std::int32_t steps, float dt) {
    if (!cord_ || steps <= 0)
        return;
    vec2 start;
    vec2 end;
    float width = 0.0f;
    GetEndPoints(start, end, width);
    for (std::int32_t i = 0; i < steps; ++i)
        cord_->Step(start, end.x, end.y, dt);
}

// There is no test for an equal value, so each call with a cord present starts a new one at the
// stored length. Before that the flag is just kept for the first build.
void CPhysicsCableObject::SetUseNewPhysics(bool on) {
    newPhysics_ = on;
    if (cord_)
        RebuildCord();
}

} // namespace Velto
