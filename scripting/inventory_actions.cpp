/*
 * Passes scripted requests on to the inventory, which is reached through a replaceable lookup
 * function rather than a reference stored in the action. SetInventoryLookup has to install that
 * function before an action can find anything; until then each Execute here returns false. The
 * inventory is looked up again on each run, so no action holds on to one between runs.
 */
#include "scripting/inventory_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/inventory_targets.h"

namespace Velto {

VELTO_RTTI_CLASS(CBlockInventoryAction, CActionLogic, "CBlockInventoryAction", 0);
VELTO_RTTI_CLASS(CFreezeInventoryAction, CActionLogic, "CFreezeInventoryAction", 0);
VELTO_RTTI_CLASS(CSetInventoryAutoHidingAction, CActionLogic, "CSetInventoryAutoHidingAction", 0);

namespace {

// Main thread only.
InventoryLookup& InventoryLookupSlot() {
    // A function-local static, created on first use, so it is ready whenever the setter or a
    // finder first asks for it.
    static InventoryLookup lookup = nullptr;
    return lookup;
}

} // namespace

// Returns the object together with its interface view. The object member owns, the target member
// only points into it, so both must travel together.
SScriptInventory FindScriptInventory() {
    SScriptInventory inventory;
    if (const InventoryLookup lookup = InventoryLookupSlot())
        inventory.object = lookup();
    inventory.target = AsScriptTarget<IInventoryTarget>(inventory.object, kInventoryClass);
    // An object that is no inventory is released here, so the result is either complete or empty
    // and never an object without a target.
    if (inventory.target == nullptr)
        inventory.object.reset();
    return inventory;
}

// Replaces the earlier lookup; passing null makes later searches come back empty.
void SetInventoryLookup(InventoryLookup lookup) { InventoryLookupSlot() = lookup; }

// Block.

bool CBlockInventoryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateBoolField("", kBlockName, VELTO_FIELD_OFFSET(CBlockInventoryAction, block))) != nullptr;
}

bool CBlockInventoryAction::Execute() {
    const SScriptInventory inventory = FindScriptInventory();
    if (!inventory)
        return false;
    // The action itself is the blocker, so that only it lifts its block.
    if (block) {
        inventory->AddBlocker(GetSelf());
        inventory->Close();
    } else {
        inventory->RemoveBlocker(GetSelf());
    }
    return true;
}

// Freeze.

bool CFreezeInventoryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFreezeInventoryAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", kFreezeName, VELTO_FIELD_OFFSET(C, freeze))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", kAsSlidedInName, VELTO_FIELD_OFFSET(C, asSlidedIn))) != nullptr && ok;
    return ok;
}

bool CFreezeInventoryAction::Execute() {
    const SScriptInventory inventory = FindScriptInventory();
    if (!inventory)
        return false;
    // Both flags are handed over as they are, so asSlidedIn is passed even when freeze is false.
    inventory->Freeze(freeze, asSlidedIn);
    return true;
}

// Auto-hiding.

bool CSetInventoryAutoHidingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateBoolField("", "Enable auto hiding",
                                               VELTO_FIELD_OFFSET(CSetInventoryAutoHidingAction,
                                                                  enableAutoHiding))) != nullptr;
}

bool CSetInventoryAutoHidingAction::Execute() {
    const SScriptInventory inventory = FindScriptInventory();
    if (!inventory)
        return false;
    // Auto-hiding is expressed as permission to close: with enableAutoHiding false the inventory
    // is told that it cannot be closed.
    inventory->SetCanBeClosed(enableAutoHiding);
    return true;
}

} // namespace Velto
