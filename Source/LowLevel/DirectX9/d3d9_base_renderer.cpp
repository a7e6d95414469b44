/*
 * Drives a Direct3D 9 device for its whole life: loading the library, creating the device, opening
 * and closing scenes, drawing, resetting after loss, and releasing. Two records meet here: state_
 * holds what callers asked for, applied_ what was last handed to the device, and the Do* appliers
 * update applied_ as they send. Resources are listed in resourceList_ so that a reset can release
 * them first and rebuild render targets afterwards. The module must be loaded before Init, and
 * draws do nothing outside a BeginScene and EndScene pair.
 */
#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/LowLevel/DirectX9/d3d9_buffers.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/DirectX9/d3d9_texture.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/picture_decodes.h"
#include "Source/LowLevel/renderer_utils.h"
#include "core/log.h"
#include "core/string_utils.h"

namespace Velto {

namespace {

constexpr const char* kBaseRendererFile = "Source/LowLevel/DirectX9/D3D9BaseRenderer";

// Takes any expression giving an HRESULT, including a result already stored, and yields a bool
// that can steer a branch. Because it expands at the call site, __func__ and __LINE__ name the
// member that made the call. CheckDXCall is a member, so the macro works inside the class's own
// methods.
#define VELTO_DX_CHECK(call) CheckDXCall((call), kBaseRendererFile, __func__, __LINE__)

// Indexed by the renderer's own blend factor numbers, so the order of entries is a contract:
// factor 4 gives D3DBLEND_SRCALPHA and factor 5 D3DBLEND_INVSRCALPHA. Reordering would silently
// change blending for callers that pass these numbers.
const D3DBLEND kBlendTable[12] = {
    D3DBLEND_ZERO,         D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,     D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,    D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,    D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR,  D3DBLEND_INVBLENDFACTOR,
};
// The constants name the winding that is thrown away, not the one that is kept: mode 0 drops
// clockwise faces, mode 1 counter-clockwise ones.
const D3DCULL kCullTable[3] = {D3DCULL_CW, D3DCULL_CCW, D3DCULL_NONE};

// Factors outside 0..11 become D3DBLEND_ONE instead of reading past the table; 12 or -1 both end
// there.
DWORD BlendValue(int factor) { return factor >= 0 && factor < 12 ? kBlendTable[factor] : D3DBLEND_ONE; }
// An unknown mode turns culling off, so geometry is still drawn rather than vanishing.
DWORD CullValue(int mode) { return mode >= 0 && mode < 3 ? kCullTable[mode] : D3DCULL_NONE; }
// A wrap mode beyond the table clamps, the safer reading of an unknown value.
DWORD WrapValue(int mode) { return mode == WrapRepeat ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP; }
// Anything other than FilterLinear becomes point sampling.
DWORD FilterValue(int filter) { return filter == FilterLinear ? D3DTEXF_LINEAR : D3DTEXF_POINT; }

D3DMATRIX ToDevice(const Matrix4x4& matrix) {
    D3DMATRIX out;
    // Copies sixteen floats, 64 bytes, without transposing, so Matrix4x4 has to keep the row order
    // of D3DMATRIX, with the translation in the last row.
    std::memcpy(out.m, matrix.m, sizeof(out.m));
    return out;
}

// Serves the log line of a failed CreateDevice; codes outside these four are logged as "Unknown".
const char* ErrorName(HRESULT result) {
    switch (result) {
    case D3DERR_INVALIDCALL:
        return "D3DERR_INVALIDCALL";
    case D3DERR_NOTAVAILABLE:
        return "D3DERR_NOTAVAILABLE";
    case D3DERR_OUTOFVIDEOMEMORY:
        return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_DEVICELOST:
        return "D3DERR_DEVICELOST";
    default:
        return "Unknown";
    }
}

// The process-wide module: a new renderer frees the previous one first.
HMODULE d3d9Module = nullptr;

void FreeModule() {
    if (d3d9Module)
        FreeD3D9Library(d3d9Module);
    // Nulling the handle makes a second call harmless, which matters because a failed CreateD3D, a
    // failed Init, Shutdown and the next load can each come through here.
    d3d9Module = nullptr;
}

// Hands out a fresh IDirect3D9 that the caller must Release. Besides the renderer's own object it
// provides the short-lived ones used to list modes and adapters, since a Direct3D object keeps the
// adapter list it saw at its creation.
IDirect3D9* MakeDirect3D() {
    if (!d3d9Module)
        return nullptr;
    // The entry point is looked up at run time, so the program needs no link to the DLL; a missing
    // export gives null here instead of a crash.
    auto entry = reinterpret_cast<PFN_DIRECT3DCREATE9>(GetD3D9ProcAddress(d3d9Module, "Direct3DCreate9"));
    return entry ? entry(D3D_SDK_VERSION) : nullptr;
}

} // namespace

// Has to succeed before Init, because CreateD3D uses the module and never loads it. After a failed
// Init that freed the module, or after Shutdown, it must be called again.
bool LoadD3D9ModuleForRenderer() {
    FreeModule();
    d3d9Module = LoadD3D9Library();
    return d3d9Module != nullptr;
}

// Builds 0xAARRGGBB from float channels. Opaque orange {r 1, g 0.5, b 0, a 1} gives 0xFFFF7F00:
// 0.5 * 255 is 127.5 and the cast cuts it to 127.
D3DCOLOR PackColor(const color& value) {
    auto channel = [](float component) -> DWORD {
        // Written as a negated test so that NaN also lands on 0; converting NaN or a negative
        // float to an unsigned integer would be undefined.
        if (!(component > 0.0f))
            return 0;
        return static_cast<DWORD>(std::min(component, 1.0f) * 255.0f);
    };
    return channel(value.a) << 24 | channel(value.r) << 16 | channel(value.g) << 8 | channel(value.b);
}

// Gives null when no renderer is current or when the current one is of another kind, so callers
// have to test the result.
cD3D9BaseRenderer* GetD3D9Renderer() { return dynamic_cast<cD3D9BaseRenderer*>(GetCurrentRenderer()); }

// Keeps the list sorted on insertion: refresh rate from high to low, then width and height from
// low to high. ChooseFullscreenSize relies on this order. Equal modes are kept, so duplicates can
// appear.
void InsertDisplayMode(std::vector<SD3D9DisplayMode>& modes, const SD3D9DisplayMode& mode) {
    auto before = [](const SD3D9DisplayMode& a, const SD3D9DisplayMode& b) {
        if (a.refreshRate != b.refreshRate)
            return a.refreshRate > b.refreshRate;
        if (a.width != b.width)
            return a.width < b.width;
        return a.height < b.height;
    };
    modes.insert(std::lower_bound(modes.begin(), modes.end(), mode, before), mode);
}

// Looks for the widest 60 Hz mode that fits inside the given size, and the tallest among those of
// equal width. For 1920x1080 with 60 Hz modes 1280x720, 1600x900 and 2560x1440 it passes over the
// last and picks 1600x900. When nothing fits it returns false and leaves both sizes as they came
// in.
bool ChooseFullscreenSize(const std::vector<SD3D9DisplayMode>& modes, UINT& width, UINT& height) {
    // Within one refresh rate sizes grow towards the end of the list, so walking backwards meets
    // the largest first and the first fit is the answer.
    for (auto it = modes.rbegin(); it != modes.rend(); ++it) {
        if (it->refreshRate == 60 && it->width <= width && it->height <= height) {
            width = it->width;
            height = it->height;
            return true;
        }
    }
    return false;
}

cD3D9BaseRenderer::cD3D9BaseRenderer() {
    // This white material is the one ForceRenderState sends; Init gives the device a different
    // one, with ambient alone.
    material_.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    material_.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
}

// The qualified call runs this class's own Shutdown, as the derived part is already gone in a base
// destructor. Shutdown nulls device_, so the test also keeps the release from running twice.
cD3D9BaseRenderer::~cD3D9BaseRenderer() {
    // A derived Shutdown has already run when the renderer was shut down properly.
    if (device_)
        cD3D9BaseRenderer::Shutdown();
}

// Logs a failed result and reports it as false; it attempts no recovery, so each caller decides
// what to do next. Success codes other than D3D_OK, such as S_FALSE, count as success.
bool cD3D9BaseRenderer::CheckDXCall(HRESULT result, const char* file, const char* function, int line) {
    if (SUCCEEDED(result))
        return true;
    LogMessage(LogError, file, line, function, "DirectX error in function %s, line %d  (file %s)",
               Quoted(function).c_str(), line,
               file);
    return false;
}

// Makes the long-lived Direct3D object, or keeps the one already there. On failure the module is
// freed as well, so another try has to begin with LoadD3D9ModuleForRenderer.
bool cD3D9BaseRenderer::CreateD3D() {
    if (d3d_)
        return true;
    if (!d3d9Module) {
        VELTO_LOG(LogError, "Failed to load d3d9.dll module.");
        return false;
    }
    // Logged apart from the general failure; MakeDirect3D then finds no entry either and the code
    // falls through to the cleanup below.
    if (!GetD3D9ProcAddress(d3d9Module, "Direct3DCreate9"))
        VELTO_LOG(LogError, "Failed to import \"Direct3DCreate9\" from d3d9.dll module.");
    d3d_ = MakeDirect3D();
    if (d3d_)
        return true;
    FreeModule();
    return false;
}

// Fills the parameters for the first CreateDevice, which is always windowed; fullscreen is reached
// later through a reset. It reads vsyncSupported_, so Init has to evaluate the caps first.
void cD3D9BaseRenderer::BuildPresentParameters(int width, int height) {
    presentParameters_ = D3DPRESENT_PARAMETERS{};
    presentParameters_.BackBufferWidth = static_cast<UINT>(width);
    presentParameters_.BackBufferHeight = static_cast<UINT>(height);
    presentParameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentParameters_.BackBufferCount = 1;
    presentParameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters_.hDeviceWindow = window_;
    presentParameters_.Windowed = TRUE;
    // No depth buffer is created with the device, so Direct3D ignores the format on the next line.
    presentParameters_.EnableAutoDepthStencil = FALSE;
    presentParameters_.AutoDepthStencilFormat = D3DFMT_D24S8;
    presentParameters_.PresentationInterval = vsyncSupported_ ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    state_.vsync = vsyncSupported_;
}

// Picks the first combination Init tries: the HAL device on adapter 0, with vertex processing in
// hardware if the caps allow it and in software otherwise.
void cD3D9BaseRenderer::SelectDeviceInitMode(DWORD& outFlags, UINT& outAdapter, D3DDEVTYPE& outType) {
    outFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    outAdapter = 0;
    outType = D3DDEVTYPE_HAL;
    if (!hardwareTnL_) {
        VELTO_LOG(LogInfo, "Driver does'n support hardware T&L - using software mode");
        outFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    }
    // Makes Direct3D guard its own calls, so the device may be used from more than one thread at
    // some cost in speed.
    outFlags |= D3DCREATE_MULTITHREADED;
}

// One attempt with the given combination. Failure leaves device_ null, so Init can call it again
// with other flags.
bool cD3D9BaseRenderer::CreateDevice(DWORD behaviorFlags, UINT adapter, D3DDEVTYPE type) {
    VELTO_LOG(LogInfo, "CreateDevice with %08X , %d , %dx%d , Format 0x%08X , %08X", behaviorFlags,
              static_cast<int>(adapter), presentParameters_.BackBufferWidth, presentParameters_.BackBufferHeight,
              static_cast<unsigned>(presentParameters_.BackBufferFormat), static_cast<unsigned>(type));
    // Direct3D may write the values it really used back into presentParameters_, which is why the
    // member itself is passed and not a copy.
    HRESULT result = d3d_->CreateDevice(adapter, type, window_, behaviorFlags, &presentParameters_, &device_);
    if (SUCCEEDED(result) && device_)
        return true;
    device_ = nullptr;
    VELTO_LOG(LogError, "    Error : %s", ErrorName(result));
    return false;
}

// Brings the renderer from nothing to a usable device. The order matters: caps come before the
// present parameters, the device before any state, and the default window before the viewport. A
// false return means no device exists.
bool cD3D9BaseRenderer::Init(void* windowData, int width, int height) {
    // The void pointer must have been made from an OsData*, because the static_cast cannot check
    // it. The dynamic_cast then rejects other kinds of window data by giving null.
    auto* data = windowData ? dynamic_cast<OsWinData*>(static_cast<OsData*>(windowData)) : nullptr;
    if (!data || !data->window)
        return false;
    window_ = data->window;
    SetFocus(window_);
    if (!CreateD3D())
        return false;

    // Zeroed first, so that a failed query reads as a card without features instead of as garbage.
    caps_ = D3DCAPS9{};
    d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps_);
    // Both bits have to be clear. A card that takes non-power-of-two textures just under
    // conditions sets the second bit and counts as not supporting them.
    npotSupported_ = !(caps_.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL));
    hardwareTnL_ = (caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    vsyncSupported_ = (caps_.PresentationIntervals & D3DPRESENT_INTERVAL_ONE) != 0;
    perStageConstant_ = (caps_.PrimitiveMiscCaps & D3DPMISCCAPS_PERSTAGECONSTANT) != 0;
    colorCursor_ = (caps_.CursorCaps & D3DCURSORCAPS_COLOR) != 0;
    lowResCursor_ = (caps_.CursorCaps & D3DCURSORCAPS_LOWRES) != 0;
    // The smaller side is kept as one limit for square and non-square textures: 4096x2048 gives
    // 2048.
    maxTextureSize_ = static_cast<int>(std::min(caps_.MaxTextureWidth, caps_.MaxTextureHeight));
    // The upper bound keeps loops over stageCount_ inside the per-stage arrays; the lower one
    // gives a single stage even when the driver reports 0.
    stageCount_ = std::clamp(static_cast<int>(caps_.MaxSimultaneousTextures), 1, kMaxTextureStages);
    maxRenderTargets_ = static_cast<int>(caps_.NumSimultaneousRTs);
    vertexColorSupported_ = true;
    D3DADAPTER_IDENTIFIER9 identifier{};
    d3d_->GetAdapterIdentifier(0, 0, &identifier);

    auto yesNo = [](bool value) { return value ? "Yes" : "No"; };
    VELTO_LOG(LogInfo, "Direct3D 9 Info:");
    VELTO_LOG(LogInfo, "  Vsync support:      %s", yesNo(vsyncSupported_));
    VELTO_LOG(LogInfo, "  NPOT support:       %s", yesNo(npotSupported_));
    VELTO_LOG(LogInfo, "  Stage color support:%s", yesNo(perStageConstant_));
    VELTO_LOG(LogInfo, "  Max texture width:  %d", static_cast<int>(caps_.MaxTextureWidth));
    VELTO_LOG(LogInfo, "  Max texture height: %d", static_cast<int>(caps_.MaxTextureHeight));
    VELTO_LOG(LogInfo, "  Max multitexture:   %d", stageCount_);
    VELTO_LOG(LogInfo, "  Max render targets: %d", maxRenderTargets_);
    VELTO_LOG(LogInfo, "  Hardware T&L:       %s", yesNo(hardwareTnL_));
    VELTO_LOG(LogInfo, "  Vertex color:       %s", yesNo(vertexColorSupported_));

    BuildPresentParameters(width, height);
    DWORD flags = 0;
    UINT adapter = 0;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    SelectDeviceInitMode(flags, adapter, type);
    // Tries up to three devices: the one chosen above, then HAL with software vertex processing,
    // then the reference rasterizer, which is very slow but needs no hardware support.
    if (!CreateDevice(flags, adapter, type)) {
        if (CreateDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, D3DDEVTYPE_HAL)) {
            VELTO_LOG(LogError, "Failed to create hardware device - using software instead (HAL)");
        } else if (CreateDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, D3DDEVTYPE_REF)) {
            VELTO_LOG(LogError, "Failed to create hardware device - using software instead (REF)");
        } else {
            // The object goes before the module, because its code lives in the DLL.
            d3d_->Release();
            d3d_ = nullptr;
            FreeModule();
            adapter_ = 0;
            VELTO_LOG(LogError, "Failed to create device ");
            return false;
        }
    }
    adapter_ = 0;
    VELTO_LOG(LogInfo, "Device created !");
    device_->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    // Set before any applier runs, since binding textures, buffers and render targets skips the
    // device while this is false.
    deviceValid_ = true;
    BecomeCurrentRenderer();
    adapterState_ = 0;
    adapterChanged_ = false;

    identifier = D3DADAPTER_IDENTIFIER9{};
    d3d_->GetAdapterIdentifier(adapter_, 0, &identifier);
    // Name and monitor together are the adapter's identity, which ValidateAdapter compares later
    // to see whether the card or screen has changed.
    adapterName_ = identifier.DeviceName;
    adapterMonitor_ = d3d_->GetAdapterMonitor(adapter_);

    ResetTextureStages();
    // Fills modes_, which the fullscreen size choice and the mode list logged below both read.
    CheckDisplayModes();

    Matrix4x4 projection;
    // A zero height gives an aspect of 1 instead of a division by zero; 1920x1080 gives about
    // 1.78.
    BuildPerspectiveMatrix(projection, 45.0f, height ? static_cast<float>(width) / static_cast<float>(height) : 1.0f,
                           0.001f, 1000.0f);
    SetProjTransform(projection);
    SetDefaultView();
    SetWorldTransform(Matrix4x4{});

    AcquireDefaultWindow();

    DoEnableAlphaBlend(true);
    DoEnableZBuffer(false);
    // The record gets the full back buffer and a 0..1 depth range up front, because SendViewport
    // and DoSetViewport take minZ and maxZ from applied_ and not from their callers.
    applied_.viewport[0] = 0;
    applied_.viewport[1] = 0;
    applied_.viewport[2] = width;
    applied_.viewport[3] = height;
    applied_.minZ = 0.0f;
    applied_.maxZ = 1.0f;
    SetViewport(0, 0, width, height);
    DoSetMinFilter(0, FilterLinear);
    DoSetMagFilter(0, FilterLinear);
    device_->SetSamplerState(0, D3DSAMP_MIPFILTER, 3);
    // With white ambient light and a white ambient material, fixed-function lighting yields full
    // white without any light source; the zero-initialised diffuse part adds nothing.
    D3DMATERIAL9 ambientOnly{};
    ambientOnly.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
    device_->SetMaterial(&ambientOnly);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);

    VELTO_LOG(LogInfo, "Direct3D 9 Adapter info:");
    VELTO_LOG(LogInfo, "  Display:            %s", identifier.DeviceName);
    VELTO_LOG(LogInfo, "  Device:             %s", identifier.Description);
    VELTO_LOG(LogInfo, "  Driver:             %s", identifier.Driver);
    // The 64-bit version holds four 16-bit fields, highest first: 0x0009000E000A0001 prints as
    // 9.14.10.1.
    auto version = static_cast<std::uint64_t>(identifier.DriverVersion.QuadPart);
    VELTO_LOG(LogInfo, "  Version:            %d.%d.%d.%d", static_cast<int>((version >> 48) & 0xFFFF),
              static_cast<int>((version >> 32) & 0xFFFF), static_cast<int>((version >> 16) & 0xFFFF),
              static_cast<int>(version & 0xFFFF));
    VELTO_LOG(LogInfo, "  Vendor ID:          0x%04x", identifier.VendorId);
    VELTO_LOG(LogInfo, "  Device ID:          0x%04x", identifier.DeviceId);
    VELTO_LOG(LogInfo, "  SubSys ID:          0x%04x", identifier.SubSysId);
    VELTO_LOG(LogInfo, "  Revision ID:        0x%04x", identifier.Revision);

    queryBuffer_ = D3DDEVINFO_RESOURCEMANAGER{};
    bool queryMade = SUCCEEDED(device_->CreateQuery(D3DQUERYTYPE_RESOURCEMANAGER, &query_)) && query_;
    VELTO_LOG(LogInfo, "Resource query %s", queryMade ? "created" : "can't be created");
    VELTO_LOG(LogInfo, "Available display modes : ");
    for (const SD3D9DisplayMode& mode : modes_)
        VELTO_LOG(LogInfo, "  %dx%d @%d", mode.width, mode.height, mode.refreshRate);
    // The shutdown ends them.
    StartPictureDecodeWorkers();
    return true;
}

// Rebuilds modes_ for the current adapter. If no second Direct3D object can be made, the old list
// stays as it was.
void cD3D9BaseRenderer::CheckDisplayModes() {
    IDirect3D9* second = MakeDirect3D();
    if (!second) {
        VELTO_LOG(LogError, "CheckDisplayModes failed: can't create additional D3D");
        return;
    }
    modes_.clear();
    // Lists modes of the same format as the back buffer, so a size picked from them suits the
    // device.
    UINT count = second->GetAdapterModeCount(adapter_, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (SUCCEEDED(second->EnumAdapterModes(adapter_, D3DFMT_X8R8G8B8, i, &mode)))
            InsertDisplayMode(modes_, SD3D9DisplayMode{static_cast<std::uint16_t>(mode.Width),
                                                       static_cast<std::uint16_t>(mode.Height),
                                                       static_cast<std::uint16_t>(mode.RefreshRate)});
    }
    second->Release();
}

// Appends the modes of each adapter to outModes without clearing it. Each adapter is sorted by
// itself, so the result is grouped by adapter index and ordered by InsertDisplayMode within a
// group.
bool cD3D9BaseRenderer::GetDisplayModes(std::vector<SDisplayMode>& outModes) {
    IDirect3D9* second = MakeDirect3D();
    if (!second)
        return false;
    UINT adapters = second->GetAdapterCount();
    for (UINT adapter = 0; adapter < adapters; ++adapter) {
        std::vector<SD3D9DisplayMode> sorted;
        UINT count = second->GetAdapterModeCount(adapter, D3DFMT_X8R8G8B8);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode{};
            if (SUCCEEDED(second->EnumAdapterModes(adapter, D3DFMT_X8R8G8B8, i, &mode)))
                InsertDisplayMode(sorted, SD3D9DisplayMode{static_cast<std::uint16_t>(mode.Width),
                                                           static_cast<std::uint16_t>(mode.Height),
                                                           static_cast<std::uint16_t>(mode.RefreshRate)});
        }
        for (const SD3D9DisplayMode& mode : sorted)
            outModes.push_back(SDisplayMode{static_cast<std::uint16_t>(adapter), mode.refreshRate, mode.width,
                                            mode.height});
    }
    second->Release();
    return true;
}

// Returns the mode that was active before the call, not whether the switch worked; IsFullscreen
// tells the outcome. If the mode is already right, nothing is reset.
bool cD3D9BaseRenderer::SetFullscreen(bool fullscreen) {
    bool current = !presentParameters_.Windowed;
    if (current == fullscreen)
        return current;
    // Refreshed at the moment of the switch, because the monitor or its modes may have changed
    // since Init.
    CheckDisplayModes();
    UINT width = presentParameters_.BackBufferWidth;
    UINT height = presentParameters_.BackBufferHeight;
    // The result can be ignored: with no fitting 60 Hz mode, width and height still hold the
    // current back buffer size.
    if (fullscreen)
        ChooseFullscreenSize(modes_, width, height);
    D3DPRESENT_PARAMETERS next = presentParameters_;
    next.Windowed = fullscreen ? FALSE : TRUE;
    next.BackBufferWidth = width;
    next.BackBufferHeight = height;
    presentParameters_ = next;
    // Puts the flag back after a failed reset, so that IsFullscreen tells the old mode and the
    // same switch can be tried again.
    if (!ChangePresentPars(presentParameters_))
        presentParameters_.Windowed = fullscreen ? TRUE : FALSE;
    return current;
}

// Like SetFullscreen, but with a size from the caller. If the mode already matches, the size is
// not looked at; changing just the size is the job of ResizeBackBuffer.
bool cD3D9BaseRenderer::SetDisplayMode(bool fullscreen, int width, int height) {
    bool current = !presentParameters_.Windowed;
    if (current == fullscreen)
        return current;
    CheckDisplayModes();
    // Negative sizes become 0, as a direct cast to UINT would turn -1 into 4294967295. For a
    // windowed swap chain Direct3D reads 0 as the size of the window's client area.
    UINT w = static_cast<UINT>(std::max(width, 0));
    UINT h = static_cast<UINT>(std::max(height, 0));
    if (fullscreen)
        ChooseFullscreenSize(modes_, w, h);
    presentParameters_.Windowed = fullscreen ? FALSE : TRUE;
    presentParameters_.BackBufferWidth = w;
    presentParameters_.BackBufferHeight = h;
    if (!ChangePresentPars(presentParameters_))
        presentParameters_.Windowed = fullscreen ? TRUE : FALSE;
    return current;
}

// Returns true at once when the size is unchanged, so repeated size messages cost no device reset.
bool cD3D9BaseRenderer::ResizeBackBuffer(int width, int height) {
    UINT w = static_cast<UINT>(std::max(width, 0));
    UINT h = static_cast<UINT>(std::max(height, 0));
    if (w == presentParameters_.BackBufferWidth && h == presentParameters_.BackBufferHeight)
        return true;
    // A fullscreen back buffer has to match a display mode, so the wish is brought down to a
    // listed one; a windowed one may have any size.
    if (!presentParameters_.Windowed)
        ChooseFullscreenSize(modes_, w, h);
    presentParameters_.BackBufferWidth = w;
    presentParameters_.BackBufferHeight = h;
    // While the device is lost the new size is just stored; the reset made in BeginScene passes
    // presentParameters_ and so picks it up.
    if (!deviceValid_)
        return false;
    return ChangePresentPars(presentParameters_);
}

// Returns the previous setting, or false when the card cannot wait for the refresh. The interval
// is part of the present parameters, so a change costs a full device reset with all its releasing
// and reloading.
bool cD3D9BaseRenderer::SetVSync(bool on) {
    if (!vsyncSupported_)
        return false;
    bool previous = state_.vsync;
    state_.vsync = on;
    presentParameters_.PresentationInterval = on ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    ChangePresentPars(presentParameters_);
    return previous;
}

bool cD3D9BaseRenderer::IsFullscreen() {
    fullscreenCap_ = !presentParameters_.Windowed;
    return fullscreenCap_;
}

// The single way to a device reset: release what blocks it, reset, then restore. It serves mode,
// size and vsync changes as well as recovery in BeginScene. On failure the device counts as
// invalid and reloadPending_ is set for a later BeginScene.
bool cD3D9BaseRenderer::ChangePresentPars(const D3DPRESENT_PARAMETERS& parameters) {
    if (!device_)
        return false;
    // Reset writes into its argument, and callers often pass presentParameters_ itself, so the
    // copy keeps the member unchanged unless the reset succeeds.
    D3DPRESENT_PARAMETERS next = parameters;
    // Reset fails while default-pool resources are still alive, so these go first; managed ones
    // survive a reset and are kept.
    FreeD3DData(true);
    VELTO_LOG(LogInfo, "Performing device reset ...");
    HRESULT result = device_->Reset(&next);
    VELTO_DX_CHECK(result);
    deviceValid_ = SUCCEEDED(result);
    if (deviceValid_) {
        presentParameters_ = next;
        ReloadResources();
        adapterState_ = 0;
        adapterChanged_ = false;
        return true;
    }
    VELTO_LOG(LogError, "Device reset failed");
    reloadPending_ = true;
    ValidateAdapter();
    return false;
}

// The list keeps weak entries, so being listed doesn't keep a resource alive; dead entries are
// swept out by FreeD3DData and ReloadResources. The creating methods call this after Create or
// Load has succeeded.
void cD3D9BaseRenderer::AddToResourceList(const std::shared_ptr<IRendererRes>& resource) {
    Lock();
    Unlock();
    resourceList_.push_back(resource);
    AppendLiveResource(resource);
}

// Unbinds first and releases afterwards, since the device holds references to whatever is bound.
// With keepManaged true, as before a reset, managed resources stay; Shutdown passes false and
// releases those too.
void cD3D9BaseRenderer::FreeD3DData(bool keepManaged) {
    Lock();
    Unlock();
    VELTO_LOG(LogInfo, "FreeD3DData");
    // Moves the device off any other render target, so that target's surface can really be freed.
    if (defaultWindow_)
        DoSetRenderTarget(defaultWindow_);
    DoSetVertexBuffer(nullptr);
    DoSetIndexBuffer(nullptr);
    // The default window is not in resourceList_, so the loop below would miss it and it has to be
    // released here.
    if (defaultWindow_)
        defaultWindow_->Release();
    if (memorySurface_) {
        memorySurface_->Release();
        memorySurface_ = nullptr;
    }
    if (query_) {
        query_->Release();
        query_ = nullptr;
    }
    // Forgetting the layout also makes ApplyVertexDef send it again after the reset instead of
    // treating it as already set.
    applied_.vertexDef.reset();
    applied_.vertexBuffer.reset();
    applied_.indexBuffer.reset();
    for (int stage = 0; stage < stageCount_; ++stage)
        DoSetTexture(stage, nullptr);
    // Strong references are gathered first and released after erase_if is done. A resource that
    // died in the middle of the sweep could otherwise change resourceList_ while it is being
    // walked.
    std::vector<std::shared_ptr<IRendererRes>> live;
    std::erase_if(resourceList_, [&](const std::weak_ptr<IRendererRes>& entry) {
        auto resource = entry.lock();
        if (!resource)
            return true;
        live.push_back(std::move(resource));
        return false;
    });
    for (auto& resource : live)
        if (!keepManaged || !resource->IsManaged())
            resource->Release();
    // Last references may drop here; their deleters purge the bookkeeping.
    live.clear();
}

// Rebuilds after a successful reset, which puts the device's own states back to their defaults.
// The window surface comes first, then states, viewport and transforms, then the other render
// targets. Without a valid device it returns early and reloadPending_ stays set.
void cD3D9BaseRenderer::ReloadResources() {
    if (!deviceValid_)
        return;
    Lock();
    Unlock();
    VELTO_LOG(LogInfo, "Recreating resources ...");
    // The default window exists already at this point, so this recreates it at the size now in
    // presentParameters_.
    AcquireDefaultWindow();
    if (auto callback = GetCallback())
        callback->OnRendererEvent(1);
    RestoreDeviceState();
    SendViewport();
    DoSetProjTransform(state_.projection);
    DoSetViewTransform(state_.view);
    DoSetWorldTransform(state_.world);
    std::vector<std::shared_ptr<IRendererRes>> live;
    std::erase_if(resourceList_, [&](const std::weak_ptr<IRendererRes>& entry) {
        auto resource = entry.lock();
        if (!resource)
            return true;
        live.push_back(std::move(resource));
        return false;
    });
    for (auto& resource : live) {
        int kind = resource->GetResourceType();
        // Just the two render target kinds are recreated here, and the type check is what makes
        // the static_cast valid.
        if (kind == ResRenderWindow || kind == ResRenderTexture)
            static_cast<cD3D9RenderTarget*>(resource.get())->Recreate();
    }
    live.clear();
    if (!query_) {
        queryBuffer_ = D3DDEVINFO_RESOURCEMANAGER{};
        if (FAILED(device_->CreateQuery(D3DQUERYTYPE_RESOURCEMANAGER, &query_)))
            query_ = nullptr;
    }
    // Cleared last; until then BeginScene would start the reload again.
    reloadPending_ = false;
}

// Compares the adapter with the identity stored by Init. Returns 0 when it is the same, 1 when it
// has changed or its index is gone, and 2 when there is no adapter or no Direct3D object could be
// made to ask.
int cD3D9BaseRenderer::ValidateAdapter() {
    // State 1 sticks: the adapters aren't asked again until a successful reset or a new Init puts
    // the state back to 0.
    if (adapterState_ == 1)
        return 1;
    IDirect3D9* second = MakeDirect3D();
    if (!second)
        return 2;
    UINT count = second->GetAdapterCount();
    std::string currentName;
    HMONITOR currentMonitor = nullptr;
    int state;
    if (adapter_ < count) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        second->GetAdapterIdentifier(adapter_, 0, &identifier);
        currentName = identifier.DeviceName;
        currentMonitor = second->GetAdapterMonitor(adapter_);
        // Both have to match, because a display name such as \\.\DISPLAY1 can pass to another
        // monitor.
        state = currentName == adapterName_ && currentMonitor == adapterMonitor_ ? 0 : 1;
    } else {
        state = count == 0 ? 2 : 1;
    }
    second->Release();
    if (state != 0) {
        VELTO_LOG(LogError, "Video adapter isn't valid anymore !");
        VELTO_LOG(LogError, "    Cur Adapters count %d", static_cast<int>(count));
        VELTO_LOG(LogError, "    Old Adapter : %d - %s ( 0x%08X )", static_cast<int>(adapter_), adapterName_.c_str(),
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(adapterMonitor_)));
        if (adapter_ < count)
            VELTO_LOG(LogError, "    Cur Adapter : %d - %s ( 0x%08X )", static_cast<int>(adapter_),
                      currentName.empty() ? "<NO NAME>" : currentName.c_str(),
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(currentMonitor)));
        if (count == 0)
            VELTO_LOG(LogError, "There is no available video adapters");
    }
    adapterState_ = state;
    // State 2 doesn't set this flag, so BeginScene goes on testing the device while no adapter is
    // present and stops doing so once the adapter is a different one.
    adapterChanged_ = state == 1;
    return state;
}

// Checks the device, repairs it if possible, and opens a scene on the requested target. When the
// scene opens, the lock taken here stays held until EndScene gives it back, so the two must be
// paired on the same thread; the other ways out unlock before returning.
bool cD3D9BaseRenderer::BeginScene() {
    Lock();
    HRESULT answer = D3D_OK;
    // Five tries bound the wait. A device that can be reset is reset and then tested again, so a
    // good reset in the first pass is confirmed in the second.
    for (int attempt = 0; attempt < 5 && !adapterChanged_ && device_; ++attempt) {
        answer = device_->TestCooperativeLevel();
        if (answer == D3D_OK)
            break;
        if (answer == D3DERR_DEVICENOTRESET) {
            ChangePresentPars(presentParameters_);
            continue;
        }
        VELTO_LOG(LogError, "Device is lost");
        deviceValid_ = false;
        sceneBegun_ = false;
        FreeD3DData(true);
        ValidateAdapter();
        Unlock();
        return true;
    }
    // Covers the ways out of the loop: after five failed resets answer still holds
    // D3DERR_DEVICENOTRESET, and with a changed adapter or no device the loop may not have run at
    // all while answer is D3D_OK.
    deviceValid_ = device_ && !adapterChanged_ && answer == D3D_OK;
    if (deviceValid_) {
        if (reloadPending_)
            ReloadResources();
        // A second BeginScene inside an open scene falls through, gives back its own lock and
        // returns false, leaving the first scene open.
        if (device_ && !sceneBegun_) {
            auto requested = GetRenderTarget();
            // Rebinds just on a real change, as switching targets also sends the viewport again.
            if (requested && requested.get() != static_cast<IRenderTarget*>(boundTarget_))
                DoSetRenderTarget(requested);
            if (boundTarget_ && boundTarget_->BeginScene()) {
                sceneBegun_ = true;
                SetSceneInProgress(true);
                return true;
            }
        }
    }
    Unlock();
    return false;
}

// Closes the scene, collects resource statistics for window targets, shows the result and gives
// back the lock from BeginScene. The sceneBegun_ test in front keeps a stray call from unlocking
// what it never locked.
bool cD3D9BaseRenderer::EndScene() {
    if (!device_ || !sceneBegun_)
        return false;
    cD3D9RenderTarget* target = boundTarget_;
    if (!target || !target->EndScene()) {
        // A failing target still ends the scene here, otherwise the lock would stay held and later
        // BeginScene calls would be refused.
        sceneBegun_ = false;
        SetSceneInProgress(false);
        Unlock();
        return false;
    }
    bool isWindow = target->GetResourceType() == ResRenderWindow;
    if (isWindow && query_) {
        query_->Issue(D3DISSUE_END);
        // Waits actively until the driver has the numbers. The flush flag pushes queued commands
        // out, without which the answer might never come; a lost device gives an error code
        // instead of S_FALSE and so ends the loop.
        while (query_->GetData(&queryBuffer_, sizeof(queryBuffer_), D3DGETDATA_FLUSH) == S_FALSE) {
        }
        const D3DRESOURCESTATS& textures = queryBuffer_.stats[D3DRTYPE_TEXTURE];
        const D3DRESOURCESTATS& vertices = queryBuffer_.stats[D3DRTYPE_VERTEXBUFFER];
        const D3DRESOURCESTATS& indices = queryBuffer_.stats[D3DRTYPE_INDEXBUFFER];
        SRendererStatistics& statistics = MutableCurrentStatistics();
        statistics.texturesUsed = textures.NumUsed;
        statistics.textureBytesUsed = textures.WorkingSetBytes;
        statistics.liveTextures = textures.TotalManaged;
        statistics.liveTextureBytes = textures.TotalBytes;
        statistics.vertexBuffersUsed = vertices.NumUsed;
        statistics.vertexBufferBytesUsed = vertices.WorkingSetBytes;
        statistics.liveVertexBuffers = vertices.TotalManaged;
        statistics.liveVertexBufferBytes = vertices.TotalBytes;
        statistics.indexBuffersUsed = indices.NumUsed;
        statistics.indexBufferBytesUsed = indices.WorkingSetBytes;
        statistics.liveIndexBuffers = indices.TotalManaged;
        statistics.liveIndexBufferBytes = indices.TotalBytes;
        statistics.flags |= 1;
    }
    target->FlipBuffer();
    sceneBegun_ = false;
    SetSceneInProgress(false);
    Unlock();
    // A frame is counted per presented window, so scenes drawn into textures add to the running
    // frame without closing it.
    if (isWindow)
        EndFrameStatistics();
    return true;
}

// Makes the main window's target on the first call and, on later ones, just recreates its surface
// at the current back buffer size. Keeping the same object means pointers to it stay good across a
// reset.
void cD3D9BaseRenderer::AcquireDefaultWindow() {
    UINT width = presentParameters_.BackBufferWidth;
    UINT height = presentParameters_.BackBufferHeight;
    if (defaultWindow_) {
        defaultWindow_->Create(static_cast<int>(width), static_cast<int>(height));
        return;
    }
    auto window = std::shared_ptr<cD3D9RenderWindow>(new cD3D9RenderWindow(window_, true), DeleteRendererResource);
    // On first creation the new window becomes default, current and bound target together, so
    // there is something to draw into before anybody picks a target.
    defaultWindow_ = window;
    boundTarget_ = window.get();
    boundTargetOwner_ = window;
    SetDefaultRenderTargetOnly(window);
    SetCurrentRenderTargetOnly(window);
    window->Create(static_cast<int>(width), static_cast<int>(height));
}

// Makes a target for an additional window at the size of its client area. Returns null for foreign
// window data or a failed Create, and then nothing has been added to resourceList_.
std::shared_ptr<IRenderTarget> cD3D9BaseRenderer::CreateRenderWindow(void* windowData) {
    auto* data = windowData ? dynamic_cast<OsWinData*>(static_cast<OsData*>(windowData)) : nullptr;
    if (!data || !data->window)
        return nullptr;
    auto window = std::shared_ptr<cD3D9RenderWindow>(new cD3D9RenderWindow(data->window, false), DeleteRendererResource);
    RECT client{};
    GetClientRect(data->window, &client);
    if (!window->Create(client.right - client.left, client.bottom - client.top))
        return nullptr;
    AddToResourceList(window);
    return window;
}

// Lets go of a target that must no longer be bound and falls back to the default window. It
// changes the record alone, with no device call; a null, unbound or default target is ignored.
void cD3D9BaseRenderer::DetachRenderTarget(cD3D9RenderTarget* target) {
    if (target && target == boundTarget_ && defaultWindow_ && target != defaultWindow_.get()) {
        boundTarget_ = defaultWindow_.get();
        boundTargetOwner_ = defaultWindow_;
    }
}

// Releases in order of dependence: resources, targets, device, Direct3D object and finally the DLL
// that holds their code. A second call finds no device and returns false.
bool cD3D9BaseRenderer::Shutdown() {
    if (!device_)
        return false;
    Lock();
    Unlock();
    FreeD3DData(false);
    // No texture decodes any more: the workers' threads go, and what they hold with them.
    StopPictureDecodes();
    if (query_) {
        query_->Release();
        query_ = nullptr;
    }
    if (boundTarget_)
        boundTarget_->Release();
    boundTarget_ = nullptr;
    boundTargetOwner_.reset();
    if (defaultWindow_)
        defaultWindow_->Release();
    defaultWindow_.reset();
    cRendererCommon::Shutdown();
    applied_.vertexDef.reset();
    applied_.vertexBuffer.reset();
    applied_.indexBuffer.reset();
    device_->Release();
    device_ = nullptr;
    deviceValid_ = false;
    if (d3d_)
        d3d_->Release();
    d3d_ = nullptr;
    FreeModule();
    return true;
}

// Appliers.

bool cD3D9BaseRenderer::SetRenderStateChecked(D3DRENDERSTATETYPE state, DWORD value, int line) {
    applied_.dirty = true;
    return device_ && CheckDXCall(device_->SetRenderState(state, value), kBaseRendererFile, "SetRenderState", line);
}

bool cD3D9BaseRenderer::SetSamplerStateChecked(int stage, D3DSAMPLERSTATETYPE state, DWORD value, int line) {
    applied_.dirty = true;
    return device_ &&
           CheckDXCall(device_->SetSamplerState(static_cast<DWORD>(stage), state, value), kBaseRendererFile, "SetSamplerState", line);
}

bool cD3D9BaseRenderer::SetTextureStageStateChecked(int stage, D3DTEXTURESTAGESTATETYPE state, DWORD value, int line) {
    applied_.dirty = true;
    return device_ && CheckDXCall(device_->SetTextureStageState(static_cast<DWORD>(stage), state, value), kBaseRendererFile,
                                  "SetTextureStageState", line);
}

// Binds the target and remembers it even if the device can't take it now, so the record is right
// when the device returns. Null, or a target of another kind, leaves nothing bound in the record.
void cD3D9BaseRenderer::DoSetRenderTarget(const std::shared_ptr<IRenderTarget>& target) {
    if (!device_)
        return;
    applied_.dirty = true;
    auto* d3dTarget = dynamic_cast<cD3D9RenderTarget*>(target.get());
    boundTarget_ = d3dTarget;
    boundTargetOwner_ = d3dTarget ? target : nullptr;
    if (d3dTarget && d3dTarget->GetSurface() && deviceValid_) {
        VELTO_DX_CHECK(device_->SetRenderTarget(0, d3dTarget->GetSurface()));
        // SetRenderTarget sets the device's viewport to the whole new surface, so the recorded one
        // has to be sent again.
        SendViewport();
    }
}

// The slot holds a plain pointer that doesn't keep the texture alive; DetachTexture is there to
// clear it. If the device isn't valid the slot is set to null, because nothing was bound.
void cD3D9BaseRenderer::DoSetTexture(int stage, cD3D9Texture* texture) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    applied_.dirty = true;
    if (texture && deviceValid_ && device_) {
        VELTO_DX_CHECK(device_->SetTexture(static_cast<DWORD>(stage), texture->GetDeviceTexture()));
        applied_.stages[stage].texture = texture;
        return;
    }
    if (deviceValid_ && device_)
        VELTO_DX_CHECK(device_->SetTexture(static_cast<DWORD>(stage), nullptr));
    applied_.stages[stage].texture = nullptr;
}

// Skips the device call when the layout is the one last applied, which is the usual case for
// buffers sharing a vertex type.
bool cD3D9BaseRenderer::ApplyVertexDef(const std::shared_ptr<IVertexDef>& layout) {
    if (!layout || !device_)
        return false;
    if (applied_.vertexDef == layout)
        return true;
    applied_.vertexDef = layout;
    return layout->Apply();
}

// Binds the buffer with its layout and stride. A null buffer, or an invalid device, clears the
// record and returns true, since unbinding counts as success.
bool cD3D9BaseRenderer::DoSetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) {
    if (!device_)
        return false;
    applied_.dirty = true;
    auto* d3dBuffer = dynamic_cast<cD3D9VertexBuffer*>(buffer.get());
    if (d3dBuffer && deviceValid_) {
        // The layout goes first: if it cannot be applied, the stream isn't touched and the
        // vertices aren't read with a wrong format.
        if (!ApplyVertexDef(buffer->GetVertexDef()))
            return false;
        if (VELTO_DX_CHECK(device_->SetStreamSource(0, d3dBuffer->GetDeviceBuffer(), 0,
                                                    static_cast<UINT>(buffer->GetStride())))) {
            applied_.vertexBuffer = buffer;
            return true;
        }
        // After a failed bind the stream is emptied as well, so device and record agree that no
        // buffer is set and draws are skipped.
        device_->SetStreamSource(0, nullptr, 0, 0);
        applied_.vertexBuffer.reset();
        return false;
    }
    applied_.vertexBuffer.reset();
    if (deviceValid_)
        device_->SetStreamSource(0, nullptr, 0, 0);
    return true;
}

// Same pattern as the vertex buffer without a layout: bind and record, or on failure clear both
// sides.
bool cD3D9BaseRenderer::DoSetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) {
    if (!device_)
        return false;
    applied_.dirty = true;
    auto* d3dBuffer = dynamic_cast<cD3D9IndexBuffer*>(buffer.get());
    if (d3dBuffer && deviceValid_) {
        if (VELTO_DX_CHECK(device_->SetIndices(d3dBuffer->GetDeviceBuffer()))) {
            applied_.indexBuffer = buffer;
            return true;
        }
        device_->SetIndices(nullptr);
        applied_.indexBuffer.reset();
        return false;
    }
    applied_.indexBuffer.reset();
    if (deviceValid_)
        device_->SetIndices(nullptr);
    return true;
}

void cD3D9BaseRenderer::DoEnableAlphaBlend(bool on) {
    applied_.alphaBlend = on;
    SetRenderStateChecked(D3DRS_ALPHABLENDENABLE, on ? TRUE : FALSE, __LINE__);
}

void cD3D9BaseRenderer::DoEnableAlphaTest(bool on) {
    applied_.alphaTest = on;
    SetRenderStateChecked(D3DRS_ALPHATESTENABLE, on ? TRUE : FALSE, __LINE__);
}

void cD3D9BaseRenderer::DoEnableZBuffer(bool on) {
    // No depth buffer exists: the state is only remembered.
    applied_.zBuffer = on;
    applied_.dirty = true;
}

void cD3D9BaseRenderer::DoEnableZWrite(bool on) {
    applied_.zWrite = on;
    SetRenderStateChecked(D3DRS_ZWRITEENABLE, on ? TRUE : FALSE, __LINE__);
}

void cD3D9BaseRenderer::DoSetDrawMode(int mode) {
    applied_.drawMode = mode;
    // Direct3D numbers fill modes from 1, so mode 0 sends D3DFILL_POINT and mode 2 D3DFILL_SOLID.
    // The value isn't range checked, so callers must stay within 0..2.
    SetRenderStateChecked(D3DRS_FILLMODE, static_cast<DWORD>(mode + 1), __LINE__);
}

void cD3D9BaseRenderer::DoSetCullMode(int mode) {
    applied_.cullMode = mode;
    SetRenderStateChecked(D3DRS_CULLMODE, CullValue(mode), __LINE__);
}

void cD3D9BaseRenderer::DoSetAlphaCmpFunc(int func) {
    applied_.alphaFunc = func;
    // Direct3D comparisons begin at 1: func 0 sends D3DCMP_NEVER and func 7 D3DCMP_ALWAYS.
    SetRenderStateChecked(D3DRS_ALPHAFUNC, static_cast<DWORD>(func + 1), __LINE__);
}

void cD3D9BaseRenderer::DoSetAlphaRefVal(float value) {
    applied_.alphaRef = value;
    // NaN (an unset reference) counts as 0: clamping leaves it NaN, which no integer holds.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // The device compares alpha against an integer from 0 to 255; a reference of 0.5 becomes 127.
    SetRenderStateChecked(D3DRS_ALPHAREF, static_cast<DWORD>(clamped * 255.0f), __LINE__);
}

// The stage test protects the applied_.stages array; a stage outside it is ignored without a log
// entry. The same holds for the wrap and filter setters that follow.
void cD3D9BaseRenderer::DoSetTextureWrapU(int stage, int mode) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    applied_.stages[stage].wrapU = mode;
    SetSamplerStateChecked(stage, D3DSAMP_ADDRESSU, WrapValue(mode), __LINE__);
}

void cD3D9BaseRenderer::DoSetTextureWrapV(int stage, int mode) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    applied_.stages[stage].wrapV = mode;
    SetSamplerStateChecked(stage, D3DSAMP_ADDRESSV, WrapValue(mode), __LINE__);
}

void cD3D9BaseRenderer::DoSetMinFilter(int stage, int filter) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    applied_.stages[stage].minFilter = filter;
    SetSamplerStateChecked(stage, D3DSAMP_MINFILTER, FilterValue(filter), __LINE__);
}

void cD3D9BaseRenderer::DoSetMagFilter(int stage, int filter) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    applied_.stages[stage].magFilter = filter;
    SetSamplerStateChecked(stage, D3DSAMP_MAGFILTER, FilterValue(filter), __LINE__);
}

void cD3D9BaseRenderer::DoSetViewTransform(const Matrix4x4& matrix) {
    // Stores the matrix as given; the half-pixel shift below goes into the sent copy alone.
    // SetHalfPixelOffset can therefore resend applied_.view without the shift piling up.
    applied_.view = matrix;
    applied_.dirty = true;
    if (!device_)
        return;
    D3DMATRIX sent = ToDevice(matrix);
    if (applied_.halfPixelOffset) {
        // matrix x translate(-0.5, -0.5, 0), for row vectors.
        for (int row = 0; row < 4; ++row) {
            // Each row is shifted by its own w: a translation row (10, 20, 0, 1) becomes (9.5,
            // 19.5, 0, 1), while rows with w 0 stay as they are. Direct3D 9 puts pixel centres on
            // whole coordinates, and the half step lines texels up with pixels.
            sent.m[row][0] -= 0.5f * sent.m[row][3];
            sent.m[row][1] -= 0.5f * sent.m[row][3];
        }
    }
    VELTO_DX_CHECK(device_->SetTransform(D3DTS_VIEW, &sent));
}

void cD3D9BaseRenderer::DoSetProjTransform(const Matrix4x4& matrix) {
    applied_.projection = matrix;
    applied_.dirty = true;
    if (!device_)
        return;
    D3DMATRIX sent = ToDevice(matrix);
    VELTO_DX_CHECK(device_->SetTransform(D3DTS_PROJECTION, &sent));
}

void cD3D9BaseRenderer::DoSetWorldTransform(const Matrix4x4& matrix) {
    applied_.world = matrix;
    applied_.dirty = true;
    if (!device_)
        return;
    D3DMATRIX sent = ToDevice(matrix);
    VELTO_DX_CHECK(device_->SetTransform(D3DTS_WORLD, &sent));
}

// Sends the recorded viewport again, for when the device has lost its own through a reset or a
// change of target. Negative values are sent as 0, since the fields are unsigned.
void cD3D9BaseRenderer::SendViewport() {
    if (!device_)
        return;
    D3DVIEWPORT9 viewport{static_cast<DWORD>(std::max(applied_.viewport[0], 0)),
                          static_cast<DWORD>(std::max(applied_.viewport[1], 0)),
                          static_cast<DWORD>(std::max(applied_.viewport[2], 0)),
                          static_cast<DWORD>(std::max(applied_.viewport[3], 0)), applied_.minZ, applied_.maxZ};
    VELTO_DX_CHECK(device_->SetViewport(&viewport));
}

bool cD3D9BaseRenderer::DoSetViewport(const int rect[4]) {
    // The rectangle is recorded as given, before the clamp. Clear compares it with the requested
    // one, and a clamped copy would look different there every time.
    std::copy(rect, rect + 4, applied_.viewport);
    applied_.dirty = true;
    if (!device_)
        return false;
    D3DVIEWPORT9 viewport{static_cast<DWORD>(std::max(rect[0], 0)), static_cast<DWORD>(std::max(rect[1], 0)),
                          static_cast<DWORD>(std::max(rect[2], 0)), static_cast<DWORD>(std::max(rect[3], 0)),
                          applied_.minZ, applied_.maxZ};
    return VELTO_DX_CHECK(device_->SetViewport(&viewport));
}

void cD3D9BaseRenderer::DoSetSrcBlend(int factor) {
    applied_.srcBlend = factor;
    SetRenderStateChecked(D3DRS_SRCBLEND, BlendValue(factor), __LINE__);
}

void cD3D9BaseRenderer::DoSetDstBlend(int factor) {
    applied_.dstBlend = factor;
    SetRenderStateChecked(D3DRS_DESTBLEND, BlendValue(factor), __LINE__);
}

// Blend operations also count from 1 in Direct3D, so op 0 sends D3DBLENDOP_ADD.
void cD3D9BaseRenderer::DoSetBlendOp(int op) {
    applied_.blendOp = op;
    SetRenderStateChecked(D3DRS_BLENDOP, static_cast<DWORD>(op + 1), __LINE__);
}

// Makes no device call: Direct3D takes the clear colour as an argument of Clear, so packing it
// here is enough.
void cD3D9BaseRenderer::DoSetClearColor(const color& value) {
    applied_.clearColor = value;
    applied_.packedClearColor = PackColor(value);
    applied_.dirty = true;
}

void cD3D9BaseRenderer::DoSetBlendColor(const color& value) {
    applied_.blendColor = value;
    applied_.packedBlendColor = PackColor(value);
    SetRenderStateChecked(D3DRS_BLENDFACTOR, applied_.packedBlendColor, __LINE__);
}

void cD3D9BaseRenderer::DoSetAmbientColor(const color& value) {
    applied_.ambientColor = value;
    applied_.packedAmbientColor = PackColor(value);
    SetRenderStateChecked(D3DRS_AMBIENT, applied_.packedAmbientColor, __LINE__);
}

// Returns the old setting so a caller can put it back later. The view matrix is sent again at once
// on a change, as the shift is part of it.
bool cD3D9BaseRenderer::SetHalfPixelOffset(bool on) {
    bool previous = applied_.halfPixelOffset;
    if (previous != on) {
        applied_.halfPixelOffset = on;
        DoSetViewTransform(applied_.view);
    }
    return previous;
}

ITexture* cD3D9BaseRenderer::GetStageTexture(int stage) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return nullptr;
    return applied_.stages[stage].texture;
}

// Clears the texture from each stage, since one texture can sit on several at once. Afterwards no
// slot points to it, which matters because the slots are plain pointers.
void cD3D9BaseRenderer::DetachTexture(cD3D9Texture* texture) {
    for (int stage = 0; stage < kMaxTextureStages; ++stage) {
        if (texture && applied_.stages[stage].texture == texture) {
            if (device_ && deviceValid_)
                device_->SetTexture(static_cast<DWORD>(stage), nullptr);
            applied_.stages[stage].texture = nullptr;
            applied_.dirty = true;
        }
    }
}

// A not-a-number compares unequal to everything, itself included, so != alone
// already counts it as a difference.
bool cD3D9BaseRenderer::ColorDiffers(const color& a, const color& b) {
    // The single | evaluates the four comparisons without branches; the result is the same as with
    // ||.
    return (a.r != b.r) | (a.g != b.g) | (a.b != b.b) | (a.a != b.a);
}

// Compares a row of four floats at a time with the compiler's vector types. A lane that differs
// becomes -1, with its bits set, and an equal one 0, so OR-ing the rows leaves a trace of any
// difference: a mismatch in row 2, column 1 makes lane 1 nonzero. NaN counts as different here
// too.
bool cD3D9BaseRenderer::MatrixDiffers(const Matrix4x4& a, const Matrix4x4& b) {
    using Float4 = float __attribute__((vector_size(16)));
    using Int4 = int __attribute__((vector_size(16)));
    Int4 differs{};
    for (int row = 0; row < 4; ++row) {
        Float4 x, y;
        // Copying avoids any demand on the alignment of the matrix, which a direct cast to the
        // 16-byte vector type would make.
        std::memcpy(&x, a.m + 4 * row, sizeof(x));
        std::memcpy(&y, b.m + 4 * row, sizeof(y));
        differs |= x != y;
    }
    return (differs[0] | differs[1] | differs[2] | differs[3]) != 0;
}

// Sends the states to the device without comparing them first, for when the device can no longer
// be assumed to match applied_. Filters and wrap modes are repeated from applied_, most of the
// rest comes from state_.
void cD3D9BaseRenderer::ForceRenderState() {
    int stages = std::min(stageCount_, kMaxTextureStages);
    for (int stage = 0; stage < stages; ++stage) {
        const SAppliedStage& entry = applied_.stages[stage];
        DoSetMinFilter(stage, entry.minFilter);
        DoSetMagFilter(stage, entry.magFilter);
        DoSetTextureWrapU(stage, entry.wrapU);
        DoSetTextureWrapV(stage, entry.wrapV);
        // The requested texture is held weakly. If it has died meanwhile, lock gives null and the
        // stage is unbound.
        auto texture = state_.stages[stage].texture.lock();
        DoSetTexture(stage, dynamic_cast<cD3D9Texture*>(texture.get()));
    }
    if (device_)
        VELTO_DX_CHECK(device_->SetMaterial(&material_));
    DoEnableAlphaBlend(state_.alphaBlend);
    DoEnableZBuffer(state_.zBuffer);
    DoEnableZWrite(state_.zWrite);
    DoEnableAlphaTest(state_.alphaTest);
    DoSetSrcBlend(state_.srcBlend);
    DoSetDstBlend(state_.dstBlend);
    DoSetDrawMode(state_.drawMode);
    DoSetBlendColor(state_.blendColor);
    DoSetCullMode(state_.cullMode);
    DoSetAlphaRefVal(state_.alphaRef);
    DoSetAlphaCmpFunc(state_.alphaFunc);
    DoSetAmbientColor(state_.ambientColor);
    DoSetBlendOp(state_.blendOp);
    // Calls Apply directly, because ApplyVertexDef would see the same layout and skip it.
    if (applied_.vertexDef)
        applied_.vertexDef->Apply();
    DoSetIndexBuffer(state_.indexBuffer.lock());
    DoSetVertexBuffer(state_.vertexBuffer.lock());
    DoSetProjTransform(state_.projection);
    DoSetViewTransform(state_.view);
    DoSetWorldTransform(state_.world);
    if (device_)
        device_->SetRenderState(D3DRS_COLORVERTEX, TRUE);
}

// Brings clear colour and viewport up to date even when nothing is to be cleared. The second
// argument is ignored, as there is no depth buffer.
void cD3D9BaseRenderer::Clear(bool clearColor, bool) {
    if (!deviceValid_ || !device_)
        return;
    if (state_.constantTint)
        SetClearColor(color{1, 1, 1, 1});
    if (ColorDiffers(state_.clearColor, applied_.clearColor))
        DoSetClearColor(state_.clearColor);
    // Has to come before the device's Clear, which without a rectangle list fills just the
    // viewport.
    if (!std::equal(state_.viewport, state_.viewport + 4, applied_.viewport))
        DoSetViewport(state_.viewport);
    if (clearColor)
        VELTO_DX_CHECK(device_->Clear(0, nullptr, D3DCLEAR_TARGET, applied_.packedClearColor, 1.0f, 0));
}

namespace {

// Returns 0 for primitive types that aren't supported, which the draw methods take as a sign to
// draw nothing; it also keeps them from dividing by zero.
int VerticesPerPrimitive(int primitiveType) {
    switch (primitiveType) {
    case PrimTriangleList:
        return 3;
    case PrimLineList:
        return 2;
    default:
        return 0;
    }
}

// Treats everything but lines as triangles, so it relies on VerticesPerPrimitive having turned
// unknown types away before.
D3DPRIMITIVETYPE DevicePrimitive(int primitiveType) {
    return primitiveType == PrimLineList ? D3DPT_LINELIST : D3DPT_TRIANGLELIST;
}

} // namespace

// Draws the whole vertex buffer. Vertices left over are dropped: 10 vertices as triangles give 10
// / 3 = 3 primitives.
void cD3D9BaseRenderer::Render(int primitiveType) {
    if (!sceneBegun_)
        return;
    // Comes before the buffer test, because the commit may change which vertex buffer is bound.
    CommitRenderState();
    int perPrimitive = VerticesPerPrimitive(primitiveType);
    if (!applied_.vertexBuffer || !perPrimitive)
        return;
    int count = applied_.vertexBuffer->GetCount() / perPrimitive;
    VELTO_DX_CHECK(device_->DrawPrimitive(DevicePrimitive(primitiveType), 0, static_cast<UINT>(count)));
}

void cD3D9BaseRenderer::Render(int primitiveType, int startVertex, int primitiveCount) {
    if (!sceneBegun_)
        return;
    CommitRenderState();
    int perPrimitive = VerticesPerPrimitive(primitiveType);
    if (!applied_.vertexBuffer || !perPrimitive || startVertex < 0 || primitiveCount < 0)
        return;
    // Refuses ranges that run past the buffer: start 6 with 2 triangles needs 6 + 2 * 3 = 12
    // vertices. The sum is made in 64 bits, because 1000000000 triangles need 3000000000 vertices,
    // more than an int holds.
    if (static_cast<std::int64_t>(startVertex) + static_cast<std::int64_t>(primitiveCount) * perPrimitive >
        applied_.vertexBuffer->GetCount())
        return;
    VELTO_DX_CHECK(device_->DrawPrimitive(DevicePrimitive(primitiveType), static_cast<UINT>(startVertex),
                                          static_cast<UINT>(primitiveCount)));
}

// Draws the whole index buffer. minIndex and vertexCount go to Direct3D as they are and must cover
// the vertices that the indices refer to.
void cD3D9BaseRenderer::RenderIndexed(int primitiveType, int minIndex, int vertexCount) {
    if (!sceneBegun_)
        return;
    CommitRenderState();
    int perPrimitive = VerticesPerPrimitive(primitiveType);
    if (!applied_.vertexBuffer || !applied_.indexBuffer || !perPrimitive)
        return;
    int count = applied_.indexBuffer->GetCount() / perPrimitive;
    VELTO_DX_CHECK(device_->DrawIndexedPrimitive(DevicePrimitive(primitiveType), 0, static_cast<UINT>(minIndex),
                                                 static_cast<UINT>(vertexCount), 0, static_cast<UINT>(count)));
}

void cD3D9BaseRenderer::RenderIndexed(int primitiveType, int minIndex, int vertexCount, int startIndex,
                                      int primitiveCount) {
    if (!sceneBegun_)
        return;
    CommitRenderState();
    int perPrimitive = VerticesPerPrimitive(primitiveType);
    if (!applied_.vertexBuffer || !applied_.indexBuffer || !perPrimitive || startIndex < 0 || primitiveCount < 0)
        return;
    // The limit here is counted in indices, not vertices: start 3 with 5 triangles needs 3 + 5 * 3
    // = 18 entries in the index buffer.
    if (static_cast<std::int64_t>(startIndex) + static_cast<std::int64_t>(primitiveCount) * perPrimitive >
        applied_.indexBuffer->GetCount())
        return;
    VELTO_DX_CHECK(device_->DrawIndexedPrimitive(DevicePrimitive(primitiveType), 0, static_cast<UINT>(minIndex),
                                                 static_cast<UINT>(vertexCount), static_cast<UINT>(startIndex),
                                                 static_cast<UINT>(primitiveCount)));
}

// Resource entries.

std::shared_ptr<IVertexDef> cD3D9BaseRenderer::CreateVertexDef(int vertexType) {
    if (auto existing = FindVertexDef(vertexType))
        return existing;
    auto layout = std::shared_ptr<cD3D9VertexDef>(new cD3D9VertexDef(vertexType), DeleteRendererResource);
    StoreVertexDef(vertexType, layout);
    return layout;
}

// The buffer is listed after Create has succeeded, so resets don't meet a half-made one. On
// failure the local pointer drops it through the deleter and the caller gets null.
std::shared_ptr<IVertexBuffer> cD3D9BaseRenderer::CreateVertexBuffer(const std::shared_ptr<IVertexDef>& layout,
                                                                      int count) {
    if (!layout)
        return nullptr;
    auto buffer = std::shared_ptr<cD3D9VertexBuffer>(new cD3D9VertexBuffer(), DeleteRendererResource);
    if (!buffer->Create(layout, count))
        return nullptr;
    AddToResourceList(buffer);
    return buffer;
}

std::shared_ptr<IIndexBuffer> cD3D9BaseRenderer::CreateIndexBuffer(int count, bool use32Bit) {
    auto buffer = std::shared_ptr<cD3D9IndexBuffer>(new cD3D9IndexBuffer(), DeleteRendererResource);
    if (!buffer->Create(count, use32Bit))
        return nullptr;
    AddToResourceList(buffer);
    return buffer;
}

namespace {

// Textures end through DeleteTexture, unlike the other resources here, which use
// DeleteRendererResource.
std::shared_ptr<cD3D9Texture> NewTexture() {
    return std::shared_ptr<cD3D9Texture>(new cD3D9Texture(), [](cD3D9Texture* texture) { DeleteTexture(texture); });
}

} // namespace

// Looks in three places, cheapest first: textures already registered under this path, then cached
// ones, then the file. Asking twice for a live texture therefore gives the same object. A failed
// load returns null and registers nothing.
std::shared_ptr<ITexture> cD3D9BaseRenderer::LoadTexture(const std::string& path) {
    if (auto existing = std::dynamic_pointer_cast<cD3D9Texture>(FindNamedTexture(path)))
        return existing;
    std::shared_ptr<cD3D9Texture> texture = std::dynamic_pointer_cast<cD3D9Texture>(TakeCachedTexture(path));
    if (!texture) {
        texture = NewTexture();
        texture->SetName(path);
        if (!texture->Load(path))
            return nullptr;
    }
    // Applies to cached textures as well, which then take the same registration path as freshly
    // loaded ones.
    texture->SetFileBacked(true);
    Lock();
    Unlock();
    RegisterNamedTexture(path, texture);
    AddToResourceList(texture);
    return texture;
}

std::shared_ptr<ITexture> cD3D9BaseRenderer::CreateTexture(int width, int height, const void* pixels, int format) {
    auto texture = NewTexture();
    if (!texture->Create(width, height, pixels, format))
        return nullptr;
    // The generated name lets a texture without a file be registered in the same table as loaded
    // ones.
    texture->SetName(MakeDynamicName());
    RegisterNamedTexture(texture->GetName(), texture);
    AddToResourceList(texture);
    return texture;
}

// Creates an ARGB texture with no starting pixels; an empty name is replaced by a generated one.
std::shared_ptr<cD3D9Texture> cD3D9BaseRenderer::CreateTargetTexture(int width, int height, const std::string& name) {
    auto texture = NewTexture();
    if (!texture->Create(width, height, nullptr, TexFormatARGB))
        return nullptr;
    texture->SetName(name.empty() ? MakeDynamicName() : name);
    RegisterNamedTexture(texture->GetName(), texture);
    AddToResourceList(texture);
    return texture;
}

void cD3D9BaseRenderer::RegisterTextureName(const std::string& name, const std::shared_ptr<cD3D9Texture>& texture) {
    RegisterNamedTexture(name, texture);
}

// Makes a target together with the texture it draws into. A name already in use gives null, so a
// new target can't take over the entry of an existing texture.
std::shared_ptr<IRenderTarget> cD3D9BaseRenderer::CreateRenderTexture(int width, int height, const std::string& name) {
    if (!name.empty() && FindNamedTexture(name))
        return nullptr;
    auto target = std::shared_ptr<cD3D9RenderTexture>(new cD3D9RenderTexture(), DeleteRendererResource);
    auto texture = NewTexture();
    if (!target->Create(width, height, texture))
        return nullptr;
    texture->SetName(name.empty() ? MakeDynamicName() : name);
    // Both objects are listed separately: the target so that ReloadResources recreates it after a
    // reset, the texture so that it can be released and found by name.
    AddToResourceList(target);
    RegisterNamedTexture(texture->GetName(), texture);
    AddToResourceList(texture);
    return target;
}

// Keeps a single system-memory surface and reuses it while format and size match. The renderer
// owns it, so callers must not Release it, and the pointer is good until a call with other
// measures or the next FreeD3DData: asking for 256x256 and then 512x512 frees the first.
IDirect3DSurface9* cD3D9BaseRenderer::GetMemorySurface(D3DFORMAT format, UINT width, UINT height) {
    Lock();
    Unlock();
    if (memorySurface_) {
        if (memorySurfaceDesc_.Format == format && memorySurfaceDesc_.Width == width &&
            memorySurfaceDesc_.Height == height)
            return memorySurface_;
        memorySurface_->Release();
        memorySurface_ = nullptr;
    }
    if (!device_)
        return nullptr;
    VELTO_LOG(LogInfo, "Creating new mem surface");
    if (FAILED(device_->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, &memorySurface_,
                                                    nullptr))) {
        memorySurface_ = nullptr;
        return nullptr;
    }
    // Recorded after success alone, and used as the key of the comparison above.
    memorySurfaceDesc_ = D3DSURFACE_DESC{};
    memorySurfaceDesc_.Format = format;
    memorySurfaceDesc_.Width = width;
    memorySurfaceDesc_.Height = height;
    return memorySurface_;
}

} // namespace Velto

#undef VELTO_DX_CHECK
