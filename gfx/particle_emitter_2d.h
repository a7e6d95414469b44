#pragma once
// CGfxParticleEmitter2D: draws the particles the effects hand it, textured,
// coloured, rotated rectangles from one image, in one indexed call. Its ranges
// grow and shrink in steps of 30 particles, so a count that varies a little
// from frame to frame does not reallocate them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"

namespace Velto {

class CGfxImage;

// Room for this many particles: the next multiple of 30 above the count.
inline constexpr std::uint32_t ParticleCapacity(std::size_t count) {
    return static_cast<std::uint32_t>(count / 30 * 30 + 30);
}

class CGfxParticleEmitter2D : public CGfxObject2D, public IGfxParticleEmitter2D {
public:
    ~CGfxParticleEmitter2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    const std::string& GetImageName() final { return DoGetImageName(); }
    bool SetImage(const std::string& name) final { return DoSetImage(name); }
    bool SetParticles(const std::vector<SGfxParticle>& particles) final { return DoSetParticles(particles); }

    // For tests.
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    const SGfxIndexRange& GetIndexRange() const { return indices_; }
    const std::shared_ptr<CGfxImage>& GetImageHandle() const { return image_; }
    std::size_t GetParticleCount() const { return particles_.size(); }

protected:
    bool DoSetColor(const color& value) override;

    virtual bool DoSetImage(const std::string& name);
    virtual const std::string& DoGetImageName() { return name_; }
    virtual bool DoSetParticles(const std::vector<SGfxParticle>& particles);

private:
    void AllocateRanges(std::uint32_t capacity);
    bool RebuildVertices();
    bool RebuildIndices();

    std::string name_;
    std::vector<SGfxParticle> particles_;
    std::shared_ptr<CGfxImage> image_;
    SGfxVertexRange vertices_;
    SGfxIndexRange indices_;
    // Kept between rebuilds so a frame's packing allocates nothing.
    std::vector<SGfxVertex2D> packed_;
    std::vector<std::uint16_t> packedIndices_;
};

} // namespace Velto
