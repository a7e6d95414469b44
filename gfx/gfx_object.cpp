/*
 * Holds the base behaviour of drawables: registration, visibility, activation, transforms, sort
 * keys and the blend and texture-stage steps of a 2D draw. Constructor and destructor enter and
 * remove the object's address in a mutex-guarded set, which other code reads by copy. The setters
 * only store values; drawing code reads them later through IsDrawn, GetWorldMatrix, GetSortKey and
 * ApplyBlendMode.
 */
#include "gfx/gfx_object.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto {

namespace {

std::set<CGfxObject*>& LiveObjects() {
    static std::set<CGfxObject*> registry;
    return registry;
}

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

// The product is truncated, not rounded: 0.5 gives 127.5 and so 127, while 1.0 and anything above
// gives 255.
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

CGfxObject::CGfxObject() {
    const std::lock_guard<std::mutex> guard(RegistryLock());
    LiveObjects().insert(this);
}

CGfxObject::~CGfxObject() {
    // The link is cleared before the scene is told, and the registry lock is taken only
    // afterwards, so ForgetObject runs without that non-recursive mutex held.
    if (CGfxScene* scene = std::exchange(scene_, nullptr))
        scene->ForgetObject(this);
    const std::lock_guard<std::mutex> guard(RegistryLock());
    LiveObjects().erase(this);
}

std::vector<CGfxObject*> CGfxObject::RegisteredObjects() {
    const std::lock_guard<std::mutex> guard(RegistryLock());
    return std::vector<CGfxObject*>(LiveObjects().begin(), LiveObjects().end());
}

// Compares addresses and never dereferences the pointer, so a pointer to a destroyed object may be
// passed.
bool CGfxObject::IsRegistered(const CGfxObject* object) {
    const std::lock_guard<std::mutex> guard(RegistryLock());
    return LiveObjects().count(const_cast<CGfxObject*>(object)) != 0;
}

bool CGfxObject::Prepare(const std::shared_ptr<IRenderer>&) {
    return true;
}

bool CGfxObject::Draw(const std::shared_ptr<IRenderer>&) {
    return true;
}

bool CGfxObject::IsDrawn() { return active_ && visible_; }

// Climbs the hierarchy through the owner's own GetWorldMatrix. An owner that has expired counts as
// none.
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

// The flag changes before the hook runs, so OnActivated already sees an active object. A repeated
// call returns false without running the hook.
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

// The key holds the group in the top 4 bits and the order in the low 28, so comparing keys
// compares groups first. Group 2 with order 5 is 0x20000005.
bool CGfxObject::DoSetOrder(std::uint32_t order) {
    sortKey_ = (sortKey_ & 0xF0000000u) | (order & 0x0FFFFFFFu);
    return true;
}

// Bits of the group above the fourth are shifted out: 17 is stored as 1.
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
    // Opaque mode ignores source alpha, so a fully transparent colour still draws there.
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
    return renderer.GetObjectDrawStates(extended);
}

void CGfxObject2D::RestoreStates(IRenderer& renderer, const SSavedStates& saved) {
    renderer.RestoreObjectDrawStates(saved);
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
        // Reverse subtraction takes the source from the destination: 0.8 on the target, less 0.5
        // at alpha 0.4, leaves 0.6.
        if (blendMode_ == GfxBlendSubtractive)
            renderer.SetBlendOp(BlendOpRevSubtract);
        renderer.EnableAlphaTest(true);
        renderer.SetAlphaCmpFunc(CmpGreaterEqual);
        renderer.SetAlphaRefVal(0.0f);
        break;
    case GfxBlendFlatColor:
        // Only colour argument 0 of stage 0 is redirected to the constant; the alpha arguments
        // stay as they were.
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
    // Colour passes through from stage 0 unchanged; this stage combines alpha alone.
    renderer.SetColorArg(1, 0, ArgCurrent);
    renderer.SetColorOp(1, StageSelectArg1);
}

} // namespace Velto
