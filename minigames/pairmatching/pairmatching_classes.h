#pragma once
// The pair-matching rows of the game's object library "Game", right after the evidence
// conditions; called before the library is created (a second call changes nothing).

namespace Velto {

void AddPairMatchingClassRows();

} // namespace Velto
