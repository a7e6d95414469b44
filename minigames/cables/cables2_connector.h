#pragma once
// CCables2MGConnector: a plug of the slot cable puzzle. It rests in a socket as its child;
// dragged or grabbed onto another socket (or the plug in it) it moves there, swapping with a
// plug already there, and both fly to their sockets' origins.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCables2MGLink;
class CCables2MGSlot;
class CCables2Minigame;
class IGfxCustom2D;

class CCables2MGConnector : public CPanel {
public:
    static constexpr std::int32_t kRestGroup = 7;
    static constexpr std::int32_t kCarriedGroup = 13;
    static constexpr float kFlightSeconds = 0.25f;

    CCables2MGConnector();
    ~CCables2MGConnector() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void UpdateGfxObjects() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void SetCurSlot(const std::shared_ptr<CCables2MGSlot>& slot);
    virtual void SetLink(const color& value, const std::shared_ptr<CCables2MGLink>& link);
    virtual void SetLocked(bool locked) { locked_ = locked; }
    virtual std::shared_ptr<CCables2MGLink> GetLink() const { return link_.Lock(); }
    virtual std::shared_ptr<CCables2MGSlot> GetCurSlot() const { return curSlot_.Lock(); }

    // First among its siblings, then the drop reported to the puzzle.
    void EndCarry();
    // The absolute position plus "Cord Attach Offset" turned by the plug's own matrix.
    vec2 GetAttachPoint() const;
    std::shared_ptr<CCables2Minigame> GetMinigame() const { return minigame_.Lock(); }
    void SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame);
    bool IsLocked() const { return locked_; }
    bool IsCarried() const { return carried_; }
    const color& GetCableColor() const { return cableColor_; }

private:
    bool Take(vec2& offset, std::int32_t& renderGroup, bool grab);
    // The socket the gesture ended on: a socket, or the socket of another plug; never the
    // plug's own, where a drop is no move.
    std::shared_ptr<CCables2MGSlot> DropSlot(const std::shared_ptr<CHierarchyObject>& target) const;
    void SetRestGroups();
    void FlyHome();
    void SetCarryCursorFlag(bool on) const;
    void RemoveCarryCursor() const;

    vec2 attachOffset_;
    reference_ptr<CCables2MGLink> link_;
    bool locked_ = false;
    reference_ptr<CCables2Minigame> minigame_;
    reference_ptr<CCables2MGSlot> curSlot_;

    bool carried_ = false;
    color cableColor_{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<IGfxCustom2D> drawable_;
};

} // namespace Velto
