/*
 * Registers CLibraryOnlyClass with CRttiClass as its base, and adds no members to it.
 */
#include "library/library_class.h"

#include "reflection/class_registration.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CLibraryOnlyClass, CRttiClass, "CLibraryOnlyClass", 0);

bool CLibraryOnlyClass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

} // namespace Velto::Test
