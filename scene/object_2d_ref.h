#pragma once
// References to 2D objects as many classes hold them: the lookup that
// answers only a live 2D object, and the matching field factory.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CClassField;

// Empty when nothing is named, the object is gone or it is no 2D object.
std::shared_ptr<CHierarchyObject2D> ResolveObject2DRef(const reference_ptr<CHierarchyObject2D>& reference);

// A reference_ptr<CHierarchyObject2D> field.
std::shared_ptr<CClassField> CreateObject2DRefField(const std::string& group, const std::string& name,
                                                    std::uint16_t offset);

} // namespace Velto
