/*
 * Works out the screen, window and game sizes at load, carries out full-screen switches and maps
 * window positions to game coordinates. OnLoaded measures the display and fills the sizes from the
 * desktop calculation, a simulated device or the host's client area; ApplyDisplaySettings passes
 * them to the renderer and so needs them set first. A full-screen switch counts only once
 * CommitFullscreenSwitch has recorded it, which also recomputes the input mapping. The static
 * getters read the project stored by PublishAsRunningProject and return fixed defaults when there
 * is none.
 */
#include "game/project/project_display.h"

#include "core/config_interface.h"
#include "core/device_type_info_interface.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/velto_app.h"
#include "game/project/project.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/cursor.h"
#include "input/input.h"
#include "io/load_info.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"

#include <algorithm>
#include <mutex>

namespace Velto {

namespace {

constexpr vec2 kDesignResolutions[] = {{1024.0f, 768.0f}, {1280.0f, 768.0f}, {1366.0f, 768.0f}};
constexpr std::uint32_t kDesignRows = sizeof(kDesignResolutions) / sizeof(kDesignResolutions[0]);
constexpr std::uint32_t kDefaultDesignRow = 1;
constexpr float kFourByThree = 1.3333334f;

// x is never negative here.
std::int32_t Round(float x) { return static_cast<std::int32_t>(x + 0.5f); }
// Rounds to an even number, with odd values going up: 1365 halves to 682.5, rounds to 683 and
// gives 1366.
std::int32_t Even(std::int32_t v) { return 2 * Round(static_cast<float>(v) * 0.5f); }

} // namespace

// An index past the table is logged and answered with row 1, 1280 by 768, so callers always get a
// usable size.
vec2 DesignResolutionOf(std::uint32_t index) {
    if (index < kDesignRows)
        return kDesignResolutions[index];
    VELTO_LOG(LogWarning, "\"Native Resolution\" %u is out of range; using %u", index, kDefaultDesignRow);
    return kDesignResolutions[kDefaultDesignRow];
}

// The comparison is strict, so 1024 by 768 is not wide while 1280 by 768, at about 1.67, is. A
// height of zero or less counts as not wide and is never divided by.
bool IsWideAspect(std::int32_t width, std::int32_t height) {
    if (height <= 0)
        return false;
    return static_cast<float>(width) / static_cast<float>(height) > kFourByThree;
}

// Zero means the name has no high-definition height; ComputeDesktopDisplaySizes then uses the
// design size even if high definition is on.
std::int32_t HighDefinitionHeightOf(const std::string& name) {
    if (name == "windows_1080p" || name == "macosx_1080p")
        return 1080;
    if (name == "windows_900p" || name == "macosx_900p")
        return 900;
    return 0;
}

// Heights are fixed first, and widths follow from the narrower of the display's and the design's
// aspect. For a 1366 by 768 design on a 1920 by 1080 display without high definition, the width
// 1365.33 rounds to 1365 and is made even, giving a screen and window of 1366 by 768. With a
// profile height of 1080 the screen is 1920 by 1080 and the window 1600 by 900.
SDisplaySizes ComputeDesktopDisplaySizes(const SDesktopDisplayInputs& in) {
    SDisplaySizes out;
    // A project or display that is not wide gets 1024 by 768 for all three sizes, whatever the
    // design or profile. The height test also protects the division below.
    if (!in.widescreenProject || !in.wideDevice || in.display.height <= 0) {
        out.screen = out.window = out.game = SIntSize{1024, 768};
        return out;
    }
    const float a = static_cast<float>(in.display.width) / static_cast<float>(in.display.height);
    const float nw = in.design.x;
    const float nh = in.design.y;
    const float n = nw / nh;
    const SIntSize designFit{Round(std::min(a * nh, nw)), Round(nh)};
    if (in.highDefinition && in.profileHeight > 0) {
        const auto h = static_cast<float>(in.profileHeight);
        out.screen = SIntSize{Round(std::min(n * h, a * h)), in.profileHeight};
        // The 900-high window is used only on displays taller than 1024; on lower ones the window
        // falls back to the design size while the screen keeps the profile height.
        if (in.display.height > 1024)
            out.window = SIntSize{Round(std::min(n * 900.0f, a * 900.0f)), 900};
        else
            out.window = designFit;
    } else {
        out.screen = out.window = designFit;
    }
    out.screen = SIntSize{Even(out.screen.width), Even(out.screen.height)};
    out.window = SIntSize{Even(out.window.width), Even(out.window.height)};
    const auto sw = static_cast<float>(out.screen.width);
    const auto sh = static_cast<float>(out.screen.height);
    // Computed from the evened screen size but not evened itself, so it can be narrower than the
    // screen: in the 1366 by 768 example it is 1365 wide.
    out.game = SIntSize{Round(std::min(sw, a * sh)), out.screen.height};
    return out;
}

// Finds the offset and scale that turn a window position into a game position. With equal sizes,
// or a size that cannot be divided by, the default offset and scale stay and the clamp range is
// the screen itself.
SInputMapping ComputeInputMapping(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t screenWidth,
                                  std::int32_t screenHeight, bool aspectCorrection) {
    const auto sw = static_cast<float>(screenWidth);
    const auto sh = static_cast<float>(screenHeight);
    SInputMapping m;
    m.clampMax = m.areaMax = vec2{sw, sh};
    if ((clientWidth == screenWidth && clientHeight == screenHeight) || clientWidth <= 0 || clientHeight <= 0 ||
        screenHeight <= 0)
        return m;
    const auto W = static_cast<float>(clientWidth);
    const auto H = static_cast<float>(clientHeight);
    const float a = sw / sh;
    const float w = W / H;
    // The window height that the picture covers; only the case with bars above and below makes it
    // smaller than the window.
    float d = H;
    if (!aspectCorrection) {
        // The picture is stretched over the full window width, so no horizontal offset is needed.
        // A 1024-wide screen in a 1920-wide window gets a scale of about 0.533.
        if (a <= 1.4f || a <= w) {
            m.scale.x = sw / W;
        } else if (w >= 1.3f) {
            // The picture is wider than the window here, so the offset is negative and both sides
            // are cut off. A 1366 by 768 screen in a 1024 by 768 window gives an offset of -171
            // and a scale of 1.
            m.offset.x = (W - H * a) * 0.5f;
            m.scale.x = sw / (W - 2.0f * m.offset.x);
        } else {
            // Below an aspect of 1.3 the picture width shrinks with the window's aspect, so the
            // visible share of it stays what a 4:3 window would show. For a 1366 by 768 screen in
            // a 1280 by 1024 window the picture is 1707.5 wide, the offset -213.75 and the scale
            // 0.8.
            m.offset.x = (W - H * a * w / kFourByThree) * 0.5f;
            m.scale.x = sw / (W - 2.0f * m.offset.x);
        }
    } else if (w <= a) {
        // The window is narrower than the picture's aspect, so the picture fills the width and the
        // rest is split into equal bars above and below. Reducing d to match keeps the two scales
        // equal.
        m.offset.y = (H - W / a) * 0.5f;
        m.scale.x = sw / W;
        d = H - 2.0f * m.offset.y;
    } else {
        // Equal bars at the left and right. A 1024 by 768 screen in a 1920 by 1080 window is drawn
        // 1440 wide, with an offset of 240 and a scale of about 0.711 on both axes.
        m.offset.x = (W - H * a) * 0.5f;
        m.scale.x = sw / (W - 2.0f * m.offset.x);
    }
    m.scale.y = sh / d;
    // Both corners in game units: the window's near edge maps to -offset * scale.
    m.clampMin = vec2{-m.offset.x * m.scale.x, -m.offset.y * m.scale.y};
    // The far corner stops 6 game units short of the window's edge. In the example with an offset
    // of 240, x ranges from about -170.7 to 1188.7, so positions over the bars lie outside the
    // screen's own 0 to 1024.
    m.clampMax = vec2{m.scale.x * (W - m.offset.x) - 6.0f, m.scale.y * (H - m.offset.y) - 6.0f};
    return m;
}

void ApplyInputMappingTo(IInputPositionsTransformer& transformer, const SInputMapping& m) {
    transformer.SetClampRange(m.clampMin, m.clampMax);
    transformer.SetActiveRect(m.areaMin, m.areaMax);
    transformer.SetOffset(m.offset);
    transformer.SetScale(m.scale);
}

} // namespace Velto

namespace Velto {

// The project's display members.

namespace {

std::mutex g_projectSlotMutex;
// Held weakly, so this slot does not keep a project alive; each access goes through the mutex
// above.
std::weak_ptr<CProject> g_runningProject;

std::shared_ptr<IGfxRenderer> Renderer() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

} // namespace

// Replaces whatever project was published before. The static getters fall back to their defaults
// until this has run.
void CProject::PublishAsRunningProject() {
    auto self = DynamicCast<CProject>(GetSelf());
    const std::lock_guard lock(g_projectSlotMutex);
    g_runningProject = self;
}

// Returns an owning pointer, so the project cannot be destroyed while a caller uses it, or null
// once it is gone.
std::shared_ptr<CProject> CProject::GetProject() {
    const std::lock_guard lock(g_projectSlotMutex);
    return g_runningProject.lock();
}

// Without a running project this gives row 0, 1024 by 768, which differs from the row 1 fallback
// for a bad index.
vec2 CProject::GetNativeResolution() {
    const auto project = GetProject();
    return project ? DesignResolutionOf(project->nativeResolution_) : DesignResolutionOf(0);
}

SIntSize CProject::GetScreenResolution() {
    const auto project = GetProject();
    return project ? project->screenResolution_ : SIntSize{1024, 768};
}

SIntSize CProject::GetGameResolution() {
    const auto project = GetProject();
    return project ? project->gameResolution_ : SIntSize{1024, 768};
}

float CProject::GetScreenScrollSpeed() {
    const auto project = GetProject();
    return project ? project->screenScrollSpeed_ : 300.0f;
}

namespace {

// Prefers the given size and falls back to the window's. On failure outSize is left untouched.
bool SizeOrWindow(const SIntSize& size, const SWindowSize& window, vec2& outSize) {
    if (size.width > 0 && size.height > 0) {
        outSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
        return true;
    }
    if (window.width <= 0 || window.height <= 0)
        return false;
    outSize = {static_cast<float>(window.width), static_cast<float>(window.height)};
    return true;
}

} // namespace

// GetWindowSize itself falls back to the design size, so this yields a size even before the load
// step has set one.
bool CProject::GetSceneScreenResolution(vec2& outSize) {
    return SizeOrWindow(screenResolution_, GetWindowSize(), outSize);
}

bool CProject::GetSceneNativeResolution(vec2& outSize) {
    outSize = DesignResolutionOf(nativeResolution_);
    return true;
}

bool CProject::GetSceneGameResolution(vec2& outSize) {
    return SizeOrWindow(gameResolution_, GetWindowSize(), outSize);
}

bool CProject::GetSceneScrollSpeed(float& outSpeed) {
    outSpeed = screenScrollSpeed_;
    return true;
}

SWindowSize CProject::GetWindowSize() {
    if (windowSize_.width > 0 && windowSize_.height > 0)
        return SWindowSize{windowSize_.width, windowSize_.height};
    // Before the load step sized it: the design size.
    const vec2 design = DesignResolutionOf(nativeResolution_);
    return SWindowSize{static_cast<int>(design.x), static_cast<int>(design.y)};
}

// Stores the measured inputs as well as the three results, so the members describe one and the
// same calculation.
void CProject::ComputeDesktopSizes(const SIntSize& display, const SIntSize& largestClient, bool wideDevice,
                                   const std::string& deviceTypeName, bool highDefinition) {
    displaySize_ = display;
    largestClientSize_ = largestClient;
    SDesktopDisplayInputs in;
    in.display = display;
    in.design = DesignResolutionOf(nativeResolution_);
    in.widescreenProject = widescreen_;
    in.wideDevice = wideDevice;
    in.highDefinition = highDefinition;
    in.profileHeight = HighDefinitionHeightOf(deviceTypeName);
    const SDisplaySizes sizes = ComputeDesktopDisplaySizes(in);
    screenResolution_ = sizes.screen;
    windowSize_ = sizes.window;
    gameResolution_ = sizes.game;
    // Tested against the finished, even window size. RequestFullscreen relies on it: a window that
    // does not fit forces full screen.
    windowFits_ = largestClient.width >= windowSize_.width && largestClient.height >= windowSize_.height;
}

// Measures only the display and the largest client area; the screen, window and game sizes are not
// recalculated. RequestFullscreen calls it again, so the measurements can change after loading.
void CProject::RefreshDisplayMetrics() {
    IKyve* core = GetEngineCore();
    int screenWidth = 0;
    int screenHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    GetScreenMetrics(core != nullptr ? core->GetHost() : nullptr, screenWidth, screenHeight, clientWidth,
                     clientHeight);
    displaySize_ = SIntSize{screenWidth, screenHeight};
    largestClientSize_ = SIntSize{clientWidth, clientHeight};
    int modeWidth = 0;
    int modeHeight = 0;
    // A display mode found by the renderer replaces the measured display size, while the client
    // area keeps its measured value.
    if (const auto renderer = Renderer();
        renderer && renderer->FindDisplayMode(screenWidth, screenHeight, 0, modeWidth, modeHeight))
        displaySize_ = SIntSize{modeWidth, modeHeight};
}

// On platform index 2 the device name decides: only "ipad" is not wide, and a missing name counts
// as wide. Elsewhere the system's screen size is compared with 4:3, strictly as in IsWideAspect.
bool CProject::IsWideScreenDevice() {
    IKyve* core = GetEngineCore();
    if (core != nullptr && core->GetPlatformIndex() == 2) {
        const auto device = core->GetDeviceTypeInfo();
        const char* name = device ? device->GetName() : nullptr;
        return name == nullptr || std::string(name) != "ipad";
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) > kFourByThree;
}

// Chooses one of three sources for the sizes: the desktop calculation, the first resolution of a
// simulated device, or the host's client area. The metrics are refreshed beforehand because the
// desktop calculation and the fit test both read them.
void CProject::OnLoaded() {
    CHierarchyRoot::OnLoaded();
    RefreshDisplayMetrics();
    IKyve* core = GetEngineCore();
    const std::int32_t platform = core != nullptr ? core->GetPlatformIndex() : 0;
    const bool simulation = core != nullptr && core->IsDeviceSimulation();
    if (IsDesktopPlatform(platform)) {
        const auto device = core != nullptr ? core->GetDeviceTypeInfo() : nullptr;
        const char* name = device ? device->GetName() : nullptr;
        const auto loadInfo = core != nullptr ? core->GetLoadInfo() : nullptr;
        const SIntSize largest = largestClientSize_;
        ComputeDesktopSizes(displaySize_, largest, IsWideScreenDevice(), name != nullptr ? name : "",
                            loadInfo && loadInfo->IsHD());
        return;
    }
    const auto device = core != nullptr ? core->GetDeviceTypeInfo() : nullptr;
    if (simulation && device && !device->GetResolutions().empty()) {
        const SDeviceResolution& simulated = device->GetResolutions().front();
        // The screen is the simulated size times its scale, while the window normally keeps the
        // unscaled size. At 1024 by 768 with a scale of 2 the screen is 2048 by 1536 in a window
        // of 1024 by 768.
        screenResolution_ = SIntSize{Round(static_cast<float>(simulated.width) * simulated.scale),
                                     Round(static_cast<float>(simulated.height) * simulated.scale)};
        gameResolution_ = screenResolution_;
        bool dontScale = false;
        const auto config = core->GetConfig();
        // The setting has to be both present and true to give the window the scaled size.
        if (config && config->GetBool("SIMULATOR_DONT_SCALE", dontScale) && dontScale)
            windowSize_ = screenResolution_;
        else
            windowSize_ = SIntSize{simulated.width, simulated.height};
    } else {
        IHost* host = core != nullptr ? core->GetHost() : nullptr;
        const SIntSize client = host != nullptr ? SIntSize{host->GetClientWidth(), host->GetClientHeight()}
                                                : SIntSize{1024, 768};
        screenResolution_ = windowSize_ = gameResolution_ = client;
    }
    // The desktop branch has already returned with its own fit test done in ComputeDesktopSizes.
    windowFits_ = largestClientSize_.width >= windowSize_.width && largestClientSize_.height >= windowSize_.height;
    if (simulation) {
        // A simulated mobile device always fits, and never switches to full screen.
        windowFits_ = true;
        fullscreenSwitchDisabled_ = true;
    }
}

void CProject::ApplyDisplaySettings() {
    if (IKyve* core = GetEngineCore()) {
        bool disabled = false;
        // A configured value replaces the flag in either direction; without one, the value set
        // earlier stays.
        if (const auto config = core->GetConfig(); config && config->GetBool("DISABLE_FULLSCREEN", disabled))
            fullscreenSwitchDisabled_ = disabled;
    }
    if (const auto renderer = Renderer())
        renderer->SetSizes(displaySize_.width, displaySize_.height, screenResolution_.width,
                           screenResolution_.height, windowSize_.width, windowSize_.height);
}

// Offered only for the first design resolution in full screen, when the client area's shape
// differs from the screen's. With a 1024 by 768 screen, a 1920 by 1080 client qualifies and a 1600
// by 1200 client does not: equal ratios divide to the same float, so the exact comparison works.
bool CProject::IsAspectCorrectionOptionAvailable() const {
    if (nativeResolution_ != 0 || !fullscreen_ || screenResolution_.height <= 0)
        return false;
    IKyve* core = GetEngineCore();
    IHost* host = core != nullptr ? core->GetHost() : nullptr;
    if (host == nullptr || host->GetClientHeight() <= 0)
        return false;
    const float client = static_cast<float>(host->GetClientWidth()) / static_cast<float>(host->GetClientHeight());
    const float screen =
        static_cast<float>(screenResolution_.width) / static_cast<float>(screenResolution_.height);
    return client != screen;
}

// The wish is recorded even when no switch follows. The actual target can differ from it, because
// a window that does not fit is forced to full screen.
void CProject::RequestFullscreen(bool wanted) {
    if (fullscreenSwitchDisabled_)
        return;
    fullscreenChoice_ = wanted;
    const bool target = !windowFits_ || wanted;
    RefreshDisplayMetrics();
    if (fullscreen_ == target)
        return;
    // True only when a window was wanted but full screen is forced. It is set before the switch
    // starts because CommitFullscreenSwitch uses it up.
    forcedSwitchPending_ = target != wanted;
    // If the application accepts the toggle, nothing is committed here and fullscreen_ keeps its
    // old value; otherwise the renderer is switched and the outcome committed at once.
    if (application_ != nullptr && application_->RequestFullscreenToggle())
        return;
    CommitFullscreenSwitch(SwitchRendererFullscreen());
}

// Asks for the opposite of fullscreen_, which changes only on commit. Without a renderer it
// reports failure, and the commit then leaves the mode as it was.
bool CProject::SwitchRendererFullscreen() {
    const auto renderer = Renderer();
    return renderer ? renderer->SetFullscreen(!fullscreen_) : false;
}

void CProject::CommitFullscreenToggle(bool switched) { CommitFullscreenSwitch(switched); }

// Full screen without the player's choice, such as a forced switch, counts too, except when video
// is headless.
bool CProject::GetRecordedFullscreen() const { return fullscreenChoice_ || (fullscreen_ && !IsHeadlessVideo()); }

void CProject::CommitFullscreenSwitch(bool switched) {
    const bool forced = forcedSwitchPending_;
    // Cleared before the failure return, so a failed forced switch does not mark the next one as
    // forced.
    forcedSwitchPending_ = false;
    if (!switched)
        return;
    fullscreen_ = !fullscreen_;
    // After a forced switch the player's wish for a window is kept and not overwritten by the mode
    // that was actually set.
    if (!forced)
        fullscreenChoice_ = fullscreen_;
    // The new window mode may have dropped the window's cursor.
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<ICursor> cursor = core->GetCursor())
            cursor->RefreshSystemCursor();
    // The mapping depends on the client area's size, which can differ in the new mode.
    ApplyInputMapping();
}

// The renderer has to accept the change first; if it refuses, the flag and the input mapping stay
// as they were, so picture and pointer keep agreeing.
bool CProject::SetAspectCorrection(bool on) {
    const auto renderer = Renderer();
    if (!renderer || !renderer->SetKeepAspect(on))
        return false;
    aspectCorrection_ = on;
    ApplyInputMapping();
    return true;
}

// Rebuilds the mapping from the host's current client size, the screen size and the aspect flag,
// so it has to run after any of these changes. With the core, host or transformer absent, the
// earlier mapping stays in force.
void CProject::ApplyInputMapping() {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return;
    IHost* host = core->GetHost();
    const auto input = core->GetInput();
    IInputPositionsTransformer* transformer = input ? input->GetPositionsTransformer() : nullptr;
    if (host == nullptr || transformer == nullptr)
        return;
    ApplyInputMappingTo(*transformer,
                        ComputeInputMapping(host->GetClientWidth(), host->GetClientHeight(),
                                            screenResolution_.width, screenResolution_.height, aspectCorrection_));
}

// Returns true even when there is no renderer to take the request.
bool CProject::RequestScreenshot() {
    if (const auto renderer = Renderer())
        renderer->RequestScreenshot();
    return true;
}

void CProject::RepaintWindow() {
    if (!fullscreen_)
        return;
    if (const auto renderer = Renderer())
        renderer->PaintCapturedFrame();
}

} // namespace Velto
