/*
 * Fills the empty places of the service creator table with functions that build the engine's own
 * services, leaving a create function that is already set alone. The creators take the services
 * they depend on from the core in their context, so those must have been made earlier. Where a
 * creator also installs a process-wide hook, the shutdown stored beside it removes that hook
 * again. The callbacks handed to the services look the core up through GetEngineCore() when they
 * run, instead of holding the context's pointer.
 */
#include "engine/default_services.h"

#include <optional>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "audio/audio_device.h"
#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "config/config.h"
#include "config/porting_hooks.h"
#include "config/porting_manager.h"
#include "core/device_type_info_interface.h"
#include "core/host.h"
#include "core/log.h"
#include "core/service_creators.h"
#include "core/value_text.h"
#include "engine/keep_alive.h"
#include "featurepack/tracking/event_reporter.h"
#include "game/effects/effect_manager.h"
#include "game/profiles/profile_manager.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_io.h"
#include "hierarchy/input_service_hook.h"
#include "input/cursor.h"
#include "input/new_input.h"
#include "io/data_file_source.h"
#include "io/file_system.h"
#include "io/json_manager.h"
#include "io/kyve_atlas_manager.h"
#include "io/load_info.h"
#include "io/locale_system.h"
#include "reflection/io_manager.h"
#include "scene/curve_manager.h"
#include "scene/hitmap_image.h"
#include "tools/resourceinfo/resource_information_manager.h"
#include "tools/resourceinfo/texture_information_manager.h"

namespace Velto {

namespace {

// Textures, fonts and images of the graphics layer read through the file system while it lives.
class FileSystemGfxAccess final : public IGfxFileAccess {
public:
    // The reference is weak because this object sits in a process-wide hook: a strong one would
    // keep the file system alive until the hook is cleared.
    explicit FileSystemGfxAccess(std::weak_ptr<IFileSystem> fileSystem) : fileSystem_(std::move(fileSystem)) {}

    std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int) override {
        // The lock keeps the file system alive for the length of the call. Once it has gone,
        // opening gives an empty reader and the existence test below gives false.
        auto fileSystem = fileSystem_.lock();
        return fileSystem ? fileSystem->OpenForRead(path) : nullptr;
    }
    bool FileExists(const std::string& path) override {
        auto fileSystem = fileSystem_.lock();
        return fileSystem && fileSystem->Exists(path);
    }

private:
    std::weak_ptr<IFileSystem> fileSystem_;
};

std::shared_ptr<IConfig> MakeConfig(const SServiceContext& context) {
    return std::make_shared<CConfig>(context.configurationName);
}

std::shared_ptr<ILoadInfo> MakeLoadInfo(const SServiceContext&) {
    // The device name is looked up each time the callback runs, so the load information can be
    // made before the core has a device. No value means that there is no name to use, which
    // differs from an empty name.
    return std::make_shared<CLoadInfo>([]() -> std::optional<std::string> {
        IKyve* core = GetEngineCore();
        std::shared_ptr<IDeviceTypeInfo> device = core ? core->GetDeviceTypeInfo() : nullptr;
        // The null test on the name has to come first, since a std::string must not be built from
        // a null pointer.
        if (!device || !device->GetName())
            return std::nullopt;
        return std::string(device->GetName());
    });
}

std::shared_ptr<IJSONManager> MakeJSONManager(const SServiceContext&) {
    // The language is a callback, not a stored string, so a later change of the core's language is
    // seen the next time it runs. Without a core it gives an empty string.
    return std::make_shared<CJSONManager>("game.json", [] {
        IKyve* core = GetEngineCore();
        return core ? core->GetCurrentLanguage() : std::string();
    });
}

// The graphics renderer over the back end of the configured type; it falls back to the null
// back end itself. It is also the hierarchy's renderer while it lives.
std::shared_ptr<IGfxRenderer> MakeRenderer(const SServiceContext& context) {
    // Registration precedes creation so that the Direct3D 9 back end is among those the configured
    // renderer type can select.
    RegisterDirect3D9Renderer();
    std::shared_ptr<IGfxRenderer> renderer =
        CreateGfxRenderer(context.host, context.core, context.rendererType, context.desktop);
    SetGfxRenderer(renderer);
    return renderer;
}

// The core keeps a copy of the process-wide device, empty when none could start.
std::shared_ptr<IAudioDevice> MakeAudioDevice(const SServiceContext& context) {
    IKyve* core = context.core;
    if (!core)
        return nullptr;
    // The core's file system is passed in as it stands now, so the file system has to be made
    // before the audio device.
    CreateAudioDevice(core->GetFileSystem(), core, 0);
    return GetAudioDevice();
}

// Dictionaries through the file system in its current language; "$(json:...)" from the game
// settings.
std::shared_ptr<ILocaleSystem> MakeLocaleSystem(const SServiceContext& context) {
    IKyve* core = context.core;
    std::shared_ptr<IFileSystem> fileSystem = core ? core->GetFileSystem() : nullptr;
    // Only the file system is required. The load information and the JSON manager may be empty,
    // and the services structure then carries null pointers for them.
    if (!fileSystem)
        return nullptr;
    std::shared_ptr<IDataFileSource> files = MakeDataFileSource(*fileSystem);
    std::shared_ptr<ILoadInfo> loadInfo = core->GetLoadInfo();
    std::shared_ptr<IJSONManager> json = core->GetJSONManager();
    SLocaleServices services;
    // These are raw pointers that own nothing. The local shared pointers end with this function,
    // so the list given to KeepAliveWith below is what keeps the targets alive as long as the
    // locale system is used.
    services.files = files.get();
    services.loadInfo = loadInfo.get();
    services.json = json.get();
    // The porting manager is asked when the dictionaries are wanted, not now, so it need not exist
    // yet. Without a core or a manager the answer is an empty string.
    services.deviceDictionaries = [] {
        IKyve* current = GetEngineCore();
        std::shared_ptr<IPortingManager> porting = current ? current->GetPortingManager() : nullptr;
        return porting ? porting->GetDictionaries() : std::string();
    };
    return KeepAliveWith<ILocaleSystem>(CreateLocaleSystem(std::move(services)), {files, fileSystem, loadInfo, json});
}

// The core lets the configuration go before the atlases: the manager keeps what it reads.
std::shared_ptr<IKyveAtlasManager> MakeAtlasManager(const SServiceContext& context) {
    IKyve* core = context.core;
    if (!core)
        return nullptr;
    std::shared_ptr<IConfig> config = core->GetConfig();
    std::shared_ptr<ILoadInfo> loadInfo = core->GetLoadInfo();
    std::shared_ptr<IFileSystem> fileSystem = core->GetFileSystem();
    // All three are dereferenced below to make the data source and the manager, so one missing
    // service means no atlas manager at all.
    if (!config || !loadInfo || !fileSystem)
        return nullptr;
    std::shared_ptr<IDataFileSource> files = MakeDataFileSource(*fileSystem);
    // The constructor receives plain references, and the data source was itself made from a
    // reference to the file system. That is why the file system is in the keep-alive list too,
    // though the manager is not given it directly.
    auto atlases = std::make_shared<CKyveAtlasManager>(*config, *loadInfo, *files);
    // Runs before the manager is handed out, so the core does not receive one whose atlases have
    // yet to be initialised.
    atlases->InitAtlases();
    return KeepAliveWith<IKyveAtlasManager>(std::move(atlases), {files, fileSystem, loadInfo, config});
}

// Started with packages required; a start that fails leaves the file system's reason as the
// start-up error.
std::shared_ptr<IFileSystem> MakeFileSystem(const SServiceContext& context) {
    SFileSystemServices services;
    IKyve* core = context.core;
    // A missing core does not stop the creation: the three services stay empty and the file
    // system's own Init decides whether it can start.
    if (core) {
        services.config = core->GetConfig();
        services.loadInfo = core->GetLoadInfo();
        services.json = core->GetJSONManager();
    }
    // Matching is delegated to the core at the time of the call; without a core no pattern
    // matches.
    services.regexMatch = [](const std::string& pattern, const std::string& text) {
        IKyve* current = GetEngineCore();
        return current && current->RegexMatch(pattern, text);
    };
    auto fileSystem = std::make_shared<CFileSystem>(std::move(services));
    if (!fileSystem->Init(true, context.lowResources)) {
        // The reason must be copied out here, because the file system that holds it is destroyed
        // on return.
        SetStartupError(fileSystem->GetStartupError());
        return nullptr;
    }
    // Installed only after Init has succeeded, so a failed start leaves the graphics layer's
    // current file access as it was.
    SetGfxFileAccess(std::make_shared<FileSystemGfxAccess>(fileSystem));
    return fileSystem;
}

// The hierarchy asks this service about key states and the pointer while it lives.
std::shared_ptr<IInput> MakeInput(const SServiceContext&) {
    auto input = std::make_shared<CNewInput>();
    // Init is given the service's own shared pointer, so the service must already be owned by one.
    // If it fails, neither hook below has been touched.
    if (!input->Init(input))
        return nullptr;
    // Both hooks are bare addresses obtained from the service and do not keep it alive. The input
    // shutdown has to withdraw them before the service is destroyed.
    SetInputServiceHook(&input->GetHierarchyHook());
    SetInputTargetHook(&input->GetTargetHook());
    return input;
}

// Made after the input service, whose touch simulation chooses the back end.
std::shared_ptr<ICursor> MakeCursor(const SServiceContext& context) {
    return std::make_shared<CCursor>(CCursor::ChooseBackEnd(context.core), CCursor::ReadStreaming(context.core));
}

// Accepts plain functions and lambdas alike, and sets only the create member. Creators that also
// need a shutdown or other callbacks are therefore filled by hand in the function below.
template <class Creator, class Function>
void Fill(Creator& creator, Function function) {
    if (!creator.create)
        creator.create = function;
}

} // namespace

// Companion callbacks are mostly set together with the default create, since they may rely on what
// that create builds; a caller who supplies a create supplies its companions as well. A second
// call finds each place filled and changes nothing. The order of the blocks is only the order of
// filling, not the order in which services are made.
void InstallDefaultServiceCreators(SServiceCreators& creators) {
    Fill(creators.config, MakeConfig);
    if (!creators.ioManager.create) {
        // The workers carry out their requests on the hierarchies through the hierarchy layer.
        creators.ioManager.create = [](const SServiceContext&) -> std::shared_ptr<IIOManager> {
            // Set before the manager is returned, so the hook is in place by the time the core can
            // pass it a request.
            SetHierarchyIOHook(&GetHierarchyIO());
            return GetIOManagerInstance();
        };
        // The manager does not wait for its worker when it goes; its owner does. The hook goes
        // once no worker can use it, unless another one was installed since.
        creators.ioManager.shutdown = [](const std::shared_ptr<IIOManager>& manager) {
            manager->WaitUntilIdle();
            if (GetHierarchyIOHook() == &GetHierarchyIO())
                SetHierarchyIOHook(nullptr);
        };
    }
    Fill(creators.loadInfo, MakeLoadInfo);
    if (!creators.input.create) {
        creators.input.create = MakeInput;
        creators.input.shutdown = [](const std::shared_ptr<IInput>& input) {
            // The cast holds because this shutdown is stored only together with MakeInput, which
            // makes a CNewInput. Setting it beside a different create would break that.
            auto* service = static_cast<CNewInput*>(input.get());
            // The two hooks are compared separately: if only the target hook was replaced
            // meanwhile, the service hook is still cleared and the replacement stays.
            if (GetInputServiceHook() == &service->GetHierarchyHook())
                SetInputServiceHook(nullptr);
            if (GetInputTargetHook() == &service->GetTargetHook())
                SetInputTargetHook(nullptr);
        };
    }
    if (!creators.cursor.create) {
        creators.cursor.create = MakeCursor;
        // The core's request while it is inactive: the priority is the layer.
        creators.cursor.request = [](const std::shared_ptr<ICursor>& cursor, std::int32_t priority,
                                     const std::string& name) { cursor->SetCursor(priority, name); };
    }
    Fill(creators.json, MakeJSONManager);
    if (!creators.fileSystem.create) {
        creators.fileSystem.create = MakeFileSystem;
        creators.fileSystem.shutdown = [](const std::shared_ptr<IFileSystem>&) { SetGfxFileAccess(nullptr); };
        creators.fileSystem.currentLanguage = [](const std::shared_ptr<IFileSystem>& fs) { return fs->GetLanguage(); };
        creators.fileSystem.projectFileName = [](const std::shared_ptr<IFileSystem>& fs) {
            return fs->GetProjectFileName();
        };
        creators.fileSystem.setLanguage = [](const std::shared_ptr<IFileSystem>& fs, const std::string& language) {
            fs->SetLanguage(language);
        };
    }
    // The reloads of the console's "language" go with the services made here.
    if (!creators.locale.create) {
        creators.locale.create = MakeLocaleSystem;
        creators.locale.reload = [](const std::shared_ptr<ILocaleSystem>& locale) { locale->LoadTextFiles(""); };
    }
    if (!creators.atlases.create) {
        creators.atlases.create = MakeAtlasManager;
        creators.atlases.shutdown = [](const std::shared_ptr<IKyveAtlasManager>& atlases) { atlases->ClearAtlases(); };
        creators.atlases.reload = [](const std::shared_ptr<IKyveAtlasManager>& atlases) { atlases->ReloadAtlases(); };
    }
    if (!creators.curves.create) {
        // The manager comes from GetCurveManager() instead of being constructed here, and its
        // curves are loaded before the core receives it.
        creators.curves.create = [](const SServiceContext&) {
            std::shared_ptr<CCurveManager> curves = GetCurveManager();
            curves->LoadAll();
            return curves;
        };
    }
    Fill(creators.particles, [](const SServiceContext&) { return CreateEffectManager(); });
    // Only the editor and the build tools call it; in play it costs its construction.
    Fill(creators.textureInformation,
         [](const SServiceContext&) { return CTextureInformationManager::CreateInstance(); });
    // Tested apart from create, unlike the other shutdowns here: a caller's own create without a
    // shutdown still gets this one, which resets the manager.
    if (!creators.textureInformation.shutdown) {
        creators.textureInformation.shutdown = [](const std::shared_ptr<CTextureInformationManager>& manager) {
            manager->Reset();
        };
    }
    Fill(creators.resourceInformation,
         [](const SServiceContext&) { return CResourceInformationManager::CreateInstance(); });
    Fill(creators.eventReporter,
         [](const SServiceContext&) -> std::shared_ptr<IEventReporter> { return std::make_shared<CEventReporter>(); });
    if (!creators.releaseHitMaps)
        creators.releaseHitMaps = DestroyHitmapCache;
    if (!creators.loadFonts) {
        // Goes back to the core passed in as an argument, so no service made here takes part in
        // loading fonts.
        creators.loadFonts = [](IKyve& core, const std::string& description, const std::string& language,
                                float scale) { core.LoadFontFile(description, language, scale); };
    }
    if (!creators.renderer.create) {
        creators.renderer.create = MakeRenderer;
        creators.renderer.shutdown = [](const std::shared_ptr<IGfxRenderer>& renderer) {
            // The hook is cleared first, so the hierarchy can no longer obtain the renderer while
            // it shuts down.
            SetGfxRenderer(nullptr);
            renderer->Shutdown();
        };
        creators.renderer.command = [](const std::shared_ptr<IGfxRenderer>& renderer, const std::string& command) {
            return renderer->ExecuteCommand(command);
        };
        creators.renderer.resetRequest = [](const std::shared_ptr<IGfxRenderer>& renderer) {
            renderer->RequestRendererReset();
        };
    }
    if (!creators.audioDevice.create) {
        creators.audioDevice.create = MakeAudioDevice;
        // The argument goes unused because the device is process-wide: it is created, fetched and
        // destroyed through free functions, as in MakeAudioDevice.
        creators.audioDevice.shutdown = [](const std::shared_ptr<IAudioDevice>&) { DestroyAudioDevice(); };
    }
    if (!creators.soundManager.create) {
        creators.soundManager.create = [](const SServiceContext&) {
            // The instance must be created before it is fetched. The core then shares the
            // process-wide manager, and the shutdown ends it through the class, not through the
            // pointer it is given.
            CSoundManager::CreateInstance();
            return CSoundManager::GetInstance();
        };
        creators.soundManager.shutdown = [](const std::shared_ptr<CSoundManager>&) { CSoundManager::DestroyInstance(); };
        creators.soundManager.mute = [](const std::shared_ptr<CSoundManager>& sound) { sound->Disable(); };
        creators.soundManager.setActive = [](const std::shared_ptr<CSoundManager>& sound, bool active) {
            sound->SetActive(active);
        };
        creators.soundManager.reloadScripts = [](const std::shared_ptr<CSoundManager>& sound) {
            sound->ReloadAllSounds();
        };
        creators.soundManager.collectFiles = [](const std::shared_ptr<CSoundManager>& sound, const std::string& path,
                                                std::vector<std::string>& list) {
            return sound->CollectSoundFiles(path, list);
        };
    }
    if (!creators.musicManager.create) {
        creators.musicManager.create = [](const SServiceContext&) {
            CMusicManager::CreateInstance();
            return CMusicManager::GetInstance();
        };
        creators.musicManager.shutdown = [](const std::shared_ptr<CMusicManager>&) { CMusicManager::DestroyInstance(); };
        creators.musicManager.mute = [](const std::shared_ptr<CMusicManager>& music) { music->Disable(); };
        creators.musicManager.setActive = [](const std::shared_ptr<CMusicManager>& music, bool active) {
            music->SetActive(active);
        };
    }
    if (!creators.profileManager.create) {
        // The JSON settings give the backup switch and the profile limit, the configuration gives
        // the folder choice and the cheat names. With both missing, backups are on, the limit
        // passed is 0, the game folder is not used and no cheat names are set.
        creators.profileManager.create = [](const SServiceContext& context) {
            // Read once, when the manager is made.
            const std::shared_ptr<IJSONManager> json = context.core ? context.core->GetJSONManager() : nullptr;
            std::string disabled;
            // Backups are off only when the setting exists and its text counts as disabling. A
            // missing JSON manager or setting makes the inner condition false, which the negation
            // turns into true.
            const bool backups = !(json && json->TryGetString("disable_profile_backups", disabled) &&
                                   CProfileManager::BackupsDisabledBySetting(disabled));
            std::string maxText;
            int maxProfiles = 0;
            if (json && json->TryGetString("max_profiles_count", maxText))
                maxProfiles = CProfileManager::MaxProfilesFromSetting(maxText);
            std::int32_t inGameFolder = 0;
            const std::shared_ptr<IConfig> config = context.core ? context.core->GetConfig() : nullptr;
            // Both a successful read and a value other than 0 are needed: 1 selects the game
            // folder, while 0 or an absent entry does not.
            const bool profilesInGameFolder = config && config->GetInt("PROFILES_IN_GAME_DIR", inGameFolder) &&
                                              inGameFolder != 0;
            auto manager = std::make_shared<CProfileManager>(backups, profilesInGameFolder, maxProfiles);
            // The cheat names are a setting, not part of the program.
            std::string cheatNames;
            if (config && config->GetString("CHEAT_PROFILE_NAMES", cheatNames))
                manager->SetCheatProfileNames(cheatNames);
            // The names are handed over before the manager becomes the cheat mode hook, so whoever
            // asks through the hook finds them set. Both hooks take a raw pointer, and the shared
            // pointer returned below is what keeps the manager alive.
            SetLeftHandedModeHook(manager.get());
            SetCheatModeHook(manager.get());
            return manager;
        };
        creators.profileManager.shutdown = [](const std::shared_ptr<CProfileManager>& manager) {
            // Each hook is cleared only if it still points to this manager, so one installed by
            // someone else in the meantime survives this shutdown.
            if (GetLeftHandedModeHook() == manager.get())
                SetLeftHandedModeHook(nullptr);
            if (GetCheatModeHook() == manager.get())
                SetCheatModeHook(nullptr);
        };
    }
}

} // namespace Velto
