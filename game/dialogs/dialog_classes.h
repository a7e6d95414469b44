#pragma once

namespace Velto {

// The dialogs and their actions, in their registration order; the game's class list calls it.
void RegisterDialogClasses();

} // namespace Velto
