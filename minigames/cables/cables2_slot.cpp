/*
 * Moves plugs between sockets and keeps both sides of the tie in step: the slot's connector_ and
 * the plug's own current slot change together. MoveConnectorTo empties this slot, takes in the
 * plug it swaps with, then hands its own plug to the target's InsertConnector. Inserting a plug
 * that has a link runs a scripted event chosen by that link's CheckLink.
 */
#include "minigames/cables/cables2_slot.h"

#include "minigames/cables/cables2_connector.h"
#include "minigames/cables/cables2_link.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CCables2MGSlot, CPanel, "CCables2MGSlot", 0);

bool CCables2MGSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCables2MGSlot;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceField<CCables2MGConnector>("", "Connector", VELTO_FIELD_OFFSET(C, connector_))) !=
             nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(
                             CreateReferenceField<CCables2MGSlot>("", "Linked Slot", VELTO_FIELD_OFFSET(C, linked_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    for (const char* event : {"OnInsertedOK", "OnInsertedWrong", "OnPicked"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCables2MGSlot::CCables2MGSlot() = default;
CCables2MGSlot::~CCables2MGSlot() = default;

bool CCables2MGSlot::InsertConnector(const std::shared_ptr<CCables2MGConnector>& plug, bool resetPosition) {
    if (connector_.Lock() || !plug || plug->GetCurSlot())
        return false;
    const std::shared_ptr<CCables2MGSlot> self = DynamicCast<CCables2MGSlot>(GetSelf());
    // Both sides of the tie are set before the link is checked and the event runs, so scripts see
    // the plug in its new slot.
    connector_ = plug;
    plug->SetCurSlot(self);
    plug->Reparent(self, true);
    if (resetPosition)
        plug->SetPosition({0.0f, 0.0f});
    if (const std::shared_ptr<CCables2MGLink> link = plug->GetLink())
        RunEventActions(link->CheckLink() ? "OnInsertedOK" : "OnInsertedWrong");
    return true;
}

bool CCables2MGSlot::MoveConnectorTo(const std::shared_ptr<CCables2MGSlot>& target, bool allowSwap,
                                     bool resetPosition) {
    const std::shared_ptr<CCables2MGConnector> plug = connector_.Lock();
    if (!plug || !target || (target->GetConnector() && !allowSwap))
        return false;
    // The event's scripts can drop outside references to this slot; the lock keeps it alive until
    // the swap ends.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RunEventActions("OnPicked");
    // Both sides are cleared before any insertion, since InsertConnector refuses an occupied slot
    // and a plug that still has one.
    connector_ = reference_ptr<CCables2MGConnector>();
    plug->SetCurSlot(nullptr);
    // This slot is empty by now, so the inner move needs no swap of its own and the recursion
    // stops there.
    if (target->GetConnector())
        target->MoveConnectorTo(DynamicCast<CCables2MGSlot>(GetSelf()), false, resetPosition);
    target->InsertConnector(plug, resetPosition);
    return true;
}

} // namespace Velto
