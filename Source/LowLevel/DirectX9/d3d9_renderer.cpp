/*
 * Puts the wanted render state onto the Direct3D 9 device with as few device calls as it can. The
 * base class setters fill the cache state_, while applied_ and fixed_ mirror what was last sent.
 * CommitRenderState compares the two sides and calls a Do method for each difference, and that
 * method updates its mirror along with the device. ResetTextureStages puts the mirrors back to a
 * known start, and RestoreDeviceState sends the recorded state again. The registration function at
 * the top hands the factory a creator for this renderer.
 */
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"

#include <cmath>

#include "Source/LowLevel/DirectX9/d3d9_texture.h"
#include "Source/LowLevel/Null/renderer_factory.h"

namespace Velto {

namespace {

// Operations outside the table are stored and never sent.
bool OperationValue(int op, DWORD& outValue) {
    // The index is the engine's operation number, so 1 gives D3DTOP_ADD. For 5 or -1 the function
    // returns false and leaves outValue alone, and both callers then skip the device call.
    static const D3DTEXTUREOP table[5] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1,
                                          D3DTOP_SELECTARG2};
    if (op < 0 || op > 4)
        return false;
    outValue = table[op];
    return true;
}

// Unlike the operations, an unknown argument is still sent: whatever is not current, constant or
// diffuse becomes D3DTA_TEXTURE, and ArgTexture itself takes that same default branch.
DWORD ArgumentValue(int argument) {
    switch (argument) {
    case ArgCurrent:
        return D3DTA_CURRENT;
    case ArgConstant:
        return D3DTA_CONSTANT;
    case ArgDiffuse:
        return D3DTA_DIFFUSE;
    default:
        return D3DTA_TEXTURE;
    }
}

} // namespace

void RegisterDirect3D9Renderer() {
    // The lambda runs when the factory asks for a renderer, not at registration. Without the
    // Direct3D 9 module it gives a null pointer. The object it returns has no device yet, because
    // Init is a separate call.
    SetDirect3D9RendererCreator([]() -> std::shared_ptr<IRenderer> {
        if (!LoadD3D9ModuleForRenderer())
            return nullptr;
        return std::make_shared<cD3D9Renderer>();
    });
}

cD3D9Renderer::~cD3D9Renderer() {
    // A null device_ means there is nothing to shut down. The call is qualified because virtual
    // dispatch inside a destructor stops at this class anyway.
    if (device_)
        cD3D9Renderer::Shutdown();
}

bool cD3D9Renderer::Init(void* windowData, int width, int height) {
    if (!cD3D9BaseRenderer::Init(windowData, width, height))
        return false;
    // This must follow the base Init, since the applier sends a render state to the device. It
    // also brings lighting_ into step with the device, where lighting is on by default.
    DoEnableLightening(false);
    compositionEnabled_ = false;
    return true;
}

bool cD3D9Renderer::Shutdown() { return cD3D9BaseRenderer::Shutdown(); }

// The sent value is mirrored in lighting_ and not in applied_, so CommitRenderState compares
// state_.lighting with this member.
void cD3D9Renderer::DoEnableLightening(bool on) {
    lighting_ = on;
    SetRenderStateChecked(D3DRS_LIGHTING, on ? TRUE : FALSE, __LINE__);
}

void cD3D9Renderer::DoSetTexCoordsIndex(int stage, std::uint8_t index) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    fixed_[stage].texCoordIndex = index;
    SetTextureStageStateChecked(stage, D3DTSS_TEXCOORDINDEX, index, __LINE__);
}

// Switches a stage through its two operations. Direct3D 9 ends the texture cascade at the first
// stage whose colour operation is D3DTOP_DISABLE, so disabling stage 1 also silences stage 2 and
// up, whatever their own flags say.
void cD3D9Renderer::DoEnableStage(int stage, bool on) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    // The flag has to be set before the two calls below, because DoSetColorOp and DoSetAlphaOp
    // send nothing for a stage that is marked as disabled.
    applied_.stages[stage].enabled = on;
    applied_.dirty = true;
    if (on) {
        DoSetColorOp(stage, fixed_[stage].colorOp);
        DoSetAlphaOp(stage, fixed_[stage].alphaOp);
        return;
    }
    SetTextureStageStateChecked(stage, D3DTSS_COLOROP, D3DTOP_DISABLE, __LINE__);
    SetTextureStageStateChecked(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE, __LINE__);
}

// Records the operation in any case but sends it just for an enabled stage. Sending a real
// operation to a disabled stage would replace D3DTOP_DISABLE and switch it on. If stage 2 is off
// and gets the add operation, the value waits in fixed_ until DoEnableStage(2, true) sends it.
void cD3D9Renderer::DoSetColorOp(int stage, int op) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    fixed_[stage].colorOp = op;
    applied_.dirty = true;
    DWORD value = 0;
    if (applied_.stages[stage].enabled && OperationValue(op, value))
        SetTextureStageStateChecked(stage, D3DTSS_COLOROP, value, __LINE__);
}

// Follows the same store-then-send rule as DoSetColorOp, so the colour and alpha halves of a stage
// go on and off together.
void cD3D9Renderer::DoSetAlphaOp(int stage, int op) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    fixed_[stage].alphaOp = op;
    applied_.dirty = true;
    DWORD value = 0;
    if (applied_.stages[stage].enabled && OperationValue(op, value))
        SetTextureStageStateChecked(stage, D3DTSS_ALPHAOP, value, __LINE__);
}

// The index which is 0 for the first argument and 1 for the second; other values are ignored.
// Arguments go out for disabled stages too, since they have no effect while the operation is
// D3DTOP_DISABLE.
void cD3D9Renderer::DoSetColorArg(int stage, int which, int argument) {
    if (stage < 0 || stage >= kMaxTextureStages || which < 0 || which > 1)
        return;
    fixed_[stage].colorArgs[which] = argument;
    SetTextureStageStateChecked(stage, which == 0 ? D3DTSS_COLORARG1 : D3DTSS_COLORARG2, ArgumentValue(argument),
                                __LINE__);
}

void cD3D9Renderer::DoSetAlphaArg(int stage, int which, int argument) {
    if (stage < 0 || stage >= kMaxTextureStages || which < 0 || which > 1)
        return;
    fixed_[stage].alphaArgs[which] = argument;
    SetTextureStageStateChecked(stage, which == 0 ? D3DTSS_ALPHAARG1 : D3DTSS_ALPHAARG2, ArgumentValue(argument),
                                __LINE__);
}

// Keeps the colour in two forms: the float one is what CommitRenderState compares, and the packed
// one is what the device takes. A stage reads it where an argument is ArgConstant.
void cD3D9Renderer::DoSetStageConstColor(int stage, const color& value) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    fixed_[stage].constColor = value;
    fixed_[stage].packedConstColor = PackColor(value);
    SetTextureStageStateChecked(stage, D3DTSS_CONSTANT, fixed_[stage].packedConstColor, __LINE__);
}

// Works in two parts. The first loop and the lighting call go through the appliers, so they reach
// the device and fixed_. The assignments after them change just the mirror, without a device call,
// so the values there must agree with what the device holds at this point.
void cD3D9Renderer::ResetTextureStages() {
    for (int stage = 0; stage < stageCount_; ++stage) {
        DoSetTexCoordsIndex(stage, 0);
        DoSetStageConstColor(stage, color{1, 1, 1, 1});
        DoSetColorOp(stage, StageModulate);
        DoSetAlphaOp(stage, StageModulate);
        DoSetColorArg(stage, 0, ArgTexture);
        DoSetColorArg(stage, 1, ArgCurrent);
        DoSetAlphaArg(stage, 0, ArgTexture);
        DoSetAlphaArg(stage, 1, ArgCurrent);
    }
    DoEnableLightening(true);
    for (int stage = 0; stage < kMaxTextureStages; ++stage) {
        SAppliedStage& entry = applied_.stages[stage];
        entry.minFilter = FilterLinear;
        entry.magFilter = FilterLinear;
        entry.wrapU = WrapRepeat;
        entry.wrapV = WrapRepeat;
        entry.enabled = stage == 0;
    }
    applied_.srcBlend = BlendOne;
    applied_.dstBlend = BlendZero;
    applied_.drawMode = DrawSolid;
    applied_.cullMode = CullCounterClockwise;
    applied_.alphaBlend = false;
    applied_.zBuffer = true;
    applied_.zWrite = true;
    applied_.alphaTest = false;
    applied_.blendColor = color{0, 0, 0, 0};
    applied_.packedBlendColor = 0;
    applied_.ambientColor = color{0, 0, 0, 0};
    applied_.packedAmbientColor = 0xFFFFFFFF;
    applied_.alphaRef = 0.0f;
    applied_.alphaFunc = CmpAlways;
    applied_.blendOp = BlendOpAdd;
    // The operation appliers above have set this flag, so it is cleared after them. Clearing
    // settled_ as well makes the next commit that gets past its early exit compare each state in
    // full.
    applied_.dirty = false;
    settled_ = false;
    applied_.halfPixelOffset = false;
    applied_.view = Matrix4x4{};
    applied_.world = Matrix4x4{};
    applied_.projection = Matrix4x4{};
}

// Sends the recorded state to the device without comparing, because after a reset the mirror no
// longer says what the device holds. The enabled flags come from the cache, and the other stage
// values from fixed_. ForceRenderState in the base class follows for the rest.
void cD3D9Renderer::RestoreDeviceState() {
    int stages = std::min(stageCount_, kMaxTextureStages);
    for (int stage = 0; stage < stages; ++stage) {
        const SFixedStage entry = fixed_[stage];
        // The enabled flag goes first: it decides whether the operation calls below reach the
        // device or are just stored.
        DoEnableStage(stage, state_.stages[stage].enabled);
        DoSetTexCoordsIndex(stage, entry.texCoordIndex);
        DoSetStageConstColor(stage, entry.constColor);
        DoSetAlphaOp(stage, entry.alphaOp);
        DoSetColorOp(stage, entry.colorOp);
        DoSetColorArg(stage, 0, entry.colorArgs[0]);
        DoSetColorArg(stage, 1, entry.colorArgs[1]);
        DoSetAlphaArg(stage, 0, entry.alphaArgs[0]);
        DoSetAlphaArg(stage, 1, entry.alphaArgs[1]);
    }
    DoEnableLightening(state_.lighting);
    ForceRenderState();
}

// Brings the device into line with the cache. There are three ways through: nothing changed, so it
// returns; only matrices can differ, so it sends those; or it compares each state and sends the
// differences. Code that changes device state without updating the mirror would make these
// comparisons skip calls that are needed.
void cD3D9Renderer::CommitRenderState() {
    // The tint writes through the ordinary setters before the checks below, so its values are
    // compared and sent like the caller's own, and they replace the lighting, ambient and blend
    // settings in the cache. A tintFactor of 0.25 puts 0.25 into all four channels of the blend
    // colour.
    if (state_.constantTint) {
        const float v = state_.tintFactor;
        EnableLightening(true);
        SetAmbientColor(color{0, 0, 0, 1});
        SetBlendColor(color{v, v, v, v});
        SetSrcBlend(BlendInvFactor);
        SetDstBlend(BlendFactor);
    }
    if (!state_.stateChanged && !state_.transformsChanged && !applied_.dirty)
        return;
    // The transforms changed flag is never cleared, so most draws get here with
    // nothing but a new world matrix. When the last commit left the mirror equal to
    // the cache and nothing was set since, only the matrices (last in the order)
    // and the stage textures' lifetimes can differ.
    if (settled_ && !state_.stateChanged && !applied_.dirty && !BoundTextureGone()) {
        CommitMatrices();
        applied_.dirty = false;
        return;
    }
    for (int stage = 0; stage < stageCount_; ++stage) {
        const SStageState& wanted = state_.stages[stage];
        SAppliedStage& sent = applied_.stages[stage];
        SFixedStage& fixed = fixed_[stage];
        // Enabling comes before the operations. DoEnableStage sends the old recorded operations,
        // and the comparisons further down then send new ones where they differ. In the other
        // order a new operation would be stored while the stage still counted as disabled, and go
        // out one step later.
        if (wanted.enabled != sent.enabled)
            DoEnableStage(stage, wanted.enabled);
        for (int which = 0; which < 2; ++which)
            if (wanted.colorArgs[which] != fixed.colorArgs[which])
                DoSetColorArg(stage, which, wanted.colorArgs[which]);
        for (int which = 0; which < 2; ++which)
            if (wanted.alphaArgs[which] != fixed.alphaArgs[which])
                DoSetAlphaArg(stage, which, wanted.alphaArgs[which]);
        if (ColorDiffers(wanted.constColor, fixed.constColor))
            DoSetStageConstColor(stage, wanted.constColor);
        if (wanted.colorOp != fixed.colorOp)
            DoSetColorOp(stage, wanted.colorOp);
        if (wanted.alphaOp != fixed.alphaOp)
            DoSetAlphaOp(stage, wanted.alphaOp);
        // The lock keeps the texture alive until the end of this pass. An expired texture locks to
        // null, which differs from a bound one, so the stage is then set to no texture.
        auto texture = wanted.texture.lock();
        if (static_cast<ITexture*>(sent.texture) != texture.get())
            DoSetTexture(stage, dynamic_cast<cD3D9Texture*>(texture.get()));
        if (wanted.wrapU != sent.wrapU)
            DoSetTextureWrapU(stage, wanted.wrapU);
        if (wanted.wrapV != sent.wrapV)
            DoSetTextureWrapV(stage, wanted.wrapV);
        if (wanted.texCoordIndex != fixed.texCoordIndex)
            DoSetTexCoordsIndex(stage, wanted.texCoordIndex);
        if (wanted.minFilter != sent.minFilter)
            DoSetMinFilter(stage, wanted.minFilter);
        if (wanted.magFilter != sent.magFilter)
            DoSetMagFilter(stage, wanted.magFilter);
    }
    if (state_.drawMode != applied_.drawMode)
        DoSetDrawMode(state_.drawMode);
    if (state_.cullMode != applied_.cullMode)
        DoSetCullMode(state_.cullMode);
    if (state_.alphaFunc != applied_.alphaFunc)
        DoSetAlphaCmpFunc(state_.alphaFunc);
    if (state_.alphaRef != applied_.alphaRef)
        DoSetAlphaRefVal(state_.alphaRef);
    if (state_.alphaTest != applied_.alphaTest)
        DoEnableAlphaTest(state_.alphaTest);
    if (ColorDiffers(state_.clearColor, applied_.clearColor))
        DoSetClearColor(state_.clearColor);
    if (ColorDiffers(state_.blendColor, applied_.blendColor))
        DoSetBlendColor(state_.blendColor);
    if (ColorDiffers(state_.ambientColor, applied_.ambientColor))
        DoSetAmbientColor(state_.ambientColor);
    if (state_.srcBlend != applied_.srcBlend)
        DoSetSrcBlend(state_.srcBlend);
    if (state_.dstBlend != applied_.dstBlend)
        DoSetDstBlend(state_.dstBlend);
    if (state_.blendOp != applied_.blendOp)
        DoSetBlendOp(state_.blendOp);
    if (state_.lighting != lighting_)
        DoEnableLightening(state_.lighting);
    if (state_.zBuffer != applied_.zBuffer)
        DoEnableZBuffer(state_.zBuffer);
    if (state_.zWrite != applied_.zWrite)
        DoEnableZWrite(state_.zWrite);
    if (state_.alphaBlend != applied_.alphaBlend)
        DoEnableAlphaBlend(state_.alphaBlend);
    // Buffers follow the same pattern as textures: one that has died locks to null and so differs
    // from a mirror that still has it bound.
    auto vertexBuffer = state_.vertexBuffer.lock();
    if (vertexBuffer != applied_.vertexBuffer)
        DoSetVertexBuffer(vertexBuffer);
    auto indexBuffer = state_.indexBuffer.lock();
    if (indexBuffer != applied_.indexBuffer)
        DoSetIndexBuffer(indexBuffer);
    if (!std::equal(state_.viewport, state_.viewport + 4, applied_.viewport))
        DoSetViewport(state_.viewport);
    CommitMatrices();
    ClearStateChanged();
    // Cleared after the comparisons, because appliers such as DoEnableStage set it while they run.
    // Left set, it would send each later commit through the full pass.
    applied_.dirty = false;
    settled_ = MirrorMatchesCache();
}

// Each matrix is compared by itself, so a draw that just moves an object sends the world matrix
// alone.
void cD3D9Renderer::CommitMatrices() {
    if (MatrixDiffers(state_.projection, applied_.projection))
        DoSetProjTransform(state_.projection);
    if (MatrixDiffers(state_.view, applied_.view))
        DoSetViewTransform(state_.view);
    if (MatrixDiffers(state_.world, applied_.world))
        DoSetWorldTransform(state_.world);
}

// The short path in CommitRenderState skips the stage loop, so it asks here first. A true result
// forces the full pass, where the expired pointer locks to null and the stage is unbound.
bool cD3D9Renderer::BoundTextureGone() const {
    // A texture that dies without a device texture is not detached from the mirror.
    for (int stage = 0; stage < stageCount_; ++stage)
        if (applied_.stages[stage].texture && state_.stages[stage].texture.expired())
            return true;
    return false;
}

// Runs at the end of a full commit and decides whether the next one may take the short path. It
// looks just at what can still differ after that pass: NaN values, textures and buffers.
bool cD3D9Renderer::MirrorMatchesCache() const {
    // A NaN compares as different at every commit, so it is re-sent each time; an
    // applier that could not bind a texture or buffer leaves a difference to retry.
    auto nan = [](const color& value) {
        return std::isnan(value.r) || std::isnan(value.g) || std::isnan(value.b) || std::isnan(value.a);
    };
    for (int stage = 0; stage < stageCount_; ++stage) {
        const SStageState& wanted = state_.stages[stage];
        const ITexture* sent = applied_.stages[stage].texture;
        if (nan(wanted.constColor) || sent != wanted.texture.lock().get())
            return false;
    }
    if (std::isnan(state_.alphaRef) || nan(state_.clearColor) || nan(state_.blendColor) || nan(state_.ambientColor))
        return false;
    return state_.vertexBuffer.lock() == applied_.vertexBuffer && state_.indexBuffer.lock() == applied_.indexBuffer;
}

} // namespace Velto
