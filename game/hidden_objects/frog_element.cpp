/*
 * Ties frog items to the element that groups them. An item finds its element through the parent of
 * its image panel, caches it weakly and, when loaded, adds itself to the element's list, which
 * holds it strongly until Destroy. The element judges completion from the find state of those
 * items. Outside the editor it hides itself on load, and an item shows it again when a round
 * starts.
 */
#include "game/hidden_objects/frog_element.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CFrogItem, CHOItemBase, "CFrogItem", 0);
VELTO_RTTI_CLASS(CFrogElement, CWidget, "CFrogElement", 0);

// The frog item.

bool CFrogItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFrogItem;
    CClassTypeInfo::BeginGroup("Logic");
    const bool ok = classInfo->AddField(CreateReferenceField<CPanel>("", "Frog element image",
                                                                     VELTO_FIELD_OFFSET(C, elementImage_))) != nullptr;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CFrogItem::CFrogItem() = default;

CFrogItem::~CFrogItem() = default;

void CFrogItem::OnLoaded() {
    CHOItemBase::OnLoaded();
    // Items of one element share its path as display name, so a list that groups by name treats
    // them as one entry. Without an element the item's own path is used.
    const std::shared_ptr<CFrogElement> element = GetFrogElement();
    displayName_ = element ? element->GetFullPath() : GetFullPath();
    if (element)
        element->AddFrogItem(DynamicCast<CFrogItem>(GetSelf()));
}

// The cache is weak, so item and element do not own each other. A lookup that fails is tried again
// on the next call.
std::shared_ptr<CFrogElement> CFrogItem::GetFrogElement() const {
    if (element_.expired())
        if (const std::shared_ptr<CPanel> image = elementImage_.Lock())
            if (std::shared_ptr<CFrogElement> element = DynamicCast<CFrogElement>(image->GetParent()))
                element_ = element;
    return element_.lock();
}

vec2 CFrogItem::GetListTarget() const {
    if (const std::shared_ptr<CPanel> image = elementImage_.Lock())
        return image->GetPositionAbsolute();
    return GetPositionAbsolute();
}

std::shared_ptr<CHierarchyObject> CFrogItem::GetListLabel() const { return elementImage_.Lock(); }

void CFrogItem::OnRoundStarted(bool first) {
    CHOItemBase::OnRoundStarted(first);
    if (const std::shared_ptr<CFrogElement> element = GetFrogElement())
        element->ShowNow();
}

// The frog element.

bool CFrogElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFrogElement;
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = classInfo->AddField(CreateReferenceField<CPanel>("", "Completed image",
                                                               VELTO_FIELD_OFFSET(C, completedImage_))) != nullptr;
    // The check of ok stands last so that this field is added even when the first one failed.
    ok = classInfo->AddField(CreateIntField("", "Instance Number", VELTO_FIELD_OFFSET(C, instanceNumber_))) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CFrogElement::CFrogElement() = default;

CFrogElement::~CFrogElement() = default;

void CFrogElement::OnLoaded() {
    CWidget::OnLoaded();
    // Taken before the editor return below, and held weakly, so ReturnHome does nothing once that
    // parent is gone.
    homeParent_ = GetParent();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    if (const std::shared_ptr<CPanel> image = completedImage_.Lock(); image && !IsCompleted())
        image->Hide();
    Hide();
}

void CFrogElement::Destroy() {
    CWidget::Destroy();
    items_.clear();
}

bool CFrogElement::IsCompleted() const {
    return std::all_of(items_.begin(), items_.end(), [](const std::shared_ptr<CFrogItem>& item) {
        return item->IsItemFound() && item->IsItemInInventory();
    });
}

// Null items and repeats are dropped, so an item that is loaded twice is listed once.
void CFrogElement::AddFrogItem(const std::shared_ptr<CFrogItem>& item) {
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end())
        items_.push_back(item);
}

void CFrogElement::ReturnHome() {
    const std::shared_ptr<CHierarchyObject> home = homeParent_.lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!home || home == GetParent() || hierarchy == nullptr)
        return;
    hierarchy->ReparentObject(GetSelf(), home, true);
}

} // namespace Velto
