#pragma once
// CInputPositionsTransformer: the input service's mapping of window pixels to game coordinates.
#include <algorithm>

#include "input/input.h"

namespace Velto {

class CInputPositionsTransformer final : public IInputPositionsTransformer {
public:
    void SetOffset(const vec2& offset) override { offset_ = offset; }
    void SetScale(const vec2& scale) override { scale_ = scale; }
    vec2 GetOffset() override { return offset_; }
    vec2 GetScale() override { return scale_; }
    void SetClampRange(const vec2& minimum, const vec2& maximum) override;
    void SetActiveRect(const vec2& minimum, const vec2& maximum) override;
    vec2 GetClampMin() override { return clampMin_; }
    vec2 GetClampMax() override { return clampMax_; }
    vec2 GetActiveRectMin() override { return activeMin_; }
    vec2 GetActiveRectMax() override { return activeMax_; }
    bool WasInsideActiveRect() override { return inside_; }
    // Inline: the service maps every event of a frame with it.
    vec2 Transform(const vec2& position) override {
        vec2 q{(position.x - offset_.x) * scale_.x, (position.y - offset_.y) * scale_.y};
        // Tested before clamping: the picture's edge counts from inside.
        inside_ = q.x >= activeMin_.x && q.y >= activeMin_.y && q.x < activeMax_.x && q.y < activeMax_.y;
        q.x = std::max(std::min(q.x, clampMax_.x), clampMin_.x);
        q.y = std::max(std::min(q.y, clampMax_.y), clampMin_.y);
        return q;
    }

private:
    vec2 offset_;
    vec2 scale_{1.0f, 1.0f};
    vec2 clampMin_{-100000.0f, -100000.0f};
    vec2 clampMax_{100000.0f, 100000.0f};
    vec2 activeMin_{-100000.0f, -100000.0f};
    vec2 activeMax_{100000.0f, 100000.0f};
    bool inside_ = false;
};

} // namespace Velto
