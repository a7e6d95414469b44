#pragma once
// The mahjong classes join the "Minigames" library's table; the application calls this before
// it creates the library.

namespace Velto {

void AddMahjongClassRows();

} // namespace Velto
