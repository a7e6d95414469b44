/*
 * Splits a renderer into requested state, held here, and its application, left to derived classes.
 * Callers use the IRenderer setters, and a back end then checks IsStateChanged and
 * AreTransformsChanged, reads state_ and clears the flags. Resources are tracked through weak
 * references, with strong ones kept for render targets, vertex layouts and cached textures. A back
 * end reports sizes through the Account methods, fills the current statistics and closes them with
 * EndFrameStatistics.
 */
#pragma once
// cRendererCommon: the device-free half of every low-level renderer. It keeps
// the requested render state (setters mark it changed only on real changes),
// the weak bookkeeping of the resources it made, the released-texture cache
// under a byte budget and the statistics; back ends add the device.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/renderer.h"

namespace Velto {

// Declared ahead of the class because the free functions below name it.
class cRendererCommon;

// The renderer that initialised last; null when none. Not an owner.
cRendererCommon* GetCurrentRenderer();

// The deleter of every texture handed out: file-backed textures go to the
// current renderer's released-texture cache instead of being destroyed.
void DeleteTexture(cTexture* texture);

// Default budget of the released-texture cache: 32 MiB.
inline constexpr std::uint32_t kDefaultTextureBudget = 33554432;

class cRendererCommon : public IRenderer {
public:
    cRendererCommon();
    ~cRendererCommon() override;
    // Not copyable: the cache owns raw pointers and the name map holds iterators into its list, so
    // a copy would delete the same textures twice.
    cRendererCommon(const cRendererCommon&) = delete;
    cRendererCommon& operator=(const cRendererCommon&) = delete;

    bool Shutdown() override;
    void SetCallback(const std::shared_ptr<IRendererCallback>& callback) override;
    // False unless a derived class sets adapterChanged_; nothing in this class does.
    bool NeedsRecreation() override { return adapterChanged_; }

    // The same calls made directly, not through the table: a back end that overrides one of
    // the state setters or getters these use must override these two as well.
    SObjectDrawStates GetObjectDrawStates(bool extended) override;
    void RestoreObjectDrawStates(const SObjectDrawStates& saved) override;

    bool EnableAlphaBlend(bool on) override;
    bool EnableAlphaTest(bool on) override;
    bool EnableZBuffer(bool on) override;
    bool EnableZWrite(bool on) override;
    bool EnableLightening(bool on) override;
    bool EnableConstantTint(bool on) override;
    int SetDrawMode(int mode) override;
    int SetCullMode(int mode) override;
    int SetAlphaCmpFunc(int func) override;
    float SetAlphaRefVal(float value) override;
    int SetTextureWrapU(int stage, int wrap) override;
    int SetTextureWrapV(int stage, int wrap) override;
    int SetMinFilter(int stage, int filter) override;
    int SetMagFilter(int stage, int filter) override;
    int SetColorArg(int stage, int index, int argument) override;
    int SetAlphaArg(int stage, int index, int argument) override;
    const color* SetStageConstColor(int stage, const color& value) override;
    bool EnableStage(int stage, bool on) override;
    int SetColorOp(int stage, int op) override;
    int SetAlphaOp(int stage, int op) override;
    std::uint8_t SetTexCoordsIndex(int stage, std::uint8_t index) override;
    const Matrix4x4* SetViewTransform(const Matrix4x4& matrix) override;
    const Matrix4x4* SetProjTransform(const Matrix4x4& matrix) override;
    const Matrix4x4* SetWorldTransform(const Matrix4x4& matrix) override;
    const color* SetBlendColor(const color& value) override;
    const color* SetClearColor(const color& value) override;
    void SetTexture(int stage, const std::shared_ptr<ITexture>& texture) override;
    std::shared_ptr<IRenderTarget> SetRenderTarget(const std::shared_ptr<IRenderTarget>& target) override;
    void SetViewport(int x, int y, int width, int height) override;
    int SetSrcBlend(int factor) override;
    int SetDstBlend(int factor) override;
    int SetBlendOp(int op) override;
    void SetTextureBudget(std::uint32_t bytes) override;
    const color* SetAmbientColor(const color& value) override;
    float SetTintFactor(float factor) override;

    // Colors and matrices come back as copies, so unlike the pointers the setters return, they
    // stay as they were when the state changes later.
    color GetBlendColor() override { return state_.blendColor; }
    color GetAmbientColor() override { return state_.ambientColor; }
    Matrix4x4 GetViewTransform() override { return state_.view; }
    Matrix4x4 GetProjTransform() override { return state_.projection; }
    Matrix4x4 GetWorldTransform() override { return state_.world; }
    int GetDrawMode() override { return state_.drawMode; }
    int GetCullMode() override { return state_.cullMode; }
    int GetMaxTextureSize() override { return maxTextureSize_; }
    float GetAlphaRefVal() override { return state_.alphaRef; }
    void GetViewport(int& outX, int& outY, int& outWidth, int& outHeight) override;
    int GetSrcBlend() override { return state_.srcBlend; }
    int GetDstBlend() override { return state_.dstBlend; }
    int GetBlendOp() override { return state_.blendOp; }
    std::shared_ptr<IRenderTarget> GetDefaultRenderTarget() override { return defaultTarget_; }
    // Can be null: before a back end has set a target, and after Shutdown.
    std::shared_ptr<IRenderTarget> GetRenderTarget() override { return currentTarget_; }
    float GetTintFactor() override { return state_.tintFactor; }
    bool IsVSyncEnabled() override { return state_.vsync; }
    bool IsFullscreen() override { return fullscreenCap_; }
    bool IsVertexColorSupported() override { return vertexColorSupported_; }
    // Fixed answer that a back end overrides if its device differs.
    bool PrefersSmallVertexBuffers() override { return false; }
    bool QueryReservedA() override { return reservedFlagA_; }
    bool QueryReservedB() override { return false; }
    bool IsAlphaBlendEnabled() override { return state_.alphaBlend; }
    bool IsAlphaTestEnabled() override { return state_.alphaTest; }
    bool IsZBufferEnabled() override { return state_.zBuffer; }
    bool IsZWriteEnabled() override { return state_.zWrite; }
    bool IsConstantTintEnabled() override { return state_.constantTint; }
    // Stage getters answer stages 0 to 7 whatever the stage count, and the
    // defaults of stage 1 for any higher number.
    bool IsStageEnabled(int stage) override;
    int GetAlphaCmpFunc() override { return state_.alphaFunc; }
    int GetTextureWrapU(int stage) override;
    int GetTextureWrapV(int stage) override;
    int GetColorOp(int stage) override;
    int GetAlphaOp(int stage) override;
    std::uint8_t GetTexCoordsIndex(int stage) override;
    color GetStageConstColor(int stage) override;
    int GetColorArg(int stage, int index) override;
    int GetAlphaArg(int stage, int index) override;
    color GetClearColor() override { return state_.clearColor; }
    // Refers to the last finished frame. The reference stays valid, but its contents change with
    // the next EndFrameStatistics.
    const SRendererStatistics& GetStatistics() override { return finishedStatistics_; }
    // Read from the current statistics, so a new budget is visible at once and not only after the
    // frame ends.
    std::uint32_t GetTextureBudget() override { return current_.textureBudget; }
    bool IsNPOTSupported() override { return npotSupported_; }
    void ClearTextureCache() override;

    bool SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) override;
    bool SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) override;
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer(int vertexType, int count) override;
    using IRenderer::CreateVertexBuffer;
    std::shared_ptr<ITexture> CreateTextureFromPixels(int width, int height, const std::uint32_t* pixels) override;
    // The creators, captures and queries with fixed bodies here are neutral defaults: an empty
    // pointer or false means nothing was done, so a caller has to check the result.
    std::shared_ptr<IRendererRes> ReservedCreate(int) override { return {}; }
    bool CaptureFrame(int, int) override { return false; }
    bool PaintCapturedFrame() override { return false; }
    void ReservedNotify() override {}
    bool ReservedQuery(int, int) override { return false; }
    void SetAuxiliaryResource(const std::shared_ptr<IRendererRes>& resource) override;
    bool HasHardwareTnL() override { return hardwareTnL_; }
    bool IsVSyncSupported() override { return vsyncSupported_; }
    bool HasLowResCursor() override { return lowResCursor_; }
    bool HasColorCursor() override { return colorCursor_; }
    bool QueryReservedC() override { return reservedFlagC_; }
    bool QueryReservedD() override { return reservedFlagD_; }
    std::shared_ptr<IRendererRes> ReservedCreate2(int, int, int) override { return {}; }
    std::shared_ptr<IRendererRes> ReservedCreate3(int, int, int) override { return {}; }
    std::shared_ptr<IRendererRes> ReservedCreate4(std::weak_ptr<IRendererRes>, std::shared_ptr<IRendererRes>) override {
        return {};
    }
    ITexture* GetStageTexture(int stage) override;
    void PurgeDeadResources() override;

    // Used by the back ends.
    int GetStageCount() const { return stageCount_; }
    bool IsStateChanged() const { return state_.stateChanged; }
    bool AreTransformsChanged() const { return state_.transformsChanged; }
    // Lowers the state flag alone; transformsChanged stays up until a derived class clears it in
    // state_.
    void ClearStateChanged() { state_.stateChanged = false; }
    bool IsSceneInProgress() const { return sceneInProgress_; }
    std::string MakeDynamicName();
    std::shared_ptr<cTexture> FindNamedTexture(const std::string& name);
    void RegisterNamedTexture(const std::string& name, const std::shared_ptr<cTexture>& texture);
    // Stores a weak reference, so being listed does not keep a resource alive; the list is how
    // Shutdown finds what to release.
    void AppendLiveResource(const std::shared_ptr<IRendererRes>& resource);
    // Counts list entries, including those whose resource has died since the last
    // PurgeDeadResources.
    std::size_t GetLiveResourceCount() const { return liveResources_.size(); }
    // The Account methods must be called in pairs, once with removing false and once with true,
    // while the resource reports the same size.
    void AccountTexture(ITexture& texture, bool removing);
    void AccountVertexBuffer(IVertexBuffer& buffer, bool removing);
    void AccountIndexBuffer(IIndexBuffer& buffer, bool removing);
    // Out of the released-texture cache, under a new owner; empty when none is held.
    std::shared_ptr<cTexture> TakeCachedTexture(const std::string& name);
    void TrimTextureCache(std::uint32_t extraBytes);
    void EndFrameStatistics();
    void SetDefaultView();
    // The frame still being counted, in contrast to GetStatistics.
    const SRendererStatistics& GetCurrentStatistics() const { return current_; }
    std::uint32_t GetFinishedFrames() const { return finishedFrames_; }

    // Live objects of each resource base, kept by the bases.
    int liveTextureObjects = 0;
    int liveVertexBufferObjects = 0;
    int liveIndexBufferObjects = 0;
    int liveRenderTargetObjects = 0;

protected:
    void BecomeCurrentRenderer();
    std::shared_ptr<IVertexDef> FindVertexDef(int vertexType);
    void StoreVertexDef(int vertexType, const std::shared_ptr<IVertexDef>& layout);
    // These two replace one target without touching the other and without the scene check that
    // SetRenderTarget makes.
    void SetDefaultRenderTargetOnly(const std::shared_ptr<IRenderTarget>& target) { defaultTarget_ = target; }
    void SetCurrentRenderTargetOnly(const std::shared_ptr<IRenderTarget>& target) { currentTarget_ = target; }
    // While this is true, SetRenderTarget answers each request with the default target, so a back
    // end must set it back to false when its scene ends.
    void SetSceneInProgress(bool inProgress) { sceneInProgress_ = inProgress; }
    // The frame statistics a back end fills before EndFrameStatistics, and the callback it tells of resets.
    SRendererStatistics& MutableCurrentStatistics() { return current_; }
    // Null when no callback was set or its owner has dropped it; hold the result while calling it.
    std::shared_ptr<IRendererCallback> GetCallback() const { return callback_.lock(); }

    // The defaults also serve as the answer for stage numbers out of range, through StageForRead,
    // so changing one changes what those reads return.
    struct SStageState {
        int minFilter = FilterLinear;
        int magFilter = FilterLinear;
        std::uint8_t texCoordIndex = 0;
        int colorOp = StageModulate;
        int alphaOp = StageModulate;
        std::weak_ptr<ITexture> texture;
        // What the weak reference points at, so a repeated set is seen without locking it.
        const ITexture* texturePointer = nullptr;
        int wrapU = WrapClamp;
        int wrapV = WrapClamp;
        // Slot 0 and slot 1, in the order that the index of SetColorArg and SetAlphaArg selects.
        int colorArgs[2] = {ArgTexture, ArgCurrent};
        int alphaArgs[2] = {ArgTexture, ArgCurrent};
        color constColor{1, 1, 1, 1};
        bool enabled = false;
    };

    // EnableConstantTint writes several of these defaults again as literals when the tint goes
    // off; the two places have to be kept in step.
    struct SRenderState {
        SStageState stages[kMaxTextureStages];
        int srcBlend = BlendSrcAlpha;
        int dstBlend = BlendInvSrcAlpha;
        int drawMode = DrawSolid;
        int cullMode = CullNone;
        int blendOp = BlendOpAdd;
        // Both flags start true, so a back end that checks them sends the defaults to the device
        // once even if no setter was called.
        bool stateChanged = true;
        bool transformsChanged = true;
        bool alphaBlend = true;
        bool alphaTest = false;
        bool vsync = false;
        bool lighting = false;
        bool zBuffer = false;
        bool zWrite = true;
        bool constantTint = false;
        color blendColor{0, 0, 0, 0};
        color clearColor{0, 0, 0, 1};
        color ambientColor{1, 1, 1, 1};
        float alphaRef = 0.0f;
        float tintFactor = 0.9f;
        int alphaFunc = CmpAlways;
        std::weak_ptr<IVertexBuffer> vertexBuffer;
        // Shortcut for SetVertexBuffer, compared together with the owner and not dereferenced.
        const IVertexBuffer* vertexBufferPointer = nullptr;
        std::weak_ptr<IIndexBuffer> indexBuffer;
        std::weak_ptr<IRendererRes> auxiliary;
        // In the order x, y, width, height.
        int viewport[4] = {0, 0, 0, 0};
        Matrix4x4 projection;
        Matrix4x4 world;
        Matrix4x4 view;
    };

    // Open to derived classes. A direct write bypasses the change detection, so the matching flag
    // has to be raised by hand.
    SRenderState state_;

    // How many stages the setters accept. A back end may raise it, but not above
    // kMaxTextureStages, since ValidStage checks nothing else before the array is indexed.
    int stageCount_ = 1;
    // This and the fields below are starting assumptions about the device, which a back end
    // overwrites with what it finds.
    int maxTextureSize_ = 1024;
    int maxRenderTargets_ = 1;
    bool npotSupported_ = false;
    bool reservedFlagC_ = false;
    bool reservedFlagD_ = true;
    bool fullscreenCap_ = false;
    bool hardwareTnL_ = true;
    bool lowResCursor_ = false;
    bool colorCursor_ = false;
    bool vsyncSupported_ = true;
    bool vertexColorSupported_ = true;
    bool reservedFlagA_ = false;
    bool adapterChanged_ = false;

private:
    // The deleter is a free function and needs the private CacheReleasedTexture.
    friend void DeleteTexture(cTexture* texture);
    void CacheReleasedTexture(cTexture* texture);
    void DestroyCache();
    // Guards writes by the stages in use; reads go through StageForRead and its wider limit.
    bool ValidStage(int stage) const { return stage >= 0 && stage < stageCount_; }
    const SStageState& StageForRead(int stage) const;

    // Strong references: both targets stay alive until they are replaced or Shutdown drops them.
    std::shared_ptr<IRenderTarget> defaultTarget_;
    std::shared_ptr<IRenderTarget> currentTarget_;
    std::vector<std::weak_ptr<IRendererRes>> liveResources_;
    std::map<int, std::shared_ptr<IVertexDef>> vertexDefs_;
    // Weak, so a name does not keep its texture alive. A released texture leaves this map and, if
    // file-backed, is found through cachedByName_ instead.
    std::map<std::string, std::weak_ptr<cTexture>> namedTextures_;
    // Oldest first; the cache owns these textures.
    std::list<cTexture*> cachedTextures_;
    // Iterators into cachedTextures_. List iterators survive changes to other elements, but an
    // entry has to go together with its own element.
    std::map<std::string, std::list<cTexture*>::iterator> cachedByName_;
    // Weak, so whoever sets the callback must keep it alive.
    std::weak_ptr<IRendererCallback> callback_;
    // Holds the running frame's counters together with lasting values: the budget and the live and
    // cache totals.
    SRendererStatistics current_;
    SRendererStatistics finishedStatistics_;
    // Not reset by Shutdown, so names do not repeat over the life of the object.
    int dynamicNameCounter_ = 0;
    std::uint32_t finishedFrames_ = 0;
    bool sceneInProgress_ = false;
};

} // namespace Velto
