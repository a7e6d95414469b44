#pragma once
// The OpenGL 3.3 implementation of the Direct3D 9 subset (internal to this folder).
// Every target is a framebuffer object whose first row is the picture's top row,
// as in D3D9; the back buffer is one too and Present blits it to the window.
// GL calls happen on the device's thread with its context current; resources only
// record uploads (made at first use) and hand dead GL names back through the share.
// Draws wait in a pending batch (gl_batch.cpp) until something they depend on
// changes, so the draws of one state reach GL as one.
#include <atomic>
#include <cstdint>
#include <new>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl_fixed_function.h"
#include "platform/d3d9/gl_functions.h"

struct SDL_Window;

namespace Velto {

class GlBuffer;
class GlDevice;
class GlTexture;

// Bytes for a texture level, zeroed unless the caller writes them all first; a large block
// comes as fresh pages mapped at once (faulting them in one by one as the loader first writes
// them costs more than the copy), or as a level let go before.
void* AllocateLevel(std::size_t bytes, bool zeroed);
void FreeLevel(void* block, std::size_t bytes);

// A texture level's bytes, made at the level's first use. A plain block: no byte is
// constructed or destroyed one by one, which an unoptimised build of a container would do.
class GlLevelBytes {
public:
    GlLevelBytes() = default;
    ~GlLevelBytes() { Release(); }
    GlLevelBytes(GlLevelBytes&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    GlLevelBytes& operator=(GlLevelBytes&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    GlLevelBytes(const GlLevelBytes&) = delete;
    GlLevelBytes& operator=(const GlLevelBytes&) = delete;

    // Made once, to its final size; false when there is no memory for it.
    bool Allocate(std::size_t size, bool zeroed) {
        Release();
        if (size == 0)
            return true;
        data_ = static_cast<std::uint8_t*>(AllocateLevel(size, zeroed));
        if (!data_)
            return false;
        size_ = size;
        return true;
    }
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void Release() {
        if (data_)
            FreeLevel(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Lives as long as the device or any of its resources.
struct GlContextShare {
    std::mutex lock;
    bool alive = true;
    void* context = nullptr;
    GlDevice* device = nullptr;
    bool compressedUpload = true;
    int maxTextureSize = 8192;
    // Objects that must be released before a Reset: render-target textures, extra swap chains.
    std::atomic<int> defaultPoolObjects{0};
    D3DDEVINFO_RESOURCEMANAGER statistics{};
    std::vector<GLuint> deadTextures;
    std::vector<GLuint> deadBuffers;
    std::vector<GLuint> deadFramebuffers;
    std::atomic<bool> hasDead{false};

    void DeleteTexture(GLuint name);
    void DeleteBuffer(GLuint name);
    void DeleteFramebuffer(GLuint name);
    // On the device thread with the context current.
    void FlushDead();
    // Before a resource's bytes change: draws still pending on it reach GL first.
    // Only the device's thread (the one with the context current) can do that.
    void BeforeChange(const GlBuffer* buffer);
    void BeforeChange(const GlTexture* texture);
    void Account(D3DRESOURCETYPE type, std::int64_t bytes, bool adding);
};

template <class Interface>
class GlRefCounted : public Interface {
public:
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        std::uint32_t left = --references_;
        if (!left)
            delete this;
        return left;
    }
    std::uint32_t References() const { return references_; }

private:
    std::atomic<std::uint32_t> references_{1};
};

class GlSwapChain;

// A texture level, a back buffer or a system-memory surface. The first two count
// their references on their container, as D3D9 surfaces do.
class GlSurface : public IDirect3DSurface9 {
public:
    enum class EKind { TextureLevel, BackBuffer, SystemMemory };
    GlSurface(EKind kind, IUnknown* container, GlTexture* texture, UINT level, UINT width, UINT height,
              D3DFORMAT format, D3DPOOL pool, DWORD usage);
    ~GlSurface() override;

    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* outDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) override;
    HRESULT UnlockRect() override;

    EKind Kind() const { return kind_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    // Render targets only; 0 otherwise.
    GLuint Framebuffer();
    std::uint8_t* Bytes() { return bytes_.data(); }
    void SetSize(UINT width, UINT height) { width_ = width, height_ = height; }
    void SetBackBuffer(GlSwapChain* swapChain) { swapChain_ = swapChain; }
    // A render target presented as the frame: it takes pixels when the back buffers do.
    void TieToBackBuffer() { tiedToBackBuffer_ = true; }
    bool TiedToBackBuffer() const { return kind_ == EKind::BackBuffer || tiedToBackBuffer_; }

private:
    EKind kind_;
    IUnknown* container_;
    GlTexture* texture_;
    GlSwapChain* swapChain_ = nullptr;
    bool tiedToBackBuffer_ = false;
    UINT level_;
    UINT width_;
    UINT height_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    DWORD usage_;
    std::atomic<std::uint32_t> ownReferences_{1};
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
};

class GlTexture : public GlRefCounted<IDirect3DTexture9> {
public:
    GlTexture(std::shared_ptr<GlContextShare> share, UINT width, UINT height, UINT levels, DWORD usage,
              D3DFORMAT format, D3DPOOL pool);
    ~GlTexture() override;

    HRESULT LockRect(UINT level, D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** outSurface) override;
    void GenerateMipSubLevels() override {}

    bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    // The GL texture with every pending upload made; device thread only.
    GLuint Realize();
    GLuint Framebuffer();

private:
    struct SLevel {
        UINT width = 0;
        UINT height = 0;
        INT pitch = 0;
        GlLevelBytes bytes;
        bool locked = false;
        bool readOnlyLock = false;
        bool dirty = true;
    };
    void Upload(UINT level);
    std::size_t LevelBytes(UINT width, UINT height) const;
    // The level's bytes, made at its first use: zeroed unless the caller writes them all.
    std::uint8_t* LevelData(SLevel& level, bool zeroed);

    std::shared_ptr<GlContextShare> share_;
    UINT width_;
    UINT height_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    std::vector<SLevel> levels_;
    std::vector<std::unique_ptr<GlSurface>> surfaces_;
    std::atomic<bool> dirty_{true};
    std::int64_t accountedBytes_ = 0;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

class GlBuffer {
public:
    GlBuffer(std::shared_ptr<GlContextShare> share, UINT length, D3DRESOURCETYPE type);
    ~GlBuffer();
    HRESULT Lock(UINT offset, UINT size, void** outData);
    HRESULT Unlock();
    // The GL buffer with the pending upload made; device thread only.
    GLuint Realize(GLenum target);
    const std::uint8_t* Bytes() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::shared_ptr<GlContextShare> share_;
    D3DRESOURCETYPE type_;
    std::vector<std::uint8_t> bytes_;
    std::mutex dirtyLock_;
    std::size_t dirtyBegin_;
    std::size_t dirtyEnd_;
    UINT lockBegin_ = 0;
    UINT lockEnd_ = 0;
    bool locked_ = false;
    GLuint buffer_ = 0;
};

class GlVertexBuffer : public GlRefCounted<IDirect3DVertexBuffer9> {
public:
    GlVertexBuffer(std::shared_ptr<GlContextShare> share, UINT length) : buffer(std::move(share), length, D3DRTYPE_VERTEXBUFFER) {}
    HRESULT Lock(UINT offset, UINT size, void** outData, DWORD) override { return buffer.Lock(offset, size, outData); }
    HRESULT Unlock() override { return buffer.Unlock(); }
    GlBuffer buffer;
};

class GlIndexBuffer : public GlRefCounted<IDirect3DIndexBuffer9> {
public:
    GlIndexBuffer(std::shared_ptr<GlContextShare> share, UINT length, D3DFORMAT format)
        : buffer(std::move(share), length, D3DRTYPE_INDEXBUFFER), format(format) {}
    HRESULT Lock(UINT offset, UINT size, void** outData, DWORD) override { return buffer.Lock(offset, size, outData); }
    HRESULT Unlock() override { return buffer.Unlock(); }
    GlBuffer buffer;
    D3DFORMAT format;
};

class GlSwapChain : public GlRefCounted<IDirect3DSwapChain9> {
public:
    GlSwapChain(std::shared_ptr<GlContextShare> share, HWND window, UINT width, UINT height, bool implicit);
    ~GlSwapChain() override;

    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow, const void* dirtyRegion,
                    DWORD flags) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** outSurface) override;

    HWND Window() const { return window_; }
    GlSurface* BackBuffer() { return &backBuffer_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    // Device thread; the picture is lost.
    void Resize(UINT width, UINT height);
    GLuint Framebuffer();

private:
    std::shared_ptr<GlContextShare> share_;
    HWND window_;
    UINT width_;
    UINT height_;
    bool implicit_;
    GlSurface backBuffer_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

class GlQuery : public GlRefCounted<IDirect3DQuery9> {
public:
    explicit GlQuery(std::shared_ptr<GlContextShare> share) : share_(std::move(share)) {}
    HRESULT Issue(DWORD) override { return D3D_OK; }
    HRESULT GetData(void* outData, DWORD size, DWORD flags) override;

private:
    std::shared_ptr<GlContextShare> share_;
};

class GlDevice : public GlRefCounted<IDirect3DDevice9> {
public:
    // Null with the reason in outResult when no GL 3.3 context can be made.
    static GlDevice* Create(HWND window, D3DPRESENT_PARAMETERS* parameters, HRESULT& outResult);
    ~GlDevice() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow, const void* dirtyRegion) override;
    HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** outSwapChain) override;
    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** outSwapChain) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** outQuery) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** outTexture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** outBuffer,
                               HANDLE* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** outBuffer, HANDLE* sharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** outSurface, HANDLE* sharedHandle) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) override;

    void SetLoss(ED3D9DeviceLoss loss) { loss_ = loss; }
    void SetBatching(bool on);
    std::uint64_t DrawCalls() const { return drawCalls_; }
    std::uint64_t HandOvers() const { return handOvers_; }
    // Draws a pending batch first when it reads the resource.
    void FlushIfReading(const GlBuffer* buffer);
    void FlushIfReading(const GlTexture* texture);
    // Presents a swap chain of this device; any thread that owns the device.
    HRESULT PresentSwapChain(GlSwapChain& swapChain, HWND destWindow);
    void MakeCurrent();
    bool ReadWindow(std::uint8_t* outBytes, std::size_t size);
    void SetBackBufferPixels(bool on);

private:
    GlDevice() = default;
    bool Initialise(HWND window, D3DPRESENT_PARAMETERS* parameters, HRESULT& outResult);
    void ApplyPresentParameters(D3DPRESENT_PARAMETERS& parameters);
    void ResetState();
    void ApplyBlend(D3DRENDERSTATETYPE state = static_cast<D3DRENDERSTATETYPE>(0));
    void ApplyRaster(D3DRENDERSTATETYPE state = static_cast<D3DRENDERSTATETYPE>(0));
    void ApplySampler(DWORD stage);
    void BindTarget(GlSurface* surface);
    // GL's rasteriser discard follows the bound target: on for a back buffer while its pixels are off.
    void ApplyDiscard();
    bool PrepareDraw();
    bool BindVertexStream();
    void SetVertexPointers(std::uintptr_t offset, GLsizei stride);
    HRESULT RecordDraw(D3DPRIMITIVETYPE type, bool indexed, UINT first, UINT primitiveCount);
    void GatherRange(UINT first, UINT count, const D3DMATRIX* world);
    void ApplyWorldToGathered(const D3DMATRIX& world);
    void FlushBatch();
    void DropBatch();
    void HandOverIfIdle();

    // Consecutive draws with the same device state wait here and reach GL as one
    // draw. While they use one world matrix and follow each other in the stream
    // (or index buffer) they stay a range of it; otherwise their vertices are
    // copied out ("gathered") and, once two world matrices meet, carry world
    // positions and are drawn with an identity world.
    struct SPendingBatch {
        enum class EForm { Empty, Range, Gathered };
        EForm form = EForm::Empty;
        D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
        bool indexed = false;
        UINT first = 0;
        UINT count = 0;
        D3DMATRIX world{};
        bool worldApplied = false;
        std::vector<std::uint8_t> vertices;
        UINT gatheredCount = 0;
    };

    std::shared_ptr<GlContextShare> share_;
    HWND windowHandle_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_{};
    GlSwapChain* swapChain_ = nullptr;
    ED3D9DeviceLoss loss_ = ED3D9DeviceLoss::None;
    bool inScene_ = false;

    DWORD renderStates_[256] = {};
    DWORD stageStates_[kGlStageCount][33] = {};
    DWORD samplerStates_[kGlStageCount][14] = {};
    D3DMATRIX world_{};
    D3DMATRIX view_{};
    D3DMATRIX projection_{};
    D3DMATERIAL9 material_{};
    D3DVIEWPORT9 viewport_{};
    GlSurface* renderTarget_ = nullptr;
    GlTexture* textures_[kGlStageCount] = {};
    GlVertexBuffer* stream_ = nullptr;
    UINT streamOffset_ = 0;
    UINT streamStride_ = 0;
    GlIndexBuffer* indices_ = nullptr;
    DWORD fvf_ = 0;

    GLuint vertexArray_ = 0;
    GLuint samplers_[kGlStageCount] = {};
    GLuint emptyTexture_ = 0;
    GlProgramCache programs_;
    SGlProgram* program_ = nullptr;
    bool programDirty_ = true;
    bool streamDirty_ = true;
    bool indicesDirty_ = true;
    std::uint64_t transformVersion_ = 1;
    std::uint64_t viewportVersion_ = 1;
    std::uint64_t lightVersion_ = 1;
    std::uint64_t constantVersion_ = 1;
    std::uint64_t alphaRefVersion_ = 1;
    GLuint boundTextures_[kGlStageCount] = {};

    SPendingBatch batch_;
    bool batching_ = true;
    bool backBufferPixels_ = true;
    bool discarding_ = false;
    GLuint batchBuffer_ = 0;
    std::uint64_t drawCalls_ = 0;
    // Marks the end of the last draws handed over to GL; null once they are known done.
    GLsync handedOver_ = nullptr;
    std::uint64_t handOvers_ = 0;
};

// out = a x b, row vectors as in D3D9.
void GlMultiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out);

// Whether block-compressed levels go to GL as blocks (false after the test hook).
bool GlCompressedUploadAllowed();

} // namespace Velto
