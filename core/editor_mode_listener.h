#pragma once
// IEditorModeListner: what an editing tool hears of the object tree (objects made, deleted,
// renamed, moved, their properties changed) and the messages meant for the person editing.
// The hierarchy reports to the listener installed here; the engine core installs its
// dispatcher (IKyve::GetEditorModeListener) for its lifetime, which hands every report on to
// the listeners registered with it. No listener is registered while the game plays.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class IHierarchy;
class IProperty;

class IEditorModeListner {
public:
    using Object = std::shared_ptr<CHierarchyObject>;

    virtual ~IEditorModeListner() = default;
    // Before the object's children go and the object is destroyed.
    virtual void OnObjectDeleted(const Object& object) = 0;
    // After the object exists under its parent.
    virtual void OnObjectCreated(const Object& object) = 0;
    virtual void OnPropertyChanged(const Object& object, const std::shared_ptr<IProperty>& property) = 0;
    // On every parent store; parent and hierarchy are empty when there is no parent.
    virtual void OnObjectReparented(const Object& object, const Object& newParent,
                                    const std::shared_ptr<IHierarchy>& newParentHierarchy) = 0;
    virtual void OnObjectMovedBackward(const Object& object) = 0;
    virtual void OnObjectMovedForward(const Object& object) = 0;
    virtual void OnObjectRenamed(const Object& object) = 0;
    virtual void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) = 0;
    // False when the change reports above would reach nobody, so a sender may skip
    // building their arguments.
    virtual bool HearsChanges() const { return true; }
};

// The listener the reports go to; null (nothing hears them) until one is set. Read from any
// thread.
void SetEditorModeListener(IEditorModeListner* listener);
IEditorModeListner* GetEditorModeListener();

// Kind of the editor messages the engine sends.
constexpr std::int32_t kEditorMessageWarning = 1;

// The text of the "Missing class" message for an object of a class the registry lacks.
std::string MissingClassText(const std::string& className, const std::string& objectName);
// Sends that message to the installed listener; nothing without one.
void ShowMissingClassMessage(const std::string& className, const std::string& objectName);

} // namespace Velto
