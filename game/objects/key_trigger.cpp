/*
 * Registers a key code, a debug switch and one event, and lets a released key reach the event's
 * actions only after the console, the base widget, the key code, the switch and the visibility
 * have been checked, in that order.
 */
#include "game/objects/key_trigger.h"

#include "core/in_game_console.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CKeyTrigger, CWidget, "CKeyTrigger", 0);

bool CKeyTrigger::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CKeyTrigger;
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Character", VELTO_FIELD_OFFSET(C, character))),
                              kFieldFlag40) != nullptr;
    // The new call stands before "&& ok", so this field is added even when the one before it
    // failed.
    ok = classInfo->AddField(CreateBoolField("", "Debug mode only", VELTO_FIELD_OFFSET(C, debugModeOnly))) != nullptr &&
         ok;
    return AddActionGroupField(classInfo, "Events", "OnKeyPressed") != nullptr && ok;
}

CKeyTrigger::CKeyTrigger() = default;

CKeyTrigger::~CKeyTrigger() = default;

bool CKeyTrigger::KeyUp(std::int32_t key) {
    const std::shared_ptr<IInGameConsole> console = GetInGameConsole();
    if (console && console->IsOpen())
        return false;
    if (CWidget::KeyUp(key))
        return true;
    if (key != character)
        return false;
    if (debugModeOnly && !debugMode_)
        return false;
    // Out of sight, hidden itself or by a filter above it (the tester's keys), it keeps quiet.
    if (!IsVisible())
        return false;
    RunEventActions("OnKeyPressed");
    // The key counts as used whatever the actions did.
    return true;
}

} // namespace Velto
