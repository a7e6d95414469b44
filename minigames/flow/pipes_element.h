#pragma once
// CPipesElement: a pipe piece with up to four openings, laid out by the designer in its solved
// orientation and turned by a random number of quarter turns when first loaded. A click
// turns it a further quarter turn; its minigame floods the network after every turn and tints
// the piece by what the water did there.
#include "minigames/flow/flow_turn.h"
#include "minigames/framework/minigame_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CPipesMinigame;

class CPipesElement : public CMinigameObject {
public:
    CPipesElement();
    ~CPipesElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CMinigameObject::IsAnimating;
    // Completes a running turn at its target, without bringing the angle below a full turn.
    void StopAnimations() override;
    void Update(float seconds) override;
    // The first load turns the piece at random unless it is fixed or comes from a save.
    void OnLoaded() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The skip's turn back to state 0, backwards when that is shorter.
    void ApplySolution() override;

    void StartRotation();
    // Stops a running turn where it stands; the caller sets the angle.
    void CancelRotation() { timer_ = -1.0f; }
    void UpdateColor();
    std::shared_ptr<CPipesMinigame> GetMinigame() const;

    bool IsOpen(FlowSide side) const { return IsFlowSideOpen(openings_, rotationState_, side); }
    bool IsOpenUp() const { return IsOpen(kFlowUp); }
    bool IsOpenRight() const { return IsOpen(kFlowRight); }
    bool IsOpenDown() const { return IsOpen(kFlowDown); }
    bool IsOpenLeft() const { return IsOpen(kFlowLeft); }
    // The open sides as bits, bit FlowSide for each side IsOpen answers.
    unsigned OpenSides() const {
        if (rotationState_ < 0 || rotationState_ > 3)
            return 0;
        const unsigned base = (openings_[0] ? 1u : 0u) | (openings_[1] ? 2u : 0u) | (openings_[2] ? 4u : 0u) |
                              (openings_[3] ? 8u : 0u);
        // Each clockwise quarter turn moves every opening one side on.
        const unsigned turned = base << static_cast<unsigned>(rotationState_);
        return (turned | turned >> 4) & 15u;
    }

    bool IsTurning() const { return timer_ >= 0.0f; }
    bool IsOrigin() const { return origin_; }
    bool IsOutflow() const { return outflow_; }
    bool IsFixed() const { return fixed_; }
    bool IsLoadedFromSave() const { return loadedFromSave_; }
    float GetInitialRotation() const { return initialRotation_; }
    std::int32_t GetRotationState() const { return rotationState_; }
    void SetRotationState(std::int32_t state) { rotationState_ = state; }
    // The state drawn as the first load and the reset draw it.
    static std::int32_t DrawRotationState();
    float GetTargetAngle() const { return targetAngle_; }
    const std::string& GetFloodAnimation() const { return floodAnimation_; }
    void SetOpenings(const FlowOpenings& openings) { openings_ = openings; }
    void SetRoles(bool origin, bool outflow, bool fixed) {
        origin_ = origin;
        outflow_ = outflow;
        fixed_ = fixed;
    }

    bool filled = false;
    bool leaking = false;
    bool visited = false;

private:
    FlowOpenings openings_{};
    std::string floodAnimation_;
    bool origin_ = false;
    bool outflow_ = false;
    bool loadedFromSave_ = false;
    float initialRotation_ = 0.0f;
    std::int32_t rotationState_ = 0;
    bool fixed_ = false;

    // GetMinigame's owner as a plain pointer, with the link epoch it was seen alive under.
    const CPipesMinigame* KnownMinigame() const;

    mutable std::weak_ptr<CPipesMinigame> owner_;
    mutable const CPipesMinigame* knownOwner_ = nullptr;
    mutable std::uint64_t knownOwnerEpoch_ = 0;
    float timer_ = -1.0f;
    float startAngle_ = 0.0f;
    float targetAngle_ = 0.0f;
};

} // namespace Velto
