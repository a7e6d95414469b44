#pragma once
// CMovablePanel: a panel that glides to a place under an object-flight action it owns as a
// child (made on demand). The slots of the inventory strip are movable panels.
#include "core/math_types.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CObjectFlightAction;

class CMovablePanel : public CPanel {
public:
    static constexpr const char* kFlightActionName = "____SLOT_FLIGHT_ACTION";

    CMovablePanel();
    ~CMovablePanel() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The running action, else a new child action; empty outside a hierarchy.
    std::shared_ptr<CObjectFlightAction> GetFlightAction();
    // Where the current move ends, else the current position.
    vec2 GetTargetPosition() const;
    // The bar asks every slot several times a frame: a slot that never moved or whose move
    // has gone takes no hold on the action, and a live one is read through its plain pointer.
    bool IsMoving() const { return !flightAction_.expired() && flightActionObject_->GetParentObject() == this; }
    // In the parent's space; relative adds to where a running move was going. Empty when no
    // action can be made.
    std::shared_ptr<CObjectFlightAction> MoveTo(const vec2& destination, float speed, bool relative);

protected:
    // The action while it lives under this panel: a finished action that destroys itself
    // leaves the panel at once, even while its deletion is deferred.
    std::shared_ptr<CObjectFlightAction> CurrentAction() const;

    std::weak_ptr<CObjectFlightAction> flightAction_;
    // The object flightAction_ points to, read only while it has not expired.
    const CHierarchyObject* flightActionObject_ = nullptr;
    vec2 finalPos_{};
};

} // namespace Velto
