#pragma once
// The conditions on one object of a scene: whether it is active, where an item is (on the
// map, in the inventory, carried, used up), whether an item is complete or lies in an item
// box, and which state an active element is in. Logic and game objects, items, boxes, the
// inventory, active elements and the second item system's instances are game classes,
// reached through scripting/targets/. A reference that gives nothing makes the condition
// fail in both senses, except where a class says otherwise.
#include "reflection/reference_ptr.h"
#include "scripting/condition.h"

#include <cstdint>
#include <string>

namespace Velto {

class CClassField;
class CWidget;

// A game object inside a closed zoom content is judged as if its zoom were open; a logic
// object answers its activity, any other widget whether its input is on.
class CIsActiveCondition : public CCondition {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CWidget> target;
};

// The three conditions on an item's state share "Item".
class CItemStateCondition : public CCondition {
public:
    reference_ptr<CHierarchyObject> item;

protected:
    static bool RegisterItem(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* itemName);
    // The item's state; false (and outState untouched) when "Item" gives nothing.
    bool ReadItemState(std::int32_t& outState) const;
};

// In a slot or carried out of the bar.
class CItemInInvCondition : public CItemStateCondition {
public:
    static constexpr const char* kItemName = "Item";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

class CItemUsedUpCondition : public CItemStateCondition {
public:
    static constexpr const char* kItemName = "Item";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

class CItemOnMapCondition : public CItemStateCondition {
public:
    static constexpr const char* kItemName = "Item";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

// The item is the one the player carries. Also fails in both senses without an inventory.
class CItemPickedCondition : public CCondition {
public:
    static constexpr const char* kItemName = "Item";
    static constexpr const char* kIsBadItemConditionName = "Is bad Item condition";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
    // 2 with "Is bad Item condition"; 1 for a resolving item without "Reverse"; else 0.
    std::int32_t GetProgressOverride() override;

    reference_ptr<CHierarchyObject> item;
    bool isBadItemCondition = false;
};

// The held second-system item is of the "Item Definition". Also fails in both senses while
// nothing is held.
class CIsItemPickedV2Condition : public CCondition {
public:
    static constexpr const char* kItemDefinitionName = "Item Definition";
    static constexpr const char* kNotGPAName = "Not GPA";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
    // 2 with "Not GPA"; 1 for a resolving definition without "Reverse"; else 0.
    std::int32_t GetProgressOverride() override;

    reference_ptr<CHierarchyObject> itemDefinition;
    bool notGpa = false;
};

// An empty "Target" asks about the carried item.
class CItemIsCompletedCondition : public CCondition {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> target;
};

// The box holds the "Item"; with no item, the box holds an item that fits it. A box that
// gives nothing answers a plain false.
class CItemInBoxCondition : public CCondition {
public:
    static constexpr const char* kItemBoxName = "ItemBox";
    static constexpr const char* kItemName = "Item";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> item;
    reference_ptr<CHierarchyObject> itemBox;
};

// The element's state name equals "State name", letter case included. The editor hears
// that "State name" changed after a load and whenever "Active Element" changes, so that
// it lists the new element's states.
class CIsAEInStateCondition : public CCondition {
public:
    static constexpr const char* kActiveElementName = "Active Element";
    static constexpr const char* kStateNameName = "State name";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    void RefreshStateNameProperty();

    reference_ptr<CHierarchyObject> activeElement;
    std::string stateName = "Default";
};

// The two elements' state names are equal ("Equal" on) or differ (off).
class CCompareStatesCondition : public CCondition {
public:
    static constexpr const char* kEqualName = "Equal";
    static constexpr const char* kTargetAName = "Target A";
    static constexpr const char* kTargetBName = "Target B";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> targetA;
    reference_ptr<CHierarchyObject> targetB;
    bool equal = true;
};

} // namespace Velto
