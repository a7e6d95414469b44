#pragma once
// The script action that locks or unlocks one gear of a gears-on-pins board: "Gear Locked" of
// its "Target" becomes "Value". The boards' list of driving gears stays as the load made it.
#include "minigames/gears_on_pins/gears_variant.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <memory>

namespace Velto {

template <class V>
class TChangeGearLockedAction : public CActionLogic {
public:
    using Gear = typename V::Gear;

    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False, nothing changed, unless "Target" names a live gear of this variant.
    bool Execute() override;

protected:
    TChangeGearLockedAction();
    ~TChangeGearLockedAction() override;

    bool value_ = false;
    reference_ptr<Gear> target_;
};

class CGears2MGChangeGearLockedAction : public TChangeGearLockedAction<SGears2Variant> {
public:
    CGears2MGChangeGearLockedAction();
    ~CGears2MGChangeGearLockedAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CGears3MGChangeGearLockedAction : public TChangeGearLockedAction<SGears3Variant> {
public:
    CGears3MGChangeGearLockedAction();
    ~CGears3MGChangeGearLockedAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

extern template class TChangeGearLockedAction<SGears2Variant>;
extern template class TChangeGearLockedAction<SGears3Variant>;

} // namespace Velto
