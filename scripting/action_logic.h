#pragma once
// CActionLogic: the base of every script action. An action sits in a named
// group under the object whose event it answers and is run through Run:
// its "Conditions" group first, then its effect, or in probe mode the
// progress decision instead of the effect.
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CCondition;

class CActionLogic : public CHierarchyObject {
public:
    static constexpr const char* kConditionsName = "Conditions";
    // "All conditions must be true": every condition must hold; clear, one suffices.
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;
    static constexpr std::uint32_t kClassFlags = 0x20;

    CActionLogic();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The one way an action is run. False when its conditions fail, and then
    // nothing else happens in either mode; in probe mode Execute is never called.
    bool Run();
    // Run for an action that a running group holds already (hierarchy/group_snapshot.h),
    // which keeps it alive as Run would.
    bool RunHeld();

    // Whether running this action counts as progress in the game.
    virtual bool IsGameProgress();
    // The effect; true when the action did something.
    virtual bool Execute();
    // What a probe does with an action that is no progress itself; container
    // actions carry the probe into their members.
    virtual bool ProbeProgress();
    // The gate in front of Execute: the "Conditions" group, in all mode while
    // "All conditions must be true" is set.
    virtual bool CheckConditions();
    // The nearest ancestor that is a logic object ("CLogicObject"); the walk
    // stops empty at the first other widget.
    virtual std::shared_ptr<CHierarchyObject> FindOwnerLogicObject();

    // The probe's decision for this action: the conditions' progress opinions
    // joined, or the action's own answer when none has one.
    bool IsProgressInProbe();
    // The widget the reference names or, for a null reference, the owner
    // logic object. A reference to a missing object or a non-widget: empty.
    std::shared_ptr<CHierarchyObject> ResolveTargetOrOwner(const reference_ptr<CHierarchyObject>& target);

    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    void SetAllConditionsRequired(bool on);

    // Nothing under an action is drawn or takes input.
    void Render() override;
    std::shared_ptr<CHierarchyObject> FindInputTarget(const vec2& position, bool all, bool& outFound) override;

private:
    // The "Conditions" group's last walk: an action's conditions are read on every run.
    CGroupCacheOf<4> conditionsCache_;
};

// Registers a valueless group entry of actions (flag 0x80, the editor's list
// of action classes); registrationGroup "Events" makes it an event group.
std::shared_ptr<CClassField> AddActionGroupField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                 const std::string& registrationGroup, const std::string& name);
// Runs every action of the object's group named by the field through Run, in
// group order, ignoring the answers.
void RunActionsOfGroup(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CClassField>& field);

} // namespace Velto
