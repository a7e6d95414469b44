#include "gfx/particle_emitter_2d.h"

#include <cmath>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

CGfxParticleEmitter2D::~CGfxParticleEmitter2D() {
    vertices_.Release();
    indices_.Release();
}

bool CGfxParticleEmitter2D::DoSetParticles(const std::vector<SGfxParticle>& particles) {
    particles_ = particles;
    vertices_.dirty = true;
    return true;
}

bool CGfxParticleEmitter2D::DoSetImage(const std::string& name) {
    name_ = name;
    vertices_.dirty = true;
    if (IsActive()) {
        const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
        image_ = renderer ? renderer->GetImageHandle(name) : nullptr;
    }
    return true;
}

bool CGfxParticleEmitter2D::DoSetColor(const color& value) {
    CGfxObject2D::DoSetColor(value);
    vertices_.dirty = true;
    return true;
}

void CGfxParticleEmitter2D::AllocateRanges(std::uint32_t capacity) {
    vertices_.Allocate(kGfxVertexType2D, static_cast<int>(4 * capacity));
    indices_.Allocate(static_cast<int>(6 * capacity), false);
}

bool CGfxParticleEmitter2D::OnActivated() {
    if (CGfxVertexBufferManager::GetInstance())
        AllocateRanges(ParticleCapacity(particles_.size()));
    if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
        image_ = renderer->GetImageHandle(name_);
    vertices_.dirty = true;
    indices_.dirty = true;
    return true;
}

bool CGfxParticleEmitter2D::OnDeactivated() {
    vertices_.Release();
    indices_.Release();
    image_.reset();
    return true;
}

bool CGfxParticleEmitter2D::Prepare(const std::shared_ptr<IRenderer>&) {
    if (particles_.empty())
        return true;
    if (vertices_.dirty)
        RebuildVertices();
    if (indices_.dirty)
        RebuildIndices();
    return true;
}

bool CGfxParticleEmitter2D::RebuildVertices() {
    const std::uint32_t current = vertices_.IsValid() ? static_cast<std::uint32_t>(vertices_.count) / 4 : 0;
    const std::uint32_t needed = ParticleCapacity(particles_.size());
    if (current != needed) {
        AllocateRanges(needed);
        // The indices name the vertex range's place in the shared buffer.
        indices_.dirty = true;
    }
    if (!vertices_.IsValid())
        return false;
    const color& tint = *GetColor();
    packed_.resize(4 * particles_.size());
    SGfxVertex2D* out = packed_.data();
    for (const SGfxParticle& particle : particles_) {
        const float c = std::cos(particle.angle);
        const float s = std::sin(particle.angle);
        const float w2 = particle.width / 2.0f;
        const float h2 = particle.height / 2.0f;
        vec2 uv[4] = {{particle.uMin, particle.vMin},
                      {particle.uMax, particle.vMin},
                      {particle.uMin, particle.vMax},
                      {particle.uMax, particle.vMax}};
        if (image_)
            image_->MapTexCoords(uv, 4);
        const std::uint32_t diffuse =
            PackVertexColor(color{particle.red, particle.green, particle.blue, particle.alpha}.Multiply(tint));
        const float corners[4][2] = {{-w2, -h2}, {w2, -h2}, {-w2, h2}, {w2, h2}};
        for (int corner = 0; corner < 4; ++corner) {
            const float dx = corners[corner][0];
            const float dy = corners[corner][1];
            *out++ = {particle.x + dx * c - dy * s, particle.y + dx * s + dy * c, 0.0f, diffuse, uv[corner].x,
                      uv[corner].y};
        }
    }
    if (!particles_.empty() && !vertices_.Write(0, static_cast<int>(packed_.size()), packed_.data()))
        return false;
    vertices_.dirty = false;
    return true;
}

bool CGfxParticleEmitter2D::RebuildIndices() {
    if (!indices_.IsValid())
        return false;
    const std::uint32_t capacity = static_cast<std::uint32_t>(indices_.count) / 6;
    packedIndices_.resize(6 * static_cast<std::size_t>(capacity));
    std::uint16_t* out = packedIndices_.data();
    for (std::uint32_t particle = 0; particle < capacity; ++particle) {
        const std::int32_t base = vertices_.offset + static_cast<std::int32_t>(4 * particle);
        // Absolute 16-bit indices: a range past the limit draws nothing rather than other vertices.
        if (base + 3 > 0xFFFF)
            return false;
        const auto b = static_cast<std::uint16_t>(base);
        *out++ = b;
        *out++ = static_cast<std::uint16_t>(b + 1);
        *out++ = static_cast<std::uint16_t>(b + 2);
        *out++ = static_cast<std::uint16_t>(b + 1);
        *out++ = static_cast<std::uint16_t>(b + 3);
        *out++ = static_cast<std::uint16_t>(b + 2);
    }
    if (!indices_.Write(0, static_cast<int>(packedIndices_.size()), packedIndices_.data()))
        return false;
    indices_.dirty = false;
    return true;
}

bool CGfxParticleEmitter2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    if (particles_.empty())
        return true;
    // Indices not written (or refused) would draw whatever the shared buffer holds there.
    if (!renderer || !vertices_.IsValid() || !indices_.IsValid() || indices_.dirty)
        return false;
    IRenderer& device = *renderer;
    const SSavedStates saved = SaveStates(device, false);
    device.SetWorldTransform(ToMatrix4x4(GetWorldMatrix()));
    device.EnableZBuffer(false);
    ApplyBlendMode(device);
    if (image_)
        if (const std::shared_ptr<ITexture> companion = image_->GetAlphaTexture())
            SetUpAlphaCompanion(device, companion);
    device.SetTexture(0, image_ ? image_->GetColorTexture() : nullptr);
    device.SetVertexBuffer(vertices_.GetBuffer());
    device.SetIndexBuffer(indices_.GetBuffer());
    device.RenderIndexed(PrimTriangleList, vertices_.offset, vertices_.count, indices_.offset,
                         static_cast<int>(2 * particles_.size()));
    RestoreStates(device, saved);
    return true;
}

void CGfxParticleEmitter2D::ReleaseDeviceData() {
    vertices_.Release();
    indices_.Release();
}

void CGfxParticleEmitter2D::RestoreDeviceData() {
    if (!IsActive())
        return;
    RebuildVertices();
    RebuildIndices();
}

bool CGfxParticleEmitter2D::RefreshDeviceData() {
    vertices_.Release();
    return true;
}

} // namespace Velto
