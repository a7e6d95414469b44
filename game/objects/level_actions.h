#pragma once
// CLevelActions: fires the trigger "On level enter" when its hierarchy is entered, by default
// only the first time in a game: "OnEnterAlreadyInvoked" is saved with the object.
#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Velto {

class CLevelActions : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CLevelActions();
    ~CLevelActions() override;

    void OnEnter() override;

    bool onEnterOnlyOnce = true;
    bool alreadyInvoked = false;
};

} // namespace Velto
