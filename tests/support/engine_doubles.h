#pragma once
// Recording stand-ins for every service the engine core makes through its creator table,
// and a headless host. Each stand-in logs its creation, its shutdown and its release into one
// shared log, so a test reads the core's order from it. The services not built yet are opaque
// tokens: the core only keeps them, hands them to their own hooks and releases them. The audio
// device is one too, so a test with these stand-ins must not fade the audio.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/service_creators.h"
#include "io/json_manager.h"
#include "io/load_info.h"

namespace Velto::Test {

class ServiceLog {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

class HeadlessHost final : public IHost {
public:
    HWND GetWindowHandle() override { return nullptr; }
    int GetClientWidth() override { return 1024; }
    int GetClientHeight() override { return 768; }
};

namespace Detail {

class LoggedToken {
public:
    LoggedToken(ServiceLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~LoggedToken() { log_.Add("release " + name_); }
    LoggedToken(const LoggedToken&) = delete;
    LoggedToken& operator=(const LoggedToken&) = delete;

private:
    ServiceLog& log_;
    std::string name_;
};

} // namespace Detail

// A token that logs its release; the pointer stands for a service and is never dereferenced.
template <class Service>
std::shared_ptr<Service> MakeLoggedToken(ServiceLog& log, const std::string& name) {
    auto token = std::make_shared<Detail::LoggedToken>(log, name);
    return std::shared_ptr<Service>(token, reinterpret_cast<Service*>(token.get()));
}

// A real service whose release is logged.
template <class Service>
std::shared_ptr<Service> MakeLogged(ServiceLog& log, const std::string& name, Service* service) {
    return std::shared_ptr<Service>(service, [&log, name](Service* released) {
        log.Add("release " + name);
        delete released;
    });
}

template <class Creator>
void RecordService(Creator& creator, ServiceLog& log, const std::string& name) {
    creator.create = [&log, name](const SServiceContext&) {
        log.Add("create " + name);
        return MakeLoggedToken<typename Creator::Pointer::element_type>(log, name);
    };
    creator.shutdown = [&log, name](const typename Creator::Pointer&) { log.Add("shutdown " + name); };
}

struct RecordingOptions {
    // The file system's language and the project file it finds.
    std::string language = "en";
    std::string projectFile = "found.kyveproject";
};

// Fills every creator with a recording stand-in. The configuration is a real store read from
// its file (the later steps read it), with its creation and release logged.
inline void InstallRecordingServices(SServiceCreators& creators, ServiceLog& log, RecordingOptions options = {}) {
    creators.config.create = [&log](const SServiceContext& context) {
        log.Add("create config");
        return MakeLogged<IConfig>(log, "config", new CConfig(context.configurationName));
    };
    RecordService(creators.ioManager, log, "ioManager");
    // The core reads these two itself, so they are the real ones.
    creators.loadInfo.create = [&log](const SServiceContext&) {
        log.Add("create loadInfo");
        return MakeLogged<ILoadInfo>(log, "loadInfo", new CLoadInfo([] { return std::optional<std::string>(); }));
    };
    creators.json.create = [&log](const SServiceContext&) {
        log.Add("create json");
        return MakeLogged<IJSONManager>(log, "json",
                                        new CJSONManager(static_cast<IStreamReader*>(nullptr), [] { return ""; }));
    };
    RecordService(creators.fileSystem, log, "fileSystem");
    creators.fileSystem.create = [&log](const SServiceContext& context) {
        log.Add(std::string("create fileSystem low ") + (context.lowResources ? "1" : "0"));
        return MakeLoggedToken<IFileSystem>(log, "fileSystem");
    };
    creators.fileSystem.currentLanguage = [language = options.language](const auto&) { return language; };
    creators.fileSystem.projectFileName = [project = options.projectFile](const auto&) { return project; };
    RecordService(creators.input, log, "input");
    RecordService(creators.cursor, log, "cursor");
    creators.cursor.request = [&log](const auto&, std::int32_t priority, const std::string& name) {
        log.Add("cursor request " + std::to_string(priority) + " '" + name + "'");
    };
    RecordService(creators.curves, log, "curves");
    RecordService(creators.textureInformation, log, "textureInformation");
    RecordService(creators.resourceInformation, log, "resourceInformation");
    RecordService(creators.locale, log, "locale");
    RecordService(creators.particles, log, "particles");
    RecordService(creators.atlases, log, "atlases");
    RecordService(creators.eventReporter, log, "eventReporter");
    creators.loadFonts = [&log](IKyve&, const std::string& description, const std::string& language, float scale) {
        log.Add("fonts '" + description + "' '" + language + "' " + std::to_string(scale));
    };
    RecordService(creators.renderer, log, "renderer");
    creators.renderer.create = [&log](const SServiceContext& context) {
        log.Add("create renderer type " + std::to_string(context.rendererType) + " desktop " +
                (context.desktop ? "1" : "0"));
        return MakeLoggedToken<IGfxRenderer>(log, "renderer");
    };
    creators.renderer.resetRequest = [&log](const auto&) { log.Add("renderer reset request"); };
    creators.renderer.resetState = [&log](const auto&) { log.Add("renderer state reset"); };
    RecordService(creators.audioDevice, log, "audioDevice");
    RecordService(creators.soundManager, log, "soundManager");
    creators.soundManager.mute = [&log](const auto&) { log.Add("mute soundManager"); };
    creators.soundManager.setActive = [&log](const auto&, bool active) {
        log.Add(std::string("soundManager active ") + (active ? "1" : "0"));
    };
    RecordService(creators.musicManager, log, "musicManager");
    creators.musicManager.mute = [&log](const auto&) { log.Add("mute musicManager"); };
    creators.musicManager.setActive = [&log](const auto&, bool active) {
        log.Add(std::string("musicManager active ") + (active ? "1" : "0"));
    };
    RecordService(creators.profileManager, log, "profileManager");
    creators.releaseHitMaps = [&log] { log.Add("release hitMaps"); };
}

// A file system that cannot start because a data package is missing.
inline void InstallFailingFileSystem(SServiceCreators& creators, ServiceLog& log) {
    creators.fileSystem.create = [&log](const SServiceContext&) -> std::shared_ptr<IFileSystem> {
        log.Add("create fileSystem failed");
        SetStartupError("no_packs");
        return nullptr;
    };
}

} // namespace Velto::Test
