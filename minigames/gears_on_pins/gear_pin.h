#pragma once
// The pins of the gears-on-pins boards: panels where gears sit and turn. A pin takes a gear
// whose "Gear Bit Mask" shares a bit with its "Allowed Gears Mask", and runs its event action
// groups "OnGearAttached" and "OnGearDetached" when a gear arrives or leaves. The second
// variant's pin also holds the gear on it, in step with the gear's "attached Pin".
#include "minigames/gears_on_pins/gears_variant.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

template <class V>
class TGearPin : public CPanel {
public:
    using Gear = typename V::Gear;

    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // In place of the panel's creation step: a new pin has its pivot in the centre and loads
    // no texture yet.
    void OnCreated(bool createdWhileLoading) override;

    bool TakesGear(const Gear& gear) const;
    std::int32_t GetAllowedGearsMask() const { return allowedGearsMask_; }

protected:
    TGearPin();
    ~TGearPin() override;

    std::int32_t allowedGearsMask_ = 1;
};

class CGear2Pin : public TGearPin<SGears2Variant> {
public:
    CGear2Pin();
    ~CGear2Pin() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CGears3Pin : public TGearPin<SGears3Variant> {
public:
    CGears3Pin();
    ~CGears3Pin() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Neither saved nor registered; the gears keep it in step.
    void SetGear(const std::shared_ptr<CGears3Object>& gear) { gear_ = gear; }
    const std::shared_ptr<CGears3Object>& GetGear() const { return gear_; }
    // An ancestor is a put-down area.
    bool IsInPutDownArea() const;

private:
    std::shared_ptr<CGears3Object> gear_;
};

extern template class TGearPin<SGears2Variant>;
extern template class TGearPin<SGears3Variant>;

} // namespace Velto
