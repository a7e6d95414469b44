#include "support/script_target_doubles.h"

#include "reflection/class_registration.h"
#include "support/effect_target_doubles.h"
#include "support/minigame_target_doubles.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CHOItemBaseDouble, CPanel, "CHOItemBase", 0);

void RegisterScriptTargetDoubles() {
    RegisterItemV2OwnerDouble();
    CHOItemBaseDouble::StaticClassInfo();
    RegisterEffectTargetDoubles();
    RegisterMinigameTargetDoubles();
}

} // namespace Velto::Test
