#pragma once
// The mini project grown for the start: beside the mini project's nodes, a node without a
// file, a zoom outside every content, a node whose name merely holds "MainMenu", a second
// "Is Main Menu" node, the main-menu location "DMainMenu", a start-up map, a cut scene and a
// plain node, a second content of type 0 and one of type 5. Every scene file holds a 2D
// scene and an object counting its OnEnter calls; the HUD's file holds "HUDScene". The
// preload's task is the test's: it starts, refuses to start or runs on its own thread.
#include "core/async_task.h"
#include "core/io_manager_interface.h"
#include "engine/default_services.h"
#include "hierarchy/hierarchy_object.h"
#include "support/mini_project.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace Velto::Test {

// Counts the OnEnter calls of its hierarchy. Registered as "CTestEnterCounter".
class CTestEnterCounter : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void OnEnter() override {
        CHierarchyObject::OnEnter();
        ++entered;
    }
    int entered = 0;
};

enum class EPreloadTask {
    // A real worker thread.
    Thread,
    // Starts, but the job runs only when the test runs it or waits for it.
    Held,
    // Cannot start.
    Refused,
    // The I/O manager makes no task.
    None,
};

class HeldTask final : public IAsyncTask {
public:
    explicit HeldTask(bool starts) : starts_(starts) {}
    void SetJob(AsyncJob job, bool) override { job_ = std::move(job); }
    void SetCompletion(AsyncJob) override {}
    bool Start(std::uint32_t) override {
        started_ = starts_;
        return starts_;
    }
    void RequestCancel() override {}
    bool IsRunning() const override { return started_ && !ran_; }
    WaitResult WaitUntilFinished() override {
        RunJob();
        return WaitResult::Signaled;
    }
    bool IsCancellable() const override { return false; }
    bool IsCancelRequested() const override { return false; }
    std::uint32_t GetUserValue() const override { return 0; }
    void RunJob() {
        if (!started_ || ran_)
            return;
        ran_ = true;
        job_(nullptr);
    }
    bool HasRun() const { return ran_; }

private:
    bool starts_;
    bool started_ = false;
    bool ran_ = false;
    AsyncJob job_;
};

// The engine's I/O manager with the preload's task replaced as the test asks.
class TaskChoosingIOManager final : public IIOManager {
public:
    TaskChoosingIOManager(std::shared_ptr<IIOManager> real, EPreloadTask kind) : real_(std::move(real)), kind_(kind) {}
    bool LoadXmlInto(const std::shared_ptr<IHierarchy>& h, const std::shared_ptr<IXMLNode>& n,
                     const std::shared_ptr<CHierarchyObject>& p) override {
        return real_->LoadXmlInto(h, n, p);
    }
    bool LoadFileInto(const std::shared_ptr<IHierarchy>& h, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& p) override {
        return real_->LoadFileInto(h, path, p);
    }
    bool LoadXml(const std::shared_ptr<IHierarchy>& h, const std::shared_ptr<IXMLNode>& n, bool clear) override {
        return real_->LoadXml(h, n, clear);
    }
    bool LoadFile(const std::shared_ptr<IHierarchy>& h, const std::string& path, bool flag) override {
        return real_->LoadFile(h, path, flag);
    }
    bool ActivateHierarchy(const std::shared_ptr<IHierarchy>& h) override { return real_->ActivateHierarchy(h); }
    bool SaveHierarchy(const std::shared_ptr<IHierarchy>& h, const std::shared_ptr<IStreamWriter>& w) override {
        return real_->SaveHierarchy(h, w);
    }
    bool IsBusy() override { return real_->IsBusy(); }
    void WaitUntilIdle() override { real_->WaitUntilIdle(); }
    void AddListener(const std::shared_ptr<IIOManagerListener>& l) override { real_->AddListener(l); }
    void RemoveListener(const std::shared_ptr<IIOManagerListener>& l) override { real_->RemoveListener(l); }
    void RemoveAllListeners() override { real_->RemoveAllListeners(); }
    std::shared_ptr<IAsyncTask> CreateAsyncTask() override {
        switch (kind_) {
        case EPreloadTask::Thread: return real_->CreateAsyncTask();
        case EPreloadTask::Held: held = std::make_shared<HeldTask>(true); return held;
        case EPreloadTask::Refused: held = std::make_shared<HeldTask>(false); return held;
        case EPreloadTask::None: return nullptr;
        }
        return nullptr;
    }
    std::shared_ptr<HeldTask> held;

private:
    std::shared_ptr<IIOManager> real_;
    EPreloadTask kind_;
};

class StartProject {
public:
    static constexpr const char* kProjectFile = "start.kyveproject";

    explicit StartProject(EPreloadTask task);
    ~StartProject();

    // Loads the grown project with the "StartUp Hierarchy" at the node of that path ("" for
    // none) and the project's fields set as given ("Survey=1").
    std::shared_ptr<CProject> Load(const std::string& startupPath,
                                   std::initializer_list<std::pair<const char*, const char*>> fields = {});
    std::shared_ptr<CHierarchyObject> Node(const std::string& path) const { return mini_.Node(path); }
    // The OnEnter count of the hierarchy's counter; -1 without one.
    static int EnteredCount(const std::shared_ptr<CHierarchy>& hierarchy);
    MiniProject& Mini() { return mini_; }
    std::shared_ptr<HeldTask> Held() const { return io_ ? io_->held : nullptr; }

private:
    MiniProject mini_;
    TempDir data_;
    std::string savedDataHome_;
    std::shared_ptr<TaskChoosingIOManager> io_;
};

} // namespace Velto::Test
