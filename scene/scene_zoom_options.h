#pragma once
// What a 2D scene's camera may show and how the player may move it, and the
// rectangle helpers the camera's clamp is built from.
#include "core/math_types.h"

#include <cstdint>

namespace Velto {

enum SceneType : std::int32_t {
    kSceneLocation = 0,
    kSceneHO = 1,
    kSceneCutscene = 2,
    kSceneMinigame = 3,
    kSceneDiary = 4,
    kSceneZoom = 5,
    kSceneMainmenu = 6,
    kSceneDialog = 7,
    kSceneUnspecified = 8,
    kSceneHUD = 9,
};
// "Location" .. "HUD"; "Unspecified" for any other value.
const char* SceneTypeText(std::int32_t type);

enum TextureDownscalePolicy : std::int32_t {
    kDownscaleFromDevice = 0,
    kDownscaleNone = 1,
    kDownscaleHalf = 2,
};

enum EdgeScrollDirection : std::uint8_t {
    kEdgeScrollNone = 0,
    kEdgeScrollUp = 1,
    kEdgeScrollDown = 2,
    kEdgeScrollLeft = 3,
    kEdgeScrollRight = 4,
};

// Copied by value.
struct SceneZoomOptions {
    rect visible{0.0f, 0.0f, 1024.0f, 768.0f};
    bool allowDeformation = true;
    bool allowUserDragging = true;
    bool allowUserZooming = true;
    vec2 startPositionAlign{0.5f, 0.5f};
    // 1: the maximum zoom is maxZoomFactor; else it comes from the device.
    std::int32_t maxZoom = 0;
    float maxZoomFactor = 1.0f;
};

inline float RectWidth(const rect& r) { return r.right - r.left; }
inline float RectHeight(const rect& r) { return r.bottom - r.top; }
// Left <= right and top <= bottom.
rect NormalizeRect(const rect& r);
rect MakeRect(const vec2& position, const vec2& size);
rect RectUnion(const rect& a, const rect& b);

// Brings r to the aspect (width / height) unless it is within 0.01 of it:
// shrink mode cuts the long side, grow mode lengthens the short one, keeping
// the anchor (relative point of r) in place. A rectangle without height is
// left alone.
void FitRectToAspect(rect& r, float aspect, bool grow, const vec2& anchor);
inline void FitRectToAspect(rect& r, float aspect, bool grow) { FitRectToAspect(r, aspect, grow, {0.5f, 0.5f}); }

} // namespace Velto
