// The Direct3D object of the OpenGL device: one adapter per SDL display, and the
// built-in "d3d9.dll" module whose entry makes it.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d9/gl_device.h"

namespace Velto {
namespace {

// An adapter index is SDL's display index, so GetAdapterCount is the range check for the other
// methods. Nothing is cached: each call asks SDL again.
class GlDirect3D : public GlRefCounted<IDirect3D9> {
public:
    // SDL counts the starts of a subsystem, and each object holds one. The static below runs for
    // the first object alone and takes one more that is not given back, so destroying the last
    // object does not shut video down.
    GlDirect3D() : videoReady_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        // Once a device layer has started, video and the GL driver stay loaded: drivers
        // do not come back cleanly after an unload in one process.
        static const bool keepVideo =
            videoReady_ && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)keepVideo;
    }
    ~GlDirect3D() override {
        // Gives back just the start this object made; after a failed start there is none to
        // return.
        if (videoReady_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    UINT GetAdapterCount() override {
        int count = videoReady_ ? SDL_GetNumVideoDisplays() : 0;
        // SDL reports failure as a negative count, which becomes 0 here, so that no adapter index
        // passes the range checks.
        return count > 0 ? static_cast<UINT>(count) : 0;
    }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* outIdentifier) override {
        if (adapter >= GetAdapterCount() || !outIdentifier)
            return D3DERR_INVALIDCALL;
        D3DADAPTER_IDENTIFIER9 identifier{};
        const char* name = SDL_GetDisplayName(static_cast<int>(adapter));
        // The display name may be null or too long: a null one becomes "display", and snprintf
        // cuts a long one to the field and still terminates it.
        std::snprintf(identifier.DeviceName, sizeof(identifier.DeviceName), "%s", name ? name : "display");
        std::snprintf(identifier.Description, sizeof(identifier.Description), "OpenGL 3.3 device");
        const char* driver = SDL_GetCurrentVideoDriver();
        std::snprintf(identifier.Driver, sizeof(identifier.Driver), "SDL %s", driver ? driver : "video");
        *outIdentifier = identifier;
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        return static_cast<UINT>(Modes(adapter, format).size());
    }

    // The mode index counts the filtered list that Modes builds, not SDL's own. If SDL lists 5
    // modes and one is skipped, the valid indices are 0 to 3, matching GetAdapterModeCount for the
    // same format.
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* outMode) override {
        std::vector<D3DDISPLAYMODE> modes = Modes(adapter, format);
        if (mode >= modes.size() || !outMode)
            return D3DERR_INVALIDCALL;
        *outMode = modes[mode];
        return D3D_OK;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* outCaps) override {
        // Adapter 0 is accepted even when there are no displays, so its caps can be read without
        // video; higher indices must exist.
        if (!outCaps || (adapter > 0 && adapter >= GetAdapterCount()))
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        D3DCAPS9 caps{};
        caps.DeviceType = type;
        caps.AdapterOrdinal = adapter;
        caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
        caps.CursorCaps = D3DCURSORCAPS_COLOR | D3DCURSORCAPS_LOWRES;
        caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        caps.PrimitiveMiscCaps = D3DPMISCCAPS_PERSTAGECONSTANT;
        // No power-of-two rule: GL 3.3 textures take any size.
        caps.TextureCaps = 0;
        caps.MaxTextureWidth = 8192;
        caps.MaxTextureHeight = 8192;
        caps.MaxSimultaneousTextures = kGlStageCount;
        caps.NumSimultaneousRTs = 1;
        *outCaps = caps;
        return D3D_OK;
    }

    HMONITOR GetAdapterMonitor(UINT adapter) override {
        if (adapter >= GetAdapterCount())
            return nullptr;
        // The handle is just the index plus one, so that adapter 0 gives 1 and not null, which
        // means failure. It is no system monitor handle and must not be passed to system calls.
        return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(adapter) + 1);
    }

    // On success the caller owns the device's first reference. Once the pointer checks pass, every
    // failure leaves the output null.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** outDevice) override {
        if (!outDevice || !parameters)
            return D3DERR_INVALIDCALL;
        *outDevice = nullptr;
        if (type != D3DDEVTYPE_HAL || adapter >= GetAdapterCount())
            return D3DERR_NOTAVAILABLE;
        HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
        HRESULT result = D3DERR_NOTAVAILABLE;
        GlDevice* device = GlDevice::Create(window, parameters, result);
        // A null device must never come with a success code, so a result that is not a failure is
        // replaced.
        if (!device)
            return FAILED(result) ? result : D3DERR_NOTAVAILABLE;
        *outDevice = device;
        return D3D_OK;
    }

private:
    // Lists modes for X8R8G8B8 and returns an empty list for other formats or a bad adapter. A
    // negative count from SDL also gives an empty list, as the loop does not run.
    std::vector<D3DDISPLAYMODE> Modes(UINT adapter, D3DFORMAT format) {
        std::vector<D3DDISPLAYMODE> modes;
        if (format != D3DFMT_X8R8G8B8 || adapter >= GetAdapterCount())
            return modes;
        int count = SDL_GetNumDisplayModes(static_cast<int>(adapter));
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(static_cast<int>(adapter), i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
                continue;
            // The same size appears once for each refresh rate SDL lists; 0 means the rate is
            // unknown.
            modes.push_back(D3DDISPLAYMODE{static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                                           static_cast<UINT>(std::max(0, mode.refresh_rate)), D3DFMT_X8R8G8B8});
        }
        return modes;
    }

    bool videoReady_;
};

std::atomic<PFN_DIRECT3DCREATE9> entryOverride{nullptr};
// Its address serves as the module handle; the value is not read.
int builtInModule = 0;

} // namespace

// The new object starts with one reference, which the caller must release. A direct call here does
// not look at the override.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new GlDirect3D();
}

HMODULE LoadD3D9Library() { return &builtInModule; }

void* GetD3D9ProcAddress(HMODULE module, const char* name) {
    if (module != &builtInModule || !name || std::strcmp(name, "Direct3DCreate9") != 0)
        return nullptr;
    PFN_DIRECT3DCREATE9 entry = entryOverride.load();
    // The override is read at lookup time, so an entry pointer fetched earlier keeps leading to
    // the old function.
    return reinterpret_cast<void*>(entry ? entry : &Direct3DCreate9);
}

// There is nothing to unload: entry pointers stay valid after this.
BOOL FreeD3D9Library(HMODULE module) { return module == &builtInModule ? TRUE : FALSE; }

// Null brings the built-in entry back.
void SetDirect3DCreate9ForTesting(PFN_DIRECT3DCREATE9 entry) { entryOverride = entry; }

} // namespace Velto
