#pragma once
// CBasicAchievement: counts the game's events that carry its "Type", "Attribute" and
// "Category", optionally only from listed objects, in a listed order, within time windows and,
// for the kinds that watch instances, only for instances that end as the kind wants.
// CEventAchievement: counts the collects that scripts send it.
#include "game/achievements/achievement.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/dialogs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CBasicAchievement : public CAchievement {
public:
    // What ClassifyEvent answers.
    enum EventVerdict : std::int32_t { kCount = 0, kStart = 1, kAbort = 2, kIgnore = 3, kCancel = 4 };

    CBasicAchievement();
    ~CBasicAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                             const AchievementEvent& event) override;
    void Initialize() override;
    void ResetRunState() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    virtual std::int32_t GetLastState() const { return lastState_; }
    virtual std::int32_t ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                       const AchievementEvent& event);

    std::int32_t GetRepetitionCount() const { return repetitionCount_; }
    std::int32_t GetCount() const { return count_; }
    const std::vector<float>& GetStartTimes() const { return startTimes_; }

protected:
    bool AcceptsObject(const std::shared_ptr<CAchievementContainer>& container,
                       const std::shared_ptr<CHierarchyObject>& object) const;
    // The instance's or minigame's own play time in seconds; -1 when nothing behind the
    // event keeps one.
    static float GetInstancePlayTime(const AchievementEvent& event);
    // The three codes the kinds fix; each posts the change when it moved.
    void ForceCodes(const std::shared_ptr<CClassField>& field, std::int32_t category);

    std::int32_t type_ = 0;
    std::int32_t attribute_ = 0;
    std::int32_t category_ = 0;
    bool strict_ = false;
    bool continuous_ = false;
    bool allowSkip_ = true;

private:
    std::int32_t CountEvent(const AchievementEvent& event, bool fromIdle);
    void PushStartTime(float time);
    void SetLastState(std::int32_t state);
    void SetRepetitionCount(std::int32_t count);
    // A "Count" below 1 leaves the history nowhere to keep a time.
    void NormaliseCount();

    std::vector<reference_ptr<CHierarchyObject>> eventObjects_;
    std::vector<reference_ptr<CHierarchyObject>> contextObjects_;
    std::int32_t count_ = 1;
    bool inOrder_ = false;
    float overall_ = 0.0f;
    float instance_ = 0.0f;
    std::int32_t lastState_ = kIdle;
    std::int32_t repetitionCount_ = 0;
    std::vector<float> startTimes_;
};

class CEventAchievement : public CAchievement, public IEventAchievementTarget {
public:
    CEventAchievement();
    ~CEventAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                             const AchievementEvent& event) override;
    void ResetRunState() override;
    bool IsPresentedOnCompletion() const override { return presentOnCompletion_; }
    // Only a script collects it: one that nothing names is never granted.
    void WarnOfDataMistakes() const override;
    // Posts the collected event that HandleEvent counts.
    void Collect(const std::shared_ptr<CHierarchyObject>& caller) override;

    std::int32_t GetRepetitionCount() const { return repetitionCount_; }
    std::int32_t GetLastState() const { return lastState_; }

private:
    std::int32_t count_ = 1;
    std::int32_t repetitionCount_ = 0;
    std::int32_t lastState_ = kIdle;
    bool presentOnCompletion_ = true;
};

} // namespace Velto
