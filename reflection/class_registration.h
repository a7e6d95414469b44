#pragma once
// What every reflected class registers: its description (waiting from static
// initialisation, made by MakePendingClasses or its first use), its create, construct
// and set-base functions, and the counting of its objects.
//
// A class declares, in its body:
//     static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
//     const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
//     static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
// and its .cpp file says VELTO_RTTI_CLASS(Class, Base, "Name", flags) and
// defines RegisterMembers (a class without members may leave it out). A root
// class names itself as its base. Reflected classes derive from CRttiClass along a
// single chain, so an object starts at its CRttiClass part.
#include "reflection/class_type_info.h"
#include "reflection/object_blocks.h"
#include "reflection/rtti_class.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace Velto {

// Counts an object made by a create function out of its class and destroys it;
// the memory goes with its shared count (one deleter type for every class, so
// no per-class control block code).
struct CountingDeleter {
    CClassTypeInfo* const* plainPointer;
    void operator()(CRttiClass* object) const {
        if (*plainPointer != nullptr)
            (*plainPointer)->DecInstanceCount();
        object->~CRttiClass();
    }
};

// Places an object's shared count in the same heap block as the object, right
// behind it, and frees the block when the count goes: one allocation an object.
template <class U>
struct ObjectBlockAllocator {
    using value_type = U;
    // Room behind the object for the shared count (its record with this allocator and
    // the deleter is 48 bytes; allocate checks).
    static constexpr std::size_t kCountRoom = 48;
    // Objects start on a cache line, so the members a class lays out together for the
    // per-frame passes share lines in every object.
    static constexpr std::align_val_t kObjectAlignment = kObjectBlockAlignment;

    void* block;
    std::size_t countOffset;

    ObjectBlockAllocator(void* objectBlock, std::size_t offset) : block(objectBlock), countOffset(offset) {}
    template <class W>
    ObjectBlockAllocator(const ObjectBlockAllocator<W>& other) : block(other.block), countOffset(other.countOffset) {}

    U* allocate(std::size_t count) {
        static_assert(sizeof(U) <= kCountRoom && alignof(U) <= alignof(std::max_align_t));
        if (count != 1)
            throw std::bad_alloc();
        return reinterpret_cast<U*>(static_cast<char*>(block) + countOffset);
    }
    void deallocate(U*, std::size_t) { FreeObjectBlock(block, countOffset + kCountRoom); }

    template <class W>
    bool operator==(const ObjectBlockAllocator<W>& other) const { return block == other.block; }
};

template <class T, class Base>
struct ClassRegistration {
    static_assert(std::is_base_of_v<CRttiClass, T> && std::is_base_of_v<Base, T>);
    static_assert(alignof(T) <= alignof(std::max_align_t), "prototypes are built in a max_align_t buffer");

    // Read by the deleter; the holder clears it at exit.
    static inline CClassTypeInfo* plainPointer = nullptr;

    static std::shared_ptr<CRttiClass> Create(const KYVE_GUID& guid, const std::string& name) {
        constexpr std::size_t kCountOffset =
            (sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
        constexpr std::size_t kBlockBytes = kCountOffset + ObjectBlockAllocator<char>::kCountRoom;
        void* block = AllocateObjectBlock(kBlockBytes);
        T* made;
        try {
            made = ::new (block) T();
        } catch (...) {
            FreeObjectBlock(block, kBlockBytes);
            throw;
        }
        std::shared_ptr<CRttiClass> object(static_cast<CRttiClass*>(made), CountingDeleter{&plainPointer},
                                           ObjectBlockAllocator<char>(block, kCountOffset));
        object->AttachSelf(object, guid);
        object->SetName(name);
        return object;
    }

    static CRttiClass* Construct(void* address) { return ::new (address) T(); }

    // A root (Base == T) sets no base.
    static bool SetBase(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        if constexpr (!std::is_same_v<T, Base>)
            classInfo->SetBaseType(Base::StaticClassInfo());
        return true;
    }

    // A class without a RegisterMembers of its own registers no members; the
    // inherited one would register the base's members a second time.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        if constexpr (!std::is_same_v<T, Base>) {
            if (&T::RegisterMembers == &Base::RegisterMembers)
                return true;
        }
        return T::RegisterMembers(classInfo);
    }

    static constexpr ClassMemberTable kMembers{&SetBase, &RegisterMembers};

    static std::shared_ptr<CClassTypeInfo> Describe(const char* name, std::uint32_t classFlags) {
        return MakeClassTypeInfo(name, sizeof(T), &Create, &Construct, &kMembers, classFlags);
    }
};

} // namespace Velto

// The class's description and its entry in the classes waiting to be described; linkage is
// empty or inline, kind one of SPendingClass's.
#define VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, linkage, kind)                       \
    linkage const std::shared_ptr<::Velto::CClassTypeInfo>& Class::StaticClassInfo() {           \
        using Registration = ::Velto::ClassRegistration<Class, Base>;                            \
        static ::Velto::CClassTypeHolder holder(Registration::Describe(name, classFlags),        \
                                                &Registration::plainPointer);                    \
        return holder.Get();                                                                     \
    }                                                                                            \
    linkage const std::shared_ptr<::Velto::CClassTypeInfo>& Class::GetClassTypeInfo() const {    \
        return StaticClassInfo();                                                                \
    }                                                                                            \
    [[maybe_unused]] static ::Velto::SPendingClass velto_rtti_pending_##Class(                   \
        name, []() -> const ::Velto::CTypeInfo* { return Class::StaticClassInfo().get(); }, ::Velto::SPendingClass::kind)

#define VELTO_RTTI_CLASS(Class, Base, name, classFlags) \
    VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, , kClass)

// The same for a class defined in a header that several files include (test fixtures).
#define VELTO_RTTI_CLASS_INLINE(Class, Base, name, classFlags) \
    VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, inline, kClass)
