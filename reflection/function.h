#pragma once
// A callable bound by name: a Function of one call signature holds a caller,
// which names a function definition and, for a member function, its target
// object by GUID. The target is looked up on every call, so a call to a
// destroyed object does nothing.
//
// Arguments travel as a count and an array of untyped pointers: element 0
// points to the SEventCallInfo, elements 1 to count-1 to the arguments of the
// Function's own signature.
#include "core/kyve_guid.h"
#include "reflection/rtti_system.h"
#include "reflection/type_ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Velto {

class CClassTypeInfo;
class CFunctionDef;
class CFunctionType;
class CRttiClass;
// The gesture records of the input layer; signatures take them by pointer.
struct SGestureEventInfo;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;

void InitTypeRef(TypeRef& ref, TypeTag<SGestureEventInfo>);
void InitTypeRef(TypeRef& ref, TypeTag<SDragGestureEventInfo>);
void InitTypeRef(TypeRef& ref, TypeTag<SGrabGestureEventInfo>);
// A reflected class, no qualifiers.
void SetClassTypeRef(TypeRef& ref, const std::shared_ptr<CClassTypeInfo>& classInfo);
template <class T>
    requires requires { T::StaticClassInfo(); }
void InitTypeRef(TypeRef& ref, TypeTag<T>) {
    SetClassTypeRef(ref, T::StaticClassInfo());
}

// The call context, passed first in every reflected call.
struct SEventCallInfo {
    std::shared_ptr<CRttiClass> sender;
};

// The type reference of a parameter or result type as signatures record it:
// const 0x02, reference 0x04, pointer 0x10, shared pointer 0x20 around the
// registered type (InitTypeRef of reflection/type_ref.h, or the class's own
// description for reflected classes).
template <class T>
struct SignatureTypeRef {
    static TypeRef Get() {
        using Plain = std::remove_cv_t<T>;
        TypeRef ref;
        InitTypeRef(ref, TypeTag<Plain>{});
        if constexpr (std::is_const_v<T>)
            ref.qualifiers |= kQualifierConst;
        return ref;
    }
};
template <>
struct SignatureTypeRef<void> {
    static TypeRef Get();
};
template <class T>
struct SignatureTypeRef<T&> {
    static TypeRef Get() {
        TypeRef ref = SignatureTypeRef<T>::Get();
        ref.qualifiers |= kQualifierReference;
        return ref;
    }
};
template <class T>
struct SignatureTypeRef<T*> {
    static TypeRef Get() {
        TypeRef ref = SignatureTypeRef<T>::Get();
        ref.qualifiers |= kQualifierPointer;
        return ref;
    }
};
template <class T>
struct SignatureTypeRef<T* const> : SignatureTypeRef<T*> {};
template <class T>
struct SignatureTypeRef<std::shared_ptr<T>> {
    static TypeRef Get() {
        TypeRef ref = SignatureTypeRef<T>::Get();
        ref.qualifiers |= kQualifierSharedPointer;
        return ref;
    }
};

// The interned function type of a result and argument types; empty when a
// type is not registered.
template <class R, class... A>
std::shared_ptr<CFunctionType> SignatureOfTypes() {
    const TypeRef arguments[sizeof...(A) + 1] = {SignatureTypeRef<A>::Get()..., TypeRef{}};
    return GetFunctionType(SignatureTypeRef<R>::Get(), arguments, static_cast<int>(sizeof...(A)));
}

// Shared by every Function that holds it. The count is plain: callers are
// used by one thread at a time.
class CallerBase {
public:
    virtual ~CallerBase();
    virtual std::shared_ptr<CFunctionDef> GetFunctionDef() const = 0;
    // Held by the caller's definition (an empty one for none): no count taken per binding.
    virtual const std::shared_ptr<CFunctionType>& GetFunctionType() const = 0;
    virtual KYVE_GUID GetTargetGuid() const = 0;
    virtual void SetTargetGuid(const KYVE_GUID& guid) = 0;
    virtual bool IsValid() const = 0;
    virtual bool HasFunction() const = 0;
    // Resolves the target and calls; false, and nothing called, when it does
    // not resolve. The result, if any, is dropped.
    virtual bool CallIfValid(int count, void* const* arguments) = 0;

    void AddRef() { ++refCount_; }
    // Deletes the caller when the last holder lets go.
    void Release() {
        if (--refCount_ <= 0)
            delete this;
    }
    std::int32_t GetRefCount() const { return refCount_; }

protected:
    std::int32_t refCount_ = 0;
};

// A caller of result type R.
template <class R>
class CallerTmp : public CallerBase {
public:
    virtual R Call(int count, void* const* arguments) = 0;
};

// The caller of an unbound Function: no function, no target, never valid.
// One instance serves every empty Function and is never freed.
class NullCaller final : public CallerBase {
public:
    static NullCaller* Get();

    std::shared_ptr<CFunctionDef> GetFunctionDef() const override { return nullptr; }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const override {
        static const std::shared_ptr<CFunctionType> none;
        return none;
    }
    KYVE_GUID GetTargetGuid() const override { return KYVE_GUID{}; }
    void SetTargetGuid(const KYVE_GUID&) override {}
    bool IsValid() const override { return false; }
    bool HasFunction() const override { return false; }
    bool CallIfValid(int, void* const*) override { return false; }
};

class IFunctionBase {
public:
    virtual ~IFunctionBase();
    virtual bool IsValid() const = 0;
    virtual const std::string& GetFunctionName() const = 0;
    virtual KYVE_GUID GetTargetGuid() const = 0;
    virtual void Reset() = 0;
    // The function type of the call signature, built once per signature.
    virtual const std::shared_ptr<CFunctionType>& GetFunctionType() const = 0;
    // With any false: only a caller that has a function, else null.
    virtual CallerBase* GetCaller(bool any) const = 0;
    virtual void Call(int count, void* const* arguments) = 0;
    // Accepts the caller when this signature starts with the caller's; a
    // refused caller is not taken and the previous one stays. Null installs
    // the empty caller.
    virtual bool SetCaller(CallerBase* caller) = 0;
    virtual void ReleaseCaller() = 0;
};

// Everything of a Function but its signature.
class FunctionBase : public IFunctionBase {
public:
    FunctionBase() : caller_(NullCaller::Get()) {}
    FunctionBase(const FunctionBase& other) : caller_(other.caller_) { Retain(caller_); }
    // The moved-from Function is left empty.
    FunctionBase(FunctionBase&& other) noexcept : caller_(other.caller_) { other.caller_ = NullCaller::Get(); }
    FunctionBase& operator=(const FunctionBase& other);
    FunctionBase& operator=(FunctionBase&& other) noexcept;
    ~FunctionBase() override { Drop(caller_); }

    bool IsValid() const override { return caller_->HasFunction() && caller_->IsValid(); }
    const std::string& GetFunctionName() const override;
    KYVE_GUID GetTargetGuid() const override { return caller_->GetTargetGuid(); }
    void Reset() override;
    CallerBase* GetCaller(bool any) const override {
        return (any || caller_->HasFunction()) ? caller_ : nullptr;
    }
    void Call(int count, void* const* arguments) override { caller_->CallIfValid(count, arguments); }
    bool SetCaller(CallerBase* caller) override;
    void ReleaseCaller() override;

    std::shared_ptr<CFunctionDef> GetFunctionDefinition() const { return caller_->GetFunctionDef(); }
    // One look-up of the target: false, and nothing called, when it does not
    // resolve.
    bool CallIfValid(int count, void* const* arguments) const { return caller_->CallIfValid(count, arguments); }

protected:
    static void Retain(CallerBase* caller) {
        if (caller != NullCaller::Get())
            caller->AddRef();
    }
    static void Drop(CallerBase* caller) {
        if (caller != NullCaller::Get())
            caller->Release();
    }

    CallerBase* caller_;
};

template <class Signature>
class Function;

// A Function of the call signature R(A...). Results by reference are not
// called through a Function.
template <class R, class... A>
class Function<R(A...)> final : public FunctionBase {
    static_assert(!std::is_reference_v<R>);

public:
    Function() = default;
    Function(const Function&) = default;
    Function(Function&&) noexcept = default;
    Function& operator=(const Function&) = default;
    Function& operator=(Function&&) noexcept = default;

    const std::shared_ptr<CFunctionType>& GetFunctionType() const override { return StaticFunctionType(); }

    static const std::shared_ptr<CFunctionType>& StaticFunctionType() {
        static const std::shared_ptr<CFunctionType> type = SignatureOfTypes<R, A...>();
        return type;
    }

    // Calls with the sender and the arguments; the default result when the
    // Function is empty or its target does not resolve.
    R operator()(const std::shared_ptr<CRttiClass>& sender, A... arguments) const {
        SEventCallInfo info{sender};
        void* elements[] = {&info, const_cast<void*>(static_cast<const void*>(&arguments))...};
        constexpr int count = 1 + static_cast<int>(sizeof...(A));
        if (!caller_->HasFunction()) {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        // SetCaller accepted only callers of this result type.
        return static_cast<CallerTmp<R>*>(caller_)->Call(count, elements);
    }
};

} // namespace Velto
