/*
 * Keeps, for each child of the panel, a list of weak references to the nodes its pointers name,
 * built once on load. Update then searches these lists for the panel's own scene and turns the
 * hint service's answers into a flag and an event.
 */
#include "game/hud/location_group_indicator.h"

#include "game/hud/hierarchy_pointer.h"
#include "game/objects/game_services.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CLocationGroupResolvedIndicator, CPanel, "CLocationGroupResolvedIndicator", 0);

bool CLocationGroupResolvedIndicator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLocationGroupResolvedIndicator;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "indicate", VELTO_FIELD_OFFSET(C, indicate))),
                              0x1) != nullptr;
    // The call stands before "&& ok", so a failed earlier step does not keep this group from being
    // added.
    ok = AddActionGroupField(classInfo, "Events", "OnNoActionsFound") != nullptr && ok;
    return AddActionGroupField(classInfo, "Events", "OnActionsFound") != nullptr && ok;
}

CLocationGroupResolvedIndicator::CLocationGroupResolvedIndicator() = default;

CLocationGroupResolvedIndicator::~CLocationGroupResolvedIndicator() = default;

void CLocationGroupResolvedIndicator::OnLoaded() {
    CPanel::OnLoaded();
    groups_.clear();
    for (std::size_t j = 0; j < GetChildCount(); ++j) {
        // The group is added before the child is checked, so group j always matches child j, even
        // when that child is null and its group stays empty.
        std::vector<std::weak_ptr<CHierarchyObject>>& group = groups_.emplace_back();
        const std::shared_ptr<CHierarchyObject> groupChild = GetChild(j);
        if (!groupChild)
            continue;
        for (std::size_t i = 0; i < groupChild->GetChildCount(); ++i)
            if (const auto pointer = DynamicCast<CHierarchyPointer>(groupChild->GetChild(i)))
                group.push_back(pointer->GetTarget());
    }
}

void CLocationGroupResolvedIndicator::Destroy() {
    CHierarchyObject2D::Destroy();
    groups_.clear();
}

// The first match wins if several groups name the scene. The pointer leads into groups_ and holds
// only until that list changes.
const std::vector<std::weak_ptr<CHierarchyObject>>* CLocationGroupResolvedIndicator::FindOwnGroup() const {
    for (const std::vector<std::weak_ptr<CHierarchyObject>>& group : groups_)
        for (const std::weak_ptr<CHierarchyObject>& entry : group)
            if (LivesInScene(*this, SceneOfNode(*this, entry.lock())))
                return &group;
    return nullptr;
}

void CLocationGroupResolvedIndicator::Update(float seconds) {
    CPanel::Update(seconds);
    if (!GetHierarchyOwner())
        return;
    // The timer starts at 0, so the first frame that takes time already checks. It is then set
    // back to 1 rather than increased by 1: a frame of 2.5 s gives one check, not several in a
    // row.
    checkTimer_ -= seconds;
    if (!(checkTimer_ < 0.0f))
        return;
    checkTimer_ = 1.0f;
    bool found = false;
    IHintService* hints = GetHintService();
    // Without a hint service, or when no group holds this scene, nothing counts as found and the
    // group passes for resolved.
    if (const auto* group = FindOwnGroup(); group != nullptr && hints != nullptr)
        for (const std::weak_ptr<CHierarchyObject>& entry : *group)
            if (const std::shared_ptr<CHierarchy> scene = SceneOfNode(*this, entry.lock());
                scene && hints->HasHintIn(scene)) {
                found = true;
                break;
            }
    // The two values are opposites while nothing has changed, so equal values mean a change. With
    // indicate true and a hint found, indicate becomes false and "OnActionsFound" runs.
    if (found != indicate)
        return;
    // The flag turns before the event runs, so the actions already see the new state.
    indicate = !indicate;
    RunEventActions(indicate ? "OnNoActionsFound" : "OnActionsFound");
}

} // namespace Velto
