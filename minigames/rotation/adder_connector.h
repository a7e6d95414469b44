#pragma once
// CAdderConnector: a piece of a check-solution minigame that adds the active numbers of its
// adder tiles and is solved while the sum is its solution number. It reports each change of
// correctness once, by its events, and stays silent while one of its tiles turns.
#include "minigames/framework/minigame_object.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CAdderElement;

class CAdderConnector : public CMinigameObject {
public:
    static constexpr const char* kSetEvent = "OnCorrectCombinationSet";
    static constexpr const char* kFailedEvent = "OnCorrectCombinationFailed";

    CAdderConnector();
    ~CAdderConnector() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The check-solution minigame asks this every frame: false at once while a listed tile
    // turns; otherwise the sum test, running an event when the answer changed.
    bool IsSolved() const override;
    // A minigame object's update and no more: at rest it is passed by until something wakes it.
    void Update(float seconds) override;
    // Every listed tile takes its solution state at once; the next check reports it.
    void ApplySolution() override;

    std::vector<reference_ptr<CAdderElement>>& Elements() { return elements_; }
    std::int32_t GetSolutionNumber() const { return solutionNumber_; }
    void SetSolutionNumber(std::int32_t sum) { solutionNumber_ = sum; }
    bool IsCombinationSet() const { return combinationSet_; }

private:
    std::int32_t solutionNumber_ = 0;
    std::vector<reference_ptr<CAdderElement>> elements_;
    // The check's record of its last answer; the minigame asks through a const query.
    mutable bool combinationSet_ = false;
    // What the tiles' references answered at the last check, good while the link epoch stays there.
    mutable std::vector<CLiveReference<CAdderElement>> liveElements_;
    mutable std::uint64_t liveEpoch_ = 0;
    mutable bool liveKnown_ = false;
};

} // namespace Velto
