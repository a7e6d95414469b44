#pragma once
// What the scripts ask of the game's HUD classes: tutorial steps, comments and their
// presets, the game map, and the comment services the HUD installs.
#include "core/math_types.h"
#include "scripting/targets/script_target.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchy;
class CSoundInstance;

inline const CNamedClass kTutorialObjectClass("CTutorialObject");
inline const CNamedClass kCommentClass("CComment");
inline const CNamedClass kCommentPresetClass("CCommentPreset");
inline const CNamedClass kGameMapClass("CGameMap");
inline const CNamedClass kGameMapLocationClass("CGameMapLocation");
inline const CNamedClass kGameMapConnectorClass("CGameMapConnector");
inline const CNamedClass kHudClass("CHUD");
inline const CNamedClass kCounterClass("CCounter");

class ICounterTarget {
public:
    // A count above 0 goes down by one; reaching 0 runs its event group "OnExpired".
    virtual void Decrement() = 0;

protected:
    ~ICounterTarget() = default;
};

// The HUD's black bars of cut scenes; they go through its registered "HideBlackbars".
class IHudTarget {
public:
    virtual void ShowBlackbars() = 0;

protected:
    ~IHudTarget() = default;
};

// The one HUD, handed out by the look-up that a loaded HUD installs; empty while there is none.
using HudInstanceLookup = std::shared_ptr<CHierarchyObject> (*)();

inline HudInstanceLookup& HudInstanceLookupSlot() {
    static HudInstanceLookup lookup = nullptr;
    return lookup;
}

inline std::shared_ptr<CHierarchyObject> GetHudInstance() {
    const HudInstanceLookup lookup = HudInstanceLookupSlot();
    return lookup != nullptr ? lookup() : nullptr;
}

class ITutorialObjectTarget {
public:
    // The step is showing (the object is visible).
    virtual bool IsTutorialShown() const = 0;
    // Its "Tutorial finished" flag.
    virtual bool IsTutorialFinished() const = 0;
    // Nothing while visible or while a scene switch is pending; fades in and runs "OnShow"
    // when tutorials are allowed, else marks the step done and finished at once.
    virtual void ShowTutorial() = 0;
    // Fades out when visible; with finish it is also marked done and finished.
    virtual void CloseTutorial(bool finish) = 0;
    // Ends the step; skipped marks it done and finished like a completed one.
    virtual void EndStep(bool skipped) = 0;

protected:
    ~ITutorialObjectTarget() = default;
};

// A live comment bubble.
class ICommentTarget {
public:
    // Its "Comment Type".
    virtual const std::string& GetCommentType() const = 0;
    // Shows the text styled by the named preset and fades out fadeOutDelay seconds later.
    virtual void ShowCommentText(const std::string& presetName, const std::string& textKey, float fadeOutDelay) = 0;
    // The font it would use with the preset; false when it has no text label.
    virtual bool GetPresetFont(const std::string& presetName, std::string& outFont) = 0;

protected:
    ~ICommentTarget() = default;
};

// "Font Color" (0, 0, 0, 0) sets no colour; an empty "Font Name" no font.
class ICommentPresetTarget {
public:
    virtual const std::string& GetPresetFontName() const = 0;
    virtual const color& GetPresetFontColor() const = 0;

protected:
    ~ICommentPresetTarget() = default;
};

// CGameMap::EnableElement: a connector shows when enabling and the map shows connections,
// else hides; a location is revealed or concealed and, when asked, marked visited; any
// other object does that for every location in its subtree; nothing for an empty object.
class IGameMapTarget {
public:
    virtual void EnableElement(bool enable, const std::shared_ptr<CHierarchyObject>& object, bool markVisited) = 0;
    // Showing a shown map and hiding a hidden one do nothing; instant skips the animation.
    virtual void ShowMap(bool instant) = 0;
    virtual void HideMap(bool instant) = 0;
    // "Map Visible": true from the moment a show starts.
    virtual bool IsMapVisible() const = 0;
    // Hint checks marked, neighbours revealed, reachability and action markers refreshed.
    virtual void RefreshMap() = 0;

protected:
    ~IGameMapTarget() = default;
};

// A map location's state as the map actions set it.
class IGameMapLocationTarget {
public:
    virtual void SetLockedFlag(bool locked) = 0;
    // "Visited", "Reachable" and "Revealed" on, shown, its look refreshed; "Locked" stays.
    virtual void MarkVisitedByScript() = 0;
    // Its "OnEnterLocation": visited, shown and made the map's current location.
    virtual void EnterLocation() = 0;

protected:
    ~IGameMapLocationTarget() = default;
};

// A road on the map; a locked one passes in neither direction.
class IGameMapConnectorTarget {
public:
    virtual void SetLockedFlag(bool locked) = 0;

protected:
    ~IGameMapConnectorTarget() = default;
};

// The game map of a hierarchy, handed out by the look-up the map classes install; empty
// while there is none.
using GameMapLookup = std::shared_ptr<CHierarchyObject> (*)(const CHierarchy* hierarchy);

inline GameMapLookup& GameMapLookupSlot() {
    static GameMapLookup lookup = nullptr;
    return lookup;
}

inline std::shared_ptr<CHierarchyObject> FindGameMapOf(const CHierarchy* hierarchy) {
    const GameMapLookup lookup = GameMapLookupSlot();
    return lookup != nullptr ? lookup(hierarchy) : nullptr;
}

// The HUD's comment services.
class ICommentServicesTarget {
public:
    // The CComment objects loaded now, in the order they registered.
    virtual std::vector<std::shared_ptr<CHierarchyObject>> GetLiveComments() = 0;
    // The first CCommentPreset of the project's presets with that "Preset Name"; empty
    // when there is none or no presets node.
    virtual std::shared_ptr<CHierarchyObject> FindCommentPreset(const std::string& presetName) = 0;
    // Starts the voice of the text key as the current comment voice, unless the voice
    // switches forbid it or that key is playing already; with the flag the voice ends
    // when the location changes.
    virtual void PlayCommentVoiceOver(const std::string& textKey, bool stopOnLocationLeave) = 0;
    // The sound of the comment voice started last; empty when there is none.
    virtual std::weak_ptr<CSoundInstance> GetCurrentCommentVoice() = 0;

protected:
    ~ICommentServicesTarget() = default;
};

// Installed by the HUD's layer; null while there is none.
inline ICommentServicesTarget*& CommentServicesTargetSlot() {
    static ICommentServicesTarget* services = nullptr;
    return services;
}

inline ICommentServicesTarget* GetCommentServicesTarget() { return CommentServicesTargetSlot(); }

} // namespace Velto
