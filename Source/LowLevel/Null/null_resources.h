/*
 * Answers resource calls with plain memory and fixed results. A buffer is created, then filled
 * through a lock or a write call; Unlock is empty, so no upload or copy happens at that point.
 * Layouts and render targets report success for operations that have nothing to carry out here. A
 * render texture also shares ownership of a cNullTexture, whereas a render window has no texture
 * to give.
 */
#pragma once
// The null renderer's buffers, vertex layouts and render targets: they hold
// their sizes (buffers also their bytes in memory) and never touch a device.
// Every change first checks that the current renderer is a null renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/LowLevel/renderer_resources.h"

namespace Velto {

class cNullTexture;

bool IsNullRendererCurrent();

class cNullVertexDef final : public cVertexDef {
public:
    bool Apply() override { return true; }
};

class cNullVertexBuffer final : public cVertexBuffer {
public:
    void Release() override;
    void* Lock(int first, int count) override;
    bool Write(int first, int count, const void* data) override;
    void Unlock() override {}
    std::shared_ptr<IVertexDef> GetVertexDef() override { return layout_; }
    bool Create(const std::shared_ptr<IVertexDef>& layout, int count) override;

private:
    bool InRange(int first, int count) const;

    // Shared ownership: a layout held here stays alive even after the caller drops its own
    // pointer, and GetVertexDef hands out the same object.
    std::shared_ptr<IVertexDef> layout_;
    std::uint32_t byteSize_ = 0;
    std::vector<std::uint8_t> memory_;
};

class cNullIndexBuffer final : public cIndexBuffer {
public:
    void Release() override;
    int GetCount() override { return ownCount_; }
    std::uint16_t* Lock16(int first, int count) override;
    std::uint32_t* Lock32(int first, int count) override;
    bool Write16(int first, int count, const std::uint16_t* data) override;
    bool Write32(int first, int count, const std::uint32_t* data) override;
    void Unlock() override {}
    bool Create(int count, bool use32Bit) override;

private:
    bool InRange(int first, int count) const;

    // GetCount returns this count of indices, not the length of memory_, which is in bytes: 100
    // indices take 200 bytes at 16 bits and 400 at 32.
    int ownCount_ = 0;
    std::vector<std::uint8_t> memory_;
};

class cNullRenderTarget : public cRenderTarget {
public:
    // Nothing is held at this level. cNullRenderTexture overrides this because it has a texture.
    void Release() override {}
    bool IsManaged() override { return true; }
    bool BackEndOperation() override { return true; }
    bool SecondOperation() { return true; }
    bool ThirdOperation() { return true; }
};

class cNullRenderWindow final : public cNullRenderTarget {
public:
    cNullRenderWindow(int width = 0, int height = 0);
    int GetResourceType() override { return 4; }
    // Null is the regular answer for a window, so code that handles render targets in general must
    // test for it.
    std::shared_ptr<ITexture> GetTexture() override { return nullptr; }
    bool Resize(int width, int height) override;
    bool Create();
};

class cNullRenderTexture final : public cNullRenderTarget {
public:
    ~cNullRenderTexture() override;
    int GetResourceType() override { return 5; }
    void Release() override;
    std::shared_ptr<ITexture> GetTexture() override;
    bool Resize(int width, int height) override;
    bool Create(int width, int height, const std::shared_ptr<cNullTexture>& texture);
    bool Recreate();

private:
    std::shared_ptr<cNullTexture> texture_;
};

} // namespace Velto
