#pragma once
// The description of one reflected class: its registration record, its
// members (fields, functions, events), and its instance counters.
#include "core/kyve_guid.h"
#include "reflection/name_map.h"
#include "reflection/type_info.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Velto {

class CClassField;
class CFunctionDef;
class CFunctionType;
class CRttiClass;
class CTriggerDef;

enum ClassFlag : std::uint32_t {
    // Refused by CreateInstance (the console command sets).
    kClassNotCreatable = 0x01,
    // Project classes; the constructor adds kClassFieldsMarked.
    kClassProjectNode = 0x02,
    // Left out of the class drop-down; derived classes are still listed.
    kClassHiddenFromDropDown = 0x04,
    // Every field added gets kFieldFlagMarked.
    kClassFieldsMarked = 0x80,
};

using CreateFunction = std::shared_ptr<CRttiClass> (*)(const KYVE_GUID& guid, const std::string& name);
// Builds an object in place (prototypes); destroyed without freeing.
using ConstructFunction = CRttiClass* (*)(void* address);
using ClassSetUpFunction = bool (*)(const std::shared_ptr<CClassTypeInfo>& classInfo);

struct ClassMemberTable {
    ClassSetUpFunction setBase;
    ClassSetUpFunction registerMembers;
};

// Bytes of the prototype buffer InitAllTypes lends to every class.
constexpr std::size_t kPrototypeBufferSize = 4096;

class CClassTypeInfo final : public CTypeInfo {
public:
    CClassTypeInfo(std::string name, std::size_t objectSize, CreateFunction create, ConstructFunction construct,
                   const ClassMemberTable* members, std::uint32_t classFlags);
    ~CClassTypeInfo() override;

    bool SetUpBase() override;
    bool Initialize(void* buffer, std::size_t bufferSize) override;
    CClassTypeInfo* AsClass() override { return this; }

    // Empty, and nothing counted, for a class without a create function or
    // with kClassNotCreatable.
    std::shared_ptr<CRttiClass> CreateInstance(const KYVE_GUID& guid, const std::string& name);
    void DecInstanceCount() { instanceCounts_.fetch_sub(1, std::memory_order_relaxed); }
    // False when a field of a freshly built prototype is not at its default.
    bool VerifyDefaults(void* buffer, std::size_t bufferSize);
    bool InitClass(CRttiClass* prototype);

    std::shared_ptr<CClassTypeInfo> GetBaseClass() const;
    std::int32_t GetDerivedClassCount() const { return derivedCount_; }
    // Newest registration first.
    std::shared_ptr<CClassTypeInfo> GetDerivedClass(std::int32_t n) const;
    std::shared_ptr<CClassTypeInfo> GetSelfClass() const;

    // Member registration.
    static void BeginGroup(const std::string& group);
    std::shared_ptr<CClassField> AddField(std::shared_ptr<CClassField> field);
    std::shared_ptr<CFunctionDef> AddFunction(std::shared_ptr<CFunctionDef> definition);
    std::shared_ptr<CTriggerDef> AddTrigger(std::shared_ptr<CTriggerDef> definition);
    void SetConsoleName(const std::string& name) { consoleName_ = name; }

    // Queries.
    std::shared_ptr<CClassField> FindField(std::string_view qualifiedName) const;
    std::shared_ptr<CClassField> FindOwnField(std::string_view qualifiedName) const;
    std::shared_ptr<CClassField> FindOwnFieldQualified(const std::string& group, const std::string& name) const;
    // Without a type: the definition added last under the name. With one: the
    // override chain newest first, an exact signature before a leading part.
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name, const CFunctionType* type) const;
    std::shared_ptr<CFunctionDef> FindFunctionBySignature(std::string_view signatureText) const;
    std::shared_ptr<CTriggerDef> FindTrigger(std::string_view name) const;
    // The same without a counted copy, for the firing by name.
    CTriggerDef* FindTriggerPointer(std::string_view name) const;
    // Index accessors answer empty past the end.
    std::shared_ptr<CClassField> GetField(std::size_t index) const;
    std::size_t GetFieldCount() const { return allFields_.size(); }
    std::shared_ptr<CClassField> GetSavedField(std::size_t index) const;
    std::size_t GetSavedFieldCount() const { return savedFields_.size(); }
    // Every saved field in order, held by the class: a writer's walk takes no counts.
    const std::vector<std::shared_ptr<CClassField>>& GetSavedFields() const { return savedFields_; }
    std::size_t GetOwnFieldCount() const { return ownFields_.size(); }
    std::shared_ptr<CFunctionDef> GetFunction(std::size_t index) const;
    std::size_t GetFunctionCount() const { return allFunctions_.size(); }
    std::shared_ptr<CTriggerDef> GetTriggerDef(std::size_t index) const;
    std::size_t GetTriggerCount() const { return allTriggers_.size(); }
    bool HasFieldGroup(std::string_view group) const;

    // A new object of this class, made on first use and kept: what its fields
    // hold before anything sets them. Null for a class that cannot be built.
    const CRttiClass* GetDefaultObject();

    std::uint32_t GetClassFlags() const { return classFlags_; }
    const std::string& GetConsoleName() const { return consoleName_; }
    std::int32_t GetCreatedCount() const {
        const std::uint64_t counts = instanceCounts_.load(std::memory_order_relaxed);
        // Undo the borrow a live count below zero took from the created half.
        const std::uint64_t live = static_cast<std::uint64_t>(static_cast<std::int64_t>(LiveHalf(counts)));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>((counts - live) >> 32));
    }
    std::int32_t GetLiveCount() const { return LiveHalf(instanceCounts_.load(std::memory_order_relaxed)); }
    bool IsCreatable() const { return create_ != nullptr && !(classFlags_ & kClassNotCreatable); }

private:
    // A prototype built in the buffer, or counted through CreateInstance.
    struct Prototype {
        CRttiClass* object = nullptr;
        bool inBuffer = false;
        std::shared_ptr<CRttiClass> counted;
    };
    Prototype MakePrototype(void* buffer, std::size_t bufferSize);
    static void ReleasePrototype(Prototype& prototype);

    void InheritField(const std::shared_ptr<CClassField>& field);
    void InheritFunction(const std::shared_ptr<CFunctionDef>& definition);
    void InheritTrigger(const std::shared_ptr<CTriggerDef>& definition);

    const ClassMemberTable* members_;
    CreateFunction create_;
    ConstructFunction construct_;
    std::uint32_t classFlags_;
    std::vector<std::shared_ptr<CClassField>> allFields_;
    std::vector<std::shared_ptr<CClassField>> ownFields_;
    std::vector<std::shared_ptr<CClassField>> savedFields_;
    NameMap<std::shared_ptr<CClassField>> allFieldMap_;
    NameMap<std::shared_ptr<CClassField>> ownFieldMap_;
    std::vector<std::shared_ptr<CFunctionDef>> allFunctions_;
    std::vector<std::shared_ptr<CFunctionDef>> ownFunctions_;
    NameMap<std::shared_ptr<CFunctionDef>> allFunctionMap_;
    NameMap<std::shared_ptr<CFunctionDef>> ownFunctionMap_;
    NameMap<std::shared_ptr<CFunctionDef>> signatureMap_;
    std::vector<std::shared_ptr<CTriggerDef>> allTriggers_;
    std::vector<std::shared_ptr<CTriggerDef>> ownTriggers_;
    NameMap<std::shared_ptr<CTriggerDef>> allTriggerMap_;
    NameMap<std::shared_ptr<CTriggerDef>> ownTriggerMap_;
    std::string consoleName_;
    bool initAttempted_ = false;
    std::once_flag defaultObjectOnce_;
    void* defaultObjectBuffer_ = nullptr;
    CRttiClass* defaultObject_ = nullptr;
    static std::int32_t LiveHalf(std::uint64_t counts) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(counts));
    }
    // Changed by every thread that creates or frees objects: the created count in the
    // high half and the live count in the low half, so a creation is one locked add.
    std::atomic<std::uint64_t> instanceCounts_{0};
};

std::shared_ptr<CClassTypeInfo> MakeClassTypeInfo(const std::string& name, std::size_t objectSize,
                                                  CreateFunction create, ConstructFunction construct,
                                                  const ClassMemberTable* members, std::uint32_t classFlags);

// Keeps a class's description for the process and points the class's plain
// pointer at it; at exit it unregisters the class and clears the pointer, so
// objects freed later are no longer counted.
class CClassTypeHolder {
public:
    CClassTypeHolder() = default;
    CClassTypeHolder(std::shared_ptr<CClassTypeInfo> classInfo, CClassTypeInfo** plainPointer) {
        Init(std::move(classInfo), plainPointer);
    }
    ~CClassTypeHolder();
    CClassTypeHolder(const CClassTypeHolder&) = delete;
    CClassTypeHolder& operator=(const CClassTypeHolder&) = delete;

    void Init(std::shared_ptr<CClassTypeInfo> classInfo, CClassTypeInfo** plainPointer);
    const std::shared_ptr<CClassTypeInfo>& Get() const { return classInfo_; }

private:
    std::shared_ptr<CClassTypeInfo> classInfo_;
    CClassTypeInfo** plainPointer_ = nullptr;
};

} // namespace Velto
