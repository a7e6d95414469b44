/*
 * Reports the first win among the scene's hidden-object instances by running one of two action
 * groups. OnLoaded connects Init to the loading of every instance's minigame; the first load runs
 * Init, which connects both handlers to the wins. The handlers share fired_, so whichever runs
 * first silences the other until Init runs again. All connections go by function name, so the
 * names registered in RegisterMembers must match the strings used there.
 */
#include "featurepack/widgets/ho_tracker.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPK4HoTracker, CHierarchyObject, "CFPK4HoTracker", 0);

namespace {

std::vector<std::shared_ptr<CHOInstance>> InstancesOf(const CHierarchyObject& tracker) {
    std::vector<std::shared_ptr<CHOInstance>> instances;
    CHierarchy* hierarchy = tracker.GetOwningHierarchy();
    // A tracker outside a hierarchy gets an empty list, so the callers' loops simply do nothing.
    if (!hierarchy)
        return instances;
    if (const auto found = hierarchy->CollectObjectsOfClass(CHOInstance::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
            if (auto instance = DynamicCast<CHOInstance>(object))
                instances.push_back(std::move(instance));
    return instances;
}

} // namespace

bool CFPK4HoTracker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPK4HoTracker;
    bool ok = AddActionGroupField(classInfo, "Events", kSceneGroupName) != nullptr;
    ok = AddActionGroupField(classInfo, "Events", kGameGroupName) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnHoSceneFinished", &C::OnHoSceneFinished)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnHoGameFinished", &C::OnHoGameFinished)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Init", &C::Init)) != nullptr && ok;
    return ok;
}

void CFPK4HoTracker::OnLoaded() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // In the editor nothing is connected, so the tracker stays idle there.
    if (!hierarchy || hierarchy->IsEditorMode())
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const std::shared_ptr<CHOInstance>& instance : InstancesOf(*this))
        instance->ConnectTriggerOnce("OnMinigameLoaded", self, "Init", false);
}

void CFPK4HoTracker::Init() {
    // Cleared before connecting, so wins that come after this arming are reported even if an
    // earlier one was.
    fired_ = false;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!self)
        return;
    for (const std::shared_ptr<CHOInstance>& instance : InstancesOf(*this)) {
        // Armed once for all instances: later loads do not re-arm it.
        instance->DisconnectTrigger("OnMinigameLoaded", self, "Init");
        const std::shared_ptr<CHoMinigameBase> minigame = instance->GetHoMinigame();
        // Such an instance gets neither connection, so even a win through its scene goes
        // unreported.
        if (!minigame)
            continue;
        // The same event name comes from two sources: from the instance it means the scene was
        // finished, from the minigame that the game was.
        instance->ConnectTriggerOnce("OnWin", self, "OnHoSceneFinished", false);
        minigame->ConnectTriggerOnce("OnWin", self, "OnHoGameFinished", false);
    }
}

void CFPK4HoTracker::OnHoSceneFinished() {
    if (fired_)
        return;
    // Set before the actions run, so a second win caused by one of them is ignored. With two
    // instances, a scene win in the first also silences a later game win in the second.
    fired_ = true;
    RunEventActions(kSceneGroupName);
}

void CFPK4HoTracker::OnHoGameFinished() {
    if (fired_)
        return;
    fired_ = true;
    RunEventActions(kGameGroupName);
}

} // namespace Velto
