#pragma once
// IIOManager: the long operations of a hierarchy (loads, activation, saving) on a worker
// thread, so the main thread keeps rendering. One request runs at a time: a start call blocks
// until the previous load or save has finished; the main thread polls IsBusy or waits with
// WaitUntilIdle before it touches the hierarchy again. The engine core makes the process-wide
// manager (reflection/io_manager.h) and hands it out through GetIOManager.
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class IAsyncTask;
class IHierarchy;
class IIOManager;
class IStreamWriter;
class IXMLNode;

// Told about loads only; saves are silent.
class IIOManagerListener {
public:
    virtual ~IIOManagerListener() = default;
    // On the thread that asked for the load, before the worker starts.
    virtual void OnLoadStarted(const std::shared_ptr<IIOManager>& manager) = 0;
    // On the asking thread: the worker could not be started.
    virtual void OnLoadFailed(const std::shared_ptr<IIOManager>& manager) = 0;
    // On the loader thread, once the hierarchy's operation has returned (whatever it made of it).
    virtual void OnLoadFinished(const std::shared_ptr<IIOManager>& manager) = 0;
};

class IIOManager {
public:
    virtual ~IIOManager() = default;

    // Every start call answers false without a hierarchy (saves also without a writer) or when
    // its worker cannot start; the manager is idle again afterwards.
    // The node's objects under the parent.
    virtual bool LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                             const std::shared_ptr<CHierarchyObject>& parent) = 0;
    // The file's objects under the parent.
    virtual bool LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                              const std::shared_ptr<CHierarchyObject>& parent) = 0;
    // clear empties the tree first.
    virtual bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                         bool clear) = 0;
    // The binary form when the file has one, else the text form.
    virtual bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) = 0;
    // Every object of the tree once.
    virtual bool ActivateHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) = 0;
    // The compressed binary form into the writer.
    virtual bool SaveHierarchy(const std::shared_ptr<IHierarchy>& hierarchy,
                               const std::shared_ptr<IStreamWriter>& writer) = 0;

    // A load or save is running.
    virtual bool IsBusy() = 0;
    virtual void WaitUntilIdle() = 0;

    // Held weakly, in the order added, each once. A listener removed while a load runs may
    // still hear that load's end.
    virtual void AddListener(const std::shared_ptr<IIOManagerListener>& listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) = 0;
    virtual void RemoveAllListeners() = 0;

    // A new task for the game's own background work; the manager keeps nothing of it.
    virtual std::shared_ptr<IAsyncTask> CreateAsyncTask() = 0;
};

} // namespace Velto
