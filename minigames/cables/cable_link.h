#pragma once
// CCableLink: one cable of the grid cable puzzle. The designer gives its colour, the two
// symbols it joins and whether it starts plugged in; the board set-up gives it its cells, its
// two plugs and its rope, which it lays out between the plugs every frame.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCableConnector;
class CCablesMinigame;
class CPhysicsCableObject;

class CCableLink : public CHierarchyObject {
public:
    CCableLink();
    ~CCableLink() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // The rope's middle line from plug A to plug B, measured in the rope's parent frame.
    virtual void UpdateCord();

    // Both symbols tried; true when both were found.
    bool ComputeCells();
    // Both plugs on the cable's cells and not carried; "LinkOk"/"LinkWrong" on a change.
    bool CheckLink();
    void SetCableVisible(bool visible);
    void MoveConnectorsFirst();

    std::shared_ptr<CPhysicsCableObject> GetCord() const { return cord_.Lock(); }
    std::shared_ptr<CCableConnector> GetConnectorA() const { return connectorA_.Lock(); }
    std::shared_ptr<CCableConnector> GetConnectorB() const { return connectorB_.Lock(); }
    std::shared_ptr<CCablesMinigame> GetMinigame() const { return minigame_.Lock(); }
    void SetConnectors(const std::shared_ptr<CCableConnector>& a, const std::shared_ptr<CCableConnector>& b);
    void SetCord(const std::shared_ptr<CPhysicsCableObject>& cord);
    void SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame);

    const color& GetCableColor() const { return cableColor_; }
    std::int32_t GetSymbol1() const { return symbol1_; }
    std::int32_t GetSymbol2() const { return symbol2_; }
    bool IsInitiallyConnected() const { return initiallyConnected_; }
    bool IsLinkOk() const { return linkOk_; }
    std::int32_t GetStartX() const { return startX_; }
    std::int32_t GetStartY() const { return startY_; }
    std::int32_t GetEndX() const { return endX_; }
    std::int32_t GetEndY() const { return endY_; }

private:
    color cableColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t symbol1_ = 0;
    std::int32_t symbol2_ = 0;
    bool initiallyConnected_ = false;
    std::int32_t startX_ = 0;
    std::int32_t startY_ = 0;
    std::int32_t endX_ = 1;
    std::int32_t endY_ = 1;
    bool linkOk_ = false;
    reference_ptr<CCableConnector> connectorA_;
    reference_ptr<CCableConnector> connectorB_;
    reference_ptr<CCablesMinigame> minigame_;
    reference_ptr<CPhysicsCableObject> cord_;
};

} // namespace Velto
