/*
 * Shows or hides the button as a hidden-object game's minigame runs or freezes, and on a click
 * turns some of the board's gems into one kind. OnEnter decides whether the button follows
 * anything; Update then finds the instance and its minigame when they become available and keeps
 * both until OnLeave or the next OnEnter. The click uses neither of them: it searches the button's
 * own hierarchy for the board and calls PerformTransformation, a board method whose body is also
 * here.
 */
#include "minigames/matchmany/mm_shuffle_button.h"

#include "core/random.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "game/zoom/hidden_object_service.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_ho_item_generator.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CMMShuffleButton, CButton, "CMMShuffleButton", 0);

namespace {

IHOInventory* ShuffleActiveInventory() {
    IHiddenObjectService* service = GetHiddenObjectService();
    return service != nullptr ? service->GetActiveHOInventory() : nullptr;
}

std::shared_ptr<CHOInstance> ShuffleCurrentInstance() {
    IHOInventory* inventory = ShuffleActiveInventory();
    return inventory != nullptr ? DynamicCast<CHOInstance>(inventory->GetCurrentInstance()) : nullptr;
}

// The tree belongs to a node of exactly the hidden-object game's class: its owner is that node,
// or the project, entering the tree as its current node.
bool IsInHOGame(const CHierarchyObject& object) {
    const std::shared_ptr<CHierarchyObject> owner = object.GetHierarchyOwner();
    if (!owner)
        return false;
    if (owner->GetClassTypeInfo() == CProject_HOGame::StaticClassInfo())
        return true;
    const auto* project = dynamic_cast<const CProject*>(owner.get());
    return project != nullptr && project->IsCurrentNodeHOGame();
}

} // namespace

CMMShuffleButton::CMMShuffleButton() = default;
CMMShuffleButton::~CMMShuffleButton() = default;

void CMMShuffleButton::OnEnter() {
    CButton::OnEnter();
    active_ = IsInHOGame(*this);
    // Strong pointers from an earlier stay are dropped first, so Update can't go on following the
    // minigame of a previous instance.
    instance_.reset();
    minigame_.reset();
    if (active_)
        instance_ = ShuffleCurrentInstance();
}

void CMMShuffleButton::OnLeave() {
    CButton::OnLeave();
    active_ = false;
    instance_.reset();
    minigame_.reset();
    if (IsVisible())
        SetVisible(false);
}

void CMMShuffleButton::Update(float seconds) {
    CButton::Update(seconds);
    if (!active_)
        return;
    // The instance may not exist yet when the button enters, so both look-ups are repeated each
    // update until they succeed.
    if (!instance_)
        instance_ = ShuffleCurrentInstance();
    if (instance_ && !minigame_)
        minigame_ = DynamicCast<CBaseMinigame>(instance_->FindTargetMinigame());
    if (!minigame_)
        return;
    const bool frozen = minigame_->IsTimeFrozen();
    // Visible and frozen must be opposites, so equal values mean the button is in the wrong state:
    // frozen and visible hides it, running and hidden shows it. Otherwise SetVisible isn't called.
    if (frozen == IsVisible())
        SetVisible(!frozen);
}

void CMMShuffleButton::MouseClick(std::int32_t button, const vec2& position) {
    // Holds the button alive to the end of the method, since handling the click in the base class
    // may remove it from the tree.
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    CButton::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CClassTypeInfo> info = FindClass("CMatchManyMinigame");
    if (hierarchy == nullptr || !info)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> boards;
    CollectChildrenOfType(hierarchy->GetRoot(), info, boards);
    // With no board, or with two or more, the click changes nothing.
    if (boards.size() == 1)
        if (const std::shared_ptr<CMatchManyMinigame> board = DynamicCast<CMatchManyMinigame>(boards.front()))
            board->PerformTransformation();
}

// The board's side.

void CMatchManyMinigame::PerformTransformation() {
    std::vector<std::shared_ptr<CMMGem>> candidates;
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell))
                if (const std::shared_ptr<CMMGem> gem = DynamicCast<CMMGem>(tile->GetCurrentGem())) {
                    const std::int32_t state = gem->GetState();
                    // Gems in these four states are already busy, and starting a transformation
                    // would cut into that.
                    if (state != CMMObject::kCountdown && state != CMMObject::kLeaving &&
                        state != CMMObject::kMovingIn && state != CMMObject::kTransforming)
                        candidates.push_back(gem);
                }
    if (gemTemplates_.empty())
        return;
    // Truncates to an index: for a count of 5, 0.5 gives 2, and 1.0 would give 5 but is held to 4.
    // The count must not be 0, as count - 1 would wrap; both uses test for empty first.
    const auto pick = [](std::size_t count) {
        return std::min(static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(count)), count - 1);
    };
    const std::shared_ptr<CMMGem> kind = gemTemplates_[pick(gemTemplates_.size())].lock();
    // Integer division rounds down: 10 candidates change 3 gems, 2 change none.
    for (std::size_t left = candidates.size() / 3; left > 0 && !candidates.empty(); --left) {
        const std::size_t index = pick(candidates.size());
        candidates[index]->StartTransformation(kind);
        // Removing the chosen gem keeps it from being picked twice.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (const std::shared_ptr<CMMHOItemGenerator> generator = GetItemGenerator())
        generator->SetFill(0.0f);
}

} // namespace Velto
