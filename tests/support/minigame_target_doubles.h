#pragma once
// A recording stand-in, registered under the real class name, for the stage minigame that
// the scripts reach through scripting/targets/minigames.h and that is not built yet. It is a
// real minigame otherwise. Registered by RegisterMinigameTargetDoubles beside the real
// minigame base; it gives way when its real class lands.
#include "minigames/framework/base_minigame.h"

#include <string>
#include <vector>

namespace Velto::Test {

// "CStageMinigame": a count of stages still to come.
class CStageMinigameDouble : public CBaseMinigame, public IStageMinigameTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool StartNextStage() override;

    int stagesLeft = 0;
    std::vector<std::string> calls;
};

// Before InitAllTypes, beside the real classes up to the game layer.
void RegisterMinigameTargetDoubles();

} // namespace Velto::Test
