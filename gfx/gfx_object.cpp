#include "gfx/gfx_object.h"

#include <algorithm>
#include <cstring>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto {

namespace {

std::set<CGfxObject*>& Registry() {
    static std::set<CGfxObject*> registry;
    return registry;
}

std::uint32_t ColorByte(float component) {
    return static_cast<std::uint32_t>(std::clamp(component, 0.0f, 1.0f) * 255.0f);
}

} // namespace

std::uint32_t PackVertexColor(const color& value) {
    return ColorByte(value.a) << 24 | ColorByte(value.r) << 16 | ColorByte(value.g) << 8 | ColorByte(value.b);
}

Matrix4x4 ToMatrix4x4(const Matrix4& matrix) {
    Matrix4x4 result;
    std::memcpy(result.m, matrix.m, sizeof(result.m));
    return result;
}

CGfxObject::CGfxObject() { Registry().insert(this); }

CGfxObject::~CGfxObject() {
    if (CGfxScene* scene = std::exchange(scene_, nullptr))
        scene->ForgetObject(this);
    Registry().erase(this);
}

const std::set<CGfxObject*>& CGfxObject::GetRegistry() { return Registry(); }

bool CGfxObject::Prepare(std::shared_ptr<IRenderer> renderer) {
    renderer.reset();
    return true;
}

bool CGfxObject::Draw(std::shared_ptr<IRenderer> renderer) {
    renderer.reset();
    return true;
}

bool CGfxObject::IsDrawn() { return active_ && visible_; }

Matrix4 CGfxObject::GetWorldMatrix() {
    if (absolute_)
        return matrix_;
    if (const std::shared_ptr<CHierarchyObject> owner = owner_.lock())
        return Matrix4::Multiply(matrix_, owner->GetWorldMatrix());
    return matrix_;
}

bool CGfxObject::DoSetVisible(bool visible) {
    visible_ = visible;
    return true;
}

bool CGfxObject::DoActivate() {
    if (active_)
        return false;
    active_ = true;
    return OnActivated();
}

bool CGfxObject::DoDeactivate() {
    if (!active_)
        return false;
    active_ = false;
    return OnDeactivated();
}

bool CGfxObject::DoSetMatrix(const Matrix4& matrix) {
    matrix_ = matrix;
    absolute_ = false;
    return true;
}

bool CGfxObject::DoSetAbsoluteMatrix(const Matrix4& matrix) {
    matrix_ = matrix;
    absolute_ = true;
    return true;
}

bool CGfxObject::DoSetOrder(std::uint32_t order) {
    sortKey_ = (sortKey_ & 0xF0000000u) | (order & 0x0FFFFFFFu);
    return true;
}

bool CGfxObject::DoSetGroup(std::uint32_t group) {
    sortKey_ = (group << 28) | (sortKey_ & 0x0FFFFFFFu);
    return true;
}

bool CGfxObject::DoSetOwner(const std::shared_ptr<CHierarchyObject>& owner) {
    owner_ = owner;
    return true;
}

std::shared_ptr<CHierarchyObject>& CGfxObject::DoGetOwner(std::shared_ptr<CHierarchyObject>& outOwner) {
    outOwner = owner_.lock();
    return outOwner;
}

bool CGfxObject2D::IsDrawn() {
    if (color_.a < 0.01f && (blendMode_ == GfxBlendNormal || blendMode_ == GfxBlendAdditive))
        return false;
    return CGfxObject::IsDrawn();
}

bool CGfxObject2D::DoSetColor(const color& value) {
    color_ = value;
    return true;
}

bool CGfxObject2D::DoSetBlendMode(std::int32_t mode) {
    blendMode_ = mode;
    return true;
}

CGfxObject2D::SSavedStates CGfxObject2D::SaveStates(IRenderer& renderer, bool extended) {
    SSavedStates saved{};
    saved.zBuffer = renderer.IsZBufferEnabled();
    saved.alphaTest = renderer.IsAlphaTestEnabled();
    saved.alphaFunc = renderer.GetAlphaCmpFunc();
    saved.alphaRef = renderer.GetAlphaRefVal();
    saved.srcBlend = renderer.GetSrcBlend();
    saved.dstBlend = renderer.GetDstBlend();
    saved.blendOp = renderer.GetBlendOp();
    saved.colorArg0 = renderer.GetColorArg(0, 0);
    saved.colorArg1 = renderer.GetColorArg(1, 0);
    saved.alphaArg1First = renderer.GetAlphaArg(1, 0);
    saved.alphaArg1Second = renderer.GetAlphaArg(1, 1);
    saved.colorOp1 = renderer.GetColorOp(1);
    saved.alphaOp1 = renderer.GetAlphaOp(1);
    saved.constColor0 = renderer.GetStageConstColor(0);
    saved.extended = extended;
    if (extended) {
        saved.alphaArg0 = renderer.GetAlphaArg(0, 0);
        saved.colorOp0 = renderer.GetColorOp(0);
        saved.alphaOp0 = renderer.GetAlphaOp(0);
        saved.wrapU0 = renderer.GetTextureWrapU(0);
        saved.wrapV0 = renderer.GetTextureWrapV(0);
        saved.wrapU1 = renderer.GetTextureWrapU(1);
        saved.wrapV1 = renderer.GetTextureWrapV(1);
    }
    return saved;
}

void CGfxObject2D::RestoreStates(IRenderer& renderer, const SSavedStates& saved) {
    renderer.EnableZBuffer(saved.zBuffer);
    renderer.EnableAlphaTest(saved.alphaTest);
    renderer.SetAlphaCmpFunc(saved.alphaFunc);
    renderer.SetAlphaRefVal(saved.alphaRef);
    renderer.SetSrcBlend(saved.srcBlend);
    renderer.SetDstBlend(saved.dstBlend);
    renderer.SetBlendOp(saved.blendOp);
    renderer.SetColorArg(0, 0, saved.colorArg0);
    renderer.SetColorArg(1, 0, saved.colorArg1);
    renderer.SetAlphaArg(1, 0, saved.alphaArg1First);
    renderer.SetAlphaArg(1, 1, saved.alphaArg1Second);
    renderer.SetColorOp(1, saved.colorOp1);
    renderer.SetAlphaOp(1, saved.alphaOp1);
    renderer.SetStageConstColor(0, saved.constColor0);
    if (saved.extended) {
        renderer.SetAlphaArg(0, 0, saved.alphaArg0);
        renderer.SetColorOp(0, saved.colorOp0);
        renderer.SetAlphaOp(0, saved.alphaOp0);
        renderer.SetTextureWrapU(0, saved.wrapU0);
        renderer.SetTextureWrapV(0, saved.wrapV0);
        renderer.SetTextureWrapU(1, saved.wrapU1);
        renderer.SetTextureWrapV(1, saved.wrapV1);
    }
    renderer.EnableStage(1, false);
    renderer.SetTexture(1, nullptr);
}

void CGfxObject2D::ApplyBlendMode(IRenderer& renderer) {
    switch (blendMode_) {
    case GfxBlendOpaque:
        renderer.SetSrcBlend(BlendOne);
        renderer.SetDstBlend(BlendZero);
        break;
    case GfxBlendAdditive:
    case GfxBlendSubtractive:
        renderer.SetSrcBlend(BlendSrcAlpha);
        renderer.SetDstBlend(BlendOne);
        if (blendMode_ == GfxBlendSubtractive)
            renderer.SetBlendOp(BlendOpRevSubtract);
        renderer.EnableAlphaTest(true);
        renderer.SetAlphaCmpFunc(CmpGreaterEqual);
        renderer.SetAlphaRefVal(0.0f);
        break;
    case GfxBlendFlatColor:
        renderer.SetStageConstColor(0, color_);
        renderer.SetColorArg(0, 0, ArgConstant);
        break;
    default:
        break;
    }
}

void CGfxObject2D::SetUpAlphaCompanion(IRenderer& renderer, const std::shared_ptr<ITexture>& companion) {
    // Argument 4 selects the texture, as 1 does.
    constexpr int kCompanionTextureArg = 4;
    renderer.EnableStage(1, true);
    renderer.SetTexture(1, companion);
    renderer.SetAlphaArg(1, 0, kCompanionTextureArg);
    renderer.SetAlphaArg(1, 1, ArgCurrent);
    renderer.SetAlphaOp(1, StageModulate);
    renderer.SetColorArg(1, 0, ArgCurrent);
    renderer.SetColorOp(1, StageSelectArg1);
}

} // namespace Velto
