#pragma once
// IEditorModeListner: what an editing tool hears of the object tree (objects made, deleted,
// renamed, moved, their properties changed) and the messages meant for the person editing.
// The engine core's dispatcher (GetEditorModeListener) takes every report and hands it on.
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
    virtual void OnObjectDeleted(Object object) = 0;
    // After the object exists under its parent.
    virtual void OnObjectCreated(Object object) = 0;
    virtual void OnPropertyChanged(Object object, std::shared_ptr<IProperty> property) = 0;
    // On every parent store; parent and hierarchy are empty when there is no parent.
    virtual void OnObjectReparented(Object object, Object parent, std::shared_ptr<IHierarchy> hierarchy) = 0;
    virtual void OnObjectMovedBackward(Object object) = 0;
    virtual void OnObjectMovedForward(Object object) = 0;
    virtual void OnObjectRenamed(Object object) = 0;
    virtual void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) = 0;
};

// Kind of the editor messages the engine sends.
constexpr std::int32_t kEditorMessageWarning = 1;

// The text of the "Missing class" message for an object of a class the registry lacks.
std::string MissingClassText(const std::string& className, const std::string& objectName);
// Sends that message to the engine core's editor-mode listener; nothing without a core.
void ShowMissingClassMessage(const std::string& className, const std::string& objectName);

} // namespace Velto
