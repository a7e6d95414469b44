/*
 * Runs the board of the block-rotation puzzle: it gathers points, blocks and rotators, answers
 * where a dragged block should go next, and drives finish, solve and reset. InitMinigame fills the
 * lists and builds the path network before anything else can use them. Questions about a drag go
 * through UpdatePath, which keeps one way for one pair of block and target point and searches
 * again only when that pair changes. The pieces are held weakly, so loops over them skip those
 * that have died, while the cached way holds its points strongly until it is cleared.
 */
#include "minigames/block_rotation/blocks2_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/block_rotation/block2.h"
#include "minigames/block_rotation/block_paths.h"
#include "minigames/block_rotation/blocks2_rotator.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/path_points/block_routines.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <array>

namespace Velto {

VELTO_RTTI_CLASS(CBlocks2Minigame, CBaseMinigame, "CBlocks2Minigame", 0);

namespace {

constexpr const char* kBlocks2SoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Every object of the class in the board's whole hierarchy, in the hierarchy's order.
template <class T>
std::vector<std::weak_ptr<T>> CollectBlocks2Pieces(const CHierarchyObject& object) {
    // An object without a hierarchy gives an empty list, which the board then treats as having no
    // pieces.
    std::vector<std::weak_ptr<T>> found;
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return found;
    if (const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(T::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects())
            if (std::shared_ptr<T> typed = DynamicCast<T>(each))
                found.push_back(typed);
    return found;
}

template <class T>
std::vector<std::shared_ptr<T>> LiveBlocks2Pieces(const std::vector<std::weak_ptr<T>>& list) {
    // The copy holds the pieces alive through the caller's loop, even if a call made in that loop
    // empties the board's own list.
    std::vector<std::shared_ptr<T>> alive;
    alive.reserve(list.size());
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

struct SBlocks2Rect {
    float left;
    float top;
    float right;
    float bottom;
};

// The two corners can swap sides as a block turns, so they are sorted per axis: (10, 40) and (30,
// 20) give left 10, top 20, right 30, bottom 40. Without this the overlap widths would come out
// negative.
SBlocks2Rect Blocks2RectOf(const CBlock2& block) {
    const std::array<vec2, 4> corners = block.GetWorldCorners();
    const vec2& a = corners[0];
    const vec2& b = corners[3];
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The engine's own manager goes first and the core's input is the fallback. Either source may be
// missing, so the result can be null and callers test it.
std::shared_ptr<IWidgetsInputManager> Blocks2InputManager() {
    if (std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        return manager;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

} // namespace

bool CBlocks2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBlocks2Minigame;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFloatField("", "Block speed", VELTO_FIELD_OFFSET(C, blockSpeed_))) != nullptr;
    // The call stands to the left of "&& ok" so that a field is still added after an earlier one
    // failed; with ok first, the rest would be skipped.
    ok = classInfo->AddField(CreateBoolField("", "Use Block speed during drag", VELTO_FIELD_OFFSET(C, useSpeedDuringDrag_))) !=
             nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(
                             CreateStringField("", "Sound on block move", VELTO_FIELD_OFFSET(C, moveSound_)),
                             kBlocks2SoundFilter)),
                         kFieldFlagFileName) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Duration of sound", VELTO_FIELD_OFFSET(C, soundDuration_))) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(
                             CreateStringField("", "Rotation sound", VELTO_FIELD_OFFSET(C, rotationSound_)),
                             kBlocks2SoundFilter)),
                         kFieldFlagFileName) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateFloatField("", "Rotation Sound Duration", VELTO_FIELD_OFFSET(C, rotationSoundDuration_))) != nullptr &&
         ok;
    return ok;
}

CBlocks2Minigame::CBlocks2Minigame() = default;
CBlocks2Minigame::~CBlocks2Minigame() = default;

std::vector<std::shared_ptr<CBlock2>> CBlocks2Minigame::GetBlocks() const { return LiveBlocks2Pieces(blocks_); }
std::vector<std::shared_ptr<CBlocks2Rotator>> CBlocks2Minigame::GetRotators() const {
    return LiveBlocks2Pieces(rotators_);
}

// The order matters here. Blocks and rotators get their board before TakeStart, and the rotators
// come after the loop that lets the points take input, so that loop cannot undo what
// ActivateFacingPathpoint does to a point. Start positions are taken only the first time, so a
// later call does not record a half-played board as the start.
void CBlocks2Minigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CBlocks2Minigame> self = DynamicCast<CBlocks2Minigame>(GetSelf());
    const bool first = IsFirstTimeInitialized();
    ClearPathCache();
    pathpoints_ = CollectBlocks2Pieces<CPathpoint>(*this);
    // Built now, so that the buffers of the searches a drag makes are there before it.
    network_.Forget();
    // Without the Forget above, an unchanged link epoch would make this return at once with the
    // arrays of the previous list.
    network_.Refresh(pathpoints_);
    // A shortest way visits a point at most once, so the number of points is room enough; likewise
    // held_ below needs at most one entry for a block.
    path_.reserve(network_.GetPointCount());
    for (const std::shared_ptr<CPathpoint>& point : LiveBlocks2Pieces(pathpoints_))
        point->SetNoInput(false);
    blocks_ = CollectBlocks2Pieces<CBlock2>(*this);
    held_.reserve(blocks_.size());
    for (const std::shared_ptr<CBlock2>& block : GetBlocks()) {
        block->SetBoard(self);
        if (first)
            block->TakeStart();
    }
    rotators_ = CollectBlocks2Pieces<CBlocks2Rotator>(*this);
    for (const std::shared_ptr<CBlocks2Rotator>& rotator : GetRotators()) {
        rotator->SetBoard(self);
        if (first)
            rotator->TakeStart();
        rotator->ActivateFacingPathpoint();
    }
}

bool CBlocks2Minigame::IsAnyRotatorBusy() const {
    for (const std::weak_ptr<CBlocks2Rotator>& entry : rotators_)
        if (const std::shared_ptr<CBlocks2Rotator> rotator = entry.lock(); rotator && rotator->IsBusy())
            return true;
    return false;
}

// Dead entries do not count, so a board with no live pieces is idle.
bool CBlocks2Minigame::IsIdle() const {
    for (const std::weak_ptr<CBlock2>& entry : blocks_)
        if (const std::shared_ptr<CBlock2> block = entry.lock(); block && (block->IsDragging() || block->IsMoving()))
            return false;
    return !IsAnyRotatorBusy();
}

// Returns null when no live point takes input. The starting bestDistance of 0 is not compared with
// anything until a first point has been chosen.
std::shared_ptr<CPathpoint> CBlocks2Minigame::FindNearestPathpoint(float x, float y) const {
    std::shared_ptr<CPathpoint> best;
    float bestDistance = 0.0f;
    for (const std::weak_ptr<CPathpoint>& entry : pathpoints_) {
        std::shared_ptr<CPathpoint> point = entry.lock();
        if (!point || point->IsNoInput())
            continue;
        const float distance = BlockSquaredDistance(point->GetPosition(), {x, y});
        if (!best || distance < bestDistance) {
            bestDistance = distance;
            best = std::move(point);
        }
    }
    return best;
}

std::shared_ptr<CBlock2> CBlocks2Minigame::FindBlockOn(const std::shared_ptr<CPathpoint>& point) const {
    // A block without a current point would compare equal to null, so a null question would
    // otherwise find that block.
    if (!point)
        return nullptr;
    for (const std::weak_ptr<CBlock2>& entry : blocks_)
        if (std::shared_ptr<CBlock2> block = entry.lock(); block && block->IsOnPathpoint(point))
            return block;
    return nullptr;
}

void CBlocks2Minigame::ClearPathCache() {
    cachedBlock_.reset();
    cachedTarget_.reset();
    path_.clear();
}

// The pointer's position is reduced to its nearest point before the cache is consulted. Moving
// from (100, 100) to (103, 101) costs no search as long as the same point stays nearest. The
// refresh comes first because the index found is only good for the current arrays.
void CBlocks2Minigame::UpdatePath(const vec2& target, const std::shared_ptr<CBlock2>& block) {
    network_.Refresh(pathpoints_);
    const std::int32_t nearest = network_.FindNearest(target.x, target.y);
    // The cached target is held, so no other point can have taken its address.
    if (block && cachedBlock_ == block && cachedTarget_.get() == network_.PointAt(nearest))
        return;
    // The pair is stored before the early returns, so an answer of "no way" is remembered too and
    // is not worked out again on the next call.
    cachedTarget_ = network_.LockAt(nearest);
    cachedBlock_ = block;
    path_.clear();
    if (!block)
        return;
    const std::shared_ptr<CPathpoint> from = block->GetCurrentPathpoint();
    if (!from || !cachedTarget_ || from == cachedTarget_)
        return;
    ++searches_;
    // The points the blocks stand on, looked up once rather than at every link the search tries.
    held_.clear();
    // The moved block's own point is among these, which does not hinder it: the search tests
    // points it enters, not the one it starts from. The raw pointers are used only within this
    // call.
    for (const std::weak_ptr<CBlock2>& entry : blocks_)
        if (const std::shared_ptr<CBlock2> each = entry.lock())
            if (const std::shared_ptr<CPathpoint> on = each->GetPathpoint())
                held_.push_back(on.get());
    // True also covers a target that cannot be reached, with the way left empty. Only a refusal
    // goes on to the steps below.
    if (network_.Find(*from, *cachedTarget_, held_, path_))
        return;
    // A link edited since the arrays were built: once more over new ones, else the plain search.
    network_.Forget();
    network_.Refresh(pathpoints_);
    if (network_.Find(*from, *cachedTarget_, held_, path_))
        return;
    path_ = FindBlockPath(from, cachedTarget_, [this](const CPathpoint& point) {
        return std::find(held_.begin(), held_.end(), &point) != held_.end();
    });
}

// With two or more points left the block heads for the first of them. With one or none, the place
// comes from projecting the target onto the block's links, so the block can follow the pointer
// part of the way along a link.
vec2 CBlocks2Minigame::GetWaypoint(const vec2& target, const std::shared_ptr<CBlock2>& block) {
    UpdatePath(target, block);
    if (path_.size() >= 2)
        return path_.front()->GetPosition();
    if (!block)
        return target;
    return ProjectOntoPath<SAuthoredNeighbours>(*block, target, target);
}

std::shared_ptr<CPathpoint> CBlocks2Minigame::GetNextPathpoint(const vec2& target, const std::shared_ptr<CBlock2>& block) {
    UpdatePath(target, block);
    if (path_.size() >= 2)
        return path_.front();
    if (path_.empty())
        return nullptr;
    const std::shared_ptr<CPathpoint> only = path_.front();
    // The last point counts as next only if the waypoint falls exactly on it. For a point at x
    // 100, a waypoint at x 99.5 means the pointer is still short of it, and the answer is null.
    const vec2 waypoint = GetWaypoint(target, block);
    const vec2& at = only->GetPosition();
    return at.x == waypoint.x && at.y == waypoint.y ? only : nullptr;
}

// Drops the step just reached without a new search: A, B, C becomes B, C while block and target
// stay cached. A point that is not the front one, or another block, changes nothing.
void CBlocks2Minigame::ConsumePathStep(const std::shared_ptr<CPathpoint>& point, const std::shared_ptr<CBlock2>& block) {
    if (cachedBlock_ == block && block && !path_.empty() && path_.front() == point)
        path_.erase(path_.begin());
}

bool CBlocks2Minigame::BlockOverlapsAnother(const CBlock2& block) const {
    const SBlocks2Rect mine = Blocks2RectOf(block);
    for (const std::weak_ptr<CBlock2>& entry : blocks_) {
        const std::shared_ptr<CBlock2> other = entry.lock();
        if (!other || other.get() == &block)
            continue;
        const SBlocks2Rect theirs = Blocks2RectOf(*other);
        const float width = std::min(mine.right, theirs.right) - std::max(mine.left, theirs.left);
        const float height = std::min(mine.bottom, theirs.bottom) - std::max(mine.top, theirs.top);
        // Both sides must be positive. Blocks that only touch, such as 0 to 50 beside 50 to 100,
        // have width 0 and do not overlap. Blocks apart on both axes give two negative values,
        // whose product would wrongly look like an area.
        if (width > 0.0f && height > 0.0f)
            return true;
    }
    return false;
}

void CBlocks2Minigame::CheckSolved() { CheckBlocksSolved(*this, blocks_); }

void CBlocks2Minigame::PlayMoveSound() {
    if (!moveSound_.empty())
        PlaySound(moveSound_);
}

void CBlocks2Minigame::PlayRotationSound() {
    if (!rotationSound_.empty())
        PlaySound(rotationSound_);
}

// The board holds a reference to itself because the calls below may release the last one held
// elsewhere. Blocks and rotators stop taking input before the base class finishes the game.
void CBlocks2Minigame::Finish() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (const std::shared_ptr<IWidgetsInputManager> input = Blocks2InputManager())
        input->RequestReset();
    for (const std::shared_ptr<CBlock2>& block : GetBlocks())
        block->SetNoInput(true);
    for (const std::shared_ptr<CBlocks2Rotator>& rotator : GetRotators())
        rotator->SetNoInput(true);
    CBaseMinigame::Finish();
}

void CBlocks2Minigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (const std::shared_ptr<IWidgetsInputManager> input = Blocks2InputManager())
        input->RequestReset();
    // Busy rotators are stepped before the blocks are placed, so whatever that step does to a
    // block is overwritten by its correct place and not the reverse.
    for (const std::shared_ptr<CBlocks2Rotator>& rotator : GetRotators())
        if (rotator->IsBusy())
            rotator->StepRotation(0.0f, true);
    for (const std::shared_ptr<CBlock2>& block : GetBlocks())
        block->PlaceCorrectly();
    // The blocks were moved without any change of block or target, which UpdatePath would not
    // notice, so the old way is dropped here, as in Reset.
    ClearPathCache();
    CBaseMinigame::Solve();
}

void CBlocks2Minigame::Reset() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const std::shared_ptr<CBlocks2Rotator>& rotator : GetRotators())
        rotator->ResetToStart();
    for (const std::shared_ptr<CBlock2>& block : GetBlocks())
        block->PlaceAtStart();
    ClearPathCache();
}

void CBlocks2Minigame::Destroy() {
    pathpoints_.clear();
    network_.Forget();
    blocks_.clear();
    rotators_.clear();
    // Forget only marks the arrays as outdated, and they hold their points weakly. The cached
    // target and the way hold theirs strongly, so clearing them is what lets those points go.
    ClearPathCache();
    CBaseMinigame::Destroy();
}

} // namespace Velto
