/*
 * Keeps one low-level renderer running, together with the managers, windows, scenes and render
 * jobs that depend on it. CreateGfxRenderer runs Init, which publishes the instance, builds the
 * managers and then sets up the low-level renderer, falling back to the null one. A later change
 * of type goes through ChangeLowLevel: device data is released, the low-level renderer is
 * replaced, and the data is restored in roughly the reverse order. Scenes to draw are queued as
 * jobs in reusable slots. Most entry points check for a missing renderer or manager, since both
 * are absent after Shutdown and the renderer also after a failed change.
 */
#include "gfx/gfx_renderer.h"

#include <algorithm>
#include <cctype>

#include "Source/LowLevel/Null/renderer_factory.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/texture_container.h"
#include "core/clock.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "gfx/animated_custom_2d.h"
#include "gfx/buffer_managers.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_font.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/marker_image.h"
#include "gfx/particle_emitter_2d.h"
#include "gfx/render_targets.h"
#include "gfx/text_2d.h"
#include "gfx/wide_image_2d.h"

namespace Velto {

namespace {

// Weak, so global access does not keep the renderer alive; the static getters return null once its
// last owner lets go or Shutdown has run.
std::weak_ptr<CGfxRenderer>& Instance() {
    static std::weak_ptr<CGfxRenderer> instance;
    return instance;
}
// The instance's object while it is the instance, for what must not count it.
CGfxRenderer* instanceObject = nullptr;

// Shared by the whole process rather than kept per renderer, so the flags survive Shutdown and a
// new Init.
std::uint32_t debugFlags = 0;

std::shared_ptr<IRenderer> DefaultFactory(int type) { return CreateRenderer(type); }

CGfxRenderer::LowLevelFactory& Factory() {
    static CGfxRenderer::LowLevelFactory factory = DefaultFactory;
    return factory;
}

// The renderer's own budget for released textures: 63 MiB.
constexpr std::uint32_t kTextureBudget = 66060288;

template <class Function>
void ForEachActiveObject(Function function) {
    // A copy: an object's hooks may make or destroy others.
    const std::vector<CGfxObject*> objects = CGfxObject::RegisteredObjects();
    // The registration test must come first: a hook run earlier in this loop may have destroyed
    // the object, and IsActive would then read freed memory. Inactive objects get no device hooks
    // from here.
    for (CGfxObject* object : objects)
        if (CGfxObject::IsRegistered(object) && object->IsActive())
            function(*object);
}

template <class Function>
void ForEachRenderTarget(Function function) {
    const std::vector<CGfxRenderTarget*> targets(CGfxRenderTarget::GetRegistry().begin(),
                                                 CGfxRenderTarget::GetRegistry().end());
    for (CGfxRenderTarget* target : targets)
        function(*target);
}

} // namespace

// Turns the public type into the number the factory takes. Types 1, 5, 6 and 7 pass unchanged, -1
// becomes 255 for the null renderer, and anything else, such as 0 or 3, becomes 0.
int MapRendererTypeToFactory(int type) {
    switch (type) {
    case 1:
    case 5:
    case 6:
    case 7:
        return type;
    case -1:
        return 255;
    default:
        return 0;
    }
}

CGfxRenderer::CGfxRenderer() = default;

CGfxRenderer::~CGfxRenderer() {
    // When the last shared_ptr destroys the object, lock() already gives null, so it is the
    // expired test that clears the link. A newer live instance is left in place.
    if (Instance().lock().get() == this || Instance().expired())
        Instance().reset();
    if (instanceObject == this)
        instanceObject = nullptr;
}

// A null factory restores the default. The choice takes effect at the next Init or ChangeLowLevel;
// a running low-level renderer is not replaced.
void CGfxRenderer::SetLowLevelFactory(LowLevelFactory factory) { Factory() = factory ? factory : DefaultFactory; }

std::shared_ptr<CGfxRenderer> CGfxRenderer::GetInstance() { return Instance().lock(); }

// Returns a reference, to the member or to a static null pointer when there is no instance, so no
// reference count changes. A caller that needs the texture for longer must copy the pointer.
const std::shared_ptr<ITexture>& CGfxRenderer::GetInstanceDefaultTexture() {
    static const std::shared_ptr<ITexture> none;
    if (instanceObject == nullptr)
        return none;
    instanceObject->GetDefaultTexture();
    return instanceObject->defaultTexture_;
}

std::shared_ptr<IRenderer> CGfxRenderer::GetLowLevelRenderer() {
    const std::shared_ptr<CGfxRenderer> renderer = Instance().lock();
    return renderer ? renderer->renderer_ : nullptr;
}

std::shared_ptr<IKyveAtlasManager> CGfxRenderer::GetAtlasManagerOfCore() {
    const std::shared_ptr<CGfxRenderer> renderer = Instance().lock();
    return renderer ? renderer->GetAtlasManager() : nullptr;
}

std::shared_ptr<IKyveAtlasManager> CGfxRenderer::GetAtlasManager() {
    return core_ ? core_->GetAtlasManager() : nullptr;
}

std::shared_ptr<CGfxRenderer> CreateGfxRenderer(IHost* host, IKyve* core, int type, bool presentThroughDesignTexture) {
    // Init needs the shared_ptr itself, not just the object, because it stores it in the weak
    // instance link.
    auto renderer = std::make_shared<CGfxRenderer>();
    if (!renderer->Init(renderer, host, core, type, presentThroughDesignTexture))
        return nullptr;
    return renderer;
}

bool CGfxRenderer::Init(const std::shared_ptr<CGfxRenderer>& self, IHost* host, IKyve* core, int type,
                        bool presentThroughDesignTexture) {
    presentThroughDesignTexture_ = presentThroughDesignTexture;
    // A renderer made after an earlier one shut down gives its handles their effect again.
    SetResourcesShuttingDown(false);
    // Must precede SetUpLowLevel, which locks this link to build the callback pointer. The
    // managers below must exist by then too, because setup registers the default texture with
    // images_.
    Instance() = self;
    instanceObject = self.get();
    host_ = host;
    core_ = core;
    currentType_ = lastRealType_ = type;

    fileSystem_ = std::make_shared<CGfxFileSystem>();
    CGfxFileSystem::SetInstance(fileSystem_);
    images_ = std::make_shared<CGfxImageManager>();
    fonts_ = std::make_shared<CGfxFontManager>();
    vertexBuffers_ = std::make_shared<CGfxVertexBufferManager>();
    CGfxVertexBufferManager::SetInstance(vertexBuffers_);
    indexBuffers_ = std::make_shared<CGfxIndexBufferManager>();
    CGfxIndexBufferManager::SetInstance(indexBuffers_);

    renderer_ = Factory()(MapRendererTypeToFactory(type));
    // A factory without the device's module gives none; the null renderer still runs the game.
    if (!renderer_ || !SetUpLowLevel()) {
        renderer_ = Factory()(MapRendererTypeToFactory(-1));
        if (!renderer_ || !SetUpLowLevel()) {
            // Undoes the partial setup, including the instance link, so a failed Init leaves no
            // instance behind.
            Shutdown();
            return false;
        }
    }

    mainWindow_ = std::dynamic_pointer_cast<CGfxRenderWindow>(CreateRenderWindow());
    mainWindow_->SetDrawsDefaultScene(true);
    defaultViewport_ = std::dynamic_pointer_cast<CGfxViewport>(CreateViewport());
    defaultScene_ = std::dynamic_pointer_cast<CGfxScene2D>(CreateScene2D());
    defaultScene_->SetMainPass(false);
    lastTick_ = GetPerformanceCounter();
    SetUpMarkerImage(*this);
    MakeFpsChart();
    return true;
}

// Shared by Init and ChangeLowLevel, so a replacement renderer gets the same callback, budget,
// vsync choice and default image as the first. On failure it drops renderer_ and leaves the next
// step to the caller.
bool CGfxRenderer::SetUpLowLevel() {
    // The callback is held weakly by the low-level renderer.
    renderer_->SetCallback(std::shared_ptr<IRendererCallback>(Instance().lock(), this));
    OsWinData window(host_ ? host_->GetWindowHandle() : nullptr);
    if (!renderer_->Init(&window, designWidth_, designHeight_)) {
        renderer_.reset();
        return false;
    }
    renderer_->SetTextureBudget(kTextureBudget);
    renderer_->SetVSync(vsync_);
    if (const std::shared_ptr<ITexture> texture = GetDefaultTexture())
        images_->AddImage("__NO_TEX__", CGfxImage::CreateFromTexture(texture, 32, 32));
    if (presentThroughDesignTexture_)
        BuildScaledPresentation(true);
    // Set last, so that OnRendererEvent ignores events raised while setup is still under way.
    lowLevelReady_ = true;
    return true;
}

bool CGfxRenderer::SetRendererType(int type) {
    // The renderer_ test lets the same type be tried again after a failed change has left no
    // low-level renderer.
    if (type == currentType_ && renderer_)
        return true;
    if (!ChangeLowLevel(MapRendererTypeToFactory(type)))
        return false;
    currentType_ = type;
    // The null type is not recorded, so the last real type stays known while the null renderer is
    // in use.
    if (type != -1)
        lastRealType_ = type;
    return true;
}

// Users go before what they use: objects first, then render targets, then the buffer, font and
// image managers. The old low-level renderer must still be running, so ChangeLowLevel calls this
// before shutting it down.
void CGfxRenderer::ReleaseDeviceObjects() {
    ForEachActiveObject([](CGfxObject& object) { object.ReleaseDeviceData(); });
    DropDebugOverlay();
    ReleaseMarkerImage();
    defaultTexture_.reset();
    ForEachRenderTarget([](CGfxRenderTarget& target) { target.ReleaseDeviceData(); });
    indexBuffers_->ReleaseAll();
    vertexBuffers_->ReleaseAll();
    fonts_->UnloadAll();
    images_->UnloadAll();
}

// Brings resources back before their users, with images first and objects after the render
// targets.
void CGfxRenderer::RestoreDeviceObjects() {
    images_->ReloadAll();
    fonts_->ReloadAll();
    vertexBuffers_->RestoreAll();
    indexBuffers_->RestoreAll();
    ForEachRenderTarget([](CGfxRenderTarget& target) { target.RestoreDeviceData(); });
    ForEachActiveObject([](CGfxObject& object) { object.RestoreDeviceData(); });
    MakeFpsChart();
    // A separate pass after the restore pass, so an object's refresh can draw on data that other
    // objects have just restored.
    ForEachActiveObject([](CGfxObject& object) { object.RefreshDeviceData(); });
}

// Takes a factory type, already mapped, unlike SetRendererType. Fullscreen is left while the old
// renderer still exists and entered again on the new one. On failure renderer_ is null and the
// released device data is not restored.
bool CGfxRenderer::ChangeLowLevel(int factoryType) {
    const bool wasFullscreen = fullscreen_;
    if (wasFullscreen)
        SetFullscreen(false);
    if (images_)
        ReleaseDeviceObjects();
    if (renderer_) {
        renderer_->Shutdown();
        renderer_.reset();
    }
    // Cleared here as well, because SetFullscreen(false) can fail and leave the flag set, and the
    // new renderer starts out windowed.
    fullscreen_ = false;
    lowLevelReady_ = false;
    renderer_ = Factory()(factoryType);
    if (!renderer_ || !SetUpLowLevel()) {
        renderer_.reset();
        return false;
    }
    RestoreDeviceObjects();
    if (wasFullscreen)
        SetFullscreen(true);
    return true;
}

// Only code 1 has an effect. Live fonts and images are refreshed first, so the objects, which then
// release and restore their data one at a time, pick up the refreshed resources.
void CGfxRenderer::OnRendererEvent(int code) {
    if (!lowLevelReady_ || code != 1)
        return;
    fonts_->RefreshLive();
    images_->RefreshLive();
    ForEachActiveObject([](CGfxObject& object) {
        object.ReleaseDeviceData();
        object.RestoreDeviceData();
    });
}

// Also runs on a half-built renderer when Init fails, hence the null tests. Drawables, jobs and
// textures go before the managers, and the managers before the low-level renderer, so that things
// are let go while what they rest on still exists.
bool CGfxRenderer::Shutdown() {
    SetResourcesShuttingDown(true);
    if (screenImage_)
        screenImage_->Deactivate();
    if (designTexture_)
        designTexture_->Release();
    if (mirrorDrawable_)
        mirrorDrawable_->Deactivate();
    extraTargets_.clear();
    // Brings jobCount_ back to 0 before the slots go. Clearing jobs_ alone would leave a count
    // that AppendJob would use to index an empty list.
    ClearJobs();
    jobs_.clear();
    targetJobs_.clear();
    activeWindow_.reset();
    mirrorImage_.reset();
    designTexture_.reset();
    screenImage_.reset();
    mirrorDrawable_.reset();
    imageSizeProbe_.reset();
    DropDebugOverlay();
    ReleaseMarkerImage();
    defaultTexture_.reset();
    fonts_.reset();
    images_.reset();
    CGfxFileSystem::SetInstance(nullptr);
    fileSystem_.reset();
    indexBuffers_.reset();
    vertexBuffers_.reset();
    mainWindow_.reset();
    if (renderer_) {
        renderer_->Shutdown();
        renderer_.reset();
    }
    defaultScene_.reset();
    screenScene_.reset();
    lowLevelReady_ = false;
    Instance().reset();
    instanceObject = nullptr;
    return true;
}

std::shared_ptr<IGfxViewport> CGfxRenderer::CreateViewport() { return std::make_shared<CGfxViewport>(); }

std::shared_ptr<IGfxScene2D> CGfxRenderer::CreateScene2D() { return std::make_shared<CGfxScene2D>(); }

// The window cannot get its own shared_ptr while it is being constructed, so SetSelf hands it over
// afterwards. CreateRenderTexture does the same.
std::shared_ptr<IGfxRenderWindow> CGfxRenderer::CreateRenderWindow() {
    auto window = std::make_shared<CGfxRenderWindow>();
    window->SetSelf(window);
    return window;
}

std::shared_ptr<IGfxRenderTexture> CGfxRenderer::CreateRenderTexture(const std::string& name, int width, int height,
                                                                     std::uint8_t keepBackup) {
    auto texture = std::make_shared<CGfxRenderTexture>(name, width, height, keepBackup != 0);
    texture->SetSelf(texture);
    return texture;
}

std::shared_ptr<IGfxImage2D> CGfxRenderer::CreateImage2D() { return std::make_shared<CGfxImage2D>(); }

std::shared_ptr<IGfxText2D> CGfxRenderer::CreateText2D() { return std::make_shared<CGfxText2D>(); }
std::shared_ptr<IGfxWideImage2D> CGfxRenderer::CreateWideImage2D() { return std::make_shared<CGfxWideImage2D>(); }

std::shared_ptr<IGfxCustom2D> CGfxRenderer::CreateCustom2D() { return std::make_shared<CGfxCustom2D>(); }

std::shared_ptr<IGfxAnimatedCustom2D> CGfxRenderer::CreateAnimatedCustom2D() {
    return std::make_shared<CGfxAnimatedCustom2D>();
}

std::shared_ptr<IGfxParticleEmitter2D> CGfxRenderer::CreateParticleEmitter2D() {
    return std::make_shared<CGfxParticleEmitter2D>();
}

int CGfxRenderer::GetTextureMemoryUsage() {
    return renderer_ ? static_cast<int>(renderer_->GetStatistics().textureBytesUsed) : 0;
}

bool CGfxRenderer::ReleaseIdleResources(bool evict) {
    if (vertexBuffers_)
        vertexBuffers_->FreeIdleBuffers();
    if (indexBuffers_)
        indexBuffers_->FreeIdleBuffers();
    if (evict && renderer_) {
        // Dropping the budget to zero for a moment pushes out the released textures held under it;
        // the old value then goes back, so later releases have their usual room.
        const std::uint32_t budget = renderer_->GetTextureBudget();
        renderer_->SetTextureBudget(0);
        renderer_->SetTextureBudget(budget);
    }
    return true;
}

void CGfxRenderer::PaintCapturedFrame() {
    if (renderer_)
        renderer_->PaintCapturedFrame();
}

// False means that nothing changed, either because the setting was already in force or because
// there is no low-level renderer.
bool CGfxRenderer::SetVSync(bool on) {
    if (on == vsync_ || !renderer_)
        return false;
    vsync_ = on;
    renderer_->SetVSync(on);
    return true;
}

std::shared_ptr<CGfxImage> CGfxRenderer::GetImageHandle(const std::string& name) {
    return images_ ? images_->GetHandle(name) : nullptr;
}

std::shared_ptr<IGfxImage> CGfxRenderer::GetImage(const std::string& name) {
    return images_ ? images_->GetResource(name) : nullptr;
}

std::shared_ptr<CGfxFont> CGfxRenderer::GetFontHandle(const std::string& name) {
    return fonts_ ? fonts_->GetHandle(name) : nullptr;
}

std::shared_ptr<IGfxFont> CGfxRenderer::GetFont(const std::string& name) {
    return fonts_ ? fonts_->GetResource(name) : nullptr;
}

bool CGfxRenderer::RefreshFonts() { return !fonts_ || fonts_->RefreshLive(); }

void CGfxRenderer::PrepareFonts() {
    if (fonts_)
        fonts_->PrepareFonts();
}

bool CGfxRenderer::GetFontDefinition(const std::string& name, SFontDefinition& outDefinition) {
    return core_ != nullptr && core_->GetFontDefinition(name, outDefinition);
}

// Success is judged by what the low-level renderer reports after SetDisplayMode, not by the call
// itself. Rendering stays disabled during the switch and must be enabled again on each path out
// from there. With a 1920x1080 fullscreen size and a 1024x768 design size, entering asks for
// 1920x1080 and leaving asks for 1024x768.
bool CGfxRenderer::SetFullscreen(bool on) {
    if (on == fullscreen_)
        return true;
    fullscreen_ = on;
    if (!renderer_)
        return false;
    renderingEnabled_ = false;
    renderer_->SetDisplayMode(on, on ? fullscreenWidth_ : designWidth_, on ? fullscreenHeight_ : designHeight_);
    if (renderer_->IsFullscreen() != on) {
        bool recreated = false;
        if (renderer_->NeedsRecreation()) {
            // With the flag still set, ChangeLowLevel would call back into SetFullscreen. It is
            // set again once the new renderer exists, and the display mode is requested a second
            // time.
            fullscreen_ = false;
            if (ChangeLowLevel(0)) {
                fullscreen_ = on;
                renderer_->SetDisplayMode(on, on ? fullscreenWidth_ : designWidth_,
                                          on ? fullscreenHeight_ : designHeight_);
                recreated = renderer_->IsFullscreen() == on;
            }
        }
        if (!recreated) {
            // Falls back to the mode actually in force, so the flag and the screen agree after a
            // failed switch.
            fullscreen_ = renderer_ && renderer_->IsFullscreen();
            renderingEnabled_ = true;
            return false;
        }
    }
    if (on) {
        if (mainWindow_)
            mainWindow_->Resize(fullscreenWidth_, fullscreenHeight_);
        BuildScaledPresentation(false);
    } else {
        // The fullscreen presentation is dropped before the window returns to its own size; a
        // windowed one is then built only if presenting through the design texture was requested
        // at Init.
        DropScaledPresentation();
        if (mainWindow_)
            mainWindow_->Resize(windowWidth_, windowHeight_);
        if (presentThroughDesignTexture_)
            BuildScaledPresentation(true);
    }
    if (screenScene_)
        screenScene_->SetMainPass(false);
    renderingEnabled_ = true;
    return true;
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::GetActiveRenderWindow() { return activeWindow_.lock(); }

// Held weakly, so GetActiveRenderWindow gives null once the window is gone.
bool CGfxRenderer::SetActiveRenderWindow(const std::shared_ptr<IGfxRenderWindow>& window) {
    activeWindow_ = window;
    return true;
}

bool CGfxRenderer::SetSizes(int fullscreenWidth, int fullscreenHeight, int designWidth, int designHeight,
                            int windowWidth, int windowHeight) {
    // Compared before the fields below are overwritten. The design texture is rebuilt only when
    // its own size changes, and a new fullscreen or window size leaves it alone.
    const bool designChanged = designWidth != designWidth_ || designHeight != designHeight_;
    fullscreenWidth_ = fullscreenWidth;
    fullscreenHeight_ = fullscreenHeight;
    designWidth_ = designWidth;
    designHeight_ = designHeight;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    if (mainWindow_)
        mainWindow_->Resize(windowWidth, windowHeight);
    if (designTexture_ && designChanged) {
        designTexture_->Release();
        designTexture_ = std::dynamic_pointer_cast<CGfxRenderTexture>(
            CreateRenderTexture("__FS_TEX__", designWidth, designHeight, 0));
        designTexture_->Create();
    }
    return true;
}

// Answers only in fullscreen. On false the outputs are left untouched.
bool CGfxRenderer::GetClientSize(int& outWidth, int& outHeight) {
    if (!fullscreen_ || !renderer_)
        return false;
    const std::shared_ptr<IRenderTarget> target = renderer_->GetDefaultRenderTarget();
    if (!target)
        return false;
    outWidth = target->GetWidth();
    outHeight = target->GetHeight();
    return true;
}

bool CGfxRenderer::ExecuteCommand(const std::string& text) {
    std::string copy = text;
    // With nothing but spaces, find_first_not_of gives npos and the whole text is erased, so no
    // word is found and the command is refused.
    copy.erase(0, copy.find_first_not_of(' '));
    std::vector<std::string> words;
    std::string word;
    bool any = false;
    for (char c : copy) {
        // Each space ends a word, even an empty one. "switch  gl" with two spaces becomes
        // "switch", "" and "gl", so words[1] is empty and matches no renderer name.
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            // The cast matters because tolower is undefined for negative values, which a plain
            // char can hold for non-ASCII bytes.
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        any = true;
    }
    if (any)
        words.push_back(word);
    if (words.empty() || (words.size() == 1 && words[0].empty()))
        return false;
    // "Switch DX11" arrives here as "switch" and "dx11" and so calls SetRendererType(7). An
    // unknown name falls through to the final return.
    if (words[0] == "switch" && words.size() > 1) {
        const std::pair<const char*, int> names[] = {{"gl", 1},   {"dx9", 0},   {"dx10", 6},
                                                     {"dx11", 7}, {"null", -1}, {"glsl", 5}};
        for (const auto& [name, type] : names)
            if (words[1] == name)
                return SetRendererType(type);
    }
    if (words[0] == "fpschart") {
        ToggleFlags(GfxFlagFpsChart);
    } else if (words[0] == "vsync") {
        if (renderer_)
            renderer_->SetVSync(!renderer_->IsVSyncEnabled());
    } else if (words[0] == "disable") {
        SwitchToNullRenderer();
    } else if (words[0] == "enable") {
        RestoreRendererType();
    }
    // Only a switch reports its outcome; the other commands return false even after acting.
    return false;
}

CGfxRenderer::SRenderJob& CGfxRenderer::AppendJob(const std::shared_ptr<IGfxRenderTarget>& target,
                                                  const std::shared_ptr<IGfxViewport>& viewport) {
    // jobs_ grows only when every slot is in use. After three jobs and a ClearJobs, the next two
    // reuse slots 0 and 1 of the three. A null target or viewport, or one of another class, is
    // replaced by the main window or default viewport.
    if (jobCount_ == jobs_.size())
        jobs_.emplace_back();
    SRenderJob& job = jobs_[jobCount_++];
    job.target = std::dynamic_pointer_cast<CGfxRenderTarget>(target);
    if (!job.target)
        job.target = mainWindow_;
    job.viewport = std::dynamic_pointer_cast<CGfxViewport>(viewport);
    if (!job.viewport)
        job.viewport = defaultViewport_;
    job.scenes.clear();
    return job;
}

// Drops the pointers so that finished jobs do not keep targets, viewports or scenes alive, but
// leaves the slots in place for reuse.
void CGfxRenderer::ClearJobs() {
    for (std::size_t index = 0; index < jobCount_; ++index) {
        jobs_[index].target.reset();
        jobs_[index].viewport.reset();
        jobs_[index].scenes.clear();
    }
    jobCount_ = 0;
}

bool CGfxRenderer::AddScene(const std::shared_ptr<IGfxRenderTarget>& target,
                            const std::shared_ptr<IGfxViewport>& viewport, const std::shared_ptr<IGfxScene>& scene) {
    // Each call makes a job of its own, even for the same target and viewport; AddScenes puts its
    // whole list into one job.
    AppendJob(target, viewport).scenes.push_back(scene);
    return true;
}

bool CGfxRenderer::AddScenes(const std::shared_ptr<IGfxRenderTarget>& target,
                             const std::shared_ptr<IGfxViewport>& viewport,
                             const std::vector<std::shared_ptr<IGfxScene>>& scenes) {
    if (scenes.empty())
        return false;
    AppendJob(target, viewport).scenes.assign(scenes.begin(), scenes.end());
    return true;
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::GetDefaultScene() { return defaultScene_; }
std::shared_ptr<IGfxRenderWindow> CGfxRenderer::GetMainRenderWindow() { return mainWindow_; }

bool CGfxRenderer::GetDisplayModes(std::vector<SDisplayMode>& outModes) {
    return renderer_ && renderer_->GetDisplayModes(outModes);
}

bool CGfxRenderer::FindDisplayMode(int maxWidth, int maxHeight, int format, int& outWidth, int& outHeight) {
    std::vector<SDisplayMode> modes;
    if (!GetDisplayModes(modes) || modes.empty())
        return false;
    // Widest first, then tallest, so the first mode that fits is the answer. Within 1920x1080, a
    // list of 1280x1024, 2560x1440 and 1920x1080 skips 2560x1440 and yields 1920x1080, provided
    // the formats match. Width outranks area: 1280x720 comes before 1152x864.
    std::stable_sort(modes.begin(), modes.end(), [](const SDisplayMode& a, const SDisplayMode& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    // The record's first 16-bit field is its format.
    for (const SDisplayMode& mode : modes)
        if (mode.width <= maxWidth && mode.height <= maxHeight && mode.adapter == format) {
            outWidth = mode.width;
            outHeight = mode.height;
            return true;
        }
    return false;
}

std::shared_ptr<IGfxImage> CGfxRenderer::CreateImageFromPixels(const std::string& name, const std::uint32_t* pixels,
                                                               int width, int height) {
    if (!images_ || !renderer_)
        return nullptr;
    const std::shared_ptr<ITexture> texture = renderer_->CreateTextureFromPixels(width, height, pixels);
    if (!texture)
        return nullptr;
    return images_->AddImage(name, CGfxImage::CreateFromTexture(texture, width, height));
}

void CGfxRenderer::ClearImageContent(const std::string& name) {
    if (images_)
        images_->ClearImageContent(name);
}

bool CGfxRenderer::EnableFlags(std::uint32_t bits) {
    debugFlags |= bits;
    return true;
}

bool CGfxRenderer::DisableFlags(std::uint32_t bits) {
    debugFlags &= ~bits;
    return true;
}

// True if at least one of the given bits is set, not only when all are: with 0x4 set, asking for
// 0x6 gives true.
bool CGfxRenderer::IsFlagSet(std::uint32_t bits) { return (debugFlags & bits) != 0; }

// Measures through a hidden image object that is made once and reused until Shutdown. Sizes are
// rounded to the nearest pixel, so 63.6 becomes 64. The outputs are written even when a zero size
// makes the result false.
bool CGfxRenderer::GetImageSize(const std::string& name, int& outWidth, int& outHeight) {
    if (!imageSizeProbe_)
        imageSizeProbe_ = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
    if (!imageSizeProbe_)
        return false;
    imageSizeProbe_->SetImage(name);
    outWidth = static_cast<int>(imageSizeProbe_->GetImageWidth() + 0.5f);
    outHeight = static_cast<int>(imageSizeProbe_->GetImageHeight() + 0.5f);
    return outWidth != 0 && outHeight != 0;
}

bool CGfxRenderer::RemoveIdleImages() { return !images_ || images_->RemoveIdle(); }

void CGfxRenderer::ClearScreen(bool clearColor, bool clearDepth) {
    if (!renderer_)
        return;
    renderer_->BeginScene();
    renderer_->Clear(clearColor, clearDepth);
    renderer_->EndScene();
}

// Reading resets the value, so each call gets what has built up since the previous one.
// TakeFrameCount works the same way.
int CGfxRenderer::TakePresentTime() { return std::exchange(presentTime_, 0); }

std::int32_t CGfxRenderer::TakeFrameCount() { return std::exchange(framesPresented_, 0); }

// Uses the layout of the objects' sort keys, so the floor can be compared with them directly. It
// only rises: after group 1, order 5 (0x10000005), a request for group 0, order 900 (0x384)
// returns false, as does a repeat of the same key.
bool CGfxRenderer::RaiseDrawFloor(std::uint32_t group, std::uint32_t order) {
    const std::uint32_t key = (group << 28) | (order & 0x0FFFFFFFu);
    if (drawFloorKey_ >= key)
        return false;
    drawFloorKey_ = key;
    return true;
}

bool CGfxRenderer::ForwardToLowLevel(int a, int b) { return renderer_ && renderer_->ReservedQuery(a, b); }

bool CGfxRenderer::ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& input, bool compress,
                                             std::vector<std::uint8_t>& outBytes) {
    // The qualifier selects the free function; the bare name would find this member and recurse.
    return Velto::ConvertToTextureContainer(input, compress, outBytes);
}

bool CGfxRenderer::CaptureFrame() { return renderer_ && renderer_->CaptureFrame(designWidth_, designHeight_); }

} // namespace Velto
