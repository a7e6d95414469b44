#pragma once
// The typed function definitions: one binds a member function (or a free
// function) with its parameter types, and makes the callers that tie it to
// a target object. Class registrations make them with MakeFunctionDef and
// hand them to CClassTypeInfo::AddFunction.
#include "core/value_text.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/function_def.h"
#include "reflection/function_type.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_class.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velto {

// "%s %s(" from the result's text and the name, the argument texts joined
// by ",", then ")": 0.void cd(18.char).
std::string BuildSignatureText(const TypeRef& result, const std::string& name, const TypeRef* arguments, int count);
// The live object of the GUID when it is of the class; empty otherwise.
std::shared_ptr<CRttiClass> ResolveCallTarget(const KYVE_GUID& guid, const CClassTypeInfo* classInfo);
// The same, with the GUID registry's generation at the look-up.
std::shared_ptr<CRttiClass> ResolveCallTarget(const KYVE_GUID& guid, const CClassTypeInfo* classInfo,
                                              std::uint64_t& outGeneration);

template <class R>
class CFunctionDefImplBase : public CFunctionDef {
public:
    using CFunctionDef::CFunctionDef;
    // Reads exactly its own parameters from the elements; the count is only
    // checked to be large enough for them.
    virtual R Invoke(int count, void* const* arguments, CRttiClass* target) = 0;
    bool Bind(IFunctionBase* function, const KYVE_GUID& target) override;
};

// A caller of one definition and, for a member function, one target GUID.
template <class R>
class cCallerMid final : public CallerTmp<R> {
public:
    cCallerMid(CFunctionDefImplBase<R>* definition, const KYVE_GUID& target)
        : definition_(definition), target_(definition->IsFreeFunction() ? KYVE_GUID{} : target) {}

    std::shared_ptr<CFunctionDef> GetFunctionDef() const override { return definition_->GetSelf(); }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const override { return definition_->GetFunctionType(); }
    KYVE_GUID GetTargetGuid() const override { return target_; }
    void SetTargetGuid(const KYVE_GUID& guid) override {
        if (!definition_->IsFreeFunction())
            target_ = guid;
        resolvedGeneration_ = 0;
        resolved_.reset();
    }
    bool IsValid() const override { return definition_->IsFreeFunction() || Resolve() != nullptr; }
    bool HasFunction() const override { return true; }

    R Call(int count, void* const* arguments) override {
        if (definition_->IsFreeFunction())
            return definition_->Invoke(count, arguments, nullptr);
        // Held for the call, so the target cannot go while its function runs.
        const std::shared_ptr<CRttiClass> target = Resolve();
        if (!target) {
            if constexpr (std::is_reference_v<R>) {
                static std::remove_cvref_t<R> fallback{};
                return fallback;
            } else if constexpr (!std::is_void_v<R>) {
                return R{};
            } else {
                return;
            }
        }
        return definition_->Invoke(count, arguments, target.get());
    }

    bool CallIfValid(int count, void* const* arguments) override {
        if (definition_->IsFreeFunction()) {
            definition_->Invoke(count, arguments, nullptr);
            return true;
        }
        const std::shared_ptr<CRttiClass> target = Resolve();
        if (!target)
            return false;
        definition_->Invoke(count, arguments, target.get());
        return true;
    }

private:
    // The look-up is kept while the GUID registry stands still: the same GUID
    // then names the same object (or none), and a destroyed one fails to lock.
    std::shared_ptr<CRttiClass> Resolve() const {
        if (resolvedGeneration_ != 0 && resolvedGeneration_ == GetGuidRegistryGeneration())
            return resolved_.lock();
        std::shared_ptr<CRttiClass> target =
            ResolveCallTarget(target_, definition_->GetObjectClassPointer(), resolvedGeneration_);
        resolved_ = target;
        return target;
    }

    CFunctionDefImplBase<R>* definition_;
    KYVE_GUID target_;
    mutable std::weak_ptr<CRttiClass> resolved_;
    mutable std::uint64_t resolvedGeneration_ = 0;
};

template <class R>
bool CFunctionDefImplBase<R>::Bind(IFunctionBase* function, const KYVE_GUID& target) {
    if (function == nullptr || !initialised_)
        return false;
    auto* caller = new cCallerMid<R>(this, target);
    if (!function->SetCaller(caller)) {
        delete caller;
        return false;
    }
    return true;
}

// The text conversions of the console call.
template <class P>
struct TextArgument {
    static constexpr bool kConvertible = false;
    using Storage = int;
    static Storage From(const char*) { return 0; }
};
template <>
struct TextArgument<int> {
    static constexpr bool kConvertible = true;
    using Storage = int;
    static Storage From(const char* text) { return CStrToInt(text); }
};
template <>
struct TextArgument<float> {
    static constexpr bool kConvertible = true;
    using Storage = float;
    static Storage From(const char* text) { return CStrToFloat(text); }
};
template <>
struct TextArgument<bool> {
    static constexpr bool kConvertible = true;
    using Storage = bool;
    static Storage From(const char* text) { return CStrToBool(text); }
};
template <>
struct TextArgument<const char*> {
    static constexpr bool kConvertible = true;
    using Storage = const char*;
    static Storage From(const char* text) { return text; }
};
template <>
struct TextArgument<const std::string&> {
    static constexpr bool kConvertible = true;
    using Storage = std::string;
    static Storage From(const char* text) { return std::string(text); }
};
template <>
struct TextArgument<const SEventCallInfo&> {
    static constexpr bool kConvertible = true;
    using Storage = SEventCallInfo;
    static Storage From(const char*) { return SEventCallInfo{}; }
};

// The parameters of a bound function; a leading SEventCallInfo by constant
// reference receives element 0 and is not an argument.
template <class... P>
struct ParamList {
    template <class T>
    static constexpr bool kIsInfo = std::is_same_v<T, const SEventCallInfo&>;
    static constexpr bool kLeadingInfo = [] {
        if constexpr (sizeof...(P) == 0)
            return false;
        else
            return kIsInfo<std::tuple_element_t<0, std::tuple<P...>>>;
    }();
    static constexpr int kArgumentCount = static_cast<int>(sizeof...(P)) - (kLeadingInfo ? 1 : 0);
    // Element of parameter k.
    static constexpr int kOffset = kLeadingInfo ? 0 : 1;
    static constexpr bool kTextCallable = (TextArgument<P>::kConvertible && ...);

    template <class T>
    static std::remove_cvref_t<T>& ArgAt(void* const* elements, int index) {
        return *static_cast<std::remove_cvref_t<T>*>(elements[index]);
    }

    template <class Fn>
    static decltype(auto) Apply(Fn&& fn, void* const* elements) {
        return ApplyAt(fn, elements, std::index_sequence_for<P...>{});
    }
    template <class Fn, std::size_t... I>
    static decltype(auto) ApplyAt(Fn& fn, [[maybe_unused]] void* const* elements, std::index_sequence<I...>) {
        return fn(ArgAt<P>(elements, static_cast<int>(I) + kOffset)...);
    }

    template <class T>
    static void AddType(TypeRef* out, int& k) {
        if constexpr (!kIsInfo<T>)
            out[k++] = SignatureTypeRef<T>::Get();
    }
    static void FillTypes([[maybe_unused]] TypeRef* out) {
        [[maybe_unused]] int k = 0;
        (AddType<P>(out, k), ...);
    }

    // Converted texts, one per parameter; the leading info is empty.
    using TextValues = std::tuple<typename TextArgument<P>::Storage...>;
    static const char* TextAt(const char* const* texts, int count, int index) {
        return (index >= 0 && index < count && texts[index] != nullptr) ? texts[index] : "";
    }
    template <std::size_t... I>
    static TextValues ConvertAt([[maybe_unused]] const char* const* texts, [[maybe_unused]] int count,
                                std::index_sequence<I...>) {
        return TextValues{TextArgument<P>::From(TextAt(texts, count, static_cast<int>(I) + kOffset - 1))...};
    }
    static TextValues Convert(const char* const* texts, int count) {
        return ConvertAt(texts, count, std::index_sequence_for<P...>{});
    }
    template <std::size_t... I>
    static void PointAt([[maybe_unused]] TextValues& values, [[maybe_unused]] void** elements,
                        std::index_sequence<I...>) {
        ((elements[static_cast<int>(I) + kOffset] = &std::get<I>(values)), ...);
    }
};

template <class F>
struct BoundFunctionTraits;

template <class R, class C, class... P>
struct BoundFunctionTraits<R (C::*)(P...)> {
    using Result = R;
    using Class = C;
    using Params = ParamList<P...>;
    static constexpr bool kFree = false;
    static constexpr bool kConst = false;
    static R Call(R (C::*function)(P...), CRttiClass* target, void* const* elements) {
        C* object = static_cast<C*>(target);
        return Params::Apply([&](auto&... a) -> R { return (object->*function)(a...); }, elements);
    }
};

template <class R, class C, class... P>
struct BoundFunctionTraits<R (C::*)(P...) const> {
    using Result = R;
    using Class = C;
    using Params = ParamList<P...>;
    static constexpr bool kFree = false;
    static constexpr bool kConst = true;
    static R Call(R (C::*function)(P...) const, CRttiClass* target, void* const* elements) {
        const C* object = static_cast<const C*>(target);
        return Params::Apply([&](auto&... a) -> R { return (object->*function)(a...); }, elements);
    }
};

template <class R, class... P>
struct BoundFunctionTraits<R (*)(P...)> {
    using Result = R;
    using Class = void;
    using Params = ParamList<P...>;
    static constexpr bool kFree = true;
    static constexpr bool kConst = false;
    static R Call(R (*function)(P...), CRttiClass*, void* const* elements) {
        return Params::Apply([&](auto&... a) -> R { return function(a...); }, elements);
    }
};

template <class F>
class CFunctionDefImpl final : public CFunctionDefImplBase<typename BoundFunctionTraits<F>::Result> {
    using Traits = BoundFunctionTraits<F>;
    using R = typename Traits::Result;
    using Params = typename Traits::Params;
    using Base = CFunctionDefImplBase<R>;
    static constexpr int kArguments = Params::kArgumentCount;
    static_assert(kArguments <= kMaxFunctionArguments);

public:
    CFunctionDefImpl(std::string name, F function, std::uint32_t kind)
        : Base(std::move(name), kind), function_(function) {}
    ~CFunctionDefImpl() override { function_ = nullptr; }

    bool Initialize() override {
        if (this->initialised_)
            return true;
        this->returnType_ = SignatureTypeRef<R>::Get();
        if (this->returnType_.type.expired())
            return false;
        this->argumentCount_ = kArguments;
        this->freeFunction_ = Traits::kFree;
        this->const_ = Traits::kConst;
        Params::FillTypes(argumentTypes_);
        for (int i = 0; i < kArguments; ++i) {
            if (argumentTypes_[i].type.expired())
                return false;
        }
        this->argumentRefs_ = argumentTypes_;
        if constexpr (!Traits::kFree) {
            static_assert(std::is_base_of_v<CRttiClass, typename Traits::Class>);
            const std::shared_ptr<CClassTypeInfo>& classInfo = Traits::Class::StaticClassInfo();
            if (!classInfo || classInfo->GetTypeKind() != kTypeClass)
                return false;
            this->objectClass_ = classInfo;
            this->objectClassPointer_ = classInfo.get();
        }
        this->functionType_ = GetFunctionType(this->returnType_, argumentTypes_, kArguments);
        if (!this->functionType_)
            return false;
        this->signatureText_ = BuildSignatureText(this->returnType_, this->name_, argumentTypes_, kArguments);
        this->initialised_ = true;
        return true;
    }

    R Invoke(int count, void* const* arguments, CRttiClass* target) override {
        // Fewer elements than parameters would read past the array.
        if (count < 1 + kArguments || arguments == nullptr || function_ == nullptr ||
            (!Traits::kFree && target == nullptr)) {
            if constexpr (std::is_reference_v<R>) {
                static std::remove_cvref_t<R> fallback{};
                return fallback;
            } else if constexpr (!std::is_void_v<R>) {
                return R{};
            } else {
                return;
            }
        }
        return Traits::Call(function_, target, arguments);
    }

    bool CallWithText(const char* const* texts, int textCount, CRttiClass* target, bool) override {
        if (!(this->kind_ & kFunctionKindConsole) || !this->initialised_)
            return false;
        if (textCount < kArguments || (textCount > 0 && texts == nullptr))
            return false;
        if constexpr (!Traits::kFree) {
            if (target == nullptr || !target->IsKindOf(this->objectClassPointer_))
                return false;
        }
        if constexpr (!Params::kTextCallable) {
            return false;
        } else {
            typename Params::TextValues values = Params::Convert(texts, textCount);
            SEventCallInfo emptyInfo;
            std::vector<void*> elements(static_cast<std::size_t>(textCount) + 1);
            elements[0] = &emptyInfo;
            // Texts past the parameters are passed along and not read.
            for (int i = 1; i <= textCount; ++i)
                elements[i] = const_cast<char**>(&texts[i - 1]);
            Params::PointAt(values, elements.data(),
                            std::make_index_sequence<std::tuple_size_v<typename Params::TextValues>>{});
            Invoke(textCount + 1, elements.data(), target);
            return true;
        }
    }

private:
    F function_;
    TypeRef argumentTypes_[kArguments + 1];
};

// A definition of a member or free function, its self pointer set.
template <class F>
std::shared_ptr<CFunctionDef> MakeFunctionDef(const std::string& name, F function, std::uint32_t kind = 0) {
    auto definition = std::make_shared<CFunctionDefImpl<F>>(name, function, kind);
    definition->SetSelf(definition);
    return definition;
}

} // namespace Velto
