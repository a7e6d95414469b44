/*
 * Shows one child at a time as the current page and switches between children with short fades.
 * The current page is stored nowhere: it is read back from the children's "Visible" property, so
 * whatever changes that property also changes the answer. Next, previous, first and last all end
 * in ShowPage, which starts the fades, connects their end triggers and adjusts the navigation
 * buttons. With "Has Common Page" set, the last child is kept apart from the count and is made
 * visible at load beside page 1. Page numbers start at 1 while child indexes start at 0.
 */
#include "game/dialogs/page_container.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CPageContainer, CPanel, "CPageContainer", 0);
VELTO_RTTI_CLASS(CPage, CPanel, "CPage", 0);

namespace {

constexpr const char* kOnShowNewPage = "OnShowNewPage";

void SetVisibleProperty(CHierarchyObject& object, bool visible) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty("Visible", ""))
        property->SetBool(visible);
}

// A missing property or a failed read counts as not visible.
bool VisibleProperty(const CHierarchyObject& object) {
    bool visible = false;
    const std::shared_ptr<IProperty> property = object.FindProperty("Visible", "");
    return property && property->GetBool(visible) && visible;
}

} // namespace

bool CPageContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPageContainer;
    classInfo->AddField(CreateReferenceField<CWidget>("", "Next Page Button", VELTO_FIELD_OFFSET(C, nextPageButton)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Prev Page Button", VELTO_FIELD_OFFSET(C, prevPageButton)));
    classInfo->AddField(CreateBoolField("", "Has Common Page", VELTO_FIELD_OFFSET(C, hasCommonPage)));
    classInfo->AddTrigger(CreateVoidTriggerDef(kOnShowNewPage));
    // ShowPage connects the fades' end triggers to this name, so renaming it here alone would
    // break that link.
    classInfo->AddFunction(MakeFunctionDef("OnNewPage", &C::OnNewPage));
    return true;
}

CPageContainer::~CPageContainer() = default;

std::int32_t CPageContainer::GetPageCount() const {
    const std::int32_t children = static_cast<std::int32_t>(GetChildCount());
    // Four children with a common page make 3 pages. The test for children keeps an empty
    // container at 0 instead of -1.
    return hasCommonPage && children > 0 ? children - 1 : children;
}

// The search stops before the common page, which would otherwise be reported as current whenever
// no ordinary page is visible.
std::int32_t CPageContainer::GetCurrentPage() const {
    const std::int32_t pages = GetPageCount();
    for (std::int32_t index = 0; index < pages; ++index)
        if (const std::shared_ptr<CHierarchyObject> page = GetChild(static_cast<std::size_t>(index));
            page && VisibleProperty(*page))
            return index + 1;
    return 0;
}

void CPageContainer::ShowNextPage() {
    const std::int32_t current = GetCurrentPage();
    // With nothing shown the current page is 0, so a container of 3 pages goes to page 1, while an
    // empty one fails the test 0 < 0 and stays as it is.
    if (current < GetPageCount())
        ShowPage(current + 1);
}

void CPageContainer::ShowPrevPage() {
    const std::int32_t current = GetCurrentPage();
    if (current >= 2)
        ShowPage(current - 1);
}

void CPageContainer::ShowFirstPage() { ShowPage(1); }

// In an empty container this asks for page 0, which equals the current page 0 and is ignored.
void CPageContainer::ShowLastPage() { ShowPage(GetPageCount()); }

// Going from page 2 to 3 fades out child 1 and fades in child 2. The answer is k for a refused
// number too, so a caller can't learn from it whether a switch began.
std::int32_t CPageContainer::ShowPage(std::int32_t k) {
    const std::int32_t current = GetCurrentPage();
    // Only children exist to be shown: a number below 1 or past the last child is refused.
    if (k == current || k < 1 || k > static_cast<std::int32_t>(GetChildCount()))
        return k;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // With no page shown there is nothing to fade out, and the index current - 1 would be -1.
    if (current != 0)
        if (const std::shared_ptr<CWidget> old = DynamicCast<CWidget>(GetChild(static_cast<std::size_t>(current - 1)))) {
            old->FadeOut(kPageFadeSeconds);
            old->ConnectTriggerOnce("OnFadeOutFinished", self, "OnNewPage", false);
        }
    if (const std::shared_ptr<CWidget> page = DynamicCast<CWidget>(GetChild(static_cast<std::size_t>(k - 1)))) {
        page->FadeIn(kPageFadeSeconds);
        page->ConnectTriggerOnce("OnFadeInFinished", self, "OnNewPage", false);
        // This connection targets the page itself, not the container: CPage registers
        // "OnShowPage", which runs its "OnShow" actions when the fade-in ends.
        page->ConnectTriggerOnce("OnFadeInFinished", page, "OnShowPage", false);
    }
    // Of 4 pages, page 4 hides the next button, page 1 hides the previous one, and pages 2 and 3
    // show both. The common page's number, 5, also falls into the last branch.
    const std::int32_t pages = GetPageCount();
    if (k == pages) {
        ShowButton(nextPageButton, false);
        ShowButton(prevPageButton, true);
    } else if (k == 1) {
        ShowButton(prevPageButton, false);
        ShowButton(nextPageButton, true);
    } else {
        ShowButton(prevPageButton, true);
        ShowButton(nextPageButton, true);
    }
    return k;
}

void CPageContainer::ShowButton(const reference_ptr<CWidget>& reference, bool shown) {
    const std::shared_ptr<CWidget> button = reference.Lock();
    if (!button)
        return;
    // A button that is already visible is left alone when it should be shown, so paging through
    // the middle pages does not restart its fade.
    if (!shown)
        button->FadeOut(kPageFadeSeconds);
    else if (!button->IsVisible())
        button->FadeIn(kPageFadeSeconds);
}

void CPageContainer::OnNewPage() { FireTrigger(kOnShowNewPage); }

void CPageContainer::OnLoaded() {
    CPanel::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // The flag keeps a repeated load from throwing the player back to page 1. Editor mode returns
    // before the flag is set, so the children's visibility stays as it was edited.
    if ((hierarchy != nullptr && hierarchy->IsEditorMode()) || pagesInitialized_)
        return;
    const std::int32_t pages = GetPageCount();
    if (pages >= 1)
        if (const std::shared_ptr<CWidget> first = DynamicCast<CWidget>(GetChild(0))) {
            first->FadeIn(0.0f);
            first->SetEnabled(true);
        }
    for (std::int32_t index = 1; index < pages; ++index)
        if (const std::shared_ptr<CHierarchyObject> page = GetChild(static_cast<std::size_t>(index)))
            SetVisibleProperty(*page, false);
    if (hasCommonPage && GetChildCount() > 0)
        if (const std::shared_ptr<CHierarchyObject> common = GetChild(GetChildCount() - 1))
            SetVisibleProperty(*common, true);
    // Alpha is set to full as well as the visibility, so the buttons' starting look does not
    // depend on the alpha they were loaded with.
    const auto resetButton = [](const reference_ptr<CWidget>& reference, bool visible) {
        const std::shared_ptr<CWidget> button = reference.Lock();
        if (!button)
            return;
        color tint = button->GetColor();
        tint.a = 1.0f;
        button->SetColor(tint);
        SetVisibleProperty(*button, visible);
    };
    resetButton(prevPageButton, false);
    resetButton(nextPageButton, true);
    pagesInitialized_ = true;
}

bool CPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    AddActionGroupField(classInfo, "Events", "OnShow");
    classInfo->AddFunction(MakeFunctionDef("OnShowPage", &CPage::OnShowPage));
    return true;
}

CPage::~CPage() = default;

void CPage::OnShowPage() { RunEventActions("OnShow"); }

} // namespace Velto
