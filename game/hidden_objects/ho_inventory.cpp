#include "game/hidden_objects/ho_inventory.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "hierarchy/achievement_codes.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CHOInventory, CLogicObject, "CHOInventory", 0);

namespace {

std::vector<CHOInventory*>& LoadedInventories() {
    static std::vector<CHOInventory*> inventories;
    return inventories;
}

} // namespace

bool CHOInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOInventory;
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = classInfo->AddField(CreateBoolField("", "Mini Inventory", VELTO_FIELD_OFFSET(C, miniInventory_))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", "Frog Inventory", VELTO_FIELD_OFFSET(C, frogInventory_))) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CHOInventory::CHOInventory() = default;

CHOInventory::~CHOInventory() { Unlist(); }

const std::vector<CHOInventory*>& CHOInventory::GetLoadedInventories() { return LoadedInventories(); }

std::shared_ptr<CHOInventory> CHOInventory::FindHOInventory(bool mini, bool frog) {
    for (CHOInventory* inventory : LoadedInventories())
        if (inventory->miniInventory_ == mini && inventory->frogInventory_ == frog)
            if (std::shared_ptr<CHOInventory> alive = DynamicCast<CHOInventory>(inventory->GetSelf()))
                return alive;
    return nullptr;
}

std::shared_ptr<CHOInventory> CHOInventory::GetActiveHOInventory() {
    for (CHOInventory* inventory : LoadedInventories())
        if (inventory->IsActive())
            if (std::shared_ptr<CHOInventory> alive = DynamicCast<CHOInventory>(inventory->GetSelf()))
                return alive;
    return nullptr;
}

void CHOInventory::OnLoaded() {
    CLogicObject::OnLoaded();
    if (!listed_) {
        LoadedInventories().push_back(this);
        listed_ = true;
    }
}

void CHOInventory::Destroy() {
    Unlist();
    CLogicObject::Destroy();
}

void CHOInventory::Unlist() {
    if (!listed_)
        return;
    std::vector<CHOInventory*>& all = LoadedInventories();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    listed_ = false;
}

std::shared_ptr<CHierarchyObject> CHOInventory::GetCurrentInstance() { return current_.lock(); }

bool CHOInventory::BeginInstance(const std::shared_ptr<CHOInstance>& instance) {
    if (!instance)
        return false;
    if (const std::shared_ptr<CHOInstance> previous = current_.lock(); previous && previous != instance)
        previous->Pause();
    current_ = instance;
    // Without the item choice of the list's mechanics the instance plays its own items.
    std::vector<std::weak_ptr<CHOItemBase>> listed;
    if (instance->IsItemsAssigned())
        instance->GetItemsToCollect(listed);
    else
        for (const std::shared_ptr<CHOItemBase>& item : instance->GetOwnedItems())
            listed.push_back(item);
    const bool first = instance->IsFirstTimeStarted();
    for (const std::weak_ptr<CHOItemBase>& entry : listed)
        if (const std::shared_ptr<CHOItemBase> item = entry.lock())
            item->OnRoundStarted(first);
    instance->StartPlayTime();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    using namespace AchievementCodes;
    PostAchievementEvent(self, kHOInstance, kContextOpened, instance, kUntimed);
    PostAchievementEvent(self, kHOInstance, kInstanceStarted, instance, kUntimed);
    return true;
}

void CHOInventory::LeaveInstance() {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    current_.reset();
    if (!instance)
        return;
    instance->StopPlayTime();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    using namespace AchievementCodes;
    PostAchievementEvent(self, kHOInstance, kInstanceEnded, kInterrupted, instance, kUntimed);
    PostAchievementEvent(self, kHOInstance, kContextClosed, instance, kUntimed);
}

bool CHOInventory::OnItemFound(const std::shared_ptr<CHOItemBase>&) { return false; }

void CHOInventory::OnItemArrived(const std::shared_ptr<CHOItemBase>&) {}

void CHOInventory::OnItemActivationChanged(const std::shared_ptr<CHOItemBase>&) {}

} // namespace Velto
