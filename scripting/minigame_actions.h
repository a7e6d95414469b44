#pragma once
// The actions that drive a scene's minigames: start, reset and finish one, and start the
// next stage of a staged minigame. Each calls one operation of the minigame and answers at
// once; what the minigame refuses is its own affair.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CStartMGAction : public CActionLogic {
public:
    static constexpr const char* kMinigameName = "Minigame";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> minigame;
};

// An empty or unresolved "Minigame" falls back to the owner logic object, when that is a
// minigame.
class CResetMGAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> minigame;
};

// True whether or not the target resolves; progress only when it does.
class CFinishMinigameAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsGameProgress() override;
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

// The minigame's answer: false when no further stage was started.
class CStartNextMgStageAction : public CActionLogic {
public:
    static constexpr const char* kStageMinigameName = "Stage minigame";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsGameProgress() override;
    bool Execute() override;

    reference_ptr<CHierarchyObject> stageMinigame;
};

} // namespace Velto
