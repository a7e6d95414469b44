// Test and replay tooling: frames nobody reads skip their pixel work.
#pragma once

namespace Velto {

// Off, the frames drawn set no pixels in the window nor in the design-size texture it shows
// (every draw still reaches GL, which drops it before rasterising); render textures draw as
// always. On again, the next frame drawn is whole. Only the OpenGL device has the switch: false
// elsewhere. VELTO_DRAW_EVERY_FRAME=1 keeps every frame's pixels, to watch or to compare.
bool SetWindowPixels(bool on);

} // namespace Velto
