#pragma once
// The actions that fly "Target Object2D" to where "End Position Object2D"
// stands: straight, or along a sine wave (CFlyToSinAction).
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CObject2DFlight;

class CFlyToAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False when the target, the end object or the flight is missing; true
    // otherwise, also when the flight cannot start.
    bool Execute() override;
    // A new flight of this action's path.
    virtual std::shared_ptr<CObject2DFlight> CreateFlight();

    reference_ptr<CHierarchyObject2D> target;
    reference_ptr<CHierarchyObject2D> endPosition;
    // 0: "Type Value" is seconds; 1: units per second.
    std::int32_t type = 0;
    float typeValue = 1.0f;
    // Clear: the flight runs in the target's parent space.
    bool absoluteFlight = true;

protected:
    // Makes the kept flight one of this action's path again; false when it cannot be.
    virtual bool RenewFlight(CObject2DFlight& flight);

private:
    // The last run's flight, flown again once nothing else holds it.
    std::shared_ptr<CObject2DFlight> kept_;
};

class CFlyToSinAction : public CFlyToAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CObject2DFlight> CreateFlight() override;

    float amplitude = 10.0f;
    std::int32_t repetitions = 1;

protected:
    bool RenewFlight(CObject2DFlight& flight) override;
};

} // namespace Velto
