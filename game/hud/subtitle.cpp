/*
 * Joins the label's display to sound: ShowNow lets the base label show first, then turns its text
 * into a sound name and hands that to the game's sound manager.
 */
#include "game/hud/subtitle.h"

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "game/objects/game_audio.h"
#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CSubtitle, CLabel, "CSubtitle", 0);

bool CSubtitle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*classInfo*/) { return true; }

CSubtitle::~CSubtitle() = default;

void CSubtitle::ShowNow() {
    CLabel::ShowNow();
    const std::string& key = GetText();
    // Without a text key the name would be a bare ".snd".
    if (key.empty())
        return;
    // The engine core's manager is the process's sound manager.
    if (const std::shared_ptr<CSoundManager> sounds = GetGameSoundManager())
        sounds->PlaySound(key + ".snd");
}

} // namespace Velto
