// The feature pack's shared helpers: delayed calls pumped through the message loop, links
// through a fake xdg-open that records its arguments, and message boxes through the capture.
#include "featurepack/services/feature_pack_internals.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_hooks.h"
#include "support/map_locale.h"
#include "support/null_engine_core.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using Records = std::multiset<std::vector<std::string>>;

// Takes and dispatches everything the queue has now; the number dispatched.
int PumpMessages() {
    int dispatched = 0;
    MSG message;
    // The null window takes messages for the whole thread. Peeking never waits, so a timer that
    // isn't due yet stays pending and the loop ends.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        ++dispatched;
    }
    return dispatched;
}

class DelayedCallTest : public testing::Test {
protected:
    // Takes out what is already due, so it can't be counted by the next test's pump.
    void TearDown() override { PumpMessages(); }
};

TEST_F(DelayedCallTest, AnEmptyCallIsRefused) {
    EXPECT_FALSE(RunAfterDelay(nullptr, 0));
    EXPECT_FALSE(RunAfterDelay(std::function<void()>(), 10));
    EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(DelayedCallTest, CallsRunOnceEachInOrderOnlyWhenTheLoopDispatches) {
    std::vector<std::string> ran;
    // Stays true until both calls are scheduled. A callback run directly inside RunAfterDelay
    // would see true and fail.
    bool insideCaller = true;
    ASSERT_TRUE(RunAfterDelay(
        [&] {
            EXPECT_FALSE(insideCaller);
            ran.push_back("first");
        },
        0));
    ASSERT_TRUE(RunAfterDelay([&] { ran.push_back("second"); }, 0));
    insideCaller = false;
    EXPECT_TRUE(ran.empty());

    // Taken but not dispatched: still nothing.
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    // The delay is a timer message, which is why nothing can run until the thread's loop
    // dispatches it.
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_TRUE(ran.empty());
    DispatchMessageW(&message);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));

    PumpMessages();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // A Win32 timer fires again and again until it is killed, so an empty second pump shows that
    // each call ended its own timer.
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(DelayedCallTest, ACallScheduledByADelayedCallRunsOnALaterDispatch) {
    std::vector<std::string> ran;
    ASSERT_TRUE(RunAfterDelay(
        [&] {
            ran.push_back("outer");
            EXPECT_TRUE(RunAfterDelay([&] { ran.push_back("inner"); }, 0));
            // Checked while the outer call is still running: even a delay of 0 must not run the
            // inner one on the spot.
            EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
        },
        0));
    MSG message;
    // One message is dispatched by hand because PumpMessages could go straight on to the inner
    // call and hide the gap between the two.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&message);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DelayedCallTest, ALaterCallWaitsForItsDelay) {
    bool ran = false;
    ASSERT_TRUE(RunAfterDelay([&] { ran = true; }, 30));
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_FALSE(ran);
    MSG message;
    // Blocks until the 30 ms timer is due. GetMessageW returns -1 on an error, which would pass as
    // true, so the result is compared with TRUE.
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    DispatchMessageW(&message);
    EXPECT_TRUE(ran);
}

class LinkTest : public testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink_ = SetLogSink([this](int, const char*, int, const char*, const std::string& message) {
            logged.push_back(message);
        });
    }
    void TearDown() override { SetLogSink(previousSink_); }

    FakeOpener opener;
    std::vector<std::string> logged;

private:
    LogSink previousSink_;
};

TEST_F(LinkTest, WebAddressesReachTheOpenerAsOneArgument) {
    struct Case {
        const char* address;
        const char* opened;
    };
    const Case cases[] = {
        {"example.org/x", "http://example.org/x"},
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"HTTP://EXAMPLE.ORG/", "HTTP://EXAMPLE.ORG/"},
        {"https://example.org/;rm -rf ~", "https://example.org/;rm -rf ~"},
        {"https://example.org/$(touch pwned)`id`", "https://example.org/$(touch pwned)`id`"},
        {"example.org/\"quoted\" and 'single'", "http://example.org/\"quoted\" and 'single'"},
    };
    // A multiset ignores the order in which the openers write their records, yet still shows a
    // missing or repeated one.
    Records expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_TRUE(OpenURL(c.address, true));
        expected.insert({"1", c.opened});
    }
    EXPECT_EQ(opener.WaitForRecords(expected.size()), expected);
    EXPECT_TRUE(logged.empty());
}

TEST_F(LinkTest, OtherSchemesAreRefusedAndLogged) {
    for (const char* address : {"ftp://example.org/file", "file:///etc/passwd", "javascript://x", "://x"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(OpenURL(address, false));
    }
    EXPECT_EQ(logged.size(), 4u);
    // One allowed link afterwards is the only one recorded.
    EXPECT_TRUE(OpenURL("https://example.org/", false));
    // Refused addresses start nothing, so the one record is all there will be.
    EXPECT_EQ(opener.WaitForRecords(1), (Records{{"1", "https://example.org/"}}));
}

TEST_F(LinkTest, MailLinksPutTheFirstParameterAfterAQuestionMark) {
    struct Case {
        const char* recipient;
        const char* subject;
        const char* body;
        const char* link;
    };
    // A null part is left out, while an empty string keeps its name, as in body=&subject=. Body
    // comes before subject, so with a null body the subject takes the question mark. The
    // recipient's @ is escaped as %40.
    const Case cases[] = {
        {"news@example.org", "Hello", "Hi there", "mailto:news%40example.org?body=Hi%20there&subject=Hello"},
        {"news@example.org", "Hello", nullptr, "mailto:news%40example.org?subject=Hello"},
        {"news@example.org", nullptr, "a&b=c", "mailto:news%40example.org?body=a%26b%3Dc"},
        {"news@example.org", nullptr, nullptr, "mailto:news%40example.org"},
        {nullptr, "S", "B", "mailto:?body=B&subject=S"},
        {nullptr, nullptr, nullptr, "mailto:"},
        {"a@b.c", "", "", "mailto:a%40b.c?body=&subject="},
    };
    Records expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_TRUE(OpenMailTo(c.recipient, c.subject, c.body));
        expected.insert({"1", c.link});
    }
    EXPECT_EQ(opener.WaitForRecords(expected.size()), expected);
}

TEST_F(LinkTest, AMailReaderDecodesTheBodyAndSubjectBytes) {
    // Mixes multi-byte UTF-8 with characters that have a meaning in a query, such as &, + and #.
    // Python's parse_qs reads a bare + as a space, so the body only survives if its + is escaped.
    const std::string subject = "Sign up: caf\xC3\xA9 & more?";
    const std::string body = "Line one\nLine two; $(x) \"q\" 100% \xE2\x82\xAC\xF0\x9F\x98\x80 +=#";
    ASSERT_TRUE(OpenMailTo("news+demo@example.org", subject.c_str(), body.c_str()));
    const Records records = opener.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::string>& call = *records.begin();
    ASSERT_EQ(call.size(), 2u);

    TempDir dir;
    // The link travels in a file so that the shell command below can't alter it.
    WriteFileBytes(dir.File("link.txt"), call[1]);
    // Opening the link as ASCII fails on any byte left unescaped. Latin-1 maps each decoded byte
    // to one character and back, so the comparison is byte for byte, and hex keeps the body's line
    // feed from splitting the output.
    WriteFileBytes(dir.File("read.py"),
                   "import sys, urllib.parse\n"
                   "link = open(sys.argv[1], encoding='ascii').read()\n"
                   "parts = urllib.parse.urlsplit(link)\n"
                   "query = urllib.parse.parse_qs(parts.query, keep_blank_values=True, encoding='latin-1')\n"
                   "print(parts.scheme)\n"
                   "print(urllib.parse.unquote(parts.path))\n"
                   "print(query['body'][0].encode('latin-1').hex())\n"
                   "print(query['subject'][0].encode('latin-1').hex())\n");
    const std::string command = "python3 '" + dir.File("read.py") + "' '" + dir.File("link.txt") + "'";
    std::string output;
    // If the pipe can't be opened, the output stays empty and the final comparison fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            output += buffer;
        EXPECT_EQ(pclose(pipe), 0);
    }
    // Python's hex() prints lower case, so the expected text is lowered to match. The cast matters
    // because tolower is undefined for negative char values.
    auto lowerHex = [](const std::string& bytes) {
        std::string hex = BytesToHex(bytes);
        for (char& c : hex)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return hex;
    };
    EXPECT_EQ(output, "mailto\nnews+demo@example.org\n" + lowerHex(body) + "\n" + lowerHex(subject) + "\n");
}

// What the capture saw of one box.
struct ShownBox {
    std::string text;
    std::string caption;
    std::vector<std::string> buttons;
    int defaultButton;
};

class FeaturePackMessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // Stands in for the real box: it notes what would be shown and returns the current value
        // of press as the answer.
        SetButtonBoxCapture([this](const std::string& text, const std::string& caption,
                                   const std::vector<std::string>& buttons, int defaultButton) {
            shown.push_back({text, caption, buttons, defaultButton});
            return press;
        });
    }
    void TearDown() override {
        // Pumps before the capture is removed, so a box still waiting in the queue goes to the
        // capture.
        PumpMessages();
        SetButtonBoxCapture({});
    }

    std::vector<ShownBox> shown;
    // Zero-based index of the button to press, or -1 to close the box without a choice.
    int press = 0;
    std::vector<int> answers;
    std::function<void(std::int32_t)> Record() {
        return [this](std::int32_t index) { answers.push_back(index); };
    }
};

TEST_F(FeaturePackMessageBoxTest, OneOkButtonIsTheDefaultAndAnswersZero) {
    ASSERT_TRUE(ShowFeaturePackMessageBox(Record(), "Title", "Message", {"OK"}));
    // Shown from the loop, never inside the caller.
    EXPECT_TRUE(shown.empty());
    PumpMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Message");
    EXPECT_EQ(shown[0].caption, "Title");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(shown[0].defaultButton, 0);
    EXPECT_EQ(answers, (std::vector<int>{0}));
}

TEST_F(FeaturePackMessageBoxTest, ThePressedCaptionsIndexOrMinusOneForAClose) {
    // The capture reads press when the box is shown, not when it is requested, so each box is
    // pumped before the value changes.
    for (int pressed : {2, 1, 0, -1}) {
        press = pressed;
        ASSERT_TRUE(ShowFeaturePackMessageBox(Record(), "T", "M", {"Yes", "No", "Later"}));
        PumpMessages();
    }
    EXPECT_EQ(answers, (std::vector<int>{2, 1, 0, -1}));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Yes", "No", "Later"}));
    // The default is the last button: index 2 of three, just as it is 0 for a single OK.
    EXPECT_EQ(shown[0].defaultButton, 2);
    // No callback is fine too.
    EXPECT_TRUE(ShowFeaturePackMessageBox(nullptr, "T", "M", {"OK"}));
    PumpMessages();
    EXPECT_EQ(shown.size(), 5u);
}

TEST_F(FeaturePackMessageBoxTest, JoinedCaptionsAreCutToTheKitsCapacity) {
    const std::string longCaption(100, 'a');
    // 98 letters and two euro signs of three bytes each, 104 bytes in all. In the second box 100 +
    // 1 + 55 + 1 = 157 bytes come first, leaving 102 of the 259. The letters and one sign take
    // 101, so only one byte of the second sign would fit.
    const std::string euros = std::string(98, 'b') + "\xE2\x82\xAC\xE2\x82\xAC";
    ASSERT_TRUE(ShowFeaturePackMessageBox(Record(), "T", "M", {longCaption, longCaption, longCaption}));
    // The cut falls inside the second euro sign: the whole sign goes.
    ASSERT_TRUE(ShowFeaturePackMessageBox(Record(), "T", "M", {longCaption, std::string(55, 'c'), euros}));
    PumpMessages();
    ASSERT_EQ(shown.size(), 2u);
    // 259 bytes: two whole captions, their two line feeds and 57 of the third.
    EXPECT_EQ(shown[0].buttons,
              (std::vector<std::string>{longCaption, longCaption, std::string(57, 'a')}));
    EXPECT_EQ(shown[0].defaultButton, 2);
    EXPECT_EQ(shown[1].buttons,
              (std::vector<std::string>{longCaption, std::string(55, 'c'), std::string(98, 'b') + "\xE2\x82\xAC"}));
}

TEST_F(FeaturePackMessageBoxTest, CaptionsLostToTheCutStillCountTowardsTheDefault) {
    press = 1;
    // 258 letters and one line feed use up all 259 bytes. The line feed survives, so an empty
    // second caption remains where B was, and C is gone. The default is then 1, the last of the
    // two buttons left, not 2.
    ASSERT_TRUE(ShowFeaturePackMessageBox(Record(), "T", "M", {std::string(258, 'a'), "B", "C"}));
    PumpMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{std::string(258, 'a'), ""}));
    EXPECT_EQ(shown[0].defaultButton, 1);
    EXPECT_EQ(answers, (std::vector<int>{1}));
}

TEST(LocalizeTextTest, TheLocaleAnswersOrTheKeyStands) {
    // Runs before a core is installed, so the key itself must come back. The steps below add a
    // core without a locale, then a locale that knows only HELLO.
    EXPECT_EQ(LocalizeText("NO_CORE"), "NO_CORE");
    NullEngineCore core;
    ScopedEngineCore scoped(&core);
    EXPECT_EQ(LocalizeText("NO_LOCALE"), "NO_LOCALE");
    // A null key gives an empty string, as there is no key to fall back on.
    EXPECT_EQ(LocalizeText(nullptr), "");
    core.locale = std::make_shared<MapLocale>(std::map<std::string, std::string>{{"HELLO", "Hallo"}});
    EXPECT_EQ(LocalizeText("HELLO"), "Hallo");
    EXPECT_EQ(LocalizeText("MISSING"), "MISSING");
}

} // namespace
} // namespace Velto::Test
