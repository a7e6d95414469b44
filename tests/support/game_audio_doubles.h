/*
 * Turns audio calls into lines of text in a log passed in by reference. Given the same log, the
 * sound manager, its instances and the music manager write into one sequence, so a test can check
 * the order across them. The log must outlive them all, including instances a caller still holds.
 */
#pragma once
// Recording doubles of the sound and music managers as the game objects meet them through
// the engine core (game/objects/game_audio.h): the real manager classes with the operations the
// game calls replaced, each call written into a shared log ("%g" for numbers). The sound
// manager hands out recording sound instances that play until ended.
#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

using AudioLog = std::vector<std::string>;

// Both numbers are passed on each call; a format with a single %g ignores the second.
// AudioText("fade volume %g over %g", 0.5, 2) gives "fade volume 0.5 over 2". Text beyond 95
// characters is cut.
inline std::string AudioText(const char* format, double first, double second = 0.0) {
    char text[96];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

class RecordingSoundInstance final : public CSoundInstance {
public:
    RecordingSoundInstance(AudioLog& log, std::string label) : log_(log), label_(std::move(label)) {}

    bool IsPlaying() override { return playing; }
    void SetVolume(float value) override { Record(AudioText("volume %g", value)); }
    void SetPitch(float value) override { Record(AudioText("pitch %g", value)); }
    void SetPan(float value) override { Record(AudioText("pan %g", value)); }
    void FadeVolume(float target, float seconds) override {
        Record(AudioText("fade volume %g over %g", target, seconds));
    }
    void MovePan(float target, float seconds) override { Record(AudioText("fade pan %g over %g", target, seconds)); }
    // Writes its line and does not call the base class, whereas Stop below runs the base version
    // and adds no line of its own. Both leave IsPlaying false.
    void ForceEnd() override {
        Record("end");
        playing = false;
    }
    void Stop() override {
        CSoundInstance::Stop();
        playing = false;
    }

    // Public so that a test can clear it to act out a sound that ran to its end, without a line in
    // the log.
    bool playing = true;

private:
    void Record(const std::string& line) { log_.push_back(label_ + " " + line); }

    AudioLog& log_;
    std::string label_;
};

class RecordingSoundManager final : public CSoundManager {
public:
    explicit RecordingSoundManager(AudioLog& log) : log_(log) {}

    // Scripts and files alike; a name in `missing` plays nothing.
    std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) override { return Play("play script", name); }
    std::shared_ptr<CSoundInstance> PlaySoundFile(const std::string& name) override { return Play("play file", name); }
    // Makes a new instance under the same name rather than returning the old one. It goes straight
    // to Make, so names in missing are not refused here. A null sound is logged as "(none)" and
    // gives null.
    std::shared_ptr<CSoundInstance> PlayCopyOf(const std::shared_ptr<CSoundInstance>& sound) override {
        log_.push_back("play again " + (sound ? sound->GetName() : std::string("(none)")));
        return sound ? Make(sound->GetName()) : nullptr;
    }
    float GetAmbientLevel() override { return level; }
    // The level takes its new value at once; the seconds are only logged, so GetAmbientLevel
    // answers the target straight away.
    void SetAmbientLevel(float value, float seconds) override {
        log_.push_back(AudioText("sound volume %g over %g", value, seconds));
        level = value;
    }

    float level = 1.0f;
    std::set<std::string> missing;
    // Every instance handed out, in order.
    std::vector<std::shared_ptr<RecordingSoundInstance>> instances;

private:
    std::shared_ptr<CSoundInstance> Play(const char* how, const std::string& name) {
        // Logged before the lookup in missing, so a refused play still leaves its line.
        log_.push_back(std::string(how) + " " + name);
        if (missing.count(name) != 0)
            return nullptr;
        return Make(name);
    }
    std::shared_ptr<CSoundInstance> Make(const std::string& name) {
        auto instance = std::make_shared<RecordingSoundInstance>(log_, name);
        // The constructor's label only prefixes log lines. The name has to be set as well, because
        // PlayCopyOf reads it through GetName.
        instance->SetName(name);
        // This second owner keeps the instance reachable for the test after the caller lets go of
        // it.
        instances.push_back(instance);
        return instance;
    }

    AudioLog& log_;
};

class RecordingMusicManager final : public CMusicManager {
public:
    explicit RecordingMusicManager(AudioLog& log) : log_(log) {}

    // Each flag adds its words only when true: playlist "Menu" with both set gives "play playlist
    // Menu replace new track".
    void PlayPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool switchNow, bool restart) override {
        log_.push_back("play playlist " + (playlist ? playlist->GetName() : std::string("(none)")) +
                       (switchNow ? " replace" : "") + (restart ? " new track" : ""));
    }
    void PlayNext() override { log_.push_back("start playback"); }
    void EndForcedPlaylist() override { log_.push_back("end temporary playlist"); }
    float GetVolumeMultiplier() const override { return multiplier; }
    void SetVolumeMultiplier(float value) override {
        log_.push_back(AudioText("music volume %g", value));
        multiplier = value;
    }

    float multiplier = 1.0f;

private:
    AudioLog& log_;
};

} // namespace Velto::Test
