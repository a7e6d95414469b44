#pragma once
// The filter that decides which widgets may receive input: entries keyed by priority (the
// greatest key is the active one), a force-no-filter switch and the widgets excluded while they
// are dragged or grabbed.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/kyve_guid.h"
#include "core/math_types.h"

namespace Velto {

class CHierarchyObject;

struct SDebugTextLine {
    std::string text;
    color tint;
};

class IActiveWidgetsFilter {
public:
    virtual ~IActiveWidgetsFilter() = default;
    virtual void ClearAllowedObjects(std::int32_t key) = 0;
    virtual void AddAllowedObject(const CHierarchyObject* object, std::int32_t key) = 0;
    virtual void ClearDeniedClasses(std::int32_t key) = 0;
    virtual void AddDeniedClass(const std::string& className, std::int32_t key) = 0;
    virtual void ClearAllowedClasses(std::int32_t key) = 0;
    // Empties every part of the entry; the entry goes once it is pruned.
    virtual void ClearEntry(std::int32_t key) = 0;
    virtual void AddAllowedClass(const std::string& className, std::int32_t key) = 0;
    virtual void ClearGestureKinds(std::int32_t key) = 0;
    virtual void SetGestureKinds(const std::set<std::int32_t>& kinds, std::int32_t key) = 0;
    virtual void ClearGestureFreeObjects(std::int32_t key) = 0;
    virtual void AddGestureFreeObject(const CHierarchyObject* object, std::int32_t key) = 0;
    virtual bool IsWidgetAllowed(const CHierarchyObject* object) = 0;
    virtual void RemoveAllEntries() = 0;
    // The active entry's key in decimal, or "NO FILTER".
    virtual std::string GetActiveFilterName() = 0;
    virtual void SetForceNoFilter(bool force) = 0;
    // An object may stand there more than once; one IncludeWidget takes every entry away.
    virtual void ExcludeWidget(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void IncludeWidget(const CHierarchyObject* object) = 0;
};

class CActiveWidgetsFilter final : public IActiveWidgetsFilter {
public:
    void ClearAllowedObjects(std::int32_t key) override;
    void AddAllowedObject(const CHierarchyObject* object, std::int32_t key) override;
    void ClearDeniedClasses(std::int32_t key) override;
    void AddDeniedClass(const std::string& className, std::int32_t key) override;
    void ClearAllowedClasses(std::int32_t key) override;
    void ClearEntry(std::int32_t key) override;
    void AddAllowedClass(const std::string& className, std::int32_t key) override;
    void ClearGestureKinds(std::int32_t key) override;
    void SetGestureKinds(const std::set<std::int32_t>& kinds, std::int32_t key) override;
    void ClearGestureFreeObjects(std::int32_t key) override;
    void AddGestureFreeObject(const CHierarchyObject* object, std::int32_t key) override;
    bool IsWidgetAllowed(const CHierarchyObject* object) override;
    void RemoveAllEntries() override { entries_.clear(); }
    std::string GetActiveFilterName() override;
    void SetForceNoFilter(bool force) override { forceNoFilter_ = force; }
    void ExcludeWidget(const std::shared_ptr<CHierarchyObject>& object) override;
    void IncludeWidget(const CHierarchyObject* object) override;

    // Narrows a new sequence's kinds to the active entry's, unless the object is gesture-free
    // there; does not prune.
    void FilterGestures(const CHierarchyObject* object, std::set<std::int32_t>& kinds) const;
    // "Input filter: " and one line per excluded widget; the first in the given tint.
    void DrawDebugLines(std::vector<SDebugTextLine>& lines, const color& tint);
    std::size_t GetEntryCount() const { return entries_.size(); }

private:
    struct SEntry {
        std::int32_t key = 0;
        std::vector<std::string> deniedClasses;
        std::vector<KYVE_GUID> allowedObjects;
        std::vector<std::string> allowedClasses;
        std::set<std::int32_t> gestureKinds;
        std::vector<KYVE_GUID> gestureFreeObjects;
    };

    SEntry* Find(std::int32_t key);
    SEntry& Obtain(std::int32_t key);
    void Prune();

    std::vector<SEntry> entries_;
    bool forceNoFilter_ = false;
    std::vector<std::weak_ptr<CHierarchyObject>> excluded_;
};

} // namespace Velto
