#pragma once
// CGfxRenderer: the graphics layer's one service. It owns the low-level
// renderer (chosen by type, re-made on request or when its device must be
// rebuilt), the image manager, the shared buffer managers, the render targets
// and scenes it makes, and runs the frame pass. Inside the layer every
// drawable, target, resource and buffer reaches it through GetInstance.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/LowLevel/renderer.h"
#include "gfx/draw_list.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/gfx_statistics_charts.h"

namespace Velto {

class CGfxChart2D;
class CGfxCustom2D;
class CGfxFileSystem;
class CGfxFont;
class CGfxFontManager;
class CGfxImage;
class CGfxImage2D;
class CGfxImageManager;
class CGfxIndexBufferManager;
class CGfxRenderTarget;
class CGfxRenderTexture;
class CGfxRenderWindow;
class CGfxScene2D;
class CGfxText2D;
class CGfxVertexBufferManager;
class CGfxViewport;
class IHost;
class IKyve;
class IKyveAtlasManager;
class IRenderTarget;
class ITexture;
struct SFontDefinition;

// The debug flag bits.
enum EGfxDebugFlags : std::uint32_t {
    GfxFlagStatistics = 1,
    GfxFlagFpsChart = 2,
    GfxFlagGreyScale = 4,
};

// The renderer type a configuration value gives to the factory: 1, 5, 6, 7 as
// they are, -1 as 255, every other number as 0.
int MapRendererTypeToFactory(int type);

// The 32 x 32 pixels of the default texture, rows from the top, ARGB words.
std::vector<std::uint32_t> BuildDefaultTexturePixels();

// The fitted size of the design picture in a W x H target.
struct SScaledPresentation {
    int width = 0;
    int height = 0;
};
SScaledPresentation FitDesignSize(int designWidth, int designHeight, int width, int height, bool keepAspect);

// The frame pass's projection of a target of the given size and rotation.
Matrix4x4 BuildTargetProjection(float width, float height, int rotation);

class CGfxRenderer final : public IGfxRenderer, public IRendererCallback, public IGfxStatisticsCharts {
public:
    // What the renderer asks the factory for; replaceable for tests.
    using LowLevelFactory = std::shared_ptr<IRenderer> (*)(int factoryType);

    CGfxRenderer();
    ~CGfxRenderer() override;
    CGfxRenderer(const CGfxRenderer&) = delete;
    CGfxRenderer& operator=(const CGfxRenderer&) = delete;

    bool Init(const std::shared_ptr<CGfxRenderer>& self, IHost* host, IKyve* core, int type,
              bool presentThroughDesignTexture);

    std::shared_ptr<IGfxViewport> CreateViewport() override;
    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override;
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int width, int height,
                                                           std::uint8_t keepBackup) override;
    std::shared_ptr<IGfxText2D> CreateText2D() override;
    std::shared_ptr<IGfxImage2D> CreateImage2D() override;
    std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() override;
    std::shared_ptr<IGfxCustom2D> CreateCustom2D() override;
    std::shared_ptr<IGfxAnimatedCustom2D> CreateAnimatedCustom2D() override;
    std::shared_ptr<IGfxParticleEmitter2D> CreateParticleEmitter2D() override;
    std::shared_ptr<IGfxChart2D> CreateChart2D() override;
    int GetTextureMemoryUsage() override;
    bool ReleaseIdleResources(bool evict) override;
    void PaintCapturedFrame() override;
    void RequestCapture() override { captureRequested_ = true; }
    void RequestScreenshot() override { screenshotRequested_ = true; }
    void SetMirrorImage(const std::shared_ptr<IGfxImage2D>& image) override { mirrorImage_ = image; }
    void SetMirrorOffset(const vec2& offset) override { mirrorOffset_ = offset; }
    bool Update() override;
    int GetRendererType() override { return currentType_; }
    bool SetRendererType(int type) override;
    bool IsVSyncEnabled() override { return vsync_; }
    bool SetVSync(bool on) override;
    std::shared_ptr<IGfxImage> GetImage(const std::string& name) override;
    std::shared_ptr<IGfxFont> GetFont(const std::string& name) override;
    bool IsFullscreen() override { return fullscreen_; }
    bool SetFullscreen(bool on) override;
    std::shared_ptr<IGfxRenderWindow> GetActiveRenderWindow() override;
    bool SetActiveRenderWindow(const std::shared_ptr<IGfxRenderWindow>& window) override;
    bool SetSizes(int fullscreenWidth, int fullscreenHeight, int designWidth, int designHeight, int windowWidth,
                  int windowHeight) override;
    bool GetKeepAspect() override { return keepAspect_; }
    bool SetKeepAspect(bool keep) override {
        keepAspect_ = keep;
        return true;
    }
    bool GetClientSize(int& outWidth, int& outHeight) override;
    void SetTag(int tag) override { tag_ = tag; }
    bool Shutdown() override;
    bool ExecuteCommand(const std::string& text) override;
    bool AddScene(const std::shared_ptr<IGfxRenderTarget>& target, const std::shared_ptr<IGfxViewport>& viewport,
                  const std::shared_ptr<IGfxScene>& scene) override;
    bool AddScenes(const std::shared_ptr<IGfxRenderTarget>& target, const std::shared_ptr<IGfxViewport>& viewport,
                   const std::vector<std::shared_ptr<IGfxScene>>& scenes) override;
    std::shared_ptr<IGfxScene2D> GetDefaultScene() override;
    std::shared_ptr<IGfxRenderWindow> GetMainRenderWindow() override;
    void AddDebugTextCentered(const vec2& position, const std::string& text, const color& value) override;
    void AddDebugText(const std::string& text, const color& value) override {
        AddDebugTextAt(text, value, kAutoPlaced, kAutoPlaced);
    }
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override {
        debugSegments_.push_back({from, to, value});
    }
    bool ClearDebugOutput() override {
        debugTextCount_ = 0;
        debugSegments_.clear();
        return true;
    }
    // At a fixed position, or placed on the panel when both are kAutoPlaced.
    void AddDebugTextAt(const std::string& text, const color& value, std::uint16_t x, std::uint16_t y);
    static constexpr std::uint16_t kAutoPlaced = 0xFFFF;
    static constexpr int kMaxDebugTexts = 80;
    bool GetDisplayModes(std::vector<SDisplayMode>& outModes) override;
    bool FindDisplayMode(int maxWidth, int maxHeight, int format, int& outWidth, int& outHeight) override;
    bool RefreshFonts() override;
    void PrepareFonts() override;
    std::shared_ptr<IGfxImage> CreateImageFromPixels(const std::string& name, const std::uint32_t* pixels, int width,
                                                     int height) override;
    void ClearImageContent(const std::string& name) override;
    bool SetFlag(std::uint32_t bits, bool on) override { return on ? EnableFlags(bits) : DisableFlags(bits); }
    bool EnableFlags(std::uint32_t bits) override;
    bool DisableFlags(std::uint32_t bits) override;
    bool ToggleFlags(std::uint32_t bits) override { return SetFlag(bits, !IsFlagSet(bits)); }
    bool IsFlagSet(std::uint32_t bits) override;
    bool GetImageSize(const std::string& name, int& outWidth, int& outHeight) override;
    bool RemoveIdleImages() override;
    void ClearScreen(bool clearColor, bool clearDepth) override;
    int TakePresentTime() override;
    // The same time in performance-counter ticks, unrounded (for measuring whole frames).
    std::int64_t TakePresentTicks() { return std::exchange(presentTicks_, 0); }
    bool RaiseDrawFloor(std::uint32_t group, std::uint32_t order) override;
    bool ForwardToLowLevel(int a, int b) override;
    std::int32_t NextId() override { return drawOrder_++; }
    void SetNextId(std::int32_t value) override { drawOrder_ = value; }
    void SwitchToNullRenderer() override { SetRendererType(-1); }
    void RestoreRendererType() override { SetRendererType(lastRealType_); }
    bool RequestRendererReset() override {
        resetRequested_ = true;
        return true;
    }
    bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& input, bool compress,
                                   std::vector<std::uint8_t>& outBytes) override;
    std::int32_t TakeFrameCount() override;
    void SetCursorDrawable(const std::shared_ptr<IGfxImage2D>& drawable) override { cursorDrawable_ = drawable; }
    void SetCursorHotSpot(const vec2& hotSpot) override { cursorHotSpot_ = hotSpot; }
    std::shared_ptr<IGfxImage2D> GetCursorDrawable() const { return cursorDrawable_.lock(); }
    const vec2& GetCursorHotSpot() const { return cursorHotSpot_; }

    void OnRendererEvent(int code) override;

    bool CaptureFrame();
    bool OnScreenshot(int, int) { return true; }
    std::shared_ptr<ITexture> GetDefaultTexture();
    // The live renderer's default texture, neither counted: for draws, which run inside its
    // frame. Empty without a renderer.
    static const std::shared_ptr<ITexture>& GetInstanceDefaultTexture();
    void RenderTarget(const std::shared_ptr<CGfxRenderTarget>& target);

    static std::shared_ptr<CGfxRenderer> GetInstance();
    static std::shared_ptr<IRenderer> GetLowLevelRenderer();
    // The engine core's atlas manager, through the live renderer; empty without either.
    static std::shared_ptr<IKyveAtlasManager> GetAtlasManagerOfCore();
    static void SetLowLevelFactory(LowLevelFactory factory);

    CGfxImageManager* GetImageManager() const { return images_.get(); }
    CGfxFontManager* GetFontManager() const { return fonts_.get(); }
    // The font manager's usage handle; empty without the manager.
    std::shared_ptr<CGfxFont> GetFontHandle(const std::string& name);
    // The engine core's font definition; false without the core.
    bool GetFontDefinition(const std::string& name, SFontDefinition& outDefinition);
    IKyve* GetCore() const { return core_; }
    // The image manager's usage handle; empty without the manager.
    std::shared_ptr<CGfxImage> GetImageHandle(const std::string& name);
    const std::shared_ptr<IRenderer>& GetRenderer() const { return renderer_; }
    std::shared_ptr<IKyveAtlasManager> GetAtlasManager();
    void AddExtraTarget(const std::weak_ptr<CGfxRenderTarget>& target) { extraTargets_.push_back(target); }
    std::uint32_t GetDrawFloorKey() const { return drawFloorKey_; }
    const std::shared_ptr<CGfxRenderTexture>& GetDesignTexture() const { return designTexture_; }
    const std::shared_ptr<CGfxImage2D>& GetScreenImage() const { return screenImage_; }
    const float* GetFrameTimes() const { return frameTimes_; }
    int GetFrameTimeIndex() const { return frameTimeIndex_; }
    // The frame time ring, for tests: samples in microseconds, the write index at the oldest.
    void SetFrameTimes(const float (&samples)[200], int writeIndex);
    const std::shared_ptr<CGfxCustom2D>& GetFpsChart() const { return fpsChart_; }
    // Charts of the frame's phases: each frame writes the previous frame's five phase
    // times (milliseconds: debug overlay, scene preparation, extra targets, main window,
    // outside the renderer) as the head row and advances. A listed chart is drawn in the
    // default scene.
    static constexpr std::size_t kStatisticsPhases = 5;
    void AddStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) override;
    void RemoveStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) override;
    std::size_t GetStatisticsChartCount() const { return statisticsCharts_.size(); }
    const std::shared_ptr<CGfxCustom2D>& GetGreyScaleStrip() const { return greyStrip_; }
    const std::shared_ptr<CGfxCustom2D>& GetDebugLineDrawable() const { return debugLines_; }
    const std::shared_ptr<CGfxImage2D>& GetDebugPanel() const { return debugPanel_; }
    struct SDebugText {
        std::uint16_t x = kAutoPlaced;
        std::uint16_t y = kAutoPlaced;
        std::shared_ptr<CGfxText2D> text;
    };
    const std::vector<SDebugText>& GetDebugTexts() const { return debugTexts_; }
    int GetDebugTextCount() const { return debugTextCount_; }
    int GetDesignWidth() const { return designWidth_; }
    int GetDesignHeight() const { return designHeight_; }

private:
    struct SRenderJob {
        std::shared_ptr<CGfxRenderTarget> target;
        std::shared_ptr<CGfxViewport> viewport;
        std::vector<std::shared_ptr<IGfxScene>> scenes;
    };

    SRenderJob& AppendJob(const std::shared_ptr<IGfxRenderTarget>& target,
                          const std::shared_ptr<IGfxViewport>& viewport);
    void ClearJobs();
    bool SetUpLowLevel();
    bool ChangeLowLevel(int factoryType);
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    void BuildScaledPresentation(bool windowed);
    void DropScaledPresentation();
    void ScaledPresentationFrameStep();
    void RecordFrameTime();
    // The debug overlay's frame steps.
    SDebugText* TakeDebugText();
    void MakeFpsChart();
    void DropDebugOverlay();
    void UpdateFpsChart();
    void UpdateStatisticsCharts();
    // Milliseconds since the mark; moves the mark to now.
    std::int32_t TakePhaseTime(std::int64_t& mark) const;
    void UpdateDebugPanel();
    void LayOutDebugTexts();
    void RebuildDebugLines();
    void AddStatisticsText();
    void UpdateGreyScaleStrip();
    int CurrentTargetWidth();

    IHost* host_ = nullptr;
    IKyve* core_ = nullptr;
    int currentType_ = -1;
    int lastRealType_ = -1;
    std::shared_ptr<IRenderer> renderer_;
    std::shared_ptr<CGfxFileSystem> fileSystem_;
    std::shared_ptr<CGfxImageManager> images_;
    std::shared_ptr<CGfxFontManager> fonts_;
    std::shared_ptr<CGfxVertexBufferManager> vertexBuffers_;
    std::shared_ptr<CGfxIndexBufferManager> indexBuffers_;
    std::vector<std::weak_ptr<CGfxRenderTarget>> extraTargets_;
    std::weak_ptr<IGfxRenderWindow> activeWindow_;
    bool fullscreen_ = false;
    bool keepAspect_ = true;
    int designWidth_ = 1024, designHeight_ = 768;
    int fullscreenWidth_ = 1024, fullscreenHeight_ = 768;
    int windowWidth_ = 1024, windowHeight_ = 768;
    std::weak_ptr<IGfxImage2D> mirrorImage_;
    vec2 mirrorOffset_;
    std::weak_ptr<IGfxImage2D> cursorDrawable_;
    vec2 cursorHotSpot_;
    bool captureRequested_ = false;
    bool screenshotRequested_ = false;
    bool renderingEnabled_ = true;
    bool resetRequested_ = false;
    std::shared_ptr<CGfxScene2D> defaultScene_;
    std::shared_ptr<CGfxImage2D> imageSizeProbe_;
    bool vsync_ = true;
    // The storage of jobs and draw lists is kept from frame to frame, so a warm frame allocates
    // nothing: the first jobCount_ entries of jobs_ are this frame's.
    std::vector<SRenderJob> jobs_;
    std::size_t jobCount_ = 0;
    std::vector<SRenderJob> targetJobs_;
    std::vector<IGfxScene*> preparedScenes_;
    CGfxDrawList prepareMain_, prepareOverlay_, prepareScreen_, listA_, listB_;
    std::shared_ptr<CGfxRenderWindow> mainWindow_;
    std::shared_ptr<CGfxViewport> defaultViewport_;
    std::shared_ptr<ITexture> defaultTexture_;
    std::shared_ptr<CGfxRenderTexture> designTexture_;
    std::shared_ptr<CGfxScene2D> screenScene_;
    std::shared_ptr<CGfxImage2D> screenImage_;
    std::shared_ptr<CGfxImage2D> mirrorDrawable_;
    std::int32_t drawOrder_ = 0;
    struct SDebugSegment {
        vec2 from, to;
        color tint;
    };
    std::vector<SDebugText> debugTexts_;
    int debugTextCount_ = 0;
    std::vector<SDebugSegment> debugSegments_;
    std::shared_ptr<CGfxImage2D> debugPanel_;
    std::shared_ptr<CGfxCustom2D> debugLines_;
    std::shared_ptr<CGfxCustom2D> fpsChart_;
    std::vector<std::weak_ptr<IGfxChart2D>> statisticsCharts_;
    std::array<std::int32_t, kStatisticsPhases> phaseTimes_{};
    // Where the last frame's update ended; 0 before the first.
    std::int64_t frameEndTick_ = 0;
    std::shared_ptr<CGfxCustom2D> greyStrip_;
    float frameTimes_[200] = {};
    int frameTimeIndex_ = 0;
    bool presentThroughDesignTexture_ = false;
    bool lowLevelReady_ = false;
    int presentTime_ = 0;
    std::int64_t presentTicks_ = 0;
    std::uint32_t drawFloorKey_ = 0;
    std::int64_t lastTick_ = 0;
    std::int32_t framesPresented_ = 0;
    int tag_ = 0;
};

// Made and initialised; empty when not even the null renderer can be set up.
std::shared_ptr<CGfxRenderer> CreateGfxRenderer(IHost* host, IKyve* core, int type, bool presentThroughDesignTexture);

} // namespace Velto
