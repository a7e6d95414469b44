/*
 * Passes each editor report to the registered listeners in the order they were added. The seven
 * change reports go through ForwardChange, which drops them while suppressed; ShowMessage calls
 * Forward directly. The list holds weak pointers, so registering does not keep a listener alive,
 * and AddListener and RemoveListener clear out the expired entries.
 */
#include "core/editor_mode_dispatcher.h"

#include <algorithm>

namespace Velto {

// Listeners may add or remove listeners while they are called. The pass runs over a copy, so
// a removal never shifts another listener out of its turn; a listener removed before its turn
// is not called, and one added during the pass is called at the end of it.
template <class Call>
void CEditorModeDispatcher::Forward(const Call& call) {
    std::vector<std::weak_ptr<IEditorModeListner>> pending = listeners_;
    // Strong references keep every listener already called alive until the pass ends, so a new
    // listener cannot reuse the address of one in this list.
    std::vector<std::shared_ptr<IEditorModeListner>> called;
    while (!pending.empty()) {
        for (const auto& entry : pending) {
            std::shared_ptr<IEditorModeListner> listener = entry.lock();
            // Checked against the live list, not the copy. With A, B and C registered, if A
            // removes B and adds D, the calls go A, C, then D.
            if (!listener || !IsRegistered(listener.get()))
                continue;
            if (std::find(called.begin(), called.end(), listener) != called.end())
                continue;
            // Noted before the call, so a listener that removes and adds itself again is not
            // called twice.
            called.push_back(listener);
            call(*listener);
        }
        pending.clear();
        // Collects the listeners added during the round; the pass ends once a round leaves none
        // uncalled.
        for (const auto& entry : listeners_) {
            std::shared_ptr<IEditorModeListner> listener = entry.lock();
            if (listener && std::find(called.begin(), called.end(), listener) == called.end())
                pending.push_back(entry);
        }
    }
}

template <class Call>
void CEditorModeDispatcher::ForwardChange(const Call& call) {
    // Tested once before the pass, so suppressing from within a listener does not stop the report
    // under way.
    if (!suppressed_)
        Forward(call);
}

void CEditorModeDispatcher::OnObjectDeleted(const Object& object) {
    ForwardChange([&](IEditorModeListner& listener) { listener.OnObjectDeleted(object); });
}

void CEditorModeDispatcher::OnObjectCreated(const Object& object) {
    ForwardChange([&](IEditorModeListner& listener) { listener.OnObjectCreated(object); });
}

void CEditorModeDispatcher::OnPropertyChanged(const Object& object, const std::shared_ptr<IProperty>& property) {
    ForwardChange([&](IEditorModeListner& listener) { listener.OnPropertyChanged(object, property); });
}

void CEditorModeDispatcher::OnObjectReparented(const Object& object, const Object& newParent,
                                               const std::shared_ptr<IHierarchy>& newParentHierarchy) {
    ForwardChange(
        [&](IEditorModeListner& listener) { listener.OnObjectReparented(object, newParent, newParentHierarchy); });
}

void CEditorModeDispatcher::OnObjectMovedBackward(const Object& object) {
    ForwardChange([&](IEditorModeListner& listener) { listener.OnObjectMovedBackward(object); });
}

void CEditorModeDispatcher::OnObjectMovedForward(const Object& object) {
    ForwardChange([&](IEditorModeListner& listener) { listener.OnObjectMovedForward(object); });
}

void CEditorModeDispatcher::OnObjectRenamed(const Object& object) {
    ForwardChange([&](IEditorModeListner& listener) { listener.OnObjectRenamed(object); });
}

void CEditorModeDispatcher::ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) {
    Forward([&](IEditorModeListner& listener) { listener.ShowMessage(kind, title, text); });
}

void CEditorModeDispatcher::AddListener(const std::shared_ptr<IEditorModeListner>& listener) {
    Purge();
    if (listener && !IsRegistered(listener.get()))
        listeners_.push_back(listener);
}

void CEditorModeDispatcher::RemoveListener(const std::shared_ptr<IEditorModeListner>& listener) {
    Purge();
    // An expired entry locks to null and would equal a null listener; the purge has already taken
    // those out.
    std::erase_if(listeners_, [&](const auto& entry) { return entry.lock() == listener; });
}

void CEditorModeDispatcher::Purge() {
    std::erase_if(listeners_, [](const auto& entry) { return entry.expired(); });
}

bool CEditorModeDispatcher::IsRegistered(const IEditorModeListner* listener) const {
    // The pointer must not be null, since an expired entry would match it. Both callers check
    // first.
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& entry) { return entry.lock().get() == listener; });
}

} // namespace Velto
