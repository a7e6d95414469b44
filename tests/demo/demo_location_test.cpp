// The demo's locations and mechanics sounds: the hall, the garden and the main menu, loaded
// from their own files beside the demo project, play their music and ambience when entered and
// stop the ambience when left; the project's mechanics-sound table names a committed tone for every
// mechanics name.
#include "audio/music/music_classes.h"
#include "game/objects/ambient_sound.h"
#include "game/objects/location.h"
#include "game/project/mechanics_sound.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Velto::Test {
namespace {

// Loads the demo project and its scene files from disk and checks what they ask of the audio
// services when a location is entered or left. Recording doubles take the place of the sound and
// music managers and write to one shared log, so a test compares sound and music calls as a single
// ordered list. The fixture loads the project before each test; the first test then loads each
// scene into a hierarchy of its own, while the second plays the project's mechanics sounds by
// name.
class DemoLocationTest : public GameKit {
protected:
    void SetUp() override {
        RegisterMusicClasses();
        GameKit::SetUp();
        // Both recorders go into the core before the project is loaded, and stay there in TearDown
        // until the project has been cleared.
        core.soundManager = sound;
        core.musicManager = music;
        project = CreateHierarchy(false, false);
        ASSERT_TRUE(Load(*project, "project_test.kyveproject"));
    }
    void TearDown() override {
        // project is still null if SetUp failed before creating it.
        if (project)
            project->Clear();
        GameKit::TearDown();
        core.soundManager.reset();
        core.musicManager.reset();
    }

    static bool Load(CHierarchy& into, const std::string& file) {
        const std::string bytes = ReadFileBytes(VELTO_DEMO_DIR "/Game/" + file);
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const std::shared_ptr<IXMLNode> document = LoadXML(&reader);
        // A document that does not parse gives false here, before it would be dereferenced.
        return document && into.LoadFromXmlLocked(*document, true);
    }

    std::shared_ptr<CHierarchy> project;
    std::shared_ptr<RecordingSoundManager> sound = std::make_shared<RecordingSoundManager>(log);
    std::shared_ptr<RecordingMusicManager> music = std::make_shared<RecordingMusicManager>(log);
};

TEST_F(DemoLocationTest, EachLocationPlaysItsOwnSounds) {
    // Each row lists the complete expected log, in order. The garden names no playlist on
    // entering, yet its leave log still ends the temporary playlist, as in the other rows.
    const struct {
        const char* file;
        std::size_t ambientSounds;
        GameKitLog enter;
        GameKitLog leave;
    } cases[] = {
        {"scenes/hall.kyvemap", 1,
         {"sound volume 0.8 over 1", "play playlist Hall playlist replace", "start playback", "play script Hum.snd",
          "Hum.snd volume 0.6", "Hum.snd pitch 1", "Hum.snd pan 0"},
         {"sound volume 1 over 1", "music volume 1", "Hum.snd end", "end temporary playlist"}},
        {"scenes/garden.kyvemap", 1,
         {"play script Birds.snd", "Birds.snd volume 0.7", "Birds.snd pitch 1", "Birds.snd pan 0"},
         {"sound volume 1 over 1", "music volume 1", "Birds.snd end", "end temporary playlist"}},
        {"scenes/main_menu.kyvemap", 0,
         {"play playlist Demo playlist", "start playback"},
         {"sound volume 1 over 1", "music volume 1", "end temporary playlist"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        std::shared_ptr<CHierarchy> scene = CreateHierarchy(false, false);
        scene->SetOwner(owner);
        ASSERT_TRUE(Load(*scene, row.file));
        const auto location = DynamicCast<CLocation>(scene->FindObjectByPath("Location"));
        ASSERT_TRUE(location);
        std::vector<std::shared_ptr<CAmbientSound>> ambience;
        location->GetAmbientSounds(ambience);
        // The main menu expects zero ambient sounds, so the file check below runs for the hall and
        // the garden.
        ASSERT_EQ(ambience.size(), row.ambientSounds);
        for (const auto& ambient : ambience)
            EXPECT_TRUE(std::filesystem::exists(VELTO_DEMO_DIR "/Game/Sounds/" + ambient->sound));
        // Drops whatever loading has logged, so the next comparison holds the calls of Enter
        // alone.
        TakeLog();
        scene->Enter();
        EXPECT_EQ(TakeLog(), row.enter);
        scene->Leave();
        EXPECT_EQ(TakeLog(), row.leave);
        scene->Clear();
    }
}

TEST_F(DemoLocationTest, TheMechanicsTableNamesACommittedToneForEachName) {
    const std::shared_ptr<CProject_MechanicsSounds> table = GetMechanicsSounds();
    ASSERT_TRUE(table);
    for (const char* name : {"Button_Click", "Button_Over", "Close_up", "Item_Wrong_Use", "Item_Finding", "Inventory_up",
                             "Inventory_down", "Item_Pick_from_Inventory", "Item_Putting_in_Inventory", "Set_Sound",
                             "Hint_Invoking"}) {
        SCOPED_TRACE(name);
        const auto entry = DynamicCast<CMechanicsSound>(table->FindChild("Mechanics Sounds")->FindChild(name));
        ASSERT_TRUE(entry);
        // The log shows just the file's name, so its presence on disk is checked separately.
        EXPECT_TRUE(std::filesystem::exists(VELTO_DEMO_DIR "/Game/Sounds/" + entry->soundFile));
        EXPECT_TRUE(PlayMechanicsSound(name));
        // Taking the log also empties it, so each name must add exactly one entry.
        EXPECT_EQ(TakeLog(), (GameKitLog{"play file " + entry->soundFile}));
    }
}

} // namespace
} // namespace Velto::Test
