/*
 * Lays a cable's rope between its two plugs on every update and works out two yes/no states whose
 * changes run scripted events. CheckLink starts from the cable's own plugs and asks where they
 * sit; UpdateSlotsConnected starts from the cable's own two sockets and asks what sits in them.
 * The last answer of both is kept, so repeated checks of an unchanged board run no event. Plugs,
 * rope and minigame are handed over through the setters, and until both plugs and the rope are
 * there UpdateCord does nothing.
 */
#include "minigames/cables/cables2_link.h"

#include "minigames/cables/cables2_connector.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables2_slot.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CCables2MGLink, CHierarchyObject, "CCables2MGLink", 0);

bool CCables2MGLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCables2MGLink;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The registering call stands left of "&& ok", so one failed field doesn't keep the later
        // ones from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateColorField("", "Cable Color", VELTO_FIELD_OFFSET(C, cableColor_)), 0);
    add(CreateBoolField("", "Initially Connected", VELTO_FIELD_OFFSET(C, initiallyConnected_)), 0);
    add(CreateReferenceField<CCables2MGSlot>("", "Final Slot A", VELTO_FIELD_OFFSET(C, finalA_)), 0);
    add(CreateReferenceField<CCables2MGSlot>("", "Final Slot B", VELTO_FIELD_OFFSET(C, finalB_)), 0);
    add(CreateReferenceField<CCables2MGConnector>("", "Connector A", VELTO_FIELD_OFFSET(C, connectorA_)),
        kFieldFlagReported);
    add(CreateReferenceField<CCables2MGConnector>("", "Connector B", VELTO_FIELD_OFFSET(C, connectorB_)),
        kFieldFlagReported);
    add(CreateReferenceField<CCables2Minigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_)), kFieldFlagReported);
    add(CreateReferenceField<CPhysicsCableObject>("", "Cord", VELTO_FIELD_OFFSET(C, cord_)), kFieldFlagReported);
    const char* const descriptions[][2] = {
        {"OnLinkOk", "Invoked when cord connected with this link connects two linked slots (this can be slots from other "
                     "link). If 'Require cable match' flag is set in minigame then this event in only invoked when this "
                     "link's slots are connected."},
        {"OnLinkWrong", "Invoked when connection created by this link's cord is broken"},
        {"OnSlotsConnected", "Invoked when slots defined in this link are connected using any cord"},
        {"OnSlotsDisconnected", "Invoked when previously connected slots are disconnected"},
    };
    // CheckLink and UpdateSlotsConnected run these events by name, so the strings here and there
    // must stay the same.
    for (const auto& event : descriptions)
        ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", event[0]), event[1]) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnBlockedPick") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCables2MGLink::CCables2MGLink() = default;
CCables2MGLink::~CCables2MGLink() = default;

void CCables2MGLink::SetConnectors(const std::shared_ptr<CCables2MGConnector>& a,
                                   const std::shared_ptr<CCables2MGConnector>& b) {
    // The order matters to the rope: UpdateCord starts it at A and stretches it towards B.
    connectorA_ = a;
    connectorB_ = b;
}

void CCables2MGLink::SetCord(const std::shared_ptr<CPhysicsCableObject>& cord) { cord_ = cord; }

void CCables2MGLink::SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame) { minigame_ = minigame; }

std::shared_ptr<CCables2MGConnector> CCables2MGLink::GetOtherConnector(
    const std::shared_ptr<CCables2MGConnector>& plug) const {
    const std::shared_ptr<CCables2MGConnector> a = connectorA_.Lock();
    const std::shared_ptr<CCables2MGConnector> b = connectorB_.Lock();
    // A cable with one end missing has no other end to give. A plug of another cable gives null as
    // well, which UpdateSlotsConnected relies on.
    if (!plug || !a || !b)
        return nullptr;
    if (plug == a)
        return b;
    return plug == b ? a : nullptr;
}

void CCables2MGLink::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    UpdateCord();
}

void CCables2MGLink::UpdateCord() {
    const std::shared_ptr<CCables2MGConnector> a = connectorA_.Lock();
    const std::shared_ptr<CCables2MGConnector> b = connectorB_.Lock();
    const std::shared_ptr<CPhysicsCableObject> cord = cord_.Lock();
    if (!a || !b || !cord)
        return;
    const vec2 from = a->GetAttachPoint();
    const vec2 to = b->GetAttachPoint();
    // Width and rotation in the rope's parent frame: a scaled scene still ends it on B.
    const vec2 d = cord->WorldVectorToParent({to.x - from.x, to.y - from.y});
    // For d = (3, 4) the rope is 5 long. Plugs at the same point give width 0, with no division to
    // fail.
    cord->SetWidth(std::sqrt(d.x * d.x + d.y * d.y));
    // The pivot is at the rope's left edge, half way up (height 10 gives y 5), so stretching and
    // turning start from A's end.
    cord->SetPivot({0.0f, cord->GetHeight() * 0.5f});
    // This is the direction of d, up to a full turn: d = (1, 0) gives -pi/2 + pi/2 = 0, and d =
    // (0, 1) gives 0 + pi/2.
    cord->SetRotation(std::atan2(-d.x, d.y) + 1.5707964f);
    cord->SetPositionAbsolute(from);
}

void CCables2MGLink::SetCableVisible(bool show) {
    // Plugs and rope change together. Hiding takes no plug out of its socket, and CheckLink
    // doesn't look at visibility, so a hidden cable still counts there.
    const std::shared_ptr<CHierarchyObject2D> parts[] = {connectorA_.Lock(), connectorB_.Lock(), cord_.Lock()};
    for (const std::shared_ptr<CHierarchyObject2D>& part : parts) {
        if (!part)
            continue;
        if (show)
            part->ShowNow();
        else
            part->Hide();
    }
}

void CCables2MGLink::MoveConnectorsFirst() {
    for (const std::shared_ptr<CCables2MGConnector>& plug : {connectorA_.Lock(), connectorB_.Lock()})
        if (plug)
            while (plug->MoveBackward()) {
            }
}

bool CCables2MGLink::CheckLink() {
    const std::shared_ptr<CCables2MGConnector> a = connectorA_.Lock();
    const std::shared_ptr<CCables2MGConnector> b = connectorB_.Lock();
    const std::shared_ptr<CCables2MGSlot> slotA = a ? a->GetCurSlot() : nullptr;
    const std::shared_ptr<CCables2MGSlot> slotB = b ? b->GetCurSlot() : nullptr;
    // The pairing must hold both ways: if S1 names S2 but S2 names S3, plugs in S1 and S2 don't
    // count. A socket that isn't null proves its plug isn't either, so the IsCarried calls come
    // last.
    bool answer = slotA && slotB && slotA->GetLinkedSlot() == slotB && slotB->GetLinkedSlot() == slotA &&
                  !a->IsCarried() && !b->IsCarried();
    const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock();
    if (answer && minigame && minigame->GetRequireCableMatch()) {
        const std::shared_ptr<CCables2MGSlot> finalA = finalA_.Lock();
        const std::shared_ptr<CCables2MGSlot> finalB = finalB_.Lock();
        // Either way round counts, because A and B are named by where the plugs stood at set-up,
        // not by socket.
        answer = (slotA == finalA && slotB == finalB) || (slotA == finalB && slotB == finalA);
    }
    // The state starts as false, so a first check that fails runs nothing and a first one that
    // succeeds runs "OnLinkOk".
    if (answer != lastLinkState_)
        RunEventActions(answer ? "OnLinkOk" : "OnLinkWrong");
    lastLinkState_ = answer;
    return answer;
}

bool CCables2MGLink::UpdateSlotsConnected() {
    const std::shared_ptr<CCables2MGSlot> finalA = finalA_.Lock();
    const std::shared_ptr<CCables2MGSlot> finalB = finalB_.Lock();
    const std::shared_ptr<CCables2MGConnector> inA = finalA ? finalA->GetConnector() : nullptr;
    const std::shared_ptr<CCables2MGConnector> inB = finalB ? finalB->GetConnector() : nullptr;
    const std::shared_ptr<CCables2MGLink> cable = inA ? inA->GetLink() : nullptr;
    // Goes from the plug in the first socket to its cable and on to that cable's other end, so a
    // cable of another link can answer too. Testing inB first keeps a null other end from matching
    // an empty socket. Without a minigame the answer stays false.
    const bool answer = minigame_.Lock() && inA && inB && cable && cable->GetOtherConnector(inA) == inB &&
                        !inA->IsCarried() && !inB->IsCarried();
    if (answer != lastSlotsState_)
        RunEventActions(answer ? "OnSlotsConnected" : "OnSlotsDisconnected");
    lastSlotsState_ = answer;
    return answer;
}

} // namespace Velto
