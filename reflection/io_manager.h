#pragma once
// CIOManager: the process-wide IIOManager. One auto-reset idle event admits one request at a
// time; loads run on the "Loader thread", saves on the "Saver thread", each reused for every
// request of its kind. The workers carry out the installed hierarchy hook's operations
// (reflection/hierarchy_io_hook.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/io_manager_interface.h"
#include "core/thread.h"

namespace Velto {

class CIOManager final : public IIOManager, public std::enable_shared_from_this<CIOManager> {
public:
    // Does not wait for a running worker; the worker keeps the manager alive until it ends.
    ~CIOManager() override;
    CIOManager(const CIOManager&) = delete;
    CIOManager& operator=(const CIOManager&) = delete;

    bool LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                     const std::shared_ptr<CHierarchyObject>& parent) override;
    bool LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& parent) override;
    bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                 bool clear) override;
    bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) override;
    bool ActivateHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) override;
    bool SaveHierarchy(const std::shared_ptr<IHierarchy>& hierarchy,
                       const std::shared_ptr<IStreamWriter>& writer) override;

    bool IsBusy() override;
    void WaitUntilIdle() override;

    void AddListener(const std::shared_ptr<IIOManagerListener>& listener) override;
    void RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) override;
    void RemoveAllListeners() override;

    std::shared_ptr<IAsyncTask> CreateAsyncTask() override;

private:
    friend std::shared_ptr<CIOManager> GetIOManagerInstance();
    CIOManager();

    enum class LoadKind : std::uint32_t { File = 0, Xml = 1, FileInto = 2, XmlInto = 3, Activate = 4 };
    struct LoadRequest;
    struct SaveRequest;
    using ListenerCall = void (IIOManagerListener::*)(const std::shared_ptr<IIOManager>&);

    // Takes the idle event; false when there is none to take.
    bool TakeIdle();
    bool StartLoad(LoadKind kind, const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                   const std::shared_ptr<IXMLNode>& node, bool flag, const std::shared_ptr<CHierarchyObject>& parent);
    // Every live listener, in order, from a copy of the list (a listener may change it).
    void TellListeners(ListenerCall call);
    static std::uint32_t LoaderMain(void* argument, Thread* thread);
    static std::uint32_t SaverMain(void* argument, Thread* thread);

    Thread loaderThread_;
    Thread saverThread_;
    SyncEvent idleEvent_;
    bool idleEventMade_ = false;
    // The loader thread reads the list while the main thread may change it.
    CriticalSection listenerLock_;
    std::vector<std::weak_ptr<IIOManagerListener>> listeners_;
};

// The process-wide manager, made when none is alive and remembered weakly.
std::shared_ptr<CIOManager> GetIOManagerInstance();

} // namespace Velto
