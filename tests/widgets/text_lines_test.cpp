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

// The break class after each character, as the engine's decoder walks the text.
std::vector<char> BreaksAfterCharacters(const std::string& text) {
    std::vector<char> breaks;
    ComputeLineBreaks(text, "", breaks);
    std::vector<char> after;
    const char* const end = text.data() + text.size();
    for (const char* cursor = text.data(); cursor < end;) {
        Utf8DecodeNext(cursor, end);
        after.push_back(breaks[static_cast<std::size_t>(cursor - text.data()) - 1]);
    }
    return after;
}

// Texts the fuzzer found (tests/data/fuzz/label_layout): U+FFFF, a code point without a
// character that any label or edit box may hold, is libunibreak's end-of-text mark, and
// malformed bytes that its decoder reads as U+FFFF. Each breaks as the same text with an
// ordinary letter in its place.
TEST(TextLinesTest, TheLibrarysEndOfTextMarkBreaksAsAnyOtherCharacter) {
    struct Case {
        const char* file;
        std::size_t bytes;
        const char* likeText;
        std::vector<std::string> split;
        float width;
        std::vector<std::string> wrapped;
    };
    const Case cases[] = {
        {"noncharacter_ffff.txt", 22, "Hello x world\nagain!", {"Hello \xEF\xBF\xBF world", "again!"}, 60.0f,
         {"Hello ", "\xEF\xBF\xBF ", "world", "again!"}},
        {"decodes_as_ffff.txt", 7, nullptr, {"a\xEF??b c"}, 30.0f, {"a\xEF??b ", "c"}},
    };
    FixedAdvanceFont font;
    for (const Case& c : cases) {
        const std::string text = ReadFileBytes(DataFile(std::string("fuzz/label_layout/") + c.file));
        ASSERT_EQ(text.size(), c.bytes) << c.file;
        if (c.likeText != nullptr) {
            EXPECT_EQ(BreaksAfterCharacters(text), BreaksAfterCharacters(c.likeText)) << c.file;
        }
        std::vector<std::string> lines;
        SplitTextLines(text, lines);
        EXPECT_EQ(lines, c.split) << c.file;
        WrapTextLines(text, c.width, font, "", lines);
        EXPECT_EQ(lines, c.wrapped) << c.file;
    }
    // Alone, and as a four-byte sequence the library decodes without a check.
    for (const std::string& text : {std::string("\xEF\xBF\xBF"), std::string("ab\xF0\x8F\xBF\xBF c")}) {
        std::vector<char> breaks;
        ComputeLineBreaks(text, "", breaks);
        ASSERT_EQ(breaks.size(), text.size());
        EXPECT_EQ(breaks.back(), kBreakMandatory) << "the end of the text";
    }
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
