#pragma once
// The actions that start short sequences: a cut scene (a scenario framed by the HUD's black
// bars, a hierarchy switcher, or a cut-scene invoker with its movie panel), and an animation
// played in place of the cursor.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <vector>

namespace Velto {

class CPanel;
class CWidget;

// A scenario or a switcher answers true; an invoker or a movie panel answers false, also
// when it started. The scenario's "OnEnd" takes the black bars away, connected once.
class CInvokeCutsceneAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kMovieName = "Movie";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsGameProgress() override;
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    // Played after an invoker; when empty, the target itself when it is a panel.
    reference_ptr<CPanel> movie;
    // Stored for the editor; nothing here reads it.
    bool treatAsFullScreen = false;
};

// While "Playing" the cursor is hidden (cursor request 13), the follower is shown at the
// pointer, item drops and the screen may be blocked and the affected objects draw with the
// cursor-animation gfx parameter. "ShowCursor", at the animation's "OnEnd", puts all of it
// back; it does nothing unless "Playing", and also runs when the action leaves or is
// destroyed while playing, so the screen is never left blocked.
class CPlayCursorAnimationAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kCursorFollowingWidgetName = "Cursor Following widget";
    static constexpr const char* kPlayingName = "Playing";
    static constexpr const char* kFollowTheCursorName = "Follow the cursor";
    static constexpr const char* kBlockItemDropName = "Block Item Drop";
    static constexpr const char* kBlockScreenName = "Block screen";
    static constexpr const char* kReverseAnimationName = "Reverse Animation";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    bool ProbeProgress() override;
    void Update(float seconds) override;
    void OnLeave() override;
    void Destroy() override;
    virtual void ShowCursor();

    // "Reverse Animation": a scenario target plays backward.
    static constexpr std::uint32_t kReverseAnimation = 0x800000;
    bool IsReversed() const { return (GetObjectFlags() & kReverseAnimation) != 0; }

    reference_ptr<CHierarchyObject> target;
    reference_ptr<CWidget> follower;
    bool playing = false;
    bool followCursor = false;
    bool blockItemDrop = false;
    bool blockScreen = true;
    std::vector<reference_ptr<CHierarchyObject2D>> affectedObjects;

private:
    void MoveFollowerToPointer(CWidget& widget) const;

    // The gfx parameter of each affected object before the animation; not saved.
    std::vector<std::int32_t> rememberedParams_;
};

} // namespace Velto
