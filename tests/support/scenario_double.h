#pragma once
// A stand-in for the scenario under its registered name "CScenario": the
// parent a track asks whether its keys may be kept compact. The scenario's
// own class replaces it. Defined in this header: include it in one test file
// of an executable only.
#include "hierarchy/hierarchy_object.h"
#include "reflection/class_registration.h"
#include "scene/track_parent.h"

namespace Velto::Test {

class FakeScenario : public CHierarchyObject, public ITrackParent {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // A scenario that keeps key objects (as "CScenarioEx" does) answers false.
    bool AllowsCompactTracks() const override { return allowsCompact; }
    bool allowsCompact = true;
};

VELTO_RTTI_CLASS(FakeScenario, CHierarchyObject, "CScenario", 0);

} // namespace Velto::Test
