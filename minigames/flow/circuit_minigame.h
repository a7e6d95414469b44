#pragma once
// CCircuitMinigame: owns one circuit of fragments and connectors in its subtree. Power is
// spread again at every activation and after every completed turn; once every target
// fragment is powered the connectors stop taking clicks and the minigame finishes a second
// later. A skip turns every connector straight to its solution state.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Velto {

class CCircuitConnector;
class CCircuitFragment;

using CircuitFragments = std::vector<std::shared_ptr<CCircuitFragment>>;
using CircuitConnectors = std::vector<std::shared_ptr<CCircuitConnector>>;

// One power pass: the marks of the fragments that are not sources are cleared, the sources
// spread power in list order, then the fragments and after them the connectors announce
// their changes, each list in its order.
void RunPowerPass(const CircuitFragments& fragments, const CircuitFragments& sources,
                  const CircuitConnectors& connectors);

class CCircuitMinigame : public CBaseMinigame {
public:
    static constexpr float kFinishDelay = 1.0f;

    CCircuitMinigame();
    ~CCircuitMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    // A pending finish happens at once.
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    // Merges the older single targets into "Targets".
    void OnLoaded() override;
    void InitMinigame() override;
    void BuildBoard() override;
    // Starts every connector's turn to its solution; the finish follows from the power.
    void Solve() override;

    void RecomputePower();
    // The script function: when every target is powered, stops the clicks and starts the
    // delay before the finish (again, when it runs).
    void CheckIfFinished();
    // Targets that do not resolve are left out; an empty list counts as powered.
    bool AreTargetsPowered() const;
    void CollectConnectors();
    void CollectFragments();

    const CircuitFragments& GetFragments() const { return fragments_; }
    const CircuitFragments& GetSources() const { return sources_; }
    const CircuitConnectors& GetConnectors() const { return connectors_; }
    const std::vector<reference_ptr<CCircuitFragment>>& GetTargets() const { return targets_; }
    std::vector<reference_ptr<CCircuitFragment>>& Targets() { return targets_; }
    void SetOldTarget(int index, const std::shared_ptr<CCircuitFragment>& fragment) { oldTargets_[index] = fragment; }
    bool IsFinishing() const { return finishing_; }
    float GetFinishTimer() const { return finishTimer_; }

private:
    reference_ptr<CCircuitFragment> oldTargets_[3];
    std::vector<reference_ptr<CCircuitFragment>> targets_;

    CircuitFragments fragments_;
    CircuitFragments sources_;
    CircuitConnectors connectors_;
    bool finishing_ = false;
    float finishTimer_ = 0.0f;
};

} // namespace Velto
