/*
 * Shows newly found items in a slot and passes them on to the inventory. ShowNewObject enters an
 * item in two lists: pending_, which keeps its event record for the flight, and uncollected_,
 * which is a registered field. DropToInventory works through pending_ and clears each accepted
 * item from both. On the first entry after a load, OnEnter instead delivers what uncollected_
 * holds, without a panel flight. Calls into the inventory can run scripts that change these lists,
 * so the loops hold no references into them across such calls.
 */
#include "game/hud/new_object_panel.h"

#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/label.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CNewObjectPanel, CPanel, "CNewObjectPanel", 0);

namespace {

// Registration and FindLegacyField both build on this name, so the two must stay the same.
constexpr const char* kUncollected = "Uncollected";
// A finish pass with this reason bit and without the other leaves the pending items alone.
constexpr std::uint32_t kKeepsPendingReason = 4;
constexpr std::uint32_t kOverridesKeepReason = 1;

// Gives null if any link of the chain is missing. The filter belongs to the input manager, whose
// pointer is released on return, so callers use the result at once and do not keep it.
IActiveWidgetsFilter* PanelWidgetsFilter() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

void SetPanelCursor(const std::string& name) {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
        cursor->SetCursor(CNewObjectPanel::kCursorLayer, name);
}

} // namespace

bool CNewObjectPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CNewObjectPanel;
    bool ok = true;
    // Adds one field and folds the outcome into ok. The add runs before ok is looked at, so one
    // failure does not stop the fields after it.
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description = nullptr) {
        if (field && description != nullptr)
            field = SetFieldDescription(field, description);
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject2D>("", "Item slot", VELTO_FIELD_OFFSET(C, itemSlot_)),
        "Select the container which will serve as a slot for the Item.");
    add(CreateBoolField("", "Allow multiple objects", VELTO_FIELD_OFFSET(C, allowMultiple_)),
        "Indicates that the slot can contain more than one Item.");
    add(CreateReferenceField<CLabel>("", "Item name label", VELTO_FIELD_OFFSET(C, nameLabel_)),
        "Select the label for item name.");
    add(CreateReferenceField<CScenario>("", "Fade In Scenario", VELTO_FIELD_OFFSET(C, fadeInScenario_)));
    add(CreateReferenceField<CScenario>("", "Fade Out Scenario", VELTO_FIELD_OFFSET(C, fadeOutScenario_)));
    ApplyFieldFlags(add(CreateReferenceVectorField<CItem>("", kUncollected, VELTO_FIELD_OFFSET(C, uncollected_))),
                    kFieldFlagReported);
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    function(MakeFunctionDef("DropToInventory", &C::DropToInventory));
    function(MakeFunctionDef("OnEnterItemArea", &C::OnEnterItemArea));
    function(MakeFunctionDef("OnLeaveItemArea", &C::OnLeaveItemArea));
    return ok;
}

// The field accepts any 2D object, but a texture can only be set on a panel; a slot of another
// class therefore counts as no slot.
std::shared_ptr<CPanel> CNewObjectPanel::GetItemSlot() const { return DynamicCast<CPanel>(itemSlot_.Lock()); }

bool CNewObjectPanel::GetItemNameLabelFont(std::string& outFontName) const {
    const std::shared_ptr<CLabel> label = nameLabel_.Lock();
    if (!label)
        return false;
    outFontName = label->GetFontName();
    return true;
}

bool CNewObjectPanel::HasPendingItems() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsFinishingAnimations()) {
        // Reason 4 hides the pending items from the caller, while reason 5 has the overriding bit
        // as well and lets the list decide.
        const std::uint32_t reason = hierarchy->GetFinishReason();
        if ((reason & kKeepsPendingReason) != 0 && (reason & kOverridesKeepReason) == 0)
            return false;
    }
    return !pending_.empty();
}

// Keeps the length and order of pending_; an item that has gone leaves a null pointer in its
// place.
std::vector<std::shared_ptr<CItem>> CNewObjectPanel::GetPendingItems() const {
    std::vector<std::shared_ptr<CItem>> items;
    for (const SNewObjectEntry& entry : pending_)
        items.push_back(entry.item.lock());
    return items;
}

// Returns false, with nothing changed, for a missing slot, an item that cannot be collected, an
// item already pending, or a second item when only one is allowed. The slot has one picture, so
// with several items it shows the latest.
bool CNewObjectPanel::ShowNewObject(const std::shared_ptr<CItem>& item, const ItemEventRecord& record) {
    const std::shared_ptr<CPanel> slot = GetItemSlot();
    if (!slot || !item || !item->IsCollectable())
        return false;
    if (std::any_of(pending_.begin(), pending_.end(), [&](const SNewObjectEntry& entry) {
            return entry.item.lock() == item;
        }))
        return false;
    if (!allowMultiple_ && !pending_.empty())
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    pending_.push_back(SNewObjectEntry{item, record});
    const std::string picture =
        (record.flags & ItemEventRecord::kCustomTexture) != 0 ? record.textureName : item->GetTextureName();
    // The position is read before the size and pivot change and written back afterwards, so the
    // new pivot does not shift the slot. An item of 80 by 40 gets its pivot at 40, 20.
    const vec2 at = slot->GetPositionAbsolute();
    slot->SetTexture(picture);
    slot->SetWidth(item->GetWidth());
    slot->SetHeight(item->GetHeight());
    slot->SetPivot(vec2{0.5f * item->GetWidth(), 0.5f * item->GetHeight()});
    slot->SetPositionAbsolute(at);
    slot->SetColor(item->GetColor());
    if (const std::shared_ptr<CScenario> fadeIn = fadeInScenario_.Lock())
        fadeIn->Play();
    // OnEnter reads this flag to decide whether slots must be denied input; DropToInventory clears
    // it.
    showing_ = true;
    if (const std::shared_ptr<CLabel> label = nameLabel_.Lock())
        label->SetText(item->GetItemName());
    uncollected_.emplace_back(item);
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->DropItem(false, false);
    PlayNamedSound(kOpeningSound);
    return true;
}

// Compares addresses and removes one match at most. References whose item has gone lock to null
// and so never match.
void CNewObjectPanel::RemoveFirstUncollected(const CItem& item) {
    const auto found =
        std::find_if(uncollected_.begin(), uncollected_.end(),
                     [&](const reference_ptr<CItem>& reference) { return reference.Lock().get() == &item; });
    if (found != uncollected_.end())
        uncollected_.erase(found);
}

// The input filter is released first, even if nothing is pending, so no early return can leave the
// slots denied. The fade, the sound and the cursor reset need both pending items and an inventory.
void CNewObjectPanel::DropToInventory() {
    showing_ = false;
    if (IActiveWidgetsFilter* filter = PanelWidgetsFilter())
        filter->ClearEntry(kFilterLevel);
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (pending_.empty() || !inventory)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The inventory's answers run scripts: the length is read again at every step.
    for (std::size_t index = 0; index < pending_.size();) {
        // A copy, because scripts run by the inventory may change the list and make a reference
        // into it invalid.
        const SNewObjectEntry entry = pending_[index];
        const std::shared_ptr<CItem> item = entry.item.lock();
        // An item that has gone can never be collected: it would keep the panel busy for good.
        if (!item) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // A refused item stays in both lists and the loop steps past it, so one refusal does not
        // hold up the others.
        if (!inventory->OnCollected(item)) {
            ++index;
            continue;
        }
        const bool customImage = (entry.record.flags & ItemEventRecord::kCustomTexture) != 0;
        inventory->StartPanelFlight(item, customImage ? entry.record.textureName : std::string());
        // The flight's scripts may have changed the list: the entry is looked up again.
        const auto found = std::find_if(pending_.begin(), pending_.end(),
                                        [&](const SNewObjectEntry& other) { return other.item.lock() == item; });
        if (found != pending_.end()) {
            // Erasing ahead of index would make the loop skip an entry. Take A refused and B
            // accepted at index 1: normally B is found at 1 and index stays. If the scripts
            // removed A meanwhile, B is found at 0 and index drops to 0, where the next entry will
            // be.
            if (static_cast<std::size_t>(found - pending_.begin()) < index)
                --index;
            pending_.erase(found);
        }
        RemoveFirstUncollected(*item);
    }
    OnLeaveItemArea();
    if (const std::shared_ptr<CPanel> slot = GetItemSlot())
        slot->SetTexture(std::string());
    if (const std::shared_ptr<CScenario> fadeOut = fadeOutScenario_.Lock())
        fadeOut->Play();
    PlayNamedSound(kClosingSound);
}

void CNewObjectPanel::OnEnterItemArea() {
    if (!pending_.empty())
        SetPanelCursor("Hand");
}

void CNewObjectPanel::OnLeaveItemArea() { SetPanelCursor(std::string()); }

// Waiting items count as an animation, so whoever waits for the panel to come to rest waits for
// their delivery too.
bool CNewObjectPanel::IsAnimating() const { return HasPendingItems() || CPanel::IsAnimating(); }

void CNewObjectPanel::StopAnimations() {
    CPanel::StopAnimations();
    // The same test as in IsAnimating, so a finish pass that is to keep the pending items does not
    // deliver them here either.
    if (!HasPendingItems())
        return;
    DropToInventory();
    // What the inventory refused stays in "Uncollected" for the next entry; the pending list
    // lets go of it, so a finish pass, which runs until nothing animates, can end.
    pending_.clear();
    // Puts the panel straight into its hidden end state, without waiting for the fade-out that
    // DropToInventory may just have started.
    color faded = GetColor();
    faded.a = 0.0f;
    SetColor(faded);
    SetVisible(false);
}

std::shared_ptr<CClassField> CNewObjectPanel::FindLegacyField(const std::string& name, const std::string& group,
                                                              bool& outWhole) const {
    const std::size_t base = std::char_traits<char>::length(kUncollected);
    // Accepts the field name followed by exactly one digit from 0 to 7, outside any group, and
    // maps it to the list field. "Uncollected3" matches; "Uncollected8" and "Uncollected12" go on
    // to the base class.
    if (group.empty() && name.size() == base + 1 && name.compare(0, base, kUncollected) == 0 && name[base] >= '0' &&
        name[base] <= '7') {
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField(kUncollected);
    }
    return CPanel::FindLegacyField(name, group, outWhole);
}

void CNewObjectPanel::OnEnter() {
    CPanel::OnEnter();
    // The denial is set again on entry while an item is on show, at the same level that
    // DropToInventory clears.
    if (showing_)
        if (IActiveWidgetsFilter* filter = PanelWidgetsFilter())
            filter->AddDeniedClass("CSlotBase", kFilterLevel);
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Runs on the first entry after a load, since loaded_ is cleared below. The panel is hidden
    // because its items go to the inventory without being shown.
    if (loaded_ && inventory) {
        const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
        SetVisible(false);
        // An item the inventory refuses stays for the next entry, and so does its entry.
        std::vector<reference_ptr<CItem>> refused;
        while (!uncollected_.empty()) {
            const reference_ptr<CItem> reference = uncollected_.front();
            // The reference leaves the list before the inventory is called, so scripts may change
            // the list freely and each round still uses up one entry.
            uncollected_.erase(uncollected_.begin());
            const std::shared_ptr<CItem> item = reference.Lock();
            if (!item)
                continue;
            if (!inventory->OnCollected(item)) {
                refused.push_back(reference);
                continue;
            }
            // Both flight steps run back to back, so the item goes through them although no flight
            // is started.
            item->OnFlightStart();
            item->OnFlightEnd();
            // OnLoaded may have listed the same item as pending; left there, it would keep the
            // panel animating.
            std::erase_if(pending_, [&](const SNewObjectEntry& entry) { return entry.item.lock() == item; });
        }
        // Refused items return to the front in their old order, ahead of any that scripts added
        // meanwhile. From A, B, C with B refused, B alone remains.
        uncollected_.insert(uncollected_.begin(), refused.begin(), refused.end());
    }
    loaded_ = false;
}

// Refills pending_, which is not a registered field, from the items lying in the slot. Their event
// records are default ones, as the original records are not kept. In the editor nothing is queued
// and loaded_ stays false, so entering delivers nothing.
void CNewObjectPanel::OnLoaded() {
    CPanel::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return;
    loaded_ = true;
    if (const std::shared_ptr<CPanel> slot = GetItemSlot())
        for (std::size_t index = 0; index < slot->GetChildCount(); ++index)
            if (const std::shared_ptr<CItem> item = DynamicCast<CItem>(slot->GetChild(index)))
                pending_.push_back(SNewObjectEntry{item, ItemEventRecord{}});
}

void CNewObjectPanel::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode()) {
        RegisterMechanicsSound(kOpeningSound);
        RegisterMechanicsSound(kClosingSound);
    }
}

} // namespace Velto
