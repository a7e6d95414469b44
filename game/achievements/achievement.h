#pragma once
// CAchievement: the base of every achievement below an achievement container. It keeps the
// progress (0 to 1, only ever raised), a small per-object value store, the objects that
// already contributed, the texts shown when it is presented, and the identifiers under which
// outside services know it. The kinds decide how events move the progress.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CAchievementContainer;
class IAchievement;
class IAchievementService;
struct AchievementEvent;

// The event a completed achievement posts: category 1, type 5.
inline constexpr std::int32_t kAchievementCategory = 1;
inline constexpr std::int32_t kCollectedType = 5;

class CAchievement : public CHierarchyObject {
public:
    // What HandleEvent answers.
    enum RunState : std::int32_t { kRunning = 1, kIdle = 3, kCompleted = 5 };
    // Platform kinds: the host's own service, then the two named ones.
    enum PlatformKind : std::int32_t { kPlatformOwn = 0, kPlatformGameCenter = 1, kPlatformFacebook = 2 };

    CAchievement();
    ~CAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Called by the container only, and only while the achievement is not completed.
    virtual std::int32_t HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                                     const AchievementEvent& event);
    // The progress to the platform adapter, the completion to the profile manager's record.
    virtual void ReportProgress();
    virtual void SyncProgressFromPlatform();
    // Nothing while IgnoresReset answers true, which every kind does.
    virtual void ResetProgress();
    virtual bool IsCompleted() const;
    virtual const std::string& GetUnifiedId() const { return unifiedId_; }
    virtual const std::string& GetTitle() const { return title_; }
    virtual const std::string& GetDescription() const { return description_; }
    virtual const std::string& GetCompletedDescription() const { return completedDescription_; }
    virtual const std::string& GetIconName() const { return iconName_; }
    virtual const std::string& GetCompletedIconName() const { return completedIconName_; }
    virtual std::int32_t GetScore() const { return score_; }
    virtual bool IsHidden() const { return hidden_; }
    virtual float GetProgress() const { return progress_; }
    virtual bool IsPresentedOnNextEnterEvent() const { return presentOnNextEnterEvent_; }
    virtual bool IsPresentedOnCompletion() const { return true; }
    virtual std::int32_t GetPostedNetworks() const { return postedNetworks_; }
    virtual void MarkPosted(std::int32_t networks);
    virtual bool IsPresentable() const { return !noPresentation_; }
    // False without an object, for an object never stored, and when the two lists had drifted
    // apart (they are emptied then); the out value is left alone on false.
    virtual bool GetStoredValue(const std::shared_ptr<CHierarchyObject>& object, std::int32_t& outValue);
    virtual bool SetStoredValue(const std::shared_ptr<CHierarchyObject>& object, std::int32_t value);
    virtual void Initialize();
    // Clamped to 0..1; stored and reported only when it raises the progress; NaN is ignored.
    virtual void SetProgress(float fraction);
    virtual void ResetRunState() {}
    virtual bool IgnoresReset() const { return true; }

    std::shared_ptr<CAchievementContainer> FindContainer() const;
    void RegisterWithContainer();
    void UnregisterFromContainer();
    // "Unique" lets each object contribute once.
    bool CanContribute(const std::shared_ptr<CHierarchyObject>& object) const;
    void MarkVisited(const std::shared_ptr<CHierarchyObject>& object);
    // The console's completion: progress 1 and a collected event for the others to count.
    void CompleteForDebug();
    // Completed when the profile manager's record says so.
    void RestoreCompletionFromProfile();

    // The platform achievements, one per kind that accepts the achievement.
    void RebuildPlatformAdapter();
    bool AddPlatformAchievement(std::int32_t kind, std::vector<std::shared_ptr<IAchievement>>& list);
    std::shared_ptr<IAchievementService> GetPlatformAchievementService(std::int32_t kind) const;
    // The identifier offered to the service of the kind; empty when the kind has none.
    std::string IdentifierForKind(std::int32_t kind) const;
    const std::shared_ptr<IAchievement>& GetPlatformAdapter() const { return adapter_; }

    // Set by every write to the saved state; the container takes it after each event.
    bool TakeStateChanged() {
        const bool changed = stateChanged_;
        stateChanged_ = false;
        return changed;
    }
    bool IsInitialised() const { return initialised_; }
    const std::vector<reference_ptr<CHierarchyObject>>& GetVisitedObjects() const { return visited_; }
    std::size_t GetStoredObjectCount() const { return storedObjects_.size(); }
    std::size_t GetStoredValueCount() const { return storedValues_.size(); }

    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

protected:
    // The kinds call it when they write a saved state field of their own.
    void MarkStateChanged() { stateChanged_ = true; }

private:
    // Empties both lists when their lengths differ; false then.
    bool StoredListsAgree();

    bool initialised_ = false;
    std::shared_ptr<IAchievement> adapter_;
    std::int32_t primaryType_ = kPlatformOwn;
    std::string unifiedId_;
    std::string gameCenterId_;
    std::string facebookId_;
    std::string title_;
    std::string description_;
    std::string completedDescription_;
    std::string iconName_;
    std::string completedIconName_;
    std::int32_t score_ = 0;
    bool hidden_ = false;
    bool presentOnNextEnterEvent_ = false;
    float progress_ = 0.0f;
    std::int32_t postedNetworks_ = 0;
    std::vector<reference_ptr<CHierarchyObject>> storedObjects_;
    std::vector<std::int32_t> storedValues_;
    bool noPresentation_ = false;
    bool unique_ = true;
    std::vector<reference_ptr<CHierarchyObject>> visited_;
    bool stateChanged_ = false;
};

} // namespace Velto
