#pragma once
// CMoveDeductionAction: moves one piece into a deduction through the live board. It finishes
// within its run and keeps nothing between runs.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CDeduction;
class CEvidence;

class CMoveDeductionAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False, with nothing changed, without the piece, the deduction or a live board.
    bool Execute() override;

    reference_ptr<CDeduction> targetDeduction;
    reference_ptr<CEvidence> evidence;
};

} // namespace Velto
