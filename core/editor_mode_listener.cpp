#include "core/editor_mode_listener.h"

#include "core/kyve.h"

namespace Velto {

std::string MissingClassText(const std::string& className, const std::string& objectName) {
    // The pieces run on without separators; editors and old logs show it this way.
    return "Class: " + className + "doesn't exist." + "Object: " + objectName + " would be deleted from map.\n" +
           "Probably you have old program build.";
}

void ShowMissingClassMessage(const std::string& className, const std::string& objectName) {
    IKyve* core = GetEngineCore();
    IEditorModeListner* listener = core ? core->GetEditorModeListener() : nullptr;
    if (listener)
        listener->ShowMessage(kEditorMessageWarning, "Missing class", MissingClassText(className, objectName));
}

} // namespace Velto
