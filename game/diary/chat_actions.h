#pragma once
// The script classes that reach a chat: start one, ask whether a state has been shown.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "scripting/condition.h"

namespace Velto {

class CChat;
class CChatState;

// Completes once the first state is on screen; it never starts a chat in the progress probe.
class CInvokeChatAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CChat> targetChat;
};

class CIsChatStateReachedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A missing target fails in both senses.
    bool Check() override;

    reference_ptr<CChatState> targetState;
};

} // namespace Velto
