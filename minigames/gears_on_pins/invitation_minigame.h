#pragma once
// The invitation gear puzzle: gear items taken out of container slots and put on the pins of
// two pin groups. A pin takes a gear only when it does not overlap the gears on the other
// pins; once every pin holds its valid gear, every pin turns its gear for "Rotation time"
// seconds (the widest "Rotation length" turns, narrower ones proportionally less) and the
// minigame finishes. A skip flies the valid gears to their pins and wrong ones back to free
// slots, then the same.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Velto {

class CForwarder;
class CInvitationPin;
class CItem;

class CInvitationMinigame : public CBaseMinigame {
public:
    CInvitationMinigame();
    ~CInvitationMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Collects the pins of the two groups, once.
    void InitMinigame() override;
    // Each container slot takes the gear that is its first child.
    void BuildBoard() override;
    void Solve() override;
    void Update(float seconds) override;
    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Destroy() override;

    // The gear's half width does not reach past the other pins' gears (less "Tolerance"), nor
    // an empty pin's centre. Absolute positions are compared.
    bool CanPlaceGear(const CInvitationPin& pin, const CItem& gear) const;
    // Solved once every pin holds its valid gear.
    void CheckSolved();
    // The widest gear a container slot held at a board building; 0 before any.
    float GetLargestGearWidth() const { return largestGearWidth_; }
    bool IsSolved() const { return solved_; }
    const std::vector<std::shared_ptr<CInvitationPin>>& GetLeftPins() const { return leftPins_; }
    const std::vector<std::shared_ptr<CInvitationPin>>& GetRightPins() const { return rightPins_; }

private:
    void CollectGroup(const reference_ptr<CHierarchyObject>& group, std::vector<std::shared_ptr<CInvitationPin>>& pins);
    void FillContainer(const reference_ptr<CHierarchyObject>& container);
    // The widest gear among the slots' own gears.
    void MeasureContainer(const reference_ptr<CHierarchyObject>& container);
    void SolveSide(const std::vector<std::shared_ptr<CInvitationPin>>& pins, reference_ptr<CHierarchyObject> container);
    void FinishSkipFlights(bool completeNow);

    reference_ptr<CHierarchyObject> leftPinGroup_;
    reference_ptr<CHierarchyObject> rightPinGroup_;
    reference_ptr<CHierarchyObject> leftContainer_;
    reference_ptr<CHierarchyObject> rightContainer_;
    float tolerance_ = 0.0f;
    float rotationTime_ = 2.0f;
    float rotationLength_ = 1.0f;
    float skipFlightTime_ = 1.0f;

    std::vector<std::shared_ptr<CInvitationPin>> leftPins_;
    std::vector<std::shared_ptr<CInvitationPin>> rightPins_;
    std::vector<std::shared_ptr<CForwarder>> skipFlights_;
    float timeSinceSolved_ = 0.0f;
    bool solved_ = false;
    bool rotationStarted_ = false;
    float largestGearWidth_ = 0.0f;
};

} // namespace Velto
