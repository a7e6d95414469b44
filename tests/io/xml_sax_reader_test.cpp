/*
 * Drives the XML reader over short in-memory documents and checks which event is current after
 * each call. A small helper feeds a string through a byte stream into a parser and notes whether
 * the reader could start; the tests then match, search and skip in sequence. There is one current
 * event, and successful calls can move it, so the order of the expectations matters: each starts
 * from where the one before left the reader.
 */
#include "io/xml_sax_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/byte_streams.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

// The stream is declared before the reader, so it exists when the constructor body passes its
// address to the parser and is destroyed after the reader.
struct ReaderOver {
    explicit ReaderOver(const std::string& xml) : stream(xml) { began = reader.Begin(ParseXML(&stream)); }
    support::ByteStringReader stream;
    SXMLSaxReader reader;
    bool began = false;
};

constexpr const char* kAtlas =
    "<?xml version=\"1.0\"?>\n"
    "<atlas>\n"
    "  <meta><info a=\"1\"><deep><deeper/></deep></info><note>skip me</note></meta>\n"
    "  <!-- comment -->\n"
    "  <sprite name=\"one\"/>\n"
    "  <group><sprite name=\"nested\"/></group>\n"
    "  <sprite name=\"two\">text</sprite>\n"
    "</atlas>\n";

TEST(XmlSaxReader, FindSkipsWholeElements) {
    ReaderOver over(kAtlas);
    ASSERT_TRUE(over.began);
    SXMLSaxReader& reader = over.reader;
    ASSERT_TRUE(reader.Is(SXMLSaxEvent::ElementStart, "atlas", true));

    // The last argument false keeps the match current, so its attributes can be read next.
    ASSERT_TRUE(reader.Find(SXMLSaxEvent::ElementStart, "sprite", false));
    EXPECT_STREQ(reader.event.FindAttribute("name"), "one");
    EXPECT_EQ(reader.event.FindAttribute("missing"), nullptr);
    ASSERT_TRUE(reader.SkipElement());

    // The sprite inside the group is skipped with its group.
    ASSERT_TRUE(reader.Find(SXMLSaxEvent::ElementStart, "sprite", false));
    EXPECT_STREQ(reader.event.FindAttribute("name"), "two");
    ASSERT_TRUE(reader.Is(SXMLSaxEvent::ElementStart, nullptr, true));
    ASSERT_TRUE(reader.Is(SXMLSaxEvent::Text, nullptr, false));
    EXPECT_STREQ(reader.event.text, "text");
    ASSERT_TRUE(reader.Next());
    EXPECT_TRUE(reader.Is(SXMLSaxEvent::ElementEnd, "atlas", false));
    EXPECT_FALSE(reader.Find(SXMLSaxEvent::ElementStart, "sprite", false));
    EXPECT_TRUE(reader.ended);
}

TEST(XmlSaxReader, IsComparesKindAndName) {
    ReaderOver over("<a><b/></a>");
    SXMLSaxReader& reader = over.reader;
    // A failed match does not advance, even with the last argument true: after two failures the
    // start of "a" is still current.
    EXPECT_FALSE(reader.Is(SXMLSaxEvent::ElementEnd, nullptr, true));
    EXPECT_FALSE(reader.Is(SXMLSaxEvent::ElementStart, "b", true));
    EXPECT_TRUE(reader.Is(SXMLSaxEvent::ElementStart, "a", false));
    EXPECT_TRUE(reader.Is(SXMLSaxEvent::ElementStart, "a", true));
    EXPECT_TRUE(reader.Is(SXMLSaxEvent::ElementStart, "b", true));
    // The self-closing b yields a start event and an end event.
    EXPECT_TRUE(reader.Is(SXMLSaxEvent::ElementEnd, "b", true));
    // Matching the last event and advancing runs out of events.
    EXPECT_FALSE(reader.Is(SXMLSaxEvent::ElementEnd, "a", true));
    EXPECT_TRUE(reader.ended);
}

TEST(XmlSaxReader, WithoutParserOrEventsItHasEnded) {
    SXMLSaxReader reader;
    EXPECT_TRUE(reader.ended);
    EXPECT_FALSE(reader.Begin(nullptr));
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.SkipElement());
    EXPECT_FALSE(reader.Find(SXMLSaxEvent::ElementStart, nullptr, false));

    // Text with no element around it gives the reader nothing to start on.
    ReaderOver none("just text");
    EXPECT_FALSE(none.began);
    EXPECT_TRUE(none.reader.ended);
}

TEST(XmlSaxReader, SkipsDeepAndUnclosedElementsWithoutRecursion) {
    std::string xml = "<r>";
    for (int i = 0; i < 100000; ++i) xml += "<a>";
    for (int i = 0; i < 100000; ++i) xml += "</a>";
    xml += "<after/></r>";
    ReaderOver deep(xml);
    ASSERT_TRUE(deep.reader.Is(SXMLSaxEvent::ElementStart, "r", true));
    // The outermost a is current here, so the skip must pair 100000 starts with their ends before
    // it lands on "after". One call per level could exhaust the stack.
    ASSERT_TRUE(deep.reader.SkipElement());
    EXPECT_TRUE(deep.reader.Is(SXMLSaxEvent::ElementStart, "after", false));

    ReaderOver unclosed("<r><a><b>");
    ASSERT_TRUE(unclosed.reader.Is(SXMLSaxEvent::ElementStart, "r", false));
    // No end tag ever balances the r, so the skip fails by running out of events.
    EXPECT_FALSE(unclosed.reader.SkipElement());
    EXPECT_TRUE(unclosed.reader.ended);
}

} // namespace
} // namespace Velto
