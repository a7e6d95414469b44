#include "game/diary/chat_actions.h"

#include "game/diary/chat.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CInvokeChatAction, CActionLogic, "CInvokeChatAction", 0);
VELTO_RTTI_CLASS(CIsChatStateReachedCondition, CCondition, "CIsChatStateReachedCondition", 0);

bool CInvokeChatAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CChat>("", "Target Chat",
                                                           VELTO_FIELD_OFFSET(CInvokeChatAction, targetChat))) != nullptr;
}

bool CInvokeChatAction::Execute() {
    const std::shared_ptr<CChat> chat = targetChat.Lock();
    return chat && chat->StartChat();
}

bool CIsChatStateReachedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CChatState>(
               "", "Target State", VELTO_FIELD_OFFSET(CIsChatStateReachedCondition, targetState))) != nullptr;
}

bool CIsChatStateReachedCondition::Check() {
    const std::shared_ptr<CChatState> state = targetState.Lock();
    if (!state)
        return IsReversed();
    return state->reached;
}

} // namespace Velto
