/*
 * Declares the abstract base that owns the Direct3D 9 device and turns requested render state into
 * device calls. The Do... methods take requested values, and applied_ holds a second copy of the
 * state, kept apart from the inherited state_. Resources come from the Create... and LoadTexture
 * entries as shared pointers, while resourceList_ refers to them only weakly. Three pure virtual
 * methods leave texture stage reset, state restoring and state committing to a derived class.
 */
#pragma once
// cD3D9BaseRenderer: the Direct3D 9 device, its present parameters and display
// modes, the scene cycle, lost-device handling and reset with the release and
// re-creation of every resource, the applied-state mirror with its appliers, the
// drawing calls and the resource creation entries.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Source/LowLevel/renderer_common.h"
#include "platform/d3d9/d3d9.h"

namespace Velto {

// Forward declarations are enough here because the header uses these types only through pointers
// and shared_ptr. A source file that calls their members needs the full definitions.
class cD3D9Texture;
class cD3D9RenderTarget;
class cD3D9RenderWindow;

// The device's packing: A << 24 | R << 16 | G << 8 | B, each channel clamped to 0..1
// (not a number counts as 0), times 255, truncated.
D3DCOLOR PackColor(const color& value);
// The renderer that initialised last when it is a Direct3D 9 one; null otherwise.
class cD3D9BaseRenderer;
cD3D9BaseRenderer* GetD3D9Renderer();
// Frees the process-wide "d3d9.dll" module if one is loaded and loads it again.
bool LoadD3D9ModuleForRenderer();

// Fields are 16 bits wide, so a UINT size must be at most 65535 to fit unchanged. List order
// matters to the choice described below: with 60 Hz entries 640x480 and then 1024x768, a request
// for 800x600 passes over the last entry as too large and settles on 640x480.
struct SD3D9DisplayMode {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t refreshRate = 0;
};
// Refresh rate highest first, then width and height smallest first; an equal mode
// goes in front of its twin.
void InsertDisplayMode(std::vector<SD3D9DisplayMode>& modes, const SD3D9DisplayMode& mode);
// The last mode at exactly 60 Hz not larger than the request, searching from the
// end; false (size unchanged) when none.
bool ChooseFullscreenSize(const std::vector<SD3D9DisplayMode>& modes, UINT& width, UINT& height);

// The mutex member makes this class non-copyable, which matters because it holds raw COM pointers
// that a member-wise copy would duplicate without adding references.
class cD3D9BaseRenderer : public cRendererCommon {
public:
    cD3D9BaseRenderer();
    ~cD3D9BaseRenderer() override;

    bool Init(void* windowData, int width, int height) override;
    bool Shutdown() override;
    bool GetDisplayModes(std::vector<SDisplayMode>& outModes) override;
    bool SetHalfPixelOffset(bool on) override;
    bool SetDisplayMode(bool fullscreen, int width, int height) override;
    bool SetFullscreen(bool fullscreen) override;
    bool SetVSync(bool on) override;
    bool IsFullscreen() override;
    int GetRendererType() override { return RendererDirect3D9; }

    void Clear(bool clearColor, bool clearDepth) override;
    bool BeginScene() override;
    bool EndScene() override;
    void RenderIndexed(int primitiveType, int minIndex, int vertexCount, int startIndex, int primitiveCount) override;
    void RenderIndexed(int primitiveType, int minIndex, int vertexCount) override;
    void Render(int primitiveType, int startVertex, int primitiveCount) override;
    void Render(int primitiveType) override;
    // The mutex is recursive, so a thread that holds it may lock again. Each Lock needs its own
    // Unlock on the same thread.
    void Lock() override { lock_.lock(); }
    void Unlock() override { lock_.unlock(); }

    std::shared_ptr<IVertexDef> CreateVertexDef(int vertexType) override;
    using cRendererCommon::CreateVertexBuffer;
    // The using declaration above keeps the inherited overloads of this name visible. Declaring
    // this override alone would hide them from calls made through this class.
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer(const std::shared_ptr<IVertexDef>& layout, int count) override;
    std::shared_ptr<IIndexBuffer> CreateIndexBuffer(int count, bool use32Bit) override;
    std::shared_ptr<IRenderTarget> CreateRenderWindow(void* windowData) override;
    std::shared_ptr<IRenderTarget> CreateRenderTexture(int width, int height, const std::string& name) override;
    std::shared_ptr<ITexture> LoadTexture(const std::string& path) override;
    std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels, int format) override;
    ITexture* GetStageTexture(int stage) override;

    virtual bool ResizeBackBuffer(int width, int height);
    virtual bool IsDepthBufferEnabled() { return depthBufferInUse_; }
    virtual bool ApplyVertexDef(const std::shared_ptr<IVertexDef>& layout);
    virtual void DetachRenderTarget(cD3D9RenderTarget* target);
    virtual void DetachTexture(cD3D9Texture* texture);
    virtual void AcquireDefaultWindow();
    virtual void FreeD3DData(bool keepManaged);
    // This and the next two methods have no body in this class, so a concrete renderer must define
    // all three before it can be instantiated.
    virtual void ResetTextureStages() = 0;
    virtual void RestoreDeviceState() = 0;
    virtual void CommitRenderState() = 0;

    virtual void DoSetRenderTarget(const std::shared_ptr<IRenderTarget>& target);
    virtual void DoSetTexture(int stage, cD3D9Texture* texture);
    virtual bool DoSetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer);
    virtual bool DoSetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer);
    virtual void DoEnableAlphaBlend(bool on);
    virtual void DoEnableAlphaTest(bool on);
    virtual void DoEnableZBuffer(bool on);
    virtual void DoEnableZWrite(bool on);
    virtual void DoSetDrawMode(int mode);
    virtual void DoSetCullMode(int mode);
    virtual void DoSetAlphaCmpFunc(int func);
    virtual void DoSetAlphaRefVal(float value);
    virtual void DoSetTextureWrapU(int stage, int mode);
    virtual void DoSetTextureWrapV(int stage, int mode);
    virtual void DoSetMinFilter(int stage, int filter);
    virtual void DoSetMagFilter(int stage, int filter);
    virtual void DoSetViewTransform(const Matrix4x4& matrix);
    virtual void DoSetProjTransform(const Matrix4x4& matrix);
    virtual void DoSetWorldTransform(const Matrix4x4& matrix);
    // An array parameter is really a const int*, so the compiler does not check that the caller
    // supplies four values.
    virtual bool DoSetViewport(const int rect[4]);
    virtual void DoSetSrcBlend(int factor);
    virtual void DoSetDstBlend(int factor);
    virtual void DoSetBlendOp(int op);
    virtual void DoSetClearColor(const color& value);
    virtual void DoSetBlendColor(const color& value);
    virtual void DoSetAmbientColor(const color& value);

    bool ChangePresentPars(const D3DPRESENT_PARAMETERS& parameters);
    void ReloadResources();
    int ValidateAdapter();
    void CheckDisplayModes();
    bool CreateD3D();
    // The three outputs have the types of CreateDevice's three parameters, in the same order, so
    // the results of this call can be handed straight to it.
    void SelectDeviceInitMode(DWORD& outFlags, UINT& outAdapter, D3DDEVTYPE& outType);
    bool CreateDevice(DWORD behaviorFlags, UINT adapter, D3DDEVTYPE type);
    bool CheckDXCall(HRESULT result, const char* file, const char* function, int line);
    void ForceRenderState();

    // Part of the resource entries and targets.
    IDirect3DDevice9* GetDevice() const { return device_; }
    // This flag is separate from the device pointer. A lost Direct3D 9 device still exists as an
    // object, so a non-null GetDevice() does not prove that drawing is possible.
    bool IsDeviceValid() const { return deviceValid_; }
    bool IsSceneBegun() const { return sceneBegun_; }
    bool IsReloadPending() const { return reloadPending_; }
    int GetAdapterState() const { return adapterState_; }
    bool HasHardwareVertexProcessing() const { return hardwareTnL_; }
    // Returns a reference to the live member. Copy it before editing values for ChangePresentPars,
    // so that the current parameters stay available for comparison.
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return presentParameters_; }
    const std::vector<SD3D9DisplayMode>& GetModeList() const { return modes_; }
    // Returns a shared_ptr copy, so a caller that stores it keeps the window object alive after
    // the renderer drops its own reference.
    std::shared_ptr<cD3D9RenderWindow> GetDefaultWindow() const { return defaultWindow_; }
    cD3D9RenderTarget* GetBoundTarget() const { return boundTarget_; }
    HWND GetWindowHandle() const { return window_; }
    IDirect3DSurface9* GetMemorySurface(D3DFORMAT format, UINT width, UINT height);
    std::shared_ptr<cD3D9Texture> CreateTargetTexture(int width, int height, const std::string& name);
    void RegisterTextureName(const std::string& name, const std::shared_ptr<cD3D9Texture>& texture);
    // Only records the flag in state_ and makes no device call. In Direct3D 9 the presentation
    // interval belongs to the present parameters, so it changes through device creation or reset.
    void SetVSyncState(bool on) { state_.vsync = on; }

protected:
    struct SAppliedStage {
        int minFilter = FilterLinear;
        int magFilter = FilterLinear;
        // Not an owning pointer: nothing here keeps the texture alive, so it must be cleared
        // before the texture is destroyed. The layout and buffers in SAppliedState are shared_ptr
        // and do keep their objects alive.
        cD3D9Texture* texture = nullptr;
        int wrapU = WrapRepeat;
        int wrapV = WrapRepeat;
        bool enabled = false;
    };
    // The initial values describe the device only where they agree with what it really holds. A
    // new Direct3D 9 device starts with point filtering, for example, while the stages here start
    // as linear, so filters must be sent once before this copy can be relied on to skip calls.
    struct SAppliedState {
        // A stage number indexes this array directly, so it must lie between 0 and
        // kMaxTextureStages - 1.
        SAppliedStage stages[kMaxTextureStages];
        int srcBlend = BlendOne;
        int dstBlend = BlendZero;
        int blendOp = BlendOpAdd;
        int drawMode = DrawSolid;
        int cullMode = CullCounterClockwise;
        bool alphaBlend = false;
        bool alphaTest = false;
        bool zBuffer = true;
        bool zWrite = true;
        color blendColor{0, 0, 0, 0};
        color clearColor{0, 0, 0, 0};
        color ambientColor{0, 0, 0, 0};
        // Packed forms of the three colours above. By PackColor's rule, alpha 1, red 1, green 0.5,
        // blue 0 gives 0xFFFF7F00, as 127.5 is truncated to 127. Green 0.501 also gives 127, so
        // different float colours can share one device value.
        D3DCOLOR packedBlendColor = 0;
        D3DCOLOR packedClearColor = 0;
        D3DCOLOR packedAmbientColor = 0;
        float alphaRef = 0.0f;
        int alphaFunc = CmpAlways;
        std::shared_ptr<IVertexDef> vertexDef;
        std::shared_ptr<IVertexBuffer> vertexBuffer;
        std::shared_ptr<IIndexBuffer> indexBuffer;
        // Starts with no area, so the first usable viewport differs from it.
        int viewport[4] = {0, 0, 0, 0};
        float minZ = 0.0f;
        float maxZ = 1.0f;
        Matrix4x4 projection;
        Matrix4x4 world;
        Matrix4x4 view;
        bool dirty = false;
        bool halfPixelOffset = false;
    };

    bool SetRenderStateChecked(D3DRENDERSTATETYPE state, DWORD value, int line);
    bool SetSamplerStateChecked(int stage, D3DSAMPLERSTATETYPE state, DWORD value, int line);
    bool SetTextureStageStateChecked(int stage, D3DTEXTURESTAGESTATETYPE state, DWORD value, int line);
    void SendViewport();
    static bool ColorDiffers(const color& a, const color& b);
    static bool MatrixDiffers(const Matrix4x4& a, const Matrix4x4& b);
    void BuildPresentParameters(int width, int height);

    SAppliedState applied_;
    // Plain COM pointers, here and in device_, query_ and memorySurface_, are not released when
    // the members are destroyed. Every reference held needs an explicit Release.
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    bool deviceValid_ = false;
    bool sceneBegun_ = false;
    bool reloadPending_ = false;
    bool depthBufferInUse_ = false;
    int adapterState_ = 2;
    bool perStageConstant_ = false;
    HWND window_ = nullptr;
    // Zeroed until the device capabilities are read, so before that each capability bit reads as
    // unsupported.
    D3DCAPS9 caps_{};
    UINT adapter_ = 0;
    std::string adapterName_;
    HMONITOR adapterMonitor_ = nullptr;
    D3DPRESENT_PARAMETERS presentParameters_{};
    std::vector<SD3D9DisplayMode> modes_;
    D3DMATERIAL9 material_{};
    IDirect3DQuery9* query_ = nullptr;
    // This is the structure Direct3D fills for a resource manager query, so the kind of query_ and
    // this type must stay matched.
    D3DDEVINFO_RESOURCEMANAGER queryBuffer_{};
    IDirect3DSurface9* memorySurface_ = nullptr;
    // Describes memorySurface_ and has meaning only while that pointer is set. There is one slot,
    // so surfaces of two sizes or formats cannot be held here at once.
    D3DSURFACE_DESC memorySurfaceDesc_{};
    std::shared_ptr<cD3D9RenderWindow> defaultWindow_;
    // The target bound to the device; the requested one is the cache's.
    cD3D9RenderTarget* boundTarget_ = nullptr;
    // Shares ownership of the bound target, while boundTarget_ gives typed access without a cast.
    // Change both together, or the raw pointer may outlive its object.
    std::shared_ptr<IRenderTarget> boundTargetOwner_;
    // Weak entries do not prolong a resource's life. Code walking the list must call lock() and
    // skip entries that return null.
    std::vector<std::weak_ptr<IRendererRes>> resourceList_;
    std::recursive_mutex lock_;

    void AddToResourceList(const std::shared_ptr<IRendererRes>& resource);
};

} // namespace Velto
