#include "gfx/render_targets.h"

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

std::set<CGfxRenderTarget*>& Registry() {
    static std::set<CGfxRenderTarget*> registry;
    return registry;
}

} // namespace

bool CGfxViewport::SetRect(float x, float y, float width, float height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    return true;
}

CGfxRenderTarget::CGfxRenderTarget() { Registry().insert(this); }
CGfxRenderTarget::~CGfxRenderTarget() { Registry().erase(this); }

const std::set<CGfxRenderTarget*>& CGfxRenderTarget::GetRegistry() { return Registry(); }

const Matrix4x4* CGfxRenderTarget::GetViewMatrix() {
    static const Matrix4x4 identity;
    return &identity;
}

bool CGfxRenderTarget::DoRequestRender() {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    if (!renderer)
        return false;
    renderer->AddExtraTarget(self_);
    return true;
}

CGfxRenderWindow::CGfxRenderWindow() {
    if (const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer())
        target_ = renderer->GetDefaultRenderTarget();
}

std::uint32_t CGfxRenderWindow::DoGetWidth() { return target_ ? target_->GetWidth() : 0; }
std::uint32_t CGfxRenderWindow::DoGetHeight() { return target_ ? target_->GetHeight() : 0; }

bool CGfxRenderWindow::SetWindowHandle(void* handle) {
    if (handle == window_)
        return true;
    window_ = handle;
    target_.reset();
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    if (!renderer)
        return false;
    if (handle != nullptr) {
        OsWinData data(static_cast<HWND>(handle));
        target_ = renderer->CreateRenderWindow(&data);
    } else {
        target_ = renderer->GetDefaultRenderTarget();
    }
    return true;
}

bool CGfxRenderWindow::Resize(int width, int height) { return target_ && target_->Resize(width, height); }

void CGfxRenderWindow::RestoreDeviceData() {
    void* const old = window_;
    // Any other value, so the target is always made again.
    window_ = old == nullptr ? reinterpret_cast<void*>(4) : nullptr;
    SetWindowHandle(old);
}

CGfxRenderTexture::CGfxRenderTexture(std::string name, int width, int height, bool keepBackup)
    : keepBackup_(keepBackup), width_(width), height_(height), name_(std::move(name)) {}

CGfxRenderTexture::~CGfxRenderTexture() {
    if (!created_)
        return;
    if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
        renderer->ClearImageContent(name_);
}

bool CGfxRenderTexture::Create() {
    if (created_)
        return true;
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    if (!renderer)
        return false;
    texture_ = renderer->CreateRenderTexture(width_, height_, name_);
    if (!texture_)
        return false;
    // Only the Direct3D 9 back end keeps a copy that survives a device reset.
    if (auto* d3d9Texture = dynamic_cast<cD3D9RenderTexture*>(texture_.get()))
        d3d9Texture->SetBackupEnabled(keepBackup_);
    created_ = true;
    if (const std::shared_ptr<CGfxRenderer> gfx = CGfxRenderer::GetInstance())
        if (CGfxImageManager* images = gfx->GetImageManager())
            images->AttachRenderTexture(name_, texture_);
    return true;
}

bool CGfxRenderTexture::Release() {
    if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
        renderer->ClearImageContent(name_);
    created_ = false;
    texture_.reset();
    return true;
}

} // namespace Velto
