/*
 * Shows the cursor as an image in the game's scene that follows the pointer. SetCursorImage takes
 * the image from a cache or makes it, hands it to the renderer and sets pivot, scale and rotation;
 * from then on Update sends the pivot to the renderer as the hot spot, and Render hands the image
 * over again and moves the object to the pointer. The core and its services are looked up at each
 * use, so a step whose service is absent is skipped.
 */
#include "input/cursor_object.h"

#include <cmath>

#include "Source/LowLevel/gfx_file_system.h"
#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/input.h"
#include "io/kyve_atlas_manager.h"
#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CCursorObject, CHierarchyObject2D, "CCursorObject", 0);

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

std::shared_ptr<IGfxRenderer> Renderer() {
    IKyve* core = GetEngineCore();
    return core ? core->GetRenderer() : nullptr;
}

void HandToRenderer(const std::shared_ptr<IGfxImage2D>& drawable) {
    if (const std::shared_ptr<IGfxRenderer> renderer = Renderer())
        renderer->SetCursorDrawable(drawable);
}

// A picture counts when it is a file of its own or part of an atlas; without a core neither is
// asked.
bool PictureExists(const std::string& picture) {
    IKyve* core = GetEngineCore();
    if (!core)
        return false;
    // The graphics file access asks the core's file system.
    if (const std::shared_ptr<IGfxFileAccess> files = GetGfxFileAccess(); files && files->FileExists(picture))
        return true;
    const std::shared_ptr<IKyveAtlasManager> atlases = core->GetAtlasManager();
    return atlases && atlases->IsInAtlas(picture);
}

} // namespace

CCursorObject::CCursorObject() { SetGfxParam(kCursorGfxGroup); }

CCursorObject::~CCursorObject() = default;

// The flag is kept for images set later. Moving at once keeps the cursor from appearing where the
// pointer was when it was last followed.
void CCursorObject::SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    if (drawable_)
        drawable_->SetVisible(visible);
    if (visible)
        FollowPointer();
}

// One image per picture name, kept for reuse and created invisible so that the caller decides when
// it shows. A failure is not cached, so the next request looks again.
std::shared_ptr<IGfxImage2D> CCursorObject::MakeDrawable(const std::string& picture) {
    if (auto cached = pictureCache_.find(picture); cached != pictureCache_.end())
        return cached->second;
    if (!PictureExists(picture))
        return nullptr;
    auto drawable = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!drawable)
        return nullptr;
    drawable->Activate();
    drawable->SetImage(picture);
    drawable->SetBlendMode(GfxBlendNormal);
    drawable->SetVisible(false);
    pictureCache_.emplace(picture, drawable);
    return drawable;
}

// The hot spot counts from the centre: on a 32 x 32 picture, (-10, -12) gives the pivot (6, 4).
// False means that no image was set.
bool CCursorObject::SetCursorImage(const std::string& picture, const vec2& hotSpot, const vec2& scale, float rotation,
                                   const color& colour) {
    if (picture.empty()) {
        HandToRenderer(nullptr);
        return false;
    }
    // The old image stays in the cache, so it must be hidden or both would show. If the same
    // picture is chosen again, it is made visible below.
    if (drawable_)
        drawable_->SetVisible(false);
    drawable_ = MakeDrawable(picture);
    HandToRenderer(drawable_);
    if (!drawable_)
        return false;
    const float width = drawable_->GetImageWidth();
    const float height = drawable_->GetImageHeight();
    size_ = vec2{width, height};
    drawable_->SetSize(width, height);
    drawable_->SetVisible(cursorVisible_);
    drawable_->Play(true);
    // Kept so that UpdateGfxObjects can combine it again with the object's own colour.
    colour_ = colour;
    drawable_->SetColor(GetColorAbsolute().Multiply(colour_));
    // A hot spot of (0, 0) is the picture's centre; the pivot counts from its top-left corner.
    SetPivot(vec2{std::trunc(hotSpot.x + width / 2.0f + 0.5f), std::trunc(hotSpot.y + height / 2.0f + 0.5f)});
    SetScale(scale);
    SetRotation(rotation * kRadiansPerDegree);
    return true;
}

// Sent at every update, so a pivot changed elsewhere reaches the renderer too.
void CCursorObject::Update(float seconds) {
    CHierarchyObject2D::Update(seconds);
    if (const std::shared_ptr<IGfxRenderer> renderer = Renderer())
        renderer->SetCursorHotSpot(GetPivot());
}

void CCursorObject::Render() {
    CHierarchyObject2D::Render();
    if (cursorVisible_)
        HandToRenderer(drawable_);
    FollowPointer();
}

// Entering a running scene asks the cursor service for "Default" on layer -1; a null hierarchy
// asks for nothing.
void CCursorObject::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject2D::SetHierarchy(hierarchy);
    // A hierarchy made with its first creation flag (the editor's) keeps the cursor as it is.
    if (!hierarchy || hierarchy->IsEditorMode())
        return;
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<ICursor> cursor = core ? core->GetCursor() : nullptr)
        cursor->SetCursor(-1, "Default");
}

// Limits visibility to the current image; otherwise showing the object would also bring up
// pictures used earlier.
void CCursorObject::UpdateGfxVisibility() {
    const bool visible = IsVisible();
    for (const auto& object : GetGfxObjects())
        object->SetVisible(visible && cursorVisible_ && object == drawable_);
}

void CCursorObject::UpdateGfxObjects() {
    const color tint = GetColorAbsolute().Multiply(colour_);
    for (const auto& object : GetGfxObjects())
        object->SetColor(tint);
}

// Divides by the scale, then adds the offset: pointer (400, 300), scale (2, 2) and offset (10, 0)
// give (210, 150). Without a transformer the position stays as it was.
void CCursorObject::FollowPointer() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr;
    IInputPositionsTransformer* transformer = input ? input->GetPositionsTransformer() : nullptr;
    if (!transformer)
        return;
    const vec2 pointer = input->GetPointerPosition();
    const vec2 offset = transformer->GetOffset();
    const vec2 scale = transformer->GetScale();
    // A zero scale would put the cursor at infinity.
    const float x = scale.x != 0.0f ? pointer.x / scale.x : pointer.x;
    const float y = scale.y != 0.0f ? pointer.y / scale.y : pointer.y;
    SetPositionAbsolute(vec2{offset.x + x, offset.y + y});
}

} // namespace Velto
