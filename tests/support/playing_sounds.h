#pragma once
// Whether a copy of a sound script plays now in the engine core's sound manager.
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

} // namespace Velto::Test
