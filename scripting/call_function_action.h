#pragma once
// The actions that call a registered function of another object by name:
// CCallFunctionAction (any function without parameters), CSolveAction
// ("Solve") and CSendValueAction ("ReceiveCustomValue" with a text). A
// target without a fitting function is not called.
#include "scripting/action_logic.h"

#include <string>

namespace Velto {

class CCallFunctionAction : public CActionLogic {
public:
    static constexpr const char* kObjectName = "Object";
    static constexpr const char* kFunctionName = "Function";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // True when the function was called.
    bool Execute() override;

    reference_ptr<CHierarchyObject> object;
    std::string function;
};

class CSolveAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False only without a target.
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

class CSendValueAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Always true.
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    std::string value;
};

} // namespace Velto
