#pragma once
// The actions that move items of the classic item system: give an item to the player, put
// one straight into the bar, take one away, put the carried item back, use up or return the
// carried item when it is the expected one, and put an item into an item box. Items, item
// objects, item boxes and the inventory are game classes reached through
// scripting/targets/inventory.h. None keeps state between runs.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

// Gives the player an item object lying in a scene, or an item.
class CAddItemAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kInstantCollectName = "Instant Collect";
    static constexpr const char* kCollectFromCursorPositionName = "Collect From Cursor Position";
    static constexpr const char* kCustomPickTetxureName = "Custom Pick Tetxure";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The label that presents a new item shows the item's name in its font.
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    // Whether the target is a game object, whatever kind.
    bool IsGameProgress() override;
    // False for an uncollectable item, also named through its item object.
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    std::string customPickTexture;
    bool instantCollect = false;
    // Items only: the flight starts at the cursor.
    bool collectFromCursorPosition = false;
};

// Puts an item, or the item of an item object, into the bar without a flight.
class CSwapStaticAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The inventory's answer.
    bool Execute() override;
    // Whether the target is a game object, whatever kind.
    bool IsGameProgress() override;

    reference_ptr<CHierarchyObject> target;
};

// Empty "Target": the carried item. A set target that does not resolve removes nothing and
// still answers true.
class CDestroyItemAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

// Puts the carried item back into the bar; a target that resolves must be the carried item.
class CDropItemAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

// Only with the target item carried: uses it up or puts it back, optionally switches the
// owner game object's input off, then runs "Actions".
class CUseItemAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kActionName = "Action";
    static constexpr const char* kDeactivateOwnerName = "Deactivate Owner";
    static constexpr const char* kActionsName = "Actions";
    enum ItemAction : std::int32_t { kRemove = 0, kDropBack = 1 };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The target item is carried.
    bool IsGameProgress() override;
    // True whatever "Actions" answer.
    bool Execute() override;
    // With the target item carried, the probe goes on into "Actions"; nothing is used.
    bool ProbeProgress() override;

    reference_ptr<CHierarchyObject> target;
    // Other values leave the item where it is.
    std::int32_t action = kRemove;
    bool deactivateOwner = false;

private:
    bool IsTargetCarried();
};

// The box's answer; the inventory is the box's business.
class CInsertItemToBox : public CActionLogic {
public:
    static constexpr const char* kItemName = "Item";
    static constexpr const char* kItemBoxName = "ItemBox";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> item;
    reference_ptr<CHierarchyObject> itemBox;
};

} // namespace Velto
