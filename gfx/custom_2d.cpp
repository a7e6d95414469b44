/*
 * Packs the arrays its caller has filled into vertex and index ranges and draws them in one
 * indexed call. Changes to colour or images mark the geometry dirty, Prepare then calls Rebuild,
 * which bakes the tint and the mapped texture coordinates into the vertices, and Draw uses the
 * ranges that result. Images are held while the shape is active and their names beyond that, so
 * activation can take them again. Draw saves the device states it may change, sets up the texture
 * stages and puts the states back.
 */
#include "gfx/custom_2d.h"

#include <algorithm>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

// Goes up in the constructor and down in the destructor, so inactive and empty shapes count too.
// It is a plain int without a lock, so shapes must be made and destroyed on one thread.
int liveShapes = 0;

// The states the draw may change on stages 0 to 3, kept before it and put back after.
struct SStageStates {
    bool enabled;
    int colorOp, alphaOp, colorArgs[2], alphaArgs[2];
    std::uint8_t texCoordIndex;
};

// Each of the two images may bring an alpha companion on a stage of its own, so the second image's
// companion can land on stage 3, the last one saved.
constexpr int kShapeStages = 4;

} // namespace

CGfxCustom2D::CGfxCustom2D() { ++liveShapes; }

CGfxCustom2D::~CGfxCustom2D() {
    vertices_.Release();
    indices_.Release();
    --liveShapes;
}

int CGfxCustom2D::GetLiveCount() { return liveShapes; }

bool CGfxCustom2D::DoEndBuild() {
    bool mismatch = false;
    if (geometry_.EndBuild(mismatch))
        return true;
    // Arrays that disagree are dropped along with both ranges, so the shape draws nothing until it
    // is built again. A failure without a mismatch leaves the arrays as they are.
    if (mismatch)
        DoClear();
    return false;
}

bool CGfxCustom2D::DoEndUpdate() { return geometry_.EndUpdate(ShapeRendererReady()); }

bool CGfxCustom2D::DoClear() {
    vertices_.Release();
    indices_.Release();
    geometry_.ClearArrays();
    firstTexture_.reset();
    return true;
}

bool CGfxCustom2D::SetImage(const std::string& name) {
    firstName_ = name;
    // Coordinate set 0 is mapped through the image while packing, so another image needs new
    // vertices.
    geometry_.dirty = true;
    // While inactive only the name is kept; OnActivated takes the image by it.
    if (IsActive())
        firstTexture_ = TakeShapeImage(name);
    return true;
}

bool CGfxCustom2D::DoSetSecondImage(const std::string& name) {
    secondName_ = name;
    geometry_.dirty = true;
    if (IsActive())
        secondTexture_ = TakeShapeImage(name);
    return true;
}

bool CGfxCustom2D::DoSetColor(const color& value) {
    CGfxObject2D::DoSetColor(value);
    // The tint is multiplied into the packed colours, not applied at draw time, so a new one needs
    // a repack.
    geometry_.dirty = true;
    return true;
}

bool CGfxCustom2D::IsDrawn() {
    // With both textures in play the object's own colour no longer decides whether the shape is
    // drawn, only the base object's test does.
    if (textured_ && secondEnabled_)
        return CGfxObject::IsDrawn();
    return CGfxObject2D::IsDrawn();
}

bool CGfxCustom2D::OnActivated() {
    // Deactivation released both ranges, so even a shape whose arrays never changed has to be
    // packed again.
    geometry_.dirty = true;
    if (CGfxRenderer::GetInstance()) {
        firstTexture_ = TakeShapeImage(firstName_);
        secondTexture_ = TakeShapeImage(secondName_);
    }
    return true;
}

bool CGfxCustom2D::OnDeactivated() {
    firstTexture_.reset();
    secondTexture_.reset();
    vertices_.Release();
    indices_.Release();
    return true;
}

void CGfxCustom2D::ReleaseDeviceData() {
    indices_.Release();
    vertices_.Release();
}

void CGfxCustom2D::RestoreDeviceData() {
    // Calls Rebuild directly: ReleaseDeviceData does not set the dirty flag, so Prepare alone
    // would skip an unchanged shape. An inactive one waits for OnActivated, which does set it.
    if (IsActive())
        Rebuild();
}

bool CGfxCustom2D::RefreshDeviceData() {
    vertices_.Release();
    Rebuild();
    return true;
}

bool CGfxCustom2D::Prepare(const std::shared_ptr<IRenderer>&) {
    // A failed pack is not reported from here. Draw refuses to run while a range is invalid, and a
    // flag still set makes the next Prepare try again.
    if (!geometry_.positions.empty() && geometry_.dirty)
        Rebuild();
    return true;
}

bool CGfxCustom2D::Rebuild() {
    if (geometry_.positions.empty()) {
        geometry_.dirty = false;
        return true;
    }
    const color& tint = *GetColor();
    CGfxImage* first = firstTexture_.get();
    CGfxImage* second = secondTexture_.get();
    const EShapePack result = PackShape(
        geometry_, vertices_, indices_, kGfxVertexType2T, ShapeVertexScratch<SGfxVertex2T>(), ShapeIndexScratch(),
        ShapeRendererReady(),
        [&](std::size_t i, SGfxVertex2T& out) {
            const vec3& position = geometry_.positions[i];
            // Coordinates lie flat, two floats to a vertex: vertex 3 reads elements 6 and 7.
            vec2 uv0{geometry_.texCoords[0][2 * i], geometry_.texCoords[0][2 * i + 1]};
            vec2 uv1{geometry_.texCoords[1][2 * i], geometry_.texCoords[1][2 * i + 1]};
            if (first)
                uv0 = first->MapTexCoord(uv0);
            if (second)
                uv1 = second->MapTexCoord(uv1);
            out = {position.x, position.y, position.z, PackVertexColor(geometry_.colors[i].Multiply(tint)),
                   uv0.x, uv0.y, uv1.x, uv1.y};
        });
    // Indices that would pass the 16-bit limit draw nothing; the shape waits for its next change.
    if (result == EShapePack::OutOfRange)
        geometry_.dirty = false;
    // Failures other than OutOfRange leave the dirty flag alone, so a shape that came here dirty
    // is retried.
    if (result != EShapePack::Packed)
        return false;
    geometry_.dirty = false;
    return true;
}

bool CGfxCustom2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    if (geometry_.positions.empty())
        return true;
    if (!renderer || !vertices_.IsValid() || !indices_.IsValid())
        return false;
    IRenderer& device = *renderer;
    // Everything read here is put back at the end. A state that ApplyBlendMode or the stage set-up
    // newly changes must be added to both places, or it leaks into the next drawable.
    const bool zBuffer = device.IsZBufferEnabled();
    const bool alphaTest = device.IsAlphaTestEnabled();
    const int alphaFunc = device.GetAlphaCmpFunc();
    const float alphaRef = device.GetAlphaRefVal();
    const int srcBlend = device.GetSrcBlend();
    const int dstBlend = device.GetDstBlend();
    const int blendOp = device.GetBlendOp();
    SStageStates stages[kShapeStages];
    for (int stage = 0; stage < kShapeStages; ++stage)
        stages[stage] = {device.IsStageEnabled(stage),
                         device.GetColorOp(stage),
                         device.GetAlphaOp(stage),
                         {device.GetColorArg(stage, 0), device.GetColorArg(stage, 1)},
                         {device.GetAlphaArg(stage, 0), device.GetAlphaArg(stage, 1)},
                         device.GetTexCoordsIndex(stage)};

    device.SetWorldTransform(ToMatrix4x4(GetWorldMatrix()));
    device.EnableZBuffer(false);
    // The flat-colour mode of the image has no effect on shapes.
    if (GetBlendMode() != GfxBlendFlatColor)
        ApplyBlendMode(device);

    bool companionInUse = false;
    if (textured_) {
        device.SetTexture(0, firstTexture_ ? firstTexture_->GetColorTexture() : nullptr);
        if (firstTexture_) {
            if (const std::shared_ptr<ITexture> companion = firstTexture_->GetAlphaTexture()) {
                SetUpAlphaCompanion(device, companion);
                // The companion is sampled where the colour texture is, so stage 1 must read
                // coordinate set 0.
                device.SetTexCoordsIndex(1, 0);
                companionInUse = true;
            }
        }
    } else {
        device.SetTexture(0, nullptr);
    }
    SetUpSecondTexture(device, companionInUse);

    device.SetVertexBuffer(vertices_.GetBuffer());
    device.SetIndexBuffer(indices_.GetBuffer());
    // Never more primitives than the shape's indices hold: the rest of the shared buffer is other shapes'.
    const std::uint32_t available = static_cast<std::uint32_t>(indices_.count) / geometry_.IndicesPerPrimitive();
    // With 12 indices in a triangle list 4 primitives are available: a count of 10 draws 4, a
    // count of 2 draws 2.
    device.RenderIndexed(geometry_.type, vertices_.offset, vertices_.count, indices_.offset,
                         static_cast<int>(std::min(geometry_.primitiveCount, available)));

    device.EnableZBuffer(zBuffer);
    device.EnableAlphaTest(alphaTest);
    device.SetAlphaCmpFunc(alphaFunc);
    device.SetAlphaRefVal(alphaRef);
    device.SetSrcBlend(srcBlend);
    device.SetDstBlend(dstBlend);
    device.SetBlendOp(blendOp);
    for (int stage = 0; stage < kShapeStages; ++stage) {
        const SStageStates& saved = stages[stage];
        device.EnableStage(stage, saved.enabled);
        // Textures are cleared, not put back, so the stages are left without one after the draw.
        device.SetTexture(stage, nullptr);
        device.SetColorOp(stage, saved.colorOp);
        device.SetAlphaOp(stage, saved.alphaOp);
        device.SetColorArg(stage, 0, saved.colorArgs[0]);
        device.SetColorArg(stage, 1, saved.colorArgs[1]);
        device.SetAlphaArg(stage, 0, saved.alphaArgs[0]);
        device.SetAlphaArg(stage, 1, saved.alphaArgs[1]);
        device.SetTexCoordsIndex(stage, saved.texCoordIndex);
    }
    return true;
}

void CGfxCustom2D::SetUpSecondTexture(IRenderer& device, bool companionInUse) {
    // Argument 4 selects the texture, as 1 does.
    constexpr int kCompanionTextureArg = 4;
    // The first image's companion takes stage 1 when there is one, which moves the second image to
    // stage 2.
    const int stage = companionInUse ? 2 : 1;
    if (!secondEnabled_ || !secondTexture_) {
        device.SetTexture(stage, nullptr);
        // A stage left enabled by earlier drawing would otherwise still take part in this one.
        device.EnableStage(stage, false);
        return;
    }
    const std::shared_ptr<ITexture> companion = secondTexture_->GetAlphaTexture();
    if (!companion) {
        device.SetTexture(stage, secondTexture_->GetColorTexture());
        device.SetAlphaOp(stage, secondAlphaOp_);
        device.SetColorOp(stage, secondColorOp_);
        device.SetTexCoordsIndex(stage, 1);
        device.EnableStage(stage, true);
        return;
    }
    device.SetTexture(stage, secondTexture_->GetColorTexture());
    // The alpha operation chosen by the user is held back for the companion stage below; here
    // alpha is only modulated.
    device.SetAlphaOp(stage, StageModulate);
    device.SetColorArg(stage, 0, ArgTexture);
    device.SetColorArg(stage, 1, ArgCurrent);
    device.SetColorOp(stage, secondColorOp_);
    device.SetTexCoordsIndex(stage, 1);
    device.EnableStage(stage, true);
    const int companionStage = stage + 1;
    device.EnableStage(companionStage, true);
    device.SetTexture(companionStage, companion);
    device.SetTexCoordsIndex(companionStage, 1);
    device.SetAlphaArg(companionStage, 0, kCompanionTextureArg);
    device.SetAlphaArg(companionStage, 1, ArgCurrent);
    device.SetAlphaOp(companionStage, secondAlphaOp_);
    device.SetColorArg(companionStage, 0, ArgCurrent);
    // Hands on the colour of the stage before it, since the companion contributes alpha alone.
    device.SetColorOp(companionStage, StageSelectArg1);
}

} // namespace Velto
