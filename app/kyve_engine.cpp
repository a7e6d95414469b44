#include "app/kyve_engine.h"

#include <filesystem>
#include <string>

#include "core/host_project.h"
#include "core/config.h"
#include "core/engine/engine_core.h"
#include "core/kyve.h"
#include "core/log.h"
#include "core/project_file_names.h"
#include "game/game_classes.h"
#include "io/file_system.h"
#include "io/locale_system.h"

namespace Velto {

namespace {

// No scene objects: updates and renders do nothing; the window can still go fullscreen.
class EmptyProject final : public IHostProject {
public:
    EmptyProject(std::string name, SWindowSize size) : name_(std::move(name)), size_(size) {}

    void SetApplication(IVeltoApp*) override {}
    std::string GetName() override { return name_; }
    SWindowSize GetWindowSize() override { return size_; }
    bool IsFullscreen() override { return fullscreen_; }
    bool CanRunWindowed() override { return true; }
    bool IsCE() override { return false; }
    void Start() override {}
    void ShowFirstScene() override {}
    bool IsSwitchPending() override { return false; }
    void Update(double) override {}
    void Render() override {}
    void RepaintWindow() override {}
    void SetActive(bool) override {}
    void ShowInGameMenu(bool) override {}
    void ShowBadScreenSizeDialog() override {}
    bool SwitchRendererFullscreen() override { return true; }
    void CommitFullscreenToggle(bool switched) override {
        if (switched)
            fullscreen_ = !fullscreen_;
    }
    int GetFullscreenWidth() override { return GetSystemMetrics(SM_CXSCREEN); }
    int GetFullscreenHeight() override { return GetSystemMetrics(SM_CYSCREEN); }
    void Shutdown(bool) override {}

private:
    std::string name_;
    SWindowSize size_;
    bool fullscreen_ = false;
};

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
    std::string GetStartupError() override { return Velto::GetStartupError(); }
    void Destroy() override {
        if (!core_)
            return;
        config_.reset();
        core_ = nullptr;
        DestroyEngineCore();
    }
    bool HasDeviceDescription() override { return core_ && core_->GetDeviceTypeInfo(); }
    // The input service has no window source yet.
    std::shared_ptr<IHostInputSource> CreateInputSource(HWND) override { return nullptr; }
    // The minigames' and the feature pack's libraries do not exist yet.
    void RegisterObjectLibraries() override { RegisterGameClasses(); }
    IConfig* GetConfig() override { return config_.get(); }
    std::string GetText(const char* key) override {
        std::shared_ptr<ILocaleSystem> locale = core_ ? core_->GetLocaleSystem() : nullptr;
        return locale ? locale->GetText(key) : std::string(key ? key : "");
    }

    std::shared_ptr<IHostProject> LoadProject(const std::string& projectFileName) override {
        std::shared_ptr<IFileSystem> files = core_ ? core_->GetFileSystem() : nullptr;
        SProjectFileChoice choice = ChooseProjectFile(
            projectFileName, [&files](const std::string& name) { return files && files->Exists(name); });
        if (choice.fileName.empty())
            return nullptr;
        bool found = files && files->Exists(choice.fileName);
        VELTO_LOG(LogInfo, "Project %s (%s): running an empty scene until projects load", choice.fileName.c_str(),
                  found ? "found" : "not found");
        std::string name = std::filesystem::path(projectFileName).stem().string();
        SWindowSize size{1024, 768};
        if (config_)
            size = SWindowSize{config_->GetDesignWidth(), config_->GetDesignHeight()};
        return std::make_shared<EmptyProject>(name, size);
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
    std::shared_ptr<IConfig> config_;
};

} // namespace

std::unique_ptr<IHostEngine> CreateKyveEngine() { return std::make_unique<KyveEngine>(); }

} // namespace Velto
