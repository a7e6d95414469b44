#pragma once
// CMMIsTileInGroupCondition: true when the gem on the chosen match-many tile belongs to a group
// that a click would remove, three gems or more.
#include "reflection/reference_ptr.h"
#include "scripting/condition.h"

namespace Velto {

class CMMTile;

class CMMIsTileInGroupCondition : public CCondition {
public:
    CMMIsTileInGroupCondition();
    ~CMMIsTileInGroupCondition() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Check() override;

private:
    reference_ptr<CMMTile> targetTile_;
};

} // namespace Velto
