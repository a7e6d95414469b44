/*
 * Switches between extras pages arranged as a tree through their parent references. ShowPage turns
 * the old and the new page into chains from the root down, leaves their shared beginning in place,
 * hides the rest of the old chain and shows the rest of the new one. Going back is the same switch
 * aimed at the parent. OnEnter has to run first in a live scene, since it collects the pages,
 * tells them their container and shows the starting chain.
 */
#include "game/dialogs/extras_page_container.h"

#include "game/dialogs/extras_page.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CExtrasPageContainer, CHierarchyObject2D, "CExtrasPageContainer", 0);

bool CExtrasPageContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CExtrasPageContainer;
    classInfo->AddField(CreateReferenceField<CExtrasPage>("", "Default Page", VELTO_FIELD_OFFSET(C, defaultPage)));
    classInfo->AddField(CreateReferenceField<CExtrasPage>("", "Active Page", VELTO_FIELD_OFFSET(C, activePage)));
    return true;
}

// Parents are gathered from the page upward and then reversed, so the root comes first and the
// page itself last. A null page gives an empty chain.
std::vector<std::shared_ptr<CExtrasPage>> CExtrasPageContainer::PageChain(const std::shared_ptr<CExtrasPage>& page) {
    std::vector<std::shared_ptr<CExtrasPage>> chain;
    for (std::shared_ptr<CExtrasPage> at = page; at; at = at->GetParentPage()) {
        // Stops at a page already gathered, or a loop of parents would never end. If A and B name
        // each other, the chain for A is B, A.
        if (std::find(chain.begin(), chain.end(), at) != chain.end())
            break;
        chain.push_back(at);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::shared_ptr<CExtrasPage> CExtrasPageContainer::GetActivePage() const { return activePage.Lock(); }

bool CExtrasPageContainer::ShowPage(const std::shared_ptr<CExtrasPage>& requested, bool instant) {
    const std::shared_ptr<CExtrasPage> current = activePage.Lock();
    // A null request means the default page. If that is empty too, the active page is cleared and
    // false returned before any page is hidden or shown.
    std::shared_ptr<CExtrasPage> page = requested ? requested : defaultPage.Lock();
    // Stored before any page event fires, so actions that ask for the active page or the way back
    // get the new one.
    activePage = page;
    if (!page)
        return false;
    // An instant call goes on even for the page already active, which OnEnter needs to show its
    // starting chain.
    if (!instant && page == current)
        return true;
    std::vector<std::shared_ptr<CExtrasPage>> newChain = PageChain(page);
    std::vector<std::shared_ptr<CExtrasPage>> oldChain;
    // An instant show compares with nothing, so the whole new chain is walked from its root.
    if (!instant && current)
        oldChain = PageChain(current);
    // Going from Root, A, A1 to Root, B shares one page: commonTop is Root, the old chain shrinks
    // to A, A1 and the new one to B. Going back from A1 to A shares two, which leaves A1 to hide
    // and nothing new.
    std::size_t common = 0;
    while (common < newChain.size() && common < oldChain.size() && newChain[common] == oldChain[common])
        ++common;
    // The last shared page is the parent of both trimmed chains' first pages.
    const std::shared_ptr<CExtrasPage> commonTop = common > 0 ? newChain[common - 1] : nullptr;
    oldChain.erase(oldChain.begin(), oldChain.begin() + static_cast<std::ptrdiff_t>(common));
    newChain.erase(newChain.begin(), newChain.begin() + static_cast<std::ptrdiff_t>(common));
    const std::shared_ptr<CExtrasPage> branchTop = oldChain.empty() ? nullptr : oldChain.front();
    // Parents as the chains have them: the page a cycle was cut at has none.
    const auto parentIn = [&commonTop](const std::vector<std::shared_ptr<CExtrasPage>>& chain, std::size_t index) {
        return index > 0 ? chain[index - 1] : commonTop;
    };
    // Hides from the deepest page upward, so a child goes before its parent. The chains hold
    // shared pointers, which keeps the pages alive while their events run.
    for (std::size_t k = oldChain.size(); k-- > 0;) {
        const std::shared_ptr<CExtrasPage>& at = oldChain[k];
        if (at->GetPageState() != CExtrasPage::kHidden)
            at->HideSelf(instant);
        const std::shared_ptr<CExtrasPage> parent = parentIn(oldChain, k);
        // A parent that lost its child counts as shown again, which is how going back from A1
        // brings A up. The top of the old branch is left out, as it is hidden later in this same
        // walk.
        if (parent && parent != branchTop && parent->GetPageState() != CExtrasPage::kShown) {
            parent->SetPageState(CExtrasPage::kShown);
            parent->ShowSelf(instant);
        }
    }
    // Shows from the top downward. Each parent is told of its child before the child appears, and
    // the state checks keep a page already in the right state from firing its events twice.
    for (std::size_t k = 0; k < newChain.size(); ++k) {
        const std::shared_ptr<CExtrasPage>& at = newChain[k];
        const std::shared_ptr<CExtrasPage> parent = parentIn(newChain, k);
        if (parent && parent != branchTop && parent->GetPageState() != CExtrasPage::kChildOnTop) {
            parent->SetPageState(CExtrasPage::kChildOnTop);
            parent->ChildShown(instant);
        }
        if (at->GetPageState() != CExtrasPage::kShown) {
            at->SetPageState(CExtrasPage::kShown);
            at->ShowSelf(instant);
        }
    }
    return true;
}

bool CExtrasPageContainer::GoBack() {
    const std::shared_ptr<CExtrasPage> page = activePage.Lock();
    if (!page)
        return false;
    const std::vector<std::shared_ptr<CExtrasPage>> chain = PageChain(page);
    // A page without a parent passes null, so ShowPage falls back to the default page. CanGoBack
    // is false in that case, although this call may still succeed.
    return ShowPage(chain.size() > 1 ? chain[chain.size() - 2] : nullptr, false);
}

bool CExtrasPageContainer::CanGoBack() const {
    const std::shared_ptr<CExtrasPage> page = activePage.Lock();
    return page && PageChain(page).size() > 1;
}

void CExtrasPageContainer::OnEnter() {
    CHierarchyObject2D::OnEnter();
    if (initialized_)
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In the editor no page is collected, hidden or shown, so the scene stays as it was laid out.
    if (hierarchy != nullptr && !hierarchy->IsEditorMode()) {
        const std::shared_ptr<CExtrasPageContainer> self = DynamicCast<CExtrasPageContainer>(LockSelf());
        pages_.clear();
        if (const auto found = CollectDescendantsOfClass(CExtrasPage::StaticClassInfo()))
            for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
                if (const std::shared_ptr<CExtrasPage> page = DynamicCast<CExtrasPage>(object)) {
                    pages_.push_back(page);
                    page->SetOwnerContainer(self);
                    // Pages left in another state are hidden at once, so the show below starts
                    // with all collected pages hidden.
                    if (page->GetPageState() != CExtrasPage::kHidden)
                        page->HideSelf(true);
                }
        ShowPage(activePage.Lock(), true);
    }
    initialized_ = true;
}

std::shared_ptr<CHierarchyObject> CExtrasPageContainer::GetCurrentParentPage() const {
    const std::shared_ptr<CExtrasPage> page = activePage.Lock();
    const std::vector<std::shared_ptr<CExtrasPage>> chain = page ? PageChain(page) : std::vector<std::shared_ptr<CExtrasPage>>{};
    return chain.size() > 1 ? chain[chain.size() - 2] : nullptr;
}

// An object that is no extras page casts to null and so requests the default page.
void CExtrasPageContainer::ShowPage(const std::shared_ptr<CHierarchyObject>& page) {
    ShowPage(DynamicCast<CExtrasPage>(page), false);
}

std::shared_ptr<CExtrasPageContainer> FindBackTarget(const std::shared_ptr<CHierarchy>& scene) {
    const auto found = scene ? scene->CollectObjectsOfClass(CExtrasPageContainer::StaticClassInfo()) : nullptr;
    if (!found || found->GetObjects().empty())
        return nullptr;
    // Only the first container found is considered; if it has no parent page to return to, the
    // result is null even when another one has.
    const std::shared_ptr<CExtrasPageContainer> container = DynamicCast<CExtrasPageContainer>(found->GetObjects().front());
    return container && container->CanGoBack() ? container : nullptr;
}

} // namespace Velto
