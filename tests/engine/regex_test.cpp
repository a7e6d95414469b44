/*
 * Tests the regex functions of the core against Python's results and against fixed expectations.
 * For the comparison, each case is sent to a Python script through a text file, and the results
 * come back one line per case in the same order. The other tests cover empty matches, invalid
 * patterns, zero bytes and long output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/kyve.h"
#include "platform/kits/regex/regex_pattern.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// The replacement uses the kit's notation: $1 is a group, $0 the whole match and $$ a dollar sign.
struct RegexCase {
    const char* pattern;
    const char* text;
    const char* replacement;
};

// Patterns in the common ground of the kit's syntax and Python's.
const RegexCase kCases[] = {
    {"a", "banana", "o"},
    {"x", "banana", "y"},
    {"an", "banana", "AN"},
    {"a*", "baaab", "-"},
    {"x*", "abxd", "-"},
    {"", "abc", "|"},
    {"", "", "e"},
    {"o", "", "0"},
    {"\\d+", "a1b22c333", "#"},
    {"[A-Za-z]+", "Hello, World 42", "w"},
    {"(\\w+)@(\\w+)\\.com", "joe@site.com, ann@web.com", "$2:$1"},
    {"a|ab", "ab", "X"},
    {"ab?", "abaab", "<$0>"},
    {"^\\s+|\\s+$", "  trim me  ", ""},
    {"[.A-Za-z0-9_-]+\\b", "play music.ogg loop_1 -v", "[$0]"},
    {"[^\\\\/:*?\"<>|]+[.]PNG", "FOLDER/IMAGE.PNG", "img"},
    {"[^\\\\/:*?\"<>|]+[.]png", "image.png", "img"},
    {"(a)(b)?", "ab a", "[$1$2]"},
    {"(?i)hello", "HeLLo there hello", "hi"},
    {"\\bcat\\b", "cat concat cat.", "dog"},
    {"a{2,3}", "aaaaaaa", "b"},
    {"(?<=a)b", "abcb ab", "B"},
    {"\\.", "a.b.c", "$$"},
    {"$", "line\n", "!"},
    {"(?:ab)+", "ababxab", "Z"},
    {"b*|a", "aab", "-"},
    {"\\s*", "a b", "_"},
    {"caf\xc3\xa9", "un caf\xc3\xa9 noir", "th\xc3\xa9"},
};

// Hex keeps spaces, line breaks and non-ASCII bytes out of the exchange file, whose fields are
// separated by spaces. An empty string becomes "-", since an empty field would disappear and shift
// the ones after it.
std::string Hex(const std::string& text) {
    if (text.empty())
        return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: where char is signed, 0xC3 would be negative and index outside
    // the digits. As it is, it gives "c3".
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The inverse of Hex. A single digit left over at the end is ignored.
std::string Unhex(const std::string& hex) {
    if (hex == "-")
        return "";
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// What Python found for one case; the strings are already decoded from hex.
struct Reference {
    bool fullmatch = false;
    bool search = false;
    std::string substituted;
    std::vector<std::string> found;
};

std::vector<Reference> RunPython() {
    Velto::Test::TempDir dir;
    std::string input;
    for (const auto& c : kCases)
        input += Hex(c.pattern) + " " + Hex(c.text) + " " + Hex(c.replacement) + "\n";
    Velto::Test::WriteFileBytes(dir.File("cases.txt"), input);
    const int status = Velto::Test::RunTool("/usr/bin/python3 " + Velto::Test::DataFile("core/regex_reference.py") +
                                            " " + dir.File("cases.txt") + " " + dir.File("results.txt"));
    // A failure here does not stop the function. The caller's check on the number of results ends
    // the test if lines are missing.
    EXPECT_EQ(status, 0);
    std::vector<Reference> references;
    std::istringstream lines(Velto::Test::ReadFileBytes(dir.File("results.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Reference reference;
        std::string fullmatch, search, substituted;
        std::size_t count = 0;
        // A line holds two flags, the substituted text, the number of matches and then the matches
        // themselves. The count tells how many fields are still to be read.
        fields >> fullmatch >> search >> substituted >> count;
        reference.fullmatch = fullmatch == "1";
        reference.search = search == "1";
        reference.substituted = Unhex(substituted);
        for (std::size_t i = 0; i < count; ++i) {
            std::string match;
            fields >> match;
            reference.found.push_back(Unhex(match));
        }
        references.push_back(reference);
    }
    return references;
}

TEST(RegexTest, AgreesWithPython) {
    const std::vector<Reference> references = RunPython();
    // Cases and results are paired by index alone, so the comparison must not start with differing
    // counts.
    ASSERT_EQ(references.size(), std::size(kCases));
    CKyve core(nullptr, false);
    for (std::size_t i = 0; i < references.size(); ++i) {
        const RegexCase& c = kCases[i];
        const Reference& expected = references[i];
        const std::string what = std::string("/") + c.pattern + "/ over \"" + c.text + "\"";
        EXPECT_EQ(core.RegexFindAll(c.pattern, c.text), expected.found) << what;
        EXPECT_EQ(core.RegexMatch(c.pattern, c.text), expected.fullmatch) << what;
        EXPECT_EQ(core.RegexSearch(c.pattern, c.text), expected.search) << what;
        EXPECT_EQ(core.RegexReplace(c.pattern, c.text, c.replacement), expected.substituted) << what;
    }
}

// RegexMatch needs the pattern to cover the whole text, while RegexSearch accepts a match
// anywhere: "an" is found in "banana" but does not span it.
TEST(RegexTest, SearchFindsWhatWholeMatchRefuses) {
    CKyve core(nullptr, false);
    EXPECT_EQ(core.RegexFindAll("a", "banana"), (std::vector<std::string>{"a", "a", "a"}));
    EXPECT_TRUE(core.RegexFindAll("q", "banana").empty());
    EXPECT_FALSE(core.RegexMatch("an", "banana"));
    EXPECT_TRUE(core.RegexSearch("an", "banana"));
    EXPECT_TRUE(core.RegexMatch("b(an)+a", "banana"));
}

TEST(RegexTest, EmptyMatchesEndOnLongText) {
    CKyve core(nullptr, false);
    const std::string text(10000, 'x');
    // One empty match before every byte and one at the end.
    EXPECT_EQ(core.RegexFindAll("", text).size(), text.size() + 1);
    EXPECT_EQ(core.RegexFindAll("y*", text).size(), text.size() + 1);
    // The first match takes the whole run, the second is the empty one at the end of the text.
    EXPECT_EQ(core.RegexFindAll("x*", text).size(), 2u);
    EXPECT_EQ(core.RegexReplace("", "ab", "-"), "-a-b-");
}

// An invalid pattern yields no matches, and a replacement returns the text unchanged. The texts
// contain "(" and "[a-" literally, so treating such a pattern as plain text would be noticed.
TEST(RegexTest, BadPatternsFindNothing) {
    CKyve core(nullptr, false);
    for (const char* pattern : {"(", "[a-", "a{2,1}", "*", "(?<name"}) {
        EXPECT_FALSE(RegexPattern(pattern).IsValid()) << pattern;
        EXPECT_TRUE(core.RegexFindAll(pattern, "a(b[a-").empty()) << pattern;
        EXPECT_FALSE(core.RegexMatch(pattern, "(")) << pattern;
        EXPECT_FALSE(core.RegexSearch(pattern, "(")) << pattern;
        EXPECT_EQ(core.RegexReplace(pattern, "a(b", "x"), "a(b") << pattern;
    }
    // A replacement naming a group the pattern lacks leaves the text as it was.
    EXPECT_EQ(core.RegexReplace("(a)", "abc", "$7"), "abc");
    // A runaway pattern stops at the matcher's limit instead of hanging.
    EXPECT_FALSE(core.RegexSearch("(a+)+$", std::string(40, 'a') + "b"));
}

TEST(RegexTest, PatternsWithZeroBytesAndLongOutput) {
    // The length is given because a plain literal would end at the first zero byte.
    const std::string text("a\0b\0c", 5);
    // These are the four characters of the escape sequence, not a zero byte in the pattern itself.
    RegexPattern zero(std::string_view("\\x00", 4));
    EXPECT_EQ(zero.FindAll(text).size(), 2u);
    EXPECT_EQ(zero.ReplaceAll(text, ","), "a,b,c");
    // Replacements far longer than the text outgrow the first output buffer.
    CKyve core(nullptr, false);
    EXPECT_EQ(core.RegexReplace(".", "abcd", std::string(100, 'z')), std::string(400, 'z'));
}

} // namespace
} // namespace Velto
