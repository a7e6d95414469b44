#pragma once
// The marker image: when a marker file lies in the working folder (not among the game files), a small
// picture built into the program is shown centred over the default scene.
namespace Velto {

class CGfxRenderer;

void SetUpMarkerImage(CGfxRenderer& renderer);
// Centres the marker in the main window each frame.
void UpdateMarkerImage(CGfxRenderer& renderer);
void ReleaseMarkerImage();
// The names the marker uses, as assembled at run time.
const char* GetMarkerFileName();
const char* GetMarkerImageName();

} // namespace Velto
