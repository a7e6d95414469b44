// The play of the sokoban board: a click or a drag becomes a walk of the player, possibly
// pushing one block; the walk turns the player first, then follows a smoothed curve through
// the squares' centres; a walk into a threatened square is cut short; at its end the pieces
// settle, the solve test runs, the player walks to the final cell and the traps attack.
#include "minigames/sokoban/sokoban_board.h"

#include "input/gesture_event_info.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_object.h"
#include "minigames/sokoban/sokoban_trap.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <queue>

namespace Velto {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kThird = 0.33333334f;
constexpr float kHalfTurnSlack = 1e-5f;
// Stands for "not reached yet" in the path search, so a first real cost compares as smaller.
constexpr float kFarthest = 3.4028235e38f;

using Square = std::pair<std::int32_t, std::int32_t>;

Square SquareOf(const CSokobanObject& piece) { return {piece.GetColumn(), piece.GetRow()}; }
Square Minus(const Square& a, const Square& b) { return {a.first - b.first, a.second - b.second}; }

vec2 Add(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Sub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 Scale(const vec2& a, float k) { return {a.x * k, a.y * k}; }
vec2 Mid(const vec2& a, const vec2& b) { return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f}; }

float AngleOf(const Square& direction) {
    return SokobanAngle(static_cast<float>(direction.first), static_cast<float>(direction.second));
}

float AngleOfTangent(const vec2& v) { return std::fmod(std::atan2(v.x, -v.y), kTwoPi); }

} // namespace

// Angle 0 points towards lower rows and grows towards higher columns: (0,-1) gives 0, (1,0) a
// quarter turn, (0,1) a half turn and (-1,0) minus a quarter. std::fmod keeps the sign, so results
// run from minus to plus a half turn, not from 0 to a full one.
float SokobanAngle(float dc, float dr) { return std::fmod(std::atan2(dc, -dr), kTwoPi); }

// The four weights add up to 1; u = 0 gives b0 and u = 1 gives b3, while b1 and b2 only pull the
// curve.
vec2 BezierPoint(const vec2& b0, const vec2& b1, const vec2& b2, const vec2& b3, float u) {
    const float v = 1.0f - u;
    const float k0 = v * v * v;
    const float k1 = 3.0f * v * v * u;
    const float k2 = 3.0f * v * u * u;
    const float k3 = u * u * u;
    return {k0 * b0.x + k1 * b1.x + k2 * b2.x + k3 * b3.x, k0 * b0.y + k1 * b1.y + k2 * b2.y + k3 * b3.y};
}

// The derivative of BezierPoint. At u = 0 it is 3 * (b1 - b0), so a control point set a third of a
// step from the end gives a tangent of one whole step.
vec2 BezierTangent(const vec2& b0, const vec2& b1, const vec2& b2, const vec2& b3, float u) {
    const float v = 1.0f - u;
    const float k0 = 3.0f * v * v;
    const float k1 = 6.0f * v * u;
    const float k2 = 3.0f * u * u;
    return {k0 * (b1.x - b0.x) + k1 * (b2.x - b1.x) + k2 * (b3.x - b2.x),
            k0 * (b1.y - b0.y) + k1 * (b2.y - b1.y) + k2 * (b3.y - b2.y)};
}

// Dijkstra's search over the four neighbours of each square. The walk is appended to out, which
// stays untouched when false is returned. The target must be walkable and empty, unless it is the
// start itself.
bool FindWalkPath(const CSokobanBoard& board, const std::shared_ptr<CSokobanCell>& start,
                  const std::shared_ptr<CSokobanCell>& target, SokobanPath& out, bool includeStart) {
    if (!start || !target)
        return false;
    const std::int64_t columns = board.GetColumnCount();
    const std::int64_t rows = board.GetRowCount();
    const auto inGrid = [&](const CSokobanObject& cell) {
        return cell.GetColumn() >= 0 && cell.GetRow() >= 0 && cell.GetColumn() < columns && cell.GetRow() < rows;
    };
    // Both cells index the arrays below, so one outside the grid must be refused first.
    if (!inGrid(*start) || !inGrid(*target))
        return false;
    // Costs by square: the grid is at most a quarter of a million squares.
    const auto squareOf = [&](const CSokobanObject& cell) {
        // Row by row: with 10 columns, row 2 and column 3 give 23.
        return static_cast<std::size_t>(cell.GetRow() * columns + cell.GetColumn());
    };
    const std::size_t count = static_cast<std::size_t>(rows * columns);
    // The search holds plain pointers: the board's list keeps every cell alive, and a shared
    // reference per square visited was most of a click's cost. Only the walk found takes them.
    std::vector<float> cost(count, kFarthest);
    std::vector<const CSokobanCell*> previous(count, nullptr);
    std::vector<const CSokobanCell*> reachedCell(count, nullptr);
    std::vector<bool> settled(count, false);
    // One threatened step costs more than a whole walk without threats, so a detour is preferred.
    // On a 5 by 4 grid it costs 21, while a walk visiting each square once takes at most 19 steps.
    const float threatenedStep = static_cast<float>(rows) * static_cast<float>(columns) + 1.0f;
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const std::size_t first = squareOf(*start);
    cost[first] = 0.0f;
    reachedCell[first] = start.get();
    open.push({0.0f, first});
    static constexpr Square kOffsets[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    bool reached = false;
    while (!open.empty()) {
        const auto [best, index] = open.top();
        open.pop();
        // A cheaper way to a square is pushed as a new entry and the old one stays queued; such
        // leftovers are dropped here.
        if (settled[index] || best > cost[index])
            continue;
        const CSokobanCell* cell = reachedCell[index];
        // The test waits until the target leaves the queue, since its cost may still fall while it
        // is in there.
        if (cell == target.get()) {
            reached = true;
            break;
        }
        settled[index] = true;
        for (const Square& offset : kOffsets) {
            const CSokobanCell* next = board.FindCellAt(cell->GetColumn() + offset.first, cell->GetRow() + offset.second);
            // The start was queued without this test, so the player standing on it does not stop
            // the search.
            if (next == nullptr || !next->IsWalkable() || next->GetOccupant())
                continue;
            const std::size_t at = squareOf(*next);
            if (settled[at])
                continue;
            const float sum = cost[index] + (board.IsCellThreatened(*next) ? threatenedStep : 1.0f);
            if (sum < cost[at]) {
                cost[at] = sum;
                previous[at] = cell;
                reachedCell[at] = next;
                open.push({sum, at});
            }
        }
    }
    if (!reached)
        return false;
    SokobanPath walk;
    // Follows the predecessors back from the target, so the squares come out in reverse and are
    // turned round when appended.
    for (const CSokobanCell* step = target.get(); step != nullptr && step != start.get();
         step = previous[squareOf(*step)])
        walk.push_back(step == target.get() ? target : std::static_pointer_cast<CSokobanCell>(step->GetSelf()));
    // A walk from a square to itself still holds that one square, so success adds at least one.
    if (includeStart || walk.empty())
        walk.push_back(start);
    out.insert(out.end(), walk.rbegin(), walk.rend());
    return true;
}

template <class Visit>
void CSokobanBoard::ForEachListedTrap(Visit&& visit) {
    // A trap's actions may change the list, so the visit runs over the traps as listed now; the
    // copy's room is kept for the next walk's end, and a visit inside a visit copies its own.
    std::vector<std::shared_ptr<CSokobanTrap>> nested;
    const bool outermost = !trapSnapshotInUse_;
    std::vector<std::shared_ptr<CSokobanTrap>>& listed = outermost ? trapSnapshot_ : nested;
    listed.assign(traps_.begin(), traps_.end());
    // The destructor drops the trap references on each way out, an exception included. It is
    // declared after nested and so runs while that list still exists, and it empties the list
    // before lowering the flag, so a visit begun during the clearing would use its own copy.
    struct SRelease {
        std::vector<std::shared_ptr<CSokobanTrap>>& listed;
        bool& inUse;
        bool outermost;
        ~SRelease() {
            listed.clear();
            if (outermost)
                inUse = false;
        }
    } release{listed, trapSnapshotInUse_, outermost};
    if (outermost)
        trapSnapshotInUse_ = true;
    // A visit returns true to go on and false to stop.
    for (const std::shared_ptr<CSokobanTrap>& trap : listed)
        if (!visit(*trap))
            break;
}

// Input.

void CSokobanBoard::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CGameObject::GetExpectedGestures(kinds);
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

void CSokobanBoard::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = 7;
    if (skipped_ || solved_)
        return;
    // Kept in the board's own space, so the square first touched is still found if the board moves
    // during the drag.
    dragStart_ = WorldToLocal(info.position, true);
}

void CSokobanBoard::DragEnd(SDragGestureEventInfo& info) {
    if (skipped_ || solved_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSokobanCell> start = GetCellAtPoint(dragStart_);
    const std::shared_ptr<CSokobanCell> end = GetCellAtPoint(WorldToLocal(info.position, true));
    if (!start || !end)
        return;
    // A drag that begins and ends on the same free square acts as a click there, because PlanMove
    // then starts from the player's square.
    if (!start->IsProtected() && !end->IsProtected() && PlanMove(start, end))
        StartWalk();
    // A drag from one wall square to another puts the puzzle back to its start.
    if (start != end && !start->IsWalkable() && !end->IsWalkable())
        ResetBoard();
}

void CSokobanBoard::MouseClick(std::int32_t button, const vec2& position) {
    CGameObject::MouseClick(button, position);
    if (skipped_ || solved_ || !player_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSokobanCell> cell = GetCellAtPoint(WorldToLocal(position, true));
    if (!cell || cell->IsProtected())
        return;
    // If the player's coordinates match no cell, the first argument is null and PlanMove refuses
    // the move.
    if (PlanMove(GetCellAt(player_->GetColumn(), player_->GetRow()), cell))
        StartWalk();
}

// Planning.

bool CSokobanBoard::PlanMove(std::shared_ptr<CSokobanCell> from, std::shared_ptr<CSokobanCell> to) {
    // walkPath_ is replaced only on the way to returning true, so a refused plan leaves it alone.
    // There are three plans: a plain walk, a push of a neighbouring block by one square, and a
    // walk to the far side of a distant block followed by a straight push.
    if (walking_ || !from || !to || !player_)
        return false;
    const std::shared_ptr<CSokobanCell> playerCell = GetCellAt(player_->GetColumn(), player_->GetRow());
    if (!playerCell)
        return false;
    if (from == to) {
        if (!to->IsFree())
            return false;
        from = playerCell;
    }
    if (from == playerCell) {
        if (from->IsAdjacentTo(*to) && to->HoldsMovableObject() && CanPush(playerCell, to)) {
            // The path ends on the block's present square; the player steps onto it and the block
            // goes one square ahead.
            walkPath_ = {from, to};
            return true;
        }
        SokobanPath walk;
        if (!FindWalkPath(*this, from, to, walk, true))
            return false;
        walkPath_ = std::move(walk);
        return true;
    }
    if (!from->HoldsMovableObject())
        return false;
    const std::int64_t dc = static_cast<std::int64_t>(to->GetColumn()) - from->GetColumn();
    const std::int64_t dr = static_cast<std::int64_t>(to->GetRow()) - from->GetRow();
    if ((dc != 0) == (dr != 0))
        return false;
    // One of the two distances is zero here and the other is not, so count is at least 1 and the
    // divisions give a unit step. Moving a block from (3,2) to (6,2) gives count 3, step (1,0) and
    // (2,2) as the square behind.
    std::int64_t count = std::llabs(dc) + std::llabs(dr);
    const auto stepColumn = static_cast<std::int32_t>(dc / count);
    const auto stepRow = static_cast<std::int32_t>(dr / count);
    const std::shared_ptr<CSokobanCell> behind = GetCellNextTo(*from, -stepColumn, -stepRow);
    if (!CanPush(behind, from))
        return false;
    SokobanPath walk;
    if (behind == playerCell)
        walk.push_back(playerCell);
    else if (!behind->IsFree() || !FindWalkPath(*this, playerCell, behind, walk, true))
        return false;
    for (std::int64_t j = 1; j <= count; ++j) {
        const auto square = GetCellAt(from->GetColumn() + static_cast<std::int32_t>(j) * stepColumn,
                                      from->GetRow() + static_cast<std::int32_t>(j) * stepRow);
        // The player may stand in the block's way, since the walk first leads round to the square
        // behind the block.
        if (!square || !(square->IsFree() || square->HoldsObjectOfKind(CSokobanObject::kPlayer)))
            return false;
        // The block stops on the first threatened square.
        if (IsCellThreatened(*square)) {
            count = j;
            break;
        }
    }
    // The path holds the player's squares, one short of the block's goal. For a block going from
    // (3,2) to (6,2) it adds (3,2), (4,2) and (5,2); if (5,2) is threatened, count drops to 2 and
    // the block stops there with the player on (4,2).
    for (std::int64_t k = 0; k < count; ++k)
        walk.push_back(GetCellAt(from->GetColumn() + static_cast<std::int32_t>(k) * stepColumn,
                                 from->GetRow() + static_cast<std::int32_t>(k) * stepRow));
    walkPath_ = std::move(walk);
    return true;
}

// Walking.

void CSokobanBoard::StartWalk() {
    // Carries out what PlanMove left in walkPath_. The progress and flags are reset before
    // OnMoveBegin goes out, so its actions already find the board walking.
    if (walkPath_.empty() || walking_ || !player_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSokobanPlayer> player = player_;
    MoveObjectToCell(player, walkPath_.front(), false);
    stepProgress_ = 0.0f;
    turnProgress_ = 0.0f;
    pathIndex_ = 0;
    walking_ = true;
    turning_ = false;
    escapePlanned_ = false;
    if (walkPath_.size() >= 2) {
        stepDirection_ = Minus(SquareOf(*walkPath_[1]), SquareOf(*walkPath_[0]));
        turning_ = facing_ != stepDirection_;
    } else {
        // A path of one square has no direction and needs no turn; UpdateWalk ends it as soon as
        // it has time to spend.
        stepDirection_ = {0, 0};
    }
    playerAngle_ = AngleOf(facing_);
    player->FireEvent("OnMoveBegin");
}

// UpdateWalk calls this on each frame of a step. The first call takes the block and fires the
// events; later ones return at once until the push ends and pushedBlock_ is empty again.
void CSokobanBoard::TakePushedBlockAt(const std::shared_ptr<CSokobanCell>& cell) {
    if (pushedBlock_ || !cell)
        return;
    const std::shared_ptr<CSokobanObject> occupant = cell->GetOccupant();
    if (!occupant || !occupant->IsMovable() || occupant == player_)
        return;
    pushedBlock_ = occupant;
    occupant->FireEvent("OnPushBegin");
    if (player_)
        player_->FireEvent("OnPushBegin");
}

// Asks whether the square stays threatened once the block has moved on, as the block may then
// stand between it and a trap. The caller must have checked that next has an occupant, which is
// used without a test.
bool CSokobanBoard::PushWouldMakeSafe(const std::shared_ptr<CSokobanCell>& next, std::int32_t dc, std::int32_t dr) {
    const std::shared_ptr<CSokobanObject> pushed = next->GetOccupant();
    // The occupancy as the push would leave it, then the exact occupants back: nothing moves,
    // nothing triggers.
    std::vector<std::pair<std::shared_ptr<CSokobanCell>, std::shared_ptr<CSokobanObject>>> saved;
    std::vector<std::shared_ptr<CSokobanCell>> arriving;
    for (const SokobanOffset& offset : pushed->GetLayoutCells()) {
        if (auto cell = GetCellAt(pushed->GetColumn() + offset.first, pushed->GetRow() + offset.second))
            saved.emplace_back(cell, cell->GetOccupant());
        if (auto cell = GetCellAt(pushed->GetColumn() + offset.first + dc, pushed->GetRow() + offset.second + dr)) {
            saved.emplace_back(cell, cell->GetOccupant());
            arriving.push_back(cell);
        }
    }
    // Old squares are emptied before new ones are filled. A block two squares wide pushed sideways
    // leaves and enters the same middle square, which must end up occupied.
    for (const auto& [cell, occupant] : saved)
        if (occupant == pushed)
            cell->SetOccupant(nullptr);
    for (const std::shared_ptr<CSokobanCell>& cell : arriving)
        cell->SetOccupant(pushed);
    const bool safe = !IsCellThreatened(*next);
    // That shared square is saved twice, but all saving came before the first change, so both
    // entries hold its true occupant.
    for (auto held = saved.rbegin(); held != saved.rend(); ++held)
        held->first->SetOccupant(held->second);
    return safe;
}

// Gives the point at fraction t of the step from square index to the next. Curve pieces join at
// the midpoints between centres, so a straight walk passes through the centres while a corner is
// rounded: for (0,0), (1,0), (1,1), index 1 at t = 0 gives (0.875, 0.125).
vec2 CSokobanBoard::GetWalkPoint(std::size_t index, float t, vec2* tangent) const {
    const std::size_t count = walkPath_.size();
    if (count < 2 || index >= count) {
        if (tangent != nullptr)
            *tangent = vec2{0.0f, 0.0f};
        return vec2{0.0f, 0.0f};
    }
    const auto rest = [&](std::size_t k) { return walkPath_[k]->GetRestingPosition(); };
    const vec2 p1 = rest(index);
    // Neighbours missing at either end are made by mirroring the adjoining step. The three centres
    // then lie evenly on a line, so the curve starts on the first centre and arrives on the last.
    const vec2 p0 = index > 0 ? rest(index - 1) : Sub(Scale(p1, 2.0f), rest(1));
    const vec2 p2 = index + 1 < count ? rest(index + 1) : Add(p1, Sub(p1, p0));
    const vec2 p3 = index + 2 < count ? rest(index + 2) : Add(p2, Sub(p2, p1));
    const vec2 m01 = Mid(p0, p1);
    const vec2 m12 = Mid(p1, p2);
    const vec2 m23 = Mid(p2, p3);
    vec2 b[4];
    float u = 0.0f;
    // Each piece runs from midpoint to midpoint, so a step uses the second half of one and the
    // first half of the next. At t = 0.5 both meet in m12 with the same tangent, p2 - p1.
    if (t < 0.5f) {
        b[0] = m01;
        b[1] = Add(m01, Scale(Sub(p1, p0), kThird));
        b[2] = Sub(m12, Scale(Sub(p2, p1), kThird));
        b[3] = m12;
        u = t + 0.5f;
    } else {
        b[0] = m12;
        b[1] = Add(m12, Scale(Sub(p2, p1), kThird));
        b[2] = Sub(m23, Scale(Sub(p3, p2), kThird));
        b[3] = m23;
        u = t - 0.5f;
    }
    if (tangent != nullptr)
        *tangent = BezierTangent(b[0], b[1], b[2], b[3], u);
    return BezierPoint(b[0], b[1], b[2], b[3], u);
}

void CSokobanBoard::UpdateWalk(float seconds) {
    if (!walking_ || !player_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSokobanPlayer> player = player_;
    if (turning_) {
        const float r = seconds * rotationSpeed_;
        // Time or speed of 0 leaves the turn where it is, and the division by rotationSpeed_ below
        // is reached only with r above 0.
        if (!(r > 0.0f))
            return;
        const float a0 = AngleOf(facing_);
        const float a1 = AngleOf(stepDirection_);
        // Progress is a share of the whole turn, so a quarter and a half turn take equally long.
        // With rotationSpeed_ 4 and frames of 0.1 s it goes 0.4, 0.8, 1.2; the 0.2 left over
        // becomes 0.05 s of walking.
        const float p = turnProgress_ + r;
        const Square first = SquareOf(*walkPath_.front());
        if (p < 1.0f) {
            // Picks the shorter way round: from 0 to minus a quarter turn the remainder is three
            // quarters, and taking off a full turn gives minus a quarter.
            float d = std::fmod(a1 - a0 + kTwoPi, kTwoPi);
            // A half turn runs through negative angles whichever way its rounding falls.
            if (d >= kPi - kHalfTurnSlack)
                d -= kTwoPi;
            turnProgress_ = p;
            playerAngle_ = a0 + d * p;
            MoveObjectToCoords(player, first.first, first.second);
            return;
        }
        facing_ = stepDirection_;
        turning_ = false;
        turnProgress_ = 1.0f;
        playerAngle_ = a1;
        MoveObjectToCoords(player, first.first, first.second);
        seconds = (p - 1.0f) / rotationSpeed_;
    }
    // The budget counts squares. With 0.7 of a step done and a budget of 1.5, p is 2.2: this step
    // ends with 1.2 left, the next with 0.2, and the third begins at 0.2.
    float budget = walkSpeed_ * seconds;
    while (budget > 0.0f && walking_) {
        const std::size_t i = pathIndex_;
        if (i + 1 >= walkPath_.size()) {
            FinishWalk();
            return;
        }
        const std::shared_ptr<CSokobanCell> from = walkPath_[i];
        // Looked up as the walk goes, so a threat that appeared after planning still counts. Once
        // the retreat is planned the test is off, or the way back could be cut short again.
        if (!escapePlanned_ && IsCellThreatened(walkPath_[i + 1])) {
            const std::shared_ptr<CSokobanCell> next = walkPath_[i + 1];
            const Square dir = Minus(SquareOf(*next), SquareOf(*from));
            const std::shared_ptr<CSokobanCell> beyond = GetCellNextTo(*next, dir.first, dir.second);
            const std::shared_ptr<CSokobanObject>& held = next->GetOccupant();
            const bool safe = held && held->IsMovable() && held != player_ && beyond &&
                              PushWouldMakeSafe(next, dir.first, dir.second);
            if (!safe) {
                // The player steps into the threatened square and straight back.
                walkPath_.resize(i + 2);
                walkPath_.push_back(from);
                escapePlanned_ = true;
            }
        }
        const float p = stepProgress_ + budget;
        if (p >= 1.0f) {
            pathIndex_ = i + 1;
            if (pathIndex_ + 1 < walkPath_.size()) {
                budget = p - 1.0f;
                stepProgress_ = 0.0f;
                const std::shared_ptr<CSokobanCell> cur = walkPath_[pathIndex_];
                // A long frame can cross a whole step without reaching the code at the bottom of
                // the loop, so the block must be taken here as well.
                TakePushedBlockAt(cur);
                stepDirection_ = Minus(SquareOf(*cur), SquareOf(*walkPath_[pathIndex_ - 1]));
                vec2 v;
                const vec2 point = GetWalkPoint(pathIndex_, 0.0f, &v);
                playerAngle_ = AngleOfTangent(v);
                MoveObjectToPoint(player, point);
                if (const std::shared_ptr<CSokobanObject> pushed = pushedBlock_)
                    MoveObjectToCoords(pushed, cur->GetColumn() + stepDirection_.first,
                                       cur->GetRow() + stepDirection_.second);
                const Square nextDirection = Minus(SquareOf(*walkPath_[pathIndex_ + 1]), SquareOf(*cur));
                // A block is pushed straight ahead only, so it is let go where the path bends,
                // after it has been put on the square in front of the player.
                if (nextDirection != stepDirection_) {
                    if (const std::shared_ptr<CSokobanObject> pushed = std::move(pushedBlock_)) {
                        pushedBlock_.reset();
                        pushed->FireEvent("OnPushEnd");
                        player->FireEvent("OnPushEnd");
                    }
                    // An exact reversal during a planned retreat marks the moment of escape. The
                    // first listed active trap that covers the square fires its event, and the
                    // visit stops there.
                    if (escapePlanned_ && nextDirection == Square{-stepDirection_.first, -stepDirection_.second}) {
                        ForEachListedTrap([&](CSokobanTrap& trap) {
                            if (!trap.IsActiveOnBoard() || !trap.CoversCell(cur->GetColumn(), cur->GetRow()))
                                return true;
                            trap.ScarePlayer();
                            return false;
                        });
                        player->FireEvent("OnEscape");
                    }
                }
                continue;
            }
            // A frame that crosses the whole last step still pushes and lands the player on
            // its square.
            stepDirection_ = Minus(SquareOf(*walkPath_.back()), SquareOf(*from));
            TakePushedBlockAt(walkPath_.back());
            MoveObjectToPoint(player, walkPath_.back()->GetRestingPosition());
            FinishWalk();
            return;
        }
        stepProgress_ = p;
        const std::shared_ptr<CSokobanCell> next = walkPath_[i + 1];
        stepDirection_ = Minus(SquareOf(*next), SquareOf(*from));
        TakePushedBlockAt(next);
        vec2 v;
        const vec2 point = GetWalkPoint(i, p, &v);
        v.Normalize();
        v = vec2{v.x * cellSize_.x, v.y * cellSize_.y};
        playerAngle_ = AngleOfTangent(v);
        MoveObjectToPoint(player, point);
        // The block keeps one step ahead: at p = 0.25 it lies 1.25 steps from the square the
        // player is leaving.
        if (const std::shared_ptr<CSokobanObject> pushed = pushedBlock_)
            MoveObjectToPoint(pushed, Add(from->GetRestingPosition(),
                                          Scale(Sub(next->GetRestingPosition(), from->GetRestingPosition()), p + 1.0f)));
        return;
    }
}

// Settles the pieces first and tests for the solution after that, since the test needs the block
// on its final square. The traps attack last but for the report of the solved board.
void CSokobanBoard::FinishWalk() {
    if (!walking_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSokobanPlayer> player = player_;
    if (player)
        MoveObjectToCell(player, GetCellAt(player->GetColumn(), player->GetRow()), false);
    const std::shared_ptr<CSokobanObject> pushed = std::move(pushedBlock_);
    pushedBlock_.reset();
    if (pushed && player)
        MoveObjectToCoords(pushed, player->GetColumn() + stepDirection_.first, player->GetRow() + stepDirection_.second);
    // Taken from the last two squares, so after a retreat the player faces away from the
    // threatened square. A path of one square leaves the facing as it was.
    if (walkPath_.size() > 1)
        facing_ = Minus(SquareOf(*walkPath_.back()), SquareOf(*walkPath_[walkPath_.size() - 2]));
    playerAngle_ = AngleOf(facing_);
    if (player) {
        player->SetRotationAngle(playerAngle_);
        player->SetRotation(playerAngle_);
    }
    // The path is emptied before the events below while walking_ is still true, so an action that
    // plans a move from them is refused.
    walkPath_.clear();
    if (pushed) {
        pushed->FireEvent("OnPushEnd");
        if (player)
            player->FireEvent("OnPushEnd");
    }
    // The earlier values tell the walk that solves the board from the one to the final cell, which
    // must not start another.
    const bool wasSolved = solved_;
    const bool wasSkipped = skipped_;
    // A board without pieces or without cells is not tested and so does not become solved here.
    if (!solved_ && !pieces_.empty() && !cells_.empty())
        solved_ = IsBoardSolved();
    // Must fall before the final walk is planned, as PlanMove and StartWalk both refuse while it
    // is set.
    walking_ = false;
    turning_ = false;
    escapePlanned_ = false;
    if (solved_ && !wasSolved && !wasSkipped && player) {
        for (const std::shared_ptr<CSokobanCell>& cell : cells_) {
            if (!cell->IsFinal())
                continue;
            if (PlanMove(GetCellAt(player->GetColumn(), player->GetRow()), cell)) {
                // Returning here puts off OnMoveEnd, the attacks and OnSolved until the final walk
                // ends in this method again. If no way to the final cell is found, they follow at
                // once.
                StartWalk();
                return;
            }
            // Only the first final cell in the list is tried.
            break;
        }
    }
    if (player)
        player->FireEvent("OnMoveEnd");
    ForEachListedTrap([](CSokobanTrap& trap) {
        if (trap.IsActiveOnBoard())
            trap.Attack();
        return true;
    });
    // The flag keeps a later walk's end from reporting the solution a second time.
    if (solved_ && !solvedReported_) {
        solvedReported_ = true;
        FireEvent("OnSolved");
    }
}

} // namespace Velto
