#pragma once
// The starfish puzzle: five-armed starfish (CStarfishObject) that turn by a fifth on a
// click, moving their gems one arm along; notifiers (CStarfishNotifier) that show the gem at
// one connection arm of a starfish, fading out and in while it turns; and the minigame
// (CStarfishMinigame) that holds three pairs of notifiers and finishes when every pair
// shows one picture.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CStarfishMinigame;

class CStarfishObject : public CMinigameObject {
public:
    static constexpr const char* kRotationStarted = "OnRotationStarted";
    static constexpr const char* kRotationFinished = "OnRotationFinished";
    // A turn time from data at or below 0 is read as this, so fades and turns never divide by 0.
    static constexpr float kShortestRotationTime = 0.001f;

    CStarfishObject();
    ~CStarfishObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // A new game sets the state from "Initial state" or at random; every load shows the target.
    void OnLoaded() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // State 0 at once, without animation or events.
    void ApplySolution() override;

    std::shared_ptr<CStarfishMinigame> GetMinigame();
    // The gem shown at an arm for a state: gem (arm - state) mod 5, the first for more than 4.
    const std::string& GemAt(std::int32_t arm, std::int32_t state) const;
    const std::string& GetFirstConnectionGem() const { return GemAt(firstConnection_, currentGem_); }
    const std::string& GetSecondConnectionGem() const { return GemAt(secondConnection_, currentGem_); }
    const std::string& GetFirstConnectionTargetGem() const { return GemAt(firstConnection_, targetGem_); }
    const std::string& GetSecondConnectionTargetGem() const { return GemAt(secondConnection_, targetGem_); }
    float GetRotationTime() const;
    bool IsTurning() const { return currentGem_ != targetGem_; }
    // The rest angle of a state: base + state x 2pi/5.
    float RestAngle(double state) const;

    std::int32_t GetCurrentGem() const { return currentGem_; }
    // Kept for the designer; the puzzle reads neither.
    std::int32_t GetSolutionGem() const { return solutionGem_; }
    std::shared_ptr<CPanel> GetStateElement() const { return stateElement_.Lock(); }
    std::int32_t GetTargetGem() const { return targetGem_; }
    float GetBaseRotation() const { return baseRotation_; }
    void SetGem(std::int32_t index, const std::string& name) { gems_.at(static_cast<std::size_t>(index)) = name; }
    void SetConnections(std::int32_t first, std::int32_t second) {
        firstConnection_ = first;
        secondConnection_ = second;
    }
    void SetInitialState(std::int32_t state) { initialState_ = state; }
    void SetRotationTime(float seconds) { rotationTime_ = seconds; }

private:
    std::int32_t currentGem_ = 0;
    std::int32_t targetGem_ = 0;
    reference_ptr<CPanel> stateElement_;
    float baseRotation_ = 0.0f;
    float currentRotTime_ = 0.0f;
    float rotationTime_ = 1.0f;
    std::array<std::string, 5> gems_;
    std::int32_t solutionGem_ = 0;
    std::int32_t firstConnection_ = 0;
    std::int32_t secondConnection_ = 1;
    std::int32_t initialState_ = -1;
    bool initialized_ = false;
    std::weak_ptr<CStarfishMinigame> minigame_;
};

class CStarfishNotifier : public CPanel {
public:
    static constexpr const char* kMatchGained = "OnMatchGained";
    static constexpr const char* kMatchLost = "OnMatchLost";

    CStarfishNotifier();
    ~CStarfishNotifier() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Fades out over the first half of the starfish's turn time, shows the gem the turn brings
    // at the middle, fades in over the second half.
    void Update(float seconds) override;
    // Shows the starfish's gem and follows its turns from now on.
    void OnLoaded() override;

    void RefreshTexture();
    // Runs "OnMatchGained" or "OnMatchLost" when the flag changes.
    void SetMatched(bool matched);
    void FadeStart();

    std::shared_ptr<CStarfishObject> GetStarfish() const { return starfish_.Lock(); }
    void SetStarfish(const std::shared_ptr<CStarfishObject>& starfish, std::int32_t connection) {
        starfish_ = starfish;
        connection_ = connection;
    }
    bool IsFading() const { return fading_; }
    bool IsMatched() const { return matched_; }

private:
    const std::string& ShownGem(const CStarfishObject& starfish, bool target) const;

    reference_ptr<CStarfishObject> starfish_;
    std::int32_t connection_ = 0;
    bool fading_ = false;
    bool matched_ = false;
    float timer_ = 0.0f;
    bool swapped_ = false;
};

class CStarfishMinigame : public CBaseMinigame {
public:
    CStarfishMinigame();
    ~CStarfishMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Collects every starfish of the hierarchy, not only its own children.
    void OnLoaded() override;
    // Every starfish to state 0, the notifiers refreshed, then the finish.
    void Solve() override;

    // Nothing unless all six notifiers resolve and every starfish rests; then the pairs'
    // matches are set and the minigame finishes when all three match.
    void EvaluateMatches();
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    void CollectStarfish();

    const std::vector<reference_ptr<CStarfishObject>>& GetStarfish() const { return starfish_; }
    // 0 to 5: 1a, 1b, 2a, 2b, 3a, 3b.
    void SetNotifier(std::size_t index, const std::shared_ptr<CStarfishNotifier>& notifier) {
        notifiers_.at(index) = notifier;
    }

private:
    std::array<reference_ptr<CStarfishNotifier>, 6> notifiers_;
    std::vector<reference_ptr<CStarfishObject>> starfish_;
};

} // namespace Velto
