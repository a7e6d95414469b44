/*
 * Keeps a list of filter entries sorted by key and answers from its last entry, the one with the
 * greatest key, whether an object may receive input. The Add and Set calls create an entry on
 * demand, while the Clear calls only empty an entry that exists; removal is left to Prune, which
 * IsWidgetAllowed and GetActiveFilterName run first. Excluded widgets and the force switch are
 * held apart from the entries and are tested before them. Objects are remembered by GUID or weak
 * pointer, so the filter keeps no widget alive.
 */
#include "input/active_widgets_filter.h"

#include <algorithm>

#include "hierarchy/hierarchy_object.h"
#include "reflection/class_type_info.h"

namespace Velto {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool Contains(const std::vector<KYVE_GUID>& guids, const KYVE_GUID& guid) {
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

} // namespace

CActiveWidgetsFilter::SEntry* CActiveWidgetsFilter::Find(std::int32_t key) {
    for (SEntry& entry : entries_)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// Returns the entry for the key, inserting an empty one when there is none. The reference is good
// only until entries_ next grows or shrinks, so callers use it at once.
CActiveWidgetsFilter::SEntry& CActiveWidgetsFilter::Obtain(std::int32_t key) {
    if (SEntry* entry = Find(key))
        return *entry;
    // Inserting before the first greater key keeps the list ascending, which the uses of
    // entries_.back() rely on. With keys 1, 5 and 9, a new 7 goes in before 9 and 9 stays active.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), key,
                                     [](std::int32_t k, const SEntry& entry) { return k < entry.key; });
    SEntry made;
    made.key = key;
    return *entries_.insert(at, std::move(made));
}

// Gesture kinds and gesture-free objects do not keep an entry alive.
void CActiveWidgetsFilter::Prune() {
    // Stops at the first entry from the top that still has a class or object rule. Empty entries
    // below it stay in the list until they come to the top themselves.
    while (!entries_.empty()) {
        const SEntry& top = entries_.back();
        if (!top.deniedClasses.empty() || !top.allowedClasses.empty() || !top.allowedObjects.empty())
            return;
        entries_.pop_back();
    }
}

void CActiveWidgetsFilter::ClearAllowedObjects(std::int32_t key) {
    if (SEntry* entry = Find(key))
        entry->allowedObjects.clear();
}

void CActiveWidgetsFilter::AddAllowedObject(const CHierarchyObject* object, std::int32_t key) {
    if (object != nullptr)
        Obtain(key).allowedObjects.push_back(object->GetGuid());
}

void CActiveWidgetsFilter::ClearDeniedClasses(std::int32_t key) {
    if (SEntry* entry = Find(key))
        entry->deniedClasses.clear();
}

void CActiveWidgetsFilter::AddDeniedClass(const std::string& className, std::int32_t key) {
    Obtain(key).deniedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearAllowedClasses(std::int32_t key) {
    if (SEntry* entry = Find(key))
        entry->allowedClasses.clear();
}

// Each call copes with a missing key, so clearing an unknown entry does nothing and creates
// nothing.
void CActiveWidgetsFilter::ClearEntry(std::int32_t key) {
    ClearDeniedClasses(key);
    ClearAllowedClasses(key);
    ClearAllowedObjects(key);
    ClearGestureKinds(key);
    ClearGestureFreeObjects(key);
}

void CActiveWidgetsFilter::AddAllowedClass(const std::string& className, std::int32_t key) {
    Obtain(key).allowedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearGestureKinds(std::int32_t key) {
    if (SEntry* entry = Find(key))
        entry->gestureKinds.clear();
}

void CActiveWidgetsFilter::SetGestureKinds(const std::set<std::int32_t>& kinds, std::int32_t key) {
    Obtain(key).gestureKinds = kinds;
}

void CActiveWidgetsFilter::ClearGestureFreeObjects(std::int32_t key) {
    if (SEntry* entry = Find(key))
        entry->gestureFreeObjects.clear();
}

void CActiveWidgetsFilter::AddGestureFreeObject(const CHierarchyObject* object, std::int32_t key) {
    if (object != nullptr)
        Obtain(key).gestureFreeObjects.push_back(object->GetGuid());
}

// Tests run from strongest to weakest: exclusion, the force switch, the allowed objects, then the
// class chain. An excluded widget is therefore refused even while the force switch is on.
bool CActiveWidgetsFilter::IsWidgetAllowed(const CHierarchyObject* object) {
    if (object == nullptr)
        return false;
    for (const auto& weak : excluded_)
        if (weak.lock().get() == object)
            return false;
    if (forceNoFilter_)
        return true;
    Prune();
    if (entries_.empty())
        return true;
    const SEntry& active = entries_.back();
    // A listed object passes even when its own class is denied.
    if (Contains(active.allowedObjects, object->GetGuid()))
        return true;
    // The nearest class decides.
    for (std::shared_ptr<CClassTypeInfo> classInfo = object->GetClassTypeInfo(); classInfo;
         classInfo = classInfo->GetBaseClass()) {
        // Allowed is tested before denied at each level, so a class on both lists passes. With a
        // base class denied and a derived one allowed, objects of the derived class pass and other
        // objects of the base are refused.
        if (Contains(active.allowedClasses, classInfo->GetName()))
            return true;
        if (Contains(active.deniedClasses, classInfo->GetName()))
            return false;
    }
    // No match means allowed, so the allowed lists refuse nobody by themselves; they only make
    // exceptions to the denied classes.
    return true;
}

std::string CActiveWidgetsFilter::GetActiveFilterName() {
    Prune();
    return entries_.empty() ? std::string("NO FILTER") : std::to_string(entries_.back().key);
}

void CActiveWidgetsFilter::ExcludeWidget(const std::shared_ptr<CHierarchyObject>& object) {
    excluded_.push_back(object);
}

void CActiveWidgetsFilter::IncludeWidget(const CHierarchyObject* object) {
    // Expired pointers lock to null, so they stay in the list when a live object is passed and are
    // dropped when null is passed.
    std::erase_if(excluded_, [object](const std::weak_ptr<CHierarchyObject>& weak) {
        return weak.lock().get() == object;
    });
}

// Since nothing is pruned here, an entry holding only gesture kinds takes effect until a pruning
// call removes it.
void CActiveWidgetsFilter::FilterGestures(const CHierarchyObject* object, std::set<std::int32_t>& kinds) const {
    if (entries_.empty())
        return;
    const SEntry& active = entries_.back();
    if (object != nullptr && Contains(active.gestureFreeObjects, object->GetGuid()))
        return;
    // An empty set means no limit, not that every kind is refused.
    if (active.gestureKinds.empty())
        return;
    // Keeps the kinds present in both sets: {1, 2, 5} against {2, 5, 7} leaves {2, 5}. With
    // nothing in common the caller gets an empty set.
    std::set<std::int32_t> narrowed;
    for (std::int32_t kind : kinds)
        if (active.gestureKinds.count(kind) != 0)
            narrowed.insert(kind);
    kinds = std::move(narrowed);
}

void CActiveWidgetsFilter::DrawDebugLines(std::vector<SDebugTextLine>& lines, const color& tint) {
    lines.push_back({"Input filter: " + GetActiveFilterName(), tint});
    const color grey{0.2f, 0.2f, 0.2f, 1.0f};
    for (const auto& weak : excluded_) {
        const std::shared_ptr<CHierarchyObject> object = weak.lock();
        std::string text = "Input filter used widget: " + (object ? object->GetName() : std::string("empty ptr"));
        if (forceNoFilter_)
            text += "(force no filter)";
        lines.push_back({std::move(text), grey});
    }
}

} // namespace Velto
