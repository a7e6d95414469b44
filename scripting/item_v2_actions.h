#pragma once
// The actions of the second item system and of the interactive hidden-object scenes: make
// an item instance and hand it over, give an owner's instance a new definition, destroy or
// drop the held instance, start and finish a scene, and reset the classic hidden-object
// instances of the action's own hierarchy. Each acts at once and answers whether it did.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CHierarchyObject2D;
class CWidget;

// The instance goes to an owner, else an inventory named by "Item Owner", else the
// definition's default inventory; a refused instance is disposed of.
class CCreateItemV2InstanceAction : public CActionLogic {
public:
    static constexpr const char* kItemOwnerName = "Item Owner";
    static constexpr const char* kNewItemDefinitionName = "New Item Definition";
    static constexpr const char* kFlyFromName = "Fly From";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CWidget> itemOwner;
    reference_ptr<CHierarchyObject> newItemDefinition;
    reference_ptr<CHierarchyObject2D> flyFrom;
};

// The owner is "Item Owner", else the slot of an inventory named there that holds the new
// definition, else the owner of the held instance.
class CRedefineItemV2InstanceAction : public CActionLogic {
public:
    static constexpr const char* kItemOwnerName = "Item Owner";
    static constexpr const char* kNewItemDefinitionName = "New Item Definition";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CWidget> itemOwner;
    reference_ptr<CHierarchyObject> newItemDefinition;
};

class CDestroyItemV2Action : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

// Cancels the pointer input while an item widget is dragged or grabbed, which drops it.
// Always false, also when it cancelled.
class CDropItemV2Action : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CStartIHOSInstanceAction : public CActionLogic {
public:
    static constexpr const char* kInstanceName = "Instance";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> instance;
};

// "Instance" names the scene or the inventory that lists its items.
class CFinishIHOSInstanceAction : public CActionLogic {
public:
    static constexpr const char* kInstanceName = "Instance";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> instance;
};

// False when no hidden-object instance lives in the action's hierarchy.
class CResetHoInstancesAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

} // namespace Velto
