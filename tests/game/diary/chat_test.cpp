// The chat's script classes, its font-and-text pairs for the localisation tools, and the
// reached states as saved progress.
#include "game/diary/chat.h"

#include "chat_test_support.h"
#include "io/xml_node_ex.h"
#include "support/object_round_trip.h"

namespace Velto::Test {
namespace {

using FontTextPairs = std::vector<std::pair<std::string, std::string>>;

class ChatTest : public ChatKit {};

// One action and one chat go through the whole test, gaining a target, then a starting state, so
// each refusal has a single cause: with the target set, Run still fails until the chat knows where
// to begin.
TEST_F(ChatTest, InvokingAChatStartsItOnlyWithATargetAndAPanel) {
    auto invoke = Make<CInvokeChatAction>("Invoke");
    EXPECT_FALSE(invoke->Run()) << "no target";
    auto chat = MakeChat("Talk");
    invoke->targetChat = reference_ptr<CChat>(chat);
    EXPECT_FALSE(invoke->Run()) << "no starting state";
    auto hello = MakeState("Hello");
    chat->startingState = reference_ptr<CChatState>(hello);
    EXPECT_TRUE(invoke->Run());
    EXPECT_EQ(panel->GetCurrentChat(), chat);
    {
        // The probe lasts until the end of this block. Run still answers true under it, so only
        // the log can tell a probe from a real start; TakeLog first drops the events of the start
        // above.
        ActionProbeScope probe;
        TakeLog();
        EXPECT_TRUE(invoke->Run());
        EXPECT_TRUE(TakeLog().empty()) << "a probe never starts a chat";
    }

    // Without a panel.
    hierarchy->DeleteObjectByGuid(panel->GetGuid());
    // The fixture's own shared pointers would keep the deleted panel and its labels alive, so they
    // go before the lookup is expected to find nothing. TearDown repeats these calls harmlessly on
    // empty pointers.
    labels.clear();
    header.reset();
    panel.reset();
    EXPECT_FALSE(GetChatPanel());
    TakeLog();
    EXPECT_FALSE(invoke->Run());
    EXPECT_FALSE(chat->StartChat());
    EXPECT_TRUE(TakeLog().empty());
}

// Each expected value is target && (wasReached != reverse). Reached and reversed gives true &&
// (true != true), which is false; without a target, reversal cannot turn the failure into true.
TEST_F(ChatTest, TheReachedConditionFollowsTheStateAndFailsWithoutOneInBothSenses) {
    auto reached = Make<CIsChatStateReachedCondition>("Reached");
    auto hello = MakeState("Hello");
    const struct {
        const char* name;
        bool target, wasReached, reverse, expected;
    } cases[] = {
        {"not reached", true, false, false, false}, {"reached", true, true, false, true},
        {"reversed, not reached", true, false, true, true}, {"reversed, reached", true, true, true, false},
        {"no target", false, false, false, false}, {"no target, reversed", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reached->targetState = c.target ? reference_ptr<CChatState>(hello) : reference_ptr<CChatState>();
        // The state and the condition are shared by the rows, so every row writes all three inputs
        // and nothing carries over from the row before.
        hello->reached = c.wasReached;
        reached->SetReversed(c.reverse);
        EXPECT_EQ(reached->Evaluate(), c.expected);
    }
}

TEST_F(ChatTest, FontPairsAreSortedDeDuplicatedAndTheWalkEndsOnALoop) {
    header->SetFontName("Head");
    labels[0]->SetFontName("Sans");
    labels[1]->SetFontName("Bold");
    labels[2]->SetFontName("Sans");
    auto chat = MakeChat("Talk");
    auto hello = MakeState("Hello", "B_HELLO");
    auto board = MakeState("Board", "A_BOARD");
    AddOption(hello, "Y_BOARD", board);
    AddOption(hello, "X_BYE");
    AddOption(board, "Y_BOARD", hello);  // back to the start: a loop
    AddOption(board, "X_BYE");
    // No option leads here, so the absence of C_NEVER below shows that the walk follows the
    // options from the starting state and does not scan the tree.
    Make<CChatState>("Unreached")->headerText = "C_NEVER";
    chat->startingState = reference_ptr<CChatState>(hello);
    FontTextPairs pairs;
    chat->CollectPropertyPairs(pairs);
    // The order is by text, then by font; plain pair ordering would put the Bold entries first. An
    // option text is paired with every distinct label font, not just that of its own position:
    // X_BYE is always a second option, yet it appears with Bold and Sans. Two headers plus two
    // texts in two fonts make six.
    EXPECT_EQ(pairs, (FontTextPairs{{"Head", "A_BOARD"},
                            {"Head", "B_HELLO"},
                            {"Bold", "X_BYE"},
                            {"Sans", "X_BYE"},
                            {"Bold", "Y_BOARD"},
                            {"Sans", "Y_BOARD"}}));

    // Without a header label the chat reports nothing of its own.
    panel->headerLabel = reference_ptr<CLabel>();
    pairs.clear();
    chat->CollectPropertyPairs(pairs);
    EXPECT_TRUE(pairs.empty());
}

TEST_F(ChatTest, ReachedStatesSurviveSaving) {
    auto hello = MakeState("Hello");
    auto option = AddOption(hello, "BYE");
    auto chat = MakeChat("Talk");
    Start(chat, hello);
    ASSERT_TRUE(hello->reached);
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The lambda stores each hierarchy it creates in `copies`, which keeps them alive after the
    // helper returns, until they are cleared below. The header text saved here is "Hello", since
    // MakeState falls back to the name.
    ExpectObjectFormsRoundTrip(*hierarchy, "Hello", {"Reached", "Header Text"}, [&copies] {
        copies.push_back(CreateHierarchy(false, false));
        return copies.back();
    });
    for (const auto& copy : copies)
        copy->Clear();
    // The text of an answer is a localisation key; the header is a plain string.
    EXPECT_TRUE(option->FindProperty("Text", "")->IsStringWithFlag8());
    EXPECT_FALSE(hello->FindProperty("Header Text", "")->IsStringWithFlag8());
}

} // namespace
} // namespace Velto::Test
