/*
 * Script actions that forward game events to the core's event reporter, which is looked up again
 * on every run. Reporting is optional: without a core or a reporter the reporting actions do
 * nothing and still succeed, so a script does not fail for lack of them. Unlike the rating
 * actions, no Execute here asks whether the action should be skipped. The editable actions
 * register their fields through one helper that adds a field and its description together.
 */
#include "featurepack/scripting/report_actions.h"

#include "core/event_reporter_interface.h"
#include "featurepack/scripting/feature_pack_action.h"
#include "hierarchy/hierarchy_object.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPReportShowAchievementsDialogAction, CActionLogic, "CFPReportShowAchievementsDialogAction", 0);
VELTO_RTTI_CLASS(CFPReportShowHelpDialogAction, CActionLogic, "CFPReportShowHelpDialogAction", 0);
VELTO_RTTI_CLASS(CFPReportOpenStrategyGuideAction, CActionLogic, "CFPReportOpenStrategyGuideAction", 0);
VELTO_RTTI_CLASS(CFPReportCustomEventAction, CActionLogic, "CFPReportCustomEventAction", 0);
VELTO_RTTI_CLASS(CFPK4ReportAction, CActionLogic, "CFPK4ReportAction", 0);
// Registered like the others but without an Execute of its own, so the inherited one supplies the
// answer.
VELTO_RTTI_CLASS(CFPShowNativeAchievementDialogAction, CActionLogic, "CFPShowNativeAchievementDialogAction", 0);

namespace {

// Null without a core as well as without a reporter, so callers need a single test.
std::shared_ptr<IEventReporter> Reporter() {
    IKyve* core = GetFeaturePackCore();
    return core ? core->GetEventReporter() : nullptr;
}

// Takes over the field and gives false when SetFieldDescription returns null, so one result covers
// both steps.
bool AddDescribed(const std::shared_ptr<CClassTypeInfo>& classInfo, std::shared_ptr<CClassField> field,
                  const char* description) {
    return SetFieldDescription(classInfo->AddField(std::move(field)), description) != nullptr;
}

} // namespace

bool CFPReportShowAchievementsDialogAction::Execute() {
    if (const auto reporter = Reporter())
        reporter->ReportShowAchievementsDialog();
    return true;
}

bool CFPReportShowHelpDialogAction::Execute() {
    if (const auto reporter = Reporter())
        reporter->ReportShowHelpDialog();
    return true;
}

bool CFPReportOpenStrategyGuideAction::Execute() {
    if (const auto reporter = Reporter())
        reporter->ReportOpenStrategyGuide();
    return true;
}

bool CFPReportCustomEventAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPReportCustomEventAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribed(classInfo, CreateStringField("", "Event Name", VELTO_FIELD_OFFSET(C, eventName)),
                           "Name of reported event");
    // Evaluated before "ok" so that one failed field does not keep the later ones from being
    // registered.
    ok = AddDescribed(classInfo, CreateReferenceField<CHierarchyObject>("", "Object", VELTO_FIELD_OFFSET(C, object)),
                      "Object for which event is invoked") &&
         ok;
    ok = AddDescribed(classInfo, CreateBoolField("", "Is Session Event", VELTO_FIELD_OFFSET(C, sessionEvent)),
                      "Describes if event is game session event") &&
         ok;
    return ok;
}

bool CFPReportCustomEventAction::Execute() {
    const auto reporter = Reporter();
    if (!reporter)
        return true;
    // Declared outside the if because the reporter receives a pointer into this string, which has
    // to stay valid until the call returns.
    std::string path;
    const auto target = DynamicCast<CHierarchyObject>(object.LockUnchecked());
    if (target)
        path = target->GetFullPath();
    // A null path means there is no object, which differs from an object whose path is empty. The
    // event is still reported without an object.
    reporter->ReportCustomEvent(eventName.c_str(), target ? path.c_str() : nullptr, sessionEvent);
    return true;
}

bool CFPK4ReportAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(classInfo, CreateStringField("", "Argument", VELTO_FIELD_OFFSET(CFPK4ReportAction, argument)),
                        "The argument of the publisher's cross-promotion report.");
}

bool CFPK4ReportAction::Execute() {
    IKyve* core = GetFeaturePackCore();
    // A missing locale system is a failure here, whereas the reporting actions above treat a
    // missing reporter as success.
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    if (!locale)
        return false;
    // The publisher's report has no implementation on this platform: the text goes nowhere.
    (void)locale->GetText(argument.c_str());
    return true;
}

} // namespace Velto
