#pragma once
// The scripting classes as the hierarchy's groups meet them: an action and a
// condition of the real bases whose answers a test sets, a timer double
// ("CTimer"), and a hook that logs what it is asked and hands actions and
// conditions on to the real CActionLogic::Run and CCondition::Evaluate.
// The three classes are registered by tests/hierarchy/object_groups_test.cpp.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/script_hook.h"
#include "scripting/action_logic.h"
#include "scripting/condition.h"
#include "scripting/script_runner.h"

#include <string>
#include <vector>

namespace Velto::Test {

// "CTestRecordingAction": its effect answers `succeeds`.
class CRecordingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool Execute() override { return succeeds; }

    bool succeeds = true;
};

// "CTestRecordingCondition": its own test answers `holds`; "Reverse" negates it.
class CRecordingCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool Check() override { return holds; }

    bool holds = true;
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

// Installed over the current hook for its lifetime; the hook before it comes back after.
class RecordingScriptHook final : public IScriptHook {
public:
    RecordingScriptHook() : previous_(GetScriptHook()) { SetScriptHook(this); }
    ~RecordingScriptHook() override { SetScriptHook(previous_); }
    RecordingScriptHook(const RecordingScriptHook&) = delete;
    RecordingScriptHook& operator=(const RecordingScriptHook&) = delete;

    bool RunAction(CHierarchyObject& action) override {
        log.push_back("run " + action.GetName());
        return runner_.RunAction(action);
    }
    bool EvaluateCondition(CHierarchyObject& condition) override {
        log.push_back("check " + condition.GetName());
        return runner_.EvaluateCondition(condition);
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

private:
    IScriptHook* previous_;
    CScriptRunner runner_;
};

} // namespace Velto::Test
