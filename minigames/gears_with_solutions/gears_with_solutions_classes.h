#pragma once
// The ball-and-gears classes join the "Minigames" library's table; the application calls
// this before it creates the library.

namespace Velto {

void AddGearsWithSolutionsClassRows();

} // namespace Velto
