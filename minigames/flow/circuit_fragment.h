#pragma once
// CCircuitFragment: a fixed part of a circuit (a wire, a lamp, a battery) that is powered or
// not; a source powers itself. The connectors beside it list themselves with it at load, and
// a power pass hands power on from fragment to connector to fragment, depth first.
#include "minigames/framework/minigame_object.h"

#include <cstdint>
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
    void ReceivePower(const CCircuitConnector* from);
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
    // Hands power to every live connector of the list that conducts here, except `from`.
    void SpreadPower(const CCircuitConnector* from);

    bool powerSource_ = false;
    bool powered_ = false;
    bool passMark_ = false;
    std::vector<std::weak_ptr<CCircuitConnector>> connectors_;
    // The list's connectors as plain pointers (null where expired), taken under the link
    // epoch: no connector dies without moving it, so a pass needs no lock while it stays.
    std::vector<CCircuitConnector*> liveConnectors_;
    std::uint64_t connectorsEpoch_ = 0;
};

} // namespace Velto
