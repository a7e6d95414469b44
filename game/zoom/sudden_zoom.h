#pragma once
// CSuddenZoom: while active, zooms its scene on "Zooming Point" with "Magnification",
// driven by its "Sudden Zoom Scenario". The zooming itself comes with the visual effects.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/effects.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CScenario;

class CSuddenZoom : public CHierarchyObject, public ISuddenZoomTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CSuddenZoom();
    ~CSuddenZoom() override;

    bool IsActive() const { return active_; }
    // Plays the scenario of a zoom inside a scene; the scenario's end ends the zoom. The
    // camera drive, the cursor and the input filter come with the visual effects.
    bool Start() override;
    // Registered "OnScenarioEnd"; fires "OnEnd".
    void OnScenarioEnd();

    vec2 zoomingPoint{0.0f, 0.0f};
    float magnification = 1.0f;
    reference_ptr<CScenario> scenario;

private:
    bool active_ = false;
    // The scene being zoomed.
    std::weak_ptr<CHierarchyObject> scene_;
    std::uint32_t zoomState_[4] = {0, 0, 0, 0};
};

} // namespace Velto
