#pragma once
// The actions on zoom effects and close-ups: a short scale animation of one 2D object, the
// start of a sudden-zoom effect object, and the count-down of the close-up (a zoom content
// or a full-screen zoom) that an action belongs to or names.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

// Scales "Zoom target" linearly from "Start scale" to "End scale" over "Zoom time" in its
// own per-frame update; the last frame sets the end scale exactly, and a run while it runs
// starts over.
class CSuddenZoomAction : public CActionLogic {
public:
    static constexpr const char* kZoomTargetName = "Zoom target";
    static constexpr const char* kStartScaleName = "Start scale";
    static constexpr const char* kEndScaleName = "End scale";
    static constexpr const char* kZoomTimeName = "Zoom time";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    void Update(float seconds) override;

    bool IsRunning() const { return running_; }

    // Below the shortest time, a run raises the stored "Zoom time" to it.
    static constexpr float kShortestTime = 0.01f;

    reference_ptr<CHierarchyObject2D> zoomTarget;
    vec2 startScale{1.0f, 1.0f};
    vec2 endScale{2.0f, 2.0f};
    float zoomTime = 0.3f;

private:
    bool running_ = false;
    float elapsed_ = 0.0f;
};

// Answers the effect's start: false while it runs.
class CStartSuddenZoomAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

// An empty "Target" stands for the zoom content the action lies in; without a zoom content
// the nearest full-screen zoom logic around the action counts. The probe counts nothing: it
// probes "OnExpired" when the count stands at 1.
class CDecZoomCounterAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    bool ProbeProgress() override;
    // A change of a field does not notify the object.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    reference_ptr<CHierarchyObject> target;
};

} // namespace Velto
