/*
 * Registers the condition's three fields and evaluates it by fetching one text from the engine's
 * JSON manager and testing it for presence or against the wanted boolean.
 */
#include "scripting/var_condition.h"

#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CVarCondition, CCondition, "CVarCondition", 0);

bool CVarCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(
                  classInfo->AddField(CreateStringField("", kVarNameName, VELTO_FIELD_OFFSET(CVarCondition, varName))),
                  "Provide a name for the var in game.json to be checked.") != nullptr;
    // The earlier result stands last in the && chain, so this field is still added after a failure
    // and the failure is still reported.
    ok = SetFieldDescription(classInfo->AddField(CreateBoolField(
                                 "", kCheckIfVarIsSetName, VELTO_FIELD_OFFSET(CVarCondition, checkIfVarIsSet))),
                             "If marked variable is tested only for empty/not empty - ignores Value field") !=
             nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", kValueName, VELTO_FIELD_OFFSET(CVarCondition, value))),
             "Variable value is compared with it.") != nullptr &&
         ok;
    return ok;
}

bool CVarCondition::Check() {
    // Stays empty without an engine core or a JSON manager, so both cases read like a missing
    // value.
    std::string text;
    if (IKyve* core = GetEngineCore()) {
        if (const std::shared_ptr<IJSONManager> json = core->GetJSONManager())
            text = json->GetString(varName);
    }
    if (checkIfVarIsSet)
        return !text.empty();
    // Same as comparing false with the field: an empty text passes when "Value" is false and fails
    // when it is true.
    if (text.empty())
        return !value;
    return StringToBool(text) == value;
}

} // namespace Velto
