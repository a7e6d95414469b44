/*
 * Rolls a ball through the ring-shaped corridors of a labyrinth and drops it through gaps from
 * ring to ring. An update either carries on a fall or gains speed towards the lowest point, tests
 * for a wall and a gap, and then rolls on, stops or starts a fall. Ring, fall flags, fall time and
 * speed must match the ball's place, as the next position is worked out from them. Geometry is
 * done in the minigame's local space, while the panel stores absolute positions. Without a
 * minigame or labyrinth the update does nothing.
 */
#include "minigames/labyrinths/tree_relief_mg_ball.h"

#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "minigames/labyrinths/tree_relief_mg_wall.h"
#include "minigames/labyrinths/tree_relief_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CTreeReliefMGBallHome, CPanel, "CTreeReliefMGBallHome", 0);
VELTO_RTTI_CLASS(CTreeReliefMGBall, CPanel, "CTreeReliefMGBall", 0);

CTreeReliefMGBallHome::CTreeReliefMGBallHome() = default;
CTreeReliefMGBallHome::~CTreeReliefMGBallHome() = default;

bool CTreeReliefMGBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTreeReliefMGBall;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateReferenceField<CTreeReliefMGBallHome>("", "Ball Home", VELTO_FIELD_OFFSET(C, home_))) != nullptr;
}

CTreeReliefMGBall::CTreeReliefMGBall() = default;
CTreeReliefMGBall::~CTreeReliefMGBall() = default;

vec2 CTreeReliefMGBall::GetLocalPosition() const {
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    return minigame ? minigame->WorldToLocal(GetPositionAbsolute(), false) : GetPositionAbsolute();
}

// Angle 0 is straight below the centre and grows towards the right: around (400, 300) with radius
// 100, angle 0 gives (400, 400) and a quarter turn (500, 300).
void CTreeReliefMGBall::PlaceAtRadius(float angle, float radius) {
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    if (!labyrinth)
        return;
    const vec2 c = labyrinth->GetCentreLocal();
    const vec2 p{c.x + radius * std::sin(angle), c.y + radius * std::cos(angle)};
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    SetPositionAbsolute(minigame ? minigame->LocalToWorld(p, false) : p);
}

void CTreeReliefMGBall::PlaceOnRing(float angle) {
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    if (labyrinth)
        PlaceAtRadius(NormalizeAngleForBall(angle), labyrinth->GetRingCenterRadius(ring_));
}

void CTreeReliefMGBall::FallInward(float angle, float dt) { Fall(angle, dt, false); }
void CTreeReliefMGBall::FallOutward(float angle, float dt) { Fall(angle, dt, true); }

// Works the radius out afresh from the whole time since the fall began, so ring_ stays the ring
// being left until the ball arrives. A dt of 0 starts a fall and merely sets the ball at the given
// angle on its ring.
void CTreeReliefMGBall::Fall(float angle, float dt, bool outward) {
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    if (!labyrinth)
        return;
    bool& falling = outward ? fallingOut_ : fallingIn_;
    if (!falling) {
        falling = true;
        fallTime_ = 0.0f;
    }
    fallTime_ += dt;
    const float t = fallTime_;
    const float alpha = NormalizeAngleForBall(angle);
    // At the sides the cosine vanishes: a floor on the speed lets such a fall end.
    const float v = std::max(std::fabs(std::cos(alpha) * kFallSpeed), kMinFallSpeed);
    // Unsigned, so an inward fall needs ring_ to be at least 1.
    const std::uint32_t next = outward ? ring_ + 1 : ring_ - 1;
    const float from = labyrinth->GetRingCenterRadius(ring_);
    const float to = labyrinth->GetRingCenterRadius(next);
    float r = outward ? from + v * t : from - v * t;
    const vec2 b = GetLocalPosition();
    const vec2 c = labyrinth->GetCentreLocal();
    // Turned to the other half, the fall goes back the way it came from the same radius.
    if (outward ? c.y > b.y : c.y < b.y) {
        ring_ = next;
        falling = false;
        PlaceAtRadius(alpha, to);
        // With a corridor of 40 and speed 80 the full fall takes 0.5 s. Turned after 0.2 s, the
        // ball is 16 out; the way back starts at the far ring with 0.3 s already spent, 24 back,
        // which is the same place when the rings lie one corridor apart.
        Fall(angle, labyrinth->GetCorridorWidth() / v - t, !outward);
        return;
    }
    // A long frame may overshoot, so the radius is set to the ring's own. The next update rolls
    // again.
    if (outward ? to <= r : to >= r) {
        ring_ = next;
        r = to;
        falling = false;
    }
    PlaceAtRadius(alpha, r);
}

// Both points are brought into the same space before the distance is taken. Without a home or a
// labyrinth the ball is never at home.
bool CTreeReliefMGBall::IsAtHome() const {
    const std::shared_ptr<CTreeReliefMGBallHome> home = home_.Lock();
    if (!home || labyrinth_.expired())
        return false;
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    const vec2 h = minigame ? minigame->WorldToLocal(home->GetPositionAbsolute(), false) : home->GetPositionAbsolute();
    const vec2 b = GetLocalPosition();
    const float dx = b.x - h.x, dy = b.y - h.y;
    return labyrinth_.lock()->GetHomeTolerance() > std::sqrt(dx * dx + dy * dy);
}

// MoveWithLabyrinth turns the ball by minus x, so a wall that would sweep over it in a turn by x
// lies between theta and theta + x. A falling ball is carried in any case.
bool CTreeReliefMGBall::IsCarriedByRotation(float x) const {
    if (fallingOut_ || fallingIn_)
        return true;
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    if (!labyrinth)
        return false;
    const float theta = labyrinth->GetAngleOfPoint(GetPositionAbsolute());
    const float c = labyrinth->GetCorridorWidth();
    // Half a corridor seen from the centre, added so that the wall meets the ball's side, not its
    // middle: inner radius 60, corridor 40 and ring 1 give atan(20 / 100), about 0.197.
    const float mu = std::atan((c / 2.0f) / (labyrinth->GetInnerRadius() + c * static_cast<float>(ring_)));
    const float target = x > 0.0f ? theta + x + mu : theta + x - mu;
    return labyrinth->FindBlockingWall(theta, target, ring_) != nullptr;
}

// Puts even a falling ball on its ring's centre line; the fall loses nothing, as its next step
// takes the radius from the fall time.
void CTreeReliefMGBall::MoveWithLabyrinth(float x) {
    omega_ = 0.0f;
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    if (labyrinth)
        PlaceOnRing(NormalizeAngleForBall(labyrinth->GetAngleOfPoint(GetPositionAbsolute()) - x));
}

// Kept in local space, so RestoreStart finds the right place even if the minigame has moved since.
void CTreeReliefMGBall::CaptureStart() {
    start_ = GetLocalPosition();
    if (const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock())
        ring_ = labyrinth->GetRingOfPoint(GetPositionAbsolute());
}

void CTreeReliefMGBall::RestoreStart() {
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    SetPositionAbsolute(minigame ? minigame->LocalToWorld(start_, false) : start_);
    // The update trusts the ring, the fall and the speed to match the place: a stale fall or
    // ring would pull the ball off its start at once.
    if (const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock())
        ring_ = labyrinth->GetRingOfPoint(GetPositionAbsolute());
    fallingOut_ = fallingIn_ = false;
    fallTime_ = 0.0f;
    omega_ = 0.0f;
}

void CTreeReliefMGBall::Update(float seconds) {
    const std::shared_ptr<CTreeReliefMinigame> minigame = minigame_.lock();
    if (!minigame || !minigame->IsInteractive())
        return;
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    if (!labyrinth)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const float theta = labyrinth->GetAngleOfPoint(GetPositionAbsolute());
    if (fallingOut_) {
        FallOutward(theta, seconds);
    } else if (fallingIn_) {
        FallInward(theta, seconds);
    } else {
        // No pull straight below or above the centre, the full acceleration at the sides.
        const float g = minigame->GetAcceleration() * std::sin(std::fabs(theta));
        const vec2 b = GetLocalPosition();
        const vec2 c = labyrinth->GetCentreLocal();
        // Angles are negative left of the centre, so adding there and subtracting on the right
        // both pull towards 0, the lowest point.
        omega_ = b.x <= c.x ? omega_ + g * seconds : omega_ - g * seconds;
        const float theta1 = theta + omega_ * seconds;
        omega_ *= labyrinth->GetDamping();
        const float width = labyrinth->GetCorridorWidth();
        // How far along the ring a gap is noticed: two thirds of the angle of half a corridor,
        // about 0.13 for inner radius 60, corridor 40 and ring 1.
        const float delta =
            (2.0f / 3.0f) *
            std::atan((width / 2.0f) / (labyrinth->GetInnerRadius() + width * static_cast<float>(ring_)));
        // A band around the centre's height in which no fall starts: five circles of corridor 40
        // give 50 above and below.
        const float m = static_cast<float>(labyrinth->GetCircleCount()) * width / 4.0f;
        if (!labyrinth->FindBlockingWall(theta, theta1, ring_)) {
            // Looks downhill, the way the pull takes the ball.
            const float probe = b.x < c.x ? theta + delta : theta - delta;
            std::shared_ptr<CTreeReliefMGGap> gap;
            // Below the centre the ball can drop outward through a gap numbered as its own ring;
            // above it, inward through one numbered a ring lower.
            if (b.y - m > c.y)
                gap = labyrinth->FindGap(theta, probe, ring_);
            else if (b.y + m < c.y)
                gap = labyrinth->FindGap(theta, probe, ring_ - 1);
            if (gap && (b.y + 10.0f < c.y || b.y - 10.0f > c.y)) {
                omega_ = 0.0f;
                // The fall begins at the middle of the gap, with no time spent yet; later updates
                // move the ball along the radius.
                const float phi = gap->GetCenterAngle();
                if (b.y + m <= c.y)
                    FallInward(phi, 0.0f);
                else
                    FallOutward(phi, 0.0f);
            } else {
                PlaceOnRing(theta1);
            }
        } else {
            omega_ = 0.0f;
            // Against a wall the search goes uphill instead, the opposite side from the free roll
            // above.
            const float probe = b.x >= c.x ? theta + delta : theta - delta;
            const std::shared_ptr<CTreeReliefMGGap> gap =
                b.y < c.y ? labyrinth->FindGap(theta, probe, ring_ - 1) : labyrinth->FindGap(theta, probe, ring_);
            if (gap) {
                const float phi = gap->GetCenterAngle();
                // The gap was chosen by half alone, so the band is tested here; inside it the ball
                // just rests.
                if (b.y - m > c.y)
                    FallOutward(phi, 0.0f);
                else if (b.y + m < c.y)
                    FallInward(phi, 0.0f);
            }
        }
    }
    // Tested after falls as well as rolls, so a ball can reach home either way.
    if (IsAtHome())
        minigame->CheckWin();
}

} // namespace Velto
