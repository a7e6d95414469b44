#pragma once
// CPairMatchingMGReshuffleAction: deals the target pair-matching board again, the cards gliding
// to their new places. A target of another class is left alone; the action counts as run.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CWidget;

class CPairMatchingMGReshuffleAction : public CActionLogic {
public:
    CPairMatchingMGReshuffleAction();
    ~CPairMatchingMGReshuffleAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CWidget> target;
};

} // namespace Velto
