#pragma once
// CDiaryPage: one page of a diary tab's book, locked until a script unlocks it (directly or
// through one of its contents); its "page_number" keeps the book order across saves.
// CDiaryPageContent: a piece of a page, shown once unlocked; unlocking it unlocks its page.
#include "scripting/targets/diary_targets.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CDiaryTab;

class CDiaryPage : public CWidget, public IDiaryPageTarget {
public:
    ~CDiaryPage() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // In a game hierarchy the page shows only when unlocked.
    void OnLoaded() override;

    // Shows the page, sets "unlocked" through its property and tells the tab. The content
    // that unlocked it, if any, is not used.
    virtual void Unlock(const std::shared_ptr<CHierarchyObject>& content);
    virtual bool IsUnlocked() const { return unlocked_; }
    virtual void SetPageNumber(std::int32_t number);
    virtual std::int32_t GetPageNumber() const { return pageNumber_; }

    void ShowInTab() override;
    // The nearest tab above; empty when there is none.
    std::shared_ptr<CDiaryTab> FindTab() const;

private:
    bool unlocked_ = false;
    std::int32_t pageNumber_ = -1;
};

class CDiaryPageContent : public CWidget, public IDiaryPageContentTarget {
public:
    ~CDiaryPageContent() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;

    // "unlocked" and "Visible" set through their properties, then its page unlocked.
    void Unlock() override;
    bool IsUnlocked() const { return unlocked_; }
    // The nearest page above; empty when there is none.
    std::shared_ptr<CDiaryPage> FindPage() const;

private:
    void SetVisibleProperty(bool visible);

    bool unlocked_ = false;
};

} // namespace Velto
