/*
 * Ties one cable's plugs, rope and board cells together. The parts are held as reference pointers
 * that are locked at each use, and a missing one is skipped or ends the work early. Update
 * stretches the rope between the plugs, ComputeCells asks the puzzle where the two symbols lie,
 * and CheckLink tests the plugs and raises an event when the answer changes. SetMinigame has to
 * come before ComputeCells, which otherwise returns false.
 */
#include "minigames/cables/cable_link.h"

#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CCableLink, CHierarchyObject, "CCableLink", 0);

bool CCableLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCableLink;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands left of && ok, so a failed field doesn't keep later ones from being
        // registered, yet still makes the result false.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateColorField("", "Cable Color", VELTO_FIELD_OFFSET(C, cableColor_)), 0);
    add(CreateIntField("", "Symbol 1", VELTO_FIELD_OFFSET(C, symbol1_)), kFieldFlag40);
    add(CreateIntField("", "Symbol 2", VELTO_FIELD_OFFSET(C, symbol2_)), kFieldFlag40);
    add(CreateBoolField("", "Initially Connected", VELTO_FIELD_OFFSET(C, initiallyConnected_)), 0);
    ok = AddActionGroupField(classInfo, "Events", "LinkOk") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "LinkWrong") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Start X", VELTO_FIELD_OFFSET(C, startX_)), kFieldFlagReported);
    add(CreateIntField("", "Start Y", VELTO_FIELD_OFFSET(C, startY_)), kFieldFlagReported);
    add(CreateIntField("", "End X", VELTO_FIELD_OFFSET(C, endX_)), kFieldFlagReported);
    add(CreateIntField("", "End Y", VELTO_FIELD_OFFSET(C, endY_)), kFieldFlagReported);
    add(CreateBoolField("", "Link Ok", VELTO_FIELD_OFFSET(C, linkOk_)), kFieldFlagReported);
    add(CreateReferenceField<CCableConnector>("", "Connector A", VELTO_FIELD_OFFSET(C, connectorA_)),
        kFieldFlagReported);
    add(CreateReferenceField<CCableConnector>("", "Connector B", VELTO_FIELD_OFFSET(C, connectorB_)),
        kFieldFlagReported);
    add(CreateReferenceField<CCablesMinigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_)), kFieldFlagReported);
    add(CreateReferenceField<CPhysicsCableObject>("", "Cord", VELTO_FIELD_OFFSET(C, cord_)), kFieldFlagReported);
    ok = AddActionGroupField(classInfo, "Events", "OnBlockedPick") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCableLink::CCableLink() = default;
CCableLink::~CCableLink() = default;

void CCableLink::SetConnectors(const std::shared_ptr<CCableConnector>& a, const std::shared_ptr<CCableConnector>& b) {
    connectorA_ = a;
    connectorB_ = b;
}

void CCableLink::SetCord(const std::shared_ptr<CPhysicsCableObject>& cord) { cord_ = cord; }

void CCableLink::SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame) { minigame_ = minigame; }

void CCableLink::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    UpdateCord();
}

void CCableLink::UpdateCord() {
    const std::shared_ptr<CCableConnector> a = connectorA_.Lock();
    const std::shared_ptr<CCableConnector> b = connectorB_.Lock();
    const std::shared_ptr<CPhysicsCableObject> cord = cord_.Lock();
    if (!a || !b || !cord)
        return;
    const vec2 from = a->GetPositionAbsolute();
    const vec2 to = b->GetPositionAbsolute();
    // The rope's width and rotation live in its parent's frame, so the world distance is taken
    // there; a scaled scene then still ends the rope on plug B.
    const vec2 d = cord->WorldVectorToParent({to.x - from.x, to.y - from.y});
    cord->SetWidth(std::sqrt(d.x * d.x + d.y * d.y));
    // Half the height puts the pivot on the rope's middle line at its left end, so that turning
    // the rope and placing it at plug A keep that end on the plug.
    cord->SetPivot({0.0f, cord->GetHeight() * 0.5f});
    // For d (10, 0) atan2 gives minus a quarter turn and the sum is 0, the unrotated rope; d (0,
    // 10) gives a quarter turn. Plugs at the same spot still give a finite angle, with a width of
    // 0.
    cord->SetRotation(std::atan2(-d.x, d.y) + 1.5707964f);
    cord->SetPositionAbsolute(from);
}

bool CCableLink::ComputeCells() {
    const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return false;
    // Both results are stored first, so that && can't skip the second search.
    const bool first = minigame->FindSymbolCell(symbol1_, startX_, startY_);
    const bool second = minigame->FindSymbolCell(symbol2_, endX_, endY_);
    return first && second;
}

bool CCableLink::CheckLink() {
    const std::shared_ptr<CCableConnector> a = connectorA_.Lock();
    const std::shared_ptr<CCableConnector> b = connectorB_.Lock();
    const bool result = a && b && a->IsAtCorrectPlace() && !a->IsCarried() && b->IsAtCorrectPlace() && !b->IsCarried();
    // linkOk_ starts out false, so a first check on a wrong cable raises nothing, while one on a
    // cable already plugged in right raises LinkOk. A missing plug counts as wrong.
    if (result != linkOk_)
        RunEventActions(result ? "LinkOk" : "LinkWrong");
    linkOk_ = result;
    return result;
}

// The three parts are handled through their common base, and a missing one doesn't stop the
// others.
void CCableLink::SetCableVisible(bool visible) {
    const std::shared_ptr<CHierarchyObject2D> parts[] = {connectorA_.Lock(), connectorB_.Lock(), cord_.Lock()};
    for (const std::shared_ptr<CHierarchyObject2D>& part : parts) {
        if (!part)
            continue;
        if (visible)
            part->ShowNow();
        else
            part->Hide();
    }
}

// Moves each plug backward until MoveBackward returns false; the loop body is empty because the
// condition does the work. B goes second, so under a shared parent it ends up before A.
void CCableLink::MoveConnectorsFirst() {
    for (const std::shared_ptr<CCableConnector>& plug : {connectorA_.Lock(), connectorB_.Lock()})
        if (plug)
            while (plug->MoveBackward()) {
            }
}

} // namespace Velto
