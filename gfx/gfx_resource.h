#pragma once
// Graphics resources (images, fonts): shared by name, holding device data only
// while a usage handle is alive. A usage handle is a shared pointer with its own
// control block whose release unloads the resource instead of deleting it; at
// most one is alive per resource, and every caller gets a copy of it.
#include <memory>
#include <string>

#include <sparsehash/dense_hash_map>

#include "Source/LowLevel/renderer_types.h"
#include "hierarchy/gfx_interfaces.h"

namespace Velto {

// Once set, handle releases touch nothing: owners may already be gone.
void SetResourcesShuttingDown(bool shuttingDown);
bool AreResourcesShuttingDown();

class CGfxResource : public virtual IGfxResource {
public:
    ~CGfxResource() override = default;

    virtual void ReleaseForRendererChange() { Unload(); }
    virtual void RestoreAfterRendererChange() { Load(); }
    virtual void Load() {}
    virtual void Unload() {}
    virtual void Refresh() {}

    // The live handle, or a new one whose first use loads the resource.
    std::shared_ptr<CGfxResource> AcquireHandle();
    std::shared_ptr<CGfxResource> GetSelf() const { return self_.lock(); }
    void SetSelf(const std::shared_ptr<CGfxResource>& self) { self_ = self; }
    bool HasLiveHandle() const { return !handle_.expired(); }
    bool RefreshIfUsed();

    bool IsPlaceholder() const { return placeholder_; }
    bool HasContent() const { return content_; }

protected:
    bool placeholder_ = false;
    bool content_ = true;

private:
    std::weak_ptr<CGfxResource> handle_;
    std::weak_ptr<CGfxResource> self_;
};

// ASCII letters only; every other byte unchanged.
std::string LowerAscii(const std::string& text);

// The name cache of one kind of resource. The one-byte names 0xFE and 0xFF are
// the map's reserved keys and never name a resource.
template <class T>
class CResourceManager {
public:
    CResourceManager() {
        map_.set_empty_key(std::string(1, '\xFE'));
        map_.set_deleted_key(std::string(1, '\xFF'));
    }
    virtual void UnloadAll() {
        for (auto& entry : map_)
            entry.second->ReleaseForRendererChange();
    }
    virtual void ReloadAll() {
        for (auto& entry : map_)
            entry.second->RestoreAfterRendererChange();
    }
    virtual ~CResourceManager() = default;
    virtual std::shared_ptr<T> LoadResource(const std::string& name) = 0;
    virtual std::shared_ptr<T> CreatePlaceholder() { return nullptr; }
    virtual std::shared_ptr<T> FindResource(const std::string& name) { return Find(LowerAscii(name)); }
    virtual std::shared_ptr<T> Find(const std::string& name) {
        if (IsReservedName(name))
            return nullptr;
        const auto found = map_.find(name);
        return found != map_.end() ? found->second : nullptr;
    }

    // The name as the caller normalised it.
    std::shared_ptr<T> Get(const std::string& name) {
        if (name.empty() || IsReservedName(name))
            return nullptr;
        if (std::shared_ptr<T> found = Find(name))
            return found;
        std::shared_ptr<T> made = LoadResource(name);
        if (!made)
            made = CreatePlaceholder();
        if (!made)
            return nullptr;
        map_[name] = made;
        return made;
    }
    std::shared_ptr<T> GetResource(const std::string& name) { return Get(LowerAscii(name)); }
    std::shared_ptr<T> GetHandle(const std::string& name) {
        const std::shared_ptr<T> resource = GetResource(name);
        if (!resource)
            return nullptr;
        return std::dynamic_pointer_cast<T>(resource->AcquireHandle());
    }
    bool RefreshLive() {
        for (auto& entry : map_)
            entry.second->RefreshIfUsed();
        return true;
    }
    bool RemoveIdle() {
        for (auto entry = map_.begin(); entry != map_.end(); ++entry)
            if (!entry->second->HasLiveHandle())
                map_.erase(entry);
        return true;
    }
    std::size_t GetCount() const { return map_.size(); }

    static bool IsReservedName(const std::string& name) {
        return name.size() == 1 && (name[0] == '\xFE' || name[0] == '\xFF');
    }

protected:
    google::dense_hash_map<std::string, std::shared_ptr<T>> map_;
};

// A ring of 8 scratch matrices; the first call answers the second, all identity at first.
Matrix4x4* GetTempMatrix();
// A ring of 8 scratch 3x3 matrices, zeroed at start.
float* GetTempMatrix3();
Matrix4x4* CopyMatrix4x4(Matrix4x4* destination, const Matrix4x4* source);

} // namespace Velto
