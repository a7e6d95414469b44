// The chat panel: the order of the events of starting and ending a chat, the timeline of a
// click at the fixed frame time, which answers land on which labels, switching chats, and
// the clicks a script can send by name.
#include "game/diary/chat_panel.h"

#include "chat_test_support.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestChatSwitch, CCondition, "CTestChatSwitch", 0);

namespace {

using Names = std::vector<std::string>;

class ChatPanelTest : public ChatKit {};

TEST_F(ChatPanelTest, LoadingHidesThePanelAndItsLabelsConnectsThemOnceAndMakesItTheCurrentPanel) {
    EXPECT_EQ(GetChatPanel(), panel);
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_FALSE(header->IsVisibleLocal());
    EXPECT_EQ(Shown(), "000");
    EXPECT_EQ(Clickable(), "000");
    // A second load, as a restore from a save brings the saved connections along, adds none.
    panel->OnLoaded();
    for (const auto& label : labels) {
        EXPECT_TRUE(label->DisconnectTrigger("OnClick", panel, "OnOptionLabelClicked"));
        EXPECT_FALSE(label->DisconnectTrigger("OnClick", panel, "OnOptionLabelClicked")) << "connected twice";
    }
    auto later = Make<CChatPanel>("Later panel");
    later->OnLoaded();
    EXPECT_EQ(GetChatPanel(), later) << "the panel loaded last wins";
}

// A tree opened only to inspect or convert content (the packing's, whose binary form the game
// then loads, or a resource scan) connects no answer label and leaves the labels as they are.
TEST_F(ChatPanelTest, AnInspectionHierarchyConnectsNoAnswerLabel) {
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "an editor-mode tree" : "a resource scan");
        const std::shared_ptr<CHierarchy> tree = CreateHierarchy(editor, false);
        tree->SetOwner(owner);
        tree->SetResourceScan(!editor);
        const auto inspected = DynamicCast<CChatPanel>(tree->NewObject("Inspected", "CChatPanel", tree->GetRoot()));
        ASSERT_TRUE(inspected);
        const auto label = DynamicCast<CLabel>(tree->NewObject("Answer", "CLabel", inspected));
        ASSERT_TRUE(label);
        inspected->optionLabels.emplace_back(label);
        inspected->OnLoaded();
        EXPECT_FALSE(label->FindTrigger("OnClick"));
        EXPECT_TRUE(label->IsVisibleLocal());
        tree->Clear();
    }
}

TEST_F(ChatPanelTest, StartingFiresTheStateThenThePanelThenTheChatAndShowsTheTextsAtOnce) {
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello");
    AddOption(hello, "Board");
    AddOption(hello, "Bye");
    Start(chat, hello);
    EXPECT_EQ(TakeLog(), (Names{"Hello OnFirstShow", "Hello OnShow", "Chat panel OnStartChat", "Talk OnStart"}));
    EXPECT_TRUE(hello->reached);
    EXPECT_EQ(header->GetText(), "Hello");
    EXPECT_EQ(Texts(), (Names{"Board", "Bye", ""}));
    EXPECT_EQ(Shown(), "110") << "a fade-in shows the offered labels at its start";
    EXPECT_TRUE(panel->IsVisibleLocal());
    EXPECT_EQ(Clickable(), "000");
    RunFrames(kHalfSecond - 1);
    EXPECT_EQ(Clickable(), "000");
    RunFrames(1);
    EXPECT_EQ(Clickable(), "110") << "clickable 0.5 s after opening; the spare label never";

    // The same chat again: the reached state fires only "OnShow".
    Start(chat, hello);
    EXPECT_EQ(TakeLog(), (Names{"Hello OnShow", "Chat panel OnStartChat", "Talk OnStart"}));
}

TEST_F(ChatPanelTest, AClickCrossFadesToTheNextStateOnTheFrameClock) {
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello");
    auto board = MakeState("Board state", "It is a lamp board");
    AddOption(hello, "Board", board);
    AddOption(board, "Back", hello);
    auto late = AddOption(board, "Late");
    auto lateSwitch = AddSwitch(late, false);
    Start(chat, hello);
    RunFrames(kHalfSecond);
    TakeLog();

    Click(0);
    EXPECT_EQ(TakeLog(), (Names{"Board state OnFirstShow", "Board state OnShow"})) << "the next state fires at once";
    EXPECT_EQ(Clickable(), "000");
    EXPECT_EQ(Texts(), (Names{"Board", "", ""})) << "the old texts stay while they fade";
    EXPECT_EQ(panel->GetCurrentState(), board);
    RunFrames(kHalfSecond - 1);
    EXPECT_EQ(header->GetText(), "Hello");
    // Conditions are evaluated when the labels are refilled, not at the click.
    lateSwitch->holds = true;
    RunFrames(1);
    EXPECT_EQ(header->GetText(), "It is a lamp board");
    EXPECT_EQ(Texts(), (Names{"Back", "Late", ""}));
    EXPECT_EQ(Shown(), "110");
    EXPECT_EQ(Clickable(), "000");
    RunFrames(kHalfSecond - 1);
    EXPECT_EQ(Clickable(), "000");
    RunFrames(1);
    EXPECT_EQ(Clickable(), "110");

    // A loop back to the reached state fires "OnShow" alone.
    Click(0);
    EXPECT_EQ(TakeLog(), (Names{"Hello OnShow"}));
}

TEST_F(ChatPanelTest, AnAnswerWithoutNextStateEndsTheChatAndEmptiesTheLabelsWhenTheFadeEnds) {
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello");
    AddOption(hello, "Bye");
    Start(chat, hello);
    RunFrames(kHalfSecond);
    TakeLog();

    Click(0);
    EXPECT_EQ(TakeLog(), (Names{"Talk OnEnd", "Chat panel OnEndChat"}));
    EXPECT_TRUE(panel->IsFading()) << "the fade-out began before \"OnEndChat\"";
    EXPECT_FALSE(panel->GetCurrentChat());
    EXPECT_EQ(Clickable(), "000");
    EXPECT_EQ(Texts(), (Names{"Bye", "", ""}));
    RunFrames(kHalfSecond);
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_EQ(header->GetText(), "");
    EXPECT_EQ(Texts(), (Names{"", "", ""}));
    EXPECT_EQ(Shown(), "000");
    EXPECT_EQ(panel->GetOfferedCount(), 0u);
}

TEST_F(ChatPanelTest, OfferedAnswersFollowTheirConditionGroupsAndTheLabelCount) {
    struct Answer {
        const char* text;
        int conditions;  // -1: objects that are no conditions; else that many switches
        bool holds;
        bool all;
    };
    const struct {
        const char* name;
        std::vector<Answer> answers;
        Names texts;
        const char* shown;
    } cases[] = {
        {"no conditions", {{"A", 0, true, false}}, {"A", "", ""}, "100"},
        {"a failing condition", {{"A", 1, false, false}, {"B", 0, true, false}}, {"B", "", ""}, "100"},
        {"one of two holds, any mode", {{"A", 2, true, false}}, {"A", "", ""}, "100"},
        {"non-conditions, all mode", {{"A", -1, true, true}}, {"A", "", ""}, "100"},
        {"non-conditions, any mode", {{"A", -1, true, false}, {"B", 0, true, false}}, {"B", "", ""}, "100"},
        {"more answers than labels",
         {{"A", 0, true, false}, {"B", 0, true, false}, {"C", 0, true, false}, {"D", 0, true, false}},
         {"A", "B", "C"},
         "111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chat = MakeChat("Talk");
        auto state = MakeState("State");
        for (const Answer& answer : c.answers) {
            auto option = AddOption(state, answer.text);
            option->SetAllConditionsRequired(answer.all);
            if (answer.conditions < 0)
                Make<CHierarchyObject>("Conditions_note", option);
            // With two, the first fails and the second holds.
            for (int index = 0; index < answer.conditions; ++index)
                AddSwitch(option, answer.conditions == 2 ? index == 1 : answer.holds);
        }
        Start(chat, state);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Shown(), c.shown);
        RunFrames(kHalfSecond);
        EXPECT_EQ(Clickable(), c.shown) << "spare labels stay without input";
        chat->Destroy();
        state->Destroy();
        // Close for the next case.
        panel->ShowState(nullptr);
        RunFrames(kHalfSecond);
    }
}

TEST_F(ChatPanelTest, ALabelListedTwiceChoosesTheAnswerOfItsFirstPlace) {
    panel->optionLabels[1] = reference_ptr<CLabel>(labels[0]);
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello");
    auto first = MakeState("First");
    auto second = MakeState("Second");
    AddOption(hello, "One", first);
    AddOption(hello, "Two", second);
    Start(chat, hello);
    RunFrames(kHalfSecond);
    TakeLog();
    Click(0);
    EXPECT_EQ(panel->GetCurrentState(), first);
}

TEST_F(ChatPanelTest, AnotherChatStartedWhileOneWaitsTakesThePanelWithoutEndingTheOld) {
    auto talk = MakeChat("Talk");
    auto hello = MakeState("Hello");
    AddOption(hello, "Bye");
    auto other = MakeChat("Other");
    auto greet = MakeState("Greet");
    AddOption(greet, "Hi");
    AddOption(greet, "Ho");
    Start(talk, hello);
    RunFrames(kHalfSecond);
    TakeLog();

    Start(other, greet);
    EXPECT_EQ(TakeLog(), (Names{"Greet OnFirstShow", "Greet OnShow", "Chat panel OnStartChat", "Other OnStart"}));
    EXPECT_EQ(panel->GetCurrentChat(), other);
    EXPECT_EQ(Clickable(), "000");
    EXPECT_EQ(Texts(), (Names{"Bye", "", ""}));
    RunFrames(kHalfSecond);
    EXPECT_EQ(Texts(), (Names{"Hi", "Ho", ""}));
    RunFrames(kHalfSecond);
    EXPECT_EQ(Clickable(), "110");
    Click(0);
    EXPECT_EQ(TakeLog(), (Names{"Other OnEnd", "Chat panel OnEndChat"})) << "the first chat never ends";
}

TEST_F(ChatPanelTest, AChatWithoutStartingStateOpensNothing) {
    auto chat = MakeChat("Talk");
    EXPECT_FALSE(chat->StartChat());
    auto gone = MakeState("Gone");
    chat->startingState = reference_ptr<CChatState>(gone);
    hierarchy->DeleteObjectByGuid(gone->GetGuid());
    gone.reset();
    EXPECT_FALSE(chat->StartChat());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_FALSE(panel->StartChat(chat, nullptr));
    EXPECT_FALSE(panel->StartChat(nullptr, MakeState("Alone")));
    EXPECT_FALSE(panel->GetCurrentChat());
}

// Clicks a script sends by name for a label that offers nothing, after the end or during
// a cross-fade change nothing.
TEST_F(ChatPanelTest, ClicksByNameOutsideAWaitingAnswerAreIgnored) {
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello");
    auto next = MakeState("Next");
    AddOption(hello, "Go", next);
    AddOption(next, "Bye");
    Start(chat, hello);
    TakeLog();

    ASSERT_TRUE(panel->FindFunction("OnOptionLabelClicked"));
    const auto callByName = [this](std::size_t label) { Click(label); };
    callByName(0);
    EXPECT_TRUE(TakeLog().empty()) << "while opening the answers take no input";
    RunFrames(kHalfSecond);
    callByName(1);
    EXPECT_TRUE(TakeLog().empty()) << "the label offers no answer";
    callByName(0);
    EXPECT_EQ(TakeLog(), (Names{"Next OnFirstShow", "Next OnShow"}));
    callByName(0);
    RunFrames(kHalfSecond - 1);
    callByName(0);
    EXPECT_TRUE(TakeLog().empty()) << "during the cross-fade";
    RunFrames(kHalfSecond + 1);
    callByName(0);
    EXPECT_EQ(TakeLog(), (Names{"Talk OnEnd", "Chat panel OnEndChat"}));
    // After the end, with the old answer still listed while the panel fades.
    labels[0]->SetNoInput(false);
    callByName(0);
    RunFrames(kHalfSecond);
    callByName(0);
    EXPECT_TRUE(TakeLog().empty()) << "after the end";
    SEventCallInfo stranger{header};
    panel->OnOptionLabelClicked(stranger);
    EXPECT_TRUE(TakeLog().empty());
}

// A start during the close meets it half-way: from "OnEnd" the close that follows undoes it;
// later, the labels refill and fade in while the panel itself fades out.
TEST_F(ChatPanelTest, StartsDuringTheCloseMeetItHalfWay) {
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello");
    AddOption(hello, "Bye");
    auto again = Make<CInvokeChatAction>("OnEnd_again", chat);
    again->targetChat = reference_ptr<CChat>(chat);
    Start(chat, hello);
    RunFrames(kHalfSecond);
    TakeLog();

    Click(0);
    EXPECT_EQ(TakeLog(), (Names{"Talk OnEnd", "Hello OnShow", "Chat panel OnStartChat", "Talk OnStart",
                                "Chat panel OnEndChat"}));
    EXPECT_FALSE(panel->GetCurrentChat());
    EXPECT_FALSE(panel->GetCurrentState());
    RunFrames(kHalfSecond);
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_EQ(Texts(), (Names{"", "", ""}));
    again->Destroy();

    // A start a quarter second into the fade-out.
    Start(chat, hello);
    RunFrames(kHalfSecond);
    Click(0);
    RunFrames(kHalfSecond / 2);
    Start(chat, hello);
    TakeLog();
    RunFrames(kHalfSecond / 2);
    EXPECT_FALSE(panel->IsVisibleLocal()) << "the panel's own fade-out still hides it";
    EXPECT_EQ(panel->GetCurrentChat(), chat);
    RunFrames(kHalfSecond / 2);
    EXPECT_EQ(Texts(), (Names{"Bye", "", ""})) << "the refill after the fade-out's own emptying";
}

} // namespace
} // namespace Velto::Test
