/*
 * Gives the scripting tests objects whose answers are plain fields and whose calls go into one
 * shared log, so a test can check the order of calls as well as their results. A test makes its
 * objects through the fixture, sets the fields, drives the logic and compares the log with the
 * list it expects. As the objects share the log, every entry carries the name of the object that
 * was asked. The fixture empties the log and resets the action probe before each test.
 */
#pragma once
// The scripting suites' fixture and classes: an action and a condition whose
// answers a test sets and which log what they are asked. Registered in
// action_logic_test.cpp, which uses the game's real logic object.
#include "hierarchy/hierarchy_test_support.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "scripting/action_probe.h"
#include "scripting/condition.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto::Test {

// Every Check, IsGameProgress, Execute and ProbeProgress of the classes below, by name.
std::vector<std::string>& ScriptCallLog();

class CLoggingCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool Check() override {
        ScriptCallLog().push_back("check " + GetName());
        return holds;
    }
    // Unlike Check this leaves no entry in the log, so a test sees the opinion only through its
    // effect on the result.
    std::int32_t GetProgressOverride() override { return opinion; }

    bool holds = true;
    std::int32_t opinion = kNoOpinion;
};

// Hidden from the class lists (class flag 0x04); the class derived from it is listed.
class CHiddenCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
class CUnderHiddenCondition : public CHiddenCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class CLoggingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool IsGameProgress() override {
        ScriptCallLog().push_back("progress? " + GetName());
        return progress;
    }
    bool Execute() override {
        // Logged before the answer is given: an entry shows that the action was asked, not that it
        // succeeded.
        ScriptCallLog().push_back("execute " + GetName());
        return executes;
    }
    bool ProbeProgress() override {
        ScriptCallLog().push_back("probe " + GetName());
        return probes;
    }

    bool progress = false;
    bool executes = true;
    bool probes = false;
};


class ScriptingFixture : public HierarchyFixture {
protected:
    void SetUp() override {
        HierarchyFixture::SetUp();
        ResetProbe();
        ScriptCallLog().clear();
    }
    void TearDown() override {
        // Probe mode is switched off here too, so a test that left it on does not pass it to a
        // later one.
        ResetProbe();
        HierarchyFixture::TearDown();
    }
    static void ResetProbe() {
        SetActionProbeMode(false);
        ResetActionProbe();
    }

    template <class T>
    std::shared_ptr<T> MakeOf(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    std::shared_ptr<CLoggingCondition> MakeCondition(const std::string& name,
                                                     const std::shared_ptr<CHierarchyObject>& parent, bool holds,
                                                     std::int32_t opinion = CCondition::kNoOpinion) {
        auto condition = MakeOf<CLoggingCondition>(name, parent);
        // The answers are set once the object exists under its parent; until then it has the
        // defaults, holding and without an opinion.
        condition->holds = holds;
        condition->opinion = opinion;
        return condition;
    }
};

} // namespace Velto::Test
