#pragma once
// CHOInventory: the controller of a hidden-object scene and the panel listing the items to
// find. It serves the instances whose mini and frog flags match its own: it takes their
// finds, counts them, finishes or leaves a game, punishes rapid missed clicks and slides its
// list in and out through its open behaviours.
#include "game/objects/logic_object.h"
#include "game/zoom/hidden_object_service.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBackSwitcher;
class CHOEffects;
class CHOFrogEffects;
class CHOInstance;
class CHOStdEffects;
class CHierarchy;
struct SEventCallInfo;
struct SHOLabelStyle;
class CHOItemBase;
class CHOSizeMechanics;
class CHOTypeMechanics;
class CHierarchyObject2D;
class CInvOpenBehavior;
class CPanel;
class CWidget;

class CHOInventory : public CLogicObject, public IHOInventory {
public:
    CHOInventory();
    ~CHOInventory() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The loaded inventories, in load order; expired entries are dropped on append.
    static std::vector<std::shared_ptr<CHOInventory>> GetLoadedInventories();
    // The first alive loaded inventory with those flags; empty when none.
    static std::shared_ptr<CHOInventory> FindHOInventory(bool mini, bool frog);
    // The same, an inventory of that hierarchy first: the Extras hold every puzzle scene at once,
    // each with its own list.
    static std::shared_ptr<CHOInventory> FindHOInventory(bool mini, bool frog, const CHierarchy* preferred);
    // The first alive loaded inventory that is active; empty when none.
    static std::shared_ptr<CHOInventory> GetActiveHOInventory();

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void Update(float seconds) override;
    // The pending start of the extras content: a back switch once, when animations are finished.
    bool IsAnimating() const override;
    using CLogicObject::IsAnimating;
    void StopAnimations() override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;
    void OnPointerClick(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                        std::int32_t key) override;
    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) override;
    // The size mechanics decide; false without them.
    bool IsActive() const override;

    void CreateStrategies();
    // Makes the instance current (pausing the one it played), lists its items and starts it.
    bool BeginInstance(const std::shared_ptr<CHOInstance>& instance);
    // Leaves the current game unfinished.
    void LeaveInstance();
    // Ends the current game; skipped marks a game the player skipped.
    void FinishInstance(bool skipped);
    // Whether the inventory takes the find; a refused item stays findable.
    virtual bool OnItemFound(const std::shared_ptr<CHOItemBase>& item);
    // The found item's flight and particles; without them the item arrives at once.
    virtual void PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>& item);
    void OnItemArrived(const std::shared_ptr<CHOItemBase>& item);
    void OnItemActivationChanged(const std::shared_ptr<CHOItemBase>& item);
    // The completion step after every found item's effects.
    void InventoryEffectsOnItemFoundFinished();
    void SuperFrogGameFinished() { FinishInstance(false); }
    // Every frog element flies to the Super Frog, which then shows and ends the game.
    void StartSuperFrogFinale();
    // The effects redraw the list after the find, with the callback the mechanics give.
    void ShowFoundItem(const std::shared_ptr<CHOItemBase>& item, const std::string& callbackName);
    void RefreshItemList();
    // The labels drawn again as they stand, whatever the game's state.
    void RedrawItemList() { ShowLabels(); }
    void FlushFoundItemEffectsOnZoomClose();

    // Click punishment.
    bool IsPunishing() const;
    void UpdatePunishment(float seconds, bool missed);
    void StartPunishment();
    void EndPunishment();
    bool IsClickInInstanceScene(const std::shared_ptr<CHierarchyObject>& object) const;
    void CheatFindAllItems();
    void CheatFindOneItem();

    // The list's slide.
    void ShowList();
    void HideList();
    float GetOpenProgress() const { return openProgress_; }
    bool IsListMoving() const { return openAnimating_; }

    // Sonar.
    bool CanShowSonar() const;
    void OnHoItemLabelMouseEnter(std::shared_ptr<CHierarchyObject> label);
    void OnHoItemLabelMouseLeave(std::shared_ptr<CHierarchyObject> label);
    // The same, bound to a label's own events: the label is their sender.
    void OnLabelMouseEnterEvent(const SEventCallInfo& info);
    void OnLabelMouseLeaveEvent(const SEventCallInfo& info);
    // The label's "OnMouseEnter" and "OnMouseLeave" reach the two functions above.
    void BindLabelMouseEvents(const std::shared_ptr<CWidget>& label);
    SHOLabelStyle GetLabelStyle() const;
    const std::shared_ptr<CHOEffects>& GetEffects() const { return effects_; }
    void SetShowVisualsOnHoItemFound(bool show) { showVisuals_ = show; }

    bool IsMiniInventory() const { return miniInventory_; }
    bool IsFrogInventory() const { return frogInventory_; }
    bool UsesOldLogic() const { return useOldLogic_; }
    void SetFlags(bool mini, bool frog) {
        miniInventory_ = mini;
        frogInventory_ = frog;
    }
    std::int32_t GetMissCount() const { return missCount_; }
    const std::vector<std::weak_ptr<CHOItemBase>>& GetListedItems() const { return listedItems_; }
    const std::shared_ptr<CHOSizeMechanics>& GetSizeMechanics() const { return sizeMechanics_; }
    const std::shared_ptr<CHOTypeMechanics>& GetTypeMechanics() const { return typeMechanics_; }
    std::shared_ptr<CBackSwitcher> FindBackSwitcher() const;
    std::shared_ptr<CHierarchyObject2D> GetLabelsArea();

    // IHOInventory.
    void NotifyEffects() override { RefreshItemList(); }
    void RunPendingEffects() override { FlushFoundItemEffectsOnZoomClose(); }
    std::shared_ptr<CHierarchyObject> GetCurrentInstance() override;
    std::int32_t GetRemainingItemCount() override;
    std::shared_ptr<CHierarchyObject> FindRandomItem() override;
    // A minigame played over the game slides the list out while it plays and in again when
    // it hands the scene back; nothing slides in the editor.
    void ShowPanel() override;
    void HidePanel() override;
    // A minigame that covers the list switches the finds' flight to it off while it plays.
    void SetHOVisualsEnabled(bool enabled) override { SetShowVisualsOnHoItemFound(enabled); }
    // A minigame played inside the game ends it once its own win has played.
    void FinishInstanceAnimated() override { FinishInstance(false); }
    std::shared_ptr<CHOInstance> GetCurrentHOInstance() const { return current_.lock(); }

private:
    friend class CHOEffects;
    friend class CHOStdEffects;
    friend class CHOFrogEffects;
    friend class CHOItemFindLogic;

    void CollectOpenBehaviors();
    void CheatKeys();
    void ApplyOpenProgress();
    void SnapLabelsArea();
    // The effects redraw the list without a find.
    void ShowLabels();
    std::int32_t PunishLimit(std::int32_t difficulty) const;
    float PunishWindow(std::int32_t difficulty) const;

    bool miniInventory_ = false;
    bool frogInventory_ = false;
    bool particlesOnHitmap_ = false;
    reference_ptr<CHierarchyObject> itemFoundScenario_;
    reference_ptr<CHierarchyObject> invItemFoundScenario_;
    reference_ptr<CHierarchyObject> frogCompletedScenario_;
    reference_ptr<CHierarchyObject> frogFlyScenario_;
    reference_ptr<CHierarchyObject> superFrogScenario_;
    std::uint32_t maxLabelColumns_ = 100;
    bool centerLabels_ = false;
    float itemNameSpacing_ = 0.5f;
    float minLineSpacing_ = 0.2f;
    float maxLineSpacing_ = 0.3f;
    [[maybe_unused]] float itemSpeed_ = 500.0f;
    std::string font_ = "Default";
    color notFoundColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool changeFoundColor_ = true;
    color foundColor_{1.0f, 0.0f, 0.0f, 1.0f};
    reference_ptr<CHierarchyObject> flyingParticle_;
    reference_ptr<CHierarchyObject> invItemFoundFx_;
    reference_ptr<CHierarchyObject2D> labelsArea_;
    reference_ptr<CHierarchyObject> labelScenario_;
    reference_ptr<CPanel> imageHintPanel_;
    float imageHintShowTime_ = 1.0f;
    vec2 imageHintPanelSize_{};
    color imageHintPanelColor_{0.0f, 0.0f, 0.0f, 0.0f};
    reference_ptr<CPanel> imageHintLabelBackground_;
    std::int32_t advancedCount_ = 20;
    float advancedTime_ = 0.0f;
    std::int32_t expertCount_ = 10;
    float expertTime_ = 0.0f;
    reference_ptr<CHierarchyObject> punishmentFx_;
    float punishmentTime_ = 0.0f;
    bool itemFlyToInventory_ = false;
    reference_ptr<CHierarchyObject> itemFlightScenario_;
    std::vector<reference_ptr<CWidget>> superFrogBackgrounds_;
    bool curvedFlight_ = false;
    reference_ptr<CHierarchyObject2D> snapLeft_;
    reference_ptr<CHierarchyObject2D> snapRight_;
    bool showVisuals_ = true;
    bool useOldLogic_ = true;

    std::shared_ptr<CHOSizeMechanics> sizeMechanics_;
    std::shared_ptr<CHOTypeMechanics> typeMechanics_;
    std::shared_ptr<CHOEffects> effects_;
    bool backSwitchPending_ = true;
    std::vector<std::shared_ptr<CInvOpenBehavior>> openBehaviors_;
    std::vector<std::weak_ptr<CHOItemBase>> listedItems_;
    std::weak_ptr<CHOInstance> current_;
    std::weak_ptr<CHierarchyObject> lastClickTarget_;
    vec2 lastClickPosition_{};
    bool clickPending_ = false;
    bool tapPending_ = false;
    std::int32_t missCount_ = 0;
    float missWindowLeft_ = 0.0f;
    float punishTimeLeft_ = 0.0f;
    float openProgress_ = 1.0f;
    float openSpeed_ = 1.0f;
    float openVelocity_ = 0.0f;
    bool openAnimating_ = false;
    bool listed_ = false;
};

} // namespace Velto
