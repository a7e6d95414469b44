#include "game/diary/chat.h"

#include "game/diary/chat_panel.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"

#include <set>
#include <unordered_set>

namespace Velto {

VELTO_RTTI_CLASS(CChat, CHierarchyObject, "CChat", 0);
VELTO_RTTI_CLASS(CChatState, CHierarchyObject, "CChatState", 0);
VELTO_RTTI_CLASS(CChatOption, CHierarchyObject, "CChatOption", 0);

namespace {

bool AddEvent(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name) {
    const bool group = AddActionGroupField(classInfo, "Events", name) != nullptr;
    return classInfo->AddTrigger(CreateVoidTriggerDef(name)) != nullptr && group;
}

} // namespace

void FireChatEvent(CHierarchyObject& object, const std::string& name) {
    object.FireTrigger(name);
    object.RunEventActions(name);
}

// Chat.

bool CChat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = classInfo->AddField(CreateReferenceField<CChatState>("", "Starting State",
                                                                    VELTO_FIELD_OFFSET(CChat, startingState))) != nullptr;
    ok = AddEvent(classInfo, "OnStart") && ok;
    return AddEvent(classInfo, "OnEnd") && ok;
}

bool CChat::StartChat() {
    const std::shared_ptr<CChatPanel> panel = GetChatPanel();
    if (!panel)
        return false;
    const std::shared_ptr<CChatState> state = DynamicCast<CChatState>(startingState.Lock());
    const std::shared_ptr<CChat> self = DynamicCast<CChat>(GetSelf());
    if (!panel->StartChat(self, state))
        return false;
    FireChatEvent(*this, "OnStart");
    return true;
}

std::shared_ptr<CChatState> CChat::ChooseOption(const std::shared_ptr<CChatOption>& option) {
    if (!option)
        return nullptr;
    std::shared_ptr<CChatState> next = option->GetNextState();
    if (!next)
        FireChatEvent(*this, "OnEnd");
    return next;
}

void CChat::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    const std::shared_ptr<CChatPanel> panel = GetChatPanel();
    if (!panel)
        return;
    std::string headerFont;
    if (!panel->GetHeaderFont(headerFont))
        return;
    std::set<std::string> optionFonts;
    if (!panel->CollectOptionFonts(optionFonts))
        return;
    // A stack walk that marks visited states, so that loops in the graph end.
    std::set<std::string> headers;
    std::set<std::string> texts;
    std::unordered_set<const CChatState*> visited;
    std::vector<std::shared_ptr<CChatState>> stack{DynamicCast<CChatState>(startingState.Lock())};
    while (!stack.empty()) {
        const std::shared_ptr<CChatState> state = std::move(stack.back());
        stack.pop_back();
        if (!state || !visited.insert(state.get()).second)
            continue;
        headers.insert(state->headerText);
        for (unsigned index = 0; index < state->options.size(); ++index) {
            const std::shared_ptr<CChatOption> option = state->GetOption(index);
            if (!option)
                continue;
            texts.insert(option->text);
            stack.push_back(option->GetNextState());
        }
    }
    for (const std::string& header : headers)
        list.emplace_back(headerFont, header);
    for (const std::string& text : texts) {
        for (const std::string& font : optionFonts)
            list.emplace_back(font, text);
    }
}

// States.

bool CChatState::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChatState;
    bool ok = classInfo->AddField(MarkTextKeyField(CreateStringField("", "Header Text", VELTO_FIELD_OFFSET(C, headerText)))) != nullptr;
    ok = classInfo->AddField(CreateReferenceVectorField<CChatOption>("", "Options", VELTO_FIELD_OFFSET(C, options))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Reached", VELTO_FIELD_OFFSET(C, reached))) != nullptr && ok;
    ok = AddEvent(classInfo, "OnShow") && ok;
    return AddEvent(classInfo, "OnFirstShow") && ok;
}

std::shared_ptr<CChatOption> CChatState::GetOption(unsigned index) const {
    if (index >= options.size())
        return nullptr;
    return DynamicCast<CChatOption>(options[index].Lock());
}

void CChatState::Show() {
    // Keeps the state alive while its actions change the tree.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!reached) {
        reached = true;
        FireChatEvent(*this, "OnFirstShow");
    }
    FireChatEvent(*this, "OnShow");
}

// Options.

bool CChatOption::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChatOption;
    bool ok = SetFieldDescription(classInfo->AddField(CreateFlagField("", "All conditions must be true",
                                                                      VELTO_FIELD_OFFSET(C, objectFlags_),
                                                                      kAllConditionsMustBeTrue)),
                                  "Indicates that all of the conditions must be true to fire the action.") != nullptr;
    ok = AddConditionGroupField(classInfo) != nullptr && ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Text", VELTO_FIELD_OFFSET(C, text))),
                         kFieldFlagStringEditor14) != nullptr &&
         ok;
    return classInfo->AddField(CreateReferenceField<CChatState>("", "Next State", VELTO_FIELD_OFFSET(C, nextState))) !=
               nullptr &&
           ok;
}

bool CChatOption::IsOffered() { return CheckConditionGroup("Conditions", AreAllConditionsRequired() ? 1 : 0); }

std::shared_ptr<CChatState> CChatOption::GetNextState() const { return DynamicCast<CChatState>(nextState.Lock()); }

void CChatOption::SetAllConditionsRequired(bool on) {
    objectFlags_ = on ? (objectFlags_ | kAllConditionsMustBeTrue) : (objectFlags_ & ~kAllConditionsMustBeTrue);
}

} // namespace Velto
