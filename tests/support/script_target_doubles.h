#pragma once
// Recording stand-ins, registered under the real class names, for the game classes the
// scripts reach through scripting/targets/ that are not built yet. Each derives from the
// real class's base and logs the interface calls it takes. Registered by
// RegisterScriptTargetDoubles; a stand-in gives way when its real class lands.
#include "game/objects/game_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "scripting/targets/game_objects.h"
#include "scripting/targets/item_v2.h"
#include "scripting/targets/zooms.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <map>
#include <string>
#include <vector>

namespace Velto::Test {

// Before InitAllTypes, beside the real classes up to the game layer.
void RegisterScriptTargetDoubles();

} // namespace Velto::Test
