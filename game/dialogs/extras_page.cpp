/*
 * Gives an extras page its reactions to being shown, covered by a child or hidden: each fires its
 * events first and then fades if the page's settings ask for it. The container chooses the pages
 * and the order, and calls these methods; a page's own show request goes back to that container.
 * ShowSelf and ChildShown expect the caller to have set the page state already, whereas HideSelf
 * sets it itself.
 */
#include "game/dialogs/extras_page.h"

#include "game/dialogs/extras_page_container.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CExtrasPage, CWidget, "CExtrasPage", 0);

namespace {

// Used both to register the field and to recognise it in OnNotification, so the two cannot drift
// apart.
constexpr const char* kParentPage = "Parent Page";
constexpr const char* kOnShowPage = "OnShowPage";
constexpr const char* kOnShowChildPage = "OnShowChildPage";
constexpr const char* kOnHidePage = "OnHidePage";

} // namespace

bool CExtrasPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CExtrasPage;
    classInfo->AddField(CreateReferenceField<CExtrasPage>("", kParentPage, VELTO_FIELD_OFFSET(C, parentPage)));
    classInfo->AddField(CreateBoolField("", "Fade In On Show", VELTO_FIELD_OFFSET(C, fadeInOnShow)));
    classInfo->AddField(CreateBoolField("", "Fade Out On Hide", VELTO_FIELD_OFFSET(C, fadeOutOnHide)));
    classInfo->AddField(CreateBoolField("", "Fade Out On Child Show", VELTO_FIELD_OFFSET(C, fadeOutOnChildShow)));
    classInfo->AddField(CreateFloatField("", "Default Fade Time", VELTO_FIELD_OFFSET(C, defaultFadeTime)));
    for (const char* event : {kOnShowPage, kOnShowChildPage, kOnHidePage}) {
        AddActionGroupField(classInfo, "Events", event);
        classInfo->AddTrigger(CreateVoidTriggerDef(event));
    }
    return true;
}

void CExtrasPage::Fire(const char* event) {
    // The event's actions may delete the page.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger(event);
    RunEventActions(event);
}

// The container is held weakly, so a page that was never collected, or whose container is gone,
// returns false and changes nothing.
bool CExtrasPage::ShowPageInContainer() {
    const std::shared_ptr<CExtrasPageContainer> container = owner_.lock();
    return container && container->ShowPage(DynamicCast<CExtrasPage>(LockSelf()), false);
}

std::shared_ptr<CExtrasPage> CExtrasPage::GetParentPage() const { return parentPage.Lock(); }

// With "Fade In On Show" off only the events run, and visibility is left to whatever they do. An
// instant show takes the same path with a fade of 0 seconds.
void CExtrasPage::ShowSelf(bool instant) {
    Fire(kOnShowPage);
    if (fadeInOnShow) {
        ShowNow();
        FadeIn(FadeSeconds(instant));
    }
}

void CExtrasPage::ChildShown(bool instant) {
    Fire(kOnShowChildPage);
    if (fadeOutOnChildShow)
        FadeOut(FadeSeconds(instant));
}

void CExtrasPage::HideSelf(bool instant) {
    // The state changes before the events, so an action that asks for it already sees the page as
    // hidden.
    pageState_ = kHidden;
    Fire(kOnHidePage);
    if (fadeOutOnHide)
        FadeOut(FadeSeconds(instant));
}

// Only a direct self-reference is removed here, after the base class has handled the change.
// Longer loops, such as two pages naming each other, remain and are cut in PageChain.
void CExtrasPage::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    // A page cannot be its own parent.
    if (field && field->GetName() == kParentPage && parentPage.Lock().get() == this)
        parentPage = std::shared_ptr<CExtrasPage>();
}

} // namespace Velto
