/*
 * Three small dictionaries on disk are read by a locale system that reaches them through an
 * IDataFileSource wrapped around the game's file system. The test changes the language on the file
 * system, checks that the source reports it, and then loads the texts again. The same source is
 * afterwards used for existence checks, an in-memory read, and a write followed by a read.
 */
#include "io/data_file_source.h"

#include <gtest/gtest.h>

#include <string>

#include "io/file_system.h"
#include "io/file_system_fixture.h"
#include "io/locale_editor.h"
#include "io/locale_system.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "locale_test_helpers.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

// The locale system reads and writes its dictionaries through the file system's view.
TEST(DataFileSourceTest, LocaleDictionariesThroughTheFileSystem) {
    support::GameFolder game;
    game.Put("Game/texts.xml", LocaleTest::Dictionary({{"GAME_TITLE", "The Clock"}}));
    game.Put("Game_de/texts.xml", LocaleTest::Dictionary({{"GAME_TITLE", "Die Uhr"}}));
    game.Put("Game/common.xml", LocaleTest::Dictionary({{"OK", "OK"}}));
    auto fileSystem = support::MakeFileSystem(support::Roots("Game"));
    std::unique_ptr<IDataFileSource> files = MakeDataFileSource(*fileSystem);

    SLocaleServices services;
    services.files = files.get();
    auto system = CreateLocaleSystem(services);
    ASSERT_TRUE(system);

    // Only de has a folder of its own, Game_de, so fr and en fall back to the title in Game. One
    // system serves the three passes, so the load for fr has to replace the "Die Uhr" left by the
    // load for de.
    const struct {
        const char* language;
        const char* title;
    } cases[] = {{"de", "Die Uhr"}, {"fr", "The Clock"}, {"en", "The Clock"}};
    for (const auto& c : cases) {
        fileSystem->SetLanguage(c.language);
        EXPECT_EQ(files->GetLanguage(), c.language);
        system->LoadTextFiles("texts.xml;common.xml");
        EXPECT_EQ(system->GetText("GAME_TITLE"), c.title) << c.language;
        EXPECT_EQ(system->GetText("OK"), "OK");
    }

    fileSystem->SetLanguage("de");
    EXPECT_TRUE(files->Exists("texts.xml"));
    EXPECT_FALSE(files->Exists("missing.xml"));
    EXPECT_FALSE(files->OpenForRead("missing.xml", true));
    auto inMemory = files->OpenForRead("texts.xml", true);
    ASSERT_TRUE(inMemory);
    // The language is de again, so the bare name must open the file from Game_de and not the one
    // in Game.
    EXPECT_EQ(inMemory->GetSize(), game.Read("Game_de/texts.xml").size());

    // A dumps folder is written outside the search folders, and reads back.
    const std::string dumps = game.Data() + "dumps/new";
    // Nothing here creates dumps/new beforehand, so the write has to make the folder.
    // AddExtraFolder then lets the bare name out.xml resolve there.
    ASSERT_TRUE(system->GetLocaleEditor()->WriteDictionary("out.xml", dumps, {{"K", "v"}}));
    fileSystem->AddExtraFolder(dumps, true);
    LocaleTextMap texts;
    EXPECT_TRUE(system->GetLocaleEditor()->ReadDictionary("out.xml", texts));
    EXPECT_EQ(texts, (LocaleTextMap{{"K", "v"}}));
    // No folder: the file system refuses.
    EXPECT_FALSE(files->OpenForWrite("other.xml", "", kWriteUnmapped));
}

} // namespace
} // namespace Velto
