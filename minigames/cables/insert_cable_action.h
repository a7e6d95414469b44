#pragma once
// The cable puzzles' "insert cable" actions: kept for the projects that hold them, they do
// nothing, report success and count as no progress, so hints are not told of progress that
// never happens.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCables2Minigame;
class CCablesMinigame;

class CInsertCableAction : public CActionLogic {
public:
    CInsertCableAction();
    ~CInsertCableAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsGameProgress() override { return false; }
    bool Execute() override { return true; }

private:
    reference_ptr<CCablesMinigame> minigame_;
    [[maybe_unused]] std::int32_t linkNumber_ = 0;
};

class CInsertCable2Action : public CActionLogic {
public:
    CInsertCable2Action();
    ~CInsertCable2Action() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsGameProgress() override { return false; }
    bool Execute() override { return true; }

private:
    reference_ptr<CCables2Minigame> minigame_;
    [[maybe_unused]] std::int32_t linkNumber_ = 0;
};

} // namespace Velto
