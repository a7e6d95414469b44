#pragma once
// CDiaryTab: one book of a diary. Only unlocked pages are in it during play, in the order they
// were unlocked (a resource-scan hierarchy lists every page); the current page sits under the
// "Active page widget", the others under the "All pages widget". Next and previous only
// change the index and start the "Switch page scenario": the page shown changes when
// "SwitchPages" is called. A tab holding a page generator leaves index and count to it.
#include "reflection/reference_ptr.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CCustomAction;
class CDiary;
class CDiaryPage;
class CDiaryPageGenerator;
class CScenario;

class CDiaryTab : public CWidget, public IDiaryTabTarget {
public:
    ~CDiaryTab() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // While the quit actions wait for FinishAnimations.
    bool IsAnimating() const override;
    using CWidget::IsAnimating;
    // Runs the quit actions once, on a visible tab.
    void FinishAnimations();
    void OnEnter() override;
    void OnLoaded() override;

    void ShowNextPage() override;
    void ShowPreviousPage() override;
    // Makes the page current and attaches it; false for a page not in the book.
    bool GoToPage(const std::shared_ptr<CHierarchyObject>& page);
    bool SetCurrentPage(std::uint32_t index);
    bool HasNextPage() const override;
    bool HasPreviousPage() const override;
    void SwitchPages() override;
    void PlaySwitchPageScenario();
    void OnContentChanged(const std::shared_ptr<CHierarchyObject>& page) override;
    std::shared_ptr<CHierarchyObject> GetDiary() override;

    std::int32_t GetCurrentPageIndex() const;
    std::int32_t GetPageCount() const;
    bool HasCurrentPage() const { return GetCurrentPageIndex() >= 0; }
    void EnsureCurrentPage();
    void ShowInDiary();
    void ShowTemplatePage();
    void RefreshPageNumbers();
    bool IsResourceScanHierarchy() const;

    const std::vector<reference_ptr<CDiaryPage>>& GetAllPages() const { return allPages_; }
    const std::vector<reference_ptr<CDiaryPage>>& GetUnlockedPages() const { return unlockedPages_; }
    std::shared_ptr<CDiaryPageGenerator> GetPageGenerator() const;

    reference_ptr<CScenario> switchPageScenario;
    reference_ptr<CHierarchyObject> activePageWidget;
    reference_ptr<CHierarchyObject> allPagesWidget;
    reference_ptr<CScenario> contentChangedScenario;
    reference_ptr<CWidget> templatePage;
    std::int32_t currentPage = -1;
    reference_ptr<CCustomAction> quitActions;

private:
    void FindPageGenerator();
    void CollectPages();
    void NumberPages();
    bool IsQuitPending() const;
    bool IsSwitchScenarioReady() const;
    const std::vector<reference_ptr<CDiaryPage>>& PageList() const;

    bool entered_ = false;
    reference_ptr<CHierarchyObject> pageGenerator_;
    reference_ptr<CHierarchyObject> diary_;
    std::vector<reference_ptr<CDiaryPage>> allPages_;
    std::vector<reference_ptr<CDiaryPage>> unlockedPages_;
    std::int32_t pageCount_ = 0;
    bool quitDone_ = false;
};

} // namespace Velto
