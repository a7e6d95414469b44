#include "gfx/image_2d.h"

#include <algorithm>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/renderer.h"
#include "core/string_utils.h"
#include "core/log.h"
#include "gfx/animated_element.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto {

CGfxImage2D::~CGfxImage2D() {
    vertices_.Release();
    if (element_)
        element_->Release();
}

rect CGfxImage2D::ElementRect() const {
    const vec2& topLeft = corners_[0];
    const vec2& bottomRight = corners_[3];
    return {std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
            std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y)};
}

bool CGfxImage2D::DoSetImage(const std::string& name) {
    name_ = name;
    // The old element gives its texture, vertices and decoder back before it goes.
    if (element_)
        element_->Release();
    element_ = RequestAnimatedElement(name);
    if (element_) {
        element_->SetColor(*GetColor());
        element_->SetRect(ElementRect());
        // The owner's update now has this image's to run.
        std::shared_ptr<CHierarchyObject> owner;
        if (GetOwner(owner))
            owner->WakeUpdate();
    }
    Refresh();
    vertices_.dirty = true;
    return false;
}

bool WarnIfPictureUndrawable(const std::string& place, const std::string& name) {
    const std::shared_ptr<CGfxStream> stream = GfxFileExists(name) ? OpenGfxStream(name, true) : nullptr;
    if (!stream)
        return false;
    int width = 0;
    int height = 0;
    const std::string problem = PictureReadProblem(*stream, width, height);
    if (!problem.empty()) {
        VELTO_LOG(LogWarning, "%s: the picture %s is in the game's files but cannot be read (%s); __NO_TEX__ is drawn",
                  place.c_str(), Quoted(name).c_str(), problem.c_str());
        return true;
    }
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    const int limit = renderer ? renderer->GetMaxTextureSize() : 0;
    if (limit <= 0 || (width <= limit && height <= limit))
        return false;
    VELTO_LOG(LogWarning,
              "%s: the picture %s is %d x %d, larger than the device takes (%d a side); __NO_TEX__ is drawn",
              place.c_str(), Quoted(name).c_str(), width, height, limit);
    return true;
}

// A file name that finds no picture draws the stand-in once shown; the maker hears which
// object asked.
void CGfxImage2D::WarnIfNoPicture(const std::string& name) {
    if (name.find('.') == std::string::npos || name == warnedName_)
        return;
    // A tree loaded for the editor or a scan is not drawn.
    std::shared_ptr<CHierarchyObject> owner;
    GetOwner(owner);
    const CHierarchy* tree = owner ? owner->GetOwningHierarchy() : nullptr;
    if (tree && tree->IsEditorMode())
        return;
    warnedName_ = name;
    const std::string path = owner ? DataPlaceOf(*owner) : std::string("an image");
    if (WarnIfPictureUndrawable(path, name))
        return;
    VELTO_LOG(LogWarning, "%s: no picture %s in the game's files; __NO_TEX__ is drawn", path.c_str(),
              Quoted(name).c_str());
}

void CGfxImage2D::Refresh() {
    if (IsActive() && element_) {
        vertices_.Release();
        handle_.reset();
        element_->Acquire();
    } else if (IsActive()) {
        if (CGfxVertexBufferManager::GetInstance() && !vertices_.IsValid())
            vertices_.Allocate(kGfxVertexType2D, 6);
        // Taken before the old handle goes, so a picture that stays is not unloaded in between.
        std::shared_ptr<CGfxImage> handle;
        if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
            handle = renderer->GetImageHandle(name_);
        handle_ = std::move(handle);
        if (handle_ && handle_->IsPlaceholder() && !handle_->HasContent())
            WarnIfNoPicture(name_);
    } else {
        if (element_)
            element_->Release();
        vertices_.Release();
        handle_.reset();
    }
}

bool CGfxImage2D::OnActivated() {
    Refresh();
    return true;
}

bool CGfxImage2D::OnDeactivated() {
    Refresh();
    return true;
}

bool CGfxImage2D::DoSetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                     const vec2& bottomRight) {
    corners_[0] = topLeft;
    corners_[1] = topRight;
    corners_[2] = bottomLeft;
    corners_[3] = bottomRight;
    if (element_)
        element_->SetRect(ElementRect());
    vertices_.dirty = true;
    return true;
}

bool CGfxImage2D::DoSetTextureRect(const rect& area) {
    if (element_)
        element_->SetRect({std::min(area.left, area.right), std::min(area.top, area.bottom),
                                  std::max(area.left, area.right), std::max(area.top, area.bottom)});
    corners_[0] = {area.left, area.top};
    corners_[1] = {area.right, area.top};
    corners_[2] = {area.left, area.bottom};
    corners_[3] = {area.right, area.bottom};
    vertices_.dirty = true;
    return true;
}

bool CGfxImage2D::DoSetColor(const color& value) {
    if (element_)
        element_->SetColor(value);
    vertices_.dirty = true;
    return CGfxObject2D::DoSetColor(value);
}

void CGfxImage2D::DoUpdate(float seconds) {
    if (element_)
        element_->Update(seconds);
}

bool CGfxImage2D::DoSetTimeSource(const std::shared_ptr<IAVSyncTimer>& clock) {
    return element_ && element_->SetSyncTimer(clock);
}

bool CGfxImage2D::Prepare(const std::shared_ptr<IRenderer>& renderer) {
    if (element_) {
        element_->PrepareDraw(renderer);
        return true;
    }
    if (vertices_.dirty)
        RebuildVertices();
    return true;
}

bool CGfxImage2D::RebuildVertices() {
    // The range is valid exactly when it names a buffer.
    const std::shared_ptr<IVertexBuffer>& buffer = vertices_.GetBuffer();
    if (!buffer)
        return false;
    const std::uint32_t diffuse = PackVertexColor(*GetColor());
    vec2 uv[4] = {corners_[0], corners_[1], corners_[2], corners_[3]};
    if (handle_)
        handle_->MapTexCoords(uv, 4);
    const SGfxVertex2D vertices[6] = {
        {0, 0, 0, diffuse, uv[0].x, uv[0].y}, {1, 0, 0, diffuse, uv[1].x, uv[1].y},
        {0, 1, 0, diffuse, uv[2].x, uv[2].y}, {1, 0, 0, diffuse, uv[1].x, uv[1].y},
        {1, 1, 0, diffuse, uv[3].x, uv[3].y}, {0, 1, 0, diffuse, uv[2].x, uv[2].y},
    };
    const bool written = buffer->Write(vertices_.offset, 6, vertices);
    vertices_.dirty = false;
    return written;
}

bool CGfxImage2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    if (!renderer)
        return false;
    // The range is valid exactly when it names a buffer; looked up once per draw.
    const std::shared_ptr<IVertexBuffer>* buffer = element_ ? nullptr : &vertices_.GetBuffer();
    if (buffer != nullptr && !*buffer)
        return false;
    // A plain picture's draw, normal blending without wrap or alpha companion, changes no state
    // but the depth test: that alone is kept, and the rest of the put-back (stage 1 off, its
    // texture dropped) is made as the whole one makes it.
    const bool onlyDepth = !element_ && !wrap_ && CGfxObject2D::DoGetBlendMode() == GfxBlendNormal &&
                           !(handle_ && handle_->GetAlphaTexture());
    const auto draw = [&] {
        const Matrix4 placed = GetWorldMatrix();
        // The scale is planar: times a finite matrix, its product without the zero terms.
        const Matrix4 world = placed.IsFinite()
                                  ? Matrix4::MultiplyPlanar(width_, 0.0f, 0.0f, height_, 0.0f, 0.0f, placed)
                                  : Matrix4::Multiply(Matrix4::MakeScale(width_, height_, 1.0f), placed);
        renderer->SetWorldTransform(ToMatrix4x4(world));
        renderer->EnableZBuffer(false);
        ApplyBlendMode(*renderer);
        if (wrap_) {
            for (int stage = 0; stage < 2; ++stage) {
                renderer->SetTextureWrapU(stage, WrapRepeat);
                renderer->SetTextureWrapV(stage, WrapRepeat);
            }
        }
        if (element_) {
            element_->DrawTo(renderer);
            return;
        }
        if (handle_) {
            if (const std::shared_ptr<ITexture>& companion = handle_->GetAlphaTexture())
                SetUpAlphaCompanion(*renderer, companion);
            // A picture without a texture of its own draws the default one (GetColorTexture's
            // answer), taken here without counting it.
            if (const std::shared_ptr<ITexture>& own = handle_->GetOwnColorTexture())
                renderer->SetTexture(0, own);
            else
                renderer->SetTexture(0, CGfxRenderer::GetInstanceDefaultTexture());
        } else {
            renderer->SetTexture(0, CGfxRenderer::GetInstanceDefaultTexture());
        }
        renderer->SetVertexBuffer(*buffer);
        renderer->Render(PrimTriangleList, vertices_.offset, 2);
    };
    if (onlyDepth) {
        // Not the whole record: it is about a hundred bytes to clear and fill.
        const bool depth = renderer->IsZBufferEnabled();
        draw();
        renderer->EnableZBuffer(depth);
        renderer->EnableStage(1, false);
        renderer->SetTexture(1, nullptr);
    } else {
        const SSavedStates saved = SaveStates(*renderer, true);
        draw();
        RestoreStates(*renderer, saved);
    }
    return true;
}

void CGfxImage2D::ReleaseDeviceData() {
    if (element_)
        element_->ReleaseTexture();
    vertices_.Release();
}

void CGfxImage2D::RestoreDeviceData() {
    if (element_)
        element_->RestoreTexture();
    Refresh();
}

bool CGfxImage2D::RefreshDeviceData() {
    RebuildVertices();
    return true;
}

float CGfxImage2D::DoGetImageWidth() {
    if (element_)
        return static_cast<float>(element_->width);
    std::shared_ptr<IGfxImage> image;
    DoGetImage(image);
    return image ? static_cast<float>(image->GetWidth()) : 0.0f;
}

float CGfxImage2D::DoGetImageHeight() {
    if (element_)
        return static_cast<float>(element_->height);
    std::shared_ptr<IGfxImage> image;
    DoGetImage(image);
    return image ? static_cast<float>(image->GetHeight()) : 0.0f;
}

void CGfxImage2D::DoGetImage(std::shared_ptr<IGfxImage>& outImage) {
    if (handle_) {
        outImage = handle_;
        return;
    }
    outImage.reset();
    if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
        outImage = renderer->GetImage(name_);
}

bool CGfxImage2D::DoHasContent() {
    std::shared_ptr<IGfxImage> image;
    DoGetImage(image);
    return image != nullptr || element_ != nullptr;
}

bool CGfxImage2D::DoPlay(bool loop) { return element_ && !element_->playing && element_->Play(loop); }
bool CGfxImage2D::DoStop() { return element_ && element_->playing && element_->Stop(); }
bool CGfxImage2D::DoPause() { return element_ && element_->playing && !element_->paused && element_->Pause(); }
bool CGfxImage2D::DoResume() { return element_ && element_->playing && element_->paused && element_->Resume(); }
bool CGfxImage2D::DoIsPlaying() { return element_ && element_->playing; }
bool CGfxImage2D::DoIsPaused() { return element_ && element_->paused; }
bool CGfxImage2D::DoHasWrapped() { return element_ && element_->looped; }
bool CGfxImage2D::DoHasFinished() { return element_ && element_->finished; }
bool CGfxImage2D::DoIsLooping() { return element_ && element_->looping; }
bool CGfxImage2D::DoSetLooping(bool loop) { return element_ && element_->SetLooping(loop); }
std::uint32_t CGfxImage2D::DoGetFrameCount() { return element_ ? element_->frameCount : 0; }
std::uint32_t CGfxImage2D::DoGetCurrentFrame() { return element_ ? element_->position : 0; }
bool CGfxImage2D::DoSetCurrentFrame(std::uint32_t frame) { return element_ && element_->SetPosition(frame); }
float CGfxImage2D::DoGetFrameTime(std::uint32_t frame) { return element_ ? element_->PositionToSeconds(frame) : 0.0f; }
std::uint32_t CGfxImage2D::DoGetFrameAtTime(float seconds) {
    return element_ ? element_->SecondsToPosition(seconds) : 0;
}

} // namespace Velto
