/*
 * Shows or hides a map marker according to whether the hint service still has a hint in the scenes
 * it is given. Update watches for the moment the parent turns from hidden to visible and calls
 * Refresh only then, so the answer stays fixed while the map is open. The playing mode is tested
 * first and overrides that answer. FindLegacyField lets data stored under the field's older name
 * reach the present list.
 */
#include "game/diary/diary_map_objective.h"

#include "core/kyve_interface.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiaryMapObjective, CPanel, "CDiaryMapObjective", 0);

namespace {

// Used both to register the field and to find it again in FindLegacyField, so the two cannot drift
// apart.
constexpr const char* kHierarchiesField = "Hierarchies";

// Playing modes 2 and 3 keep the marker hidden.
bool ModeHidesObjectives() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CProfileManager> profiles = core != nullptr ? core->GetProfileManager() : nullptr;
    const std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    // If the core, the profile manager or an active profile is absent, the mode counts as 0 and
    // the marker is not held back.
    const std::int32_t mode = profile ? profile->GetDifficulty() : 0;
    return profile && (mode == 2 || mode == 3);
}

} // namespace

bool CDiaryMapObjective::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceVectorField<CProject_Hierarchy>(
                                   "", kHierarchiesField, VELTO_FIELD_OFFSET(CDiaryMapObjective, hierarchies))),
                               "A reference to Hierarchies, about which the information is provided.") != nullptr;
}

CDiaryMapObjective::CDiaryMapObjective() = default;

CDiaryMapObjective::~CDiaryMapObjective() = default;

void CDiaryMapObjective::Update(float seconds) {
    CPanel::Update(seconds);
    if (ModeHidesObjectives()) {
        // Tested on every update, so a marker that something else makes visible is hidden again.
        // parentWasVisible_ is not updated in these modes.
        if (IsVisible())
            SetVisible(false);
        return;
    }
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    const bool parentVisible = parent && parent->IsVisible();
    if (!parentWasVisible_ && parentVisible)
        Refresh();
    // Stored on each pass so that Refresh runs once per showing: hidden to visible triggers it,
    // visible to visible does not.
    parentWasVisible_ = parentVisible;
}

void CDiaryMapObjective::Refresh() {
    IHintService* hints = GetHintService();
    // The project that owns this hierarchy is preferred; the global one serves when the owner is
    // no project.
    std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    if (!project)
        project = CProject::GetProject();
    if (hints == nullptr || !project)
        return;
    for (const reference_ptr<CProject_Hierarchy>& entry : hierarchies) {
        const std::shared_ptr<CProject_Hierarchy> node = entry.Lock();
        if (!node)
            continue;
        // The scene of the node, as the project has it loaded.
        const std::shared_ptr<CHierarchy> scene = project->GetHierarchyOfNode(node);
        if (!scene)
            continue;
        // Each loaded scene overwrites the answer before it: with a hint in the first and none in
        // the last, the marker ends hidden. Entries without a node or a loaded scene are skipped,
        // and if all are, the visibility stays as it was.
        SetVisible(hints->HasHintIn(scene));
    }
}

std::shared_ptr<CClassField> CDiaryMapObjective::FindLegacyField(const std::string& name, const std::string& group,
                                                                 bool& outWhole) const {
    // The old name counts only outside any group. Other names, and this one when no class info is
    // found, go on to CPanel.
    if (name == "Hierarchy" && group.empty()) {
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField(kHierarchiesField);
    }
    return CPanel::FindLegacyField(name, group, outWhole);
}

} // namespace Velto
