/*
 * Implements the root of the reflected classes. Properties, functions and trigger definitions are
 * looked up in the class description that GetClassTypeInfo returns, while the triggers themselves
 * form a singly linked list that each object owns through firstTrigger_. A trigger is linked only
 * once it is connected or asked for, and the linking code searches for one of the same definition
 * first. Operations that change the list by name turn the name into a CTriggerDef and hand over to
 * the ByDef forms, which check the definition's owner class before they touch the list. Hierarchy,
 * naming and update operations have fixed answers or do nothing here.
 */
#include "reflection/rtti_class.h"

#include "core/data_source.h"
#include "core/string_utils.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/trigger_def.h"

namespace Velto {

VELTO_RTTI_CLASS(CRttiClass, CRttiClass, "CRttiClass", kClassHiddenFromDropDown);

// The operations that answer from the class description answer their
// defaults once it is gone (objects freed after the class holders at exit).

CRttiClass::CRttiClass() : guid_{} {}

CRttiClass::~CRttiClass() = default;

void CRttiClass::AttachSelf(const std::shared_ptr<CRttiClass>& self, const KYVE_GUID& guid) {
    self_ = self;
    guid_ = guid;
}

// The two functions share one name and differ in their parameters: LogDefault takes none, Log
// takes a text. FindFunctionOfType can pick one by its CFunctionType, while FindFunction passes a
// null type and so states no preference.
bool CRttiClass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddFunction(MakeFunctionDef("log", &CRttiClass::LogDefault, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("log", &CRttiClass::Log, kFunctionKindConsole));
    return true;
}

std::size_t CRttiClass::GetPropertyCount() const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetFieldCount() : 0;
}

std::shared_ptr<IProperty> CRttiClass::GetProperty(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    return info ? GetPropertyOfField(info->GetField(index)) : nullptr;
}

// Gives 0 when the class description or the field is missing.
std::int32_t CRttiClass::GetPropertyEditorKind(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CClassField> field = info ? info->GetField(index) : nullptr;
    return field ? field->GetEditorKind() : 0;
}

std::shared_ptr<IProperty> CRttiClass::FindProperty(const std::string& name, const std::string& group) const {
    const auto& info = GetClassTypeInfo();
    return info ? GetPropertyOfField(FindFieldQualified(*info, name, group)) : nullptr;
}

// The lookups by index, by name and by field reference all end here, so this one null check lets
// them pass on a failed lookup as it is.
std::shared_ptr<IProperty> CRttiClass::GetPropertyOfField(const std::shared_ptr<CClassField>& field) const {
    if (!field)
        return nullptr;
    return CreateFieldProperty(*this, field);
}

// A field that has been freed since locks to null and gives no property.
std::shared_ptr<IProperty> CRttiClass::GetPropertyOfFieldRef(const std::weak_ptr<CClassField>& field) const {
    return GetPropertyOfField(field.lock());
}

std::string CRttiClass::GetName() const { return std::string(); }

const std::string& CRttiClass::GetClassName() const {
    // The method returns a reference, so the fallback needs static storage; a local string would
    // be destroyed before the caller could read it.
    static const std::string kNoName;
    const auto& info = GetClassTypeInfo();
    return info ? info->GetName() : kNoName;
}

std::size_t CRttiClass::GetFunctionCount() const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetFunctionCount() : 0;
}

std::shared_ptr<CFunctionDef> CRttiClass::GetFunction(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetFunction(index) : nullptr;
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunction(const std::string& name) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->FindFunction(name, nullptr) : nullptr;
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunctionOfType(const std::string& name,
                                                             const CFunctionType* type) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->FindFunction(name, type) : nullptr;
}

bool CRttiClass::HasFieldGroup(const std::string& group) const {
    const auto& info = GetClassTypeInfo();
    return info && info->HasFieldGroup(group);
}

// False once the class description is gone, in which case DynamicCast gives an empty pointer for
// this object too.
bool CRttiClass::IsKindOf(const CClassTypeInfo* classInfo) const {
    const std::shared_ptr<CClassTypeInfo>& own = GetClassTypeInfo();
    return own && own->IsKindOf(classInfo);
}

bool CRttiClass::IsClassExactly(const CClassTypeInfo* classInfo) const {
    // The null check is needed because a missing description also compares as null: without it, a
    // null argument would match an object whose description is gone.
    return classInfo != nullptr && GetClassTypeInfo().get() == classInfo;
}

bool CRttiClass::IsSameClassAs(const CRttiClass*) const { return false; }
std::shared_ptr<IHierarchy> CRttiClass::GetHierarchy() const { return nullptr; }
std::shared_ptr<CHierarchyObject> CRttiClass::GetSelf() const { return nullptr; }
bool CRttiClass::Rename(const std::string&) { return false; }
std::string CRttiClass::GetFullPath() const { return std::string(); }

// Builds the text that tells where an object comes from. With a place P and a path Q the result is
// "P: Q"; without a place it is Q alone. An object with an empty path is named by its class
// instead, as in "a CRttiClass".
std::string DataPlaceOf(const CRttiClass& object, std::uint32_t line) {
    // Escaped as a quoted name is, so a name holding a line break keeps the message one line.
    std::string path = EscapedForQuotes(object.GetFullPath());
    if (path.empty())
        path = "a " + object.GetClassName();
    const std::string place = DataPlace(object.GetDataFile(), line != 0 ? line : object.GetDataLine());
    return place.empty() ? path : place + ": " + path;
}
// The base class has no parent and no children, so these answers are null, 0 or false, and the
// operations that would change the tree refuse or do nothing.
std::shared_ptr<CHierarchyObject> CRttiClass::GetParent() const { return nullptr; }
std::size_t CRttiClass::GetChildCount() const { return 0; }
std::shared_ptr<CHierarchyObject> CRttiClass::FindChild(const std::string&) const { return nullptr; }
std::shared_ptr<CHierarchyObject> CRttiClass::GetChild(std::size_t) const { return nullptr; }
std::size_t CRttiClass::GetChildIndex(const CHierarchyObject*) const { return 0; }
bool CRttiClass::IsChildOf(const CHierarchyObject*) const { return false; }
bool CRttiClass::IsDescendantOf(const CHierarchyObject*) const { return false; }
std::shared_ptr<CHierarchyObject> CRttiClass::FindAncestorOfClass(const CClassTypeInfo*) const { return nullptr; }
bool CRttiClass::MoveBackward() { return false; }
bool CRttiClass::MoveForward() { return false; }
bool CRttiClass::IsEngaged() const { return false; }
std::string CRttiClass::GetAuxText() const { return std::string(); }
bool CRttiClass::IsAnimating() const { return false; }
void CRttiClass::StopAnimations() {}
std::shared_ptr<CHierarchyObject> CRttiClass::CreateChild(const std::string&, const std::string&) { return nullptr; }
bool CRttiClass::MoveToParent(const std::shared_ptr<CHierarchyObject>&, std::size_t) { return false; }
bool CRttiClass::IsActiveState() const { return false; }
bool CRttiClass::IsSecondaryState() const { return false; }
void CRttiClass::RemoveChildAt(std::size_t) {}
void CRttiClass::RemoveChild(const std::shared_ptr<CHierarchyObject>&) {}
bool CRttiClass::RunEventActions(const std::string&) { return false; }
bool CRttiClass::ContainsPoint(const vec2&) const { return false; }
void CRttiClass::NotifyById(std::int32_t) {}
bool CRttiClass::PlayNamedSound(const std::string&) { return false; }
bool CRttiClass::HasMarkedProperty() const { return false; }
void CRttiClass::OnActivatedLate() {}
void CRttiClass::OnActivate() {}
void CRttiClass::OnDeactivate() {}
void CRttiClass::Update(float) {}
void CRttiClass::Render() {}
void CRttiClass::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>&, std::int32_t) {}
// True, unlike the refusing defaults above: an object with nothing to upgrade reports no failure.
bool CRttiClass::UpgradeAfterLoad(const std::shared_ptr<CRttiClass>&) { return true; }

// Neither of the custom byte methods touches its stream, so the two agree with each other: nothing
// is written and nothing is expected back. A class that changes one has to change the other to
// match.
bool CRttiClass::ReadCustomBytes(IStreamReader&, CGuidReplacer&) { return true; }
bool CRttiClass::WriteCustomBytes(IStreamWriter&) const { return true; }
void CRttiClass::SetName(const std::string&) {}

// Leaves the bool argument untouched, so after a null result the caller still sees the value it
// set itself.
std::shared_ptr<CClassField> CRttiClass::FindLegacyField(const std::string&, const std::string&, bool&) const {
    return nullptr;
}

bool CRttiClass::ApplyUnknownProperty(const std::string&, const std::string&, const std::string&) { return false; }
void CRttiClass::Log(const char*) {}
void CRttiClass::LogDefault() { Log(""); }

std::size_t CRttiClass::GetTriggerDefCount() const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetTriggerCount() : 0;
}

std::shared_ptr<CTriggerDef> CRttiClass::GetTriggerDef(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetTriggerDef(index) : nullptr;
}

// Counts the triggers linked to this object, not those its class declares: with five definitions
// and two linked triggers this gives 2 and GetTriggerDefCount gives 5. The whole list is walked on
// each call.
std::size_t CRttiClass::GetTriggerCount() const {
    std::size_t count = 0;
    for (const CTrigger* trigger = firstTrigger_.get(); trigger != nullptr; trigger = trigger->GetNext().get())
        ++count;
    return count;
}

// An index past the end gives null: with two triggers linked, index 2 steps twice and stops on the
// empty last link. The position says nothing about the order of the definitions in the class, and
// it shifts whenever a trigger is put in front.
std::shared_ptr<CTrigger> CRttiClass::GetTrigger(std::size_t index) const {
    std::shared_ptr<CTrigger> trigger = firstTrigger_;
    for (std::size_t i = 0; i < index && trigger; ++i)
        trigger = trigger->GetNext();
    return trigger;
}

// The gate in front of the list operations. A definition fits when the class that owns it is this
// object's class or one of its bases, so a trigger declared in a base class works on a derived
// object but not the other way round. A definition without an owner is refused.
bool CRttiClass::AcceptsTriggerDef(const std::shared_ptr<CTriggerDef>& definition) const {
    if (!definition)
        return false;
    // Every trigger a load makes passes here: no counted copy of the owner.
    const CClassTypeInfo* owner = definition->PeekOwner();
    return owner != nullptr && IsKindOf(owner);
}

// Compares definitions by address. The result refers to the very link that owns the trigger, so it
// follows any later change of that link; callers that go on to fire or change the list take a
// counted copy first. The static empty pointer gives the reference something to refer to when
// nothing is found.
const std::shared_ptr<CTrigger>& CRttiClass::FindTriggerInList(const CTriggerDef* definition) const {
    static const std::shared_ptr<CTrigger> none;
    // Walks the links in place: a counted copy per node cost more than the search.
    for (const std::shared_ptr<CTrigger>* link = &firstTrigger_; *link; link = &(*link)->GetNext()) {
        if ((*link)->GetDefinition().get() == definition)
            return *link;
    }
    return none;
}

std::shared_ptr<CTrigger> CRttiClass::FindTriggerOfType(const std::string& name, const CFunctionType* type) const {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CTriggerDef> definition = info ? info->FindTrigger(name) : nullptr;
    // A given type must be the same CFunctionType object as the definition's, since only addresses
    // are compared; a null type accepts any signature.
    if (!definition || (type != nullptr && definition->GetFunctionType().get() != type))
        return nullptr;
    return FindTriggerInList(definition.get());
}

std::shared_ptr<CTrigger> CRttiClass::FindTriggerByDef(const std::shared_ptr<CTriggerDef>& definition) const {
    return AcceptsTriggerDef(definition) ? FindTriggerInList(definition.get()) : nullptr;
}

std::shared_ptr<CTrigger> CRttiClass::FindTrigger(const std::string& name) const {
    return FindTriggerOfType(name, nullptr);
}

std::shared_ptr<CTrigger> CRttiClass::GetOrCreateTriggerByDef(const std::shared_ptr<CTriggerDef>& definition) {
    bool made = false;
    // With no trigger to stand behind, a new one goes to the front of the list.
    return GetOrLinkTrigger(definition, nullptr, made);
}

// Keeps triggers in the order in which they are loaded. Starting with previous null, definitions
// A, B and C end up linked as A, B, C, because each new trigger goes behind the one before;
// GetOrCreateTriggerByDef would leave C, B, A. An existing trigger does not move previous. A
// non-null previous must still be linked in this object's list, and the returned plain pointer
// holds no ownership.
CTrigger* CRttiClass::GetOrCreateLoadedTrigger(const std::shared_ptr<CTriggerDef>& definition, CTrigger*& previous) {
    bool made = false;
    CTrigger* trigger = GetOrLinkTrigger(definition, previous, made).get();
    if (made)
        previous = trigger;
    return trigger;
}

// An empty result means that the definition was refused or no trigger could be created. The flag
// made is true only for a new trigger, so it tells a found one from a created one.
const std::shared_ptr<CTrigger>& CRttiClass::GetOrLinkTrigger(const std::shared_ptr<CTriggerDef>& definition,
                                                              CTrigger* behind, bool& made) {
    static const std::shared_ptr<CTrigger> none;
    made = false;
    if (!AcceptsTriggerDef(definition))
        return none;
    if (const std::shared_ptr<CTrigger>& existing = FindTriggerInList(definition.get()))
        return existing;
    std::shared_ptr<CTrigger> created = definition->CreateTrigger();
    if (!created)
        return none;
    made = true;
    if (behind == nullptr) {
        // The old head has to move into the new trigger before firstTrigger_ is overwritten; the
        // other way round, the assignment would release the rest of the list.
        created->SetNext(std::move(firstTrigger_));
        firstTrigger_ = std::move(created);
        return firstTrigger_;
    }
    behind->InsertNext(std::move(created));
    // Ownership has passed to the list by now, so the result is read back from the link that holds
    // the trigger.
    return behind->GetNext();
}

std::shared_ptr<CTrigger> CRttiClass::GetOrCreateTriggerOfType(const std::string& name, const CFunctionType* type) {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CTriggerDef> definition = info ? info->FindTrigger(name) : nullptr;
    if (!definition || (type != nullptr && definition->GetFunctionType().get() != type))
        return nullptr;
    return GetOrCreateTriggerByDef(definition);
}

std::shared_ptr<CTrigger> CRttiClass::GetOrCreateTrigger(const std::string& name) {
    return GetOrCreateTriggerOfType(name, nullptr);
}

// Appends to names without clearing it, and the result looks at the whole vector, so entries from
// an earlier call count as well. Overloads that share a signature address are told apart by name
// only.
bool CRttiClass::ListFunctionsOfType(const CFunctionType* type, std::vector<std::string>& names) const {
    const auto& info = GetClassTypeInfo();
    if (type == nullptr || !info)
        return false;
    for (std::size_t i = 0; i < info->GetFunctionCount(); ++i) {
        const std::shared_ptr<CFunctionDef> definition = info->GetFunction(i);
        if (definition && definition->GetFunctionType().get() == type)
            names.push_back(definition->GetName());
    }
    return !names.empty();
}

bool CRttiClass::ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& definition,
                                            std::vector<std::string>& names) const {
    return definition && ListFunctionsOfType(definition->GetFunctionType().get(), names);
}

bool CRttiClass::ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger,
                                         std::vector<std::string>& names) const {
    return trigger && ListFunctionsOfType(trigger->GetSignature().get(), names);
}

// The reverse of ListFunctionsForTriggerDef: starts from a function and collects the trigger
// definitions of this class whose signature is the same CFunctionType object. It appends to names
// in the same way.
bool CRttiClass::ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& definition,
                                         std::vector<std::string>& names) const {
    const auto& info = GetClassTypeInfo();
    const CFunctionType* type = definition ? definition->GetFunctionType().get() : nullptr;
    if (type == nullptr || !info)
        return false;
    for (std::size_t i = 0; i < info->GetTriggerCount(); ++i) {
        const std::shared_ptr<CTriggerDef> trigger = info->GetTriggerDef(i);
        if (trigger && trigger->GetFunctionType().get() == type)
            names.push_back(trigger->GetName());
    }
    return !names.empty();
}

// The value brings the signature, and that picks among functions of one name: for "log", a value
// without parameters is matched with LogDefault and one taking a text with Log. The definition is
// given this object's GUID along with the value.
bool CRttiClass::BindFunction(const std::string& name, IFunctionBase& value) const {
    const std::shared_ptr<CFunctionType>& type = value.GetFunctionType();
    if (!type)
        return false;
    const std::shared_ptr<CFunctionDef> definition = FindFunctionOfType(name, type.get());
    return definition && definition->Bind(&value, GetGuid());
}

// kFireNoTrigger covers both a refused definition and one for which no trigger is linked.
int CRttiClass::FireTriggerByDef(const std::shared_ptr<CTriggerDef>& definition) {
    const std::shared_ptr<CTrigger> trigger = FindTriggerByDef(definition);
    if (!trigger)
        return kFireNoTrigger;
    // The info holds the sender, so a connection that frees it cannot end it mid-firing.
    SEventCallInfo info{LockSelf()};
    // The count of 1 passed below must match this array. Its entry points into the current stack
    // frame, so a called function must not keep the pointer after the firing.
    void* elements[] = {&info};
    // The local reference holds the trigger through the firing.
    return trigger->FireHeld(1, elements);
}

int CRttiClass::FireTrigger(const std::string& name) {
    // Most objects have no trigger connected: no name look-up for them.
    if (!firstTrigger_)
        return kFireNoTrigger;
    const auto& classInfo = GetClassTypeInfo();
    // A plain pointer is enough here, because the search only compares its address.
    const CTriggerDef* definition = classInfo ? classInfo->FindTriggerPointer(name) : nullptr;
    const std::shared_ptr<CTrigger> trigger = definition ? FindTriggerInList(definition) : nullptr;
    if (!trigger)
        return kFireNoTrigger;
    SEventCallInfo info{LockSelf()};
    void* elements[] = {&info};
    // The local reference holds the trigger through the firing.
    return trigger->FireHeld(1, elements);
}

// Checks everything before the list changes: the target must exist, the definition must fit this
// object, and the target needs a function of that name with the definition's own signature. It
// does not look for an equal connection made earlier; ConnectTriggerOnceByDef does that.
bool CRttiClass::ConnectTriggerByDef(const std::shared_ptr<CTriggerDef>& definition,
                                     const std::shared_ptr<CRttiClass>& target, const std::string& functionName,
                                     bool) {
    if (!target || !AcceptsTriggerDef(definition))
        return false;
    if (!target->FindFunctionOfType(functionName, definition->GetFunctionType().get()))
        return false;
    if (const std::shared_ptr<CTrigger> existing = FindTriggerInList(definition.get()))
        return existing->AddConnection(target, functionName);
    // A new trigger is linked only after it has taken its first connection, so a failed attempt
    // leaves no empty trigger in the list.
    const std::shared_ptr<CTrigger> created = definition->CreateTrigger();
    if (!created || !created->AddConnection(target, functionName))
        return false;
    created->SetNext(std::move(firstTrigger_));
    firstTrigger_ = created;
    return true;
}

bool CRttiClass::ConnectTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                const std::string& functionName, bool flag) {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CTriggerDef> definition = info ? info->FindTrigger(triggerName) : nullptr;
    return definition && ConnectTriggerByDef(definition, target, functionName, flag);
}

// Also true when the connection was there already, so the result means "connected" and not "newly
// added". Two connections are the same when both the target's GUID and the function definition
// match.
bool CRttiClass::ConnectTriggerOnceByDef(const std::shared_ptr<CTriggerDef>& definition,
                                         const std::shared_ptr<CRttiClass>& target,
                                         const std::string& functionName, bool flag) {
    if (!target || !AcceptsTriggerDef(definition))
        return false;
    const std::shared_ptr<CFunctionDef> function =
        target->FindFunctionOfType(functionName, definition->GetFunctionType().get());
    if (!function)
        return false;
    if (const std::shared_ptr<CTrigger> existing = FindTriggerInList(definition.get())) {
        for (int i = 0; i < existing->GetConnectionCount(); ++i) {
            const FunctionBase* connection = existing->GetConnection(i);
            if (connection->GetTargetGuid() == target->GetGuid() && connection->GetFunctionDefinition() == function)
                return true;
        }
    }
    return ConnectTriggerByDef(definition, target, functionName, flag);
}

bool CRttiClass::ConnectTriggerOnce(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                    const std::string& functionName, bool flag) {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CTriggerDef> definition = info ? info->FindTrigger(triggerName) : nullptr;
    return definition && ConnectTriggerOnceByDef(definition, target, functionName, flag);
}

// Removes one matching connection per call: a connection that was made twice needs two calls.
bool CRttiClass::DisconnectTriggerByDef(const std::shared_ptr<CTriggerDef>& definition,
                                        const std::shared_ptr<CRttiClass>& target, const std::string& functionName) {
    if (!target || !AcceptsTriggerDef(definition))
        return false;
    const std::shared_ptr<CFunctionDef> function =
        target->FindFunctionOfType(functionName, definition->GetFunctionType().get());
    if (!function)
        return false;
    // Held: the trigger may be the one firing right now.
    const std::shared_ptr<CTrigger> trigger = FindTriggerInList(definition.get());
    if (!trigger)
        return false;
    for (int i = 0; i < trigger->GetConnectionCount(); ++i) {
        const FunctionBase* connection = trigger->GetConnection(i);
        if (connection->GetTargetGuid() == target->GetGuid() && connection->GetFunctionDefinition() == function) {
            // The loop ends right after the removal, so the index is not used again on the changed
            // connection list.
            trigger->RemoveConnection(i);
            // A trigger without connections is unlinked. When it was the last one, firstTrigger_
            // becomes null and FireTrigger can return without a name look-up.
            if (trigger->GetConnectionCount() == 0)
                RemoveTriggerByDef(definition);
            return true;
        }
    }
    return false;
}

bool CRttiClass::DisconnectTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                   const std::string& functionName) {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CTriggerDef> definition = info ? info->FindTrigger(triggerName) : nullptr;
    return definition && DisconnectTriggerByDef(definition, target, functionName);
}

// Unlinks the trigger with all its connections. Stopping at the first match is enough, because the
// linking code searches for the definition before it adds a trigger. False when the definition is
// refused or has no trigger here.
bool CRttiClass::RemoveTriggerByDef(const std::shared_ptr<CTriggerDef>& definition) {
    if (!AcceptsTriggerDef(definition))
        return false;
    std::shared_ptr<CTrigger> previous;
    for (std::shared_ptr<CTrigger> trigger = firstTrigger_; trigger; trigger = trigger->GetNext()) {
        if (trigger->GetDefinition() != definition) {
            previous = trigger;
            continue;
        }
        // The unlinked trigger stays alive for whoever still holds it (a
        // firing in progress) but no longer keeps the rest of the list.
        if (previous)
            previous->SetNext(trigger->GetNext());
        else
            firstTrigger_ = trigger->GetNext();
        // Has to come after the relinking above, which still reads this trigger's next link.
        trigger->SetNext(nullptr);
        return true;
    }
    return false;
}

bool CRttiClass::RemoveTrigger(const std::string& name) {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CTriggerDef> definition = info ? info->FindTrigger(name) : nullptr;
    return definition && RemoveTriggerByDef(definition);
}

// The four Link methods add only a fixed last argument to the Connect forms, whose checks and
// results apply here unchanged.
bool CRttiClass::LinkTriggerByDef(const std::shared_ptr<CTriggerDef>& definition,
                                  const std::shared_ptr<CRttiClass>& target, const std::string& functionName) {
    return ConnectTriggerByDef(definition, target, functionName, false);
}

bool CRttiClass::LinkTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                             const std::string& functionName) {
    return ConnectTrigger(triggerName, target, functionName, false);
}

bool CRttiClass::LinkTriggerOnceByDef(const std::shared_ptr<CTriggerDef>& definition,
                                      const std::shared_ptr<CRttiClass>& target, const std::string& functionName) {
    return ConnectTriggerOnceByDef(definition, target, functionName, false);
}

bool CRttiClass::LinkTriggerOnce(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                 const std::string& functionName) {
    return ConnectTriggerOnce(triggerName, target, functionName, false);
}

// A grouped field is looked up under its group and name joined by a dot: name "x" in group "pos"
// becomes "pos.x". An empty group looks up the name as given, so passing "pos.x" without a group
// reaches the same field.
std::shared_ptr<CClassField> FindFieldQualified(const CClassTypeInfo& classInfo, const std::string& name,
                                                const std::string& group) {
    return group.empty() ? classInfo.FindField(name) : classInfo.FindField(group + "." + name);
}

} // namespace Velto
