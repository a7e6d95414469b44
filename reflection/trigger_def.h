#pragma once
// One registered event of a class. The typed definitions set its signature in
// InitSignature; a bare CTriggerDef is never added to a class.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CClassTypeInfo;
class CFunctionType;
class CTrigger;

class ITriggerDef {
public:
    virtual ~ITriggerDef();
    virtual const std::string& GetName() const = 0;
    virtual std::shared_ptr<CFunctionType> GetFunctionType() const = 0;
};

class CTriggerDef : public ITriggerDef {
public:
    explicit CTriggerDef(std::string name);
    ~CTriggerDef() override;
    CTriggerDef(const CTriggerDef&) = delete;
    CTriggerDef& operator=(const CTriggerDef&) = delete;

    const std::string& GetName() const override { return name_; }
    std::shared_ptr<CFunctionType> GetFunctionType() const override { return functionType_; }
    virtual std::shared_ptr<CClassTypeInfo> GetOwner() const { return owner_.lock(); }
    // As GetOwner, without taking a count: null when there is none or it is gone.
    const CClassTypeInfo* PeekOwner() const { return owner_.expired() ? nullptr : ownerPointer_; }
    // A new trigger instance of this event's signature; empty here.
    virtual std::shared_ptr<CTrigger> CreateTrigger();
    virtual bool InitSignature();

    std::uint32_t GetId() const { return id_; }
    std::shared_ptr<CTriggerDef> GetSelf() const { return self_.lock(); }
    void SetSelf(const std::shared_ptr<CTriggerDef>& self) { self_ = self; }
    void SetOwner(const std::shared_ptr<CClassTypeInfo>& owner) {
        owner_ = owner;
        ownerPointer_ = owner.get();
    }

protected:
    std::weak_ptr<CTriggerDef> self_;
    std::shared_ptr<CFunctionType> functionType_;
    std::weak_ptr<CClassTypeInfo> owner_;
    // owner_'s object, for class tests that need no count; only read while owner_ stands.
    const CClassTypeInfo* ownerPointer_ = nullptr;
    std::string name_;
    std::uint32_t id_;
};

// The id the next trigger description will take: the number handed out so far plus 1.
std::uint32_t NextTriggerId();

} // namespace Velto
