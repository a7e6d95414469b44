/*
 * Stands in for Direct3D 9 with objects that keep their pixels, vertices and indices in ordinary
 * memory and draw nothing. RecordingD3D9 publishes itself through one file-wide pointer and
 * installs an entry point; from there the Direct3D object makes a device, and the device makes the
 * resources. Calls worth following go through that pointer into the recorder's list, while
 * scripted answers are taken from its script. Without a recorder the objects still work, but they
 * record nothing and fall back on default answers.
 */
#include "support/recording_d3d9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Velto::Test {
namespace {

// The recorder in force, null outside its lifetime. The objects below hold no link of their own to
// it, which is why each use tests this pointer first.
RecordingD3D9* current = nullptr;

// Turns an address into a plain number so that it fits among the recorded arguments. A test finds
// an object again by converting its own pointer in the same way; an address may be used again once
// its object is released.
std::uint64_t Pointer(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Reference counting shared by all the fake interfaces, together with the tally of objects alive.
// A test can compare liveObjects before and after to see whether the back end released what it
// created. An object that outlives its recorder is no longer subtracted from any tally.
template <class Interface>
class Counted : public Interface {
public:
    Counted() {
        if (current)
            ++current->liveObjects;
    }
    ~Counted() override {
        if (current)
            --current->liveObjects;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        std::uint32_t left = --references_;
        // The count is kept in a local because the member is gone after the delete, and the caller
        // still has to be told 0.
        if (!left)
            delete this;
        return left;
    }

private:
    // Starts at 1: the reference handed to whoever asked for the object, so a single Release
    // destroys it.
    std::uint32_t references_ = 1;
};

class Surface : public Counted<IDirect3DSurface9> {
public:
    // Four zeroed bytes a pixel, matching the 32-bit format GetDesc reports and the pitch LockRect
    // gives: a surface 320 wide has rows of 1280 bytes.
    Surface(UINT width, UINT height, D3DPOOL pool) : width_(width), height_(height), pool_(pool),
        bytes_(static_cast<std::size_t>(width) * height * 4, 0) {}
    HRESULT GetDesc(D3DSURFACE_DESC* outDesc) override {
        *outDesc = D3DSURFACE_DESC{D3DFMT_X8R8G8B8, D3DRTYPE_SURFACE, 0, pool_, D3DMULTISAMPLE_NONE, 0, width_, height_};
        return D3D_OK;
    }
    HRESULT LockRect(D3DLOCKED_RECT* outRect, const RECT*, DWORD flags) override {
        if (current)
            current->Record("Surface::LockRect", {Pointer(this), flags});
        outRect->Pitch = static_cast<INT>(width_ * 4);
        outRect->pBits = bytes_.data();
        return D3D_OK;
    }
    HRESULT UnlockRect() override { return D3D_OK; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }

private:
    UINT width_;
    UINT height_;
    D3DPOOL pool_;
    std::vector<std::uint8_t> bytes_;
};

class Texture;

// The level-0 surface of a texture: locks go to the texture's memory.
class LevelSurface : public Counted<IDirect3DSurface9> {
public:
    LevelSurface(Texture* texture, UINT width, UINT height) : texture_(texture), width_(width), height_(height) {}
    HRESULT GetDesc(D3DSURFACE_DESC* outDesc) override {
        *outDesc = D3DSURFACE_DESC{D3DFMT_X8R8G8B8, D3DRTYPE_SURFACE, 0, D3DPOOL_DEFAULT, D3DMULTISAMPLE_NONE, 0,
                                   width_, height_};
        return D3D_OK;
    }
    HRESULT LockRect(D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) override;
    HRESULT UnlockRect() override;
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }

private:
    Texture* texture_;
    UINT width_;
    UINT height_;
};

class Texture : public Counted<IDirect3DTexture9> {
public:
    Texture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : width_(width), height_(height), usage_(usage), pool_(pool) {
        int bytesPerPixel = format == D3DFMT_A8 ? 1 : 4;
        // Only the 8-bit alpha format has one byte a pixel; any other is laid out as four. A width
        // of 64 gives a pitch of 64 or 256.
        pitch_ = static_cast<INT>(width * bytesPerPixel);
        // Block formats fit in this much too; the tests only look at 32-bit levels.
        for (UINT i = 0; i < std::max(1u, levels); ++i)
            levels_.emplace_back(static_cast<std::size_t>(width) * height * 4, 0);
    }
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) override {
        // Recorded ahead of the checks, so a refused lock shows in the list as well.
        if (current)
            current->Record("Texture::LockRect", {Pointer(this), level});
        // A render target cannot be locked directly here; its contents are reached through
        // GetRenderTargetData on the device.
        if (level >= levels_.size() || (usage_ & D3DUSAGE_RENDERTARGET))
            return D3DERR_INVALIDCALL;
        // A whole level locked to be written over holds anything: a byte the caller leaves
        // unwritten shows this.
        if (!area && (flags & D3DLOCK_DISCARD))
            std::fill(levels_[level].begin(), levels_[level].end(), kDiscardedByte);
        outRect->Pitch = pitch_;
        outRect->pBits = levels_[level].data();
        return D3D_OK;
    }
    HRESULT UnlockRect(UINT) override { return D3D_OK; }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** outSurface) override {
        // Only the top level has a surface. The new object belongs to the caller, and two calls
        // give two different pointers for the same memory.
        if (level != 0)
            return D3DERR_INVALIDCALL;
        *outSurface = new LevelSurface(this, width_, height_);
        return D3D_OK;
    }
    void GenerateMipSubLevels() override {
        if (current)
            current->Record("GenerateMipSubLevels", {Pointer(this)});
    }
    std::vector<std::uint8_t>& Level(UINT level) { return levels_[level]; }
    bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }

private:
    UINT width_;
    UINT height_;
    DWORD usage_;
    [[maybe_unused]] D3DPOOL pool_;
    INT pitch_ = 0;
    std::vector<std::vector<std::uint8_t>> levels_;
};

// Defined after Texture because it needs the complete class. The lock is recorded as
// "Texture::LockRect" with the texture's address and level 0, not under the surface's own name,
// and it obeys the texture's rules: a render target is refused, a discarding lock of the whole
// level fills it first.
HRESULT LevelSurface::LockRect(D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) {
    return texture_->LockRect(0, outRect, area, flags);
}

HRESULT LevelSurface::UnlockRect() { return texture_->UnlockRect(0); }

// The memory behind both vertex and index buffers; their own Lock methods record offset and size
// and then leave the range check to this class.
class Buffer {
public:
    explicit Buffer(UINT length) : bytes_(length, 0) {}
    HRESULT Lock(UINT offset, UINT size, void** outData) {
        // The sum is made in size_t so that, where that type is wider than UINT, a large offset
        // plus size cannot wrap round to a small number and pass. With 100 bytes, offset 80 and
        // size 20 is accepted and size 21 is refused.
        if (static_cast<std::size_t>(offset) + size > bytes_.size())
            return D3DERR_INVALIDCALL;
        *outData = bytes_.data() + offset;
        return D3D_OK;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

class VertexBuffer : public Counted<IDirect3DVertexBuffer9> {
public:
    explicit VertexBuffer(UINT length) : buffer_(length) {}
    HRESULT Lock(UINT offset, UINT size, void** outData, DWORD) override {
        if (current)
            current->Record("VertexBuffer::Lock", {offset, size});
        return buffer_.Lock(offset, size, outData);
    }
    HRESULT Unlock() override { return D3D_OK; }

private:
    Buffer buffer_;
};

class IndexBuffer : public Counted<IDirect3DIndexBuffer9> {
public:
    explicit IndexBuffer(UINT length) : buffer_(length) {}
    HRESULT Lock(UINT offset, UINT size, void** outData, DWORD) override {
        if (current)
            current->Record("IndexBuffer::Lock", {offset, size});
        return buffer_.Lock(offset, size, outData);
    }
    HRESULT Unlock() override { return D3D_OK; }

private:
    Buffer buffer_;
};

class SwapChain : public Counted<IDirect3DSwapChain9> {
public:
    SwapChain(UINT width, UINT height) : width_(width), height_(height) {}
    HRESULT Present(const RECT*, const RECT*, HWND window, const void*, DWORD) override {
        // Carries its own name, so presenting a swap chain is counted apart from the device's
        // "Present". The window is the only argument kept.
        if (current)
            current->Record("SwapChain::Present", {Pointer(window)});
        return D3D_OK;
    }
    // Makes a fresh, zeroed surface at each call, owned by the caller. Nothing drawn or written
    // earlier appears in it, and its address differs from that of another back buffer still held.
    HRESULT GetBackBuffer(UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9** outSurface) override {
        *outSurface = new Surface(width_, height_, D3DPOOL_DEFAULT);
        return D3D_OK;
    }

private:
    UINT width_;
    UINT height_;
};

class Query : public Counted<IDirect3DQuery9> {
public:
    HRESULT Issue(DWORD) override { return D3D_OK; }
    HRESULT GetData(void* outData, DWORD size, DWORD) override {
        // The answer is ready at once, with every byte zero, so code that polls until the query is
        // finished leaves its loop on the first try.
        if (outData)
            std::memset(outData, 0, size);
        return D3D_OK;
    }
};

// Hands out the scripted answers one a call and removes them, then D3D_OK for good. A queue
// holding "lost" and then "not reset" gives those to the first two calls and success to the third.
HRESULT Next(std::deque<HRESULT>& answers) {
    if (answers.empty())
        return D3D_OK;
    HRESULT answer = answers.front();
    answers.pop_front();
    return answer;
}

// Accepts nearly everything and records it under the method's name, with arguments in the order of
// the list at each call. Tests compare these lists exactly, so adding, dropping or reordering an
// argument changes what they must expect.
class Device : public Counted<IDirect3DDevice9> {
public:
    explicit Device(const D3DPRESENT_PARAMETERS& parameters) : parameters_(parameters) {}

    HRESULT TestCooperativeLevel() override {
        HRESULT answer = current ? Next(current->script.cooperativeAnswers) : D3D_OK;
        // An HRESULT is signed and failures are negative. Going through 32 unsigned bits keeps
        // D3DERR_INVALIDCALL as 0x8876086C instead of spreading its sign over the upper half of
        // the 64-bit argument.
        Record("TestCooperativeLevel", {static_cast<std::uint32_t>(answer)});
        return answer;
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override {
        HRESULT answer = current ? Next(current->script.resetAnswers) : D3D_OK;
        Record("Reset", {parameters->BackBufferWidth, parameters->BackBufferHeight,
                         static_cast<std::uint64_t>(parameters->Windowed), parameters->PresentationInterval,
                         static_cast<std::uint32_t>(answer)});
        // A failed reset leaves the earlier parameters in place, so swap chains asked for
        // afterwards still have the former size. The attempt itself is recorded either way, with
        // its answer last.
        if (SUCCEEDED(answer))
            parameters_ = *parameters;
        return answer;
    }
    HRESULT Present(const RECT*, const RECT*, HWND, const void*) override {
        Record("Present", {});
        return D3D_OK;
    }
    // Builds a new chain from the parameters last accepted: after a successful reset to 1024 by
    // 768 its back buffers are that size, whereas a chain fetched earlier keeps its own.
    HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** outSwapChain) override {
        Record("GetSwapChain", {index});
        *outSwapChain = new SwapChain(parameters_.BackBufferWidth, parameters_.BackBufferHeight);
        return D3D_OK;
    }
    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** outSwapChain) override {
        Record("CreateAdditionalSwapChain", {Pointer(parameters->hDeviceWindow)});
        // The size is written back into the caller's structure, whatever it held, so the back end
        // can be tested for reading it from there. The chain is made with the same 320 by 200.
        parameters->BackBufferWidth = 320;
        parameters->BackBufferHeight = 200;
        *outSwapChain = new SwapChain(320, 200);
        return D3D_OK;
    }
    HRESULT BeginScene() override {
        Record("BeginScene", {});
        return D3D_OK;
    }
    HRESULT EndScene() override {
        Record("EndScene", {});
        return D3D_OK;
    }
    // Keeps the number of rectangles, the flags and the colour; the rectangles themselves, the
    // depth and the stencil value are not recorded.
    HRESULT Clear(DWORD count, const D3DRECT*, DWORD flags, D3DCOLOR color, float, DWORD) override {
        Record("Clear", {count, flags, color});
        return D3D_OK;
    }
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override {
        Record("SetViewport", {viewport->X, viewport->Y, viewport->Width, viewport->Height});
        return D3D_OK;
    }
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override {
        Record("SetRenderTarget", {index, Pointer(surface)});
        return D3D_OK;
    }
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override {
        Record("SetTexture", {stage, Pointer(texture)});
        return D3D_OK;
    }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
        Record("SetStreamSource", {stream, Pointer(buffer), offset, stride});
        return D3D_OK;
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override {
        Record("SetIndices", {Pointer(buffer)});
        return D3D_OK;
    }
    HRESULT SetFVF(DWORD fvf) override {
        Record("SetFVF", {fvf});
        return D3D_OK;
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
        Record("DrawPrimitive", {type, start, count});
        return D3D_OK;
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override {
        // The base index may be negative and is sign-extended: -1 is recorded as 64 set bits. A
        // test has to convert its expected value in the same way to match it.
        Record("DrawIndexedPrimitive", {type, static_cast<std::uint64_t>(base), minIndex, vertices, start, count});
        return D3D_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        Record("SetRenderState", {state, value});
        return D3D_OK;
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override {
        Record("SetTextureStageState", {stage, state, value});
        return D3D_OK;
    }
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) override {
        Record("SetSamplerState", {sampler, state, value});
        return D3D_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        // Goes straight to the recorder because the private helper below takes no matrix. The
        // recorder copies the matrix, so the caller may change or discard its own afterwards.
        if (current)
            current->Record("SetTransform", {state}, matrix);
        return D3D_OK;
    }
    HRESULT SetMaterial(const D3DMATERIAL9*) override {
        Record("SetMaterial", {});
        return D3D_OK;
    }
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** outQuery) override {
        Record("CreateQuery", {type});
        // A null pointer is how Direct3D 9 code asks whether a query type is supported without
        // creating one. The answer is yes for every type.
        if (outQuery)
            *outQuery = new Query();
        return D3D_OK;
    }
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** outTexture, HANDLE*) override {
        // The requested values are recorded before the object exists, so its address is not among
        // them; a test learns it from a later call such as SetTexture.
        Record("CreateTexture", {width, height, levels, usage, format, pool});
        *outTexture = new Texture(width, height, levels, usage, format, pool);
        return D3D_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** outBuffer,
                               HANDLE*) override {
        Record("CreateVertexBuffer", {length, usage, fvf, pool});
        *outBuffer = new VertexBuffer(length);
        return D3D_OK;
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** outBuffer,
                              HANDLE*) override {
        Record("CreateIndexBuffer", {length, usage, format, pool});
        *outBuffer = new IndexBuffer(length);
        return D3D_OK;
    }
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** outSurface, HANDLE*) override {
        Record("CreateOffscreenPlainSurface", {width, height, format, pool});
        *outSurface = new Surface(width, height, pool);
        return D3D_OK;
    }
    HRESULT GetRenderTargetData(IDirect3DSurface9* source, IDirect3DSurface9* dest) override {
        Record("GetRenderTargetData", {Pointer(source), Pointer(dest)});
        // The target has to be a plain surface from CreateOffscreenPlainSurface or a back buffer.
        // A null pointer or a texture's level fails the cast and is refused, though the call is
        // already recorded.
        auto* memory = dynamic_cast<Surface*>(dest);
        if (!memory)
            return D3DERR_INVALIDCALL;
        std::uint32_t pixel = current ? current->script.renderTargetPixel : 0;
        // The source is not read: the whole destination is filled with the script's word. On a
        // little-endian machine 0x00336699 lies in memory as 99 66 33 00, which lets a test check
        // the order in which the channels are unpacked.
        for (std::size_t i = 0; i + 4 <= memory->Bytes().size(); i += 4)
            std::memcpy(memory->Bytes().data() + i, &pixel, 4);
        return D3D_OK;
    }

private:
    void Record(const std::string& name, std::vector<std::uint64_t> args) {
        if (current)
            current->Record(name, std::move(args));
    }
    D3DPRESENT_PARAMETERS parameters_;
};

class Direct3D : public Counted<IDirect3D9> {
public:
    UINT GetAdapterCount() override { return current ? current->script.adapterCount : 0; }
    // The structure is cleared before the adapter is checked, so a refused call leaves zeros
    // behind. Every valid adapter reports the same device name, cut to the field's size if it is
    // too long.
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* outIdentifier) override {
        *outIdentifier = D3DADAPTER_IDENTIFIER9{};
        if (!current || adapter >= current->script.adapterCount)
            return D3DERR_INVALIDCALL;
        std::snprintf(outIdentifier->DeviceName, sizeof(outIdentifier->DeviceName), "%s",
                      current->script.adapterName.c_str());
        std::snprintf(outIdentifier->Description, sizeof(outIdentifier->Description), "recording device");
        return D3D_OK;
    }
    // One list of modes serves every adapter and format. EnumAdapterModes counts through that same
    // list, so indices from 0 up to this count less one are valid.
    UINT GetAdapterModeCount(UINT, D3DFORMAT) override {
        return current ? static_cast<UINT>(current->script.modes.size()) : 0;
    }
    HRESULT EnumAdapterModes(UINT, D3DFORMAT, UINT mode, D3DDISPLAYMODE* outMode) override {
        if (!current || mode >= current->script.modes.size())
            return D3DERR_INVALIDCALL;
        *outMode = current->script.modes[mode];
        return D3D_OK;
    }
    HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS9* outCaps) override {
        *outCaps = current ? current->script.caps : D3DCAPS9{};
        return D3D_OK;
    }
    HMONITOR GetAdapterMonitor(UINT adapter) override {
        return current && adapter < current->script.adapterCount ? current->script.monitor : nullptr;
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND, DWORD flags, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** outDevice) override {
        // Taking the answer uses it up, so each attempt sees the next one. With one failure in the
        // script, a back end that retries with other flags succeeds on the second attempt, and
        // both attempts are in the list with their flags. On failure outDevice is left untouched.
        HRESULT answer = current ? Next(current->script.createDeviceAnswers) : D3D_OK;
        if (current)
            current->Record("CreateDevice", {adapter, type, flags, static_cast<std::uint32_t>(answer)});
        if (FAILED(answer))
            return answer;
        *outDevice = new Device(*parameters);
        return D3D_OK;
    }
};

// Takes the place of Direct3DCreate9, which reports failure by returning null; refuseDirect3D
// plays that case. The version argument is ignored.
IDirect3D9* RecordingEntry(UINT) {
    if (!current || current->script.refuseDirect3D)
        return nullptr;
    return new Direct3D();
}

} // namespace

RecordingD3D9::RecordingD3D9() {
    // A new recorder starts out fully capable, and a test then lowers single caps in the script.
    // The Direct3D object reads them at each GetDeviceCaps call, so a change counts from the next
    // query on.
    script.caps = FullCaps();
    current = this;
    SetDirect3DCreate9ForTesting(&RecordingEntry);
}

RecordingD3D9::~RecordingD3D9() {
    // The entry is removed first so that no new object can be requested, and then the pointer is
    // cleared so that objects still alive stop reaching for the recorder.
    SetDirect3DCreate9ForTesting(nullptr);
    current = nullptr;
}

RecordingD3D9* RecordingD3D9::Current() { return current; }

D3DCAPS9 RecordingD3D9::FullCaps() {
    // Everything not named below stays zero. That includes the texture caps, and with no
    // power-of-two restriction set there, textures of any size count as supported.
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_PERSTAGECONSTANT;
    caps.CursorCaps = D3DCURSORCAPS_COLOR;
    // Width and height limits differ, so code that mixes them up gives a different result.
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 2048;
    caps.MaxSimultaneousTextures = 4;
    caps.NumSimultaneousRTs = 1;
    return caps;
}

void RecordingD3D9::Record(const std::string& name, std::vector<std::uint64_t> args, const D3DMATRIX* matrix) {
    SRecordedCall call{name, std::move(args), {}};
    // Without a matrix the call keeps a zeroed one, so only entries such as "SetTransform" have a
    // meaningful value there.
    if (matrix)
        call.matrix = *matrix;
    calls.push_back(std::move(call));
}

// Names are compared whole: counting "Present" leaves out "SwapChain::Present".
std::size_t RecordingD3D9::Count(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const SRecordedCall& call) { return call.name == name; }));
}

std::vector<SRecordedCall> RecordingD3D9::Named(const std::string& name) const {
    std::vector<SRecordedCall> out;
    for (const SRecordedCall& call : calls)
        if (call.name == name)
            out.push_back(call);
    return out;
}

// Both the number and the order of the arguments must agree; a call recorded with three arguments
// is not found by giving its first two. An empty list matches only calls recorded without
// arguments.
bool RecordingD3D9::Has(const std::string& name, const std::vector<std::uint64_t>& args) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const SRecordedCall& call) { return call.name == name && call.args == args; });
}

} // namespace Velto::Test
