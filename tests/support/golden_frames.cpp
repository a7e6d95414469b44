#include "support/golden_frames.h"

#include <utility>

namespace Velto::Test {

SFrame ReadFrame(cD3D9RenderTarget* target) {
    SFrame frame;
    if (!target)
        return frame;
    frame.width = target->GetWidth();
    frame.height = target->GetHeight();
    // Read as B, G, R, X and turned into R, G, B, A in place: one frame's buffer, not two.
    frame.rgba.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    if (!target->ReadPixels(frame.rgba.data(), static_cast<int>(frame.rgba.size())))
        return SFrame{};
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        std::swap(frame.rgba[i], frame.rgba[i + 2]);
        frame.rgba[i + 3] = 255;
    }
    return frame;
}

} // namespace Velto::Test
