/*
 * Does the rectangle arithmetic for a camera view and names scene types. FitRectToAspect changes
 * its argument in place; the other rectangle functions return a new one.
 */
#include "scene/scene_zoom_options.h"

#include <algorithm>

namespace Velto {

const char* SceneTypeText(std::int32_t type) {
    static const char* const kTexts[] = {"Location", "HO",       "Cutscene", "Minigame",    "Diary",
                                         "Zoom",     "Mainmenu", "Dialog",   "Unspecified", "HUD"};
    // The table follows the order of SceneType, and kSceneHUD must stay its last entry for this
    // bound to hold.
    return type >= 0 && type <= kSceneHUD ? kTexts[type] : "Unspecified";
}

rect NormalizeRect(const rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

rect MakeRect(const vec2& position, const vec2& size) {
    return {position.x, position.y, position.x + size.x, position.y + size.y};
}

// Compares edges as they stand, so both inputs need to be normalised.
rect RectUnion(const rect& a, const rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void FitRectToAspect(rect& r, float aspect, bool grow, const vec2& anchor) {
    const float w = RectWidth(r);
    const float h = RectHeight(r);
    if (h == 0.0f || aspect <= 0.0f)
        return;
    const float ratio = w / h;
    // Too narrow: 1024x768 at aspect 16/9, centre anchor. Growing widens it to about 1365 and
    // moves left by -171; shrinking cuts the height to 576 and moves top by +96.
    if (aspect > ratio + 0.01f) {
        if (grow) {
            const float width = h * aspect;
            r.left -= (width - w) * anchor.x;
            r.right = r.left + width;
        } else {
            const float height = w / aspect;
            r.top += (h - height) * anchor.y;
            r.bottom = r.top + height;
        }
    } else if (aspect < ratio - 0.01f) {
        if (grow) {
            const float height = w / aspect;
            r.top -= (height - h) * anchor.y;
            r.bottom = r.top + height;
        } else {
            const float width = h * aspect;
            r.left += (w - width) * anchor.x;
            r.right = r.left + width;
        }
    }
}

} // namespace Velto
