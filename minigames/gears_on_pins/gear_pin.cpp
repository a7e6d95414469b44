/*
 * Pins decide which gears they accept by comparing bit masks, and registration exposes that mask
 * and the two event action groups to the editor under the names the boards use. The logic shared
 * by both variants lives in the TGearPin template, instantiated here once per variant. Only the
 * second variant's pin can also tell whether it lies inside a put-down area.
 */
#include "minigames/gears_on_pins/gear_pin.h"

#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CGear2Pin, CPanel, "CGear2Pin", 0);
VELTO_RTTI_CLASS(CGears3Pin, CPanel, "CGears3Pin", 0);

template <class V>
TGearPin<V>::TGearPin() = default;
template <class V>
TGearPin<V>::~TGearPin() = default;

template <class V>
bool TGearPin<V>::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = TGearPin<V>;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateIntField("", "Allowed Gears Mask", VELTO_FIELD_OFFSET(C, allowedGearsMask_))) !=
              nullptr;
    // The call stands before "&& ok", so the second group is still registered when an earlier step
    // failed, and the failure is still reported.
    for (const char* event : {"OnGearAttached", "OnGearDetached"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

template <class V>
void TGearPin<V>::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

template <class V>
bool TGearPin<V>::TakesGear(const Gear& gear) const {
    // One shared bit is enough: a mask of 6 takes gears with bits 2 or 4 but not 1, since 6 & 1 is
    // 0. A mask of 0 on either side never matches.
    return (gear.GetGearBitMask() & allowedGearsMask_) != 0;
}

template class TGearPin<SGears2Variant>;
template class TGearPin<SGears3Variant>;

CGear2Pin::CGear2Pin() = default;
CGear2Pin::~CGear2Pin() = default;
CGears3Pin::CGears3Pin() = default;
CGears3Pin::~CGears3Pin() = default;

bool CGears3Pin::IsInPutDownArea() const {
    // The walk starts at the parent and climbs to the root, so an area at any depth above counts;
    // a pin without a parent gives false.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
        if (DynamicCast<CGears3PutDownArea>(parent))
            return true;
    return false;
}

} // namespace Velto
