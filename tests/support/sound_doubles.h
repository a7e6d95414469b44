/*
 * Lets a sound suite drive audio code without real output and then read back what that code asked
 * for. The device makes a recording sound per CreateSound call and keeps a shared reference, so a
 * test can reach it through the device after the code under test has dropped its own. The sound's
 * public fields serve as both script and state: a test sets them to choose answers, and the
 * recorded calls change some of them. Queries are not logged, so polling leaves the call list
 * unchanged.
 */
#pragma once
// A low-level sound that records every call and plays on a clock the test sets,
// and an audio device that hands such sounds out. Header-only: only sound suites
// link the audio layer.
#include "audio/audio_device.h"
#include "audio/sound_low.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

class RecordingSoundLow final : public ISoundLow {
public:
    // Calls as "Name" or "Name value" (floats with %g).
    std::vector<std::string> calls;
    // What the next Load answers. With false, Load also clears loaded, even after an earlier
    // success.
    bool loads = true;
    bool playing = false;
    bool loaded = false;
    float duration = 0.0f;
    float position = 0.0f;
    // Stays at -1 until SetVolume runs, which tells an untouched volume from one set to 0.
    float volume = -1.0f;

    bool Load(const std::string& path) override {
        Record("Load " + path);
        loaded = loads;
        return loads;
    }
    void Unload() override {
        Record("Unload");
        loaded = false;
        playing = false;
    }
    // The start goes into the log only; position keeps the value the test gave it.
    bool PlayFrom(float start) override {
        Record("PlayFrom", start);
        playing = loaded;
        return loaded;
    }
    bool Play() override {
        Record("Play");
        playing = loaded;
        return loaded;
    }
    void Stop() override {
        Record("Stop");
        playing = false;
    }
    void Pause() override {
        Record("Pause");
        playing = false;
    }
    void Reserved(std::int32_t) override {}
    bool IsPlaying() override { return playing; }
    bool IsPaused() override { return false; }
    bool IsLoaded() override { return loaded; }
    bool IsLooping() override { return false; }
    float GetDuration() override { return loaded ? duration : 0.0f; }
    // As the controllers answer: 0 once the sound has stopped.
    float GetPosition() override { return playing ? position : 0.0f; }
    float GetPitch() override { return 1.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return volume; }
    void SetVolume(float value) override {
        volume = value;
        Record("SetVolume", value);
    }
    void SetPitch(float value) override { Record("SetPitch", value); }
    void SetPan(float value) override { Record("SetPan", value); }
    void SetLoop(bool loop) override { Record(loop ? "SetLoop 1" : "SetLoop 0"); }
    // The copy starts stopped, with an empty log and the default volume, and takes over just the
    // duration. It is not added to the device's list, so a test sees it only through the returned
    // pointer.
    std::shared_ptr<ISoundLow> Duplicate() override {
        Record("Duplicate");
        if (!loaded)
            return nullptr;
        auto copy = std::make_shared<RecordingSoundLow>();
        copy->loaded = true;
        copy->duration = duration;
        return copy;
    }

    // The calls recorded since the last Take.
    std::vector<std::string> Take() {
        // Swapping with an empty list hands the log over and clears it in one step, so successive
        // checks see only new calls.
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    void Record(const std::string& call) { calls.push_back(call); }
    void Record(const char* name, float value) {
        char text[64];
        // %g drops trailing zeros: 0.5 gives "SetVolume 0.5" and 1.0 gives "SetVolume 1", which is
        // how expected strings must be written.
        std::snprintf(text, sizeof(text), "%s %g", name, static_cast<double>(value));
        calls.emplace_back(text);
    }
};

class RecordingSoundDevice final : public IAudioDevice {
public:
    // In creation order; entries stay for the device's lifetime.
    std::vector<std::shared_ptr<RecordingSoundLow>> sounds;
    // The device's interruption state.
    bool paused = false;

    bool Initialize(std::shared_ptr<IFileSystem>) override { return true; }
    bool Deinitialize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override {
        sounds.push_back(std::make_shared<RecordingSoundLow>());
        return sounds.back();
    }
    std::shared_ptr<IMusicLow> CreateMusic() override { return nullptr; }
    void SetVolume(float) override {}
    float GetVolume() override { return 1.0f; }
    void FadeOut(float) override {}
    void FadeIn(float) override {}
    bool IsPaused() override { return paused; }
    void Reserved1() override {}
    void Reserved2() override {}
};

} // namespace Velto::Test
