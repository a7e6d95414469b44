#pragma once
// CZoomSwitcher: a scene object that opens a close-up. A click, an item used on it, or an item
// held still over it shows its target zoom content with the switcher as the opener and runs
// its "OnCloseUp" actions. It is inert while its conditions fail, its target is missing or the
// target has expired; a switcher of the location behind an open close-up ignores clicks and
// items. Hovering it fades in a glow of its own picture when the highlight settings' group
// "ZoomSwitcher" allows.
#include "game/objects/game_object.h"
#include "hierarchy/group_snapshot.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/zooms.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CZoomContent;
class IGfxImage2D;

class CZoomSwitcher : public CGameObject, public IZoomSwitcherTarget {
public:
    // "Turn off glimmering after visit".
    static constexpr std::uint32_t kNoGlimmerAfterVisit = 0x40000000u;
    // The cursor service's "Close Up".
    static constexpr std::int32_t kCloseUpCursor = 7;
    static constexpr std::int32_t kCursorLayer = 3;

    CZoomSwitcher();
    ~CZoomSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Shows the target from this switcher, unless it is missing or already visible.
    void OpenZoom() override;
    virtual std::shared_ptr<CZoomContent> GetTarget() const;
    // Every condition of the "Conditions" group holds; an empty group holds.
    virtual bool CheckConditions();
    virtual std::int32_t GetCursorType() const { return cursorType_; }
    virtual bool AcceptsItems() const { return true; }

    // Aims a switcher made at run time; nothing for an object that is no zoom content.
    void SetTarget(const std::shared_ptr<CHierarchyObject>& object);
    // Registered; the "ItemDrag" timer ran out while an item rests over the switcher.
    void DraggedOverEvent();
    bool IsDragArmed() const { return dragArmed_; }
    // The glow: how far it has faded in (0..1), and its drawable once a hover made it.
    float GetHighlightProgress() const { return highlightProgress_; }
    const std::shared_ptr<IGfxImage2D>& GetHighlightImage() const { return highlightImage_; }

    // A target that lies in a zoom scene of another place opens there, unseen: the content
    // opens in the zoom scene above it (a shared one, outside every zoom scene, in the shown
    // place's). Named where that place's tree is loaded.
    void WarnOfDataMistakes() const override;
    // The warning for it; zoomScene is the path of the zoom scene the target lies in.
    static void WarnOfTargetInAnotherPlace(const std::string& place, const std::string& zoomScene);

    bool IsActive() const override;
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
    // True exactly when the item opened the target.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // An expired target disables the switcher's input; the glow fades.
    void Update(float seconds) override;
    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The glow takes the renderer's next number after the switcher's own drawables.
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    void ObjectDragMove(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    bool ObjectDragLeave(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    bool ObjectDragDrop(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;

private:
    // The conditions hold, the switcher is active, and no close-up it lies outside is open.
    bool MayOpenFromHere();
    void ArmDwell(const vec2& point);
    void DisarmDwell();
    // The glow's colour: the switcher's, its alpha scaled by the intensity and the progress.
    void ApplyHighlightColor(float intensity);

    enum EHighlightState : std::int32_t { kFadingIn = 0, kFadingOut = 1, kIdle = 2 };

    reference_ptr<CZoomContent> target_;
    std::int32_t cursorType_ = kCloseUpCursor;
    bool dragArmed_ = false;
    vec2 dragAnchor_{};
    std::shared_ptr<IGfxImage2D> highlightImage_;
    float highlightProgress_ = 0.0f;
    std::int32_t highlightState_ = kIdle;
    // The condition group's walk, asked several times a frame.
    CGroupCacheOf<4> conditionsCache_;
};

} // namespace Velto
