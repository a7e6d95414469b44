#pragma once
// Render targets of the Direct3D 9 back end: the common part (surfaces, scene
// begin and end, reading pixels back), windows with their swap chains, and
// render textures with the backup copy that survives a device reset.
#include <memory>

#include "Source/LowLevel/renderer_resources.h"
#include "Source/LowLevel/renderer_types.h"
#include "platform/d3d9/d3d9.h"

namespace Velto {

class cD3D9Texture;

class cD3D9RenderTarget : public cRenderTarget {
public:
    ~cD3D9RenderTarget() override;
    void Release() override;
    bool BackEndOperation() override { return false; }
    using cRenderTarget::ReadPixels;
    // B, G, R, X bytes, top row first; length must cover width x height x 4.
    virtual bool ReadPixels(void* data, int length);
    virtual bool BeginScene();
    virtual bool EndScene();
    virtual bool FlipBuffer() { return true; }
    virtual bool Recreate() = 0;
    bool CopyDataToMemTexture(IDirect3DSurface9* memorySurface);
    IDirect3DSurface9* GetSurface() const { return surface_; }

protected:
    IDirect3DSurface9* surface_ = nullptr;
    IDirect3DSurface9* depthSurface_ = nullptr;
};

class cD3D9RenderWindow final : public cD3D9RenderTarget {
public:
    cD3D9RenderWindow(HWND window, bool isDefault) : window_(window), isDefault_(isDefault) {}
    ~cD3D9RenderWindow() override;
    void Release() override;
    bool IsManaged() override { return false; }
    int GetResourceType() override { return ResRenderWindow; }
    std::shared_ptr<ITexture> GetTexture() override { return nullptr; }
    bool Resize(int width, int height) override;
    bool FlipBuffer() override;
    bool Recreate() override { return Create(width_, height_); }
    bool Create(int width, int height);
    bool IsDefault() const { return isDefault_; }
    bool HasSwapChain() const { return swapChain_ != nullptr; }

private:
    HWND window_;
    bool isDefault_;
    IDirect3DSwapChain9* swapChain_ = nullptr;
};

class cD3D9RenderTexture final : public cD3D9RenderTarget {
public:
    ~cD3D9RenderTexture() override;
    void Release() override;
    bool IsManaged() override { return false; }
    int GetResourceType() override { return ResRenderTexture; }
    std::shared_ptr<ITexture> GetTexture() override;
    bool Resize(int width, int height) override;
    bool SetBackupEnabled(bool on);
    bool EndScene() override;
    bool Create(int width, int height, const std::shared_ptr<cD3D9Texture>& texture);
    bool Recreate() override;
    bool CopyToBackup();
    const std::shared_ptr<cD3D9Texture>& GetTargetTexture() const { return texture_; }
    const std::shared_ptr<cD3D9Texture>& GetBackupTexture() const { return backup_; }

private:
    std::shared_ptr<cD3D9Texture> texture_;
    std::shared_ptr<cD3D9Texture> backup_;
    bool backupEnabled_ = false;
};

} // namespace Velto
