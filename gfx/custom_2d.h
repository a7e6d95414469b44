/*
 * Declares a shape whose public calls mostly forward to protected Do functions, which work on one
 * geometry object holding the arrays and the dirty flag. A caller brackets its Add calls with
 * BeginBuild and EndBuild, or with BeginUpdate and EndUpdate, and the renderer side then runs
 * Prepare before Draw. Whatever is baked into vertices, such as tint and image mapping, goes
 * through the dirty flag, while texture switches, stage operations and the primitive count are
 * read at draw time and take effect without a repack.
 */
#pragma once
// CGfxCustom2D: geometry its user gives vertex by vertex, a triangle or line
// list with colours and up to two sets of texture coordinates, drawn in one
// indexed call with one or two images. Packed into the shared buffers at the
// first Prepare after a change, never in the setters.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"
#include "gfx/shape_geometry.h"

namespace Velto {

class CGfxImage;

// The 32-byte vertex of the custom shape: position, packed colour, two sets of texture coordinates.
struct SGfxVertex2T {
    // The field order is the layout the device reads: 12 bytes of position, 4 of colour and 8 for
    // each coordinate set, 12 + 4 + 8 + 8 = 32.
    float x, y, z;
    std::uint32_t diffuse;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(SGfxVertex2T) == 32);
// Must name the same parts as SGfxVertex2T, because Rebuild passes both to PackShape; change them
// together.
inline constexpr int kGfxVertexType2T = VertexPosition | VertexDiffuse | VertexTexCoord2;

// The arrays outlive deactivation and the release of device data, the ranges do not. That is why
// the ranges can be given up freely: Rebuild makes them again from the arrays.
class CGfxCustom2D final : public CGfxObject2D, public IGfxCustom2D {
public:
    CGfxCustom2D();
    ~CGfxCustom2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    bool IsDrawn() override;
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    bool Resize(std::int32_t type, std::uint32_t vertexCount, std::uint32_t primitiveCount) final {
        geometry_.Resize(type, vertexCount, primitiveCount);
        return true;
    }
    bool BeginBuild(std::int32_t type) final { return DoBeginBuild(type); }
    bool EndBuild() final { return DoEndBuild(); }
    bool BeginUpdate() final { return DoBeginUpdate(); }
    bool EndUpdate() final { return DoEndUpdate(); }
    bool Clear() final { return DoClear(); }
    void AddVertex(float x, float y, float z) final { DoAddVertex(x, y, z); }
    void AddVertex(const vec3& position) final { DoAddVertex(position); }
    void AddVertex(float x, float y) final { DoAddVertex(x, y); }
    void AddVertex(const vec2& position) final { DoAddVertex(position); }
    void AddColor(const color& value) final { DoAddColor(value); }
    // Fills set 0, which is mapped through the first image; AddSecondTexCoord fills set 1 for the
    // second.
    void AddTexCoord(float u, float v) final { geometry_.AddTexCoord(0, u, v); }
    void AddSecondTexCoord(float u, float v) final { DoAddSecondTexCoord(u, v); }
    // Indices count from the shape's own first vertex, as vertex 0 is the first one added after
    // BeginBuild.
    void AddIndex(std::uint16_t index) final { DoAddIndex(index); }
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) final { DoAddTriangle(a, b, c); }
    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) final {
        DoAddQuad(a, b, c, d);
    }
    std::uint32_t GetPrimitiveCount() final { return geometry_.primitiveCount; }
    // Leaves the dirty flag alone, as the count is not part of the packed data. A caller can show
    // just the first 2 of 10 packed triangles and later all 10 with no new upload; Draw caps
    // larger counts.
    bool SetPrimitiveCount(std::uint32_t count) final {
        geometry_.primitiveCount = count;
        return true;
    }
    bool SetImage(const std::string& name) final;
    bool SetSecondImage(const std::string& name) final { return DoSetSecondImage(name); }
    bool GetTextured() final { return DoGetTextured(); }
    bool SetTextured(bool textured) final { return DoSetTextured(textured); }
    bool IsSecondTextureEnabled() final { return DoIsSecondTextureEnabled(); }
    bool SetSecondTextureEnabled(bool enabled) final { return DoSetSecondTextureEnabled(enabled); }
    std::int32_t GetSecondAlphaOp() final { return DoGetSecondAlphaOp(); }
    bool SetSecondAlphaOp(std::int32_t op) final { return DoSetSecondAlphaOp(op); }
    std::int32_t GetSecondColorOp() final { return DoGetSecondColorOp(); }
    bool SetSecondColorOp(std::int32_t op) final { return DoSetSecondColorOp(op); }

    // Packs the arrays into the shared buffers; false, and still dirty, when arrays
    // disagree, no renderer is reachable or an upload fails.
    virtual bool Rebuild();

    // For tests.
    const SGfxShapeGeometry& GetGeometry() const { return geometry_; }
    // Stays true after a change until Rebuild has dealt with it, so it also shows a pack that
    // failed and will be retried.
    bool IsDirty() const { return geometry_.dirty; }
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    const SGfxIndexRange& GetIndexRange() const { return indices_; }
    const std::shared_ptr<CGfxImage>& GetFirstTexture() const { return firstTexture_; }
    const std::shared_ptr<CGfxImage>& GetSecondTexture() const { return secondTexture_; }
    static int GetLiveCount();

protected:
    bool DoSetColor(const color& value) override;

    virtual bool DoBeginBuild(std::int32_t type) { return geometry_.BeginBuild(type); }
    virtual bool DoBeginUpdate() { return geometry_.BeginUpdate(); }
    virtual bool DoEndBuild();
    virtual bool DoEndUpdate();
    virtual bool DoClear();
    virtual void DoAddVertex(float x, float y, float z) { geometry_.AddVertex({x, y, z}); }
    virtual void DoAddVertex(const vec3& position) { geometry_.AddVertex(position); }
    // Flat vertices lie at z 0.
    virtual void DoAddVertex(float x, float y) { geometry_.AddVertex({x, y, 0.0f}); }
    virtual void DoAddVertex(const vec2& position) { geometry_.AddVertex({position.x, position.y, 0.0f}); }
    virtual void DoAddColor(const color& value) { geometry_.AddColor(value); }
    virtual void DoAddIndex(std::uint16_t index) { geometry_.AddIndex(index); }
    virtual void DoAddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) { geometry_.AddTriangle(a, b, c); }
    virtual void DoAddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        // Splits the quad along its a-c diagonal: corners 0, 1, 2, 3 give the triangles 0 1 2 and
        // 0 2 3. The corners must therefore be given in order round the outline, and the shape
        // must be a triangle list.
        DoAddTriangle(a, b, c);
        DoAddTriangle(a, c, d);
    }
    virtual void DoAddSecondTexCoord(float u, float v) { geometry_.AddTexCoord(1, u, v); }
    virtual bool DoSetSecondImage(const std::string& name);
    // Draw reads this switch each time, so nothing has to be packed again; the same holds for the
    // second texture's switch and its two operations.
    virtual bool DoSetTextured(bool textured) {
        textured_ = textured;
        return true;
    }
    virtual bool DoGetTextured() { return textured_; }
    virtual bool DoSetSecondTextureEnabled(bool enabled) {
        secondEnabled_ = enabled;
        return true;
    }
    virtual bool DoIsSecondTextureEnabled() { return secondEnabled_; }
    // The value goes to the device's texture stage as given. With an alpha companion it is applied
    // on the companion's stage, otherwise on the second image's own.
    virtual bool DoSetSecondAlphaOp(std::int32_t op) {
        secondAlphaOp_ = op;
        return true;
    }
    virtual bool DoSetSecondColorOp(std::int32_t op) {
        secondColorOp_ = op;
        return true;
    }
    virtual std::int32_t DoGetSecondAlphaOp() { return secondAlphaOp_; }
    virtual std::int32_t DoGetSecondColorOp() { return secondColorOp_; }

private:
    // Called from within Draw after the first image is set up, and relies on Draw to restore the
    // stages it changes. companionInUse tells it that stage 1 is already taken.
    void SetUpSecondTexture(IRenderer& renderer, bool companionInUse);

    // Both ranges must be valid for Draw to go ahead, unless the shape has no vertices, in which
    // case it succeeds without them.
    SGfxVertexRange vertices_;
    SGfxIndexRange indices_;
    SGfxShapeGeometry geometry_{2};
    bool textured_ = true;
    // Off at first, so naming a second image does not show it until SetSecondTextureEnabled is
    // called.
    bool secondEnabled_ = false;
    std::int32_t secondAlphaOp_ = 0;
    std::int32_t secondColorOp_ = 0;
    // Null when the shape is inactive or no image was obtained; Rebuild then leaves the
    // coordinates unmapped and Draw binds no texture for it.
    std::shared_ptr<CGfxImage> firstTexture_;
    std::shared_ptr<CGfxImage> secondTexture_;
    // Stored even when the shape is inactive, since OnActivated needs the names to take the
    // images.
    std::string firstName_;
    std::string secondName_;
};

} // namespace Velto
