/*
 * Keeps the registry of type descriptions: a map from names to descriptions, the tree of classes
 * under their bases, and one shared function type per signature. InitAllTypes gathers the
 * descriptions waiting in the global type list, registers each after its base, numbers the tree
 * and then initializes them. The free functions at the end are the way in: they pass calls to the
 * single registry object through a pointer that is null before it is made and after it is gone.
 * Look-ups by class name go through a per-thread cache, checked against a generation number that
 * rises on every map change. Only the signature table has a lock; registering and unregistering
 * take none.
 */
#include "reflection/rtti_system.h"

#include "core/thread.h"
#include "reflection/class_type_info.h"
#include "reflection/function_type.h"
#include "reflection/name_map.h"
#include "reflection/type_info.h"
#include "reflection/type_ref.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Hands back the hash stored in the record, so HashSignature must have run on the finished record
// before it is used as a key.
struct SignatureHash {
    std::size_t operator()(const FunctionSignatureRecord& record) const { return record.hash; }
};

struct SignatureEqual {
    bool operator()(const FunctionSignatureRecord& a, const FunctionSignatureRecord& b) const {
        return SameSignature(a, b);
    }
};

struct ClassAlias {
    std::string_view oldName;
    std::string_view currentName;
};

// Old class names and the names that answer for them now. Only one step is followed, so the
// right-hand name must itself be registered: asking for "CScene2D" gives the entry of
// "CNonWideScene2D", or nothing.
constexpr ClassAlias kClassAliases[] = {
    {"CShowHideTutorialAction", "CHideTutorialAction"},
    {"CNewSafeLock", "CNewSafeLockMinigame"},
    {"CScene2D", "CNonWideScene2D"},
    {"CCharcoalMinigame", "CCharcoalTarget"},
};

} // namespace

class cRTTISystemImpl {
public:
    cRTTISystemImpl();
    ~cRTTISystemImpl();

    std::shared_ptr<CClassTypeInfo> FindClass(std::string_view name) const;
    // The map's entry for a class of the name or of an old name of it; null when none.
    const std::shared_ptr<CTypeInfo>* FindClassEntry(std::string_view name) const;
    // Unlike FindClass this answers types that are not classes too, and knows nothing of the old
    // names.
    std::shared_ptr<CTypeInfo> FindType(std::string_view name) const { return classMap_.Find(name); }
    bool RegisterType(const std::shared_ptr<CTypeInfo>& type);
    bool UnregisterType(const std::shared_ptr<CTypeInfo>& type);
    bool InitAllTypes();
    // The stand-in that a class linked beside a stand-in of its name, or derived from one,
    // gave way to (it is left unregistered); null for any other class.
    const CTypeInfo* ReplacedByAStandIn(const CTypeInfo& type);
    std::shared_ptr<CFunctionType> GetFunctionType(const TypeRef& returnType, const TypeRef* arguments, int count);
    std::vector<std::shared_ptr<CClassTypeInfo>> ListClasses(std::int32_t (CClassTypeInfo::*count)() const) const;

private:
    void RenumberTypes();
    static void RenumberTree(CTypeInfo* node, std::int32_t& counter);
    static void ResetBookkeeping(CTypeInfo* type);

    NameMap<std::shared_ptr<CTypeInfo>> classMap_;
    // The registered types, each base ahead of the classes derived from it, since RegisterType
    // adds the base first. This vector and the map hold counted references; the sibling and
    // first-derived links in the tree are raw pointers and own nothing.
    std::vector<std::shared_ptr<CTypeInfo>> registered_;
    google::dense_hash_map<FunctionSignatureRecord, std::shared_ptr<CFunctionTypeImpl>, SignatureHash, SignatureEqual>
        signatures_;
    // Functions may ask for their signature on any thread after start-up.
    CriticalSection signatureLock_;
};

namespace {

// Set while the registry exists; every entry point answers empty without it.
cRTTISystemImpl* g_rttiSystem = nullptr;

cRTTISystemImpl& TheRttiSystem() {
    static cRTTISystemImpl system;
    return system;
}

// Forces the registry into being during static initialization even if nobody calls
// EnsureRttiSystem; the function-local static still lets an earlier caller make it sooner.
[[maybe_unused]] const bool g_rttiSystemMade = (TheRttiSystem(), true);

// Raised on every change of the class map and when the registry comes or goes, so a
// thread's last look-up is trusted only while nothing changed since.
std::atomic<std::uint64_t> classMapGeneration{1};

void ClassMapChanged() { classMapGeneration.fetch_add(1, std::memory_order_acq_rel); }

// Objects are made many of one class in a row: each thread keeps its last class found
// by name, and the entry it found it in (entries stay put while the map is unchanged).
struct LastClassFound {
    // The map's generation starts at 1, so 0 marks a cache that holds nothing yet and entry is not
    // read.
    std::uint64_t generation = 0;
    std::string name;
    const std::shared_ptr<CTypeInfo>* entry = nullptr;
};
thread_local LastClassFound lastClassFound;

} // namespace

cRTTISystemImpl::cRTTISystemImpl() {
    // dense_hash_map needs its empty key before the first insert. The default record is given up
    // for that, so no real signature may compare equal to it.
    signatures_.set_empty_key(FunctionSignatureRecord{});
    g_rttiSystem = this;
    ClassMapChanged();
}

cRTTISystemImpl::~cRTTISystemImpl() {
    // Cleared first, so that anything calling the entry points while the descriptions are let go
    // gets an empty answer.
    g_rttiSystem = nullptr;
    classMap_.Clear();
    ClassMapChanged();
    while (!registered_.empty()) {
        // The raw tree links are wiped before the reference is dropped, because a description held
        // elsewhere outlives the registry and must not point at freed neighbours. Going from the
        // back lets derived classes go before their bases.
        ResetBookkeeping(registered_.back().get());
        registered_.pop_back();
    }
    ScopedLock lock(signatureLock_);
    signatures_.clear();
}

void cRTTISystemImpl::ResetBookkeeping(CTypeInfo* type) {
    type->postOrderIndex_ = -1;
    type->derivedCount_ = 0;
    type->descendantCount_ = 0;
    type->firstDerived_ = nullptr;
    type->nextSibling_ = nullptr;
    type->previousSibling_ = nullptr;
    type->registered_ = false;
}

// One counted copy, the answer's: objects are created by class name.
std::shared_ptr<CClassTypeInfo> cRTTISystemImpl::FindClass(std::string_view name) const {
    LastClassFound& last = lastClassFound;
    const std::uint64_t generation = classMapGeneration.load(std::memory_order_acquire);
    if (last.generation == generation && last.name == name)
        return std::static_pointer_cast<CClassTypeInfo>(*last.entry);
    // A miss is not cached and leaves the previous find in place. A hit is stored under the name
    // asked for, so an old name is answered from the cache as well.
    const std::shared_ptr<CTypeInfo>* entry = FindClassEntry(name);
    if (entry == nullptr)
        return nullptr;
    last.generation = generation;
    last.name.assign(name);
    last.entry = entry;
    return std::static_pointer_cast<CClassTypeInfo>(*entry);
}

const std::shared_ptr<CTypeInfo>* cRTTISystemImpl::FindClassEntry(std::string_view name) const {
    const std::shared_ptr<CTypeInfo>* type = classMap_.FindEntry(name);
    if (type != nullptr && *type && (*type)->AsClass() != nullptr)
        return type;
    // Reached only when no class is registered under the name itself, so a class that really bears
    // an old name wins over the alias.
    for (const ClassAlias& alias : kClassAliases) {
        if (alias.oldName == name) {
            const std::shared_ptr<CTypeInfo>* current = classMap_.FindEntry(alias.currentName);
            if (current != nullptr && *current && (*current)->AsClass() != nullptr)
                return current;
            return nullptr;
        }
    }
    return nullptr;
}

bool cRTTISystemImpl::RegisterType(const std::shared_ptr<CTypeInfo>& type) {
    if (!type)
        return false;
    // Answering true here lets InitAllTypes meet a class again that was already registered as the
    // base of an earlier one.
    if (type->registered_)
        return true;
    if (!type->SetUpBase())
        return false;
    const std::shared_ptr<CTypeInfo> base = type->base_.lock();
    if (base && !base->registered_ && !RegisterType(base))
        return false;
    // A second description of a name is refused; the first keeps it.
    if (classMap_.Contains(type->name_))
        return false;
    type->derivedCount_ = 0;
    type->descendantCount_ = 0;
    if (!base) {
        type->postOrderIndex_ = static_cast<std::int32_t>(registered_.size());
        type->depth_ = 0;
    } else {
        if (!base->registered_)
            return false;
        // The new class goes to the head of its base's list, so siblings stand newest first. The
        // base's counts are not raised here and the index is only borrowed from the base;
        // RenumberTypes sets the real values.
        type->nextSibling_ = base->firstDerived_;
        type->previousSibling_ = nullptr;
        if (base->firstDerived_ != nullptr)
            base->firstDerived_->previousSibling_ = type.get();
        base->firstDerived_ = type.get();
        type->postOrderIndex_ = base->postOrderIndex_;
        type->depth_ = base->depth_ + 1;
    }
    type->registered_ = true;
    classMap_.Set(type->name_, type);
    ClassMapChanged();
    registered_.push_back(type);
    return true;
}

bool cRTTISystemImpl::UnregisterType(const std::shared_ptr<CTypeInfo>& type) {
    if (!type)
        return false;
    if (!type->registered_)
        return true;
    if (classMap_.Find(type->name_) == type) {
        classMap_.Erase(type->name_);
        ClassMapChanged();
    }

    // The children are collected before any is removed, since removing one resets its nextSibling_
    // and would end the walk early. Classes derived from an unregistered one go with it.
    std::vector<std::shared_ptr<CTypeInfo>> derived;
    for (CTypeInfo* child = type->firstDerived_; child != nullptr; child = child->nextSibling_)
        derived.push_back(child->self_.lock());
    for (const auto& child : derived)
        UnregisterType(child);

    const std::shared_ptr<CTypeInfo> base = type->base_.lock();
    if (type->previousSibling_ != nullptr)
        type->previousSibling_->nextSibling_ = type->nextSibling_;
    if (type->nextSibling_ != nullptr)
        type->nextSibling_->previousSibling_ = type->previousSibling_;
    if (base) {
        base->derivedCount_ -= 1;
        // The derived classes have already taken themselves off these counts, so one less per
        // ancestor is right however large the subtree was.
        for (std::shared_ptr<CTypeInfo> ancestor = base; ancestor; ancestor = ancestor->base_.lock())
            ancestor->descendantCount_ -= 1;
        if (base->firstDerived_ == type.get())
            base->firstDerived_ = type->nextSibling_;
    }

    // Read only now, because removing the derived classes has shifted it. With children at 0 and 1
    // and this type at 2, the two removals bring it down to 0, and then only higher indices close
    // the gap.
    const std::int32_t index = type->postOrderIndex_;
    auto it = std::find(registered_.begin(), registered_.end(), type);
    if (it != registered_.end())
        registered_.erase(it);
    for (const auto& remaining : registered_) {
        if (remaining->postOrderIndex_ > index)
            remaining->postOrderIndex_ -= 1;
    }
    ResetBookkeeping(type.get());
    return true;
}

// Numbers children before their parent, so a type with index i and d descendants has its whole
// subtree in i - d to i. If A has children C and B in list order and B has child D, then C is 0, D
// 1, B 2 and A 3; B covers 1 to 2 and A covers 0 to 3.
void cRTTISystemImpl::RenumberTree(CTypeInfo* node, std::int32_t& counter) {
    node->derivedCount_ = 0;
    node->descendantCount_ = 0;
    for (CTypeInfo* child = node->firstDerived_; child != nullptr; child = child->nextSibling_) {
        RenumberTree(child, counter);
        node->derivedCount_ += 1;
        node->descendantCount_ += child->descendantCount_ + 1;
    }
    node->postOrderIndex_ = counter++;
}

void cRTTISystemImpl::RenumberTypes() {
    std::int32_t counter = 0;
    for (const auto& type : registered_) {
        if (type->base_.expired())
            RenumberTree(type.get(), counter);
    }
}

const CTypeInfo* cRTTISystemImpl::ReplacedByAStandIn(const CTypeInfo& type) {
    for (const CTypeInfo* each = &type; each != nullptr;) {
        const std::shared_ptr<CTypeInfo> holder = classMap_.Find(each->name_);
        if (holder && holder.get() != each && IsStandIn(holder.get()))
            return holder.get();
        const std::shared_ptr<CTypeInfo> base = each->base_.lock();
        each = base.get();
    }
    return nullptr;
}

bool cRTTISystemImpl::InitAllTypes() {
    std::vector<std::shared_ptr<CTypeInfo>> pending;
    for (CTypeInfo* type = CTypeInfo::FirstInTypeList(); type != nullptr; type = type->NextInTypeList()) {
        if (!type->registered_) {
            if (std::shared_ptr<CTypeInfo> shared = type->self_.lock())
                pending.push_back(std::move(shared));
        }
    }
    // Link order decides the type list's order; the name (then age) does not
    // change between builds.
    // Stand-ins first: a class derived from the one a stand-in replaces would register that one
    // as its base and take the name.
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        if (IsStandIn(a.get()) != IsStandIn(b.get()))
            return IsStandIn(a.get());
        if (a->name_ != b->name_)
            return a->name_ < b->name_;
        return a->typeId_ < b->typeId_;
    });

    bool allRegistered = true;
    std::vector<std::shared_ptr<CTypeInfo>> registeredNow;
    registeredNow.reserve(pending.size());
    for (const auto& type : pending) {
        if (RegisterType(type))
            registeredNow.push_back(type);
        else if (const CTypeInfo* standIn = ReplacedByAStandIn(*type))
            NoteReplacedClass(type->name_, standIn->name_);
        else
            allRegistered = false;
    }
    // Has to come before the sort below, which relies on the descendant counts set here. A base
    // always counts at least one more than a class derived from it: for a chain of three the
    // counts are 2, 1 and 0.
    RenumberTypes();

    // Bases before the classes derived from them, so that every class's
    // defaults come from its own prototype.
    std::stable_sort(registeredNow.begin(), registeredNow.end(),
                     [](const auto& a, const auto& b) { return a->descendantCount_ > b->descendantCount_; });
    // One scratch buffer serves all the types in turn; max_align_t elements give it alignment fit
    // for any ordinary object.
    std::vector<std::max_align_t> buffer(kPrototypeBufferSize / sizeof(std::max_align_t));
    for (const auto& type : registeredNow)
        type->Initialize(buffer.data(), kPrototypeBufferSize);
    return allRegistered;
}

std::shared_ptr<CFunctionType> cRTTISystemImpl::GetFunctionType(const TypeRef& returnType, const TypeRef* arguments,
                                                                 int count) {
    // A null argument array is accepted only with a count of 0. The upper bound keeps the loop
    // below inside the record's fixed argument array.
    if (count < 0 || count > kMaxFunctionArguments || (count > 0 && arguments == nullptr))
        return nullptr;
    const std::shared_ptr<CTypeInfo> result = returnType.type.lock();
    if (!result)
        return nullptr;
    FunctionSignatureRecord record;
    record.argumentCount = static_cast<std::uint32_t>(count);
    record.result = {returnType.qualifiers, result->typeId_};
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<CTypeInfo> argument = arguments[i].type.lock();
        if (!argument)
            return nullptr;
        record.arguments[i] = {arguments[i].qualifiers, argument->typeId_};
    }
    HashSignature(record);

    // Search and insert share one lock, so two threads asking for the same signature get the same
    // object, and equal signatures can be compared by pointer. Entries stay until the registry is
    // destroyed.
    ScopedLock lock(signatureLock_);
    auto it = signatures_.find(record);
    if (it != signatures_.end())
        return it->second;
    auto type = std::make_shared<CFunctionTypeImpl>(record);
    signatures_.insert({record, type});
    return type;
}

// With a null count every class is listed in registration order. With a counter, classes at 0 are
// left out and the rest go from highest to lowest, ties staying in registration order.
std::vector<std::shared_ptr<CClassTypeInfo>> cRTTISystemImpl::ListClasses(
    std::int32_t (CClassTypeInfo::*count)() const) const {
    std::vector<std::shared_ptr<CClassTypeInfo>> classes;
    for (const auto& type : registered_) {
        CClassTypeInfo* classInfo = type->AsClass();
        if (classInfo != nullptr && (count == nullptr || (classInfo->*count)() != 0))
            classes.push_back(std::static_pointer_cast<CClassTypeInfo>(type));
    }
    if (count != nullptr)
        std::stable_sort(classes.begin(), classes.end(),
                         [count](const auto& a, const auto& b) { return ((*a).*count)() > ((*b).*count)(); });
    return classes;
}

std::shared_ptr<CClassTypeInfo> FindClass(std::string_view name) {
    NoteClassLookedUpByName(name);
    return g_rttiSystem ? g_rttiSystem->FindClass(name) : nullptr;
}

// Finds the same class as FindClass; only the note differs, telling a name looked up to create an
// object from a plain look-up. Both notes are taken before the search, so names that are not found
// are noted too.
std::shared_ptr<CClassTypeInfo> FindClassToMake(std::string_view name) {
    NoteClassMadeByName(name);
    return g_rttiSystem ? g_rttiSystem->FindClass(name) : nullptr;
}

std::uint64_t GetClassMapGeneration() { return classMapGeneration.load(std::memory_order_acquire); }

std::shared_ptr<CTypeInfo> FindType(std::string_view name) {
    return g_rttiSystem ? g_rttiSystem->FindType(name) : nullptr;
}

bool RegisterType(const std::shared_ptr<CTypeInfo>& type) {
    return g_rttiSystem ? g_rttiSystem->RegisterType(type) : false;
}

bool UnregisterType(const std::shared_ptr<CTypeInfo>& type) {
    return g_rttiSystem ? g_rttiSystem->UnregisterType(type) : false;
}

bool InitAllTypes() {
    // The plain types live in their own object file; asking for one keeps it
    // in every link.
    GetPlainType(PlainType::Void);
    return g_rttiSystem ? g_rttiSystem->InitAllTypes() : false;
}

std::shared_ptr<CFunctionType> GetFunctionType(const TypeRef& returnType, const TypeRef* arguments, int count) {
    return g_rttiSystem ? g_rttiSystem->GetFunctionType(returnType, arguments, count) : nullptr;
}

std::vector<std::shared_ptr<CClassTypeInfo>> ListAllClasses() {
    return g_rttiSystem ? g_rttiSystem->ListClasses(nullptr) : std::vector<std::shared_ptr<CClassTypeInfo>>();
}

std::vector<std::shared_ptr<CClassTypeInfo>> ListClassesByCreated() {
    return g_rttiSystem ? g_rttiSystem->ListClasses(&CClassTypeInfo::GetCreatedCount)
                        : std::vector<std::shared_ptr<CClassTypeInfo>>();
}

std::vector<std::shared_ptr<CClassTypeInfo>> ListClassesByLive() {
    return g_rttiSystem ? g_rttiSystem->ListClasses(&CClassTypeInfo::GetLiveCount)
                        : std::vector<std::shared_ptr<CClassTypeInfo>>();
}

// For static objects that use the registry. One that calls this in its constructor finds the
// registry ready and, as statics are destroyed in reverse order, is itself destroyed before it.
void EnsureRttiSystem() { TheRttiSystem(); }

} // namespace Velto
