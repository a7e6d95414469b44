/*
 * Keeps a shape's arrays in memory and packs them, with tint and texture mapping already applied,
 * into ranges of shared vertex and index buffers. A new picture, a new colour or an activation
 * marks the geometry dirty, and Prepare repacks it before Draw issues the indexed call. Rebuild
 * and Draw both ask Picture, so the mapped coordinates and the bound texture come from the same
 * source. The ranges go with deactivation and device loss, while the arrays stay as the source of
 * the next pack. Playback calls go to the animated element and answer false or zero without one.
 */
#include "gfx/animated_custom_2d.h"

#include <algorithm>

#include "Source/LowLevel/renderer.h"
#include "gfx/animated_element.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

int liveAnimatedShapes = 0;

} // namespace

CGfxAnimatedCustom2D::CGfxAnimatedCustom2D() { ++liveAnimatedShapes; }

CGfxAnimatedCustom2D::~CGfxAnimatedCustom2D() {
    vertices_.Release();
    indices_.Release();
    if (element_)
        element_->Release();
    --liveAnimatedShapes;
}

bool CGfxAnimatedCustom2D::DoEndBuild() {
    bool mismatch = false;
    if (geometry_.EndBuild(mismatch))
        return true;
    // A mismatch empties the whole shape, its image included; any other failure leaves the arrays
    // as they are. Both report false.
    if (mismatch)
        DoClear();
    return false;
}

bool CGfxAnimatedCustom2D::DoEndUpdate() { return geometry_.EndUpdate(ShapeRendererReady()); }

// name_ and element_ survive, so a later activation can take the still image again by name.
bool CGfxAnimatedCustom2D::DoClear() {
    vertices_.Release();
    indices_.Release();
    geometry_.ClearArrays();
    image_.reset();
    return true;
}

bool CGfxAnimatedCustom2D::SetImage(const std::string& name) {
    name_ = name;
    // Coordinates are mapped through the picture at packing time, so a new picture needs a repack
    // even when the geometry is the same.
    geometry_.dirty = true;
    if (element_)
        element_->Release();
    element_ = RequestAnimatedElement(name);
    // An inactive shape stores just the name and the element; OnActivated takes the image and
    // acquires the element later.
    if (IsActive()) {
        if (element_)
            element_->Acquire();
        else
            image_ = TakeShapeImage(name);
    }
    return true;
}

bool CGfxAnimatedCustom2D::DoSetColor(const color& value) {
    CGfxObject2D::DoSetColor(value);
    // The tint is multiplied into the packed vertices and not applied at draw time, so a colour
    // change costs a repack.
    geometry_.dirty = true;
    return true;
}

// Moves the element on but packs nothing; Prepare sees frameChanged afterwards and rebuilds.
void CGfxAnimatedCustom2D::DoUpdate(float seconds) {
    if (element_)
        element_->Update(seconds);
}

bool CGfxAnimatedCustom2D::OnActivated() {
    // OnDeactivated gave the ranges back, so the next Prepare has to pack them again.
    geometry_.dirty = true;
    if (CGfxRenderer::GetInstance())
        image_ = TakeShapeImage(name_);
    if (element_)
        element_->Acquire();
    return true;
}

// The geometry, the name and the element pointer are kept, so the shape can be activated again
// without a new build.
bool CGfxAnimatedCustom2D::OnDeactivated() {
    if (element_)
        element_->Release();
    image_.reset();
    vertices_.Release();
    indices_.Release();
    return true;
}

void CGfxAnimatedCustom2D::ReleaseDeviceData() {
    indices_.Release();
    vertices_.Release();
}

void CGfxAnimatedCustom2D::RestoreDeviceData() {
    // An inactive shape needs no ranges yet; OnActivated marks it dirty and Prepare packs it then.
    if (IsActive())
        Rebuild();
}

bool CGfxAnimatedCustom2D::RefreshDeviceData() {
    vertices_.Release();
    Rebuild();
    return true;
}

// The element wins even while image_ is set, which happens because OnActivated fills image_ in
// either case.
std::shared_ptr<CGfxImage> CGfxAnimatedCustom2D::Picture() const {
    if (!element_)
        return image_;
    return element_->GetFrameTexture();
}

bool CGfxAnimatedCustom2D::Prepare(const std::shared_ptr<IRenderer>&) {
    // A new frame may map to another part of a texture, so it forces a repack just as a changed
    // shape does.
    if (!geometry_.positions.empty() && (geometry_.dirty || (element_ && element_->frameChanged)))
        Rebuild();
    return true;
}

bool CGfxAnimatedCustom2D::Rebuild() {
    // With nothing to pack the change counts as handled; Draw likewise reports success for an
    // empty shape.
    if (geometry_.positions.empty()) {
        geometry_.dirty = false;
        return true;
    }
    const color& tint = *GetColor();
    // Fetched once, so all vertices are mapped through the same frame.
    const std::shared_ptr<CGfxImage> picture = Picture();
    const EShapePack result =
        PackShape(geometry_, vertices_, indices_, kGfxVertexType2D, ShapeVertexScratch<SGfxVertex2D>(),
                  ShapeIndexScratch(), ShapeRendererReady(),
                  [&](std::size_t i, SGfxVertex2D& out) {
                      const vec3& position = geometry_.positions[i];
                      // Coordinates lie flat as u, v pairs: vertex 3 reads entries 6 and 7.
                      vec2 uv{geometry_.texCoords[0][2 * i], geometry_.texCoords[0][2 * i + 1]};
                      if (picture)
                          uv = picture->MapTexCoord(uv);
                      out = {position.x, position.y, position.z,
                             PackVertexColor(geometry_.colors[i].Multiply(tint)), uv.x, uv.y};
                  });
    // A failed upload counts too: the number tells how often vertices were packed, not how often
    // they reached the buffer.
    if (result == EShapePack::Packed || result == EShapePack::UploadFailed)
        ++packs_;
    // Indices that would pass the 16-bit limit draw nothing; the shape waits for its next change.
    if (result == EShapePack::OutOfRange)
        geometry_.dirty = false;
    // Results other than OutOfRange leave dirty as it was, so a shape that was dirty is tried
    // again at the next Prepare.
    if (result != EShapePack::Packed)
        return false;
    geometry_.dirty = false;
    return true;
}

bool CGfxAnimatedCustom2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    if (geometry_.positions.empty())
        return true;
    if (!renderer || !vertices_.IsValid() || !indices_.IsValid())
        return false;
    IRenderer& device = *renderer;
    // The device state is shared with other drawables, so it is read before the first change and
    // written back after the call. A further state change in this function needs its own save here
    // and restore below.
    const bool zBuffer = device.IsZBufferEnabled();
    const bool alphaTest = device.IsAlphaTestEnabled();
    const int alphaFunc = device.GetAlphaCmpFunc();
    const float alphaRef = device.GetAlphaRefVal();
    const int srcBlend = device.GetSrcBlend();
    const int dstBlend = device.GetDstBlend();
    const int blendOp = device.GetBlendOp();
    const int colorArg0 = device.GetColorArg(0, 0);
    const int colorArg1 = device.GetColorArg(1, 0);
    const int alphaArg1First = device.GetAlphaArg(1, 0);
    const int alphaArg1Second = device.GetAlphaArg(1, 1);
    const int colorOp1 = device.GetColorOp(1);
    const int alphaOp1 = device.GetAlphaOp(1);

    device.SetWorldTransform(ToMatrix4x4(GetWorldMatrix()));
    device.EnableZBuffer(false);
    ApplyBlendMode(device);
    const std::shared_ptr<CGfxImage> picture = Picture();
    if (picture)
        if (const std::shared_ptr<ITexture> companion = picture->GetAlphaTexture())
            SetUpAlphaCompanion(device, companion);
    device.SetTexture(0, picture ? picture->GetColorTexture() : nullptr);
    device.SetVertexBuffer(vertices_.GetBuffer());
    device.SetIndexBuffer(indices_.GetBuffer());
    // Never more primitives than the shape's indices hold: the rest of the shared buffer is other shapes'.
    const std::uint32_t available = static_cast<std::uint32_t>(indices_.count) / geometry_.IndicesPerPrimitive();
    // With 12 indices at 3 per primitive, 4 primitives are available: a primitiveCount of 10 draws
    // 4, and one of 2 draws 2.
    device.RenderIndexed(geometry_.type, vertices_.offset, vertices_.count, indices_.offset,
                         static_cast<int>(std::min(geometry_.primitiveCount, available)));

    device.EnableZBuffer(zBuffer);
    device.EnableAlphaTest(alphaTest);
    device.SetAlphaCmpFunc(alphaFunc);
    device.SetAlphaRefVal(alphaRef);
    device.SetSrcBlend(srcBlend);
    device.SetDstBlend(dstBlend);
    device.SetBlendOp(blendOp);
    // Stage 1 is switched off rather than put back, as its enabled state and texture were not
    // saved above.
    device.EnableStage(1, false);
    device.SetTexture(1, nullptr);
    device.SetColorArg(0, 0, colorArg0);
    device.SetColorArg(1, 0, colorArg1);
    device.SetAlphaArg(1, 0, alphaArg1First);
    device.SetAlphaArg(1, 1, alphaArg1Second);
    device.SetColorOp(1, colorOp1);
    device.SetAlphaOp(1, alphaOp1);
    return true;
}

bool CGfxAnimatedCustom2D::DoPlay(bool loop) { return element_ && element_->Play(loop); }
bool CGfxAnimatedCustom2D::DoStop() { return element_ && element_->Stop(); }
bool CGfxAnimatedCustom2D::DoPause() { return element_ && element_->Pause(); }
bool CGfxAnimatedCustom2D::DoResume() { return element_ && element_->Resume(); }
bool CGfxAnimatedCustom2D::DoIsPlaying() { return element_ && element_->playing; }
bool CGfxAnimatedCustom2D::DoIsPaused() { return element_ && element_->paused; }
bool CGfxAnimatedCustom2D::DoHasWrapped() { return element_ && element_->looped; }
bool CGfxAnimatedCustom2D::DoHasFinished() { return element_ && element_->finished; }
bool CGfxAnimatedCustom2D::DoIsLooping() { return element_ && element_->looping; }
bool CGfxAnimatedCustom2D::DoSetLooping(bool loop) { return element_ && element_->SetLooping(loop); }
std::uint32_t CGfxAnimatedCustom2D::DoGetFrameCount() { return element_ ? element_->frameCount : 0; }
std::uint32_t CGfxAnimatedCustom2D::DoGetCurrentFrame() { return element_ ? element_->position : 0; }
bool CGfxAnimatedCustom2D::DoSetCurrentFrame(std::uint32_t frame) {
    return element_ && element_->SetPosition(frame);
}
// The element converts between positions and seconds; without one both directions give zero.
float CGfxAnimatedCustom2D::DoGetFrameTime(std::uint32_t frame) {
    return element_ ? element_->PositionToSeconds(frame) : 0.0f;
}
std::uint32_t CGfxAnimatedCustom2D::DoGetFrameAtTime(float seconds) {
    return element_ ? element_->SecondsToPosition(seconds) : 0;
}

} // namespace Velto
