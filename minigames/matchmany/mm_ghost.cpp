/*
 * Moves a destroyed object's image to its target and keeps the board's stock of such ghosts. The
 * stock is either created from the objects on the grid or gathered from the ghosts already under
 * the garbage object. LaunchGhost takes one from the pool, starts its flight and hangs it under
 * the target; the ghost's own Update moves it and, at the end, gives it back through ReturnGhost.
 * The ghost finds its board through its ancestors and remembers it, which has to happen before it
 * is moved out of the board.
 */
#include "minigames/matchmany/mm_ghost.h"

#include "hierarchy/hierarchy.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

#include <algorithm>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CMMGhost, CPanel, "CMMGhost", 0);

CMMGhost::CMMGhost() = default;
CMMGhost::~CMMGhost() = default;

void CMMGhost::OnLoaded() {
    CPanel::OnLoaded();
    // A loaded ghost starts fully transparent; the fade in Update brings it up during a flight.
    SetAlpha(0.0f);
}

void CMMGhost::StartFlight(const vec2& from, const vec2& to, float seconds) {
    start_ = from;
    end_ = to;
    duration_ = seconds;
    elapsed_ = 0.0f;
    flying_ = true;
}

void CMMGhost::Update(float seconds) {
    CPanel::Update(seconds);
    if (!flying_)
        return;
    elapsed_ += seconds;
    if (elapsed_ > duration_) {
        // The ghost is hidden and marked as landed before it goes back, so the pool receives one
        // that is ready for another launch.
        SetVisible(false);
        elapsed_ = 0.0f;
        flying_ = false;
        if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
            minigame->ReturnGhost(DynamicCast<CMMGhost>(GetSelf()));
        return;
    }
    // From x = 0 to x = 130 with a duration of 0.65, an elapsed time of 0.13 gives a share of 0.2
    // and x = 26. The fade runs on its own clock: alpha is 0.5 at 0.05 s and stays 1 from 0.1 s
    // on.
    const float share = elapsed_ / duration_;
    SetPositionAbsolute({start_.x + (end_.x - start_.x) * share, start_.y + (end_.y - start_.y) * share});
    SetAlpha(std::clamp(elapsed_ / kFadeInSeconds, 0.0f, 1.0f));
}

std::shared_ptr<CMatchManyMinigame> CMMGhost::GetMinigame() const {
    // The remembered board wins over the current ancestors, so a ghost flying under a target
    // elsewhere still finds its way back. A failed search leaves the pointer empty and the next
    // call tries again.
    if (std::shared_ptr<CMatchManyMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CMatchManyMinigame> found;
    for (CHierarchyObject* up = GetParent().get(); up != nullptr && !found; up = up->GetParent().get())
        found = DynamicCast<CMatchManyMinigame>(up->GetSelf());
    minigame_ = found;
    return found;
}

// The board's pool.

void CMatchManyMinigame::CreateGhostPool() {
    const std::shared_ptr<CHierarchyObject> garbage = garbage_.Lock();
    if (!garbage)
        return;
    ghostPool_.clear();
    // Objects are counted first, so that the pool has one ghost for each and its room is reserved
    // in one go.
    std::size_t objects = 0;
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell); tile && tile->GetCurrentGem())
                ++objects;
    ghostPool_.reserve(objects);
    for (std::size_t index = 0; index < objects; ++index)
        if (const std::shared_ptr<CMMGhost> ghost =
                DynamicCast<CMMGhost>(garbage->CreateChild("CMMGhost", "ghost_" + std::to_string(index)))) {
            ghost->SetAlphaBlendMode(2);
            ghost->SetVisible(false);
            ghostPool_.emplace_back(ghost);
        }
}

void CMatchManyMinigame::CollectGhostPool() {
    const std::shared_ptr<CHierarchyObject> garbage = garbage_.Lock();
    if (!garbage)
        return;
    // The pool is rebuilt from the ghosts found under the garbage object; those lying elsewhere
    // are left to LandSavedGhosts.
    ghostPool_.clear();
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    if (const std::shared_ptr<CClassTypeInfo> info = FindClass("CMMGhost"))
        CollectChildrenOfType(garbage, info, found);
    for (const std::shared_ptr<CHierarchyObject>& ghost : found)
        if (const std::shared_ptr<CMMGhost> typed = DynamicCast<CMMGhost>(ghost))
            ghostPool_.emplace_back(typed);
    // The scene's other objects may load after the board: the first update lands them.
    landSavedGhosts_ = true;
    WakeUpdate();
}

void CMatchManyMinigame::LandSavedGhosts() {
    // Cleared before the checks, so the search is made once even when it has to give up.
    landSavedGhosts_ = false;
    const std::shared_ptr<CHierarchyObject> garbage = garbage_.Lock();
    const std::shared_ptr<CClassTypeInfo> info = FindClass("CMMGhost");
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!garbage || !info || hierarchy == nullptr)
        return;
    // A ghost saved in flight lies under its target, and no flight survives a load: it lands
    // now. Ghosts inside another board are that board's.
    std::vector<std::shared_ptr<CHierarchyObject>> everywhere;
    CollectChildrenOfType(hierarchy->GetRoot(), info, everywhere);
    for (const std::shared_ptr<CHierarchyObject>& object : everywhere) {
        const std::shared_ptr<CMMGhost> ghost = DynamicCast<CMMGhost>(object);
        // A flying ghost was launched after the load and will return by itself, and one directly
        // under the garbage object needs no move; returning it here could put it in the pool
        // twice.
        if (!ghost || ghost->IsFlying() || ghost->GetParent() == garbage)
            continue;
        const std::shared_ptr<CMatchManyMinigame> owner = ghost->GetMinigame();
        // A ghost with no board among its ancestors is taken in by this one.
        if (owner && owner.get() != this)
            continue;
        ghost->SetVisible(false);
        ghost->SetAlpha(0.0f);
        ReturnGhost(ghost);
    }
}

void CMatchManyMinigame::LaunchGhost(const std::shared_ptr<CMMObject>& object) {
    // With the pool empty the object simply goes without a ghost.
    if (!object || ghostPool_.empty())
        return;
    std::shared_ptr<CHierarchyObject2D> target = object->GetGhostTarget();
    // An object without a target of its own sends its ghost to the garbage object; if that is
    // missing too, the ghost stays over the object for the whole flight.
    if (!target)
        target = DynamicCast<CHierarchyObject2D>(garbage_.Lock());
    const std::shared_ptr<CMMGhost> ghost = ghostPool_.back().Lock();
    // Removed before the check, so an entry whose ghost no longer exists is dropped and cannot
    // block the next launch.
    ghostPool_.pop_back();
    if (!ghost)
        return;
    ghost->SetVisible(true);
    ghost->SetTexture(object->GetGhostTexture());
    ghost->FitSizeToTexture();
    const vec2 to = target ? target->GetPositionAbsolute() : object->GetPositionAbsolute();
    // Both ends are absolute positions and Update sets absolute positions, so the change of parent
    // below does not bend the path.
    ghost->StartFlight(object->GetPositionAbsolute(), to, CMMGhost::kFlightSeconds);
    ghost->Play();
    // Found while the ghost still lies in the board: its target is often outside, and a ghost
    // that cannot find the board when it lands never comes back to the pool.
    ghost->GetMinigame();
    if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && target)
        hierarchy->ReparentObject(ghost, target, false);
}

void CMatchManyMinigame::ReturnGhost(const std::shared_ptr<CMMGhost>& ghost) {
    if (!ghost)
        return;
    // The ghost joins the pool even if there is no garbage object or hierarchy to move it with.
    ghostPool_.emplace_back(ghost);
    if (const std::shared_ptr<CHierarchyObject> garbage = garbage_.Lock())
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->ReparentObject(ghost, garbage, false);
}

} // namespace Velto
