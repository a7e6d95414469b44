/*
 * Keeps diary pages and their pieces of content hidden at load until their "unlocked" field is
 * set. Unlocking travels upward: a piece of content sets its own properties and unlocks the
 * nearest page above it, and that page tells the nearest tab above it. Both links are looked up
 * through the parents on each call, so nothing is cached, and the chain ends quietly where no such
 * ancestor exists.
 */
#include "game/diary/diary_page.h"

#include "game/diary/diary_tab.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiaryPage, CWidget, "CDiaryPage", 0);
VELTO_RTTI_CLASS(CDiaryPageContent, CWidget, "CDiaryPageContent", 0);

namespace {

void SetBoolProperty(CHierarchyObject& object, const char* name, bool value) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetBool(value);
}

// The search starts at the parent, so the object itself cannot match. The raw pointer serves for
// the type test, and only the match is turned into an owning pointer.
template <class T>
std::shared_ptr<T> NearestAncestor(const CHierarchyObject& object) {
    for (CHierarchyObject* parent = object.GetParentObject(); parent != nullptr; parent = parent->GetParentObject())
        if (dynamic_cast<T*>(parent) != nullptr)
            return DynamicCast<T>(parent->GetSelf());
    return nullptr;
}

// An object without an owning hierarchy counts as not being scanned, so OnLoaded still applies its
// visibility.
bool InResourceScan(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsResourceScan();
}

} // namespace

bool CDiaryPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiaryPage;
    bool ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "unlocked", VELTO_FIELD_OFFSET(C, unlocked_))),
                                  "Indicates a page, which is unlocked in the diary.") != nullptr;
    // "ok" stands last in the conjunction so that this registration runs even when an earlier one
    // failed.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "page_number", VELTO_FIELD_OFFSET(C, pageNumber_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnHidePage")) != nullptr && ok;
    return ok;
}

CDiaryPage::~CDiaryPage() = default;

void CDiaryPage::OnLoaded() {
    CWidget::OnLoaded();
    if (!InResourceScan(*this))
        SetVisible(unlocked_);
}

void CDiaryPage::Unlock(const std::shared_ptr<CHierarchyObject>&) {
    if (!IsVisible())
        SetVisible(true);
    // Runs on a repeated unlock too, so the tab is told again each time.
    SetBoolProperty(*this, "unlocked", true);
    if (const std::shared_ptr<CDiaryTab> tab = FindTab())
        tab->OnContentChanged(GetSelf());
}

void CDiaryPage::SetPageNumber(std::int32_t number) {
    if (const std::shared_ptr<IProperty> property = FindProperty("page_number", ""))
        property->SetInt(number);
}

void CDiaryPage::ShowInTab() {
    if (const std::shared_ptr<CDiaryTab> tab = FindTab())
        tab->GoToPage(GetSelf());
}

std::shared_ptr<CDiaryTab> CDiaryPage::FindTab() const { return NearestAncestor<CDiaryTab>(*this); }

bool CDiaryPageContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return SetFieldDescription(classInfo->AddField(CreateBoolField("", "unlocked",
                                                                   VELTO_FIELD_OFFSET(CDiaryPageContent, unlocked_))),
                               "Indicates content, which is unlocked in the diary.") != nullptr;
}

CDiaryPageContent::~CDiaryPageContent() = default;

void CDiaryPageContent::SetVisibleProperty(bool visible) { SetBoolProperty(*this, "Visible", visible); }

void CDiaryPageContent::OnLoaded() {
    CWidget::OnLoaded();
    if (!InResourceScan(*this))
        SetVisibleProperty(unlocked_);
}

void CDiaryPageContent::Unlock() {
    // Set before the page is looked up, so content with no page above it still becomes unlocked
    // and visible.
    SetBoolProperty(*this, "unlocked", true);
    SetVisibleProperty(true);
    if (const std::shared_ptr<CDiaryPage> page = FindPage())
        page->Unlock(GetSelf());
}

std::shared_ptr<CDiaryPage> CDiaryPageContent::FindPage() const { return NearestAncestor<CDiaryPage>(*this); }

} // namespace Velto
