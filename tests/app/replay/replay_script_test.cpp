// Replay scripts read from text: blank lines of any of the separators, and the events of
// the lines between them.
#include "app/replay/replay_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace Velto::Test {
namespace {

// A line of only vertical tabs or form feeds (found by fuzzing) is blank, and the same
// characters separate tokens, as a space does.
TEST(ReplayScriptTest, EverySeparatorCountsAsBlankAndBetweenTokens) {
    const std::string text = ReadFileBytes(DataFile("fuzz/replay_script/form_feed_and_vertical_tab_lines.replay"));
    ASSERT_FALSE(text.empty());
    SReplayScript script;
    std::string error;
    ASSERT_TRUE(ParseReplayScript(text, "vt.replay", script, error)) << error;
    struct Expected {
        int tick;
        EReplayVerb verb;
        int line;
        std::string text;
    };
    const Expected expected[] = {{0, EReplayVerb::Move, 1, ""},    {1, EReplayVerb::Press, 5, ""},
                                 {2, EReplayVerb::Release, 6, ""}, {3, EReplayVerb::Text, 7, "hi there"},
                                 {4, EReplayVerb::End, 8, ""}};
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        const SReplayEvent& event = script.events[i];
        EXPECT_EQ(event.tick, expected[i].tick) << i;
        EXPECT_EQ(event.verb, expected[i].verb) << i;
        EXPECT_EQ(event.line, expected[i].line) << i;
        EXPECT_EQ(event.text, expected[i].text) << i;
    }
    EXPECT_EQ(script.events[2].button, 1);
    EXPECT_EQ(script.events[2].x, 10);
    EXPECT_EQ(script.events[2].y, 20);
}

TEST(ReplayScriptTest, BadLinesNameTheirFileLineAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"\v\n\f0\n", "s.replay:2: no verb after the tick"},
        {"0 text\v\f\n", "s.replay:1: \"text\" takes the text to type"},
        {"x\vmove 1 2\n", "s.replay:1: malformed tick \"x\""},
        {"0 wheel\f1\f2\n", "s.replay:1: \"wheel\" takes 1 argument"},
    };
    for (const auto& [text, message] : cases) {
        SReplayScript script;
        std::string error;
        EXPECT_FALSE(ParseReplayScript(text, "s.replay", script, error)) << text;
        EXPECT_EQ(error, message);
    }
}

} // namespace
} // namespace Velto::Test
