#pragma once
// The evidence classes' rows of the game's object library "Game". The program calls it before
// the library is created.

namespace Velto {

void RegisterDeductionClasses();

} // namespace Velto
