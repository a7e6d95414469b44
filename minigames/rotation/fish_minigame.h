#pragma once
// CFishMinigame: four rings, outermost to innermost, each turning one way in equal steps of a
// whole turn. Every activation turns each ring to a random step other than its solved one;
// four script functions turn one ring a step each; once the turns have run out the puzzle
// is tested, and it finishes when every ring stands at a whole number of turns.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Velto {

class CRotator;
class CWidget;

class CFishMinigame : public CBaseMinigame {
public:
    enum ERing : std::size_t { kOutmost = 0, kOuter = 1, kInner = 2, kInmost = 3 };
    struct SRing {
        reference_ptr<CWidget> widget;
        bool clockwise = true;
        std::int32_t steps = 8;
    };
    static constexpr float kFullTurn = 6.2831855f;
    // What a speed from data at or below 0 is read as, in turns a second: every turn ends.
    static constexpr float kSlowestSpeed = 0.01f;

    CFishMinigame();
    ~CFishMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    // The turns jump to their ends; the puzzle finishes only when the rings are then solved.
    void StopAnimations() override;
    void Update(float seconds) override;
    // The rings take no input afterwards.
    void Finish() override;
    // Each ring to a random step 1 to n - 1, at once.
    void BuildBoard() override;
    // Each ring turns on in its own direction to its next whole turn; the test after the
    // turns finishes.
    void Solve() override;

    virtual bool IsSolved() const;
    // An unresolved ring, or one of fewer than 2 steps, counts as solved.
    virtual bool IsRingSolved(const SRing& ring) const;
    virtual void SolveRing(const SRing& ring);
    // One step on in the ring's direction from where it stands now.
    void RotateRing(const SRing& ring);

    void RotateOutmost() { RotateRing(rings_[kOutmost]); }
    void RotateOuter() { RotateRing(rings_[kOuter]); }
    void RotateInner() { RotateRing(rings_[kInner]); }
    void RotateInmost() { RotateRing(rings_[kInmost]); }

    SRing& Ring(std::size_t index) { return rings_.at(index); }
    float GetRotationSpeed() const;
    void SetRotationSpeed(float turnsPerSecond) { rotationSpeed_ = turnsPerSecond; }
    float GetRemainingTime() const { return remaining_; }
    bool IsTested() const { return tested_; }

private:
    void StartTurn(const std::shared_ptr<CWidget>& widget, float angle);
    // Puts a ring the solve turned exactly on its whole turn, unless something else moved it.
    void SettleSolvedRings();

    std::array<SRing, 4> rings_;
    float rotationSpeed_ = 0.2f;
    float remaining_ = 0.0f;
    bool tested_ = true;
    std::vector<std::shared_ptr<CRotator>> turns_;
    // Where the solve's turns end: the turn itself can stop a rounding short of the whole
    // turn, which the truncating test would count a step short.
    std::vector<std::pair<std::weak_ptr<CWidget>, float>> solveEnds_;
};

} // namespace Velto
