#pragma once
// The leaf of a sound tree: one audio file played through one low-level sound,
// with its own volume, pitch and pan, the multipliers its sample passes down,
// and fades at the start, before the end and when it is ended early.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class ISoundLow;
class IXMLNode;

// Two pans of the same sign add up like probabilities, of opposite signs they cancel.
float CombinePan(float offset, float pan);

class CSampleFile {
public:
    // Creates its low-level sound at once (none when the engine has no audio device).
    CSampleFile();
    virtual ~CSampleFile();
    CSampleFile(const CSampleFile&) = delete;
    CSampleFile& operator=(const CSampleFile&) = delete;

    virtual void Play();
    virtual void Stop();
    // True while paused too.
    virtual bool IsPlaying();
    virtual void Load();
    virtual void Unload();
    virtual bool IsReady();
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);
    virtual void SetPan(float pan);
    virtual void SetLooped(bool looped);
    virtual void SetVolumeMultiplier(float multiplier);
    virtual void SetPitchMultiplier(float multiplier);
    virtual void SetPanOffset(float offset);
    // Each keeps the time the script gave this file.
    virtual void SetFadeInTime(float seconds);
    virtual void SetFadeOutTime(float seconds);
    virtual void SetForcedEndTime(float seconds);
    virtual void SetCategoryFactor(float factor);
    virtual bool LoadFromXml(IXMLNode* element);
    virtual bool SaveToXml(IXMLNode* element);
    virtual void Update(float seconds);
    virtual void SetPaused(bool paused);
    // Fades out over the forced-end time, or stops at once when nothing is heard.
    virtual void ForceEnd();
    virtual void FadeTo(float target, float seconds);
    virtual float GetDuration();
    // Prefers the ".caf" file of the same name where it exists.
    virtual void SetFileName(const std::string& name);
    virtual void CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds);
    virtual void CollectFileNames(std::vector<std::string>& outNames);
    virtual bool CreateLowSound();

    // With shareSounds the copy plays a duplicate of this file's loaded sound.
    std::unique_ptr<CSampleFile> Clone(bool shareSounds) const;

    const std::string& GetFileName() const { return name_; }
    float GetVolume() const { return volume_; }
    float GetPitch() const { return pitch_; }
    float GetPan() const { return pan_; }
    bool IsLooped() const { return looped_; }
    bool IsFading() const { return fading_; }
    float GetFadeInTime() const { return fadeInTime_; }
    float GetFadeOutTime() const { return fadeOutTime_; }
    float GetForcedEndTime() const { return forcedEndTime_; }
    const std::shared_ptr<ISoundLow>& GetLowSound() const { return lowSound_; }
    void SetDepth(std::int16_t depth) { depth_ = depth; }
    void SetDebugIndex(std::int16_t index) { debugIndex_ = index; }

private:
    void SendLoudness();
    void StartFade(float start, float target, float seconds);
    // Where the running fade stands now.
    float FadeValue() const;

    std::string name_;
    float duration_ = 0.0f;
    float pitch_ = 1.0f;
    float pan_ = 0.0f;
    float volume_ = 1.0f;
    float pitchMultiplier_ = 1.0f;
    float panOffset_ = 0.0f;
    float volumeMultiplier_ = 1.0f;
    float categoryFactor_ = 1.0f;
    std::shared_ptr<ISoundLow> lowSound_;
    bool looped_ = false;
    bool fading_ = false;
    bool playing_ = false;
    float fadeStart_ = 0.0f;
    float fadeTarget_ = 1.0f;
    float fadeRemaining_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float fadeInTime_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    float forcedEndTime_ = 2.0f;
    bool fadeInGiven_ = false;
    bool fadeOutGiven_ = false;
    bool forcedEndGiven_ = false;
    bool paused_ = false;
    std::int16_t depth_ = 0;
    std::int16_t debugIndex_ = 0;
};

} // namespace Velto
