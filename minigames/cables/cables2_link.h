#pragma once
// CCables2MGLink: one cable of the slot cable puzzle: its colour, its two plugs, the two
// sockets where it belongs and its rope, laid out every frame between the plugs' attach points.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CCables2MGConnector;
class CCables2MGSlot;
class CCables2Minigame;
class CPhysicsCableObject;

class CCables2MGLink : public CHierarchyObject {
public:
    CCables2MGLink();
    ~CCables2MGLink() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // The rope from A's attach point to B's, measured in the rope's parent frame.
    virtual void UpdateCord();

    std::shared_ptr<CCables2MGConnector> GetConnectorA() const { return connectorA_.Lock(); }
    std::shared_ptr<CCables2MGConnector> GetConnectorB() const { return connectorB_.Lock(); }
    std::shared_ptr<CCables2MGSlot> GetFinalSlotA() const { return finalA_.Lock(); }
    std::shared_ptr<CCables2MGSlot> GetFinalSlotB() const { return finalB_.Lock(); }
    std::shared_ptr<CPhysicsCableObject> GetCord() const { return cord_.Lock(); }
    std::shared_ptr<CCables2Minigame> GetMinigame() const { return minigame_.Lock(); }
    std::shared_ptr<CCables2MGConnector> GetOtherConnector(const std::shared_ptr<CCables2MGConnector>& plug) const;
    void SetCableVisible(bool show);
    void MoveConnectorsFirst();
    // Both plugs, not carried, in two linked sockets ("Require Cable Match": its own two);
    // "OnLinkOk"/"OnLinkWrong" on a change.
    bool CheckLink();
    // Its own two sockets hold the two plugs of one cable, neither carried;
    // "OnSlotsConnected"/"OnSlotsDisconnected" on a change.
    bool UpdateSlotsConnected();

    void SetConnectors(const std::shared_ptr<CCables2MGConnector>& a, const std::shared_ptr<CCables2MGConnector>& b);
    void SetCord(const std::shared_ptr<CPhysicsCableObject>& cord);
    void SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame);
    const color& GetCableColor() const { return cableColor_; }
    bool IsInitiallyConnected() const { return initiallyConnected_; }

private:
    color cableColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool initiallyConnected_ = false;
    reference_ptr<CCables2MGSlot> finalA_;
    reference_ptr<CCables2MGSlot> finalB_;
    reference_ptr<CCables2MGConnector> connectorA_;
    reference_ptr<CCables2MGConnector> connectorB_;
    reference_ptr<CCables2Minigame> minigame_;
    reference_ptr<CPhysicsCableObject> cord_;
    bool lastLinkState_ = false;
    bool lastSlotsState_ = false;
};

} // namespace Velto
