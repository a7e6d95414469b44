/*
 * Registers the number and the text of a logging action and, on each run, writes them to the log
 * as one line.
 */
#include "scripting/log_debug_info_action.h"

#include "core/log.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLogDebugInfoAction, CActionLogic, "CLogDebugInfoAction", 0);

bool CLogDebugInfoAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Stored first and combined at the end, so the text field is registered even if this one
    // fails.
    const bool levelAdded =
        SetFieldDescription(classInfo->AddField(CreateIntField("", "Log level",
                                                               VELTO_FIELD_OFFSET(CLogDebugInfoAction, logLevel))),
                            "An arbitrary number to be associated with the log message.") != nullptr;
    return SetFieldDescription(classInfo->AddField(CreateStringField(
                                   "", "Log text", VELTO_FIELD_OFFSET(CLogDebugInfoAction, logText))),
                               "Message text to be logged, when this action is invoked.") != nullptr &&
           levelAdded;
}

bool CLogDebugInfoAction::Execute() {
    // An action named Intro with level 3 and text Hello logs "Intro [3]: Hello". The level is only
    // printed; the message goes out as LogInfo whatever its value.
    VELTO_LOG(LogInfo, "%s [%d]: %s", GetName().c_str(), logLevel, logText.c_str());
    return true;
}

// Answers without logging, so a probe leaves no trace.
bool CLogDebugInfoAction::ProbeProgress() { return true; }

} // namespace Velto
