#pragma once

namespace Velto {

// The playlists, song links and songs of the project.
void RegisterMusicClasses();

} // namespace Velto
