/*
 * Manages the surfaces that the Direct3D 9 renderer draws into, for windows and for render
 * textures. Create or Recreate acquires a swap chain or texture and takes a surface from it, and
 * Release gives these up so that they can be made again at another size or after a device reset.
 * Scene calls and pixel reads return false while there is no surface. Pixels travel through a
 * memory surface borrowed from the renderer, both for ReadPixels and for the backup copy a render
 * texture may keep.
 */
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"

#include <cstring>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_texture.h"
#include "core/log.h"

namespace Velto {

namespace {

constexpr const char* kFile = "Source/LowLevel/DirectX9/D3D9RendererTarget";

// Takes the pointer by reference and leaves it null, so releasing twice is harmless. The
// destructors and Release methods here depend on that, as they may run one after another on the
// same members.
template <class T>
void ReleaseInto(T*& pointer) {
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

// With a renderer the result goes through its CheckDXCall along with the place of the call.
// Without one, just the success bit of the HRESULT counts.
bool Checked(cD3D9BaseRenderer* renderer, HRESULT result, const char* function, int line) {
    return renderer ? renderer->CheckDXCall(result, kFile, function, line) : SUCCEEDED(result);
}

} // namespace

cD3D9RenderTarget::~cD3D9RenderTarget() {
    ReleaseInto(depthSurface_);
    ReleaseInto(surface_);
}

void cD3D9RenderTarget::Release() {
    ReleaseInto(depthSurface_);
    ReleaseInto(surface_);
}

// The surface is tested but not bound here, so the caller must have set it as the device's render
// target. The scene belongs to the device, not to this target.
bool cD3D9RenderTarget::BeginScene() {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!surface_ || !renderer || !renderer->GetDevice())
        return false;
    return SUCCEEDED(renderer->GetDevice()->BeginScene());
}

bool cD3D9RenderTarget::EndScene() {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!surface_ || !renderer || !renderer->GetDevice())
        return false;
    return SUCCEEDED(renderer->GetDevice()->EndScene());
}

bool cD3D9RenderTarget::ReadPixels(void* data, int length) {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    // The cast comes first so that the whole product is computed in 64 bits. A 640 x 480 target
    // needs 1,228,800 bytes, while two 16-bit sides near their limit would overflow an int and let
    // a short buffer pass.
    const std::int64_t needed = static_cast<std::int64_t>(width_) * height_ * 4;
    if (!surface_ || !renderer || !data || length < needed)
        return false;
    // A render target in video memory is not read directly. GetRenderTargetData copies it into a
    // system memory surface, which has to match it in size and format, and that surface is locked
    // in its place.
    IDirect3DSurface9* memory = renderer->GetMemorySurface(D3DFMT_X8R8G8B8, width_, height_);
    if (!memory || !Checked(renderer, renderer->GetDevice()->GetRenderTargetData(surface_, memory), __func__, __LINE__))
        return false;
    D3DLOCKED_RECT locked{};
    if (!Checked(renderer, memory->LockRect(&locked, nullptr, D3DLOCK_READONLY), __func__, __LINE__))
        return false;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // The driver may pad rows, so one copy is valid just when the pitch equals width x 4.
    // Otherwise each row is copied alone, and the caller's buffer stays tightly packed.
    if (locked.Pitch == static_cast<INT>(row)) {
        std::memcpy(data, locked.pBits, row * height_);
    } else {
        for (int y = 0; y < height_; ++y)
            std::memcpy(static_cast<std::uint8_t*>(data) + row * y,
                        static_cast<const std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(locked.Pitch) * y,
                        row);
    }
    memory->UnlockRect();
    return true;
}

bool cD3D9RenderTarget::CopyDataToMemTexture(IDirect3DSurface9* memorySurface) {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!surface_ || !memorySurface || !renderer)
        return false;
    return Checked(renderer, renderer->GetDevice()->GetRenderTargetData(surface_, memorySurface), __func__, __LINE__);
}

// Windows.

cD3D9RenderWindow::~cD3D9RenderWindow() {
    // The derived destructor empties the members first, so the base destructor that follows finds
    // null pointers and does nothing more.
    ReleaseInto(depthSurface_);
    ReleaseInto(surface_);
    ReleaseInto(swapChain_);
}

// The renderer is told to detach this window only when a swap chain was held, so a second call
// does not detach again.
void cD3D9RenderWindow::Release() {
    ReleaseInto(depthSurface_);
    ReleaseInto(surface_);
    if (swapChain_) {
        ReleaseInto(swapChain_);
        if (cD3D9BaseRenderer* renderer = GetD3D9Renderer())
            renderer->DetachRenderTarget(this);
    }
}

// Refuses to run while a surface or swap chain is still held, so Release must come first. The
// default window uses the device's own swap chain and back buffer; any other window gets an
// additional chain.
bool cD3D9RenderWindow::Create(int width, int height) {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!renderer || !window_ || swapChain_ || surface_ || depthSurface_)
        return false;
    IDirect3DDevice9* device = renderer->GetDevice();
    if (isDefault_) {
        // Every start and resize comes here: a note, not an error.
        VELTO_LOG(LogInfo, "Recreating of default window");
        if (!renderer->ResizeBackBuffer(width, height))
            return true;
        // Both members were null on entry. If they are set now, the ResizeBackBuffer call has
        // already led to this window being filled, and taking the chain again would leak
        // references.
        if (surface_ && swapChain_)
            return true;
        if (surface_ || swapChain_) {
            VELTO_LOG(LogError, "cD3D9RenderWindow::Create() : Unreleased data after back buffer resize");
            Release();
            return false;
        }
        // Chain 0 is the one the device was created with. GetSwapChain adds a reference, which
        // Release later gives back without destroying the chain.
        if (!device || FAILED(device->GetSwapChain(0, &swapChain_))) {
            swapChain_ = nullptr;
            VELTO_LOG(LogError, "Can't acquire default swap chain");
            return false;
        }
        if (FAILED(swapChain_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface_))) {
            surface_ = nullptr;
            ReleaseInto(swapChain_);
            return false;
        }
        D3DSURFACE_DESC desc{};
        // The size comes from the back buffer itself, since the device decides what it really
        // made.
        surface_->GetDesc(&desc);
        width_ = static_cast<std::uint16_t>(desc.Width);
        height_ = static_cast<std::uint16_t>(desc.Height);
        return true;
    }
    // A fullscreen device cannot have additional swap chains. The window counts as created but
    // holds no chain, so FlipBuffer returns false for it.
    if (renderer->IsFullscreen())
        return true;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.EnableAutoDepthStencil = FALSE;
    if (!device || FAILED(device->CreateAdditionalSwapChain(&parameters, &swapChain_))) {
        swapChain_ = nullptr;
        return false;
    }
    // The size fields were left at zero, so Direct3D takes the window's client area and writes the
    // result back into the parameters. The width and height arguments play no part on this path.
    width_ = static_cast<std::uint16_t>(parameters.BackBufferWidth);
    height_ = static_cast<std::uint16_t>(parameters.BackBufferHeight);
    if (FAILED(swapChain_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface_))) {
        surface_ = nullptr;
        VELTO_LOG(LogError, "Can't acquire back buffer of additional swap chain");
    }
    return true;
}

bool cD3D9RenderWindow::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (width == width_ && height == height_)
        return true;
    // Create rejects a window that still holds its surfaces, so they go first. The new size is
    // stored before Create, where Recreate would also look for it.
    Release();
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    return Create(width, height);
}

// The default window presents through the device. Other windows present their own chain, with
// window_ as the destination.
bool cD3D9RenderWindow::FlipBuffer() {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!renderer || !swapChain_)
        return false;
    HRESULT result = isDefault_ ? renderer->GetDevice()->Present(nullptr, nullptr, nullptr, nullptr)
                                : swapChain_->Present(nullptr, nullptr, window_, nullptr, 0);
    return Checked(renderer, result, __func__, __LINE__);
}

// Render textures.

cD3D9RenderTexture::~cD3D9RenderTexture() {
    ReleaseInto(depthSurface_);
    ReleaseInto(surface_);
}

// Empties the texture but keeps the texture_ pointer, because Recreate fills that same object
// again and whoever shares it goes on using it. The backup is left alone.
void cD3D9RenderTexture::Release() {
    ReleaseInto(depthSurface_);
    ReleaseInto(surface_);
    if (texture_) {
        texture_->Release();
        if (cD3D9BaseRenderer* renderer = GetD3D9Renderer())
            renderer->DetachRenderTarget(this);
    }
}

// While the backup is on, readers get the copy and not the live target. The copy is as new as the
// last successful CopyToBackup, which EndScene calls.
std::shared_ptr<ITexture> cD3D9RenderTexture::GetTexture() {
    if (backupEnabled_ && backup_)
        return backup_;
    return texture_;
}

bool cD3D9RenderTexture::Create(int width, int height, const std::shared_ptr<cD3D9Texture>& texture) {
    if (!texture || surface_ || depthSurface_)
        return false;
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    texture_ = texture;
    return Recreate();
}

// Rebuilds the target at the stored size. It releases first, so it can be called on a live target
// as well as after a device reset. Each failure ends in Release, which leaves no half-made target
// behind.
bool cD3D9RenderTexture::Recreate() {
    if (!texture_)
        return false;
    Release();
    if (!texture_->CreateRenderTexture(width_, height_)) {
        Release();
        return false;
    }
    // The texture may have rounded its sides up to powers of two, so the real size is read back. A
    // 300 x 200 request can become 512 x 256, and the backup is then made at that size too.
    width_ = texture_->GetWidth();
    height_ = texture_->GetHeight();
    surface_ = texture_->GetSurface();
    if (!surface_) {
        Release();
        return false;
    }
    if (!backupEnabled_)
        return true;
    // A backup of the right size is kept with its contents, which is how the picture outlives the
    // target's own texture.
    if (backup_ && backup_->GetWidth() == width_ && backup_->GetHeight() == height_)
        return true;
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    backup_ = renderer ? renderer->CreateTargetTexture(width_, height_, "") : nullptr;
    if (backup_)
        return true;
    Release();
    return false;
}

bool cD3D9RenderTexture::Resize(int width, int height) {
    if (!texture_ || width <= 0 || height <= 0)
        return false;
    if (width == width_ && height == height_)
        return true;
    Release();
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    return Recreate();
}

bool cD3D9RenderTexture::EndScene() {
    if (!cD3D9RenderTarget::EndScene())
        return false;
    return backup_ ? CopyToBackup() : true;
}

bool cD3D9RenderTexture::CopyToBackup() {
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (!renderer || !surface_ || !texture_ || !backup_)
        return false;
    IDirect3DSurface9* memory = renderer->GetMemorySurface(D3DFMT_X8R8G8B8, width_, height_);
    if (!memory || !Checked(renderer, renderer->GetDevice()->GetRenderTargetData(surface_, memory), __func__, __LINE__))
        return false;
    D3DLOCKED_RECT source{};
    if (!Checked(renderer, memory->LockRect(&source, nullptr, D3DLOCK_READONLY), __func__, __LINE__))
        return false;
    // GetSurface returns a reference that this method owns, so both the failure path and the
    // normal end release it. The memory surface belongs to the renderer and is just unlocked.
    IDirect3DSurface9* backupSurface = backup_->GetSurface();
    D3DLOCKED_RECT dest{};
    if (!backupSurface || !Checked(renderer, backupSurface->LockRect(&dest, nullptr, 0), __func__, __LINE__)) {
        if (backupSurface)
            backupSurface->Release();
        memory->UnlockRect();
        return false;
    }
    // The target is X8R8G8B8: its copy is made fully opaque.
    UINT copyWidth = std::min<UINT>(width_, backup_->GetWidth());
    UINT copyHeight = std::min<UINT>(height_, backup_->GetHeight());
    for (UINT y = 0; y < copyHeight; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source.pBits) +
                                                                  static_cast<std::size_t>(source.Pitch) * y);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dest.pBits) +
                                                    static_cast<std::size_t>(dest.Pitch) * y);
        // The unused top byte of an X8R8G8B8 pixel has no defined value, but the backup's alpha is
        // read. 0x00336699 becomes 0xFF336699.
        for (UINT x = 0; x < copyWidth; ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    backupSurface->UnlockRect();
    memory->UnlockRect();
    backupSurface->Release();
    return true;
}

// Swaps which texture is registered under the target's name. Turning it on makes and fills the
// copy before registering it; turning it off registers the target's own texture before the copy is
// dropped. A backup that cannot be made leaves the flag off.
bool cD3D9RenderTexture::SetBackupEnabled(bool on) {
    if (backupEnabled_ == on)
        return true;
    cD3D9BaseRenderer* renderer = GetD3D9Renderer();
    if (on) {
        backup_ = renderer ? renderer->CreateTargetTexture(width_, height_, "") : nullptr;
        if (!backup_)
            return false;
        CopyToBackup();
        // The renderer needs no null check here, because backup_ could be made just with a
        // renderer present.
        if (texture_)
            renderer->RegisterTextureName(texture_->GetName(), backup_);
    } else {
        if (renderer && texture_)
            renderer->RegisterTextureName(texture_->GetName(), texture_);
        backup_.reset();
    }
    backupEnabled_ = on;
    return true;
}

} // namespace Velto
