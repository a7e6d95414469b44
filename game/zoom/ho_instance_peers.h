#pragma once
// What the hidden-object switcher asks of the two kinds of hidden-object instances, which the
// hidden-object code and the interactive hidden-object scenes build later: "CHOInstance"
// implements IHOInstancePeer and "CIHOSInstance" IIHOSInstancePeer beside their hierarchy
// objects, and the switcher finds them by cast.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;
class IActiveWidgetsFilter;

class IHOInstancePeer {
public:
    virtual ~IHOInstancePeer() = default;
    // Running, or its "LaunchOnEnter" flag is set.
    virtual bool IsRunningOrLaunchOnEnter() const = 0;
    // "Order Number".
    virtual std::int32_t GetOrderNumber() const = 0;
    // "FoundItems" has reached "RealHoItemsToFound".
    virtual bool IsCompleted() const = 0;
    // Its "Extras Instance" flag equals whether its scene's game content is the extras one.
    virtual bool MatchesGameContent() const = 0;
    virtual void StartHoGame() = 0;
    // The hint goes to the minigame the scene leads to rather than to one of its items.
    virtual bool UsesMinigameHint() const { return false; }
    // The item a hint points at in the scene; empty when none is left there.
    virtual std::shared_ptr<CHierarchyObject> ChooseHintItem(bool /*forHint*/,
                                                             const std::shared_ptr<CHierarchyObject>& /*scene*/,
                                                             bool /*visibleOnly*/) {
        return nullptr;
    }
    // Lets its items' list labels take input on that level of the filter; nothing here.
    virtual void AdmitItemLabels(IActiveWidgetsFilter& /*filter*/, std::int32_t /*level*/) {}
};

class IIHOSInstancePeer {
public:
    virtual ~IIHOSInstancePeer() = default;
    // Not finished, and a start is pending or its "Conditions" hold.
    virtual bool CanStart() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsFinished() const = 0;
    // False when finished or running.
    virtual bool Start() = 0;
    // Appends the item instances (second item system) it holds for the player.
    virtual void CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& /*out*/) {}
};

} // namespace Velto
