#pragma once
// CGfxObject and CGfxObject2D: the base every drawable shares. Interface
// operations forward to a Do operation of the same name, which subclasses
// override. Every live object is in one process-wide registry, which the
// renderer walks when the low-level renderer changes.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Source/LowLevel/renderer_types.h"
#include "hierarchy/gfx_interfaces.h"

namespace Velto {

class CGfxScene;
class IRenderer;
class ITexture;

// The 24-byte vertex of the 2D drawables: position, packed diffuse colour, one set of texture coordinates.
struct SGfxVertex2D {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(SGfxVertex2D) == 24);
// Its vertex type: position, diffuse, one set of texture coordinates.
inline constexpr int kGfxVertexType2D = VertexPosition | VertexDiffuse | VertexTexCoord1;

// Alpha in the high byte, then red, green, blue; each component clamped to 0..1 first,
// so an over-bright colour cannot carry into the neighbouring byte.
std::uint32_t PackVertexColor(const color& value);
Matrix4x4 ToMatrix4x4(const Matrix4& matrix);

class CGfxObject : public virtual IGfxObject {
public:
    CGfxObject();
    ~CGfxObject() override;
    CGfxObject(const CGfxObject&) = delete;
    CGfxObject& operator=(const CGfxObject&) = delete;

    bool IsVisible() final { return DoIsVisible(); }
    bool SetVisible(bool visible) final { return DoSetVisible(visible); }
    bool Activate() final { return DoActivate(); }
    bool Deactivate() final { return DoDeactivate(); }
    bool IsActive() final { return DoIsActive(); }
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& outOwner) final {
        return DoGetOwner(outOwner);
    }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>& owner) final { return DoSetOwner(owner); }
    const Matrix4* GetMatrix() final { return DoGetMatrix(); }
    bool SetMatrix(const Matrix4& matrix) final { return DoSetMatrix(matrix); }
    bool SetAbsoluteMatrix(const Matrix4& matrix) final { return DoSetAbsoluteMatrix(matrix); }
    std::uint32_t GetOrder() final { return DoGetOrder(); }
    bool SetOrder(std::uint32_t order) final { return DoSetOrder(order); }
    std::uint32_t GetGroup() final { return DoGetGroup(); }
    bool SetGroup(std::uint32_t group) final { return DoSetGroup(group); }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>& clock) final { return DoSetTimeSource(clock); }

    bool NoOp(std::int32_t value) { return DoNoOp(value); }
    virtual bool Prepare(const std::shared_ptr<IRenderer>& renderer);
    virtual bool Draw(const std::shared_ptr<IRenderer>& renderer);
    // Whether the object goes into a draw list: active and visible.
    virtual bool IsDrawn();
    // The own matrix, times the owner's world matrix unless absolute or ownerless.
    virtual Matrix4 GetWorldMatrix();
    virtual bool OnActivated() { return true; }
    virtual bool OnDeactivated() { return true; }
    virtual void ReleaseDeviceData() {}
    virtual void RestoreDeviceData() {}
    virtual bool RefreshDeviceData() { return true; }

    std::uint32_t GetSortKey() const { return sortKey_; }
    CGfxScene* GetSceneLink() const { return scene_; }
    void SetSceneLink(CGfxScene* scene) { scene_ = scene; }

    // A copy of the live objects, and whether one is still alive: scenes load, and so make
    // their graphics objects, on background threads.
    static std::vector<CGfxObject*> RegisteredObjects();
    static bool IsRegistered(const CGfxObject* object);

protected:
    virtual bool DoIsVisible() { return visible_; }
    virtual bool DoSetVisible(bool visible);
    virtual bool DoActivate();
    virtual bool DoDeactivate();
    virtual bool DoIsActive() { return active_; }
    virtual bool DoNoOp(std::int32_t) { return true; }
    virtual bool DoSetMatrix(const Matrix4& matrix);
    virtual bool DoSetAbsoluteMatrix(const Matrix4& matrix);
    virtual const Matrix4* DoGetMatrix() { return &matrix_; }
    virtual bool DoSetOrder(std::uint32_t order);
    virtual std::uint32_t DoGetOrder() { return sortKey_ & 0x0FFFFFFFu; }
    virtual bool DoSetGroup(std::uint32_t group);
    virtual std::uint32_t DoGetGroup() { return sortKey_ >> 28; }
    virtual bool DoSetOwner(const std::shared_ptr<CHierarchyObject>& owner);
    virtual std::shared_ptr<CHierarchyObject>& DoGetOwner(std::shared_ptr<CHierarchyObject>& outOwner);
    virtual bool DoSetTimeSource(const std::shared_ptr<IAVSyncTimer>&) { return false; }

private:
    bool visible_ = true;
    bool active_ = false;
    bool absolute_ = false;
    Matrix4 matrix_;
    std::uint32_t sortKey_ = kGfxDefaultSortKey;
    std::weak_ptr<CHierarchyObject> owner_;
    CGfxScene* scene_ = nullptr;
};

class CGfxObject2D : public CGfxObject, public virtual IGfxObject2D {
public:
    const color* GetColor() final { return DoGetColor(); }
    bool SetColor(const color& value) final { return DoSetColor(value); }
    std::int32_t GetBlendMode() final { return DoGetBlendMode(); }
    bool SetBlendMode(std::int32_t mode) final { return DoSetBlendMode(mode); }
    void Update(float seconds) final { DoUpdate(seconds); }
    bool IsUpdateIdle() final { return DoIsUpdateIdle(); }

    // Not drawn when nearly transparent in a mode that would show nothing.
    bool IsDrawn() override;
    // Stage 1 multiplies stage 0's alpha by the companion texture's alpha.
    static void SetUpAlphaCompanion(IRenderer& renderer, const std::shared_ptr<ITexture>& companion);

protected:
    virtual bool DoSetColor(const color& value);
    virtual const color* DoGetColor() { return &color_; }
    virtual bool DoSetBlendMode(std::int32_t mode);
    virtual std::int32_t DoGetBlendMode() { return blendMode_; }
    virtual void DoUpdate(float) {}
    // A class that overrides DoUpdate answers this too (and wakes its owner when it turns false).
    virtual bool DoIsUpdateIdle() { return true; }

    // The textured draw protocol: the states a draw may change, kept before it and put back after.
    using SSavedStates = SObjectDrawStates;
    static SSavedStates SaveStates(IRenderer& renderer, bool extended);
    static void RestoreStates(IRenderer& renderer, const SSavedStates& saved);
    // Blend mode step of the protocol.
    void ApplyBlendMode(IRenderer& renderer);

private:
    color color_{1, 1, 1, 1};
    std::int32_t blendMode_ = GfxBlendNormal;
};

} // namespace Velto
