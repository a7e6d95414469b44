#pragma once
// The path point joins the "Minigames" library's table; every puzzle family that places path
// points calls this before the library is created (a second call changes nothing).

namespace Velto {

void AddPathPointClassRows();

} // namespace Velto
