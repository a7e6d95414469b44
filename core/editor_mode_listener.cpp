#include "core/editor_mode_listener.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IEditorModeListner*> installedListener{nullptr};

} // namespace

void SetEditorModeListener(IEditorModeListner* listener) {
    installedListener.store(listener, std::memory_order_release);
}

IEditorModeListner* GetEditorModeListener() { return installedListener.load(std::memory_order_acquire); }

std::string MissingClassText(const std::string& className, const std::string& objectName) {
    // The pieces run on without separators; editors and old logs show it this way.
    return "Class: " + className + "doesn't exist." + "Object: " + objectName + " would be deleted from map.\n" +
           "Probably you have old program build.";
}

void ShowMissingClassMessage(const std::string& className, const std::string& objectName) {
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->ShowMessage(kEditorMessageWarning, "Missing class", MissingClassText(className, objectName));
}

} // namespace Velto
