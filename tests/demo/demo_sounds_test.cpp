// Every sound the demo's data names is heard when it plays by the road its field's class plays
// it by: the fields are read from the project and every scene file it lists at run time (so a
// scene added later is covered), each sound plays from nothing loaded on the manual-clock
// device, and the device's mix must hold samples other than silence. A field that plays sound
// scripts only reads an audio file as a broken script, and its mix stays silent.
#include "support/demo_game.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/ds_audio_system.h"
#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "game/project/project_nodes.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/sound_hook.h"
#include "reflection/class_field.h"
#include "tools/resourceinfo/scan_hierarchy.h"

namespace Velto::Test {
namespace {

// A sound as the data names it, with the road its field plays it by and the first place naming
// it there.
struct SNamedSound {
    std::string name;
    bool playsFiles = false;
    std::string place;
};

class DemoSoundsTest : public DemoGame {
protected:
    // Every sound the project and its scene files name, once per name and road.
    std::vector<SNamedSound> NamedSounds() {
        std::map<std::pair<std::string, bool>, std::string> found;
        const auto collect = [&](const std::shared_ptr<CHierarchyObject>& root) {
            for (CHierarchyTreeWalk walk(root); const std::shared_ptr<CHierarchyObject> object = walk.Current();
                 walk.Next())
                ForEachNamedSound(*object, [&](const CClassField& field, const std::string& name) {
                    found.emplace(std::pair{name, field.PlaysSoundFiles()},
                                  DataPlaceOf(*object) + " \"" + field.GetQualifiedName() + "\"");
                });
        };
        collect(project_);
        const auto nodes = project_->CollectDescendantsOfClass(CProject_Hierarchy::StaticClassInfo());
        for (std::size_t index = 0; nodes && index < nodes->GetCount(); ++index) {
            const auto node = DynamicCast<CProject_Hierarchy>(nodes->GetItem(index));
            if (!node || node->GetHierarchyFileName().empty())
                continue;
            const std::shared_ptr<CHierarchy> tree = CreateScanHierarchy();
            EXPECT_TRUE(tree && tree->LoadHierarchyFile(node->GetHierarchyFileName(), true))
                << node->GetHierarchyFileName();
            if (!tree)
                continue;
            collect(tree->GetRoot());
            tree->Clear();
        }
        std::vector<SNamedSound> sounds;
        for (const auto& [key, place] : found)
            sounds.push_back({key.first, key.second, place});
        return sounds;
    }

    // The loudest sample of the device's mix over the next seconds, the sound manager run as a
    // frame runs it.
    static int PeakOver(float seconds) {
        const std::uint32_t rate = GetAudioOutputRate();
        const std::uint32_t step = rate / 20;
        std::vector<std::int16_t> mix(static_cast<std::size_t>(step) * 2);
        int peak = 0;
        for (float done = 0.0f; done < seconds; done += 0.05f) {
            CSoundManager::UpdateInstance(0.05f);
            EXPECT_TRUE(AdvanceAudioClock(step, mix.data()));
            for (const std::int16_t sample : mix)
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    }
};

TEST_F(DemoSoundsTest, EverySoundTheDataNamesIsHeardByTheRoadItsFieldPlaysItBy) {
    if (!Start())
        GTEST_SKIP() << NoDevice();
    IKyve* core = GetEngineCore();
    ASSERT_TRUE(core);
    const std::shared_ptr<CSoundManager> sounds = core->GetSoundManager();
    ASSERT_TRUE(sounds);
    ASSERT_GT(GetAudioOutputRate(), 0u);
    ASSERT_TRUE(GetSoundHook()) << "hierarchy objects play through the manager";
    if (const std::shared_ptr<CMusicManager> music = core->GetMusicManager())
        music->SetMusicVolume(0.0f);

    const std::vector<SNamedSound> named = NamedSounds();
    ASSERT_GT(named.size(), 40u) << "the demo's puzzles, widgets and scenes name their sounds";
    std::size_t scripts = 0;
    std::size_t byName = 0;
    for (const SNamedSound& sound : named) {
        sounds->StopAllSounds();
        ASSERT_EQ(PeakOver(0.05f), 0) << "silence before " << sound.name;
        // From nothing loaded: another road's earlier load of the name must not carry it.
        sounds->ForgetSound(sound.name);
        if (sound.playsFiles) {
            ++byName;
            PlaySoundByName(*sounds, sound.name);
        } else {
            ++scripts;
            GetSoundHook()->PlaySound(sound.name);
        }
        EXPECT_GT(PeakOver(0.6f), 0) << sound.name << (sound.playsFiles ? " by its name's ending" : " as a sound script")
                                     << " is not heard, named at " << sound.place;
    }
    sounds->StopAllSounds();
    EXPECT_GT(scripts, 20u);
    EXPECT_GT(byName, 20u) << "the project's mechanics sounds and the scenes' sound actions";
}

} // namespace
} // namespace Velto::Test
