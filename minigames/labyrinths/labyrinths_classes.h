#pragma once
// The labyrinths' rows of the game's object library "Game". The program calls it before the
// library is created, after the evidence classes' rows.

namespace Velto {

void RegisterLabyrinthClasses();
// The gears labyrinth's rows of the minigames library, after every earlier family's.
void AddGearsLabyrinthM2ClassRows();

} // namespace Velto
