/*
 * Puts one engine core behind the host's interface. Create makes the core and later calls go to it
 * through core_, which is null before Create succeeds and again after Destroy, so each method that
 * dereferences it tests it first and otherwise does less or gives an empty answer. LoadProject
 * passes the loaded project to the host, the event reporter and the console but keeps only its
 * tree, which Destroy needs to take the project apart before the core goes.
 */
#include "app/kyve_engine.h"

#include <string>

#include "core/config_interface.h"
#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "engine/console_hooks.h"
#include "engine/engine_core.h"
#include "featurepack/featurepack_library.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "io/locale_system.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/minigame_families.h"

namespace Velto {

namespace {

class KyveEngine final : public IHostEngine {
public:
    ~KyveEngine() override { Destroy(); }

    bool Create(IHost* host, const std::string& platformName) override {
        SEngineStartupInfo startup;
        startup.host = host;
        startup.platformName = platformName.c_str();
        core_ = CreateEngineCore(startup);
        if (core_)
            config_ = core_->GetConfig();
        return core_ != nullptr;
    }
    // The qualifier picks the namespace's function; the bare name would find this method and call
    // itself without end. It needs no core, so the host can ask after Create has returned false.
    std::string GetStartupError() override { return Velto::GetStartupError(); }
    void Destroy() override {
        if (!core_)
            return;
        SetConsoleProject(nullptr);
        // The project's tree holds itself until cleared; the host has let the project go.
        if (projectHierarchy_)
            projectHierarchy_->Clear();
        projectHierarchy_.reset();
        // Releasing the hub posts the records still queued, within its bounded wait.
        core_->SetFeaturePack(nullptr);
        config_.reset();
        // Cleared before the core is destroyed, so a call that comes back into this object during
        // the teardown finds no core, and a second Destroy returns at once.
        core_ = nullptr;
        DestroyEngineCore();
    }
    bool HasDeviceDescription() override { return core_ && core_->GetDeviceTypeInfo(); }
    std::shared_ptr<IHostInputSource> CreateInputSource(HWND window) override {
        std::shared_ptr<Win32LowLevelInputSource> source = Win32LowLevelInputSource::Create(window);
        // With no core or no input the source is still made and returned, only not set on an
        // input.
        if (std::shared_ptr<IInput> input = core_ ? core_->GetInput() : nullptr)
            input->SetSource(source);
        return source;
    }
    // The minigames' library, the feature pack's (which hands the core its hub), the game's.
    void RegisterObjectLibraries() override {
        RegisterMinigameFamilyClasses();
        RegisterGameClasses();
        if (!core_)
            return;
        core_->RegisterObjectLibrary(CreateMinigamesLibrary(core_));
        core_->RegisterObjectLibrary(NewFeaturePackLibrary(core_));
        core_->RegisterObjectLibrary(GameObjectsLibrary::Create(core_));
    }
    IConfig* GetConfig() override { return config_.get(); }
    std::string GetText(const char* key) override {
        std::shared_ptr<ILocaleSystem> locale = core_ ? core_->GetLocaleSystem() : nullptr;
        // Without a locale system the key stands in for its text. A null key gives an empty
        // string, since std::string must not be built from null.
        return locale ? locale->GetText(key) : std::string(key ? key : "");
    }

    std::shared_ptr<IHostProject> LoadProject(const std::string& projectFileName) override {
        if (!core_)
            return nullptr;
        CHierarchyFileLoads loads;
        std::shared_ptr<CProject> project = Velto::LoadProject(*core_, loads, projectFileName, false, false);
        // A failed load returns before the steps below, so projectHierarchy_ stays as it was and
        // neither the reporter nor the console is handed anything.
        if (!project)
            return nullptr;
        projectHierarchy_ = project->GetHierarchy();
        if (const std::shared_ptr<IEventReporter> reporter = core_->GetEventReporter())
            reporter->SetProject(project);
        // The project lives as long as its tree, which Destroy clears after removing it.
        SetConsoleProject(project.get());
        return project;
    }

    void ReportEventValue(const std::string& name, const std::string& value, int flag) override {
        Velto::ReportEventValue(name.c_str(), value.c_str(), flag);
    }
    void OnPowerEvent(int event) override {
        if (core_)
            core_->OnPowerEvent(event);
    }
    // The graphics layer that takes screenshots is not there yet.
    void RequestScreenshot() override {}

private:
    IKyve* core_ = nullptr;
    // Holds a share of the configuration behind the raw pointer GetConfig returns, so the host
    // must not rely on that pointer after Destroy.
    std::shared_ptr<IConfig> config_;
    std::shared_ptr<IHierarchy> projectHierarchy_;
};

} // namespace

std::unique_ptr<IHostEngine> CreateKyveEngine() { return std::make_unique<KyveEngine>(); }

} // namespace Velto
