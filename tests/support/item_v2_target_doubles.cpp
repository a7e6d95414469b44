/*
 * Stands in for the item definitions, instances, widgets and inventories that scripts reach, with
 * public flags deciding what each call answers. A definition creates instances in its own
 * hierarchy, an instance makes its widget on demand, and Dispose removes both. The held item, the
 * loaded instances, the default inventories and the disposal log are function-local statics shared
 * by the whole process. ItemV2Services connects the first two to the scripting sources for its
 * lifetime and empties all four at the end.
 */
#include "support/item_v2_target_doubles.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "support/stand_in_class.h"

namespace Velto::Test {

VELTO_TEST_STAND_IN(CItemV2DefDouble, CHierarchyObject, "CItemV2Def", 0);
VELTO_TEST_STAND_IN(CItemV2WidgetDouble, CWidget, "CItemV2Widget", 0);
VELTO_TEST_STAND_IN(CItemV2InstanceDouble, CHierarchyObject, "CItemV2Instance", 0);
VELTO_TEST_STAND_IN(CItemV2InventoryDouble, CWidget, "CItemV2Inventory", 0);
VELTO_TEST_STAND_IN(CIHOSInstanceDouble, CHierarchyObject, "CIHOSInstance", 0);
VELTO_TEST_STAND_IN(CIHOSInventoryDouble, CWidget, "CIHOSInventory", 0);
VELTO_TEST_STAND_IN(CHOInstanceDouble, CHierarchyObject, "CHOInstance", 0);

namespace {

std::shared_ptr<CHierarchy> HierarchyOf(const CHierarchyObject& object) {
    return std::dynamic_pointer_cast<CHierarchy>(object.GetHierarchy());
}

} // namespace

std::vector<std::string>& DisposedItemV2Instances() {
    static std::vector<std::string> disposed;
    return disposed;
}

// Kinds 0 to 2 each have a lasting entry. Any other kind, such as -1 or 3, gets a shared spare
// that is emptied on every such call, so nothing stored there is found by a later lookup.
std::weak_ptr<CHierarchyObject>& ItemV2DefaultInventory(std::int32_t kind) {
    static std::weak_ptr<CHierarchyObject> inventories[3];
    static std::weak_ptr<CHierarchyObject> none;
    if (kind < 0 || kind > 2) {
        none.reset();
        return none;
    }
    return inventories[kind];
}

std::shared_ptr<CHierarchyObject> CItemV2DefDouble::CreateInstance() {
    const std::shared_ptr<CHierarchy> hierarchy = HierarchyOf(*this);
    // A negative limit means no limit. With a limit of 2, the third call returns null because
    // created is already 2.
    if (!hierarchy || (instanceLimit >= 0 && created >= instanceLimit))
        return nullptr;
    const auto instance = DynamicCast<CItemV2InstanceDouble>(hierarchy->NewObjectOfClass(
        GetName() + "_" + std::to_string(created + 1), CItemV2InstanceDouble::StaticClassInfo(), nullptr));
    if (!instance)
        return nullptr;
    // The refused object already exists in the hierarchy and has to be deleted again. As created
    // has not yet gone up, the refusal uses up neither a number nor part of the limit: the next
    // instance of "Key" is still "Key_1".
    if (instancesRefuse) {
        hierarchy->DeleteObject(instance);
        return nullptr;
    }
    ++created;
    instance->definition = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    return instance;
}

std::shared_ptr<CHierarchyObject> CItemV2DefDouble::GetDefaultInventory() const {
    return ItemV2DefaultInventory(kind).lock();
}

void CItemV2WidgetDouble::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CWidget::GetExpectedGestures(kinds);
    kinds.insert(kGestureDrag);
}

// The three drag handlers log before calling the base class, so their entry precedes anything the
// base handling adds to calls.
void CItemV2WidgetDouble::DragStart(SDragGestureEventInfo& info) {
    calls.push_back("drag start");
    CWidget::DragStart(info);
}

void CItemV2WidgetDouble::DragEnd(SDragGestureEventInfo& info) {
    calls.push_back("drag end");
    CWidget::DragEnd(info);
}

void CItemV2WidgetDouble::DragCancel(SDragGestureEventInfo& info) {
    calls.push_back("drag cancel");
    CWidget::DragCancel(info);
}

// Returns the live widget if there is one. The link is weak, so after the widget has been
// destroyed a call with create set makes a new one as a child of this instance; without a
// hierarchy the result stays null.
std::shared_ptr<CHierarchyObject> CItemV2InstanceDouble::GetWidget(bool create) {
    std::shared_ptr<CHierarchyObject> current = widget.lock();
    if (current || !create)
        return current;
    if (const std::shared_ptr<CHierarchy> hierarchy = HierarchyOf(*this)) {
        current = hierarchy->NewObjectOfClass("__ItemV2Widget", CItemV2WidgetDouble::StaticClassInfo(),
                                              std::static_pointer_cast<CHierarchyObject>(GetSelf()));
        widget = current;
    }
    return current;
}

// The name is logged first, so a disposal is recorded even when there is no hierarchy. In that
// case the held reference and the owner are still let go, but no object is deleted.
void CItemV2InstanceDouble::Dispose() {
    DisposedItemV2Instances().push_back(GetName());
    if (ItemV2Services::Held().get() == this)
        ItemV2Services::Held().reset();
    owner.reset();
    const std::shared_ptr<CHierarchy> hierarchy = HierarchyOf(*this);
    if (!hierarchy)
        return;
    // The widget may have been moved elsewhere, so it goes on its own.
    if (const std::shared_ptr<CHierarchyObject> shown = widget.lock())
        hierarchy->DeleteObject(shown);
    hierarchy->DeleteObject(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
}

bool CItemV2InventoryDouble::TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) {
    calls.push_back("take " + (instance ? instance->GetName() : std::string("(none)")) + (fly ? " flying" : ""));
    // Only answers whether the offer would be taken; the instance is not put into any slot. A test
    // that wants it found by FindOwnerOfDefinition sets the slot's held itself.
    return ready && hasSlots && accepts && instance != nullptr;
}

std::shared_ptr<CHierarchyObject> CItemV2InventoryDouble::FindOwnerOfDefinition(
    const std::shared_ptr<CHierarchyObject>& definition) {
    if (!ready || !definition)
        return nullptr;
    for (const auto& each : slots) {
        const std::shared_ptr<CItemV2OwnerDouble> slot = each.lock();
        const std::shared_ptr<CHierarchyObject> held = slot ? slot->held.lock() : nullptr;
        // An empty or expired slot leaves held null, and the cast of a null pointer is null, so
        // such slots are passed over, as are held objects that are not item instances.
        const auto* instance = dynamic_cast<const IItemV2InstanceTarget*>(held.get());
        if (instance != nullptr && instance->GetDefinition() == definition)
            return slot;
    }
    return nullptr;
}

// Every call logs "try start", but "start" follows only when all checks pass, so the log tells a
// refused attempt from a real start. A finished instance never starts again unless finished is
// cleared from outside.
bool CIHOSInstanceDouble::TryStart() {
    calls.push_back("try start");
    if (running || finished)
        return false;
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    // Having no hierarchy counts as not being in the editor, so a detached instance can start.
    if (hierarchy && hierarchy->IsEditorMode())
        return false;
    if (!conditionsHold)
        return false;
    calls.push_back("start");
    running = true;
    return true;
}

void CIHOSInstanceDouble::Finish() {
    calls.push_back("finish");
    running = false;
    finished = true;
}

void CIHOSInventoryDouble::FinishCurrentInstance() {
    const std::shared_ptr<CIHOSInstanceDouble> playing = scene.lock();
    if (!playing || !hasLayout)
        return;
    // The scene link and the layout flag are cleared before Finish runs, so a repeated call
    // returns at the check above and "finish" is logged once. The local playing keeps the instance
    // alive meanwhile.
    scene.reset();
    hasLayout = false;
    playing->Finish();
    SetVisible(false);
}

void CHOInstanceDouble::Reset() {
    // While active, a reset is only noted. Once noted, further calls leave found and resets
    // untouched until resetPending is cleared, even if active has since become false.
    if (active || resetPending) {
        resetPending = true;
        return;
    }
    found = 0;
    ++resets;
}

// A strong reference, unlike the entries of Loaded: an item left here stays alive until Dispose,
// the services' destructor or a test resets it.
std::shared_ptr<CHierarchyObject>& ItemV2Services::Held() {
    static std::shared_ptr<CHierarchyObject> held;
    return held;
}

std::vector<std::weak_ptr<CHierarchyObject>>& ItemV2Services::Loaded() {
    static std::vector<std::weak_ptr<CHierarchyObject>> loaded;
    return loaded;
}

ItemV2Services::ItemV2Services() {
    DisposedItemV2Instances().clear();
    HeldItemV2SourceSlot() = [] { return Held(); };
    // Hands out strong references to the instances still alive; expired entries are skipped but
    // remain in Loaded.
    LoadedHOInstancesSourceSlot() = [] {
        std::vector<std::shared_ptr<CHierarchyObject>> live;
        for (const auto& each : Loaded())
            if (std::shared_ptr<CHierarchyObject> instance = each.lock())
                live.push_back(std::move(instance));
        return live;
    };
}

// The sources are unset before the state behind them is emptied. Because that state is static, one
// services object going away also clears what another would be using, so only one should exist at
// a time.
ItemV2Services::~ItemV2Services() {
    HeldItemV2SourceSlot() = nullptr;
    LoadedHOInstancesSourceSlot() = nullptr;
    Held().reset();
    Loaded().clear();
    for (std::int32_t kind = 0; kind < 3; ++kind)
        ItemV2DefaultInventory(kind).reset();
    DisposedItemV2Instances().clear();
}

void RegisterItemV2TargetDoubles() {
    RegisterItemV2OwnerDouble();
    CItemV2DefDouble::StaticClassInfo();
    CItemV2WidgetDouble::StaticClassInfo();
    CItemV2InstanceDouble::StaticClassInfo();
    CItemV2InventoryDouble::StaticClassInfo();
    CIHOSInstanceDouble::StaticClassInfo();
    CIHOSInventoryDouble::StaticClassInfo();
    CHOInstanceDouble::StaticClassInfo();
}

} // namespace Velto::Test
