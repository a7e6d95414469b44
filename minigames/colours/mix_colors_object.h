#pragma once
// CMixColorsMGObject: the base of the colour-mixing puzzle's containers. A container holds a
// state of two texts, a colour name and an amount; a movable one with a state is carried onto
// another container, which decides whether it takes the pouring and how both states change.
// A taken pouring plays the poured container's animation over the recipient; anything else
// flies it home. Every animation is a busy period of the minigame, which takes input from all
// containers until the last one ends. While hovered or held a container shows its context name
// beside the cursor.
#include "core/math_types.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMixColorsMinigame;
class CScenario;
class CWidget;

class CMixColorsMGObject : public CMinigameObject {
public:
    static constexpr std::int32_t kRestGroup = 7;
    static constexpr std::int32_t kFlyingGroup = 12;
    static constexpr std::int32_t kHeldGroup = 13;
    // Farther than this from home, a drop on empty space is a bad drop.
    static constexpr float kBadDropDistance = 150.0f;
    static constexpr std::int32_t kStateCursorUnset = 36;
    static constexpr std::int32_t kCloseUpCursor = 7;

    CMixColorsMGObject();
    ~CMixColorsMGObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void Destroy() override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void OnFlightFinishedHook() override;

    // The operations each kind of container overrides.
    virtual void StartStateAnimation() {}
    virtual void OnStateChangeAnimEnd() {}
    virtual bool IsAcceptedInput(const std::shared_ptr<CMixColorsMGObject>& piece);
    virtual bool IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece);
    virtual bool CanReceive(const std::shared_ptr<CMixColorsMGObject>& piece);
    virtual void Receive(const std::shared_ptr<CMixColorsMGObject>& piece);
    virtual void PlayPourAnimation(const vec2& target);
    virtual void OnAnimationEnd();
    virtual bool IsEmpty() const;
    virtual void ClearState();
    virtual void ShowStateChange(bool /*instant*/) {}
    virtual void SetMinigame(const std::shared_ptr<CMixColorsMinigame>& minigame);

    // 0 the colour, 1 the amount; empty for any other index.
    std::string GetStateProperty(std::int32_t index) const;
    void SetStateProperty(std::int32_t index, const std::string& text);
    void RefreshOverCursor();
    // Transparent black without a minigame; an emptied container shows its previous colour.
    color GetDisplayColor() const;

    std::shared_ptr<CMixColorsMinigame> GetMinigame() const;
    const std::string& GetColorName() const { return color_; }
    const std::string& GetAmount() const { return amount_; }
    const std::string& GetPreviousColor() const { return previousColor_; }
    const std::string& GetContextName() const { return contextName_; }
    bool CanBeMoved() const { return canBeMoved_; }
    const vec2& GetHomePosition() const { return home_; }
    float GetStateCountdown() const { return stateCountdown_; }
    std::int32_t GetCompareSkipIndex() const { return compareSkip_; }
    // Whether this container's state change still holds its busy period open.
    bool IsStateChangeBusy() const { return stateBusy_; }
    bool IsPouring() const { return pourScenario_ != nullptr; }

protected:
    // The state change's one busy period: a second change while one is pending or fading
    // reuses it; it closes exactly once, at the end of the fade (or at once when none runs).
    // Instant, or with no positive delay, the state animation starts at once; else the
    // countdown runs. False without a minigame.
    bool BeginStateChange(bool instant);
    void EndStateChange();
    // Assigns the colour, keeping the old one as the previous colour, then the cursor.
    void AssignColor(const std::string& name);
    void AssignAmount(const std::string& amount);
    const std::vector<reference_ptr<CMixColorsMGObject>>& GetInputObjects() const { return inputObjects_; }

    std::int32_t compareSkip_ = -1;
    std::string color_;
    std::string amount_;
    std::string previousColor_;

private:
    void FlyHome();
    void SetGroupInSubtree(std::int32_t group) { SetGfxParamInSubtree(group); }
    void ShowContextText(bool touch, bool onTouchOnly);
    void HideContextText(bool clearContext);
    void StartHighlight();
    void StopHighlight();
    void PlayPickUp();
    float DistanceFromHome() const;
    // The piece the drop lands on: the minigame's piece under the pointer, else the hit.
    std::shared_ptr<CMixColorsMGObject> DropTargetAt(const vec2& pointer,
                                                     const std::shared_ptr<CHierarchyObject>& hit) const;
    void ScriptAnimationEnd() { OnAnimationEnd(); }
    void ScriptStateChangeAnimEnd() { OnStateChangeAnimEnd(); }

    std::int32_t noStateCursor_ = kCloseUpCursor;
    bool canBeMoved_ = false;
    std::vector<reference_ptr<CMixColorsMGObject>> inputObjects_;
    vec2 animationPivotOffset_{};
    reference_ptr<CWidget> animationRoot_;
    std::vector<reference_ptr<CHierarchyObject2D>> colorDependentObjects_;
    std::string onPickSound_;
    std::string contextName_;
    reference_ptr<CMixColorsMinigame> minigame_;
    std::int32_t stateCursor_ = kStateCursorUnset;

    vec2 home_{};
    float stateCountdown_ = -1.0f;
    bool stateBusy_ = false;
    bool flightBusy_ = false;
    bool pourBusy_ = false;
    vec2 pourPosition_{};
    std::int32_t pourIndex_ = 0;
    std::shared_ptr<CHierarchyObject> pourParent_;
    std::shared_ptr<CScenario> pourScenario_;
};

} // namespace Velto
