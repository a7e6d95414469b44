/*
 * Supplies the built-in way to make each engine service wherever the caller has not set its own.
 * InstallDefaultServiceCreators only stores functions; the services are built later, when a
 * creator is run with a context. The Make functions for the renderer, audio device and file system
 * also start what they create and answer null when that fails. Callbacks handed to long-lived
 * services look the engine core up on each call.
 */
#include "core/engine/default_services.h"

#include <optional>

#include "core/log.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/Null/renderer_factory.h"
#include "Source/LowLevel/renderer.h"
#include "audio/ds_audio_system.h"
#include "core/config/config.h"
#include "core/device_type_info.h"
#include "core/host.h"
#include "core/service_creators.h"
#include "io/file_system.h"
#include "io/json_manager.h"
#include "io/kyve_atlas_manager.h"
#include "io/load_info.h"
#include "io/locale_system.h"

namespace Velto {

namespace {

std::shared_ptr<IConfig> MakeConfig(const SServiceContext& context) {
    return std::make_shared<CConfig>(context.configurationName);
}

std::shared_ptr<ILoadInfo> MakeLoadInfo(const SServiceContext&) {
    // The device is asked for at each call, so a change of device is seen; without a core, a
    // device or a name the answer is nullopt.
    return std::make_shared<CLoadInfo>([]() -> std::optional<std::string> {
        IKyve* core = GetEngineCore();
        std::shared_ptr<IDeviceTypeInfo> device = core ? core->GetDeviceTypeInfo() : nullptr;
        if (!device || !device->GetName())
            return std::nullopt;
        return std::string(device->GetName());
    });
}

std::shared_ptr<IJSONManager> MakeJSONManager(const SServiceContext&) {
    // The language is read when asked for, and is empty while there is no core.
    return std::make_shared<CJSONManager>("game.json", [] {
        IKyve* core = GetEngineCore();
        return core ? core->GetCurrentLanguage() : std::string();
    });
}

std::shared_ptr<IRenderer> MakeRenderer(const SServiceContext& context) {
    // Comes before CreateRenderer, so that the Direct3D 9 type is registered when the context asks
    // for it.
    RegisterDirect3D9Renderer();
    // Without a host the renderer starts with a null window and a size of 0 by 0.
    void* window = context.host ? static_cast<void*>(context.host->GetWindowHandle()) : nullptr;
    const int width = context.host ? context.host->GetClientWidth() : 0;
    const int height = context.host ? context.host->GetClientHeight() : 0;
    std::shared_ptr<IRenderer> renderer = CreateRenderer(context.rendererType);
    if (renderer && renderer->Init(window, width, height))
        return renderer;
    // A device that cannot start leaves the game on the null renderer, never without one.
    constexpr int kNullRendererType = -1;
    // The null renderer itself has just failed here, so there is nothing left to fall back on.
    if (context.rendererType == kNullRendererType)
        return nullptr;
    VELTO_LOG(LogWarning, "renderer type %d could not start; using the null renderer", context.rendererType);
    renderer = CreateRenderer(kNullRendererType);
    if (!renderer || !renderer->Init(window, width, height))
        return nullptr;
    return renderer;
}

std::shared_ptr<IAudioSystem> MakeAudioDevice(const SServiceContext& context) {
    std::shared_ptr<IAudioSystem> device = CreateAudioSystem(0);
    if (!device || !device->Initialize(context.host ? context.host->GetWindowHandle() : nullptr))
        return nullptr;
    return device;
}

// Started with packages required; a start that fails leaves the file system's reason as the
// start-up error.
std::shared_ptr<IFileSystem> MakeFileSystem(const SServiceContext& context) {
    SFileSystemServices services;
    IKyve* core = context.core;
    // These three are taken once, as the core holds them now, so they have to be created before
    // the file system if it is to use them.
    if (core) {
        services.config = core->GetConfig();
        services.loadInfo = core->GetLoadInfo();
        services.json = core->GetJSONManager();
    }
    // Answers false, no match, while no core exists.
    services.regexMatch = [](const std::string& pattern, const std::string& text) {
        IKyve* current = GetEngineCore();
        return current && current->RegexMatch(pattern, text);
    };
    auto fileSystem = std::make_shared<CFileSystem>(std::move(services));
    if (!fileSystem->Init(true, context.lowResources)) {
        // The reason is read out before the return releases the file system that holds it.
        SetStartupError(fileSystem->GetStartupError());
        return nullptr;
    }
    return fileSystem;
}

template <class Creator, class Function>
void Fill(Creator& creator, Function function) {
    // A creator that is already set stays untouched.
    if (!creator.create)
        creator.create = function;
}

} // namespace

void InstallDefaultServiceCreators(SServiceCreators& creators) {
    Fill(creators.config, MakeConfig);
    Fill(creators.loadInfo, MakeLoadInfo);
    Fill(creators.json, MakeJSONManager);
    // The language and project name accessors come as a set with the default creator; a caller
    // with its own create keeps its own accessors too.
    if (!creators.fileSystem.create) {
        creators.fileSystem.create = MakeFileSystem;
        creators.fileSystem.currentLanguage = [](const std::shared_ptr<IFileSystem>& fs) { return fs->GetLanguage(); };
        creators.fileSystem.projectFileName = [](const std::shared_ptr<IFileSystem>& fs) {
            return fs->GetProjectFileName();
        };
        creators.fileSystem.setLanguage = [](const std::shared_ptr<IFileSystem>& fs, const std::string& language) {
            fs->SetLanguage(language);
        };
    }
    // Only the reload step gets a default here; create is left as it was.
    if (!creators.locale.reload)
        creators.locale.reload = [](const std::shared_ptr<ILocaleSystem>& locale) { locale->LoadTextFiles(""); };
    if (!creators.atlases.reload)
        creators.atlases.reload = [](const std::shared_ptr<IKyveAtlasManager>& atlases) { atlases->ReloadAtlases(); };
    // Shutdown is paired with create, so a caller's own renderer is not given this one.
    if (!creators.renderer.create) {
        creators.renderer.create = MakeRenderer;
        creators.renderer.shutdown = [](const std::shared_ptr<IRenderer>& renderer) { renderer->Shutdown(); };
    }
    if (!creators.audioDevice.create) {
        creators.audioDevice.create = MakeAudioDevice;
        creators.audioDevice.shutdown = [](const std::shared_ptr<IAudioSystem>& device) { device->Deinitialize(); };
    }
}

} // namespace Velto
