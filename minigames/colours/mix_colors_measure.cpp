/*
 * Stores a level as text and treats it as a whole number whenever a pour is tested, added up or
 * drawn. IsStateCompatible turns away pours once the measure is full, and Receive splits the given
 * amount between this measure and the giver. The display side fades one panel in and the others
 * out, and the first panel's fade reports the end of the busy period.
 */
#include "minigames/colours/mix_colors_measure.h"

#include "core/value_text.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGMeasure, CMixColorsMGObject, "CMixColorsMGMeasure", 0);

namespace {

// Handler name given to the panel triggers; it has to stay equal to the name of the method that
// ends the state change.
constexpr const char* kMeasureAnimEnd = "OnStateChangeAnimEnd";

} // namespace

bool CMixColorsMGMeasure::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGMeasure;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateIntField("", "Capacity", VELTO_FIELD_OFFSET(C, capacity_))),
                                  "Maximum capacity of this measure") != nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceVectorField<CPanel>("", "Fill state panels",
                                                                                    VELTO_FIELD_OFFSET(C, fillPanels_))),
                             "Panels used to represent diffrent fill levels of measure. ") != nullptr &&
         ok;
    return ok;
}

CMixColorsMGMeasure::CMixColorsMGMeasure() { compareSkip_ = 1; }
CMixColorsMGMeasure::~CMixColorsMGMeasure() = default;

std::int32_t CMixColorsMGMeasure::GetUnits() const { return StringToInt(amount_); }

std::shared_ptr<CPanel> CMixColorsMGMeasure::FirstFillPanel() const {
    return fillPanels_.empty() ? nullptr : fillPanels_.front().Lock();
}

bool CMixColorsMGMeasure::IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) {
    // With the default capacity of 0 there is no room, so such a measure accepts nothing.
    if (!CMixColorsMGObject::IsStateCompatible(piece))
        return false;
    // Wide enough that a huge saved amount cannot overflow the difference.
    return static_cast<std::int64_t>(capacity_) - GetUnits() > 0;
}

void CMixColorsMGMeasure::Receive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    if (piece) {
        const std::int64_t mine = GetUnits();
        const std::int64_t free = static_cast<std::int64_t>(capacity_) - mine;
        AssignColor(piece->GetColorName());
        // An empty amount marks an endless source: the measure is filled to capacity and the giver
        // keeps its state.
        if (piece->GetAmount().empty()) {
            AssignAmount(IntToString(capacity_));
        } else {
            const std::int64_t given = StringToInt(piece->GetAmount());
            // With capacity 5 and 3 units inside, free is 2. A pour of 4 fills the measure to 5
            // and leaves 2 with the giver; a pour of 2 is not greater than free, so the sum 5 is
            // stored and the giver is emptied.
            if (free < given) {
                AssignAmount(IntToString(capacity_));
                piece->SetStateProperty(1, IntToString(static_cast<std::int32_t>(given - free)));
            } else {
                AssignAmount(IntToString(static_cast<std::int32_t>(given + mine)));
                piece->ClearState();
            }
        }
    }
    CMixColorsMGObject::Receive(piece);
}

void CMixColorsMGMeasure::ShowStateChange(bool instant) {
    // Without its first panel no fade would end a busy period: the change shows nothing.
    if (!GetMinigame() || !FirstFillPanel())
        return;
    BeginStateChange(instant);
    if (!instant)
        return;
    // Follows BeginStateChange, so that fades begun by that call are brought to their end as well.
    for (const reference_ptr<CPanel>& entry : fillPanels_)
        if (const std::shared_ptr<CPanel> panel = entry.Lock())
            panel->FinishAnimations();
}

void CMixColorsMGMeasure::StartStateAnimation() {
    const std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    const std::shared_ptr<CPanel> first = FirstFillPanel();
    if (!minigame || !first) {
        EndStateChange();
        return;
    }
    const color shown = minigame->GetColorByName(color_);
    const float seconds = minigame->GetStateAnimationTime();
    const std::int64_t units = GetUnits();
    // Connected before the fades start, so a fade that ends at once still closes the period.
    first->ConnectTriggerOnce("OnFadeInFinished", LockSelf(), kMeasureAnimEnd, false);
    // Both endings are connected because the first panel fades in only at one unit and fades out
    // at other levels. All panels share the same duration, so this one stands for the rest.
    first->ConnectTriggerOnce("OnFadeOutFinished", LockSelf(), kMeasureAnimEnd, false);
    for (std::size_t i = 0; i < fillPanels_.size(); ++i) {
        const std::shared_ptr<CPanel> panel = fillPanels_[i].Lock();
        if (!panel)
            continue;
        // Panel i stands for i + 1 units: at 3 units the panel at index 2 fades in. At 0 units, or
        // above the number of panels, none matches and all fade out. An unresolved entry still
        // keeps its index, so later panels do not shift.
        if (static_cast<std::int64_t>(i) + 1 == units) {
            // Alpha starts at zero so the tint appears through the fade rather than at once.
            panel->SetColor({shown.r, shown.g, shown.b, 0.0f});
            panel->FadeIn(seconds);
        } else {
            panel->FadeOut(seconds);
        }
    }
}

void CMixColorsMGMeasure::OnStateChangeAnimEnd() { EndStateChange(); }

} // namespace Velto
