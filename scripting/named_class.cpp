/*
 * Turns a registered class name into a run-time type test, so that a reference can be checked
 * without the class's C++ type. ResolveNamedClass locks the reference and asks IsClassOf, which
 * fetches the description through Get.
 */
#include "scripting/named_class.h"

#include "hierarchy/hierarchy_object.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"

namespace Velto {

// CNamedClass keeps the pointer, not a copy of the text, so a name must outlive it; string
// literals do.
const CNamedClass kLogicObjectClass("CLogicObject");
const CNamedClass kWidgetClass("CWidget");

std::shared_ptr<CClassTypeInfo> CNamedClass::Get() const {
    std::shared_ptr<CClassTypeInfo> classInfo = classInfo_.lock();
    if (!classInfo) {
        classInfo = FindClass(name_);
    } else {
        // Told as every look-up by name is, though the answer is kept.
        NoteClassLookedUpByName(name_);
        classInfo_ = classInfo;
    }
    return classInfo;
}

bool CNamedClass::IsClassOf(const CHierarchyObject& object) const {
    const std::shared_ptr<CClassTypeInfo> classInfo = Get();
    // While the name is not registered, no object is of the class.
    return classInfo && object.IsKindOf(classInfo.get());
}

std::shared_ptr<CHierarchyObject> ResolveNamedClass(const reference_ptr<CHierarchyObject>& reference,
                                                    const CNamedClass& namedClass) {
    // One lock serves both the test and the result, so the object cannot die in between.
    std::shared_ptr<CHierarchyObject> object = reference.Lock();
    if (!object || !namedClass.IsClassOf(*object))
        return nullptr;
    return object;
}

} // namespace Velto
