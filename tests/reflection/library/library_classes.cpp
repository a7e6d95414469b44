/*
 * Calls CLibraryOnlyClass::StaticClassInfo for its effect alone, dropping the result.
 */
#include "library/library_classes.h"

#include "library/library_class.h"

namespace Velto::Test {

void RegisterTestLibraryClasses() {
    CLibraryOnlyClass::StaticClassInfo();
}

} // namespace Velto::Test
