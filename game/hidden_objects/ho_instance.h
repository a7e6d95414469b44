#pragma once
// CHOInstance: one hidden-object game, a logic object naming the items the player must find
// in its scene. It counts found items against the required count, times its play, may carry
// a minigame loaded into the scene, and starts, pauses, completes and resets through the
// inventory that serves it. The instances of one scene form a sequence by "Order Number"
// that starts itself once a frame.
#include "game/objects/logic_object.h"
#include "game/project/project_peers.h"
#include "game/zoom/ho_instance_peers.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/hidden_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHOItemBase;
class CHOInventory;
class CHoMinigameBase;
class CProject_CustomMap;
class CWidget;
class IMinigameTarget;

class CHOInstance : public CLogicObject, public IHOInstancePeer, public IHOInstanceTarget, public ICheatSolvePeer {
public:
    CHOInstance();
    ~CHOInstance() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Every live instance in creation order, and whether the sequences need a rebuild.
    static const std::vector<CHOInstance*>& GetAllInstances();
    static bool AreSequencesDirty();
    // Rebuilds the sequences when dirty, then lets each sequence start its next instance.
    static void UpdateHOInstanceSequences();
    static void RebuildHOInstanceSequences();

    // Hierarchy and logic-object hooks.
    void Update(float seconds) override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void UpdateParent2D() override;
    void ApplyDefaultProperties() override;
    bool IsActive() const override { return running_; }
    void Resume() override;
    void Suspend() override;

    // Start, pause, completion and reset.
    void StartHoGame() override;
    void Pause();
    void CompleteInstance();
    void FireFinishedEvents();
    void ResetInstance();
    void ClaimOwnItems();
    void TryAutoStart();
    bool CanStartNow() const;
    std::shared_ptr<CHOInventory> GetHOInventoryFor() const;
    bool IsInCurrentContent() const;
    void CountFoundItem();

    // Items.
    bool AcceptsItem(const std::shared_ptr<CHOItemBase>& item) const;
    std::vector<std::shared_ptr<CHOItemBase>> GetOwnedItems() const;
    std::shared_ptr<CHierarchyObject> ChooseHintItem(bool activeOnly, const std::shared_ptr<CHierarchyObject>& filter,
                                                     bool preferVisible) override;
    std::shared_ptr<CHOItemBase> FindRandomItem();
    void SetItemsToCollect(const std::vector<std::weak_ptr<CHOItemBase>>& items);
    std::int32_t GetItemsToCollect(std::vector<std::weak_ptr<CHOItemBase>>& outItems) const;
    void CheatFindAll();
    void CheatFindOne();
    void FindAll();
    void CheatSolve() override { CheatFindAll(); }

    // Counts.
    bool IsComplete(bool countInFlight) const override;
    bool IsCompleted() const override { return IsComplete(false); }
    std::int32_t GetRemainingItemCount() const;
    std::int32_t GetRealItemsToFound() const { return realItemsToFound_; }
    std::int32_t GetFoundItems() const { return foundItems_; }
    std::int32_t GetItemsInFlight() const { return itemsInFlight_; }
    void AddItemInFlight() { ++itemsInFlight_; }
    void SetRealItemsToFound(std::int32_t count) { realItemsToFound_ = count; }
    std::int32_t GetOrderNumber() const override { return orderNumber_; }
    // The list labels of the items still to collect.
    void AdmitItemLabels(IActiveWidgetsFilter& filter, std::int32_t level) override;
    bool IsRunningOrLaunchOnEnter() const override { return running_ || launchOnEnter_; }
    bool MatchesGameContent() const override { return IsInCurrentContent(); }
    bool IsLaunchOnEnter() const { return launchOnEnter_; }
    bool IsFirstTimeStarted() const { return firstTimeStarted_; }
    bool IsResetPending() const { return resetPending_; }
    bool IsCallOnFinishedEventsPending() const { return callOnFinishedEvents_; }
    bool IsMiniInstance() const { return miniInstance_; }
    bool IsFrogInstance() const { return frogInstance_; }
    bool IsSuperFrog() const { return superFrog_; }
    std::shared_ptr<CWidget> GetSuperFrogFinalImage() const { return superFrogFinalImage_.Lock(); }
    bool IsExtrasInstance() const { return extrasInstance_; }
    bool IsBuiltInLocation() const { return builtInLocation_; }
    bool IsItemsAssigned() const { return itemsAssigned_; }
    void SetItemsAssigned(bool assigned) { itemsAssigned_ = assigned; }
    std::int32_t GetRequiredItemsCount() const { return requiredItemsCount_; }
    void SetRequiredItemsCount(std::int32_t count) { requiredItemsCount_ = count; }
    const std::string& GetSwitcherHintText() const { return hintTextOnSwitcher_; }
    const std::string& GetFindingSound() const { return findingSound_; }
    bool GetShowItemEffects() const { return showItemEffects_; }
    void SetShowItemEffects(bool show) { showItemEffects_ = show; }
    std::shared_ptr<CHierarchyObject> GetSceneRoot() const;
    void Reset() override { ResetInstance(); }

    // Items cannot be picked while the minigame host shows its minigame over the scene.
    bool IsMinigameInProgress() const { return minigameInProgress_; }
    void MarkMinigameInProgress() { minigameInProgress_ = true; }
    void ClearMinigameInProgress() { minigameInProgress_ = false; }

    // Play time in milliseconds of the current game content's clock.
    void StartPlayTime();
    void StopPlayTime();
    std::int32_t GetPlayTime() const;
    std::int32_t GetReportedPlayTime() const { return reportedPlayTime_; }

    // The minigame loaded into "Minigame target node".
    bool HasLoadedMinigame() const;
    std::shared_ptr<CHierarchyObject> FindTargetMinigame() const;
    // The loaded minigame (or the host) is being played.
    bool IsMinigameRunning() const;
    // Starts or resumes (true) the loaded minigame over the scene, or hands the scene back to
    // the items; marks the minigame used.
    void SetMinigameRunning(bool run);
    // The hint goes to the minigame: the running HO-style minigame, or the shown host's own hint.
    bool UsesMinigameHint() const override;
    void OnMinigameLoaded();
    // The minigame host played inside the scene ("Ho Minigame").
    std::shared_ptr<CHoMinigameBase> GetHoMinigame() const;
    bool HasHoMinigame() const { return GetHoMinigame() != nullptr; }
    bool IsHoMinigameActive() const;
    bool IsHoMinigameShown() const;
    // The host is active and not paused: the game waits for its win to finish.
    bool IsHoMinigameRunning() const;
    bool StartHoMinigame();
    void StartHoMinigameFromScript() { StartHoMinigame(); }
    void PauseHoMinigameFromScript() { PauseHoMinigame(); }
    void ResumeHoMinigameFromScript() { ResumeHoMinigame(); }
    // For a scene whose game shows the minigame loaded into it, from a script: starts it, or
    // plays a paused one on.
    void ShowMinigameFromScript() { SetMinigameRunning(true); }
    bool PauseHoMinigame();
    bool ResumeHoMinigame();

    CHOInstance* GetSequenceHead() const { return sequenceHead_; }
    CHOInstance* GetNextInSequence() const { return nextInSequence_; }

private:
    std::uint32_t ReadClock() const;
    void AdvanceReportedPlayTime();
    void ApplyGameCursor(bool on);
    void DeleteMinigameNodes();
    void SuspendSteps();
    IMinigameTarget* TargetMinigame() const;

    // Run-time sequence links, written by the rebuild.
    CHOInstance* sequenceHead_ = nullptr;
    CHOInstance* nextInSequence_ = nullptr;
    reference_ptr<CHierarchyObject> sceneRoot_;
    std::int32_t requiredItemsCount_ = 100;
    std::int32_t orderNumber_ = 1;
    reference_ptr<CProject_CustomMap> minigameHierarchy_;
    reference_ptr<CWidget> minigameTargetNode_;
    reference_ptr<CHierarchyObject> hoMinigame_;
    bool miniInstance_ = false;
    bool superFrog_ = false;
    bool frogInstance_ = false;
    reference_ptr<CHOItemBase> requiredItem1_;
    reference_ptr<CHOItemBase> requiredItem2_;
    reference_ptr<CHOItemBase> requiredItem3_;
    std::string hintTextOnSwitcher_;
    bool extrasInstance_ = false;
    bool builtInLocation_ = false;
    std::string gameCursor_;
    bool showItemEffects_ = true;
    reference_ptr<CWidget> superFrogFinalImage_;
    std::string findingSound_;
    bool launchOnEnter_ = false;
    std::int32_t foundItems_ = 0;
    std::int32_t realItemsToFound_ = 2147483647;
    bool callOnFinishedEvents_ = false;
    bool firstTimeStarted_ = true;
    bool itemsAssigned_ = false;
    std::vector<reference_ptr<CHOItemBase>> itemsToCollect_;
    std::int32_t playTime_ = 0;

    bool running_ = false;
    bool minigameInProgress_ = false;
    bool resetPending_ = false;
    std::int32_t itemsInFlight_ = 0;
    bool minigameLoadRequested_ = false;
    bool minigameLoaded_ = false;
    bool minigameShown_ = false;
    // The host last resolved: a won host without a hide scenario has left the tree before
    // the finish reports its time.
    mutable std::weak_ptr<CHoMinigameBase> lastHost_;
    std::int32_t playTimeStart_ = -1;
    std::int32_t reportedPlayTime_ = 0;
    std::int32_t reportClockMark_ = 0;
};

} // namespace Velto
