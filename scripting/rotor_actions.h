#pragma once
// The action that plays a rotor's starting animation: its cards fly out of a small stack in
// the middle to their places. It answers false, and does nothing, without "Target Rotor".
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/rotor.h"

namespace Velto {

class CInvokeRotorStartingAnimAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CRotor> targetRotor;
    float moveTime = 0.5f;
    float delayTime = 0.1f;
};

} // namespace Velto
