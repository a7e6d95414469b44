#pragma once
// CStageMinigame: plays its sub-minigames ("Minigames") one after another as one puzzle. The
// container is what the HUD shows, the skip button skips and the game hears about; each stage
// reports its end through its "Minigame finished" trigger.
#include "minigames/framework/base_minigame.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

struct SEventCallInfo;

class CStageMinigame : public CBaseMinigame, public IStageMinigameTarget {
public:
    // Events exist for the first five stages only.
    static constexpr std::size_t kEventStages = 5;
    // Completed with the stage's number counted from 1.
    static constexpr const char* kStageStartedPrefix = "OnStageStarted_";
    static constexpr const char* kStageFinishedPrefix = "OnStageFinished_";

    CStageMinigame();
    ~CStageMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    void OnEnter() override;
    void ShowOwnHint() override;
    bool StartNextStage() override;
    void MinigameHasFinished(const SEventCallInfo& info);
    // The older form's "Minigame 1" to "Minigame 8", one stage each, append to "Minigames".
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    // The first stage that is active; empty when none is.
    std::shared_ptr<CBaseMinigame> GetActiveStage() const;
    // The first stage neither active nor finished, and its index; empty when none is.
    std::shared_ptr<CBaseMinigame> GetNextStage(std::size_t& outIndex) const;

    std::vector<reference_ptr<CBaseMinigame>>& Stages() { return stages_; }
    void SetAutostartNextStage(bool on) { autostartNextStage_ = on; }
    void SetStartAndFinishAllOnSkip(bool on) { startAndFinishAllOnSkip_ = on; }
    void SetNoSkipInActiveStage(bool on) { noSkipInActiveStage_ = on; }
    void SetUseStageHelpTexts(bool on) { useStageHelpTexts_ = on; }

private:
    std::vector<reference_ptr<CBaseMinigame>> stages_;
    bool autostartNextStage_ = true;
    bool startAndFinishAllOnSkip_ = false;
    bool noSkipInActiveStage_ = false;
    bool useStageHelpTexts_ = false;
};

} // namespace Velto
