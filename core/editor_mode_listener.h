#pragma once
// The editor-mode listener: the reports the hierarchy sends about its
// objects, heard only by the editor's listeners (none while the game runs).
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class IHierarchy;

class IEditorModeListner {
public:
    virtual ~IEditorModeListner() = default;
    // Before the object's children are destroyed.
    virtual void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>& object) = 0;
    // After the object is attached.
    virtual void OnObjectCreated(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnEditorMessage(std::int32_t kind, const std::string& caption, const std::string& text) = 0;
    virtual void OnObjectReparented(const std::shared_ptr<CHierarchyObject>& object,
                                    const std::shared_ptr<CHierarchyObject>& newParent,
                                    const std::shared_ptr<IHierarchy>& newParentHierarchy) = 0;
    virtual void OnObjectMovedBackward(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnObjectMovedForward(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnObjectNameChanged(const std::shared_ptr<CHierarchyObject>& object) = 0;
};

// The listener the reports go to; null (nothing hears them) until one is set.
// Read from any thread.
void SetEditorModeListener(IEditorModeListner* listener);
IEditorModeListner* GetEditorModeListener();

} // namespace Velto
