/*
 * Lets scripted actions and a text label work with a page container without holding its state. The
 * three actions and the label look the container up anew at each use through one shared helper, so
 * no pointer is kept between calls. An action then passes the request on, and the container alone
 * decides whether the page changes. The label works the other way: it connects itself to the
 * container's "OnShowNewPage" trigger and rebuilds its text from the container's current numbers.
 */
#include "game/dialogs/page_actions.h"

#include "game/dialogs/page_container.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

// Class flag 4: a base that projects do not use by itself.
VELTO_RTTI_CLASS(CPageContainerAction, CActionLogic, "CPageContainerAction", 4);
VELTO_RTTI_CLASS(CShowNextPageAction, CPageContainerAction, "CShowNextPageAction", 0);
VELTO_RTTI_CLASS(CShowPrevPageAction, CPageContainerAction, "CShowPrevPageAction", 0);
VELTO_RTTI_CLASS(CShowPageAction, CPageContainerAction, "CShowPageAction", 0);
VELTO_RTTI_CLASS(CPageNumberLabel, CDynamicLabel, "CPageNumberLabel", 0);

// With three nested containers and no reference set, the innermost one above the object wins,
// because the walk goes up parent by parent and stops at the first match. The object itself is not
// tested.
std::shared_ptr<CPageContainer> FindPageContainerOf(const CHierarchyObject& object,
                                                    const reference_ptr<CPageContainer>& reference) {
    if (std::shared_ptr<CPageContainer> found = reference.Lock())
        return found;
    // Reached only when the lock gave nothing. A reference that was set but does not resolve ends
    // here, so an action never turns the pages of some other container that happens to enclose it.
    if (!reference.IsNull())
        return nullptr;
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParent(); parent; parent = parent->GetParent())
        if (std::shared_ptr<CPageContainer> container = DynamicCast<CPageContainer>(parent))
            return container;
    return nullptr;
}

bool CPageContainerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateReferenceField<CPageContainer>(
        "", "Page Container", VELTO_FIELD_OFFSET(CPageContainerAction, pageContainer)));
    return true;
}

// True means that a container was found and asked, not that a page turned: on the last page the
// container ignores the request and this still answers true.
bool CShowNextPageAction::Execute() {
    const std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return false;
    container->ShowNextPage();
    return true;
}

bool CShowPrevPageAction::Execute() {
    const std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return false;
    container->ShowPrevPage();
    return true;
}

bool CShowPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The field's name is spelt as the projects have it.
    classInfo->AddField(CreateIntField("", "Page Numebr", VELTO_FIELD_OFFSET(CShowPageAction, pageNumber)));
    return true;
}

// The container's answer is dropped, so a page number it refuses, such as 9 among 3 children,
// still gives true.
bool CShowPageAction::Execute() {
    const std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return false;
    container->ShowPage(pageNumber);
    return true;
}

bool CPageNumberLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPageNumberLabel;
    classInfo->AddField(CreateReferenceField<CPageContainer>("", "Page Container", VELTO_FIELD_OFFSET(C, pageContainer)));
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Display Page Count", VELTO_FIELD_OFFSET(C, displayPageCount))),
                        "If set to true, label will add page count to displayed information. \n"
                        "Format: PageNumber / PageCount");
    SetFieldDescription(classInfo->AddField(CreateStringField("", "Divider string", VELTO_FIELD_OFFSET(C, dividerString))),
                        "Custom divider string used when displaying PageCount.\n"
                        " Default: ' / '  ");
    // The trigger connection made in OnLoaded finds the method by this string, so the two
    // spellings must stay equal.
    classInfo->AddFunction(MakeFunctionDef("UpdatePageNumber", &C::UpdatePageNumber));
    return true;
}

CPageNumberLabel::~CPageNumberLabel() = default;

// Page 2 of 5 with the default divider gives "2 / 5", and "0 / 5" while no page is visible; a
// common page is not in the count. Without a container the old text stays.
void CPageNumberLabel::UpdatePageNumber() {
    const std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return;
    std::string text = std::to_string(container->GetCurrentPage());
    if (displayPageCount)
        text += dividerString + std::to_string(container->GetPageCount());
    SetPlainText(text);
}

void CPageNumberLabel::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CDynamicLabel::CollectPropertyPairs(list);
    list.emplace_back(GetFontName(), "0123456789 /");
    // The divider is free text and may hold characters outside the fixed set above, so it is
    // listed as a pair of its own.
    list.emplace_back(GetFontName(), dividerString);
}

void CPageNumberLabel::OnEnter() {
    CDynamicLabel::OnEnter();
    UpdatePageNumber();
}

void CPageNumberLabel::OnLoaded() {
    CDynamicLabel::OnLoaded();
    if (IsInInspectionHierarchy(*this))
        return;
    if (const std::shared_ptr<CPageContainer> container = FindPageContainer())
        container->ConnectTriggerOnce("OnShowNewPage", LockSelf(), "UpdatePageNumber", false);
    // The container's first layout does not fire "OnShowNewPage", so the starting number has to be
    // written here.
    UpdatePageNumber();
}

} // namespace Velto
