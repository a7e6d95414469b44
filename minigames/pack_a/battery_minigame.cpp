/*
 * Adds up the charges of the items in each connector's boxes and finishes the minigame when all
 * its connectors are on. A connector polls its boxes in Update: HasChanged compares them with the
 * items cached by the last Recompute, and Recompute refreshes the cache, the tints, the sum and
 * the on state. The minigame gathers its connectors once and afterwards reads just their on state.
 */
#include "minigames/pack_a/battery_minigame.h"

#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/pack_a/battery_tag.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/label.h"

#include <algorithm>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CBatteryLink, CPanel, "CBatteryLink", 0);
VELTO_RTTI_CLASS(CBatteryMinigame, CBaseMinigame, "CBatteryMinigame", 0);

// CBatteryLink

bool CBatteryLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBatteryLink;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // AddField is called before ok is tested, so every field is tried even after one has
        // failed.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Required Val", VELTO_FIELD_OFFSET(C, requiredValue_)), 0);
    // The boxes are one array but are registered as four fields, "Item Box1" to "Item Box4". Each
    // offset is the array's start plus i times the size of one reference.
    for (std::size_t i = 0; i < kBoxCount; ++i)
        add(CreateReferenceField<CItemBox>(
                "", "Item Box" + std::to_string(i + 1),
                static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, boxes_) + i * sizeof(reference_ptr<CItemBox>))),
            0);
    add(CreateReferenceField<CLabel>("", "Label", VELTO_FIELD_OFFSET(C, label_)), 0);
    add(CreateReferenceField<CScenario>("", "On Scenario", VELTO_FIELD_OFFSET(C, onScenario_)), 0);
    add(CreateReferenceField<CScenario>("", "Off Scenario", VELTO_FIELD_OFFSET(C, offScenario_)), 0);
    add(CreateBoolField("", "On", VELTO_FIELD_OFFSET(C, on_)), kFieldFlagReported);
    add(CreateIntField("", "Sum", VELTO_FIELD_OFFSET(C, sum_)), kFieldFlagReported);
    return ok;
}

CBatteryLink::CBatteryLink() = default;
CBatteryLink::~CBatteryLink() = default;

// Without an item the default SBatteryCharge is used, so an empty box adds 0 and goes back to
// white.
void CBatteryLink::ReadItemValue(const std::shared_ptr<CItem>& item, std::int32_t& charge, color& tint) const {
    const SBatteryCharge read = item ? ReadBatteryTag(item->GetTag()) : SBatteryCharge{};
    charge = read.charge;
    tint = read.tint;
}

// Items are compared by identity, so a new tag on the same item goes unnoticed. The cache starts
// empty: boxes that have been empty from the start count as unchanged, and the label is left alone
// until an item goes in.
bool CBatteryLink::HasChanged() const {
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const std::shared_ptr<CItemBox> box = boxes_[i].Lock();
        if (box && box->GetInsertedItem() != cachedItems_[i].lock())
            return true;
    }
    return false;
}

void CBatteryLink::Recompute() {
    std::int32_t sum = 0;
    bool missing = false;
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const std::shared_ptr<CItemBox> box = boxes_[i].Lock();
        // A box that is not set is left out entirely and does not count as missing, so a connector
        // may use fewer than four.
        if (!box)
            continue;
        const std::shared_ptr<CItem> item = box->GetInsertedItem();
        cachedItems_[i] = item;
        std::int32_t charge = 0;
        color tint;
        ReadItemValue(item, charge, tint);
        box->SetColor(tint);
        if (!item)
            missing = true;
        // Wraps like the stored 32-bit sum instead of overflowing.
        sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) + static_cast<std::uint32_t>(charge));
    }
    if (sum != sum_) {
        sum_ = sum;
        if (const std::shared_ptr<CLabel> label = label_.Lock())
            label->SetText(std::to_string(sum_));
    }
    // A matching sum is not enough. With 8 required, charges of 5 and 3 and a third box empty, the
    // sum is right but the connector stays off.
    const bool on = sum_ == requiredValue_ && !missing;
    // Scenarios play on a change of state only; swapping items while the connector stays off
    // starts nothing.
    if (on == on_)
        return;
    on_ = on;
    if (const std::shared_ptr<CScenario> scenario = (on_ ? onScenario_ : offScenario_).Lock())
        scenario->Play();
}

void CBatteryLink::Update(float seconds) {
    CPanel::Update(seconds);
    if (HasChanged())
        Recompute();
}

// CBatteryMinigame

bool CBatteryMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CBatteryMinigame::CBatteryMinigame() = default;
CBatteryMinigame::~CBatteryMinigame() = default;

// Appends to links_ without clearing it, so Update empties the list first.
void CBatteryMinigame::CollectLinks() {
    const std::shared_ptr<CHierarchyObjectCollection> found =
        CollectDescendantsOfClass(CBatteryLink::StaticClassInfo());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& each : found->GetObjects())
        if (std::shared_ptr<CBatteryLink> link = DynamicCast<CBatteryLink>(each))
            links_.push_back(std::move(link));
}

void CBatteryMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsInEditHierarchy() || !IsActive())
        return;
    // Done once, at the first active update outside the editor. Connectors added to the subtree
    // later are not picked up.
    if (!linksCollected_) {
        linksCollected_ = true;
        links_.clear();
        CollectLinks();
    }
    // all_of is true for an empty list, so without the first test a minigame with no connectors
    // would finish at once.
    if (!links_.empty() &&
        std::all_of(links_.begin(), links_.end(), [](const std::shared_ptr<CBatteryLink>& link) { return link->IsOn(); }))
        Finish();
}

} // namespace Velto
