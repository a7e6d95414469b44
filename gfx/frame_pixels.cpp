#include "gfx/frame_pixels.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "gfx/gfx_renderer.h"
#include "gfx/render_targets.h"

namespace Velto {

bool SetWindowPixels(bool on) {
    static const bool everyFrame = [] {
        const char* value = std::getenv("VELTO_DRAW_EVERY_FRAME");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    const auto lowLevel = std::dynamic_pointer_cast<cD3D9BaseRenderer>(CGfxRenderer::GetLowLevelRenderer());
    if (!lowLevel || !lowLevel->GetDevice())
        return false;
    // The scene is drawn into the design-size texture, which the window shows scaled; it is
    // drawn whole each frame. A texture made again later is tied at the next call.
    if (const auto gfx = CGfxRenderer::GetInstance())
        if (const auto& design = gfx->GetDesignTexture())
            if (auto* target = dynamic_cast<cD3D9RenderTarget*>(design->GetLowLevelTarget().get()))
                TieD3D9SurfaceToBackBufferForTesting(target->GetSurface());
    return SetD3D9BackBufferPixelsForTesting(lowLevel->GetDevice(), on || everyFrame);
}

} // namespace Velto
