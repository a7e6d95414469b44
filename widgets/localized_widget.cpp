/*
 * Compares the engine's current language with the listed ones, ignoring ASCII case, and keeps the
 * answer in a flag that IsVisible combines with the widget's own visibility. SetHierarchy and
 * OnLoaded both repeat the comparison after the base class has run, and the widget stays hidden
 * until one of them finds a match.
 */
#include "widgets/localized_widget.h"

#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLocalizedWidget, CWidget, "CLocalizedWidget", 0);

bool CLocalizedWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLocalizedWidget;
    SetFieldDescription(classInfo->AddField(CreateStringListField("", "Visible Localizations",
                                                                  VELTO_FIELD_OFFSET(C, localizations_))),
                        "Localizations for which widget would be visible");
    return true;
}

void CLocalizedWidget::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CWidget::SetHierarchy(hierarchy);
    UpdateMatch();
}

void CLocalizedWidget::OnLoaded() {
    CWidget::OnLoaded();
    UpdateMatch();
}

void CLocalizedWidget::UpdateMatch() {
    IKyve* core = GetEngineCore();
    std::string language = core ? core->GetCurrentLanguage() : std::string();
    ToLowerAscii(language);
    // The loop goes on after a match because it also normalizes the stored list: "EN" becomes "en"
    // even when an earlier entry already matched.
    for (std::string& entry : localizations_) {
        ToLowerAscii(entry);
        if (!matched_ && entry == language)
            matched_ = true;
    }
}

bool CLocalizedWidget::IsVisible() const { return matched_ && CWidget::IsVisible(); }

} // namespace Velto
