// The message box with buttons of its own, answered through the window layer's capture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kits/xmessagebox/xmessagebox.h"
#include "platform/win32/window_hooks.h"

namespace Velto {
namespace {

// The -2 is neither a button index nor the -1 that stands for no button, so a value never filled
// in stands out.
struct ShownBox {
    std::string text;
    std::string caption;
    std::vector<std::string> buttons;
    int defaultButton = -2;
};

class XMessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The capture stands in for the window and returns the test's answer, read anew for each
        // box, so a test can change it between calls. It holds the fixture's address and must be
        // cleared in TearDown, before the fixture is gone.
        SetButtonBoxCapture([this](const std::string& text, const std::string& caption,
                                   const std::vector<std::string>& buttons, int defaultButton) {
            shown.push_back({text, caption, buttons, defaultButton});
            return answer;
        });
    }
    void TearDown() override { SetButtonBoxCapture({}); }

    static XMSGBOXPARAMS WithButtons(const char* captions) {
        XMSGBOXPARAMS params;
        // Copies at most one byte less than the array holds, so the last byte keeps what the
        // struct was constructed with.
        std::strncpy(params.szCustomButtons, captions, sizeof(params.szCustomButtons) - 1);
        return params;
    }

    std::vector<ShownBox> shown;
    // The index of the button pressed, or -1 when the box is closed without one.
    int answer = 0;
};

TEST_F(XMessageBoxTest, EachLineIsAButtonAndThePressedOneAnswersFromTheFirstCustomId) {
    const XMSGBOXPARAMS params = WithButtons("Yes\nMaybe\nNo");
    struct Case {
        int pressed;
        int expected;
    };
    // With three buttons, 0 to 2 map to IDCUSTOM1 onwards. Both -1 and 3 lie outside the buttons
    // and come back as IDCANCEL, not as an id that no button has.
    for (const Case& c : {Case{0, IDCUSTOM1}, Case{2, IDCUSTOM1 + 2}, Case{-1, IDCANCEL}, Case{3, IDCANCEL}}) {
        SCOPED_TRACE(c.pressed);
        answer = c.pressed;
        EXPECT_EQ(XMessageBox(nullptr, "Sure?", "Title", 2u << kXMessageBoxDefaultButtonShift, &params), c.expected);
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "Sure?");
    EXPECT_EQ(shown[0].caption, "Title");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Yes", "Maybe", "No"}));
    EXPECT_EQ(shown[0].defaultButton, 2);
}

TEST_F(XMessageBoxTest, TheDefaultButtonComesFromTheStyleAndStaysOnABox) {
    const XMSGBOXPARAMS params = WithButtons("A\nB");
    XMessageBox(nullptr, "", "", 0, &params);
    XMessageBox(nullptr, "", "", 1u << kXMessageBoxDefaultButtonShift, &params);
    // Index 9 on a box with two buttons is brought down to the last one, 1.
    XMessageBox(nullptr, "", "", 9u << kXMessageBoxDefaultButtonShift, &params);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].defaultButton, 0);
    EXPECT_EQ(shown[1].defaultButton, 1);
    EXPECT_EQ(shown[2].defaultButton, 1);
}

TEST_F(XMessageBoxTest, WithoutCustomButtonsThereIsOneOk) {
    const XMSGBOXPARAMS empty;
    EXPECT_EQ(XMessageBox(nullptr, "Hi", nullptr, 0, &empty), IDOK);
    // Null params behave like empty ones, and a null text or caption reaches the box as an empty
    // string.
    EXPECT_EQ(XMessageBox(nullptr, nullptr, "T", 0, nullptr), IDOK);
    // Even a box with only OK answers IDCANCEL when no button was pressed.
    answer = -1;
    EXPECT_EQ(XMessageBox(nullptr, "Hi", "T", 0, nullptr), IDCANCEL);
    ASSERT_EQ(shown.size(), 3u);
    for (const ShownBox& box : shown)
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(shown[0].caption, "");
    EXPECT_EQ(shown[1].text, "");
}

TEST_F(XMessageBoxTest, EmptyLinesAreButtonsWithoutText) {
    // Two line breaks make three buttons, the last of them from the empty text after the final
    // break. Pressing index 2 shows that it counts for the ids too.
    const XMSGBOXPARAMS params = WithButtons("\nB\n");
    answer = 2;
    EXPECT_EQ(XMessageBox(nullptr, "", "", 0, &params), IDCUSTOM1 + 2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"", "B", ""}));
}

TEST_F(XMessageBoxTest, AnUnterminatedButtonTextIsReadOnlyToItsEnd) {
    XMSGBOXPARAMS params;
    // Fills the array to its last byte and leaves no terminator, so only the array's size can end
    // the text. The one button must hold exactly that many characters.
    std::memset(params.szCustomButtons, 'x', sizeof(params.szCustomButtons));
    XMessageBox(nullptr, "", "", 0, &params);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].buttons.size(), 1u);
    EXPECT_EQ(shown[0].buttons[0], std::string(kXMessageBoxButtonTextSize, 'x'));
}

} // namespace
} // namespace Velto
