/*
 * Turns script actions into calls on the game map, its locations and its roads. Four of the
 * actions resolve their references by class when they run, and skip the call for a reference that
 * yields no interface. CControlMapAction has no reference to edit: it finds the map through its
 * owning hierarchy and remembers it weakly. The result of Execute therefore does not tell a caller
 * whether anything on the map changed.
 */
#include "scripting/map_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/hud_targets.h"

namespace Velto {

VELTO_RTTI_CLASS(CRefreshMapAction, CActionLogic, "CRefreshMapAction", 0);
VELTO_RTTI_CLASS(CLockMapElementsAction, CActionLogic, "CLockMapElementsAction", 0);
VELTO_RTTI_CLASS(CMarkAsVisitedAction, CActionLogic, "CMarkAsVisitedAction", 0);
VELTO_RTTI_CLASS(CControlMapAction, CActionLogic, "CControlMapAction", 0);
VELTO_RTTI_CLASS(CForceCurrentMapLocationAction, CActionLogic, "CForceCurrentMapLocationAction", 0);

namespace {

// Null when there is no object or it is not a game map; both callers test for that before they use
// the result.
IGameMapTarget* AsGameMap(const std::shared_ptr<CHierarchyObject>& object) {
    return AsScriptTarget<IGameMapTarget>(object, kGameMapClass);
}

} // namespace

bool CRefreshMapAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", "Map", VELTO_FIELD_OFFSET(CRefreshMapAction, map))) != nullptr;
}

bool CRefreshMapAction::Execute() {
    if (IGameMapTarget* target = AsGameMap(ResolveNamedClass(map, kGameMapClass)))
        target->RefreshMap();
    return true;
}

bool CLockMapElementsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLockMapElementsAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceVectorField<CHierarchyObject>(
                  "", "Targets", VELTO_FIELD_OFFSET(C, targets))) != nullptr;
    // The call stands left of ok, so this field is added even if the one before it failed, and the
    // failure still reaches the result.
    ok = classInfo->AddField(CreateBoolField("", "Lock", VELTO_FIELD_OFFSET(C, lock))) != nullptr && ok;
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Game Map",
                                                                      VELTO_FIELD_OFFSET(C, gameMap))) != nullptr &&
           ok;
}

bool CLockMapElementsAction::Execute() {
    // Entries are handled independently, so one that resolves to nothing does not stop the rest.
    // With a location, an empty entry and a road in the list and lock false, the location and the
    // road are unlocked.
    for (const reference_ptr<CHierarchyObject>& entry : targets) {
        if (auto* location = AsScriptTarget<IGameMapLocationTarget>(ResolveNamedClass(entry, kGameMapLocationClass),
                                                                    kGameMapLocationClass)) {
            location->SetLockedFlag(lock);
            // An entry already handled as a location is not tried as a road as well.
            continue;
        }
        if (auto* road = AsScriptTarget<IGameMapConnectorTarget>(ResolveNamedClass(entry, kGameMapConnectorClass),
                                                                 kGameMapConnectorClass))
            road->SetLockedFlag(lock);
    }
    return true;
}

bool CMarkAsVisitedAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceVectorField<CHierarchyObject>(
               "", "Targets", VELTO_FIELD_OFFSET(CMarkAsVisitedAction, targets))) != nullptr;
}

bool CMarkAsVisitedAction::Execute() {
    // Only locations are asked for here; a road in the list is passed over.
    for (const reference_ptr<CHierarchyObject>& entry : targets)
        if (auto* location = AsScriptTarget<IGameMapLocationTarget>(ResolveNamedClass(entry, kGameMapLocationClass),
                                                                    kGameMapLocationClass))
            location->MarkVisitedByScript();
    return true;
}

bool CControlMapAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CControlMapAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Control Type", VELTO_FIELD_OFFSET(C, controlType))),
                              kFieldFlag40) != nullptr;
    return classInfo->AddField(CreateBoolField("", "Instant", VELTO_FIELD_OFFSET(C, instant))) != nullptr && ok;
}

bool CControlMapAction::Execute() {
    // The weak pointer does not keep the map alive between runs, while the local shared one does
    // so during this run. If the lookup finds nothing, the cache stays empty and the next run
    // searches again.
    std::shared_ptr<CHierarchyObject> map = cachedMap_.lock();
    if (!map) {
        map = FindGameMapOf(GetOwningHierarchy());
        cachedMap_ = map;
    }
    // No map in the hierarchy is not an error: the action does nothing and the script carries on.
    IGameMapTarget* target = AsGameMap(map);
    if (target == nullptr)
        return true;
    switch (controlType) {
    case kShow:
        target->ShowMap(instant);
        break;
    case kHide:
        target->HideMap(instant);
        break;
    // The direction is decided from the visibility at the time of the run, so a map that something
    // else has hidden is shown. instant applies to both directions.
    case kToggle:
        if (target->IsMapVisible())
            target->HideMap(instant);
        else
            target->ShowMap(instant);
        break;
    // controlType is a plain integer field, so it can hold a value outside 0 to 2; a 3, for
    // example, leaves the map as it is.
    default:
        break;
    }
    return true;
}

bool CForceCurrentMapLocationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", "Location", VELTO_FIELD_OFFSET(CForceCurrentMapLocationAction, location))) != nullptr;
}

bool CForceCurrentMapLocationAction::Execute() {
    // The location itself is told to become the current one; this action never looks up the map.
    if (auto* target = AsScriptTarget<IGameMapLocationTarget>(ResolveNamedClass(location, kGameMapLocationClass),
                                                              kGameMapLocationClass))
        target->EnterLocation();
    return true;
}

} // namespace Velto
