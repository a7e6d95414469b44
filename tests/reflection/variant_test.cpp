/*
 * Checks what a variant answers when its stored value is asked for as some other type. Ask turns
 * the answer of one getter into text, so a row of ConversionMatrix states a whole outcome as a
 * list of strings, with "-" for a refusal. Holding and FlagOf give factories; the matrix loop
 * calls a row's factory, clones the variant it gets, and compares the answers column by column.
 * The two shorter tests cover what the matrix can't show: what a refusal does to the output, and
 * which variants follow later changes to their storage.
 */
#include "reflection/variant.h"

#include "core/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// One column per getter, in interface order.
constexpr int kGetterCount = 13;
// Used only in failure messages. The index is shared: a name's place here, the case number in Ask
// and the column in ConversionRow::expected must stay in step, or a failure is reported under the
// wrong getter.
const char* const kGetterNames[kGetterCount] = {"Reference", "Guid", "Color", "Quaternion", "Vec3",
                                                "Vec2",      "Char", "String", "Bool",      "Double",
                                                "Float",     "UInt", "Int"};

// Seventeen significant digits tell any two different doubles apart, so a rounding difference
// shows up in the text instead of being hidden by a shorter format.
std::string Exact(double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// Widening a float to double is exact, so the text shows what the float really holds: 2.9f gives
// 2.9000000953674316, not 2.9.
std::string Exact(float value) { return Exact(static_cast<double>(value)); }

// The trailing word is added after "#" because the variant's own text form leaves it out; without
// it a lost trailing word would go unnoticed.
std::string GuidText(const KYVE_GUID& guid) { return FormatGuid(guid) + "#" + std::to_string(guid.trailing); }

// What the getter of that column answers, as text; "-" when it answers false.
std::string Ask(const ICastInterface& variant, int getter) {
    bool ok = false;
    std::string text;
    switch (getter) {
    case 0: {
        reference_ptr<CRttiClass> out;
        ok = variant.GetAsReference(out);
        text = GuidText(out.GetGuid());
        break;
    }
    case 1: {
        KYVE_GUID out{};
        ok = variant.GetAsGuid(out);
        text = GuidText(out);
        break;
    }
    case 2: {
        color out;
        ok = variant.GetAsColor(out);
        text = ColorToString(out);
        break;
    }
    case 3: {
        quaternion out;
        ok = variant.GetAsQuaternion(out);
        text = Exact(out.x) + "," + Exact(out.y) + "," + Exact(out.z) + "," + Exact(out.w);
        break;
    }
    case 4: {
        vec3 out;
        ok = variant.GetAsVec3(out);
        text = Vec3ToString(out);
        break;
    }
    case 5: {
        vec2 out;
        ok = variant.GetAsVec2(out);
        text = Vec2ToString(out);
        break;
    }
    case 6: {
        char out = 0;
        ok = variant.GetAsChar(out);
        // Goes through unsigned char so that the text is the byte value whatever the sign of plain
        // char: a stored -1 reads as 255.
        text = std::to_string(static_cast<unsigned char>(out));
        break;
    }
    case 7:
        // The string getter writes straight into the result text, so an empty string answered with
        // true gives "", which stays distinct from the "-" of a refusal.
        ok = variant.GetAsString(text);
        break;
    case 8: {
        bool out = false;
        ok = variant.GetAsBool(out);
        text = out ? "1" : "0";
        break;
    }
    case 9: {
        double out = 0;
        ok = variant.GetAsDouble(out);
        text = Exact(out);
        break;
    }
    case 10: {
        float out = 0;
        ok = variant.GetAsFloat(out);
        text = Exact(out);
        break;
    }
    case 11: {
        std::uint32_t out = 0;
        ok = variant.GetAsUInt(out);
        text = std::to_string(out);
        break;
    }
    case 12: {
        std::int32_t out = 0;
        ok = variant.GetAsInt(out);
        text = std::to_string(out);
        break;
    }
    }
    // The text was built even when the getter answered false; it is dropped here, so the matrix
    // says nothing about what a refused output holds. FailedGetterLeavesItsOutputAlone looks at
    // that.
    return ok ? text : "-";
}

// The first part has its top bit set, so its signed text is negative: 0x87654321 is 2271560481,
// and less 4294967296 that gives the -2023406815 at the start of kSampleText.
KYVE_GUID SampleGuid(std::uint32_t trailing) {
    KYVE_GUID guid{};
    guid.guid = {0x87654321u, 0x9ABC, 0xDEF0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
    guid.trailing = trailing;
    return guid;
}

// Callers spell out T, since the stored type is what a row is about: Holding<std::string>("yes")
// must store a std::string and not a character pointer. The value is captured by copy, and each
// call of the result makes a new variant.
template <class T>
std::function<std::shared_ptr<IVariant>()> Holding(T value) {
    return [value] { return std::make_shared<CVariantValImpl<T>>(value); };
}

// Gives a variant over one masked part of a word: with word 0x801, mask 0x800 finds its bit set
// and mask 0x002 finds it clear.
std::function<std::shared_ptr<IVariant>()> FlagOf(std::uint32_t word, std::uint32_t mask) {
    return [word, mask] {
        auto stored = std::make_shared<std::uint32_t>(word);
        // The variant refers to the word; the deleter keeps the word alive with it.
        auto* variant = new CFlagVariantImpl(stored.get(), mask);
        // The deleter runs before its own captures are destroyed, so the variant is deleted while
        // the word it points to still exists.
        return std::shared_ptr<IVariant>(variant, [stored](IVariant* v) { delete v; });
    };
}

// One stored value with the answer expected from every getter. The name also steers the loop
// below: a name that starts with "flag" turns off the clone comparison.
struct ConversionRow {
    const char* name;
    std::function<std::shared_ptr<IVariant>()> make;
    std::vector<std::string> expected; // kGetterCount entries
};

// Eleven zero numbers and a zero trailing word: the answer of a string variant whose text is not a
// whole GUID. The getter still answers true then, so the rows hold this text and not "-".
const std::string kNullGuid = "0:0:0:0:0:0:0:0:0:0:0#0";
const std::string kSampleText = "-2023406815:39612:57072:17:34:51:68:85:102:119:136";

// Narrowing is where the rows are least obvious. 300 is 0x12C, whose low byte 0x2C is 44. -2.9f is
// cut to -2, which is 254 as a char and 4294967294 unsigned. 3.0e9 is too big for a signed int and
// wraps to 3000000000 - 4294967296 = -1294967296. Floats near two thousand million are 128 apart,
// so the GUID text's -2023406815 becomes -2023406848 as a float.
TEST(VariantTest, ConversionMatrix) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ConversionRow> rows = {
        // Reference, Guid, Color, Quaternion, Vec3, Vec2, Char, String, Bool, Double, Float, UInt, Int
        {"int 300 keeps the low byte as char", Holding<std::int32_t>(300),
         {"-", "-", "-", "-", "-", "-", "44", "300", "1", "300", "300", "300", "300"}},
        {"int -1", Holding<std::int32_t>(-1),
         {"-", "-", "-", "-", "-", "-", "255", "-1", "1", "-1", "-1", "4294967295", "-1"}},
        {"int 0 is false", Holding<std::int32_t>(0),
         {"-", "-", "-", "-", "-", "-", "0", "0", "0", "0", "0", "0", "0"}},
        {"unsigned 4294967295 prints as -1", Holding<std::uint32_t>(4294967295u),
         {"-", "-", "-", "-", "-", "-", "255", "-1", "1", "4294967295", "4294967296", "4294967295", "-1"}},
        {"bool offers only text and bool", Holding<bool>(true),
         {"-", "-", "-", "-", "-", "-", "-", "1", "1", "-", "-", "-", "-"}},
        {"float 2.9 truncates", Holding<float>(2.9f),
         {"-", "-", "-", "-", "-", "-", "2", "2.9", "1", "2.9000000953674316", "2.9000000953674316", "2", "2"}},
        {"float -2.9 truncates toward zero", Holding<float>(-2.9f),
         {"-", "-", "-", "-", "-", "-", "254", "-2.9", "1", "-2.9000000953674316", "-2.9000000953674316", "4294967294",
          "-2"}},
        {"float NaN is true", Holding<float>(nan),
         {"-", "-", "-", "-", "-", "-", "0", "nan", "1", "nan", "nan", "0", "0"}},
        {"float 3.0e9 fits unsigned", Holding<float>(3.0e9f),
         {"-", "-", "-", "-", "-", "-", "0", "3e+09", "1", "3000000000", "3000000000", "3000000000",
          "-1294967296"}},
        {"double 1e300 is inf as float", Holding<double>(1e300),
         {"-", "-", "-", "-", "-", "-", "0", "1e+300", "1", "1.0000000000000001e+300", "inf", "0", "0"}},
        {"string with a number first", Holding<std::string>("12abc"),
         {kNullGuid, kNullGuid, "0:0:0:0", "-", "0:0:0", "0:0", "-", "12abc", "0", "12", "12", "12", "12"}},
        {"string TRUE", Holding<std::string>("TRUE"),
         {kNullGuid, kNullGuid, "0:0:0:0", "-", "0:0:0", "0:0", "-", "TRUE", "1", "0", "0", "0", "0"}},
        {"string yes", Holding<std::string>("yes"),
         {kNullGuid, kNullGuid, "0:0:0:0", "-", "0:0:0", "0:0", "-", "yes", "0", "0", "0", "0", "0"}},
        {"empty string", Holding<std::string>(""),
         {kNullGuid, kNullGuid, "0:0:0:0", "-", "0:0:0", "0:0", "-", "", "0", "0", "0", "0", "0"}},
        {"string of four numbers", Holding<std::string>("1:2.5:3:4"),
         {kNullGuid, kNullGuid, "1:2.5:3:4", "-", "1:2.5:3", "1:2.5", "-", "1:2.5:3:4", "0", "1", "1", "1", "1"}},
        {"string of ten numbers is the null GUID", Holding<std::string>("1:2:3:4:5:6:7:8:9:10"),
         {kNullGuid, kNullGuid, "1:2:3:4", "-", "1:2:3", "1:2", "-", "1:2:3:4:5:6:7:8:9:10", "0", "1", "1", "1",
          "1"}},
        {"string of a GUID", Holding<std::string>(kSampleText),
         {kSampleText + "#0", kSampleText + "#0", "-2.02341e+09:39612:57072:17", "-",
          "-2.02341e+09:39612:57072", "-2.02341e+09:39612", "-", kSampleText, "0", "-2023406815",
          "-2023406848", "2271560481", "-2023406815"}},
        {"vec2", Holding<vec2>({1.5f, -2.0f}),
         {"-", "-", "-", "-", "-", "1.5:-2", "-", "1.5:-2", "-", "-", "-", "-", "-"}},
        {"vec3", Holding<vec3>({1.0f, 2.0f, 0.25f}),
         {"-", "-", "-", "-", "1:2:0.25", "-", "-", "1:2:0.25", "-", "-", "-", "-", "-"}},
        {"color", Holding<color>({1.0f, 0.5f, 0.0f, 1.0f}),
         {"-", "-", "1:0.5:0:1", "-", "-", "-", "-", "1:0.5:0:1", "-", "-", "-", "-", "-"}},
        {"quaternion has no text", Holding<quaternion>({0.0f, 0.0f, 0.5f, 1.0f}),
         {"-", "-", "-", "0,0,0.5,1", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"GUID keeps its word but prints without it", Holding<KYVE_GUID>(SampleGuid(9)),
         {kSampleText + "#9", kSampleText + "#9", "-", "-", "-", "-", "-", kSampleText, "-", "-", "-", "-", "-"}},
        {"reference", Holding<reference_ptr<CRttiClass>>(reference_ptr<CRttiClass>(SampleGuid(4))),
         {kSampleText + "#4", kSampleText + "#4", "-", "-", "-", "-", "-", kSampleText, "-", "-", "-", "-", "-"}},
        {"flag bit set", FlagOf(0x801, 0x800),
         {"-", "-", "-", "-", "-", "-", "1", "1", "1", "1", "1", "1", "1"}},
        {"flag bit clear", FlagOf(0x801, 0x002),
         {"-", "-", "-", "-", "-", "-", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const ConversionRow& row : rows) {
        // Must stop the test, because the loop below indexes expected with every getter number and
        // a short row would be read past its end.
        ASSERT_EQ(row.expected.size(), static_cast<std::size_t>(kGetterCount)) << row.name;
        const std::shared_ptr<IVariant> variant = row.make();
        const std::shared_ptr<IVariant> clone = variant->Clone();
        ASSERT_NE(clone, nullptr) << row.name;
        for (int getter = 0; getter < kGetterCount; ++getter) {
            EXPECT_EQ(Ask(*variant, getter), row.expected[getter]) << row.name << " / " << kGetterNames[getter];
            // A flag's clone is a bool variant: text and bool only.
            const bool flagRow = std::string(row.name).rfind("flag", 0) == 0;
            // Only the prefix "flag" is tested, so the "float" rows still have their clones
            // compared.
            if (!flagRow) {
                EXPECT_EQ(Ask(*clone, getter), row.expected[getter]) << row.name << " clone / " << kGetterNames[getter];
            }
        }
    }
}

// A bool variant offers neither int nor char, so both calls refuse, and the starting values 77 and
// 'x' show whether anything was written on the way.
TEST(VariantTest, FailedGetterLeavesItsOutputAlone) {
    const bool flag = true;
    CVariantImpl<bool> variant(&flag);
    std::int32_t number = 77;
    char letter = 'x';
    EXPECT_FALSE(variant.GetAsInt(number));
    EXPECT_FALSE(variant.GetAsChar(letter));
    EXPECT_EQ(number, 77);
    EXPECT_EQ(letter, 'x');
}

// CVariantImpl and CFlagVariantImpl read through the pointer they were given on each call, while a
// clone keeps the value of the moment it was made. The storage is therefore changed only after
// cloning.
TEST(VariantTest, ViewsFollowTheirStorageAndClonesDetach) {
    std::int32_t stored = 5;
    CVariantImpl<std::int32_t> view(&stored);
    const std::shared_ptr<IVariant> clone = view.Clone();
    stored = 6;
    std::int32_t fromView = 0;
    std::int32_t fromClone = 0;
    ASSERT_TRUE(view.GetAsInt(fromView));
    ASSERT_TRUE(clone->GetAsInt(fromClone));
    EXPECT_EQ(fromView, 6);
    EXPECT_EQ(fromClone, 5);

    std::uint32_t word = 0x800;
    CFlagVariantImpl bit(&word, 0x800);
    const std::shared_ptr<IVariant> bitClone = bit.Clone();
    word = 0;
    // Each output starts as the opposite of the value expected, so a getter that answers true
    // without writing fails the checks.
    bool fromBit = true;
    bool fromBitClone = false;
    ASSERT_TRUE(bit.GetAsBool(fromBit));
    ASSERT_TRUE(bitClone->GetAsBool(fromBitClone));
    EXPECT_FALSE(fromBit);
    EXPECT_TRUE(fromBitClone);
    // The flag variant itself answers as an int, as its matrix row shows, but its clone is a plain
    // bool variant and refuses.
    std::int32_t asInt = 9;
    EXPECT_FALSE(bitClone->GetAsInt(asInt));
}

} // namespace
} // namespace Velto::Test
