/*
 * Counts down to an expiry and then leaves the zoom: DecrementCounter runs the "OnExpired"
 * actions, disables the linked switcher's input and triggers the first back switcher found in the
 * hierarchy. FireExpiredIfLast runs the same actions ahead of that last decrement, without the
 * rest.
 */
#include "game/zoom/fullscreen_zoom_logic.h"

#include "game/zoom/scene_switchers.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CFullscreenZoomLogic, CHierarchyObject, "CFullscreenZoomLogic", 0);

namespace {

constexpr const char* kOnExpired = "OnExpired";

} // namespace

bool CFullscreenZoomLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFullscreenZoomLogic;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CFullscreenZoomSwitcher>("", "Switcher",
                                                                                VELTO_FIELD_OFFSET(C, switcher_))) !=
              nullptr;
    ok = classInfo->AddField(CreateIntField("", "Expired Counter", VELTO_FIELD_OFFSET(C, expiredCounter_))) != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", kOnExpired) != nullptr && ok;
    return ok;
}

CFullscreenZoomLogic::CFullscreenZoomLogic() = default;

CFullscreenZoomLogic::~CFullscreenZoomLogic() = default;

void CFullscreenZoomLogic::SetSwitcher(const std::shared_ptr<CFullscreenZoomSwitcher>& switcher) {
    switcher_ = switcher;
}

void CFullscreenZoomLogic::DecrementCounter() {
    // Zero or less means not counting. From 3, the third call expires and a fourth does nothing.
    if (expiredCounter_ <= 0)
        return;
    if (--expiredCounter_ != 0)
        return;
    // The actions may delete this object.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions(kOnExpired);
    // Looked up after the actions, which may have deleted the switcher.
    if (const std::shared_ptr<CFullscreenZoomSwitcher> switcher = switcher_.Lock())
        switcher->DisableInput();
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return;
    // The list owns its entries, so the chosen switcher stays alive while it switches.
    std::vector<std::shared_ptr<CHierarchyObject>> backSwitchers;
    CollectDescendantsOfType(root, backSwitchers);
    // The cast relies on CollectDescendantsOfType adding nothing but CBackSwitcher objects;
    // widening its filter would break this line.
    if (!backSwitchers.empty())
        static_cast<CBackSwitcher&>(*backSwitchers.front()).SwitchToTarget();
}

void CFullscreenZoomLogic::FireExpiredIfLast() {
    // Leaves the counter at 1, so the next DecrementCounter still performs the full expiry.
    if (expiredCounter_ == 1)
        RunEventActions(kOnExpired);
}

void CollectDescendantsOfType(const std::shared_ptr<CHierarchyObject>& object,
                              std::vector<std::shared_ptr<CHierarchyObject>>& outList) {
    if (!object)
        return;
    // The object itself is tested before its children, so the list is in depth-first order with a
    // parent ahead of its descendants, and the first entry is the one DecrementCounter uses.
    if (dynamic_cast<CBackSwitcher*>(object.get()) != nullptr)
        outList.push_back(object);
    const std::size_t count = object->GetChildCount();
    for (std::size_t index = 0; index < count; ++index)
        CollectDescendantsOfType(object->GetChild(index), outList);
}

} // namespace Velto
