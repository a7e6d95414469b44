/*
 * Pins the exact behaviour of the string helpers: formatting, ASCII case folding, trimming,
 * splitting and joining, escaping, replacing, and URL and hex encoding. Most tests run a table of
 * inputs through one helper. Helpers that write into an argument are given a target that already
 * has content, which shows whether they replace it or add to it. The URL encoder is also compared
 * with Python's own quoting, which needs an interpreter at /usr/bin/python3.
 */
#include "core/string_utils.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace Velto {
namespace {

using List = std::vector<std::string>;

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(StringUtilsTest, FormattingNeverTruncates) {
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(FormatText("%05.2f", 2.5), "02.50");
    // The old content must be gone after FormatInto, not extended.
    std::string target = "old";
    FormatInto(target, "%u", 12u);
    EXPECT_EQ(target, "12");
    // Around the first buffer's size, and well past it.
    for (std::size_t length : {1023u, 1024u, 1025u, 2049u, 5000u}) {
        std::string long_text(length, 'q');
        EXPECT_EQ(FormatString("%s", long_text.c_str()), long_text) << length;
        EXPECT_EQ(FormatText("%s", long_text.c_str()), long_text) << length;
        FormatInto(target, "%s", long_text.c_str());
        EXPECT_EQ(target, long_text) << length;
    }
}

// Bytes outside A to Z and a to z keep their value, so the two UTF-8 forms of an accented letter
// differ: 0xA9 is above 0x89. The bracket rows fix the folding direction: '[' is 0x5B, below 'z'
// (0x7A) but above 'Z' (0x5A), so folding to upper case would turn the sign of {"Z", "["} round.
TEST(StringUtilsTest, CompareNoCaseFoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Abc", "aBD", -1}, {"abc", "ABC", 0}, {"abd", "ABC", 1},  {"ab", "abc", -1},
        {"abc", "ab", 1},   {"", "", 0},       {"\xC3\xA9", "\xC3\x89", 1},
        // Bytes of 0x80 and above compare unsigned, above every ASCII byte.
        {"\x80", "z", 1},   {"[", "a", -1},    {"Z", "[", 1}, // letters fold to lower case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(StrEqualNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
    }
    std::string text = "AbC-\xC3\x89z";
    ToLowerAscii(text);
    EXPECT_EQ(text, "abc-\xC3\x89z");
    ToUpperAscii(text);
    EXPECT_EQ(text, "ABC-\xC3\x89Z");
    // The explicit length keeps the zero byte inside the string; folding has to go by size and not
    // stop there, or "Cd" would stay unchanged.
    std::string withZero("Ab\0Cd", 5);
    ToLowerAscii(withZero);
    EXPECT_EQ(withZero, std::string("ab\0Cd", 5));
}

TEST(StringUtilsTest, Trimming) {
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b \r\n"), "  a b");
    EXPECT_EQ(TrimString("\t a b \n"), "a b");
    EXPECT_EQ(TrimString(" \t\r\n"), "");
    // The second argument replaces the default blanks with a set of characters to strip from both
    // ends.
    EXPECT_EQ(TrimString("xxaxx", "x"), "a");
}

// A quoted text in a message reads back whole: the quote and the backslash are escaped, and so
// are the breaks that would split the message's line; anything else, UTF-8 too, stays.
TEST(StringUtilsTest, EscapedForQuotes) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"GARDEN_TALK", "GARDEN_TALK"},
        {"ab\"c", "ab\\\"c"},
        {"a\\b", "a\\\\b"},
        {"\"", "\\\""},
        {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
        {"caf\xc3\xa9 \xe2\x80\x9c", "caf\xc3\xa9 \xe2\x80\x9c"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(EscapedForQuotes(each.text), each.escaped) << each.text;
        // The one way a message quotes it, from a text or a view of one.
        EXPECT_EQ(Quoted(each.text), "\"" + std::string(each.escaped) + "\"") << each.text;
        // The view overload must agree with the one for C strings.
        EXPECT_EQ(Quoted(std::string_view(each.text)), Quoted(each.text)) << each.text;
    }
    // The cast gives the null the type of a C string; it is quoted like an empty text.
    EXPECT_EQ(Quoted(static_cast<const char*>(nullptr)), "\"\"");
}

// A comment needs its semicolon in the very first column: " ;" is content, not a comment. Blank
// means empty or made of space, tab, carriage return and line feed; a vertical tab counts as
// content.
TEST(StringUtilsTest, BlankOrCommentLines) {
    struct Case {
        const char* line;
        bool skipped;
    };
    const Case cases[] = {
        {"", true},      {" \t\r\n", true}, {";", true},   {"; text", true}, {" ;", false},
        {"\t;", false}, {"#", false},       {" # ", false}, {"\v", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBlankOrCommentLine(c.line), c.skipped) << '"' << c.line << '"';
}

// Each character of the separator string splits on its own. Separators at the ends or side by side
// give empty pieces, so ",," makes three, yet an empty text makes none. With trimming, a text of
// blanks alone also gives an empty list rather than one empty piece.
TEST(StringUtilsTest, SplitString) {
    struct Case {
        const char* name;
        const char* text;
        const char* separators;
        bool trim;
        List expected;
    } cases[] = {
        {"empty pieces kept", "a,,b,", ",", false, {"a", "", "b", ""}},
        {"empty text", "", ",", false, {}},
        {"blank text trimmed away", "  ", ",", true, {}},
        {"trimmed pieces", " a , b ", ",", true, {"a", "b"}},
        {"untrimmed pieces", " a , b ", ",", false, {" a ", " b "}},
        {"separator set", "a;b,c", ",;", false, {"a", "b", "c"}},
        {"no separator", "abc", ",", false, {"abc"}},
        {"only separators", ",,", ",", false, {"", "", ""}},
    };
    for (const auto& c : cases) {
        // The stale entry must disappear: SplitString replaces the list, unlike SplitByChar below.
        List list = {"stale"};
        SplitString(c.text, list, c.separators, c.trim);
        EXPECT_EQ(list, c.expected) << c.name;
    }
}

// SplitFirst returns the part before the first separator and leaves the rest in the text, so
// repeated calls consume it piece by piece. Later separators stay in the rest: "key = value =
// more" leaves "value = more", trimmed like the returned part. Without a separator the whole text
// is returned and the variable ends up empty.
TEST(StringUtilsTest, SplitFirst) {
    std::string text = "key = value = more";
    EXPECT_EQ(SplitFirst(text, "=", true), "key");
    EXPECT_EQ(text, "value = more");
    text = "no separator";
    EXPECT_EQ(SplitFirst(text, ",", false), "no separator");
    EXPECT_EQ(text, "");
    text = ",x";
    EXPECT_EQ(SplitFirst(text, ",", false), "");
    EXPECT_EQ(text, "x");
}

// The pieces go after what the list already holds. An empty text adds nothing, while a lone
// separator adds two empty pieces.
TEST(StringUtilsTest, SplitByCharAppends) {
    struct Case {
        const char* text;
        List expected;
    } cases[] = {
        {",", {"old", "", ""}},
        {"abc", {"old", "abc"}},
        {"", {"old"}},
        {"a,b,", {"old", "a", "b", ""}},
        {",,a", {"old", "", "", "a"}},
    };
    for (const auto& c : cases) {
        List list = {"old"};
        SplitByChar(list, ',', c.text);
        EXPECT_EQ(list, c.expected) << c.text;
    }
}

// Trimming applies to each piece before joining, even when there is only one. A null separator
// joins the pieces with nothing between them.
TEST(StringUtilsTest, JoinStrings) {
    struct Case {
        const char* name;
        List list;
        const char* separator;
        bool trim;
        const char* expected;
    } cases[] = {
        {"plain", {"a", "b", "c"}, ",", false, "a,b,c"},
        {"trimmed", {" a ", "b\t", "\nc"}, ",", true, "a,b,c"},
        {"untrimmed", {" a ", "b"}, ",", false, " a ,b"},
        {"one piece trimmed", {" a "}, ",", true, "a"},
        {"empty list", {}, ",", false, ""},
        {"no separator", {"a", "b"}, nullptr, false, "ab"},
        {"long separator", {"a", "b"}, ", ", false, "a, b"},
    };
    for (const auto& c : cases) {
        std::string target = "stale";
        JoinStrings(target, c.list, c.separator, c.trim);
        EXPECT_EQ(target, c.expected) << c.name;
    }
}

// Only backslash-n and a doubled backslash are escapes; backslash-t and a lone backslash at the
// end stay as they are. Reading goes left to right and uses up each pair: in the three characters
// \\n the first two become one backslash, and the n is then an ordinary letter instead of part of
// a line break.
TEST(StringUtilsTest, UnescapeText) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a\\nb", "a\nb"},     {"\\\\n", "\\n"},   {"\\t", "\\t"},      {"end\\", "end\\"},
        {"\\\\\\n", "\\\n"},   {"\\\\\\\\", "\\\\"}, {"plain", "plain"}, {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        UnescapeText(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// The search goes on after the inserted text and does not look at it again. That is why "aaa" with
// "a" to "aa" ends at six letters, and "aaaa" with "aa" to "a" gives "aa" and not "a". An empty
// search string leaves the text alone.
TEST(StringUtilsTest, ReplaceAll) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},  {"abc", "x", "y", "abc"},   {"a-b-c", "-", "", "abc"},
        {"abab", "ab", "b", "bb"},     {"aaaa", "aa", "a", "aa"},  {"abc", "", "x", "abc"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.search;
    }
}

TEST(StringUtilsTest, UrlEncodeTable) {
    struct Case {
        // A std::string rather than a C string, because one row starts with a zero byte that must
        // be encoded as %00.
        std::string text;
        const char* expected;
    } cases[] = {
        {" ", "%20"},   {"/", "%2F"},   {"\xC3", "%C3"}, {"~", "%7E"},        {"-_.", "-_."},
        {"\x7F", "\x7F"}, {"a b&c", "a%20b%26c"}, {std::string("\0x", 2), "%00x"}, {"!*()", "!*()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncode(c.text.data(), c.text.size()), c.expected) << c.text;
    EXPECT_EQ(UrlEncode("a/b"), "a%2Fb");
}

// Every byte against the standard library of another language, quoting with the
// same set of characters left alone. '~' is left out: that library never quotes it.
TEST(StringUtilsTest, UrlEncodeMatchesPythonQuote) {
    Velto::Test::TempDir dir;
    std::string input;
    for (int c = 0; c < 256; ++c)
        if (c != '~')
            input += static_cast<char>(c);
    Velto::Test::WriteFileBytes(dir.File("in.bin"), input);
    // The script builds the set left alone from 0x20 to 0x7F minus 26 reserved characters, so
    // control bytes and those from 0x80 up are quoted. Its own assert makes it exit with an error
    // if the escaping through C++ and Python changed that list.
    Velto::Test::WriteFileBytes(dir.File("quote.py"),
                         "import sys, urllib.parse\n"
                         "reserved = \"$&+,/:;=?@ <>\\\"'#%{}|\\\\^~[]`\"\n"
                         "assert len(reserved) == 26\n"
                         "safe = ''.join(chr(c) for c in range(0x20, 0x80) if chr(c) not in reserved)\n"
                         "data = open(sys.argv[1], 'rb').read()\n"
                         "open(sys.argv[2], 'w').write(urllib.parse.quote_from_bytes(data, safe=safe))\n");
    // The tool must succeed before its output file is worth reading, hence the ASSERT.
    ASSERT_EQ(Velto::Test::RunTool("/usr/bin/python3 '" + dir.File("quote.py") + "' '" + dir.File("in.bin") +
                            "' '" + dir.File("out.txt") + "'"),
              0);
    EXPECT_EQ(UrlEncode(input.data(), input.size()), Velto::Test::ReadFileBytes(dir.File("out.txt")));
}

TEST(StringUtilsTest, BytesToHex) {
    // The length is given because the first byte is zero; each byte yields two upper-case digits,
    // leading zero included.
    EXPECT_EQ(BytesToHex(std::string("\x00\x1F\xAB\xFF", 4)), "001FABFF");
    const unsigned char bytes[] = {0xDE, 0xAD};
    EXPECT_EQ(BytesToHex(bytes, sizeof(bytes)), "DEAD");
    EXPECT_EQ(BytesToHex(std::string()), "");
}

} // namespace
} // namespace Velto
