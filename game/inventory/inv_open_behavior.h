#pragma once
// The inventory bar's open behaviours: small objects in the bar's "Open Behavior" group that
// each map the bar's open progress (0 closed, 1 open) to one visible effect: a scrubbed
// scenario, a colour, a position on a straight path, or the moment from which the bar's items
// take input. The move behaviour also turns a pointer position back into a progress, which is
// how the bar is dragged. They hold no run-time state: their effect is a function of the
// progress they are given.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CScenario;

// Abstract for the editor (class flag 4): only its subclasses are offered.
class CInvOpenBehavior : public CHierarchyObject {
public:
    static constexpr std::uint32_t kClassFlagAbstract = 4;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Seconds this behaviour wants for a full opening.
    virtual float GetDuration() const { return 1.0f; }
    // The progress is clamped to [0, 1] by every override; the target is the bar.
    virtual void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target);

    bool IsActive() const { return active; }

    bool active = true;
};

class CInvOpenBehaviorScenario : public CInvOpenBehavior {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The scenario's duration; 0 when the reference does not resolve.
    float GetDuration() const override;
    // Scrubs the scenario to duration x progress without playing it.
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    reference_ptr<CScenario> scenario;
};

class CInvOpenBehaviorColor : public CInvOpenBehavior {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetDuration() const override { return time; }
    // Linear in the progress, component by component.
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    float time = 1.0f;
    color start{1.0f, 1.0f, 1.0f, 1.0f};
    color end{1.0f, 1.0f, 1.0f, 1.0f};
};

class CInvOpenBehaviorMove : public CInvOpenBehavior {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetDuration() const override { return time; }
    // Eased with the cosine ease in and out unless "Linear"; positions are in the space of the
    // bar's parent.
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;
    // The world point projected onto the path, in [0, 1], the ease undone; 0 without a target.
    virtual float ProgressFromPoint(const vec2& point, const std::shared_ptr<CHierarchyObject>& target) const;

    bool linear = false;
    float time = 1.0f;
    vec2 start{1.0f, 1.0f};
    vec2 end{1.0f, 1.0f};
};

class CInvOpenBehaviorItemsBlock : public CInvOpenBehavior {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetDuration() const override { return time; }
    // On a CInventory only: its items open exactly while the progress exceeds the threshold.
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    float time = 1.0f;
    float blockThreshold = 0.01f;
};

} // namespace Velto
