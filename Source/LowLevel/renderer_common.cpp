/*
 * Records requested render state, keeps the books on resource memory and recycles released
 * textures. State setters write into state_ through the Store helpers, which hand back the former
 * value and raise stateChanged or transformsChanged when the value differs. A texture that loses
 * its last shared owner passes through DeleteTexture into the cache, where TakeCachedTexture can
 * give it a new owner or TrimTextureCache can evict it. That route goes through the process-wide
 * currentRenderer, so nothing is cached until BecomeCurrentRenderer has run. Shutdown empties the
 * cache before it releases targets and live resources, and the destructor deletes whatever is
 * still cached.
 */
#include "Source/LowLevel/renderer_common.h"

#include <algorithm>
#include <cstdio>

#include "Source/LowLevel/renderer_utils.h"

namespace Velto {

namespace {

// Plain pointer without ownership: BecomeCurrentRenderer sets it, and Shutdown and the destructor
// clear it if it still points at the renderer going away.
cRendererCommon* currentRenderer = nullptr;

// One copy per setter, shared by all renderers: what the setter hands back.
color previousBlendColor;
color previousClearColor;
color previousAmbientColor;
// Shared by the stages as well: a change on stage 1 overwrites what an earlier change on stage 0
// handed back.
color previousStageConstColor;
Matrix4x4 previousView;
Matrix4x4 previousProjection;
Matrix4x4 previousWorld;
const color kWhite{1, 1, 1, 1};

// Exact comparison per component, with no tolerance, so the smallest difference counts as a
// change.
bool ColorEquals(const color& a, const color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Returns the value held before the call, whether or not it was replaced, so a caller can set a
// state and later put the old one back. The flag is raised but not lowered here; setting a value
// and then restoring it leaves the flag up. A NaN float compares unequal to everything and
// therefore counts as a change.
template <class T>
T StoreIfChanged(T& stored, T value, bool& changedFlag) {
    const T old = stored;
    if (old != value) {
        changedFlag = true;
        stored = value;
    }
    return old;
}

// Returns a pointer instead of a copy. With stored {0,0,0,0} and value {1,0,0,1}, previous
// receives {0,0,0,0} and its address is returned; repeating the call finds equal colors and
// returns the address of stored itself. Either way the pointee can change with the next call of
// the same setter, so a caller that needs the old color for longer must copy it at once.
const color* StoreColor(color& stored, const color& value, color& previous, bool& changedFlag) {
    if (ColorEquals(stored, value))
        return &stored;
    previous = stored;
    changedFlag = true;
    stored = value;
    return &previous;
}

// Two pointers share an owner when neither orders before the other. This compares control blocks
// without locking the weak reference. The stored weak reference keeps its control block allocated,
// so a new object built at the address of a dead one still shows up as a different owner.
template <class T>
bool SameOwner(const std::weak_ptr<T>& stored, const std::shared_ptr<T>& value) {
    return !stored.owner_before(value) && !value.owner_before(stored);
}

// Follows the same return contract as StoreColor: the address of stored when nothing changed,
// otherwise the address of the shared previous copy.
const Matrix4x4* StoreMatrix(Matrix4x4& stored, const Matrix4x4& value, Matrix4x4& previous, bool& changedFlag) {
    if (MatrixEquals(stored, value))
        return &stored;
    previous = stored;
    changedFlag = true;
    stored = value;
    return &previous;
}

} // namespace

cRendererCommon* GetCurrentRenderer() {
    return currentRenderer;
}

cRendererCommon::cRendererCommon() {
    // Stage 0 is the one stage that starts enabled; the others keep the SStageState default of
    // false.
    state_.stages[0].enabled = true;
    current_.textureBudget = kDefaultTextureBudget;
}

cRendererCommon::~cRendererCommon() {
    // A renderer dropped without Shutdown must not stay published.
    if (currentRenderer == this)
        currentRenderer = nullptr;
    // The current pointer is cleared before this, so a texture deleter that runs from here on no
    // longer hands textures to this object.
    DestroyCache();
}

void cRendererCommon::BecomeCurrentRenderer() {
    currentRenderer = this;
}

bool cRendererCommon::Shutdown() {
    // Cached textures have no shared owner, so the walk over liveResources_ below cannot reach
    // them; they are released and deleted here.
    ClearTextureCache();
    Lock();
    // Release is called before the reset because other owners may still hold the target, and
    // dropping this reference alone would not release it. When the current target is the default
    // one, that object gets Release twice.
    if (defaultTarget_) {
        defaultTarget_->Release();
        defaultTarget_.reset();
    }
    if (currentTarget_) {
        currentTarget_->Release();
        currentTarget_.reset();
    }
    // A deleter run from here purges the list, so walk a detached copy.
    std::vector<std::weak_ptr<IRendererRes>> live;
    // Resources made by this renderer may outlive it in their owners' hands. They are released
    // here but not destroyed, and entries whose object is already gone fail to lock and are
    // skipped. If the temporary reference turns out to be the last one, a texture's deleter runs
    // inside this locked section and PurgeDeadResources takes the lock again, so the two Lock
    // calls nest.
    live.swap(liveResources_);
    for (auto& entry : live) {
        if (auto resource = entry.lock())
            resource->Release();
    }
    live.clear();
    vertexDefs_.clear();
    namedTextures_.clear();
    callback_.reset();
    // If another renderer has become current in the meantime, it stays published.
    if (currentRenderer == this)
        currentRenderer = nullptr;
    Unlock();
    return true;
}

void cRendererCommon::SetCallback(const std::shared_ptr<IRendererCallback>& callback) {
    callback_ = callback;
}

// Takes a partial snapshot for RestoreObjectDrawStates. Blend enable, z write, filters, the second
// color argument and the bound textures are not part of it, so code that changes those must
// restore them itself.
SObjectDrawStates cRendererCommon::GetObjectDrawStates(bool extended) {
    SObjectDrawStates saved;
    saved.zBuffer = state_.zBuffer;
    saved.alphaTest = state_.alphaTest;
    saved.alphaFunc = state_.alphaFunc;
    saved.alphaRef = state_.alphaRef;
    saved.srcBlend = state_.srcBlend;
    saved.dstBlend = state_.dstBlend;
    saved.blendOp = state_.blendOp;
    const SStageState& stage0 = StageForRead(0);
    const SStageState& stage1 = StageForRead(1);
    // The digit in colorArg0 and colorArg1 is the stage, not the argument slot: both come from
    // slot 0, of stage 0 and stage 1.
    saved.colorArg0 = stage0.colorArgs[0];
    saved.colorArg1 = stage1.colorArgs[0];
    saved.alphaArg1First = stage1.alphaArgs[0];
    saved.alphaArg1Second = stage1.alphaArgs[1];
    saved.colorOp1 = stage1.colorOp;
    saved.alphaOp1 = stage1.alphaOp;
    saved.constColor0 = stage0.constColor;
    // The flag travels with the snapshot, so the restore knows whether the fields below were
    // filled.
    saved.extended = extended;
    if (extended) {
        saved.alphaArg0 = stage0.alphaArgs[0];
        saved.colorOp0 = stage0.colorOp;
        saved.alphaOp0 = stage0.alphaOp;
        saved.wrapU0 = stage0.wrapU;
        saved.wrapV0 = stage0.wrapV;
        saved.wrapU1 = stage1.wrapU;
        saved.wrapV1 = stage1.wrapV;
    }
    return saved;
}

// Each value passes through its ordinary setter, so fields that already match do not raise
// stateChanged. With a stage count of 1, the stage 1 calls are rejected and change nothing.
void cRendererCommon::RestoreObjectDrawStates(const SObjectDrawStates& saved) {
    cRendererCommon::EnableZBuffer(saved.zBuffer);
    cRendererCommon::EnableAlphaTest(saved.alphaTest);
    cRendererCommon::SetAlphaCmpFunc(saved.alphaFunc);
    cRendererCommon::SetAlphaRefVal(saved.alphaRef);
    cRendererCommon::SetSrcBlend(saved.srcBlend);
    cRendererCommon::SetDstBlend(saved.dstBlend);
    cRendererCommon::SetBlendOp(saved.blendOp);
    cRendererCommon::SetColorArg(0, 0, saved.colorArg0);
    cRendererCommon::SetColorArg(1, 0, saved.colorArg1);
    cRendererCommon::SetAlphaArg(1, 0, saved.alphaArg1First);
    cRendererCommon::SetAlphaArg(1, 1, saved.alphaArg1Second);
    cRendererCommon::SetColorOp(1, saved.colorOp1);
    cRendererCommon::SetAlphaOp(1, saved.alphaOp1);
    cRendererCommon::SetStageConstColor(0, saved.constColor0);
    if (saved.extended) {
        cRendererCommon::SetAlphaArg(0, 0, saved.alphaArg0);
        cRendererCommon::SetColorOp(0, saved.colorOp0);
        cRendererCommon::SetAlphaOp(0, saved.alphaOp0);
        cRendererCommon::SetTextureWrapU(0, saved.wrapU0);
        cRendererCommon::SetTextureWrapV(0, saved.wrapV0);
        cRendererCommon::SetTextureWrapU(1, saved.wrapU1);
        cRendererCommon::SetTextureWrapV(1, saved.wrapV1);
    }
    // Stage 1 is switched off and its texture unbound whatever it was before the snapshot; neither
    // is recorded there.
    cRendererCommon::EnableStage(1, false);
    cRendererCommon::SetTexture(1, nullptr);
}

bool cRendererCommon::EnableAlphaBlend(bool on) { return StoreIfChanged(state_.alphaBlend, on, state_.stateChanged); }
bool cRendererCommon::EnableAlphaTest(bool on) { return StoreIfChanged(state_.alphaTest, on, state_.stateChanged); }
bool cRendererCommon::EnableZBuffer(bool on) { return StoreIfChanged(state_.zBuffer, on, state_.stateChanged); }
bool cRendererCommon::EnableZWrite(bool on) { return StoreIfChanged(state_.zWrite, on, state_.stateChanged); }
bool cRendererCommon::EnableLightening(bool on) { return StoreIfChanged(state_.lighting, on, state_.stateChanged); }

bool cRendererCommon::EnableConstantTint(bool on) {
    const bool old = StoreIfChanged(state_.constantTint, on, state_.stateChanged);
    // Runs only on the step from on to off. The states below go to fixed values, the same ones
    // SRenderState starts with, and not to what they were before the tint was enabled. The calls
    // are virtual, so a back end's overrides see them.
    if (old && !on) {
        SetClearColor(color{0, 0, 0, 1});
        EnableLightening(false);
        SetAmbientColor(color{1, 1, 1, 1});
        SetBlendColor(color{0, 0, 0, 0});
        SetSrcBlend(BlendSrcAlpha);
        SetDstBlend(BlendInvSrcAlpha);
    }
    return old;
}

int cRendererCommon::SetDrawMode(int mode) { return StoreIfChanged(state_.drawMode, mode, state_.stateChanged); }
int cRendererCommon::SetCullMode(int mode) { return StoreIfChanged(state_.cullMode, mode, state_.stateChanged); }
int cRendererCommon::SetAlphaCmpFunc(int func) { return StoreIfChanged(state_.alphaFunc, func, state_.stateChanged); }
float cRendererCommon::SetAlphaRefVal(float value) {
    return StoreIfChanged(state_.alphaRef, value, state_.stateChanged);
}
int cRendererCommon::SetSrcBlend(int factor) { return StoreIfChanged(state_.srcBlend, factor, state_.stateChanged); }
int cRendererCommon::SetDstBlend(int factor) { return StoreIfChanged(state_.dstBlend, factor, state_.stateChanged); }
int cRendererCommon::SetBlendOp(int op) { return StoreIfChanged(state_.blendOp, op, state_.stateChanged); }

// The stage setters check against stageCount_, not the array size. A rejected stage stores nothing
// and gets a fixed answer (0 for wraps and texture coordinates, 2 for filters and arguments, 1 for
// operations, false for enabling), which a caller cannot tell from a real old value. Handing that
// answer back to the same rejected stage is again without effect.
int cRendererCommon::SetTextureWrapU(int stage, int wrap) {
    if (!ValidStage(stage))
        return 0;
    return StoreIfChanged(state_.stages[stage].wrapU, wrap, state_.stateChanged);
}

int cRendererCommon::SetTextureWrapV(int stage, int wrap) {
    if (!ValidStage(stage))
        return 0;
    return StoreIfChanged(state_.stages[stage].wrapV, wrap, state_.stateChanged);
}

int cRendererCommon::SetMinFilter(int stage, int filter) {
    if (!ValidStage(stage))
        return 2;
    return StoreIfChanged(state_.stages[stage].minFilter, filter, state_.stateChanged);
}

int cRendererCommon::SetMagFilter(int stage, int filter) {
    if (!ValidStage(stage))
        return 2;
    return StoreIfChanged(state_.stages[stage].magFilter, filter, state_.stateChanged);
}

int cRendererCommon::SetColorArg(int stage, int index, int argument) {
    // Each stage has two argument slots, 0 and 1; another index would reach past the array.
    if (!ValidStage(stage) || index < 0 || index >= 2)
        return 2;
    return StoreIfChanged(state_.stages[stage].colorArgs[index], argument, state_.stateChanged);
}

int cRendererCommon::SetAlphaArg(int stage, int index, int argument) {
    if (!ValidStage(stage) || index < 0 || index >= 2)
        return 2;
    return StoreIfChanged(state_.stages[stage].alphaArgs[index], argument, state_.stateChanged);
}

const color* cRendererCommon::SetStageConstColor(int stage, const color& value) {
    if (!ValidStage(stage))
        return &kWhite;
    return StoreColor(state_.stages[stage].constColor, value, previousStageConstColor, state_.stateChanged);
}

bool cRendererCommon::EnableStage(int stage, bool on) {
    if (!ValidStage(stage))
        return false;
    return StoreIfChanged(state_.stages[stage].enabled, on, state_.stateChanged);
}

int cRendererCommon::SetColorOp(int stage, int op) {
    if (!ValidStage(stage))
        return 1;
    return StoreIfChanged(state_.stages[stage].colorOp, op, state_.stateChanged);
}

int cRendererCommon::SetAlphaOp(int stage, int op) {
    if (!ValidStage(stage))
        return 1;
    return StoreIfChanged(state_.stages[stage].alphaOp, op, state_.stateChanged);
}

std::uint8_t cRendererCommon::SetTexCoordsIndex(int stage, std::uint8_t index) {
    if (!ValidStage(stage))
        return 0;
    return StoreIfChanged(state_.stages[stage].texCoordIndex, index, state_.stateChanged);
}

// Transforms raise their own flag, so a new matrix does not mark the rest of the state as changed.
const Matrix4x4* cRendererCommon::SetViewTransform(const Matrix4x4& matrix) {
    return StoreMatrix(state_.view, matrix, previousView, state_.transformsChanged);
}

const Matrix4x4* cRendererCommon::SetProjTransform(const Matrix4x4& matrix) {
    return StoreMatrix(state_.projection, matrix, previousProjection, state_.transformsChanged);
}

const Matrix4x4* cRendererCommon::SetWorldTransform(const Matrix4x4& matrix) {
    return StoreMatrix(state_.world, matrix, previousWorld, state_.transformsChanged);
}

const color* cRendererCommon::SetBlendColor(const color& value) {
    return StoreColor(state_.blendColor, value, previousBlendColor, state_.stateChanged);
}

const color* cRendererCommon::SetClearColor(const color& value) {
    return StoreColor(state_.clearColor, value, previousClearColor, state_.stateChanged);
}

const color* cRendererCommon::SetAmbientColor(const color& value) {
    return StoreColor(state_.ambientColor, value, previousAmbientColor, state_.stateChanged);
}

// The stage holds a weak reference: binding a texture does not keep it alive, and its owner must
// hold it for as long as it is to be drawn with.
void cRendererCommon::SetTexture(int stage, const std::shared_ptr<ITexture>& texture) {
    if (!ValidStage(stage))
        return;
    SStageState& entry = state_.stages[stage];
    // The same object under the same owner, which keeps it alive: nothing changes.
    if (texture && entry.texturePointer == texture.get() && SameOwner(entry.texture, texture))
        return;
    // Locking gives null for an expired reference, so binding null over a texture that has already
    // died counts as no change.
    if (entry.texture.lock() != texture) {
        state_.stateChanged = true;
        entry.texture = texture;
        entry.texturePointer = texture.get();
    }
}

// A null target selects the default one, and so does a request made while a scene is in progress.
// The returned reference keeps the former target alive, so it can be passed back later to restore
// it.
std::shared_ptr<IRenderTarget> cRendererCommon::SetRenderTarget(const std::shared_ptr<IRenderTarget>& target) {
    std::shared_ptr<IRenderTarget> previous = currentTarget_;
    currentTarget_ = (!target || sceneInProgress_) ? defaultTarget_ : target;
    return previous;
}

void cRendererCommon::SetViewport(int x, int y, int width, int height) {
    state_.viewport[0] = x;
    state_.viewport[1] = y;
    state_.viewport[2] = width;
    state_.viewport[3] = height;
    // Raised without comparing, so setting the same viewport twice still marks the state as
    // changed.
    state_.stateChanged = true;
}

void cRendererCommon::GetViewport(int& outX, int& outY, int& outWidth, int& outHeight) {
    outX = state_.viewport[0];
    outY = state_.viewport[1];
    outWidth = state_.viewport[2];
    outHeight = state_.viewport[3];
}

// Unlike the other float setter, this one does not raise stateChanged; code that uses the factor
// has to read it through GetTintFactor.
float cRendererCommon::SetTintFactor(float factor) {
    const float old = state_.tintFactor;
    state_.tintFactor = factor;
    return old;
}

void cRendererCommon::SetTextureBudget(std::uint32_t bytes) {
    if (bytes <= current_.textureBudget)
        TrimTextureCache(current_.textureBudget - bytes);
    current_.textureBudget = bytes;
}

// Bounds reads by the array size, while ValidStage bounds writes by stageCount_. With one stage in
// use, reading stage 1 therefore works although setting it is refused.
const cRendererCommon::SStageState& cRendererCommon::StageForRead(int stage) const {
    // Stage 1's entry holds the defaults every stage but 0 starts with.
    static const SStageState defaults;
    if (stage < 0 || stage >= kMaxTextureStages)
        return defaults;
    return state_.stages[stage];
}

bool cRendererCommon::IsStageEnabled(int stage) { return StageForRead(stage).enabled; }
int cRendererCommon::GetTextureWrapU(int stage) { return StageForRead(stage).wrapU; }
int cRendererCommon::GetTextureWrapV(int stage) { return StageForRead(stage).wrapV; }
int cRendererCommon::GetColorOp(int stage) { return StageForRead(stage).colorOp; }
int cRendererCommon::GetAlphaOp(int stage) { return StageForRead(stage).alphaOp; }
std::uint8_t cRendererCommon::GetTexCoordsIndex(int stage) { return StageForRead(stage).texCoordIndex; }
color cRendererCommon::GetStageConstColor(int stage) { return StageForRead(stage).constColor; }

// An index other than 1 reads slot 0, so index 5 gives the first argument, whereas SetColorArg
// refuses it.
int cRendererCommon::GetColorArg(int stage, int index) {
    return StageForRead(stage).colorArgs[index == 1 ? 1 : 0];
}

int cRendererCommon::GetAlphaArg(int stage, int index) {
    return StageForRead(stage).alphaArgs[index == 1 ? 1 : 0];
}

// The temporary lock ends with this statement, so the raw pointer stays valid only while someone
// else owns the texture. An expired binding gives null.
ITexture* cRendererCommon::GetStageTexture(int stage) {
    if (stage < 0 || stage >= kMaxTextureStages)
        return nullptr;
    return state_.stages[stage].texture.lock().get();
}

// Null unbinds the buffer. As with SetTexture, the address alone does not prove a repeat, because
// a new buffer may reuse a dead one's address; the owner check settles it.
bool cRendererCommon::SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) {
    // Storing the same reference again would only touch its counts.
    if (buffer && state_.vertexBufferPointer == buffer.get() && SameOwner(state_.vertexBuffer, buffer))
        return true;
    if (state_.vertexBuffer.lock() != buffer)
        state_.stateChanged = true;
    state_.vertexBuffer = buffer;
    state_.vertexBufferPointer = buffer.get();
    return true;
}

bool cRendererCommon::SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) {
    if (state_.indexBuffer.lock() != buffer)
        state_.stateChanged = true;
    // Stored even when equal, which is harmless because the flag above already depends on a real
    // difference.
    state_.indexBuffer = buffer;
    return true;
}

void cRendererCommon::SetAuxiliaryResource(const std::shared_ptr<IRendererRes>& resource) {
    if (state_.auxiliary.lock() != resource) {
        state_.stateChanged = true;
        state_.auxiliary = resource;
    }
}

// Turns the vertex type into a layout first, then leaves the allocation to the overload that takes
// a layout.
std::shared_ptr<IVertexBuffer> cRendererCommon::CreateVertexBuffer(int vertexType, int count) {
    return CreateVertexBuffer(CreateVertexDef(vertexType), count);
}

std::shared_ptr<ITexture> cRendererCommon::CreateTextureFromPixels(int width, int height,
                                                                   const std::uint32_t* pixels) {
    return CreateTexture(width, height, pixels, TexFormatARGB);
}

std::shared_ptr<IVertexDef> cRendererCommon::FindVertexDef(int vertexType) {
    auto found = vertexDefs_.find(vertexType);
    return found == vertexDefs_.end() ? nullptr : found->second;
}

// Replaces an earlier layout for the same type. The map holds a strong reference, so a layout
// lives at least until Shutdown.
void cRendererCommon::StoreVertexDef(int vertexType, const std::shared_ptr<IVertexDef>& layout) {
    vertexDefs_[vertexType] = layout;
}

std::string cRendererCommon::MakeDynamicName() {
    char text[32];
    // The counter gives names such as ##DYN##RES##0000 and then ##DYN##RES##0001. Four digits are
    // a minimum: 10000 prints with five. The prefix takes 12 characters and an int at most 11, so
    // 32 bytes leave room for the terminator.
    std::snprintf(text, sizeof(text), "%s%04d", "##DYN##RES##", dynamicNameCounter_++);
    return text;
}

// Gives null both for an unknown name and for a texture that has died; PurgeDeadResources removes
// the dead entries later.
std::shared_ptr<cTexture> cRendererCommon::FindNamedTexture(const std::string& name) {
    auto found = namedTextures_.find(name);
    return found == namedTextures_.end() ? nullptr : found->second.lock();
}

void cRendererCommon::RegisterNamedTexture(const std::string& name, const std::shared_ptr<cTexture>& texture) {
    namedTextures_[name] = texture;
}

void cRendererCommon::AppendLiveResource(const std::shared_ptr<IRendererRes>& resource) {
    liveResources_.push_back(resource);
}

// The size is read again on removal, so it has to equal the size that was added. If it grew in
// between, the unsigned total would lose too much and could wrap below zero.
void cRendererCommon::AccountTexture(ITexture& texture, bool removing) {
    const auto bytes = static_cast<std::uint32_t>(texture.GetMemorySize());
    if (removing) {
        current_.liveTextures -= 1;
        current_.liveTextureBytes -= bytes;
        return;
    }
    current_.liveTextures += 1;
    current_.liveTextureBytes += bytes;
    // New live bytes shrink the room left for cached textures, so the cache is trimmed at once.
    TrimTextureCache(0);
}

void cRendererCommon::AccountVertexBuffer(IVertexBuffer& buffer, bool removing) {
    // Stride times count: 100 vertices of 24 bytes count as 2400. The removal must see the same
    // two numbers as the addition.
    const auto bytes = static_cast<std::uint32_t>(buffer.GetStride()) * static_cast<std::uint32_t>(buffer.GetCount());
    if (removing) {
        current_.liveVertexBuffers -= 1;
        current_.liveVertexBufferBytes -= bytes;
    } else {
        current_.liveVertexBuffers += 1;
        current_.liveVertexBufferBytes += bytes;
    }
}

void cRendererCommon::AccountIndexBuffer(IIndexBuffer& buffer, bool removing) {
    const auto bytes = static_cast<std::uint32_t>(buffer.GetIndexSize()) * static_cast<std::uint32_t>(buffer.GetCount());
    if (removing) {
        current_.liveIndexBuffers -= 1;
        current_.liveIndexBufferBytes -= bytes;
    } else {
        current_.liveIndexBuffers += 1;
        current_.liveIndexBufferBytes += bytes;
    }
}

// Evicts the oldest cached textures until the cache fits beside the textures in use.
// liveTextureBytes is taken to include cached ones, so the difference is what is in use. With
// extraBytes 0, a budget of 100, 120 live and 30 cached, 90 are in use and the target is 10, so
// textures go until at most 10 cached bytes remain. Once use reaches the budget, the target is 0.
void cRendererCommon::TrimTextureCache(std::uint32_t extraBytes) {
    const std::uint32_t inUse = current_.liveTextureBytes - current_.cacheBytes;
    // Summed in 64 bits so that it cannot wrap. A sum below the budget also proves inUse is below
    // it, which keeps the next subtraction from wrapping.
    const std::uint64_t wanted = std::uint64_t{extraBytes} + inUse;
    const std::uint32_t target = wanted < current_.textureBudget ? current_.textureBudget - inUse : 0;
    while (current_.cacheBytes > target && !cachedTextures_.empty()) {
        cTexture* oldest = cachedTextures_.front();
        auto byName = cachedByName_.find(oldest->GetName());
        // Two cached textures can share a name, and the map then points at the newer one. The
        // entry is erased only if it refers to the texture being evicted; otherwise the newer one
        // would no longer be found by name.
        if (byName != cachedByName_.end() && byName->second == cachedTextures_.begin())
            cachedByName_.erase(byName);
        cachedTextures_.pop_front();
        current_.cacheBytes -= static_cast<std::uint32_t>(oldest->GetMemorySize());
        current_.cacheCount -= 1;
        // Deleted last: its name and size are read above, and the list and counters no longer
        // include it when its destructor runs.
        delete oldest;
    }
}

// The trim runs before the push, so the texture just released is not a candidate for it. A second
// texture with the same name takes over the map entry, while the older one stays in the list until
// it is evicted or the cache is cleared.
void cRendererCommon::CacheReleasedTexture(cTexture* texture) {
    TrimTextureCache(0);
    cachedTextures_.push_back(texture);
    cachedByName_[texture->GetName()] = std::prev(cachedTextures_.end());
    current_.cacheBytes += static_cast<std::uint32_t>(texture->GetMemorySize());
    current_.cacheCount += 1;
}

// Undoes CacheReleasedTexture and wraps the texture in a new shared owner with the same deleter,
// so it can return to the cache later. Its former weak entries belonged to the old owner, so the
// caller has to register it again for FindNamedTexture and Shutdown to reach it.
std::shared_ptr<cTexture> cRendererCommon::TakeCachedTexture(const std::string& name) {
    auto found = cachedByName_.find(name);
    if (found == cachedByName_.end())
        return nullptr;
    cTexture* texture = *found->second;
    cachedTextures_.erase(found->second);
    cachedByName_.erase(found);
    // The size must be the one counted on entry to the cache, or cacheBytes drifts.
    current_.cacheBytes -= static_cast<std::uint32_t>(texture->GetMemorySize());
    current_.cacheCount -= 1;
    return std::shared_ptr<cTexture>(texture, DeleteTexture);
}

void cRendererCommon::ClearTextureCache() {
    cachedByName_.clear();
    std::list<cTexture*> cached;
    // The list is detached and the counters zeroed before the first delete, so code called back
    // from a destructor finds an empty cache.
    cached.swap(cachedTextures_);
    current_.cacheBytes = 0;
    current_.cacheCount = 0;
    for (cTexture* texture : cached) {
        texture->Release();
        delete texture;
    }
}

// Deletes without calling Release first and leaves the counters alone, because it serves the
// destructor.
void cRendererCommon::DestroyCache() {
    cachedByName_.clear();
    std::list<cTexture*> cached;
    cached.swap(cachedTextures_);
    for (cTexture* texture : cached)
        delete texture;
}

void cRendererCommon::PurgeDeadResources() {
    Lock();
    // Tests for expiry instead of locking, so the purge does not become a temporary owner of a
    // resource.
    std::erase_if(liveResources_, [](const std::weak_ptr<IRendererRes>& entry) { return entry.expired(); });
    std::erase_if(namedTextures_, [](const auto& entry) { return entry.second.expired(); });
    Unlock();
}

void cRendererCommon::EndFrameStatistics() {
    ++finishedFrames_;
    // Copied whole before the reset, so GetStatistics shows a complete frame while the next one is
    // being counted. Live totals, cache totals and the budget are not reset: they describe what
    // exists now, and the budget logic depends on them.
    finishedStatistics_ = current_;
    current_.flags = 0;
    current_.texturesUsed = 0;
    current_.textureBytesUsed = 0;
    current_.vertexBuffersUsed = 0;
    current_.vertexBufferBytesUsed = 0;
    current_.indexBuffersUsed = 0;
    current_.indexBufferBytesUsed = 0;
}

void cRendererCommon::SetDefaultView() {
    Matrix4x4 view;
    BuildLookAtMatrix(view, vec3{0, 0, 4}, vec3{0, 0, 0}, vec3{0, 1, 0});
    // Set through the virtual setter, so a back end's override is told of it.
    SetViewTransform(view);
}

// Runs when the last shared owner is gone. The texture's weak references have expired by then, so
// the purge also drops its own entries from the live list and the name map. The cache used is that
// of the renderer current now, which need not be the one that made the texture; without a current
// renderer the texture is deleted directly.
void DeleteTexture(cTexture* texture) {
    cRendererCommon* renderer = GetCurrentRenderer();
    if (renderer)
        renderer->PurgeDeadResources();
    if (renderer && texture->IsFileBacked()) {
        renderer->CacheReleasedTexture(texture);
        return;
    }
    delete texture;
}

} // namespace Velto
