#pragma once
// The cable widget joins the "Minigames" library's table; the application calls this before it
// creates the library.

namespace Velto {

void AddCablesClassRows();

} // namespace Velto
