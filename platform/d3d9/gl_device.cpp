/*
 * Runs a Direct3D 9 device on an OpenGL 3.3 core context made through SDL. A state setter compares
 * the new value with the held one, and on a change ends the pending batch before storing it, the
 * world matrix excepted. Blend, raster, sampler and viewport changes then go to GL at once, while
 * the rest only raise a dirty flag or a version number. PrepareDraw settles those when the next
 * batch starts. Presenting, clearing and reading back also flush first, so that they act after the
 * draws recorded before them.
 */
#include "platform/d3d9/gl_device.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/win32/sdl_window.h"

namespace Velto {
namespace {

// One switch for the whole process, not one per device. It is atomic, so a thread may read it
// while another sets it.
std::atomic<bool> decodeBlockTextures{false};

// Has the row layout of D3DMATRIX, so ResetState can copy it with memcpy into the three
// transforms.
constexpr float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// A D3DCOLOR is 0xAARRGGBB, while the output order is red, green, blue, alpha, each from 0 to 1.
// For example 0x80FF4000 gives 1.0, 64/255 = 0.251, 0.0 and 128/255 = 0.502.
void Unpack(D3DCOLOR color, float out[4]) {
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    out[3] = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
}

// A value with no case of its own, 0 included, blends as GL_ONE. The two BLENDFACTOR cases read
// the constant colour that ApplyBlend loads with BlendColor.
GLenum BlendFactor(DWORD value) {
    switch (value) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    // Every target is X8R8G8B8, whose alpha reads as 1.
    case D3DBLEND_DESTALPHA:
        return GL_ONE;
    case D3DBLEND_INVDESTALPHA:
        return GL_ZERO;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    case D3DBLEND_ONE:
    default:
        return GL_ONE;
    }
}

// Both APIs subtract the destination from the source in SUBTRACT and the other way round in
// REVSUBTRACT, so the names map straight across. GL_MIN and GL_MAX ignore the blend factors.
GLenum BlendEquation(DWORD value) {
    switch (value) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Clamping uses GL's edge variant, which keeps a linear filter inside the texture's own texels.
// Values with no case, wrap among them, repeat.
GLint AddressMode(DWORD value) {
    switch (value) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// Puts a reference-counted object into a slot that owns one reference. The new value is counted
// before the old one is released: were both the same object with a single reference left,
// releasing first would destroy it. Either side may be null, so a null value simply empties the
// slot. Callers name T because it can't be deduced from nullptr.
template <class T>
void Hold(T*& slot, T* value) {
    if (value)
        value->AddRef();
    if (slot)
        slot->Release();
    slot = value;
}

} // namespace

// For row vectors, so the result applies a first and b second: p * out equals (p * a) * b.
// PrepareDraw therefore multiplies world by view and then by projection. The output must be a
// different matrix from both inputs, since its elements are written while the inputs are still
// being read.
void GlMultiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

// Reflects the testing switch alone; whether the driver can take S3TC data is held apart, in the
// share's compressedUpload.
bool GlCompressedUploadAllowed() { return !decodeBlockTextures; }

void SetD3D9DecodeBlockTexturesForTesting(bool on) { decodeBlockTextures = on; }

// The cast gives null for a null device as well as for one of another class, and the testing hooks
// here turn both into false.
bool SetD3D9DeviceLossForTesting(IDirect3DDevice9* device, ED3D9DeviceLoss loss) {
    auto* glDevice = dynamic_cast<GlDevice*>(device);
    if (!glDevice)
        return false;
    glDevice->SetLoss(loss);
    return true;
}

bool ReadD3D9WindowForTesting(IDirect3DDevice9* device, std::uint8_t* outBytes, std::size_t size) {
    auto* glDevice = dynamic_cast<GlDevice*>(device);
    return glDevice && glDevice->ReadWindow(outBytes, size);
}

bool SetD3D9BackBufferPixelsForTesting(IDirect3DDevice9* device, bool on) {
    auto* glDevice = dynamic_cast<GlDevice*>(device);
    if (!glDevice)
        return false;
    glDevice->SetBackBufferPixels(on);
    return true;
}

// Refuses a surface with no framebuffer, as it could never be a render target. The device is not
// told of the tie here: ApplyDiscard looks at it when a target is bound or SetBackBufferPixels is
// called, so a surface has to be tied before it is made the render target.
bool TieD3D9SurfaceToBackBufferForTesting(IDirect3DSurface9* surface) {
    auto* glSurface = dynamic_cast<GlSurface*>(surface);
    if (!glSurface || !glSurface->Framebuffer())
        return false;
    glSurface->TieToBackBuffer();
    return true;
}

// The flush comes before the switch, so draws already recorded are drawn or dropped by the setting
// they were recorded under.
void GlDevice::SetBackBufferPixels(bool on) {
    MakeCurrent();
    FlushBatch();
    backBufferPixels_ = on;
    ApplyDiscard();
}

// Rasterising is turned off while back buffer pixels are unwanted and the current target is tied
// to the back buffer. The flag discarding_ mirrors GL's own switch, so GL is called only on a
// change. The context must be current and no batch pending: FlushBatch reads the flag to decide
// whether a batch reaches GL at all, and GatherRange to decide whether its vertices are copied.
void GlDevice::ApplyDiscard() {
    const bool discard = !backBufferPixels_ && renderTarget_ && renderTarget_->TiedToBackBuffer();
    if (discard == discarding_)
        return;
    discarding_ = discard;
    if (discard)
        Gl::Enable(GL_RASTERIZER_DISCARD);
    else
        Gl::Disable(GL_RASTERIZER_DISCARD);
}

// Copies the window's own framebuffer out as BGRA bytes, top row first and without padding. The
// buffer must hold width * 4 * height bytes: 640 x 480 has a pitch of 2560 and needs 1228800. A
// smaller or null buffer is refused before GL is touched.
bool GlDevice::ReadWindow(std::uint8_t* outBytes, std::size_t size) {
    std::size_t pitch = static_cast<std::size_t>(swapChain_->Width()) * 4;
    if (!outBytes || size < pitch * swapChain_->Height())
        return false;
    MakeCurrent();
    FlushBatch();
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The window's first row is the bottom one.
    for (UINT row = 0; row < swapChain_->Height(); ++row)
        Gl::ReadPixels(0, static_cast<GLint>(swapChain_->Height() - 1 - row), static_cast<GLsizei>(swapChain_->Width()),
                       1, GL_BGRA, GL_UNSIGNED_BYTE, outBytes + row * pitch);
    // GL_FRAMEBUFFER sets the read and the draw binding together. The target has to be put back
    // here because PrepareDraw doesn't bind one; without this line a later read would still come
    // from the window.
    Gl::BindFramebuffer(GL_FRAMEBUFFER, renderTarget_->Framebuffer());
    return true;
}

// A device that fails halfway goes through Release like a finished one, so the destructor has to
// cope with members Initialise never reached; it tests context_, swapChain_ and share_ for that.
// The reason for the failure is left in outResult.
GlDevice* GlDevice::Create(HWND window, D3DPRESENT_PARAMETERS* parameters, HRESULT& outResult) {
    auto* device = new GlDevice();
    if (!device->Initialise(window, parameters, outResult)) {
        device->Release();
        return nullptr;
    }
    return device;
}

// The result is set ahead of each group of steps: D3DERR_INVALIDCALL covers bad arguments,
// D3DERR_NOTAVAILABLE a context or GL functions that can't be had, and D3D_OK is stored only at
// the end. The order matters: the functions are loaded before the first Gl call, and the share
// exists before the swap chain that takes it.
bool GlDevice::Initialise(HWND window, D3DPRESENT_PARAMETERS* parameters, HRESULT& outResult) {
    outResult = D3DERR_INVALIDCALL;
    window_ = GetSdlWindow(window);
    if (!window_ || !parameters)
        return false;
    if (parameters->BackBufferFormat != D3DFMT_X8R8G8B8 && parameters->BackBufferFormat != D3DFMT_UNKNOWN)
        return false;
    windowHandle_ = window;
    outResult = D3DERR_NOTAVAILABLE;
    // SDL applies these attributes to contexts created afterwards, so they must come before
    // SDL_GL_CreateContext. Version 3.3 is the first with sampler objects in core, which the
    // texture stages rely on.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        return false;
    if (!Gl::LoadFunctions())
        return false;
    // Made only once the GL functions are loaded. The destructor takes a set share_ as the sign
    // that it may call GL to delete things.
    share_ = std::make_shared<GlContextShare>();
    share_->context = context_;
    share_->device = this;
    share_->compressedUpload = SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc") == SDL_TRUE;
    GLint maxSize = 0;
    Gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The create methods and Reset check sizes against this limit, so a query that yields nothing
    // falls back to 1024 instead of refusing every texture.
    share_->maxTextureSize = maxSize > 0 ? maxSize : 1024;

    // GL's default alignment of 4 expects padded rows: an image 5 texels wide with one byte each
    // would be read as 8 bytes per row. With 1, rows follow each other directly.
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Meshes with a perspective in their transform reach clip space with any z: the 2D
    // layers have no depth test, so depth is clamped rather than clipped.
    Gl::Enable(GL_DEPTH_CLAMP);
    // A core profile can't draw without a vertex array object. This one stays bound for the
    // device's whole life and keeps the attribute pointers, which is why BindVertexStream may
    // leave them alone between draws.
    Gl::GenVertexArrays(1, &vertexArray_);
    Gl::BindVertexArray(vertexArray_);
    // A sampler object bound to a texture unit overrides the parameters of the texture there.
    // Filtering and addressing thus belong to the stage, as in D3D9, and not to the texture.
    Gl::GenSamplers(kGlStageCount, samplers_);
    for (int i = 0; i < kGlStageCount; ++i)
        Gl::BindSampler(static_cast<GLuint>(i), samplers_[i]);
    // What a stage with no texture samples: opaque white, so untextured shapes show their
    // vertex colours through the default modulate stage, as on the device.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    Gl::GenTextures(1, &emptyTexture_);
    Gl::BindTexture(GL_TEXTURE_2D, emptyTexture_);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // A zero width or height takes that side of the window's client area, and at least 1. Asking
    // for 0 x 480 in a client area of 800 x 600 gives 800 x 480. The caller gets the filled-in
    // values back.
    parameters_ = *parameters;
    RECT client{};
    GetClientRect(window, &client);
    if (!parameters_.BackBufferWidth)
        parameters_.BackBufferWidth = static_cast<UINT>(client.right > 0 ? client.right : 1);
    if (!parameters_.BackBufferHeight)
        parameters_.BackBufferHeight = static_cast<UINT>(client.bottom > 0 ? client.bottom : 1);
    parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    *parameters = parameters_;
    swapChain_ = new GlSwapChain(share_, window, parameters_.BackBufferWidth, parameters_.BackBufferHeight, true);
    ApplyPresentParameters(parameters_);
    // Needs the swap chain, whose back buffer it binds as the first render target.
    ResetState();
    outResult = D3D_OK;
    return true;
}

// Bindings go first, while the context is current, so that names queued by objects dying here can
// still be deleted by FlushDead. The device's own GL objects follow, and the context goes last,
// since none of them can be deleted without it.
GlDevice::~GlDevice() {
    if (context_)
        MakeCurrent();
    // Waiting draws are dropped, not sent. The batch must be empty before the bindings below go,
    // because drawing it would read the stream and the index buffer.
    DropBatch();
    for (auto& texture : textures_)
        Hold<GlTexture>(texture, nullptr);
    Hold<GlSurface>(renderTarget_, nullptr);
    Hold<GlVertexBuffer>(stream_, nullptr);
    Hold<GlIndexBuffer>(indices_, nullptr);
    if (swapChain_)
        swapChain_->Release();
    if (share_) {
        share_->FlushDead();
        programs_.Clear();
        Gl::DeleteSamplers(kGlStageCount, samplers_);
        Gl::DeleteTextures(1, &emptyTexture_);
        if (batchBuffer_)
            Gl::DeleteBuffers(1, &batchBuffer_);
        Gl::DeleteVertexArrays(1, &vertexArray_);
        if (handedOver_)
            Gl::DeleteSync(handedOver_);
        // Resources hold the share too and can outlive the device, so they learn of its end from
        // alive and device, changed under the lock. Names still queued need no deletion of their
        // own, as they go with the context.
        std::lock_guard<std::mutex> guard(share_->lock);
        share_->alive = false;
        share_->device = nullptr;
        share_->deadTextures.clear();
        share_->deadBuffers.clear();
        share_->deadFramebuffers.clear();
    }
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
}

// Every use of GL here relies on this having run. It also deletes the names that dead resources
// queued, which can only be done with this context current. The share is null when the destructor
// runs after the GL functions failed to load.
void GlDevice::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (share_)
        share_->FlushDead();
}

// The display mode is set before entering fullscreen because SDL picks the mode up on that switch;
// a refresh rate of 0 leaves the rate to SDL. A windowed request touches the window only if it is
// fullscreen now. Every presentation interval but IMMEDIATE, the default included, waits for one
// retrace.
void GlDevice::ApplyPresentParameters(D3DPRESENT_PARAMETERS& parameters) {
    if (!parameters.Windowed) {
        SDL_DisplayMode mode{};
        mode.w = static_cast<int>(parameters.BackBufferWidth);
        mode.h = static_cast<int>(parameters.BackBufferHeight);
        mode.refresh_rate = static_cast<int>(parameters.FullScreen_RefreshRateInHz);
        SDL_SetWindowDisplayMode(window_, &mode);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window_, 0);
    }
    // Drivers without swap control (the offscreen one) keep their own pacing.
    SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
}

// The state the renderer back end assumes a fresh device holds.
void GlDevice::ResetState() {
    MakeCurrent();
    // The states below are overwritten without the flush the setters make, so a batch left pending
    // would later be drawn with values it wasn't recorded under.
    DropBatch();
    // Zero is the starting value of each state not set below, which leaves blending and the alpha
    // test off.
    std::memset(renderStates_, 0, sizeof(renderStates_));
    renderStates_[D3DRS_ZENABLE] = TRUE;
    renderStates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_LIGHTING] = TRUE;
    renderStates_[D3DRS_AMBIENT] = 0xFFFFFFFF;
    renderStates_[D3DRS_COLORVERTEX] = TRUE;
    renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (int s = 0; s < kGlStageCount; ++s) {
        DWORD* stage = stageStates_[s];
        std::memset(stage, 0, sizeof(stageStates_[s]));
        // Only stage 0 starts active, multiplying the texture by the current colour. PrepareDraw
        // stops at the first disabled stage, so the others take no part until their colour
        // operation is set.
        stage[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        stage[D3DTSS_CONSTANT] = 0xFFFFFFFF;
        DWORD* sampler = samplerStates_[s];
        std::memset(sampler, 0, sizeof(samplerStates_[s]));
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_LINEAR;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_LINEAR;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ApplySampler(static_cast<DWORD>(s));
        Hold<GlTexture>(textures_[s], nullptr);
    }
    std::memcpy(world_.m, kIdentity, sizeof(kIdentity));
    std::memcpy(view_.m, kIdentity, sizeof(kIdentity));
    std::memcpy(projection_.m, kIdentity, sizeof(kIdentity));
    material_ = D3DMATERIAL9{};
    Hold<GlVertexBuffer>(stream_, nullptr);
    Hold<GlIndexBuffer>(indices_, nullptr);
    fvf_ = 0;
    Hold<GlSurface>(renderTarget_, swapChain_->BackBuffer());
    BindTarget(renderTarget_);
    ApplyBlend();
    ApplyRaster();
    // Makes the next PrepareDraw load everything again. The flags have the program looked up and
    // the vertex pointers set anew; the raised versions differ from those each program remembers,
    // so its uniforms are reloaded as well.
    programDirty_ = streamDirty_ = indicesDirty_ = true;
    ++transformVersion_;
    ++lightVersion_;
    ++constantVersion_;
    ++alphaRefVersion_;
    // No texture has the name 0, so each active stage is bound afresh by the next draw.
    for (GLuint& bound : boundTextures_)
        bound = 0;
}

// As in D3D9, a new target resets the viewport to its full size. The caller must have stored the
// surface in renderTarget_ already, because ApplyDiscard looks at that member and not at the
// argument, and must have flushed or dropped the batch.
void GlDevice::BindTarget(GlSurface* surface) {
    Gl::BindFramebuffer(GL_FRAMEBUFFER, surface->Framebuffer());
    viewport_ = D3DVIEWPORT9{0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
    Gl::Viewport(0, 0, static_cast<GLsizei>(surface->Width()), static_cast<GLsizei>(surface->Height()));
    ++viewportVersion_;
    ApplyDiscard();
}

// Only the GL state the changed render state sets; every one when state is 0.
void GlDevice::ApplyBlend(D3DRENDERSTATETYPE state) {
    const bool all = state == 0;
    if (all || state == D3DRS_ALPHABLENDENABLE) {
        if (renderStates_[D3DRS_ALPHABLENDENABLE])
            Gl::Enable(GL_BLEND);
        else
            Gl::Disable(GL_BLEND);
    }
    // GL takes both factors in one call, so a change to either one sends the pair.
    if (all || state == D3DRS_SRCBLEND || state == D3DRS_DESTBLEND)
        Gl::BlendFunc(BlendFactor(renderStates_[D3DRS_SRCBLEND]), BlendFactor(renderStates_[D3DRS_DESTBLEND]));
    if (all || state == D3DRS_BLENDOP)
        Gl::BlendEquation(BlendEquation(renderStates_[D3DRS_BLENDOP]));
    if (all || state == D3DRS_BLENDFACTOR) {
        float factor[4];
        Unpack(renderStates_[D3DRS_BLENDFACTOR], factor);
        Gl::BlendColor(factor[0], factor[1], factor[2], factor[3]);
    }
}

// Works like ApplyBlend: the changed state is already stored and only its GL counterpart is set.
// No D3D9 render state has the value 0, so 0 can stand for all of them.
void GlDevice::ApplyRaster(D3DRENDERSTATETYPE state) {
    const bool all = state == 0;
    // Our targets keep D3D9's row order, which mirrors the picture for GL: D3D9's
    // clockwise faces are GL's front faces.
    if (all || state == D3DRS_CULLMODE) {
        switch (renderStates_[D3DRS_CULLMODE]) {
        case D3DCULL_CW:
            Gl::Enable(GL_CULL_FACE);
            Gl::CullFace(GL_FRONT);
            break;
        case D3DCULL_CCW:
            Gl::Enable(GL_CULL_FACE);
            Gl::CullFace(GL_BACK);
            break;
        default:
            Gl::Disable(GL_CULL_FACE);
            break;
        }
    }
    if (all || state == D3DRS_FILLMODE) {
        switch (renderStates_[D3DRS_FILLMODE]) {
        case D3DFILL_POINT:
            Gl::PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
            break;
        case D3DFILL_WIREFRAME:
            Gl::PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            break;
        default:
            Gl::PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            break;
        }
    }
}

// GL folds D3D9's separate minifying and mip filters into one value. Linear minifying with a point
// mip filter gives GL_LINEAR_MIPMAP_NEAREST; with no mip filter it stays GL_LINEAR, which samples
// the base level only. The >= tests make anisotropic filtering count as linear.
void GlDevice::ApplySampler(DWORD stage) {
    const DWORD* sampler = samplerStates_[stage];
    GLuint id = samplers_[stage];
    Gl::SamplerParameteri(id, GL_TEXTURE_WRAP_S, AddressMode(sampler[D3DSAMP_ADDRESSU]));
    Gl::SamplerParameteri(id, GL_TEXTURE_WRAP_T, AddressMode(sampler[D3DSAMP_ADDRESSV]));
    bool linearMin = sampler[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    bool linearMag = sampler[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (sampler[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (sampler[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    Gl::SamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minFilter);
    Gl::SamplerParameteri(id, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
}

// Lost means that Reset is refused too, so the caller has to wait; NotReset means that Reset may
// be tried, and its success clears the state. Presenting answers D3DERR_DEVICELOST in both cases.
HRESULT GlDevice::TestCooperativeLevel() {
    switch (loss_) {
    case ED3D9DeviceLoss::Lost:
        return D3DERR_DEVICELOST;
    case ED3D9DeviceLoss::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters)
        return D3DERR_INVALIDCALL;
    if (loss_ == ED3D9DeviceLoss::Lost)
        return D3DERR_DEVICELOST;
    if (inScene_)
        return D3DERR_INVALIDCALL;
    // As in D3D9: the device drops its own bindings, and default-pool resources and
    // outside references to the back buffer must be gone.
    DropBatch();
    // The device's own references go before the count of default-pool objects is checked below;
    // otherwise a default-pool texture kept alive only by a binding here would block the reset.
    // The render target falls back to the back buffer instead of null, since other methods use it
    // without a test.
    for (auto& texture : textures_)
        Hold<GlTexture>(texture, nullptr);
    Hold<GlVertexBuffer>(stream_, nullptr);
    Hold<GlIndexBuffer>(indices_, nullptr);
    Hold<GlSurface>(renderTarget_, swapChain_->BackBuffer());
    if (share_->defaultPoolObjects > 0 || swapChain_->References() > 2)
        return D3DERR_INVALIDCALL;
    if (parameters->BackBufferFormat != D3DFMT_X8R8G8B8 && parameters->BackBufferFormat != D3DFMT_UNKNOWN)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    // Worked out in a copy, so a size over the texture limit is refused before the caller's
    // structure or parameters_ changes.
    D3DPRESENT_PARAMETERS next = *parameters;
    RECT client{};
    GetClientRect(windowHandle_, &client);
    if (!next.BackBufferWidth)
        next.BackBufferWidth = static_cast<UINT>(client.right > 0 ? client.right : 1);
    if (!next.BackBufferHeight)
        next.BackBufferHeight = static_cast<UINT>(client.bottom > 0 ? client.bottom : 1);
    if (next.BackBufferWidth > static_cast<UINT>(share_->maxTextureSize) ||
        next.BackBufferHeight > static_cast<UINT>(share_->maxTextureSize))
        return D3DERR_INVALIDCALL;
    next.BackBufferFormat = D3DFMT_X8R8G8B8;
    *parameters = next;
    parameters_ = next;
    ApplyPresentParameters(parameters_);
    swapChain_->Resize(parameters_.BackBufferWidth, parameters_.BackBufferHeight);
    ResetState();
    // Cleared last, so a refused reset leaves the device in the state it was in.
    loss_ = ED3D9DeviceLoss::None;
    return D3D_OK;
}

// The source and destination rectangles and the dirty region are ignored: the whole back buffer is
// shown.
HRESULT GlDevice::Present(const RECT*, const RECT*, HWND destWindow, const void*) {
    return PresentSwapChain(*swapChain_, destWindow);
}

// Scales a swap chain's framebuffer onto a window and swaps it. It is refused inside a scene or
// while the device counts as lost, and works for a window other than the device's by moving the
// context there for the time of the swap.
HRESULT GlDevice::PresentSwapChain(GlSwapChain& swapChain, HWND destWindow) {
    if (loss_ != ED3D9DeviceLoss::None)
        return D3DERR_DEVICELOST;
    if (inScene_)
        return D3DERR_INVALIDCALL;
    HWND target = destWindow ? destWindow : swapChain.Window();
    SDL_Window* window = GetSdlWindow(target);
    if (!window)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    // The batch was flushed above, while the context was still on its own window. From here on
    // framebuffer 0 means the destination window's.
    if (window != window_ && SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context_)) != 0)
        return D3DERR_INVALIDCALL;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    GLint width = static_cast<GLint>(swapChain.Width());
    GLint height = static_cast<GLint>(swapChain.Height());
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, swapChain.Framebuffer());
    Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit is cut by the scissor test, which would leave part of the window untouched.
    Gl::Disable(GL_SCISSOR_TEST);
    // Equal sizes copy texel for texel. Any other window size is scaled with a linear filter, as
    // when 800 x 600 fills 1600 x 1200. The flip comes from the destination rows running from
    // drawableHeight down to 0.
    bool sameSize = drawableWidth == width && drawableHeight == height;
    // The back buffer's first row is the top one; the window's is the bottom one.
    if (backBufferPixels_)
        Gl::BlitFramebuffer(0, 0, width, height, 0, drawableHeight, drawableWidth, 0, GL_COLOR_BUFFER_BIT,
                            sameSize ? GL_NEAREST : GL_LINEAR);
    // Happens even when the blit was left out, so a frame without pixels still goes through the
    // swap.
    SDL_GL_SwapWindow(window);
    // MakeCurrent compares only the context, not the window it is on. Left on the other window,
    // the context would look current and never be moved back.
    if (window != window_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    Gl::BindFramebuffer(GL_FRAMEBUFFER, renderTarget_->Framebuffer());
    return D3D_OK;
}

// The caller receives a reference of its own and has to release it; one left over counts against
// the next Reset.
HRESULT GlDevice::GetSwapChain(UINT index, IDirect3DSwapChain9** outSwapChain) {
    if (index != 0 || !outSwapChain)
        return D3DERR_INVALIDCALL;
    swapChain_->AddRef();
    *outSwapChain = swapChain_;
    return D3D_OK;
}

HRESULT GlDevice::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** outSwapChain) {
    if (!parameters || !outSwapChain || !GetSdlWindow(parameters->hDeviceWindow))
        return D3DERR_INVALIDCALL;
    RECT client{};
    GetClientRect(parameters->hDeviceWindow, &client);
    if (!parameters->BackBufferWidth)
        parameters->BackBufferWidth = static_cast<UINT>(client.right > 0 ? client.right : 1);
    if (!parameters->BackBufferHeight)
        parameters->BackBufferHeight = static_cast<UINT>(client.bottom > 0 ? client.bottom : 1);
    *outSwapChain = new GlSwapChain(share_, parameters->hDeviceWindow, parameters->BackBufferWidth,
                                    parameters->BackBufferHeight, false);
    return D3D_OK;
}

// Draws are accepted only between this and EndScene, while Present and Reset are refused there.
HRESULT GlDevice::BeginScene() {
    if (inScene_)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    inScene_ = true;
    return D3D_OK;
}

HRESULT GlDevice::EndScene() {
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    // Since draws are refused outside a scene, no batch can be pending from here until the next
    // BeginScene.
    FlushBatch();
    inScene_ = false;
    return D3D_OK;
}

// Clears colour only. Depth and stencil values are ignored, and a call without D3DCLEAR_TARGET
// succeeds without doing anything. The area is limited to the viewport, as in D3D9.
HRESULT GlDevice::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    if (!(flags & D3DCLEAR_TARGET))
        return D3D_OK;
    if (rectCount && !rects)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    // GL ignores clears as well while rasterising is discarded, so the work below would have no
    // effect.
    if (discarding_)
        return D3D_OK;
    float rgba[4];
    Unpack(color, rgba);
    // Alpha is written as 1 whatever the colour says, which matches the blend factors' view of the
    // target's alpha.
    Gl::ClearColor(rgba[0], rgba[1], rgba[2], 1.0f);
    Gl::Enable(GL_SCISSOR_TEST);
    LONG left = static_cast<LONG>(viewport_.X);
    LONG top = static_cast<LONG>(viewport_.Y);
    LONG right = left + static_cast<LONG>(viewport_.Width);
    LONG bottom = top + static_cast<LONG>(viewport_.Height);
    // Clears one rectangle already cut to the viewport. With a 640 x 480 viewport at the origin, a
    // rectangle from (600, 400) to (700, 500) becomes a scissor box of 40 x 80 at (600, 400). One
    // wholly outside ends up with no width or height and is skipped, as GL rejects negative sizes.
    // Rows need no flip because the targets keep D3D9's order.
    auto clearArea = [](LONG x1, LONG y1, LONG x2, LONG y2) {
        if (x2 <= x1 || y2 <= y1)
            return;
        Gl::Scissor(x1, y1, x2 - x1, y2 - y1);
        Gl::Clear(GL_COLOR_BUFFER_BIT);
    };
    bool wholeTarget = left == 0 && top == 0 && static_cast<UINT>(right) == renderTarget_->Width() &&
                       static_cast<UINT>(bottom) == renderTarget_->Height();
    if (!rectCount && wholeTarget) {
        // Unscissored, so the driver can clear the whole surface at once.
        Gl::Disable(GL_SCISSOR_TEST);
        Gl::Clear(GL_COLOR_BUFFER_BIT);
    } else if (!rectCount) {
        clearArea(left, top, right, bottom);
    } else {
        for (DWORD i = 0; i < rectCount; ++i)
            clearArea(std::max(left, rects[i].x1), std::max(top, rects[i].y1), std::min(right, rects[i].x2),
                      std::min(bottom, rects[i].y2));
    }
    Gl::Disable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// The viewport must lie inside the render target and can't be empty; PrepareDraw divides by its
// width and height. The sums use 64 bits because X = 0xFFFFFFFF with a width of 2 would wrap to 1
// in 32 bits and pass the check.
HRESULT GlDevice::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport)
        return D3DERR_INVALIDCALL;
    std::uint64_t right = static_cast<std::uint64_t>(viewport->X) + viewport->Width;
    std::uint64_t bottom = static_cast<std::uint64_t>(viewport->Y) + viewport->Height;
    if (!viewport->Width || !viewport->Height || right > renderTarget_->Width() || bottom > renderTarget_->Height())
        return D3DERR_INVALIDCALL;
    // GL holds it already; a new one would reload every program's pixel offset.
    if (std::memcmp(&viewport_, viewport, sizeof(D3DVIEWPORT9)) == 0)
        return D3D_OK;
    MakeCurrent();
    FlushBatch();
    viewport_ = *viewport;
    Gl::Viewport(static_cast<GLint>(viewport->X), static_cast<GLint>(viewport->Y),
                 static_cast<GLsizei>(viewport->Width), static_cast<GLsizei>(viewport->Height));
    ++viewportVersion_;
    return D3D_OK;
}

// A null surface is refused, which keeps renderTarget_ set at all times after start-up. The flush
// sends waiting draws to the old target. Setting the current target again is not skipped: it still
// resets the viewport.
HRESULT GlDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    auto* glSurface = dynamic_cast<GlSurface*>(surface);
    if (index != 0 || !glSurface)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    if (!glSurface->Framebuffer())
        return D3DERR_INVALIDCALL;
    Hold<GlSurface>(renderTarget_, glSurface);
    BindTarget(renderTarget_);
    return D3D_OK;
}

// Null is allowed and makes the stage sample the white texture. GL's binding isn't touched here:
// PrepareDraw does that when the next batch starts. Setting the same texture again lets the batch
// go on.
HRESULT GlDevice::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
    if (stage >= kGlStageCount)
        return D3DERR_INVALIDCALL;
    auto* glTexture = dynamic_cast<GlTexture*>(texture);
    if (texture && !glTexture)
        return D3DERR_INVALIDCALL;
    if (textures_[stage] != glTexture)
        FlushBatch();
    Hold<GlTexture>(textures_[stage], glTexture);
    return D3D_OK;
}

HRESULT GlDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    auto* glBuffer = dynamic_cast<GlVertexBuffer*>(buffer);
    if (stream != 0 || (buffer && !glBuffer))
        return D3DERR_INVALIDCALL;
    // The same stream keeps GL's vertex pointers.
    if (glBuffer == stream_ && offset == streamOffset_ && stride == streamStride_)
        return D3D_OK;
    // Must come before the members change: a gathered batch computes its upload size and vertex
    // pointers from streamStride_, and a later draw couldn't be merged across two streams.
    FlushBatch();
    Hold<GlVertexBuffer>(stream_, glBuffer);
    streamOffset_ = offset;
    streamStride_ = stride;
    streamDirty_ = true;
    return D3D_OK;
}

HRESULT GlDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
    auto* glBuffer = dynamic_cast<GlIndexBuffer*>(buffer);
    if (buffer && !glBuffer)
        return D3DERR_INVALIDCALL;
    if (glBuffer == indices_)
        return D3D_OK;
    FlushBatch();
    Hold<GlIndexBuffer>(indices_, glBuffer);
    indicesDirty_ = true;
    return D3D_OK;
}

// The code decides where each attribute lies in a vertex, so a change makes the pointers stale. It
// is stored after the flush, because drawing a gathered batch sets its pointers from the old code.
HRESULT GlDevice::SetFVF(DWORD fvf) {
    if (fvf != fvf_) {
        FlushBatch();
        streamDirty_ = true;
    }
    fvf_ = fvf;
    return D3D_OK;
}

// Fails without a stream or without an untransformed position in the vertex format. Realize runs
// on both paths, since a buffer's contents can change while the binding stays the same. The
// pointers are set again only after a new stream or format, a reset, or a gathered batch that
// pointed them at its own buffer.
bool GlDevice::BindVertexStream() {
    if (!stream_ || !(fvf_ & D3DFVF_XYZ))
        return false;
    if (!streamDirty_) {
        stream_->buffer.Realize(GL_ARRAY_BUFFER);
        return true;
    }
    stream_->buffer.Realize(GL_ARRAY_BUFFER);
    SetVertexPointers(streamOffset_, static_cast<GLsizei>(streamStride_));
    streamDirty_ = false;
    return true;
}

// For the buffer bound to GL_ARRAY_BUFFER, laid out as the FVF code says.
void GlDevice::SetVertexPointers(std::uintptr_t offset, GLsizei stride) {
    // Walks the elements in the fixed FVF order, advancing the offset past each one present. For
    // 0x142 (position, diffuse, one texture set) the position is at 0, the diffuse colour at 12
    // and the coordinates at 16, 24 bytes in all. FvfVertexSize adds up the same sizes, so the two
    // must change together.
    auto pointer = [](std::uintptr_t value) { return reinterpret_cast<const void*>(value); };
    Gl::EnableVertexAttribArray(AttribPosition);
    Gl::VertexAttribPointer(AttribPosition, 3, GL_FLOAT, GL_FALSE, stride, pointer(offset));
    offset += 12;
    // A normal is not passed to the shader, but its 12 bytes still have to be stepped over; the
    // same goes for the specular colour below.
    if (fvf_ & D3DFVF_NORMAL)
        offset += 12;
    if (fvf_ & D3DFVF_DIFFUSE) {
        Gl::EnableVertexAttribArray(AttribDiffuse);
        // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA as the component count
        // puts the channels back in order, and it is only valid with normalised unsigned bytes
        // such as these.
        Gl::VertexAttribPointer(AttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer(offset));
        offset += 4;
    } else {
        Gl::DisableVertexAttribArray(AttribDiffuse);
        // A disabled array makes each vertex read this constant instead, so vertices without a
        // colour count as opaque white.
        Gl::VertexAttrib4f(AttribDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (fvf_ & D3DFVF_SPECULAR)
        offset += 4;
    // The number of texture sets sits in bits 8 to 11 of the code. At most two are passed on; a
    // set that is absent reads as the constant below.
    int coordinateSets = static_cast<int>((fvf_ >> 8) & 0xF);
    for (int set = 0; set < 2; ++set) {
        GLuint slot = set == 0 ? AttribTexCoord0 : AttribTexCoord1;
        if (set < coordinateSets) {
            Gl::EnableVertexAttribArray(slot);
            Gl::VertexAttribPointer(slot, 2, GL_FLOAT, GL_FALSE, stride, pointer(offset));
            offset += 8;
        } else {
            Gl::DisableVertexAttribArray(slot);
            Gl::VertexAttrib4f(slot, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
}

// Brings GL in line with the device's state and is called when a batch starts. Outside a scene,
// without a usable stream or without a program for the state it returns false, and the draw is
// refused. The state it loads must hold until that batch is flushed, which is why the setters
// flush before they change anything.
bool GlDevice::PrepareDraw() {
    if (!inScene_)
        return false;
    MakeCurrent();
    if (!BindVertexStream())
        return false;
    SGlProgramKey key;
    if (programDirty_ || !program_) {
        for (int s = 0; s < kGlStageCount; ++s) {
            const DWORD* stage = stageStates_[s];
            // The first disabled stage ends the chain. Stages behind it keep the key's defaults,
            // so states that differ only there share one program. With stage 0 modulating and
            // stage 1 disabled, activeStages is 1.
            if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE)
                break;
            SGlStageSetup& setup = key.stages[s];
            setup.colorOp = stage[D3DTSS_COLOROP];
            setup.colorArgs[0] = stage[D3DTSS_COLORARG1];
            setup.colorArgs[1] = stage[D3DTSS_COLORARG2];
            setup.alphaOp = stage[D3DTSS_ALPHAOP];
            setup.alphaArgs[0] = stage[D3DTSS_ALPHAARG1];
            setup.alphaArgs[1] = stage[D3DTSS_ALPHAARG2];
            setup.texCoordIndex = stage[D3DTSS_TEXCOORDINDEX];
            key.activeStages = s + 1;
        }
        key.lighting = renderStates_[D3DRS_LIGHTING] != 0;
        // With the alpha test off the function is keyed as 0, so changing it then asks for no
        // other program. The reference value is a uniform and never part of the key.
        key.alphaFunc = renderStates_[D3DRS_ALPHATESTENABLE] ? renderStates_[D3DRS_ALPHAFUNC] : 0;
        SGlProgram* program = programs_.Get(key);
        // programDirty_ stays set on failure, so the next draw looks for a program again.
        if (!program)
            return false;
        programDirty_ = false;
        // A state changed and back (a stage's operation, say) keeps the program GL uses.
        if (program != program_) {
            program_ = program;
            Gl::UseProgram(program_->id);
        }
    }
    SGlProgram& program = *program_;
    // GL keeps uniform values per program, so each program remembers the version it last loaded
    // and catches up only when used. FlushBatch sets this version to 0 after loading a matrix
    // without the world part, which forces a reload here.
    if (program.transformVersion != transformVersion_) {
        D3DMATRIX worldView;
        D3DMATRIX combined;
        GlMultiply(world_, view_, worldView);
        GlMultiply(worldView, projection_, combined);
        // Row-major for row vectors is GL's column-major for column vectors.
        Gl::UniformMatrix4fv(program.mvp, 1, GL_FALSE, &combined.m[0][0]);
        program.transformVersion = transformVersion_;
    }
    if (program.viewportVersion != viewportVersion_) {
        // Clip space is 2 units across, so 1 / Width is half a pixel: at 640 wide a pixel spans
        // 2/640 and the offset is 1/640. D3D9 puts pixel centres on whole coordinates, GL on
        // halves.
        Gl::Uniform2f(program.pixelOffset, 1.0f / static_cast<float>(viewport_.Width),
                      1.0f / static_cast<float>(viewport_.Height));
        program.viewportVersion = viewportVersion_;
    }
    if (program.lightVersion != lightVersion_) {
        float ambient[4];
        Unpack(renderStates_[D3DRS_AMBIENT], ambient);
        Gl::Uniform4fv(program.ambient, 1, ambient);
        Gl::Uniform4fv(program.materialAmbient, 1, &material_.Ambient.r);
        Gl::Uniform4fv(program.materialEmissive, 1, &material_.Emissive.r);
        program.lightVersion = lightVersion_;
    }
    if (program.constantVersion != constantVersion_) {
        float constants[kGlStageCount][4];
        for (int s = 0; s < kGlStageCount; ++s)
            Unpack(stageStates_[s][D3DTSS_CONSTANT], constants[s]);
        Gl::Uniform4fv(program.constants, kGlStageCount, &constants[0][0]);
        program.constantVersion = constantVersion_;
    }
    if (program.alphaRefVersion != alphaRefVersion_) {
        // Only the low byte counts, and it is handed over as 0 to 255 without scaling to 1.
        Gl::Uniform1f(program.alphaRef, static_cast<float>(renderStates_[D3DRS_ALPHAREF] & 0xFF));
        program.alphaRefVersion = alphaRefVersion_;
    }
    for (int s = 0; s < kGlStageCount; ++s) {
        if (stageStates_[s][D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        // Asked even if the texture is bound already, since only the resulting name is compared
        // with the one on the unit.
        GLuint name = textures_[s] ? textures_[s]->Realize() : emptyTexture_;
        if (boundTextures_[s] != name) {
            Gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(s));
            Gl::BindTexture(GL_TEXTURE_2D, name);
            boundTextures_[s] = name;
        }
    }
    return true;
}

// A state set to what it holds changes nothing: GL has it already, the batch goes on
// and no program or uniform is looked at again.
HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= 256)
        return D3DERR_INVALIDCALL;
    if (renderStates_[state] == value)
        return D3D_OK;
    // Without this the next draw would join the pending batch and be drawn with the old value. The
    // case below then depends on where the state lives: GL state is set now, a part of the program
    // key marks the program dirty, a uniform raises its version, and any other state is only
    // stored.
    FlushBatch();
    renderStates_[state] = value;
    switch (state) {
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
    case D3DRS_BLENDFACTOR:
        MakeCurrent();
        ApplyBlend(state);
        break;
    case D3DRS_CULLMODE:
    case D3DRS_FILLMODE:
        MakeCurrent();
        ApplyRaster(state);
        break;
    case D3DRS_LIGHTING:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
        programDirty_ = true;
        break;
    case D3DRS_AMBIENT:
        ++lightVersion_;
        break;
    case D3DRS_ALPHAREF:
        ++alphaRefVersion_;
        break;
    default:
        break;
    }
    return D3D_OK;
}

HRESULT GlDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (stage >= kGlStageCount || state > D3DTSS_CONSTANT)
        return D3DERR_INVALIDCALL;
    if (stageStates_[stage][state] == value)
        return D3D_OK;
    FlushBatch();
    stageStates_[stage][state] = value;
    // The constant colour is a uniform, so it needs no program lookup. Other stage states may
    // change the key and so have it built again.
    if (state == D3DTSS_CONSTANT)
        ++constantVersion_;
    else
        programDirty_ = true;
    return D3D_OK;
}

HRESULT GlDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) {
    if (sampler >= kGlStageCount || state > 13)
        return D3DERR_INVALIDCALL;
    if (samplerStates_[sampler][state] == value)
        return D3D_OK;
    FlushBatch();
    samplerStates_[sampler][state] = value;
    MakeCurrent();
    // The sampler object stays bound to its unit, so the change holds for whatever GL draws next
    // without a new bind; the flush above has to come first.
    ApplySampler(sampler);
    return D3D_OK;
}

// A new view or projection ends the batch because a gathered one multiplies the held pair when it
// is flushed. A new world matrix needn't: the batch keeps its own copy, and the program keeps the
// transform loaded at its start until PrepareDraw runs for another batch.
HRESULT GlDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix)
        return D3DERR_INVALIDCALL;
    D3DMATRIX* held = nullptr;
    switch (state) {
    case D3DTS_WORLD:
        held = &world_;
        break;
    case D3DTS_VIEW:
        held = &view_;
        break;
    case D3DTS_PROJECTION:
        held = &projection_;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    // The same matrix again leaves the programs' loaded transform as it is.
    if (std::memcmp(held, matrix, sizeof(D3DMATRIX)) == 0)
        return D3D_OK;
    // A pending batch takes a new world matrix in (see RecordDraw); the others end it.
    if (state != D3DTS_WORLD)
        FlushBatch();
    *held = *matrix;
    // Raised for the world matrix too, so the next batch that starts afresh loads the new product.
    ++transformVersion_;
    return D3D_OK;
}

HRESULT GlDevice::SetMaterial(const D3DMATERIAL9* material) {
    if (!material)
        return D3DERR_INVALIDCALL;
    if (std::memcmp(&material_, material, sizeof(D3DMATERIAL9)) == 0)
        return D3D_OK;
    FlushBatch();
    material_ = *material;
    // One version covers the material's ambient and emissive colours as well as the ambient render
    // state, since PrepareDraw loads all three together.
    ++lightVersion_;
    return D3D_OK;
}

// A null output pointer only asks whether the query type is supported, so it succeeds without
// creating anything.
HRESULT GlDevice::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** outQuery) {
    if (type != D3DQUERYTYPE_RESOURCEMANAGER)
        return D3DERR_NOTAVAILABLE;
    if (outQuery)
        *outQuery = new GlQuery(share_);
    return D3D_OK;
}

HRESULT GlDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DTexture9** outTexture, HANDLE*) {
    if (!outTexture || !width || !height || width > static_cast<UINT>(share_->maxTextureSize) ||
        height > static_cast<UINT>(share_->maxTextureSize))
        return D3DERR_INVALIDCALL;
    // Only the two 32-bit formats can be rendered to; alpha-only and block-compressed ones are
    // refused with this flag. A render target must also be in the default pool.
    bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        break;
    case D3DFMT_A8:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        if (renderTarget)
            return D3DERR_INVALIDCALL;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    if ((renderTarget && pool != D3DPOOL_DEFAULT) || pool == D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    // Counts the levels down to 1 x 1 by halving the longer side: 256 x 64 goes through 256, 128,
    // 64, 32, 16, 8, 4, 2 and 1, which makes 9. A request for 0 levels, or for more than that,
    // gets the full chain; a render target gets one level whatever was asked.
    UINT fullChain = 1;
    for (UINT side = std::max(width, height); side > 1; side /= 2)
        ++fullChain;
    if (!levels || levels > fullChain)
        levels = fullChain;
    if (renderTarget)
        levels = 1;
    *outTexture = new GlTexture(share_, width, height, levels, usage, format, pool);
    return D3D_OK;
}

// Usage, FVF and pool are not looked at. The vertex layout comes from SetFVF and SetStreamSource
// at draw time, and the length is what RecordDraw checks draws against.
HRESULT GlDevice::CreateVertexBuffer(UINT length, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9** outBuffer, HANDLE*) {
    if (!outBuffer || !length)
        return D3DERR_INVALIDCALL;
    *outBuffer = new GlVertexBuffer(share_, length);
    return D3D_OK;
}

// The format is kept with the buffer, as it decides whether a draw reads 2 or 4 bytes per index;
// any other format is refused here.
HRESULT GlDevice::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL, IDirect3DIndexBuffer9** outBuffer,
                                    HANDLE*) {
    if (!outBuffer || !length || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *outBuffer = new GlIndexBuffer(share_, length, format);
    return D3D_OK;
}

// Offers only system memory surfaces in the two 32-bit formats, which are what GetRenderTargetData
// copies into. They have no texture behind them, so no GL call is needed.
HRESULT GlDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DSurface9** outSurface, HANDLE*) {
    if (!outSurface || !width || !height || pool != D3DPOOL_SYSTEMMEM ||
        (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8) ||
        width > static_cast<UINT>(share_->maxTextureSize) || height > static_cast<UINT>(share_->maxTextureSize))
        return D3DERR_INVALIDCALL;
    *outSurface = new GlSurface(GlSurface::EKind::SystemMemory, nullptr, nullptr, 0, width, height, format, pool, 0);
    return D3D_OK;
}

// Copies a target into a system memory surface of the same size; nothing is scaled. The flush puts
// waiting draws into the picture first. Unlike ReadWindow it reads all rows in one call, because a
// target already has its top row first, and GL_BGRA bytes match the surface's 32-bit layout.
HRESULT GlDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) {
    auto* source = dynamic_cast<GlSurface*>(renderTarget);
    auto* dest = dynamic_cast<GlSurface*>(destSurface);
    if (!source || !dest || dest->Kind() != GlSurface::EKind::SystemMemory || source->Width() != dest->Width() ||
        source->Height() != dest->Height())
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    GLuint framebuffer = source->Framebuffer();
    if (!framebuffer)
        return D3DERR_INVALIDCALL;
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    Gl::ReadPixels(0, 0, static_cast<GLsizei>(source->Width()), static_cast<GLsizei>(source->Height()), GL_BGRA,
                   GL_UNSIGNED_BYTE, dest->Bytes());
    Gl::BindFramebuffer(GL_FRAMEBUFFER, renderTarget_->Framebuffer());
    return D3D_OK;
}

} // namespace Velto
