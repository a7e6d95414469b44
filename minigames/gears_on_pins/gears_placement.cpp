// Where a dropped gear ends up: on the nearest pin that takes it, or lying in the nearest
// put-down area. Distances are measured in screen space, the extents of areas and pins in the
// scene's units; radii as they are.
#include "minigames/gears_on_pins/gears_minigame.h"

#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "minigames/gears_on_pins/gears_services.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

namespace {

// Nearer than this nothing is, so the first pin that qualifies sets the bar.
constexpr float kNoPinYet = 100000.0f;

float Length(const vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

vec2 Minus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }

vec2 ScreenOf(const CBaseScene2D& scene, const CHierarchyObject2D& object) {
    return scene.LocalToScreen(object.GetPositionAbsolute());
}

vec2 ExtentOf(const CBaseScene2D& scene, const CHierarchyObject2D& object) {
    return scene.ScreenToLocalVector({object.GetWidth(), object.GetHeight()});
}

// The square of side 2 r about the drop point touches the object's rectangle.
bool SquareTouches(const vec2& offset, const vec2& extent, float radius) {
    return std::fabs(offset.x) < extent.x / 2.0f + radius && std::fabs(offset.y) < extent.y / 2.0f + radius;
}

// The nearest area centre among those the gear's square touches (all with force); the first
// of equals.
template <class Area>
std::shared_ptr<Area> NearestArea(const CBaseScene2D& scene, const std::vector<std::shared_ptr<Area>>& areas,
                                  const vec2& screenPoint, float radius, bool force) {
    std::shared_ptr<Area> best;
    float bestLength = std::numeric_limits<float>::infinity();
    for (const std::shared_ptr<Area>& area : areas) {
        const vec2 offset = Minus(ScreenOf(scene, *area), screenPoint);
        if (!force && !SquareTouches(offset, ExtentOf(scene, *area), radius))
            continue;
        const float length = Length(offset);
        if (bestLength > length) {
            best = area;
            bestLength = length;
        }
    }
    return best;
}

float ClampAxis(float value, float centre, float extent, float radius) {
    if (centre + extent / 2.0f - radius < value)
        return centre + extent / 2.0f - radius;
    if (centre - extent / 2.0f + radius > value)
        return centre - extent / 2.0f + radius;
    return value;
}

// The point inside the area shrunk by the radius; the far edge wins in a narrow area.
vec2 ClampInto(const CBaseScene2D& scene, const CHierarchyObject2D& area, const vec2& point, float radius) {
    const vec2 centre = area.GetPositionAbsolute();
    const vec2 extent = ExtentOf(scene, area);
    return {ClampAxis(point.x, centre.x, extent.x, radius), ClampAxis(point.y, centre.y, extent.y, radius)};
}

// Two gears at these screen points overlap by more than a quarter of the smaller radius.
bool GearsCollide(const vec2& a, float radiusA, const vec2& b, float radiusB) {
    const float allowed = 0.25f * std::min(radiusA, radiusB);
    return Length(Minus(a, b)) - (radiusA + radiusB) < -allowed;
}

template <class Gear>
bool Refuse(Gear& gear) {
    gear.RunEventActions("OnAttachFailed");
    return false;
}

} // namespace

bool CGears2Minigame::AttachGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point,
                                 const SGrabGestureEventInfo* grab) {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!gear || !scene)
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const vec2 screenPoint = scene->LocalToScreen(point);
    const float radius = gear->GetRadius();
    std::shared_ptr<CGear2Pin> target;
    // Without pins the gear stays where it was dropped and every measure is taken there.
    vec2 at = screenPoint;
    if (usePins_) {
        float best = kNoPinYet;
        for (const std::shared_ptr<CGear2Pin>& pin : pins_) {
            if (!pin->IsEnabled())
                continue;
            const float d = Length(Minus(screenPoint, ScreenOf(*scene, *pin)));
            if (d < best && d < radius && pin->TakesGear(*gear)) {
                target = pin;
                best = d;
            }
        }
        if (!target)
            return Refuse(*gear);
        gear->SetPositionAbsolute(target->GetPositionAbsolute());
        at = ScreenOf(*scene, *target);
    } else {
        gear->SetPositionAbsolute(point);
    }
    std::shared_ptr<CGear2Object> occupant;
    for (const std::shared_ptr<CGear2Object>& other : gears_) {
        if (other == gear)
            continue;
        const std::shared_ptr<CGear2Pin> otherPin = other->GetAttachedPin();
        if (grab != nullptr && target && otherPin == target) {
            occupant = other;
            continue;
        }
        // Gears lying free in an area never block.
        if (otherPin && GearsCollide(at, radius, ScreenOf(*scene, *other), other->GetRadius()))
            return Refuse(*gear);
    }
    if (usePins_)
        for (const std::shared_ptr<CGear2Pin>& pin : pins_)
            if (pin != target && Length(Minus(ScreenOf(*scene, *pin), at)) < radius)
                return Refuse(*gear);
    if (occupant) {
        // The displaced gear goes where the dropped one came from.
        occupant->PresetReturn(gear->GetStartPosition(), gear->GetAttachedPin());
        if (GearsInputHasTouch()) {
            if (!AttachGear(occupant, occupant->GetStartPosition(), nullptr))
                PutDownGear(occupant, occupant->GetStartPosition(), true);
        } else if (const std::shared_ptr<IWidgetsInputManager> manager = GearsInputManager()) {
            manager->TakeOverGrab(occupant);
        }
    }
    gear->AttachToPin(target, true);
    RebuildMeshing();
    return true;
}

bool CGears2Minigame::PutDownGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool force) {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!gear || !scene)
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const float radius = gear->GetRadius();
    const std::shared_ptr<CGear2PutDownArea> area =
        NearestArea(*scene, areas_, scene->LocalToScreen(point), radius, force);
    if (!area)
        return Refuse(*gear);
    gear->PutDown(area, ClampInto(*scene, *area, point, radius));
    RebuildMeshing();
    return true;
}

bool CGears3Minigame::AttachGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool handOver) {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!gear || !scene)
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const bool outermost = placementGuard_;
    placementGuard_ = false;
    struct SRestoreGuard {
        bool& guard;
        bool value;
        ~SRestoreGuard() { guard = value; }
    } restore{placementGuard_, outermost};

    const vec2 screenPoint = scene->LocalToScreen(point);
    const float radius = gear->GetRadius();
    // A drop that touches an area goes there, however near a pin is.
    const vec2 remembered = gear->GetPositionAbsolute();
    gear->SetPositionAbsolute(point);
    for (const std::shared_ptr<CGears3PutDownArea>& area : areas_) {
        if (area->Intersects(gear, false)) {
            PutDownGear(gear, point, true);
            return true;
        }
    }
    gear->SetPositionAbsolute(remembered);

    std::shared_ptr<CGears3Pin> target;
    float best = kNoPinYet;
    for (const std::shared_ptr<CGears3Pin>& pin : pins_) {
        if (!pin->IsEnabled())
            continue;
        const float d = Length(Minus(screenPoint, ScreenOf(*scene, *pin)));
        const std::shared_ptr<CGears3Object>& sitting = pin->GetGear();
        if (d < best && d < radius && pin->TakesGear(*gear) && (!sitting || !sitting->IsHeld())) {
            target = pin;
            best = d;
        }
    }
    if (!target)
        return Refuse(*gear);
    gear->SetPositionAbsolute(target->GetPositionAbsolute());
    const vec2 at = ScreenOf(*scene, *target);
    std::shared_ptr<CGears3Object> occupant = target->GetGear();
    if (occupant == gear)
        occupant.reset();
    if (!target->IsInPutDownArea()) {
        for (const std::shared_ptr<CGears3Object>& other : gears_) {
            if (other == gear || other == occupant)
                continue;
            const std::shared_ptr<CGears3Pin> otherPin = other->GetAttachedPin();
            if (otherPin && otherPin->IsEnabled() &&
                GearsCollide(at, radius, ScreenOf(*scene, *other), other->GetRadius()))
                return Refuse(*gear);
        }
    }
    for (const std::shared_ptr<CGears3Pin>& pin : pins_)
        if (pin != target && Length(Minus(ScreenOf(*scene, *pin), at)) < radius)
            return Refuse(*gear);
    gear->AttachToPin(target, true);
    if (occupant) {
        if (handOver) {
            occupant->SetStartPosition(gear->GetStartPosition());
            if (const std::shared_ptr<IWidgetsInputManager> manager = GearsInputManager())
                manager->TakeOverGrab(occupant);
        } else {
            // Only the outermost placement sends the displaced gear where this one came from;
            // a nested one lays it down where it stands.
            const bool placed = outermost && AttachGear(occupant, LocalToWorld(gear->GetStartPosition(), false), false);
            if (!placed)
                PutDownGear(occupant, occupant->GetPositionAbsolute(), true);
        }
    }
    return true;
}

bool CGears3Minigame::PutDownGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool force) {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!gear || !scene)
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const vec2 screenPoint = scene->LocalToScreen(point);
    const float radius = gear->GetRadius();
    std::vector<std::shared_ptr<CGears3Pin>> areaPins;
    for (const std::shared_ptr<CGears3PutDownArea>& area : areas_)
        area->CollectPins(areaPins);
    std::shared_ptr<CGears3Pin> freePin;
    float bestLength = std::numeric_limits<float>::infinity();
    for (const std::shared_ptr<CGears3Pin>& pin : areaPins) {
        if (pin->GetGear())
            continue;
        const vec2 offset = Minus(ScreenOf(*scene, *pin), screenPoint);
        if (!force && !SquareTouches(offset, ExtentOf(*scene, *pin), radius))
            continue;
        if (const float length = Length(offset); length < bestLength) {
            freePin = pin;
            bestLength = length;
        }
    }
    if (freePin) {
        gear->AttachToPin(freePin, true);
        return true;
    }
    const std::shared_ptr<CGears3PutDownArea> area = NearestArea(*scene, areas_, screenPoint, radius, force);
    if (!area)
        return Refuse(*gear);
    gear->PutDown(area, ClampInto(*scene, *area, point, radius));
    return true;
}

} // namespace Velto
