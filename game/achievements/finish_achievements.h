/*
 * Declares achievements that turn game events into pass or fail results. The whole-game one
 * derives straight from CAchievement, overrides HandleEvent and also listens to profile changes
 * through a monitor object it owns. The hidden-object and minigame ones build on CBasicAchievement
 * and override ClassifyEvent instead, tracking a context depth while they follow a run. Each class
 * exposes its settings through its own RegisterMembers.
 */
#pragma once
// The achievements for finishing parts of the game: a whole game content (watched through the
// player profiles), hidden-object games, minigames and hidden-object minigames, each with
// its own bans (difficulty changes, mistakes, hints, skips, retries, wrong moves).
#include "game/achievements/basic_achievement.h"
#include "game/profiles/profile_manager.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CFinishGameAchievement;

// Hands the profile manager's game-started flags to its achievement while that lives.
class FinishGameAchievementProfileMonitor : public CProfileMonitorBase {
public:
    // Needs a shared owner to exist already, so an achievement cannot bind itself from its own
    // constructor.
    void Bind(const std::shared_ptr<CFinishGameAchievement>& achievement) { achievement_ = achievement; }
    void OnGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) override;
    void OnGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) override;

private:
    // Weak because the achievement owns this monitor through monitor_; a shared pointer back would
    // form a cycle and neither object would be freed.
    std::weak_ptr<CFinishGameAchievement> achievement_;
};

class CFinishGameAchievement : public CAchievement {
public:
    // The default of both contentType_ and gameContentType_, so an untouched achievement starts
    // with 4 in each and not 0.
    static constexpr std::int32_t kAnyContent = 4;

    CFinishGameAchievement();
    ~CFinishGameAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                             const AchievementEvent& event) override;
    void Initialize() override;
    void ResetRunState() override;
    void Destroy() override;

    void OnGameStarted(std::int32_t content);
    void OnGameFinished(std::int32_t content);

    // Reads gameContentType_, not contentType_; the two are separate fields that merely share a
    // default.
    std::int32_t GetWatchedContent() const { return gameContentType_; }
    std::int32_t GetDifficultyChangeCount() const { return difficultyChangeCount_; }
    // Returns a reference to the member, so a caller that may outlive the achievement has to copy
    // the shared_ptr.
    const std::shared_ptr<FinishGameAchievementProfileMonitor>& GetMonitor() const { return monitor_; }

private:
    std::int32_t gameMode_ = 0;
    std::int32_t contentType_ = kAnyContent;
    std::int32_t gameContentType_ = kAnyContent;
    std::int32_t difficultyChangeCount_ = 0;
    std::int32_t pending_ = kIdle;
    std::shared_ptr<FinishGameAchievementProfileMonitor> monitor_;
    // The manager it was added to, so Destroy removes it from that one.
    std::weak_ptr<CProfileManager> monitoredManager_;
};

class CFinishHiddenObjectAchievement : public CBasicAchievement {
public:
    CFinishHiddenObjectAchievement();
    ~CFinishHiddenObjectAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                               const AchievementEvent& event) override;
    void ResetRunState() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    std::int32_t GetMistakeCount() const { return mistakeCount_; }
    std::int32_t GetContextDepth() const { return contextDepth_; }

private:
    void SetMistakeCount(std::int32_t count);
    void SetContextDepth(std::int32_t depth);
    // Returns the same type as ClassifyEvent, so a failing branch there can return this call's
    // result directly.
    std::int32_t Fail();

    // The default is below the starting mistakeCount_: 0 > -1 already holds, so a comparison of
    // the two has to deal with the negative value first.
    std::int32_t allowedMistakes_ = -1;
    // Bans are stored as permissions, so the default true means hints are not banned until the
    // flag is cleared.
    bool allowHints_ = true;
    // Offered to the editor; the start test reads the minigame itself.
    [[maybe_unused]] bool allowContinue_ = false;
    std::int32_t mistakeCount_ = 0;
    std::int32_t contextDepth_ = 0;
};

// Declares no ResetRunState, unlike CFinishHiddenObjectAchievement, so the inherited version runs
// for it.
class CFinishMiniGameAchievement : public CBasicAchievement {
public:
    CFinishMiniGameAchievement();
    ~CFinishMiniGameAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                               const AchievementEvent& event) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    std::int32_t GetContextDepth() const { return contextDepth_; }

private:
    bool allowHints_ = true;
    bool allowWrongMoves_ = true;
    bool allowRetry_ = true;
    std::int32_t contextDepth_ = 0;
};

// The base class keeps its fields private, so code here can read the depth through GetContextDepth
// but has no direct access to the hint, wrong-move and retry flags.
class CFinishHOMiniGameAchievement : public CFinishMiniGameAchievement {
public:
    CFinishHOMiniGameAchievement();
    ~CFinishHOMiniGameAchievement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                               const AchievementEvent& event) override;

private:
    // Starts true, the opposite of the field with the same name in CFinishHiddenObjectAchievement.
    bool allowContinue_ = true;
};

} // namespace Velto
