#pragma once
// What keeps the player's hands off a 2D scene's camera, decided by the
// subsystems above the scene (zoom scenes, inventories, hidden-object games,
// the diary, drag widgets, highlights). They install one hook; without it
// nothing blocks and no object is a drag widget.
namespace Velto {

class CBaseScene2D;
class CHierarchyObject;

class ISceneGuardHook {
public:
    virtual ~ISceneGuardHook() = default;
    // A zoom scene is open.
    virtual bool IsZoomSceneOpen(const CBaseScene2D& scene) = 0;
    // The active hidden-object inventory's current instance blocks the scene.
    virtual bool IsHiddenObjectInstanceBlocking(const CBaseScene2D& scene) = 0;
    virtual bool IsDiaryShown() = 0;
    // The held item of the second item system is dragging, or the inventory
    // is in its grabbing state (3): a grab then pans the camera.
    virtual bool IsItemBeingDragged() = 0;
    // A drag widget or an inventory-grab widget: dragging it never scrolls the edges.
    virtual bool IsDragWidget(const CHierarchyObject& object) = 0;
    // A zoom blocker's own test (the highlights that add themselves).
    virtual bool IsBlockingZoom(const CHierarchyObject& blocker) = 0;
};

// Null removes it.
void SetSceneGuardHook(ISceneGuardHook* hook);
ISceneGuardHook* GetSceneGuardHook();

} // namespace Velto
