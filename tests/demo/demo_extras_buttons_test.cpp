// The main menu's Extras buttons in the running demo, clicked through the real input path: the
// newsletter sign-up opens one mail link made of the dictionary's texts and is gone once sent,
// the about box shows its localised texts and its close plays the click, the more-games screen
// opens and closes once and leads back to the menu, and the website button opens the address
// kept in game.json. Links reach a fake xdg-open; boxes reach the capture.
#include "support/demo_game.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "featurepack/widgets/publisher_screens.h"
#include "game/project/project.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_hooks.h"
#include "support/scoped_env.h"
#include "support/test_support.h"
#include "widgets/button.h"
#include "widgets/label.h"

namespace Velto::Test {
namespace {

// The middle of a widget of the main menu on the screen.
struct SPoint {
    int x;
    int y;
};
SPoint MiddleOf(const std::shared_ptr<CHierarchyObject2D>& widget) {
    const vec2& at = widget->GetPositionAbsolute();
    return {static_cast<int>(at.x + widget->GetWidth() / 2), static_cast<int>(at.y + widget->GetHeight() / 2)};
}

// Python's own reading of a mail link: the path, then the subject and the body.
std::string ReadMailLink(const std::string& link) {
    TempDir dir;
    WriteFileBytes(dir.File("link.txt"), link);
    WriteFileBytes(dir.File("read.py"),
                   "import sys, urllib.parse\n"
                   "parts = urllib.parse.urlsplit(open(sys.argv[1], encoding='ascii').read())\n"
                   "query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)\n"
                   "sys.stdout.write(parts.scheme + '|' + urllib.parse.unquote(parts.path) + '|' +\n"
                   "                 query['subject'][0] + '|' + query['body'][0])\n");
    const std::string command = "python3 '" + dir.File("read.py") + "' '" + dir.File("link.txt") + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            output += buffer;
        EXPECT_EQ(pclose(pipe), 0);
    }
    return output;
}

class DemoExtrasButtonsTest : public DemoGame {
protected:
    void SetUp() override {
        DemoGame::SetUp();
        SetButtonBoxCapture([this](const std::string& text, const std::string& caption,
                                   const std::vector<std::string>& buttons, int) {
            boxes.push_back(caption + "|" + text + "|" + (buttons.empty() ? std::string() : buttons[0]));
            return 0;
        });
    }
    void TearDown() override {
        SetButtonBoxCapture({});
        DemoGame::TearDown();
    }
    // The button of that name in the Extras row, clicked.
    bool ClickButton(const std::string& name) {
        const auto button = Find<CButton>("Scene." + name);
        EXPECT_TRUE(button) << name;
        if (!button)
            return false;
        const SPoint middle = MiddleOf(button);
        Click(middle.x, middle.y);
        return true;
    }

    FakeOpener opener;
    std::vector<std::string> boxes;
};

TEST_F(DemoExtrasButtonsTest, EachButtonDoesItsWorkThroughThePointer) {
    if (!Start())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(PastTheSplash()) << Current();
    Settle();
    for (const char* name : {"Newsletter", "More games", "About", "Website", "Sign in"})
        EXPECT_TRUE(Shown("Scene." + std::string(name))) << name;

    // The sign-up: one mail link, and the button gone.
    ASSERT_TRUE(ClickButton("Newsletter"));
    Frames(2);
    const auto mails = opener.WaitForRecords(1);
    ASSERT_EQ(mails.size(), 1u);
    const std::vector<std::string>& mail = *mails.begin();
    ASSERT_EQ(mail.size(), 2u);
    const std::string read = ReadMailLink(mail[1]);
    const std::string head = "mailto|newsletter@example.org|Velto Demo newsletter|"
                             "Please sign me up for the Velto Demo newsletter.\n\nGame: 0\nPlatform: ";
    EXPECT_EQ(read.substr(0, head.size()), head) << read;
    EXPECT_NE(read.find("\nLanguage: "), std::string::npos) << read;
    EXPECT_FALSE(Shown("Scene.Newsletter"));

    // The about box: its texts from the dictionary, and its close plays the click.
    ASSERT_TRUE(ClickButton("About"));
    // The box shows from the message loop; the click is heard before a frame plays it out.
    for (int frame = 0; frame < 10 && boxes.empty(); ++frame) {
        Pump();
        if (boxes.empty())
            Frame();
    }
    EXPECT_TRUE(Playing("Button_Click.snd"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"About the Velto Demo|A small hidden-object adventure made with "
                                               "the Velto engine.|OK"}));

    // The sign-in: this platform has no such service, and its failure actions say so.
    boxes.clear();
    ASSERT_TRUE(ClickButton("Sign in"));
    for (int frame = 0; frame < 10 && boxes.empty(); ++frame) {
        Pump();
        if (boxes.empty())
            Frame();
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"Sign in|Online services are not available on this platform|OK"}));

    // The website: the https address kept in game.json.
    ASSERT_TRUE(ClickButton("Website"));
    const auto links = opener.WaitForRecords(2);
    EXPECT_EQ(links.count(std::vector<std::string>{"1", "https://example.org/velto-demo"}), 1u);

    // The more-games screen: it opens showing the notice, closes from the loop and leads back.
    ASSERT_TRUE(ClickButton("More games"));
    int screenFrames = 0;
    bool noticeShown = false;
    vec2 size{};
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        if (const auto screen = Find<CFPK4MoreGames>("Scene.Screen")) {
            ++screenFrames;
            noticeShown = noticeShown || Shown("Scene.Screen.Notice");
            size = {screen->GetWidth(), screen->GetHeight()};
        }
    }
    EXPECT_GE(screenFrames, 1);
    EXPECT_TRUE(noticeShown) << "the opening shows the notice";
    EXPECT_EQ(size.x, 1024.0f);
    EXPECT_EQ(size.y, 768.0f);
    EXPECT_TRUE(Find<CButton>("Scene.More games")) << "the close led back to the menu: " << Current();
    Settle();
    EXPECT_FALSE(Shown("Scene.Newsletter")) << "the sent sign-up stays hidden at the next entry";
    EXPECT_EQ(opener.WaitForRecords(2).size(), 2u) << "no further link on the way";
}

} // namespace
} // namespace Velto::Test
