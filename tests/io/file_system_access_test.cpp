#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "io/file_system_fixture.h"
#include "io/memory_stream_writer.h"
#include "io/stream_writer.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;
using Texts = std::vector<std::string>;

TEST(FileSystemAccessTest, UnmappedNamesOpenAsPathsOnlyInsideTheProgramAndDataFolders) {
    Tools::GameFolder game;
    game.Put("Game/mapped.txt", "mapped");
    game.Put("Other/plain.txt", "plain");
    Tools::WriteFileBytes(game.Data() + "save.txt", "save");
    const std::string outside = std::filesystem::path(game.Program()).parent_path().parent_path().string() +
                                "/outside.txt";
    Tools::WriteFileBytes(outside, "outside");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    const struct {
        const char* name;
        std::string path;
        const char* expected;
    } cases[] = {
        {"a relative path", "Other/plain.txt", "plain"},
        {"a folder of the engine's own form", "Other\\plain.txt", "plain"},
        {"dot segments that stay inside", "Other/./x/../plain.txt", "plain"},
        {"the data folder", "program_data:save.txt", "save"},
        {"climbing out of the program folder", "../outside.txt", "<none>"},
        {"climbing out after a folder", "Other/../../outside.txt", "<none>"},
        {"climbing out of the data folder", "program_data:../program/Other/plain.txt", "<none>"},
        {"an absolute path", outside, "<none>"},
        {"a drive path", "C:/outside.txt", "<none>"},
        {"a missing file", "Other/missing.txt", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead(c.path)), c.expected) << c.name;
    auto loose = fileSystem->OpenForRead("MAPPED.txt", true);
    ASSERT_TRUE(loose);
    EXPECT_STREQ(loose->GetName(), "Game\\mapped.txt");

    // With nothing mapped at all, not even a path opens.
    auto empty = Tools::MakeFileSystem(Tools::Roots("Nowhere"));
    EXPECT_EQ(empty->GetFileCount(), 0u);
    EXPECT_FALSE(empty->OpenForRead("Other/plain.txt"));
}

// Writes "new" through the writer and closes it.
bool WriteNew(std::shared_ptr<IStreamWriter> writer) {
    if (!writer)
        return false;
    writer->WriteRaw("new");
    return true;
}

TEST(FileSystemAccessTest, OpenForWriteFlags) {
    Tools::PackageFormScope form(false);
    const struct {
        const char* name;
        const char* file;
        const char* folder;
        int flags;
        bool opens;
        const char* written;   // file holding the result, null: nothing
        const char* expectedBytes;
        bool mappedAfter;
    } cases[] = {
        {"flags 0 write where the record says", "shared.txt", "Game", 0, true, "Game_de/shared.txt", "new", true},
        {"append", "shared.txt", "Game", kWriteAppend, true, "Game_de/shared.txt", "oldnew", true},
        {"exact folder moves the file", "shared.txt", "Game", kWriteExactFolder, true, "Game/shared.txt", "new", true},
        {"exact folder needs a folder", "shared.txt", "", kWriteExactFolder, false, nullptr, nullptr, true},
        {"a folder outside the search folders", "shared.txt", "Elsewhere", 0, false, nullptr, nullptr, true},
        {"do not overwrite a mapped name", "shared.txt", "Game", kWriteNoOverwrite, false, nullptr, nullptr, true},
        {"allow-mapped without unmapped", "shared.txt", "Game", kWriteAllowMapped, false, nullptr, nullptr, true},
        {"a new name makes its folder chain", "fresh.txt", "Game_de/new/deep", 0, true, "Game_de/new/deep/fresh.txt",
         "new", true},
        {"a new name needs a folder", "fresh.txt", "", 0, false, nullptr, nullptr, false},
        {"unmapped into the data folder", "slot.sav", "program_data:saves/slot1", kWriteUnmapped, true,
         "../data/saves/slot1/slot.sav", "new", false},
        {"unmapped into a search folder", "slot.sav", "game_DE", kWriteUnmapped, false, nullptr, nullptr, false},
        {"unmapped over a mapped name", "shared.txt", "Out", kWriteUnmapped, false, nullptr, nullptr, true},
        {"unmapped over a mapped name, allowed", "shared.txt", "Out", kWriteUnmapped | kWriteAllowMapped, true,
         "Out/shared.txt", "new", true},
        {"unmapped, do not overwrite an existing target", "exists.txt", "Out", kWriteUnmapped | kWriteNoOverwrite,
         false, "Out/exists.txt", "there", false},
        {"unmapped, overwrite", "exists.txt", "Out", kWriteUnmapped, true, "Out/exists.txt", "new", false},
        {"a package record is dropped, never written as its name", "packed.txt", "Game", 0, true, "Game/packed.txt",
         "new", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::GameFolder game;
        game.Put("Game_de/shared.txt", "old");
        game.Put("Out/exists.txt", "there");
        game.PutPackage("Game", {{"packed.txt", "packed"}});
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"), Tools::Services("de"));
        ASSERT_EQ(fileSystem->GetLanguage(), "de");
        EXPECT_EQ(WriteNew(fileSystem->OpenForWrite(c.file, c.folder, c.flags)), c.opens);
        if (c.written != nullptr) {
            EXPECT_EQ(game.Read(c.written), c.expectedBytes);
        }
        EXPECT_EQ(fileSystem->Exists(c.file), c.mappedAfter);
        if (std::string(c.name) == "exact folder moves the file") {
            EXPECT_FALSE(game.Has("Game_de/shared.txt"));
            EXPECT_EQ(fileSystem->GetFullPath("shared.txt"), "Game/shared.txt");
        }
        if (c.opens && c.mappedAfter && std::string(c.file) != "shared.txt") {
            EXPECT_EQ(fileSystem->GetFileSize(c.file), 0u);
        }
    }
}

TEST(FileSystemAccessTest, AStaleRecordIsDroppedBeforeWriting) {
    Tools::GameFolder game;
    game.Put("Game_en/gone.txt", "old");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    std::filesystem::remove(game.Program() + "Game_en/gone.txt");
    EXPECT_TRUE(fileSystem->Exists("gone.txt"));
    EXPECT_FALSE(fileSystem->OpenForRead("gone.txt"));
    EXPECT_TRUE(WriteNew(fileSystem->OpenForWrite("gone.txt", "Game", kWriteNoOverwrite)));
    EXPECT_EQ(game.Read("Game/gone.txt"), "new");
    EXPECT_EQ(fileSystem->GetFullPath("gone.txt"), "Game/gone.txt");
}

TEST(FileSystemAccessTest, ListingByExtensionPatternAndName) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    for (const char* file : {"Game/A.PNG", "Game/b.png", "Game/c.png.bak", "Game/Sub/d.JPG", "Game/noext"})
        game.Put(file);
    game.PutPackage("Game", {{"twice.txt", "1"}, {"twice.txt", "2"}});
    SFileSystemServices services = Tools::Services();
    services.regexMatch = [](const std::string& pattern, const std::string& text) {
        return std::regex_search(text, std::regex(pattern));
    };
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"), services);

    const auto paths = [](const std::vector<SFileInfo>& list) {
        Texts out;
        for (const SFileInfo& info : list)
            out.push_back(info.path);
        return out;
    };
    std::vector<SFileInfo> list = {{"kept", 0}};
    fileSystem->FindFilesByExtension({"png"}, list, true);
    EXPECT_EQ(paths(list), (Texts{"game/a.png", "game/b.png"}));
    fileSystem->FindFilesByExtension({"jpg", "BAK"}, list, false);
    EXPECT_EQ(paths(list), (Texts{"game/a.png", "game/b.png", "game/c.png.bak", "game/sub/d.jpg"}));
    EXPECT_EQ(list.front().size, 1u);

    fileSystem->FindFiles("^[Ab]\\.", list, true);
    EXPECT_EQ(paths(list), (Texts{"Game/A.PNG", "Game/b.png"}));
    CFileSystem withoutMatcher(Tools::Services("en", Tools::Roots("Game")));
    withoutMatcher.Init(false, false);
    withoutMatcher.FindFiles(".*", list, true);
    EXPECT_TRUE(list.empty());

    // The record list keeps a repeated package name that the table answers once for.
    Texts names;
    fileSystem->GetFileNames(names);
    EXPECT_EQ(names, (Texts{"twice.txt", "twice.txt", "A.PNG", "b.png", "c.png.bak", "noext", "d.JPG"}));
    EXPECT_EQ(fileSystem->GetFileCount(), 6u);
}

TEST(FileSystemAccessTest, SearchFolderTestsMountFoldersAndLocalizedFiles) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    game.Put("Game/plain.txt");
    game.Put("Game_en/local.txt");
    game.Put("Game/Sub/deep.txt");
    game.PutPackage("Game", {{"packed.txt", "p"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    const struct {
        const char* path;
        bool inside;
    } folders[] = {{"Game", true}, {"game/Sub", true}, {"GAME_EN", true}, {"GameX", false},
                   {"Gam", false},  {"Game_en/", true}, {"Other/Game", false}};
    for (const auto& f : folders)
        EXPECT_EQ(fileSystem->IsInSearchFolders(f.path), f.inside) << f.path;

    const struct {
        const char* name;
        const char* mountFolder;
        bool localized;
    } files[] = {{"plain.txt", "Game", false}, {"local.txt", "Game_en", true}, {"deep.txt", "Game", false},
                 {"packed.txt", "", false},    {"missing.txt", "", false}};
    for (const auto& f : files) {
        EXPECT_EQ(fileSystem->GetMountFolder(f.name), f.mountFolder) << f.name;
        EXPECT_EQ(fileSystem->IsLocalized(f.name), f.localized) << f.name;
    }

    EXPECT_TRUE(fileSystem->CreateMappedFolder("Game_en/made/deeper"));
    EXPECT_TRUE(std::filesystem::is_directory(game.Program() + "Game_en/made/deeper"));
    EXPECT_FALSE(fileSystem->CreateMappedFolder("Other/made"));
    EXPECT_FALSE(game.Has("Other"));
}

TEST(FileSystemAccessTest, FileAndFolderOperations) {
    Tools::GameFolder game;
    game.Put("Game/a.png", "a");
    game.Put("Gamea.png", "quirk");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));

    // The folder brings its own separator.
    EXPECT_TRUE(fileSystem->DeleteFile("Game", "a.png"));
    EXPECT_FALSE(game.Has("Gamea.png"));
    EXPECT_TRUE(game.Has("Game/a.png"));
    EXPECT_TRUE(fileSystem->DeleteFile("Game/", "a.png"));
    EXPECT_FALSE(game.Has("Game/a.png"));
    EXPECT_FALSE(fileSystem->DeleteFile("Game/a.png"));
    // The map learns of it only at the next refresh.
    EXPECT_TRUE(fileSystem->Exists("a.png"));

    game.Put("Work/one.txt");
    game.Put("Work/sub/two.txt");
    game.Put("Work/.keep/three.txt");
    EXPECT_TRUE(fileSystem->ClearFolder("Work"));
    EXPECT_FALSE(game.Has("Work/one.txt"));
    EXPECT_FALSE(game.Has("Work/sub"));
    EXPECT_TRUE(game.Has("Work/.keep/three.txt"));
    EXPECT_FALSE(fileSystem->ClearFolder("Missing"));

    game.Put("Move/from.txt", "from");
    game.Put("Move/taken.txt", "taken");
    EXPECT_FALSE(fileSystem->Rename("Move/from.txt", "Move/taken.txt"));
    EXPECT_EQ(game.Read("Move/taken.txt"), "taken");
    EXPECT_TRUE(fileSystem->Rename("Move/from.txt", "Move/to.txt"));
    EXPECT_EQ(game.Read("Move/to.txt"), "from");

    EXPECT_TRUE(fileSystem->CreateFolder("program_data:a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(game.Data() + "a/b/c"));
    EXPECT_TRUE(fileSystem->DeleteFolder("program_data:a"));
    EXPECT_FALSE(std::filesystem::exists(game.Data() + "a"));
    EXPECT_FALSE(fileSystem->DeleteFolder("program_data:a"));
}

TEST(FileSystemAccessTest, ExtractingAndPackageFiles) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    const std::string bytes(70000, 'k');
    game.PutPackage("Game", {{"big.bin", bytes}, {"empty.bin", ""}});
    game.PutPackage("Pack", {{"in_pack.txt", "pack"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));

    EXPECT_TRUE(fileSystem->ExtractFile("big.bin", "out.bin"));
    EXPECT_EQ(game.Read("out.bin"), bytes);
    EXPECT_TRUE(fileSystem->ExtractFile("empty.bin", "empty_out.bin"));
    EXPECT_TRUE(game.Has("empty_out.bin"));
    EXPECT_FALSE(fileSystem->ExtractFile("missing.bin", "never.bin"));
    EXPECT_FALSE(game.Has("never.bin"));
    for (const char* target : {"../escape.bin", "sub/../../x.bin", "/tmp/x.bin", "C:x.bin", ".."})
        EXPECT_FALSE(fileSystem->ExtractToDesktop("big.bin", target)) << target;

    EXPECT_TRUE(fileSystem->CopyPackage("Pack", "Copy"));
    EXPECT_EQ(game.Read("Copy.kyv"), game.Read("Pack.kyv"));
    bool exists = false;
    EXPECT_TRUE(fileSystem->CheckPackage("Copy", exists));
    EXPECT_FALSE(fileSystem->RenamePackage("Copy", "Pack"));
    EXPECT_TRUE(fileSystem->RenamePackage("Copy", "Moved"));
    EXPECT_TRUE(game.Has("Moved.kyv"));
    EXPECT_FALSE(game.Has("Copy.kyv"));

    ASSERT_TRUE(fileSystem->MountPackage("Moved", true));
    auto open = fileSystem->OpenForRead("in_pack.txt");
    EXPECT_TRUE(fileSystem->DeletePackage("Moved"));
    EXPECT_FALSE(game.Has("Moved.kyv"));
    EXPECT_EQ(Tools::ReadAll(open), "pack");
    // Not mounted: the file still goes, the answer is the unmount's.
    EXPECT_FALSE(fileSystem->DeletePackage("Pack"));
    EXPECT_FALSE(game.Has("Pack.kyv"));
}

TEST(FileSystemAccessTest, DuplicatedFilesReportEscapesEveryName) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    game.Put("Game/a.png");
    game.Put("Game_en/a.png");
    game.Put("Game/x<b>&.txt");
    game.Put("Game_hires/sub/X<B>&.txt");
    game.PutPackage("Game", {{"packed.txt", "p"}, {"a.png", "p"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_TRUE(fileSystem->Exists("packed.txt"));

    auto writer = std::make_shared<CMemoryStreamWriter>();
    fileSystem->Refresh(writer);
    const std::string report(writer->GetBytes().begin(), writer->GetBytes().end());
    EXPECT_EQ(report,
              "<h3>Duplicated files</h3>"
              "<b>a.png</b>: Game_en\\a.png, Game/a.png</br>"
              "<b>X&lt;B&gt;&amp;.txt</b>: Game_hires/sub\\X&lt;B&gt;&amp;.txt, Game/x&lt;b&gt;&amp;.txt</br>");
    // The report's build leaves packages out.
    EXPECT_FALSE(fileSystem->Exists("packed.txt"));
    fileSystem->Refresh(nullptr);
    EXPECT_TRUE(fileSystem->Exists("packed.txt"));
}

} // namespace
} // namespace Velto
