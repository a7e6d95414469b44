#pragma once
// The movie and lip-sync suites' world: the panel fixture over a game folder, a real
// sound manager whose device hands out recording sounds (their positions set by the
// test), and a music manager that logs what the panels ask of it.
#include "panel_test_support.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"
#include "support/sound_doubles.h"

#include <cstdio>
#include <regex>

namespace Velto::Test {

class LoggingMusicManager final : public CMusicManager {
public:
    void StopSong() override { log.push_back("StopSong"); }
    void StopSongNow() override { log.push_back("StopSongNow"); }
    void PlayNext() override { log.push_back("PlayNext"); }
    void SetFadeInTime(float seconds) override {
        char text[48];
        std::snprintf(text, sizeof(text), "SetFadeInTime %.3f", static_cast<double>(seconds));
        log.push_back(text);
        CMusicManager::SetFadeInTime(seconds);
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

class MovieSoundFixture : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        folder.Put("Game/placeholder.txt");
        folder.Put("Game/Sounds/Soundtrack.snd",
                   R"(<CSoundInstance><CSample><F FileName="st.ogg"/></CSample></CSoundInstance>)");
        folder.Put("Game/Sounds/Voice.snd",
                   R"(<CSoundInstance><CSample><F FileName="line.wav"/></CSample></CSoundInstance>)");
        Remap();
        core.audio = device;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        core.regexFindAll = [](const std::string& pattern, const std::string& text) {
            std::vector<std::string> found;
            const std::regex expression(pattern);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator();
                 ++it)
                found.push_back(it->str());
            return found;
        };
        core.soundManager = sounds;
        core.musicManager = music;
    }
    void TearDown() override {
        core.soundManager.reset();
        core.musicManager.reset();
        PanelFixture::TearDown();
    }
    // The file map again, after files were added.
    void Remap() {
        files = MakeFileSystem(Roots("Game"));
        core.fileSystem = files;
    }
    // The first low-level sound of a playing sound, as the recording device made it.
    static RecordingSoundLow* VoiceOf(const std::shared_ptr<CSoundInstance>& sound) {
        if (!sound)
            return nullptr;
        std::vector<std::shared_ptr<ISoundLow>> voices;
        sound->CollectSounds(voices);
        return voices.empty() ? nullptr : dynamic_cast<RecordingSoundLow*>(voices.front().get());
    }

    GameFolder folder;
    std::shared_ptr<IFileSystem> files;
    std::shared_ptr<RecordingSoundDevice> device = std::make_shared<RecordingSoundDevice>();
    std::shared_ptr<CSoundManager> sounds = std::make_shared<CSoundManager>();
    std::shared_ptr<LoggingMusicManager> music = std::make_shared<LoggingMusicManager>();
};

} // namespace Velto::Test
