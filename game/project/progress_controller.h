#pragma once
// Progress controllers turn one number, a progress from 0 to 1 that their owner (the game
// map) moves, into an effect on the scene: CScenarioProgressControler scrubs a scenario,
// CColorProgressControler blends a colour onto the target, CHierarchySwitchController
// switches scenes at the two ends. They keep no run-time state. The class names keep their
// historical spelling.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CHierarchySwitcher;
class CScenario;

class CProgressControler : public CHierarchyObject {
public:
    CProgressControler();
    ~CProgressControler() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Seconds for a full run from 0 to 1.
    virtual float GetDuration();
    virtual void ApplyProgress(float progress, std::shared_ptr<CHierarchyObject> target);

    // Saved; no operation of the controllers reads it.
    bool active = true;
};

class CScenarioProgressControler : public CProgressControler {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The scenario's duration, recomputed from its tracks when it is 0; 0 without one.
    float GetDuration() override;
    // The scenario moved to the progress share of its current duration, its tracks applied.
    void ApplyProgress(float progress, std::shared_ptr<CHierarchyObject> target) override;

    reference_ptr<CScenario> scenario;
};

class CColorProgressControler : public CProgressControler {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetDuration() override { return time; }
    // The target's colour: "Start" at 0, "End" at 1, linear between.
    void ApplyProgress(float progress, std::shared_ptr<CHierarchyObject> target) override;

    // Seconds.
    float time = 1.0f;
    color start{1.0f, 1.0f, 1.0f, 1.0f};
    color end{1.0f, 1.0f, 1.0f, 1.0f};
};

class CHierarchySwitchController : public CProgressControler {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetDuration() override { return 0.0f; }
    // At or below 0 through "Back Switcher", at or above 1 through "Map Switcher".
    void ApplyProgress(float progress, std::shared_ptr<CHierarchyObject> target) override;

    reference_ptr<CHierarchySwitcher> backSwitcher;
    reference_ptr<CHierarchySwitcher> mapSwitcher;
};

} // namespace Velto
