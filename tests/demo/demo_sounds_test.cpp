// Every sound the demo's data names is heard when it plays by the road its field's class plays
// it by, and is the sound its own file makes: the fields are read from the project and every
// scene file it lists at run time (so a scene added later is covered), each sound plays from
// nothing loaded on the manual-clock device, and its mix must match that of the audio file the
// name stands for (the file itself, or the one its sound script names) played directly. Which
// fields name sounds comes from the class registry's file filters and sound marks, and which
// road each plays by from the classes whose code plays a name by its ending, both listed here
// apart from the data check and the reports.
#include "support/demo_game.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "audio/ds_audio_system.h"
#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/sound_hook.h"
#include "platform/dsound/dsound.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "support/test_support.h"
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

// The classes whose code plays the sound their field names by the name's ending, a sound script
// or an audio file (the sound actions, ambient sounds, mechanics sounds); every other class
// plays sound scripts only.
const char* const kClassesPlayingFiles[] = {"CPlaySoundAction", "CStopSoundAction", "CAmbientSound", "CMechanicsSound"};

// Letter case aside, as the game finds its files.
bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.rbegin(), ending.rend(), text.rbegin(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

class DemoSoundsTest : public DemoGame {
protected:
    // Each field of the object's class that names a sound by the registry: a file field whose
    // filter offers sound files, a file field holding a sound script's name, or a field the
    // class marks as a sound's name; with each name it holds.
    static void ForEachSoundField(const CHierarchyObject& object,
                                  const std::function<void(const CClassField&, const std::string&)>& visit) {
        const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
        for (std::size_t index = 0; info && index < info->GetFieldCount(); ++index) {
            const std::shared_ptr<CClassField> field = info->GetField(index);
            if (!field)
                continue;
            const bool fileField = (field->GetEditorKind() & ~kEditorKindVectorBit) == kEditorKindFileName;
            const std::string& filter = field->GetSecondText();
            const bool soundFilter = fileField && (filter.find("*.snd") != std::string::npos ||
                                                   filter.find("*.wav") != std::string::npos ||
                                                   filter.find("*.ogg") != std::string::npos);
            if (!fileField && !field->NamesSound())
                continue;
            std::vector<std::string> names;
            std::string text;
            if (!field->IsVector()) {
                if (field->ToString(&object, text))
                    names.push_back(text);
            } else {
                for (std::size_t element = 0; element < field->GetCount(&object); ++element)
                    if (text.clear(), field->ElementToString(&object, element, text))
                        names.push_back(text);
            }
            for (const std::string& name : names)
                if (!name.empty() && (soundFilter || field->NamesSound() || EndsWith(name, ".snd")))
                    visit(*field, name);
        }
    }

    static bool PlaysFiles(const CHierarchyObject& object) {
        for (const char* className : kClassesPlayingFiles) {
            const std::shared_ptr<CClassTypeInfo> info = FindClass(className);
            if (info && object.IsKindOf(info.get()))
                return true;
        }
        return false;
    }

    // Every sound the project and its scene files name, once per name and road.
    std::vector<SNamedSound> NamedSounds() {
        std::map<std::pair<std::string, bool>, std::string> found;
        const auto collect = [&](const std::shared_ptr<CHierarchyObject>& root) {
            for (CHierarchyTreeWalk walk(root); const std::shared_ptr<CHierarchyObject> object = walk.Current();
                 walk.Next())
                ForEachSoundField(*object, [&](const CClassField& field, const std::string& name) {
                    found.emplace(std::pair{name, PlaysFiles(*object)},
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

    // The file of the game's data of that name, its letter case aside; empty when none is.
    std::string GameFile(const std::string& name) const {
        const std::string wanted = std::filesystem::path(name).filename().string();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 dir_.File("Game"), std::filesystem::directory_options::follow_directory_symlink))
            if (entry.is_regular_file() && entry.path().filename().string().size() == wanted.size() &&
                EndsWith(entry.path().filename().string(), wanted))
                return entry.path().string();
        return {};
    }

    // The audio files the name stands for: itself, or those its sound script names (read here
    // as text).
    std::vector<std::string> AudioFilesOf(const std::string& name) const {
        if (!EndsWith(name, ".snd"))
            return {name};
        const std::string script = ReadFileBytes(GameFile(name));
        std::vector<std::string> files;
        static const std::regex sample("<CSampleFile[^>]*FileName=\"([^\"]+)\"");
        for (std::sregex_iterator it(script.begin(), script.end(), sample), end; it != end; ++it)
            files.push_back((*it)[1].str());
        return files;
    }

    // The device's mix over the next seconds, the sound manager run as a frame runs it.
    static std::vector<std::int16_t> MixOver(float seconds) {
        const std::uint32_t rate = GetAudioOutputRate();
        const std::uint32_t step = rate / 20;
        std::vector<std::int16_t> mix;
        std::vector<std::int16_t> part(static_cast<std::size_t>(step) * 2);
        for (float done = 0.0f; done < seconds; done += 0.05f) {
            CSoundManager::UpdateInstance(0.05f);
            EXPECT_TRUE(AdvanceAudioClock(step, part.data()));
            mix.insert(mix.end(), part.begin(), part.end());
        }
        return mix;
    }
    // Once every sound is stopped, the mix past the frames its latency still holds of them.
    static std::vector<std::int16_t> SilenceOver(float seconds) {
        std::vector<std::int16_t> mix = MixOver(seconds);
        const std::size_t held = std::min<std::size_t>(mix.size(), MixLatencyFrames(GetAudioOutputRate()) * 2);
        mix.erase(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(held));
        return mix;
    }
    static int Peak(const std::vector<std::int16_t>& mix) {
        int peak = 0;
        for (const std::int16_t sample : mix)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    }
    // How alike the road's mix is to the file's own, as the cosine of the two over the file's
    // sound (a sound script may loop its file past its end, or set its volume), best over a start
    // a frame earlier or later.
    static double Likeness(const std::vector<std::int16_t>& road, const std::vector<std::int16_t>& own) {
        std::size_t end = own.size();
        while (end > 0 && own[end - 1] == 0)
            --end;
        const std::ptrdiff_t frame = static_cast<std::ptrdiff_t>(GetAudioOutputRate() / 20) * 2;
        double best = 0.0;
        for (std::ptrdiff_t lag = -frame; lag <= frame; lag += frame) {
            double both = 0.0, roadOnly = 0.0, ownOnly = 0.0;
            for (std::ptrdiff_t at = 0; at < static_cast<std::ptrdiff_t>(end); ++at) {
                const std::ptrdiff_t there = at + lag;
                const double a = there >= 0 && there < static_cast<std::ptrdiff_t>(road.size()) ? road[there] : 0.0;
                const double b = own[at];
                both += a * b;
                roadOnly += a * a;
                ownOnly += b * b;
            }
            if (roadOnly > 0.0 && ownOnly > 0.0)
                best = std::max(best, both / std::sqrt(roadOnly * ownOnly));
        }
        return best;
    }
};

TEST_F(DemoSoundsTest, EverySoundTheDataNamesIsItsOwnFileHeardByTheRoadItsFieldPlaysItBy) {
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
        const std::string where = sound.name + (sound.playsFiles ? " by its name's ending" : " as a sound script") +
                                  ", named at " + sound.place;
        sounds->StopAllSounds();
        ASSERT_EQ(Peak(SilenceOver(0.05f)), 0) << "silence before " << sound.name;
        // From nothing loaded: another road's earlier load of the name must not carry it.
        sounds->ForgetSound(sound.name);
        if (sound.playsFiles) {
            ++byName;
            PlaySoundByName(*sounds, sound.name);
        } else {
            ++scripts;
            GetSoundHook()->PlaySound(sound.name);
        }
        const std::vector<std::int16_t> road = MixOver(0.6f);
        EXPECT_GT(Peak(road), 0) << where << " is not heard";

        const std::vector<std::string> files = AudioFilesOf(sound.name);
        EXPECT_FALSE(files.empty()) << sound.name << " names no audio file";
        double likeness = 0.0;
        for (const std::string& file : files) {
            sounds->StopAllSounds();
            ASSERT_EQ(Peak(SilenceOver(0.05f)), 0) << "silence before " << file;
            sounds->ForgetSound(file);
            PlaySoundByName(*sounds, file);
            const std::vector<std::int16_t> own = MixOver(0.6f);
            EXPECT_GT(Peak(own), 0) << file << " played directly is not heard";
            likeness = std::max(likeness, Likeness(road, own));
        }
        EXPECT_GT(likeness, 0.98) << where << " does not sound as its file played directly";
    }
    sounds->StopAllSounds();
    EXPECT_GT(scripts, 20u);
    EXPECT_GT(byName, 20u) << "the project's mechanics sounds and the scenes' sound actions";
}

} // namespace
} // namespace Velto::Test
