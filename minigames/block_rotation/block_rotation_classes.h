#pragma once
// The block-rotation classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddBlockRotationClassRows();

} // namespace Velto
