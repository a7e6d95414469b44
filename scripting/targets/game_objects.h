#pragma once
// What the scripts call on the game's logic and game objects, active elements,
// hierarchy switchers and locations (classes of game/).
#include "scripting/targets/script_target.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CProject_MusicPlaylist;

inline const CNamedClass kGameObjectClass("CGameObject");
inline const CNamedClass kActiveElementClass("CActiveElement");
inline const CNamedClass kHierarchySwitcherClass("CHierarchySwitcher");
inline const CNamedClass kLocationClass("CLocation");

// kLogicObjectClass names the logic objects (scripting/named_class.h).
class ILogicObjectTarget {
public:
    virtual bool IsActive() const = 0;

protected:
    ~ILogicObjectTarget() = default;
};

class IGameObjectTarget {
public:
    // A minigame starts and pauses through these.
    virtual void EnableInput() = 0;
    virtual void DisableInput() = 0;
    // False forbids the object to glimmer under a hint.
    virtual void SetGlimmerEnabled(bool enabled) = 0;

protected:
    ~IGameObjectTarget() = default;
};

class IActiveElementTarget {
public:
    // False, and nothing changes, for a name the element does not know.
    virtual bool SetState(const std::string& name, bool resize) = 0;
    virtual const std::string& GetStateName() const = 0;
    // Appends "Default", then the name of every state in state order.
    virtual void GetStateNames(std::vector<std::string>& list) const = 0;

protected:
    ~IActiveElementTarget() = default;
};

// "Active" and the switch-on-save mark are bits of the switcher's flags word, read and
// written as such.
class IHierarchySwitcherTarget {
public:
    virtual void SwitchToTarget() = 0;

protected:
    ~IHierarchySwitcherTarget() = default;
};

// A location's sound set-up: its ambient sounds and its music playlists.
class ILocationTarget {
public:
    virtual void StartAmbientSounds() = 0;
    // With destroy the ambient sound objects leave the hierarchy instead of stopping.
    virtual void StopAmbientSounds(bool destroy) = 0;
    // The location's playlists are weighed by their conditions again.
    virtual void ChooseMusic() = 0;
    // An empty playlist is passed on as such.
    virtual void SetLocationPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool forceNewTrack,
                                     bool replaceImmediately) = 0;

protected:
    ~ILocationTarget() = default;
};

} // namespace Velto
