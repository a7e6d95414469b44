#pragma once
// CMixColorsMinigameClearStateAction: a script action that empties one container of the
// colour-mixing puzzle at once; a mixer or measure shows its empty state without a fade.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <memory>

namespace Velto {

class CMixColorsMGObject;

class CMixColorsMinigameClearStateAction : public CActionLogic {
public:
    CMixColorsMinigameClearStateAction();
    ~CMixColorsMinigameClearStateAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False when "Target" does not resolve.
    bool Execute() override;
    bool IsGameProgress() override { return false; }

private:
    reference_ptr<CMixColorsMGObject> target_;
};

} // namespace Velto
