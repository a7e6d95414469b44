/*
 * Pins how plain values become text and are read back: numbers, booleans, vectors, colours and
 * GUIDs, the last three kinds as numbers joined by ':'. The plain readers give a value for
 * whatever they get, falling back to zero or a limit, while the TryParse functions report failure
 * and then leave their output alone. Separate checks tell a caller whether a text was wholly a
 * number or within range, which the lenient readers don't reveal. The fixture at the end repeats
 * some of this under a locale with a decimal comma, which is process-wide state it has to put
 * back.
 */
#include "core/value_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/string_utils.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// The %g form keeps six significant digits, so writing can lose precision: 1234567 becomes
// "1.23457e+06". It turns to an exponent below 1e-4 or once the exponent reaches six, which is why
// 100000 is still written out. Vectors and colours use the same form for each component.
TEST(ValueTextTest, WritersUsePercentGForms) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"int", IntToString(-42), "-42"},
        {"int min", IntToString(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {"uint max", UIntToString(0xFFFFFFFFu), "4294967295"},
        {"float", FloatToString(0.1f), "0.1"},
        {"float exponent form", FloatToString(1234567.0f), "1.23457e+06"},
        {"float small", FloatToString(0.0001f), "0.0001"},
        {"float below 1e-4", FloatToString(0.00001f), "1e-05"},
        {"float integral", FloatToString(100000.0f), "100000"},
        {"double", DoubleToString(2.5), "2.5"},
        {"bit true", BoolToString(true), "1"},
        {"bit false", BoolToString(false), "0"},
        {"word true", BoolToWord(true), "true"},
        {"word false", BoolToWord(false), "false"},
        {"vec2", Vec2ToString(vec2{0.1f, 2.0f}), "0.1:2"},
        {"vec3", Vec3ToString(vec3{-1.0f, 0.5f, 1e7f}), "-1:0.5:1e+07"},
        {"color", ColorToString(color{1.0f, 0.5f, 0.0f, 1.0f}), "1:0.5:0:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

// Leading blanks and a sign are taken, and reading stops at the first character that doesn't fit,
// so "12abc" is 12 and "abc" is 0. The same text can differ by reader: "1e3" is 1 as an integer
// and 1000 as a float. Integers beyond 32 bits stop at the nearest limit.
TEST(ValueTextTest, NumberReadersFollowAtoiAndAtof) {
    struct Case {
        const char* text;
        std::int32_t integer;
        float number;
    } cases[] = {
        {"", 0, 0.0f},
        {"12abc", 12, 12.0f},
        {"  -7", -7, -7.0f},
        {"+3.75", 3, 3.75f},
        {"abc", 0, 0.0f},
        {"1e3", 1, 1000.0f},
        {"99999999999", std::numeric_limits<std::int32_t>::max(), 99999999999.0f},
        {"-99999999999", std::numeric_limits<std::int32_t>::min(), -99999999999.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.integer) << c.text;
        EXPECT_EQ(CStrToInt(c.text), c.integer) << c.text;
        EXPECT_EQ(StringToFloat(c.text), c.number) << c.text;
        EXPECT_EQ(CStrToFloat(c.text), c.number) << c.text;
    }
    EXPECT_EQ(StringToDouble("0.1"), 0.1);

    // The unsigned reading takes the whole unsigned range, and the signed one as the signed
    // reading gave it, saturating beyond both.
    const struct {
        const char* text;
        std::uint32_t read;
        bool inRange;
    } unsignedCases[] = {
        {"4294967295", 4294967295u, true}, {"2147483648", 2147483648u, true}, {"-1", 4294967295u, true},
        {"-2147483648", 2147483648u, true}, {"4294967296", 4294967295u, false}, {"99999999999", 4294967295u, false},
        {"-2147483649", 2147483648u, false}, {"12abc", 12u, true},           {"", 0u, true},
    };
    for (const auto& c : unsignedCases) {
        // A negative number keeps its 32-bit pattern, so "-1" reads as 4294967295. Past the ranges
        // it stops at the near limit: "-2147483649" is held at -2147483648, whose pattern is
        // 2147483648.
        EXPECT_EQ(StringToUInt(c.text), c.read) << c.text;
        // This answers for the range alone. "12abc" and the empty text pass, so it can't stand in
        // for a check that the text is a number.
        EXPECT_EQ(IsUIntTextInRange(c.text), c.inRange) << c.text;
    }
    EXPECT_TRUE(IsIntTextInRange("2147483647"));
    EXPECT_TRUE(IsIntTextInRange("-2147483648"));
    EXPECT_FALSE(IsIntTextInRange("2147483648"));
    EXPECT_FALSE(IsIntTextInRange("-99999999999"));
    // A float ends near 3.4e38, so the plain reader gives infinity here, where TryParseFloat
    // refuses a number that is too large.
    EXPECT_TRUE(std::isinf(StringToFloat("1e300")));
}

// What a field's text must be for the reader to have taken all of it: the readers themselves
// stay lenient and read "1O" as 1.
TEST(ValueTextTest, NumberTextHoldsNothingButItsNumbers) {
    struct Case {
        const char* text;
        // How many numbers, parted by ':', the text has to hold. Both fewer and more fail: "820"
        // and "1:2:3" are each wrong for 2.
        int count;
        // Whether the field takes an integer, which is the stricter reading: "1.5", "0x10" and
        // "3.0f" fail with it, while "1.5", "0x1f" and "1.5f" pass without it.
        bool integer;
        bool whole;
    };
    const Case cases[] = {
        {"96", 1, true, true},          {" -12 ", 1, true, true},      {"+7", 1, true, true},
        {"1O", 1, true, false},         {"1.5", 1, true, false},       {"0x10", 1, true, false},
        {"", 1, true, false},           {"-", 1, true, false},         {"12 3", 1, true, false},
        {"1.5", 1, false, true},        {"-2e3", 1, false, true},      {".5", 1, false, true},
        {"1.5f", 1, false, true},       {"820:600", 2, false, true},   {"82O:600", 2, false, false},
        {"820:", 2, false, false},      {"820", 2, false, false},      {"1:2:3", 2, false, false},
        {" 1 : 2 : 3 ", 3, false, true}, {"0:0:0:0.6", 4, false, true}, {"0:0:0", 4, false, false},
        // Read as a maker means them: an integer with only zeros after its point, a float
        // literal's suffix, a ':' after the last of several numbers.
        {"3.0", 1, true, true},         {"5.", 1, true, true},         {"-2.000", 1, true, true},
        {"3.01", 1, true, false},       {".0", 1, true, false},        {"3.0f", 1, true, false},
        {"2.F", 1, false, true},        {"1e3f", 1, false, true},      {"0x1f", 1, false, true},
        {"1.5ff", 1, false, false},     {"f", 1, false, false},        {"inff", 1, false, false},
        {"1:2:", 2, false, true},       {"1:2: ", 2, false, true},     {"1:2::", 2, false, false},
        {"1:2:x", 2, false, false},     {"5:", 1, true, false},        {"1:2:3:", 3, false, true},
    };
    // One ':' at the end is forgiven only when all of several numbers came before it: "1:2:"
    // passes for 2, but "820:" is short of a number, "1:2::" has one ':' too many, and "5:" fails
    // for a single number. A suffix needs a number in front of it, so "f" alone fails.
    for (const Case& c : cases)
        EXPECT_EQ(IsNumberText(c.text, c.count, c.integer), c.whole) << '"' << c.text << "\" " << c.count;
}

// The two readers can't be swapped for each other. StringToBool wants exactly "1" or the whole
// word "true" in any case, while CStrToBool goes by the first character, so "10" and "Tomato" are
// true for it. Neither skips a leading blank.
TEST(ValueTextTest, BoolReaders) {
    struct Case {
        const char* text;
        bool stringToBool;
        bool cstrToBool;
    } cases[] = {
        {"1", true, true},       {"true", true, true},    {"TRUE", true, true},    {"tRuE", true, true},
        {"10", false, true},     {"t", false, true},      {"Tomato", false, true}, {"yes", false, false},
        {" true", false, false}, {"", false, false},      {"0", false, false},     {"false", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToBool(c.text), c.stringToBool) << c.text;
        EXPECT_EQ(CStrToBool(c.text), c.cstrToBool) << c.text;
    }
}

// Too few parts zero the whole value and don't keep those that were there: "1:2" read as a vec3 is
// 0, 0, 0. An empty or unreadable part still counts as a part and reads as 0, so "3:" gives 3, 0.
// Parts beyond the needed number are ignored.
TEST(ValueTextTest, VectorAndColourReadersFallBackToZero) {
    struct Case {
        const char* text;
        vec3 expected; // a vec2 reader reads x, y; the vec3 reader all three
        int components;
    } vectors[] = {
        {"1.5", {0, 0, 0}, 2},          {"3:", {3, 0, 0}, 2},        {" 1: 2", {1, 2, 0}, 2},
        {"a:b", {0, 0, 0}, 2},          {"1.5:-2.25", {1.5f, -2.25f, 0}, 2},
        {"1:2", {0, 0, 0}, 3},          {"1:2:3", {1, 2, 3}, 3},     {"1:2:3:4", {1, 2, 3}, 3},
    };
    for (const auto& c : vectors) {
        if (c.components == 2) {
            vec2 v = ParseVec2(std::string(c.text));
            EXPECT_TRUE(Vec2Equals(v, vec2{c.expected.x, c.expected.y})) << c.text;
            // The std::string and C string overloads must give the same vector.
            EXPECT_TRUE(Vec2Equals(ParseVec2(c.text), v)) << c.text;
        } else {
            vec3 v = ParseVec3(c.text);
            EXPECT_EQ(v.x, c.expected.x) << c.text;
            EXPECT_EQ(v.y, c.expected.y) << c.text;
            EXPECT_EQ(v.z, c.expected.z) << c.text;
        }
    }

    struct ColorCase {
        const char* text;
        color expected;
    } colors[] = {
        {"0.5:0.5:0.5:1", {0.5f, 0.5f, 0.5f, 1}},
        {"1:2:3", {0, 0, 0, 0}},
        {"1:2:3:4:5", {1, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
    };
    // Missing parts clear alpha too, and components aren't limited to 1: "1:2:3:4:5" gives 1, 2,
    // 3, 4.
    for (const auto& c : colors) {
        color value = ParseColor(std::string(c.text));
        EXPECT_EQ(value.r, c.expected.r) << c.text;
        EXPECT_EQ(value.g, c.expected.g) << c.text;
        EXPECT_EQ(value.b, c.expected.b) << c.text;
        EXPECT_EQ(value.a, c.expected.a) << c.text;
    }
}

// The first three words have their top bit set, so a mix-up of signed and unsigned shows in the
// text.
KYVE_GUID SampleGuid() {
    KYVE_GUID g{};
    g.guid.Data1 = 0x87654321u;
    g.guid.Data2 = 0x9ABC;
    g.guid.Data3 = 0xDEF0;
    const std::uint8_t tail[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    std::memcpy(g.guid.Data4, tail, 8);
    // Not zero, so that the round trip can show this word being lost.
    g.trailing = 7;
    return g;
}

TEST(ValueTextTest, GuidTextRoundTripDropsTheTrailingWord) {
    KYVE_GUID g = SampleGuid();
    std::string text = FormatGuid(g);
    // Only the first number is written signed: 0x87654321 is 2271560481, and less 2^32 that is
    // -2023406815. The 16-bit words stay unsigned, as 39612 and 57072.
    EXPECT_EQ(text, "-2023406815:39612:57072:17:34:51:68:85:102:119:136");
    KYVE_GUID back = ParseGuid(text);
    // Compares the GUID part alone, since the trailing word isn't in the text and comes back as 0.
    EXPECT_EQ(std::memcmp(&back.guid, &g.guid, sizeof(GUID)), 0);
    EXPECT_EQ(back.trailing, 0u);

    KYVE_GUID allOnes{};
    allOnes.guid.Data1 = 0xFFFFFFFFu;
    allOnes.guid.Data2 = 0xFFFF;
    std::string onesText = FormatGuid(allOnes);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(onesText.rfind("-1:65535:", 0), 0u) << onesText;
    EXPECT_EQ(ParseGuid(onesText.c_str()).guid.Data1, 0xFFFFFFFFu);
}

// Eleven numbers are needed: two fewer or one fewer is all the same, the result is the null GUID
// and not a partly filled one. Whatever follows the eleventh is ignored.
TEST(ValueTextTest, MalformedGuidTextGivesTheNullGuid) {
    struct Case {
        const char* name;
        const char* text;
        bool null;
    } cases[] = {
        {"three numbers", "1:2:3", true},
        {"ten numbers", "1:2:3:4:5:6:7:8:9:10", true},
        {"empty", "", true},
        {"eleven numbers", "1:2:3:4:5:6:7:8:9:10:11", false},
        {"trailing rest ignored", "1:2:3:4:5:6:7:8:9:10:11:junk", false},
        {"leading blanks", " 1: 2: 3: 4: 5: 6: 7: 8: 9: 10: 11", false},
    };
    for (const auto& c : cases) {
        KYVE_GUID g = ParseGuid(c.text);
        EXPECT_EQ(IsNullGuid(g), c.null) << c.name;
        if (!c.null) {
            EXPECT_EQ(g.guid.Data1, 1u) << c.name;
            EXPECT_EQ(g.guid.Data3, 3u) << c.name;
            EXPECT_EQ(g.guid.Data4[7], 11u) << c.name;
        }
    }
    // Wide numbers are cut to the field widths.
    KYVE_GUID cut = ParseGuid("0:65537:3:257:0:0:0:0:0:0:0");
    // 65537 is 0x10001, whose low 16 bits are 1. Likewise 257 is 0x101, whose low byte is 1.
    EXPECT_EQ(cut.guid.Data2, 1u);
    EXPECT_EQ(cut.guid.Data4[0], 1u);
}

// Each word takes a number of its signed or its unsigned range: the writer's signed first
// number and a maker's unsigned one are the same GUID. Only a number outside both is out of
// range, and it is read as it always was.
TEST(ValueTextTest, GuidWordsTakeTheirSignedAndUnsignedRanges) {
    // The words overflow in two ways. The first is held at a signed limit, so 4294967296 becomes
    // 0x7FFFFFFF, where StringToUInt gives 4294967295 for the same text. The narrower words keep
    // their low bits: 300 in a byte is 300 - 256 = 44.
    struct Case {
        const char* name;
        const char* text;
        bool inRange;
        std::uint32_t data1;
        std::uint16_t data2;
        std::uint8_t last;
    } cases[] = {
        {"a maker's first number above 2^31", "2718281828:4590:4523:53:60:28:74:71:35:66:4", true, 2718281828u, 4590, 4},
        {"the writer's signed form of it", "-1576685468:4590:4523:53:60:28:74:71:35:66:4", true, 2718281828u, 4590, 4},
        {"the largest first number", "4294967295:65535:0:0:0:0:0:0:0:0:255", true, 0xFFFFFFFFu, 65535, 255},
        {"the smallest first number", "-2147483648:-32768:0:0:0:0:0:0:0:0:-128", true, 0x80000000u, 0x8000, 0x80},
        {"a first number past 32 bits is held, as before", "4294967296:1:0:0:0:0:0:0:0:0:1", false, 0x7FFFFFFFu, 1, 1},
        {"one below the signed range", "-2147483649:1:0:0:0:0:0:0:0:0:1", false, 0x80000000u, 1, 1},
        {"a 16-bit word past its range keeps its low bits", "1:65537:0:0:0:0:0:0:0:0:1", false, 1, 1, 1},
        {"a byte past its range keeps its low bits", "1:2:0:0:0:0:0:0:0:0:300", false, 1, 2, 44},
        {"a very long number", "99999999999999999999999:2:0:0:0:0:0:0:0:0:3", false, 0x7FFFFFFFu, 2, 3},
    };
    for (const Case& c : cases) {
        KYVE_GUID read{};
        // A false result still fills the GUID, with the same value ParseGuid gives, so a caller
        // can warn and carry on.
        EXPECT_EQ(ParseGuidInRange(c.text, read), c.inRange) << c.name;
        EXPECT_EQ(read.guid.Data1, c.data1) << c.name;
        EXPECT_EQ(read.guid.Data2, c.data2) << c.name;
        EXPECT_EQ(read.guid.Data4[7], c.last) << c.name;
        EXPECT_TRUE(GuidEquals(ParseGuid(c.text), read)) << c.name;
    }
    // No GUID at all is not out of range.
    KYVE_GUID none{};
    // A true result therefore doesn't prove that a GUID was read. Only the null check tells a
    // malformed text apart.
    EXPECT_TRUE(ParseGuidInRange("1:2:3", none));
    EXPECT_TRUE(IsNullGuid(none));
    // What the writer writes reads back, and a message shows it as the maker writes it.
    const KYVE_GUID maker = ParseGuid("2718281828:4590:4523:53:60:28:74:71:35:66:4");
    EXPECT_EQ(FormatGuid(maker), "-1576685468:4590:4523:53:60:28:74:71:35:66:4");
    EXPECT_EQ(FormatGuidAsWritten(maker), "2718281828:4590:4523:53:60:28:74:71:35:66:4");
    EXPECT_TRUE(GuidEquals(ParseGuid(FormatGuid(maker)), maker));
}

// Any case and a shortened word are accepted, so "tr" is true and "fa" is false, but a longer one
// such as "truex" is refused. The digit must stand alone: "10" fails here although CStrToBool
// takes it.
TEST(ValueTextTest, TryParseBool) {
    struct Case {
        const char* text;
        std::size_t length;
        bool ok;
        bool value;
    } cases[] = {
        {"true", 4, true, true},   {"TRUE", 4, true, true},   {"tr", 2, true, true},
        {"1", 1, true, true},      {"false", 5, true, false}, {"fa", 2, true, false},
        {"0", 1, true, false},     {"x", 1, false, false},    {"truex", 5, false, false},
        {"10", 2, false, false},   {"yes", 3, false, false},
        // An empty span is no word at all.
        {"true", 0, false, false}, {"", 0, false, false},
        // Only the span counts: "true" inside a larger buffer.
        {"true\"/>", 4, true, true},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value exposes a success that never wrote its
        // result. In the failing rows this start value has to survive.
        bool out = !c.value;
        const bool untouched = out;
        EXPECT_EQ(TryParseBool(c.text, c.length, out), c.ok) << c.text << "/" << c.length;
        EXPECT_EQ(out, c.ok ? c.value : untouched) << c.text << "/" << c.length;
    }
}

TEST(ValueTextTest, TryParseHexAndInt) {
    struct HexCase {
        const char* text;
        bool zeroPrefix;
        bool ok;
        std::int32_t value;
    } hexCases[] = {
        {"0x", true, false, 0},          {"0x1F", true, true, 31},          {"0X1f", true, true, 31},
        {"0x1G", true, false, 0},        {"x1F", false, true, 31},          {"x1", false, false, 0},
        {"1F", false, false, 0},         {"0xFFFFFFFF", true, true, -1},    {"0x7FFFFFFF", true, true, 0x7FFFFFFF},
        // More than 32 bits of value.
        {"0x100000000", true, false, 0}, {"0x123456789ABC", true, false, 0},
    };
    for (const auto& c : hexCases) {
        // 555 is no row's result, so a failed parse that wrote something would show.
        std::int32_t out = 555;
        // The last argument chooses the prefix: "0x" when true, a bare 'x' when false, and digits
        // with no prefix fail. Eight digits fill the 32 bits as a pattern, so "0xFFFFFFFF" is -1,
        // and a value needing more bits is refused.
        EXPECT_EQ(TryParseHex(c.text, std::strlen(c.text), out, c.zeroPrefix), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 555) << c.text;
    }

    struct IntCase {
        const char* text;
        bool ok;
        std::int32_t value;
    } intCases[] = {
        {"0x10", true, 16},         {"12abc", true, 12},         {"abc", true, 0},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},   {"-2147483649", false, 0},   {"0x1G", true, 0},
        {"0x1FFFFFFFF", false, 0},  {"  -5", true, -5},
    };
    // In these rows only a number too big for 32 bits fails. Text without a number succeeds with
    // 0, and "0x1G", not being valid hex, gives the 0 in front of its 'x'. Success therefore
    // doesn't mean that the text was a number.
    for (const auto& c : intCases) {
        std::int32_t out = 555;
        EXPECT_EQ(TryParseInt(c.text, std::strlen(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 555) << c.text;
    }
    // Digits past the span are not read.
    std::int32_t out = 0;
    EXPECT_TRUE(TryParseInt("12345", 2, out));
    EXPECT_EQ(out, 12);
}

TEST(ValueTextTest, TryParseFloatAndString) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},  {"-0.25xyz", true, -0.25f}, {"abc", true, 0.0f}, {"", true, 0.0f},
        {"1e39", false, 0.0f}, {"1e-50", false, 0.0f},    {" 2", true, 2.0f},
    };
    for (const auto& c : cases) {
        float out = 9.0f;
        // Out of range fails at both ends: 1e39 is above the largest float and 1e-50 below the
        // smallest one above zero. Empty text and "abc" succeed with 0, as with TryParseInt.
        EXPECT_EQ(TryParseFloat(c.text, std::strlen(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 9.0f) << c.text;
    }
    std::string text;
    EXPECT_TRUE(TryParseString("abcdef", 3, text));
    EXPECT_EQ(text, "abc");
}

// Numbers keep the C forms when the process runs in a locale with a decimal comma.
class CommaLocaleTest : public ::testing::Test {
protected:
    // Builds a small locale of its own, so the test doesn't depend on which ones the machine has
    // installed. Each skip leaves SetUp at once, and GoogleTest then passes over the test body.
    void SetUp() override {
        const std::string source = dir_.File("comma.def");
        Velto::Test::WriteFileBytes(source,
                             "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                             "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                             "grouping 3;3\nEND LC_NUMERIC\n");
        // The tool's result isn't looked at here: if it fails, setlocale below finds no such
        // locale and the next one is tried.
        Velto::Test::RunTool("localedef -c -i '" + source + "' -f UTF-8 '" + dir_.File("xx_XX.UTF-8") +
                      "' >/dev/null 2>&1");
        // Has to come before setlocale, which looks in this folder for the locale just built.
        setenv("LOCPATH", dir_.Path().c_str(), 1);
        if (!std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            GTEST_SKIP() << "no locale with a decimal comma";
        char probe[16];
        // A successful setlocale doesn't prove that the comma is in force, so a real number is
        // printed to see.
        std::snprintf(probe, sizeof(probe), "%g", 1.5);
        if (std::string(probe) != "1,5")
            GTEST_SKIP() << "locale did not take";
        switched_ = true;
    }
    // The locale and the environment belong to the whole process, so later tests would inherit the
    // comma. GoogleTest runs this after a skipped SetUp as well.
    void TearDown() override {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }

    Velto::Test::TempDir dir_;
    // Set last in SetUp, so true means the comma was seen in printed output.
    bool switched_ = false;
};

TEST_F(CommaLocaleTest, NumbersStayInTheCLocale) {
    ASSERT_TRUE(switched_);
    EXPECT_EQ(FloatToString(1.5f), "1.5");
    EXPECT_EQ(Vec2ToString(vec2{0.5f, -2.25f}), "0.5:-2.25");
    EXPECT_EQ(FormatString("%0.3f|%g", 1.5, 0.25), "1.500|0.25");
    // A reader that followed the locale would stop at the point and return 2.
    EXPECT_EQ(StringToFloat("2.5"), 2.5f);
    EXPECT_EQ(StringToDouble("0.125"), 0.125);
    vec2 v = ParseVec2("1.5:2.5");
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, 2.5f);
    float out = 0.0f;
    EXPECT_TRUE(TryParseFloat("3.75", 4, out));
    EXPECT_EQ(out, 3.75f);
}

} // namespace
} // namespace Velto
