/*
 * Turns a class name into a hierarchy object, or shows a message when no class is found for it.
 * The log warning is a separate call, for which PathOfChild can build the path of an object that
 * was never made.
 */
#include "hierarchy/missing_class.h"

#include "core/editor_mode_listener.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"

namespace Velto {

std::string MakeMissingClassText(const std::string& className, const std::string& objectName) {
    return MissingClassText(className, objectName);
}

// A parent at "Scene.Door" and the name "Handle" give "Scene.Door.Handle"; the parent is not asked
// whether it has such a child.
std::string PathOfChild(const CHierarchyObject* parent, const std::string& name) {
    return parent != nullptr ? parent->GetFullPath() + "." + name : name;
}

void WarnOfMissingClass(const std::string& place, const std::string& path, const std::string& className) {
    VELTO_LOG(LogWarning, "%s%s%s: no class %s; the object is left out with its children", place.c_str(),
              place.empty() ? "" : ": ", EscapedForQuotes(path).c_str(), Quoted(className).c_str());
}

std::shared_ptr<CHierarchyObject> ReportMissingClass(CHierarchy& hierarchy, const KYVE_GUID& guid,
                                                     const std::string& name, const std::string& className,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool createdWhileLoading) {
    // Taken before the lookup and held through the creation, so both are one step for other
    // holders of this lock.
    ScopedLock lock(HierarchyCreationLock());
    // The answer of CreateObject goes back as it is; the message depends on the class lookup
    // alone.
    if (const std::shared_ptr<CClassTypeInfo> classInfo = FindClassToMake(className))
        return hierarchy.CreateObject(guid, name, classInfo, parent, createdWhileLoading);
    ShowMissingClassMessage(className, name);
    return nullptr;
}

} // namespace Velto
