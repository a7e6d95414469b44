#pragma once
// CCheckProfilesAction: the start-up checks, each waiting for the player when it opens a
// dialog: first the audio device (without one the no-sound-card information shows), then the
// profile dialog's first-showing check.
#include "reflection/function.h"
#include "scripting/action_logic.h"

#include <cstdint>

namespace Velto {

class CCheckProfilesAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    std::int32_t GetStep() const { return step_; }

private:
    void CurrentDialogHiden(const SEventCallInfo& info);
    void RunSteps();
    // True when the step opened a dialog.
    bool RunStep();
    bool CheckSoundCard();
    bool CheckProfiles();

    std::int32_t step_ = 0;
};

} // namespace Velto
