#pragma once
// Doubles of the scripting layer's classes as the hierarchy's groups meet
// them: actions ("CActionLogic"), conditions ("CCondition") and timers
// ("CTimer"), registered under those names, and a hook that runs them and
// logs what it did. The action and the condition are registered by
// support/optimize_doubles.h, the timer by tests/hierarchy/object_groups_test.cpp.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/script_hook.h"

#include <string>
#include <vector>

namespace Velto::Test {

class FakeActionLogic : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // What Run answers.
    bool succeeds = true;
};

class FakeCondition : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool holds = true;
    bool negate = false;
};

// Fields "Timer", "Auto Delete", "Use Fast Forward"; event "OnTimer".
class CFakeTimer : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float seconds = 1.0f;
    bool autoDelete = false;
    bool useFastForward = false;
    bool running = false;
};

class RecordingScriptHook final : public IScriptHook {
public:
    RecordingScriptHook() { SetScriptHook(this); }
    ~RecordingScriptHook() override { SetScriptHook(nullptr); }
    RecordingScriptHook(const RecordingScriptHook&) = delete;
    RecordingScriptHook& operator=(const RecordingScriptHook&) = delete;

    bool RunAction(CHierarchyObject& action) override {
        log.push_back("run " + action.GetName());
        return static_cast<FakeActionLogic&>(action).succeeds;
    }
    bool EvaluateCondition(CHierarchyObject& condition) override {
        log.push_back("check " + condition.GetName());
        const auto& fake = static_cast<FakeCondition&>(condition);
        return fake.holds != fake.negate;
    }
    void StartTimer(CHierarchyObject& timer) override {
        log.push_back("start " + timer.GetName());
        static_cast<CFakeTimer&>(timer).running = true;
    }
    // As the timer does: with "Auto Delete" a stopped timer deletes itself.
    void StopTimer(CHierarchyObject& timer) override {
        log.push_back("stop " + timer.GetName());
        auto& fake = static_cast<CFakeTimer&>(timer);
        fake.running = false;
        if (fake.autoDelete && timer.GetOwningHierarchy() != nullptr)
            timer.GetOwningHierarchy()->DeleteObjectByGuid(timer.GetGuid());
    }

    std::vector<std::string> log;
};

} // namespace Velto::Test
