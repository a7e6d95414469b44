/*
 * Checks how objects are written to and read from their XML schema element. WriteDocument builds a
 * HIERARCHY, OBJECT and SCHEMA tree around an object's own output; ReadDocument parses such text
 * and hands the SCHEMA element to the object, and ReadSchema adds the outer elements for tests
 * that only care about properties. Objects come from Make, which goes through the type system, so
 * the fixture registers the types before each test body. Tests about warnings keep a ToldLog alive
 * during the read and then compare its lines, cut down to the part that doesn't depend on the
 * object.
 */
#include "reflection/xml_object_form.h"

#include "config/porting_manager.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "stream_sample_classes.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"
#include "support/told_log.h"

#include <gtest/gtest.h>

namespace Velto::Test {
namespace {

// Creates the object through its class info, under a new GUID, as the type system would. The cast
// is unchecked and relies on ClassInfoOf<T> describing T itself.
template <class T>
std::shared_ptr<T> Make() {
    return std::static_pointer_cast<T>(ClassInfoOf<T>()->CreateInstance(CreateGuid(), ""));
}

// The document the hierarchy wraps around an object's schema element.
std::string WriteDocument(const CRttiClass& object, std::shared_ptr<IXMLNode>* outSchema = nullptr) {
    const std::shared_ptr<IXMLNode> root = CreateXMLNode();
    root->SetName("HIERARCHY");
    const std::shared_ptr<IXMLNode> element = root->CreateChild();
    element->SetName("OBJECT");
    element->SetAttribute("CLASSNAME", object.GetClassName());
    element->SetAttribute("NAME", "Sample");
    const std::shared_ptr<IXMLNode> schema = element->CreateChild();
    schema->SetName("SCHEMA");
    object.WriteXml(*schema);
    // Lets a caller look at the written nodes directly, without going through the parser that
    // other checks put to the test.
    if (outSchema != nullptr)
        *outSchema = schema;
    CMemoryStreamWriter writer;
    root->WriteXML(&writer);
    return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
}

// The schema element of a document, read back by our own parser.
void ReadDocument(const std::string& text, CRttiClass& object) {
    // The reader gets the text's address and length, so text has to stay unchanged until parsing
    // is done; as a reference parameter it outlives this call.
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
    const std::shared_ptr<IXMLNode> root = LoadXML(&reader);
    // A failed ASSERT leaves only this function, which is why it returns void. The calling test
    // goes on with an object that was never read, so its own checks are likely to fail as well.
    ASSERT_NE(root, nullptr);
    const std::shared_ptr<IXMLNode> element = root->FindChild("OBJECT");
    ASSERT_NE(element, nullptr);
    const std::shared_ptr<IXMLNode> schema = element->FindChild("SCHEMA");
    ASSERT_NE(schema, nullptr);
    object.ReadXml(*schema, CGuidReplacer());
}

// Everything before schemaText sits on the first line, so this form suits tests that don't depend
// on line numbers; the test on repeated fields calls ReadDocument with a line break of its own.
void ReadSchema(const std::string& schemaText, CRttiClass& object) {
    ReadDocument("<HIERARCHY><OBJECT>" + schemaText + "</OBJECT></HIERARCHY>", object);
}

class XmlObjectFormTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so InitAllTypes has to answer true again when one
    // process runs several of them.
    void SetUp() override { ASSERT_TRUE(InitAllTypes()); }
};

// One field of each number kind a maker writes.
class CNumberFieldsSample : public CRttiClass {
    // The zero values below are what a field keeps when the XML doesn't set it; the row with only
    // unknown names relies on that for count and speed.
    VELTO_TEST_CLASS_BODY();
    std::int32_t count = 0;
    std::uint32_t mask = 0;
    float speed = 0.0f;
    vec2 position{};
    color tint{};
};

} // namespace

// The unnamed namespace is closed before this point, but its names remain visible in the enclosing
// one, so the class can still be named and its member function defined here.
VELTO_RTTI_CLASS(CNumberFieldsSample, CRttiClass, "CTestNumberFieldsSample", 0);

// The second argument is the name that NAME attributes and FindField use. Each field reaches its
// member by offset, so the kind of field and the member's type have to agree.
bool CNumberFieldsSample::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Count", VELTO_FIELD_OFFSET(CNumberFieldsSample, count)));
    info->AddField(CreateUIntField("", "Mask", VELTO_FIELD_OFFSET(CNumberFieldsSample, mask)));
    info->AddField(CreateFloatField("", "Speed", VELTO_FIELD_OFFSET(CNumberFieldsSample, speed)));
    info->AddField(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(CNumberFieldsSample, position)));
    info->AddField(CreateColorField("", "Tint", VELTO_FIELD_OFFSET(CNumberFieldsSample, tint)));
    return true;
}

namespace {

// A field takes every value its type holds; a number read otherwise than written is named, with
// what it is read as, and one read as the maker meant it ("3.0" in an integer field, "1.5f", a
// point that ends in ':') is not.
TEST_F(XmlObjectFormTest, ANumberIsNamedExactlyWhenItIsReadOtherwiseThanWritten) {
    // One property text for one field. read is compared with the field's value after reading and
    // is also the end of the expected warning, so both must tell the same story.
    struct Case {
        const char* field;
        const char* text;
        const char* read;
        const char* named; // what the warning says the text is not; nullptr: no warning
    };
    // Integers out of range stop at the nearest limit: 2147483648 in Count reads as 2147483647.
    // Reading ends at the first character that doesn't fit, so "3.0e2" gives 3 and not 300.
    // Negative text in Mask keeps its bits, -5 being 4294967296 - 5 = 4294967291. In "0x1f" the f
    // is a hexadecimal digit, hence 31. A list that is too long keeps its first numbers, while a
    // color with too few ends as all zeros.
    const Case cases[] = {
        {"Count", "2147483647", "2147483647", nullptr},
        {"Count", "-2147483648", "-2147483648", nullptr},
        {"Count", "3.0", "3", nullptr},
        {"Count", "5.", "5", nullptr},
        {"Count", " 7.00 ", "7", nullptr},
        {"Count", "3.5", "3", "a number"},
        {"Count", "3.0e2", "3", "a number"},
        {"Count", "2147483648", "2147483647", "a number from -2147483648 to 2147483647"},
        {"Count", "99999999999", "2147483647", "a number from -2147483648 to 2147483647"},
        {"Count", "-99999999999", "-2147483648", "a number from -2147483648 to 2147483647"},
        {"Mask", "4294967295", "4294967295", nullptr},
        {"Mask", "2147483648", "2147483648", nullptr},
        // As stored files hold it: the signed form of the same bits.
        {"Mask", "-1", "4294967295", nullptr},
        {"Mask", "-0", "0", nullptr},
        // Any other negative number is a maker's slip: it reads as the same bits.
        {"Mask", "-5", "4294967291", "a number from 0 to 4294967295"},
        {"Mask", "-2147483648", "2147483648", "a number from 0 to 4294967295"},
        {"Mask", "4294967296", "4294967295", "a number from 0 to 4294967295"},
        {"Mask", "99999999999", "4294967295", "a number from 0 to 4294967295"},
        {"Mask", "1O", "1", "a number"},
        {"Speed", "1.5f", "1.5", nullptr},
        {"Speed", "2.F", "2", nullptr},
        {"Speed", "0x1f", "31", nullptr},
        {"Speed", "1.5ff", "1.5", "a number"},
        {"Speed", "f", "0", "a number"},
        {"Position", "1:2:", "1:2", nullptr},
        {"Position", "1.5f:2 : ", "1.5:2", nullptr},
        {"Position", "1:2:3", "1:2", "2 numbers joined by ':'"},
        {"Position", "1:2::", "1:2", "2 numbers joined by ':'"},
        {"Tint", "1:0.5:0:1:", "1:0.5:0:1", nullptr},
        {"Tint", "1:0.5:0", "0:0:0:0", "4 numbers joined by ':'"},
    };
    for (const Case& c : cases) {
        // A new object and a new log for each case, so neither a value nor a warning left by the
        // case before can satisfy this one.
        auto sample = Make<CNumberFieldsSample>();
        ToldLog log;
        // The text goes into the document unescaped, so a case must not contain '<' or '&'.
        ReadSchema(std::string("<SCHEMA><PROPERTY NAME=\"") + c.field + "\">" + c.text + "</PROPERTY></SCHEMA>",
                   *sample);
        std::string read;
        // The unsigned field's text form is signed; its value is compared as a maker reads it.
        if (std::string(c.field) == "Mask")
            read = std::to_string(sample->mask);
        else
            ASSERT_TRUE(sample->GetClassTypeInfo()->FindField(c.field)->ToString(sample.get(), read));
        EXPECT_EQ(read, c.read) << c.field << " \"" << c.text << "\"";
        // What each line says after the object's place.
        std::vector<std::string> said;
        // Cuts out whatever stands between the first ": " and the quoted field name. A line of the
        // form "warning: place: "Count" ..." becomes "warning: "Count" ...". A line without a
        // quoted name is kept whole, so an unexpected message still breaks the comparison.
        for (const std::string& line : log.lines) {
            const std::size_t property = line.find(": \"");
            said.push_back(property == std::string::npos ? line
                                                         : line.substr(0, line.find(": ")) + line.substr(property));
        }
        // Stays empty when named is nullptr, which makes silence part of the check: any line in
        // the log then fails the case.
        std::vector<std::string> expected;
        if (c.named != nullptr)
            expected.push_back(std::string("warning: \"") + c.field + "\" \"" + c.text + "\" is not " + c.named +
                               "; it is read as " + c.read);
        EXPECT_EQ(said, expected) << c.field << " \"" << c.text << "\"";
    }
}

// A field given again takes the later value and is named once for each repeat, with the line
// that gave it first; other fields between the two, and fields given once, are not named.
TEST_F(XmlObjectFormTest, AFieldGivenAgainIsNamedWithItsFirstLineAndReadAsTheLaterValue) {
    // said lists the messages in the order they are logged, one for each repeat; an empty list
    // means that nothing may be logged.
    struct Case {
        const char* name;
        const char* properties; // one a line, the schema's first on line 2
        std::int32_t count;
        float speed;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"each field once", "<PROPERTY NAME=\"Count\">3</PROPERTY>\n<PROPERTY NAME=\"Speed\">2</PROPERTY>", 3, 2.0f, {}},
        {"a repeat after another field",
         "<PROPERTY NAME=\"Count\">3</PROPERTY>\n<PROPERTY NAME=\"Speed\">2</PROPERTY>\n"
         "<PROPERTY NAME=\"Count\">4</PROPERTY>",
         4, 2.0f, {"\"Count\" is given twice, first at line 2: the later value \"4\" is the one read"}},
        {"two repeats of two fields",
         "<PROPERTY NAME=\"Speed\">1</PROPERTY>\n<PROPERTY NAME=\"Count\">3</PROPERTY>\n"
         "<PROPERTY NAME=\"Speed\">5</PROPERTY>\n<PROPERTY NAME=\"Count\">6</PROPERTY>\n"
         "<PROPERTY NAME=\"Speed\">7</PROPERTY>",
         6, 7.0f,
         {"\"Speed\" is given twice, first at line 2: the later value \"5\" is the one read",
          "\"Count\" is given twice, first at line 3: the later value \"6\" is the one read",
          "\"Speed\" is given twice, first at line 2: the later value \"7\" is the one read"}},
        {"a name no field has, twice",
         "<PROPERTY NAME=\"Missing\">1</PROPERTY>\n<PROPERTY NAME=\"Missing\">2</PROPERTY>", 0, 0.0f,
         {"has no property \"Missing\"; its value is dropped", "has no property \"Missing\"; its value is dropped"}},
    };
    for (const Case& c : cases) {
        auto sample = Make<CNumberFieldsSample>();
        ToldLog log;
        ReadDocument(std::string("<HIERARCHY><OBJECT><SCHEMA>\n") + c.properties + "</SCHEMA></OBJECT></HIERARCHY>",
                     *sample);
        EXPECT_EQ(sample->count, c.count) << c.name;
        EXPECT_EQ(sample->speed, c.speed) << c.name;
        // What each line says after the object's place and class.
        std::vector<std::string> said;
        // "has no property" has to be tried first: such a line also holds a quoted name, and
        // cutting at a quote would not leave the words that the case expects.
        for (const std::string& line : log.lines) {
            const std::size_t quote = line.find(" \"");
            const std::size_t has = line.find("has no property");
            said.push_back(has != std::string::npos     ? line.substr(has)
                           : quote != std::string::npos ? line.substr(quote + 1)
                                                        : line);
        }
        EXPECT_EQ(said, c.said) << c.name;
    }
}

// Needs no registered types, so it does without the fixture.
TEST(XmlEscapeTest, EscapesAndWholeEntities) {
    std::string out;
    XmlEscape("a\"b&c<d>e'f", out);
    EXPECT_EQ(out, "a&quot;b&amp;c&lt;d&gt;e&apos;f");
    // An entity counts only with its semicolon, and text is decoded in one pass: "&amp;amp;"
    // becomes "&amp;" and is not decoded again to "&".
    const struct {
        const char* name;
        const char* text;
        const char* read;
    } rows[] = {
        {"the five", "&quot;&amp;&lt;&gt;&apos;", "\"&<>'"},
        {"&amp followed by a letter stays as written", "&ampx", "&ampx"},
        {"entity cut at the end", "a&lt", "a&lt"},
        {"lone ampersand", "R&D", "R&D"},
        {"ampersand at the end", "x&", "x&"},
        {"other entities are not ours", "&#65;&nbsp;", "&#65;&nbsp;"},
        {"escaped entity", "&amp;amp;", "&amp;"},
    };
    for (const auto& row : rows) {
        // out still holds the text of the step before, so equality also shows that XmlUnescape
        // replaces its output and doesn't append to it.
        XmlUnescape(row.text, out);
        EXPECT_EQ(out, row.read) << row.name;
    }
}

// A property at its default is left out, so an untouched object adds no child at all.
TEST_F(XmlObjectFormTest, AllDefaultObjectWritesAnEmptySchema) {
    const auto sample = Make<CStreamSample>();
    const std::shared_ptr<IXMLNode> schema = CreateXMLNode();
    sample->WriteXml(*schema);
    EXPECT_EQ(schema->GetChildCount(), 0);
}

// Follows one object through writing, two foreign parsers and reading back. The label holds all
// five characters that need escaping, so a mistake in any of them either breaks the document or
// changes the text.
TEST_F(XmlObjectFormTest, PropertiesRoundTripAndOtherToolsReadThem) {
    auto sample = Make<CStreamDerived>();
    sample->label = "a\"b&c<d>e'f";
    sample->count = -4;
    sample->position = {0.5f, -2.0f};
    sample->speed = 1.5f; // the base's default: still written for this class
    sample->steps = {1, 2};
    sample->switches = 1;
    sample->scratch = "never written";
    sample->level = 3;
    sample->tags = {"p<q", "r"};
    std::shared_ptr<IXMLNode> schema;
    const std::string document = WriteDocument(*sample, &schema);
    std::vector<std::string> names;
    for (int i = 0; i < schema->GetChildCount(); ++i)
        names.push_back(schema->GetChild(i)->GetAttribute("NAME"));
    // The order counts as well as the selection. "Always" is written though the test never sets
    // it, and scratch is missing though it was set.
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "Text.Label", "Position", "Speed", "Steps", "Visible",
                                               "Extra.Sub.Level", "Tags", "Always"}));

    TempDir dir;
    const std::string path = dir.File("object.xml");
    WriteFileBytes(path, document);
    // Runs xmllint, and python3 below, as outside programs, so both must be installed where the
    // tests run. An exit code of 0 means the file was well formed.
    EXPECT_EQ(RunTool("xmllint --noout '" + path + "'"), 0) << document;
    // Another parser sees the label as it was.
    const std::string script = dir.File("label.py");
    // The script ends with 0 only when the label matches. If the property is missing, p[0] raises
    // an error, and that gives a non-zero exit code too.
    WriteFileBytes(script, "import sys, xml.etree.ElementTree as E\n"
                           "p = [e for e in E.parse(sys.argv[1]).iter('PROPERTY') if e.get('NAME') == 'Text.Label']\n"
                           "sys.exit(0 if p[0].text == 'a\"b&c<d>e\\'f' else 1)\n");
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + path + "'"), 0);

    // Reads into a new object, so each value that matches must have come from the document or from
    // a default.
    auto copy = Make<CStreamDerived>();
    ReadDocument(document, *copy);
    EXPECT_EQ(copy->label, sample->label);
    EXPECT_EQ(copy->count, -4);
    EXPECT_EQ(copy->position.y, -2.0f);
    EXPECT_EQ(copy->speed, 1.5f);
    EXPECT_EQ(copy->steps, sample->steps);
    EXPECT_EQ(copy->switches, 1u);
    // Empty because the copy keeps its own default: the field was never in the document.
    EXPECT_EQ(copy->scratch, "");
    EXPECT_EQ(copy->level, 3);
    EXPECT_EQ(copy->tags, sample->tags);
    EXPECT_TRUE(copy->GetFlags() & kObjectReadFromXml);
}

// Triggers are listed newest first; the writer starts at the newest one with
// connections and writes from there, oldest first.
TEST_F(XmlObjectFormTest, TriggerWritingOrder) {
    // The list runs OnClick, OnOther, newest first. If only OnClick is connected, writing starts
    // there and takes in the unconnected OnOther; if only OnOther is connected, the start moves
    // past OnClick, which is then left out.
    const struct {
        const char* name;
        bool olderConnected;
        bool newerConnected;
        std::vector<std::string> written;
    } rows[] = {
        {"newer without connections is left out", true, false, {"OnOther"}},
        {"newer with connections takes the older along", false, true, {"OnOther", "OnClick"}},
        {"both", true, true, {"OnOther", "OnClick"}},
        {"none: no TRIGGERS element", false, false, {}},
    };
    for (const auto& row : rows) {
        auto sample = Make<CStreamSample>();
        const auto target = Make<CStreamSample>();
        // "OnOther" joins the list first, so it is the older one.
        if (row.olderConnected)
            ASSERT_TRUE(sample->ConnectTrigger("OnOther", target, "Ping", false));
        else
            sample->GetOrCreateTrigger("OnOther");
        // Both branches leave the trigger in the list; only the connection differs. Without the
        // else branch, a row could not tell a skipped trigger from one that was never there.
        if (row.newerConnected)
            ASSERT_TRUE(sample->ConnectTrigger("OnClick", target, "Ping", false));
        else
            sample->GetOrCreateTrigger("OnClick");
        std::shared_ptr<IXMLNode> schema;
        const std::string document = WriteDocument(*sample, &schema);
        const std::shared_ptr<IXMLNode> triggers = schema->FindChild("TRIGGERS");
        std::vector<std::string> written;
        // triggers is null when nothing was written, so the loop tests it before asking for the
        // child count.
        for (int i = 0; triggers && i < triggers->GetChildCount(); ++i)
            written.push_back(triggers->GetChild(i)->GetAttribute("name"));
        EXPECT_EQ(written, row.written) << row.name;
        EXPECT_EQ(triggers != nullptr, !row.written.empty()) << row.name;

        TempDir dir;
        WriteFileBytes(dir.File("triggers.xml"), document);
        EXPECT_EQ(RunTool("xmllint --noout '" + dir.File("triggers.xml") + "'"), 0) << document;
        auto copy = Make<CStreamSample>();
        ReadDocument(document, *copy);
        const auto onClick = copy->FindTrigger("OnClick");
        // A trigger that was left out may be absent from the copy, so a null result counts as no
        // connections. The check is on connections and not on whether the trigger exists.
        EXPECT_EQ(onClick ? onClick->GetConnectionCount() : 0, row.newerConnected ? 1 : 0) << row.name;
        const auto onOther = copy->FindTrigger("OnOther");
        EXPECT_EQ(onOther ? onOther->GetConnectionCount() : 0, row.olderConnected ? 1 : 0) << row.name;
    }
}

// "Extra.Sub.Level" is split at its last dot into the group "Extra.Sub" and the name "Level".
// "Count." would leave an empty name, so it sets nothing and count stays 0. In the label, "&ampy"
// lacks the semicolon and stays as written, while "&lt;" is decoded.
TEST_F(XmlObjectFormTest, NamesGroupsAndUnknownProperties) {
    auto derived = Make<CStreamDerived>();
    ReadSchema("<SCHEMA><PROPERTY NAME=\"Extra.Sub.Level\">8</PROPERTY><PROPERTY NAME=\"Count.\">5</PROPERTY>"
               "<PROPERTY NAME=\"\">6</PROPERTY><OTHER NAME=\"Count\">7</OTHER>"
               "<PROPERTY NAME=\"Text.Label\">x&ampy &lt;</PROPERTY></SCHEMA>",
               *derived);
    EXPECT_EQ(derived->level, 8) << "the group keeps its own dot";
    EXPECT_EQ(derived->count, 0) << "a name ending in '.' or empty, and other elements, are ignored";
    EXPECT_EQ(derived->label, "x&ampy <");

    auto legacy = Make<CStreamLegacy>();
    ReadSchema("<SCHEMA><PROPERTY NAME=\"OldValues\">4</PROPERTY><PROPERTY NAME=\"OldValues\">5</PROPERTY>"
               "<PROPERTY NAME=\"Odd.Thing\">z</PROPERTY></SCHEMA>",
               *legacy);
    EXPECT_EQ(legacy->values, (std::vector<std::int32_t>{4, 5})) << "an old name appends one element";
    // A property the class doesn't know reaches the object with its group, name and text apart,
    // which the sample joins with '|'.
    EXPECT_EQ(legacy->unknown, (std::vector<std::string>{"Odd|Thing|z"}));
    // Read into the same object, which already holds 4 and 5. A size of 3 therefore proves that
    // the list was replaced; appending would have given 5.
    ReadSchema("<SCHEMA><PROPERTY NAME=\"OldValueList\">7|8|9</PROPERTY></SCHEMA>", *legacy);
    EXPECT_EQ(legacy->values.size(), 3u) << "or sets the whole vector when the class says so";
}

TEST_F(XmlObjectFormTest, MultivaluedSelection) {
    // Two values have no group, 2 and then 4. The expected 4 shows that the later one serves as
    // the default.
    const std::string grouped = "<SCHEMA><PROPERTY NAME=\"Count\" MULTIVALUED=\"1\"><VALUE GROUP=\"phone\">1</VALUE>"
                                "<VALUE>2</VALUE><VALUE GROUP=\"tablet\">3</VALUE><VALUE>4</VALUE></PROPERTY></SCHEMA>";
    const std::string noDefault = "<SCHEMA><PROPERTY NAME=\"Text.Label\" MULTIVALUED=\"1\">"
                                  "<VALUE GROUP=\"tv\">big</VALUE></PROPERTY></SCHEMA>";
    // The core shares this manager, so the names set at the start of each row are the ones that a
    // read with the core installed goes by.
    auto porting = std::make_shared<CPortingManager>();
    NullEngineCore core;
    core.porting = porting;
    // In the third row the order of the group names decides, not the order in the document: the
    // phone value 1 comes first in the XML, but tablet is named first, so 3 is taken.
    const struct {
        const char* name;
        std::vector<std::string> groups;
        bool withCore;
        std::int32_t count;
    } rows[] = {
        {"no engine core: the last value without a group", {}, false, 4},
        {"no group names", {}, true, 4},
        {"the earliest group name wins", {"tablet", "phone"}, true, 3},
        {"a group no value names", {"desk"}, true, 4},
    };
    for (const auto& row : rows) {
        porting->SetGroupNames(row.groups);
        // Declared outside the if so that the core stays installed for both reads. It is released
        // at the end of each pass, before the next row decides whether it wants a core.
        std::unique_ptr<ScopedEngineCore> installed;
        if (row.withCore)
            installed = std::make_unique<ScopedEngineCore>(&core);
        auto sample = Make<CStreamSample>();
        // A value other than the empty text, so the last check can tell a label that was cleared
        // from one that was left alone.
        sample->label = "before";
        ReadSchema(grouped, *sample);
        EXPECT_EQ(sample->count, row.count) << row.name;
        ReadSchema(noDefault, *sample);
        EXPECT_EQ(sample->label, "") << row.name << ": no match and no default sets the empty text";
    }
}

} // namespace
} // namespace Velto::Test
