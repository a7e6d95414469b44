// The visit-once graph text on its own: blanks, comments, escapes, the canonical id rule, the
// three messages with their line numbers, and the star meaning of an entry.
#include <gtest/gtest.h>

#include "minigames/visit_once/visit_once_graph.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Links = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Links are compared as an ordered list, so a row also pins that pairs come out in reading order
// and that the first id of an entry is the first half of its pairs. Errors are compared as one
// string, and good ids in a faulty entry still link.
TEST(VisitOnceGraphTest, EntriesGiveStarLinksAndErrorsTheirExactMessages) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t slots;
        Links links;
        std::string errors;
    };
    // In the escape rows the C++ literal "\\n" reaches the parser as a backslash and an n, which
    // ends an entry as a real newline does. "\\\\n" arrives as two backslashes and an n: it folds
    // to one backslash plus n, so the text stays a single entry of 0, "1\n1" and 2, giving the
    // link 0-2 and one symbol error.
    const Case cases[] = {
        {"empty", "", 5, {}, ""},
        {"blanks", "  0 ,\t1 \r\n", 5, {{0, 1}}, ""},
        {"a star, not a chain", "1,2,3", 5, {{1, 2}, {1, 3}}, ""},
        {"indented comment and blank lines", "   ; the stones\n\n0,1\n  \n1,2", 5, {{0, 1}, {1, 2}}, ""},
        {"escaped and real line breaks alike", "0,1\\n1,2\n2,3", 5, {{0, 1}, {1, 2}, {2, 3}}, ""},
        {"a self link", "2,2", 5, {{2, 2}}, ""},
        {"an id past the slots", "0,5", 5, {}, "Incorrect node id: 5 in line 1\n"},
        {"a letter", "0,x", 5, {}, "Incorrect symbol x in line 1\n"},
        {"one element, the next entry still line 1", "4\n0,x", 5, {},
         "Line 1 incorrect number of elements \nIncorrect symbol x in line 1\n"},
        {"lines count entries only", ";c\n0,1\n\n1,9", 5, {{0, 1}}, "Incorrect node id: 9 in line 2\n"},
        {"non-canonical texts", "0,07,+7,7a,1", 9, {{0, 1}},
         "Incorrect symbol 07 in line 1\nIncorrect symbol +7 in line 1\nIncorrect symbol 7a in line 1\n"},
        {"minus one is text but no node", "0,-1", 5, {}, "Incorrect node id: -1 in line 1\n"},
        {"minus zero and an overflow", "0,-0,99999999999", 5, {},
         "Incorrect symbol -0 in line 1\nIncorrect symbol 99999999999 in line 1\n"},
        {"a bad first id links nothing but is still read", "x,1,9", 5, {},
         "Incorrect symbol x in line 1\nIncorrect node id: 9 in line 1\n"},
        {"a trailing comma", "0,1,", 5, {{0, 1}}, "Incorrect symbol  in line 1\n"},
        {"a doubled backslash is no line break", "0,1\\\\n1,2", 5, {{0, 2}}, "Incorrect symbol 1\\n1 in line 1\n"},
        {"no slots", "0,1", 0, {}, "Incorrect node id: 0 in line 1\nIncorrect node id: 1 in line 1\n"},
    };
    for (const Case& c : cases) {
        // A failure inside the loop names its row through this trace.
        SCOPED_TRACE(c.name);
        const SVisitOnceGraph graph = ParseVisitOnceGraph(c.text, c.slots);
        EXPECT_EQ(graph.links, c.links);
        EXPECT_EQ(graph.errors, c.errors);
    }
}

TEST(VisitOnceGraphTest, SkippedLinesAreBlankOrCommentsAfterTrimming) {
    EXPECT_TRUE(IsSkippedGraphLine(""));
    EXPECT_TRUE(IsSkippedGraphLine(" \t"));
    EXPECT_TRUE(IsSkippedGraphLine("  ;0,1"));
    EXPECT_FALSE(IsSkippedGraphLine("0;1"));
    std::int32_t id = 0;
    // The id is compared only after the read has returned true.
    EXPECT_TRUE(ReadGraphNodeId("0", id) && id == 0);
    // The minimum is spelled as a subtraction because 2147483648 does not fit in an int.
    EXPECT_TRUE(ReadGraphNodeId("-2147483648", id) && id == -2147483647 - 1);
    EXPECT_TRUE(ReadGraphNodeId("2147483647", id) && id == 2147483647);
    // One past the largest 32-bit value is refused rather than wrapped.
    EXPECT_FALSE(ReadGraphNodeId("2147483648", id));
    EXPECT_FALSE(ReadGraphNodeId("-", id));
}

} // namespace
} // namespace Velto::Test
