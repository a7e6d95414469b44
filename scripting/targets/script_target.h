#pragma once
// How the actions and conditions reach classes of the layers above scripting: a class test
// by registered name, then a cast to the small interface that class implements beside its
// base. Each interface holds only the operations the scripts call.
#include "hierarchy/hierarchy_object.h"
#include "scripting/named_class.h"

#include <memory>

namespace Velto {

// The object's interface when it is of the named class and implements it; else null.
template <class Interface>
Interface* AsScriptTarget(CHierarchyObject* object, const CNamedClass& namedClass) {
    if (object == nullptr || !namedClass.IsClassOf(*object))
        return nullptr;
    return dynamic_cast<Interface*>(object);
}

template <class Interface>
Interface* AsScriptTarget(const std::shared_ptr<CHierarchyObject>& object, const CNamedClass& namedClass) {
    return AsScriptTarget<Interface>(object.get(), namedClass);
}

} // namespace Velto
