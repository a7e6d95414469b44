#pragma once
// CItemV2Pickup: an item owner in a scene that gives out instances of one definition. On
// entering its scene it makes one and holds it, shown or hidden; a click hands the item to
// its definition's inventory and makes the next, until the count is used up, after which the
// pick-up may fade out. A negative count never runs out. It may draw a picture of its own.
#include "game/inventory/item_v2_peers.h"
#include "game/items2/item_v2_owner.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

class CItemV2Pickup : public CItemV2Owner, public IItemV2PickupPeer {
public:
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr const char* kOnCollect = "OnCollect";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CItemV2Pickup();
    ~CItemV2Pickup() override;

    // A new instance of the definition when none is held and the count allows; at a count of
    // 0 with "Auto Fade Out" the pick-up fades out and is disabled.
    virtual void SpawnInstance();

    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void NotifyItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget) override;
    void NotifyItemTransfered(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool CanTakeItem() const override;
    bool CanCollectItem() const override;
    bool IsCollectTarget() const override { return CanCollectItem(); }
    // The hand-over to the inventory, then "OnCollect".
    bool Collect(bool animate) override;
    // The owner's hand-over, then the next instance.
    bool TransferToInventory(bool animate) override;
    void Refill() override { SpawnInstance(); }
    // Its own "Definition", held or not.
    std::shared_ptr<CItemV2Def> GetDefinition() const override;

    // The hint search's view.
    bool FirstPickupTest() override { return CanTakeItem(); }
    bool SecondPickupTest() override { return CanCollectItem(); }
    // The second pick-up test: it glimmers while its item can be collected.
    bool CanGlimmer() const override { return CanCollectItem(); }
    std::shared_ptr<CHierarchyObject> GetHeldInstance() const override;

    const std::shared_ptr<IGfxImage2D>& GetImage() const { return image_; }

    std::string textureName;
    reference_ptr<CItemV2Def> definition;
    std::int32_t pickupsCount = 1;
    bool showItem = false;
    bool autoFadeOut = true;

private:
    void ShowImage();

    std::shared_ptr<IGfxImage2D> image_;
};

} // namespace Velto
