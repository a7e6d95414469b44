#pragma once
// CCircuitFragment: a fixed part of a circuit (a wire, a lamp, a battery) that is powered or
// not; a source powers itself. The connectors beside it list themselves with it at load, and
// a power pass hands power on from fragment to connector to fragment, depth first.
#include "minigames/framework/minigame_object.h"

#include <memory>
#include <vector>

namespace Velto {

class CCircuitConnector;

class CCircuitFragment : public CMinigameObject {
public:
    static constexpr const char* kPowerOn = "OnPowerTurnedOn";
    static constexpr const char* kPowerOff = "OnPowerTurnedOff";

    CCircuitFragment();
    ~CCircuitFragment() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    // The spread stops at a fragment already reached in this pass, which also ends loops.
    virtual void ReceivePower(const std::shared_ptr<CCircuitConnector>& from);
    // A source starts the spread from itself.
    void EmitPower();
    void AddConnector(const std::shared_ptr<CCircuitConnector>& connector);
    // Fires the event of a change between the announced state and this pass's mark.
    void ApplyPowerState();

    bool IsPowerSource() const { return powerSource_; }
    void SetPowerSource(bool on) { powerSource_ = on; }
    bool IsPowered() const { return powered_; }
    bool GetPassMark() const { return passMark_; }
    void SetPassMark(bool on) { passMark_ = on; }
    const std::vector<std::weak_ptr<CCircuitConnector>>& GetConnectors() const { return connectors_; }

private:
    bool powerSource_ = false;
    bool powered_ = false;
    bool passMark_ = false;
    std::vector<std::weak_ptr<CCircuitConnector>> connectors_;
};

} // namespace Velto
