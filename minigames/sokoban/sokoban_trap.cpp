/*
 * Runs a trap's cycle: Trigger stores the cell that set the trap off, Attack aims along that
 * cell's row or column and sends out a clone of the particle effect, and Hit strikes the target
 * once no attack is in flight, then ends the trigger. An attack needs a trigger before it; the
 * cell, the target, the clone list and the flight count carry the state between the calls.
 * CoversCell tells which squares the field reaches from where the trap now stands, using the
 * offsets and the box that ReloadTrapLayout computes together. Events go out between the stages
 * and may run actions, so state is often changed before an event, and methods that go on after one
 * hold a reference to the trap.
 */
#include "minigames/sokoban/sokoban_trap.h"

#include "core/log.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CSokobanTrap, CSokobanObject, "CSokobanTrap", 0);

namespace {

constexpr const char* kTriggerBegin = "OnTriggerBegin";
constexpr const char* kTriggerEnd = "OnTriggerEnd";
constexpr const char* kAttackBegin = "OnAttackBegin";
constexpr const char* kAttackEnd = "OnAttackEnd";
constexpr const char* kScarePlayer = "OnScarePlayer";
constexpr const char* kFlightEnd = "OnAttactEffectFlightEnd";
// A speed of 0 or below would keep the clone where it was made and the trap triggered for ever.
constexpr float kSlowestAttack = 0.1f;

// The negated test catches NaN as well, since NaN compares false with everything: 0, -2 and NaN
// become 0.1, while 0.05 stays as it is.
void KeepAttackSpeedPositive(float& speed) {
    if (!(speed > 0.0f))
        speed = kSlowestAttack;
}

// The clone leaves once its particles have died out; one without particles leaves now.
void RetireClone(const std::shared_ptr<CParticleEffect2D>& clone) {
    clone->SetAutoDelete(true);
    if (clone->GetInstance() && clone->IsPlaying()) {
        clone->StopEmitters();
        return;
    }
    if (CHierarchy* hierarchy = clone->GetOwningHierarchy())
        hierarchy->DeleteObject(clone);
}

// Turns a distance into a one-square step: -3 gives -1, 0 gives 0 and 5 gives 1.
std::int32_t Sign(std::int64_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

} // namespace

bool CSokobanTrap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSokobanTrap;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Trap Layout", VELTO_FIELD_OFFSET(C, trapLayout_)), "Layout of the trap.");
    add(CreateReferenceField<CParticleEffect2D>("", "Attack Particle Effect", VELTO_FIELD_OFFSET(C, attackEffect_)),
        "Particle effect played while attacking.");
    add(CreateFloatField("", "Attack Speed", VELTO_FIELD_OFFSET(C, attackSpeed_)), "Speed of attack in cells/s.");
    // The call stands before "&& ok", so the events are registered even if a field above failed,
    // and that failure is still returned.
    ok = AddSokobanEvents(classInfo, {kTriggerBegin, kTriggerEnd, kAttackBegin, kAttackEnd, kScarePlayer}) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kFlightEnd, &C::OnAttactEffectFlightEnd)) != nullptr && ok;
    return ok;
}

// Only the text is set here. The field stays empty, and CoversCell false, until ReloadTrapLayout
// first parses it.
CSokobanTrap::CSokobanTrap() : trapLayout_(kDefaultTrapLayout) {}
CSokobanTrap::~CSokobanTrap() = default;

void CSokobanTrap::SetUp() {
    CSokobanObject::SetUp();
    ReloadTrapLayout();
}

void CSokobanTrap::OnLoaded() {
    KeepAttackSpeedPositive(attackSpeed_);
    CSokobanObject::OnLoaded();
    retireLoadedSparks_ = true;
    WakeUpdate();
}

void CSokobanTrap::Update(float seconds) {
    CSokobanObject::Update(seconds);
    if (!retireLoadedSparks_)
        return;
    // Cleared before the return below, so a trap without an effect does not search again on later
    // updates.
    retireLoadedSparks_ = false;
    const std::shared_ptr<CParticleEffect2D> effect = attackEffect_.Lock();
    if (!effect)
        return;
    // The clones an attack makes carry the effect's name; the trap's other children stay.
    std::vector<std::shared_ptr<CParticleEffect2D>> sparks;
    // The effect itself may be a child bearing the same name, and clones made since the load are
    // listed in clones_; both are left out.
    for (std::size_t index = 0; index < GetChildCount(); ++index)
        if (auto spark = DynamicCast<CParticleEffect2D>(GetChild(index));
            spark && spark != effect && spark->GetName() == effect->GetName() &&
            std::none_of(clones_.begin(), clones_.end(), [&](const auto& mine) { return mine.lock() == spark; }))
            sparks.push_back(std::move(spark));
    // The sparks are retired in a second pass, because a deletion may change the child list that
    // the first pass indexes.
    for (const std::shared_ptr<CParticleEffect2D>& spark : sparks) {
        spark->Hide();
        RetireClone(spark);
    }
}

void CSokobanTrap::OnNotification(const std::shared_ptr<CClassField>& field) {
    CSokobanObject::OnNotification(field);
    if (!field)
        return;
    // The comparison uses the names given in RegisterMembers, so a field renamed there must be
    // renamed here too.
    if (field->GetName() == "Trap Layout")
        ReloadTrapLayout();
    else if (field->GetName() == "Attack Speed")
        KeepAttackSpeedPositive(attackSpeed_);
}

// Drops the references that keep the cell and the target alive. With the clone list empty, a
// flight that ends later finds no match and hits nothing.
void CSokobanTrap::Destroy() {
    triggerCell_.reset();
    attackTarget_.reset();
    clones_.clear();
    CSokobanObject::Destroy();
}

// A layout that fails to parse is logged issue by issue and leaves an empty field; the text itself
// is kept.
void CSokobanTrap::ReloadTrapLayout() {
    SLayoutReport report;
    if (!ParseTrapLayout(trapLayout_, influenceCells_, &report)) {
        for (const SLayoutIssue& issue : report)
            VELTO_LOG(LogWarning, "%s: \"Trap Layout\" %s", GetFullPath().c_str(), issue.Text().c_str());
        influenceCells_.clear();
    }
    // The first offset replaces this inverted box instead of widening it. Offsets (-1,0), (2,0)
    // and (0,3) give low (-1,0) and high (2,3); widening from the starting values would stretch
    // the box of a single (3,3) down to (1,1).
    influenceLow_ = {1, 1};
    influenceHigh_ = {0, 0};
    for (std::size_t k = 0; k < influenceCells_.size(); ++k) {
        const SokobanOffset& cell = influenceCells_[k];
        influenceLow_ = k == 0 ? cell : SokobanOffset{std::min(influenceLow_.first, cell.first),
                                                      std::min(influenceLow_.second, cell.second)};
        influenceHigh_ = k == 0 ? cell : SokobanOffset{std::max(influenceHigh_.first, cell.first),
                                                       std::max(influenceHigh_.second, cell.second)};
    }
    ResetOwnBoard();
}

// A diagonal square counts as soon as it is listed, while one in the trap's own row or column also
// needs a clear line. For a trap on (2,2) and the square (5,2), the loop looks at (3,2) and (4,2):
// a blocker on either shields the square, one on (5,2) itself does not.
bool CSokobanTrap::CoversCell(std::int32_t column, std::int32_t row) const {
    const std::int64_t dc64 = static_cast<std::int64_t>(column) - GetColumn();
    const std::int64_t dr64 = static_cast<std::int64_t>(row) - GetRow();
    // The difference of two 32-bit numbers fits in 64 bits, and this limit makes the narrowing
    // below exact.
    if (std::llabs(dc64) > INT32_MAX || std::llabs(dr64) > INT32_MAX)
        return false;
    const SokobanOffset offset{static_cast<std::int32_t>(dc64), static_cast<std::int32_t>(dr64)};
    // Most squares a walk asks about lie outside the field's box: no list search for them.
    if (offset.first < influenceLow_.first || offset.first > influenceHigh_.first ||
        offset.second < influenceLow_.second || offset.second > influenceHigh_.second)
        return false;
    const std::vector<SokobanOffset>& own = GetLayoutCells();
    if (std::find(own.begin(), own.end(), offset) != own.end())
        return false;
    if (std::find(influenceCells_.begin(), influenceCells_.end(), offset) == influenceCells_.end())
        return false;
    // Without a board there are no occupants to ask about, so the layout alone decides.
    const std::shared_ptr<CSokobanBoard> board = FindBoard();
    if (!board)
        return true;
    if (offset.first != 0 && offset.second != 0)
        return true;
    const std::int64_t reach = std::max(std::llabs(dc64), std::llabs(dr64));
    if (reach == 0)
        return true;
    const std::int32_t stepColumn = Sign(dc64);
    const std::int32_t stepRow = Sign(dr64);
    for (std::int64_t i = 1; i < reach; ++i) {
        const auto between = board->GetCellAt(GetColumn() + static_cast<std::int32_t>(i) * stepColumn,
                                              GetRow() + static_cast<std::int32_t>(i) * stepRow);
        if (between && between->GetOccupant() && between->GetOccupant()->IsBlocker())
            return false;
    }
    return true;
}

// The first trigger holds: while it lasts, a later cell does not replace triggerCell_. An empty
// cell can trigger the trap, one held by an immovable piece cannot.
void CSokobanTrap::Trigger(const std::shared_ptr<CSokobanCell>& cell) {
    if (triggered_ || !cell)
        return;
    if (cell->GetOccupant() && !cell->GetOccupant()->IsMovable())
        return;
    triggered_ = true;
    triggerCell_ = cell;
    FireEvent(kTriggerBegin);
}

void CSokobanTrap::EndTrigger() {
    if (!triggered_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The state is cleared before the event, so an action that triggers the trap anew is not wiped
    // out afterwards.
    triggered_ = false;
    triggerCell_.reset();
    FireEvent(kTriggerEnd);
}

void CSokobanTrap::ScarePlayer() { FireEvent(kScarePlayer); }

void CSokobanTrap::Attack() {
    if (!triggered_ || !triggerCell_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::int64_t dc = static_cast<std::int64_t>(triggerCell_->GetColumn()) - GetColumn();
    const std::int64_t dr = static_cast<std::int64_t>(triggerCell_->GetRow()) - GetRow();
    // True when both distances are zero or neither is: (0,0) and (2,1) end the trigger, (0,-3)
    // goes on as a straight line.
    if ((dc != 0) == (dr != 0)) {
        EndTrigger();
        return;
    }
    const std::int32_t stepColumn = Sign(dc);
    const std::int32_t stepRow = Sign(dr);
    const std::shared_ptr<CSokobanBoard> board = FindBoard();
    std::shared_ptr<CSokobanObject> target;
    std::int32_t distance = 1;
    if (board) {
        // The search ends at the grid's edge, where no cell answers.
        for (;; ++distance) {
            // The search starts beside the trap and is not bound to the trigger cell. If that cell
            // is three squares away and a blocker stands two away, the nearer blocker becomes the
            // target.
            const auto cell = board->GetCellAt(GetColumn() + distance * stepColumn, GetRow() + distance * stepRow);
            if (!cell)
                break;
            if (cell->GetOccupant() && cell->GetOccupant()->IsBlocker()) {
                target = cell->GetOccupant();
                break;
            }
        }
    }
    // The attack is called off if the line holds no blocker, if the trigger cell has emptied, or
    // if the first blocker is the trap's own body. Without a board no target is found, so board is
    // not null below.
    if (!target || !triggerCell_->GetOccupant() || target.get() == this) {
        EndTrigger();
        return;
    }
    attackTarget_ = target;
    FireEvent(kAttackBegin);
    const std::shared_ptr<CParticleEffect2D> effect = attackEffect_.Lock();
    if (!effect) {
        // With an earlier clone still flying, its landing does the hit instead.
        if (attacksInFlight_ == 0)
            Hit();
        return;
    }
    const vec2 cellSize = board->GetCellSize();
    vec2 along{triggerCell_->GetRestingPosition().x - GetRestingPosition().x,
               triggerCell_->GetRestingPosition().y - GetRestingPosition().y};
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Two resting positions at the same point give no direction, so the grid step stands in and a
    // division by zero is avoided.
    along = length > 0.0f ? vec2{along.x / length, along.y / length} : vec2{static_cast<float>(stepColumn),
                                                                                static_cast<float>(stepRow)};
    const float span = std::fabs(along.x * cellSize.x + along.y * cellSize.y);
    const float cells = static_cast<float>(distance);
    // The distance cancels out, leaving cell size times attackSpeed_. Three squares of width 64 at
    // 2 cells/s give 3 * 64 * 2 / 3 = 128, for a flight of 192.
    const float speed = (std::fabs(cells * static_cast<float>(stepRow)) * cellSize.y +
                         std::fabs(cells * static_cast<float>(stepColumn)) * cellSize.x) *
                        attackSpeed_ / cells;
    const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(GetSelf(), effect);
    bool flying = false;
    if (clone) {
        clone->ConnectTriggerOnce("OnFlightFinished", GetSelf(), kFlightEnd, false);
        clone->Play();
        // Listed and counted before FlyTo, because the end handler accepts only senders found in
        // clones_; a flight that ended inside the call would otherwise be ignored.
        clones_.push_back(clone);
        ++attacksInFlight_;
        flying = clone->FlyTo(vec2{0.0f, 0.0f}, vec2{along.x * span * cells, along.y * span * cells}, speed, false,
                              CObject2DFlight::kFixedSpeed);
        if (!flying) {
            // A flight that cannot start would never land: it is not counted and hits now.
            --attacksInFlight_;
            clones_.pop_back();
            RetireClone(clone);
        }
    }
    if (!flying && attacksInFlight_ == 0)
        Hit();
}

void CSokobanTrap::OnAttactEffectFlightEnd(const SEventCallInfo& info) {
    const std::shared_ptr<CParticleEffect2D> sender = DynamicCast<CParticleEffect2D>(info.sender);
    if (!sender)
        return;
    const auto mine = std::find_if(clones_.begin(), clones_.end(), [&](const std::weak_ptr<CParticleEffect2D>& clone) {
        return clone.lock() == sender;
    });
    if (mine == clones_.end())
        return;
    // Once erased, the same clone cannot land twice. With two clones in the air, the first landing
    // lowers the count to 1 and the second, at 0, hits.
    clones_.erase(mine);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    attacksInFlight_ = std::max(0, attacksInFlight_ - 1);
    RetireClone(sender);
    if (attacksInFlight_ == 0)
        Hit();
}

void CSokobanTrap::Hit() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The target is taken out of the member before any event, so an attack started by an action
    // can set its own.
    if (const std::shared_ptr<CSokobanObject> target = std::move(attackTarget_)) {
        attackTarget_.reset();
        target->FireEvent("OnAttacked");
        if (!target->IsImmune())
            target->SetActive(false);
    }
    // Fired even without a target, and while the trap still counts as triggered; EndTrigger comes
    // last.
    FireEvent(kAttackEnd);
    EndTrigger();
}

} // namespace Velto
