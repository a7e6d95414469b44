#pragma once
// CEditorModeDispatcher: the engine core's editor-mode listener. It hands every report on to
// the listeners registered with it, which it holds weakly; while suppressed, the seven change
// reports stop here, but messages still go through.
#include <memory>
#include <vector>

#include "core/editor_mode_listener.h"

namespace Velto {

class CEditorModeDispatcher final : public IEditorModeListner {
public:
    void OnObjectDeleted(const Object& object) override;
    void OnObjectCreated(const Object& object) override;
    void OnPropertyChanged(const Object& object, const std::shared_ptr<IProperty>& property) override;
    void OnObjectReparented(const Object& object, const Object& newParent,
                            const std::shared_ptr<IHierarchy>& newParentHierarchy) override;
    void OnObjectMovedBackward(const Object& object) override;
    void OnObjectMovedForward(const Object& object) override;
    void OnObjectRenamed(const Object& object) override;
    void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) override;
    bool HearsChanges() const override { return !suppressed_ && !listeners_.empty(); }

    // Purges expired entries, then appends the listener unless it is already there.
    void AddListener(const std::shared_ptr<IEditorModeListner>& listener);
    // Purges expired entries, then erases the listener's entries.
    void RemoveListener(const std::shared_ptr<IEditorModeListner>& listener);

    void SetSuppressed(bool suppressed) { suppressed_ = suppressed; }
    bool IsSuppressed() const { return suppressed_; }
    // Entries, expired ones included.
    std::size_t GetEntryCount() const { return listeners_.size(); }

private:
    template <class Call>
    void Forward(const Call& call);
    template <class Call>
    void ForwardChange(const Call& call);
    void Purge();
    bool IsRegistered(const IEditorModeListner* listener) const;

    std::vector<std::weak_ptr<IEditorModeListner>> listeners_;
    bool suppressed_ = false;
};

} // namespace Velto
