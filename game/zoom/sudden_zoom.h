#pragma once
// CSuddenZoom: while its "Sudden Zoom Scenario" plays, zooms its scene on "Zooming Point"
// with "Magnification" every frame, with the cursor hidden and the input held to widgets;
// the scenario's end puts the camera back as it was at the start.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/effects.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CBaseScene2D;
class CScenario;

class CSuddenZoom : public CHierarchyObject, public ISuddenZoomTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CSuddenZoom();
    ~CSuddenZoom() override;

    bool IsActive() const { return active_; }
    // Cursor layer and active-widgets filter entry ("SUDDEN_ZOOM") held during a zoom.
    static constexpr std::int32_t kCursorLayer = 14;
    static constexpr std::int32_t kFilterEntry = 8;

    // Plays the scenario of a zoom inside a scene; the scenario's end ends the zoom.
    bool Start() override;
    void Update(float seconds) override;
    // Registered "OnScenarioEnd"; fires "OnEnd".
    void OnScenarioEnd();

    vec2 zoomingPoint{0.0f, 0.0f};
    float magnification = 1.0f;
    reference_ptr<CScenario> scenario;

private:
    bool active_ = false;
    // The scene being zoomed.
    std::weak_ptr<CBaseScene2D> scene_;
    vec2 savedCameraPosition_{};
    vec2 savedCameraSize_{};
};

} // namespace Velto
