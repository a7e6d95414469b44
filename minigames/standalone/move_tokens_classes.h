#pragma once
// The move-tokens classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddMoveTokensClassRows();

} // namespace Velto
