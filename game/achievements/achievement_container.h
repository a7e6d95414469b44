#pragma once
// CAchievementContainer: the root content of the achievements hierarchy. Its achievements
// register with it; it takes every achievement event from the project's achievements store,
// keeps the stack of open event contexts, hands the event to each achievement not yet
// collected, and presents the newly collected ones one after the other by playing a copy of
// a scenario under a widget, with the labels and icons filled from the achievement.
#include "game/project/project_peers.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CAchievement;
class CLabel;
class CPanel;
class CScenario;
class CWidget;

class CAchievementContainer : public CHierarchyObject, public IAchievementContainerPeer {
public:
    // ProcessEvent's answer bits; 0 is "not yet", the event waits for a later pass.
    static constexpr std::int32_t kProcessed = 1;
    static constexpr std::int32_t kRefused = 2;
    // Some achievement's saved state changed: the store saves the file.
    static constexpr std::int32_t kStateChanged = 4;
    static constexpr std::int32_t kContextsChanged = 8;

    // The first five fields of the event that opened or joined a context.
    struct ContextEntry {
        std::shared_ptr<CHierarchyObject> source;
        std::int32_t category = 0;
        std::shared_ptr<CHierarchyObject> object;
        float time = 0.0f;
        bool timed = false;
    };
    using Context = std::vector<ContextEntry>;

    CAchievementContainer();
    ~CAchievementContainer() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual std::int32_t ProcessEvent(const AchievementEvent& event);
    virtual void ReportAllProgress();
    virtual void SyncAllFromPlatform();
    virtual void ResetIncomplete();
    virtual void RestoreCompletedFromProfile();
    virtual const std::vector<Context>& GetOpenContexts() const { return contexts_; }
    virtual const std::vector<std::shared_ptr<CAchievement>>& GetActiveAchievements() const { return active_; }
    void CompleteAllForDebug();

    // Each list holds an achievement once; the active list only while it is in a hierarchy.
    void Register(const std::shared_ptr<CAchievement>& achievement);
    void Unregister(const CAchievement* achievement);
    const std::vector<std::shared_ptr<CAchievement>>& GetAllAchievements() const { return all_; }

    void PresentNextAchievement();
    void PresentNextAchievementEnd();
    void DebugPresentFirstAchievement();
    const std::deque<std::shared_ptr<CAchievement>>& GetPresentationQueue() const { return queue_; }
    bool IsPresenting() const { return presenting_; }
    // The copy of the scenario that plays now; empty between presentations.
    std::shared_ptr<CScenario> GetPlayingPresentation() const { return playing_.lock(); }

    // The store's view.
    std::int32_t HandleEvent(const AchievementEvent& event) override { return ProcessEvent(event); }
    void PublishCompletion() override { ReportAllProgress(); }
    void ResetUnfinished() override { ResetIncomplete(); }
    void ApplyGlobalCompletion() override { RestoreCompletedFromProfile(); }
    void CompleteAll() override { CompleteAllForDebug(); }

    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

private:
    void Initialize();
    std::shared_ptr<CWidget> ResolveTarget() const;
    // The play time of the current content in seconds; 0 without one.
    float ContentSeconds() const;
    void ReportUnlocked(const CAchievement& achievement) const;

    bool enabled_ = true;
    bool enabledInExtras_ = false;
    std::vector<std::shared_ptr<CAchievement>> all_;
    std::vector<std::shared_ptr<CAchievement>> active_;
    std::deque<std::shared_ptr<CAchievement>> queue_;
    std::vector<Context> contexts_;
    std::map<const CAchievement*, std::int32_t> lastStates_;
    reference_ptr<CWidget> target_;
    reference_ptr<CWidget> secondaryTarget_;
    reference_ptr<CScenario> scenario_;
    reference_ptr<CLabel> titleLabel_;
    reference_ptr<CLabel> descriptionLabel_;
    reference_ptr<CLabel> completedDescriptionLabel_;
    reference_ptr<CPanel> icon_;
    reference_ptr<CPanel> completedIcon_;
    bool presenting_ = false;
    bool enterSeen_ = false;
    std::weak_ptr<CScenario> playing_;
};

} // namespace Velto
