#pragma once
// A small minigame played inside a hidden-object scene. CHoMinigameBase keeps the minigame's
// state (active, paused, finished) and its times, and reports starts and stops to the
// achievements; a concrete minigame derives from it and answers the hooks. The background
// frames it in the scene, shows and hides it through its scenarios; the config is the base of
// a concrete minigame's settings object.
#include "game/project/project_peers.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CGuidReplacer;
class CHOInstance;
class CHOItemBase;
class CHoMinigameBackground;
class CScenario;

class CHoMinigameConfig : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

// The achievements reach it as any minigame: its play time bounds their time limits.
class CHoMinigameBase : public CWidget, public IMinigamePeer {
public:
    CHoMinigameBase();
    ~CHoMinigameBase() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnEnter() override;

    virtual void ShowMinigame();
    virtual void HideMinigame();
    virtual bool IsMinigameActive() const { return active_; }
    virtual bool IsPaused() const { return paused_; }
    virtual bool IsFinished() const { return finished_; }
    virtual bool IsMinigameShown() const;
    virtual void SuspendOnLeave();
    virtual bool HasOwnHint() const { return false; }
    virtual void ShowOwnHint() {}
    virtual bool CanActivate() { return false; }
    virtual bool CanPause() { return true; }
    virtual bool CanResume() { return true; }
    virtual bool CheckCompletion() { return false; }
    virtual bool BeforeCancel() { return true; }

    std::shared_ptr<CHoMinigameBackground> GetBackground() const;
    std::shared_ptr<CHoMinigameConfig> GetConfig() const;
    std::shared_ptr<CHOInstance> GetHOInstance() const;

    void Activate();
    void Pause();
    void Resume();
    void OnCancel();
    void OnWin();

    std::int32_t GetPlayTime() const;
    // IMinigamePeer. The host takes no skip request: its game's find-all solves it.
    void RequestSkip() override {}
    std::int32_t GetMinigamePlayTime() const override { return GetPlayTime(); }
    std::int32_t UpdateActiveTime();
    std::int32_t GetActiveTime() const { return activeTime_; }
    void StartPlayTimer();
    void StopPlayTimer();

    std::int32_t GetRequiredItemCount() const;
    std::int32_t GetRemainingItemCount() const;
    std::shared_ptr<CHOItemBase> GetRandomRemainingItem();
    bool IsRoundPunishing() const;
    bool IsQueryingGame() const { return queryGuard_; }
    // The scene is solved at once while this minigame plays: it ends itself; false when it
    // cannot (the base).
    virtual bool Solve() { return false; }
    // Required items less those found and those on their way; 0 without a game.
    std::int32_t GetItemsLeftToFind() const { return GetRemainingItemCount(); }
    // The item list's miss-click penalty holds picking.
    bool IsPickingBlocked() const { return IsRoundPunishing(); }
    // One of the items still to find, picked as the player would; empty when none is left.
    std::shared_ptr<CHOItemBase> CollectRandomItem() { return GetRandomRemainingItem(); }

    // The game has loaded the minigame under its target node: frame it in a copy of its
    // background. False without a parent or a background.
    bool AttachToRound(const std::shared_ptr<CHOInstance>& game);

private:
    std::int32_t Clock() const;
    void AdvanceActiveTime();
    void PostOpening();
    void PostClosing(bool won);
    void HideHOVisuals();
    void ShowHOVisuals();
    void SetHOVisualsVisible(bool visible);
    void BlockZooming();

    bool active_ = false;
    bool finished_ = false;
    bool paused_ = false;
    // Stored with the game; nothing reads it back.
    [[maybe_unused]] bool firstEnter_ = true;
    reference_ptr<CHoMinigameBackground> background_;
    reference_ptr<CHoMinigameConfig> config_;
    reference_ptr<CHOInstance> game_;
    bool hooked_ = false;
    std::int32_t activeTime_ = 0;
    std::int32_t lastMark_ = 0;
    bool queryGuard_ = false;
    std::int32_t playTime_ = 0;
    std::int32_t timerMark_ = -1;
};

class CHoMinigameBackground : public CWidget {
public:
    CHoMinigameBackground();
    ~CHoMinigameBackground() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void ShowMinigame();
    virtual void HideMinigame(bool immediately);
    virtual void HideMinigameAnimated() { HideMinigame(false); }
    virtual std::shared_ptr<CHoMinigameBase> GetMinigame() const;
    virtual bool IsHidden() const { return hidden_; }
    virtual bool IsMinigameShown() const { return !hidden_; }

    void ShowMinigameEnd();
    void HideMinigameEnd();
    bool AttachMinigame(const std::shared_ptr<CHoMinigameBase>& minigame);

    bool HidesHOVisuals() const { return hideHOVisuals_; }
    bool BlocksZooming() const { return blockZooming_; }

private:
    std::shared_ptr<CHOInstance> MinigameGame() const;

    bool hidden_ = false;
    bool hideOnAttach_ = true;
    bool hideHOVisuals_ = false;
    bool blockZooming_ = false;
    reference_ptr<CHoMinigameBase> minigame_;
    reference_ptr<CWidget> attachNode_;
    reference_ptr<CScenario> showScenario_;
    reference_ptr<CScenario> hideScenario_;
};

} // namespace Velto
