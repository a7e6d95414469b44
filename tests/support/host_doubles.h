/*
 * Lets a test run the application host with no real engine, window input or game behind it.
 * RecordingEngine is the way in: its CreateInputSource and LoadProject hand out the input source
 * and project it made at construction, so a test can set their answers beforehand and read their
 * logs afterwards. Queries return plain fields, while commands raise a counter or append to a
 * vector, which keeps the order within that log but not between logs. Of the project's answers,
 * only the fullscreen flag is changed by a call from the host.
 */
#pragma once
// Recording stand-ins for what the application host drives: the engine core, the input
// source and the project. Counters and logs are public; answers are set by the test.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/host_engine.h"
#include "core/host_project.h"
#include "support/fake_config.h"

namespace Velto::Test {

// The starting answers describe an 800 by 600 game in a window, with no switch pending and a
// renderer that agrees to switch, so a test sets only what it varies.
class RecordingProject final : public IHostProject {
public:
    std::string name = "game";
    SWindowSize windowSize{800, 600};
    bool fullscreen = false;
    bool canRunWindowed = true;
    bool isCE = false;
    bool switchPending = false;
    bool rendererSwitches = true;
    int fullscreenWidth = 1280;
    int fullscreenHeight = 1024;

    std::vector<double> updates;
    int renders = 0;
    int repaints = 0;
    std::vector<bool> activations;
    int menusShown = 0;
    int badScreenDialogs = 0;
    std::vector<bool> commits;
    int starts = 0;
    int firstScenes = 0;
    int shutdowns = 0;
    // Borrowed from the host and only stored here; nothing in this class calls through it.
    IVeltoApp* application = nullptr;

    void SetApplication(IVeltoApp* app) override { application = app; }
    std::string GetName() override { return name; }
    SWindowSize GetWindowSize() override { return windowSize; }
    bool IsFullscreen() override { return fullscreen; }
    bool CanRunWindowed() override { return canRunWindowed; }
    bool IsCE() override { return isCE; }
    void Start() override { ++starts; }
    void ShowFirstScene() override { ++firstScenes; }
    bool IsSwitchPending() override { return switchPending; }
    void Update(double frameTime) override { updates.push_back(frameTime); }
    void Render() override { ++renders; }
    void RepaintWindow() override { ++repaints; }
    void SetActive(bool active) override { activations.push_back(active); }
    void ShowInGameMenu(bool) override { ++menusShown; }
    void ShowBadScreenSizeDialog() override { ++badScreenDialogs; }
    // Gives the answer only. The fullscreen flag stays as it is until CommitFullscreenToggle is
    // told that the switch worked.
    bool SwitchRendererFullscreen() override { return rendererSwitches; }
    // A commit is logged whether or not it switched, but only true flips the flag: from false,
    // commits of true, false, true leave it true, true, false.
    void CommitFullscreenToggle(bool switched) override {
        commits.push_back(switched);
        if (switched)
            fullscreen = !fullscreen;
    }
    int GetFullscreenWidth() override { return fullscreenWidth; }
    int GetFullscreenHeight() override { return fullscreenHeight; }
    void Shutdown(bool) override { ++shutdowns; }
};

class RecordingInputSource final : public IHostInputSource {
public:
    // Messages this source consumes.
    std::vector<UINT> consumes;
    std::vector<UINT> seen;
    // Runs parallel to the list of messages: entry i here belongs to message i there, so clear
    // both or neither.
    std::vector<std::pair<WPARAM, LPARAM>> seenArguments;
    int activations = 0;
    int deactivations = 0;
    int clientWidth = 0;
    int clientHeight = 0;

    // Recording comes before the decision, so messages the source declines are logged too. With an
    // empty list of consumed messages it declines everything.
    bool HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(message);
        seenArguments.emplace_back(wParam, lParam);
        for (UINT consumed : consumes)
            if (consumed == message)
                return true;
        return false;
    }
    void SetWindowSize(int width, int height) override {
        clientWidth = width;
        clientHeight = height;
    }
    void NotifyActivated() override { ++activations; }
    void NotifyDeactivated() override { ++deactivations; }
};

// Owns its project, input source and configuration; the host holds only this engine.
class RecordingEngine final : public IHostEngine {
public:
    // Made with the engine and shared with the host, so a test can still read the logs after the
    // host lets go. Repeated loads return this same object with its counts still running.
    std::shared_ptr<RecordingProject> project = std::make_shared<RecordingProject>();
    std::shared_ptr<RecordingInputSource> input = std::make_shared<RecordingInputSource>();
    FakeConfig config;
    std::map<std::string, std::string> texts;
    bool createSucceeds = true;
    std::string startupError;
    bool hasDevice = true;
    bool giveProject = true;

    std::string platformName;
    std::vector<std::string> calls;
    std::vector<std::string> loadedProjects;
    int screenshots = 0;
    std::vector<int> powerEvents;

    // The attempt is logged even when the test makes it fail.
    bool Create(IHost*, const std::string& platform) override {
        platformName = platform;
        calls.push_back("Create");
        return createSucceeds;
    }
    std::string GetStartupError() override { return startupError; }
    void Destroy() override { calls.push_back("Destroy"); }
    bool HasDeviceDescription() override { return hasDevice; }
    std::shared_ptr<IHostInputSource> CreateInputSource(HWND) override { return input; }
    void RegisterObjectLibraries() override { calls.push_back("RegisterObjectLibraries"); }
    IConfig* GetConfig() override { return &config; }
    // A key with no entry comes back as its own text, so a test can recognise untranslated
    // strings. The key must not be null, since a string is built from it for the lookup.
    std::string GetText(const char* key) override {
        auto found = texts.find(key);
        return found == texts.end() ? std::string(key) : found->second;
    }
    // The name is logged even when no project is given, and it does not affect which project is
    // returned.
    std::shared_ptr<IHostProject> LoadProject(const std::string& name) override {
        loadedProjects.push_back(name);
        return giveProject ? project : nullptr;
    }
    void ReportEventValue(const std::string& name, const std::string& value, int flag) override {
        calls.push_back("Report " + name + "=" + value + "/" + std::to_string(flag));
    }
    void OnPowerEvent(int event) override { powerEvents.push_back(event); }
    void RequestScreenshot() override { ++screenshots; }
};

} // namespace Velto::Test
