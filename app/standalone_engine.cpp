/*
 * Provides a host engine that runs without real project content: it sets up a default
 * configuration, picks a device by name and answers a successful load with a project that draws
 * nothing. Create has to run before LoadProject, because the file search and the window size both
 * read the configuration it builds. The file that is found only reaches the log; the returned
 * project takes just a name and a size.
 */
#include "app/standalone_engine.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/host_project.h"
#include "core/config/config.h"
#include "core/config/device_catalogue.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/project_file_names.h"
#include "core/string_utils.h"
#include "core/utf8.h"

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
    // The only place fullscreen_ changes, so passing false keeps IsFullscreen at its earlier
    // answer.
    void CommitFullscreenToggle(bool switched) override {
        if (switched)
            fullscreen_ = !fullscreen_;
    }
    // Primary monitor size in pixels, queried on each call rather than stored.
    int GetFullscreenWidth() override { return GetSystemMetrics(SM_CXSCREEN); }
    int GetFullscreenHeight() override { return GetSystemMetrics(SM_CYSCREEN); }
    void Shutdown(bool) override {}

private:
    std::string name_;
    SWindowSize size_;
    bool fullscreen_ = false;
};

class StandaloneEngine final : public IHostEngine {
public:
    bool Create(IHost* host, const std::string& platformName) override {
        SetPlatformHost(host);
        config_ = std::make_unique<CConfig>();
        ApplyConfigDefaults(*config_);
        // The loop has no break, so the last device with a matching name wins. Without a match
        // Create still returns true, and HasDeviceDescription is what tells the caller.
        for (const auto& device : GetDeviceTypeList())
            if (platformName == device->GetName())
                device_ = device;
        return true;
    }
    std::string GetStartupError() override { return {}; }
    // Ends the life of the configuration, so a pointer obtained from GetConfig must not be used
    // afterwards.
    void Destroy() override {
        SetPlatformHost(nullptr);
        device_.reset();
        config_.reset();
    }
    bool HasDeviceDescription() override { return device_ != nullptr; }
    std::shared_ptr<IHostInputSource> CreateInputSource(HWND) override { return nullptr; }
    void RegisterObjectLibraries() override {}
    IConfig* GetConfig() override { return config_.get(); }
    // The key itself serves as the text; the null test matters because a std::string cannot be
    // built from a null pointer.
    std::string GetText(const char* key) override { return key ? key : ""; }

    std::shared_ptr<IHostProject> LoadProject(const std::string& projectFileName) override {
        SProjectFileChoice choice = ChooseProjectFile(projectFileName, [this](const std::string& name) {
            return !FindInRoots(name).empty();
        });
        if (choice.fileName.empty())
            return nullptr;
        std::string found = FindInRoots(choice.fileName);
        VELTO_LOG(LogInfo, "Project %s: %s; running an empty scene until projects load", choice.fileName.c_str(),
                  found.empty() ? "not found" : found.c_str());
        // The name comes from the requested file, not the chosen one: "Demo/Intro.dat" gives
        // "Intro".
        std::string name = std::filesystem::path(projectFileName).stem().string();
        // The project holds its own copies and no link to the engine, so it can outlive Destroy.
        return std::make_shared<EmptyProject>(name, SWindowSize{config_->GetDesignWidth(), config_->GetDesignHeight()});
    }

    void ReportEventValue(const std::string&, const std::string&, int) override {}
    void OnPowerEvent(int) override {}
    void RequestScreenshot() override {}

private:
    // The native path of the file in the first root path that holds it; empty when none does.
    std::string FindInRoots(const std::string& fileName) {
        // Stays the search root if GetString leaves it unchanged.
        std::string roots = "Game";
        config_->GetString("FileSystem.RootPaths", roots);
        std::vector<std::string> rootList;
        SplitString(roots, rootList, ";", true);
        // List order is priority: with "Game;Mods", a file present in both is taken from Game.
        for (const std::string& root : rootList) {
            std::string path = WideToUtf8(ResolveNativePath(root + "/" + fileName));
            // With an error code passed in, a failed query yields false instead of throwing, and
            // the search moves on to the next root.
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error))
                return path;
        }
        return {};
    }

    std::unique_ptr<CConfig> config_;
    std::shared_ptr<IDeviceTypeInfo> device_;
};

} // namespace

std::unique_ptr<IHostEngine> CreateStandaloneEngine() { return std::make_unique<StandaloneEngine>(); }

} // namespace Velto
