/*
 * Binds a link's song reference and weight to their named fields and resolves the reference on
 * request.
 */
#include "audio/music/project_song_link.h"

#include "audio/music/project_song.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CProject_SongLink, CHierarchyObject, "CProject_SongLink", 0);

bool CProject_SongLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_SongLink;
    classInfo->AddField(CreateReferenceField<CProject_Song>("", "Song", VELTO_FIELD_OFFSET(C, song_)));
    // The playlist reads the weight when it builds its table. Only the ratio to the other weights
    // counts there: 2 against 1 draws the same as 4 against 2.
    classInfo->AddField(CreateFloatField("", "Weight", VELTO_FIELD_OFFSET(C, weight_)));
    return true;
}

std::shared_ptr<CProject_Song> CProject_SongLink::GetSong() const { return song_.Lock(); }

void CProject_SongLink::SetSong(const std::shared_ptr<CProject_Song>& song) { song_.AssignShared(song); }

} // namespace Velto
