/*
 * Feeds small XML texts to the animated image parser and checks what it reports. A helper struct
 * registers each text as a fake file, parses it at construction and keeps the outcome, so a test
 * checks the result flag first and the getters after it. Separate tests cover a full description,
 * attribute variants, failures, and a parser that is used twice. Frame sizes and offsets come back
 * as fractions of the animation's size, not as pixels.
 */
#include "io/kyve_image_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_data_files.h"

namespace Velto {
namespace {

using Test::FakeDataFiles;

struct Parsed {
    explicit Parsed(const std::string& xml) {
        files.Add("anim.kyveimage", xml);
        result = parser.ParseAnimatedImage("anim.kyveimage");
    }
    FakeDataFiles files;
    // Members are built in declaration order, so files must stay above parser. The text is added
    // only after the parser exists, so the parser has to look into this same object and not into
    // an earlier copy.
    CKyveImageParser parser{files};
    bool result = false;
};

TEST(KyveImageParser, ReadsFramesAndSwitches) {
    // Pixel values are divided by the root size: width 50 of 200 gives 0.25, dx 20 of 200 gives
    // 0.1, dy 10 of 100 gives 0.1. The edges are fractions already and pass through unchanged.
    Parsed p("<AnimatedImage fps=\"4\" blendframes=\"TRUE\" randomstart=\"1\" width=\"200\" height=\"100\">"
             "<frame source=\"a.png\" left=\"0.5\" top=\"0.25\" right=\"0.75\" bottom=\"1\" width=\"50\" dx=\"20\""
             " height=\"25\" dy=\"10\"/>"
             "<frame source=\"b.png\" left=\"word\"/>"
             "<anything source=\"a.png\"/>"
             "</AnimatedImage>");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.files.opened, std::vector<std::string>{"anim.kyveimage"});
    // A source named twice is stored once and frames refer to it by index, so the third frame
    // points back to 0. That frame's element name differs, so child names do not matter. The extra
    // parentheses keep the macro from splitting its argument at the comma.
    EXPECT_EQ(p.parser.GetSources(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(p.parser.GetBlendFrames());
    EXPECT_TRUE(p.parser.GetRandomStart());
    EXPECT_EQ(p.parser.GetImageWidth(), 200);
    EXPECT_EQ(p.parser.GetImageHeight(), 100);
    EXPECT_FLOAT_EQ(p.parser.GetFps(), 4.0f);

    const std::vector<SImageFrame>& frames = p.parser.GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].source, 0);
    EXPECT_EQ(frames[1].source, 1);
    EXPECT_EQ(frames[2].source, 0);
    // The rate becomes a time per frame: 1 / 4 = 0.25 seconds.
    for (const SImageFrame& frame : frames) EXPECT_FLOAT_EQ(frame.duration, 0.25f);

    const SImageFrame& first = frames[0];
    EXPECT_FLOAT_EQ(first.left, 0.5f);
    EXPECT_FLOAT_EQ(first.top, 0.25f);
    EXPECT_FLOAT_EQ(first.right, 0.75f);
    EXPECT_FLOAT_EQ(first.width, 0.25f);
    EXPECT_FLOAT_EQ(first.dx, 0.1f);
    EXPECT_FLOAT_EQ(first.height, 0.25f);
    EXPECT_FLOAT_EQ(first.dy, 0.1f);

    // Defaults: the whole image at the animation's size; a word is no number.
    const SImageFrame& second = frames[1];
    EXPECT_FLOAT_EQ(second.left, 0.0f);
    EXPECT_FLOAT_EQ(second.right, 1.0f);
    EXPECT_FLOAT_EQ(second.bottom, 1.0f);
    EXPECT_FLOAT_EQ(second.width, 1.0f);
    EXPECT_FLOAT_EQ(second.height, 1.0f);
    EXPECT_FLOAT_EQ(second.dx, 0.0f);
}

TEST(KyveImageParser, AttributeTable) {
    struct Case {
        const char* name;
        const char* xml;
        bool blend;
        float duration;
        float width;
        float dx;
    };
    // In the hexadecimal case 0x64 is 100, so a width of 25 becomes 0.25. With no root width there
    // is nothing to divide by, and the frame gets width 1 and dx 0.
    const Case cases[] = {
        {"no fps means one frame a second", "<animatedimage><frame source=\"a\"/></animatedimage>", false, 1.0f, 1, 0},
        {"root name in any case", "<ANIMATEDimage fps=\"2\"><frame source=\"a\"/></ANIMATEDimage>", false, 0.5f, 1, 0},
        {"yes is no boolean", "<animatedimage blendframes=\"yes\"><frame source=\"a\"/></animatedimage>", false, 1.0f, 1, 0},
        {"0 is false", "<animatedimage blendframes=\"0\"><frame source=\"a\"/></animatedimage>", false, 1.0f, 1, 0},
        {"without root width the frame fills it",
         "<animatedimage><frame source=\"a\" width=\"50\" dx=\"20\"/></animatedimage>", false, 1.0f, 1, 0},
        {"hexadecimal width", "<animatedimage width=\"0x64\"><frame source=\"a\" width=\"25\"/></animatedimage>", false,
         1.0f, 0.25f, 0},
        {"empty fps keeps the default", "<animatedimage fps=\"\"><frame source=\"a\"/></animatedimage>", false, 1.0f, 1, 0},
        // Rates that would make endless or negative frames fall back to one a second.
        {"fps 0", "<animatedimage fps=\"0\"><frame source=\"a\"/></animatedimage>", false, 1.0f, 1, 0},
        {"negative fps", "<animatedimage fps=\"-5\"><frame source=\"a\"/></animatedimage>", false, 1.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p(c.xml);
        ASSERT_TRUE(p.result);
        EXPECT_EQ(p.parser.GetBlendFrames(), c.blend);
        ASSERT_EQ(p.parser.GetFrames().size(), 1u);
        const SImageFrame& frame = p.parser.GetFrames()[0];
        EXPECT_FLOAT_EQ(frame.duration, c.duration);
        EXPECT_FLOAT_EQ(frame.width, c.width);
        EXPECT_FLOAT_EQ(frame.dx, c.dx);
    }
}

TEST(KyveImageParser, FailuresLeaveEmptyOrPartialLists) {
    struct Case {
        const char* name;
        const char* xml;
        // Frames accepted before the failing one stay in the list. With a first, then a frame
        // without source, then b, the count is 1: b is never reached.
        std::size_t framesLeft;
    };
    const Case cases[] = {
        {"no children", "<animatedimage fps=\"2\"></animatedimage>", 0},
        {"wrong root", "<image><frame source=\"a\"/></image>", 0},
        {"not XML", "just some bytes", 0},
        {"empty file", "", 0},
        {"frame without source", "<animatedimage><frame source=\"a\"/><frame/><frame source=\"b\"/></animatedimage>", 1},
        {"frame with empty source", "<animatedimage><frame source=\"\"/></animatedimage>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p(c.xml);
        EXPECT_FALSE(p.result);
        ASSERT_EQ(p.parser.GetFrames().size(), c.framesLeft);
        // Even a frame kept from before the error has duration 0, so frame times are set only once
        // the whole list has been read.
        for (const SImageFrame& frame : p.parser.GetFrames()) EXPECT_EQ(frame.duration, 0.0f);
    }

    FakeDataFiles none;
    CKyveImageParser parser(none);
    EXPECT_FALSE(parser.ParseAnimatedImage("missing.kyveimage"));
}

TEST(KyveImageParser, EachParseStartsFromEmptyLists) {
    FakeDataFiles files;
    files.Add("one.kyveimage", "<animatedimage fps=\"5\" width=\"10\" blendframes=\"1\"><f source=\"a\"/></animatedimage>");
    // A root without children fails early: the lists and the blend flag are already cleared, but
    // width 10 and rate 5 from the first file remain.
    files.Add("bad.kyveimage", "<animatedimage/>");
    CKyveImageParser parser(files);
    ASSERT_TRUE(parser.ParseAnimatedImage("one.kyveimage"));
    EXPECT_FALSE(parser.ParseAnimatedImage("bad.kyveimage"));
    EXPECT_TRUE(parser.GetSources().empty());
    EXPECT_TRUE(parser.GetFrames().empty());
    EXPECT_FALSE(parser.GetBlendFrames());
    // Size and rate are only replaced by a file that gets as far as its attributes.
    EXPECT_EQ(parser.GetImageWidth(), 10);
    EXPECT_FLOAT_EQ(parser.GetFps(), 5.0f);
}

} // namespace
} // namespace Velto
