#pragma once
// Recording stand-ins, registered under the real class names, for the minigame classes the
// scripts reach through scripting/targets/minigames.h and that are not built yet. Both are
// game objects, so they own the actions placed under them. Registered by
// RegisterMinigameTargetDoubles; a stand-in gives way when its real class lands.
#include "game/objects/game_object.h"
#include "scripting/targets/minigames.h"

#include <string>
#include <vector>

namespace Velto::Test {

// "CBaseMinigame": active from a start until finished.
class CBaseMinigameDouble : public CGameObject, public IMinigameTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool IsFinished() const override { return finished; }
    void Start() override;
    void Reset() override;
    void Finish() override;
    // A minigame answers a hint or an item aimed at it with a request to skip itself.
    void ApplyItem(const std::shared_ptr<CHierarchyObject>&) override { OnSkipRequested(); }
    virtual void OnSkipRequested() { calls.push_back("skip requested"); }

    bool active = false;
    bool finished = false;
    std::vector<std::string> calls;
};

// "CStageMinigame": a count of stages still to come.
class CStageMinigameDouble : public CBaseMinigameDouble, public IStageMinigameTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool StartNextStage() override;

    int stagesLeft = 0;
};

// Before InitAllTypes, beside the real classes up to the game layer.
void RegisterMinigameTargetDoubles();

} // namespace Velto::Test
