// Typing into an edit box from SDL key and text events on SDL's offscreen driver, through the
// window procedure, the input source, the input service and the widgets input manager; the
// modifiers Enter looks at are the input service's own.
#include "edit_box_fixture.h"

#include <cstring>

#include "support/input_road.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Events pushed by a test wait in the queue until Frame processes them, so text and keys pushed
// together are handled in one go and in their order.
class EditBoxInputRoadTest : public EditBoxFixture {
protected:
    void SetUp() override {
        EditBoxFixture::SetUp();
        // A fatal failure inside a helper only leaves that helper. The wrapper makes SetUp stop as
        // well, instead of going on with a road that did not open.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
        Frame();
        box->SetActive(true);
    }
    void TearDown() override {
        // The road works on the core and the hierarchy, so it closes before the base class takes
        // them down.
        road.Close();
        EditBoxFixture::TearDown();
    }
    void Frame() {
        road.Process(hierarchy);
    }
    // Queues the key going down and up again. The box sees neither until the next Frame.
    void Press(int virtualKey) {
        ASSERT_TRUE(PushKeyEvent(road.window(), virtualKey, true));
        ASSERT_TRUE(PushKeyEvent(road.window(), virtualKey, false));
    }

    InputRoad road;
};

}  // namespace

TEST_F(EditBoxInputRoadTest, TypedTextGivesWhatTheDirectCallsGive) {
    const char* const texts[] = {"Ab c~", "Zo\xC3\xAB 12/\\:*?\"<>|", "\xF0\x9F\x98\x80x"};
    // Active only for its direct calls, so the broadcast passes it by.
    const auto direct = Make<CEditBox>("Direct", dialog);
    for (const char* text : texts) {
        box->Clear();
        direct->Clear();
        ASSERT_TRUE(PushTextInputEvent(road.window(), text));
        Frame();
        // Turned on only after Frame has delivered the queued text to the other box, and off again
        // before the next round. Otherwise the typed text could reach both boxes.
        direct->SetActive(true);
        for (const char *cursor = text, *end = text + std::strlen(text); cursor < end;)
            direct->Char(Utf8DecodeNext(cursor, end));
        EXPECT_EQ(box->GetText(), direct->GetText()) << text;
        EXPECT_EQ(box->GetCaretIndex(), direct->GetCaretIndex()) << text;
        direct->SetActive(false);
    }
    EXPECT_EQ(box->GetText(), "x") << "the emoji is not in the default set";

    // A two-byte character of the set arrives as one code point.
    box->Clear();
    box->SetValidCharset("a\xC3\xA9");
    // The literal is split because "a" is a hexadecimal digit: written in one piece, it would be
    // read as part of the escape before it.
    ASSERT_TRUE(PushTextInputEvent(road.window(), "a\xC3\xA9" "a"));
    Frame();
    EXPECT_EQ(box->GetText(), "a\xC3\xA9" "a");
    // The caret counts code points: the text is four bytes long but has three characters.
    EXPECT_EQ(box->GetCaretIndex(), 3);
}

TEST_F(EditBoxInputRoadTest, EditingKeysArriveAsTheEngineCodes) {
    ASSERT_TRUE(PushTextInputEvent(road.window(), "abcd"));
    Frame();
    // The caret goes from 4 to 2, and Backspace then removes the "b" before it, leaving "acd" with
    // the caret at 1.
    Press(VK_LEFT);
    Press(VK_LEFT);
    Press(VK_BACK);
    Frame();
    EXPECT_EQ(box->GetText(), "acd") << "Backspace's character 8 is no character of the set";
    EXPECT_EQ(box->GetCaretIndex(), 1);
    // Delete takes the "c" after the caret, which stays at 1, and Right moves it to 2, the end of
    // "ad".
    Press(VK_DELETE);
    Press(VK_RIGHT);
    Frame();
    EXPECT_EQ(box->GetText(), "ad");
    EXPECT_EQ(box->GetCaretIndex(), 2);
    Press(VK_ESCAPE);
    Frame();
    EXPECT_EQ(TakeEvents(), Lines{"action Cancel"});
    EXPECT_EQ(box->GetText(), "ad");
}

TEST_F(EditBoxInputRoadTest, EnterAcceptsOnlyWithNoModifierHeld) {
    const struct {
        const char* label;
        int modifier;
        Lines events;
    } cases[] = {
        {"Shift", VK_LSHIFT, {}},
        {"Control", VK_LCONTROL, {}},
        {"Alt", VK_LMENU, {}},
        {"none", 0, {"OnAccept", "action Accept"}},
    };
    for (const auto& each : cases) {
        if (each.modifier != 0) {
            ASSERT_TRUE(PushKeyEvent(road.window(), each.modifier, true));
        }
        Press(VK_RETURN);
        if (each.modifier != 0) {
            // The release is queued before the frame runs, so the modifier is already up when the
            // frame ends. Enter must be judged by the state at its own place in the queue.
            ASSERT_TRUE(PushKeyEvent(road.window(), each.modifier, false));
        }
        Frame();
        EXPECT_EQ(TakeEvents(), each.events) << each.label;
        EXPECT_EQ(road.input()->GetModifiers(), 0) << each.label << ": let go again";
    }
}

TEST_F(EditBoxInputRoadTest, ACoveredDialogLeavesTheKeysToOthers) {
    const auto other = Make<CDialog>("Other");
    hierarchy->OpenDialog(other, 0.0f);
    ASSERT_TRUE(PushTextInputEvent(road.window(), "abc"));
    Press(VK_RETURN);
    Frame();
    EXPECT_EQ(box->GetText(), "");
    EXPECT_EQ(TakeEvents(), Lines{});
    // Nothing activates the box again. That the same text now arrives shows the covering dialog
    // alone kept it away.
    hierarchy->RemoveOpenDialog(other);
    ASSERT_TRUE(PushTextInputEvent(road.window(), "abc"));
    Frame();
    EXPECT_EQ(box->GetText(), "abc");
}

}  // namespace Velto::Test
