/*
 * Lets a test steer what scenes are told by writing plain public fields. Each query reads its
 * field at the moment of the call, so a change takes effect from the next question on. The two
 * doubles are independent: one is reached through the hierarchy it is installed in, the other
 * through the hook set by SetSceneGuardHook.
 */
#pragma once
// A hierarchy owner answering what 2D scenes read of the project, from its
// fields; unset sizes leave the scenes' own fallbacks. Made with
// MakeSceneOwner (it needs its self pointer), installed with Own.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_owner.h"
#include "scene/scene_guard_hook.h"

#include <memory>
#include <optional>
#include <string>

namespace Velto::Test {

class SceneOwnerDouble final : public CHierarchyObject, public IHierarchyOwner {
public:
    bool IsSwitchPending() override { return false; }
    bool PlayMechanicsSound(const std::string&) override { return false; }
    void PlayMechanicsSoundById(std::int32_t) override {}
    std::shared_ptr<IDelayedCallQueue> GetDelayedCallQueue() override { return nullptr; }
    void AddToRegistrationList(const std::weak_ptr<CHierarchyObject>&) override {}

    bool GetSceneScreenResolution(vec2& outSize) override { return Answer(screen, outSize); }
    bool GetSceneNativeResolution(vec2& outSize) override { return Answer(native, outSize); }
    bool GetSceneGameResolution(vec2& outSize) override { return Answer(game, outSize); }
    // The test is on the optional, not on the number: a speed set to 0 is still answered with true
    // and 0.
    bool GetSceneScrollSpeed(float& outSpeed) override {
        if (!scrollSpeed)
            return false;
        outSpeed = *scrollSpeed;
        return true;
    }
    bool IsSceneDeformationOverridden() override { return overrideDeformation; }
    bool IsOwnerDialogOpen() override { return dialogOpen; }

    // Hands over the self pointer, so AttachSelf must have run first.
    void Own(CHierarchy& hierarchy) { hierarchy.SetOwner(GetSelf()); }

    std::optional<vec2> screen;
    std::optional<vec2> native;
    std::optional<vec2> game;
    std::optional<float> scrollSpeed;
    bool overrideDeformation = false;
    bool dialogOpen = false;

private:
    // Writes outSize only on true; on false the caller's value stays as it was.
    static bool Answer(const std::optional<vec2>& value, vec2& outSize) {
        if (!value)
            return false;
        outSize = *value;
        return true;
    }
};

inline std::shared_ptr<SceneOwnerDouble> MakeSceneOwner() {
    auto owner = std::make_shared<SceneOwnerDouble>();
    // Needs the finished shared pointer, so it cannot move into the constructor. Every owner gets
    // the same GUID.
    owner->AttachSelf(owner, KYVE_GUID{{0x5CE4E0F0u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 0});
    return owner;
}

// A guard hook whose answers a test sets; installed while it lives.
class SceneGuardDouble final : public ISceneGuardHook {
public:
    SceneGuardDouble() { SetSceneGuardHook(this); }
    // Clears the hook instead of bringing back an earlier one, so keep one double alive at a time.
    ~SceneGuardDouble() override { SetSceneGuardHook(nullptr); }
    // The hook holds this object's address, and a copy's end would uninstall it.
    SceneGuardDouble(const SceneGuardDouble&) = delete;
    SceneGuardDouble& operator=(const SceneGuardDouble&) = delete;

    bool IsZoomSceneOpen(const CBaseScene2D&) override { return zoomSceneOpen; }
    bool IsHiddenObjectInstanceBlocking(const CBaseScene2D&) override { return hiddenObjectBlocking; }
    bool IsDiaryShown() override { return diaryShown; }
    bool IsItemBeingDragged() override { return itemDragged; }
    // Matches by exact name, so all objects sharing it count.
    bool IsDragWidget(const CHierarchyObject& object) override { return object.GetName() == dragWidgetName; }
    bool IsBlockingZoom(const CHierarchyObject&) override { return blockersBlock; }

    bool zoomSceneOpen = false;
    bool hiddenObjectBlocking = false;
    bool diaryShown = false;
    bool itemDragged = false;
    bool blockersBlock = false;
    std::string dragWidgetName;
};

} // namespace Velto::Test
