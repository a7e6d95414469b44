/*
 * Moves an object along a path by elapsed time: Start stores the target and the path, Update
 * places the object until the time is up, and finishing sets it on the end point and reports. The
 * target is held weakly, so a flight does not keep its object alive, and Update does nothing once
 * the object is gone.
 */
#include "hierarchy/object_2d_flight.h"

#include "hierarchy/hierarchy_object_2d.h"

#include <cmath>

namespace Velto {

CObject2DFlight::~CObject2DFlight() = default;

bool CObject2DFlight::Start(const std::shared_ptr<CHierarchyObject2D>& target, const vec2& start, const vec2& end,
                            float value, bool absolute, std::int32_t type) {
    target_ = target;
    targetObject_ = target.get();
    return Restart(start, end, value, absolute, type);
}

// The path is stored before the duration is asked for, because ComputeDuration and its overrides
// read these fields.
bool CObject2DFlight::Restart(const vec2& start, const vec2& end, float value, bool absolute, std::int32_t type) {
    start_ = start;
    end_ = end;
    value_ = value;
    absolute_ = absolute;
    type_ = type;
    duration_ = 0.0f;
    elapsed_ = 0.0f;
    // Written as a negated comparison so that a NaN duration is refused too. A fixed speed between
    // equal points gives 0 and is refused as well.
    if (!ComputeDuration(duration_) || !(duration_ > 0.0f))
        return false;
    running_ = true;
    return true;
}

float CObject2DFlight::GetDistance() const {
    const float dx = end_.x - start_.x;
    const float dy = end_.y - start_.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool CObject2DFlight::ComputeDuration(float& out) const {
    if (type_ == kFixedTime) {
        out = value_;
        return true;
    }
    // From (0, 0) to (30, 40) at speed 25 the distance is 50 and the flight takes 2 seconds.
    if (type_ == kFixedSpeed && value_ > 0.0f) {
        out = GetDistance() / value_;
        return true;
    }
    return false;
}

bool CObject2DFlight::GetPointAt(float t, vec2& out) const {
    const vec2 d{end_.x - start_.x, end_.y - start_.y};
    out = {start_.x + d.x * t, start_.y + t * d.y};
    return true;
}

void CObject2DFlight::Place(CHierarchyObject2D& target, const vec2& point) const {
    if (absolute_)
        target.SetPositionAbsolute(point);
    else
        target.SetPosition(point);
}

void CObject2DFlight::Update(float seconds) {
    // The locked pointer keeps the object alive while its trigger runs code.
    const std::shared_ptr<CHierarchyObject2D> target = target_.lock();
    if (!running_ || !target)
        return;
    elapsed_ += seconds;
    const float progress = elapsed_ / duration_;
    // The last step uses the end point itself, so a long frame cannot overshoot, and it fires no
    // OnFlightUpdate.
    if (progress >= 1.0f) {
        // The target is held here already.
        FinishOn(*target);
        return;
    }
    vec2 point{};
    GetPointAt(progress, point);
    Place(*target, point);
    target->FireTrigger("OnFlightUpdate");
}

void CObject2DFlight::PoseForSave(bool atEnd) {
    const std::shared_ptr<CHierarchyObject2D> target = target_.lock();
    if (!atEnd) {
        if (posed_ && target)
            target->SetPosition(posedFrom_);
        posed_ = false;
        return;
    }
    // A second call while posed must not pass, or posedFrom_ would be overwritten with the end
    // point.
    if (!running_ || !target || posed_)
        return;
    posed_ = true;
    posedFrom_ = target->GetPosition();
    Place(*target, end_);
}

void CObject2DFlight::Finish() {
    if (!running_)
        return;
    // Cleared before the report, so a handler that calls Finish again returns at once, and one
    // that restarts this flight leaves it running.
    running_ = false;
    const std::shared_ptr<CHierarchyObject2D> target = target_.lock();
    if (!target)
        return;
    Place(*target, end_);
    target->FireFlightFinished();
}

void CObject2DFlight::FinishOn(CHierarchyObject2D& target) {
    if (!running_)
        return;
    running_ = false;
    Place(target, end_);
    target.FireFlightFinished();
}

} // namespace Velto
