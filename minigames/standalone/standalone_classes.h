#pragma once
// The standalone minigames' classes join the "Minigames" library's table; the application
// calls this before it creates the library.

namespace Velto {

void AddStandaloneMinigameClassRows();

} // namespace Velto
