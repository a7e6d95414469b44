// End to end: a WAV made by sox and OGGs made by oggenc play by name through the real
// sound manager and audio device (SDL's dummy driver), as an ambient sound and as a
// mechanics sound; each playing instance reports playing, and ending it stops it. The long
// OGG is streamed and outlasts the wait, so only the forced end can stop it.
#include "audio/audio_device.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/host.h"
#include "game/objects/ambient_sound.h"
#include "game/objects/game_classes.h"
#include "game/project/mechanics_sound.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"
#include "widgets/widgets_classes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace Velto {
namespace {

class WindowHost final : public IHost {
public:
    // Any non-null handle: the dummy device draws nothing.
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

// Frames of the manager until the sound has ended. A streamed sound stops on its stream's
// thread, so the frames wait for it; the limit only guards against a hang.
bool Ends(CSoundManager& manager, CSoundInstance& sound) {
    const auto started = std::chrono::steady_clock::now();
    while (sound.IsPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
        manager.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !sound.IsPlaying();
}

TEST(LocationSoundPlaybackTest, SoxAndOggencFilesPlayAsAmbientAndMechanicsSounds) {
    Velto::Test::GameFolder folder;
    folder.Put("Game/placeholder.txt");
    const std::string game = folder.Program() + "Game/";
    // 16-bit PCM: the WAV decoder takes PCM only, and sox writes float samples by default.
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 44100 -c 2 -b 16 '" + game + "a.wav' synth 1 sine 440"), 0);
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 44100 -c 2 -b 16 '" + game + "b.wav' synth 1 sine 660 && oggenc -Q -o '" +
                                   game + "b.ogg' '" + game + "b.wav'"),
              0);
    // Above the size that is always decoded whole: 40 s of 44.1 kHz stereo.
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 44100 -c 2 -b 16 '" + game + "c.wav' synth 40 sine 330 && oggenc -Q -o '" +
                                   game + "c.ogg' '" + game + "c.wav' && rm '" + game + "c.wav'"),
              0);
    std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
    WindowHost host;
    Velto::Test::NullEngineCore core;
    core.host = &host;
    core.fileSystem = files;
    core.platformIndex = 0;
    core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
    Velto::Test::ScopedEngineCore scope(&core);
    ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
    core.audio = GetAudioDevice();
    RegisterHierarchyClasses();
    RegisterSceneClasses();
    RegisterWidgetsClasses();
    RegisterScriptingClasses();
    RegisterGameClasses();
    ASSERT_TRUE(InitAllTypes());
    {
        auto manager = std::make_shared<CSoundManager>();
        core.soundManager = manager;
        std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        auto table = DynamicCast<CProject_MechanicsSounds>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Mechanics", "CProject_MechanicsSounds", nullptr)));
        ASSERT_TRUE(table);
        ASSERT_EQ(GetMechanicsSounds(), table);
        for (const std::string file : {"a.wav", "b.ogg", "c.ogg"}) {
            SCOPED_TRACE(file);
            auto ambient = DynamicCast<CAmbientSound>(
                std::shared_ptr<CRttiClass>(hierarchy->NewObject("Ambient " + file, "CAmbientSound", nullptr)));
            ASSERT_TRUE(ambient);
            ambient->sound = file;
            ASSERT_TRUE(ambient->Start(nullptr));
            const std::shared_ptr<CSoundInstance> playing = ambient->GetPlayingSound();
            ASSERT_TRUE(playing);
            EXPECT_TRUE(playing->IsPlaying());
            EXPECT_TRUE(ambient->Start(nullptr)) << "already playing";
            EXPECT_EQ(ambient->GetPlayingSound(), playing);
            // Heard for a while, then faded out over the forced-end time.
            for (int frame = 0; frame < 5; ++frame)
                manager->Update(0.01f);
            EXPECT_TRUE(playing->IsPlaying());
            EXPECT_TRUE(ambient->Stop());
            EXPECT_TRUE(Ends(*manager, *playing));

            table->RegisterSound("Sound " + file);
            auto entry = DynamicCast<CMechanicsSound>(table->FindChild("Mechanics Sounds")->FindChild("Sound " + file));
            ASSERT_TRUE(entry);
            entry->soundFile = file;
            ASSERT_TRUE(PlayMechanicsSound("Sound " + file));
            const std::shared_ptr<CSoundInstance> first = entry->GetLastSound();
            ASSERT_TRUE(first);
            EXPECT_TRUE(first->IsPlaying());
            // Ended before its first update, when nothing has started yet: over at that update.
            first->ForceEnd();
            manager->Update(0.01f);
            EXPECT_FALSE(first->IsPlaying());
            ASSERT_TRUE(PlayMechanicsSound("Sound " + file)) << "played again from the loaded sound";
            const std::shared_ptr<CSoundInstance> again = entry->GetLastSound();
            ASSERT_TRUE(again);
            EXPECT_NE(again, first);
            for (int frame = 0; frame < 5; ++frame)
                manager->Update(0.01f);
            EXPECT_TRUE(again->IsPlaying());
            again->ForceEnd();
            EXPECT_TRUE(Ends(*manager, *again));
        }
        hierarchy->Clear();
        core.soundManager.reset();
    }
    core.audio = nullptr;
    DestroyAudioDevice();
}

} // namespace
} // namespace Velto
