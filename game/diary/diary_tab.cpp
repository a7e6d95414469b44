/*
 * Flips the pages of one diary tab in one of two modes. With a CDiaryPageGenerator among its
 * children, index and count come from the generator; otherwise the tab keeps its own list of
 * CDiaryPage objects and moves the current one under the active page widget. OnLoaded picks the
 * mode and must run before the rest. ShowNextPage and ShowPreviousPage only change an index and
 * play the switch scenario; the visible change happens in SwitchPages, which is also registered as
 * a callable function. Event actions tell when the first or last page is reached or left.
 */
#include "game/diary/diary_tab.h"

#include "game/diary/diary.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_page_generator.h"
#include "game/diary/diary_page_number.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"
#include "scripting/custom_action.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CDiaryTab, CWidget, "CDiaryTab", 0);

namespace {

// RunEventActions finds the actions by these names, so the groups registered in RegisterMembers
// use the same constants.
constexpr const char* kFirstReached = "OnFirstPageReached";
constexpr const char* kLastReached = "OnLastPageReached";
constexpr const char* kFirstLeaved = "OnFirstPageLeaved";
constexpr const char* kLastLeaved = "OnLastPageLeaved";

// An unresolved page never sorts before another.
bool ComparePagesByNumber(const reference_ptr<CDiaryPage>& left, const reference_ptr<CDiaryPage>& right) {
    const std::shared_ptr<CDiaryPage> a = left.Lock();
    const std::shared_ptr<CDiaryPage> b = right.Lock();
    return a && b && a->GetPageNumber() < b->GetPageNumber();
}

bool SamePage(const reference_ptr<CDiaryPage>& entry, const CHierarchyObject& page) {
    // Comparing GUIDs needs no lock, so an entry can match even when its object does not resolve.
    return GuidEquals(entry.GetGuid(), page.GetGuid());
}

} // namespace

bool CDiaryTab::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiaryTab;
    bool ok = true;
    // The field is created before the lambda runs, so one failure turns the result false while the
    // remaining fields are still registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    add(SetFieldDescription(classInfo->AddField(CreateReferenceField<CScenario>(
                                "", "Switch page scenario", VELTO_FIELD_OFFSET(C, switchPageScenario))),
                            "Select a scenario to be played on page flip."));
    add(SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                "", "Active page widget", VELTO_FIELD_OFFSET(C, activePageWidget))),
                            "Select a widget to attach the active page to."));
    add(SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                "", "All pages widget", VELTO_FIELD_OFFSET(C, allPagesWidget))),
                            "Select a widget to attach the all pages to."));
    add(SetFieldDescription(classInfo->AddField(CreateReferenceField<CScenario>(
                                "", "Content changed scenario", VELTO_FIELD_OFFSET(C, contentChangedScenario))),
                            "Select a scenario to be played when new content is available."));
    add(classInfo->AddField(CreateReferenceField<CWidget>("", "Template page", VELTO_FIELD_OFFSET(C, templatePage))));
    add(ApplyFieldFlags(classInfo->AddField(CreateIntField("", "current_page", VELTO_FIELD_OFFSET(C, currentPage))),
                        kFieldFlagReported));
    add(classInfo->AddField(CreateReferenceField<CCustomAction>("", "Quit actions", VELTO_FIELD_OFFSET(C, quitActions))));
    for (const char* event : {kFirstReached, kLastReached, kFirstLeaved, kLastLeaved})
        add(AddActionGroupField(classInfo, "Events", event));
    ok = classInfo->AddFunction(MakeFunctionDef("SwitchPages", &C::SwitchPages)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ShowNextPage", &C::ShowNextPage)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ShowPreviousPage", &C::ShowPreviousPage)) != nullptr && ok;
    return ok;
}

CDiaryTab::~CDiaryTab() = default;

std::shared_ptr<CDiaryPageGenerator> CDiaryTab::GetPageGenerator() const {
    return DynamicCast<CDiaryPageGenerator>(pageGenerator_.Lock());
}

bool CDiaryTab::IsResourceScanHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsResourceScan();
}

// The list that currentPage indexes. A resource scan walks every page, locked ones included;
// otherwise only unlocked pages can be reached.
const std::vector<reference_ptr<CDiaryPage>>& CDiaryTab::PageList() const {
    return IsResourceScanHierarchy() ? allPages_ : unlockedPages_;
}

std::int32_t CDiaryTab::GetCurrentPageIndex() const {
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator())
        return generator->GetCurrentPageIndex();
    return currentPage;
}

std::int32_t CDiaryTab::GetPageCount() const {
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator())
        return generator->GetPageCount();
    return pageCount_;
}

bool CDiaryTab::HasNextPage() const {
    // An empty generator has index -1 and count 0, and -1 < -1 is false, so it has no next page.
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator())
        return generator->GetCurrentPageIndex() < generator->GetPageCount() - 1;
    return currentPage + 1 < static_cast<std::int32_t>(PageList().size());
}

bool CDiaryTab::HasPreviousPage() const {
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator())
        return generator->GetCurrentPageIndex() != 0;
    return currentPage > 0;
}

// Turns the negative index that means no page into the first page once the list has one. A
// generator keeps its own index, so currentPage is left alone then.
void CDiaryTab::EnsureCurrentPage() {
    if (!GetPageGenerator() && currentPage < 0 && !PageList().empty())
        currentPage = 0;
}

// Without a scenario the answer is false too, so in list mode stepping from a current page needs
// one. A scenario still playing blocks a second step before the first flip has ended.
bool CDiaryTab::IsSwitchScenarioReady() const {
    const std::shared_ptr<CScenario> scenario = switchPageScenario.Lock();
    return scenario && !scenario->IsPlaying();
}

void CDiaryTab::PlaySwitchPageScenario() {
    if (const std::shared_ptr<CScenario> scenario = switchPageScenario.Lock())
        scenario->Play();
}

void CDiaryTab::ShowNextPage() {
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator()) {
        // No bounds check here: the request may run past the end, and SwitchPages clamps it before
        // use.
        generator->SetRequestedPageIndex(generator->GetRequestedPageIndex() + 1);
        PlaySwitchPageScenario();
        return;
    }
    // With no current page the first step selects page 0 instead of moving past it, and no leave
    // event runs.
    if (!HasCurrentPage()) {
        EnsureCurrentPage();
        PlaySwitchPageScenario();
        return;
    }
    if (!HasNextPage() || !IsSwitchScenarioReady())
        return;
    // HasNextPage held, so the index really moves, and an old value of 0 means the first page was
    // left. The event runs before the scenario starts.
    const std::int32_t old = currentPage++;
    if (old == 0)
        RunEventActions(kFirstLeaved);
    PlaySwitchPageScenario();
}

void CDiaryTab::ShowPreviousPage() {
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator()) {
        generator->SetRequestedPageIndex(generator->GetRequestedPageIndex() - 1);
        PlaySwitchPageScenario();
        return;
    }
    if (!HasCurrentPage()) {
        EnsureCurrentPage();
        PlaySwitchPageScenario();
        return;
    }
    if (!HasPreviousPage() || !IsSwitchScenarioReady())
        return;
    const std::int32_t old = currentPage--;
    // The old page was the last one when its index + 1 equals the unlocked count: with 4 pages,
    // stepping back from index 3 leaves the last page.
    if (static_cast<std::int32_t>(unlockedPages_.size()) == old + 1 && currentPage >= 0)
        RunEventActions(kLastLeaved);
    PlaySwitchPageScenario();
}

bool CDiaryTab::GoToPage(const std::shared_ptr<CHierarchyObject>& page) {
    // Generated pages are not CDiaryPage objects of this tab, so there is nothing to look up.
    if (GetPageGenerator() || !page)
        return false;
    const std::vector<reference_ptr<CDiaryPage>>& pages = PageList();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!SamePage(pages[index], *page))
            continue;
        const std::int32_t old = currentPage;
        currentPage = static_cast<std::int32_t>(index);
        // Switches at once, without the scenario. The reached events of the new page therefore run
        // before the leave events of the old one, the reverse of a step by ShowNextPage.
        SwitchPages();
        // Going to the page already current attaches it again and still returns true, but nothing
        // was left, so no leave event runs.
        if (currentPage != old) {
            if (static_cast<std::int32_t>(unlockedPages_.size()) == old + 1)
                RunEventActions(kLastLeaved);
            if (old == 0)
                RunEventActions(kFirstLeaved);
        }
        return true;
    }
    return false;
}

bool CDiaryTab::SetCurrentPage(std::uint32_t index) {
    // A generator shows the page directly and the result is true whatever the index. In list mode
    // the index is checked, and the page moves only when SwitchPages runs.
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator()) {
        generator->ShowPage(static_cast<std::int32_t>(index), -1);
        RefreshPageNumbers();
        return true;
    }
    if (index >= PageList().size())
        return false;
    currentPage = static_cast<std::int32_t>(index);
    PlaySwitchPageScenario();
    return true;
}

void CDiaryTab::SwitchPages() {
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator()) {
        std::int32_t requested = generator->GetRequestedPageIndex();
        // Clamps to the pages that exist: with 3 pages a request of 5 becomes 2 and -4 becomes 0.
        // With no pages a request of 0 becomes -1, the generator's index for no page.
        requested = requested < 0 ? 0 : std::min(requested, generator->GetPageCount() - 1);
        // Stored back so that requests past the end do not pile up; otherwise as many steps back
        // would be needed before the page changed.
        generator->SetRequestedPageIndex(requested);
        if (requested != generator->GetCurrentPageIndex())
            generator->ShowPage(requested, -1);
        RefreshPageNumbers();
        return;
    }
    // Done before the checks below, so the numbers follow even when a widget is missing and no
    // page can be moved.
    RefreshPageNumbers();
    const std::shared_ptr<CHierarchyObject> active = activePageWidget.Lock();
    const std::shared_ptr<CHierarchyObject> all = allPagesWidget.Lock();
    if (!active || !all || currentPage < 0)
        return;
    // A copy: each move takes the child out of the list.
    const std::vector<CHierarchyObject*> shown = active->GetChildren();
    // Empties the active widget completely, whatever its children are, so that only the current
    // page is under it afterwards. The shared pointer keeps the child alive while it changes
    // parents.
    for (CHierarchyObject* child : shown)
        if (const std::shared_ptr<CHierarchyObject> each = child->GetSelf())
            each->Reparent(all, false);
    const std::vector<reference_ptr<CDiaryPage>>& pages = PageList();
    if (static_cast<std::size_t>(currentPage) < pages.size())
        if (const std::shared_ptr<CDiaryPage> page = pages[static_cast<std::size_t>(currentPage)].Lock())
            page->Reparent(active, false);
    // Both events run for a single unlocked page, which is first and last at once. An empty list
    // also counts as being at the last page.
    if (currentPage == 0)
        RunEventActions(kFirstReached);
    if (unlockedPages_.empty() || static_cast<std::int32_t>(unlockedPages_.size()) == currentPage + 1)
        RunEventActions(kLastReached);
}

void CDiaryTab::OnContentChanged(const std::shared_ptr<CHierarchyObject>& page) {
    if (GetPageGenerator()) {
        RefreshPageNumbers();
        if (const std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(GetDiary()))
            diary->AddContent(DynamicCast<CDiaryTab>(GetSelf()), DynamicCast<CDiaryPage>(page));
        return;
    }
    const std::shared_ptr<CDiaryPage> diaryPage = DynamicCast<CDiaryPage>(page);
    // A page already listed is not added twice, and an object that is not a CDiaryPage changes
    // nothing in the list; the diary is told in both cases.
    if (diaryPage &&
        std::none_of(unlockedPages_.begin(), unlockedPages_.end(),
                     [&](const reference_ptr<CDiaryPage>& entry) { return SamePage(entry, *diaryPage); })) {
        unlockedPages_.emplace_back();
        unlockedPages_.back().AssignShared(diaryPage);
        // The first page ever unlocked becomes the current one here, before SwitchPages needs a
        // valid index to attach it.
        EnsureCurrentPage();
        SwitchPages();
        // A new page stands at the end and takes the last number, so sorting by number later keeps
        // the order of unlocking.
        NumberPages();
        RunEventActions("OnContentChanged");
    }
    if (const std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(GetDiary()))
        diary->AddContent(DynamicCast<CDiaryTab>(GetSelf()), diaryPage);
}

std::shared_ptr<CHierarchyObject> CDiaryTab::GetDiary() {
    // The diary found is remembered and the walk is not repeated; while none is found, each call
    // searches again.
    if (diary_.IsNull())
        for (CHierarchyObject* parent = GetParentObject(); parent != nullptr; parent = parent->GetParentObject())
            if (dynamic_cast<CDiary*>(parent) != nullptr) {
                diary_.AssignObject(parent->GetSelf());
                break;
            }
    return DynamicCast<CHierarchyObject>(diary_.Lock());
}

void CDiaryTab::ShowInDiary() {
    if (const std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(GetDiary()))
        diary->ShowTab(DynamicCast<CDiaryTab>(GetSelf()));
}

void CDiaryTab::ShowTemplatePage() {
    if (const std::shared_ptr<CWidget> page = templatePage.Lock()) {
        // Both are set because a visible widget with alpha 0 would still not be seen.
        page->SetVisible(true);
        page->SetAlpha(1.0f);
    }
}

void CDiaryTab::RefreshPageNumbers() {
    // Searches the whole subtree at each refresh, so labels inside the pages are found too, as are
    // labels added since the last one.
    if (const auto labels = CollectDescendantsOfClass(CDiaryPageNumber::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : labels->GetObjects())
            if (auto* label = dynamic_cast<CDiaryPageNumber*>(object.get()))
                label->Refresh();
}

void CDiaryTab::FindPageGenerator() {
    // Cleared first, so a tab without a generator child ends in list mode. Only direct children
    // count, and the first match wins.
    pageGenerator_ = reference_ptr<CHierarchyObject>();
    for (CHierarchyObject* child : GetChildren())
        if (dynamic_cast<CDiaryPageGenerator*>(child) != nullptr) {
            pageGenerator_.AssignObject(child->GetSelf());
            return;
        }
}

void CDiaryTab::CollectPages() {
    allPages_.clear();
    unlockedPages_.clear();
    if (const auto pages = CollectDescendantsOfClass(CDiaryPage::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : pages->GetObjects())
            if (const std::shared_ptr<CDiaryPage> page = DynamicCast<CDiaryPage>(object)) {
                allPages_.emplace_back();
                allPages_.back().AssignShared(page);
            }
    if (!IsResourceScanHierarchy()) {
        for (const reference_ptr<CDiaryPage>& entry : allPages_)
            if (const std::shared_ptr<CDiaryPage> page = entry.Lock(); page && page->IsUnlocked())
                unlockedPages_.push_back(entry);
        // Equal numbers keep the order in which the pages were collected. The numbers are then
        // made gapless: pages numbered 2, 5 and 5 become 0, 1 and 2.
        std::stable_sort(unlockedPages_.begin(), unlockedPages_.end(), ComparePagesByNumber);
        NumberPages();
        return;
    }
    // In a scan nothing is unlocked or numbered, so the count is 0 although PageList returns all
    // pages.
    pageCount_ = 0;
}

void CDiaryTab::NumberPages() {
    pageCount_ = static_cast<std::int32_t>(unlockedPages_.size());
    // An entry that no longer resolves still uses up its index, so page numbers stay equal to list
    // positions.
    for (std::size_t index = 0; index < unlockedPages_.size(); ++index)
        if (const std::shared_ptr<CDiaryPage> page = unlockedPages_[index].Lock())
            page->SetPageNumber(static_cast<std::int32_t>(index));
}

void CDiaryTab::OnLoaded() {
    CWidget::OnLoaded();
    // Once the tab was entered, another load leaves the mode, the lists and the current page as
    // they are.
    if (entered_)
        return;
    FindPageGenerator();
    if (!GetPageGenerator())
        CollectPages();
    // Last, since it asks for the generator and reads the page list, which the steps above set up.
    EnsureCurrentPage();
}

void CDiaryTab::OnEnter() {
    CWidget::OnEnter();
    if (entered_)
        return;
    SwitchPages();
    if (const std::shared_ptr<CDiaryPageGenerator> generator = GetPageGenerator()) {
        const std::int32_t current = generator->GetCurrentPageIndex();
        const std::int32_t count = generator->GetPageCount();
        // The first entry runs one event for each end, so the actions match the starting page: at
        // index 1 of 3 both leave events run, at index 0 of 1 both reached events.
        RunEventActions(current <= 0 ? kFirstReached : kFirstLeaved);
        RunEventActions(count == current + 1 || count == 0 ? kLastReached : kLastLeaved);
    } else {
        RunEventActions(currentPage > 0 ? kFirstLeaved : kFirstReached);
        RunEventActions(unlockedPages_.empty() || static_cast<std::int32_t>(unlockedPages_.size()) == currentPage + 1
                            ? kLastReached
                            : kLastLeaved);
    }
    // Set at the end of the first entry; later entries run only the base class's part.
    entered_ = true;
}

// Quit actions hold the tab back only while they resolve, have not run yet and the tab is visible.
bool CDiaryTab::IsQuitPending() const { return !quitActions.IsNull() && quitActions.Lock() && !quitDone_ && IsVisible(); }

// Waiting quit actions count as an animation, so the tab reports itself busy until
// FinishAnimations has triggered them.
bool CDiaryTab::IsAnimating() const { return IsQuitPending() || CWidget::IsAnimating(); }

void CDiaryTab::FinishAnimations() {
    StopAnimations();
    // Tested after the animations stop. A hidden tab triggers nothing and leaves quitDone_ unset,
    // so its actions can still run once it is visible.
    if (!IsQuitPending())
        return;
    if (const std::shared_ptr<CCustomAction> action = quitActions.Lock())
        action->Trigger(false);
    // Makes the tab stop reporting a pending quit; further calls then only stop animations and do
    // not trigger the actions again.
    quitDone_ = true;
}

} // namespace Velto
