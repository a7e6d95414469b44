/*
 * Checks two hash families against fixed 32-bit values: the FNV-1a forms and the name hash. Each
 * has a text form and a form taking a pointer and length, and the tests pin where the forms agree
 * and where they part. A changed value here means that hashes computed earlier no longer match.
 */
#include "core/hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace Velto {
namespace {

TEST(HashTest, Fnv1aFormsAgreeOnAsciiAndDifferOnHighBytes) {
    struct Case {
        const char* name;
        const char* bytes;
        // The two forms split only from byte 0x80 up. The signed form sign-extends the byte before
        // the xor, so 0xC3 enters as 0xFFFFFFC3 and flips the upper 24 bits as well.
        std::uint32_t signedForm;
        std::uint32_t unsignedForm;
    };
    const Case cases[] = {
        {"empty", "", 0x811C9DC5u, 0x811C9DC5u},
        {"a", "a", 0xE40C292Cu, 0xE40C292Cu},
        {"abc", "abc", 0x1A47E90Bu, 0x1A47E90Bu},
        {"foobar", "foobar", 0xBF9CF968u, 0xBF9CF968u},
        {"e acute", "\xC3\xA9", 0x3CFA68C1u, 0x1E9DE8C1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HashFnv1a(c.bytes), c.signedForm);
        EXPECT_EQ(HashFnv1aBytes(c.bytes, std::strlen(c.bytes)), c.unsignedForm);
    }
}

TEST(HashTest, NameHashVectors) {
    struct Case {
        const char* name;
        const char* text;
        bool caseSensitive;
        std::uint32_t expected;
    };
    // Folding goes to upper case: folded "x" gives the value of "X", 0xF02F7860, while unfolded
    // "x" differs from it in bit 0x20 alone.
    const Case cases[] = {
        {"empty", "", true, 0x3F857D4Au},
        {"empty folded", "", false, 0x3F857D4Au},
        {"abc", "abc", true, 0x9D3D521Fu},
        // The case bit is mixed back out after the next letter.
        {"ABC", "ABC", true, 0x9D3D521Fu},
        {"x", "x", true, 0xF02F7840u},
        {"X", "X", true, 0xF02F7860u},
        {"x folded to X", "x", false, 0xF02F7860u},
        {"X folded", "X", false, 0xF02F7860u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HashName(c.text, c.caseSensitive), c.expected);
    }
}

TEST(HashTest, FoldedNameHashIgnoresOnlyAsciiCase) {
    EXPECT_EQ(HashName("HiddenObject", false), HashName("hIDDENoBJECT", false));
    EXPECT_EQ(HashName("HiddenObject", false), HashName("HIDDENOBJECT", true));
    // Non-letters and high bytes are hashed as they are.
    EXPECT_NE(HashName("a_1", false), HashName("a-1", false));
    EXPECT_EQ(HashName("\xC3\xA9", false), HashName("\xC3\xA9", true));
}

TEST(HashTest, NameHashBytesMatchesTextAndKeepsZeros) {
    const char* texts[] = {"", "abc", "X", "\xC3\xA9z"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HashNameBytes(text, std::strlen(text)), HashName(text, true));
    }
    // The length decides where hashing stops, so the zero and the 'b' behind it still count: three
    // bytes must not hash like the first one.
    const unsigned char withZero[] = {'a', 0, 'b'};
    EXPECT_NE(HashNameBytes(withZero, 3), HashNameBytes(withZero, 1));
    EXPECT_EQ(HashNameBytes(withZero, 1), HashName("a", true));
}

} // namespace
} // namespace Velto
