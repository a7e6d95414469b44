// Line breaking of label texts over a fixed-advance font, against the break positions of
// the standard's own test file, and over DejaVu Sans through FreeType.
#include "label_test_support.h"

#include "gfx/font_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Velto::Test {
namespace {

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    const char* language;
    std::vector<std::string> lines;
};

TEST(TextLinesTest, WrapsAtOpportunitiesWithinTheWidth) {
    const WrapCase cases[] = {
        {"space stays on the first line", "hello world", 60.0f, "", {"hello ", "world"}},
        {"line feed breaks", "a\nb", 100.0f, "", {"a", "b"}},
        {"trailing line feed adds an empty line", "ab\n", 100.0f, "", {"ab", ""}},
        {"word wider than the width stays whole", "abcdefghij", 30.0f, "", {"abcdefghij"}},
        {"long word runs on to the next opportunity", "ab cdefgh ij", 30.0f, "", {"ab ", "cdefgh ", "ij"}},
        {"overflow below tolerance does not break", "ab cd", 49.9999f, "", {"ab cd"}},
        {"overflow above tolerance breaks", "ab cd", 49.999f, "", {"ab ", "cd"}},
        {"no width break after a line's first character", "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", 5.0f, "zh",
         {"\xe4\xb8\xad\xe6\x96\x87", "\xe5\xad\x97"}},
        {"mandatory breaks within the width", "one\ntwo\n\nthree", 1000.0f, "", {"one", "two", "", "three"}},
        {"Chinese breaks between characters",
         "\xe6\x88\x91\xe4\xbb\xac\xe6\x98\xaf\xe6\x9c\x8b\xe5\x8f\x8b", 25.0f, "zh",
         {"\xe6\x88\x91\xe4\xbb\xac", "\xe6\x98\xaf\xe6\x9c\x8b", "\xe5\x8f\x8b"}},
        {"empty text", "", 100.0f, "", {}},
    };
    FixedAdvanceFont font;
    for (const WrapCase& c : cases) {
        std::vector<std::string> lines{"stale"};
        WrapTextLines(c.text, c.width, font, c.language, lines);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    std::vector<std::string> lines{"stale"};
    WrapTextLines("hello", 100.0f, std::shared_ptr<IGfxFont>(), lines);
    EXPECT_TRUE(lines.empty()) << "no font";
}

TEST(TextLinesTest, SplitsAtMandatoryBreaksOnly) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a long line with spaces", {"a long line with spaces"}},
        {"a\n\nb", {"a", "", "b"}},
        {"ab\n", {"ab"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> lines{"stale"};
        SplitTextLines(text, lines);
        EXPECT_EQ(lines, expected) << text;
    }
}

TEST(TextLinesTest, LibraryEndsEveryTextWithAMandatoryBreak) {
    std::vector<char> breaks;
    ComputeLineBreaks("ab c", "", breaks);
    ASSERT_EQ(breaks.size(), 4u);
    EXPECT_EQ(breaks[3], kBreakMandatory);
    EXPECT_EQ(breaks[2], kBreakAllowed);
}

// One line of the standard's test file: its code points and after which of them a break
// is allowed (the end always).
struct BreakSample {
    std::vector<std::uint32_t> codePoints;
    std::vector<bool> breakAfter;
    std::string source;
};

std::vector<BreakSample> ReadLatinSamples(const std::string& path) {
    std::vector<BreakSample> samples;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::string body = line.substr(0, line.find('#'));
        std::istringstream tokens(body);
        std::string token;
        BreakSample sample;
        bool usable = true;
        while (tokens >> token) {
            if (token == "\xc3\x97" || token == "\xc3\xb7") {
                if (!sample.codePoints.empty())
                    sample.breakAfter.back() = token == "\xc3\xb7";
                continue;
            }
            const std::uint32_t codePoint = static_cast<std::uint32_t>(std::stoul(token, nullptr, 16));
            // Latin-1 only; terminators and line feeds do not survive as line text.
            if (codePoint > 0xFF || codePoint == 0 || codePoint == 0x0A)
                usable = false;
            sample.codePoints.push_back(codePoint);
            sample.breakAfter.push_back(false);
        }
        if (usable && !sample.codePoints.empty()) {
            sample.source = line;
            samples.push_back(std::move(sample));
        }
    }
    return samples;
}

// The number rule was rewritten after the library's Unicode version: prefix and postfix
// signs ($ + backslash £ ¤ ¥ ± % ¢ °) no longer join what follows unless a digit comes, and an
// infix separator or hyphen before a digit joins only after a digit. Lines that meet it are
// not comparable.
bool ChangedSinceLibrary(const BreakSample& sample) {
    const auto isPrefixOrPostfix = [](std::uint32_t c) {
        return c == 0x24 || c == 0x2B || c == 0x5C || c == 0xA3 || c == 0xA4 || c == 0xA5 || c == 0xB1 ||
               c == 0x25 || c == 0xA2 || c == 0xB0;
    };
    const auto isSeparatorOrHyphen = [](std::uint32_t c) {
        return c == 0x2C || c == 0x2E || c == 0x3A || c == 0x3B || c == 0x2D;
    };
    const auto isDigit = [](std::uint32_t c) { return c >= 0x30 && c <= 0x39; };
    for (std::size_t i = 0; i < sample.codePoints.size(); ++i) {
        const std::uint32_t c = sample.codePoints[i];
        if (isPrefixOrPostfix(c))
            return true;
        if (i + 1 < sample.codePoints.size() && isSeparatorOrHyphen(c) && isDigit(sample.codePoints[i + 1]))
            return true;
    }
    return false;
}

TEST(TextLinesTest, BreaksWhereTheStandardsTestFileAllows) {
    const std::string path = "/usr/share/unicode/auxiliary/LineBreakTest.txt";
    if (!std::ifstream(path))
        GTEST_SKIP() << "unicode-data is not installed";
    const std::vector<BreakSample> samples = ReadLatinSamples(path);
    ASSERT_GT(samples.size(), 500u);
    FixedAdvanceFont font;
    std::size_t compared = 0;
    for (const BreakSample& sample : samples) {
        if (ChangedSinceLibrary(sample))
            continue;
        std::string text;
        for (const std::uint32_t c : sample.codePoints)
            Utf8AppendCodePoint(text, c);
        std::vector<std::string> lines;
        WrapTextLines(text, 1.0f, font, "", lines);
        ++compared;
        std::vector<bool> endsLine(sample.codePoints.size(), false);
        std::size_t end = 0;
        for (const std::string& line : lines) {
            end += Utf8Length(line);
            ASSERT_GT(end, 0u) << sample.source;
            endsLine[end - 1] = true;
        }
        std::size_t previousEnd = 0;
        for (std::size_t i = 0; i < endsLine.size(); ++i) {
            if (endsLine[i]) {
                EXPECT_TRUE(sample.breakAfter[i]) << "line ends without an opportunity after " << i << ": "
                                                  << sample.source;
                previousEnd = i + 1;
            } else if (sample.breakAfter[i] && i + 1 >= previousEnd + 2) {
                ADD_FAILURE() << "opportunity after " << i << " ends no line: " << sample.source;
            }
        }
    }
    EXPECT_GT(compared, 300u);
}

// DejaVu Sans through the graphics layer's font and FreeType.
class DejaVuLinesTest : public FontFixture {};

TEST_F(DejaVuLinesTest, AdvancesSumToMeasureTextAndToImageMagicksWidth) {
    const std::shared_ptr<CGfxFont> font = Fonts().GetResource("body");
    ASSERT_TRUE(font);
    float offsets[5] = {};
    float advances[5] = {};
    font->GetAdvances("Hello", 5, offsets, advances);
    const float summed = offsets[4] + advances[4];
    EXPECT_FLOAT_EQ(summed, font->MeasureText(5, "Hello", nullptr, nullptr));

    // The glyph cache renders its generation size as points at 96 dots per inch.
    const std::string command = std::string("convert -debug annotate -density 96 -font ") + kDejaVuFolder +
                                "/DejaVuSans.ttf -pointsize 24 label:Hello null: 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    pclose(pipe);
    const std::size_t at = output.find("width: ");
    if (at == std::string::npos)
        GTEST_SKIP() << "ImageMagick printed no metrics: " << output;
    const float reference = std::stof(output.substr(at + 7));
    EXPECT_NEAR(summed, reference, 1.0f) << output;

    // A width between "Hello " and "Hello w" keeps the space on the first line.
    float spaceOffsets[7] = {};
    float spaceAdvances[7] = {};
    font->GetAdvances("Hello world", 7, spaceOffsets, spaceAdvances);
    std::vector<std::string> lines;
    WrapTextLines("Hello world", spaceOffsets[6] + 1.0f, *font, "en", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello ", "world"}));
}

} // namespace
} // namespace Velto::Test
