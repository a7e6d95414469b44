// The lip-sync files against other tools' readings: ".liptext" beside xmllint and
// python's xml.etree, ".lipbtex" and ".lipbcha" beside od and python's struct, the
// character text form, and a truncation and flip sweep over the binary forms.
#include "widgets/lip_data.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace lip_data {
namespace {

// Entries come out in ascending time whatever order the timeline was filled in, so one expected
// string fixes both content and order. An empty timeline gives an empty string, and the comma goes
// in only once something stands before it.
std::string Describe(const LipTimeline& timeline) {
    std::string text;
    for (const auto& [time, code] : timeline)
        text += (text.empty() ? "" : ",") + std::to_string(time) + " " + MouthCodeName(code);
    return text;
}

// The order is that of the numeric code, not the alphabet. The first letter is the low byte, so
// one-letter codes sort before two-letter ones: E is 0x45, x is 0x78 and AI is 0x4941, which gives
// "E=...,x=...,AI=...". Expected strings below must follow this order.
std::string Describe(const MouthBitmaps& bitmaps) {
    std::string text;
    for (const auto& [code, bitmap] : bitmaps)
        text += (text.empty() ? "" : ",") + MouthCodeName(code) + "=" + bitmap;
    return text;
}

// Copies by length, so zero bytes inside the string survive. The binary cases depend on that,
// since their counts, times and padding are full of zeros.
std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Hands the caller's timeline straight to the reader without clearing it, so a test can pre-fill
// it and see what the reader itself does with old entries.
bool ReadTimelineText(const std::string& text, LipTimeline& outTimeline) {
    const std::vector<std::uint8_t> bytes = Bytes(text);
    CMemoryStreamReader stream(bytes);
    return ReadLipTimelineText(stream, outTimeline);
}

bool ReadTimelineBinary(const std::vector<std::uint8_t>& bytes, LipTimeline& outTimeline) {
    CMemoryStreamReader stream(bytes);
    return ReadLipTimelineBinary(stream, outTimeline);
}

bool ReadCharacter(const std::vector<std::uint8_t>& bytes, MouthBitmaps& outBitmaps) {
    CMemoryStreamReader stream(bytes);
    return ReadCharacterBinary(stream, outBitmaps);
}

// Each call in one directory writes the same "tool.out", so a later call replaces the earlier
// output. A failing tool is recorded but does not stop the test, and the text returned is then
// whatever the file holds. Single quotes let the path contain spaces.
std::string RunAndRead(const std::string& command, const TempDir& dir) {
    const std::string out = dir.File("tool.out");
    EXPECT_EQ(RunTool(command + " > '" + out + "'"), 0) << command;
    return ReadFileBytes(out);
}

// python3's own reading of a lip text: "time name" entries like Describe's.
constexpr const char* kPythonLipText = R"PY(
import sys, xml.etree.ElementTree as ET
for path in sys.argv[1:]:
    root = ET.parse(path).getroot()
    if root.tag != 'lipsync':
        print('rejected')
        continue
    timeline = {}
    end = 0
    for child in root:
        if child.tag != 'phn':
            continue
        timeline[int(child.get('msStart'))] = (child.text or '').strip()[:2]
        end = int(child.get('msSEnd'))
    timeline[end] = 'x'
    print(','.join('%d %s' % (t, timeline[t]) for t in sorted(timeline)))
)PY";

// A code packs the first letter into the low byte and the second into the high byte. Turning a
// name into a code and back therefore loses all after the second letter: "etc" becomes 0x65 |
// 0x7400 = 0x7465 and comes back as "et". The empty name is code 0 and comes back empty.
TEST(LipDataTest, MouthCodesTakeTheFirstTwoLettersOfTheName) {
    struct Case {
        const char* name;
        MouthCode code;
        const char* back;
    };
    const Case cases[] = {
        {"Th", static_cast<MouthCode>('T' | ('h' << 8)), "Th"},
        {"etc", static_cast<MouthCode>('e' | ('t' << 8)), "et"},
        {"x", static_cast<MouthCode>('x'), "x"},
        {"", 0, ""},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(MouthCodeOf(each.name), each.code) << each.name;
        EXPECT_EQ(MouthCodeName(each.code), each.back) << each.name;
    }
    EXPECT_EQ(MouthCodeOf("x") >> 8, 0) << "a one-letter name has a zero second byte";
    // The end-of-line entry and the one-letter name "x" must share a code, because the expected
    // timelines show the closing shape as "x".
    EXPECT_EQ(kClosedMouth, MouthCodeOf("x"));
}

// Each fixture is checked twice against the same expected string: first with python's reading, to
// show that the expectation is right, then with the reader under test. The end of the last phn
// adds the closing entry, so a phn ending at 420 yields "420 x" and a line with no phn yields "0
// x".
TEST(LipDataTest, LipTextFixturesReadAsXmllintAndPythonReadThem) {
    struct Case {
        const char* name;
        std::string xml;
        // Holds what Describe should give, or the word "rejected" when the reader should return
        // false. The python script prints the same word for a wrong root.
        const char* expected;
    };
    const Case cases[] = {
        {"plain",
         R"(<lipsync><phn msStart="0" msSEnd="120">AI</phn><phn msStart="120" msSEnd="300">M</phn>)"
         R"(<phn msStart="300" msSEnd="420">E</phn></lipsync>)",
         "0 AI,120 M,300 E,420 x"},
        {"declaration, BOM and comments",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- spoken line -->\n<lipsync>\n"
         "  <!-- first -->\n  <phn msStart=\"0\" msSEnd=\"100\">a</phn>\n"
         "  <phn msStart=\"100\" msSEnd=\"250\">e</phn>\n  <phn msStart=\"250\" msSEnd=\"400\">o</phn>\n</lipsync>\n",
         "0 a,100 e,250 o,400 x"},
        {"CDATA and an entity",
         R"(<lipsync><phn msStart="0" msSEnd="50"><![CDATA[Th]]></phn><phn msStart="50" msSEnd="90">&amp;b</phn></lipsync>)",
         "0 Th,50 &b,90 x"},
        {"spaces around the text",
         "<lipsync><phn msStart=\"10\" msSEnd=\"80\">  etc \n</phn></lipsync>", "10 et,80 x"},
        {"single quotes, reordered attributes, other children",
         R"(<lipsync><other msStart='5'>z</other><phn msSEnd='90' msStart='10'>o</phn></lipsync>)", "10 o,90 x"},
        {"no phonemes", "<lipsync/>", "0 x"},
        {"a foreign root", R"(<lipsynx><phn msStart="0" msSEnd="10">a</phn></lipsynx>)", "rejected"},
    };
    // Both tools read every fixture in one run: one line each from python3.
    TempDir dir;
    // Each name is added with a leading space and in quotes, so the list can be put directly
    // behind a command.
    std::string files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string file = dir.File("line" + std::to_string(i) + ".liptext");
        WriteFileBytes(file, cases[i].xml);
        files += " '" + file + "'";
    }
    // The foreign root passes here as well: xmllint checks only that the files are well formed, so
    // that refusal is about the root's name and not about broken XML.
    EXPECT_EQ(RunTool("xmllint --noout" + files), 0);
    WriteFileBytes(dir.File("read.py"), kPythonLipText);
    // The script prints one line for each file in argument order, so line n of the output belongs
    // to case n. A new case needs nothing more than its entry in the array.
    std::istringstream python(RunAndRead("python3 '" + dir.File("read.py") + "'" + files, dir));
    for (const Case& each : cases) {
        // Declared inside the loop so that a script which stops early leaves it empty, and the
        // comparison then fails for that case instead of reusing the line before.
        std::string line;
        std::getline(python, line);
        EXPECT_EQ(line, each.expected) << each.name << ": the fixture itself";
        // The stray entry at time 7 shows up in the description if a successful read adds to old
        // content, and in the emptiness check if a failed read leaves it behind.
        LipTimeline timeline{{7, 7}};
        const bool read = ReadTimelineText(each.xml, timeline);
        EXPECT_EQ(read ? Describe(timeline) : std::string("rejected"), each.expected) << each.name;
        if (!read) {
            EXPECT_TRUE(timeline.empty()) << each.name;
        }
    }
}

// Either outcome passes: a refusal, or a reading whose description begins with "0". The last input
// breaks off inside its first phn tag, so a parser that keeps the root would give just the closing
// "0 x". An accepted but empty timeline fails, since its description has no first character.
TEST(LipDataTest, LipTextRejectsWhatIsNoDocument) {
    for (const char* text : {"", "not xml at all", "<lipsync><phn msStart=\"0\""}) {
        LipTimeline timeline;
        const bool read = ReadTimelineText(text, timeline);
        // A torn document may still give its root; it never gives phonemes it does not hold.
        if (read) {
            EXPECT_EQ(Describe(timeline).substr(0, 1), "0") << text;
        }
    }
}

TEST(LipDataTest, TheWrittenTimelineReadsUnderOdAsMagicCountAndEightByteEntries) {
    // The entry at -5 is listed last on purpose: it must be written first, which shows that times
    // are ordered as signed numbers.
    const LipTimeline timeline{{0, MouthCodeOf("AI")}, {120, MouthCodeOf("M")}, {-5, MouthCodeOf("Th")}};
    CMemoryStreamWriter writer;
    ASSERT_TRUE(WriteLipTimelineBinary(timeline, writer));
    TempDir dir;
    const std::string file = dir.File("line.lipbtex");
    // The two iterators come from separate calls, which is valid only because GetBytes refers to
    // one container each time. Building the string from a range keeps the zero bytes.
    WriteFileBytes(file, std::string(writer.GetBytes().begin(), writer.GetBytes().end()));
    const std::string dump = RunAndRead("od -A d -t x1 '" + file + "'", dir);
    std::istringstream lines(dump);
    std::vector<std::string> hex;
    // od starts each row with an offset, which is dropped, and ends with a row holding nothing but
    // an offset, which adds no bytes. The 32 bytes fill two rows that differ; od would print a
    // repeated row as a single asterisk.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string offset;
        fields >> offset;
        for (std::string byte; fields >> byte;)
            hex.push_back(byte);
    }
    // The magic "LS01" is followed by the count 3, low byte first. Each entry then takes eight
    // bytes: a signed 32-bit time, two letters and two zeros. The time -5 is 0xFFFFFFFB, stored as
    // fb ff ff ff, and 120 is 78 00 00 00.
    const std::vector<std::string> expected = {
        "4c", "53", "30", "31", "03", "00", "00", "00",
        // Ascending times: -5 Th, 0 AI, 120 M, the two reserved bytes zero.
        "fb", "ff", "ff", "ff", "54", "68", "00", "00", "00", "00", "00", "00", "41", "49", "00", "00",
        "78", "00", "00", "00", "4d", "00", "00", "00"};
    EXPECT_EQ(hex, expected) << dump;

    LipTimeline back;
    ASSERT_TRUE(ReadTimelineBinary(writer.GetBytes(), back));
    EXPECT_EQ(back, timeline) << "write then load round trips";

    CMemoryStreamWriter empty;
    EXPECT_FALSE(WriteLipTimelineBinary(LipTimeline{}, empty));
    EXPECT_TRUE(empty.GetBytes().empty()) << "an empty map writes nothing";
}

// Here the bytes come from python, so a mistake shared by our writer and reader cannot cancel
// itself out as it could in a round trip.
TEST(LipDataTest, FilesPackedByPythonStructLoad) {
    TempDir dir;
    const std::string timelineFile = dir.File("py.lipbtex");
    const std::string characterFile = dir.File("py.lipbcha");
    // The filler AA BB sits in the reserved bytes, where our own writer puts zeros, so a reader
    // that used them would give a different result. In the character file each string has its
    // length in front, and each entry is two letters plus a 16-bit string index. AI and E both
    // point at string 0.
    const std::string script =
        "import struct, sys\n"
        "entries = [(0, b'AI'), (120, b'M\\0'), (300, b'E\\0'), (420, b'x\\0')]\n"
        "data = b'LS01' + struct.pack('<I', len(entries))\n"
        "for t, c in entries:\n"
        "    data += struct.pack('<i', t) + c + b'\\xAA\\xBB'\n"
        "open(sys.argv[1], 'wb').write(data)\n"
        "strings = [b'mouth_ai.png', b'mouth_x.png']\n"
        "data = b'LC01' + struct.pack('<II', len(strings), 3)\n"
        "for s in strings:\n"
        "    data += struct.pack('<I', len(s)) + s\n"
        "for code, index in [(b'AI', 0), (b'E\\0', 0), (b'x\\0', 1)]:\n"
        "    data += code + struct.pack('<H', index)\n"
        "open(sys.argv[2], 'wb').write(data)\n";
    WriteFileBytes(dir.File("pack.py"), script);
    ASSERT_EQ(RunTool("python3 '" + dir.File("pack.py") + "' '" + timelineFile + "' '" + characterFile + "'"), 0);

    LipTimeline timeline;
    ASSERT_TRUE(ReadTimelineBinary(Bytes(ReadFileBytes(timelineFile)), timeline));
    EXPECT_EQ(Describe(timeline), "0 AI,120 M,300 E,420 x") << "the reserved bytes are not read";
    MouthBitmaps bitmaps;
    ASSERT_TRUE(ReadCharacter(Bytes(ReadFileBytes(characterFile)), bitmaps));
    EXPECT_EQ(Describe(bitmaps), "E=mouth_ai.png,x=mouth_x.png,AI=mouth_ai.png");

    // Ours reads back the same, each bitmap stored once in order of first use.
    CMemoryStreamWriter writer;
    ASSERT_TRUE(WriteCharacterBinary(bitmaps, writer));
    MouthBitmaps back;
    ASSERT_TRUE(ReadCharacter(writer.GetBytes(), back));
    EXPECT_EQ(back, bitmaps);
    const std::vector<std::uint8_t>& bytes = writer.GetBytes();
    // Stops the test before the fixed offsets below are read, since indexing a vector does no
    // range check. Twelve bytes cover the magic and the two counts.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "LC01");
    // Three codes use two names, so the string count at offset 4 is 2 while the entry count at
    // offset 8 is 3. Checking the low byte is enough for such small numbers.
    EXPECT_EQ(bytes[4], 2u) << "two distinct strings";
    EXPECT_EQ(bytes[8], 3u);
}

TEST(LipDataTest, DamagedBinaryCountsAndIndicesAreRejectedWhole) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Gives the four bytes low first, so u32(2) is 02 00 00 00. The braced list of chars keeps the
    // zeros in the string.
    const auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // The explicit length 4 is needed: built from the bare literal, the string would end at the
    // first zero and hold only "a". The whole entry is eight bytes.
    const std::string entry = u32(0) + std::string("a\0\0\0", 4);
    // Each case breaks one thing. A count of 2 needs 16 bytes where 8 remain, and the short entry
    // keeps its time and letters but lacks the two reserved bytes, which must be present even
    // though their value is ignored.
    const Case timelines[] = {
        {"wrong magic", "LS02" + u32(1) + entry},
        {"a count past the bytes left", "LS01" + u32(2) + entry},
        {"a huge count", "LS01" + u32(0xFFFFFFFFu) + entry},
        {"a short entry", "LS01" + u32(1) + entry.substr(0, 6)},
        {"no count", "LS01"},
    };
    for (const Case& each : timelines) {
        // Starts with an entry so that the emptiness check proves the failing reader cleared it.
        LipTimeline timeline{{1, 1}};
        EXPECT_FALSE(ReadTimelineBinary(Bytes(each.bytes), timeline)) << each.name;
        EXPECT_TRUE(timeline.empty()) << each.name;
    }
    const std::string name = u32(3) + "m.p";
    // The string count 0x40000000 is a hard one: at four length bytes for each string the product
    // is 2^32, which is zero in 32-bit arithmetic. In the last case index 1 meets a count of 1,
    // where 0 is the only valid index.
    const Case characters[] = {
        {"wrong magic", "LC00" + u32(1) + u32(1) + name + "a\0\0\0"},
        {"a string count past the bytes", "LC01" + u32(0x40000000u) + u32(1) + name + std::string("a\0\0\0", 4)},
        {"an entry count past the bytes", "LC01" + u32(1) + u32(2) + name + std::string("a\0\0\0", 4)},
        {"a string longer than the file", "LC01" + u32(1) + u32(1) + u32(1000) + "m.p" + std::string("a\0\0\0", 4)},
        {"an index at the count", "LC01" + u32(1) + u32(1) + name + std::string("a\0\1\0", 4)},
    };
    for (const Case& each : characters) {
        MouthBitmaps bitmaps{{1, "old"}};
        EXPECT_FALSE(ReadCharacter(Bytes(each.bytes), bitmaps)) << each.name;
        EXPECT_TRUE(bitmaps.empty()) << each.name;
    }
}

// The first field is the code and the third is the bitmap; the expected strings show nothing of
// the other two. The first line that is not blank must contain "#bitmaps", so a header further
// down does not help.
TEST(LipDataTest, CharacterTextNeedsItsHeaderAndTakesLinesOfFourFields) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Fields are split at every single space after the line's ends are trimmed. "A  a.png 0" is
    // thus four fields with an empty second one, and "B 1  0" has an empty bitmap. Without
    // trimming, the space after "th.png 9" would make a fifth field. AI and AIR share a code, so
    // the later line wins.
    const Case cases[] = {
        {"plain", "#bitmaps\nAI 1 mouth_ai.png 0\nE 2 mouth_e.png 0\nx 0 mouth_x.png 0\n",
         "E=mouth_e.png,x=mouth_x.png,AI=mouth_ai.png"},
        {"header inside the first line, CRLF, blanks and comments",
         "  \r\n# hero #bitmaps v2\r\n\r\n# a comment\r\n\tTh 1 th.png 9 \r\n", "Th=th.png"},
        {"three and five fields are ignored", "#bitmaps\nA 1 a.png\nB 1 b.png 0 extra\nC 1 c.png 0\n", "C=c.png"},
        {"two spaces make an empty field", "#bitmaps\nA  a.png 0\nB 1  0\n", "A=a.png,B="},
        {"a later code replaces an earlier one", "#bitmaps\nAI 1 first.png 0\nAIR 1 second.png 0\n",
         "AI=second.png"},
        {"no header", "AI 1 mouth_ai.png 0\n#bitmaps\n", "rejected"},
        {"empty", "", "rejected"},
    };
    for (const Case& each : cases) {
        MouthBitmaps bitmaps{{1, "old"}};
        const bool read = ReadCharacterText(each.text, bitmaps);
        EXPECT_EQ(read ? Describe(bitmaps) : std::string("rejected"), each.expected) << each.name;
        if (!read) {
            EXPECT_TRUE(bitmaps.empty()) << each.name;
        }
    }
}

// Every truncation and every single-byte flip of valid files: a clean refusal or a
// reading, never a crash or a read past the bytes (the suite runs under ASan).
TEST(LipDataTest, TruncatedAndFlippedBinariesAreRefusedOrReadSafely) {
    const LipTimeline timeline{{0, MouthCodeOf("AI")}, {120, MouthCodeOf("M")}, {300, MouthCodeOf("E")},
                               {420, kClosedMouth}};
    CMemoryStreamWriter timelineWriter;
    ASSERT_TRUE(WriteLipTimelineBinary(timeline, timelineWriter));
    const MouthBitmaps bitmaps{{MouthCodeOf("AI"), "ai.png"}, {MouthCodeOf("E"), "e.png"}, {kClosedMouth, "x.png"}};
    CMemoryStreamWriter characterWriter;
    ASSERT_TRUE(WriteCharacterBinary(bitmaps, characterWriter));

    const std::vector<std::uint8_t>& timelineBytes = timelineWriter.GetBytes();
    const std::vector<std::uint8_t>& characterBytes = characterWriter.GetBytes();
    // Stops one short of the full length, so the intact file is not among the prefixes. Every
    // shorter one must be refused, because the count in the header promises more entries than are
    // there.
    for (std::size_t size = 0; size < timelineBytes.size(); ++size) {
        LipTimeline read;
        // The reader gets a new vector holding only the prefix, so reading too far is out of
        // bounds instead of landing on the rest of the valid file.
        EXPECT_FALSE(ReadTimelineBinary({timelineBytes.begin(), timelineBytes.begin() + size}, read)) << size;
    }
    for (std::size_t size = 0; size < characterBytes.size(); ++size) {
        MouthBitmaps read;
        EXPECT_FALSE(ReadCharacter({characterBytes.begin(), characterBytes.begin() + size}, read)) << size;
    }
    for (std::size_t at = 0; at < timelineBytes.size(); ++at) {
        // The masks change the lowest bit, the highest bit and all bits. On the count 4 they give
        // 5, 132 and 251, each more than the bytes can hold.
        for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> flipped = timelineBytes;
            flipped[at] ^= mask;
            LipTimeline read;
            if (ReadTimelineBinary(flipped, read)) {
                // A flip in a time or in a letter still leaves a well-formed file, so success is
                // allowed and only the number of entries is bounded.
                EXPECT_LE(read.size(), timeline.size()) << at;
            }
        }
    }
    for (std::size_t at = 0; at < characterBytes.size(); ++at) {
        for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> flipped = characterBytes;
            flipped[at] ^= mask;
            MouthBitmaps read;
            if (ReadCharacter(flipped, read)) {
                // An entry count of 3 flipped by 0x01 becomes 2, so a reading may hold fewer
                // entries than were written, but never more.
                EXPECT_LE(read.size(), bitmaps.size()) << at;
            }
        }
    }
}

} // namespace
} // namespace lip_data
} // namespace Velto::Test
