/*
 * Writes packages with CPackageCreator, from streams and from whole folders, and reads them back
 * by mounting them and through an independent Python reader. Writing follows a fixed order:
 * construct, add streams, then Finish, which makes the file appear under its package name. The
 * stored form, scrambled or plain, is chosen by a scope object that has to stay open for both
 * writing and reading. A separate table checks which file names are packaged for which platform
 * and device. The last case starts both kinds of writing from the file system instead.
 */
#include "io/package_creator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/device_type_info_interface.h"
#include "core/string_utils.h"
#include "io/file_stream_reader.h"
#include "io/file_system.h"
#include "io/file_system_fixture.h"
#include "io/kyve_atlas_manager.h"
#include "io/memory_stream_reader.h"
#include "io/package_checksum.h"
#include "io/package_format.h"
#include "io/resource_use_query.h"
#include "support/byte_streams.h"
#include "support/fake_data_files.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;
namespace Tools = ::Velto::Test;

// The length is passed on its own, so zero bytes in the content count. It is narrowed to 32 bits,
// which limits the content to less than 4 GiB.
std::shared_ptr<IStreamReader> Memory(const std::string& bytes, const std::string& name) {
    return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()), name.c_str());
}

// Claims more bytes than it delivers.
class ShortStream final : public IStreamReader {
public:
    std::uint32_t ReadU32(std::uint32_t&) override { return 0; }
    std::uint32_t ReadU16(std::uint16_t&) override { return 0; }
    std::uint32_t ReadU8(std::uint8_t&) override { return 0; }
    std::uint32_t ReadU8(std::int8_t&) override { return 0; }
    std::uint32_t ReadString(std::string&) override { return 0; }
    std::uint32_t Read64(double&) override { return 0; }
    std::uint32_t Read32(std::int32_t&) override { return 0; }
    std::uint32_t Read32(float&) override { return 0; }
    std::uint32_t ReadBool(bool&) override { return 0; }
    std::uint32_t Read(void* buffer, std::uint32_t count) override {
        // Hands out 40 bytes in total, however they are asked for: a first request of 64 gets 40
        // and the next gets 0. The comparison guards the unsigned subtraction against wrapping.
        const std::uint32_t give = std::min(count, delivered_ > 40 ? 0u : 40u - delivered_);
        std::memset(buffer, 'r', give);
        delivered_ += give;
        return give;
    }
    void SeekRelative(std::int32_t) override {}
    void Seek(std::uint32_t) override {}
    std::uint32_t Tell() override { return delivered_; }
    // The end is never reported, so a copying loop has to stop on the zero count from Read.
    bool IsEof() override { return false; }
    // 100 claimed against 40 delivered is the mismatch that AddStream must notice.
    std::uint32_t GetSize() override { return 100; }
    const char* GetName() override { return "short.bin"; }

private:
    std::uint32_t delivered_ = 0;
};

// Directory order is unspecified, so the names go into a set that can be compared directly. Files
// of any name are listed, so a leftover temporary file would show up too.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The independent reader's listing: name -> bytes; "<refused N>" when it rejects the file.
std::map<std::string, std::string> ReadWithPython(const std::string& package, std::vector<std::string>* order = nullptr) {
    // A map keeps one value per name, so the last of several equal entries stays, while order
    // still records each occurrence.
    std::map<std::string, std::string> files;
    // The reader is told the form in force at the time of this call, so a caller must keep its
    // form scope open until the listing is done.
    for (auto& [name, bytes] : Tools::ReadPackageWithPython(package, IsPackagePlainForm())) {
        if (order && name[0] != '<')
            order->push_back(name);
        files[name] = std::move(bytes);
    }
    return files;
}

struct Form {
    const char* name;
    bool plain;
};
constexpr Form kForms[] = {{"scrambled", false}, {"plain", true}};

TEST(PackageCreator, EmptyStreamedPackageIsHeaderAndTrailer) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Tools::PackageFormScope scope(form.plain);
        Tools::GameFolder game;
        {
            CPackageCreator creator("Empty", "");
            ASSERT_TRUE(creator.IsOpen());
            // Nothing under the package's name until it is finished.
            EXPECT_FALSE(game.Has("Empty.kyv"));
            ASSERT_TRUE(creator.Finish());
            // A package can be finished once. The size check below also shows that the second call
            // added no further trailer.
            EXPECT_FALSE(creator.Finish());
        }
        std::string bytes = game.Read("Empty.kyv");
        ASSERT_EQ(bytes.size(), kPackageHeaderSize + kPackageTrailerSize);
        std::string header = bytes.substr(0, kPackageHeaderSize);
        // Scrambling the stored header again gives back its readable bytes, and the same call
        // serves the plain form because the form scope is still open.
        ScramblePackageBytes(header.data(), header.size());
        // The length is given because the text contains zero bytes: 4 for the tag, 4 for the
        // version, 4 for an entry count of zero and 19 for the description make 31. The literals
        // are split because a zero escape followed directly by the digit 1 would be read as one
        // octal escape.
        EXPECT_EQ(header.substr(0, 31), std::string("kyv\0" "1.0\0" "\0\0\0\0" "Paczka danych KYVE\0", 31));
        EXPECT_EQ(header.find_first_not_of('\0', 31), std::string::npos);
        EXPECT_EQ(Names(game.Program()), std::set<std::string>{"Empty.kyv"});

        game.Put("Game/loose.txt");
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
        // Taken before mounting, so that files already known from the root do not disturb the
        // comparison.
        const std::uint32_t before = fileSystem->GetFileCount();
        EXPECT_TRUE(fileSystem->MountPackage("Empty", true));
        EXPECT_EQ(fileSystem->GetFileCount(), before);
        // An empty listing also rules out a refusal, which would have left an entry of its own in
        // the map.
        EXPECT_TRUE(ReadWithPython(game.Program() + "Empty.kyv").empty());
    }
}

TEST(PackageCreator, StreamedPackageMountsByteExact) {
    std::string large(300 * 1024 + 5, '\0');
    // Without i / 509 the pattern would repeat every 256 bytes and a misplaced block could go
    // unnoticed. At i = 509 the value is 6617 + 1 = 6618, which masks to 218.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    const std::string longName(300, 'n');

    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Tools::PackageFormScope scope(form.plain);
        Tools::GameFolder game;
        // The folder has to exist first: the creator does not open when its target folder is
        // missing, as the "Nowhere" case further down shows.
        fs::create_directories(game.Program() + "out");
        CPackageCreator creator("Streamed", "out/");
        ASSERT_TRUE(creator.IsOpen());
        // The entry name is what follows the last separator of either kind, so this one is stored
        // as c.png.
        EXPECT_TRUE(creator.AddStream(Memory("cee", "a/b\\c.png")));
        EXPECT_TRUE(creator.AddStream(Memory(large, "Large.bin")));
        // An empty source is an empty entry, not a failure.
        EXPECT_TRUE(creator.AddStream(Memory("", "empty.txt")));
        // The name field keeps 255 characters and a terminator, so 300 letters are cut, and the
        // entry is found only under the cut name.
        EXPECT_TRUE(creator.AddStream(Memory("long", longName)));
        // A memory stream goes in whole, wherever its reader stands.
        auto moved = Memory("whole stream", "moved.txt");
        moved->Seek(6);
        EXPECT_TRUE(creator.AddStream(moved));
        Tools::WriteFileBytes(game.Program() + "disk.dat", "from disk");
        auto disk = std::make_shared<CStreamReader>("disk.dat");
        ASSERT_TRUE(disk->Open());
        EXPECT_TRUE(creator.AddStream(disk));
        // The creator stays alive while the package is read below, so the file must be complete
        // after Finish and not just after destruction.
        ASSERT_TRUE(creator.Finish());

        const std::map<std::string, std::string> expected = {
            {"c.png", "cee"},        {"Large.bin", large},         {"empty.txt", ""},
            {longName.substr(0, 255), "long"}, {"moved.txt", "whole stream"}, {"disk.dat", "from disk"}};
        EXPECT_EQ(ReadWithPython(game.Program() + "out/Streamed.kyv"), expected);

        game.Put("Game/loose.txt");
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
        ASSERT_TRUE(fileSystem->MountPackage("out/Streamed", true));
        for (const auto& [name, bytes] : expected) {
            // One name is 255 letters long, so the trace label is shortened.
            SCOPED_TRACE(name.substr(0, 20));
            ASSERT_TRUE(fileSystem->Exists(name));
            EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead(name)), bytes);
        }
        EXPECT_FALSE(fileSystem->Exists("a/b\\c.png"));
    }
}

// Each creator lives in a block of its own, so the folder is examined after its destructor has run
// and had its chance to clean up.
TEST(PackageCreator, FailedOrUnfinishedPackagesLeaveNothingBehind) {
    Tools::GameFolder game;
    {
        CPackageCreator creator("Short", "");
        EXPECT_TRUE(creator.AddStream(Memory("fine", "fine.txt")));
        // Fewer bytes than the stream's size: the entry and the package fail.
        EXPECT_FALSE(creator.AddStream(std::make_shared<ShortStream>()));
        // One failed entry spoils the whole package: a sound stream is refused afterwards, and
        // Finish reports failure.
        EXPECT_FALSE(creator.AddStream(Memory("later", "later.txt")));
        EXPECT_FALSE(creator.Finish());
    }
    {
        // Goes out of scope without Finish although its stream was accepted, so the data already
        // written must disappear with it.
        CPackageCreator creator("Unfinished", "");
        EXPECT_TRUE(creator.AddStream(Memory("data", "data.txt")));
    }
    {
        CPackageCreator creator("Nowhere", "missing/");
        // A creator that could not open still has to answer its other calls, each with false.
        EXPECT_FALSE(creator.IsOpen());
        EXPECT_FALSE(creator.AddStream(Memory("data", "data.txt")));
        EXPECT_FALSE(creator.Finish());
    }
    EXPECT_TRUE(Names(game.Program()).empty());

    // A package that failed leaves an earlier one of that name as it was.
    Tools::WriteFileBytes(game.Program() + "Short.kyv", "previous build");
    {
        CPackageCreator creator("Short", "");
        EXPECT_FALSE(creator.AddStream(std::make_shared<ShortStream>()));
        EXPECT_FALSE(creator.Finish());
    }
    EXPECT_EQ(game.Read("Short.kyv"), "previous build");
    // The old package must be the only name left, which rules out a temporary file beside it.
    EXPECT_EQ(Names(game.Program()), std::set<std::string>{"Short.kyv"});
}

class FakeResources final : public IResourceUseQuery {
public:
    explicit FakeResources(std::set<std::string> used) : used_(std::move(used)) {}
    // In this fake 0 means used and 2 means unused; names are compared without regard to case.
    int GetResourceUse(const std::string& name) override {
        for (const std::string& item : used_) {
            if (EqualsNoCase(item, name)) return 0;
        }
        return 2;
    }

private:
    std::set<std::string> used_;
};

TEST(PackageCreator, PackageableFileRules) {
    Tools::FakeConfig config;
    Tools::FakeLoadInfo loadInfo;
    Tools::FakeDataFiles files;
    // An atlas holding "inatlas.png" and the three parts of "bar.png".
    auto U32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto F32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // A chunk is a kind byte, a byte of 1 and a 32-bit length that counts these six bytes as well,
    // so a body of 4 bytes gives 10. The braces matter: with parentheses the string would be kind
    // copies of the character 1.
    auto chunk = [&](int kind, const std::string& body) {
        return std::string{static_cast<char>(kind), 1} + U32(static_cast<std::uint32_t>(6 + body.size())) + body;
    };
    // The path is preceded by its length and followed by four floats and a zero byte. That last
    // byte is part of the body, so chunk counts it.
    auto entry = [&](const std::string& path) {
        return chunk(4, U32(static_cast<std::uint32_t>(path.size())) + path + F32(0) + F32(4) + F32(0) + F32(4) + '\0');
    };
    // Kinds 1 to 4 are nested, and each length is computed from a finished body, so the bytes are
    // built from the inside out. The 2 matches the two entries behind it and has to change with
    // them.
    files.Add("atlas.veltoatlas",
              chunk(1, U32(1) + chunk(2, U32(1) + chunk(3, U32(1) + "S" + F32(8) + F32(8) + U32(2) +
                                                            entry("inatlas.png") + entry("bar.png_center")))));
    CKyveAtlasManager atlases(config, loadInfo, files);
    // The atlas file must be added before this call, which picks it up. The assertion that follows
    // proves that the handmade bytes were understood before the table relies on them.
    atlases.ReloadAtlases();
    ASSERT_TRUE(atlases.IsInAtlas("inatlas.png"));

    // The files added here decide rows by standing beside the tested name. intro.kyve_effect is
    // refused because of intro.veltoeffect, while outro.kyve_effect has no such neighbour and is
    // packaged; clip.ogv and game.kyveproject are refused in the same way.
    files.Add("intro.veltoeffect", "");
    files.Add("clip.webm", "");
    files.Add("game.kyvebinproj", "");
    // XML files are judged by content: a group root with a NAME attribute is refused, while
    // scene.xml, tiny.xml and even the absent missing.xml are packaged.
    files.Add("group.xml", "<group NAME=\"x\"/>");
    files.Add("scene.xml", "<scene/>");
    files.Add("tiny.xml", "<a/>");
    // movie_alpha.webm is not listed, but it is packaged because movie.webm is. For
    // clip_alpha.webm the listed clip.ogv is enough.
    FakeResources resources({"used.png", "used.wav", "used.caf", "used.snd", "used.ogg", "used.ogv", "clip.ogv",
                             "movie.webm", "used.veltomovie", "used.jpg"});

    struct Case {
        const char* name;
        int platform;
        const char* device;
        bool packaged;
    };
    constexpr int kWin = kPlatformWindows;
    constexpr int kIOS = kPlatformIOS;
    constexpr int kAndroid = kPlatformAndroid;
    // Names containing "font", in any case, are tied to a texture format per platform: dds on
    // Windows, pvr on iOS, pkm on Android. Other textures are not, so texture.PVR is packaged on
    // Windows. Sounds differ too: used.wav is packaged on Windows but not on iOS, and used.caf the
    // other way round.
    const Case cases[] = {
        {"README", kWin, "windows", false},
        {"scene.desc", kWin, "windows", true},
        {"font_main.dds", kWin, "windows", true},
        {"font_main.pvr", kWin, "windows", false},
        {"font_main.dds", kIOS, "ipad", false},
        {"font_main.pvr", kIOS, "ipad", true},
        {"Big_FONT_x.pkm", kAndroid, "android", true},
        {"font_main.pkm", kIOS, "ipad", false},
        {"texture.PVR", kWin, "windows", true},
        {"used.png", kWin, "windows", true},
        {"unused.png", kWin, "windows", false},
        {"used.jpg", kWin, "windows", true},
        {"inatlas.png", kWin, "windows", false},
        {"bar.png", kWin, "windows", false},
        {"used.wav", kWin, "windows", true},
        {"unused.wav", kWin, "windows", false},
        {"used.wav", kIOS, "ipad", false},
        {"used.caf", kIOS, "ipad", true},
        {"used.caf", kWin, "windows", false},
        {"used.caf", kAndroid, "kindle_fire", true},
        {"used.snd", kWin, "windows", true},
        {"used.ogg", kWin, "windows", true},
        {"used.ogg", kIOS, "ipad", false},
        {"map.kyvebin", kWin, "windows", true},
        {"lips.LIPBCHA", kWin, "windows", true},
        {"room.kyvemap", kWin, "windows", false},
        {"intro.kyve_effect", kWin, "windows", false},
        {"outro.kyve_effect", kWin, "windows", true},
        {"clip.ogv", kWin, "windows", false},
        {"used.ogv", kWin, "windows", true},
        {"unused.ogv", kWin, "windows", false},
        {"movie_alpha.webm", kWin, "windows", true},
        {"clip_alpha.webm", kWin, "windows", true},
        {"other.webm", kWin, "windows", false},
        {"used.veltomovie", kWin, "windows", true},
        {"unused.veltomovie", kWin, "windows", false},
        {"group.xml", kWin, "windows", false},
        {"scene.xml", kWin, "windows", true},
        {"tiny.xml", kWin, "windows", true},
        {"missing.xml", kWin, "windows", true},
        {"game.kyveproject", kWin, "windows", false},
        {"other.kyveproject", kWin, "windows", true},
        {"notes.txt", kWin, "windows", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.device);
        SPackageBuildServices services;
        services.files = &files;
        services.atlases = &atlases;
        services.resources = &resources;
        services.platformIndex = c.platform;
        services.deviceTypeName = c.device;
        EXPECT_EQ(IsPackageableFile(c.name, services), c.packaged);
    }
}

TEST(PackageCreator, FolderBuildMountsAndReadsBackByteExact) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Tools::PackageFormScope scope(form.plain);
        Tools::GameFolder game;
        std::string pattern(70 * 1024, '\0');
        // 251 is prime, so the pattern never lines up with blocks of a power of two. At i = 9 the
        // value is 279 % 251 = 28.
        for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i * 31 % 251);
        game.Put("Content/map.kyvebin", pattern);
        game.Put("Content/info.desc", "description");
        game.Put("Content/room.kyvemap", "<map/>");
        game.Put("Content/empty.kyvebin", "");
        game.Put("Content/Sub/font.kyvefont", "font bytes");
        game.Put("Content/Sub/Deeper/anim.kyveimage", "<animatedimage/>");
        game.Put("Content/Other/anim.kyveimage", "second copy");
        // A .desc file is packaged elsewhere in this tree, so its absence later proves that the
        // whole .svn folder was passed over.
        game.Put("Content/.svn/entries.desc", "version control");
        // The link leads back to the folder being packaged. Following it would walk the same files
        // again without end, and map.kyvebin would be listed more than once.
        fs::create_directory_symlink(game.Program() + "Content", game.Program() + "Content/Sub/loop");

        CPackageCreator creator(SPackageBuildServices{});
        ASSERT_TRUE(creator.BuildFolderPackage("Content"));
        std::vector<std::string> order;
        // Other sorts before Sub, so the first anim.kyveimage is the one in Other; the second
        // comes last because Sub/Deeper lies one level lower.
        const auto listing = ReadWithPython(game.Program() + "Content.kyv", &order);
        // Breadth-first, each folder's entries in sorted order; both copies of anim.kyveimage.
        EXPECT_EQ(order, (std::vector<std::string>{"info.desc", "map.kyvebin", "anim.kyveimage", "font.kyvefont",
                                                   "anim.kyveimage"}));
        EXPECT_EQ(listing.at("map.kyvebin"), pattern);

        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
        ASSERT_TRUE(fileSystem->MountPackage("Content", true));
        // anim.kyveimage is left out of the byte comparison because two entries carry that name;
        // just its presence is checked.
        const std::map<std::string, std::string> expected = {{"map.kyvebin", pattern},
                                                              {"info.desc", "description"},
                                                              {"font.kyvefont", "font bytes"}};
        for (const auto& [name, bytes] : expected) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead(name)), bytes);
        }
        EXPECT_TRUE(fileSystem->Exists("anim.kyveimage"));
        EXPECT_FALSE(fileSystem->Exists("room.kyvemap"));
        EXPECT_FALSE(fileSystem->Exists("entries.desc"));
        // An empty file on disk gets no entry, unlike an empty stream handed to AddStream.
        EXPECT_FALSE(fileSystem->Exists("empty.kyvebin"));
    }
}

TEST(PackageCreator, FolderBuildWithNothingToPackageWritesNothing) {
    Tools::GameFolder game;
    game.Put("Plain/room.kyvemap", "<map/>");
    game.Put("Plain/empty.desc", "");
    game.Put("Plain/readme.txt", "text");
    CPackageCreator creator(SPackageBuildServices{});
    // Finding nothing to package counts as success, and so does a missing folder below, but
    // neither may leave a file behind. The empty folder name is the one that fails.
    EXPECT_TRUE(creator.BuildFolderPackage("Plain"));
    EXPECT_FALSE(game.Has("Plain.kyv"));
    EXPECT_FALSE(creator.BuildFolderPackage(""));
    EXPECT_TRUE(creator.BuildFolderPackage("Missing"));
    EXPECT_FALSE(game.Has("Missing.kyv"));
}

TEST(PackageCreator, FileSystemBuildsThroughTheWriter) {
    Tools::GameFolder game;
    game.Put("Game/map.kyvebin", "map bytes");
    game.Put("Game/used.png", "png bytes");
    game.Put("Game/unused.png", "not needed");
    FakeResources resources({"used.png"});
    SFileSystemServices services = Tools::Services();
    int consulted = 0;
    // The file system hands over the services of a build here, so that the test can plug in its
    // own query. The lambda refers to local variables, which are declared before the file system
    // and so outlive it.
    services.packageBuild = [&](SPackageBuildServices& build) {
        ++consulted;
        build.resources = &resources;
    };
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"), services);
    ASSERT_TRUE(fileSystem->BuildPackages("", true, false, false));
    // How often the callback is asked is left open; it only has to be asked at all.
    EXPECT_GE(consulted, 1);
    const auto listing = ReadWithPython(game.Program() + "Game.kyv");
    // unused.png is missing because the plugged-in query answered 2 for it, which shows that the
    // query reached the writer.
    EXPECT_EQ(listing, (std::map<std::string, std::string>{{"map.kyvebin", "map bytes"}, {"used.png", "png bytes"}}));

    const std::shared_ptr<IPackageFactory> factory = fileSystem->CreatePackageFactory("Made", "");
    ASSERT_TRUE(factory);
    EXPECT_TRUE(factory->AddStream(Memory("made", "made.txt")));
    // The factory follows the same order as the creator: the package can be read once Finish has
    // succeeded.
    ASSERT_TRUE(factory->Finish());
    EXPECT_EQ(ReadWithPython(game.Program() + "Made.kyv"), (std::map<std::string, std::string>{{"made.txt", "made"}}));
}

} // namespace
} // namespace Velto
