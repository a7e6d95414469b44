#pragma once
// What every feature-pack action and condition shares: the services are looked up afresh at
// each use through the library's core, and two guards tell an action to do nothing at all.
#include <cstdint>
#include <memory>

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "featurepack/featurepack_library.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_owner.h"

namespace Velto {

// The hub of the library's core; empty without a library or a hub.
inline std::shared_ptr<IFeaturePack> GetFeaturePackHub() {
    IKyve* core = GetFeaturePackCore();
    return core ? core->GetFeaturePack() : nullptr;
}

// One of the hub's services, e.g. GetFeaturePackService(&IFeaturePack::GetRatingService);
// empty when any link is missing.
template <class Service>
std::shared_ptr<Service> GetFeaturePackService(std::shared_ptr<Service> (IFeaturePack::*getter)()) {
    const std::shared_ptr<IFeaturePack> hub = GetFeaturePackHub();
    return hub ? ((*hub).*getter)() : nullptr;
}

inline std::shared_ptr<ICredentialsService> GetFeaturePackCredentials(std::int32_t kind) {
    const std::shared_ptr<IFeaturePack> hub = GetFeaturePackHub();
    return hub ? hub->GetCredentialsService(kind) : nullptr;
}

// The object's tree is finishing all its animations at once (a fast-forward).
inline bool IsFinishingAnimationsGuard(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy && hierarchy->IsFinishingAnimations();
}

// The owner of the object's tree has a location switch pending.
inline bool IsSwitchPendingGuard(const CHierarchyObject& object) {
    const std::shared_ptr<CHierarchyObject> owner = object.GetHierarchyOwner();
    IHierarchyOwner* project = AsHierarchyOwner(owner.get());
    return project && project->IsSwitchPending();
}

// Which guards an action obeys.
enum class FeaturePackGuards { None, FastForward, FastForwardAndSwitch };

// True when the action is to do nothing and report success.
inline bool ShouldSkipFeaturePackAction(const CHierarchyObject& action, FeaturePackGuards guards) {
    switch (guards) {
    case FeaturePackGuards::None: return false;
    case FeaturePackGuards::FastForward: return IsFinishingAnimationsGuard(action);
    case FeaturePackGuards::FastForwardAndSwitch:
        return IsFinishingAnimationsGuard(action) || IsSwitchPendingGuard(action);
    }
    return false;
}

} // namespace Velto
