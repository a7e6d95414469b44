#include "hierarchy/missing_class.h"

#include "core/editor_mode_listener.h"
#include "core/thread.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"

namespace Velto {

std::string MakeMissingClassText(const std::string& className, const std::string& objectName) {
    return "Class: " + className + "doesn't exist." + "Object: " + objectName + " would be deleted from map.\n" +
           "Probably you have old program build.";
}

std::shared_ptr<CHierarchyObject> ReportMissingClass(CHierarchy& hierarchy, const KYVE_GUID& guid,
                                                     const std::string& name, const std::string& className,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool createdWhileLoading) {
    ScopedLock lock(HierarchyCreationLock());
    if (const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className))
        return hierarchy.CreateObject(guid, name, classInfo, parent, createdWhileLoading);
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnEditorMessage(kMissingClassMessageKind, "Missing class", MakeMissingClassText(className, name));
    return nullptr;
}

} // namespace Velto
