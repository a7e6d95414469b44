#include "io/xml_node_ex.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "io/file_stream_reader.h"
#include "io/xml_sax_parser.h"
#include "support/byte_streams.h"
#include "support/heap_in_use.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

std::shared_ptr<IXMLNode> ParseText(const std::string& xml) {
    support::ByteStringReader reader(xml);
    return LoadXML(&reader);
}

std::string WriteText(IXMLNode& node) {
    support::ByteStringWriter writer;
    node.WriteXML(&writer);
    return writer.Bytes();
}

// One line per element: depth, name, attributes in order, text.
void Describe(IXMLNode& node, int depth, std::string& out) {
    out += std::to_string(depth) + " " + node.GetName();
    out += node.HasNoText() ? "" : std::string(" [") + node.GetText() + "]";
    out += "\n";
    for (int i = 0; i < node.GetChildCount(); ++i) Describe(*node.GetChild(i), depth + 1, out);
}

TEST(XmlNodeParse, ReadsTheEnginesSubset) {
    struct Case {
        const char* name;
        const char* xml;
        const char* tree;  // Describe() of the result
    };
    const Case cases[] = {
        {"quotes and spaces around '='", "<a x='1' y = \"2\">hello</a>", "0 a [hello]\n"},
        {"text keeps its spaces", "<a>  hi there  </a>", "0 a [  hi there  ]\n"},
        {"empty child on an indented line", "<a>\n\t<b/>\n</a>", "0 a\n1 b\n"},
        {"comment between elements", "<r><a/><!-- a <comment> --><b/></r>", "0 r\n1 a\n1 b\n"},
        {"declaration and byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r><c>t</c></r>", "0 r\n1 c [t]\n"},
        {"entity in text kept raw", "<a>x &amp; y&#65;</a>", "0 a [x &amp; y&#65;]\n"},
        {"a second top-level element is a child", "<a/><b/>", "0 a\n1 b\n"},
        {"mixed content keeps the leading text only", "<a>before<b/>after</a><c/>", "0 a [before]\n1 c\n"},
        {"cdata dropped up to its first '>'", "<a><![CDATA[x]]><b/></a>", "0 a\n1 b\n"},
        {"end tag names are not compared", "<a><b></zz><c/></a>", "0 a\n1 b\n1 c\n"},
        {"empty input", "", "0 \n"},
        {"text only", "no markup at all", "0 \n"},
    };
    for (const Case& c : cases) {
        auto node = ParseText(c.xml);
        std::string tree;
        Describe(*node, 0, tree);
        EXPECT_EQ(tree, c.tree) << c.name;
    }
}

// Each element knows the line of its start tag, as a message about the data names it; the
// parser's zero bytes where a line break ended a name, and an attribute that decodes shorter,
// move no later line.
TEST(XmlNodeParse, EachElementKnowsItsLine) {
    const std::string xml = "<?xml version=\"1.0\"?>\n"
                            "<r>\n"
                            "\t<a x=\"&amp;\n&lt;\"/>\n"
                            "\t<b\n"
                            "\t\ty=\"1\">text\n"
                            "\t</b><c/>\n"
                            "\t<!-- <d/>\n -->\n"
                            "\t<e\n/>\n"
                            "</r>\n";
    std::string lines;
    const auto describe = [&lines](const IXMLNode& node, auto&& self) -> void {
        lines += std::string(node.GetName()) + ":" + std::to_string(node.GetLine()) + " ";
        for (int i = 0; i < node.GetChildCount(); ++i) self(*node.GetChild(i), self);
    };
    describe(*ParseText(xml), describe);
    EXPECT_EQ(lines, "r:2 a:3 b:5 c:7 e:10 ");
    support::ByteStringReader named(xml, "Game\\scenes\\room.kyvemap");
    const auto fromFile = LoadXML(&named);
    EXPECT_STREQ(fromFile->GetSourceName(), "Game\\scenes\\room.kyvemap");
    EXPECT_STREQ(fromFile->GetChild(0)->GetSourceName(), "Game\\scenes\\room.kyvemap");
    // A node made in code has neither.
    const auto made = CreateXMLNode();
    EXPECT_EQ(made->GetLine(), 0u);
    EXPECT_EQ(made->GetSourceName(), nullptr);
}

// What the reader finds wrong while it keeps reading, each with the line it was found on and
// the elements open there: an end tag naming another element, or without its '>' (after a
// text, where the end tag is otherwise passed over, and after children), and a text that ends
// with elements open, cut short or given up on at a quote left open. The tree is what the
// lenient reading always made of the text.
TEST(XmlNodeParse, ReadProblemsNameTheirLineAndTheOpenElements) {
    struct Case {
        const char* text;
        const char* tree;
        const char* problems;  // "<line> <open elements> | <message>" each, one a line
    };
    const Case cases[] = {
        {"<r>\n<a>1</a >\n<b/><c></c>\n</r>\n", "0 r\n1 a [1]\n1 b\n1 c\n", ""},
        {"<r>\n<p n=\"1\">v</q>\n<p>w</p>\n</r>", "0 r\n1 p [v]\n1 p [w]\n",
         "2 r p | the end tag </q> closes <p> of line 2; </p> was expected\n"},
        {"<r>\n<p>v</p\n<p>w</p>\n</r>", "0 r\n1 p [v]\n1 p [w]\n", "2 r p | the end tag </p has no '>'; </p> was expected\n"},
        {"<r>\n<o>\n<p/>\n</oo>\n</r>", "0 r\n1 o\n2 p\n",
         "4 r o | the end tag </oo> closes <o> of line 2; </o> was expected\n"},
        {"<r>\n<o>\n</o\n<p/>\n</r>", "0 r\n1 o\n", "3 r o | the end tag </o has no '>'; </o> was expected\n"},
        {"<r>\n<o>\n<p>v</p>\n<q/>", "0 r\n1 o\n2 p [v]\n2 q\n",
         "2 r o | the XML ends with 2 elements still open, the last of them <o> here (cut short, or a tag left open?)\n"},
        {"<r>\n<o a=\"1\">\n<p b=\"2>\n</p>\n</o>\n</r>", "0 r\n1 o\n",
         "3 r o | the XML cannot be read past this line (a quote or a tag left open, or the file cut short?); it "
         "closes 2 elements still open, the last <o> of line 2\n"},
        // An end tag past the top element's end closes nothing: what follows is read with its
        // own open elements, and the top element's end tag after it is one more such.
        {"<r>\n<a>\n</a>\n</a>\n</a>\n<o>\n<p>v</q>\n</o>\n</r>\n", "0 r\n1 a\n1 o\n2 p [v]\n",
         "4 r | the end tag </a> closes <r> of line 1; </r> was expected\n"
         "5 | the end tag </a> closes no element: the top element <r> ended before it\n"
         "7 o p | the end tag </q> closes <p> of line 7; </p> was expected\n"
         "9 | the end tag </r> closes no element: the top element <r> ended before it\n"},
        // Line breaks inside values, decoded or not, and after names move no line.
        {"<r\nx=\"&#10;&amp;\n\">\n<a\ny='\n'>t</b>\n</r>", "0 r\n1 a [t]\n",
         "6 r a | the end tag </b> closes <a> of line 4; </a> was expected\n"},
    };
    for (const Case& c : cases) {
        const auto node = ParseText(c.text);
        std::string tree;
        Describe(*node, 0, tree);
        EXPECT_EQ(tree, c.tree) << c.text;
        std::string problems;
        for (const SXmlReadProblem& problem : node->TakeReadProblems()) {
            std::string open;
            for (const SXmlOpenElement* element = problem.open; element; element = element->outer)
                open = std::string(" ") + element->element->GetName() + open;
            problems += std::to_string(problem.line) + open + " | " + problem.message + "\n";
        }
        EXPECT_EQ(problems, c.problems) << c.text;
        EXPECT_TRUE(node->TakeReadProblems().empty()) << "handed over once";
        EXPECT_TRUE(node->GetChild(0) == nullptr || node->GetChild(0)->TakeReadProblems().empty());
    }
}

// A damaged text costs memory in proportion to its size however deep its problems lie, and keeps
// a bounded list of them: the first ones, each with its line, the tag expected and the innermost
// element open (the others through it), then how many were left out from which line on.
TEST(XmlNodeParse, ReadProblemsStayBoundedInMemoryAndNumber) {
    struct Case {
        const char* label;
        std::string text;
        std::size_t problems;
        std::uint32_t firstLine;
        std::size_t firstDepth;  // open elements of the first problem
        std::string firstMessage;
    };
    auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "<a>\n";
        for (std::size_t i = 0; i < depth; ++i) text += "</b>\n";
        return text;
    };
    std::string flat = "<r>\n";
    for (int i = 0; i < 500; ++i) flat += "<p>v</q>\n";
    flat += "</r>\n";
    const Case cases[] = {
        {"9,000 nested, each closed by </b>", nested(9000), 9000, 9001, 9000,
         "the end tag </b> closes <a> of line 9000; </a> was expected"},
        {"30,000 nested, each closed by </b>", nested(30000), 30000, 30001, 30000,
         "the end tag </b> closes <a> of line 30000; </a> was expected"},
        {"500 side by side", flat, 500, 2, 2, "the end tag </q> closes <p> of line 2; </p> was expected"},
    };
    for (const Case& c : cases) {
        const std::size_t before = support::HeapBytesInUse();
        const auto node = ParseText(c.text);
        const std::size_t kept = support::HeapBytesInUse() - before;
        // The nodes, the text and the problems' few lines of their own; copies of the open
        // elements in each problem took hundreds of times the text.
        EXPECT_LT(kept, 40 * c.text.size()) << c.label;
        const std::vector<SXmlReadProblem> problems = node->TakeReadProblems();
        ASSERT_EQ(problems.size(), kMaxXmlReadProblems + 1) << c.label;
        EXPECT_EQ(problems[0].line, c.firstLine) << c.label;
        EXPECT_EQ(problems[0].message, c.firstMessage) << c.label;
        std::size_t depth = 0;
        for (const SXmlOpenElement* open = problems[0].open; open; open = open->outer) ++depth;
        EXPECT_EQ(depth, c.firstDepth) << c.label;
        ASSERT_TRUE(problems[0].open) << c.label;
        EXPECT_STREQ(problems[0].open->element->GetName(), c.firstMessage.find("<a>") != std::string::npos ? "a" : "p");
        EXPECT_EQ(problems[kMaxXmlReadProblems].line, problems[kMaxXmlReadProblems - 1].line + 1) << c.label;
        EXPECT_EQ(problems[kMaxXmlReadProblems].message,
                  std::to_string(c.problems - kMaxXmlReadProblems) + " more problems from this line on are not listed")
            << c.label;
    }
}

// Past the cap, the problem after which nothing more is read, or the end with elements still
// open, is listed after the count of those left out: it is the one that loses data.
TEST(XmlNodeParse, TheProblemThatLosesTheRestIsListedPastTheCap) {
    std::string many = "<r>\n";
    for (int i = 0; i < 150; ++i) many += "<p>v</q>\n";
    const struct {
        const char* label;
        std::string text;
        std::uint32_t line;
        std::string open;
        std::string message;
    } cases[] = {
        {"a quote left open", many + "<o a=\"1\">\n<p b=\"2>\n</p>\n</o>\n</r>\n", 153, "r o",
         "the XML cannot be read past this line (a quote or a tag left open, or the file cut short?); it closes 2 "
         "elements still open, the last <o> of line 152"},
        {"cut short", many + "<o>\n<p/>\n", 152, "r o",
         "the XML ends with 2 elements still open, the last of them <o> here (cut short, or a tag left open?)"},
    };
    for (const auto& c : cases) {
        const auto node = ParseText(c.text);
        const std::vector<SXmlReadProblem> problems = node->TakeReadProblems();
        ASSERT_EQ(problems.size(), kMaxXmlReadProblems + 2) << c.label;
        EXPECT_EQ(problems[kMaxXmlReadProblems].message, "50 more problems from this line on are not listed") << c.label;
        EXPECT_EQ(problems[kMaxXmlReadProblems].line, 102u) << c.label;
        const SXmlReadProblem& last = problems.back();
        EXPECT_EQ(last.line, c.line) << c.label;
        EXPECT_EQ(last.message, c.message) << c.label;
        std::string open;
        for (const SXmlOpenElement* element = last.open; element; element = element->outer)
            open = std::string(element->element->GetName()) + (open.empty() ? "" : " ") + open;
        EXPECT_EQ(open, c.open) << c.label;
    }
}

// Problems no reader took are warned of with the file as written and the line when the tree goes.
TEST(XmlNodeParse, ReadProblemsNotTakenAreWarnedOfWhenTheTreeGoes) {
    std::vector<std::string> told;
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        told.push_back(std::to_string(level) + " " + message);
    });
    {
        support::ByteStringReader reader("<fonts>\n<font>\n</fnt>\n", "Game\\fonts.xml");
        auto node = LoadXML(&reader);
        EXPECT_TRUE(told.empty()) << "not while the tree lives";
        auto held = node->GetChild(0);
        node.reset();
        EXPECT_TRUE(told.empty()) << "an element held keeps the tree";
    }
    SetLogSink(previous);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "2 Game/fonts.xml:3: the end tag </fnt> closes <font> of line 2; </font> was expected",
                        "2 Game/fonts.xml:1: the XML ends with 1 element still open, the last of them <fonts> here (cut "
                        "short, or a tag left open?)",
                    }));
}

TEST(XmlNodeParse, AttributesAreReadDecodedAndFirstWins) {
    auto node = ParseText(
        "<a x='1' y = \"2\" x=\"3\" e=\"\" v=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x263A;&#10;\""
        " raw=\"&bogus; &#xD800; &#0; & &amp\">t</a>");
    EXPECT_STREQ(node->GetAttribute("x"), "1");
    EXPECT_STREQ(node->GetAttribute(std::string("y")), "2");
    EXPECT_TRUE(node->HasAttribute("e"));
    EXPECT_STREQ(node->GetAttribute("e"), "");
    EXPECT_FALSE(node->HasAttribute("missing"));
    EXPECT_STREQ(node->GetAttribute("missing"), "");
    EXPECT_STREQ(node->GetAttribute("v"), "<&>\"'A\xE2\x98\xBA\n");
    EXPECT_STREQ(node->GetAttribute("raw"), "&bogus; &#xD800; &#0; & &amp");
}

TEST(XmlNodeParse, AttributeWithoutValueStopsWithTheErrorFlag) {
    const std::string xml = "<r><a/><b c/>\n<d/></r>";
    auto node = ParseText(xml);
    std::string tree;
    Describe(*node, 0, tree);
    EXPECT_EQ(tree, "0 r\n1 a\n");

    support::ByteStringReader reader(xml);
    CXMLSaxParser parser;
    ASSERT_TRUE(parser.Begin(&reader, 0));
    SXMLSaxEvent event;
    int events = 0;
    while (parser.NextEvent(event)) ++events;
    EXPECT_EQ(events, 3);  // start r, start a, end a
    EXPECT_TRUE(parser.HasError());
}

TEST(XmlNodeParse, MalformedOrTruncatedInputNeverReadsPastTheBuffer) {
    const std::string xml =
        "<?xml version=\"1.0\"?><!-- c --><root a=\"1\" b='&amp;'><![CDATA[x]]>"
        "<child name=\"x\">text</child><empty/><n k = 'v' /></root>";
    for (std::size_t length = 0; length <= xml.size(); ++length) {
        auto node = ParseText(xml.substr(0, length));
        WriteText(*node);
    }
    const char* broken[] = {"<", "<a", "<a ", "<a b", "<a b=", "<a b='", "<!--", "<![", "</", "<?", "<a>", "<a/"};
    for (const char* text : broken) {
        support::ByteStringReader reader(text);
        CXMLSaxParser parser;
        ASSERT_TRUE(parser.Begin(&reader, 0)) << text;
        SXMLSaxEvent event;
        for (int guard = 0; guard < 10 && parser.NextEvent(event); ++guard) {
        }
    }
}

TEST(XmlNodeParse, ShortOrMissingStreamLeavesTheNodeEmpty) {
    support::ByteStringReader reader("<a><b/></a>");
    CXMLNodeEx node;
    node.SetName("old");
    node.Parse(&reader, 1000);  // more than the stream holds: refused before allocating
    EXPECT_STREQ(node.GetName(), "");
    node.Parse(nullptr, 0);
    EXPECT_EQ(node.GetChildCount(), 0);

    reader.Seek(3);
    node.Parse(&reader, 4);  // "<b/>"
    EXPECT_STREQ(node.GetName(), "b");
    EXPECT_EQ(ParseXML(nullptr), nullptr);
}

TEST(XmlNodeWrite, WritesIndentedElements) {
    auto empty = ParseText("<a>\n  <b/>\n</a>");
    EXPECT_EQ(WriteText(*empty), "<a>\n\t<b/>\n</a>\n");

    auto node = CreateXMLNode();
    node->SetName("n");
    node->SetAttribute("z", "1");
    node->SetAttribute("a", "2");
    node->SetAttribute("B", "3");
    node->SetAttribute("\xC3\xA9", "4");
    EXPECT_EQ(WriteText(*node), "<n B=\"3\" a=\"2\" z=\"1\" \xC3\xA9=\"4\"/>\n");

    auto single = CreateXMLNode();
    single->SetName("k");
    single->SetAttribute("v", "x");
    EXPECT_EQ(WriteText(*single), "<k v=\"x\"/>\n");

    auto text = CreateXMLNode();
    text->SetName("t");
    text->SetText("a<b &amp;");
    EXPECT_EQ(WriteText(*text), "<t>a<b &amp;</t>\n");

    auto nameless = CreateXMLNode();
    nameless->CreateChild()->SetName("lost");
    EXPECT_EQ(WriteText(*nameless), "");
    node->WriteXML(nullptr);
}

TEST(XmlNodeWrite, DepthBeyondTenIsNotIndented) {
    auto root = CreateXMLNode();
    root->SetName("d0");
    auto node = root;
    for (int depth = 1; depth <= 12; ++depth) {
        node = node->CreateChild();
        node->SetName("d" + std::to_string(depth));
    }
    std::istringstream lines(WriteText(*root));
    std::string line;
    std::vector<std::string> opening;
    while (std::getline(lines, line) && opening.size() < 13) opening.push_back(line);
    for (int depth = 0; depth <= 12; ++depth) {
        const std::string tabs(depth >= 1 && depth <= 10 ? depth : 0, '\t');
        const std::string tail = depth == 12 ? "/>" : ">";
        EXPECT_EQ(opening[depth], tabs + "<d" + std::to_string(depth) + tail) << depth;
    }
}

TEST(XmlNodeTree, ChildrenSettersAndRemoval) {
    auto root = ParseText("<r><x id=\"1\"/><y/><x id=\"2\"><z>deep</z></x></r>");
    EXPECT_EQ(root->GetChildCount(), 3);
    EXPECT_STREQ(root->FindChild("x")->GetAttribute("id"), "1");
    EXPECT_EQ(root->FindChild("nope"), nullptr);
    EXPECT_EQ(root->FindChild(nullptr), nullptr);
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    EXPECT_TRUE(root->NameIs("r"));
    EXPECT_FALSE(root->NameIs(std::string("R")));

    auto held = root->GetChild(2);
    auto grandchild = held->GetChild(0);
    root->RemoveChild(2);
    root->RemoveChild(7);
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_STREQ(held->GetName(), "");
    EXPECT_EQ(held->GetChildCount(), 0);
    EXPECT_FALSE(held->HasAttribute("id"));
    EXPECT_STREQ(grandchild->GetName(), "");
    EXPECT_TRUE(grandchild->HasNoText());

    // Pool strings replaced by copies; a node's own text passed back in survives.
    auto y = root->GetChild(1);
    y->SetText("fresh");
    y->SetText(y->GetText());
    EXPECT_STREQ(y->GetText(), "fresh");
    y->SetText("");
    EXPECT_TRUE(y->HasNoText());
    y->SetAttribute("", "ignored");
    y->SetAttribute("k", "");
    EXPECT_TRUE(y->HasAttribute("k"));
    y->SetAttribute("k", "v");
    EXPECT_STREQ(y->GetAttribute("k"), "v");
    y->SetName("");
    EXPECT_STREQ(y->GetName(), "");
    EXPECT_EQ(WriteText(*root), "<r>\n\t<x id=\"1\"/>\n</r>\n");

    // A removed child nobody holds is freed at once; a held one when its holder lets go.
    std::weak_ptr<IXMLNode> unheld = root->GetChild(0);
    root->RemoveChild(0);
    EXPECT_TRUE(unheld.expired());
    std::weak_ptr<IXMLNode> released = held;
    held.reset();
    EXPECT_TRUE(released.expired());
}

TEST(XmlNodeTree, ParsedStringsOutliveTheParseAndTheRoot) {
    std::shared_ptr<IXMLNode> child;
    {
        auto root = ParseText("<r><c a=\"v\">text</c></r>");
        child = root->GetChild(0);
    }
    EXPECT_STREQ(child->GetText(), "text");
    EXPECT_STREQ(child->GetAttribute("a"), "v");
}

// A grandchild held alone keeps the document its strings lie in, and every
// request for a child answers the same node.
TEST(XmlNodeTree, HeldGrandchildOutlivesItsTree) {
    auto root = ParseText("<r><c><g k=\"v\">deep</g></c><d/></r>");
    EXPECT_EQ(root->GetChild(1), root->GetChild(1));
    EXPECT_EQ(root->FindChild("d"), root->GetChild(1));
    auto grandchild = root->GetChild(0)->GetChild(0);
    std::weak_ptr<IXMLNode> child = root->GetChild(0);
    root.reset();
    EXPECT_TRUE(child.expired());
    EXPECT_STREQ(grandchild->GetName(), "g");
    EXPECT_STREQ(grandchild->GetText(), "deep");
    EXPECT_STREQ(grandchild->GetAttribute("k"), "v");
}

// Parsed names, values and child lists edited in place, a parse into a child,
// then a second parse of the root: the holders of the old nodes see them empty.
TEST(XmlNodeTree, EditsAndReparsesOfAParsedTree) {
    support::ByteStringReader first("<r a='1' b='2'><c n='x'>one</c><d/><e/></r>");
    CXMLNodeEx root;
    root.Parse(&first, 0);
    auto c = root.GetChild(0);
    auto d = root.GetChild(1);
    support::ByteStringReader second("<s><t>two</t></s>");
    d->Parse(&second, 0);
    auto t = d->GetChild(0);
    c->SetAttribute("n", "y");
    c->SetAttribute("m", "z");
    c->CreateChild()->SetName("new");
    c->SetText("once");
    root.SetName("R");
    root.SetAttribute("a", "");
    root.RemoveChild(2);
    EXPECT_EQ(WriteText(root),
              "<R a=\"\" b=\"2\">\n\t<c m=\"z\" n=\"y\">once\n\t\t<new/>\n\t</c>\n\t<s>\n\t\t<t>two</t>\n\t</s>\n</R>\n");

    support::ByteStringReader third("<q/>");
    root.Parse(&third, 0);
    EXPECT_STREQ(root.GetName(), "q");
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_FALSE(root.HasAttribute("b"));
    for (const auto& node : {c, d, t}) {
        EXPECT_STREQ(node->GetName(), "");
        EXPECT_EQ(node->GetChildCount(), 0);
        EXPECT_TRUE(node->HasNoText());
    }
    EXPECT_FALSE(c->HasAttribute("m"));
}

// Values and texts of every short length, with a reference at every place in
// them and the document at every alignment, come back exactly.
TEST(XmlNodeParse, ValuesAndTextsOfEveryLengthAndPlacement) {
    for (std::size_t length = 0; length <= 24; ++length) {
        // A reference before byte `at`, none when at is beyond the value.
        for (std::size_t at = 0; at <= length + 1; ++at) {
            std::string raw;
            std::string decoded;
            for (std::size_t i = 0; i <= length; ++i) {
                if (i == at) {
                    raw += i % 2 ? "&lt;" : "&#65;";
                    decoded += i % 2 ? '<' : 'A';
                }
                if (i == length) break;
                raw += static_cast<char>('a' + i % 26);
                decoded += static_cast<char>('a' + i % 26);
            }
            for (std::size_t shift = 0; shift < 8; ++shift) {
                const std::string xml =
                    std::string(shift, ' ') + "<r><e d=\"" + raw + "\" s='" + raw + "'>" + raw + "</e><f/></r>";
                auto root = ParseText(xml);
                auto element = root->GetChild(0);
                ASSERT_TRUE(element) << xml;
                EXPECT_EQ(element->GetAttribute("d"), decoded) << xml;
                EXPECT_EQ(element->GetAttribute("s"), decoded) << xml;
                EXPECT_EQ(element->GetText(), raw) << xml;
                EXPECT_EQ(element->HasNoText(), raw.empty()) << xml;
                ASSERT_EQ(root->GetChildCount(), 2) << xml;
                EXPECT_TRUE(root->GetChild(1)->NameIs("f")) << xml;
            }
        }
    }
}

TEST(XmlNodeTree, DeepNestingDoesNotExhaustTheStack) {
    constexpr int kDepth = 100000;
    std::string xml;
    for (int i = 0; i < kDepth; ++i) xml += "<a>";
    xml += "leaf";
    auto root = ParseText(xml);
    int depth = 0;
    for (auto node = root; node && node->GetChildCount() > 0; node = node->GetChild(0)) ++depth;
    EXPECT_EQ(depth, kDepth - 1);
    const std::string written = WriteText(*root);
    EXPECT_EQ(written.find("leaf"), written.rfind("leaf"));
    auto copy = ParseText(written);
    root->GetChild(0)->GetChild(0);
    root->RemoveChild(0);
    root.reset();
    copy.reset();
}

// Every document the writer makes from awkward values is well-formed to an
// outside reader, and both that reader and ours give back the values.
TEST(XmlNodeWrite, AwkwardValuesRoundTripThroughOutsideTools) {
    const std::vector<std::string> values = {
        "plain", "double \" quote", "single ' quote", "less < and > greater", "amp & and &amp; literal",
        "&#65; reference-like", "tab\tnew\nline\rreturn", "UTF-8 \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", " spaced ",
        "]]> <!-- -->",
    };
    auto root = CreateXMLNode();
    root->SetName("values");
    for (const std::string& value : values) {
        auto child = root->CreateChild();
        child->SetName("v");
        child->SetAttribute("value", value);
    }
    support::TempDir dir;
    const std::string path = dir.File("values.xml");
    const std::string written = WriteText(*root);
    support::WriteFileBytes(path, written);
    ASSERT_EQ(support::RunTool("xmllint --noout '" + path + "'"), 0) << written;

    const std::string hexPath = dir.File("values.hex");
    ASSERT_EQ(support::RunTool("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                            "r = E.parse(sys.argv[1]).getroot()\n"
                            "print('\\n'.join(c.get('value').encode().hex() for c in r))\" '" +
                            path + "' > '" + hexPath + "'"),
              0);
    std::istringstream hexLines(support::ReadFileBytes(hexPath));
    auto reread = ParseText(written);
    ASSERT_EQ(reread->GetChildCount(), static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(reread->GetChild(static_cast<int>(i))->GetAttribute("value"), values[i]) << i;
        std::string hex;
        std::getline(hexLines, hex);
        std::string decoded;
        for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
            decoded += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
        EXPECT_EQ(decoded, values[i]) << "python reading of value " << i;
    }
}

// A document written by python's ElementTree (texts without markup characters)
// parses to the tree python itself describes.
TEST(XmlNodeParse, ReadsDocumentsWrittenByElementTree) {
    support::TempDir dir;
    const std::string xmlPath = dir.File("tree.xml");
    const std::string expectedPath = dir.File("tree.txt");
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "root = E.Element('map', {'version': '2', 'title': 'A \"quoted\" <title> & more'})\n"
        "for i in range(3):\n"
        "    obj = E.SubElement(root, 'OBJECT', {'NAME': 'obj%d' % i, 'CLASS': 'C\\u00e9'})\n"
        "    field = E.SubElement(obj, 'FIELD', {'NAME': 'Pos', 'b': 'x', 'a': 'line\\nbreak'})\n"
        "    field.text = ' value %d ' % i\n"
        "    E.SubElement(obj, 'EMPTY')\n"
        "E.ElementTree(root).write(sys.argv[1], encoding='utf-8', xml_declaration=True)\n"
        "def describe(e, d, out):\n"
        "    out.append('%d %s %s%s' % (d, e.tag, ' '.join('%s=%s' % kv for kv in sorted(e.attrib.items())),"
        " (' [' + e.text + ']') if e.text else ''))\n"
        "    for c in e: describe(c, d + 1, out)\n"
        "out = []\n"
        "describe(root, 0, out)\n"
        "open(sys.argv[2], 'w', encoding='utf-8').write('\\n'.join(out) + '\\n')\n";
    const std::string scriptPath = dir.File("make.py");
    support::WriteFileBytes(scriptPath, script);
    ASSERT_EQ(support::RunTool("/usr/bin/python3 '" + scriptPath + "' '" + xmlPath + "' '" + expectedPath + "'"), 0);

    CStreamReader file(xmlPath);
    ASSERT_TRUE(file.Open());
    auto root = LoadXML(&file);
    std::string ours;
    std::vector<std::pair<std::shared_ptr<IXMLNode>, int>> pending;
    pending.emplace_back(root, 0);
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        ours += std::to_string(depth) + " " + node->GetName() + " ";
        std::string attributes;
        for (const char* key : {"CLASS", "NAME", "a", "b", "title", "version"}) {
            if (node->HasAttribute(key)) attributes += (attributes.empty() ? "" : " ") + std::string(key) + "=" + node->GetAttribute(key);
        }
        ours += attributes + (node->HasNoText() ? "" : std::string(" [") + node->GetText() + "]") + "\n";
        for (int i = node->GetChildCount() - 1; i >= 0; --i) pending.push_back({node->GetChild(i), depth + 1});
    }
    EXPECT_EQ(ours, support::ReadFileBytes(expectedPath));
}

} // namespace
} // namespace Velto
