/*
 * Routes each change of the progress value through the handler of its own notification, where the
 * range is enforced and the finish event is started. A value outside the range takes two passes:
 * the first stores the corrected value and posts again, the second does the work.
 */
#include "widgets/base_progress_bar.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CBaseProgressBar, CWidget, "CBaseProgressBar", 0);

namespace {

CFieldHandle valueField;

} // namespace

bool CBaseProgressBar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBaseProgressBar;
    CClassTypeInfo::BeginGroup("");
    valueField.Assign(SetFieldDescription(
        classInfo->AddField(CreateFloatField("", "Value", VELTO_FIELD_OFFSET(C, value_))), "Current progress value."));
    SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", "OnDone")),
                                                    kFieldFlagEditorKind1),
                                    FindClassListProvider("CActionLogic")),
                      "Logic");
    return true;
}

void CBaseProgressBar::SetValue(float value) {
    value_ = value;
    // The handle is filled by RegisterMembers; until then the value is stored without a
    // notification.
    if (const std::shared_ptr<CClassField> field = valueField.Get())
        PostNotification(field);
}

void CBaseProgressBar::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!valueField.Matches(field))
        return;
    // NaN from a script or a file counts as no progress.
    const float corrected = std::isnan(value_) ? 0.0f : (value_ < 0.0f ? 0.0f : (value_ > 1.0f ? 1.0f : value_));
    // For example 1.5 is stored as 1 and posted again; the second pass finds 1 unchanged, so the
    // repetition ends there.
    if (corrected != value_ || std::isnan(value_)) {
        // The corrected value is stored and notified again; that notification does the rest.
        value_ = corrected;
        PostNotification(field);
        return;
    }
    UpdateProgress();
    if (value_ == 1.0f) {
        // An action may release the last other reference to this bar, so one is held until the
        // actions return.
        const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
        RunEventActions("OnDone");
    }
}

} // namespace Velto
