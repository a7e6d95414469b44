#pragma once
// The visit-once classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddVisitOnceClassRows();

} // namespace Velto
