/*
 * Holds the single installed HUD pointer, null until one is set.
 */
#include "widgets/cursor_text_hud.h"

namespace Velto {
namespace {
ICursorTextHud* installedHud = nullptr;
} // namespace

void SetCursorTextHud(ICursorTextHud* hud) { installedHud = hud; }
ICursorTextHud* GetCursorTextHud() { return installedHud; }

} // namespace Velto
