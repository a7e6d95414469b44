#pragma once
// How the engine core makes each service without seeing its implementation: one creator per
// service slot, registered by the library that builds the service (the engine library fills
// the ones it builds itself when they are unset). The core calls them in its fixed creation
// order and lets the services go in its fixed release order, whatever registered them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"

namespace Velto {

class CEffectManager;

// What a creator may read while the core is being made.
struct SServiceContext {
    IKyve* core = nullptr;
    IHost* host = nullptr;
    // Base name of the configuration file; null for the program's own name.
    const char* configurationName = nullptr;
    bool lowResources = false;
    // The "RendererType" choice and whether the renderer runs as on a desktop.
    int rendererType = 3;
    bool desktop = true;
};

template <class Service>
struct SServiceCreator {
    using Pointer = std::shared_ptr<Service>;
    // Makes and initialises the service; empty when it cannot be made or initialised.
    std::function<Pointer(const SServiceContext& context)> create;
    // Runs once just before the core lets the service go.
    std::function<void(const Pointer& service)> shutdown;
};

struct SFileSystemCreator : SServiceCreator<IFileSystem> {
    // The file system must start: an empty result ends the core's creation, and the creator
    // leaves the reason with SetStartupError.
    std::function<std::string(const Pointer& fileSystem)> currentLanguage;
    // The project file found among the game files; empty when there is none.
    std::function<std::string(const Pointer& fileSystem)> projectFileName;
    // Makes the language current and rebuilds the file map for it.
    std::function<void(const Pointer& fileSystem, const std::string& language)> setLanguage;
};

template <class Service>
struct SReloadableServiceCreator : SServiceCreator<Service> {
    using Pointer = std::shared_ptr<Service>;
    // Reads its files again (the locale: the dictionaries of the current language).
    std::function<void(const Pointer& service)> reload;
};

template <class Service>
struct SMutableServiceCreator : SServiceCreator<Service> {
    using Pointer = std::shared_ptr<Service>;
    // Stops everything and stays silent.
    std::function<void(const Pointer& service)> mute;
    std::function<void(const Pointer& service, bool active)> setActive;
};

struct SCursorCreator : SServiceCreator<ICursor> {
    std::function<void(const Pointer& cursor, std::int32_t priority, const std::string& name)> request;
};

struct SRendererCreator : SServiceCreator<IGfxRenderer> {
    std::function<void(const Pointer& renderer)> resetRequest;
    std::function<void(const Pointer& renderer)> resetState;
    // A text command ("switch <renderer name>"); true when it was handled.
    std::function<bool(const Pointer& renderer, const std::string& command)> command;
};

struct SSoundManagerCreator : SMutableServiceCreator<CSoundManager> {
    // Loads every sound-definition script it has loaded again.
    std::function<void(const Pointer& soundManager)> reloadScripts;
    // Appends the audio files a sound-definition file uses.
    std::function<bool(const Pointer& soundManager, const std::string& path, std::vector<std::string>& list)>
        collectFiles;
};

struct SServiceCreators {
    SServiceCreator<IConfig> config;
    SServiceCreator<IIOManager> ioManager;
    SServiceCreator<ILoadInfo> loadInfo;
    SServiceCreator<IJSONManager> json;
    SFileSystemCreator fileSystem;
    SServiceCreator<IInput> input;
    SCursorCreator cursor;
    SServiceCreator<CCurveManager> curves;
    SServiceCreator<CTextureInformationManager> textureInformation;
    SServiceCreator<CResourceInformationManager> resourceInformation;
    SReloadableServiceCreator<ILocaleSystem> locale;
    // The cache of particle effects.
    SServiceCreator<CEffectManager> particles;
    SReloadableServiceCreator<IKyveAtlasManager> atlases;
    SServiceCreator<IEventReporter> eventReporter;
    SRendererCreator renderer;
    SServiceCreator<IAudioDevice> audioDevice;
    SSoundManagerCreator soundManager;
    SMutableServiceCreator<CMusicManager> musicManager;
    SServiceCreator<CProfileManager> profileManager;

    // The font definitions from the load description's font file, in the current language.
    std::function<void(IKyve& core, const std::string& fontDescription, const std::string& language,
                       float scale)>
        loadFonts;
    // Frees the process-wide cache of loaded hit maps at shut-down.
    std::function<void()> releaseHitMaps;
};

// The process-wide table; changed only while no core exists.
SServiceCreators& GetServiceCreators();

} // namespace Velto
