/*
 * Builds the type references that signatures are made of, and manages the caller a Function holds.
 * Each Function owns one count on its caller; the shared empty caller stands in for none and is
 * never counted, so the pointer is never null. Assignment, reset and binding all swap that pointer
 * while keeping the counts balanced.
 */
#include "reflection/function.h"

#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/function_type.h"
#include "reflection/type_info.h"

namespace Velto {

TypeRef SignatureTypeRef<void>::Get() {
    TypeRef ref;
    ref.type = GetPlainType(PlainType::Void);
    return ref;
}

// Qualifiers are cleared here because SignatureTypeRef adds its own afterwards: a const
// SGestureEventInfo* ends as 0x02 | 0x10 = 0x12.
void InitTypeRef(TypeRef& ref, TypeTag<SGestureEventInfo>) {
    ref.qualifiers = 0;
    ref.type = GetPlainType(PlainType::GestureEventInfo);
}

void InitTypeRef(TypeRef& ref, TypeTag<SDragGestureEventInfo>) {
    ref.qualifiers = 0;
    ref.type = GetPlainType(PlainType::DragGestureEventInfo);
}

void InitTypeRef(TypeRef& ref, TypeTag<SGrabGestureEventInfo>) {
    ref.qualifiers = 0;
    ref.type = GetPlainType(PlainType::GrabGestureEventInfo);
}

void SetClassTypeRef(TypeRef& ref, const std::shared_ptr<CClassTypeInfo>& classInfo) {
    ref.qualifiers = 0;
    ref.type = classInfo;
}

CallerBase::~CallerBase() = default;

NullCaller* NullCaller::Get() {
    // Never freed: empty Functions in static storage may outlive any order.
    static NullCaller* const instance = new NullCaller();
    return instance;
}

IFunctionBase::~IFunctionBase() = default;

FunctionBase& FunctionBase::operator=(const FunctionBase& other) {
    if (caller_ != other.caller_) {
        Retain(other.caller_);
        Drop(caller_);
        caller_ = other.caller_;
    }
    return *this;
}

FunctionBase& FunctionBase::operator=(FunctionBase&& other) noexcept {
    // Without this test a self-move would drop its own caller and end up empty.
    if (this != &other) {
        Drop(caller_);
        caller_ = other.caller_;
        // The count travels with the pointer; left in place, the source's destructor would release
        // it again.
        other.caller_ = NullCaller::Get();
    }
    return *this;
}

const std::string& FunctionBase::GetFunctionName() const {
    static const std::string kNoName;
    const std::shared_ptr<CFunctionDef> definition = caller_->GetFunctionDef();
    return definition ? definition->GetName() : kNoName;
}

void FunctionBase::Reset() {
    Drop(caller_);
    caller_ = NullCaller::Get();
}

bool FunctionBase::SetCaller(CallerBase* caller) {
    if (caller != nullptr && caller != NullCaller::Get()) {
        const std::shared_ptr<CFunctionType>& callerType = caller->GetFunctionType();
        const std::shared_ptr<CFunctionType>& ownType = GetFunctionType();
        // A Function of two arguments can take a caller of one; its calls still pass a count of 3,
        // context included.
        if (!callerType || !ownType || !ownType->StartsWith(callerType.get()))
            return false;
    } else {
        caller = NullCaller::Get();
    }
    // Taken before the old one goes, so a caller offered twice survives.
    Retain(caller);
    Drop(caller_);
    caller_ = caller;
    return true;
}

void FunctionBase::ReleaseCaller() {
    Drop(caller_);
    caller_ = NullCaller::Get();
}

} // namespace Velto
