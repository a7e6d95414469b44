#pragma once
// Between the windows and the cursors of this layer only.
#include "platform/win32/win32_window.h"

namespace Velto {

// Records the cursor as the last class cursor and makes it SDL's cursor; nothing for a
// handle that is no cursor.
void ApplyClassCursor(HCURSOR cursor);

} // namespace Velto
