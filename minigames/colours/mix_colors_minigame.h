#pragma once
// CMixColorsMinigame: the liquid-mixing puzzle. Its containers (CMixColorsMGObject and its
// kinds) sit anywhere below it; it owns the colour list that turns their colour names into
// colours, the timings they share, the busy count that takes input from every container while
// one animates, and the stages: a satisfied condition object ends a stage once the busy count
// is back to zero, and the puzzle is won when every condition object is satisfied.
#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMixColorsMGConditionObject;
class CMixColorsMGObject;
class CParticleEffect2D;

class CMixColorsMinigame : public CBaseMinigame {
public:
    static constexpr const char* kColorListGroup = "Color List";
    static constexpr const char* kStageFinishedEvent = "StageFinished";

    CMixColorsMinigame();
    ~CMixColorsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void BuildBoard() override;
    void Finish() override;
    void Solve() override;
    void Destroy() override;

    // The first colour-list entry of that name; transparent black without one.
    color GetColorByName(const std::string& name) const;
    void BeginBusy();
    void EndBusy();
    std::int32_t GetBusyCount() const { return busyCount_; }
    std::shared_ptr<CParticleEffect2D> GetHighlightFX() const;
    void SetStagePending() { stagePending_ = true; }
    bool IsStagePending() const { return stagePending_; }

    float GetReturnFlightTime() const { return returnFlightTime_; }
    float GetStateAnimationTime() const { return stateAnimationTime_; }
    float GetStateAnimationDelay() const { return stateAnimationDelay_; }
    const std::vector<std::shared_ptr<CMixColorsMGObject>>& GetPieces() const { return pieces_; }

    // Every container (or condition object) of the subtree, an object before its children.
    static void CollectMixPieces(const std::shared_ptr<CHierarchyObject>& object,
                                 std::vector<std::shared_ptr<CMixColorsMGObject>>& list);
    static void CollectConditionObjects(const std::shared_ptr<CHierarchyObject>& object,
                                        std::vector<std::shared_ptr<CMixColorsMGConditionObject>>& list);
    void CheckConditionsSolved();
    void ResetMixersAndMeasures();

private:
    void SetPiecesNoInput(bool noInput);

    float returnFlightTime_ = 0.5f;
    float stateAnimationTime_ = 1.0f;
    float stateAnimationDelay_ = 0.5f;
    bool resetAfterEachStage_ = false;
    bool useFadeDuringReset_ = true;
    reference_ptr<CParticleEffect2D> highlightFx_;

    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces_;
    std::int32_t busyCount_ = 0;
    bool stagePending_ = false;
};

} // namespace Velto
