#pragma once
// The engine core's cursor and input as the game's classes ask for them.
#include <memory>

namespace Velto {

class ICursor;

// Empty without a core or a cursor service.
std::shared_ptr<ICursor> GetCoreCursor();
// The core's input takes touches; false without a core or an input service.
bool CoreInputHasTouch();

} // namespace Velto
