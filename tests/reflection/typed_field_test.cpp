/*
 * Drives the typed reflection fields through one holder class whose registration pairs names with
 * member offsets. A test looks a field up by its qualified name, then passes it the address of an
 * object, so the field holds the description and the object holds the data. The same values are
 * pushed through several routes: raw bytes, text, variants, whole-value copies and single vector
 * elements. Types must be initialised before a lookup, which the fixture does. Much of the
 * checking is about refusals: what a call returns when it cannot work, and what it leaves
 * untouched.
 */
#include "reflection/typed_field.h"

#include "core/value_text.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"
#include "reflection_test_support.h"
#include "support/byte_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace typed_field {

class CTypedFieldTarget : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
};
VELTO_RTTI_CLASS(CTypedFieldTarget, CRttiClass, "CTypedFieldTarget", 0);
// The target registers no fields because the references to it are tested only by GUID and type
// name.
bool CTypedFieldTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// The object an indirect field reaches through a pointer.
struct PositionRecord {
    // Pushes position away from offset 0, so an indirect field that followed the pointer but left
    // out the second offset would land on this int instead of the vec2.
    int padding = 0;
    vec2 position;
};

// The initial values here are part of the tests: a field's default comes from a prototype of this
// class, so changing an initialiser changes what IsDefault accepts for a fresh object.
class CTypedFieldHolder : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    bool toggle = true;
    std::int32_t count = 3;
    std::uint32_t word = 0;
    float ratio = 0.1f;
    std::string title = "base";
    vec2 position{1.0f, 2.0f};
    vec3 position3;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
    quaternion rotation;
    reference_ptr<CTypedFieldTarget> target;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> names;
    std::vector<vec2> points;
    std::vector<reference_ptr<CTypedFieldTarget>> targets;
    std::vector<char> letters;
    std::vector<unsigned char> bytes;
    // Bit 0x800 starts clear while another bit is set, so the Locked field defaults to false even
    // though the word itself is not zero.
    std::uint32_t flags = 0x1;
    // A plain pointer that the holder does not own. It stays null until a test points it at a
    // record of its own.
    PositionRecord* record = nullptr;
};
VELTO_RTTI_CLASS(CTypedFieldHolder, CRttiClass, "CTypedFieldHolder", 0);

bool CTypedFieldHolder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    using C = CTypedFieldHolder;
    // An empty group leaves the plain name as the lookup key. A group goes in front with a dot,
    // which is how "Record" and "Position" become "Record.Position" and stay apart from the
    // holder's own "Position".
    info->AddField(CreateBoolField("", "Toggle", VELTO_FIELD_OFFSET(C, toggle)));
    info->AddField(CreateIntField("", "Count", VELTO_FIELD_OFFSET(C, count)));
    info->AddField(CreateUIntField("", "Word", VELTO_FIELD_OFFSET(C, word)));
    info->AddField(CreateFloatField("", "Ratio", VELTO_FIELD_OFFSET(C, ratio)));
    info->AddField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(C, title)));
    info->AddField(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(C, position)));
    info->AddField(CreateVec3Field("", "Position3", VELTO_FIELD_OFFSET(C, position3)));
    info->AddField(CreateColorField("", "Tint", VELTO_FIELD_OFFSET(C, tint)));
    info->AddField(CreateQuaternionField("", "Rotation", VELTO_FIELD_OFFSET(C, rotation)));
    info->AddField(CreateReferenceField<CTypedFieldTarget>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    info->AddField(CreateIntVectorField("", "Numbers", VELTO_FIELD_OFFSET(C, numbers)));
    info->AddField(CreateStringListField("", "Names", VELTO_FIELD_OFFSET(C, names)));
    info->AddField(CreateVectorField<vec2>("", "Points", VELTO_FIELD_OFFSET(C, points)));
    info->AddField(CreateReferenceVectorField<CTypedFieldTarget>("", "Targets", VELTO_FIELD_OFFSET(C, targets)));
    info->AddField(CreateVectorField<char>("", "Letters", VELTO_FIELD_OFFSET(C, letters)));
    info->AddField(CreateVectorField<unsigned char>("", "Bytes", VELTO_FIELD_OFFSET(C, bytes)));
    // This field shows one bit of flags as a bool. The mask picks the bit, and the offset is that
    // of the whole word.
    info->AddField(CreateFlagField("", "Locked", VELTO_FIELD_OFFSET(C, flags), 0x800));
    // Two offsets are needed: the first finds the pointer inside the holder, the second finds the
    // vec2 inside the record it points to.
    info->AddField(CreateIndirectVec2Field("Record", "Position", VELTO_FIELD_OFFSET(C, record),
                                           VELTO_FIELD_OFFSET(PositionRecord, position)));
    return true;
}

namespace {

// Gives two lower-case digits per byte in stream order, so the bytes 0x01, 0xff become "01ff".
// Little-endian numbers therefore read backwards in the expected images.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char pair[3];
    for (std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

// The inverse of Hex. An empty text gives no bytes, which the images of fields without a binary
// form depend on.
std::vector<std::uint8_t> FromHex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    // Testing i + 1 keeps substr on whole pairs: "abc" yields the single byte 0xab and the odd
    // digit is dropped. It also avoids subtracting from the size of an empty text.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The 16 GUID bytes are fixed and only the trailing word varies, so tests can tell whether a call
// kept, replaced or ignored that word.
KYVE_GUID SampleGuid(std::uint32_t trailing = 0) {
    KYVE_GUID guid{};
    guid.guid = {0x87654321u, 0x9ABC, 0xDEF0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
    guid.trailing = trailing;
    return guid;
}

// SampleGuid as text. The first part is printed as a signed 32-bit number: 0x87654321 is
// 2271560481, and less 2^32 that is -2023406815. The other parts are unsigned, 0x9ABC being 39612.
// The trailing word does not appear.
const char* const kSampleText = "-2023406815:39612:57072:17:34:51:68:85:102:119:136";
// The same 16 bytes as stored: the three leading numbers are little-endian, so 0x87654321 becomes
// 21436587, and the last eight bytes keep their order. Tests append the trailing word themselves.
const char* const kSampleHex = "21436587bc9af0de1122334455667788";

class TypedFieldTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no lookup runs on unregistered
    // types. It runs before every test, so initialising must also succeed when repeated in one
    // process.
    void SetUp() override { ASSERT_TRUE(InitAllTypes()); }

    // Uses EXPECT because ASSERT can only be used in a function returning void. A wrong name is
    // reported, but null is still returned to the caller.
    static std::shared_ptr<CClassField> Field(const char* qualifiedName) {
        auto field = ClassInfoOf<CTypedFieldHolder>()->FindField(qualifiedName);
        EXPECT_NE(field, nullptr) << qualifiedName;
        return field;
    }

    // Besides giving the image, checks that the count a field returns equals the bytes that
    // reached the writer. Callers add up these counts, so the two must agree even when nothing is
    // written.
    std::string WriteHex(const char* fieldName) {
        CMemoryStreamWriter writer;
        const std::uint32_t written = Field(fieldName)->WriteBinary(&object, writer);
        EXPECT_EQ(written, writer.GetBytes().size()) << fieldName;
        return Hex(writer.GetBytes());
    }

    // gtest builds a new fixture for each test, so changes made to this object do not leak into
    // the next one.
    CTypedFieldHolder object;
};

TEST_F(TypedFieldTest, FactoriesSetUpTheValueTypes) {
    struct Expectation {
        const char* field;
        const char* typeText;
        std::int32_t valueKind;
        std::int32_t editorKind;
        bool vector;
    };
    // The type text starts with a number that tells the shapes apart: 128 for a reference, 256 for
    // a vector, and 384, their sum, for a vector of references. The editor kinds follow the same
    // pattern, with a vector adding 0x80: Target has 7 and Targets 0x87.
    const Expectation expectations[] = {
        {"Toggle", "0.bool", kValueBool, 5, false},
        {"Word", "0.uint32", kValueUInt32, 2, false},
        {"Title", "0.string", kValueString, 6, false},
        {"Rotation", "0.quaternion", kValueQuaternion, 10, false},
        {"Target", "128.CTypedFieldTarget", kValueObjectReference, 7, false},
        {"Numbers", "256.int32", kValueInt32, 0x82, true},
        {"Targets", "384.CTypedFieldTarget", kValueObjectReference, 0x87, true},
        {"Bytes", "256.byte", kValueByte, 0x80, true},
        {"Locked", "0.bool", kValueBool, 5, false},
        {"Record.Position", "0.vec2", kValueVec2, 8, false},
    };
    for (const Expectation& e : expectations) {
        const auto field = Field(e.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(TypeRefText(field->GetValueTypeRef()), e.typeText) << e.field;
        EXPECT_EQ(field->GetValueKind(), e.valueKind) << e.field;
        EXPECT_EQ(field->GetEditorKind(), e.editorKind) << e.field;
        EXPECT_EQ(field->IsVector(), e.vector) << e.field;
        // GetSelf must hand back the very same shared field, not an equal copy, since shared
        // pointers compare by address.
        EXPECT_EQ(field->GetSelf(), field) << e.field;
    }
    // Locked reports an ordinary bool kind above, so only its mask and the bit-field flag reveal
    // that it shares a word with other bits.
    EXPECT_EQ(Field("Locked")->GetBitMask(), 0x800u);
    EXPECT_TRUE(Field("Locked")->GetFlags() & kFieldFlagBitField);
    EXPECT_EQ(Field("Record.Position")->GetGroupPrefix(), "Record");
    // The bit field is saved through its flags word, not by itself.
    const auto info = ClassInfoOf<CTypedFieldHolder>();
    for (std::size_t i = 0; i < info->GetSavedFieldCount(); ++i)
        EXPECT_NE(info->GetSavedField(i)->GetName(), "Locked");
}

// Fixes the exact stored bytes per field, since a change that still round-trips could make
// existing data unreadable. The values are chosen to expose byte order and sign: -2 is feffffff
// and 0x01020304 is 04030201.
TEST_F(TypedFieldTest, BinaryByteImages) {
    object.toggle = true;
    object.count = -2;
    object.word = 0x01020304u;
    object.ratio = 1.0f;
    object.title = "ab";
    object.position = {1.0f, -2.0f};
    object.position3 = {0.5f, 0.0f, 2.0f};
    object.tint = {1.0f, 0.0f, 0.5f, 0.25f};
    object.rotation = {1.0f, 2.0f, 3.0f, 4.0f};
    object.target.SetGuid(SampleGuid(5));
    // A vector is stored as a 4-byte count and then its elements, so {1, 256} becomes 02000000,
    // 01000000, 00010000.
    object.numbers = {1, 256};
    // An empty string still takes its 4-byte length, so this list is count 2, length 1, the byte
    // 78 and length 0: 13 bytes in all.
    object.names = {"x", ""};
    object.points = {{1.0f, 2.0f}};
    object.targets = {reference_ptr<CTypedFieldTarget>(SampleGuid(0))};
    object.letters = {'A', 'b'};
    object.bytes = {0xFF};
    // Sets the Locked bit too, so its empty image below shows that the field writes nothing even
    // when its value is true.
    object.flags = 0xFFF;
    const struct {
        const char* field;
        std::string hex;
    } images[] = {
        {"Toggle", "01"},
        {"Count", "feffffff"},
        {"Word", "04030201"},
        {"Ratio", "0000803f"},
        {"Title", "020000006162"},
        {"Position", "0000803f000000c0"},
        {"Position3", "0000003f0000000000000040"},
        {"Tint", "0000803f000000000000003f0000803e"},
        {"Rotation", ""},
        {"Target", std::string(kSampleHex) + "05000000"},
        {"Numbers", "020000000100000000010000"},
        {"Names", "02000000010000007800000000"},
        {"Points", "010000000000803f00000040"},
        {"Targets", "01000000" + std::string(kSampleHex) + "00000000"},
        {"Letters", "020000004162"},
        {"Bytes", "01000000ff"},
        {"Locked", ""},
    };
    for (const auto& image : images)
        EXPECT_EQ(WriteHex(image.field), image.hex) << image.field;

    // Each image reads back into a fresh object.
    CTypedFieldHolder back;
    // An empty image has to read as 0 bytes from an empty stream. Rotation and Locked rely on that
    // here.
    for (const auto& image : images) {
        const std::vector<std::uint8_t> bytes = FromHex(image.hex);
        CMemoryStreamReader reader(bytes);
        EXPECT_EQ(Field(image.field)->ReadBinary(&back, reader), bytes.size()) << image.field;
        // Equals cannot decide for vectors, which do not compare equal even with the same
        // contents, nor for Rotation and Locked, whose values were not stored and so stay at their
        // defaults in the new object.
        EXPECT_TRUE(Field(image.field)->Equals(&object, Field(image.field).get(), &back) ||
                    Field(image.field)->IsVector() || std::string(image.field) == "Rotation" ||
                    std::string(image.field) == "Locked")
            << image.field;
    }
    EXPECT_EQ(back.names, object.names);
    EXPECT_EQ(back.numbers, object.numbers);
    EXPECT_EQ(back.letters, object.letters);
    EXPECT_EQ(back.bytes, object.bytes);
    ASSERT_EQ(back.targets.size(), 1u);
    // The references must come back with their trailing word, 0 in the list and 5 in the single
    // one, so all 20 stored bytes matter.
    EXPECT_TRUE(GuidEquals(back.targets[0].GetGuid(), SampleGuid(0)));
    EXPECT_TRUE(GuidEquals(back.target.GetGuid(), SampleGuid(5)));
}

// A bool may only hold true or false in memory, so the stored byte has to be tested against zero.
// Copying 0x02 straight into the member would leave it with an invalid value.
TEST_F(TypedFieldTest, BoolReadsAnyNonZeroByteAsTrue) {
    const std::vector<std::uint8_t> bytes = {0x02};
    CMemoryStreamReader reader(bytes);
    // Toggle starts out true, so without this line the check would pass even if the read stored
    // nothing.
    object.toggle = false;
    EXPECT_EQ(Field("Toggle")->ReadBinary(&object, reader), 1u);
    EXPECT_TRUE(object.toggle);
}

TEST_F(TypedFieldTest, VectorCountBeyondTheStreamIsRefused) {
    // Known contents let the end of the loop show that a refused read leaves the old vector alone:
    // the count has to be judged before anything is cleared or resized.
    object.numbers = {4, 5};
    object.names = {"kept"};
    const struct {
        const char* field;
        std::string hex;
    } cases[] = {
        {"Numbers", "ffffff7f01000000"},          // 2^31-1 ints, 4 bytes left
        {"Numbers", "0300000001000000020000000300"}, // 3 ints, 10 bytes left
        {"Names", "0200000001000000"},            // 2 strings need at least 8 bytes, 4 left
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes = FromHex(c.hex);
        CMemoryStreamReader reader(bytes);
        // Nothing is read, and the reader goes past the damaged value to the end.
        EXPECT_EQ(Field(c.field)->ReadBinary(&object, reader), 0u) << c.hex;
        EXPECT_EQ(reader.Tell(), bytes.size()) << c.hex;
    }
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(object.names, (std::vector<std::string>{"kept"}));

    // A count that fits is read, and a truncated count reads nothing.
    const std::vector<std::uint8_t> fits = FromHex("0100000007000000");
    CMemoryStreamReader fitsReader(fits);
    // Four bytes of count and four of the single element make 8. The new contents replace the old
    // {4, 5} and are not added to them.
    EXPECT_EQ(Field("Numbers")->ReadBinary(&object, fitsReader), 8u);
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{7}));
    // Two bytes cannot hold the 4-byte count. The outcome matches an excessive count: 0 returned,
    // reader at the end, and the 7 from the previous read still in place.
    const std::vector<std::uint8_t> cut = FromHex("0100");
    CMemoryStreamReader cutReader(cut);
    EXPECT_EQ(Field("Numbers")->ReadBinary(&object, cutReader), 0u);
    EXPECT_EQ(cutReader.Tell(), cut.size());
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{7}));
}

// A field's fixed stored size stands in for measuring its value: with any count
// of bytes left, in place or through a stream, it must answer as measuring would,
// and a field whose value is not one fixed size (or has no binary form) has none.
TEST_F(TypedFieldTest, FixedStoredSizeAnswersAsMeasuringDoes) {
    // Sizes are those of the stored form: Position3 is three 4-byte floats, and Target is 16 GUID
    // bytes plus the 4-byte trailing word.
    const struct {
        const char* field;
        std::uint32_t fixed;
    } expected[] = {
        {"Toggle", 1}, {"Count", 4}, {"Word", 4}, {"Ratio", 4}, {"Position", 8}, {"Position3", 12},
        {"Tint", 16}, {"Target", 20}, {"Record.Position", 8}, {"Title", 0}, {"Rotation", 0},
        {"Numbers", 0}, {"Names", 0}, {"Points", 0}, {"Targets", 0}, {"Locked", 0},
    };
    for (const auto& e : expected) {
        const auto field = Field(e.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetFixedStoredSize(), e.fixed) << e.field;
    }
    // A field with no value at all is not part of the holder, so it is created here to check that
    // it reports 0 as well.
    EXPECT_EQ(CreateValuelessField("", "Nothing")->GetFixedStoredSize(), 0u);

    const auto info = ClassInfoOf<CTypedFieldHolder>();
    // A few bytes before the value, so the count left is not the reader's size.
    constexpr std::uint32_t kBefore = 3;
    for (std::size_t i = 0; i < info->GetFieldCount(); ++i) {
        const auto field = info->GetField(i);
        const std::uint32_t fixed = field->GetFixedStoredSize();
        // Fields without a fixed size have nothing to compare, and fixed - 1 below would wrap
        // round to 4294967295 and ask for a buffer of that size.
        if (fixed == 0)
            continue;
        // Left short by one (a damaged size), exactly enough, and more.
        for (const std::uint32_t left : {0u, fixed - 1, fixed, fixed + 1, fixed + 7}) {
            // The byte values play no part, since a fixed size does not depend on what is stored.
            // Only the length of the buffer does.
            const std::vector<std::uint8_t> bytes(kBefore + left, 0x11);
            for (const bool inPlace : {true, false}) {
                CMemoryStreamReader memory(bytes);
                ForwardingReader forwarding(memory);
                // Both readers stand over the same bytes. The first lets measuring look at memory
                // directly, the second makes it go through the stream calls.
                IStreamReader& reader = inPlace ? static_cast<IStreamReader&>(memory) : forwarding;
                reader.Seek(kBefore);
                std::uint32_t measured = 0;
                const bool fits = field->MeasureStored(reader, field->IsVector(), measured);
                const std::string what = field->GetQualifiedName() + " with " + std::to_string(left) +
                                         (inPlace ? " bytes in place" : " bytes through a stream");
                // For a 4-byte field the counts left are 0, 3, 4, 5 and 11, and only the last
                // three fit. Having exactly enough must count as fitting.
                EXPECT_EQ(fits, fixed <= left) << what;
                if (fits)
                    EXPECT_EQ(measured, fixed) << what;
                // Measuring only looks ahead. The position has to be unchanged, fitting or not, so
                // that the value can still be read from its start.
                EXPECT_EQ(reader.Tell(), kBefore) << what;
            }
        }
    }
}

TEST_F(TypedFieldTest, TextForms) {
    // The printed form can differ from the input. Count reads the leading number of "-7x", Word
    // prints its bits as signed, and empty pieces between bars vanish, so "1||2|" becomes "1|2".
    // Any accepted true text prints as 1.
    const struct {
        const char* field;
        const char* text;
        const char* printed;
    } cases[] = {
        {"Toggle", "TRUE", "1"},
        {"Count", "-7x", "-7"},
        {"Word", "-1", "-1"},
        {"Ratio", "2.5", "2.5"},
        {"Title", "a|b", "a|b"},
        {"Position", "3:4", "3:4"},
        {"Position3", "3:4:5", "3:4:5"},
        {"Tint", "0:0.5:1:1", "0:0.5:1:1"},
        {"Numbers", "1||2|", "1|2"},
        {"Names", "a|b", "a|b"},
        {"Points", "1:2||3:4", "1:2|3:4"},
        {"Locked", "true", "1"},
    };
    for (const auto& c : cases) {
        const auto field = Field(c.field);
        ASSERT_TRUE(field->SetFromString(&object, c.text, 0)) << c.field;
        std::string printed;
        ASSERT_TRUE(field->ToString(&object, printed)) << c.field;
        EXPECT_EQ(printed, c.printed) << c.field;
    }
    // "-1" wraps to all ones in an unsigned word, which is why it prints as "-1" again without
    // losing a bit.
    EXPECT_EQ(object.word, 4294967295u);
    // The same text "a|b" is one string for Title but two elements for Names: the bar separates
    // only in vector fields.
    EXPECT_EQ(object.title, "a|b");
    EXPECT_EQ(object.names.size(), 2u);

    // Passed to ToString calls that must fail, to show that a refusal does not clear or overwrite
    // the caller's string.
    std::string untouched = "kept";
    object.rotation = {1, 2, 3, 4};
    EXPECT_FALSE(Field("Rotation")->SetFromString(&object, "1:1:1:1", 0));
    EXPECT_FALSE(Field("Rotation")->ToString(&object, untouched));
    // Vectors of char and of unsigned char have a binary form but no text form, so both directions
    // are refused even for text that looks like a list.
    EXPECT_FALSE(Field("Letters")->SetFromString(&object, "a|b", 0));
    EXPECT_FALSE(Field("Bytes")->ToString(&object, untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_EQ(object.rotation.x, 1.0f);
}

TEST_F(TypedFieldTest, DefaultsAreCapturedFromThePrototype) {
    const auto ratio = Field("Ratio");
    EXPECT_TRUE(ratio->IsDefault(&object));
    // The next float above 0.1f is the smallest possible change. It already counts as different,
    // so no tolerance may be added to the comparison.
    object.ratio = std::nextafter(0.1f, 1.0f);
    EXPECT_FALSE(ratio->IsDefault(&object)) << "floats compare exactly";
    EXPECT_TRUE(Field("Title")->IsDefault(&object));
    EXPECT_TRUE(Field("Toggle")->IsDefault(&object));
    EXPECT_TRUE(Field("Target")->IsDefault(&object));
    object.target.SetGuid(SampleGuid());
    EXPECT_FALSE(Field("Target")->IsDefault(&object));
    EXPECT_TRUE(Field("Numbers")->IsDefault(&object));
    // The default of a vector is to be empty. One element that is itself zero is already a
    // difference.
    object.numbers = {0};
    EXPECT_FALSE(Field("Numbers")->IsDefault(&object));
    EXPECT_FALSE(Field("Numbers")->CaptureDefault(&object));
    // For a reference the call reports success but does not adopt the object's GUID, as the last
    // check shows. A vector refuses the call, and so does a null object.
    EXPECT_TRUE(Field("Target")->CaptureDefault(&object));
    EXPECT_FALSE(Field("Count")->CaptureDefault(nullptr));
    EXPECT_FALSE(Field("Target")->IsDefault(&object)) << "a reference's default stays null";
}

TEST_F(TypedFieldTest, VariantsCompareAndSetThroughTheFieldsGetter) {
    const auto count = Field("Count");
    const bool yes = true;
    const CVariantImpl<bool> boolVariant(&yes);
    // The variant is first converted to the field's own type. When that fails, comparing gives
    // false and setting changes nothing, so count keeps its initial 3.
    EXPECT_FALSE(count->EqualsVariant(&object, boolVariant)) << "a bool does not convert to int";
    EXPECT_FALSE(count->SetFromVariant(&object, boolVariant, 0));
    EXPECT_EQ(object.count, 3);

    // A string does convert to an int by being parsed, unlike the bool above, so "3" equals a
    // count of 3.
    const std::string text = "3";
    const CVariantImpl<std::string> textVariant(&text);
    EXPECT_TRUE(count->EqualsVariant(&object, textVariant));
    const float threeAndAHalf = 3.5f;
    const CVariantImpl<float> floatVariant(&threeAndAHalf);
    EXPECT_TRUE(count->EqualsVariant(&object, floatVariant)) << "the getter's result is compared: 3.5 reads as 3";
    EXPECT_TRUE(count->SetFromVariant(&object, CVariantImpl<float>(&threeAndAHalf), 0));
    EXPECT_EQ(object.count, 3);

    // The variant refers to the member and does not copy it, which is why a change made after its
    // creation is seen. It must therefore not be used once the object is gone.
    const std::unique_ptr<IVariant> overCount = count->CreateVariant(&object);
    object.count = 11;
    std::int32_t seen = 0;
    ASSERT_TRUE(overCount->GetAsInt(seen));
    EXPECT_EQ(seen, 11) << "the field's variant reads the object's storage";
    EXPECT_EQ(Field("Numbers")->CreateVariant(&object), nullptr);

    // The flag field converts through GetAsBool.
    const auto locked = Field("Locked");
    // Here true means the text was converted, not that the bit was set: "3" converts to false, so
    // the call succeeds and bit 0x800 is cleared.
    EXPECT_TRUE(locked->SetFromVariant(&object, textVariant, 0)) << "\"3\" is not a true text";
    EXPECT_EQ(object.flags & 0x800u, 0u);
    EXPECT_TRUE(locked->SetFromVariant(&object, boolVariant, 0));
    EXPECT_TRUE(locked->EqualsVariant(&object, boolVariant));
    // A vec2 has no bool form. The bit set by the earlier bool variant has to survive this
    // refusal.
    EXPECT_FALSE(locked->SetFromVariant(&object, CVariantImpl<vec2>(&object.position), 0));
    EXPECT_NE(object.flags & 0x800u, 0u);
}

TEST_F(TypedFieldTest, FlagFieldChangesOnlyItsBit) {
    const auto locked = Field("Locked");
    // Sets bits on both sides of 0x800. Setting the flag must give 0x1801 and clearing it must
    // return to exactly 0x1001, so the write has to merge with the word and not replace it.
    object.flags = 0x1001;
    ASSERT_TRUE(locked->SetFromString(&object, "true", 0));
    EXPECT_EQ(object.flags, 0x1801u);
    EXPECT_FALSE(locked->IsDefault(&object));
    ASSERT_TRUE(locked->SetFromString(&object, "false", 0));
    EXPECT_EQ(object.flags, 0x1001u);
    // The word is 0x1001 and the prototype's is 0x1, yet this is the default: only the masked bit
    // is compared.
    EXPECT_TRUE(locked->IsDefault(&object));
    const bool on = true;
    ASSERT_TRUE(locked->SetValue(&object, &on, 0));
    EXPECT_EQ(object.flags, 0x1801u);

    EXPECT_EQ(locked->GetStorageAddress(&object), &object.flags);
    // A single bit has no address, so the field puts its bool into one of a ring of slots and
    // returns that. Slots are reused as the ring goes round, so read the result soon and do not
    // store the pointer.
    const bool* first = static_cast<const bool*>(locked->GetValueAddress(&object));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(*first);
    EXPECT_NE(locked->GetValueAddress(&object), first) << "the next slot of the ring";

    CTypedFieldHolder other;
    EXPECT_FALSE(locked->Equals(&object, locked.get(), &other));
    // The words are now 0x1801 and 0x800. They differ in the other bits, but the fields are equal
    // because bit 0x800 agrees.
    other.flags = 0x800;
    EXPECT_TRUE(locked->Equals(&object, locked.get(), &other));

    CMemoryStreamWriter writer;
    EXPECT_EQ(locked->WriteBinary(&object, writer), 0u);
    const std::shared_ptr<IValue> value = locked->CreateValue();
    std::string text;
    value->ToString(text);
    EXPECT_EQ(text, "0") << "a fresh bool value";
}

TEST_F(TypedFieldTest, IndirectVec2WithoutItsRecord) {
    const auto field = Field("Record.Position");
    ASSERT_EQ(object.record, nullptr);
    EXPECT_TRUE(field->IsDefault(&object));
    const vec2 any{5.0f, 6.0f};
    // With no record there is nothing that could differ, so the field counts as default and as
    // equal to any vec2. Equals between objects goes the other way and is false even for an object
    // against itself.
    EXPECT_TRUE(field->EqualsVariant(&object, CVariantImpl<vec2>(&any)));
    EXPECT_FALSE(field->SetFromString(&object, "1:2", 0));
    EXPECT_FALSE(field->SetValue(&object, &any, 0));
    std::string text = "kept";
    EXPECT_FALSE(field->ToString(&object, text));
    EXPECT_EQ(field->GetValueAddress(&object), nullptr);
    EXPECT_EQ(field->CreateVariant(&object), nullptr);
    EXPECT_FALSE(field->Equals(&object, field.get(), &object));

    CMemoryStreamWriter writer;
    // Zeros are written for the absent vec2, so the field takes its 8 bytes whether or not the
    // record exists and the data after it stays where a reader expects it.
    EXPECT_EQ(field->WriteBinary(&object, writer), 8u);
    EXPECT_EQ(Hex(writer.GetBytes()), "0000000000000000");
    // The vec2 (1, 2) followed by one extra byte. Stopping at 8 can then be told apart from
    // running to the end of the stream.
    const std::vector<std::uint8_t> bytes = FromHex("0000803f00000040ff");
    CMemoryStreamReader reader(bytes);
    EXPECT_EQ(field->ReadBinary(&object, reader), 8u);
    EXPECT_EQ(reader.Tell(), 8u) << "the stream stays aligned";

    // With its record the field works on the record's vec2.
    PositionRecord record;
    object.record = &record;
    ASSERT_TRUE(field->SetFromString(&object, "1:2", 0));
    EXPECT_EQ(record.position.x, 1.0f);
    EXPECT_EQ(record.position.y, 2.0f);
    EXPECT_FALSE(field->IsDefault(&object));
    CMemoryStreamReader again(bytes);
    EXPECT_EQ(field->ReadBinary(&object, again), 8u);
    EXPECT_EQ(record.position.y, 2.0f);
    EXPECT_EQ(record.position.x, 1.0f);
    // The record is a local that dies before the fixture's object does, so the pointer is cleared
    // to avoid leaving it dangling.
    object.record = nullptr;
}

TEST_F(TypedFieldTest, ReferenceFieldsFromText) {
    const auto target = Field("Target");
    // The text holds only the 16 GUID bytes. The last argument supplies the trailing word, here 5.
    ASSERT_TRUE(target->SetFromString(&object, kSampleText, 5));
    EXPECT_TRUE(GuidEquals(object.target.GetGuid(), SampleGuid(5)));
    std::string text;
    ASSERT_TRUE(target->ToString(&object, text));
    EXPECT_EQ(text, kSampleText);

    // Differs from the key in both its first number and its trailing word, so the result shows
    // which parts come from the mapping.
    KYVE_GUID mapped = SampleGuid(9);
    mapped.guid.Data1 = 42;
    CGuidReplacer replacer;
    replacer.Add(SampleGuid(5), mapped);
    // The word is joined to the parsed GUID before the lookup, which is why the key with word 5
    // matches. Afterwards the word given is put back, so Data1 becomes 42 but the trailing word is
    // 5 and not the mapped 9.
    ASSERT_TRUE(target->SetFromStringRemapped(&object, kSampleText, 5, replacer));
    KYVE_GUID expected = mapped;
    expected.trailing = 5;
    EXPECT_TRUE(GuidEquals(object.target.GetGuid(), expected)) << "the mapped 16 bytes with the word given";

    // The empty piece between the two bars is dropped, leaving two elements. The first is mapped
    // as above.
    ASSERT_TRUE(Field("Targets")->SetFromStringRemapped(&object, std::string(kSampleText) + "||1:2:3", 5, replacer));
    ASSERT_EQ(object.targets.size(), 2u);
    EXPECT_TRUE(GuidEquals(object.targets[0].GetGuid(), expected));
    KYVE_GUID nullWithWord{};
    nullWithWord.trailing = 5;
    EXPECT_TRUE(GuidEquals(object.targets[1].GetGuid(), nullWithWord)) << "a short text is the null GUID";

    // A variant that does not convert still gives the reference its word.
    const std::int32_t number = 4;
    EXPECT_FALSE(target->SetFromVariant(&object, CVariantImpl<std::int32_t>(&number), 8));
    // So a false result from a reference field does not mean that the object is unchanged.
    EXPECT_EQ(object.target.GetGuid().trailing, 8u);

    const reference_ptr<CTypedFieldTarget> source(SampleGuid(0));
    // The word passed in replaces the one in the source, turning 0 into 3.
    ASSERT_TRUE(target->SetValue(&object, &source, 3));
    EXPECT_TRUE(GuidEquals(object.target.GetGuid(), SampleGuid(3)));
    replacer.Add(SampleGuid(3), SampleGuid(1));
    // Remapping an existing reference replaces all 20 bytes, so the trailing word goes from 3 to
    // the mapped 1. Setting from remapped text keeps the word given instead.
    ASSERT_TRUE(target->RemapReferences(&object, replacer));
    EXPECT_TRUE(GuidEquals(object.target.GetGuid(), SampleGuid(1)));
    EXPECT_FALSE(Field("Count")->RemapReferences(&object, replacer));
}

TEST_F(TypedFieldTest, EqualsNeedsTheSameFieldAndBothObjects) {
    CTypedFieldHolder other;
    const auto count = Field("Count");
    EXPECT_TRUE(count->Equals(&object, count.get(), &other));
    // The second argument is the field used for the other object. It has to be the same field, not
    // merely another one on the same class.
    EXPECT_FALSE(count->Equals(&object, Field("Word").get(), &other));
    EXPECT_FALSE(count->Equals(&object, count.get(), nullptr));
    EXPECT_FALSE(count->Equals(nullptr, count.get(), &other));
    EXPECT_FALSE(Field("Numbers")->Equals(&object, Field("Numbers").get(), &other)) << "vectors never compare equal";
}

TEST_F(TypedFieldTest, VectorFieldElementOperations) {
    const auto numbers = Field("Numbers");
    EXPECT_TRUE(numbers->InsertDefault(&object, 0));
    EXPECT_TRUE(numbers->AppendFromString(&object, "4"));
    EXPECT_TRUE(numbers->InsertFromString(&object, 1, "2"));
    const std::int32_t eight = 8;
    EXPECT_TRUE(numbers->Insert(&object, 0, &eight));
    EXPECT_TRUE(numbers->Append(&object, &eight));
    // The steps give {0}, {0, 4}, {0, 2, 4}, {8, 0, 2, 4} and then this. Inserting pushes later
    // elements back and does not overwrite them.
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{8, 0, 2, 4, 8}));
    EXPECT_TRUE(numbers->SetElementFromString(&object, 1, "1"));
    EXPECT_TRUE(numbers->SetElement(&object, 4, &eight));
    std::string element;
    EXPECT_TRUE(numbers->ElementToString(&object, 2, element));
    EXPECT_EQ(element, "2");
    std::int32_t got = 0;
    EXPECT_TRUE(numbers->GetElement(&object, 3, &got));
    EXPECT_EQ(got, 4);
    // The last element has no successor and the first no predecessor, so both moves are refused.
    // They do not wrap round to the other end.
    EXPECT_FALSE(numbers->MoveElementForward(&object, 4));
    EXPECT_FALSE(numbers->MoveElementBackward(&object, 0));
    // Swaps the first two of {8, 1, 2, 4, 8}. The two removals that follow both take from the end
    // and leave {1, 8, 2}.
    EXPECT_TRUE(numbers->MoveElementForward(&object, 0));
    EXPECT_TRUE(numbers->RemoveAt(&object, 4));
    EXPECT_TRUE(numbers->RemoveLast(&object));
    EXPECT_EQ(numbers->GetCount(&object), 3u);
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{1, 8, 2}));
    // With three elements, index 3 is past the last one for removal, and 4 is past the count for
    // insertion.
    EXPECT_FALSE(numbers->RemoveAt(&object, 3));
    EXPECT_FALSE(numbers->InsertDefault(&object, 4));
    EXPECT_TRUE(numbers->Resize(&object, 1));
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{1}));

    const std::vector<std::uint8_t> element7 = FromHex("07000000");
    CMemoryStreamReader reader(element7);
    // Reads one bare element without a count in front, 4 bytes here, and appends it to what is
    // already there.
    EXPECT_EQ(numbers->ReadElement(&object, reader), 4u);
    EXPECT_EQ(object.numbers, (std::vector<std::int32_t>{1, 7}));

    // Simple fields offer no element operations.
    EXPECT_FALSE(Field("Count")->InsertDefault(&object, 0));
    EXPECT_EQ(Field("Count")->GetCount(&object), 0u);

    // Values made by the fields are detached from any object.
    const std::shared_ptr<IValue> value = numbers->CreateValue();
    ASSERT_TRUE(value->Set(numbers->GetValueAddress(&object), 0));
    // The value was set from {1, 7}. Emptying the source afterwards and still counting two
    // elements shows that Set made a copy.
    object.numbers.clear();
    EXPECT_EQ(value->GetCount(), 2u);
}

} // namespace
} // namespace typed_field
} // namespace Velto::Test
