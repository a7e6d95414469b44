#pragma once
// The curved flights: a sine wave laid across the straight line, and the
// half circle whose diameter is the line. Both bulge to the side of
// (d.y, -d.x) for d = end - start.
#include "hierarchy/object_2d_flight.h"

#include <cstdint>

namespace Velto {

class CObject2DSinFlight : public CObject2DFlight {
public:
    // Repetitions count half waves; a negative amplitude mirrors the wave.
    CObject2DSinFlight(float amplitude, std::int32_t repetitions)
        : amplitude_(amplitude), repetitions_(repetitions) {}

    bool GetPointAt(float t, vec2& out) const override;
    bool ComputeDuration(float& out) const override;

    float GetAmplitude() const { return amplitude_; }
    std::int32_t GetRepetitions() const { return repetitions_; }
    // For the next flight of the same object.
    void SetWave(float amplitude, std::int32_t repetitions) {
        amplitude_ = amplitude;
        repetitions_ = repetitions;
    }

private:
    float amplitude_;
    std::int32_t repetitions_;
};

class CObject2DCurveFlight : public CObject2DFlight {
public:
    bool GetPointAt(float t, vec2& out) const override;
    bool ComputeDuration(float& out) const override;
};

} // namespace Velto
