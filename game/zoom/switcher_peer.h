#pragma once
// What the project's switch, taps and gestures ask of a hierarchy switcher. The project reaches switchers only
// through this, so a program that links the project does not link the switcher classes.
#include <memory>

namespace Velto {

class CHierarchyObject;
class CProject_Hierarchy;

class ISwitcherPeer {
public:
    virtual ~ISwitcherPeer() = default;
    virtual std::shared_ptr<CProject_Hierarchy> GetSwitchTargetNode() const = 0;
    virtual void SetTarget(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual bool IsNoFade() const = 0;
    virtual bool IsExitGameSwitcher() const = 0;
    virtual bool IsForceNewGameSwitcher() const = 0;
    virtual bool IsBackSwitcher() const = 0;
    // The mark a switch action may set and any write of "Active" clears.
    virtual bool IsSwitchValueSet() const = 0;
    // Visible, taking input and enabled (not the "Active" mark of a starting switch).
    virtual bool IsActive() const = 0;
    virtual void HighlightForHint(bool byHint) = 0;
    // The project's tap or gesture elsewhere.
    virtual void OnProjectTap(const std::shared_ptr<CHierarchyObject>& object) = 0;
};

} // namespace Velto
