#pragma once
// CItemV2Def: what an item of the second item system is (its name, default picture, hit map
// and hint point, its appearances by state and how many copies may ever exist); its copies
// are CItemV2Instance children made by CreateInstance. CItemsSettings holds the system's one
// project-wide setting.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/item_v2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CItemV2Appearance;
class CItemV2Instance;

class CItemV2Def : public CHierarchyObject, public IItemV2DefTarget {
public:
    static constexpr const char* kAppearancesName = "Appearances";
    static constexpr const char* kCreatedInstancesName = "Created Instances";
    static constexpr const char* kMaxInstancesName = "Max Instances";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual const std::string& GetItemName() const { return itemName; }
    // A new, counted, bound instance under the definition; empty at the limit or when the
    // instance cannot be made or refuses the definition (it is deleted again).
    std::shared_ptr<CHierarchyObject> CreateInstance() override;
    // Made on first use.
    virtual std::shared_ptr<CItemV2Appearance> GetDefaultAppearance();
    // The first preset of that state in group order, its appearance made on first use; else
    // the default appearance.
    virtual std::shared_ptr<CItemV2Appearance> GetAppearanceForState(std::int32_t state);
    virtual std::shared_ptr<CHierarchyObject> GetFlyFxTemplate() const { return nullptr; }
    // The item inventory registered under kind 0.
    std::shared_ptr<CHierarchyObject> GetDefaultInventory() const override;
    virtual bool IsNoDropAnimation() const { return noDropAnimation; }
    virtual bool IsNoInsertAnimation() const { return noInsertAnimation; }
    virtual bool IsFixedAspectRatio() const { return fixedAspectRatio; }
    // The device's drag offset; (0, 0) without a porting manager.
    virtual vec2 GetDragOffset() const;
    // The bare instance "__ItemV2Instance" under the definition, not yet bound or renamed.
    virtual std::shared_ptr<CItemV2Instance> CreateInstanceObject();

    // CreateInstance, typed.
    std::shared_ptr<CItemV2Instance> NewInstance();
    // With the HUD's cursor-context text, that text and the item's name.
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    bool noDropAnimation = false;
    bool noInsertAnimation = false;
    bool fixedAspectRatio = true;
    std::string itemName;
    std::int32_t maxInstances = 0;
    // Never decreased, and saved: the limit counts destroyed instances and holds across saves.
    std::int32_t createdInstances = 0;
    std::string defaultTextureName;
    std::string defaultHitmapName;
    vec2 defaultHintOffset{};
    reference_ptr<CItemV2Appearance> defaultAppearance;
};

class CItemsSettings : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A dragged item highlights its picture over active elements.
    bool draggedItemHighlightOverAE = true;
};

// The name an instance takes from its GUID: "__ItemV2Instance_" and the GUID's four 32-bit
// words in upper-case hexadecimal, joined by underscores.
std::string MakeItemV2InstanceName(const KYVE_GUID& guid);

} // namespace Velto
