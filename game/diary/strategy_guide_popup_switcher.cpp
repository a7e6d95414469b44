/*
 * Defines the runtime type information that places the class under CSGPopupSwitcher.
 */
#include "game/diary/strategy_guide_popup_switcher.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CStrategyGuidePopupSwitcher, CSGPopupSwitcher, "CStrategyGuidePopupSwitcher", 0);

} // namespace Velto
