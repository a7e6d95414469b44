#pragma once
// What the flow suites share: the angles, half a second of kit frames and the openings of a
// piece written by their letters ("UD" is a straight piece open up and down).
#include "minigames/flow/flow_turn.h"

#include <string>

namespace Velto::Test {

inline constexpr float kFlowQuarter = 1.5707964f;
inline constexpr float kFlowFull = 6.2831855f;
inline constexpr int kFlowTurnFrames = 32;

inline FlowOpenings Openings(const std::string& sides) {
    FlowOpenings open{};
    open[kFlowUp] = sides.find('U') != std::string::npos;
    open[kFlowRight] = sides.find('R') != std::string::npos;
    open[kFlowDown] = sides.find('D') != std::string::npos;
    open[kFlowLeft] = sides.find('L') != std::string::npos;
    return open;
}

} // namespace Velto::Test
