#include "reflection/io_manager.h"

#include <algorithm>
#include <atomic>

#include "core/async_task.h"
#include "reflection/hierarchy_io_hook.h"

namespace Velto {

// Made by the asking thread, freed by it once the loader has copied it.
struct CIOManager::LoadRequest {
    LoadKind kind = LoadKind::File;
    std::shared_ptr<CIOManager> manager;
    std::shared_ptr<IHierarchy> hierarchy;
    std::string path;
    std::shared_ptr<IXMLNode> node;
    bool flag = false;
    std::shared_ptr<CHierarchyObject> parent;
    std::atomic<std::uint32_t> taken{0};
};

struct CIOManager::SaveRequest {
    std::shared_ptr<CIOManager> manager;
    std::shared_ptr<IHierarchy> hierarchy;
    std::shared_ptr<IStreamWriter> writer;
    std::atomic<std::uint32_t> taken{0};
};

namespace {

// The starter frees a request only after its worker has copied everything out of it.
template <class Request>
void WaitUntilTaken(const Request& request) {
    while (request.taken.load(std::memory_order_acquire) == 0)
        ThreadSleep(1);
}

} // namespace

CIOManager::CIOManager() { idleEventMade_ = idleEvent_.Create(false, true); }

CIOManager::~CIOManager() {
    if (loaderThread_.IsStarted())
        loaderThread_.Close();
    if (saverThread_.IsStarted())
        saverThread_.Close();
    if (idleEventMade_)
        idleEvent_.Close();
}

bool CIOManager::TakeIdle() { return idleEventMade_ && idleEvent_.Wait() == WaitResult::Signaled; }

bool CIOManager::LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                             const std::shared_ptr<CHierarchyObject>& parent) {
    return StartLoad(LoadKind::XmlInto, hierarchy, std::string(), node, false, parent);
}

bool CIOManager::LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                              const std::shared_ptr<CHierarchyObject>& parent) {
    return StartLoad(LoadKind::FileInto, hierarchy, path, nullptr, false, parent);
}

bool CIOManager::LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                         bool clear) {
    return StartLoad(LoadKind::Xml, hierarchy, std::string(), node, clear, nullptr);
}

bool CIOManager::LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) {
    return StartLoad(LoadKind::File, hierarchy, path, nullptr, flag, nullptr);
}

bool CIOManager::ActivateHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) {
    return StartLoad(LoadKind::Activate, hierarchy, std::string(), nullptr, false, nullptr);
}

bool CIOManager::StartLoad(LoadKind kind, const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                           const std::shared_ptr<IXMLNode>& node, bool flag,
                           const std::shared_ptr<CHierarchyObject>& parent) {
    if (!TakeIdle())
        return false;
    // No worker will set the event after a refused start, so the refusal gives it back.
    std::shared_ptr<CIOManager> self = weak_from_this().lock();
    if (!self || !hierarchy) {
        idleEvent_.Set();
        return false;
    }
    auto request = std::make_unique<LoadRequest>();
    request->kind = kind;
    request->manager = self;
    request->hierarchy = hierarchy;
    request->path = path;
    request->node = node;
    request->flag = flag;
    request->parent = parent;

    TellListeners(&IIOManagerListener::OnLoadStarted);
    if (IsBackgroundWorkInline()) {
        LoaderMain(request.get(), nullptr);
        return true;
    }
    if (loaderThread_.IsStarted())
        loaderThread_.Close();
    if (!loaderThread_.Start(&CIOManager::LoaderMain, 0, request.get())) {
        request.reset();
        // Idle before the listeners hear it: one of them may ask for the load again.
        idleEvent_.Set();
        TellListeners(&IIOManagerListener::OnLoadFailed);
        return false;
    }
    WaitUntilTaken(*request);
    return true;
}

std::uint32_t CIOManager::LoaderMain(void* argument, Thread*) {
    auto* request = static_cast<LoadRequest*>(argument);
    const LoadKind kind = request->kind;
    std::shared_ptr<CIOManager> manager = request->manager;
    std::shared_ptr<IHierarchy> hierarchy = request->hierarchy;
    std::string path = request->path;
    const bool flag = request->flag;
    std::shared_ptr<IXMLNode> node = request->node;
    std::shared_ptr<CHierarchyObject> parent = request->parent;
    request->taken.store(1, std::memory_order_release);
    // The request is gone from here on.

    if (IHierarchyIOHook* hook = GetHierarchyIOHook()) {
        switch (kind) {
        case LoadKind::File: hook->LoadFile(hierarchy, path, flag); break;
        case LoadKind::Xml: hook->LoadXml(hierarchy, node, flag); break;
        case LoadKind::FileInto: hook->LoadFileInto(hierarchy, path, parent); break;
        case LoadKind::XmlInto: hook->LoadXmlInto(hierarchy, node, parent); break;
        case LoadKind::Activate: hook->Activate(hierarchy); break;
        }
    }
    // The main thread owns the hierarchy again once the manager is idle, so this thread lets
    // go of it first: its last reference must not end here.
    hierarchy.reset();
    node.reset();
    parent.reset();
    manager->TellListeners(&IIOManagerListener::OnLoadFinished);
    manager->idleEvent_.Set();
    return 0;
}

bool CIOManager::SaveHierarchy(const std::shared_ptr<IHierarchy>& hierarchy,
                               const std::shared_ptr<IStreamWriter>& writer) {
    if (!TakeIdle())
        return false;
    std::shared_ptr<CIOManager> self = weak_from_this().lock();
    if (!self || !hierarchy || !writer) {
        idleEvent_.Set();
        return false;
    }
    auto request = std::make_unique<SaveRequest>();
    request->manager = self;
    request->hierarchy = hierarchy;
    request->writer = writer;
    if (IsBackgroundWorkInline()) {
        SaverMain(request.get(), nullptr);
        return true;
    }
    if (saverThread_.IsStarted())
        saverThread_.Close();
    if (!saverThread_.Start(&CIOManager::SaverMain, 0, request.get())) {
        request.reset();
        idleEvent_.Set();
        return false;
    }
    WaitUntilTaken(*request);
    return true;
}

std::uint32_t CIOManager::SaverMain(void* argument, Thread*) {
    auto* request = static_cast<SaveRequest*>(argument);
    std::shared_ptr<CIOManager> manager = request->manager;
    std::shared_ptr<IHierarchy> hierarchy = request->hierarchy;
    std::shared_ptr<IStreamWriter> writer = request->writer;
    request->taken.store(1, std::memory_order_release);

    if (IHierarchyIOHook* hook = GetHierarchyIOHook())
        hook->SaveCompressed(hierarchy, writer);
    hierarchy.reset();
    writer.reset();
    manager->idleEvent_.Set();
    return 0;
}

bool CIOManager::IsBusy() {
    if (!idleEventMade_)
        return false;
    if (idleEvent_.WaitFor(0) != WaitResult::Signaled)
        return true;
    // The test took the event: put it back.
    idleEvent_.Set();
    return false;
}

void CIOManager::WaitUntilIdle() {
    if (TakeIdle())
        idleEvent_.Set();
}

void CIOManager::AddListener(const std::shared_ptr<IIOManagerListener>& listener) {
    if (!listener)
        return;
    ScopedLock lock(listenerLock_);
    const bool listed = std::any_of(listeners_.begin(), listeners_.end(),
                                    [&](const auto& entry) { return entry.lock() == listener; });
    if (!listed)
        listeners_.push_back(listener);
}

void CIOManager::RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) {
    ScopedLock lock(listenerLock_);
    // Expired entries go too.
    std::erase_if(listeners_, [&](const auto& entry) {
        std::shared_ptr<IIOManagerListener> current = entry.lock();
        return !current || current == listener;
    });
}

void CIOManager::RemoveAllListeners() {
    ScopedLock lock(listenerLock_);
    listeners_.clear();
}

void CIOManager::TellListeners(ListenerCall call) {
    std::vector<std::weak_ptr<IIOManagerListener>> listeners;
    {
        ScopedLock lock(listenerLock_);
        listeners = listeners_;
    }
    std::shared_ptr<IIOManager> self = shared_from_this();
    for (const auto& entry : listeners)
        if (std::shared_ptr<IIOManagerListener> listener = entry.lock())
            ((*listener).*call)(self);
}

std::shared_ptr<IAsyncTask> CIOManager::CreateAsyncTask() { return Velto::CreateAsyncTask(); }

std::shared_ptr<CIOManager> GetIOManagerInstance() {
    static CriticalSection lock;
    static std::weak_ptr<CIOManager> instance;
    ScopedLock guard(lock);
    std::shared_ptr<CIOManager> manager = instance.lock();
    if (!manager) {
        manager = std::shared_ptr<CIOManager>(new CIOManager());
        instance = manager;
    }
    return manager;
}

} // namespace Velto
