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

vec2 CInputPositionsTransformer::Transform(const vec2& position) {
    vec2 q{(position.x - offset_.x) * scale_.x, (position.y - offset_.y) * scale_.y};
    // Tested before clamping: the picture's edge counts from inside.
    inside_ = q.x >= activeMin_.x && q.y >= activeMin_.y && q.x < activeMax_.x && q.y < activeMax_.y;
    q.x = std::max(std::min(q.x, clampMax_.x), clampMin_.x);
    q.y = std::max(std::min(q.y, clampMax_.y), clampMin_.y);
    return q;
}

} // namespace Velto
