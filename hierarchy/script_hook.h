#pragma once
// What the event groups ask of the scripting and scene layers: running an
// action, evaluating a condition (its negation applied), and starting and
// stopping a timer. Those layers own CActionLogic, CCondition and CTimer;
// the hierarchy recognises them by their registered names.
namespace Velto {

class CClassTypeInfo;
class CHierarchyObject;

class IScriptHook {
public:
    virtual ~IScriptHook() = default;
    // CActionLogic::Run: false when the action's conditions fail.
    virtual bool RunAction(CHierarchyObject& action) = 0;
    // CCondition::Evaluate.
    virtual bool EvaluateCondition(CHierarchyObject& condition) = 0;
    // The same for a member of a group kept to the members of groupClass (the class
    // registered as "CActionLogic" or "CCondition"), which may spare the class test.
    virtual bool RunGroupAction(CHierarchyObject& action, const CClassTypeInfo* groupClass) {
        (void)groupClass;
        return RunAction(action);
    }
    virtual bool EvaluateGroupCondition(CHierarchyObject& condition, const CClassTypeInfo* groupClass) {
        (void)groupClass;
        return EvaluateCondition(condition);
    }
    // CTimer::StartTimer and CTimer::StopTimer.
    virtual void StartTimer(CHierarchyObject& timer) = 0;
    virtual void StopTimer(CHierarchyObject& timer) = 0;
    // A timer started again in place of a new one: it counts from the next update pass.
    virtual void RestartTimer(CHierarchyObject& timer) { StartTimer(timer); }
};

// Installed once at start-up; null removes it.
void SetScriptHook(IScriptHook* hook);
IScriptHook* GetScriptHook();

} // namespace Velto
