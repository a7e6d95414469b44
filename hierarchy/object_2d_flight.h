#pragma once
// CObject2DFlight: moves one 2D object from a start point to an end point
// over time, here along the straight line; subclasses give other paths. The
// object holds its flight and advances it in its own update.
#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CHierarchyObject2D;

class CObject2DFlight {
public:
    // Value read as the flight time in seconds.
    static constexpr std::int32_t kFixedTime = 0;
    // Value read as the speed in units per second.
    static constexpr std::int32_t kFixedSpeed = 1;

    CObject2DFlight() = default;
    virtual ~CObject2DFlight();
    CObject2DFlight(const CObject2DFlight&) = delete;
    CObject2DFlight& operator=(const CObject2DFlight&) = delete;

    // Runs, answering true, only when the path gives a positive duration.
    // Absolute points go through SetPositionAbsolute, others through SetPosition.
    bool Start(const std::shared_ptr<CHierarchyObject2D>& target, const vec2& start, const vec2& end, float value,
               bool absolute, std::int32_t type);
    // Start on the target held, which IsTargeting told is the one Start would be given.
    bool Restart(const vec2& start, const vec2& end, float value, bool absolute, std::int32_t type);
    // Whether the target held lives and is the object: an object moved by the same flight
    // again starts it without a counted copy of itself.
    bool IsTargeting(const CHierarchyObject2D* object) const {
        return object != nullptr && targetObject_ == object && !target_.expired();
    }
    void Update(float seconds);
    // Puts the object exactly at the end point and reports the flight finished.
    void Finish();
    // Finish on the target held, which IsTargeting told is the object, and which the caller
    // keeps alive through the report: it is not locked again.
    void FinishOn(CHierarchyObject2D& target);
    void Stop() { Finish(); }
    // For a save: true puts a running flight's object at the end point, telling nobody and
    // leaving the flight where it is; false puts the object back where the flight had it.
    void PoseForSave(bool atEnd);
    bool IsRunning() const { return running_; }
    float GetTotalDuration() const { return duration_; }
    float GetElapsed() const { return elapsed_; }

    // The point at progress t (0 at the start, 1 at the end).
    virtual bool GetPointAt(float t, vec2& out) const;
    // False, out unchanged, for an unknown type or a speed that is not positive.
    virtual bool ComputeDuration(float& out) const;

protected:
    const vec2& GetStart() const { return start_; }
    const vec2& GetEnd() const { return end_; }
    float GetValue() const { return value_; }
    std::int32_t GetType() const { return type_; }
    // The length of the straight path.
    float GetDistance() const;

private:
    void Place(CHierarchyObject2D& target, const vec2& point) const;

    std::weak_ptr<CHierarchyObject2D> target_;
    // What target_ points to, compared only while it lives.
    const CHierarchyObject2D* targetObject_ = nullptr;
    bool running_ = false;
    vec2 start_{};
    vec2 end_{};
    float value_ = 0.0f;
    bool absolute_ = false;
    std::int32_t type_ = kFixedTime;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    // Where the save pose found the object, while posed.
    bool posed_ = false;
    vec2 posedFrom_{};
};

} // namespace Velto
