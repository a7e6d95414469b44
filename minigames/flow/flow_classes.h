#pragma once
// The circuit and pipes classes join the "Minigames" library's table; the application calls
// this before it creates the library.

namespace Velto {

void AddFlowClassRows();

} // namespace Velto
