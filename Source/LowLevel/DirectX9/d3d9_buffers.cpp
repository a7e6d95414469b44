/*
 * Builds vertex layouts and managed-pool vertex and index buffers on the device of the current
 * Direct3D 9 renderer, which is looked up at each use. Create validates sizes, allocates, then
 * reports the buffer to the renderer; Release reports it again before freeing it. Writes go
 * through a range-checked lock, a copy and an unlock. An object holds one device buffer at a time,
 * so Release must come before a second Create.
 */
#include "Source/LowLevel/DirectX9/d3d9_buffers.h"

#include <cstring>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"

namespace Velto {

// Counts C++ objects, not device buffers: an object is included before Create and after Release.
std::atomic<int> cD3D9VertexBuffer::liveObjects{0};

// Position, diffuse and one texture set give XYZ | DIFFUSE | TEX1, which Direct3D reads as 12 + 4
// + 8 = 24 bytes per vertex. The layout's stride must agree with that.
cD3D9VertexDef::cD3D9VertexDef(int vertexType) {
    SetVertexType(vertexType);
    if (vertexType & VertexPosition)
        fvf_ |= D3DFVF_XYZ;
    if (vertexType & VertexNormal)
        fvf_ |= D3DFVF_NORMAL;
    if (vertexType & VertexDiffuse)
        fvf_ |= D3DFVF_DIFFUSE;
    if (vertexType & VertexSpecular)
        fvf_ |= D3DFVF_SPECULAR;
    // The texture bits are compared as one value, not tested singly, because D3DFVF_TEX1 and
    // D3DFVF_TEX2 encode a count: both together would mean three sets.
    const int texCoords = vertexType & VertexTexCoordMask;
    if (texCoords == VertexTexCoord1)
        fvf_ |= D3DFVF_TEX1;
    else if (texCoords == VertexTexCoord2)
        fvf_ |= D3DFVF_TEX2;
}

bool cD3D9VertexDef::Apply() {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    return renderer && renderer->GetDevice() && SUCCEEDED(renderer->GetDevice()->SetFVF(fvf_));
}

cD3D9VertexBuffer::cD3D9VertexBuffer() { ++liveObjects; }

cD3D9VertexBuffer::~cD3D9VertexBuffer() {
    // The qualified name states that this class's own Release runs, since virtual dispatch does
    // not reach derived classes during destruction.
    cD3D9VertexBuffer::Release();
    --liveObjects;
}

bool cD3D9VertexBuffer::Create(const std::shared_ptr<IVertexDef>& layout, int count) {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    auto* d3dLayout = dynamic_cast<cD3D9VertexDef*>(layout.get());
    // A null layout also fails here, because dynamic_cast of null gives null. Refusing when
    // buffer_ is set keeps the old buffer from being overwritten and leaked.
    if (!d3dLayout || !renderer || !renderer->GetDevice() || buffer_ || count <= 0)
        return false;
    // Computed in 64 bits: stride 24 times 100,000,000 is 2,400,000,000, which is rejected here
    // but would overflow an int.
    const std::int64_t length = static_cast<std::int64_t>(layout->GetStride()) * count;
    if (length <= 0 || length > 0x7FFFFFFF)
        return false;
    DWORD usage = D3DUSAGE_WRITEONLY;
    // Direct3D needs this flag on buffers used with software vertex processing.
    if (!renderer->HasHardwareTnL())
        usage |= D3DUSAGE_SOFTWAREPROCESSING;
    if (FAILED(renderer->GetDevice()->CreateVertexBuffer(static_cast<UINT>(length), usage, d3dLayout->GetFVF(),
                                                         D3DPOOL_MANAGED, &buffer_, nullptr))) {
        buffer_ = nullptr;
        return false;
    }
    layout_ = layout;
    vertexCount_ = count;
    renderer->AccountVertexBuffer(*this, false);
    return true;
}

void* cD3D9VertexBuffer::Lock(int first, int count) {
    // Widening first stops first + count from overflowing and slipping past the limit.
    if (!buffer_ || !layout_ || first < 0 || count < 0 || static_cast<std::int64_t>(first) + count > vertexCount_)
        return nullptr;
    const UINT stride = static_cast<UINT>(layout_->GetStride());
    void* data = nullptr;
    // Vertices become bytes: first 10, count 5 and stride 24 lock 120 bytes at offset 240. The
    // buffer is write-only, so callers must not read through the pointer, and each successful lock
    // needs an Unlock.
    if (FAILED(buffer_->Lock(static_cast<UINT>(first) * stride, static_cast<UINT>(count) * stride, &data, 0)))
        return nullptr;
    return data;
}

bool cD3D9VertexBuffer::Write(int first, int count, const void* data) {
    if (!data)
        return false;
    void* dest = Lock(first, count);
    if (!dest)
        return false;
    std::memcpy(dest, data, static_cast<std::size_t>(count) * static_cast<std::size_t>(layout_->GetStride()));
    Unlock();
    return true;
}

void cD3D9VertexBuffer::Unlock() {
    if (buffer_)
        buffer_->Unlock();
}

void cD3D9VertexBuffer::Release() {
    if (buffer_) {
        // Accounting comes before the count is cleared, so the renderer still sees the buffer's
        // size. Without a renderer only the accounting is skipped.
        if (cD3D9BaseRenderer* renderer = GetD3D9Renderer())
            renderer->AccountVertexBuffer(*this, true);
        buffer_->Release();
    }
    buffer_ = nullptr;
    vertexCount_ = 0;
}

cD3D9IndexBuffer::~cD3D9IndexBuffer() { cD3D9IndexBuffer::Release(); }

bool cD3D9IndexBuffer::Create(int count, bool use32Bit) {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!renderer || !renderer->GetDevice() || buffer_)
        return false;
    // Set before the limit test, which multiplies by it: 1,000,000,000 indices pass at 2 bytes
    // each but fail at 4.
    indexSize_ = use32Bit ? 4 : 2;
    if (count <= 0 || static_cast<std::int64_t>(count) * indexSize_ > 0x7FFFFFFF)
        return false;
    if (FAILED(renderer->GetDevice()->CreateIndexBuffer(static_cast<UINT>(count) * indexSize_, D3DUSAGE_WRITEONLY,
                                                        use32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                        &buffer_, nullptr))) {
        buffer_ = nullptr;
        return false;
    }
    indexCount_ = count;
    renderer->AccountIndexBuffer(*this, false);
    return true;
}

void* cD3D9IndexBuffer::LockRange(int first, int count, std::uint8_t size) {
    // The element size must match the one chosen in Create, so Lock16 on a 32-bit buffer returns
    // null.
    if (!buffer_ || indexSize_ != size || first < 0 || count < 0 ||
        static_cast<std::int64_t>(first) + count > indexCount_)
        return nullptr;
    void* data = nullptr;
    if (FAILED(buffer_->Lock(static_cast<UINT>(first) * size, static_cast<UINT>(count) * size, &data, 0)))
        return nullptr;
    return data;
}

std::uint16_t* cD3D9IndexBuffer::Lock16(int first, int count) {
    return static_cast<std::uint16_t*>(LockRange(first, count, 2));
}

std::uint32_t* cD3D9IndexBuffer::Lock32(int first, int count) {
    return static_cast<std::uint32_t*>(LockRange(first, count, 4));
}

bool cD3D9IndexBuffer::Write16(int first, int count, const std::uint16_t* data) {
    // Null data skips the lock entirely, so the early return never leaves the buffer locked.
    std::uint16_t* dest = data ? Lock16(first, count) : nullptr;
    if (!dest)
        return false;
    std::memcpy(dest, data, static_cast<std::size_t>(count) * 2);
    Unlock();
    return true;
}

bool cD3D9IndexBuffer::Write32(int first, int count, const std::uint32_t* data) {
    std::uint32_t* dest = data ? Lock32(first, count) : nullptr;
    if (!dest)
        return false;
    std::memcpy(dest, data, static_cast<std::size_t>(count) * 4);
    Unlock();
    return true;
}

void cD3D9IndexBuffer::Unlock() {
    if (buffer_)
        buffer_->Unlock();
}

void cD3D9IndexBuffer::Release() {
    if (buffer_) {
        if (cD3D9BaseRenderer* renderer = GetD3D9Renderer())
            renderer->AccountIndexBuffer(*this, true);
        buffer_->Release();
    }
    buffer_ = nullptr;
    indexCount_ = 0;
    // Zero matches neither 2 nor 4, so a released object refuses both lock widths until Create
    // succeeds again.
    indexSize_ = 0;
}

} // namespace Velto
