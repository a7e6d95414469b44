#include "reflection/trigger.h"

#include "core/value_text.h"
#include "event_test_classes.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"
#include "object_context_double.h"
#include "reflection/function_signature_text.h"
#include "support/byte_streams.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr std::uint32_t kTag = 0x51;

// Little-endian bytes of the stream form, chunks sized as they close.
class Bytes {
public:
    Bytes& U8(std::uint8_t v) { return Raw(&v, 1); }
    Bytes& U32(std::uint32_t v) { return Raw(&v, 4); }
    Bytes& Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes_ += s;
        return *this;
    }
    Bytes& Guid20(const KYVE_GUID& g) { return Raw(&g, 20); }
    Bytes& Chunk(std::uint8_t kind, std::uint8_t version, const Bytes& body) {
        U8(kind).U8(version).U32(static_cast<std::uint32_t>(6 + body.bytes_.size()));
        bytes_ += body.bytes_;
        return *this;
    }
    // A chunk whose size field says what the caller wants.
    Bytes& ChunkSized(std::uint8_t kind, std::uint8_t version, std::uint32_t size, const Bytes& body) {
        U8(kind).U8(version).U32(size);
        bytes_ += body.bytes_;
        return *this;
    }
    const std::string& Get() const { return bytes_; }

private:
    Bytes& Raw(const void* p, std::size_t n) {
        bytes_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string bytes_;
};

class TriggerSavedFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitAllTypes());
        ClearGuidRegistry();
        source = MakeRegistered<CEventSource>();
        first = MakeRegistered<CEventTarget>();
        second = MakeRegistered<CEventTarget>();
    }
    void TearDown() override { ClearGuidRegistry(); }

    // "OnClick": first.Ping, an empty connection, second.Ping; "OnOther":
    // second.Toggle. The list is OnOther, OnClick.
    void WireSource() {
        ASSERT_TRUE(source->ConnectTrigger("OnClick", first, "Ping", false));
        source->FindTrigger("OnClick")->AddEmptyConnection();
        ASSERT_TRUE(source->ConnectTrigger("OnClick", second, "Ping", false));
        ASSERT_TRUE(source->ConnectTrigger("OnOther", second, "Toggle", false));
    }

    void ExpectWired(const CEventSource& loaded, std::uint32_t trailing) {
        ASSERT_EQ(loaded.GetTriggerCount(), 2u);
        EXPECT_EQ(loaded.GetTrigger(0)->GetName(), "OnOther");
        const auto click = loaded.FindTrigger("OnClick");
        ASSERT_NE(click, nullptr);
        ASSERT_EQ(click->GetConnectionCount(), 3);
        KYVE_GUID firstGuid = first->GetGuid();
        KYVE_GUID secondGuid = second->GetGuid();
        firstGuid.trailing = secondGuid.trailing = trailing;
        EXPECT_EQ(click->GetConnection(0)->GetFunctionName(), "Ping");
        EXPECT_EQ(click->GetConnection(0)->GetTargetGuid(), firstGuid);
        EXPECT_EQ(click->GetConnection(1)->GetCaller(false), nullptr);
        EXPECT_EQ(click->GetConnection(2)->GetTargetGuid(), secondGuid);
        const auto other = loaded.FindTrigger("OnOther");
        ASSERT_EQ(other->GetConnectionCount(), 1);
        EXPECT_EQ(other->GetConnection(0)->GetFunctionDefinition(),
                  second->FindFunctionOfType("Toggle", Function<void()>::StaticFunctionType().get()));
    }

    std::shared_ptr<CEventSource> source;
    std::shared_ptr<CEventTarget> first;
    std::shared_ptr<CEventTarget> second;
};

TEST_F(TriggerSavedFormsTest, DictionaryFormRoundTrips) {
    WireSource();
    TestWriteContext writer;
    const auto triggers = ListTriggersToSave(*source);
    ASSERT_EQ(triggers.size(), 2u);
    writer.BeginChunk(6, 2);
    for (const auto& trigger : triggers) {
        writer.WriteU16(static_cast<std::uint16_t>(trigger->GetDefinition()->GetId()));
        ASSERT_TRUE(trigger->SaveConnections(writer));
    }
    writer.EndChunk();

    const auto loaded = MakeRegistered<CEventSource>();
    TestReadContext reader(writer.Bytes(), {CEventTarget::StaticClassInfo().get()});
    std::uint8_t version = 0;
    ASSERT_TRUE(reader.BeginChunk(6, version));
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        std::uint16_t id = 0;
        reader.ReadU16(id);
        std::shared_ptr<CTriggerDef> definition;
        for (std::size_t d = 0; d < loaded->GetTriggerDefCount(); ++d) {
            if (loaded->GetTriggerDef(d)->GetId() == id)
                definition = loaded->GetTriggerDef(d);
        }
        ASSERT_NE(definition, nullptr);
        // Read oldest last, so creating at the head restores the order.
        ASSERT_TRUE(loaded->GetOrCreateTriggerByDef(definition)->LoadConnections(reader));
    }
    reader.EndChunk();
    EXPECT_EQ(loaded->GetTrigger(0)->GetName(), "OnClick") << "entries come newest first";
    // The dictionary form keeps no trailing word.
    EXPECT_EQ(loaded->GetTriggerCount(), 2u);
    const auto click = loaded->FindTrigger("OnClick");
    ASSERT_EQ(click->GetConnectionCount(), 3);
    EXPECT_EQ(click->GetConnection(0)->GetTargetGuid(), first->GetGuid());
    EXPECT_EQ(click->GetConnection(1)->GetCaller(false), nullptr);
    EXPECT_EQ(click->GetConnection(2)->GetTargetGuid(), second->GetGuid());
    EXPECT_EQ(loaded->FireTrigger("OnClick"), kFireCalled);
    EXPECT_EQ(first->pingCalls, 1);
    EXPECT_EQ(second->pingCalls, 1);
}

TEST_F(TriggerSavedFormsTest, DictionaryFormChecksItsCount) {
    const auto click = source->GetOrCreateTrigger("OnClick");
    Bytes otherKind;
    otherKind.Chunk(9, 2, Bytes().U8(0));
    Bytes oldVersion;
    oldVersion.Chunk(5, 1, Bytes().U8(0));
    Bytes unresolved;
    unresolved.U8(0);
    for (int i = 0; i < 16; ++i)
        unresolved.U8(static_cast<std::uint8_t>(i + 1));
    unresolved.U8(0xFF).U8(0xFF);
    const auto entry = [](std::uint16_t count, const std::string& connections) {
        Bytes body;
        body.U8(static_cast<std::uint8_t>(count)).U8(static_cast<std::uint8_t>(count >> 8));
        std::string bytes = body.Get() + connections;
        Bytes framed;
        framed.U8(6).U8(2).U32(static_cast<std::uint32_t>(6 + bytes.size()));
        return framed.Get() + bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        bool result;
        int connections;
    } rows[] = {
        {"count beyond the chunk", entry(1000, otherKind.Get()), false, 0},
        {"another kind and an old version stay empty", entry(2, otherKind.Get() + oldVersion.Get()), true, 2},
        {"unresolved function stays unbound", entry(1, Bytes().Chunk(5, 2, unresolved).Get()), true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        click->AddEmptyConnection();
        TestReadContext reader(row.bytes, {CEventTarget::StaticClassInfo().get()});
        std::uint8_t version = 0;
        ASSERT_TRUE(reader.BeginChunk(6, version));
        EXPECT_EQ(click->LoadConnections(reader), row.result);
        EXPECT_EQ(click->GetConnectionCount(), row.connections);
        for (int i = 0; i < click->GetConnectionCount(); ++i)
            EXPECT_EQ(click->GetConnection(i)->GetCaller(false), nullptr);
        EXPECT_TRUE(reader.EndChunk());
        EXPECT_EQ(reader.Tell(), row.bytes.size());
    }
}

TEST_F(TriggerSavedFormsTest, StreamFormRoundTrips) {
    WireSource();
    ByteStringWriter writer;
    std::uint32_t written = 0;
    ASSERT_EQ(WriteTriggerBlocks(*source, writer, written), 2);
    EXPECT_EQ(written, writer.Bytes().size());

    ByteStringReader reader(writer.Bytes());
    const auto loaded = MakeRegistered<CEventSource>();
    // Oldest first, so each new trigger lands at the head in the saved order.
    std::uint32_t read = 0;
    ASSERT_TRUE(ReadTriggerBlock(*loaded, reader, kTag, read));
    ASSERT_TRUE(ReadTriggerBlock(*loaded, reader, kTag, read));
    EXPECT_TRUE(reader.IsEof());
    // Blocks come newest first; reading puts each at the head.
    EXPECT_EQ(loaded->GetTrigger(0)->GetName(), "OnClick");
    const auto click = loaded->FindTrigger("OnClick");
    ASSERT_EQ(click->GetConnectionCount(), 3);
    KYVE_GUID expected = first->GetGuid();
    expected.trailing = kTag;
    EXPECT_EQ(click->GetConnection(0)->GetTargetGuid(), expected) << "the hierarchy's flag replaces the word";
    EXPECT_EQ(click->GetConnection(1)->GetCaller(false), nullptr);
    EXPECT_EQ(click->GetConnection(2)->GetFunctionName(), "Ping");
}

TEST_F(TriggerSavedFormsTest, StreamFormReadsOldAndOddChunks) {
    const KYVE_GUID target = first->GetGuid();
    Bytes boundOld;
    boundOld.U8(0).Str("void CEventTarget::Ping()").Guid20(target);
    Bytes boundNew;
    boundNew.U8(0).Str("Ping").Str("CEventTarget").Guid20(target);
    Bytes byClass;
    byClass.U8(0).Str("Ping").Str("CEventTarget").Guid20(CreateGuid());
    Bytes wrongSignature;
    wrongSignature.U8(0).Str("void CEventTarget::SetPoint(vec2,)").Guid20(target);
    Bytes connections;
    connections.U32(6)
        .Chunk(5, 1, boundOld)
        .Chunk(5, 2, boundNew)
        .Chunk(5, 3, Bytes().U8(0))
        .Chunk(5, 1, wrongSignature)
        .Chunk(5, 2, byClass)
        .Chunk(9, 2, Bytes().U8(0));

    Bytes stream;
    stream.Str("OnGone").Chunk(6, 2, Bytes().U32(1).Chunk(5, 2, Bytes().U8(1)));
    stream.Str("OnClick").Chunk(6, 2, connections);
    ByteStringReader reader(stream.Get());
    std::uint32_t read = 0;
    ASSERT_TRUE(ReadTriggerBlock(*source, reader, 0, read)) << "an unknown name is skipped by size";
    EXPECT_EQ(source->GetTriggerCount(), 0u);
    ASSERT_TRUE(ReadTriggerBlock(*source, reader, 0, read));
    EXPECT_TRUE(reader.IsEof());
    const auto click = source->FindTrigger("OnClick");
    ASSERT_EQ(click->GetConnectionCount(), 6);
    const bool bound[] = {true, true, false, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(click->GetConnection(i)->GetCaller(false) != nullptr, bound[i]) << i;
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireCalled);
    EXPECT_EQ(first->pingCalls, 2) << "the target not yet loaded waits";
}

TEST_F(TriggerSavedFormsTest, StreamFormCountsAndSizesAreChecked) {
    const auto guid = first->GetGuid();
    Bytes good;
    good.U32(1).Chunk(5, 2, Bytes().U8(0).Str("Ping").Str("CEventTarget").Guid20(guid));
    Bytes hugeString;
    hugeString.U32(1).Chunk(5, 2, Bytes().U8(0).U32(0x7FFFFFFF).U8('P'));
    Bytes overlongItem;
    overlongItem.U32(1).ChunkSized(5, 2, 500, Bytes().U8(1));
    const struct {
        const char* name;
        Bytes block;
        bool readsAfter;
    } rows[] = {
        {"count beyond the chunk", Bytes().Chunk(6, 2, Bytes().U32(0x40000000).U8(0)), true},
        {"string longer than the chunk", Bytes().Chunk(6, 2, hugeString), true},
        {"connection chunk past its parent", Bytes().Chunk(6, 2, overlongItem), true},
        {"other version skipped by size", Bytes().Chunk(6, 3, good), true},
        {"size smaller than the header", Bytes().ChunkSized(6, 2, 3, Bytes()), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes stream;
        stream.Str("OnClick").U8(0);
        std::string bytes = stream.Get();
        bytes.pop_back();
        bytes += row.block.Get();
        Bytes next;
        next.Str("OnOther").Chunk(6, 2, good);
        bytes += next.Get();

        const auto loaded = MakeRegistered<CEventSource>();
        ByteStringReader reader(bytes);
        std::uint32_t read = 0;
        EXPECT_EQ(ReadTriggerBlock(*loaded, reader, 0, read), row.readsAfter);
        if (const auto click = loaded->FindTrigger("OnClick")) {
            EXPECT_EQ(click->GetConnectionCount(), 0) << "a corrupt block loads nothing";
        }
        if (!row.readsAfter)
            continue;
        ASSERT_TRUE(ReadTriggerBlock(*loaded, reader, 0, read)) << "the next block still reads";
        ASSERT_NE(loaded->FindTrigger("OnOther"), nullptr);
        EXPECT_EQ(loaded->FindTrigger("OnOther")->GetConnectionCount(), 1);
        EXPECT_TRUE(reader.IsEof());
    }
}

std::shared_ptr<IXMLNode> ParseXmlText(const std::string& text) {
    ByteStringReader reader(text);
    return LoadXML(&reader);
}

std::string XmlText(IXMLNode& node) {
    ByteStringWriter writer;
    node.WriteXML(&writer);
    return writer.Bytes();
}

TEST_F(TriggerSavedFormsTest, XmlFormRoundTrips) {
    WireSource();
    const auto element = CreateXMLNode();
    element->SetName("OBJECT");
    WriteTriggersXml(*source, *element);
    const std::string text = XmlText(*element);
    const auto parsed = ParseXmlText(text);
    const auto triggers = parsed->FindChild("TRIGGERS");
    ASSERT_NE(triggers, nullptr) << text;
    ASSERT_EQ(triggers->GetChildCount(), 2);
    EXPECT_STREQ(triggers->GetChild(0)->GetAttribute("name"), "OnClick") << "oldest first";
    const auto bound = triggers->GetChild(0)->GetChild(0);
    EXPECT_STREQ(bound->GetAttribute("FunID"), "void CEventTarget::Ping()");
    EXPECT_EQ(ParseGuid(bound->GetAttribute("GUID")), first->GetGuid());
    EXPECT_STREQ(triggers->GetChild(0)->GetChild(1)->GetAttribute("empty"), "1");

    const auto loaded = MakeRegistered<CEventSource>();
    ReadTriggersXml(*loaded, *triggers, kTag);
    ExpectWired(*loaded, kTag);

    // Another tool reads the same text.
    TempDir dir;
    WriteFileBytes(dir.File("triggers.xml"), text);
    EXPECT_EQ(RunTool("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; "
                      "t = E.parse(sys.argv[1]).getroot().find('TRIGGERS'); "
                      "c = t.findall('TRIGGER'); "
                      "sys.exit(0 if [x.get('name') for x in c] == ['OnClick', 'OnOther'] and "
                      "c[0].get('connections') == '3' and len(c[0]) == 3 else 1)\" " +
                      dir.File("triggers.xml")),
              0);
}

TEST_F(TriggerSavedFormsTest, XmlWritesFromTheNewestTriggerWithConnections) {
    for (const char* name : {"OnClick", "OnOther", "OnLast", "OnToggled"})
        source->GetOrCreateTrigger(name);
    ASSERT_TRUE(source->ConnectTrigger("OnClick", first, "Ping", false));
    ASSERT_TRUE(source->ConnectTrigger("OnLast", first, "Ping", false));
    std::vector<std::string> names;
    for (const auto& trigger : ListTriggersForXml(*source))
        names.push_back(trigger->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"OnClick", "OnOther", "OnLast"}));

    const auto bare = MakeRegistered<CEventSource>();
    bare->GetOrCreateTrigger("OnClick");
    const auto element = CreateXMLNode();
    WriteTriggersXml(*bare, *element);
    EXPECT_EQ(element->GetChildCount(), 0) << "no TRIGGERS without connections";
}

TEST_F(TriggerSavedFormsTest, XmlWrittenByPythonLoads) {
    TempDir dir;
    const std::string path = dir.File("python.xml");
    // Attributes in reverse order, character and entity references in the
    // values, a count above the children present, the legacy ID/Scope form,
    // an event the class lacks and a child that is no FUNCTION.
    const std::string script =
        "import sys\n"
        "def ref(s): return ''.join('&#%d;' % ord(c) if c in '():' else c for c in s)\n"
        "a, b = sys.argv[2], sys.argv[3]\n"
        "xml = ('<?xml version=\"1.0\" encoding=\"utf-8\"?>\\n<OBJECT note=\"a &amp; b &lt;c&gt;\">'\n"
        "  '<TRIGGERS>'\n"
        "  '<TRIGGER connections=\"2147483647\" name=\"OnNothing\"><FUNCTION empty=\"1\"/></TRIGGER>'\n"
        "  '<TRIGGER connections=\"&#52;\" name=\"On&#67;lick\">'\n"
        "  '<FUNCTION GUID=\"' + a + '\" FunID=\"' + ref('void CEventTarget::Ping()') + '\" empty=\"0\"/>'\n"
        "  '<FUNCTION Scope=\"CEventTarget\" ID=\"Ping\" GUID=\"' + b + '\" empty=\"0\"></FUNCTION>'\n"
        "  '<OTHER empty=\"0\"/>'\n"
        "  '</TRIGGER></TRIGGERS></OBJECT>')\n"
        "open(sys.argv[1], 'w').write(xml)\n";
    WriteFileBytes(dir.File("make.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 " + dir.File("make.py") + " " + path + " " + FormatGuid(first->GetGuid()) +
                      " " + FormatGuid(second->GetGuid())),
              0);

    const auto root = ParseXmlText(ReadFileBytes(path));
    ASSERT_NE(root, nullptr);
    const auto triggers = root->FindChild("TRIGGERS");
    ASSERT_NE(triggers, nullptr);
    ReadTriggersXml(*source, *triggers, 0);
    EXPECT_EQ(source->GetTriggerCount(), 1u) << "OnNothing is passed over";
    const auto click = source->FindTrigger("OnClick");
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->GetConnectionCount(), 3) << "a count of 4 over three children";
    EXPECT_EQ(click->GetConnection(0)->GetTargetGuid(), first->GetGuid());
    EXPECT_EQ(click->GetConnection(1)->GetTargetGuid(), second->GetGuid());
    EXPECT_EQ(click->GetConnection(2)->GetCaller(false), nullptr);
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireCalled);
    EXPECT_EQ(first->pingCalls, 1);
    EXPECT_EQ(second->pingCalls, 1);
}

TEST_F(TriggerSavedFormsTest, XmlTriggerElementChecks) {
    const auto click = source->GetOrCreateTrigger("OnClick");
    click->AddEmptyConnection();
    const struct {
        const char* name;
        const char* xml;
        bool result;
        int connections;
    } rows[] = {
        {"another name", "<TRIGGER name=\"OnOther\" connections=\"1\"><FUNCTION empty=\"1\"/></TRIGGER>", false, 0},
        {"not a TRIGGER", "<TRIGGERS name=\"OnClick\" connections=\"1\"><FUNCTION empty=\"1\"/></TRIGGERS>", false, 0},
        {"count 3, two children", "<TRIGGER name=\"OnClick\" connections=\"3\"><FUNCTION empty=\"1\"/>"
                                  "<FUNCTION empty=\"1\"/></TRIGGER>", true, 2},
        {"negative count", "<TRIGGER name=\"OnClick\" connections=\"-5\"><FUNCTION empty=\"1\"/></TRIGGER>", true, 0},
        {"bad signature stays empty", "<TRIGGER name=\"OnClick\" connections=\"1\"><FUNCTION empty=\"0\" "
                                      "FunID=\"void CEventTarget::Ping(\" GUID=\"1:2:3:4:5:6:7:8:9:10:11\"/>"
                                      "</TRIGGER>", true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto node = ParseXmlText(row.xml);
        EXPECT_EQ(click->ReadXml(*node, 0), row.result);
        EXPECT_EQ(click->GetConnectionCount(), row.connections);
    }
    std::string name;
    EXPECT_TRUE(click->ReadXmlName(*ParseXmlText("<TRIGGER name=\"OnX\"/>"), name));
    EXPECT_EQ(name, "OnX");
    EXPECT_FALSE(click->ReadXmlName(*ParseXmlText("<FUNCTION name=\"OnY\"/>"), name));
}

} // namespace
} // namespace Velto::Test
