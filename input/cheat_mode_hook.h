#pragma once
// How the input layer asks for the profile manager's cheat flag: the manager, a higher layer,
// installs the hook while it lives. Without a hook cheat mode is off.
namespace Velto {

class ICheatModeHook {
public:
    virtual ~ICheatModeHook() = default;
    // True while the active profile bears one of the cheat names.
    virtual bool IsCheatMode() const = 0;
};

// Null removes it.
void SetCheatModeHook(const ICheatModeHook* hook);
const ICheatModeHook* GetCheatModeHook();

} // namespace Velto
