/*
 * Measures how far one rectangle of a charcoal target's grid has been rubbed in and fires an event
 * once at a set share. Attach must come first: it turns the widget's rectangle into a cell range
 * and stores the most coverage that range can hold. Update then asks the target for the current
 * coverage of the same range and divides it by that maximum.
 */
#include "game/charcoal/charcoal_sub_region.h"

#include "game/charcoal/charcoal_target.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CCharcoalSubRegion, CHierarchyObject, "CCharcoalSubRegion", 8);

bool CCharcoalSubRegion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCharcoalSubRegion;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateReferenceField<CWidget>("", "Region", VELTO_FIELD_OFFSET(C, region_)));
    add(CreateFloatField("", "Percentage Threshold", VELTO_FIELD_OFFSET(C, threshold)));
    ApplyFieldFlags(add(CreateIntField("", "Mapped X", VELTO_FIELD_OFFSET(C, mappedX_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateIntField("", "Mapped Y", VELTO_FIELD_OFFSET(C, mappedY_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateIntField("", "Mapped W", VELTO_FIELD_OFFSET(C, mappedW_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateIntField("", "Mapped H", VELTO_FIELD_OFFSET(C, mappedH_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateIntField("", "Sum", VELTO_FIELD_OFFSET(C, sum_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "Finished", VELTO_FIELD_OFFSET(C, finished_))), kFieldFlagReported);
    ok = AddActionGroupField(classInfo, "Events", "OnFinished") != nullptr && ok;
    return ok;
}

CCharcoalSubRegion::CCharcoalSubRegion() = default;

CCharcoalSubRegion::~CCharcoalSubRegion() = default;

void CCharcoalSubRegion::SetRegion(const std::shared_ptr<CWidget>& region) { region_ = region; }

void CCharcoalSubRegion::Attach(const std::shared_ptr<CCharcoalTarget>& target) {
    const std::shared_ptr<CWidget> region = region_.Lock();
    if (!region || !target)
        return;
    target->MapRegionToGrid(region, mappedX_, mappedY_, mappedW_, mappedH_);
    sum_ = target->GetMaxCoverage(mappedX_, mappedY_, mappedW_, mappedH_);
}

void CCharcoalSubRegion::Update(const std::shared_ptr<CCharcoalTarget>& target) {
    if (!region_.Lock() || !target)
        return;
    coverage_ = target->GetCoverage(mappedX_, mappedY_, mappedW_, mappedH_);
    // A sum of 0 means Attach stored no range or the range holds no counted vertex, and the
    // division below needs it nonzero. coverage_ is taken before this test, so it keeps following
    // the grid after finishing.
    if (sum_ == 0 || finished_)
        return;
    const float share = static_cast<float>(coverage_) / static_cast<float>(sum_);
    // With 25 counted vertices the sum is 6375; a coverage of 4000 gives 0.627, which passes the
    // default 0.6.
    if (threshold <= share) {
        // Set before the actions run, so an Update they trigger cannot fire the event again.
        finished_ = true;
        RunEventActions("OnFinished");
    }
}

} // namespace Velto
