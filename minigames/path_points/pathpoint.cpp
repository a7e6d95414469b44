/*
 * Turns the authored links of a path point into the neighbour list that puzzles walk. Registration
 * exposes the authored list and the flags as fields; loading copies each resolved link into the
 * point's own neighbours and adds the reverse entry to the target; a change of the authored field
 * rebuilds the point's own list. Editor mode decides the rest: there the point keeps its marker
 * and draws its links on each update, elsewhere it hides at load and may go idle.
 */
#include "minigames/path_points/pathpoint.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CPathpoint, CPanel, "CPathpoint", 0);

namespace {

constexpr const char* kMarkerTexture = "_whitetex.png";
// Shared by the registration and OnNotification, which recognises the field by this name; with two
// spellings an edit would no longer rebuild the neighbours.
constexpr const char* kNextPathpointsName = "Next pathpoints";

} // namespace

bool CPathpoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPathpoint;
    bool ok = true;
    // AddField stands before "&& ok", so a failed field does not keep the later ones from being
    // registered, while ok still ends up false.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CPathpoint>("", kNextPathpointsName, VELTO_FIELD_OFFSET(C, nextPathpoints_)));
    add(CreateBoolField("", "Start pathpoint", VELTO_FIELD_OFFSET(C, start_)));
    add(CreateBoolField("", "End pathpoint", VELTO_FIELD_OFFSET(C, end_)));
    add(CreateBoolField("", "Special pathpoint", VELTO_FIELD_OFFSET(C, special_)));
    add(CreateBoolField("", "Checkpoint pathpoint", VELTO_FIELD_OFFSET(C, checkpoint_)));
    add(CreateBoolField("", "Blocked", VELTO_FIELD_OFFSET(C, blocked_)));
    add(CreateFloatField("", "Progress", VELTO_FIELD_OFFSET(C, progress_)));
    ok = classInfo->AddFunction(MakeFunctionDef("Block", &C::Block)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Unblock", &C::Unblock)) && ok;
    for (const char* event : {"OnPathpointPassed", "OnPathpointPassedForward", "OnPathpointPassedBackward"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CPathpoint::CPathpoint() = default;
CPathpoint::~CPathpoint() = default;

// A point without an owning hierarchy counts as in play: it hides at load and draws no lines.
bool CPathpoint::IsInEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void CPathpoint::ShowAsMarker() {
    SetTexture(kMarkerTexture);
    SetWidth(kMarkerSize);
    SetHeight(kMarkerSize);
    SetPivotInCenter(true);
}

// The range test comes before the cast, since -1 as size_t would turn into a huge index. Callers
// must test the result even for a valid index, as the entry may no longer resolve.
std::shared_ptr<CPathpoint> CPathpoint::GetNeighbour(std::int32_t index) const {
    if (index < 0 || index >= GetNeighbourCount())
        return nullptr;
    return neighbours_[static_cast<std::size_t>(index)].Lock();
}

std::shared_ptr<CPathpoint> CPathpoint::GetNextPathpointsEntry(std::int32_t index) const {
    if (index < 0 || index >= GetNextPathpointsCount())
        return nullptr;
    return nextPathpoints_[static_cast<std::size_t>(index)].Lock();
}

// Runs from another point's OnLoaded, possibly before this point has loaded itself. Duplicates are
// found by the resolved object, so an entry that does not resolve matches nothing.
void CPathpoint::AddNeighbour(const std::shared_ptr<CPathpoint>& point) {
    if (!point)
        return;
    for (const reference_ptr<CPathpoint>& entry : neighbours_)
        if (entry.Lock() == point)
            return;
    reference_ptr<CPathpoint> entry;
    entry = point;
    neighbours_.push_back(entry);
}

void CPathpoint::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    ShowAsMarker();
}

void CPathpoint::OnLoaded() {
    CPanel::OnLoaded();
    const std::shared_ptr<CPathpoint> self = DynamicCast<CPathpoint>(GetSelf());
    // The list is not cleared first, because points loaded earlier may already have put their
    // reverse entries in it. With A listing B and B listing nothing, A's load gives A the entry B
    // and B the entry A; B's own load then adds nothing.
    for (const reference_ptr<CPathpoint>& entry : nextPathpoints_) {
        const std::shared_ptr<CPathpoint> target = entry.Lock();
        if (!target)
            continue;
        // The own entry takes no duplicate test: two points listing each other leave the
        // second-loaded one holding the first twice.
        neighbours_.push_back(entry);
        target->AddNeighbour(self);
    }
    if (IsInEditor())
        ShowAsMarker();
    else
        SetVisible(false);
}

void CPathpoint::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field || field->GetName() != kNextPathpointsName)
        return;
    // The reverse entries other points added come back only with the next load.
    neighbours_.clear();
    for (const reference_ptr<CPathpoint>& entry : nextPathpoints_)
        if (entry.Lock())
            neighbours_.push_back(entry);
}

void CPathpoint::Update(float seconds) {
    CPanel::Update(seconds);
    // Outside the editor a point's frame is its panel's (a hierarchy's mode never changes):
    // it rests as a panel does and is woken as one, so a board's hundreds of points cost no walk.
    if (!IsInEditor()) {
        MarkUpdateIdleIf<CPathpoint>([this] { return HasNothingToUpdateAsPanel(); });
        return;
    }
    IKyve* core = GetMinigamesCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    // Draws the authored links, not the neighbours, so a link listed on one end gives one line.
    for (const reference_ptr<CPathpoint>& entry : nextPathpoints_)
        if (const std::shared_ptr<CPathpoint> target = entry.Lock())
            renderer->AddDebugLine(GetPositionAbsolute(), target->GetPositionAbsolute(), color{1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace Velto
