/*
 * Stores the two rectangles Transform reads: one limits its result, the other only decides what
 * WasInsideActiveRect answers.
 */
#include "input/input_positions_transformer.h"

#include <algorithm>

namespace Velto {

void CInputPositionsTransformer::SetClampRange(const vec2& minimum, const vec2& maximum) {
    clampMin_ = minimum;
    clampMax_ = maximum;
}

void CInputPositionsTransformer::SetActiveRect(const vec2& minimum, const vec2& maximum) {
    activeMin_ = minimum;
    activeMax_ = maximum;
}

} // namespace Velto
