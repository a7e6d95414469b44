/*
 * Holds the UTF-8 helpers to exact bytes and code points for decoding, counting, slicing,
 * encoding, inserting, UTF-16 conversion and case mapping. The tests share no changing state: most
 * walk a table of cases, and the counting, slicing and inserting ones reuse the same
 * three-character string. Text is spelled as hex escapes, so the expected bytes don't hang on the
 * encoding of the source. Broken input is part of the contract: a stray byte or a cut-off sequence
 * counts as one character and is neither dropped nor refused.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velto {
namespace {

// é (2 bytes), U+1F600 (4 bytes), 'a'.
const std::string kMixed = "\xC3\xA9\xF0\x9F\x98\x80" "a";

TEST(Utf8Test, DecodeNext) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> codePoints;
    } cases[] = {
        {"ascii", "Az", {'A', 'z'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "\x80" "a", {0x80, 'a'}},
        {"bad lead", "\xFF\xF8", {0xFF, 0xF8}},
        {"continuation bits unchecked", "\xC3\x29", {0xE9}},
        {"encoded surrogate", "\xED\xA0\x80", {0xD800}},
        {"cut off at the end", "a\xF0\x9F", {'a', 0xF0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> seen;
        const char* cursor = c.bytes.data();
        const char* end = cursor + c.bytes.size();
        // The loop ends only because each call moves the cursor on, even for a byte that can't
        // start a sequence. For "a\xF0\x9F" the second call meets a four-byte lead with two bytes
        // left: it returns the lead byte 0xF0 and takes the whole rest, so the cursor lands on the
        // end and not past it.
        while (cursor < end)
            seen.push_back(Utf8DecodeNext(cursor, end));
        EXPECT_EQ(cursor, end) << c.name;
        EXPECT_EQ(seen, c.codePoints) << c.name;

        // The zero-terminated form stops at the terminator.
        std::vector<std::uint32_t> seenTerminated;
        const char* text = c.bytes.c_str();
        // No length is passed here, so a cut-off sequence must not carry the pointer over the
        // terminator. The sum after the loop checks that it stopped right there.
        while (*text)
            seenTerminated.push_back(Utf8DecodeNext(text));
        EXPECT_EQ(seenTerminated, c.codePoints) << c.name;
        EXPECT_EQ(text, c.bytes.c_str() + c.bytes.size()) << c.name;
    }
}

TEST(Utf8Test, LengthAndSubstring) {
    EXPECT_EQ(Utf8Length(kMixed), 3u);
    EXPECT_EQ(Utf8Length(""), 0u);
    // With no lead byte before them, two continuation bytes count as two characters.
    EXPECT_EQ(Utf8Length("\x80\x80"), 2u);
    EXPECT_EQ(Utf8Length("a\xF0\x9F"), 2u);

    struct Case {
        std::size_t first;
        std::size_t count;
        std::string expected;
    } cases[] = {
        {0, 1, "\xC3\xA9"},
        {1, 1, "\xF0\x9F\x98\x80"},
        {1, 5, "\xF0\x9F\x98\x80" "a"},
        {0, 0, ""},
        {2, 1, "a"},
        {3, 1, ""},
        {100, 1, ""},
    };
    // Both numbers count characters, not bytes: {1, 1} skips the two bytes of the first character
    // and takes the next four. A count past the end is cut to what is left, and a start at or past
    // the end gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(Utf8Substring(kMixed, c.first, c.count), c.expected) << c.first << "+" << c.count;
    // The cut-off tail is one character, and its bytes are copied as they are.
    EXPECT_EQ(Utf8Substring("a\xF0\x9F", 1, 1), "\xF0\x9F");
}

TEST(Utf8Test, EncodeAndInsert) {
    struct EncodeCase {
        std::uint32_t codePoint;
        std::string bytes;
    } encodings[] = {
        {'a', "a"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    // The values sit on the edges where the byte count changes: 0x7FF is the last with two bytes,
    // 0x800 the first with three, 0x10000 the first with four.
    for (const auto& c : encodings) {
        std::string text = "<";
        Utf8AppendCodePoint(text, c.codePoint);
        EXPECT_EQ(text, "<" + c.bytes) << c.codePoint;
        std::string at = "[]";
        // The closing bracket must survive, so the bytes are inserted at the position and
        // overwrite nothing.
        Utf8EncodeAt(at, 1, c.codePoint);
        EXPECT_EQ(at, "[" + c.bytes + "]") << c.codePoint;
    }

    struct InsertCase {
        std::size_t index;
        std::string expected;
    } inserts[] = {
        {0, "x" + kMixed},
        {1, "\xC3\xA9x\xF0\x9F\x98\x80" "a"},
        {2, "\xC3\xA9\xF0\x9F\x98\x80xa"},
        {3, kMixed + "x"},
        {9, kMixed + "x"},
    };
    for (const auto& c : inserts) {
        std::string text = kMixed;
        // The index counts characters: 2 lands after six bytes, between the four-byte character
        // and 'a'. An index past the end, such as 9, appends.
        Utf8InsertCodePoint(text, c.index, 'x');
        EXPECT_EQ(text, c.expected) << c.index;
    }
    std::string empty;
    Utf8InsertCodePoint(empty, 0, 0x1F600);
    EXPECT_EQ(empty, "\xF0\x9F\x98\x80");
}

TEST(Utf8Test, WideConversionUsesSurrogatePairs) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"ascii", "ab", u"ab"},
        {"bmp", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"above U+FFFF", "\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},
        {"highest", "\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},
        {"lone high surrogate", "\xED\xA0\x80" "a", std::u16string{0xD800, u'a'}},
        {"lone low surrogate", "\xED\xB0\x80", std::u16string{0xDC00}},
    };
    for (const auto& c : cases) {
        // For U+1F600, taking off 0x10000 leaves 0xF600. Its upper ten bits, 0x3D, give 0xD83D and
        // its lower ten, 0x200, give 0xDE00.
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.name;
        // The same rows run backwards, so a lone surrogate must come through both ways unchanged
        // and not turn into a replacement character.
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.name;
    }
    // A low unit before a high one is no pair: each stands alone.
    EXPECT_EQ(WideToUtf8(std::u16string{0xDE00, 0xD83D}), "\xED\xB8\x80\xED\xA0\xBD");
    // Beyond the Unicode range there is no pair to make.
    EXPECT_EQ(Utf8ToWide("\xF7\xBF\xBF\xBF"), std::u16string{0xFFFD});
}

TEST(Utf8Test, CaseMapping) {
    struct Case {
        const char* name;
        std::string text;
        std::string lower;
        std::string upper;
    } cases[] = {
        {"ascii", "AbC 1", "abc 1", "ABC 1"},
        {"latin", "\xC3\x84\xC3\xB6", "\xC3\xA4\xC3\xB6", "\xC3\x84\xC3\x96"},
        {"cyrillic", "\xD0\x96\xD0\xB6", "\xD0\xB6\xD0\xB6", "\xD0\x96\xD0\x96"},
        // U+10400 and U+10428 are a case pair above U+FFFF: both stay as they are.
        {"above U+FFFF", "\xF0\x90\x90\x80\xF0\x90\x90\xA8", "\xF0\x90\x90\x80\xF0\x90\x90\xA8",
         "\xF0\x90\x90\x80\xF0\x90\x90\xA8"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToLower(c.text), c.lower) << c.name;
        EXPECT_EQ(Utf8ToUpper(c.text), c.upper) << c.name;
        // The C string overloads must agree with the std::string ones, down to the empty text.
        EXPECT_EQ(Utf8ToLower(c.text.c_str()), c.lower) << c.name;
        EXPECT_EQ(Utf8ToUpper(c.text.c_str()), c.upper) << c.name;
    }
}

} // namespace
} // namespace Velto
