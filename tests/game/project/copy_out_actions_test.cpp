// Taking files out of the game and opening web links, over the real file system in a temp
// program folder and a temp home: the soundtrack copied out of a data package written by
// the engine's package writer (an Ogg file made by sox), the wallpaper composed from
// ImageMagick pictures and read back by ImageMagick, names that would leave the folder, a
// planted link, and web links from the data and from "game.json" (written by python3)
// reaching a fake "xdg-open" as one argument.
#include "io/file_system.h"
#include "io/file_system_fixture.h"
#include "io/json_manager.h"
#include "io/memory_stream_reader.h"
#include "io/package_creator.h"
#include "scripting/copy_out_actions.h"
#include "scripting/game_flow_actions.h"
#include "support/game_kit.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace copy_out_actions {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Every file below the folder, by its path relative to it.
Names FilesBelow(const fs::path& folder) {
    Names names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory() || entry.is_symlink())
            names.insert(entry.path().lexically_relative(folder).generic_string());
    return names;
}

class CopyOutActionsTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        fs::create_directories(home_.Path());
        env_.Set("HOME", home_.Path().c_str());
        env_.Set("XDG_CONFIG_HOME", nullptr);

        // The soundtrack inside the game's data package, where files go by their bare names;
        // a path with folders names a file below the program folder.
        ASSERT_EQ(RunTool("sox -n -r 22050 -c 1 '" + Work("main.ogg") + "' synth 0.25 sine 440"), 0);
        soundtrackBytes_ = ReadFileBytes(Work("main.ogg"));
        ASSERT_FALSE(soundtrackBytes_.empty());
        fs::create_directories(game_.Program());
        CPackageCreator creator("Game", game_.Program());
        ASSERT_TRUE(creator.IsOpen());
        ASSERT_TRUE(creator.AddStream(std::make_shared<CMemoryStreamReader>(
            soundtrackBytes_.data(), static_cast<std::uint32_t>(soundtrackBytes_.size()), "main.ogg")));
        ASSERT_TRUE(creator.Finish());
        for (const char* loose : {"music/main.ogg", "music.v2/main"})
            game_.Put(loose, soundtrackBytes_);
        fs::create_directories(game_.Program() + "Game");
        MakeFileSystem();
        ASSERT_TRUE(core.fileSystem->Exists("main.ogg"));
    }
    // The wallpaper tests' pictures, made by ImageMagick; the file system maps them anew.
    void MakePictures() {
        Picture("-size 960x960 xc:'rgb(0,0,200)' PNG24:", "forest.png");
        Picture("-size 960x960 xc:'rgb(0,0,200)' -quality 95 ", "forest.jpg");
        fs::copy_file(Art("forest.png"), Art("forest.jpeg"));
        Picture("-size 200x100 xc:'rgba(255,0,0,0.5)' PNG32:", "logo.png");
        MakeFileSystem();
        ASSERT_TRUE(core.fileSystem->Exists("forest.png"));
    }
    void MakeFileSystem() {
        core.fileSystem = std::shared_ptr<CFileSystem>(Velto::Test::MakeFileSystem(Roots("Game")).release());
    }
    void TearDown() override {
        core.fileSystem.reset();
        core.json.reset();
        GameKit::TearDown();
    }

    std::string Work(const std::string& name) const { return work_.File(name); }
    std::string Art(const std::string& name) const { return game_.Program() + "Game/" + name; }
    void Picture(const std::string& arguments, const std::string& name) {
        ASSERT_EQ(RunTool("convert " + arguments + "'" + Art(name) + "'"), 0) << name;
    }
    fs::path Desktop() const { return home_.Path() / "Desktop"; }
    fs::path Documents() const { return home_.Path() / "Documents"; }
    // What xdg-user-dir answers in the test's home.
    std::string UserDir(const std::string& which) {
        const std::string out = Work("user-dir.txt");
        EXPECT_EQ(RunTool("xdg-user-dir " + which + " > '" + out + "'"), 0);
        std::string text = ReadFileBytes(out);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    std::string Identify(const fs::path& file) {
        const std::string out = Work("identify.txt");
        RunTool("identify -format '%w %h %[channels] %[jpeg:sampling-factor] %Q' '" + file.string() + "' > '" +
                out + "' 2>&1");
        return ReadFileBytes(out);
    }
    std::array<int, 3> DecodedPixel(const fs::path& file, int x, int y) {
        const std::string raw = Work("pixel.rgb");
        RunTool("convert '" + file.string() + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                " -depth 8 'rgb:" + raw + "'");
        const std::string bytes = ReadFileBytes(raw);
        if (bytes.size() != 3)
            return {-1, -1, -1};
        return {static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                static_cast<std::uint8_t>(bytes[2])};
    }
    std::shared_ptr<CSaveSoundtrackAction> Soundtrack(const std::string& source, const std::string& custom,
                                                      bool toDesktop = false) {
        auto action = Make<CSaveSoundtrackAction>("Soundtrack");
        action->soundtrack = source;
        action->customName = custom;
        action->toDesktop = toDesktop;
        return action;
    }
    std::shared_ptr<CSaveWallpaperAction> Wallpaper(const std::string& picture, const std::string& bottomRight,
                                                    std::int32_t resolution = 0) {
        auto action = Make<CSaveWallpaperAction>("Wallpaper");
        action->wallpaper = picture;
        action->bottomRight = bottomRight;
        action->resolution = resolution;
        action->toDesktop = true;
        return action;
    }

    TempDir home_;
    TempDir work_;
    GameFolder game_;
    ScopedEnv env_;
    std::string soundtrackBytes_;
};

TEST_F(CopyOutActionsTest, TheSoundtrackIsCopiedOutOfThePackageUnderItsTargetName) {
    struct Case {
        const char* source;
        const char* custom;
        bool toDesktop;
        const char* written;
    };
    const Case cases[] = {
        {"main.ogg", "theme", false, "theme.ogg"},
        {"main.ogg", "", true, "main.ogg"},
        // Without a custom name the source path as written, its folder made below.
        {"music/main.ogg", "", false, "music/main.ogg"},
        {"music/main.ogg", "theme", true, "theme.ogg"},
        // The last dot lies in a folder name: no extension, the name ends in the dot.
        {"music.v2/main", "custom", false, "custom."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " as '" + c.custom + "'");
        fs::remove_all(Desktop());
        fs::remove_all(Documents());
        EXPECT_TRUE(Soundtrack(c.source, c.custom, c.toDesktop)->Run());
        const fs::path folder = c.toDesktop ? Desktop() : Documents();
        EXPECT_EQ(FilesBelow(folder), Names{c.written});
        EXPECT_EQ(FilesBelow(c.toDesktop ? Documents() : Desktop()), Names{});
        const fs::path written = folder / c.written;
        EXPECT_EQ(RunTool("cmp -s '" + written.string() + "' '" + Work("main.ogg") + "'"), 0);
    }
    // The desktop is where the user's own tools look.
    EXPECT_EQ(UserDir("DESKTOP"), Desktop().string());
}

TEST_F(CopyOutActionsTest, NamesThatWouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* source;
        const char* custom;
    };
    const Case cases[] = {
        {"music/main.ogg", "../escape"},
        {"music/main.ogg", "sub/../../escape"},
        {"music/main.ogg", "/tmp/escape"},
        {"../music/main.ogg", ""},
        {"/etc/hostname", ""},
        {"missing.ogg", "theme"},
    };
    fs::create_directories(Documents());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " as '" + c.custom + "'");
        EXPECT_FALSE(Soundtrack(c.source, c.custom)->Run());
    }
    EXPECT_EQ(FilesBelow(home_.Path()), Names{}) << "nothing written anywhere in the home";
    EXPECT_FALSE(fs::exists(home_.Path().parent_path() / "escape.ogg"));
}

TEST_F(CopyOutActionsTest, ACopyReplacesAnEarlierFileWholeAndNeverFollowsALink) {
    fs::create_directories(Documents());
    WriteFileBytes((Documents() / "theme.ogg").string(), std::string(soundtrackBytes_.size() * 2, 'o'));
    EXPECT_TRUE(Soundtrack("music/main.ogg", "theme")->Run());
    EXPECT_EQ(ReadFileBytes((Documents() / "theme.ogg").string()), soundtrackBytes_);

    const fs::path victim = work_.Path() / "precious.txt";
    WriteFileBytes(victim.string(), "keep me");
    fs::remove(Documents() / "theme.ogg");
    fs::create_symlink(victim, Documents() / "theme.ogg");
    EXPECT_FALSE(Soundtrack("music/main.ogg", "theme")->Run());
    EXPECT_TRUE(fs::is_symlink(Documents() / "theme.ogg"));
    EXPECT_EQ(ReadFileBytes(victim.string()), "keep me");
    // A folder planted at the name stays a folder.
    fs::create_directories(Documents() / "music" / "main.ogg");
    EXPECT_FALSE(Soundtrack("music/main.ogg", "")->Run());
    EXPECT_TRUE(fs::is_directory(Documents() / "music" / "main.ogg"));
    EXPECT_EQ(FilesBelow(Documents()), Names{"theme.ogg"}) << "the link, and no file in the planted folder";
}

TEST_F(CopyOutActionsTest, AWallpaperWithALogoIsComposedAsAJpegOnTheDesktop) {
    ASSERT_NO_FATAL_FAILURE(MakePictures());
    // A PNG and the same picture as a JPEG; the second run replaces the first file whole.
    for (const char* picture : {"forest.png", "forest.jpg"}) {
        SCOPED_TRACE(picture);
        EXPECT_TRUE(Wallpaper(picture, "logo.png")->Run());
        const fs::path file = Desktop() / "ZW_forest_1920x1080.jpg";
        EXPECT_EQ(FilesBelow(Desktop()), Names{"ZW_forest_1920x1080.jpg"});
        EXPECT_EQ(Identify(file), "1920 1080 srgb 2x2,1x1,1x1 85");
        // Under the logo: picture x (1 - a) + logo x a; ImageMagick stores half alpha as 127.
        const float a = 127.0f / 255.0f;
        const std::array<float, 3> blended = {255.0f * a, 0.0f, 200.0f * (1.0f - a)};
        const std::array<int, 3> under = DecodedPixel(file, 1919 - 100, 1079 - 50);
        const std::array<int, 3> outside = DecodedPixel(file, 1919 - 300, 1079 - 50);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(under[channel], blended[channel], 8.0f) << channel;
            EXPECT_NEAR(outside[channel], channel == 2 ? 200 : 0, 8) << channel;
        }
    }
    EXPECT_EQ(UserDir("DESKTOP"), Desktop().string());
    EXPECT_EQ(FilesBelow(Documents()), Names{});
}

TEST_F(CopyOutActionsTest, ResolutionCodesPickTheSize) {
    ASSERT_NO_FATAL_FAILURE(MakePictures());
    struct Case {
        std::int32_t code;
        std::int32_t width;
        std::int32_t height;
    };
    const Case cases[] = {{0, 1920, 1080}, {1, 1400, 1050}, {2, 1366, 768}, {3, 1024, 768},
                          {4, 1024, 600},  {5, 1920, 1080}, {7, 1920, 1080}, {-1, 1920, 1080}};
    for (const Case& c : cases) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        CSaveWallpaperAction::GetResolutionSize(c.code, width, height);
        EXPECT_EQ(width, c.width) << c.code;
        EXPECT_EQ(height, c.height) << c.code;
    }
    // The action composes at the size its code names.
    EXPECT_TRUE(Wallpaper("forest.png", "logo.png", -1)->Run());
    EXPECT_EQ(Identify(Desktop() / "ZW_forest_1920x1080.jpg"), "1920 1080 srgb 2x2,1x1,1x1 85");
    EXPECT_TRUE(Wallpaper("forest.png", "logo.png", 4)->Run());
    EXPECT_EQ(Identify(Desktop() / "ZW_forest_1024x600.jpg"), "1024 600 srgb 2x2,1x1,1x1 85");
}

TEST_F(CopyOutActionsTest, WallpapersThatCannotBeComposedOrCopied) {
    ASSERT_NO_FATAL_FAILURE(MakePictures());
    // ".jpeg" is offered by the file filter but not read.
    EXPECT_FALSE(Wallpaper("forest.jpeg", "logo.png")->Run());
    EXPECT_FALSE(Wallpaper("forest.png", "missing.png")->Run()) << "no logo loads";
    EXPECT_EQ(FilesBelow(Desktop()), Names{});

    // Without logos the picture is copied under its own path, whatever the resolution.
    EXPECT_TRUE(Wallpaper("forest.png", "", 3)->Run());
    EXPECT_EQ(FilesBelow(Desktop()), Names{"forest.png"});
    EXPECT_EQ(ReadFileBytes((Desktop() / "forest.png").string()), ReadFileBytes(Art("forest.png")));

    // A link planted at the composed name is left as it is.
    const fs::path victim = work_.Path() / "precious.txt";
    WriteFileBytes(victim.string(), "keep me");
    fs::create_symlink(victim, Desktop() / "ZW_forest_1920x1080.jpg");
    EXPECT_FALSE(Wallpaper("forest.png", "logo.png")->Run());
    EXPECT_TRUE(fs::is_symlink(Desktop() / "ZW_forest_1920x1080.jpg"));
    EXPECT_EQ(ReadFileBytes(victim.string()), "keep me");
}

TEST_F(CopyOutActionsTest, WebLinksReachTheOpenerAsOneArgumentAndNothingElseSpawns) {
    const FakeOpener opener;
    const std::string script = "import json, sys\n"
                               "data = {'shop': {'en': 'https://example.org/shop?lang=en&x=1', "
                               "'de': 'https://example.org/laden'},\n"
                               "        'evil': {'en': 'file:///etc/passwd'}, 'dash': '-h'}\n"
                               "open(sys.argv[1], 'w', encoding='utf-8').write(json.dumps(data))\n";
    WriteFileBytes(Work("make.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + Work("make.py") + "' '" + game_.Program() + "game.json'"), 0);
    std::string language = "en";
    // Read from the program folder, as the engine reads it.
    core.json = std::make_shared<CJSONManager>("game.json", [&language] { return language; });

    const auto link = Make<COpenURLAction>("Link");
    // Refused, whether in the data or in the settings file: nothing is started.
    for (const char* url : {"file:///etc/passwd", "/usr/bin/xterm", "-h", "evil", "dash", ""}) {
        link->url = url;
        EXPECT_TRUE(link->Run()) << url;
    }
    EXPECT_TRUE(opener.WaitForRecords(0).empty());

    link->url = "shop";
    EXPECT_TRUE(link->Run());
    using Calls = std::multiset<std::vector<std::string>>;
    EXPECT_EQ(opener.WaitForRecords(1), (Calls{{"1", "https://example.org/shop?lang=en&x=1"}}));
    language = "de";
    link->url = "mailto:help@example.org";
    EXPECT_TRUE(link->Run());
    link->url = "shop";
    link->internalBrowser = true;
    EXPECT_TRUE(link->Run());
    EXPECT_EQ(opener.WaitForRecords(3), (Calls{{"1", "https://example.org/shop?lang=en&x=1"},
                                                {"1", "mailto:help@example.org"},
                                                {"1", "https://example.org/laden"}}));
}

} // namespace
} // namespace copy_out_actions
} // namespace Velto::Test
