#pragma once
// CDiary: the diary book, a full-screen panel holding the diary's tabs. It knows whether
// content was added that the player has not seen, picks the tab to show and tells its
// button (reached through its interface) about new and read content. The diary loaded last
// is GetDiary's.
#include "reflection/reference_ptr.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CDiaryPage;
class CDiaryTab;
class IDiaryButtonTarget;

class CDiary : public CPanel, public IDiaryTarget {
public:
    ~CDiary() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A new diary is a half-transparent black sheet over the 1024 x 768 screen.
    void OnCreated(bool createdWhileLoading) override;
    // The first load into a game hides it once; later loads keep the saved visibility.
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // A left click or a touch closes the diary through its button.
    void MouseClick(std::int32_t button, const vec2& position) override;

    // Shows the page in its tab and the tab (both given), tells the button, marks unread.
    virtual void AddContent(const std::shared_ptr<CDiaryTab>& tab, const std::shared_ptr<CDiaryPage>& page);
    virtual void MarkContentRead();
    virtual bool HasUnreadContent() const { return unreadContent_; }
    virtual void SetDiaryButton(const std::shared_ptr<CHierarchyObject>& button);
    void ShowTab(const std::shared_ptr<CHierarchyObject>& tab) override;
    // Visible and at an absolute alpha of at least 1.
    virtual bool IsFullyShown() const;
    // Visible and above an absolute alpha of 0.01.
    virtual bool IsShowing() const;

    std::shared_ptr<CHierarchyObject> GetDiaryButton() override;
    // Called by the button as it opens the diary: page numbers refreshed, the opening reported.
    void OnOpened();

private:
    IDiaryButtonTarget* ButtonTarget(std::shared_ptr<CHierarchyObject>& keep);

    bool unreadContent_ = false;
    reference_ptr<CHierarchyObject> diaryButton_;
    bool gameInitialized_ = false;
};

// The diary loaded last; empty when none is.
std::shared_ptr<CDiary> GetDiary();

} // namespace Velto
