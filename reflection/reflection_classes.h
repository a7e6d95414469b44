#pragma once
// The registration list of this library: it names every reflected class the
// library defines, so that the linker keeps each of them.

namespace Velto {

void RegisterReflectionClasses();

} // namespace Velto
