/*
 * Asks the three music classes for their class info in one call, playlists first, then links, then
 * songs.
 */
#include "audio/music/music_classes.h"

#include "audio/music/project_music_playlist.h"
#include "audio/music/project_song.h"
#include "audio/music/project_song_link.h"

namespace Velto {

void RegisterMusicClasses() {
    CProject_MusicPlaylist::StaticClassInfo();
    CProject_SongLink::StaticClassInfo();
    CProject_Song::StaticClassInfo();
}

} // namespace Velto
