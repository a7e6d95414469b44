/*
 * Files are opened, read, written and searched for on three levels: FileHandle with its kinds of
 * file, the stream reader and writer built for typed values and strings, and the unbuffered
 * descriptor file on its own. Each test points the roots at fresh temporary folders, puts known
 * bytes there, and checks both the returned counts and the bytes left on disk. Writers sit in
 * inner scopes, so they are destroyed before their files are read back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "io/file_handle.h"
#include "io/file_roots_fixture.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"
#include "io/file_unbuffered_std_c.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;

// Open takes a name, a mode (0 read, 1 write, 2 append) and a kind (0 buffered, 2 unbuffered).
// Kinds 3 and -1 and mode 3 are refused even though a.bin exists.
TEST(FileHandleTest, UnknownKindsFailAndAFailedOpenKeepsTheFile) {
    Tools::FileRootsScope roots;
    Tools::WriteFileBytes(roots.Program() + "a.bin", "A");
    Tools::WriteFileBytes(roots.Program() + "b.bin", "B");
    FileHandle handle;
    EXPECT_FALSE(handle.Open("a.bin", 0, 3));
    EXPECT_FALSE(handle.Open("a.bin", 0, -1));
    EXPECT_FALSE(handle.Open("a.bin", 3, 0));
    EXPECT_FALSE(handle.IsOpen());

    ASSERT_TRUE(handle.Open("a.bin", 0, 0));
    // A failed open must leave the current file in place, so the next read still gives the A of
    // a.bin.
    EXPECT_FALSE(handle.Open("missing.bin", 0, 2));
    char byte = 0;
    EXPECT_EQ(handle.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'A');
    // The second open replaces (and closes) the first file.
    ASSERT_TRUE(handle.Open("b.bin", 0, 2));
    EXPECT_EQ(handle.GetKind(), 2);
    EXPECT_EQ(handle.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'B');
    handle.Close();
    // IsOpen still answers true after Close, so it does not tell that a handle has been closed.
    EXPECT_TRUE(handle.IsOpen());

    FileHandle empty;
    // Without a file the calls fail in different ways: Write gives -1, but Read gives 0, the same
    // as at the end of a file.
    EXPECT_EQ(empty.Write("x", 1), -1);
    EXPECT_EQ(empty.Read(&byte, 1), 0);
    EXPECT_FALSE(empty.Seek(0, 0));
}

TEST(FileHandleTest, WriteModesTruncateKeepTheTailOrFailOnMissingFiles) {
    // Unbuffered write mode overwrites from the start without truncating: AB over 123456 leaves
    // AB3456. Code that rewrites a file with shorter content this way keeps the old tail.
    const struct {
        const char* name;
        int mode;
        int kind;
        const char* existing;  // null: no file
        bool opens;
        const char* expected;
    } cases[] = {
        {"buffered write truncates", 1, 0, "123456", true, "AB"},
        {"unbuffered write keeps the old tail", 1, 2, "123456", true, "AB3456"},
        {"unbuffered write creates", 1, 2, nullptr, true, "AB"},
        {"buffered append creates", 2, 0, nullptr, true, "AB"},
        {"buffered append appends", 2, 0, "12", true, "12AB"},
        {"unbuffered append appends", 2, 2, "12", true, "12AB"},
        {"unbuffered append fails on a missing file", 2, 2, nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case keep a file from an earlier case from standing in for a
        // missing one.
        Tools::FileRootsScope roots;
        const std::string path = roots.Program() + "f.bin";
        if (c.existing)
            Tools::WriteFileBytes(path, c.existing);
        {
            FileHandle handle;
            ASSERT_EQ(handle.Open("f.bin", c.mode, c.kind), c.opens);
            if (!c.opens) {
                // A refused append must not leave an empty file behind.
                EXPECT_FALSE(std::filesystem::exists(path));
                continue;
            }
            EXPECT_EQ(handle.Write("AB", 2), 2);
        }
        EXPECT_EQ(Tools::ReadFileBytes(path), c.expected);
    }
}

TEST(FileHandleTest, EndOfFileDiffersByKind) {
    Tools::FileRootsScope roots;
    Tools::WriteFileBytes(roots.Program() + "f.bin", "xy");
    char bytes[4];
    FileHandle buffered("f.bin", 0, 0);
    ASSERT_TRUE(buffered.IsOpen());
    EXPECT_EQ(buffered.GetSize(), 2);
    EXPECT_EQ(buffered.Read(bytes, 2), 2);
    // A buffered file reports its end only after a read has come up short. An unbuffered one
    // reports it once the last byte has been read, and seeking back clears it.
    EXPECT_FALSE(buffered.Eof()) << "standing at the end is not yet the end";
    EXPECT_EQ(buffered.Read(bytes, 1), 0);
    EXPECT_TRUE(buffered.Eof());

    FileHandle unbuffered("f.bin", 0, 2);
    EXPECT_EQ(unbuffered.GetSize(), 2);
    EXPECT_EQ(unbuffered.Read(bytes, 2), 2);
    EXPECT_TRUE(unbuffered.Eof());
    EXPECT_TRUE(unbuffered.Seek(0, 0));
    EXPECT_FALSE(unbuffered.Eof());
}

TEST(StreamReaderTest, ReadStringEmptiesOnZeroAndStopsAtTheEnd) {
    // A stored string is a 4-byte little-endian length followed by its bytes, and the result
    // counts both. E8 03 claims 1000 bytes where 3 remain, so the result is 4 + 3 = 7. The
    // explicit sizes are needed because the literals contain zero bytes.
    const struct {
        const char* name;
        std::string bytes;
        std::uint32_t result;
        std::string text;
    } cases[] = {
        {"zero length empties", std::string(4, '\0'), 4, ""},
        {"whole string", std::string("\x03\0\0\0abc", 7), 7, "abc"},
        {"count beyond the file", std::string("\xE8\x03\0\0abc", 7), 7, "abc"},
        {"huge count", std::string("\xFF\xFF\xFF\xFF", 4), 4, ""},
        {"short length", std::string("\x01\0", 2), 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::FileRootsScope roots;
        Tools::WriteFileBytes(roots.Program() + "s.bin", c.bytes);
        CStreamReader reader("s.bin");
        ASSERT_TRUE(reader.Open());
        // Text from before the call shows that ReadString empties the string even when no
        // characters follow.
        std::string text = "held before";
        EXPECT_EQ(reader.ReadString(text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StreamReaderTest, ValuesAreLittleEndianAndShortReadsKeepTheRest) {
    Tools::FileRootsScope roots;
    Tools::WriteFileBytes(roots.Program() + "v.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
    CStreamReader reader("v.bin");
    ASSERT_TRUE(reader.Open(0));
    std::uint32_t word = 0;
    std::uint16_t half = 0;
    EXPECT_EQ(reader.ReadU32(word), 4u);
    EXPECT_EQ(word, 0x04030201u);
    EXPECT_EQ(reader.Tell(), 4u);
    // Two bytes remain, 05 and 06. They fill the low half of the value, and the high half keeps
    // its preset AAAA, so a caller must check the count before using the value.
    word = 0xAAAAAAAA;
    EXPECT_EQ(reader.ReadU32(word), 2u);
    EXPECT_EQ(word, 0xAAAA0605u);
    EXPECT_TRUE(reader.IsEof());
    // From offset 1 the bytes 02 03 give 0x0302 and leave the position at 3, so a step of -2 lands
    // on 1.
    reader.Seek(1);
    EXPECT_EQ(reader.ReadU16(half), 2u);
    EXPECT_EQ(half, 0x0302);
    reader.SeekRelative(-2);
    EXPECT_EQ(reader.Tell(), 1u);
    EXPECT_EQ(reader.GetSize(), 6u);

    CStreamReader missing("nothing/here.bin");
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.ReadU32(word), 0u);
    // A reader that failed to open never reports its end here, so a loop must also stop when a
    // read returns 0.
    EXPECT_FALSE(missing.IsEof());
    EXPECT_EQ(missing.GetSize(), 0u);
}

TEST(StreamWriterTest, WriteAtPatchesAndWritingContinuesAtTheEnd) {
    Tools::FileRootsScope roots;
    {
        CStreamWriter writer("out/../w.bin");
        // On POSIX a path through out/.. needs out to exist, so the folder is made before Open.
        // The name keeps its dots, while the file itself ends up directly in the program folder.
        std::filesystem::create_directories(roots.Program() + "out");
        ASSERT_TRUE(writer.Open(FileHandle::kWrite));
        EXPECT_STREQ(writer.GetName(), "out\\..\\w.bin");
        EXPECT_EQ(writer.Write(std::string(100, '.').data(), 100), 100u);
        // WriteAt takes the offset last and leaves the writing position alone: Tell stays at 100,
        // so the next byte goes behind the dots and not behind HEAD.
        EXPECT_EQ(writer.WriteAt("HEAD", 4, 0), 4u);
        EXPECT_EQ(writer.Tell(), 100u);
        EXPECT_EQ(writer.Write8(std::uint8_t{'!'}), 1u);
        EXPECT_EQ(writer.Tell(), 101u);
        // Writing past the end grows the file.
        EXPECT_EQ(writer.WriteAt("XY", 2, 104), 2u);
        EXPECT_EQ(writer.Tell(), 101u);
    }
    const std::string bytes = Tools::ReadFileBytes(roots.Program() + "w.bin");
    ASSERT_EQ(bytes.size(), 106u);
    EXPECT_EQ(bytes.substr(0, 6), "HEAD..");
    // Byte 99 is the last dot and byte 100 the exclamation mark. Bytes 101 to 103 were skipped and
    // read as zeros, and XY sits at 104, which makes 106 bytes.
    EXPECT_EQ(bytes.substr(99), std::string(".!\0\0\0XY", 7));
}

TEST(StreamWriterTest, ValuesAndStringsRoundTripThroughTheReader) {
    Tools::FileRootsScope roots;
    {
        CStreamWriter writer("r.bin");
        ASSERT_TRUE(writer.Open(FileHandle::kWrite));
        // The count includes the length field: 4 + 5 = 9, and 4 for the empty string.
        EXPECT_EQ(writer.WriteString("hello"), 9u);
        EXPECT_EQ(writer.WriteString(""), 4u);
        EXPECT_EQ(writer.Write64(2.5), 8u);
        EXPECT_EQ(writer.Write32(-7), 4u);
        EXPECT_EQ(writer.Write32(1.5f), 4u);
        EXPECT_EQ(writer.Write16(std::uint16_t{0xBEEF}), 2u);
        EXPECT_EQ(writer.Write8(true), 1u);
        // WriteCString stores neither a length nor a terminator, so null adds nothing and "cs"
        // adds 2 bytes.
        EXPECT_EQ(writer.WriteCString(nullptr), 0u);
        EXPECT_EQ(writer.WriteCString("cs"), 2u);
    }
    CStreamReader reader("r.bin");
    ASSERT_TRUE(reader.Open());
    std::string text = "x";
    double d = 0;
    std::int32_t i = 0;
    float f = 0;
    std::uint16_t h = 0;
    bool b = false;
    EXPECT_EQ(reader.ReadString(text), 9u);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(reader.ReadString(text), 4u);
    EXPECT_EQ(text, "");
    // The stream carries no type marks, so values must be read in the order and widths in which
    // they were written.
    reader.Read64(d);
    reader.Read32(i);
    reader.Read32(f);
    reader.ReadU16(h);
    reader.ReadBool(b);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(h, 0xBEEF);
    EXPECT_TRUE(b);
    EXPECT_EQ(reader.GetSize(), 9u + 4 + 8 + 4 + 4 + 2 + 1 + 2);

    CStreamWriter closed("never-opened.bin");
    // A writer that was never opened returns 0xFFFFFFFF, not 0, so a caller must not add the
    // result to a running size unchecked.
    EXPECT_EQ(closed.Write("x", 1), 0xFFFFFFFFu);
    EXPECT_EQ(closed.WriteString("abc"), 0xFFFFFFFFu);
}

// Data made on a case-insensitive file system names its files in any case.
TEST(StreamCaseTest, MissedOpensRetryIgnoringAsciiCase) {
    Tools::FileRootsScope roots;
    std::filesystem::create_directories(roots.Program() + "Game/Sub");
    Tools::WriteFileBytes(roots.Program() + "Game/Sub/Logo.PNG", "png");

    // Folder names are matched ignoring case as well as the file name.
    CStreamReader reader("game/SUB/logo.png");
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetSize(), 3u);
    EXPECT_FALSE(CStreamReader("game/sub/logo.jpg").Open());

    {
        // Opening for writing must find the existing Logo.PNG and replace its content instead of
        // creating a second file beside it.
        CStreamWriter writer("GAME/sub/LOGO.png");
        ASSERT_TRUE(writer.Open(FileHandle::kWrite));
        writer.WriteRaw("new");
    }
    {
        // No file matches this name, so it is created as spelled, but inside the existing
        // Game/Sub.
        CStreamWriter writer("game/sub/fresh.txt");
        ASSERT_TRUE(writer.Open(FileHandle::kWrite));
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(roots.Program() + "Game/Sub"))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted. Byte order puts the capital L
    // before the small f.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Logo.PNG", "fresh.txt"}));
    EXPECT_EQ(Tools::ReadFileBytes(roots.Program() + "Game/Sub/Logo.PNG"), "new");
}

// The descriptor calls retry a missed open ignoring case too, unless the open may create.
TEST(StreamCaseTest, DescriptorOpensRetryIgnoringAsciiCaseUnlessTheyCreate) {
    Tools::FileRootsScope roots;
    std::filesystem::create_directories(roots.Program() + "Game/Sub");
    Tools::WriteFileBytes(roots.Program() + "Game/Sub/Log.TXT", "old");
    {
        FileUnbufferedStdC read;
        ASSERT_TRUE(read.Open(roots.Program() + "game/SUB/log.txt", 0));
        EXPECT_EQ(read.GetSize(), 3);
        EXPECT_FALSE(FileUnbufferedStdC().Open(roots.Program() + "game/sub/missing.txt", 0));
    }
    {
        FileUnbufferedStdC append;
        // Append mode does not create files for this kind, so a miss can be retried ignoring case.
        // The added byte must land in Log.TXT.
        ASSERT_TRUE(append.Open(roots.Program() + "GAME/sub/LOG.txt", 2));
        EXPECT_EQ(append.Write("+", 1), 1);
    }
    EXPECT_EQ(Tools::ReadFileBytes(roots.Program() + "Game/Sub/Log.TXT"), "old+");
}

} // namespace
} // namespace Velto
