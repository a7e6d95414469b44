#pragma once
// CVarCondition: a condition on a value of the game's settings document
// ("game.json"), read for the current language as a boolean or tested for
// presence.
#include "scripting/condition.h"

#include <string>

namespace Velto {

class CVarCondition : public CCondition {
public:
    static constexpr const char* kVarNameName = "Var name";
    static constexpr const char* kCheckIfVarIsSetName = "Check if var is set";
    static constexpr const char* kValueName = "Value";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A missing or empty value counts as false, or as not set.
    bool Check() override;

    std::string varName;
    bool value = true;
    bool checkIfVarIsSet = false;
};

} // namespace Velto
