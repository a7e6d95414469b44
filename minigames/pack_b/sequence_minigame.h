#pragma once
// The sequence puzzle: one of several candidate lists of scene widgets is drawn, shown by
// playing each widget's first scenario forward and back in turn, and the player clicks the
// widgets in the same order. A wrong click rewinds every animation and starts again, by
// default with a new showing; reaching the list's used length finishes the minigame.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CScenario;
class CWidget;
struct SEventCallInfo;

class CSequenceList : public CHierarchyObject {
public:
    CSequenceList();
    ~CSequenceList() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const std::vector<reference_ptr<CWidget>>& GetSequence() const { return sequence_; }
    std::vector<reference_ptr<CWidget>>& GetSequence() { return sequence_; }
    std::int32_t GetUsedCount() const { return usedCount_; }

private:
    std::vector<reference_ptr<CWidget>> sequence_;
    std::int32_t usedCount_ = 0;
};

class CSequenceMinigame : public CBaseMinigame {
public:
    // The priority a pending sequence answers a finish-all pass with: after the ordinary
    // animations it waits for.
    static constexpr float kPendingPriority = 1000.0f;
    // The reason bit of the project's fast-forward pass.
    static constexpr std::uint32_t kFastForwardReason = 8;

    CSequenceMinigame();
    ~CSequenceMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    virtual void OnClickObject(const SEventCallInfo& info);

    void ShowSequence();
    void PlayReversed(const SEventCallInfo& info);
    void PlayNext(const SEventCallInfo& info);

    std::int32_t GetStep() const { return step_; }
    std::shared_ptr<CSequenceList> GetSelectedSequence() const { return selected_.Lock(); }
    bool IsBusy() const { return busy_; }
    bool IsShowPending() const { return showPending_; }
    float GetShowCountdown() const { return showCountdown_; }
    std::size_t GetObjectCount() const { return objects_.size(); }
    std::size_t GetScenarioCount() const { return scenarios_.size(); }
    // Empty past the end or for a vanished object.
    std::shared_ptr<CWidget> GetObject(std::size_t index) const;

private:
    bool IsAnyScenarioPlaying() const;
    bool HasPendingWork() const;
    void RewindObjects();
    void CollectObjects();
    void SetObjectsNoInput(bool noInput);
    bool MeetsInterruptRule() const;

    bool resetOnInterrupt_ = true;
    bool showAfterReset_ = true;
    bool rewindAfterFinish_ = false;
    float showDelay_ = 0.0f;
    std::int32_t step_ = 0;
    reference_ptr<CSequenceList> selected_;

    // Run-time state, not saved.
    bool busy_ = false;
    bool showPending_ = false;
    bool lastMoveCorrect_ = true;
    float showCountdown_ = 0.0f;
    std::vector<std::weak_ptr<CWidget>> objects_;
    std::vector<std::weak_ptr<CScenario>> scenarios_;
};

} // namespace Velto
