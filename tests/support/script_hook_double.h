#pragma once
// The scripting classes as the hierarchy's groups meet them: an action and a
// condition of the real bases whose answers a test sets, and a hook that logs
// what it is asked and hands actions, conditions and timers on to the real
// CActionLogic::Run, CCondition::Evaluate and CTimer.
// The two classes are registered by tests/hierarchy/object_groups_test.cpp.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/script_hook.h"
#include "scene/timer.h"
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
        runner_.StartTimer(timer);
    }
    // Stands in for the project too, which deletes the stopped timers handed
    // to it: a stopped "Auto Delete" timer goes at once.
    void StopTimer(CHierarchyObject& timer) override {
        log.push_back("stop " + timer.GetName());
        runner_.StopTimer(timer);
        const auto* real = dynamic_cast<CTimer*>(&timer);
        if (real != nullptr && real->autoDelete && timer.GetOwningHierarchy() != nullptr)
            timer.GetOwningHierarchy()->DeleteObjectByGuid(timer.GetGuid());
    }

    std::vector<std::string> log;

private:
    IScriptHook* previous_;
    CScriptRunner runner_;
};

} // namespace Velto::Test
