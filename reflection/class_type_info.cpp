/*
 * Builds the run-time description of a reflected class: its base, fields, functions, triggers and
 * a default object. Setting a class up runs from Initialize through MakePrototype to InitClass,
 * which takes the base's members in first, then lets the class register its own through the Add
 * methods, and last captures defaults from the prototype. Members land in "all" containers
 * (inherited and own) and "own" containers, which the Find and Get methods read. The current
 * editor group is shared by all classes during registration. At the end, a holder ties a
 * description to the static pointer that object deleters read.
 */
#include "reflection/class_type_info.h"

#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/function_type.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"

#include <cstddef>
#include <new>

namespace Velto {
namespace {

// The editor group of the fields being registered; only used during
// InitAllTypes, on the main thread.
std::string& CurrentGroup() {
    static std::string group;
    return group;
}

// Any one of these bits keeps a field out of savedFields_. The one-way flags 0x400 and 0x800 are
// not part of the mask, so a field with just those is still listed as saved.
constexpr std::uint32_t kNotSavedFlags =
    kFieldFlagNotSavedNotReadFromXml | kFieldFlagNotSavedNotWrittenToXml | kFieldFlagBitField;

// A project node class implies kClassFieldsMarked, so AddField has a single bit to test.
std::uint32_t WithImpliedFlags(std::uint32_t classFlags) {
    return (classFlags & kClassProjectNode) ? (classFlags | kClassFieldsMarked) : classFlags;
}

} // namespace

CClassTypeInfo::CClassTypeInfo(std::string name, std::size_t objectSize, CreateFunction create,
                               ConstructFunction construct, const ClassMemberTable* members,
                               std::uint32_t classFlags)
    : CTypeInfo(std::move(name), objectSize, 0, kValueNone, kTypeClass), members_(members), create_(create),
      construct_(construct), classFlags_(WithImpliedFlags(classFlags)) {}

// The default object was placed by hand into its own buffer, so it is destroyed first and the
// buffer freed after, with the alignment it was allocated with. Both pointers stay null when
// GetDefaultObject was never called.
CClassTypeInfo::~CClassTypeInfo() {
    if (defaultObject_ != nullptr)
        defaultObject_->~CRttiClass();
    if (defaultObjectBuffer_ != nullptr)
        ::operator delete(defaultObjectBuffer_, std::align_val_t{alignof(std::max_align_t)});
}

const CRttiClass* CClassTypeInfo::GetDefaultObject() {
    // Built in place, like the prototypes: not counted among the class's objects.
    std::call_once(defaultObjectOnce_, [this] {
        // A class that cannot be constructed uses up the once flag here, so later calls go on
        // answering null.
        if (construct_ == nullptr || size_ == 0)
            return;
        defaultObjectBuffer_ = ::operator new(size_, std::align_val_t{alignof(std::max_align_t)});
        defaultObject_ = construct_(defaultObjectBuffer_);
    });
    return defaultObject_;
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetSelfClass() const {
    return std::static_pointer_cast<CClassTypeInfo>(self_.lock());
}

// Having no member table or no set-base function counts as success. For a class registered through
// ClassRegistration, setBase calls the base's StaticClassInfo, which makes the base's description
// if it does not exist yet.
bool CClassTypeInfo::SetUpBase() {
    if (members_ == nullptr || members_->setBase == nullptr)
        return true;
    return members_->setBase(GetSelfClass());
}

std::shared_ptr<CRttiClass> CClassTypeInfo::CreateInstance(const KYVE_GUID& guid, const std::string& name) {
    if (create_ == nullptr || (classFlags_ & kClassNotCreatable))
        return nullptr;
    // One atomic add raises both 32-bit halves of the counter, so 0 becomes 0x0000000100000001.
    // CountingDeleter takes the object off again through DecInstanceCount when its last owner lets
    // go.
    instanceCounts_.fetch_add((std::uint64_t{1} << 32) | 1, std::memory_order_relaxed);
    return create_(guid, name);
}

// Builds in the caller's buffer when the object fits, otherwise falls back to a counted heap
// instance: a size of 300 with a 256-byte buffer goes to CreateInstance, a size of exactly 256
// stays in the buffer. The fallback answers no object for a class marked not creatable. The buffer
// must be aligned for std::max_align_t.
CClassTypeInfo::Prototype CClassTypeInfo::MakePrototype(void* buffer, std::size_t bufferSize) {
    Prototype prototype;
    if (size_ > bufferSize || buffer == nullptr) {
        prototype.counted = CreateInstance(KYVE_GUID{}, std::string());
        prototype.object = prototype.counted.get();
    } else if (construct_ != nullptr) {
        prototype.object = construct_(buffer);
        prototype.inBuffer = prototype.object != nullptr;
    }
    return prototype;
}

// An object in the buffer gets its destructor called and the memory stays with the caller; a
// counted one goes through its deleter. Call it once for each prototype, as inBuffer stays set.
void CClassTypeInfo::ReleasePrototype(Prototype& prototype) {
    if (prototype.inBuffer)
        prototype.object->~CRttiClass();
    prototype.counted.reset();
    prototype.object = nullptr;
}

bool CClassTypeInfo::Initialize(void* buffer, std::size_t bufferSize) {
    if (registered_ && initialised_)
        return true;
    Prototype prototype = MakePrototype(buffer, bufferSize);
    if (prototype.object == nullptr)
        return false;
    // The prototype must live until InitClass returns, because the fields read their defaults out
    // of it.
    const bool result = InitClass(prototype.object);
    ReleasePrototype(prototype);
    return result;
}

bool CClassTypeInfo::InitClass(CRttiClass* prototype) {
    if (registered_ && initialised_)
        return true;
    if (prototype == nullptr)
        return false;
    // A class whose registration failed is not set up again: a second pass
    // would inherit and register every member twice.
    if (initAttempted_)
        return initialised_;
    // Set before the base and the members are handled, so a nested call for the same class returns
    // at the test above instead of starting over.
    initAttempted_ = true;
    // The base's members must be in place before the class registers its own. AddField numbers a
    // field by the length of allFields_, so after a base with 5 fields the first own field gets
    // index 5, and AddFunction looks for the overridden function among the inherited ones. The
    // same prototype serves the base, since an object starts with its base part.
    if (const std::shared_ptr<CClassTypeInfo> base = GetBaseClass()) {
        base->InitClass(prototype);
        // The base's maps were filled by the same sequence of members as its lists, so while
        // ours are still empty they are copied whole: one probe a name, no growth on the way.
        if (allFields_.empty() && allFunctions_.empty() && allTriggers_.empty()) {
            allFields_ = base->allFields_;
            allFieldMap_ = base->allFieldMap_;
            allFunctions_ = base->allFunctions_;
            allFunctionMap_ = base->allFunctionMap_;
            signatureMap_ = base->signatureMap_;
            allTriggers_ = base->allTriggers_;
            allTriggerMap_ = base->allTriggerMap_;
        } else {
            // The lists already hold something, and copying whole would drop it, so the base's
            // members are appended one at a time.
            for (const auto& field : base->allFields_)
                InheritField(field);
            for (const auto& definition : base->allFunctions_)
                InheritFunction(definition);
            for (const auto& definition : base->allTriggers_)
                InheritTrigger(definition);
        }
        savedFields_.insert(savedFields_.end(), base->savedFields_.begin(), base->savedFields_.end());
    }
    if (members_ != nullptr && members_->registerMembers != nullptr && !members_->registerMembers(GetSelfClass()))
        return false;
    const void* object = prototype;
    // Runs after registration because setters chained behind AddField may still change a field's
    // flags. Inherited fields are not captured here: their own class does that in its InitClass.
    for (const auto& field : ownFields_) {
        field->CaptureDefault(object);
        if (!(field->GetFlags() & kNotSavedFlags))
            savedFields_.push_back(field);
    }
    MarkInitialised();
    return true;
}

// Compares a fresh prototype with the captured defaults, inherited fields included. Vector fields
// and fields flagged as always written cannot fail the check. A class that is not set up, or that
// yields no prototype, also answers false.
bool CClassTypeInfo::VerifyDefaults(void* buffer, std::size_t bufferSize) {
    if (!registered_ || !initialised_)
        return false;
    Prototype prototype = MakePrototype(buffer, bufferSize);
    if (prototype.object == nullptr)
        return false;
    const void* object = prototype.object;
    bool allDefault = true;
    for (const auto& field : allFields_) {
        if (!field->IsDefault(object) && !(field->GetFlags() & kFieldFlagAlwaysWritten) && !field->IsVector()) {
            allDefault = false;
            // Leaves the loop rather than the method, so the prototype is still released.
            break;
        }
    }
    ReleasePrototype(prototype);
    return allDefault;
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetBaseClass() const {
    const std::shared_ptr<CTypeInfo> base = base_.lock();
    if (!base || base->AsClass() == nullptr)
        return nullptr;
    return std::static_pointer_cast<CClassTypeInfo>(base);
}

// Walks the sibling chain from the first derived type: n = 0 is that type, n = 2 is two steps on.
// A negative n or one past the end answers null.
std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetDerivedClass(std::int32_t n) const {
    if (n < 0)
        return nullptr;
    CTypeInfo* derived = firstDerived_;
    for (std::int32_t i = 0; i < n && derived != nullptr; ++i)
        derived = derived->NextSibling();
    if (derived == nullptr || derived->AsClass() == nullptr)
        return nullptr;
    return std::static_pointer_cast<CClassTypeInfo>(derived->GetSelf());
}

// The group stays in force, across classes too, until the next call; an empty string ends it.
void CClassTypeInfo::BeginGroup(const std::string& group) { CurrentGroup() = group; }

std::shared_ptr<CClassField> CClassTypeInfo::AddField(std::shared_ptr<CClassField> field) {
    // A field whose value type does not resolve is refused before anything in the class changes.
    if (!field || !field->InitValueType())
        return nullptr;
    if (classFlags_ & kClassFieldsMarked)
        field->flags_ |= kFieldFlagMarked;
    field->owner_ = GetSelfClass();
    field->index_ = static_cast<std::uint16_t>(allFields_.size());
    // A group the field already carries wins over the current one.
    if (field->editorGroup_.empty() && !CurrentGroup().empty())
        field->editorGroup_ = CurrentGroup();
    allFields_.push_back(field);
    ownFields_.push_back(field);
    allFieldMap_.Set(field->GetQualifiedName(), field);
    ownFieldMap_.Set(field->GetQualifiedName(), field);
    return field;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::AddFunction(std::shared_ptr<CFunctionDef> definition) {
    if (!definition || !definition->Initialize())
        return nullptr;
    // The lookup must come before the map is updated, or it would no longer find the earlier
    // function of that name. The link made here is the chain FindFunction follows; the comparison
    // keeps a definition from being linked to itself.
    if (std::shared_ptr<CFunctionDef> earlier = allFunctionMap_.Find(definition->GetName());
        earlier && earlier != definition)
        definition->SetOverridden(earlier);
    allFunctionMap_.Set(definition->GetName(), definition);
    ownFunctionMap_.Set(definition->GetName(), definition);
    signatureMap_.Set(definition->GetSignatureText(), definition);
    allFunctions_.push_back(definition);
    ownFunctions_.push_back(definition);
    return definition;
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::AddTrigger(std::shared_ptr<CTriggerDef> definition) {
    if (!definition || !definition->InitSignature())
        return nullptr;
    definition->SetOwner(GetSelfClass());
    allTriggerMap_.Set(definition->GetName(), definition);
    ownTriggerMap_.Set(definition->GetName(), definition);
    allTriggers_.push_back(definition);
    ownTriggers_.push_back(definition);
    return definition;
}

// The field object is shared with the base and left untouched, so its owner and index remain those
// given by the class that registered it.
void CClassTypeInfo::InheritField(const std::shared_ptr<CClassField>& field) {
    allFields_.push_back(field);
    allFieldMap_.Set(field->GetQualifiedName(), field);
}

void CClassTypeInfo::InheritFunction(const std::shared_ptr<CFunctionDef>& definition) {
    allFunctions_.push_back(definition);
    allFunctionMap_.Set(definition->GetName(), definition);
    signatureMap_.Set(definition->GetSignatureText(), definition);
}

void CClassTypeInfo::InheritTrigger(const std::shared_ptr<CTriggerDef>& definition) {
    allTriggers_.push_back(definition);
    allTriggerMap_.Set(definition->GetName(), definition);
}

std::shared_ptr<CClassField> CClassTypeInfo::FindField(std::string_view qualifiedName) const {
    return allFieldMap_.Find(qualifiedName);
}

std::shared_ptr<CClassField> CClassTypeInfo::FindOwnField(std::string_view qualifiedName) const {
    return ownFieldMap_.Find(qualifiedName);
}

std::shared_ptr<CClassField> CClassTypeInfo::FindOwnFieldQualified(const std::string& group,
                                                                   const std::string& name) const {
    // A grouped field is stored under its qualified name: group "Pos" and name "x" look up
    // "Pos.x".
    return group.empty() ? ownFieldMap_.Find(name) : ownFieldMap_.Find(group + "." + name);
}

// Without a type the definition found by name is the answer. With one, the whole override chain is
// searched for the identical type object first, and then for a definition whose type the wanted
// type starts with. Two passes let an exact match in a base class win over a looser match in a
// derived one.
std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunction(std::string_view name, const CFunctionType* type) const {
    const std::shared_ptr<CFunctionDef> newest = allFunctionMap_.Find(name);
    if (!newest || type == nullptr)
        return newest;
    // The chain is at most as long as the list; the bound keeps a miswired
    // chain from looping.
    const std::size_t limit = allFunctions_.size();
    std::size_t steps = 0;
    for (auto definition = newest; definition && steps <= limit; definition = definition->GetOverridden(), ++steps) {
        if (definition->GetFunctionType().get() == type)
            return definition;
    }
    steps = 0;
    for (auto definition = newest; definition && steps <= limit; definition = definition->GetOverridden(), ++steps) {
        if (type->StartsWith(definition->GetFunctionType().get()))
            return definition;
    }
    return nullptr;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunctionBySignature(std::string_view signatureText) const {
    return signatureMap_.Find(signatureText);
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::FindTrigger(std::string_view name) const {
    return allTriggerMap_.Find(name);
}

CTriggerDef* CClassTypeInfo::FindTriggerPointer(std::string_view name) const {
    return allTriggerMap_.FindPointer(name);
}

std::shared_ptr<CClassField> CClassTypeInfo::GetField(std::size_t index) const {
    return index < allFields_.size() ? allFields_[index] : nullptr;
}

// Counts saved fields only, so the index differs from the field's own: if field 2 of 6 is not
// saved, saved index 2 is field 3.
std::shared_ptr<CClassField> CClassTypeInfo::GetSavedField(std::size_t index) const {
    return index < savedFields_.size() ? savedFields_[index] : nullptr;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::GetFunction(std::size_t index) const {
    return index < allFunctions_.size() ? allFunctions_[index] : nullptr;
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::GetTriggerDef(std::size_t index) const {
    return index < allTriggers_.size() ? allTriggers_[index] : nullptr;
}

bool CClassTypeInfo::HasFieldGroup(std::string_view group) const {
    for (const auto& field : allFields_) {
        if (field->GetGroupPrefix() == group)
            return true;
    }
    return false;
}

std::shared_ptr<CClassTypeInfo> MakeClassTypeInfo(const std::string& name, std::size_t objectSize,
                                                  CreateFunction create, ConstructFunction construct,
                                                  const ClassMemberTable* members, std::uint32_t classFlags) {
    return AttachTypeSelf(
        std::make_shared<CClassTypeInfo>(name, objectSize, create, construct, members, classFlags));
}

// The plain pointer lets CountingDeleter reach the description without owning a share of it.
void CClassTypeHolder::Init(std::shared_ptr<CClassTypeInfo> classInfo, CClassTypeInfo** plainPointer) {
    EnsureRttiSystem();
    classInfo_ = std::move(classInfo);
    plainPointer_ = plainPointer;
    if (plainPointer_ != nullptr)
        *plainPointer_ = classInfo_.get();
}

CClassTypeHolder::~CClassTypeHolder() {
    if (classInfo_)
        UnregisterType(classInfo_);
    classInfo_.reset();
    // From here on CountingDeleter finds null and skips the count, so objects destroyed after the
    // holder do not touch the description.
    if (plainPointer_ != nullptr)
        *plainPointer_ = nullptr;
}

} // namespace Velto
