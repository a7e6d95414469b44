#pragma once
// CRopeObject: the free end of a rope or hose hanging from an anchor widget. The object
// shows its own picture (a nozzle, a hook); the rope's body is a textured strip that follows
// a small rope simulation between the anchor and the end. The player drags or grabs the end;
// dropped on the target widget it runs "OnRopeAttached", dropped elsewhere it flies back
// home (or, after a long grab, stays where it was put). A hint hook child lets the hint
// system point at the end and the target, or attach the rope itself.
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class CRopeHintHook;
class CRopeObjectCord;
class CWidget;
class IGfxCustom2D;

class CRopeObject : public CGameObject {
public:
    static constexpr std::int32_t kCursorLayer = 5;
    // The strip's render group while the end is carried, and at rest.
    static constexpr std::uint32_t kCarriedGroup = 14;
    static constexpr std::uint32_t kRestingGroup = 7;
    static constexpr float kFlyBackSeconds = 0.5f;
    static constexpr int kSettleSteps = 100;
    static constexpr float kSettleStep = 0.5f;
    // Frame seconds to simulation time.
    static constexpr float kTimeScale = 35.0f;
    static constexpr const char* kHookName = "HintHook";

    CRopeObject();
    ~CRopeObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Active, "Hint" set, and the target there, visible, taking input (and active when it is
    // a game object).
    virtual bool HasHint();
    // Only while active: attaches the rope and switches the object off.
    virtual bool Complete();
    virtual bool ShowHint();
    virtual void UpdateCursor();

    // Makes the strip and the cord and lets the rope settle; nothing while a strip exists.
    void InitRope();
    void DestroyStrip();

    const std::shared_ptr<CRopeObjectCord>& GetCord() const { return cord_; }
    const std::shared_ptr<IGfxCustom2D>& GetStrip() const { return strip_; }
    const vec2& GetRestPosition() const { return restPosition_; }
    bool IsStripBuilt() const { return stripBuilt_; }
    bool IsInAnchorSpace() const { return anchorSpace_; }
    bool IsHovered() const { return hovered_; }
    std::shared_ptr<CWidget> GetAnchor() const;
    std::shared_ptr<CWidget> GetStartWidget() const;
    void SetStartWidget(const std::shared_ptr<CWidget>& widget);
    std::shared_ptr<CWidget> GetTarget() const;
    void SetTarget(const std::shared_ptr<CWidget>& widget);
    std::shared_ptr<CRopeHintHook> GetHintHook() const;

    std::string ropeTexture;
    float ropeLength = 500.0f;
    float ropeWidth = 20.0f;
    std::uint32_t jointCount = 15;
    // Not registered.
    std::int32_t relaxationPasses = 8;
    std::int32_t linkReach = 1;
    vec2 gravity{30.0f, 20.0f};
    // Saved; the simulation does not read it.
    float updateTimeMultiplier = 7.0f;
    bool hintEnabled = true;
    std::string cursorType = "Use";

private:
    std::shared_ptr<CRopeObjectCord> MakeCord() const;
    // The anchor's and this object's positions in the strip owner's space.
    void EndPoints(vec2& start, vec2& end) const;
    void StepCord(float dt);
    // Steps, then writes the strip (anew until it has been built once).
    void StepAndWrite(float dt);
    void Settle();
    void SetStripGroup(std::uint32_t group);
    bool IsOnTarget(const std::shared_ptr<CHierarchyObject>& under) const;
    void FlyBackFrom(const vec2& pointer, const vec2& offset);

    reference_ptr<CWidget> anchor_;
    reference_ptr<CWidget> startWidget_;
    reference_ptr<CWidget> target_;
    vec2 restPosition_{};
    std::shared_ptr<CRopeObjectCord> cord_;
    std::shared_ptr<IGfxCustom2D> strip_;
    bool stripBuilt_ = false;
    bool anchorSpace_ = false;
    bool hovered_ = false;
    reference_ptr<CRopeHintHook> hintHook_;
};

} // namespace Velto
