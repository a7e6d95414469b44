#include "support/golden_frames.h"

namespace Velto::Test {

SFrame ReadFrame(cD3D9RenderTarget* target) {
    SFrame frame;
    if (!target)
        return frame;
    frame.width = target->GetWidth();
    frame.height = target->GetHeight();
    std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(frame.width) * frame.height * 4);
    if (!target->ReadPixels(bgrx.data(), static_cast<int>(bgrx.size())))
        return SFrame{};
    frame.rgba.resize(bgrx.size());
    for (std::size_t i = 0; i < bgrx.size(); i += 4) {
        frame.rgba[i] = bgrx[i + 2];
        frame.rgba[i + 1] = bgrx[i + 1];
        frame.rgba[i + 2] = bgrx[i];
        frame.rgba[i + 3] = 255;
    }
    return frame;
}

} // namespace Velto::Test
