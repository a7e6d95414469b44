#pragma once
// The sound manager as the hierarchy objects play sounds through it; the
// audio layer installs the implementation.
#include <memory>
#include <string>

namespace Velto {

class ISoundInstance;

class ISoundHook {
public:
    virtual ~ISoundHook() = default;
    // ISoundManager::PlaySound: the playing instance, empty when there is no such sound.
    virtual std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) = 0;
};

// Installed once at start-up; null removes it.
void SetSoundHook(ISoundHook* hook);
ISoundHook* GetSoundHook();

} // namespace Velto
