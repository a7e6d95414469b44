#pragma once
// CIHOSInstance: one interactive hidden-object game, a non-visual object in its scene. It
// decides when the game may start, hands it to the interactive list, puts the HUD in its
// interactive mode, counts play time and ends the game when the "Final Item" has arrived in
// the list. While its scene is away it keeps the list's slot layout, hidden, under itself.
#include "game/zoom/ho_instance_peers.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/item_v2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CIHOSInventory;
class CIHOSItemDef;
class CItemInvSlotsLayout;
class CItemV2Instance;
class CItemV2Pickup;

class CIHOSInstance : public CHierarchyObject, public IIHOSInstancePeer, public IIHOSInstanceTarget {
public:
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;
    static constexpr const char* kFinishingSound = "IHOS_Finishing";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CIHOSInstance();
    ~CIHOSInstance() override;

    // Every game created in a hierarchy and not yet destroyed, in creation order.
    static std::size_t GetRegisteredCount();
    static std::shared_ptr<CIHOSInstance> GetRegistered(std::size_t index);
    // The games the list took and that have not been suspended or finished.
    static std::vector<std::shared_ptr<CIHOSInstance>> GetRunningGames();

    virtual void OnListItemArrived(const std::shared_ptr<CItemV2Instance>& instance);
    // The list hands the layout back as the scene is left.
    virtual bool SuspendRound(const std::shared_ptr<CItemInvSlotsLayout>& layout);
    virtual std::int32_t GetItemsCount() const { return itemsCount; }
    virtual bool CollectSlotItems(std::vector<std::shared_ptr<CItemV2Instance>>& out);
    void Finish() override;
    bool TryStart() override;
    bool Start() override;

    bool CanStart() const override;
    bool IsRunning() const override { return running; }
    bool IsFinished() const override { return finished; }
    bool IsIHOSEnabled() const { return ihosEnabled; }
    void CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) override;

    // The HUD takes no input until the game's end releases it.
    void BlockHUD();
    void ReleaseHUD();
    // The game's own subtree first, then each resolved "Additional Items Roots" entry.
    void CollectPickups(std::vector<std::shared_ptr<CItemV2Pickup>>& out) const;
    bool IsStartDeferred() const { return startDeferred_; }
    bool IsFinishDeferred() const { return finishDeferred_; }
    std::int32_t GetPlayTime() const { return playTime_; }
    std::shared_ptr<CItemInvSlotsLayout> GetStoredLayout() const;

    void Update(float seconds) override;
    void OnConsoleCommand(const std::string& text) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) override;

    reference_ptr<CItemInvSlotsLayout> slotsLayout;
    reference_ptr<CIHOSInventory> inventory;
    reference_ptr<CIHOSItemDef> finalItem;
    std::vector<reference_ptr<CHierarchyObject>> additionalRoots;
    std::int32_t itemsCount = 4;
    bool autoStart = true;
    bool ihosEnabled = false;
    bool running = false;
    bool finished = false;
    bool autoLeave = true;

private:
    bool IsInEditor() const;
    std::uint32_t ReadClock() const;
    void AccountPlayTime();
    void LeaveRunningList();

    bool startDeferred_ = false;
    bool finishDeferred_ = false;
    bool listening_ = false;
    std::int32_t playTime_ = 0;
    std::int32_t playMark_ = 0;
};

} // namespace Velto
