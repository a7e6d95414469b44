#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "io/file_system_fixture.h"
#include "io/json_manager.h"
#include "io/load_info.h"
#include "io/memory_stream_reader.h"
#include "io/stream_writer.h"
#include "support/byte_streams.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;
using Texts = std::vector<std::string>;

Texts SearchFolders(IFileSystem& fileSystem) {
    Texts folders;
    fileSystem.GetSearchFolders(folders);
    return folders;
}

TEST(FileSystemTest, SearchFoldersFollowRootsResolutionLanguageAndExtras) {
    const struct {
        const char* name;
        const char* roots;
        bool lowResolution;
        Texts languageFolders;
        const char* extra;  // null: none
        Texts expected;
    } cases[] = {
        {"two roots, high resolution, de", "Game;Extra", false, {"Game_de"}, "Mods",
         {"Game", "Game_hires", "Game_de", "Game_hires_de", "Extra", "Extra_hires", "Extra_de", "Extra_hires_de",
          "Mods"}},
        {"low resolution, no language found", "Game", true, {}, nullptr,
         {"Game", "Game_lores", "Game_en", "Game_lores_en"}},
        {"empty pieces dropped, backslashes turned", " Data\\Game ;; Extra;", false, {"Data/Game_fr"}, nullptr,
         {"Data/Game", "Data/Game_hires", "Data/Game_fr", "Data/Game_hires_fr", "Extra", "Extra_hires",
          "Extra_fr", "Extra_hires_fr"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::GameFolder game;
        for (const std::string& folder : c.languageFolders)
            std::filesystem::create_directories(game.Program() + folder);
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots(c.roots), Tools::Services(), false, c.lowResolution);
        if (c.extra != nullptr) {
            fileSystem->AddExtraFolder(c.extra, false);
            fileSystem->AddExtraFolder(c.extra, true);
        }
        EXPECT_EQ(SearchFolders(*fileSystem), c.expected);
        EXPECT_EQ(fileSystem->IsLowResolution(), c.lowResolution);
    }
}

TEST(FileSystemTest, LaterSourcesWinForOneBareName) {
    Tools::PackageFormScope form(false);
    const struct {
        const char* name;
        Texts loose;  // "path=content"
        std::vector<std::pair<std::string, std::vector<Tools::PackedFile>>> packages;
        const char* lookup;
        const char* expected;
    } cases[] = {
        {"language folder beats the root, whatever the case", {"Game/Logo.PNG=root", "Game_en/logo.png=en"}, {},
         "LOGO.png", "en"},
        {"breadth first: a sub-folder comes after every top level", {"Game/sub/a.png=sub", "Game_hires/a.png=hires"},
         {}, "a.png", "sub"},
        {"resolution-and-language beats language beats resolution beats root",
         {"Game/v.txt=root", "Game_hires/v.txt=hires", "Game_en/v.txt=en", "Game_hires_en/v.txt=hires_en"}, {},
         "v.txt", "hires_en"},
        {"a later root beats an earlier one", {"Game_en/r.txt=game", "Extra/r.txt=extra"}, {}, "r.txt", "extra"},
        {"a loose file beats a package entry", {"Game/p.txt=loose"}, {{"Game", {{"p.txt", "packed"}}}}, "p.txt",
         "loose"},
        {"a later package beats an earlier one", {},
         {{"Game", {{"q.txt", "game"}}}, {"Game_hires", {{"Q.TXT", "hires"}}}}, "q.txt", "hires"},
        {"inside the first package a repeated name keeps its first entry", {},
         {{"Game", {{"d.txt", "first"}, {"d.txt", "second"}}}}, "d.txt", "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::GameFolder game;
        for (const std::string& spec : c.loose) {
            const std::size_t equals = spec.find('=');
            game.Put(spec.substr(0, equals), spec.substr(equals + 1));
        }
        for (const auto& [folder, files] : c.packages)
            game.PutPackage(folder, files);
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game;Extra"));
        EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead(c.lookup)), c.expected);
    }
}

TEST(FileSystemTest, APackageMountedLaterOverridesEverything) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    game.Put("Game/a.txt", "loose");
    game.PutPackage("Late", {{"a.txt", "late"}, {"new.txt", "new"}});
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("a.txt")), "loose");
    ASSERT_TRUE(fileSystem->MountPackage("Late", true));
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("a.txt")), "late");
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("new.txt")), "new");
    // A name with a folder part is never a key.
    EXPECT_FALSE(fileSystem->Exists("Game/a.txt"));
    EXPECT_EQ(fileSystem->GetFullPath("sub/new.txt"), "");
    // A refresh forgets what was mounted by hand.
    fileSystem->Refresh(nullptr);
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("a.txt")), "loose");
    EXPECT_FALSE(fileSystem->Exists("new.txt"));
}

TEST(FileSystemTest, RequiredPackagesFailTheStartWithNoPacks) {
    Tools::PackageFormScope form(false);
    const struct {
        const char* name;
        Texts packages;
        bool onlyPacks;
        bool noPacks;
        bool requirePackages;
        bool starts;
    } cases[] = {
        {"only packs, every Game package there, Extra has none", {"Game", "Game_hires", "Game_en", "Game_hires_en"},
         true, false, false, true},
        {"only packs, Game_en missing", {"Game", "Game_hires", "Game_hires_en"}, true, false, false, false},
        {"required by the caller, Game_hires missing", {"Game", "Game_en", "Game_hires_en"}, false, false, true,
         false},
        {"packages switched off: nothing is required", {}, true, true, true, true},
        {"neither asked: missing packages are fine", {}, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::GameFolder game;
        std::filesystem::create_directories(game.Program() + "Game_en");
        game.Put("Game/loose.txt", "loose");
        for (const std::string& folder : c.packages)
            game.PutPackage(folder, {{folder + ".txt", folder}});
        auto config = Tools::Roots("Game;Extra");
        config->values["FileSystem.OnlyPacks"] = c.onlyPacks ? "1" : "0";
        config->values["FileSystem.NoPacks"] = c.noPacks ? "1" : "";
        CFileSystem fileSystem(Tools::Services("en", config));
        EXPECT_EQ(fileSystem.Init(c.requirePackages, false), c.starts);
        EXPECT_EQ(fileSystem.GetStartupError(), c.starts ? "" : kStartupErrorNoPacks);
        // With only packs loose files are never scanned; a failed build stops before the scan.
        EXPECT_EQ(fileSystem.Exists("loose.txt"), c.starts && !c.onlyPacks);
        if (!c.packages.empty()) {
            EXPECT_EQ(Tools::ReadAll(fileSystem.OpenForRead("Game.txt")), "Game");
        }
    }
}

TEST(FileSystemTest, ThumbnailCachesAndVersionControlFoldersAreSkipped) {
    Tools::GameFolder game;
    game.Put("Game/Thumbs.db", "skipped");
    game.Put("Game/sub/thumbs.db", "kept");
    game.Put("Game/.svn/inside.txt");
    game.Put("Game/.SVN/kept.txt");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(fileSystem->GetFullPath("Thumbs.db"), "Game/sub/thumbs.db");
    EXPECT_FALSE(fileSystem->Exists("inside.txt"));
    EXPECT_TRUE(fileSystem->Exists("kept.txt"));
}

TEST(FileSystemTest, LinkedFoldersAreNotWalked) {
    Tools::GameFolder game;
    game.Put("Game/a.txt");
    game.Put("Outside/secret.txt");
    std::filesystem::create_directory_symlink(game.Program() + "Game", game.Program() + "Game/loop");
    std::filesystem::create_directory_symlink(game.Program() + "Outside", game.Program() + "Game/out");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(fileSystem->GetFullPath("a.txt"), "Game/a.txt");
    EXPECT_FALSE(fileSystem->Exists("secret.txt"));
    EXPECT_EQ(fileSystem->GetFileCount(), 1u);
}

// The scan takes a file's size from its entry, and a linked file's from what the link names.
TEST(FileSystemTest, ScannedSizesAreTheFilesOrTheirLinksTargets) {
    Tools::GameFolder game;
    game.Put("Game/own.txt", "three");
    game.Put("Game/sub/deep.txt", "seven b");
    game.Put("Outside/target.txt", "eleven byte");
    std::filesystem::create_symlink(game.Program() + "Outside/target.txt", game.Program() + "Game/linked.txt");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(fileSystem->GetFileSize("own.txt"), 5u);
    EXPECT_EQ(fileSystem->GetFileSize("deep.txt"), 7u);
    EXPECT_EQ(fileSystem->GetFileSize("linked.txt"), 11u);
    EXPECT_EQ(fileSystem->GetFileCount(), 3u);
}

std::shared_ptr<IJSONManager> JsonLanguages(const std::string& languages) {
    const std::string document = "{\"languages\": \"" + languages + "\"}";
    CMemoryStreamReader reader(document.data(), static_cast<std::uint32_t>(document.size()));
    return std::make_shared<CJSONManager>(&reader, [] { return std::string(); });
}

TEST(FileSystemTest, LanguageComesFromSettingsInterfaceOrTheList) {
    const struct {
        const char* name;
        Texts entries;        // folders and packages beside the root "Game"
        const char* json;     // null: no game settings
        const char* configured;
        const char* system;
        Texts languages;
        const char* chosen;
    } cases[] = {
        {"English interface, de and en", {"Game_de/", "Game_en/"}, nullptr, "", "en", {"de", "en"}, "en"},
        {"Spanish interface, fr and de", {}, "fr, de", "", "es", {"fr", "de"}, "fr"},
        {"configured, folded to lower case", {"Game_de/", "Game_en/"}, nullptr, "DE", "en", {"de", "en"}, "de"},
        {"configured but unavailable: the interface", {"Game_de/", "Game_en/"}, nullptr, "it", "de", {"de", "en"},
         "de"},
        {"no languages at all", {}, nullptr, "de", "de", {}, "en"},
        {"packages and folders, folded per character", {"Game_pp.kyv", "Game_DE/", "Game_xyz/", "game_it/"}, nullptr,
         "", "pp", {"de", "pp"}, "pp"},
        {"a folder and a package of one language count twice", {"Game_fr/", "Game_fr.kyv"}, nullptr, "", "es",
         {"fr", "fr"}, "fr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::GameFolder game;
        std::filesystem::create_directories(game.Program() + "Game");
        for (const std::string& entry : c.entries) {
            if (entry.back() == '/')
                std::filesystem::create_directories(game.Program() + entry);
            else
                game.Put(entry, "not a package");
        }
        auto config = Tools::Roots("Game");
        config->values["CURRENT_LANGUAGE"] = c.configured;
        SFileSystemServices services = Tools::Services(c.system);
        if (c.json != nullptr)
            services.json = JsonLanguages(c.json);
        auto fileSystem = Tools::MakeFileSystem(config, services);
        EXPECT_EQ(fileSystem->GetLanguage(), c.chosen);
        Texts languages;
        for (int i = 0; i < fileSystem->GetLanguageCount(); ++i)
            languages.push_back(fileSystem->GetLanguageAt(i));
        EXPECT_EQ(languages, c.languages);
        EXPECT_EQ(fileSystem->GetLanguageAt(99), c.languages.empty() ? "" : c.languages.back());
    }
}

TEST(FileSystemTest, SetLanguageRebuildsTheMapForIt) {
    Tools::GameFolder game;
    game.Put("Game_en/text.txt", "english");
    game.Put("Game_de/text.txt", "deutsch");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("text.txt")), "english");
    fileSystem->SetLanguage("de");
    EXPECT_EQ(fileSystem->GetLanguage(), "de");
    EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("text.txt")), "deutsch");
    EXPECT_EQ(SearchFolders(*fileSystem), (Texts{"Game", "Game_hires", "Game_de", "Game_hires_de"}));
}

TEST(FileSystemTest, ProjectFileIsAKnownNameOrTheFirstProjectFound) {
    const struct {
        const char* name;
        Texts files;
        const char* expected;
    } cases[] = {
        {"a known name wins", {"Game/a.kyvebinproj", "Game/sub/orvessia.kyveproject"}, "orvessia.kyveproject"},
        {"binary projects before text projects", {"Game/a.kyveproject", "Game/sub/b.kyvebinproj"},
         "Game/sub/b.kyvebinproj"},
        {"a text project by its path", {"Game/first.kyveproject"}, "Game/first.kyveproject"},
        {"only a name that mentions projects", {"Game/notes_kyveproject.txt"}, "notes_kyveproject.txt"},
        {"none", {"Game/a.txt"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::GameFolder game;
        for (const std::string& file : c.files)
            game.Put(file);
        auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));
        EXPECT_EQ(fileSystem->GetProjectFileName(), c.expected);
    }
}

constexpr const char* kLoadInfoXml =
    "<loadinfo>\n"
    "  <languages>\n"
    "    <lang name=\"en\" packs=\"main.kyv\"/>\n"
    "    <lang name=\"de\" packs=\"main.kyv,de.kyv\"/>\n"
    "  </languages>\n"
    "  <device name=\"windows\" packages=\"main\" loc_packages=\"loc\"/>\n"
    "</loadinfo>\n";

TEST(FileSystemTest, ALoadDescriptionNamesTheFoldersAndLanguages) {
    Tools::PackageFormScope form(false);
    for (const bool packaged : {false, true}) {
        SCOPED_TRACE(packaged ? "description inside the Game package" : "description as a loose file");
        Tools::GameFolder game;
        if (packaged)
            game.PutPackage("Game", {{"loadinfo.xml", kLoadInfoXml}});
        else
            game.Put("Game/loadinfo.xml", kLoadInfoXml);
        // en is complete through an unpacked folder; de lacks its package.
        game.Put("main/packageInfo.bin");
        game.Put("main/in_main.txt", "main");
        game.Put("loc_en/in_loc.txt", "loc");
        game.Put("Game/in_game.txt");
        auto config = Tools::Roots("Game");
        config->values["FileSystem.NoPacks"] = packaged ? "0" : "1";
        SFileSystemServices services = Tools::Services();
        services.loadInfo = std::make_shared<CLoadInfo>([] { return std::optional<std::string>("windows"); });
        auto fileSystem = Tools::MakeFileSystem(config, services);
        EXPECT_EQ(SearchFolders(*fileSystem), (Texts{"main", "loc_en"}));
        EXPECT_EQ(fileSystem->GetLanguageCount(), 1);
        EXPECT_EQ(fileSystem->GetLanguage(), "en");
        EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("in_main.txt")), "main");
        EXPECT_EQ(Tools::ReadAll(fileSystem->OpenForRead("in_loc.txt")), "loc");
        EXPECT_FALSE(fileSystem->Exists("in_game.txt"));
    }
}

TEST(FileSystemTest, AutoRefreshRebuildsOnAMissOnlyOnTheInitialisingThread) {
    for (const char* setting : {"1", "0"}) {
        SCOPED_TRACE(setting);
        Tools::GameFolder game;
        game.Put("Game/a.txt");
        auto config = Tools::Roots("Game");
        config->values["FileSystem.AutoRefreshMap"] = setting;
        auto fileSystem = Tools::MakeFileSystem(config);
        game.Put("Game/late.txt", "late");
        bool seenFromWorker = true;
        std::thread worker([&] { seenFromWorker = fileSystem->Exists("late.txt"); });
        worker.join();
        EXPECT_FALSE(seenFromWorker);
        const bool on = std::string(setting) == "1";
        EXPECT_EQ(fileSystem->GetFileSize("late.txt"), on ? 4u : 0u);
        fileSystem->SetAutoRefresh(false);
        game.Put("Game/later.txt");
        EXPECT_FALSE(fileSystem->Exists("later.txt"));
    }
}

} // namespace
} // namespace Velto
