/*
 * Exercises the standalone value objects, which hold their own data and convert it to and from
 * text, and the functions that measure a stored value before it is read. Simple and vector values
 * share one interface, so a test can make either through a factory and treat them alike;
 * operations that do not fit a type return false. The GUID tests tie reference values to the
 * replacer, whose lookups include the trailing word. The measuring tests run the same bytes
 * through a direct memory reader and a forwarding one, and require the same answer, size and final
 * position.
 */
#include "reflection/value.h"

#include "core/value_text.h"
#include "io/bounded_stream_reader.h"
#include "io/memory_stream_reader.h"
#include "reflection/guid_replacer.h"
#include "support/byte_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Only the first number and the trailing word vary. GUIDs made with different arguments are
// therefore distinct keys, while everything else about them is equal.
KYVE_GUID MakeGuid(std::uint32_t data1, std::uint32_t trailing = 0) {
    KYVE_GUID guid{};
    guid.guid = {data1, 0x9ABC, 0xDEF0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
    guid.trailing = trailing;
    return guid;
}

struct TextRoundTrip {
    const char* name;
    // A factory instead of a value, so that a row starts from a newly made object of its own type.
    std::function<std::shared_ptr<IValue>()> make;
    const char* text;      // read with FromString
    const char* printed;   // what ToString then gives
};

TEST(ValueTest, TextRoundTripPerType) {
    // Unusable input mostly gives a zero value and still returns true: "yes" is false, a vec2
    // without ':' is 0:0, and a color with three parts is all zeros. In a vector an unreadable
    // piece stays as 0, so "0.5|x|2" keeps three elements, while an empty piece is dropped.
    const std::vector<TextRoundTrip> cases = {
        {"int", [] { return std::make_shared<CSimpleValue<std::int32_t>>(); }, "-42", "-42"},
        {"int reads the leading number", [] { return std::make_shared<CSimpleValue<std::int32_t>>(); }, "12ab", "12"},
        {"unsigned prints signed", [] { return std::make_shared<CSimpleValue<std::uint32_t>>(); }, "-1", "-1"},
        {"bool true", [] { return std::make_shared<CSimpleValue<bool>>(); }, "True", "1"},
        {"bool yes is false", [] { return std::make_shared<CSimpleValue<bool>>(); }, "yes", "0"},
        {"float", [] { return std::make_shared<CSimpleValue<float>>(); }, "0.125", "0.125"},
        {"float %g", [] { return std::make_shared<CSimpleValue<float>>(); }, "1234567", "1.23457e+06"},
        {"string keeps '|'", [] { return std::make_shared<CSimpleValue<std::string>>(); }, "a|b", "a|b"},
        {"vec2", [] { return std::make_shared<CSimpleValue<vec2>>(); }, "1.5:-2", "1.5:-2"},
        {"vec2 without ':'", [] { return std::make_shared<CSimpleValue<vec2>>(); }, "1.5", "0:0"},
        {"vec3", [] { return std::make_shared<CSimpleValue<vec3>>(); }, "1:2:3", "1:2:3"},
        {"color", [] { return std::make_shared<CSimpleValue<color>>(); }, "1:0.5:0.25:0", "1:0.5:0.25:0"},
        {"color with three parts", [] { return std::make_shared<CSimpleValue<color>>(); }, "1:1:1", "0:0:0:0"},
        {"reference", [] { return std::make_shared<CSimpleValue<reference_ptr<CRttiClass>>>(); },
         "-2023406815:39612:57072:17:34:51:68:85:102:119:136",
         "-2023406815:39612:57072:17:34:51:68:85:102:119:136"},
        {"reference from a short text", [] { return std::make_shared<CSimpleValue<reference_ptr<CRttiClass>>>(); },
         "1:2:3", "0:0:0:0:0:0:0:0:0:0:0"},
        {"vector of int", [] { return std::make_shared<CVectorValue<std::int32_t>>(); }, "1||2|", "1|2"},
        {"empty vector of int", [] { return std::make_shared<CVectorValue<std::int32_t>>(); }, "", ""},
        {"vector of string drops empty pieces", [] { return std::make_shared<CVectorValue<std::string>>(); },
         "a||b|", "a|b"},
        {"vector of vec2", [] { return std::make_shared<CVectorValue<vec2>>(); }, "1:2|3:4", "1:2|3:4"},
        {"vector of float", [] { return std::make_shared<CVectorValue<float>>(); }, "0.5|x|2", "0.5|0|2"},
    };
    for (const TextRoundTrip& c : cases) {
        const std::shared_ptr<IValue> value = c.make();
        ASSERT_TRUE(value->FromString(c.text, 0)) << c.name;
        // The starting text makes sure ToString really writes its result. An empty vector must
        // replace it with an empty string.
        std::string printed = "untouched";
        ASSERT_TRUE(value->ToString(printed)) << c.name;
        EXPECT_EQ(printed, c.printed) << c.name;
        // The printed form reads back to the same text.
        const std::shared_ptr<IValue> again = value->Clone();
        // Printing may lose precision but must then be stable: 1234567 prints with six digits as
        // 1.23457e+06, and reading that back prints the same text again.
        ASSERT_TRUE(again->FromString(printed, 0)) << c.name;
        std::string reprinted;
        again->ToString(reprinted);
        EXPECT_EQ(reprinted, printed) << c.name;
    }
}

TEST(ValueTest, UnsignedAllOnesSurvivesItsSignedText) {
    CSimpleValue<std::uint32_t> value(4294967295u);
    std::string text;
    ASSERT_TRUE(value.ToString(text));
    // The bits are printed as a signed number, so all ones is "-1". Reading wraps it back to
    // 4294967295, and no value is lost.
    EXPECT_EQ(text, "-1");
    CSimpleValue<std::uint32_t> back;
    ASSERT_TRUE(back.FromString(text, 0));
    EXPECT_EQ(back.Get(), 4294967295u);
}

TEST(ValueTest, TypesWithoutTextRefuseAndStayAsTheyWere) {
    CSimpleValue<quaternion> rotation(quaternion{1, 2, 3, 4});
    std::string text = "kept";
    EXPECT_FALSE(rotation.ToString(text));
    // The refused text would have set w to 8, so finding 4 below shows that nothing was parsed
    // into the value.
    EXPECT_FALSE(rotation.FromString("5:6:7:8", 0));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(rotation.Get().w, 4.0f);

    CVectorValue<unsigned char> bytes(std::vector<unsigned char>{1, 2});
    EXPECT_FALSE(bytes.ToString(text));
    EXPECT_FALSE(bytes.FromString("3|4", 0));
    // Adding a single element from text is refused in the same way as the whole list, and the
    // count stays at 2.
    EXPECT_FALSE(bytes.AppendFromString("3"));
    EXPECT_EQ(bytes.GetCount(), 2u);
    CVectorValue<char> chars;
    EXPECT_FALSE(chars.FromString("a", 0));
}

// What the '|' text form cannot carry: stored project files rely on it, so it stays.
TEST(ValueTest, StringListTextLosesEmptyElementsAndBars) {
    CVectorValue<std::string> list(std::vector<std::string>{"a", "", "b|c"});
    std::string text;
    ASSERT_TRUE(list.ToString(text));
    // The empty element shows up only as a doubled bar, and the bar inside "b|c" looks like a
    // separator. Reading back again gives three elements, but different ones, so an equal count
    // does not prove an equal list.
    EXPECT_EQ(text, "a||b|c");
    CVectorValue<std::string> back;
    ASSERT_TRUE(back.FromString(text, 0));
    EXPECT_EQ(back.Get(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ValueTest, ElementOperations) {
    CVectorValue<std::int32_t> vector;
    EXPECT_TRUE(vector.RemoveLast()) << "true also when empty";
    EXPECT_TRUE(vector.InsertDefault(0));
    EXPECT_TRUE(vector.AppendFromString("7"));
    EXPECT_TRUE(vector.InsertFromString(1, "5"));
    const std::int32_t nine = 9;
    EXPECT_TRUE(vector.Insert(3, &nine)) << "at the count appends";
    // Built up as {0}, {0, 7}, {0, 5, 7} and then 9 at index 3, which is the count at that moment.
    EXPECT_EQ(vector.Get(), (std::vector<std::int32_t>{0, 5, 7, 9}));

    EXPECT_FALSE(vector.MoveElementForward(3));
    EXPECT_FALSE(vector.MoveElementBackward(0));
    EXPECT_EQ(vector.Get(), (std::vector<std::int32_t>{0, 5, 7, 9}));
    // Moving index 0 forward gives {5, 0, 7, 9}, and moving index 3 backward then swaps the last
    // two. A move exchanges neighbours and leaves the count alone.
    EXPECT_TRUE(vector.MoveElementForward(0));
    EXPECT_TRUE(vector.MoveElementBackward(3));
    EXPECT_EQ(vector.Get(), (std::vector<std::int32_t>{5, 0, 9, 7}));

    EXPECT_TRUE(vector.SetElementFromString(1, "3"));
    std::string element;
    EXPECT_TRUE(vector.ElementToString(1, element));
    EXPECT_EQ(element, "3");
    std::int32_t got = 0;
    EXPECT_TRUE(vector.GetElement(2, &got));
    EXPECT_EQ(got, 9);
    EXPECT_TRUE(vector.RemoveAt(0));
    EXPECT_TRUE(vector.RemoveLast());
    EXPECT_EQ(vector.Get(), (std::vector<std::int32_t>{3, 9}));
    // Growing keeps the present elements and fills the new places with zero.
    EXPECT_TRUE(vector.Resize(4));
    EXPECT_EQ(vector.Get(), (std::vector<std::int32_t>{3, 9, 0, 0}));

    // Indexes past the count are refused and change nothing.
    EXPECT_FALSE(vector.InsertDefault(5));
    // Insertion accepts an index up to the count, 4 here, so 5 is the first one refused. Access,
    // replacement and removal stop one earlier and refuse 4.
    EXPECT_FALSE(vector.InsertFromString(5, "1"));
    EXPECT_FALSE(vector.SetElementFromString(4, "1"));
    EXPECT_FALSE(vector.ElementToString(4, element));
    EXPECT_FALSE(vector.GetElement(4, &got));
    EXPECT_FALSE(vector.SetElement(4, &nine));
    EXPECT_FALSE(vector.RemoveAt(4));
    EXPECT_EQ(vector.GetCount(), 4u);

    CSimpleValue<std::int32_t> single(1);
    EXPECT_FALSE(single.InsertDefault(0));
    // False because a simple value has no elements at all. An empty vector answers true to the
    // same call, so the result does not tell whether something was removed.
    EXPECT_FALSE(single.RemoveLast());
    EXPECT_EQ(single.GetCount(), 0u);
}

TEST(ValueTest, ReferencesTakeTheGuidWordAndFollowTheReplacer) {
    const reference_ptr<CRttiClass> source(MakeGuid(1, 0));
    CSimpleValue<reference_ptr<CRttiClass>> value;
    // The word passed to Set wins over the source's own 0.
    ASSERT_TRUE(value.Set(&source, 7));
    EXPECT_EQ(value.Get().GetGuid().trailing, 7u);
    std::string before;
    std::string after;
    CSimpleValue<reference_ptr<CRttiClass>>(source).ToString(before);
    value.ToString(after);
    EXPECT_EQ(after, before) << "the word is not part of the text";

    ASSERT_TRUE(value.FromString(FormatGuid(MakeGuid(2)), 5));
    EXPECT_TRUE(GuidEquals(value.Get().GetGuid(), MakeGuid(2, 5)));

    CGuidReplacer replacer;
    // The key carries word 5 because the value was just read with that word. A key with word 0
    // would not match it.
    replacer.Add(MakeGuid(2, 5), MakeGuid(3, 8));
    ASSERT_TRUE(value.RemapReferences(replacer));
    EXPECT_TRUE(GuidEquals(value.Get().GetGuid(), MakeGuid(3, 8))) << "all 20 bytes are replaced";

    CVectorValue<reference_ptr<CRttiClass>> list;
    const std::vector<reference_ptr<CRttiClass>> sources = {reference_ptr<CRttiClass>(MakeGuid(2, 0)),
                                                             reference_ptr<CRttiClass>(MakeGuid(4, 0))};
    // Set gives both elements word 5, and that is what makes the first one match the replacer's
    // key. As built, with word 0, it would have stayed unmapped.
    ASSERT_TRUE(list.Set(&sources, 5));
    ASSERT_TRUE(list.RemapReferences(replacer));
    EXPECT_TRUE(GuidEquals(list.Get()[0].GetGuid(), MakeGuid(3, 8)));
    EXPECT_TRUE(GuidEquals(list.Get()[1].GetGuid(), MakeGuid(4, 5))) << "an unmapped GUID stays";

    CSimpleValue<std::int32_t> number(3);
    EXPECT_FALSE(number.RemapReferences(replacer));
}

TEST(ValueTest, ReplacerOrdersByBytesAndKeepsTheLastEntry) {
    CGuidReplacer replacer;
    replacer.Add(MakeGuid(1), MakeGuid(10));
    // A second entry for the same key takes the place of the first, so the order of Add calls
    // matters.
    replacer.Add(MakeGuid(1), MakeGuid(11));
    EXPECT_TRUE(GuidEquals(replacer.Map(MakeGuid(1)), MakeGuid(11)));
    // A GUID without an entry is returned as it came, so Map can be applied to any reference
    // without checking first.
    EXPECT_TRUE(GuidEquals(replacer.Map(MakeGuid(1, 1)), MakeGuid(1, 1))) << "the trailing word is part of the key";
    // Data1's lowest byte comes first in memory.
    EXPECT_TRUE(GuidLess(MakeGuid(0x0200), MakeGuid(0x0001)));
    // A key must not come before itself. An ordered lookup needs this to recognise two equal keys
    // as one.
    EXPECT_FALSE(GuidLess(MakeGuid(1), MakeGuid(1)));
}

// A stored vector's bytes are its count's word and count times a fixed element size; no
// count is more than the bytes after it, even of elements that take none.
TEST(ValueTest, StoredVectorsAreMeasuredWithinTheBytesThere) {
    // Three words need 4 + 3 * 4 = 16 bytes. When the count is refused, only its own 4 bytes are
    // reported. 0x40000001 elements of 4 bytes come to 0x100000004, which cut to 32 bits is 4,
    // exactly what is left in the stream, so the check must not rely on a 32-bit product.
    const struct {
        const char* name;
        std::vector<std::uint32_t> words;
        std::int32_t elementSize;
        bool whole;
        std::uint32_t bytes;
    } cases[] = {
        {"three words", {3, 7, 8, 9}, 4, true, 16},
        {"a count past the bytes", {4, 7, 8, 9}, 4, false, 4},
        {"a count whose bytes overflow 32 bits", {0x40000001, 7}, 4, false, 4},
        {"sizeless elements within the bytes after", {2, 0}, 0, true, 4},
        {"four billion sizeless elements", {0xFFFFFFFF, 0}, 0, false, 4},
        {"a count only", {0}, 8, true, 4},
    };
    for (const auto& row : cases) {
        std::vector<std::uint8_t> bytes(row.words.size() * 4);
        std::memcpy(bytes.data(), row.words.data(), bytes.size());
        CMemoryStreamReader memory(bytes);
        ForwardingReader forwarding(memory);
        // Both readers share one memory stream. The second pass starts correctly only because
        // measuring put the position back to 0, which is checked at the end of the loop.
        for (IStreamReader* reader : {static_cast<IStreamReader*>(&memory), static_cast<IStreamReader*>(&forwarding)}) {
            // A value that no row expects, so a size that was never written is noticed.
            std::uint32_t measured = 77;
            EXPECT_EQ(MeasureStoredValue(*reader, true, row.elementSize, measured), row.whole) << row.name;
            EXPECT_EQ(measured, row.bytes) << row.name;
            EXPECT_EQ(memory.Tell(), 0u) << row.name;
        }
    }
}

// Measuring the stored value in place (a memory stream, or a bounded view of
// one) finds what measuring through reads and seeks finds, and leaves the
// reader where that does.
TEST(ValueTest, MeasuringInPlaceMatchesMeasuringThroughTheStream) {
    // Lays the numbers out byte by byte as they lie in memory. On a little-endian machine
    // 0x64636261 becomes the characters "abcd".
    auto words = [](std::initializer_list<std::uint32_t> values) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t v : values) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
            bytes.insert(bytes.end(), p, p + 4);
        }
        return bytes;
    };
    // An element size of -1 goes with strings, which carry their own length, and 0 with elements
    // that take no bytes. The limit only matters in the bounded runs; the others see the whole
    // buffer.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t start;
        std::uint32_t limit;  // of the bounded view
        bool asVector;
        std::int32_t elementSize;
    } cases[] = {
        {"a scalar that fits", words({1, 2, 3}), 4, 12, false, 8},
        {"a scalar cut by the limit", words({1, 2, 3}), 4, 10, false, 8},
        {"a scalar at the end", words({1, 2}), 8, 8, false, 4},
        {"a string", words({4, 0x64636261, 9}), 0, 12, false, -1},
        {"a string cut by the limit", words({8, 0x64636261, 9}), 0, 11, false, -1},
        {"a string length cut by the limit", words({8, 0x64636261}), 0, 3, false, -1},
        {"a vector of words", words({3, 7, 8, 9}), 0, 16, true, 4},
        {"a vector whose count outruns the stream", words({30000, 7, 8}), 0, 12, true, 4},
        {"a vector of strings", words({2, 1, 0x41, 0, 5}), 0, 20, true, -1},
        {"a vector of strings cut inside one", words({2, 1, 0x41, 9, 5}), 0, 20, true, -1},
        {"an empty vector", words({0, 5}), 0, 8, true, 4},
        {"a vector of sizeless elements", words({1000000, 5}), 0, 8, true, 0},
        {"a position past the limit", words({1, 2, 3}), 10, 8, false, 4},
    };
    for (const auto& row : cases) {
        for (const bool bounded : {false, true}) {
            // The arrays are indexed by inPlace: slot 1 holds the direct result and slot 0 the one
            // obtained through the stream. Both sizes start at 77, so a path that fails to write
            // its size differs from one that does.
            std::uint32_t bytes[2] = {77, 77};
            bool whole[2] = {};
            std::uint32_t after[2] = {};
            for (const bool inPlace : {true, false}) {
                CMemoryStreamReader memory(row.bytes);
                ForwardingReader forwarding(memory);
                IStreamReader& under = inPlace ? static_cast<IStreamReader&>(memory) : forwarding;
                CBoundedStreamReader view(under, row.limit);
                IStreamReader& reader = bounded ? static_cast<IStreamReader&>(view) : under;
                // The memory stream is positioned directly and not through the view, because one
                // row has to start at 10, beyond its limit of 8.
                memory.Seek(row.start);
                whole[inPlace] = MeasureStoredValue(reader, row.asVector, row.elementSize, bytes[inPlace]);
                // Taken from the memory stream underneath, the one position that the reader
                // combinations have in common.
                after[inPlace] = memory.Tell();
            }
            // Only agreement between the two paths is tested here. The expected sizes themselves
            // are not listed in the rows.
            EXPECT_EQ(whole[0], whole[1]) << row.name << (bounded ? " (bounded)" : "");
            EXPECT_EQ(bytes[0], bytes[1]) << row.name << (bounded ? " (bounded)" : "");
            EXPECT_EQ(after[0], after[1]) << row.name << (bounded ? " (bounded)" : "");
        }
    }
    // The typed form, which answers a fixed-size value over bytes in place by itself.
    for (std::uint32_t limit = 0; limit <= 12; ++limit) {
        // Starts run 0, 3, 6, 9, 12 against limits from 0 to 12, covering starts before, at and
        // beyond the limit. A vec2 starting at 6 or later needs more than the 12 bytes there, so
        // it does not fit under any of these limits.
        for (std::uint32_t start = 0; start <= 12; start += 3) {
            std::uint32_t bytes[2] = {77, 77};
            bool whole[2] = {};
            std::uint32_t after[2] = {};
            for (const bool inPlace : {true, false}) {
                const std::vector<std::uint8_t> source(12, 0x5A);
                CMemoryStreamReader memory(source);
                ForwardingReader forwarding(memory);
                CBoundedStreamReader view(inPlace ? static_cast<IStreamReader&>(memory) : forwarding, limit);
                memory.Seek(start);
                whole[inPlace] = MeasureStoredValue<vec2>(view, false, bytes[inPlace]);
                after[inPlace] = memory.Tell();
            }
            const std::string where = "start " + std::to_string(start) + ", limit " + std::to_string(limit);
            EXPECT_EQ(whole[0], whole[1]) << where;
            // The limit is a position counted from the start of the stream, not a length from the
            // reader. Starting at 3, the 8 bytes end at 11, so limit 11 is enough and limit 10 is
            // not.
            EXPECT_EQ(whole[1], start + 8 <= limit) << where;
            EXPECT_EQ(bytes[0], bytes[1]) << where;
            EXPECT_EQ(after[0], after[1]) << where;
        }
    }
}

} // namespace
} // namespace Velto::Test
