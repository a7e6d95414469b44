/*
 * Forms one node of the graph that the minigame turns into segments. The links set in the data are
 * kept apart from the neighbour list used during play, which OnLoaded fills in both directions and
 * which can be changed later without touching the saved links. A parallel cache serves quick
 * lookups by index and must be reset whenever the neighbour list changes. The point shows itself
 * as a marker in the editor and is hidden after loading in play.
 */
#include "minigames/labyrinths/gl_pathpoint_m2.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/objects/game_objects_library.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CGLPathpointM2, CPanel, "CGLPathpointM2", 0);

namespace {

constexpr const char* kMarkerTexture = "_whitetex.png";

// The game library's host, or the engine core before the library exists.
IKyve* Host() {
    IKyve* host = GameObjectsLibrary::GetHost();
    return host != nullptr ? host : GetEngineCore();
}

} // namespace

bool CGLPathpointM2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGLPathpointM2;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    // The field is added before the earlier result is considered, so a failure doesn't keep the
    // following registration from running.
    ok = classInfo->AddField(CreateReferenceVectorField<CGLPathpointM2>("", kNextPathpointsName,
                                                                        VELTO_FIELD_OFFSET(C, nextPathpoints_))) !=
             nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", kPassedEvent) != nullptr && ok;
    return ok;
}

CGLPathpointM2::CGLPathpointM2() = default;
CGLPathpointM2::~CGLPathpointM2() = default;

bool CGLPathpointM2::IsInEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void CGLPathpointM2::ShowAsMarker() {
    SetTexture(kMarkerTexture);
    SetWidth(kMarkerSize);
    SetHeight(kMarkerSize);
    SetPivotInCenter(true);
}

std::shared_ptr<CGLPathpointM2> CGLPathpointM2::GetNeighbour(std::int32_t index) const {
    // Null means either an index out of range or a neighbour that has been deleted, so a caller
    // looping up to the count must still test each result.
    if (index < 0 || index >= GetNeighbourCount())
        return nullptr;
    return neighbours_[static_cast<std::size_t>(index)].Lock();
}

void CGLPathpointM2::ResetLiveNeighbours() {
    // Clearing first gives each slot a fresh state. Resizing alone would leave old slots beside
    // entries that have moved, for example after an erase from the middle.
    liveNeighbours_.clear();
    liveNeighbours_.resize(neighbours_.size());
}

CGLPathpointM2* CGLPathpointM2::NeighbourAt(std::int32_t index) const {
    if (index < 0 || index >= GetNeighbourCount())
        return nullptr;
    // This catches a difference in count, but not a list changed to the same length, which is why
    // the methods that edit the neighbours reset the cache themselves.
    if (liveNeighbours_.size() != neighbours_.size())
        liveNeighbours_.resize(neighbours_.size());
    const auto at = static_cast<std::size_t>(index);
    SLiveNeighbour& slot = liveNeighbours_[at];
    // A slot last used in the same epoch takes the shorter lookup; otherwise the reference is
    // resolved again. The raw pointer returned owns nothing and shouldn't be kept.
    const std::uint64_t epoch = GetLinkEpoch();
    CGLPathpointM2* const point =
        slot.epoch == epoch ? slot.live.GetKnownLive(neighbours_[at]) : slot.live.Get(neighbours_[at]);
    slot.epoch = epoch;
    return point;
}

void CGLPathpointM2::AddNeighbour(const std::shared_ptr<CGLPathpointM2>& point) {
    if (!point)
        return;
    // A point is listed once at most by this route. The link goes one way, so the caller must also
    // add this point to the other one.
    for (const reference_ptr<CGLPathpointM2>& entry : neighbours_)
        if (entry.Lock() == point)
            return;
    reference_ptr<CGLPathpointM2> entry;
    entry = point;
    neighbours_.push_back(entry);
    ResetLiveNeighbours();
}

void CGLPathpointM2::RemoveNeighbour(const std::shared_ptr<CGLPathpointM2>& point) {
    if (!point)
        return;
    for (auto entry = neighbours_.begin(); entry != neighbours_.end(); ++entry)
        if (entry->Lock() == point) {
            // The erase invalidates the iterator, so the method returns at once. The other point's
            // entry for this one is untouched.
            neighbours_.erase(entry);
            ResetLiveNeighbours();
            return;
        }
}

void CGLPathpointM2::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    ShowAsMarker();
}

void CGLPathpointM2::OnLoaded() {
    CPanel::OnLoaded();
    const std::shared_ptr<CGLPathpointM2> self = DynamicCast<CGLPathpointM2>(GetSelf());
    for (const reference_ptr<CGLPathpointM2>& entry : nextPathpoints_) {
        const std::shared_ptr<CGLPathpointM2> target = entry.Lock();
        if (!target)
            continue;
        // The own side takes no duplicate test, so a link authored on both ends is listed
        // twice on the point loaded second.
        neighbours_.push_back(entry);
        ResetLiveNeighbours();
        // Adds the way back: if A names B in its data, B lists A after A has loaded, so a handle
        // can travel in both directions.
        target->AddNeighbour(self);
    }
    if (IsInEditor())
        ShowAsMarker();
    else
        SetVisible(false);
}

void CGLPathpointM2::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field || field->GetName() != kNextPathpointsName)
        return;
    // Only the own links: the entries other points added come back with the next load.
    neighbours_.clear();
    // Dead references are dropped here, as they are in OnLoaded, and edits of other fields don't
    // reach this step.
    for (const reference_ptr<CGLPathpointM2>& entry : nextPathpoints_)
        if (entry.Lock())
            neighbours_.push_back(entry);
    ResetLiveNeighbours();
}

void CGLPathpointM2::Update(float seconds) {
    CPanel::Update(seconds);
    if (!IsInEditor())
        return;
    IKyve* core = Host();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    // Draws the saved links, not the play-time neighbours, so the lines show what the data holds.
    for (const reference_ptr<CGLPathpointM2>& entry : nextPathpoints_)
        if (const std::shared_ptr<CGLPathpointM2> target = entry.Lock())
            renderer->AddDebugLine(GetPositionAbsolute(), target->GetPositionAbsolute(), color{1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace Velto
