// The named groups of a hierarchy object: event actions, condition groups,
// timers, and the collection of descendants by class.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/script_hook.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"

#include <string_view>

namespace Velto {
namespace {

bool IsOfNamedClass(const CHierarchyObject& object, std::string_view className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

bool Qualifies(const CHierarchyObject& object, const CClassTypeInfo* classInfo) {
    return classInfo == nullptr || object.IsKindOf(classInfo);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::shared_ptr<CClassField> FindOwnClassField(const CHierarchyObject& object, const std::string& qualifiedName) {
    const std::shared_ptr<CClassTypeInfo>& classInfo = object.GetClassTypeInfo();
    return classInfo ? classInfo->FindField(qualifiedName) : nullptr;
}

template <class T>
void SetFieldValue(CHierarchyObject& object, const std::string& name, T value) {
    if (const std::shared_ptr<CClassField> field = FindOwnClassField(object, name))
        field->SetValue(&object, &value, 0);
}

const std::string kTimersGroup = "Timers";
const std::string kTimerPrefix = "Timers_";

// Members of a named group: the children of its holder, then the object's children named
// "<group>_..."; visits them in that order without allocating.
template <class Visit>
void ForEachNamedGroupMember(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo,
                             Visit&& visit) {
    if (const std::shared_ptr<CHierarchyObject> holder = object.FindChild(group)) {
        for (CHierarchyObject* member : holder->GetChildren()) {
            if (Qualifies(*member, classInfo))
                visit(*member);
        }
    }
    for (CHierarchyObject* child : object.GetChildren()) {
        const std::string& name = child->GetName();
        if (name.size() > group.size() && name[group.size()] == '_' && StartsWith(name, group) &&
            Qualifies(*child, classInfo))
            visit(*child);
    }
}

} // namespace

std::shared_ptr<CHierarchyObjectCollection> CollectNamedGroupOfClass(const std::shared_ptr<CHierarchyObject>& object,
                                                                     const std::shared_ptr<CClassField>& field,
                                                                     const CClassTypeInfo* classInfo) {
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (!object || !field)
        return collection;
    ForEachNamedGroupMember(*object, field->GetName(), classInfo,
                            [&](CHierarchyObject& member) { collection->PushBack(member.GetSelf()); });
    return collection;
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchyObject::CollectNamedGroup(
    const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CClassField>& field) {
    return CollectNamedGroupOfClass(object, field, nullptr);
}

bool CHierarchyObject::RunEventActions(const std::string& name) {
    const std::shared_ptr<CClassField> field = FindOwnClassField(*this, "Events." + name);
    if (!field)
        return false;
    IScriptHook* hook = GetScriptHook();
    const std::shared_ptr<CClassTypeInfo> actionClass = FindClass("CActionLogic");
    if (hook == nullptr || !actionClass)
        return false;
    // Events fire every frame for many objects and most have no actions: look before
    // taking the snapshot that keeps the members alive while actions change the tree.
    bool any = false;
    ForEachNamedGroupMember(*this, field->GetName(), actionClass.get(), [&](CHierarchyObject&) { any = true; });
    if (!any)
        return false;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    bool ran = false;
    for (const auto& member : group->GetObjects()) {
        if (member && member->IsKindOf(actionClass.get()) && hook->RunAction(*member))
            ran = true;
    }
    return ran;
}

bool CHierarchyObject::CheckConditionGroup(const std::string& groupName, std::int32_t mode) {
    const std::shared_ptr<CClassField> field = FindOwnClassField(*this, groupName);
    if (!field)
        return true;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    if (group->GetCount() == 0)
        return true;
    if (mode != 0 && mode != 1)
        return false;
    IScriptHook* hook = GetScriptHook();
    const std::shared_ptr<CClassTypeInfo> conditionClass = FindClass("CCondition");
    for (const auto& member : group->GetObjects()) {
        if (!member || hook == nullptr || !conditionClass || !member->IsKindOf(conditionClass.get()))
            continue;
        const bool holds = hook->EvaluateCondition(*member);
        if (mode == 1 && !holds)
            return false;
        if (mode == 0 && holds)
            return true;
    }
    return mode == 1;
}

void CHierarchyObject::StopTimer(const std::string& timerName) {
    const std::shared_ptr<CClassField> field = FindOwnClassField(*this, kTimersGroup);
    if (!field)
        return;
    const std::string wanted = kTimerPrefix + timerName;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    IScriptHook* hook = GetScriptHook();
    for (const auto& member : group->GetObjects()) {
        if (!member || member->GetName() != wanted || !IsOfNamedClass(*member, "CTimer"))
            continue;
        if (hook != nullptr)
            hook->StopTimer(*member);
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->HandToOwner(member);
    }
}

bool CHierarchyObject::StartTimer(const std::string& timerName, const std::string& functionName, float seconds,
                                  bool useFastForward) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return false;
    StopTimer(timerName);
    if (!(seconds >= 0.001f))
        seconds = 0.001f;
    const std::shared_ptr<CClassTypeInfo> timerClass = FindClass("CTimer");
    if (!timerClass)
        return false;
    const std::shared_ptr<CHierarchyObject> timer =
        hierarchy->NewObjectOfClass(kTimerPrefix + timerName, timerClass, GetSelf());
    if (!timer || !timer->IsKindOf(timerClass.get()))
        return false;
    if (!ConnectTimerEvent(timer, functionName))
        return false;
    SetFieldValue(*timer, "Timer", seconds);
    SetFieldValue(*timer, "Auto Delete", true);
    SetFieldValue(*timer, "Use Fast Forward", useFastForward);
    if (IScriptHook* hook = GetScriptHook())
        hook->StartTimer(*timer);
    return true;
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchyObject::CollectDescendantsOfClass(
    const std::shared_ptr<CClassTypeInfo>& classInfo) {
    if (!classInfo)
        return nullptr;
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    for (CHierarchyTreeWalk walk(GetSelf()); auto object = walk.Current(); walk.Next()) {
        if (object->IsKindOf(classInfo.get()))
            collection->PushBack(object);
    }
    return collection;
}

} // namespace Velto
