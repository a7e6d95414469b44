#pragma once
// cNullRenderer: the renderer without a device. It keeps the requested state,
// makes resources that hold their sizes, parses texture files for their real
// sizes and memory, counts live textures and draws nothing.
#include "Source/LowLevel/renderer_common.h"

namespace Velto {

class cNullRenderer : public cRendererCommon {
public:
    cNullRenderer() = default;
    ~cNullRenderer() override;

    bool Init(void* windowData, int width, int height) override;
    bool Shutdown() override;
    bool GetDisplayModes(std::vector<SDisplayMode>&) override { return true; }
    bool SetHalfPixelOffset(bool) override { return true; }
    bool SetDisplayMode(bool fullscreen, int width, int height) override;
    bool SetFullscreen(bool fullscreen) override;
    bool SetVSync(bool) override { return true; }
    bool IsFullscreen() override { return fullscreen_; }
    int GetRendererType() override { return RendererNull; }

    void Clear(bool, bool) override {}
    bool BeginScene() override;
    bool EndScene() override;
    void RenderIndexed(int, int, int, int, int) override {}
    void RenderIndexed(int, int, int) override {}
    void Render(int, int, int) override {}
    void Render(int) override {}
    void Lock() override {}
    void Unlock() override {}

    std::shared_ptr<IVertexDef> CreateVertexDef(int vertexType) override;
    using cRendererCommon::CreateVertexBuffer;
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer(const std::shared_ptr<IVertexDef>& layout, int count) override;
    std::shared_ptr<IIndexBuffer> CreateIndexBuffer(int count, bool use32Bit) override;
    std::shared_ptr<IRenderTarget> CreateRenderWindow(void* windowData) override;
    std::shared_ptr<IRenderTarget> CreateRenderTexture(int width, int height, const std::string& name) override;
    std::shared_ptr<ITexture> LoadTexture(const std::string& path) override;
    std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels, int format) override;

    // Makes the default window when there is none; otherwise does nothing.
    virtual void ResizeDefaultWindow(int width, int height);

private:
    bool fullscreen_ = false;
};

} // namespace Velto
