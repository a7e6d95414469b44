#pragma once

namespace Velto::Test {

// The registration list of the test library.
void RegisterTestLibraryClasses();

} // namespace Velto::Test
