/*
 * Locks a reference to a 2D object and builds the field for one, so that a caller needs only the
 * class's forward declaration, not typed_field.h.
 */
#include "scene/object_2d_ref.h"

#include "reflection/typed_field.h"

namespace Velto {

std::shared_ptr<CHierarchyObject2D> ResolveObject2DRef(const reference_ptr<CHierarchyObject2D>& reference) {
    return reference.Lock();
}

std::shared_ptr<CClassField> CreateObject2DRefField(const std::string& group, const std::string& name,
                                                    std::uint16_t offset) {
    return CreateReferenceField<CHierarchyObject2D>(group, name, offset);
}

} // namespace Velto
