/*
 * Declares what a renderer must offer: device and window setup, render states, drawing, and the
 * making of buffers, textures and targets. States are kept between calls, so code that changes one
 * for a single object keeps the old value and sets it back. Resources come out of the Create and
 * Load methods as shared pointers and go back in through setters such as SetTexture and
 * SetVertexBuffer. After a device reset the callback tells its listener to make them again.
 */
#pragma once
// IRenderer: the one interface the graphics layer draws through. Setters store
// the requested state and return what they replace; colour and matrix setters
// return a pointer to a copy of the replaced value, valid until that setter's
// next change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/renderer_resources.h"
#include "Source/LowLevel/renderer_types.h"
#include "core/math_types.h"

namespace Velto {

// Test the code before re-making anything: it is a plain int, which leaves room for events other
// than the reset.
class IRendererCallback {
public:
    virtual ~IRendererCallback() = default;
    // Code 1: the device was reset and every device resource must be re-made.
    virtual void OnRendererEvent(int code) = 0;
};

// Every method is pure virtual but the object draw state pair, whose bodies in renderer.cpp call
// the others. A new renderer has to write all the rest, and may override the pair to save the
// calls.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    // One call each for what the getters and setters below do state by state: a frame
    // draws thousands of objects. Restoring also turns stage 1 off and clears its texture.
    virtual SObjectDrawStates GetObjectDrawStates(bool extended);
    // An override must honour saved.extended: when it is false, the struct's wrap modes, stage 0
    // operations and stage 0 alpha argument were not read from the renderer.
    virtual void RestoreObjectDrawStates(const SObjectDrawStates& saved);

    // A void pointer carries no type, so the renderer must cast windowData back to the very
    // pointer type the caller converted, OsData or OsWinData.
    virtual bool Init(void* windowData, int width, int height) = 0;
    virtual bool Shutdown() = 0;
    virtual void SetCallback(const std::shared_ptr<IRendererCallback>& callback) = 0;
    virtual bool NeedsRecreation() = 0;
    virtual bool GetDisplayModes(std::vector<SDisplayMode>& outModes) = 0;
    virtual bool SetHalfPixelOffset(bool on) = 0;
    virtual bool SetDisplayMode(bool fullscreen, int width, int height) = 0;
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool SetVSync(bool on) = 0;

    // The bool these switches return is the state replaced, not success: EnableAlphaTest(true)
    // giving false means the test was off before.
    virtual bool EnableAlphaBlend(bool on) = 0;
    virtual bool EnableAlphaTest(bool on) = 0;
    virtual bool EnableZBuffer(bool on) = 0;
    virtual bool EnableZWrite(bool on) = 0;
    virtual bool EnableLightening(bool on) = 0;
    virtual bool EnableConstantTint(bool on) = 0;
    virtual int SetDrawMode(int mode) = 0;
    virtual int SetCullMode(int mode) = 0;
    virtual int SetAlphaCmpFunc(int func) = 0;
    virtual float SetAlphaRefVal(float value) = 0;
    virtual int SetTextureWrapU(int stage, int wrap) = 0;
    virtual int SetTextureWrapV(int stage, int wrap) = 0;
    virtual int SetMinFilter(int stage, int filter) = 0;
    virtual int SetMagFilter(int stage, int filter) = 0;
    // The object draw states cover index 0 alone for colour; a caller that changes index 1 has to
    // put it back itself.
    virtual int SetColorArg(int stage, int index, int argument) = 0;
    virtual int SetAlphaArg(int stage, int index, int argument) = 0;
    // Copy the old colour out of the returned pointer at once if it is to be set back after
    // further changes.
    virtual const color* SetStageConstColor(int stage, const color& value) = 0;
    // Stage 1 turned on for one object does not outlast RestoreObjectDrawStates, so the next
    // object that needs it must turn it on again.
    virtual bool EnableStage(int stage, bool on) = 0;
    virtual int SetColorOp(int stage, int op) = 0;
    virtual int SetAlphaOp(int stage, int op) = 0;
    virtual std::uint8_t SetTexCoordsIndex(int stage, std::uint8_t index) = 0;
    // With two nested changes of one matrix, the second call ends the life of the first call's
    // pointer; the outer level needs its own copy.
    virtual const Matrix4x4* SetViewTransform(const Matrix4x4& matrix) = 0;
    virtual const Matrix4x4* SetProjTransform(const Matrix4x4& matrix) = 0;
    virtual const Matrix4x4* SetWorldTransform(const Matrix4x4& matrix) = 0;
    virtual const color* SetBlendColor(const color& value) = 0;
    virtual const color* SetClearColor(const color& value) = 0;
    // Returns nothing, and GetStageTexture gives a bare pointer that must not be wrapped in a new
    // shared_ptr; to set a texture back later, keep its shared pointer.
    virtual void SetTexture(int stage, const std::shared_ptr<ITexture>& texture) = 0;
    virtual std::shared_ptr<IRenderTarget> SetRenderTarget(const std::shared_ptr<IRenderTarget>& target) = 0;
    // The old rectangle is not returned; read it with GetViewport first if it has to come back.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual int SetSrcBlend(int factor) = 0;
    virtual int SetDstBlend(int factor) = 0;
    virtual int SetBlendOp(int op) = 0;
    // The count is 32 bits wide: a budget of 4 GiB, 4294967296 bytes, would convert to 0.
    virtual void SetTextureBudget(std::uint32_t bytes) = 0;
    virtual const color* SetAmbientColor(const color& value) = 0;
    virtual float SetTintFactor(float factor) = 0;

    // Colour and matrix getters return by value, so unlike the setters' pointers their results
    // stay good after later changes.
    virtual color GetBlendColor() = 0;
    virtual color GetAmbientColor() = 0;
    virtual Matrix4x4 GetViewTransform() = 0;
    virtual Matrix4x4 GetProjTransform() = 0;
    virtual Matrix4x4 GetWorldTransform() = 0;
    virtual int GetRendererType() = 0;
    virtual int GetDrawMode() = 0;
    virtual int GetCullMode() = 0;
    virtual int GetMaxTextureSize() = 0;
    virtual float GetAlphaRefVal() = 0;
    virtual void GetViewport(int& outX, int& outY, int& outWidth, int& outHeight) = 0;
    virtual int GetSrcBlend() = 0;
    virtual int GetDstBlend() = 0;
    virtual int GetBlendOp() = 0;
    virtual std::shared_ptr<IRenderTarget> GetDefaultRenderTarget() = 0;
    virtual std::shared_ptr<IRenderTarget> GetRenderTarget() = 0;
    virtual float GetTintFactor() = 0;
    virtual bool IsVSyncEnabled() = 0;
    virtual bool IsFullscreen() = 0;
    virtual bool IsVertexColorSupported() = 0;
    virtual bool PrefersSmallVertexBuffers() = 0;
    virtual bool QueryReservedA() = 0;
    virtual bool QueryReservedB() = 0;
    virtual bool IsAlphaBlendEnabled() = 0;
    virtual bool IsAlphaTestEnabled() = 0;
    virtual bool IsZBufferEnabled() = 0;
    virtual bool IsZWriteEnabled() = 0;
    virtual bool IsConstantTintEnabled() = 0;
    virtual bool IsStageEnabled(int stage) = 0;
    virtual int GetAlphaCmpFunc() = 0;
    virtual int GetTextureWrapU(int stage) = 0;
    virtual int GetTextureWrapV(int stage) = 0;
    virtual int GetColorOp(int stage) = 0;
    virtual int GetAlphaOp(int stage) = 0;
    virtual std::uint8_t GetTexCoordsIndex(int stage) = 0;
    virtual color GetStageConstColor(int stage) = 0;
    virtual int GetColorArg(int stage, int index) = 0;
    virtual int GetAlphaArg(int stage, int index) = 0;
    virtual color GetClearColor() = 0;
    // Copy the struct to compare two moments; the reference may follow the renderer's later
    // counting.
    virtual const SRendererStatistics& GetStatistics() = 0;
    virtual std::uint32_t GetTextureBudget() = 0;
    virtual bool IsNPOTSupported() = 0;
    virtual void ClearTextureCache() = 0;

    virtual void Clear(bool clearColor, bool clearDepth) = 0;
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual bool SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) = 0;
    virtual bool SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) = 0;
    // The overloads differ just in how many ints they take: with two arguments left off, this call
    // still compiles as the three-int one, and Render behaves likewise.
    virtual void RenderIndexed(int primitiveType, int minIndex, int vertexCount, int startIndex,
                               int primitiveCount) = 0;
    virtual void RenderIndexed(int primitiveType, int minIndex, int vertexCount) = 0;
    virtual void Render(int primitiveType, int startVertex, int primitiveCount) = 0;
    virtual void Render(int primitiveType) = 0;

    virtual std::shared_ptr<IVertexDef> CreateVertexDef(int vertexType) = 0;
    virtual std::shared_ptr<IVertexBuffer> CreateVertexBuffer(int vertexType, int count) = 0;
    // Passing nullptr picks this overload, while a literal 0 picks the vertex type one above.
    virtual std::shared_ptr<IVertexBuffer> CreateVertexBuffer(const std::shared_ptr<IVertexDef>& layout,
                                                              int count) = 0;
    // A 16-bit index reaches vertices 0 to 65535, so addressing vertex 65536 needs use32Bit.
    virtual std::shared_ptr<IIndexBuffer> CreateIndexBuffer(int count, bool use32Bit) = 0;
    virtual std::shared_ptr<IRenderTarget> CreateRenderWindow(void* windowData) = 0;
    virtual std::shared_ptr<IRenderTarget> CreateRenderTexture(int width, int height, const std::string& name) = 0;
    // Shared by path: a live texture of the same path is handed out again.
    virtual std::shared_ptr<ITexture> LoadTexture(const std::string& path) = 0;
    virtual std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels, int format) = 0;
    // No length or row pitch is passed, so the size rests on the caller: 256 by 256 pixels take
    // 65536 values, 262144 bytes.
    virtual std::shared_ptr<ITexture> CreateTextureFromPixels(int width, int height, const std::uint32_t* pixels) = 0;
    virtual std::shared_ptr<IRendererRes> ReservedCreate(int argument) = 0;
    virtual bool CaptureFrame(int minWidth, int minHeight) = 0;
    virtual bool PaintCapturedFrame() = 0;
    virtual void ReservedNotify() = 0;
    virtual bool ReservedQuery(int a, int b) = 0;
    // Nothing here unlocks at the end of a scope, so each way out, early returns included, must
    // reach Unlock.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void SetAuxiliaryResource(const std::shared_ptr<IRendererRes>& resource) = 0;
    virtual bool HasHardwareTnL() = 0;
    virtual bool IsVSyncSupported() = 0;
    virtual bool HasLowResCursor() = 0;
    virtual bool HasColorCursor() = 0;
    virtual bool QueryReservedC() = 0;
    virtual bool QueryReservedD() = 0;
    virtual std::shared_ptr<IRendererRes> ReservedCreate2(int a, int b, int c) = 0;
    virtual std::shared_ptr<IRendererRes> ReservedCreate3(int a, int b, int c) = 0;
    // The weak pointer keeps nothing alive: it has to be locked before use, and gives null once
    // its resource has gone.
    virtual std::shared_ptr<IRendererRes> ReservedCreate4(std::weak_ptr<IRendererRes> weak,
                                                          std::shared_ptr<IRendererRes> shared) = 0;
    // Not owning; null for stages above 7 or when the texture is gone.
    virtual ITexture* GetStageTexture(int stage) = 0;
    virtual void PurgeDeadResources() = 0;
};

} // namespace Velto
