// The frame pass of the graphics renderer: prepare every object once, draw each
// render target with jobs (render textures first, the main window last), and
// present; the scaled presentation of the design size, and the default texture.
#include <algorithm>
#include <set>

#include "Source/LowLevel/renderer_utils.h"
#include "core/clock.h"
#include "gfx/buffer_managers.h"
#include "gfx/draw_list.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/marker_image.h"
#include "gfx/render_targets.h"

namespace Velto {

namespace {

// Adds a half and truncates, so 2.5 gives 3 and 2.4 gives 2. The cast cuts toward zero, which
// makes this a true rounding only for values from zero up, such as sizes.
int Nearest(float value) { return static_cast<int>(value + 0.5f); }

// Row-major product, entry (row, column) at m[row * 4 + column]. The sum goes into a separate
// matrix, so a caller may assign the result back to one of its operands, as BuildTargetProjection
// does.
Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    return result;
}

} // namespace

// Fills a 32 by 32 picture row by row: the seven-row letter pattern repeats four times over rows 2
// to 29, and diagonal stripes fill whatever the letters leave. At row 3, column 2 the pattern row
// is (3 - 2) % 7 = 1, which has a '#' there, so the pixel is kLetter.
std::vector<std::uint32_t> BuildDefaultTexturePixels() {
    static const char* const kLetters[7] = {
        "................................", "..#...#..##....#####.###.#...#..", "..##..#.#..#.....#...#....#.#...",
        "..#.#.#.#..#.....#...##....#....", "..#..##.#..#.....#...#....#.#...", "..#...#..##......#...###.#...#..",
        "................................",
    };
    constexpr std::uint32_t kLetter = 0xFF7F00CCu;
    constexpr std::uint32_t kStripeB = 0xFFFF4C4Cu;
    constexpr std::uint32_t kStripeC = 0xFF4CFF4Cu;
    constexpr std::uint32_t kGap = 0x00000000u;
    std::vector<std::uint32_t> pixels(32 * 32);
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            std::uint32_t pixel;
            // The letters are tested first, so no gap cuts through them. The range check comes
            // before the index: in rows 0 and 1, i - 2 would be negative. Elsewhere i + j picks
            // the diagonal: 5 is a gap, 2 is kStripeB, 1 is kStripeC.
            if (i >= 2 && i <= 29 && kLetters[(i - 2) % 7][j] == '#')
                pixel = kLetter;
            else if ((i + j) % 5 == 0)
                pixel = kGap;
            else
                pixel = (i + j) % 2 == 0 ? kStripeB : kStripeC;
            pixels[i * 32 + j] = pixel;
        }
    return pixels;
}

// Made at the first request and kept. Without a low-level renderer the result is empty and nothing
// is remembered, so a later call tries again.
std::shared_ptr<ITexture> CGfxRenderer::GetDefaultTexture() {
    if (!defaultTexture_ && renderer_) {
        const std::vector<std::uint32_t> pixels = BuildDefaultTexturePixels();
        defaultTexture_ = renderer_->CreateTextureFromPixels(32, 32, pixels.data());
    }
    return defaultTexture_;
}

// Works out how large the design picture is shown in a window of width by height. Both heights
// must be non-zero, since they divide. With keepAspect the picture fits inside: 1024x768 in
// 1920x1080 gives 1440x1080, and 1920x1080 in 1024x768 gives 1024x576. Without it, a design no
// wider than 1.4 to 1 is stretched over the whole window.
SScaledPresentation FitDesignSize(int designWidth, int designHeight, int width, int height, bool keepAspect) {
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    const float D = static_cast<float>(designWidth) / static_cast<float>(designHeight);
    const float T = W / H;
    SScaledPresentation fitted{width, height};
    if (keepAspect) {
        if (D < T)
            fitted = {Nearest(H * D), height};
        else
            fitted = {width, Nearest(W / D)};
    } else if (D > 1.4f) {
        fitted.height = height;
        // A wide design in a narrower window keeps the full height and may come out wider than the
        // window, its sides falling outside. For 1920x1080 in 1024x768 the width is 768 * 1.7778,
        // so 1365. Below a ratio of 1.3 it is narrowed in proportion: 1280x1024 gives 1820.4 *
        // 1.25 / 1.333333, so 1707.
        if (T < D)
            fitted.width = T < 1.3f ? Nearest(H * D * T / 1.333333f) : Nearest(H * D);
        else
            fitted.width = width;
    }
    return fitted;
}

// The rotation counts quarter turns from 0 to 3; another value returns the matrix as constructed.
// When the orthographic matrix cannot be built, no rotation is applied to it.
Matrix4x4 BuildTargetProjection(float width, float height, int rotation) {
    static const Matrix4x4 kRotations[3] = {
        {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {{-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    Matrix4x4 projection;
    switch (rotation) {
    case 0:
        BuildOrthoMatrix(projection, width, height, 0.0f, 2.0f);
        break;
    case 1:
    case 3:
        // An odd number of quarter turns lays the picture on its side, so the projection is built
        // with width and height swapped before it is turned. Turn 1 uses entry 0 of the table and
        // turn 3 uses entry 2.
        if (BuildOrthoMatrix(projection, height, width, 0.0f, 2.0f))
            projection = Multiply(projection, kRotations[rotation - 1]);
        break;
    case 2:
        if (BuildOrthoMatrix(projection, width, height, 0.0f, 2.0f))
            projection = Multiply(projection, kRotations[1]);
        break;
    default:
        break;
    }
    return projection;
}

// Builds what ScaledPresentationFrameStep needs: a design-size texture, and a scene with one image
// showing it. The texture and the image are tied by the shared name alone, so the two strings must
// stay the same.
void CGfxRenderer::BuildScaledPresentation(bool windowed) {
    designTexture_ =
        std::dynamic_pointer_cast<CGfxRenderTexture>(CreateRenderTexture("__FS_TEX__", designWidth_, designHeight_, 0));
    designTexture_->Create();
    screenScene_ = std::dynamic_pointer_cast<CGfxScene2D>(CreateScene2D());
    screenImage_ = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
    screenImage_->SetImage("__FS_TEX__");
    screenImage_->Activate();
    screenImage_->SetGroup(0);
    screenImage_->SetBlendMode(GfxBlendOpaque);
    mirrorDrawable_ = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
    mirrorDrawable_->Activate();
    mirrorDrawable_->SetGroup(15);
    if (windowed)
        mirrorDrawable_->SetOrder(2);
    // Hidden until a frame step finds a visible mirror image to stand in for.
    mirrorDrawable_->SetVisible(false);
    screenScene_->AddObject(screenImage_);
    screenScene_->AddObject(mirrorDrawable_);
    // Outside the main pass the scene goes to RenderTarget's second list, so neither the draw
    // floor key nor the grey-scale tint applies to it.
    screenScene_->SetMainPass(false);
}

// Each step copes with a part that is absent, so this may run when nothing was built. The image is
// deactivated before the texture it shows is released. With the pointers empty,
// ScaledPresentationFrameStep returns at once.
void CGfxRenderer::DropScaledPresentation() {
    if (screenImage_)
        screenImage_->Deactivate();
    if (designTexture_)
        designTexture_->Release();
    designTexture_.reset();
    mirrorDrawable_.reset();
    screenImage_.reset();
    screenScene_.reset();
}

// Turns this frame's window drawing into two steps: jobs aimed at the window go to the design
// texture, and a new job shows that texture in the main window. It must run before Update collects
// the scenes, because it changes both the jobs and which objects are visible.
void CGfxRenderer::ScaledPresentationFrameStep() {
    if (!designTexture_ || !screenScene_ || !screenImage_)
        return;
    // The active window is the one redirected; when it has expired or is no CGfxRenderTarget, the
    // main window takes its place.
    std::shared_ptr<CGfxRenderTarget> redirected = std::dynamic_pointer_cast<CGfxRenderTarget>(activeWindow_.lock());
    if (!redirected)
        redirected = mainWindow_;
    for (std::size_t index = 0; index < jobCount_; ++index)
        if (jobs_[index].target == redirected)
            jobs_[index].target = designTexture_;
    designTexture_->RequestRender();
    // Added after the redirection above. Added earlier, this job would be redirected as well, and
    // the design texture would be asked to draw itself.
    AddScene(mainWindow_, defaultViewport_, screenScene_);

    const std::shared_ptr<IRenderTarget> target = renderer_->GetDefaultRenderTarget();
    const int width = target ? target->GetWidth() : designWidth_;
    const int height = target ? target->GetHeight() : designHeight_;
    const SScaledPresentation fitted = FitDesignSize(designWidth_, designHeight_, width, height, keepAspect_);
    screenImage_->SetSize(static_cast<float>(fitted.width), static_cast<float>(fitted.height));
    // Centres the picture: 1440 wide in a window of 1920 starts at (1920 - 1440) / 2 = 240. A
    // picture wider than the window gets a negative start and loses the same amount on both sides.
    screenImage_->SetAbsoluteMatrix(Matrix4::MakeTranslation(
        {static_cast<float>(width - fitted.width) / 2.0f, static_cast<float>(height - fitted.height) / 2.0f, 0.0f}));

    const std::shared_ptr<IGfxImage2D> mirror = mirrorImage_.lock();
    // A visible mirror image is taken out of the design texture and drawn straight into the window
    // by mirrorDrawable_, with the scale put into its matrix. The original is hidden meanwhile so
    // that it is not drawn twice; Update swaps the two back after the main window is rendered.
    if (mirror && mirror->IsVisible() && mirrorDrawable_) {
        auto* mirrorObject = dynamic_cast<CGfxObject*>(mirror.get());
        mirror->SetVisible(false);
        mirrorDrawable_->SetVisible(true);
        // Window pixels per design unit on each axis: 1024x768 shown at 1440x1080 gives 1.40625
        // for both.
        const float sx = static_cast<float>(fitted.width) / static_cast<float>(designWidth_);
        const float sy = static_cast<float>(fitted.height) / static_cast<float>(designHeight_);
        const Matrix4 world = mirrorObject ? mirrorObject->GetWorldMatrix() : Matrix4{};
        const Matrix4 offset = Matrix4::MakeTranslation({mirrorOffset_.x, mirrorOffset_.y, 0.0f});
        // The second translation takes the offset back at the window's scale. With sx and sy at 1
        // the two cancel, and the matrix is the world matrix alone.
        const Matrix4 back = Matrix4::MakeTranslation({-sx * mirrorOffset_.x, -sy * mirrorOffset_.y, 0.0f});
        const Matrix4 matrix =
            Matrix4::Multiply(Matrix4::Multiply(Matrix4::MakeScale(sx, sy, 1.0f), Matrix4::Multiply(world, offset)), back);
        mirrorDrawable_->SetAbsoluteMatrix(matrix);
        mirrorDrawable_->SetBlendMode(GfxBlendNormal);
        mirrorDrawable_->SetColor(*mirror->GetColor());
        mirrorDrawable_->SetImage(mirror->GetImageName());
        mirrorDrawable_->SetSize(mirror->GetWidth(), mirror->GetHeight());
        mirrorDrawable_->SetCurrentFrame(mirror->GetCurrentFrame());
    }
}

// Runs one frame in a fixed order: renderer upkeep, debug overlays, preparation, extra targets,
// main window, then clean-up. It returns false when there is no low-level renderer to draw with.
bool CGfxRenderer::Update() {
    // Leaves before the clean-up at the end, so jobs already queued stay queued while rendering is
    // off.
    if (!renderingEnabled_)
        return true;
    bool reset = false;
    // A reset goes through the null renderer, type -1, and then restores the real one. The type is
    // read again for the second step because the first may just have changed it. The frame of the
    // reset draws nothing but counts as a success.
    if (resetRequested_) {
        if (renderer_ && renderer_->GetRendererType() != -1)
            SwitchToNullRenderer();
        if (!renderer_ || renderer_->GetRendererType() == -1)
            RestoreRendererType();
        resetRequested_ = false;
        reset = true;
    }
    UpdateFpsChart();
    // The previous frame's phases, closed by the time spent outside the renderer since.
    std::int64_t mark = frameEndTick_;
    phaseTimes_[4] = TakePhaseTime(mark);
    UpdateStatisticsCharts();
    // Cleared only after the charts have read the previous frame. A phase this frame does not
    // reach therefore stays at zero.
    phaseTimes_.fill(0);
    bool result = true;
    if (!renderer_ || reset) {
        result = renderer_ != nullptr || reset;
    } else {
        if (renderer_->NeedsRecreation())
            ChangeLowLevel(MapRendererTypeToFactory(renderer_->GetRendererType()));
        // Tested again because the recreation above may have left no renderer.
        if (renderer_) {
            if (fullscreen_ || presentThroughDesignTexture_)
                ScaledPresentationFrameStep();
            UpdateDebugPanel();
            LayOutDebugTexts();
            UpdateMarkerImage(*this);
            RebuildDebugLines();
            AddStatisticsText();
            UpdateGreyScaleStrip();
            phaseTimes_[0] = TakePhaseTime(mark);

            // Each scene is prepared once, however many jobs name it.
            preparedScenes_.clear();
            // Three lists because the floors differ: the draw floor key applies to the jobs'
            // scenes, while floor 0 lets every drawn object of the default scene and the screen
            // scene in.
            prepareMain_.Init(drawFloorKey_);
            prepareOverlay_.Init(0);
            prepareScreen_.Init(0);
            for (std::size_t index = 0; index < jobCount_; ++index)
                for (const std::shared_ptr<IGfxScene>& scene : jobs_[index].scenes) {
                    // The screen scene has a job too, but is left to its own list below; collected
                    // here as well, it would be prepared twice and put under the floor key.
                    if (!scene || scene == screenScene_ ||
                        std::find(preparedScenes_.begin(), preparedScenes_.end(), scene.get()) != preparedScenes_.end())
                        continue;
                    preparedScenes_.push_back(scene.get());
                    if (auto* scene2D = dynamic_cast<CGfxScene2D*>(scene.get()))
                        scene2D->CollectObjects(prepareMain_);
                }
            if (defaultScene_)
                defaultScene_->CollectObjects(prepareOverlay_);
            if (screenScene_)
                screenScene_->CollectObjects(prepareScreen_);
            prepareMain_.PrepareAll(renderer_);
            prepareOverlay_.PrepareAll(renderer_);
            prepareScreen_.PrepareAll(renderer_);
            // The lists hold plain pointers to objects they do not own, so they are emptied before
            // anything can outdate them.
            prepareMain_.Clear();
            prepareOverlay_.Clear();
            prepareScreen_.Clear();
            phaseTimes_[1] = TakePhaseTime(mark);

            // A target's render may ask for more; those wait for the next frame.
            const std::size_t extraCount = extraTargets_.size();
            // The entries are weak: a target released since it asked is passed over.
            for (std::size_t index = 0; index < extraCount; ++index)
                if (const std::shared_ptr<CGfxRenderTarget> target = extraTargets_[index].lock())
                    RenderTarget(target);
            phaseTimes_[2] = TakePhaseTime(mark);
            // Comes after the other targets because the window may show textures drawn by them
            // this frame.
            RenderTarget(mainWindow_);
            phaseTimes_[3] = TakePhaseTime(mark);

            const std::shared_ptr<IGfxImage2D> mirror = mirrorImage_.lock();
            // A visible mirrorDrawable_ is the sign that the frame step swapped the two images. A
            // mirror that was already hidden is thus not made visible here.
            if ((fullscreen_ || presentThroughDesignTexture_) && mirror && mirrorDrawable_ &&
                mirrorDrawable_->IsVisible()) {
                mirror->SetVisible(true);
                mirrorDrawable_->SetVisible(false);
            }
        } else {
            result = false;
        }
    }
    // Runs after failed and reset frames too, so their jobs do not pile up into the next one. The
    // draw floor key likewise lasts a single frame.
    extraTargets_.clear();
    ClearJobs();
    drawFloorKey_ = 0;
    RecordFrameTime();
    // Taken last, so that the next Update can measure the time spent outside the renderer from
    // here.
    frameEndTick_ = GetPerformanceCounter();
    return result;
}

// Keeps the last 200 frame times, in microseconds, in a ring: after slot 199 comes slot 0. At
// 10,000,000 ticks a second, 166,667 ticks are stored as 16,666. Multiplying before dividing keeps
// the fraction of a second. Without a usable clock a zero is stored and the ring still moves on.
void CGfxRenderer::RecordFrameTime() {
    const std::int64_t frequency = GetPerformanceFrequency();
    float elapsed = 0.0f;
    if (frequency != 0) {
        const std::int64_t now = GetPerformanceCounter();
        elapsed = static_cast<float>((now - lastTick_) * 1000000 / frequency);
        lastTick_ = now;
    }
    frameTimes_[frameTimeIndex_] = elapsed;
    frameTimeIndex_ = (frameTimeIndex_ + 1) % 200;
}

// Draws and presents one target from the jobs that name it. It works in member lists (targetJobs_,
// listA_, listB_), so it must not be entered again from within an object's draw.
void CGfxRenderer::RenderTarget(const std::shared_ptr<CGfxRenderTarget>& target) {
    if (!target || !renderingEnabled_ || !renderer_)
        return;
    // This target's jobs; jobs sharing a viewport are merged into the first of them.
    std::size_t count = 0;
    for (std::size_t index = 0; index < jobCount_; ++index) {
        const SRenderJob& job = jobs_[index];
        if (job.target != target)
            continue;
        // Each remaining job clears its viewport, so two jobs on the same one would wipe each
        // other's picture. Merged, their scenes are cleared for once and sorted together: jobs on
        // viewports v1, v2, v1 become two, the first with the scenes of both v1 jobs.
        SRenderJob* merged = nullptr;
        for (std::size_t earlier = 0; earlier < count && !merged; ++earlier)
            if (targetJobs_[earlier].viewport == job.viewport)
                merged = &targetJobs_[earlier];
        if (merged) {
            merged->scenes.insert(merged->scenes.end(), job.scenes.begin(), job.scenes.end());
            continue;
        }
        // Entries are reused from call to call and the vector grows only when short, so count, not
        // its size, tells how many are valid.
        if (count == targetJobs_.size())
            targetJobs_.emplace_back();
        SRenderJob& copy = targetJobs_[count++];
        copy.target = job.target;
        copy.viewport = job.viewport;
        copy.scenes.assign(job.scenes.begin(), job.scenes.end());
    }
    // Lets go of the shared targets, viewports and scenes on every way out, including the early
    // returns below. The entries themselves stay, with their storage, for the next call.
    struct SRelease {
        std::vector<SRenderJob>& jobs;
        std::size_t count;
        ~SRelease() {
            for (std::size_t index = 0; index < count; ++index) {
                jobs[index].target.reset();
                jobs[index].viewport.reset();
                jobs[index].scenes.clear();
            }
        }
    } release{targetJobs_, count};
    if (count == 0)
        return;
    const std::shared_ptr<IRenderTarget> lowLevel = target->GetLowLevelTarget();
    // The order matters: the target is bound first and the scene opened last, so a failure here
    // returns with no scene left to end.
    if (!lowLevel || !renderer_->SetRenderTarget(lowLevel) || !renderer_->BeginScene())
        return;
    CGfxDrawList& listA = listA_;
    CGfxDrawList& listB = listB_;
    for (std::size_t jobIndex = 0; jobIndex < count; ++jobIndex) {
        const SRenderJob& job = targetJobs_[jobIndex];
        listA.Init(drawFloorKey_);
        listB.Init(0);
        bool any2D = false;
        for (const std::shared_ptr<IGfxScene>& scene : job.scenes)
            if (auto* scene2D = dynamic_cast<CGfxScene2D*>(scene.get())) {
                any2D = true;
                scene2D->CollectObjects(scene2D->IsMainPass() ? listA : listB);
            }
        // A job without a 2D scene is skipped whole; its viewport is not even cleared.
        if (!any2D)
            continue;
        if (target->GetDrawsDefaultScene() && defaultScene_)
            defaultScene_->CollectObjects(listB);
        listA.Sort();
        listB.Sort();
        // The tint is meant for the first list only: it is switched off again before the second is
        // drawn, which keeps scenes outside the main pass and the default scene in their own
        // colours.
        if (IsFlagSet(GfxFlagGreyScale) && !listA.IsEmpty()) {
            renderer_->EnableConstantTint(true);
            renderer_->SetTintFactor(0.87f);
        }
        const float width = static_cast<float>(target->GetWidth());
        const float height = static_cast<float>(target->GetHeight());
        CGfxViewport& viewport = *job.viewport;
        renderer_->SetClearColor(*viewport.GetClearColor());
        // A viewport is held as fractions of the target: x 0.25 and width 0.5 on a target 1280
        // wide give 320 and 640 pixels.
        renderer_->SetViewport(Nearest(viewport.GetX() * width), Nearest(viewport.GetY() * height),
                               Nearest(viewport.GetWidth() * width), Nearest(viewport.GetHeight() * height));
        renderer_->Clear(viewport.GetClearFlag(), true);
        renderer_->SetProjTransform(BuildTargetProjection(width, height, target->GetRotation()));
        renderer_->SetViewTransform(*target->GetViewMatrix());
        // Both setters hand back the former value, which is restored after the two lists so that
        // the change does not reach the next job.
        const int cullMode = renderer_->SetCullMode(CullNone);
        const bool halfPixel = renderer_->SetHalfPixelOffset(true);
        listA.DrawAll(renderer_);
        listA.Clear();
        renderer_->EnableConstantTint(false);
        listB.DrawAll(renderer_);
        listB.Clear();
        renderer_->SetCullMode(cullMode);
        renderer_->SetHalfPixelOffset(halfPixel);
    }
    auto* texture = dynamic_cast<CGfxRenderTexture*>(target.get());
    // The capture waits for the design texture, recognised by its name; until that is rendered the
    // request stays up. It has to happen before EndScene, while this target is still the one
    // bound.
    if (captureRequested_ && texture && designTexture_ && *texture->GetName() == *designTexture_->GetName()) {
        CaptureFrame();
        renderer_->PaintCapturedFrame();
        captureRequested_ = false;
    }
    // Also before EndScene, since the back buffer's contents need not survive presentation. The
    // request stays up until the main window is drawn.
    if (screenshotRequested_ && target == mainWindow_) {
        OnScreenshot(static_cast<int>(target->GetWidth()), static_cast<int>(target->GetHeight()));
        screenshotRequested_ = false;
    }
    const std::int64_t before = GetPerformanceCounter();
    renderer_->EndScene();
    const std::int64_t after = GetPerformanceCounter();
    const std::int64_t frequency = GetPerformanceFrequency();
    // presentTicks_ keeps the exact count, while presentTime_ adds whole milliseconds: 25,000
    // ticks at 10,000,000 a second add 2.
    presentTicks_ += after - before;
    if (frequency != 0)
        presentTime_ += static_cast<int>((after - before) * 1000 / frequency);
    // Reached only when the window had a job and its scene could be begun, so empty frames are not
    // counted.
    if (target == mainWindow_)
        ++framesPresented_;
}

} // namespace Velto
