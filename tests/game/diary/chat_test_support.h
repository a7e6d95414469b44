/*
 * Puts a working chat panel into the game kit's hierarchy and lets a test drive it with a few
 * calls. A test builds a chat, its states and their answers, begins with Start, answers with
 * Click, and reads the result from the labels as plain strings or from the kit's log. The label
 * vector is the shared key: the same index names a label in Click, in the strings read back and in
 * the panel's own option list. References and event logs must be in place before the panel's
 * OnLoaded, which SetUp therefore calls last.
 */
#pragma once
// The chat suites' fixture: a loaded chat panel with a header label and three option
// labels, chats built in the tree, and every chat event logged as "<object> <event>".
#include "game/diary/chat.h"
#include "game/diary/chat_actions.h"
#include "game/diary/chat_panel.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "scripting/condition.h"
#include "support/game_kit.h"
#include "widgets/label.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// A condition that holds while `holds` is set.
class CTestChatSwitch : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Registers nothing and reports success: `holds` is not exposed as a property, so tests set
    // the field directly.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }

    bool holds = true;
};

class ChatKit : public GameKit {
protected:
    static constexpr int kHalfSecond = 32;

    void SetUp() override {
        GameKit::SetUp();
        panel = Make<CChatPanel>("Chat panel");
        header = Make<CLabel>("Header", panel);
        panel->headerLabel = reference_ptr<CLabel>(header);
        for (int index = 0; index < 3; ++index) {
            labels.push_back(Make<CLabel>("Option " + std::to_string(index), panel));
            // Both lists grow in the same step, which keeps labels[i] and the panel's
            // optionLabels[i] the same widget.
            panel->optionLabels.emplace_back(labels.back());
        }
        for (const char* event : {"OnStartChat", "OnEndChat"})
            Log(panel, event);
        panel->OnLoaded();
    }
    // Fixture members are destroyed only after TearDown, so without these resets the widgets would
    // still be held while the base kit shuts down.
    void TearDown() override {
        labels.clear();
        header.reset();
        panel.reset();
        GameKit::TearDown();
    }

    void Log(const std::shared_ptr<CHierarchyObject>& object, const std::string& event) {
        LogEvent(object, event)->label = object->GetName() + " " + event;
    }
    std::shared_ptr<CChat> MakeChat(const std::string& name) {
        auto chat = Make<CChat>(name);
        for (const char* event : {"OnStart", "OnEnd"})
            Log(chat, event);
        return chat;
    }
    std::shared_ptr<CChatState> MakeState(const std::string& name, const std::string& headerText = "") {
        auto state = Make<CChatState>(name);
        // An empty text means "use the name", so a state with a truly empty header needs its field
        // cleared after this call.
        state->headerText = headerText.empty() ? name : headerText;
        for (const char* event : {"OnFirstShow", "OnShow"})
            Log(state, event);
        return state;
    }
    // An answer of the state leading to next (none ends the chat).
    std::shared_ptr<CChatOption> AddOption(const std::shared_ptr<CChatState>& state, const std::string& text,
                                           const std::shared_ptr<CChatState>& next = nullptr) {
        auto option = Make<CChatOption>(text, state);
        option->text = text;
        if (next)
            option->nextState = reference_ptr<CChatState>(next);
        // Being a child of the state is not enough: the option is also listed here, and the order
        // of AddOption calls is the order of the answers.
        state->options.emplace_back(option);
        return option;
    }
    std::shared_ptr<CTestChatSwitch> AddSwitch(const std::shared_ptr<CChatOption>& option, bool holds) {
        // No field of the option is set; the switch is tied to it only as a child with this name.
        auto condition = Make<CTestChatSwitch>("Conditions_switch", option);
        condition->holds = holds;
        return condition;
    }
    void Start(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state) {
        chat->startingState = reference_ptr<CChatState>(state);
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(chat->StartChat());
    }
    // Calls the panel's handler directly, without going through input, so the label's no-input
    // flag is not consulted on the way. The index is unchecked and must be 0 to 2.
    void Click(std::size_t label) {
        SEventCallInfo info{labels[label]};
        panel->OnOptionLabelClicked(info);
    }
    // The option labels' texts.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& label : labels)
            texts.push_back(label->GetText());
        return texts;
    }
    // Which option labels take input, as "101".
    std::string Clickable() const {
        std::string flags;
        for (const auto& label : labels)
            flags += label->IsNoInput() ? '0' : '1';
        return flags;
    }
    // Reads each label's own flag, not that of its parents: "110" means the first two are visible.
    // Here '1' is the flag itself, while Clickable inverts its flag.
    std::string Shown() const {
        std::string flags;
        for (const auto& label : labels)
            flags += label->IsVisibleLocal() ? '1' : '0';
        return flags;
    }

    std::shared_ptr<CChatPanel> panel;
    std::shared_ptr<CLabel> header;
    std::vector<std::shared_ptr<CLabel>> labels;
};

} // namespace Velto::Test
