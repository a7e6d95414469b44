#include "scripting/scripting_classes.h"

#include "scripting/action_logic.h"
#include "scripting/condition.h"
#include "scripting/script_runner.h"

namespace Velto {

void RegisterScriptingClasses() {
    CActionLogic::StaticClassInfo();
    CCondition::StaticClassInfo();
    SetScriptHook(&GetScriptRunner());
}

} // namespace Velto
