#pragma once
// A recording stand-in for "CItemV2Owner" (an item slot), registered under the real class
// name by RegisterItemV2OwnerDouble before InitAllTypes, for the scripting suites, which are
// built below the game's classes; the game suites use the real class. Kept apart from the
// other item stand-ins so that suites with stand-ins of their own for those can still use it.
#include "scripting/targets/item_v2.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Takes what it is offered while `accepts` and holds it; logs "set active", "take <name>"
// (with " flying" when asked to fly it) and "redefine <definition or (none)>". It
// redefines only with a definition and a live held instance.
class CItemV2OwnerDouble : public CWidget, public IItemV2OwnerTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void SetActive(bool active) override { calls.push_back(active ? "set active" : "set inactive"); }
    bool TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) override;
    bool Redefine(const std::shared_ptr<CHierarchyObject>& definition) override;

    bool accepts = true;
    std::weak_ptr<CHierarchyObject> held;
    std::vector<std::string> calls;
};

void RegisterItemV2OwnerDouble();

} // namespace Velto::Test
