#pragma once
// The registration list of this library: it names every reflected class the
// library defines, so that the linker keeps each of them, and installs the
// hierarchy's answers to the reflection layer's questions.

namespace Velto {

void RegisterHierarchyClasses();

} // namespace Velto
