#pragma once
// CProject_Song: one music file of the project with its volume and a random start
// delay. At run time it owns its music stream, starts it after the delay, fades it
// in and out and tells how long it has left to play.
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class IMusicLow;

class CProject_Song : public CHierarchyObject {
public:
    CProject_Song();
    ~CProject_Song() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The start delay counts down first; the fade steps only once the stream runs.
    void Update(float seconds) override;
    // Leaves the music manager's song list, then the tree.
    void Destroy() override;
    // Joins the music manager's song list.
    void OnLoaded() override;
    // The music plays audio files only: a sound script named here plays nothing, and neither
    // does a file the game's files lack.
    void WarnOfDataMistakes() const override;
    // Keeps "Volume" within 0..1 whatever the editor typed.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Marks the songs of the collector's edition.
    bool IsCollectorsEditionOnly() const { return collectorsEditionOnly_; }

    virtual void UpdateFade(float seconds);
    // True when the song plays or waits for its delay; a request during a fade-out is
    // held and runs when the fade-out ends.
    virtual bool Play(bool looped, float fadeIn, float extraDelay, float start);
    // With fadeOut 0 the stream stops at once. False without a stream.
    virtual bool Stop(float fadeOut);
    // True while waiting for the delay, else while the stream plays.
    virtual bool IsPlaying();
    // Seconds until the song ends, the pending delay included.
    virtual float GetRemainingTime();
    virtual std::shared_ptr<IMusicLow> GetStream() const { return stream_; }
    // Through the engine's audio device; an unreadable file leaves no stream. A song
    // released while playing continues at the same fraction of its duration.
    virtual void CreateStream();
    virtual void ReleaseStream();
    // The file name as listings show it (".ogg" files are ".caf" on iOS).
    virtual std::string GetFileName() const;

    // The product of the music volume and the volume multiplier; set by the manager.
    void SetMultiplier(float multiplier) { multiplier_ = multiplier; }
    float GetMultiplier() const { return multiplier_; }
    float GetVolume() const { return volume_; }
    float GetFadeLevel() const { return fadeLevel_; }
    bool IsWaiting() const { return waiting_; }
    bool IsFading() const { return fading_; }
    bool IsFadingOut() const { return fading_ && fadeRate_ < 0.0f; }
    float GetDelayRemaining() const { return delayRemaining_; }
    // Volume x fade level x multiplier.
    float GetLoudness() const { return volume_ * fadeLevel_ * multiplier_; }
    // Sends the loudness to the stream, when there is one.
    void ApplyLoudness();

private:
    bool SongFileExists() const;
    float delayRemaining_ = 0.0f;
    bool waiting_ = false;
    bool fading_ = false;
    float fadeRate_ = 0.25f;
    float fadeLevel_ = 1.0f;
    float multiplier_ = 1.0f;
    float volume_ = 1.0f;
    float minDelay_ = 0.0f;
    float maxDelay_ = 0.0f;
    float resumeFraction_ = 0.0f;
    std::string fileName_;
    std::shared_ptr<IMusicLow> stream_;
    bool pendingRestart_ = false;
    float pendingFadeIn_ = 0.0f;
    float pendingDelay_ = 0.0f;
    float startPosition_ = 0.0f;
    [[maybe_unused]] bool demoOnly_ = false;
    bool collectorsEditionOnly_ = false;
};

} // namespace Velto
