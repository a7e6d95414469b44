#pragma once
// The labyrinths' rows of the game's object library "Game". The program calls it before the
// library is created, after the evidence classes' rows.

namespace Velto {

void RegisterLabyrinthClasses();

} // namespace Velto
