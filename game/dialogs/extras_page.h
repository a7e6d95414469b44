#pragma once
// CExtrasPage: one page of the extras screens. It names its parent page, and the container
// that collected it shows it together with its chain of ancestors: showing a page hides the
// branch shown before, tells the ancestors that a child is on top and fades each page as its
// settings ask. "OnShowPage", "OnShowChildPage" and "OnHidePage" fire the trigger, then the
// event's actions.
#include "reflection/reference_ptr.h"
#include "scripting/targets/dialogs.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CExtrasPageContainer;

class CExtrasPage : public CWidget, public IExtrasPageTarget {
public:
    enum EPageState : std::uint8_t { kHidden = 0, kShown = 1, kChildOnTop = 2 };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The owner container's ShowPage with this page, animated; false without a container.
    bool ShowPageInContainer();
    bool Show() override { return ShowPageInContainer(); }
    using CWidget::Show;
    std::shared_ptr<CExtrasPage> GetParentPage() const;

    virtual void ShowSelf(bool instant);
    virtual void ChildShown(bool instant);
    virtual void HideSelf(bool instant);

    std::uint8_t GetPageState() const { return pageState_; }
    void SetPageState(std::uint8_t state) { pageState_ = state; }
    void SetOwnerContainer(const std::shared_ptr<CExtrasPageContainer>& container) { owner_ = container; }

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    reference_ptr<CExtrasPage> parentPage;
    bool fadeInOnShow = true;
    bool fadeOutOnHide = true;
    bool fadeOutOnChildShow = true;
    float defaultFadeTime = 0.2f;

private:
    void Fire(const char* event);
    float FadeSeconds(bool instant) const { return instant ? 0.0f : defaultFadeTime; }

    std::uint8_t pageState_ = kHidden;
    std::weak_ptr<CExtrasPageContainer> owner_;
};

} // namespace Velto
