/*
 * Runs the folder-backed file access against a real temporary directory, mostly through a locale
 * system that loads dictionaries from it. The configured language picks a subfolder that is tried
 * before the root, and names that could lead out of the folders are turned away.
 */
#include "io/locale_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/locale_editor.h"
#include "io/locale_system.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "locale_test_helpers.h"
#include "support/fake_config.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

TEST(LocaleFolderFiles, LanguageFolderFirstThenTheRoot) {
    support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "de");
    support::WriteFileBytes(dir.File("texts.xml"), LocaleTest::Dictionary({{"GAME_TITLE", "The Clock"}}));
    support::WriteFileBytes(dir.File("de/texts.xml"), LocaleTest::Dictionary({{"GAME_TITLE", "Die Uhr"}}));
    support::WriteFileBytes(dir.File("common.xml"), LocaleTest::Dictionary({{"OK", "OK"}}));

    support::FakeConfig config;
    CLocaleFolderFiles files(dir.Path().string(), &config);
    SLocaleServices services;
    services.files = &files;
    auto system = CreateLocaleSystem(services);
    ASSERT_TRUE(system);

    const struct {
        const char* language;
        const char* title;
    } cases[] = {{"de", "Die Uhr"}, {"fr", "The Clock"}, {"", "The Clock"}, {"..", "The Clock"}, {"de/x", "The Clock"}};
    // The language is changed between loads on the same objects, so it has to be looked up anew
    // and not kept from construction. "fr" has no folder here, and the last three values are no
    // usable folder names, so the root's title appears.
    for (const auto& c : cases) {
        config.values["CURRENT_LANGUAGE"] = c.language;
        system->LoadTextFiles("texts.xml;common.xml");
        EXPECT_EQ(system->GetText("GAME_TITLE"), c.title) << c.language;
        EXPECT_EQ(system->GetText("OK"), "OK");
    }

    // Names stay inside the folders.
    for (const char* name : {"", "..", "de/texts.xml", "../texts.xml", "/etc/passwd"}) {
        // "de/texts.xml" does exist below the root, yet it is refused because a name may not carry
        // a path.
        EXPECT_FALSE(files.Exists(name)) << name;
        EXPECT_FALSE(files.OpenForRead(name, true)) << name;
    }
    config.values["CURRENT_LANGUAGE"] = "de";
    auto inMemory = files.OpenForRead("texts.xml", true);
    ASSERT_TRUE(inMemory);
    // The sizes tell the two files apart: "Die Uhr" is two bytes shorter than "The Clock".
    EXPECT_EQ(inMemory->GetSize(), support::ReadFileBytes(dir.File("de/texts.xml")).size());

    // Nothing has made dumps/new yet, so the write has to create the folders itself.
    ASSERT_TRUE(system->GetLocaleEditor()->WriteDictionary("out.xml", dir.File("dumps/new"), {{"K", "v"}}));
    CLocaleFolderFiles written(dir.File("dumps/new"), nullptr);
    auto editor = CreateLocaleEditor(system, &written);
    LocaleTextMap texts;
    EXPECT_TRUE(editor->ReadDictionary("out.xml", texts));
    EXPECT_EQ(texts, (LocaleTextMap{{"K", "v"}}));
    EXPECT_FALSE(files.OpenForWrite("out.xml", "", 0));
    EXPECT_FALSE(files.OpenForWrite("../out.xml", dir.File("dumps"), 0));
}

} // namespace
} // namespace Velto
