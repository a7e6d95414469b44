#pragma once
// CPageContainer: a panel whose children are pages shown one at a time (help, extras). A
// switch fades the old page out while the new one fades in, moves the two navigation buttons
// in and out, runs the new page's "OnShow" actions once it is shown and fires
// "OnShowNewPage" at the end of each of the two fades. CPage is the usual page: a panel with
// the "OnShow" action list.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CPageContainer : public CPanel {
public:
    static constexpr float kPageFadeSeconds = 0.125f;

    ~CPageContainer() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // On the last page, nothing; with no page shown, page 1.
    virtual void ShowNextPage();
    // On page 1 or with no page shown, nothing.
    virtual void ShowPrevPage();
    virtual void ShowFirstPage();
    virtual void ShowLastPage();
    // Page k from 1 up to the child count (a number past the pages addresses the common
    // page); any other number and the current one change nothing. The answer is k.
    virtual std::int32_t ShowPage(std::int32_t k);

    // The first child in child order whose "Visible" is set, from 1; 0 when none is.
    std::int32_t GetCurrentPage() const;
    // The children, without the common page.
    std::int32_t GetPageCount() const;
    // The first load lays the pages out: page 1 and the common page shown, the rest hidden.
    void OnLoaded() override;

    reference_ptr<CWidget> nextPageButton;
    reference_ptr<CWidget> prevPageButton;
    bool hasCommonPage = false;

private:
    // The fades' end fires "OnShowNewPage".
    void OnNewPage();
    void ShowButton(const reference_ptr<CWidget>& button, bool shown);

    bool pagesInitialized_ = false;
};

class CPage : public CPanel {
public:
    ~CPage() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

private:
    // Runs the "OnShow" actions.
    void OnShowPage();
};

} // namespace Velto
