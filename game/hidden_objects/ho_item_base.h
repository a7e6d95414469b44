#pragma once
// CHOItemBase: an object the player looks for in a hidden-object scene, a panel owned by one
// game ("InstanceOwner"). A click on an active item of a running game offers it to the
// serving inventory; only when the inventory takes it is it marked found. CHOItem adds a
// localised name and a hint offset.
#include "reflection/reference_ptr.h"
#include "scripting/targets/hidden_object.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHOInstance;
class CHOInventory;

class CHOItemBase : public CPanel, public IHOItemTarget {
public:
    static constexpr std::uint32_t kItemActive = 0x2000;
    static constexpr std::uint32_t kItemFound = 0x20000000;
    static constexpr std::uint32_t kItemInInventory = 0x40000000;

    CHOItemBase();
    ~CHOItemBase() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The rectangle widened towards the project's minimal item size, the hit map sampled
    // over the widened rectangle.
    bool ContainsPoint(const vec2& worldPoint) const override;

    virtual std::string GetDisplayName() const;
    virtual vec2 GetListTarget() const;
    virtual std::shared_ptr<CHierarchyObject> GetListLabel() const { return nullptr; }
    // Where a found effect aims: a standard item's list target, any other item's position.
    vec2 GetEffectTarget() const;
    // Input on exactly while "Item active"; a first start runs "OnHoSceneStarted".
    virtual void OnRoundStarted(bool first);
    // It lies in a zoom content that is not an "HO zoom".
    virtual bool IsMiniSceneItem() const;
    virtual bool IsFrogItem() const { return false; }
    virtual vec2 GetHintOffset() const { return {}; }
    virtual void OnPicked() {}

    void PickItem();
    void PerformOnFinishedFlightToInventory();
    void Activate() override;
    void Deactivate() override;
    void ResetFindState();
    // "Item found" and "Item in inventory" both set: a flying copy of a found item.
    void MarkCollected() {
        SetItemFlag(kItemFound, true);
        SetItemFlag(kItemInInventory, true);
    }
    bool IsCollected() const { return IsItemFound() && IsItemInInventory(); }

    std::shared_ptr<CHOInstance> GetInstanceOwner() const;
    void SetInstanceOwner(const std::shared_ptr<CHOInstance>& owner);
    static std::shared_ptr<CHOInventory> GetServingInventory();

    bool IsItemActive() const { return (objectFlags_ & kItemActive) != 0; }
    bool IsItemFound() const { return (objectFlags_ & kItemFound) != 0; }
    bool IsItemInInventory() const { return (objectFlags_ & kItemInInventory) != 0; }
    std::int32_t GetDifficulty() const { return difficulty_; }
    // The side margin, in pixels, that the minimal item size asks for; 0 in an editor.
    float GetHitMarginPixels() const;
    const std::string& GetHintImage() const { return hintImage_; }

protected:
    void SetItemFlag(std::uint32_t bit, bool on) { objectFlags_ = on ? (objectFlags_ | bit) : (objectFlags_ & ~bit); }

private:
    std::int32_t difficulty_ = 0;
    std::string hintImage_;
    reference_ptr<CHOInstance> instanceOwner_;
    // The inventory that took the find: the arrival goes there, also after a close-up closed.
    std::weak_ptr<CHOInventory> acceptedBy_;
};

class CHOItem : public CHOItemBase {
public:
    CHOItem();
    ~CHOItem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    // An item wholly off the screen cannot be found, nor one with no picture to see.
    void WarnOfDataMistakes() const override;

    std::string GetDisplayName() const override { return displayName_; }
    vec2 GetListTarget() const override;
    std::shared_ptr<CHierarchyObject> GetListLabel() const override { return listObject_.lock(); }
    vec2 GetHintOffset() const override { return hintOffset_; }

    void UpdateDisplayName();
    // The label standing for the item in the item list.
    void SetListObject(const std::shared_ptr<CHierarchyObject>& label) { listObject_ = label; }
    const std::string& GetNameKey() const { return nameKey_; }

private:
    std::string nameKey_;
    vec2 hintOffset_{};
    std::string displayName_;
    std::weak_ptr<CHierarchyObject> listObject_;
};

} // namespace Velto
