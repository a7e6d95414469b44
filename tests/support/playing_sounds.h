#pragma once
// Whether a sound plays now in the engine core's sound manager.
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/kyve_interface.h"

#include <memory>
#include <string>

namespace Velto::Test {

inline bool IsSoundScriptPlaying(const std::string& name) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CSoundManager> sounds = core != nullptr ? core->GetSoundManager() : nullptr;
    if (!sounds)
        return false;
    for (const auto& copy : sounds->GetPlaying())
        if (copy->GetName() == name && copy->IsPlaying())
            return true;
    return false;
}

// Whether a sound whose name holds `fragment` (a file's base name, say) plays now.
inline bool IsSoundFilePlaying(const std::string& fragment) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CSoundManager> sounds = core != nullptr ? core->GetSoundManager() : nullptr;
    if (!sounds)
        return false;
    for (const auto& copy : sounds->GetPlaying())
        if (copy->IsPlaying() && copy->GetName().find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace Velto::Test
