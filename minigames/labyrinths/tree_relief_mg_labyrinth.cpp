/*
 * Pointer movement becomes a rotation of the board here, and the geometry behind the balls'
 * queries is worked out here. A drag step is turned into an angle and handed to TurnBy, which
 * moves the affected balls first and rotates second; Update then only drives the turning sound
 * from the flag the drag left. Wall and gap searches share one arc test on each piece's centre
 * angle, measured afresh, so they follow the board as it turns. The piece lists may hold empty
 * slots, so loops over them test each entry.
 */
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"

#include "audio/sound/sound_manager.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/objects/game_objects_library.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/labyrinths/tree_relief_mg_ball.h"
#include "minigames/labyrinths/tree_relief_mg_wall.h"
#include "minigames/labyrinths/tree_relief_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CTreeReliefMGLabyrinth, CPanel, "CTreeReliefMGLabyrinth", 0);

namespace {

constexpr float kLabyrinthTurn = 6.2831855f;
constexpr float kLabyrinthHalfTurn = 3.1415927f;
// Past this many radians a whole-turn step no longer changes a float.
constexpr float kStepLimit = 1.0e6f;
constexpr int kCircleSegments = 20;

// Compares only what follows the last dot, so "Group.Rotation" matches "Rotation". A null field
// matches nothing.
bool FieldIs(const std::shared_ptr<CClassField>& field, const char* name) {
    if (!field)
        return false;
    const std::string& full = field->GetName();
    const std::size_t dot = full.rfind('.');
    return (dot == std::string::npos ? full : full.substr(dot + 1)) == name;
}

// Falls back to the engine core when the library has no host. The result can still be null, so
// callers test it.
IKyve* LabyrinthHost() {
    IKyve* host = GameObjectsLibrary::GetHost();
    return host != nullptr ? host : GetEngineCore();
}

// Whether the piece's object is still a child of the labyrinth (one deleted by hand is not).
bool StillChild(const CHierarchyObject& labyrinth, const std::shared_ptr<CPanel>& piece) {
    // An empty pointer gives false too; Sync tests for emptiness first, which keeps its empty
    // slots in the list.
    return piece && piece->GetParent().get() == &labyrinth;
}

template <class Piece>
bool InArc(Piece& piece, float a, float b, float d) {
    const float phi = NormalizeAngle(piece.GetCenterAngle());
    const float e1 = GetSignedAngleDifference(a, phi);
    const float e2 = GetSignedAngleDifference(phi, b);
    return e1 >= 0.0f && e2 >= 0.0f && e1 <= d && e2 <= d;
}

} // namespace

// The second loop also catches rounding in the first: -1e-9 plus a whole turn rounds to exactly a
// whole turn and is then reduced to 0. NaN and infinity come out of fmod as NaN, which ends both
// loops at once.
float NormalizeAngle(float angle) {
    if (!(std::fabs(angle) < kStepLimit))
        angle = std::fmod(angle, kLabyrinthTurn);
    while (angle < 0.0f)
        angle += kLabyrinthTurn;
    while (angle >= kLabyrinthTurn)
        angle -= kLabyrinthTurn;
    return angle;
}

float NormalizeAngleForBall(float angle) {
    if (!(std::fabs(angle) < kStepLimit))
        angle = std::fmod(angle, kLabyrinthTurn);
    while (angle < 0.0f)
        angle += kLabyrinthTurn;
    // Strictly greater, so a full turn stays 6.2831855 instead of becoming 0.
    while (angle > kLabyrinthTurn)
        angle -= kLabyrinthTurn;
    return angle;
}

bool CTreeReliefMGLabyrinth::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTreeReliefMGLabyrinth;
    bool ok = true;
    // AddField is called before ok is read, so one failed field does not keep the later ones from
    // being registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Inner Circle Radius", VELTO_FIELD_OFFSET(C, innerRadius_)));
    add(CreateFloatField("", "Corridor Width", VELTO_FIELD_OFFSET(C, corridorWidth_)));
    add(CreateFloatField("", "Ball Radius", VELTO_FIELD_OFFSET(C, ballRadius_)));
    add(SetFieldStep(
        SetFieldPrecision(CreateFloatField("", "Speed Damping Factor", VELTO_FIELD_OFFSET(C, damping_)), 3), 0.005f));
    add(CreateIntField("", "Number of Circles", VELTO_FIELD_OFFSET(C, circles_)));
    // OnNotification recognises the two counts and the corridor width by these names, so a rename
    // must be made in both places.
    add(CreateUIntField("", "Number of gaps", VELTO_FIELD_OFFSET(C, gapCount_)));
    add(CreateUIntField("", "Number of walls", VELTO_FIELD_OFFSET(C, wallCount_)));
    add(CreateFloatField("", "Gap Additional Tolerance", VELTO_FIELD_OFFSET(C, gapTolerance_)));
    add(CreateFloatField("", "Home Tolerance", VELTO_FIELD_OFFSET(C, homeTolerance_)));
    return ok;
}

CTreeReliefMGLabyrinth::CTreeReliefMGLabyrinth() = default;
CTreeReliefMGLabyrinth::~CTreeReliefMGLabyrinth() = default;

bool CTreeReliefMGLabyrinth::InEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void CTreeReliefMGLabyrinth::SetMinigame(const std::shared_ptr<CTreeReliefMinigame>& minigame) { minigame_ = minigame; }

// Halfway between the ring's two edges: with the default sizes ring 0 gives 100 + 0 + 10 = 110 and
// ring 2 gives 100 + 40 + 10 = 150.
float CTreeReliefMGLabyrinth::GetRingCenterRadius(std::uint32_t ring) const {
    return innerRadius_ + corridorWidth_ * static_cast<float>(ring) + corridorWidth_ / 2.0f;
}

vec2 CTreeReliefMGLabyrinth::GetCentreLocal() const {
    const vec2& centre = GetPositionAbsolute();
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    return minigame ? minigame->WorldToLocal(centre, false) : centre;
}

// Point and centre go through the same conversion, so they are compared in one frame; without a
// minigame both stay absolute. The result lies between -pi and pi, which is why InArc normalises
// it.
float CTreeReliefMGLabyrinth::GetAngleOfPoint(const vec2& point) const {
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    const vec2 p = minigame ? minigame->WorldToLocal(point, false) : point;
    const vec2 c = GetCentreLocal();
    return std::atan2(p.x - c.x, p.y - c.y);
}

std::uint32_t CTreeReliefMGLabyrinth::GetRingOfPoint(const vec2& point) const {
    // Without a corridor width every point lies in the first ring; the division below would
    // give an infinite ring.
    if (!(corridorWidth_ > 0.0f))
        return 0;
    const vec2& centre = GetPositionAbsolute();
    vec2 v{centre.x - point.x, centre.y - point.y};
    if (const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock())
        v = minigame->WorldVectorToLocal(v);
    const float d = std::sqrt(v.x * v.x + v.y * v.y);
    // Covers the inner disc too, where the division would give a negative ring that cannot be cast
    // to unsigned. The outer edge itself still belongs to ring 0: with the defaults a distance of
    // 120 gives 0, 125 gives floor(25 / 20) = 1 and 140 gives 2.
    if (innerRadius_ + corridorWidth_ >= d)
        return 0;
    // Not limited to the number of circles, so a point outside the board gets a ring beyond the
    // last corridor.
    const float ring = std::floor((d - innerRadius_) / corridorWidth_);
    // A point beyond any ring a float can name counts as the last one.
    if (!(ring < 4294967040.0f))
        return 4294967295u;
    return static_cast<std::uint32_t>(ring);
}

std::shared_ptr<CTreeReliefMGWall> CTreeReliefMGLabyrinth::FindBlockingWall(float a, float b,
                                                                           std::uint32_t ring) const {
    a = NormalizeAngle(a);
    b = NormalizeAngle(b);
    float d = GetSignedAngleDifference(a, b);
    const bool backward = d < 0.0f;
    // Puts the ends in the ascending order InArc expects: a sweep from 0.5 to 0.3 has d = -0.2 and
    // becomes a = 0.3, b = 0.5, d = 0.2.
    if (backward) {
        std::swap(a, b);
        d = -d;
    }
    const float inner = innerRadius_ + corridorWidth_ * static_cast<float>(ring);
    // The angle the ball's radius covers at the ring's inner edge, so that the ball's rim and not
    // its centre meets the wall. With the defaults ring 0 gives atan(10 / 100), about 0.0997, and
    // ring 1 gives atan(10 / 120), about 0.0831. An inner edge of zero adds nothing, which avoids
    // dividing by it.
    const float half = inner == 0.0f ? 0.0f : std::fabs(std::atan(ballRadius_ / inner));
    // Only the leading end is widened, which after the swap is a for a backward sweep. Widening
    // the trailing end too would let a wall just behind the ball block it as it rolls away.
    if (backward)
        a -= half;
    else
        b += half;
    // InArc limits both distances to d, so d must grow with the arc or a wall in the added part
    // would be missed.
    d += half;
    for (const std::shared_ptr<CTreeReliefMGWall>& wall : walls_) {
        if (!wall || wall->GetRing() != ring)
            continue;
        if (InArc(*wall, a, b, d))
            return wall;
    }
    return nullptr;
}

std::shared_ptr<CTreeReliefMGGap> CTreeReliefMGLabyrinth::FindGap(float a, float b, std::uint32_t ring) const {
    a = NormalizeAngle(a);
    b = NormalizeAngle(b);
    float d = GetSignedAngleDifference(a, b);
    if (d < 0.0f) {
        std::swap(a, b);
        d = -d;
    }
    // Half the tolerance goes to each end, so the direction need not be remembered. With a
    // tolerance of 0.1, a sweep from 1.0 to 1.2 accepts gap centres from 0.95 to 1.25; at the
    // default of 0 the sweep has to reach the centre itself.
    a -= gapTolerance_ / 2.0f;
    b += gapTolerance_ / 2.0f;
    d += gapTolerance_;
    for (const std::shared_ptr<CTreeReliefMGGap>& gap : gaps_) {
        if (!gap || gap->GetRing() != ring)
            continue;
        if (InArc(*gap, a, b, d))
            return gap;
    }
    return nullptr;
}

void CTreeReliefMGLabyrinth::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CTreeReliefMGLabyrinth::OnLoaded() {
    CPanel::OnLoaded();
    const std::shared_ptr<CTreeReliefMGLabyrinth> self = DynamicCast<CTreeReliefMGLabyrinth>(GetSelf());
    // Pre-order from the labyrinth itself, walls first, then gaps.
    const auto collect = [&](const auto& self_, CHierarchyObject& object, bool gaps) -> void {
        if (gaps) {
            if (std::shared_ptr<CTreeReliefMGGap> gap = DynamicCast<CTreeReliefMGGap>(object.GetSelf())) {
                gap->SetLabyrinth(self);
                gaps_.push_back(std::move(gap));
            }
        } else if (std::shared_ptr<CTreeReliefMGWall> wall = DynamicCast<CTreeReliefMGWall>(object.GetSelf())) {
            wall->SetLabyrinth(self);
            walls_.push_back(std::move(wall));
        }
        for (CHierarchyObject* child : object.GetChildren())
            if (child != nullptr)
                self_(self_, *child, gaps);
    };
    collect(collect, *this, false);
    // Taken from the count and not from the list; Sync lowers it when fewer pieces were found.
    wallsMade_ = wallCount_;
    collect(collect, *this, true);
    gapsMade_ = gapCount_;
    RecordInitialRotation();
}

void CTreeReliefMGLabyrinth::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (FieldIs(field, "Number of walls")) {
        SyncWalls();
    } else if (FieldIs(field, "Number of gaps")) {
        SyncGaps();
    } else if (FieldIs(field, "Corridor Width")) {
        // Walls take the new width only as their height, since they span the corridor; gaps are
        // kept square.
        for (const std::shared_ptr<CTreeReliefMGWall>& wall : walls_)
            if (wall)
                wall->SetHeight(corridorWidth_);
        for (const std::shared_ptr<CTreeReliefMGGap>& gap : gaps_)
            if (gap) {
                gap->SetHeight(corridorWidth_);
                gap->SetWidth(corridorWidth_);
            }
    } else if (FieldIs(field, "Rotation")) {
        // A player's turn notifies the rotation too; only the designer's change counts.
        if (InEditor())
            RecordInitialRotation();
    }
}

// Drops entries that are no longer children, deletes the surplus or appends empty slots, then
// creates an object for each empty slot. A slot whose object could not be made stays empty and is
// tried again on the next call. Without a hierarchy only the list changes.
template <class Piece>
void CTreeReliefMGLabyrinth::Sync(std::vector<std::shared_ptr<Piece>>& list, std::uint32_t& made, std::uint32_t wanted,
                                  const char* className, const char* prefix, bool gap) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // Pieces deleted by hand leave the list first, so that every index below names a live entry.
    std::erase_if(list, [&](const std::shared_ptr<Piece>& piece) { return piece && !StillChild(*this, piece); });
    // With four made and one deleted by hand the list holds three, so made drops to 3 and a wanted
    // count of 4 adds a slot again. Without this the deletion loop could index past the end.
    if (made > list.size())
        made = static_cast<std::uint32_t>(list.size());
    if (made > wanted) {
        // Counts down without taking the unsigned index below zero: from 5 made to 3 wanted it
        // deletes entries 4 and 3.
        for (std::uint32_t i = made; i-- > wanted;)
            if (list[i] && hierarchy != nullptr)
                hierarchy->DeleteObjectByGuid(list[i]->GetGuid());
        list.resize(wanted);
    } else if (made < wanted) {
        list.resize(wanted);
    }
    made = wanted;
    IKyve* core = LabyrinthHost();
    const bool flag = core != nullptr && core->GetCoreFlag();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = DynamicCast<CTreeReliefMGLabyrinth>(self);
    // The same radii the pieces work out for ring 0: a wall in the middle of the corridor (110 by
    // default), a gap on its outer edge (120).
    const float radius = gap ? innerRadius_ + corridorWidth_ : GetRingCenterRadius(0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] || hierarchy == nullptr)
            continue;
        std::shared_ptr<Piece> piece =
            DynamicCast<Piece>(hierarchy->NewObject(prefix + std::to_string(i), className, self));
        if (!piece)
            continue;
        if (core != nullptr)
            core->SetCoreFlag(true);
        // The size comes before SetUpNew, which derives the pivot from it. The labyrinth is linked
        // afterwards, so a size notification raised during setup finds no labyrinth and does not
        // place the piece by its fields.
        piece->SetHeight(corridorWidth_);
        piece->SetWidth(gap ? corridorWidth_ : kNewWallWidth);
        TreeRelief::SetUpNew(*piece, radius);
        piece->SetLabyrinth(labyrinth);
        list[i] = std::move(piece);
        if (core != nullptr)
            core->SetCoreFlag(flag);
    }
}

void CTreeReliefMGLabyrinth::SyncWalls() { Sync(walls_, wallsMade_, wallCount_, kWallClass, kWallNamePrefix, false); }

void CTreeReliefMGLabyrinth::SyncGaps() { Sync(gaps_, gapsMade_, gapCount_, kGapClass, kGapNamePrefix, true); }

void CTreeReliefMGLabyrinth::Render() {
    CPanel::Render();
    if (!InEditor())
        return;
    IKyve* core = LabyrinthHost();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    // Inclusive, as n corridors have n + 1 edges: the default four give radii from 100 to 180.
    for (std::int32_t i = 0; i <= circles_; ++i) {
        const float r = innerRadius_ + corridorWidth_ * static_cast<float>(i);
        vec2 from = LocalToWorld({r, 0.0f}, false);
        for (int j = 1; j <= kCircleSegments; ++j) {
            const float t = kLabyrinthTurn * static_cast<float>(j) / static_cast<float>(kCircleSegments);
            const vec2 to = LocalToWorld({r * std::cos(t), r * std::sin(t)}, false);
            renderer->AddDebugLine(from, to, green);
            from = to;
        }
    }
}

void CTreeReliefMGLabyrinth::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock())
        if (minigame->IsInteractive())
            kinds.insert(kGestureDrag);
}

void CTreeReliefMGLabyrinth::DragStart(SDragGestureEventInfo& info) {
    // The input layer applies this layer to the dragged widget: the board stays on its own.
    info.renderGroup = GetGfxParam();
    lastDrag_ = info.position;
    turned_ = true;
    // With the turn flagged and the countdown at zero, the next Update that has a minigame and a
    // positive time step goes below zero and starts the sound at once.
    soundCountdown_ = 0.0f;
}

void CTreeReliefMGLabyrinth::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    if (!minigame || !minigame->IsInteractive())
        return;
    const vec2& c = GetPositionAbsolute();
    const vec2 p = info.position;
    const float previous = std::atan2(lastDrag_.x - c.x, lastDrag_.y - c.y);
    const float current = std::atan2(p.x - c.x, p.y - c.y);
    // Stored even if TurnBy drops the step, so the next one is measured from here and only one is
    // lost.
    lastDrag_ = p;
    turned_ = true;
    // The pointer's angle and the board's rotation run in opposite senses: a pointer going from
    // 0.5 to 0.3 turns the board by +0.2.
    TurnBy(previous - current);
}

void CTreeReliefMGLabyrinth::DragEnd(SDragGestureEventInfo&) {
    turned_ = false;
    soundCountdown_ = 0.0f;
}

void CTreeReliefMGLabyrinth::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CTreeReliefMGLabyrinth::TurnBy(float x) {
    // Straight above the centre the pointer's angle jumps: from 3.1 to -3.1 gives x = 6.2, which
    // is dropped. The negated comparison drops NaN as well.
    if (!(std::fabs(x) < kLabyrinthHalfTurn))
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Balls are asked and moved before Rotate because wall angles are read from the live
    // transform; afterwards a query would see the walls already turned.
    for (const reference_ptr<CTreeReliefMGBall>& entry : balls_)
        if (const std::shared_ptr<CTreeReliefMGBall> ball = entry.Lock())
            if (ball->IsCarriedByRotation(x))
                ball->MoveWithLabyrinth(x);
    Rotate(x);
}

void CTreeReliefMGLabyrinth::Update(float seconds) {
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    // The countdown runs only in frames that follow a drag step and stands still while the pointer
    // rests.
    if (turned_ && minigame) {
        soundCountdown_ -= seconds;
        turned_ = false;
    }
    // With a sound length of 0.25 and dragged frames of 0.1 the countdown runs 0.15, 0.05, -0.05,
    // so the sound repeats on the third frame.
    if (soundCountdown_ < 0.0f && minigame) {
        soundCountdown_ = minigame->GetSoundLength();
        IKyve* core = LabyrinthHost();
        if (const std::shared_ptr<CSoundManager> sounds = core != nullptr ? core->GetSoundManager() : nullptr)
            sounds->PlaySound(minigame->GetSoundOnRotate());
    }
}

} // namespace Velto
