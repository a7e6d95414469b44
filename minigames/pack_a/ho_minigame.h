#pragma once
// CHOMinigame: the base of minigames played inside a hidden-object instance. The instance
// pauses and resumes it, and its win is the instance's win: a win scenario plays, then the
// item list finishes the instance. It keeps its own play timer and makes the period calls
// on the instance, hides the item list while it is played, freezes its elapsed time while
// paused or while one of its scenarios plays, and never finishes itself through the base.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CScenario;
class CWidget;
class IHOInventory;

class CHOMinigame : public CBaseMinigame {
public:
    CHOMinigame();
    ~CHOMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    bool IsActive() const override { return mgActive_; }
    // Toggles the hint screen; the base's hint event is not fired.
    void ShowOwnHint() override;
    void PublishToHud() override {}
    void SetPaused(bool paused) override;
    bool IsTimeFrozen() const override;
    bool CanInteract() const override { return false; }
    // Ends the play and gives the item list back; no "Finished", no finish events.
    void Finish() override;
    bool IsHalted() const override;
    void BeginWin() override;
    void Pause() override { SetPaused(true); }
    bool IsHOMinigame() const override { return true; }
    bool SkipsPlayStatistics() const override { return true; }
    void BuildBoard() override;
    // Only gives the item list back: the instance finishes itself.
    void Solve() override;
    bool IsHintScreenVisible() const;

    bool IsPaused() const { return paused_; }
    bool IsLoadedFromSave() const { return loadedFromSave_; }
    bool IsStartScenarioPlayed() const { return startScenarioPlayed_; }
    bool IsPlayTimerRunning() const { return playTimerRunning_; }
    bool IsWinPending() const { return winPending_; }
    bool IsWinHandled() const { return winHandled_; }

protected:
    // The active hidden-object inventory; null when there is none.
    static IHOInventory* ActiveInventory();
    // The period calls go to the inventory's current instance.
    void PostInstanceEvents(std::int32_t first, std::int32_t second);
    void StartOwnTimer();
    void StopOwnTimer(std::int32_t first, std::int32_t second);
    static bool IsScenarioPlaying(const reference_ptr<CScenario>& scenario);
    static void PlayScenario(const reference_ptr<CScenario>& scenario);

    reference_ptr<CScenario> activateScenario_;
    reference_ptr<CScenario> deactivateScenario_;
    reference_ptr<CScenario> winScenario_;
    reference_ptr<CScenario> startScenario_;
    bool loadedFromSave_ = false;
    bool paused_ = false;
    bool startScenarioPlayed_ = false;
    reference_ptr<CWidget> hintScreen_;
    bool showHOVisuals_ = false;
    bool mgActive_ = false;
    bool winPending_ = false;
    bool winHandled_ = false;
    bool playTimerRunning_ = false;
};

} // namespace Velto
