/*
 * Steps a token over the path-point graph and carries its state through the flight. A step makes
 * the chosen neighbour the current point and, if that is the end point, sets the final flag, both
 * at departure; the landing hook then runs the event and reports back. The minigame counts starts
 * and landings, so a flight that is dropped instead of landed leaves that count for the minigame
 * to clear. Loading, resetting and solving place the token directly, without a flight.
 */
#include "minigames/labyrinths/labyrinth_mg_token.h"

#include "hierarchy/object_2d_flight.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/labyrinth_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CLabyrinthMGToken, CMinigameObject, "CLabyrinthMGToken", 0);

// Measures the clockwise angle from straight up, y growing downwards, and cuts the circle into
// quarters. For (100, 0) the angle is 90 degrees; the added 45 make 135, and 135 / 90 floors to 1,
// right. For (-100, 0) the angle is -90, then -45, wrapped to 315, which floors to 3, left.
std::int32_t DirectionSector(const vec2& difference) {
    // Single precision throughout, so boards behave alike on every build.
    constexpr float kEighthTurn = 0.7853982f;
    constexpr float kFullTurn = 6.2831855f;
    constexpr float kQuarterTurn = 1.5707964f;
    constexpr float kReferenceLength = 100.0f;
    float angle = 0.0f;
    const float length = std::sqrt(difference.x * difference.x + difference.y * difference.y);
    // A zero length would divide by zero below; skipped, it keeps angle 0 and ends in sector 0.
    if (length > 0.0f) {
        // Against straight up, (0, -100): its dot product with the difference.
        const float cosine = std::clamp(-kReferenceLength * difference.y / (kReferenceLength * length), -1.0f, 1.0f);
        // Needs the clamp above: rounding can push the ratio a hair past 1, where acos gives NaN.
        angle = std::acos(cosine);
        // acos yields the same angle for both sides, so the sign of x tells left from right.
        if (difference.x < 0.0f)
            angle = -angle;
    }
    angle += kEighthTurn;
    if (angle < 0.0f)
        angle += kFullTurn;
    else if (angle >= kFullTurn)
        angle -= kFullTurn;
    const std::int32_t sector = static_cast<std::int32_t>(std::floor(angle / kQuarterTurn));
    // A hair left of the up-left diagonal rounds up to a full turn: that is up.
    return sector % CLabyrinthMinigame::kDirections;
}

bool CLabyrinthMGToken::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLabyrinthMGToken;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands before ok, so one failed field does not keep the later ones from being
        // added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CGLPathpointM2>("", "Start Pathpoint", VELTO_FIELD_OFFSET(C, start_)), 0);
    add(CreateReferenceField<CGLPathpointM2>("", "End Pathpoint", VELTO_FIELD_OFFSET(C, end_)), 0);
    add(CreateReferenceField<CGLPathpointM2>("", "Current Pathpoint", VELTO_FIELD_OFFSET(C, current_)),
        kFieldFlagReported);
    add(CreateFloatField("", "Flight time", VELTO_FIELD_OFFSET(C, flightTime_)), kFieldFlagReported);
    add(CreateBoolField("", "OnFinalPosition", VELTO_FIELD_OFFSET(C, onFinalPosition_)), kFieldFlagReported);
    ok = AddActionGroupField(classInfo, "Events", kFinalReachedEvent) != nullptr && ok;
    return ok;
}

CLabyrinthMGToken::CLabyrinthMGToken() = default;
CLabyrinthMGToken::~CLabyrinthMGToken() = default;

void CLabyrinthMGToken::PlaceOn(const std::shared_ptr<CGLPathpointM2>& point) {
    if (point)
        SetPositionAbsolute(point->GetPositionAbsolute());
}

void CLabyrinthMGToken::DropFlight() {
    if (IsFlightActive())
        FlyTo(GetPositionAbsolute(), GetPositionAbsolute(), 0.0f, true, CObject2DFlight::kFixedTime);
}

void CLabyrinthMGToken::OnLoaded() {
    CMinigameObject::OnLoaded();
    // A current point that resolves is kept. As a step sets it at departure, a token caught in
    // flight is put on its destination.
    if (!current_.Lock())
        current_ = start_;
    PlaceOn(current_.Lock());
}

void CLabyrinthMGToken::TryMove(std::int32_t direction) {
    if (onFinalPosition_)
        return;
    const std::shared_ptr<CGLPathpointM2> current = current_.Lock();
    if (!current)
        return;
    std::shared_ptr<CGLPathpointM2> next;
    // When two neighbours lie in the same quarter, the earlier entry is taken; a neighbour listed
    // twice changes nothing.
    for (std::int32_t i = 0; i < current->GetNeighbourCount() && !next; ++i) {
        const std::shared_ptr<CGLPathpointM2> neighbour = current->GetNeighbour(i);
        if (!neighbour)
            continue;
        // Parent-relative positions: the board's own placement does not turn its directions.
        const vec2& from = current->GetPosition();
        const vec2& to = neighbour->GetPosition();
        if (DirectionSector(vec2{to.x - from.x, to.y - from.y}) == direction)
            next = neighbour;
    }
    if (!next)
        return;
    current_ = next;
    FlyTo(GetPositionAbsolute(), next->GetPositionAbsolute(), flightTime_, true, CObject2DFlight::kFixedTime);
    if (const std::shared_ptr<CLabyrinthMinigame> minigame = minigame_.lock())
        minigame->TokenMoveStarted();
    // next is not empty here, so an end reference that does not resolve cannot match it.
    if (next == end_.Lock())
        onFinalPosition_ = true;
}

void CLabyrinthMGToken::OnFlightFinishedHook() {
    CMinigameObject::OnFlightFinishedHook();
    // The event's actions or the finish may delete the token.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Before the report below, which may finish the game: the token's own actions come first.
    if (onFinalPosition_)
        RunEventActions(kFinalReachedEvent);
    if (const std::shared_ptr<CLabyrinthMinigame> minigame = minigame_.lock())
        minigame->TokenMoveFinished();
}

void CLabyrinthMGToken::ResetToken() {
    current_ = start_;
    DropFlight();
    PlaceOn(current_.Lock());
    onFinalPosition_ = false;
}

void CLabyrinthMGToken::SolveToken() {
    DropFlight();
    current_ = end_;
    PlaceOn(current_.Lock());
    onFinalPosition_ = true;
    // No landing follows a direct placement, so the event is run here.
    RunEventActions(kFinalReachedEvent);
}

} // namespace Velto
