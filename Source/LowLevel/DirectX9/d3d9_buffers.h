#pragma once
// Vertex layouts, vertex buffers and index buffers of the Direct3D 9 back end;
// all live in the managed pool and survive a device reset.
#include <atomic>
#include <memory>

#include "Source/LowLevel/renderer_resources.h"
#include "platform/d3d9/d3d9.h"

namespace Velto {

// The FVF code and element offsets of a vertex type: position, normal, diffuse,
// specular, then one or two sets of 2D texture coordinates, each at the running size.
class cD3D9VertexDef final : public cVertexDef {
public:
    explicit cD3D9VertexDef(int vertexType);
    bool Apply() override;
    DWORD GetFVF() const { return fvf_; }

private:
    DWORD fvf_ = 0;
};

class cD3D9VertexBuffer final : public cVertexBuffer {
public:
    cD3D9VertexBuffer();
    ~cD3D9VertexBuffer() override;
    void Release() override;
    void* Lock(int first, int count) override;
    bool Write(int first, int count, const void* data) override;
    void Unlock() override;
    std::shared_ptr<IVertexDef> GetVertexDef() override { return layout_; }
    bool Create(const std::shared_ptr<IVertexDef>& layout, int count) override;
    IDirect3DVertexBuffer9* GetDeviceBuffer() const { return buffer_; }

    static std::atomic<int> liveObjects;

private:
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    std::shared_ptr<IVertexDef> layout_;
};

class cD3D9IndexBuffer final : public cIndexBuffer {
public:
    ~cD3D9IndexBuffer() override;
    void Release() override;
    std::uint16_t* Lock16(int first, int count) override;
    std::uint32_t* Lock32(int first, int count) override;
    bool Write16(int first, int count, const std::uint16_t* data) override;
    bool Write32(int first, int count, const std::uint32_t* data) override;
    void Unlock() override;
    bool Create(int count, bool use32Bit) override;
    IDirect3DIndexBuffer9* GetDeviceBuffer() const { return buffer_; }

private:
    void* LockRange(int first, int count, std::uint8_t size);
    IDirect3DIndexBuffer9* buffer_ = nullptr;
};

} // namespace Velto
