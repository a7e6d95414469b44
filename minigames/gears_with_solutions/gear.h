#pragma once
// CGear: the turnable piece of the ball-and-gears puzzle. Scripts turn it by 45 or 90
// degrees; each turn takes half a second, holds its path point blocked meanwhile, and ends
// by comparing the setting (whole degrees) with the two accepted ones, running "On solved" or
// "On not solved". A left turn raises the setting and turns the picture by a negative angle.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CPathpoint;

class CGear : public CPanel {
public:
    static constexpr float kTurnSeconds = 0.5f;

    CGear();
    ~CGear() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A request while a turn runs is dropped.
    virtual void RotateLeft90();
    virtual void RotateLeft45();
    virtual void RotateRight90();
    virtual void RotateRight45();

    void OnLoaded() override;
    void Update(float seconds) override;
    // Completes a running turn at once (the finish-animations request).
    void StopAnimations() override;
    bool IsAnimating() const override;
    using CPanel::IsAnimating;

    void CheckSolved();
    // Into "Solution 1" at once, a running turn completed first so that the picture and the
    // setting agree afterwards.
    void SnapToSolution();

    bool IsTurning() const { return turning_; }
    std::int32_t GetSetting() const { return setting_; }
    void SetSetting(std::int32_t degrees) { setting_ = degrees; }
    std::int32_t GetSolution1() const { return solution1_; }
    std::int32_t GetSolution2() const { return solution2_; }
    void SetSolutions(std::int32_t first, std::int32_t second) {
        solution1_ = first;
        solution2_ = second;
    }
    std::shared_ptr<CPathpoint> GetPathpointToBlock() const;

private:
    void StartTurn(std::int32_t settingChange, float rotationChange);
    // The end of a running turn: the picture at its target, the path point free again.
    void CompleteTurn();

    std::int32_t solution1_ = 0;
    std::int32_t solution2_ = 0;
    std::int32_t setting_ = 0;
    bool turning_ = false;
    float elapsed_ = 0.0f;
    float duration_ = kTurnSeconds;
    float delta_ = 0.0f;
    float startAngle_ = 0.0f;
    reference_ptr<CPathpoint> pathpointToBlock_;
};

} // namespace Velto
