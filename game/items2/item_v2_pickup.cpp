/*
 * Keeps a pick-up stocked with one item at a time and draws its optional picture. Entering the
 * scene calls SpawnInstance through Refill, which makes an instance and inserts it without
 * animation. A click runs Collect, which hands the item over through TransferToInventory; that
 * override spawns the next one, and Collect then fires the trigger. The count drops when an item
 * is spawned, not when it is collected. The picture is kept in step with the texture name, size
 * and visibility by the widget callbacks.
 */
#include "game/items2/item_v2_pickup.h"

#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_widget.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Pickup, CItemV2Owner, "CItemV2Pickup", 0);

namespace {

constexpr std::int32_t kImageBlendMode = 1;
// Only a starting size; OnLoaded and changes of width or height replace it with the widget's own.
constexpr float kNewImageSize = 100.0f;

// Filled by RegisterMembers and compared in OnNotification, so a texture change is recognised by
// its field and not by its name.
CFieldHandle& TextureNameField() {
    static CFieldHandle field;
    return field;
}

bool IsSizeField(const CClassField& field) { return field.GetName() == "Width" || field.GetName() == "Height"; }

} // namespace

bool CItemV2Pickup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Pickup;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    const std::shared_ptr<CClassField> texture =
        add(CreateStringField("", "Texture Name", VELTO_FIELD_OFFSET(C, textureName)));
    if (texture)
        SetFieldSecondText(ApplyFieldFlags(texture, kFieldFlagFileName), kImageFileFilter);
    TextureNameField().Assign(texture);
    add(CreateReferenceField<CItemV2Def>("", "Definition", VELTO_FIELD_OFFSET(C, definition)));
    add(CreateIntField("", "Pickups Count", VELTO_FIELD_OFFSET(C, pickupsCount)));
    add(CreateBoolField("", "Show Item", VELTO_FIELD_OFFSET(C, showItem)));
    add(CreateBoolField("", "Auto Fade Out", VELTO_FIELD_OFFSET(C, autoFadeOut)));
    // The base class runs this group in its TransferToInventory, but only pick-ups register it.
    ok = AddActionGroupField(classInfo, "Events", "OnPick") != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kOnCollect)) != nullptr && ok;
    return ok;
}

CItemV2Pickup::CItemV2Pickup() = default;

CItemV2Pickup::~CItemV2Pickup() = default;

// The picture shows only while the pick-up is visible and has a texture name. Code that changes
// either has to call this again.
void CItemV2Pickup::ShowImage() {
    if (image_)
        image_->SetVisible(IsVisible() && !textureName.empty());
}

void CItemV2Pickup::OnEnter() {
    CItemV2Owner::OnEnter();
    // A pick-up that still holds an item keeps it, so entering again costs nothing from the count.
    Refill();
}

void CItemV2Pickup::OnCreated(bool createdWhileLoading) {
    CItemV2Owner::OnCreated(createdWhileLoading);
    // A picture from an earlier call is taken away first, so there are never two.
    if (image_)
        RemoveGfxObject(image_);
    image_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image_)
        return;
    image_->SetImage(textureName);
    image_->SetBlendMode(kImageBlendMode);
    image_->SetMatrix(Matrix4::Identity());
    image_->SetColor(GetColor());
    image_->SetSize(kNewImageSize, kNewImageSize);
    // An empty name would draw a blank square.
    ShowImage();
}

void CItemV2Pickup::OnLoaded() {
    CItemV2Owner::OnLoaded();
    if (!image_)
        return;
    // The name and size are applied again here, because those set at creation may differ from the
    // loaded ones.
    image_->SetImage(textureName);
    image_->SetSize(GetWidth(), GetHeight());
    ShowImage();
}

void CItemV2Pickup::OnNotification(const std::shared_ptr<CClassField>& field) {
    CItemV2Owner::OnNotification(field);
    if (!image_ || !field)
        return;
    if (IsSizeField(*field))
        image_->SetSize(GetWidth(), GetHeight());
    if (TextureNameField().Matches(field)) {
        image_->SetImage(textureName);
        ShowImage();
    }
}

void CItemV2Pickup::UpdateGfxVisibility() {
    CItemV2Owner::UpdateGfxVisibility();
    ShowImage();
}

void CItemV2Pickup::NotifyItemWidgetClicked(const std::shared_ptr<CItemV2Widget>&) { Collect(true); }

void CItemV2Pickup::NotifyItemTransfered(const std::shared_ptr<CItemV2Instance>& instance) {
    // By now the item has left this pick-up and its widget sits in the new owner.
    CItemV2Owner::NotifyItemTransfered(instance);
    if (const std::shared_ptr<CItemV2Widget> widget = instance ? instance->GetItemV2Widget(false) : nullptr) {
        widget->StartFlyEffect();
        // Takes back the offset that SpawnInstance copied from this pick-up, which would misplace
        // the clickable area in the new owner.
        widget->SetActiveAreaOffset({0.0f, 0.0f});
    }
}

bool CItemV2Pickup::CanTakeItem() const {
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    return held && IsActiveAndVisible() && held->CanBeTaken();
}

bool CItemV2Pickup::CanCollectItem() const {
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    return held && IsActiveAndVisible() && held->CanBeStored();
}

bool CItemV2Pickup::Collect(bool animate) {
    if (!CanCollectItem())
        return false;
    // The hand-over runs sounds and event actions that could drop the pick-up; this reference
    // keeps it alive until the trigger has fired.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!TransferToInventory(animate))
        return false;
    FireTrigger(kOnCollect);
    return true;
}

bool CItemV2Pickup::TransferToInventory(bool animate) {
    if (!CItemV2Owner::TransferToInventory(animate))
        return false;
    // The base has already run its events, so their actions see the pick-up empty, before the next
    // item arrives.
    SpawnInstance();
    return true;
}

// The base asks the held instance, which would give nothing while empty, just when SpawnInstance
// needs the definition.
std::shared_ptr<CItemV2Def> CItemV2Pickup::GetDefinition() const { return definition.Lock(); }

std::shared_ptr<CHierarchyObject> CItemV2Pickup::GetHeldInstance() const { return GetInstance(); }

// With a count of 1, entering spawns an item and leaves 0; collecting it calls this again, finds 0
// and fades the pick-up out over half a second. A count of 3 gives three items. A count of -1 is
// never lowered.
void CItemV2Pickup::SpawnInstance() {
    // Comes before the count check, so a pick-up at 0 does not fade while its last item is still
    // waiting.
    if (GetInstance())
        return;
    // Used up before this spawn: nothing more comes.
    if (pickupsCount == 0) {
        if (autoFadeOut) {
            FadeOut(kFadeOutSeconds);
            SetEnabled(false);
        }
        return;
    }
    const std::shared_ptr<CItemV2Def> source = GetDefinition();
    const std::shared_ptr<CItemV2Instance> fresh = source ? source->NewInstance() : nullptr;
    if (!fresh)
        return;
    if (!InsertItem(fresh, false)) {
        if (CHierarchy* hierarchy = fresh->GetOwningHierarchy())
            hierarchy->DeleteObject(fresh);
        return;
    }
    if (const std::shared_ptr<CItemV2Widget> widget = GetWidget()) {
        // Has to follow InsertItem, whose settling step makes the appearance visible.
        if (!showItem)
            widget->SetAppearanceVisible(false);
        widget->SetActiveAreaOffset(GetActiveAreaOffset());
    }
    // Reached only after a successful insertion, so a failed spawn uses nothing up.
    if (pickupsCount > 0)
        --pickupsCount;
}

} // namespace Velto
