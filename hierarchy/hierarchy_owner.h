#pragma once
// What the hierarchy asks of the object that owns it (the game's project,
// built in a higher layer). The owner object implements this beside
// CHierarchyObject; a hierarchy whose owner does not answers as without one.
#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class IDelayedCallQueue;
struct AchievementEvent;

class IHierarchyOwner {
public:
    virtual ~IHierarchyOwner() = default;
    // Between a scene-switch request and its execution.
    virtual bool IsSwitchPending() = 0;
    // The fast-forward auto-play runs: scripts start no sounds meanwhile.
    virtual bool IsAutoPlaying() const { return false; }
    // False when the mechanics-sound table is missing or has no such sound.
    virtual bool PlayMechanicsSound(const std::string& name) = 0;
    virtual void PlayMechanicsSoundById(std::int32_t number) = 0;
    // Makes sure the mechanics-sound table has an entry of that name; nothing
    // when the owner keeps no table.
    virtual void RegisterMechanicsSound(const std::string& name) { (void)name; }
    // Empty when the owner keeps none.
    virtual std::shared_ptr<IDelayedCallQueue> GetDelayedCallQueue() = 0;
    // Appended to the owner's registration list, held weakly.
    virtual void AddToRegistrationList(const std::weak_ptr<CHierarchyObject>& object) = 0;
    // The stack of open dialogs grew or shrank.
    virtual void OnDialogOpened(bool stackWasEmpty) { (void)stackWasEmpty; }
    virtual void OnDialogClosed(bool stackIsEmpty) { (void)stackIsEmpty; }
    // The template object of the name for an edition (0 "_SE", 1 "_CE",
    // 2 "_Extras", falling back to lower editions and then the plain name);
    // empty when the owner keeps none.
    virtual std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name, std::int32_t edition) {
        (void)name;
        (void)edition;
        return nullptr;
    }
    // FindTemplate with the edition of the game content now running.
    virtual std::shared_ptr<CHierarchyObject> FindTemplateForCurrentContent(const std::string& name) {
        (void)name;
        return nullptr;
    }
    // The last close-up of the hierarchy's zoom scene has closed; the owner
    // reads and clears the mark in its own update.
    virtual void MarkZoomClosed() {}
    // An achievement event for the owner's achievements store.
    virtual void PostAchievementEvent(const AchievementEvent& event) { (void)event; }

    // What 2D scenes read of the project. A false answer leaves the scene's
    // own fallback in place (as without an owner).
    virtual bool GetSceneScreenResolution(vec2& outSize) {
        (void)outSize;
        return false;
    }
    virtual bool GetSceneNativeResolution(vec2& outSize) {
        (void)outSize;
        return false;
    }
    virtual bool GetSceneGameResolution(vec2& outSize) {
        (void)outSize;
        return false;
    }
    virtual bool GetSceneScrollSpeed(float& outSpeed) {
        (void)outSpeed;
        return false;
    }
    // The project's "Override Scene Deformation".
    virtual bool IsSceneDeformationOverridden() { return false; }
    // The project shows a dialog.
    virtual bool IsOwnerDialogOpen() { return false; }
    // The fade registry: a fader scenario files itself under its type and
    // direction, and leaves again when destroyed.
    virtual void RegisterFadeScenario(const std::shared_ptr<CHierarchyObject>& scenario) { (void)scenario; }
    virtual void UnregisterFadeScenario(const CHierarchyObject& scenario) { (void)scenario; }
    // Seconds of the fade filed for the pair; 0.5 when there is none.
    virtual float GetFadeDuration(std::int32_t direction, std::int32_t type) {
        (void)direction;
        (void)type;
        return 0.5f;
    }
};

// The owner's hooks, or null when the object is not an owner.
IHierarchyOwner* AsHierarchyOwner(CHierarchyObject* object);

} // namespace Velto
