#pragma once
// The colour-mixing puzzle's classes join the "Minigames" library's table; the application
// calls this before it creates the library.

namespace Velto {

void AddColoursClassRows();

} // namespace Velto
