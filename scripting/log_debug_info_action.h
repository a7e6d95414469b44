#pragma once
// CLogDebugInfoAction: a placeholder a designer leaves in a script; running
// it passes its text to the diagnostic log and always succeeds.
#include "scripting/action_logic.h"

#include <cstdint>
#include <string>

namespace Velto {

class CLogDebugInfoAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    bool ProbeProgress() override;

    std::int32_t logLevel = 1;
    std::string logText;
};

} // namespace Velto
