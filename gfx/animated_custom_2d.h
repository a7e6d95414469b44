/*
 * Joins the life cycle of a drawable to an interface for building a shape and controlling its
 * playback. Callers open with BeginBuild, add vertices, colours, coordinates and indices, and
 * close with EndBuild; BeginUpdate and EndUpdate bracket later changes. These public methods are
 * final, and many pass straight to a protected virtual Do method, which is where a subclass steps
 * in. What they gather in geometry_ reaches the buffer ranges through Rebuild, with image_ or
 * element_ supplying the picture.
 */
#pragma once
// CGfxAnimatedCustom2D: a custom shape with one set of texture coordinates and
// one texture that may be a frame sequence or a movie. With a frame sequence
// the shape shows the current frame and is re-packed whenever the frame
// changes, so cloth and arrows can carry an animation.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"
#include "gfx/shape_geometry.h"

namespace Velto {

class CGfxAnimatedElement;
class CGfxImage;

// The shape exists twice: as arrays in geometry_ and as packed ranges in shared buffers. The
// ranges can be dropped at any time and packed again from the arrays, so changes belong in the
// arrays, followed by the dirty flag.
class CGfxAnimatedCustom2D : public CGfxObject2D, public IGfxAnimatedCustom2D {
public:
    CGfxAnimatedCustom2D();
    ~CGfxAnimatedCustom2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    // Goes straight to geometry_ without a Do method, so a subclass cannot intercept it.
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
    void AddVertex(float x, float y) final { DoAddVertex(x, y); }
    void AddVertex(const vec3& position) final { DoAddVertex(position); }
    void AddVertex(const vec2& position) final { DoAddVertex(position); }
    // Bypasses DoAddVertex: a subclass that overrides the single-vertex methods does not see
    // vertices added in bulk.
    void AddVertices(const vec2* positions, std::size_t count) final { geometry_.AddVertices(positions, count); }
    void AddColor(const color& value) final { DoAddColor(value); }
    // Writes to set 0, the one Rebuild reads.
    void AddTexCoord(float u, float v) final { geometry_.AddTexCoord(0, u, v); }
    // Indices are 16 bits wide, so one shape can address vertices 0 to 65535 at most.
    void AddIndex(std::uint16_t index) final { DoAddIndex(index); }
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) final { DoAddTriangle(a, b, c); }
    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) final {
        DoAddQuad(a, b, c, d);
    }
    std::uint32_t GetPrimitiveCount() final { return geometry_.primitiveCount; }
    // Changes neither the arrays nor the dirty flag, so showing less of a shape costs no repack. A
    // count above what the indices hold is cut down in Draw.
    bool SetPrimitiveCount(std::uint32_t count) final {
        geometry_.primitiveCount = count;
        return true;
    }
    bool SetImage(const std::string& name) final;
    bool Play(bool loop) final { return DoPlay(loop); }
    bool Stop() final { return DoStop(); }
    bool Pause() final { return DoPause(); }
    bool Resume() final { return DoResume(); }
    bool IsPlaying() final { return DoIsPlaying(); }
    bool IsPaused() final { return DoIsPaused(); }
    bool IsLooping() final { return DoIsLooping(); }
    bool SetLooping(bool loop) final { return DoSetLooping(loop); }
    std::uint32_t GetFrameCount() final { return DoGetFrameCount(); }
    std::uint32_t GetCurrentFrame() final { return DoGetCurrentFrame(); }
    bool SetCurrentFrame(std::uint32_t frame) final { return DoSetCurrentFrame(frame); }
    bool HasWrapped() final { return DoHasWrapped(); }
    bool HasFinished() final { return DoHasFinished(); }
    float GetFrameTime(std::uint32_t frame) final { return DoGetFrameTime(frame); }
    std::uint32_t GetFrameAtTime(float seconds) final { return DoGetFrameAtTime(seconds); }

    // As the custom shape's, with one set of texture coordinates mapped through the picture.
    virtual bool Rebuild();

    // For tests.
    const SGfxShapeGeometry& GetGeometry() const { return geometry_; }
    // Does not cover a changed animation frame, which Prepare tests separately on the element.
    bool IsDirty() const { return geometry_.dirty; }
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    const SGfxIndexRange& GetIndexRange() const { return indices_; }
    // Null after deactivation or a clear, and it may be null for an active shape whose picture
    // comes from the element.
    const std::shared_ptr<CGfxImage>& GetImageHandle() const { return image_; }
    const std::shared_ptr<CGfxAnimatedElement>& GetAnimatedElement() const { return element_; }
    // How many times the vertices were packed.
    std::uint32_t GetPackCount() const { return packs_; }

protected:
    bool DoSetColor(const color& value) override;
    void DoUpdate(float seconds) override;
    // Never idle, even without an element or while paused, because an element moves on through
    // DoUpdate.
    bool DoIsUpdateIdle() override { return false; }

    virtual bool DoBeginBuild(std::int32_t type) { return geometry_.BeginBuild(type); }
    virtual bool DoBeginUpdate() { return geometry_.BeginUpdate(); }
    virtual bool DoEndBuild();
    virtual bool DoEndUpdate();
    virtual bool DoClear();
    virtual void DoAddVertex(float x, float y, float z) { geometry_.AddVertex({x, y, z}); }
    virtual void DoAddVertex(const vec3& position) { geometry_.AddVertex(position); }
    // Flat points get a z of 0, as the arrays hold three coordinates per vertex.
    virtual void DoAddVertex(float x, float y) { geometry_.AddVertex({x, y, 0.0f}); }
    virtual void DoAddVertex(const vec2& position) { geometry_.AddVertex({position.x, position.y, 0.0f}); }
    virtual void DoAddColor(const color& value) { geometry_.AddColor(value); }
    virtual void DoAddIndex(std::uint16_t index) { geometry_.AddIndex(index); }
    virtual void DoAddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) { geometry_.AddTriangle(a, b, c); }
    // Splits along the diagonal from a to c: corners 0, 1, 2, 3 become triangles 0, 1, 2 and 0, 2,
    // 3. The corners must therefore follow the outline in order. Both halves go through
    // DoAddTriangle, so an override of that sees them too.
    virtual void DoAddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        DoAddTriangle(a, b, c);
        DoAddTriangle(a, c, d);
    }
    virtual bool DoPlay(bool loop);
    virtual bool DoStop();
    virtual bool DoPause();
    virtual bool DoResume();
    virtual bool DoIsPlaying();
    virtual bool DoIsPaused();
    virtual bool DoHasWrapped();
    virtual bool DoHasFinished();
    virtual bool DoIsLooping();
    virtual bool DoSetLooping(bool loop);
    virtual std::uint32_t DoGetFrameCount();
    virtual std::uint32_t DoGetCurrentFrame();
    virtual bool DoSetCurrentFrame(std::uint32_t frame);
    virtual float DoGetFrameTime(std::uint32_t frame);
    virtual std::uint32_t DoGetFrameAtTime(float seconds);

private:
    // The element's current frame when there is an element, else the image handle's image.
    std::shared_ptr<CGfxImage> Picture() const;

    // Parts of shared buffers, which have to be handed back: the destructor, DoClear,
    // OnDeactivated and ReleaseDeviceData each release both ranges.
    SGfxVertexRange vertices_;
    SGfxIndexRange indices_;
    // Outlives deactivation and device loss; its dirty flag asks Prepare for a new pack.
    SGfxShapeGeometry geometry_{1};
    std::shared_ptr<CGfxImage> image_;
    // Kept while image_ is dropped, so that OnActivated can take the still image again.
    std::string name_;
    // Null when the name has no animated element. It is requested in SetImage even for an inactive
    // shape, but acquired just while the shape is active.
    std::shared_ptr<CGfxAnimatedElement> element_;
    // Rises for packed and upload-failed results in Rebuild; an empty shape or one with indices
    // out of range leaves it unchanged.
    std::uint32_t packs_ = 0;
};

} // namespace Velto
