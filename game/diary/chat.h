#pragma once
// A conversation authored as data: a chat names its first state, a state holds the
// character's line and the answers offered after it, an answer leads to the next state or,
// without one, ends the chat. The chat panel shows the states and takes the clicks.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CChatState;
class CChatOption;

// Fires the object's trigger of that name, then the actions of its event group.
void FireChatEvent(CHierarchyObject& object, const std::string& name);

class CChat : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Shows the starting state in the current chat panel, then fires "OnStart"; false,
    // with no event, without a panel or a starting state.
    bool StartChat();
    // The state after the option; fires "OnEnd" when there is none. An empty option
    // changes nothing.
    std::shared_ptr<CChatState> ChooseOption(const std::shared_ptr<CChatOption>& option);
    // Pairs the texts of every reachable state with the panel's label fonts.
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    reference_ptr<CChatState> startingState;
};

class CChatState : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Empty past the list or for an entry that does not resolve.
    std::shared_ptr<CChatOption> GetOption(unsigned index) const;
    // Marks the state reached (firing "OnFirstShow" the first time), then fires "OnShow".
    void Show();

    bool reached = false;
    std::string headerText;
    std::vector<reference_ptr<CChatOption>> options;
};

class CChatOption : public CHierarchyObject {
public:
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The "Conditions" group: all of them with the flag set, one of them without.
    bool IsOffered();
    std::shared_ptr<CChatState> GetNextState() const;
    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    void SetAllConditionsRequired(bool on);

    std::string text;
    reference_ptr<CChatState> nextState;
};

} // namespace Velto
