#pragma once
// Classes of the layers above scripting (logic objects, widgets, game
// classes), recognised by their registered names. The description is looked
// up once it exists and kept from then on.
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CClassTypeInfo;
class CHierarchyObject;

class CNamedClass {
public:
    explicit constexpr CNamedClass(const char* name) : name_(name) {}

    // Empty while no class of that name is registered.
    std::shared_ptr<CClassTypeInfo> Get() const;
    bool IsClassOf(const CHierarchyObject& object) const;

private:
    const char* name_;
    mutable std::weak_ptr<CClassTypeInfo> classInfo_;
};

// What a reference to such a class names, when it is alive and of the class.
std::shared_ptr<CHierarchyObject> ResolveNamedClass(const reference_ptr<CHierarchyObject>& reference,
                                                    const CNamedClass& namedClass);

// The classes the action base asks about.
extern const CNamedClass kLogicObjectClass;
extern const CNamedClass kWidgetClass;

} // namespace Velto
