#pragma once
// CItemLogicSettings: the project's switch for what happens to an item the player carries
// when a scene object refuses it. The settings object created last is the current one; the
// inventory reads its switch through one static query.
#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Velto {

class CItemLogicSettings : public CHierarchyObject {
public:
    CItemLogicSettings();
    ~CItemLogicSettings() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "Drop Item On Wrong Move" of the current settings; false without one.
    static bool IsDropItemOnWrongMove();
    // Null without one; the hierarchy owns it.
    static CItemLogicSettings* GetCurrent();

    void OnCreated(bool createdWhileLoading) override;
    void Destroy() override;

    bool dropItemOnWrongMove = false;
};

} // namespace Velto
