#pragma once
// One registered script-callable function of a class. The typed definitions
// fill it in Initialize; a bare CFunctionDef is never added to a class.
#include "core/kyve_guid.h"
#include "reflection/type_ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CClassTypeInfo;
class CFunctionType;
class CRttiClass;
class IFunctionBase;

// Kind bit of functions the console may call.
constexpr std::uint32_t kFunctionKindConsole = 0x2;

class CFunctionDef {
public:
    CFunctionDef(std::string name, std::uint32_t kind);
    virtual ~CFunctionDef();
    CFunctionDef(const CFunctionDef&) = delete;
    CFunctionDef& operator=(const CFunctionDef&) = delete;

    // Gives the Function a new caller of this definition naming the target
    // (member functions); false, and the Function unchanged, when it refuses.
    virtual bool Bind(IFunctionBase* function, const KYVE_GUID& target);
    // The console call: the texts converted to the parameters. False for a
    // function without the console kind bit, too few texts, a target of
    // another class or a parameter that has no text form.
    virtual bool CallWithText(const char* const* texts, int textCount, CRttiClass* target, bool log);
    // Builds the type references, the function type and the signature text.
    virtual bool Initialize();

    const std::string& GetName() const { return name_; }
    const std::string& GetSignatureText() const { return signatureText_; }
    const std::string& GetDescription() const { return description_; }
    std::uint32_t GetKind() const { return kind_; }
    std::uint32_t GetId() const { return id_; }
    std::int32_t GetArgumentCount() const { return argumentCount_; }
    const TypeRef* GetArgumentRefs() const { return argumentRefs_; }
    const TypeRef& GetReturnType() const { return returnType_; }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const { return functionType_; }
    std::shared_ptr<CClassTypeInfo> GetObjectClass() const { return objectClass_.lock(); }
    // The same without locking: a definition lives inside its class's
    // description, so the class outlives it.
    const CClassTypeInfo* GetObjectClassPointer() const { return objectClassPointer_; }
    std::shared_ptr<CFunctionDef> GetOverridden() const { return overridden_.lock(); }
    std::shared_ptr<CFunctionDef> GetSelf() const { return self_.lock(); }
    bool IsFreeFunction() const { return freeFunction_; }
    bool IsConst() const { return const_; }
    bool IsInitialised() const { return initialised_; }

    void SetOverridden(const std::shared_ptr<CFunctionDef>& overridden) { overridden_ = overridden; }
    void SetSelf(const std::shared_ptr<CFunctionDef>& self) { self_ = self; }
    void SetDescription(const std::string& text) { description_ = text; }

protected:
    std::uint32_t kind_;
    const TypeRef* argumentRefs_ = nullptr;
    TypeRef returnType_;
    std::weak_ptr<CClassTypeInfo> objectClass_;
    const CClassTypeInfo* objectClassPointer_ = nullptr;
    std::shared_ptr<CFunctionType> functionType_;
    std::weak_ptr<CFunctionDef> overridden_;
    std::string signatureText_;
    std::string name_;
    std::string description_;
    std::int32_t argumentCount_ = 0;
    bool freeFunction_ = false;
    bool const_ = false;
    bool initialised_ = false;
    std::weak_ptr<CFunctionDef> self_;
    std::uint32_t id_;
};

std::shared_ptr<CFunctionDef> SetFunctionDescription(std::shared_ptr<CFunctionDef> definition,
                                                     const std::string& text);

// The id the next function description will take: the number handed out so far plus 1.
std::uint32_t NextFunctionId();

} // namespace Velto
