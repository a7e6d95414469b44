#pragma once
// What the scripts ask of the game project and of the player profiles (classes of game/).
#include "scripting/targets/script_target.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchy;

inline const CNamedClass kProjectClass("CProject");
inline const CNamedClass kProjectLocationClass("CProject_Location");

class IProjectTarget {
public:
    // The collector's-edition build.
    virtual bool IsCE() = 0;
    // 6 for a scene node marked as the main menu that no earlier kind claims.
    virtual int GetCurrentNodeKind() const = 0;
    // Set at each scene switch from the node switched to; false until the first switch.
    virtual bool IsInMainMenu() const = 0;
    // Empty when the project keeps no hierarchy for the node.
    virtual std::shared_ptr<CHierarchy> GetHierarchyOfNode(const std::shared_ptr<CHierarchyObject>& node) const = 0;
    // The loading screen (a cut-scene node) the next update switches to; ignored while a
    // game content is current.
    virtual void RequestPlay(const std::shared_ptr<CHierarchyObject>& node) = 0;
    // The first dialog of the class for the current content; empty when there is none.
    virtual std::shared_ptr<CHierarchyObject> FindDialogForContent(const std::string& className) const = 0;
    // The current content's type (0 main game, 1 collector's-edition part, 2 extras); 4 outside
    // every content.
    virtual int GetGameContentType() const = 0;
    // Fast-forward runs until the action's stop conditions hold; withResources loads (renders)
    // the scenes on the way.
    virtual bool StartFastForward(const std::shared_ptr<CHierarchyObject>& action, bool withResources) = 0;

protected:
    ~IProjectTarget() = default;
};

class IProfileTarget {
public:
    virtual std::int32_t GetDifficulty() const = 0;
    // Content 0 the main game, 1 the collector's-edition part.
    virtual std::int32_t GetProgress(std::int32_t content) const = 0;
    virtual bool IsCEContentEnabled() const = 0;
    virtual bool IsExtrasEnabled() const = 0;
    // No extension; empty for a profile without a save index.
    virtual std::string GetSaveName(std::int32_t content) const = 0;
    virtual std::string GetSaveBackupName(std::int32_t content) const = 0;
    virtual void SetDifficulty(std::int32_t difficulty) = 0;
    // The new value; no change for a content without a counter.
    virtual std::int32_t IncrementProgress(std::int32_t content) = 0;
    // Whether the player was told that the collector's-edition part is unlocked.
    virtual bool IsCEContentNotifyShown() const = 0;

protected:
    ~IProfileTarget() = default;
};

class IProfileManagerTarget {
public:
    // Empty when no profile is active.
    virtual std::shared_ptr<IProfileTarget> GetActiveProfileTarget() = 0;
    virtual bool IsFirstRun() const = 0;
    // Ends in its own separator: a file name follows it directly.
    virtual std::string GetProfileFolder() = 0;

protected:
    ~IProfileManagerTarget() = default;
};

// The engine core's profile manager, handed out by a source the game installs; empty
// before the core has made one or while no source is installed.
using ProfileManagerTargetSource = std::shared_ptr<IProfileManagerTarget> (*)();

inline ProfileManagerTargetSource& ProfileManagerTargetSourceSlot() {
    static ProfileManagerTargetSource source = nullptr;
    return source;
}

inline std::shared_ptr<IProfileManagerTarget> GetProfileManagerTarget() {
    const ProfileManagerTargetSource source = ProfileManagerTargetSourceSlot();
    return source != nullptr ? source() : nullptr;
}

} // namespace Velto
