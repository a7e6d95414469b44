/*
 * Asks both cursor classes for their static class info, preset first.
 */
#include "input/input_classes.h"

#include "input/cursor_object.h"
#include "input/cursor_preset.h"

namespace Velto {

void RegisterInputClasses() {
    CCursorPreset::StaticClassInfo();
    CCursorObject::StaticClassInfo();
}

} // namespace Velto
