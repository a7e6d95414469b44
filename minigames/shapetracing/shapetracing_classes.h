#pragma once
// The shape-tracing classes join the "Minigames" library's table; called before the library
// is created (a second call changes nothing).

namespace Velto {

void AddShapeTracingClassRows();

} // namespace Velto
