/*
 * Checks the binary forms of a reflected object: its record in a whole stream, written through
 * CObjectWriteContext, and the standalone record of WriteObjectFields. A whole stream is a 12-byte
 * header, the chunks, and a dictionary that gives names to the ids the chunks use. Sample classes
 * are registered first; then Bytes builds expected or damaged input by hand, and small helpers
 * carry objects to bytes and back. Tests either compare exact bytes in hex or load handmade input
 * and check which values arrived.
 */
#include "reflection/object_read_context.h"
#include "reflection/object_record.h"
#include "reflection/object_write_context.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/trigger_def.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "event_test_classes.h"
#include "stream_sample_classes.h"
#include "support/byte_streams.h"

#include <gtest/gtest.h>

#include <cstring>


namespace Velto::Test {

VELTO_RTTI_CLASS(CStreamSample, CRttiClass, "CStreamSample", 0);
VELTO_RTTI_CLASS(CStreamDerived, CStreamSample, "CStreamDerived", 0);
VELTO_RTTI_CLASS(CStreamCustom, CStreamSample, "CStreamCustom", 0);
VELTO_RTTI_CLASS(CStreamLegacy, CRttiClass, "CStreamLegacy", 0);

// A string field whose read takes only the count: less than the list's check measured.
class CShortStringField final : public cClassSimpleFieldImpl<std::string> {
public:
    using cClassSimpleFieldImpl<std::string>::cClassSimpleFieldImpl;
    // Takes 4 bytes and leaves the characters unread. With the text "abcd" the next entry then
    // starts at those characters, and its id is read as 0x64636261.
    std::uint32_t ReadBinary(void*, IStreamReader& reader) const override {
        std::uint32_t count = 0;
        return reader.ReadU32(count);
    }
};

class CStreamShortRead : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    std::string text;
    std::int32_t after = 0;
};
VELTO_RTTI_CLASS(CStreamShortRead, CRttiClass, "CStreamShortRead", 0);

bool CStreamShortRead::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // Text has to be added before After, so that the entry of After follows the short read in the
    // list.
    info->AddField(MakeTypedField<CShortStringField>(std::string(), std::string("Text"),
                                                     static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(CStreamShortRead, text)),
                                                     std::uint16_t{0}));
    info->AddField(CreateIntField("", "After", VELTO_FIELD_OFFSET(CStreamShortRead, after)));
    return true;
}

// The order of the AddField calls is the order of the entries in a record, so moving a line
// changes the bytes that the tests expect. A group and a name join with a dot: "Text" and "Label"
// are found as "Text.Label".
bool CStreamSample::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Count", VELTO_FIELD_OFFSET(CStreamSample, count)));
    info->AddField(CreateStringField("Text", "Label", VELTO_FIELD_OFFSET(CStreamSample, label)));
    info->AddField(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(CStreamSample, position)));
    info->AddField(CreateFloatField("", "Speed", VELTO_FIELD_OFFSET(CStreamSample, speed)));
    info->AddField(CreateIntVectorField("", "Steps", VELTO_FIELD_OFFSET(CStreamSample, steps)));
    info->AddField(CreateQuaternionField("", "Turn", VELTO_FIELD_OFFSET(CStreamSample, turn)));
    // Stands for bit 0x1 of switches. Flag fields are left out of both binary forms, so a copy
    // keeps its own value.
    info->AddField(CreateFlagField("", "Visible", VELTO_FIELD_OFFSET(CStreamSample, switches), 0x1));
    info->AddField(CreateReferenceField<CRttiClass>("", "Target", VELTO_FIELD_OFFSET(CStreamSample, target)));
    ApplyFieldFlags(info->AddField(CreateStringField("", "Scratch", VELTO_FIELD_OFFSET(CStreamSample, scratch))),
                    kFieldFlagNotSavedNotWrittenToXml);
    info->AddTrigger(CreateVoidTriggerDef("OnClick"));
    info->AddTrigger(CreateVoidTriggerDef("OnOther"));
    info->AddFunction(MakeFunctionDef("Ping", &CStreamSample::Ping));
    return true;
}

bool CStreamDerived::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("Extra.Sub", "Level", VELTO_FIELD_OFFSET(CStreamDerived, level)));
    info->AddField(CreateStringListField("", "Tags", VELTO_FIELD_OFFSET(CStreamDerived, tags)));
    // With this flag the field is written even when it holds its default; ShouldWriteField is
    // checked for that below.
    ApplyFieldFlags(info->AddField(CreateIntField("", "Always", VELTO_FIELD_OFFSET(CStreamDerived, always))),
                    kFieldFlagAlwaysWritten);
    return true;
}

// Adds no fields: note and code travel only through the custom bytes below, while the fields of
// CStreamSample are inherited.
bool CStreamCustom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// Writes the note block and then, if code is set, the code block. ReadCustomBytes probes for them
// in the same order, so the two methods must change together.
bool CStreamCustom::WriteCustomBytes(IStreamWriter& writer) const {
    // Nothing to store means no bytes at all, not even an empty note block.
    if (note.empty() && code == 0)
        return true;
    const std::uint32_t noteAt = WriteBlockHeader(writer, kNoteTag);
    // The header is written before the body's length is known, so its size is patched afterwards
    // with the count WriteString returned. The size leaves out the header: "xy" gives 4 + 2 = 6.
    PatchBlockSize(writer, noteAt, writer.WriteString(note));
    if (code != 0) {
        const std::uint32_t codeAt = WriteBlockHeader(writer, kCodeTag);
        PatchBlockSize(writer, codeAt, writer.Write32(code));
    }
    return true;
}

bool CStreamCustom::ReadCustomBytes(IStreamReader& reader, CGuidReplacer&) {
    // ReadBlockHeader gives the body's size, or 0 with the reader put back when the tag differs.
    // An empty note still has its 4-byte length, so a block that is there gives more than 0.
    if (ReadBlockHeader(reader, kNoteTag) > 0)
        reader.ReadString(note);
    // Only a body of exactly 4 bytes is taken as the code. codeRead lets a test tell a code that
    // was read from one left at its default.
    if (ReadBlockHeader(reader, kCodeTag) == 4) {
        reader.Read32(code);
        codeRead = true;
    }
    return true;
}

bool CStreamLegacy::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntVectorField("", "Values", VELTO_FIELD_OFFSET(CStreamLegacy, values)));
    info->AddField(CreateIntField("", "Whole", VELTO_FIELD_OFFSET(CStreamLegacy, whole)));
    return true;
}

// Maps two earlier names to the field "Values". They differ in outWhole, which is set to false
// first so that the other returns leave it defined. A name in a group, or any other name, gives
// null.
std::shared_ptr<CClassField> CStreamLegacy::FindLegacyField(const std::string& name, const std::string& group,
                                                            bool& outWhole) const {
    outWhole = false;
    if (group.empty() && name == "OldValues")
        return GetClassTypeInfo()->FindField("Values");
    if (group.empty() && name == "OldValueList") {
        outWhole = true;
        return GetClassTypeInfo()->FindField("Values");
    }
    return nullptr;
}

bool CStreamLegacy::ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) {
    // Keeps what was offered as "group|name|text", so a test can check all three parts in one
    // comparison.
    unknown.push_back(group + "|" + name + "|" + text);
    return true;
}

namespace object_stream {
namespace {

// Little-endian bytes built from the format's tables.
struct Bytes {
    std::string data;
    Bytes& U8(std::uint8_t v) { data.push_back(static_cast<char>(v)); return *this; }
    // Low byte first: 0x1234 becomes 34 12. U32 sends its low half through here first, so the
    // whole value is little-endian too.
    Bytes& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Copies the float's bits unchanged, so the bytes are those of its IEEE form and not of a
    // converted number.
    Bytes& F32(float v) { std::uint32_t bits; std::memcpy(&bits, &v, 4); return U32(bits); }
    // A 32-bit length and then the characters, without a terminator: "hi" takes 6 bytes.
    Bytes& Str(const std::string& s) { U32(static_cast<std::uint32_t>(s.size())); data += s; return *this; }
    Bytes& Raw(const std::string& s) { data += s; return *this; }
    Bytes& Guid16(const KYVE_GUID& g) { data.append(reinterpret_cast<const char*>(&g.guid), 16); return *this; }
    // The size covers the 6-byte envelope as well as the body, so an empty chunk has size 6.
    Bytes& Chunk(std::uint8_t kind, std::uint8_t version, const Bytes& body) {
        return U8(kind).U8(version).U32(static_cast<std::uint32_t>(body.data.size() + 6)).Raw(body.data);
    }
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned: a negative char would make c >> 4 a negative index into the
    // digits.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Creates the object through its class info with a new GUID, so two objects made here differ in
// identity. The static cast relies on the info being that of T itself.
template <class T>
std::shared_ptr<T> Make() {
    return std::static_pointer_cast<T>(ClassInfoOf<T>()->CreateInstance(CreateGuid(), ""));
}

std::shared_ptr<CClassField> FieldOf(const std::shared_ptr<CClassTypeInfo>& info, const char* name) {
    return info->FindField(name);
}

// One object's record in a whole stream, and the stream's bytes.
std::string SaveRecord(const CRttiClass& object) {
    auto writer = std::make_shared<CMemoryStreamWriter>();
    CObjectWriteContext context;
    EXPECT_TRUE(context.BeginWrite(writer));
    EXPECT_TRUE(object.WriteObject(context));
    // The dictionary stands behind the chunks, so the bytes are complete only after EndWrite.
    EXPECT_TRUE(context.EndWrite());
    return std::string(writer->GetBytes().begin(), writer->GetBytes().end());
}

// The object's standalone record.
std::string SaveFields(const CRttiClass& object) {
    CMemoryStreamWriter writer;
    std::uint32_t bytes = 0;
    EXPECT_TRUE(object.WriteObjectFields(writer, bytes));
    return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
}

// Succeeds only if the read also reports that it consumed the entire record, so a read that stops
// early counts as a failure.
bool LoadFields(const std::string& record, CRttiClass& object) {
    CMemoryStreamReader reader(record.data(), static_cast<std::uint32_t>(record.size()));
    CGuidReplacer replacer;
    std::uint32_t bytes = 0;
    return object.ReadObjectFields(reader, replacer, bytes) && bytes == record.size();
}

// Reads one object from the start of the chunks. False means that either the header and dictionary
// were refused or the record itself was.
bool LoadRecord(const std::string& stream, CRttiClass& object) {
    auto reader = std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size()));
    CObjectReadContext context;
    if (!context.BeginRead(reader))
        return false;
    CGuidReplacer replacer;
    return object.ReadObject(context, replacer);
}

// The header and a dictionary, around chunks the test builds.
std::string Stream(const Bytes& chunks, const Bytes& classes, std::uint32_t classCount, const Bytes& triggers,
                   std::uint32_t triggerCount, const Bytes& fields, std::uint32_t fieldCount,
                   const Bytes& functions = {}, std::uint32_t functionCount = 0) {
    // Four tables in a fixed order: classes, triggers, fields, functions. A table is an entry
    // count, an id bound and its entries. The bound here is 1000, above the small ids such as 40
    // that most of the tests use.
    Bytes dictionary;
    dictionary.U32(classCount).U32(1000).Raw(classes.data);
    dictionary.U32(triggerCount).U32(1000).Raw(triggers.data);
    dictionary.U32(fieldCount).U32(1000).Raw(fields.data);
    dictionary.U32(functionCount).U32(1000).Raw(functions.data);
    // The header is three 32-bit words, so the chunks start at 12 and the dictionary follows them.
    // The third word is the end of the dictionary, which is the length of the stream.
    const std::uint32_t position = 12 + static_cast<std::uint32_t>(chunks.data.size());
    Bytes stream;
    stream.U32(0x12345678).U32(position).U32(position + static_cast<std::uint32_t>(dictionary.data.size()));
    return stream.Raw(chunks.data).Raw(dictionary.data).data;
}

class ObjectStreamTest : public ::testing::Test {
protected:
    // The helpers need registered types. A fatal failure in SetUp makes gtest skip the test body.
    void SetUp() override { ASSERT_TRUE(InitAllTypes()); }
};

TEST_F(ObjectStreamTest, AllDefaultObjectIsTheElevenByteRecordAndAnEmptyDictionary) {
    const auto sample = Make<CStreamSample>();
    // The dictionary states the next free id of each kind even for an empty table. The numbers
    // depend on what is registered in the process, so they are asked for and not written down.
    const std::uint32_t typeBound = NextTypeId();
    const std::uint32_t triggerBound = NextTriggerId();
    const std::uint32_t fieldBound = NextFieldId();
    const std::uint32_t functionBound = NextFunctionId();
    const std::string stream = SaveRecord(*sample);
    Bytes expected;
    // The dictionary starts at 12 + 11 = 23 and takes 32 bytes: four tables of a count and a
    // bound, 8 bytes apiece.
    expected.U32(0x12345678).U32(23).U32(23 + 32);
    // Record size 11 is the 6-byte envelope, a field count of 0, a trigger count of 0 and a zero
    // byte for no custom data. Empty lists get no chunk.
    expected.U8(4).U8(2).U32(11).U16(0).U16(0).U8(0);
    expected.U32(0).U32(typeBound).U32(0).U32(triggerBound).U32(0).U32(fieldBound).U32(0).U32(functionBound);
    EXPECT_EQ(Hex(stream), Hex(expected.data));
}

TEST_F(ObjectStreamTest, RecordWithIntStringVec2AndATriggerMatchesItsTables) {
    const auto info = ClassInfoOf<CStreamSample>();
    auto sample = Make<CStreamSample>();
    const auto target = Make<CStreamSample>();
    sample->count = -2;
    sample->label = "hi";
    sample->position = {1.0f, 2.5f};
    sample->SetExtraWord(0xA1B2C3D4);
    ASSERT_TRUE(sample->ConnectTrigger("OnClick", target, "Ping", false));
    const std::string stream = SaveRecord(*sample);
    const auto count = FieldOf(info, "Count");
    const auto label = FieldOf(info, "Text.Label");
    const auto position = FieldOf(info, "Position");
    const auto onClick = info->FindTrigger("OnClick");
    const auto ping = info->FindFunction("Ping", nullptr);
    Bytes fieldList;
    // An entry in the field list is the field's id and its bare value. Neither name nor kind is
    // stored here; both come from the dictionary.
    fieldList.U32(count->GetId()).U32(static_cast<std::uint32_t>(-2));
    fieldList.U32(label->GetId()).Str("hi");
    fieldList.U32(position->GetId()).F32(1.0f).F32(2.5f);
    Bytes connection;
    // The first byte 0 marks a bound connection; then come the target's GUID and the function's id
    // in 16 bits.
    connection.U8(0).Guid16(target->GetGuid()).U16(static_cast<std::uint16_t>(ping->GetId()));
    Bytes triggerList;
    // A trigger entry is its id, its number of connections and one chunk of kind 5 for each of
    // them.
    triggerList.U16(static_cast<std::uint16_t>(onClick->GetId())).U16(1).Chunk(5, 2, connection);
    Bytes body;
    // 3 is the field count. In 0x8001 the low bits are the trigger count of 1, and the top bit
    // says that the extra word follows. The closing 0 stands for no custom data.
    body.U16(3).U16(0x8001).U32(0xA1B2C3D4).Chunk(1, 3, fieldList).Chunk(6, 2, triggerList).U8(0);
    Bytes record;
    record.Chunk(4, 2, body);
    // Makes sure that the stream reaches past the record, so the substr calls below cut at valid
    // positions.
    ASSERT_GT(stream.size(), 12 + record.data.size());
    EXPECT_EQ(Hex(stream.substr(12, record.data.size())), Hex(record.data));

    // Only the referenced ids, increasing; the owning class once.
    Bytes dictionary;
    dictionary.U32(1).U32(NextTypeId()).U32(info->GetTypeId()).Str("CStreamSample");
    dictionary.U32(1).U32(NextTriggerId()).U32(onClick->GetId()).U32(info->GetTypeId()).Str("OnClick");
    dictionary.U32(3).U32(NextFieldId());
    // A field entry is id, owning class, full name and value kind: 7 for the int, 11 for the
    // string and 14 for the vector of two floats.
    dictionary.U32(count->GetId()).U32(info->GetTypeId()).Str("Count").U16(7);
    dictionary.U32(label->GetId()).U32(info->GetTypeId()).Str("Text.Label").U16(11);
    dictionary.U32(position->GetId()).U32(info->GetTypeId()).Str("Position").U16(14);
    // A function is stored by its signature text, which the reader uses to find it again.
    dictionary.U32(1).U32(NextFunctionId()).U32(ping->GetId()).U32(info->GetTypeId()).Str(ping->GetSignatureText());
    EXPECT_EQ(Hex(stream.substr(12 + record.data.size())), Hex(dictionary.data));
    Bytes header;
    header.U32(0x12345678).U32(12 + static_cast<std::uint32_t>(record.data.size()))
        .U32(static_cast<std::uint32_t>(stream.size()));
    EXPECT_EQ(Hex(stream.substr(0, 12)), Hex(header.data));

    auto copy = Make<CStreamSample>();
    ASSERT_TRUE(LoadRecord(stream, *copy));
    EXPECT_EQ(copy->count, -2);
    EXPECT_EQ(copy->label, "hi");
    EXPECT_EQ(copy->position.y, 2.5f);
    EXPECT_EQ(copy->GetExtraWord(), 0xA1B2C3D4u);
    const auto trigger = copy->FindTrigger("OnClick");
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->GetConnectionCount(), 1);
    EXPECT_TRUE(GuidEquals(trigger->GetConnection(0)->GetTargetGuid(), target->GetGuid()));
    // The stream held only an id; this is the same definition again, found through the dictionary.
    EXPECT_EQ(trigger->GetConnection(0)->GetCaller(true)->GetFunctionDef(), ping);
}

// A vector field's entry has its element's value kind (7 for int32); the
// vector-ness is not in the format.
TEST_F(ObjectStreamTest, VectorFieldEntryHasItsElementsValueKind) {
    const auto info = ClassInfoOf<CStreamSample>();
    const auto steps = FieldOf(info, "Steps");
    auto sample = Make<CStreamSample>();
    sample->steps = {3, 1, 4};
    const std::string stream = SaveRecord(*sample);
    Bytes record;
    // The value of a vector field is its element count and then the elements: 3, then 3, 1, 4. The
    // field list takes 6 + 20 = 26 bytes and the record 6 + 4 + 26 + 1 = 37, so the dictionary
    // begins at 49.
    record.Chunk(4, 2, Bytes().U16(1).U16(0).Chunk(1, 3, Bytes().U32(steps->GetId()).U32(3).U32(3).U32(1).U32(4))
                           .U8(0));
    Bytes expected;
    const std::uint32_t dictionaryAt = 12 + static_cast<std::uint32_t>(record.data.size());
    Bytes dictionary;
    dictionary.U32(1).U32(NextTypeId()).U32(info->GetTypeId()).Str("CStreamSample");
    // The record has no trigger and no function, but their tables still appear with a count of 0
    // and their bound.
    dictionary.U32(0).U32(NextTriggerId());
    dictionary.U32(1).U32(NextFieldId()).U32(steps->GetId()).U32(info->GetTypeId()).Str("Steps").U16(7);
    dictionary.U32(0).U32(NextFunctionId());
    expected.U32(0x12345678).U32(dictionaryAt).U32(dictionaryAt + static_cast<std::uint32_t>(dictionary.data.size()));
    expected.Raw(record.data).Raw(dictionary.data);
    EXPECT_EQ(Hex(stream), Hex(expected.data));

    CMemoryStreamWriter writer;
    WriteFieldRecord(writer, *sample, *steps);
    // The standalone form has no dictionary, so the entry itself carries key, name and a one-byte
    // kind ahead of the same value bytes.
    const Bytes fieldRecord =
        Bytes().Chunk(1, 3, Bytes().U32(steps->GetKey()).Str("Steps").U8(7).U32(3).U32(3).U32(1).U32(4));
    EXPECT_EQ(Hex(std::string(writer.GetBytes().begin(), writer.GetBytes().end())), Hex(fieldRecord.data));
}

TEST_F(ObjectStreamTest, TriggersInBothForms) {
    auto sample = Make<CStreamSample>();
    auto target = Make<CStreamSample>();
    const KYVE_GUID targetGuid = target->GetGuid();
    // OnOther is connected first on purpose: the list puts the newest trigger in front, so the
    // saved order is OnClick, OnOther and differs from the order of these calls.
    ASSERT_TRUE(sample->ConnectTrigger("OnOther", target, "Ping", false));
    ASSERT_TRUE(sample->ConnectTrigger("OnClick", target, "Ping", false));
    // A second connection on the same trigger, back to the object itself. It goes behind the
    // first, as connection 0 is still expected to be the one to target.
    ASSERT_TRUE(sample->ConnectTrigger("OnClick", sample, "Ping", false));
    target.reset(); // a connection to a destroyed object is still written
    // The bytes are made while the table is built, so after target is gone. The load pointer also
    // tells the loop which way to save the copy again.
    const struct {
        const char* name;
        std::string bytes;
        bool (*load)(const std::string&, CRttiClass&);
    } forms[] = {
        {"object stream", SaveRecord(*sample), &LoadRecord},
        {"standalone", SaveFields(*sample), &LoadFields},
    };
    for (const auto& form : forms) {
        auto read = Make<CStreamSample>();
        ASSERT_TRUE(form.load(form.bytes, *read)) << form.name;
        ASSERT_EQ(read->GetTriggerCount(), 2u) << form.name;
        const auto onClick = read->FindTrigger("OnClick");
        const auto onOther = read->FindTrigger("OnOther");
        ASSERT_TRUE(onClick && onOther) << form.name;
        ASSERT_EQ(onClick->GetConnectionCount(), 2) << form.name;
        EXPECT_TRUE(GuidEquals(onClick->GetConnection(0)->GetTargetGuid(), targetGuid)) << form.name;
        EXPECT_EQ(onOther->GetConnectionCount(), 1) << form.name;
        // The list keeps the saved order (newest first), so the copy saves the same bytes.
        EXPECT_EQ(read->GetTrigger(0), onClick) << form.name;
        EXPECT_EQ(read->GetTrigger(1), onOther) << form.name;
        EXPECT_EQ(Hex(form.load == &LoadRecord ? SaveRecord(*read) : SaveFields(*read)), Hex(form.bytes)) << form.name;
    }
}

// The read of each entry goes on from where the one before it stopped, whatever the list's
// check measured: after a field whose read ends short, the next id is taken from the text's
// bytes, which name no field, and the list ends there.
TEST_F(ObjectStreamTest, AFieldWhoseReadEndsShortEndsTheListWhereItStopped) {
    auto sample = Make<CStreamShortRead>();
    sample->text = "abcd";
    sample->after = 7;
    const std::string stream = SaveRecord(*sample);
    auto read = Make<CStreamShortRead>();
    ASSERT_TRUE(LoadRecord(stream, *read));
    // The stored 7 was not reached. The record as a whole still counts as read, since its chunk
    // sizes lead past the rest of the list.
    EXPECT_EQ(read->after, 0);
}

// A read into an object that already holds triggers: those the read makes come first, in the
// saved order, then the ones it held (one of which the read refilled), as they were.
TEST_F(ObjectStreamTest, TriggersAReadMakesGoAheadOfThoseTheObjectHeld) {
    // The triggers are connected as OnClick, OnOther, OnLast and, newest first, saved as OnLast,
    // OnOther, OnClick.
    auto source = Make<CEventSource>();
    auto target = Make<CEventTarget>();
    for (const char* name : {"OnClick", "OnOther", "OnLast"})
        ASSERT_TRUE(source->ConnectTrigger(name, target, "Ping", false));
    const std::string stream = SaveRecord(*source);

    auto read = Make<CEventSource>();
    const auto other = Make<CEventTarget>();
    // The reading object holds OnOther, then OnToggled. The read makes OnLast and OnClick, which
    // go in front in their saved order, and refills OnOther where it stands.
    ASSERT_TRUE(read->ConnectTrigger("OnToggled", target, "Toggle", false));
    ASSERT_TRUE(read->ConnectTrigger("OnOther", other, "Ping", false));
    // A second connection with another function, so that the count of 1 below shows that the old
    // connections were replaced and not added to.
    ASSERT_TRUE(read->ConnectTrigger("OnOther", other, "PingWithInfo", false));
    ASSERT_TRUE(LoadRecord(stream, *read));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < read->GetTriggerCount(); ++i)
        names.push_back(read->GetTrigger(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"OnLast", "OnClick", "OnOther", "OnToggled"}));
    // The refilled trigger holds the saved connection alone.
    ASSERT_EQ(read->FindTrigger("OnOther")->GetConnectionCount(), 1);
    EXPECT_TRUE(GuidEquals(read->FindTrigger("OnOther")->GetConnection(0)->GetTargetGuid(), target->GetGuid()));
    EXPECT_EQ(read->FindTrigger("OnToggled")->GetConnectionCount(), 1);
}

// A plain memory writer is appended to inline; any other writer gets every value through its
// interface. Both must hold the same bytes: many objects of several classes in one stream
// (each reference met again), vectors, triggers, custom data, and enough bytes to grow the
// target past its first reserve and past a megabyte.
TEST_F(ObjectStreamTest, TheInlineMemoryPathWritesWhatTheWriterInterfaceWrites) {
    // Adds nothing but a type of its own. That is enough for the context to treat it as some other
    // writer, while GetBytes still gives the result for comparison.
    class CInterfaceOnlyWriter final : public CMemoryStreamWriter {};
    std::vector<std::shared_ptr<CRttiClass>> objects;
    // The labels alone pass a megabyte: 120 * 9000 plus the sum of 0 to 119 is 1,087,140 bytes,
    // against 1,048,576.
    for (int i = 0; i < 120; ++i) {
        auto derived = Make<CStreamDerived>();
        derived->count = i;
        derived->label = std::string(static_cast<std::size_t>(9000 + i), static_cast<char>('a' + i % 26));
        derived->steps = {i, -i, 7};
        derived->tags = {"one", std::to_string(i)};
        derived->level = i % 3;
        auto custom = Make<CStreamCustom>();
        custom->note = "note " + std::to_string(i);
        // Odd rounds leave code at 0 and so have no code block. The last round, 119, is one of
        // them, which is why codeRead is expected to be false at the end.
        custom->code = i % 2 == 0 ? i + 1 : 0;
        // The two objects of a pair point at each other, so the first one's record names a target
        // whose own record comes later.
        ASSERT_TRUE(derived->ConnectTrigger("OnClick", custom, "Ping", false));
        ASSERT_TRUE(custom->ConnectTrigger("OnOther", derived, "Ping", false));
        objects.push_back(derived);
        objects.push_back(custom);
    }
    // Writes the whole list through one context, so ids met again in later objects fall under the
    // same dictionary.
    auto write = [&](std::shared_ptr<CMemoryStreamWriter> writer) {
        CObjectWriteContext context;
        EXPECT_TRUE(context.BeginWrite(writer));
        for (const auto& object : objects)
            EXPECT_TRUE(object->WriteObject(context));
        EXPECT_TRUE(context.EndWrite());
        return writer->GetBytes();
    };
    const std::vector<std::uint8_t> inlineBytes = write(std::make_shared<CMemoryStreamWriter>());
    const std::vector<std::uint8_t> interfaceBytes = write(std::make_shared<CInterfaceOnlyWriter>());
    // Confirms that the data is big enough for the target to have grown, or the comparison would
    // prove less than intended.
    ASSERT_GT(inlineBytes.size(), std::size_t{1} << 20);
    EXPECT_TRUE(inlineBytes == interfaceBytes);

    // And the stream reads back: the last pair's values and connections.
    auto reader = std::make_shared<CMemoryStreamReader>(inlineBytes);
    CObjectReadContext context;
    ASSERT_TRUE(context.BeginRead(reader));
    CGuidReplacer replacer;
    std::shared_ptr<CStreamDerived> derived;
    std::shared_ptr<CStreamCustom> custom;
    // A stream has no index of its objects, so they are read in the order they were written. The
    // two pointers end up on the last pair.
    for (std::size_t i = 0; i < objects.size(); i += 2) {
        derived = Make<CStreamDerived>();
        custom = Make<CStreamCustom>();
        ASSERT_TRUE(derived->ReadObject(context, replacer));
        ASSERT_TRUE(custom->ReadObject(context, replacer));
    }
    EXPECT_EQ(derived->count, 119);
    // 9119 is 9000 + 119, and 119 % 26 = 15 makes the letter 'p'.
    EXPECT_EQ(derived->label, std::string(9119, static_cast<char>('a' + 119 % 26)));
    EXPECT_EQ(derived->steps, (std::vector<std::int32_t>{119, -119, 7}));
    EXPECT_EQ(derived->tags, (std::vector<std::string>{"one", "119"}));
    EXPECT_EQ(custom->note, "note 119");
    EXPECT_FALSE(custom->codeRead);
    ASSERT_TRUE(derived->FindTrigger("OnClick"));
    EXPECT_TRUE(GuidEquals(derived->FindTrigger("OnClick")->GetConnection(0)->GetTargetGuid(), objects.back()->GetGuid()));
}

TEST_F(ObjectStreamTest, EveryKindRoundTripsInBothForms) {
    auto sample = Make<CStreamDerived>();
    const auto other = Make<CStreamSample>();
    sample->count = 5;
    sample->label = "a\"b";
    sample->position = {-1.0f, 0.25f};
    sample->speed = 1.5f; // the base's default, not this class's
    sample->steps = {3, 1, 4};
    // The object stream writes a quaternion as its id alone, without a value, so turn is not
    // compared below. It is set so that the entry stands in the list and the fields after it must
    // still be found.
    sample->turn = {0.0f, 0.0f, 1.0f, 0.0f};
    sample->switches = 1;
    sample->target = reference_ptr<CRttiClass>(other->GetGuid());
    // Scratch is flagged as not saved, so the copy must come back with an empty string.
    sample->scratch = "not stored";
    sample->level = 9;
    // The empty tag in the middle has to survive as an element of its own.
    sample->tags = {"x", "", "yz"};

    const struct {
        const char* name;
        std::string bytes;
        bool (*load)(const std::string&, CRttiClass&);
    } forms[] = {
        {"object stream", SaveRecord(*sample), &LoadRecord},
        {"standalone", SaveFields(*sample), &LoadFields},
    };
    for (const auto& form : forms) {
        const auto copy = Make<CStreamDerived>();
        ASSERT_TRUE(form.load(form.bytes, *copy)) << form.name;
        EXPECT_EQ(copy->count, 5) << form.name;
        EXPECT_EQ(copy->label, "a\"b") << form.name;
        EXPECT_EQ(copy->position.x, -1.0f) << form.name;
        EXPECT_EQ(copy->speed, 1.5f) << form.name << ": a value equal to the base's default is kept";
        EXPECT_EQ(copy->steps, (std::vector<std::int32_t>{3, 1, 4})) << form.name;
        // switches was 1 in the source, so 0 shows that the flag did not travel.
        EXPECT_EQ(copy->switches, 0u) << form.name << ": flag fields are not in the binary forms";
        EXPECT_TRUE(GuidEquals(copy->target.GetGuid(), other->GetGuid())) << form.name;
        EXPECT_EQ(copy->scratch, "") << form.name;
        EXPECT_EQ(copy->level, 9) << form.name;
        EXPECT_EQ(copy->tags, (std::vector<std::string>{"x", "", "yz"})) << form.name;
    }
}

TEST_F(ObjectStreamTest, OmissionFollowsTheObjectsOwnClass) {
    const auto info = ClassInfoOf<CStreamDerived>();
    // Speed is declared by the base, and the same field is used for both objects below. The answer
    // depends on the object's class: the default is 3.0 in a CStreamDerived and 1.5 in a
    // CStreamSample.
    const auto speed = FieldOf(info, "Speed");
    const auto turn = FieldOf(info, "Turn");
    const auto always = FieldOf(info, "Always");
    auto derived = Make<CStreamDerived>();
    EXPECT_FALSE(derived->ShouldWriteField(*speed)) << "3.0 is what a new CStreamDerived holds";
    EXPECT_TRUE(derived->ShouldWriteField(*always)) << "0x2000 always";
    derived->speed = 1.5f;
    // 1.5 is the base's default but not this class's. Leaving it out would make a reader keep 3.0.
    EXPECT_TRUE(derived->ShouldWriteField(*speed));
    auto base = Make<CStreamSample>();
    EXPECT_FALSE(base->ShouldWriteField(*speed));
    base->turn.z = 1.0f;
    EXPECT_TRUE(base->ShouldWriteField(*turn));

    // A written quaternion is a reference with no value bytes.
    Bytes fieldList;
    // The list holds the 4-byte id and nothing more, so its chunk has size 10.
    fieldList.U32(turn->GetId());
    Bytes body;
    body.U16(1).U16(0).Chunk(1, 3, fieldList).U8(0);
    Bytes record;
    record.Chunk(4, 2, body);
    EXPECT_EQ(Hex(SaveRecord(*base).substr(12, record.data.size())), Hex(record.data));
}

TEST_F(ObjectStreamTest, TaggedCustomBlocks) {
    auto custom = Make<CStreamCustom>();
    custom->note = "remember";
    custom->code = 77;
    const std::string stream = SaveRecord(*custom);
    auto copy = Make<CStreamCustom>();
    ASSERT_TRUE(LoadRecord(stream, *copy));
    EXPECT_EQ(copy->note, "remember");
    EXPECT_EQ(copy->code, 77);

    // Without the optional block the reader is put back where it was.
    custom->code = 0;
    auto second = Make<CStreamCustom>();
    ASSERT_TRUE(LoadRecord(SaveRecord(*custom), *second));
    EXPECT_EQ(second->note, "remember");
    EXPECT_FALSE(second->codeRead);

    // A block header is a size and then a tag, 8 bytes together. On a match the reader stands at
    // 8, at the body. In the other rows the header does not match, is cut at 6 bytes or claims 400
    // bytes with 4 left: the result is 0 and the reader is back at 0.
    const struct {
        const char* name;
        std::string bytes;
        std::uint32_t tag;
        std::uint32_t size;
        std::uint32_t positionAfter;
    } rows[] = {
        {"matching tag", Bytes().U32(4).U32(7).U32(1).data, 7, 4, 8},
        {"other tag", Bytes().U32(4).U32(8).U32(1).data, 7, 0, 0},
        {"short header", Bytes().U32(4).U16(7).data, 7, 0, 0},
        {"body past the end", Bytes().U32(400).U32(7).U32(1).data, 7, 0, 0},
    };
    for (const auto& row : rows) {
        CMemoryStreamReader reader(row.bytes.data(), static_cast<std::uint32_t>(row.bytes.size()));
        EXPECT_EQ(ReadBlockHeader(reader, row.tag), row.size) << row.name;
        EXPECT_EQ(reader.Tell(), row.positionAfter) << row.name;
    }
}

// Streams that another build of the classes wrote.
TEST_F(ObjectStreamTest, ReaderEvolution) {
    // The id 40 belongs to this stream only. The reader connects it to the registered class by
    // name, whatever id that class has in the process.
    const Bytes sampleClass = Bytes().U32(40).Str("CStreamSample");
    // Eight entries, ids 10 to 17. 0x100 added to a kind marks a vector. Some entries agree with
    // the class and some do not: 11 names a field that is gone, 12 has the kind of an int for what
    // is a string, and 15 marks the scalar Speed as a vector.
    const Bytes fields = Bytes()
                             .U32(10).U32(40).Str("Count").U16(7)
                             .U32(11).U32(40).Str("Removed").U16(7)
                             .U32(12).U32(40).Str("Text.Label").U16(7) // was an int
                             .U32(13).U32(40).Str("Position").U16(14)
                             .U32(14).U32(40).Str("Steps").U16(7 | 0x100)
                             .U32(15).U32(40).Str("Speed").U16(9 | 0x100) // now a scalar
                             .U32(16).U32(40).Str("Steps").U16(7)
                             .U32(17).U32(40).Str("Text.Label").U16(11);
    // The declared field count is a parameter of its own, so a row can claim more entries than its
    // list holds. Custom data is a byte 1 and a length-prefixed string, or a byte 0 without any.
    auto record = [](const Bytes& fieldList, std::uint16_t fieldCount, const std::string& custom) {
        Bytes body;
        body.U16(fieldCount).U16(0).Chunk(1, 3, fieldList);
        if (custom.empty())
            body.U8(0);
        else
            body.U8(1).Str(custom);
        return Bytes().Chunk(4, 2, body);
    };
    // One note block: size 6 for the 4-byte length and "xy", then the tag.
    const std::string note = Bytes().U32(6).U32(CStreamCustom::kNoteTag).Str("xy").data;
    // The expected state of a new CStreamSample after the read; what was not read keeps its
    // default, such as 1.5 for speed. An unknown id, a changed kind or a vector mark on a scalar
    // ends the list: in the first row 10 gives a count of 4, 11 is unknown, and the position
    // behind it is not reached.
    const struct {
        const char* name;
        Bytes chunks;
        std::int32_t count;
        std::string label;
        float positionX;
        std::vector<std::int32_t> steps;
        float speed;
        bool read;
    } rows[] = {
        {"removed field stops the list", record(Bytes().U32(10).U32(4).U32(11).U32(99).U32(13).F32(2).F32(2), 3, ""),
         4, "", 0.0f, {}, 1.5f, true},
        {"changed value kind is dropped", record(Bytes().U32(12).U32(5).U32(10).U32(6), 2, ""), 0, "", 0.0f, {}, 1.5f,
         true},
        {"vector mark needs a vector", record(Bytes().U32(15).U32(1).U32(0).U32(10).U32(6), 2, ""), 0, "", 0.0f, {},
         1.5f, true},
        {"vector field", record(Bytes().U32(14).U32(2).U32(8).U32(9).U32(10).U32(6), 2, ""), 6, "", 0.0f, {8, 9},
         1.5f, true},
        {"vector field with its element's kind", record(Bytes().U32(16).U32(2).U32(8).U32(9).U32(10).U32(6), 2, ""),
         6, "", 0.0f, {8, 9}, 1.5f, true},
        // Steps was a scalar and Count a vector when these were written.
        {"stored scalar whose count overruns the list", record(Bytes().U32(16).U32(5).U32(10).U32(6), 2, ""), 6, "",
         0.0f, {5}, 1.5f, true},
        {"stored scalar whose count fits", record(Bytes().U32(16).U32(1).U32(10).U32(6), 2, ""), 6, "", 0.0f, {1},
         1.5f, true},
        {"stored vector before another field",
         record(Bytes().U32(10).U32(2).U32(3).U32(4).U32(13).F32(2).F32(2), 2, ""), 0, "", 2.0f, {}, 1.5f, true},
        {"stored vector whose first element is a field id", record(Bytes().U32(10).U32(1).U32(10), 1, ""), 0, "",
         0.0f, {}, 1.5f, true},
        {"stored vector in a list of vectors",
         record(Bytes().U32(16).U32(1).U32(7).U32(10).U32(1).U32(10).U32(13).F32(2).F32(2), 3, ""), 0, "", 2.0f,
         {7}, 1.5f, true},
        {"unknown chunk before the field list", Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Chunk(9, 1, Bytes().U32(1))
                                                                     .Chunk(1, 3, Bytes().U32(10).U32(3)).U8(0)),
         0, "", 0.0f, {}, 1.5f, true},
        {"unknown record version", Bytes().Chunk(4, 7, Bytes().U16(1).U16(0).Chunk(1, 3, Bytes().U32(10).U32(3))), 0,
         "", 0.0f, {}, 1.5f, false},
        {"unknown field list version",
         Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Chunk(1, 4, Bytes().U32(10).U32(3)).U8(0)),
         0, "", 0.0f, {}, 1.5f, true},
        {"count past the list", record(Bytes().U32(10).U32(21), 40, ""), 21, "", 0.0f, {}, 1.5f, true},
        {"value cut by the chunk end is not read", record(Bytes().U32(10).U32(1).U32(13).F32(3), 2, ""), 1, "",
         0.0f, {}, 1.5f, true},
        {"string cut by the chunk end is not read", record(Bytes().U32(10).U32(1).U32(17).U32(50).Raw("abc"), 2, ""), 1,
         "", 0.0f, {}, 1.5f, true},
    };
    // Where scalar and vector were swapped, the reader takes the shape that makes the rest of the
    // list fit. For 16, 1, 10, 6 a vector would take 10 as its one element and leave 6 over, so 1
    // is a scalar and Count becomes 6. For 10, 1, 10 with one entry, a scalar would leave 10 over,
    // so it was a vector, and Count does not take it.
    for (const auto& row : rows) {
        const std::string stream = Stream(row.chunks, sampleClass, 1, Bytes(), 0, fields, 8);
        auto object = Make<CStreamSample>();
        // Only an unknown record version makes the read fail. A list that ends early or is passed
        // over still counts as read.
        EXPECT_EQ(LoadRecord(stream, *object), row.read) << row.name;
        EXPECT_EQ(object->count, row.count) << row.name;
        EXPECT_EQ(object->label, row.label) << row.name;
        EXPECT_EQ(object->position.x, row.positionX) << row.name;
        EXPECT_EQ(object->steps, row.steps) << row.name;
        EXPECT_EQ(object->speed, row.speed) << row.name;
    }

    // After a removed field the custom data is still read.
    const Bytes customClass = Bytes().U32(41).Str("CStreamCustom");
    const Bytes customFields = Bytes().U32(10).U32(41).Str("Count").U16(7).U32(11).U32(41).Str("Gone").U16(7);
    // The list begins with the removed field 11, so Count behind it stays 0. The custom data lies
    // behind the field list's chunk and is found by that chunk's size, not by where the reading of
    // entries stopped.
    const std::string stream = Stream(record(Bytes().U32(11).U32(5).U32(10).U32(6), 2, note), customClass, 1,
                                      Bytes(), 0, customFields, 2);
    auto custom = Make<CStreamCustom>();
    ASSERT_TRUE(LoadRecord(stream, *custom));
    EXPECT_EQ(custom->count, 0);
    EXPECT_EQ(custom->note, "xy");
}

// Counts the seeks of the reader under the object stream's view.
class SeekCountingReader final : public IStreamReader {
public:
    // Passes the calls on to a memory reader. It is a type of its own that offers no in-place
    // view, so the reading has to go through these methods.
    explicit SeekCountingReader(const std::string& bytes)
        : memory_(bytes.data(), static_cast<std::uint32_t>(bytes.size())) {}
    std::uint32_t ReadU32(std::uint32_t& out) override { return memory_.ReadU32(out); }
    std::uint32_t ReadU16(std::uint16_t& out) override { return memory_.ReadU16(out); }
    std::uint32_t ReadU8(std::uint8_t& out) override { return memory_.ReadU8(out); }
    std::uint32_t ReadU8(std::int8_t& out) override { return memory_.ReadU8(out); }
    std::uint32_t ReadString(std::string& out) override { return memory_.ReadString(out); }
    std::uint32_t Read64(double& out) override { return memory_.Read64(out); }
    std::uint32_t Read32(std::int32_t& out) override { return memory_.Read32(out); }
    std::uint32_t Read32(float& out) override { return memory_.Read32(out); }
    std::uint32_t ReadBool(bool& out) override { return memory_.ReadBool(out); }
    std::uint32_t Read(void* buffer, std::uint32_t count) override { return memory_.Read(buffer, count); }
    void SeekRelative(std::int32_t delta) override { memory_.SeekRelative(delta); }
    // Only absolute seeks are counted; SeekRelative passes through without being added.
    void Seek(std::uint32_t position) override {
        ++seeks;
        memory_.Seek(position);
    }
    std::uint32_t Tell() override { return memory_.Tell(); }
    bool IsEof() override { return memory_.IsEof(); }
    std::uint32_t GetSize() override { return memory_.GetSize(); }
    const char* GetName() override { return "counting"; }

    // Public so that the test can set it back to 0 after the dictionary has been read.
    std::uint64_t seeks = 0;

private:
    CMemoryStreamReader memory_;
};

// A list whose shapes do not fit (its last entry is damaged) is told apart entry by entry,
// each asking whether the rest parses: that is learnt once per position, so the reads grow
// with the entries, not with their square.
TEST_F(ObjectStreamTest, ADamagedListIsToldApartInStepsProportionalToItsEntries) {
    const Bytes sampleClass = Bytes().U32(40).Str("CStreamSample");
    const Bytes fields = Bytes().U32(10).U32(40).Str("Count").U16(7);
    // A short list and a long one under the same formula: a cost that grows with the square would
    // pass at 10 entries and fail at 2000.
    for (const std::uint32_t entries : {10u, 2000u}) {
        Bytes list;
        // The values run from 1 to entries, so the final count tells which entry was the last to
        // be read.
        for (std::uint32_t i = 0; i < entries; ++i)
            list.U32(10).U32(i + 1);
        // Id 99 is not in the dictionary, so no reading of the shapes makes the list fit to its
        // end.
        list.U32(99).U32(0);
        Bytes body;
        // The declared count includes the damaged entry.
        body.U16(static_cast<std::uint16_t>(entries + 1)).U16(0).Chunk(1, 3, list).U8(0);
        const std::string stream = Stream(Bytes().Chunk(4, 2, body), sampleClass, 1, Bytes(), 0, fields, 1);
        auto reader = std::make_shared<SeekCountingReader>(stream);
        auto object = Make<CStreamSample>();
        CObjectReadContext context;
        ASSERT_TRUE(context.BeginRead(reader));
        // Leaves out the seeks that BeginRead made for the header and the dictionary.
        reader->seeks = 0;
        CGuidReplacer replacer;
        EXPECT_TRUE(object->ReadObject(context, replacer));
        EXPECT_EQ(object->count, static_cast<std::int32_t>(entries)) << "the last whole entry is read";
        // The limits are 160 seeks for 10 entries and 24,040 for 2000, where 2000 squared would be
        // 4,000,000.
        EXPECT_LE(reader->seeks, 12u * entries + 40u) << entries << " entries";
    }
}

// Trigger entries whose definition or function this build lacks.
TEST_F(ObjectStreamTest, TriggerEvolution) {
    // No object has this GUID; a connection is kept by its target's GUID whether or not the target
    // exists.
    const KYVE_GUID target = CreateGuid();
    const Bytes classes = Bytes().U32(40).Str("CStreamSample").U32(41).Str("CGoneClass");
    // Of the three definitions only 4 can be resolved: 3 names a trigger that the class does not
    // have, and 5 belongs to a class that is not registered.
    const Bytes triggers = Bytes().U32(3).U32(40).Str("OnGone").U32(4).U32(40).Str("OnClick").U32(5).U32(41).Str("OnClick");
    const auto ping = ClassInfoOf<CStreamSample>()->FindFunction("Ping", nullptr);
    // Function 7 is the real Ping; 8 has a signature that no function matches.
    const Bytes functions = Bytes().U32(7).U32(40).Str(ping->GetSignatureText()).U32(8).U32(40).Str("Gone/0");
    auto connection = [&](std::uint16_t function) {
        // A bound connection takes 25 bytes: the 6-byte envelope, the marker, 16 bytes of GUID and
        // the 16-bit function id.
        return Bytes().Chunk(5, 2, Bytes().U8(0).Guid16(target).U16(function));
    };
    auto stream = [&](const Bytes& triggerList, std::uint16_t triggerCount) {
        // The field count is 0, so the trigger list follows directly, with no field chunk in
        // between.
        const Bytes body = Bytes().U16(0).U16(triggerCount).Chunk(6, 2, triggerList).U8(0);
        return Stream(Bytes().Chunk(4, 2, body), classes, 2, triggers, 3, Bytes(), 0, functions, 2);
    };
    // In the first two rows an unknown trigger stands before a known one. Its connections must be
    // passed over to the byte, or OnClick behind them would not be found. In the last row 900
    // connections are claimed where one is stored, and none is taken.
    const struct {
        const char* name;
        Bytes list;
        std::uint16_t count;
        int connections;
        bool bound;
    } rows[] = {
        {"unknown definition passed over exactly",
         Bytes().U16(3).U16(2).Raw(connection(7).data).Raw(connection(7).data).U16(4).U16(1).Raw(connection(7).data), 2,
         1, true},
        {"definition of an unknown class", Bytes().U16(5).U16(1).Raw(connection(7).data).U16(4).U16(1)
                                               .Raw(connection(7).data), 2, 1, true},
        {"unresolved function stays unbound", Bytes().U16(4).U16(1).Raw(connection(8).data), 1, 1, false},
        {"unbound connection", Bytes().U16(4).U16(1).Raw(Bytes().Chunk(5, 2, Bytes().U8(1)).data), 1, 1, false},
        {"count past the chunk", Bytes().U16(4).U16(900).Raw(connection(7).data), 1, 0, false},
    };
    for (const auto& row : rows) {
        auto object = Make<CStreamSample>();
        EXPECT_TRUE(LoadRecord(stream(row.list, row.count), *object)) << row.name;
        const auto trigger = object->FindTrigger("OnClick");
        // A trigger that was not made counts as one without connections, so the row with the count
        // past its chunk can end either way.
        const int connections = trigger ? trigger->GetConnectionCount() : 0;
        EXPECT_EQ(connections, row.connections) << row.name;
        if (connections > 0) {
            // A null caller and a caller without a function both count as unbound; the order of
            // the two tests keeps the null from being used.
            EXPECT_EQ(trigger->GetConnection(0)->GetCaller(false) != nullptr &&
                          trigger->GetConnection(0)->GetCaller(false)->HasFunction(),
                      row.bound)
                << row.name;
        }
        EXPECT_EQ(object->FindTrigger("OnOther"), nullptr) << row.name;
    }
}

TEST_F(ObjectStreamTest, FieldsOfAnotherClassAreNeverReadIntoAnObject) {
    // CStreamLegacy's "Whole" resolved by name, then offered to a CStreamSample record.
    const Bytes classes = Bytes().U32(40).Str("CStreamLegacy");
    const Bytes fields = Bytes().U32(10).U32(40).Str("Whole").U16(7);
    const Bytes chunks = Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Chunk(1, 3, Bytes().U32(10).U32(1234)).U8(0));
    auto object = Make<CStreamSample>();
    EXPECT_TRUE(LoadRecord(Stream(chunks, classes, 1, Bytes(), 0, fields, 1), *object));
    // The entry is valid for its own class, but its offset belongs to CStreamLegacy and would hit
    // some other member of a CStreamSample. The entry is dropped and the record still reads.
    EXPECT_EQ(object->count, 0);
}

// One read context meets a field of the derived class first in a derived
// object and then in a record read into its base: the base object must still
// refuse it, and the derived object after it must still take it.
TEST_F(ObjectStreamTest, FieldOwnershipIsCheckedForEachObjectsClassWithinOneRead) {
    auto sample = Make<CStreamDerived>();
    sample->count = 5;
    sample->level = 9;
    sample->tags = {"t"};
    auto writer = std::make_shared<CMemoryStreamWriter>();
    CObjectWriteContext writeContext;
    ASSERT_TRUE(writeContext.BeginWrite(writer));
    // Four equal records, one for each object that is read below.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(sample->WriteObject(writeContext));
    ASSERT_TRUE(writeContext.EndWrite());

    auto reader = std::make_shared<CMemoryStreamReader>(writer->GetBytes());
    CObjectReadContext context;
    ASSERT_TRUE(context.BeginRead(reader));
    CGuidReplacer replacer;
    const auto first = Make<CStreamDerived>();
    const auto base = Make<CStreamSample>();
    const auto sibling = Make<CStreamCustom>();
    const auto last = Make<CStreamDerived>();
    // The order carries the check: derived, base, sibling, derived. A context that remembered its
    // first answer for a field, without the class, would go wrong at the second object or at the
    // last. The casts give the list a single element type.
    for (CRttiClass* object : {static_cast<CRttiClass*>(first.get()), static_cast<CRttiClass*>(base.get()),
                               static_cast<CRttiClass*>(sibling.get()), static_cast<CRttiClass*>(last.get())})
        ASSERT_TRUE(object->ReadObject(context, replacer));
    EXPECT_EQ(first->level, 9);
    EXPECT_EQ(first->tags, std::vector<std::string>{"t"});
    EXPECT_EQ(base->count, 5) << "the base's own fields are read";
    EXPECT_EQ(sibling->count, 5);
    EXPECT_EQ(last->level, 9) << "the derived class is asked again after the others";
    EXPECT_EQ(last->tags, std::vector<std::string>{"t"});
    EXPECT_EQ(last->count, 5);
}

// The memory reader itself, read in place, or a reader over it that hides its in-place
// views, so the reading takes its general path.
std::shared_ptr<IStreamReader> ReaderOver(const std::shared_ptr<CMemoryStreamReader>& memory, bool inPlace) {
    // The wrapper works on the same memory reader and moves its position, so callers can compare
    // memory->Tell() on both paths.
    if (inPlace)
        return memory;
    return std::make_shared<ForwardingReader>(*memory);
}

// Damage anywhere in a record reads the same through a memory stream, whose
// values are read in place, as through a stream that offers no such view.
TEST_F(ObjectStreamTest, DamagedRecordsReadTheSameInPlaceAndThroughTheStream) {
    auto sample = Make<CStreamDerived>();
    const auto other = Make<CStreamSample>();
    sample->count = 5;
    sample->label = "label";
    sample->position = {-1.0f, 0.25f};
    sample->steps = {3, 1, 4};
    sample->target = reference_ptr<CRttiClass>(other->GetGuid());
    sample->level = 9;
    sample->tags = {"x", "", "yz"};
    sample->ConnectTrigger("OnClick", other, "Ping", false);
    const std::string good = SaveRecord(*sample);
    // The second header word, at byte 4, is where the dictionary starts and the chunks end.
    std::uint32_t dictionary = 0;
    std::memcpy(&dictionary, good.data() + 4, 4);

    // What one load left behind. The copy is saved again, so a single string compares its written
    // fields and triggers at once; position shows where the reader stopped.
    struct Outcome {
        bool read = false;
        bool damaged = false;
        std::uint32_t position = 0;
        std::string saved;
    };
    auto load = [](const std::string& bytes, bool inPlace) {
        auto memory = std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const std::shared_ptr<IStreamReader> reader = ReaderOver(memory, inPlace);
        Outcome outcome;
        CObjectReadContext context;
        // A refused BeginRead leaves the default outcome, which must then be the same on both
        // paths.
        if (!context.BeginRead(reader))
            return outcome;
        CGuidReplacer replacer;
        const auto copy = Make<CStreamDerived>();
        outcome.read = copy->ReadObject(context, replacer);
        outcome.damaged = context.IsDamaged();
        outcome.position = memory->Tell();
        outcome.saved = SaveRecord(*copy);
        return outcome;
    };
    // Does not say what damaged input should give, only that the two paths agree on it.
    const auto sameBothWays = [&](const std::string& bytes, const std::string& what) {
        const Outcome inPlace = load(bytes, true);
        const Outcome through = load(bytes, false);
        EXPECT_EQ(inPlace.read, through.read) << what;
        EXPECT_EQ(inPlace.damaged, through.damaged) << what;
        EXPECT_EQ(inPlace.position, through.position) << what;
        EXPECT_EQ(inPlace.saved, through.saved) << what;
    };
    sameBothWays(good, "undamaged");
    // For undamaged bytes the copy saves to exactly the input. Without this, two loads that both
    // read nothing would also agree.
    ASSERT_EQ(load(good, true).saved, good);
    // Starts behind the 12-byte header and stops at the dictionary, so only the chunks are damaged
    // and the ids can still be resolved.
    for (std::uint32_t at = 12; at < dictionary; ++at) {
        for (const char mark : {'\x00', '\xFF', '\x7F'}) {
            std::string bytes = good;
            // Each byte takes each mark, or 1 where it held the mark already.
            bytes[at] = bytes[at] == mark ? '\x01' : mark;
            sameBothWays(bytes, "byte " + std::to_string(at) + " set to " + std::to_string(bytes[at] & 0xFF));
        }
    }
}

// An envelope cut by its parent's end, at each of its bytes: the chunk is refused
// as damage and the reader stands at the parent's end, over either kind of stream.
TEST_F(ObjectStreamTest, CutEnvelopesEndTheirParent) {
    // From 0 to one byte less than a whole envelope. Even with 0 bytes left, asking for a chunk
    // counts as damage.
    for (std::size_t kept = 0; kept < kChunkEnvelopeSize; ++kept) {
        const std::string envelope = Bytes().U8(3).U8(1).U32(6).data.substr(0, kept);
        // The parent holds a 16-bit word and the kept bytes. 0xEE stands outside the parent, so
        // reading it later shows that the position is right.
        const Bytes chunks = Bytes().Chunk(4, 2, Bytes().U16(7).Raw(envelope)).U8(0xEE);
        const std::string stream = Stream(chunks, Bytes(), 0, Bytes(), 0, Bytes(), 0);
        for (const bool inPlace : {true, false}) {
            auto memory = std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size()));
            const std::shared_ptr<IStreamReader> reader = ReaderOver(memory, inPlace);
            CObjectReadContext context;
            ASSERT_TRUE(context.BeginRead(reader));
            std::uint8_t version = 0;
            std::uint16_t word = 0;
            ASSERT_TRUE(context.BeginChunk(4, version));
            ASSERT_TRUE(context.ReadU16(word));
            EXPECT_FALSE(context.BeginChunk(3, version)) << kept << " bytes";
            EXPECT_TRUE(context.IsDamaged()) << kept << " bytes";
            // Header 12, parent's envelope 6, word 2 and the kept bytes: with 3 kept the position
            // is 23.
            EXPECT_EQ(memory->Tell(), 12u + 6u + 2u + kept) << kept << " bytes: at the parent's end";
            EXPECT_EQ(context.GetDepth(), 1u);
            // The refused chunk was not opened, so the parent is still the innermost one and can
            // be ended as usual.
            EXPECT_TRUE(context.EndChunk());
            std::uint8_t after = 0;
            EXPECT_TRUE(context.ReadU8(after));
            EXPECT_EQ(after, 0xEE) << kept << " bytes";
        }
    }
}

// An empty chunk whose envelope ends exactly at its parent's end opens, or is
// passed over when of another kind, over either kind of stream; no damage.
TEST_F(ObjectStreamTest, EnvelopeEndingAtItsParentsEnd) {
    // The inner chunk has kind 3: asking for 3 opens it, asking for 5 passes it over.
    const struct {
        std::uint8_t expected;
        bool opens;
    } cases[] = {{3, true}, {5, false}};
    // The inner size of 6 is the envelope alone, with version 9 to recognise it by. It ends
    // exactly where the parent does.
    const Bytes chunks = Bytes().Chunk(4, 2, Bytes().U16(7).U8(3).U8(9).U32(6)).U8(0xEE);
    const std::string stream = Stream(chunks, Bytes(), 0, Bytes(), 0, Bytes(), 0);
    for (const auto& c : cases) {
        for (const bool inPlace : {true, false}) {
            auto memory = std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size()));
            const std::shared_ptr<IStreamReader> reader = ReaderOver(memory, inPlace);
            CObjectReadContext context;
            ASSERT_TRUE(context.BeginRead(reader));
            std::uint8_t version = 0;
            std::uint16_t word = 0;
            ASSERT_TRUE(context.BeginChunk(4, version));
            ASSERT_TRUE(context.ReadU16(word));
            std::uint8_t inner = 0;
            EXPECT_EQ(context.BeginChunk(c.expected, inner), c.opens) << int{c.expected} << " in place " << inPlace;
            EXPECT_FALSE(context.IsDamaged());
            // The same place, 26, in both cases: behind the envelope of an empty chunk is also
            // behind the whole chunk.
            EXPECT_EQ(memory->Tell(), 12u + 6u + 2u + 6u);
            EXPECT_EQ(context.GetDepth(), c.opens ? 2u : 1u);
            // An opened chunk has to be ended before its parent; one that was passed over must not
            // be.
            if (c.opens) {
                EXPECT_EQ(inner, 9);
                EXPECT_EQ(context.BytesLeft(), 0u);
                EXPECT_TRUE(context.EndChunk());
            }
            EXPECT_TRUE(context.EndChunk());
            std::uint8_t after = 0;
            EXPECT_TRUE(context.ReadU8(after));
            EXPECT_EQ(after, 0xEE);
        }
    }
}

TEST_F(ObjectStreamTest, DictionaryFailures) {
    // The rows fail in turn on the first word, on a dictionary offset of 400, on an entry count
    // that the few bytes left cannot hold, and on a header cut after 6 bytes.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"wrong magic", Bytes().U32(0x12345679).U32(12).U32(44).U32(0).U32(1).U32(0).U32(1).U32(0).U32(1).U32(0).U32(1).data},
        {"dictionary past the end", Bytes().U32(0x12345678).U32(400).U32(44).data},
        {"huge entry count", Bytes().U32(0x12345678).U32(12).U32(0).U32(0xFFFFFFF0).U32(5).data},
        {"short header", Bytes().U32(0x12345678).U16(12).data},
    };
    for (const auto& row : rows) {
        auto reader = std::make_shared<CMemoryStreamReader>(row.bytes.data(),
                                                            static_cast<std::uint32_t>(row.bytes.size()));
        CObjectReadContext context;
        EXPECT_FALSE(context.BeginRead(reader)) << row.name;
        // A refused start must not hold on to the reader, or the context would count as busy
        // afterwards.
        EXPECT_FALSE(context.HasReader()) << row.name;
    }
    // Far-apart ids and ids past the bound.
    const std::string stream = Stream(Bytes(), Bytes().U32(0xFFFFFF00).Str("CStreamSample").U32(3).Str("CStreamSample"),
                                      2, Bytes(), 0, Bytes(), 0);
    auto reader = std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size()));
    CObjectReadContext context;
    // The id 0xFFFFFF00 lies far above the stated bound of 1000, and the same class name appears
    // under two ids. Neither makes the start fail.
    ASSERT_TRUE(context.BeginRead(reader));
    EXPECT_FALSE(context.BeginRead(reader)) << "busy";
    // The dictionary lies at the end of the stream, so the reader has gone there and come back to
    // where the chunks begin.
    EXPECT_EQ(reader->Tell(), 12u) << "back after the header";
}

TEST_F(ObjectStreamTest, ContextsRefuseMisuse) {
    CObjectWriteContext writeContext;
    EXPECT_FALSE(writeContext.BeginWrite(nullptr));
    EXPECT_FALSE(writeContext.BeginChunk(1, 1));
    EXPECT_FALSE(writeContext.EndWrite());
    auto writer = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(writeContext.BeginWrite(writer));
    EXPECT_FALSE(writeContext.BeginWrite(writer));
    ASSERT_TRUE(writeContext.BeginChunk(4, 2));
    // Offset 1 falls inside the 6-byte envelope, which the context fills in itself.
    EXPECT_FALSE(writeContext.PatchU32(1, 2)) << "the envelope is not the body";
    EXPECT_FALSE(writeContext.EndWrite()) << "a chunk is open";
    // The refused EndWrite has changed nothing: the chunk is still open and can be ended.
    EXPECT_TRUE(writeContext.EndChunk());
    EXPECT_FALSE(writeContext.EndChunk());
    // Deeper than the limit is refused, never written past.
    std::size_t opened = 0;
    // The second condition stops the loop if the context should have no limit; the check below
    // then fails instead of the test running on.
    while (writeContext.BeginChunk(2, 1) && opened <= kMaxChunkDepth)
        ++opened;
    EXPECT_EQ(opened, kMaxChunkDepth);
    // Ends chunks until the context refuses, which brings it back to depth 0, where EndWrite is
    // accepted.
    while (writeContext.EndChunk()) {
    }
    EXPECT_TRUE(writeContext.EndWrite());
    EXPECT_TRUE(writeContext.BeginWrite(writer)) << "begun again after EndWrite";

    // The reader refuses past the same depth and still ends each chunk at its size.
    Bytes nested;
    // Built from the inside out: each round wraps what is there in one more 6-byte envelope, to
    // five levels past the limit.
    for (std::size_t i = 0; i < kMaxChunkDepth + 5; ++i)
        nested = Bytes().Chunk(2, 1, nested);
    const std::string stream = Stream(nested, Bytes(), 0, Bytes(), 0, Bytes(), 0);
    auto reader = std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size()));
    CObjectReadContext readContext;
    ASSERT_TRUE(readContext.BeginRead(reader));
    std::uint8_t version = 0;
    std::size_t depth = 0;
    while (readContext.BeginChunk(2, version))
        ++depth;
    EXPECT_EQ(depth, kMaxChunkDepth);
    while (readContext.EndChunk()) {
    }
    // Ending the outermost chunk puts the reader behind all the nested levels, the five that could
    // not be opened included.
    EXPECT_EQ(reader->Tell(), 12 + nested.data.size());
}

TEST_F(ObjectStreamTest, EndChunkPositionsAtTheChunkEnd) {
    // The string claims 20 characters and has 4. The chunk takes 6 + 4 + 4 = 14 bytes, and 0xEE is
    // the first byte behind it.
    const Bytes chunks = Bytes().Chunk(4, 2, Bytes().U32(20).Raw("abcd")).U8(0xEE);
    const std::string stream = Stream(chunks, Bytes(), 0, Bytes(), 0, Bytes(), 0);
    auto reader = std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size()));
    CObjectReadContext context;
    ASSERT_TRUE(context.BeginRead(reader));
    std::uint8_t version = 0;
    ASSERT_TRUE(context.BeginChunk(4, version));
    std::string text;
    // The call reports failure but still hands over the characters that were there, without
    // touching 0xEE.
    EXPECT_FALSE(context.ReadString(text));
    EXPECT_EQ(text.size(), 4u) << "a count past the chunk end is cut";
    std::uint32_t extra = 0;
    EXPECT_FALSE(context.ReadU32(extra)) << "nothing past the chunk end";
    EXPECT_TRUE(context.EndChunk());
    std::uint8_t after = 0;
    context.ReadU8(after);
    EXPECT_EQ(after, 0xEE);
    // A chunk of another kind is skipped whole.
    reader->Seek(12);
    // The reader is back at the chunk of kind 4, and kind 5 is asked for: the position moves on by
    // the full 14 bytes.
    EXPECT_FALSE(context.BeginChunk(5, version));
    EXPECT_EQ(reader->Tell(), 12u + 14u);
}

TEST_F(ObjectStreamTest, StandaloneRecordsOfOlderStreams) {
    // A version 1 field has name and group as separate strings, a third string, a type code and a
    // flags byte ahead of the value.
    auto v1Field = [](const std::string& name, const std::string& group, std::uint8_t code, std::uint8_t flags,
                      const Bytes& value) {
        return Bytes().Chunk(1, 1, Bytes().Str(name).Str(group).Str("unused").U8(code).U8(flags).Raw(value.data));
    };
    // The key is 0 in all these entries, so the field has to be found by its name, with the group
    // in front as in "Text.Label".
    auto v3Field = [](const std::string& name, std::uint8_t kind, const Bytes& value) {
        return Bytes().Chunk(1, 3, Bytes().U32(0).Str(name).U8(kind).Raw(value.data));
    };
    // A field has a chunk of its own here, so one that does not fit is skipped and the next is
    // still read, unlike in the object stream's list. The chunk's size also tells the shape: for
    // Steps a lone 9 cannot be a count with elements and becomes {9}, while 1 and 9 are too many
    // bytes for the scalar Count, which stays 0.
    const struct {
        const char* name;
        Bytes record;
        std::int32_t count;
        std::string label;
        std::vector<std::int32_t> steps;
        bool read;
    } rows[] = {
        {"version 1 int (code 0 is editor kind 2)",
         Bytes().Chunk(4, 1, Bytes().U16(1).Raw(v1Field("Count", "", 0, 0, Bytes().U32(12)).data).U16(0)), 12, "",
         {}, true},
        {"version 1 flags bit 4 skipped",
         Bytes().Chunk(4, 1, Bytes().U16(2).Raw(v1Field("Count", "", 0, 4, Bytes().U32(12)).data)
                              .Raw(v1Field("Label", "Text", 4, 0, Bytes().Str("ok")).data).U16(0)),
         0, "ok", {}, true},
        {"version 1 one element appended",
         Bytes().Chunk(4, 1, Bytes().U16(1).Raw(v1Field("Steps", "", 0, 0, Bytes().U32(4)).data).U16(0)), 0, "", {4},
         true},
        {"version 1 wrong code", Bytes().Chunk(4, 1, Bytes().U16(1).Raw(v1Field("Count", "", 4, 0, Bytes().Str("x")).data)
                                                  .U16(0)),
         0, "", {}, true},
        {"version 3 value kind changed",
         Bytes().Chunk(4, 2, Bytes().U16(2).U16(0).Raw(v3Field("Count", 11, Bytes().Str("12")).data)
                              .Raw(v3Field("Text.Label", 11, Bytes().Str("k")).data).U32(0)),
         0, "k", {}, true},
        {"version 3 vector with its element's kind",
         Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Raw(v3Field("Steps", 7, Bytes().U32(2).U32(5).U32(6)).data).U32(0)),
         0, "", {5, 6}, true},
        {"version 3 vector marked by an earlier build",
         Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Raw(v3Field("Steps", 0x87, Bytes().U32(1).U32(5)).data).U32(0)),
         0, "", {5}, true},
        {"version 3 scalar stored before the field became a vector",
         Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Raw(v3Field("Steps", 7, Bytes().U32(9)).data).U32(0)), 0, "", {9},
         true},
        {"version 3 vector stored before the field became a scalar",
         Bytes().Chunk(4, 2, Bytes().U16(1).U16(0).Raw(v3Field("Count", 7, Bytes().U32(1).U32(9)).data).U32(0)), 0,
         "", {}, true},
        {"version 3 named trigger of no class skipped",
         Bytes().Chunk(4, 2, Bytes().U16(1).U16(1).Raw(v3Field("Count", 7, Bytes().U32(3)).data).Str("OnNothing")
                              .Chunk(6, 2, Bytes().U32(0)).U32(0)),
         3, "", {}, true},
        {"unknown record version", Bytes().Chunk(4, 5, Bytes().U16(1)), 0, "", {}, false},
    };
    for (const auto& row : rows) {
        auto object = Make<CStreamSample>();
        // The extra bytes show whether a read goes past its record: both the consumed count and
        // the position must stop right before "tail".
        const std::string bytes = row.record.data + "tail";
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        CGuidReplacer replacer;
        std::uint32_t consumed = 0;
        EXPECT_EQ(object->ReadObjectFields(reader, replacer, consumed), row.read) << row.name;
        // Holds for the refused version too: the record is passed over whole, so a caller can go
        // on with what follows.
        EXPECT_EQ(consumed, row.record.data.size()) << row.name;
        EXPECT_EQ(reader.Tell(), row.record.data.size()) << row.name;
        EXPECT_EQ(object->count, row.count) << row.name;
        EXPECT_EQ(object->label, row.label) << row.name;
        EXPECT_EQ(object->steps, row.steps) << row.name;
    }
    // The top bit is kept while the code under it is translated: 0x85 is 0x80 with 5, and 5
    // becomes 7.
    EXPECT_EQ(TranslateVersion1TypeCode(0x85), 0x87);
    EXPECT_EQ(TranslateVersion1TypeCode(12), 1);
}

} // namespace
} // namespace object_stream
} // namespace Velto::Test
