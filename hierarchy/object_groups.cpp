// The named groups of a hierarchy object: event actions, condition groups,
// timers, and the collection of descendants by class.
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/script_hook.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/function_def.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Velto {
namespace {

std::shared_ptr<CClassField> FindOwnClassField(const CHierarchyObject& object, const std::string& qualifiedName) {
    const std::shared_ptr<CClassTypeInfo>& classInfo = object.GetClassTypeInfo();
    return classInfo ? classInfo->FindField(qualifiedName) : nullptr;
}

template <class T>
void SetFieldValue(CHierarchyObject& object, const std::string& name, T value) {
    if (const std::shared_ptr<CClassField> field = FindOwnClassField(object, name))
        field->SetValue(&object, &value, 0);
}

// A class of a higher layer by its registered name, looked up again only once the class map
// changed: events and condition groups run every frame. Per thread, as loads run elsewhere.
class CClassOfName {
public:
    explicit CClassOfName(const char* name) : name_(name) {}
    const CClassTypeInfo* Get() {
        NoteClassLookedUpByName(name_);
        const std::uint64_t now = GetClassMapGeneration();
        if (now != generation_) {
            found_ = FindClass(name_).get();
            generation_ = now;
        }
        return found_;
    }

private:
    const char* name_;
    std::uint64_t generation_ = 0;
    const CClassTypeInfo* found_ = nullptr;
};

const CClassTypeInfo* ActionLogicClass() {
    thread_local CClassOfName actionLogic("CActionLogic");
    return actionLogic.Get();
}

const CClassTypeInfo* ConditionClass() {
    thread_local CClassOfName condition("CCondition");
    return condition.Get();
}

// The group a field of the object's class names (the field's own name), found by its
// qualified name. Each group run asks: a found field is remembered per class and name
// until the class map changes (fields are never taken away, and the field under a
// qualified name keeps its name). Per thread; the answer holds until the next call.
const std::string* FindGroupName(const CHierarchyObject& object, const std::string& qualifiedName) {
    struct Entry {
        const CClassTypeInfo* classInfo = nullptr;
        std::uint64_t generation = 0;
        std::string qualifiedName;
        std::string group;
    };
    thread_local std::array<Entry, 16> found;
    const CClassTypeInfo* classInfo = object.GetClassTypeInfo().get();
    if (classInfo == nullptr)
        return nullptr;
    const std::uint64_t generation = GetClassMapGeneration();
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(classInfo) / 64 + qualifiedName.size()) % found.size();
    Entry& entry = found[slot];
    if (entry.classInfo == classInfo && entry.generation == generation && entry.qualifiedName == qualifiedName)
        return &entry.group;
    const std::shared_ptr<CClassField> field = classInfo->FindField(qualifiedName);
    if (!field)
        return nullptr;
    entry.classInfo = classInfo;
    entry.generation = generation;
    entry.qualifiedName = qualifiedName;
    entry.group = field->GetName();
    return &entry.group;
}

const std::string kTimersGroup = "Timers";
const std::string kTimerPrefix = "Timers_";

} // namespace

std::shared_ptr<CHierarchyObjectCollection> CollectNamedGroupOfClass(const std::shared_ptr<CHierarchyObject>& object,
                                                                     const std::shared_ptr<CClassField>& field,
                                                                     const CClassTypeInfo* classInfo) {
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (!object || !field)
        return collection;
    const CGroupSnapshot group(*object, field->GetName(), classInfo);
    collection->Reserve(group.GetMembers().size());
    for (CHierarchyObject* member : group.GetMembers()) {
        if (member != nullptr)
            collection->PushBack(member->GetSelf());
    }
    return collection;
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchyObject::CollectNamedGroup(
    const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CClassField>& field) {
    return CollectNamedGroupOfClass(object, field, nullptr);
}

bool CHierarchyObject::RunEventActions(const std::string& name) {
    // Reused, so an event fired every few frames (a path point passed) allocates nothing; it
    // is read only before any action runs, so a nested event may overwrite it.
    thread_local std::string qualifiedName;
    qualifiedName.assign("Events.");
    qualifiedName += name;
    const std::string* groupName = FindGroupName(*this, qualifiedName);
    if (groupName == nullptr)
        return false;
    IScriptHook* hook = GetScriptHook();
    const CClassTypeInfo* actionClass = ActionLogicClass();
    if (hook == nullptr || actionClass == nullptr)
        return false;
    // The snapshot keeps the actions alive while they change the tree; the members of
    // other classes would only be skipped.
    const CGroupSnapshot group(*this, *groupName, actionClass);
    bool ran = false;
    for (CHierarchyObject* member : group.GetMembers()) {
        if (member != nullptr && hook->RunGroupAction(*member, actionClass))
            ran = true;
    }
    return ran;
}

bool CHierarchyObject::CheckConditionGroup(const std::string& groupName, std::int32_t mode) {
    const std::string* fieldName = FindGroupName(*this, groupName);
    if (fieldName == nullptr)
        return true;
    return CheckRegisteredConditionGroup(*this, *fieldName, mode);
}

bool CheckRegisteredConditionGroup(CHierarchyObject& object, const std::string& groupName, std::int32_t mode,
                                   CGroupCache* cache) {
    IScriptHook* hook = GetScriptHook();
    const CClassTypeInfo* conditionClass = ConditionClass();
    if (conditionClass == nullptr) {
        // Without the class no member is a condition; only an empty group holds.
        const CGroupSnapshot group(object, groupName, nullptr, cache);
        return group.GetGroupSize() == 0 || mode == 1;
    }
    // Members of other classes count towards an empty group, and are skipped.
    const CGroupSnapshot group(object, groupName, conditionClass, cache);
    if (group.GetGroupSize() == 0)
        return true;
    if (mode != 0 && mode != 1)
        return false;
    for (CHierarchyObject* member : group.GetMembers()) {
        if (member == nullptr || hook == nullptr)
            continue;
        const bool holds = hook->EvaluateGroupCondition(*member, conditionClass);
        if (mode == 1 && !holds)
            return false;
        if (mode == 0 && holds)
            return true;
    }
    return mode == 1;
}

const CClassTypeInfo* RegisteredConditionClass() { return ConditionClass(); }

namespace {

const CClassTypeInfo* TimerClass() {
    thread_local CClassOfName timer("CTimer");
    return timer.Get();
}

const std::string kActiveField = "Active";
const std::string kTimerField = "Timer";
const std::string kAutoDeleteField = "Auto Delete";
const std::string kUseFastForwardField = "Use Fast Forward";
const std::string kOnTimerTrigger = "OnTimer";

bool ReadBoolField(const CHierarchyObject& object, const std::string& name) {
    const std::shared_ptr<CClassField> field = FindOwnClassField(object, name);
    const void* value = field ? field->GetValueAddress(&object) : nullptr;
    return value != nullptr && *static_cast<const bool*>(value);
}

// The timer's elapse calls the owner's function alone.
bool CallsOnly(CHierarchyObject& timer, const CHierarchyObject& owner, const std::string& functionName) {
    const std::shared_ptr<CTrigger> trigger = timer.FindTrigger(kOnTimerTrigger);
    if (!trigger || trigger->GetConnectionCount() != 1)
        return false;
    const FunctionBase* connection = trigger->GetConnection(0);
    if (connection == nullptr || !(connection->GetTargetGuid() == owner.GetGuid()))
        return false;
    const std::shared_ptr<CFunctionDef> function = connection->GetFunctionDefinition();
    return function && function->GetName() == functionName;
}

} // namespace

void CHierarchyObject::StopTimer(const std::string& timerName) {
    const std::string* group = FindGroupName(*this, kTimersGroup);
    const CClassTypeInfo* timerClass = TimerClass();
    if (group == nullptr || timerClass == nullptr)
        return;
    IScriptHook* hook = GetScriptHook();
    // The snapshot holds the list while the stops run code.
    const CGroupSnapshot timers(*this, *group, timerClass);
    for (CHierarchyObject* member : timers.GetMembers()) {
        if (member == nullptr || !member->IsNamedJoined(kTimerPrefix, timerName))
            continue;
        const std::shared_ptr<CHierarchyObject> timer = member->GetSelf();
        if (!timer)
            continue;
        if (hook != nullptr)
            hook->StopTimer(*timer);
        // Given away: a kept start of the name makes a new timer rather than run this one.
        SetFieldValue(*timer, kAutoDeleteField, true);
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->HandToOwner(timer);
    }
}

bool CHierarchyObject::StartTimer(const std::string& timerName, const std::string& functionName, float seconds,
                                  bool useFastForward) {
    return StartNewTimer(timerName, functionName, seconds, useFastForward, true) != nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::StartNewTimer(const std::string& timerName,
                                                                 const std::string& functionName, float seconds,
                                                                 bool useFastForward, bool autoDelete) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return nullptr;
    StopTimer(timerName);
    if (!(seconds >= 0.001f))
        seconds = 0.001f;
    const std::shared_ptr<CClassTypeInfo> timerClass = FindClass("CTimer");
    if (!timerClass)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> timer =
        hierarchy->NewObjectOfClass(kTimerPrefix + timerName, timerClass, GetSelf());
    if (!timer || !timer->IsKindOf(timerClass.get()))
        return nullptr;
    if (!ConnectTimerEvent(timer, functionName))
        return nullptr;
    SetFieldValue(*timer, kTimerField, seconds);
    SetFieldValue(*timer, kAutoDeleteField, autoDelete);
    SetFieldValue(*timer, kUseFastForwardField, useFastForward);
    if (IScriptHook* hook = GetScriptHook())
        hook->StartTimer(*timer);
    return timer;
}

bool CHierarchyObject::StartKeptTimer(const std::string& timerName, const std::string& functionName, float seconds,
                                      bool useFastForward) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::string* group = FindGroupName(*this, kTimersGroup);
    const CClassTypeInfo* timerClass = TimerClass();
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || group == nullptr || timerClass == nullptr)
        return StartNewTimer(timerName, functionName, seconds, useFastForward, false) != nullptr;
    // The one timer of that name, a kept one of this object calling that function alone.
    std::shared_ptr<CHierarchyObject> kept;
    bool single = true;
    {
        const CGroupSnapshot timers(*this, *group, timerClass);
        for (CHierarchyObject* member : timers.GetMembers()) {
            if (member == nullptr || !member->IsNamedJoined(kTimerPrefix, timerName))
                continue;
            single = !kept;
            if (!single)
                break;
            kept = member->GetSelf();
        }
    }
    if (!single || !kept || kept->GetParentObject() != this || ReadBoolField(*kept, kAutoDeleteField) ||
        !CallsOnly(*kept, *this, functionName))
        return StartNewTimer(timerName, functionName, seconds, useFastForward, false) != nullptr;
    // A running one is stopped first, as a new start stops it.
    IScriptHook* hook = GetScriptHook();
    if (hook != nullptr && ReadBoolField(*kept, kActiveField))
        hook->StopTimer(*kept);
    if (!(seconds >= 0.001f))
        seconds = 0.001f;
    SetFieldValue(*kept, kTimerField, seconds);
    SetFieldValue(*kept, kUseFastForwardField, useFastForward);
    if (hook != nullptr)
        hook->RestartTimer(*kept);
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
