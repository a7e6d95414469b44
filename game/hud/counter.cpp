/*
 * Registers the counter's value and its "OnExpired" actions, then counts the value down to 0.
 */
#include "game/hud/counter.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CCounter, CLogicObject, "CCounter", 0);

bool CCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = SetFieldDescription(classInfo->AddField(CreateIntField("Logic", "Expired Counter",
                                                                     VELTO_FIELD_OFFSET(CCounter, value))),
                                  "When this value reaches 0, the OnExpired actions will be executed. This value "
                                  "can be decremented using actions.") != nullptr;
    ok = AddActionGroupField(classInfo, "Events", "OnExpired") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCounter::CCounter() = default;

CCounter::~CCounter() = default;

void CCounter::Decrement() {
    if (value <= 0)
        return;
    // The value is lowered before the test: from 2 it becomes 1 and nothing runs, from 1 it
    // becomes 0 and the actions run. It is already 0 when they start, so a Decrement among them
    // returns at once.
    if (--value == 0)
        RunEventActions("OnExpired");
}

} // namespace Velto
