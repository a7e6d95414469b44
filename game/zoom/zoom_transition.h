#pragma once
// SZoomTransition: how a close-up moves in and out. The content fills the defaults on every
// show, the widget that opened it may fill the rest (CWidget::AdjustZoomParameters), and the
// zoom scene animates from it. Points are in the zoom scene's local space once the show has
// converted them.
#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CWidget;

struct SZoomTransition {
    std::weak_ptr<CWidget> opener;
    std::uint8_t prepared = 1;
    vec2 startPosition{512.0f, 384.0f};
    std::uint8_t hasHideTarget = 0;
    vec2 hideTargetPosition{};
    std::uint8_t scaleFromOpenerOnShow = 0;
    std::uint8_t useCustomSize = 0;
    float customWidth = 0.0f;
    float customHeight = 0.0f;
    std::uint8_t scaleFromOpenerOnHide = 0;
    std::uint8_t useRotation = 0;
    float rotation = 0.0f;
    std::uint8_t hideOpenerOnShow = 0;
    std::uint8_t showOpenerAfterHide = 0;
    std::uint8_t showParticles = 0;
    std::uint8_t hostsMiniHO = 0;
};

} // namespace Velto
