#pragma once
// CCircuitConnector: a piece between up to four fragments, one on each side, that conducts
// between the fragments on its open sides. A click turns it a quarter turn clockwise over
// half a second; the owning minigame runs its power pass when the turn completes.
#include "minigames/flow/flow_turn.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Velto {

class CCircuitFragment;
class CCircuitMinigame;

class CCircuitConnector : public CMinigameObject {
public:
    static constexpr float kRotationDuration = 0.5f;

    CCircuitConnector();
    ~CCircuitConnector() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CMinigameObject::IsAnimating;
    // Completes a running turn at its target, without bringing the angle below a full turn.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    // Whether the fragment is attached on a side that is open now.
    bool ConnectsTo(const CCircuitFragment& fragment) const;
    void PassPower(const CCircuitFragment* from);
    void ApplyPowerState();
    void StartRotation();
    // A turn straight to the solution angle, backwards when that is smaller.
    void StartSolveRotation();
    std::shared_ptr<CCircuitMinigame> GetMinigame() const;
    // The fragment on the side, empty when the side is empty or does not resolve.
    std::shared_ptr<CCircuitFragment> GetSide(FlowSide side) const;

    bool IsOpen(FlowSide side) const { return IsFlowSideOpen(openings_, rotationState_, side); }
    bool IsTurning() const { return elapsed_ >= 0.0f; }
    std::int32_t GetRotationState() const { return rotationState_; }
    void SetRotationState(std::int32_t state) { rotationState_ = state; }
    std::int32_t GetRotationsToSolve() const { return rotationsToSolve_; }
    bool HasPower() const { return hasPower_; }
    bool GetPendingPower() const { return pendingPower_; }
    float GetTargetAngle() const { return targetAngle_; }
    void SetOpenings(const FlowOpenings& openings) { openings_ = openings; }
    void SetSideReference(FlowSide side, const std::shared_ptr<CCircuitFragment>& fragment);

private:
    void CompleteTurn(bool reduce);
    // GetSide's object without a hold: the side's last answer while the link epoch stayed and
    // the reference still caches it, else resolved afresh.
    // Inline: the power pass asks it for every open side it looks at.
    CCircuitFragment* SideFragment(FlowSide side) const {
        const auto index = static_cast<std::size_t>(side);
        const std::uint64_t epoch = GetLinkEpoch();
        CLiveReference<CCircuitFragment>& live = liveSides_[index];
        CCircuitFragment* const fragment =
            epoch == sideEpochs_[index] ? live.GetKnownLive(sides_[index]) : live.Get(sides_[index]);
        sideEpochs_[index] = epoch;
        return fragment;
    }

    std::array<reference_ptr<CCircuitFragment>, 4> sides_;
    // Indexed by FlowSide; registered as "Flow up", "Flow down", "Flow left", "Flow right".
    FlowOpenings openings_{};
    std::int32_t rotationsToSolve_ = 0;
    bool loadedFromSave_ = false;
    float initialRotation_ = 0.0f;
    std::int32_t rotationState_ = 0;
    bool hasPower_ = false;

    mutable std::weak_ptr<CCircuitMinigame> owner_;
    float elapsed_ = -1.0f;
    float startAngle_ = 0.0f;
    float targetAngle_ = 0.0f;
    bool pendingPower_ = false;
    mutable std::array<CLiveReference<CCircuitFragment>, 4> liveSides_;
    mutable std::array<std::uint64_t, 4> sideEpochs_{};
};

} // namespace Velto
