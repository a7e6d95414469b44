/*
 * Reads packages made by the Python writer through the file system and checks that entries come
 * back byte for byte, or are refused when damaged. PutPackage writes a list of files to disk,
 * MakeFileSystem or MountPackage makes them known, and OpenForRead hands out readers that are each
 * bound to one entry. CheckPackage and a verifying mount test the file against its trailer, while
 * a mount without verification keeps the entries that still fit. The last cases cover how long
 * readers live and how two of them share an entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/string_utils.h"

#include "io/file_system.h"
#include "io/file_system_fixture.h"
#include "io/package_format.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;
using Tools::PackedFile;

// One entry with all 256 values shows any byte that unscrambling or sign handling would change.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// Larger than one read chunk, with a pattern that shows any shifted or repeated block.
std::string Pattern(std::size_t size) {
    // Without i / 251 the values would repeat every 256 bytes. At i = 251 the value is 1757 + 1 =
    // 1758, which masks to 222.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Covers an empty entry, a name with a capital letter and a size 3 bytes past 300 KiB, which
// leaves a partial last chunk. Each call builds equal contents, so the tests use it both for
// writing and for comparing.
std::vector<PackedFile> SampleFiles() {
    return {{"bytes.bin", AllByteValues()},
            {"Empty.txt", ""},
            {"large.dat", Pattern(300 * 1024 + 3)},
            {"logo.png", "PNG?"}};
}

TEST(PackageTest, PythonWrittenPackagesMountAndReadByteExact) {
    const struct {
        const char* name;
        bool plain;
        bool streamed;
    } cases[] = {
        {"scrambled indexed", false, false},
        {"scrambled streamed", false, true},
        {"plain indexed", true, false},
        {"plain streamed", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::PackageFormScope form(c.plain);
        Tools::GameFolder game;
        game.PutPackage("Game", SampleFiles(), c.streamed);
        // The package must already be on disk, since it is the root that gets mounted here.
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));

        bool exists = false;
        EXPECT_TRUE(fileSystem->CheckPackage("Game", exists));
        EXPECT_TRUE(exists);
        EXPECT_EQ(fileSystem->GetFileCount(), 4u);
        for (const PackedFile& file : SampleFiles()) {
            SCOPED_TRACE(file.name);
            EXPECT_EQ(fileSystem->GetFileSize(file.name), file.bytes.size());
            auto stream = fileSystem->OpenForRead(file.name);
            ASSERT_TRUE(stream);
            // A normal reader carries the stored name. The in-memory one below keeps the spelling
            // of the request, and finding large.dat as LARGE.DAT also shows that lookup ignores
            // case.
            EXPECT_STREQ(stream->GetName(), file.name.c_str());
            EXPECT_EQ(Tools::ReadAll(stream), file.bytes);
            EXPECT_TRUE(stream->IsEof());
            // In memory it answers with the name it was asked for.
            auto inMemory = fileSystem->OpenForRead("LARGE.DAT", true);
            ASSERT_TRUE(inMemory);
            EXPECT_STREQ(inMemory->GetName(), "LARGE.DAT");
            EXPECT_EQ(inMemory->GetSize(), 300u * 1024 + 3);
        }
        EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("large.dat", true)), Pattern(300 * 1024 + 3));
    }
}

TEST(PackageTest, TrailerCheckCatchesSwappedMarkersAndTamperedBytes) {
    {
        Tools::PackageFormScope form(true);
        Tools::GameFolder game;
        game.PutPackage("Pack", {{"a.txt", "alpha"}});
        std::string bytes = game.Read("Pack.kyv");
        // Swap the two marker words.
        std::rotate(bytes.end() - 8, bytes.end() - 4, bytes.end());
        // The rotation puts the last four bytes before the four in front of them, so the bytes
        // 1234 5678 become 5678 1234. The entry itself is untouched.
        Tools::WriteFileBytes(game.Program() + "Pack.kyv", bytes);
        game.Put("Game/loose.txt");
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
        bool exists = false;
        EXPECT_FALSE(fileSystem->CheckPackage("Pack", exists));
        // A failed check still says that the file exists, so a caller can tell a damaged package
        // from a missing one.
        EXPECT_TRUE(exists);
        EXPECT_FALSE(fileSystem->MountPackage("Pack", true));
        EXPECT_FALSE(fileSystem->Exists("a.txt"));
        // Without verification the trailer does not matter, and the intact entry can be read.
        EXPECT_TRUE(fileSystem->MountPackage("Pack", false));
        EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("a.txt")), "alpha");
    }
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    game.PutPackage("Good", {{"a.txt", "alpha"}, {"b.txt", "beta"}}, false, 19);
    const std::string good = game.Read("Good.kyv");
    // The file ends in two 32-bit words, the checksum at size - 8 and the start index at size - 4,
    // so size - 9 is the last byte of data.
    const struct {
        const char* name;
        std::size_t position;  // counted from the end when above the size
        int change;
        // A value other than 0 cuts the file and leaves position and change unused.
        std::size_t keep;  // bytes kept; 0 keeps all
    } damages[] = {
        {"a data byte", good.size() - 9, 0x01, 0},
        {"a header byte", 5, 0x80, 0},
        {"the stored start index", good.size() - 4, 0x01, 0},
        {"the stored checksum", good.size() - 8, 0x01, 0},
        {"cut short of header and trailer", 0, 0, 275},
        {"cut to the trailer alone", 0, 0, 8},
    };
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    bool exists = false;
    // The untouched package has to pass first, or the failures below would prove nothing.
    ASSERT_TRUE(fileSystem->CheckPackage("Good", exists));
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        // A fresh copy for each case, so damages do not add up.
        std::string bytes = good;
        if (d.keep != 0)
            bytes.resize(d.keep);
        else
            bytes[d.position] = static_cast<char>(bytes[d.position] ^ d.change);
        Tools::WriteFileBytes(game.Program() + "Bad.kyv", bytes);
        // Still true from the previous call, which would hide a check that never sets it.
        exists = false;
        EXPECT_FALSE(fileSystem->CheckPackage("Bad", exists));
        EXPECT_TRUE(exists);
        EXPECT_FALSE(fileSystem->MountPackage("Bad", true));
    }
    EXPECT_FALSE(fileSystem->CheckPackage("Missing", exists));
    // exists was true after the loop, so this shows that the check also clears it.
    EXPECT_FALSE(exists);
    EXPECT_FALSE(fileSystem->MountPackage("Missing", false));
}

TEST(PackageTest, EntryReaderStaysInsideItsEntry) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    // The neighbours must never leak into a read of the middle entry.
    game.PutPackage("Game", {{"before.bin", std::string(40, 'B')},
                             {"middle.bin", Pattern(200)},
                             {"after.bin", std::string(40, 'A')}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    auto stream = fileSystem->OpenForRead("middle.bin");
    ASSERT_TRUE(stream);
    const std::string middle = Pattern(200);
    char buffer[300];

    stream->Seek(190);
    // Of 200 bytes 10 remain after position 190, so the request for 100 is cut to 10 and the
    // reader then stands at its end.
    EXPECT_EQ(stream->Read(buffer, 100), 10u);
    EXPECT_EQ(std::string(buffer, 10), middle.substr(190));
    EXPECT_TRUE(stream->IsEof());

    stream->Seek(250);
    // A seek past the end is kept as given, not pulled back to 200. Reading there yields nothing,
    // and the end flag, true at 200, is false at 250.
    EXPECT_EQ(stream->Tell(), 250u);
    EXPECT_EQ(stream->Read(buffer, 10), 0u);
    EXPECT_FALSE(stream->IsEof());

    // A step back past the start reads nothing rather than the header or a neighbour.
    stream->Seek(0);
    stream->SeekRelative(-20);
    // The position is now 20 before the start. A read of 30 would overlap the first 10 bytes, yet
    // it returns none and does not move, so stepping forward by 20 lands exactly on 0.
    EXPECT_EQ(stream->Read(buffer, 30), 0u);
    stream->SeekRelative(20);
    EXPECT_EQ(stream->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), middle.substr(0, 4));

    std::uint32_t word = 0;
    stream->Seek(8);
    // The result is the number of bytes consumed, not the value read, so the position moves from 8
    // to 12.
    EXPECT_EQ(stream->ReadU32(word), 4u);
    EXPECT_EQ(stream->Tell(), 12u);
}

TEST(PackageTest, ReadStringKeepsToTheEntry) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    // A string is a 32-bit length, low byte first, followed by its characters: 4 + 5 = 9 bytes.
    // The size is passed because the length holds zero bytes.
    const std::string good = std::string("\x05\0\0\0hello", 9);
    // Claims 9 characters where the entry has 5 left; following it would read beyond the entry.
    const std::string tooLong = std::string("\x09\0\0\0hello", 9);
    game.PutPackage("Game", {{"good.str", good}, {"long.str", tooLong}, {"next.bin", "NEXT"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    std::string text = "old";
    auto stream = fileSystem->OpenForRead("good.str");
    EXPECT_EQ(stream->ReadString(text), 9u);
    EXPECT_EQ(text, "hello");
    stream = fileSystem->OpenForRead("long.str");
    // The four length bytes are consumed and counted, the old text is cleared, and the position
    // stays just behind the length.
    EXPECT_EQ(stream->ReadString(text), 4u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(stream->Tell(), 4u);
}

// Bytes of a plain package with one changed 32-bit word.
void PutWord(std::string& bytes, std::size_t position, std::uint32_t value) {
    // Stores the low byte first whatever the host's own order: 0x7FFFFFFF becomes FF FF FF 7F.
    for (int i = 0; i < 4; ++i)
        bytes[position + i] = static_cast<char>(value >> (8 * i));
}

TEST(PackageTest, DamagedPackagesMountOnlyWhatIsSound) {
    Tools::PackageFormScope form(true);
    Tools::GameFolder game;
    game.Put("Game/loose.txt");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    const std::vector<PackedFile> three = {{"one.txt", "1111"}, {"two.txt", "2222"}, {"three.txt", "3333"}};
    game.PutPackage("Three", three);
    const std::string whole = game.Read("Three.kyv");
    // The indexed layout puts all entry records before the data. The files hold 4 bytes each, so
    // the third starts at dataStart + 8, and a cut at dataStart + 10 leaves half of it.
    const std::size_t dataStart = kPackageHeaderSize + 3 * kPackageEntrySize;
    game.PutPackage("Streamed", three, true);
    const std::string streamed = game.Read("Streamed.kyv");

    // The patched words are the entry count at byte 8 of the header, and the offset at 256 and the
    // size at 260 within a record. In the indexed layout a bad size costs one file. In the
    // streamed layout a record is followed by its own data, so a bad first size loses the way to
    // all later entries. The streamed cut leaves two records, the first file's 4 bytes and 2 bytes
    // of the second.
    const struct {
        const char* name;
        std::string bytes;
        bool mounts;
        const char* readable;  // names that must read back exactly, ';'-separated
        const char* gone;
    } cases[] = {
        {"cut inside the third file", whole.substr(0, dataStart + 10), true, "one.txt;two.txt", "three.txt"},
        {"cut inside the directory", whole.substr(0, kPackageHeaderSize + 300), true, "", "one.txt;two.txt"},
        {"cut inside the header", whole.substr(0, 200), false, "", "one.txt"},
        {"huge size of the second entry",
         [&] { std::string b = whole; PutWord(b, kPackageHeaderSize + kPackageEntrySize + 260, 0xFFFFFFF0u); return b; }(),
         true, "one.txt;three.txt", "two.txt"},
        {"offset past the end",
         [&] { std::string b = whole; PutWord(b, kPackageHeaderSize + 256, 0x7FFFFFFFu); return b; }(), true,
         "two.txt;three.txt", "one.txt"},
        {"entry count far above the directory",
         [&] { std::string b = whole; PutWord(b, 8, 0xFFFFFFFFu); return b; }(), true, "one.txt;two.txt;three.txt", ""},
        {"streamed, huge size of the first entry",
         [&] { std::string b = streamed; PutWord(b, kPackageHeaderSize + 260, 0xFFFFFF00u); return b; }(), true, "",
         "one.txt;two.txt;three.txt"},
        {"streamed, cut inside the second file", streamed.substr(0, kPackageHeaderSize + 2 * kPackageEntrySize + 6),
         true, "one.txt", "two.txt;three.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous turn mounted, so that its names cannot answer for this case.
        fileSystem->Refresh(nullptr);
        Tools::WriteFileBytes(game.Program() + "Damaged.kyv", c.bytes);
        EXPECT_EQ(fileSystem->MountPackage("Damaged", false), c.mounts);
        std::vector<std::string> readable, gone;
        SplitString(c.readable, readable, ";", true);
        SplitString(c.gone, gone, ";", true);
        for (const std::string& name : readable) {
            // The search result is dereferenced directly, so a name listed as readable has to be
            // one of the three files.
            const auto& file = *std::find_if(three.begin(), three.end(), [&](auto& f) { return f.name == name; });
            EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead(name)), file.bytes) << name;
        }
        for (const std::string& name : gone)
            EXPECT_FALSE(fileSystem->Exists(name)) << name;
    }
}

TEST(PackageTest, EntryNamesThatCouldSteerAPathAreRefused) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    // The rule goes by the characters of the name and not by where it would lead: a..b climbs
    // nowhere and is still refused.
    const char* refused[] = {"../evil.txt", "sub/a.txt", "sub\\b.txt", "c:x.txt", ".hidden", "a..b", "program_data:p"};
    std::vector<PackedFile> files = {{"good.txt", "good"}};
    for (const char* name : refused)
        files.push_back({name, "evil"});
    game.PutPackage("Game", files);
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("good.txt")), "good");
    // A refused name costs only its own entry; the package is mounted and the good file is served.
    EXPECT_EQ(fileSystem->GetFileCount(), 1u);
    std::vector<std::string> names;
    fileSystem->GetFileNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"good.txt"});
}

TEST(PackageTest, ANameFieldWithoutTerminatorEndsAtItsLastByte) {
    Tools::PackageFormScope form(true);
    Tools::GameFolder game;
    // 256 letters fill the name field and leave no room for a terminator, so the reader keeps 255.
    // The second entry shows that the record behind it is still found.
    game.PutPackage("Game", {{std::string(256, 'n'), "full field"}, {"after.txt", "after"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead(std::string(255, 'n'))), "full field");
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("after.txt")), "after");
}

TEST(PackageTest, StreamsOutliveRefreshUnmountAndDeletion) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    const std::string bytes = Pattern(5000);
    game.PutPackage("Game", {{"keep.bin", bytes}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    auto stream = fileSystem->OpenForRead("keep.bin");
    ASSERT_TRUE(stream);
    std::string got(5000, '\0');
    // Part is read before the changes and the rest after them, so the stream has to keep both its
    // source and its position of 1000.
    ASSERT_EQ(stream->Read(got.data(), 1000), 1000u);

    fileSystem->Refresh(nullptr);
    EXPECT_TRUE(fileSystem->UnmountPackage("Game"));
    // Already unmounted by the line above, so there is nothing left to remove.
    EXPECT_FALSE(fileSystem->UnmountPackage("Game"));
    // The map's records keep working until the next refresh, too.
    auto second = fileSystem->OpenForRead("keep.bin");
    std::filesystem::remove(game.Program() + "Game.kyv");
    fileSystem->Refresh(nullptr);
    // The refresh after the deletion forgets the name, while both readers opened earlier carry on
    // below.
    EXPECT_FALSE(fileSystem->Exists("keep.bin"));

    EXPECT_EQ(stream->Read(got.data() + 1000, 4000), 4000u);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(Tools::ReadAll(second), bytes);
}

TEST(PackageTest, AlternatingReadersOfOneEntrySeeTheirOwnBytes) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    const std::string bytes = Pattern(4096);
    game.PutPackage("Game", {{"shared.bin", bytes}, {"other.bin", "other"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    auto first = fileSystem->OpenForRead("shared.bin");
    auto second = fileSystem->OpenForRead("shared.bin");
    // Starts halfway into the same entry. If the two readers shared one file position, the
    // alternating reads would mix up their bytes.
    second->Seek(2048);
    std::string a, b;
    char chunk[64];
    // 32 rounds of 64 bytes make 2048, so each reader covers exactly its half of the 4096 bytes.
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(first->Read(chunk, sizeof(chunk)), sizeof(chunk));
        a.append(chunk, sizeof(chunk));
        ASSERT_EQ(second->Read(chunk, sizeof(chunk)), sizeof(chunk));
        b.append(chunk, sizeof(chunk));
    }
    EXPECT_EQ(a, bytes.substr(0, 2048));
    EXPECT_EQ(b, bytes.substr(2048));
}

} // namespace
} // namespace Velto
