#pragma once
// The graphics layer's interfaces, as the hierarchy and every layer above it
// meet them: graphics objects and 2D objects, scenes, the drawables, fonts and
// the graphics renderer service. The graphics layer (gfx/) implements them.
// Operations are listed in their table order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "hierarchy/matrix4.h"

namespace Velto {

class CHierarchyObject;
class IGfxImage;
class IGfxRenderTarget;
class IGfxRenderTexture;
class IGfxRenderWindow;
class IGfxViewport;
class IAVSyncTimer;
class IStreamReader;
struct SDisplayMode;

// Blend modes of a 2D object; any other value draws like normal.
enum EGfxBlendMode : std::int32_t {
    GfxBlendOpaque = 0,
    GfxBlendNormal = 1,
    GfxBlendAdditive = 2,
    GfxBlendSubtractive = 3,
    GfxBlendFlatColor = 4,
};

// What every graphics resource (image, font) is seen as; shared by name.
class IGfxResource {
public:
    virtual ~IGfxResource() = default;
};

// A font at its display size: metrics of its glyph cache scaled by size / generation size.
class IGfxFont : public virtual IGfxResource {
public:
    virtual int GetSize() = 0;
    virtual int GetGenSize() = 0;
    // Ascender above the shifted baseline.
    virtual int GetTop() = 0;
    virtual int GetBottom() = 0;
    virtual int GetBaselineOffset() = 0;
    virtual int GetLineHeight() = 0;
    // Ascender minus descender.
    virtual int GetFullHeight() = 0;
    // The extremes of the glyphs actually drawn.
    virtual int GetInkTop() = 0;
    virtual int GetInkBottom() = 0;
    virtual int GetInkHeight() = 0;
    virtual bool HasShadow() = 0;
    virtual const vec2& GetShadowOffset() = 0;
    virtual const color& GetShadowColor() = 0;
    // For each of the first count code points: its advance and the sum of those before it.
    // Either array may be absent.
    virtual void GetAdvances(const char* text, int count, float* outOffsets, float* outAdvances) = 0;
    virtual float MeasureString(const std::string& text, float* outTop, float* outBottom) = 0;
    // The width of the first count code points; top at least 0, bottom at most 0.
    virtual float MeasureText(int count, const char* text, float* outTop, float* outBottom) = 0;
    // Takes a fresh glyph cache, e.g. after its definition changed.
    virtual bool Reload() = 0;
};

// The sort key: the group in the high 4 bits (7 at creation), the order number in the low 28.
inline constexpr std::uint32_t kGfxDefaultSortKey = 0x70000000u;

class IGfxObject {
public:
    virtual ~IGfxObject() = default;
    virtual bool IsVisible() = 0;
    virtual bool SetVisible(bool visible) = 0;
    // False, and no hook, when already in the requested state.
    virtual bool Activate() = 0;
    virtual bool Deactivate() = 0;
    virtual bool IsActive() = 0;
    virtual std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& outOwner) = 0;
    // Kept as a weak link.
    virtual bool SetOwner(const std::shared_ptr<CHierarchyObject>& owner) = 0;
    virtual const Matrix4* GetMatrix() = 0;
    // Relative to the owner's world matrix.
    virtual bool SetMatrix(const Matrix4& matrix) = 0;
    // Used unchanged as the world matrix.
    virtual bool SetAbsoluteMatrix(const Matrix4& matrix) = 0;
    virtual std::uint32_t GetOrder() = 0;
    // The low 28 bits of the argument; the group stays.
    virtual bool SetOrder(std::uint32_t order) = 0;
    virtual std::uint32_t GetGroup() = 0;
    // The low 4 bits of the argument; the order stays.
    virtual bool SetGroup(std::uint32_t group) = 0;
    virtual bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>& clock) = 0;
};

class IGfxObject2D : public virtual IGfxObject {
public:
    virtual const color* GetColor() = 0;
    virtual bool SetColor(const color& value) = 0;
    virtual std::int32_t GetBlendMode() = 0;
    virtual bool SetBlendMode(std::int32_t mode) = 0;
    // Frame time in seconds; only animated kinds advance.
    virtual void Update(float seconds) = 0;
    // True while Update would change nothing; its owner's update may then pass it by. One
    // that answers true calls its owner's WakeUpdate before that stops being so.
    virtual bool IsUpdateIdle() { return false; }
};

// One line of UTF-8 text in one named font, laid out on one baseline without breaking.
class IGfxText2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetText() = 0;
    // An equal text changes nothing.
    virtual bool SetText(const std::string& text) = 0;
    virtual const std::string& GetFontName() = 0;
    virtual bool SetFont(const std::string& name) = 0;
    virtual float GetWidth() = 0;
    virtual float GetFontHeight() = 0;
    // Drawn on whole pixels when drawn one generation pixel per screen pixel.
    virtual bool SetPixelSnap(bool on) = 0;
    virtual bool GetPixelSnap() = 0;
    virtual std::shared_ptr<IGfxFont> GetFont() = 0;
    virtual float GetFontTop() = 0;
    virtual float GetFontBottom() = 0;
    virtual float GetFullHeight() = 0;
    virtual float GetLineHeight() = 0;
    virtual float GetTextTop() = 0;
    virtual float GetTextBottom() = 0;
    virtual float GetTextHeight() = 0;
};

// One textured rectangle: a named picture or atlas member, or a movie or frame
// sequence when its name says so.
class IGfxImage2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetImageName() = 0;
    // Always false.
    virtual bool SetImage(const std::string& name) = 0;
    virtual bool SetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                  const vec2& bottomRight) = 0;
    // Left above right mirrors horizontally, top above bottom vertically.
    virtual bool SetTextureRect(const rect& area) = 0;
    virtual bool GetWrap() = 0;
    virtual bool SetWrap(bool wrap) = 0;
    virtual float GetImageWidth() = 0;
    virtual float GetImageHeight() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    // In the owner's units, applied through the world transform.
    virtual bool SetSize(float width, float height) = 0;
    virtual bool HasContent() = 0;
    virtual void GetImage(std::shared_ptr<IGfxImage>& outImage) = 0;
    virtual bool Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLooping() = 0;
    virtual bool SetLooping(bool loop) = 0;
    virtual std::uint32_t GetFrameCount() = 0;
    virtual std::uint32_t GetCurrentFrame() = 0;
    virtual bool SetCurrentFrame(std::uint32_t frame) = 0;
    virtual bool HasWrapped() = 0;
    virtual bool HasFinished() = 0;
    virtual float GetFrameTime(std::uint32_t frame) = 0;
    virtual std::uint32_t GetFrameAtTime(float seconds) = 0;
};

// A picture too wide for one texture, stored as left, centre and right pieces
// of an atlas (or whole), drawn side by side with 2-pixel overlaps.
class IGfxWideImage2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetImageName() = 0;
    // Always false.
    virtual bool SetImage(const std::string& name) = 0;
    // The whole picture's size in pixels; 0 while inactive.
    virtual float GetImageWidth() = 0;
    virtual float GetImageHeight() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    // The picture is fitted to this size through the world transform.
    virtual bool SetSize(float width, float height) = 0;
};

// One particle as the effects hand it over: 56 bytes, fourteen floats.
struct SGfxParticle {
    float x = 0.0f, y = 0.0f;
    // Not read by the drawable.
    float z = 0.0f;
    // Radians, clockwise on screen.
    float angle = 0.0f;
    float width = 0.0f, height = 0.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
    float uMin = 0.0f, vMin = 0.0f, uMax = 1.0f, vMax = 1.0f;
};
static_assert(sizeof(SGfxParticle) == 56);

// Textured, coloured, rotated rectangles from one image, in one draw call.
class IGfxParticleEmitter2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetImageName() = 0;
    virtual bool SetImage(const std::string& name) = 0;
    // Copied; drawn from the next frame on.
    virtual bool SetParticles(const std::vector<SGfxParticle>& particles) = 0;
};

// Primitive types of the custom shapes: 1 a triangle list; any other value counts
// 2 indices a primitive (2 is a line list).
inline constexpr std::int32_t kGfxShapeTriangles = 1;
inline constexpr std::int32_t kGfxShapeLines = 2;

// Geometry given vertex by vertex. Build mode appends to the arrays; update mode
// overwrites them in place without changing their sizes. Either mode's end marks
// the shape for packing at the next frame.
class IGfxCustom2D : public virtual IGfxObject2D {
public:
    // Grows (never shrinks) the arrays to the counts, in any mode; for update mode.
    virtual bool Resize(std::int32_t type, std::uint32_t vertexCount, std::uint32_t primitiveCount) = 0;
    virtual bool BeginBuild(std::int32_t type) = 0;
    // False, with the shape cleared and still building, when colours and positions disagree.
    virtual bool EndBuild() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
    // Keeps the second texture, the modes and the flags.
    virtual bool Clear() = 0;
    virtual void AddVertex(float x, float y, float z) = 0;
    virtual void AddVertex(const vec3& position) = 0;
    virtual void AddVertex(float x, float y) = 0;
    virtual void AddVertex(const vec2& position) = 0;
    virtual void AddColor(const color& value) = 0;
    virtual void AddTexCoord(float u, float v) = 0;
    virtual void AddSecondTexCoord(float u, float v) = 0;
    virtual void AddIndex(std::uint16_t index) = 0;
    virtual void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) = 0;
    // Triangles (a, b, c) and (a, c, d).
    virtual void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) = 0;
    virtual std::uint32_t GetPrimitiveCount() = 0;
    virtual bool SetPrimitiveCount(std::uint32_t count) = 0;
    virtual bool SetImage(const std::string& name) = 0;
    virtual bool SetSecondImage(const std::string& name) = 0;
    virtual bool GetTextured() = 0;
    virtual bool SetTextured(bool textured) = 0;
    virtual bool IsSecondTextureEnabled() = 0;
    virtual bool SetSecondTextureEnabled(bool enabled) = 0;
    // Stage operations of the second texture: 0 modulate, 1 add, 2 subtract, 3 and 4 select an argument.
    virtual std::int32_t GetSecondAlphaOp() = 0;
    virtual bool SetSecondAlphaOp(std::int32_t op) = 0;
    virtual std::int32_t GetSecondColorOp() = 0;
    virtual bool SetSecondColorOp(std::int32_t op) = 0;
};

// A custom shape with one texture that may be a frame sequence or a movie.
class IGfxAnimatedCustom2D : public virtual IGfxObject2D {
public:
    virtual bool Resize(std::int32_t type, std::uint32_t vertexCount, std::uint32_t primitiveCount) = 0;
    virtual bool BeginBuild(std::int32_t type) = 0;
    virtual bool EndBuild() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
    // Keeps the animated element.
    virtual bool Clear() = 0;
    virtual void AddVertex(float x, float y, float z) = 0;
    virtual void AddVertex(float x, float y) = 0;
    virtual void AddVertex(const vec3& position) = 0;
    virtual void AddVertex(const vec2& position) = 0;
    // The same as an AddVertex for each position in turn, in one call.
    virtual void AddVertices(const vec2* positions, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            AddVertex(positions[k]);
    }
    virtual void AddColor(const color& value) = 0;
    virtual void AddTexCoord(float u, float v) = 0;
    virtual void AddIndex(std::uint16_t index) = 0;
    virtual void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) = 0;
    virtual void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) = 0;
    virtual std::uint32_t GetPrimitiveCount() = 0;
    virtual bool SetPrimitiveCount(std::uint32_t count) = 0;
    virtual bool SetImage(const std::string& name) = 0;
    // Each answers false or 0 without an animated element.
    virtual bool Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLooping() = 0;
    virtual bool SetLooping(bool loop) = 0;
    virtual std::uint32_t GetFrameCount() = 0;
    virtual std::uint32_t GetCurrentFrame() = 0;
    virtual bool SetCurrentFrame(std::uint32_t frame) = 0;
    // During the element's last update only.
    virtual bool HasWrapped() = 0;
    virtual bool HasFinished() = 0;
    virtual float GetFrameTime(std::uint32_t frame) = 0;
    virtual std::uint32_t GetFrameAtTime(float seconds) = 0;
};

// A scrolling area chart: S series of integer samples in a ring of N rows, drawn as
// filled areas (stacked, or each down to the baseline) over translucent bands.
class IGfxChart2D : public virtual IGfxObject2D {
public:
    // Fewer than 2 samples are refused. Resets the ring, the values and the colours.
    virtual bool SetSize(std::uint32_t seriesCount, std::uint32_t sampleCount) = 0;
    // Into the head row; false for a series out of range.
    virtual bool SetValue(std::uint32_t series, std::int32_t value) = 0;
    // Copies the head row into the next count - 1 rows, then moves the head by count.
    virtual bool Advance(std::uint32_t count) = 0;
    virtual bool IsStacked() = 0;
    virtual bool SetStacked(bool stacked) = 0;
    // White for a series out of range.
    virtual color GetSeriesColor(std::uint32_t series) = 0;
    virtual bool SetSeriesColor(std::uint32_t series, const color& value) = 0;
    virtual std::int32_t GetMinimum() = 0;
    virtual bool SetMinimum(std::int32_t value) = 0;
    virtual std::int32_t GetMaximum() = 0;
    virtual bool SetMaximum(std::int32_t value) = 0;
    virtual std::int32_t GetBandCount() = 0;
    virtual bool SetBandCount(std::int32_t count) = 0;
    virtual float GetWidth() = 0;
    virtual bool SetWidth(float width) = 0;
    virtual float GetHeight() = 0;
    virtual bool SetHeight(float height) = 0;
};

// Lists graphics objects without owning them; an object added here leaves any
// other scene first, and leaves this one when it is destroyed. Child scenes are
// held weakly.
class IGfxScene {
public:
    virtual ~IGfxScene() = default;
    virtual bool AddObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool Clear() = 0;
    virtual bool AddScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool ClearScenes() = 0;
    // Depth first, parents before their children.
    virtual bool GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& inOutScenes) = 0;
    virtual bool OnObjectCountExceeded() = 0;
};

class IGfxScene2D : public virtual IGfxScene {};

class IGfxRenderer {
public:
    virtual ~IGfxRenderer() = default;
    virtual std::shared_ptr<IGfxViewport> CreateViewport() = 0;
    virtual std::shared_ptr<IGfxScene2D> CreateScene2D() = 0;
    virtual std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() = 0;
    virtual std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int width, int height,
                                                                   std::uint8_t keepBackup) = 0;
    virtual std::shared_ptr<IGfxText2D> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxImage2D> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() = 0;
    virtual std::shared_ptr<IGfxCustom2D> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxAnimatedCustom2D> CreateAnimatedCustom2D() = 0;
    virtual std::shared_ptr<IGfxParticleEmitter2D> CreateParticleEmitter2D() = 0;
    virtual std::shared_ptr<IGfxChart2D> CreateChart2D() = 0;
    virtual int GetTextureMemoryUsage() = 0;
    virtual bool ReleaseIdleResources(bool evict) = 0;
    virtual void PaintCapturedFrame() = 0;
    virtual void RequestCapture() = 0;
    virtual void RequestScreenshot() = 0;
    virtual void SetMirrorImage(const std::shared_ptr<IGfxImage2D>& image) = 0;
    virtual void SetMirrorOffset(const vec2& offset) = 0;
    // The frame pass: prepares, draws every render target with jobs and presents.
    virtual bool Update() = 0;
    virtual int GetRendererType() = 0;
    virtual bool SetRendererType(int type) = 0;
    virtual bool IsVSyncEnabled() = 0;
    virtual bool SetVSync(bool on) = 0;
    virtual std::shared_ptr<IGfxImage> GetImage(const std::string& name) = 0;
    virtual std::shared_ptr<IGfxFont> GetFont(const std::string& name) = 0;
    virtual bool IsFullscreen() = 0;
    virtual bool SetFullscreen(bool on) = 0;
    virtual std::shared_ptr<IGfxRenderWindow> GetActiveRenderWindow() = 0;
    virtual bool SetActiveRenderWindow(const std::shared_ptr<IGfxRenderWindow>& window) = 0;
    virtual bool SetSizes(int fullscreenWidth, int fullscreenHeight, int designWidth, int designHeight,
                          int windowWidth, int windowHeight) = 0;
    virtual bool GetKeepAspect() = 0;
    virtual bool SetKeepAspect(bool keep) = 0;
    virtual bool GetClientSize(int& outWidth, int& outHeight) = 0;
    virtual void SetTag(int tag) = 0;
    virtual bool Shutdown() = 0;
    virtual bool ExecuteCommand(const std::string& text) = 0;
    // An empty target is the main render window, an empty viewport the default one.
    virtual bool AddScene(const std::shared_ptr<IGfxRenderTarget>& target,
                          const std::shared_ptr<IGfxViewport>& viewport, const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool AddScenes(const std::shared_ptr<IGfxRenderTarget>& target,
                           const std::shared_ptr<IGfxViewport>& viewport,
                           const std::vector<std::shared_ptr<IGfxScene>>& scenes) = 0;
    virtual std::shared_ptr<IGfxScene2D> GetDefaultScene() = 0;
    virtual std::shared_ptr<IGfxRenderWindow> GetMainRenderWindow() = 0;
    // Lines of the debug overlay, for the next frame pass only: centred on a point, or
    // placed one under the other on the translucent panel.
    virtual void AddDebugTextCentered(const vec2& position, const std::string& text, const color& value) = 0;
    virtual void AddDebugText(const std::string& text, const color& value) = 0;
    virtual void AddDebugLine(const vec2& from, const vec2& to, const color& value) = 0;
    virtual bool ClearDebugOutput() = 0;
    virtual bool GetDisplayModes(std::vector<SDisplayMode>& outModes) = 0;
    virtual bool FindDisplayMode(int maxWidth, int maxHeight, int format, int& outWidth, int& outHeight) = 0;
    virtual bool RefreshFonts() = 0;
    // Starts building, away from the main thread, every defined font not built yet.
    virtual void PrepareFonts() = 0;
    virtual std::shared_ptr<IGfxImage> CreateImageFromPixels(const std::string& name, const std::uint32_t* pixels,
                                                             int width, int height) = 0;
    virtual void ClearImageContent(const std::string& name) = 0;
    virtual bool SetFlag(std::uint32_t bits, bool on) = 0;
    virtual bool EnableFlags(std::uint32_t bits) = 0;
    virtual bool DisableFlags(std::uint32_t bits) = 0;
    virtual bool ToggleFlags(std::uint32_t bits) = 0;
    // Whether any of the bits is set.
    virtual bool IsFlagSet(std::uint32_t bits) = 0;
    virtual bool GetImageSize(const std::string& name, int& outWidth, int& outHeight) = 0;
    virtual bool RemoveIdleImages() = 0;
    virtual void ClearScreen(bool clearColor, bool clearDepth) = 0;
    // Milliseconds spent presenting since the last call.
    virtual int TakePresentTime() = 0;
    virtual bool RaiseDrawFloor(std::uint32_t group, std::uint32_t order) = 0;
    virtual bool ForwardToLowLevel(int a, int b) = 0;
    // The draw-order counter, then increments it.
    virtual std::int32_t NextId() = 0;
    // Nothing drawn before a full-screen dialog is drawn in this frame: the key made of the
    // gfx parameter (top 4 bits) and the order number (low 28 bits) is kept when it is the
    // frame's largest so far, and drawables of lower keys are skipped: the draw floor. True
    // when kept.
    bool MarkFullscreenOccluder(std::int32_t gfxParam, std::int32_t order) {
        return RaiseDrawFloor(static_cast<std::uint32_t>(gfxParam), static_cast<std::uint32_t>(order));
    }
    virtual void SetNextId(std::int32_t value) = 0;
    virtual void SwitchToNullRenderer() = 0;
    virtual void RestoreRendererType() = 0;
    virtual bool RequestRendererReset() = 0;
    virtual bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& input, bool compress,
                                           std::vector<std::uint8_t>& outBytes) = 0;
    // The frames Update presented since the last call; the count restarts at 0.
    virtual std::int32_t TakeFrameCount() = 0;
    // The drawn cursor's drawable (kept weakly) and hot spot. The cursor object's own scene
    // draws it; the renderer only keeps them.
    virtual void SetCursorDrawable(const std::shared_ptr<IGfxImage2D>& drawable) = 0;
    virtual void SetCursorHotSpot(const vec2& hotSpot) = 0;
};

} // namespace Velto
