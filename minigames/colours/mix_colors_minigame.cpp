/*
 * Coordinates the containers below it: OnLoaded caches them for input switching, and BuildBoard
 * gives each a link back to this minigame. Containers bracket their animations with BeginBusy and
 * EndBusy, and input is off while the count is above zero. When the count returns to zero, EndBusy
 * runs a pending stage: event, optional reset, then the check that may finish the game. Most other
 * operations walk the object tree again instead of relying on the cache.
 */
#include "minigames/colours/mix_colors_minigame.h"

#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/colours/mix_colors_color_descriptor.h"
#include "minigames/colours/mix_colors_condition.h"
#include "minigames/colours/mix_colors_measure.h"
#include "minigames/colours/mix_colors_mixer.h"
#include "minigames/colours/mix_colors_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMinigame, CBaseMinigame, "CMixColorsMinigame", 0);

namespace {

std::shared_ptr<CDropDownList> ColorDescriptorClassList() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    if (list)
        FillClassDropDown(*list, "CMixColorsMGColorDescriptor");
    return list;
}

// Walks depth first and appends to the list without clearing it. A match does not stop the
// descent, so a container nested inside another container is found too.
template <class T>
void CollectOfClass(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<T>>& list) {
    if (!object)
        return;
    if (std::shared_ptr<T> found = DynamicCast<T>(object))
        list.push_back(std::move(found));
    for (std::size_t i = 0; i < object->GetChildCount(); ++i)
        CollectOfClass(object->GetChild(i), list);
}

} // namespace

bool CMixColorsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        // The field is added before ok is consulted, so one failure makes the result false without
        // stopping the fields after it.
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // This field has no storage of its own; GetColorByName finds the group again through the same
    // constant.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kColorListGroup)),
                                       kFieldFlagEditorKind1),
                       &ColorDescriptorClassList) != nullptr &&
         ok;
    add(CreateFloatField("", "Return Flight Time", VELTO_FIELD_OFFSET(C, returnFlightTime_)),
        "Time of flight after drop on incorect position");
    add(CreateFloatField("", "State Animation Time", VELTO_FIELD_OFFSET(C, stateAnimationTime_)),
        "Time of state change animation");
    add(CreateFloatField("", "State Animation Delay", VELTO_FIELD_OFFSET(C, stateAnimationDelay_)),
        "Delay of state change animation start");
    // The field name ends with a space, as does the fade option's below, so a lookup by name has
    // to include it.
    add(CreateBoolField("", "Reset After Each Stage ", VELTO_FIELD_OFFSET(C, resetAfterEachStage_)),
        "If set to true state of Mixer and Measure objects will be cleared after each activation of Condition object");
    add(CreateBoolField("", "Use Fade During Reset ", VELTO_FIELD_OFFSET(C, useFadeDuringReset_)), nullptr);
    add(CreateReferenceField<CParticleEffect2D>("", "Highlight FX", VELTO_FIELD_OFFSET(C, highlightFx_)),
        "Particle Effect used for grab highlight");
    ok = AddActionGroupField(classInfo, "Events", kStageFinishedEvent) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMixColorsMinigame::CMixColorsMinigame() = default;
CMixColorsMinigame::~CMixColorsMinigame() = default;

void CMixColorsMinigame::Destroy() {
    CBaseMinigame::Destroy();
    // The cache holds shared pointers, which would otherwise keep the containers alive for as long
    // as this object exists.
    pieces_.clear();
}

void CMixColorsMinigame::CollectMixPieces(const std::shared_ptr<CHierarchyObject>& object,
                                          std::vector<std::shared_ptr<CMixColorsMGObject>>& list) {
    CollectOfClass(object, list);
}

void CMixColorsMinigame::CollectConditionObjects(const std::shared_ptr<CHierarchyObject>& object,
                                                 std::vector<std::shared_ptr<CMixColorsMGConditionObject>>& list) {
    CollectOfClass(object, list);
}

void CMixColorsMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // Clearing first keeps a repeated load from listing a container twice.
    pieces_.clear();
    CollectMixPieces(DynamicCast<CHierarchyObject>(GetSelf()), pieces_);
    // A finished puzzle still gets its cache but leaves the input and drag settings of its
    // containers untouched.
    if (IsFinished())
        return;
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces_) {
        piece->SetNoInput(false);
        piece->SetHideCursorOnGrab(true);
        piece->SetMoveWithDrag(true);
        piece->SetMoveWithGrab(true);
    }
}

void CMixColorsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
    // Collects into a local list, so linking the containers does not depend on OnLoaded having
    // filled pieces_.
    CollectMixPieces(DynamicCast<CHierarchyObject>(GetSelf()), pieces);
    const std::shared_ptr<CMixColorsMinigame> self = DynamicCast<CMixColorsMinigame>(GetSelf());
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces)
        piece->SetMinigame(self);
}

void CMixColorsMinigame::SetPiecesNoInput(bool noInput) {
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces_)
        piece->SetNoInput(noInput);
}

void CMixColorsMinigame::Finish() {
    // Input stays off afterwards, because EndBusy returns before restoring it once the minigame is
    // finished.
    SetPiecesNoInput(true);
    CBaseMinigame::Finish();
}

void CMixColorsMinigame::Solve() {
    std::vector<std::shared_ptr<CMixColorsMGConditionObject>> conditions;
    CollectConditionObjects(DynamicCast<CHierarchyObject>(GetSelf()), conditions);
    // Goals solved earlier are included, so their OnCorrectInteraction actions run here as well.
    // No stage is marked pending by this loop.
    for (const std::shared_ptr<CMixColorsMGConditionObject>& condition : conditions)
        condition->ApplySolution();
    CBaseMinigame::Solve();
}

color CMixColorsMinigame::GetColorByName(const std::string& name) const {
    const std::shared_ptr<CHierarchyObjectCollection> group =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField(kColorListGroup));
    if (group)
        for (const std::shared_ptr<CHierarchyObject>& member : group->GetObjects())
            if (const auto descriptor = DynamicCast<CMixColorsMGColorDescriptor>(member))
                if (descriptor->GetColorName() == name)
                    return descriptor->GetShownColor();
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

void CMixColorsMinigame::BeginBusy() {
    // Only the step from 0 to 1 switches input off, so overlapping animations nest: after two
    // begins, the first end leaves the count at 1 and input stays off until the second.
    if (++busyCount_ == 1)
        SetPiecesNoInput(true);
}

void CMixColorsMinigame::EndBusy() {
    // An unmatched end never drives the count below zero, where no later end could give input back.
    if (busyCount_ > 0)
        --busyCount_;
    if (busyCount_ != 0 || IsFinished())
        return;
    // Input returns before the stage's actions run, so a busy period opened by those actions can
    // take it away again; restoring it afterwards would undo that.
    SetPiecesNoInput(false);
    if (!stagePending_)
        return;
    // Cleared first: the stage's actions may open and close busy periods of their own.
    stagePending_ = false;
    RunEventActions(kStageFinishedEvent);
    // The reset touches mixers and measures but not the goals' solved flags, so the check below
    // still counts goals met in earlier stages.
    if (resetAfterEachStage_)
        ResetMixersAndMeasures();
    CheckConditionsSolved();
}

void CMixColorsMinigame::CheckConditionsSolved() {
    if (IsFinished())
        return;
    std::vector<std::shared_ptr<CMixColorsMGConditionObject>> conditions;
    CollectConditionObjects(DynamicCast<CHierarchyObject>(GetSelf()), conditions);
    // One unsolved goal is enough to keep the game going; with no goals in the tree the loop falls
    // through to Finish.
    for (const std::shared_ptr<CMixColorsMGConditionObject>& condition : conditions)
        if (!condition->IsSolved())
            return;
    Finish();
}

void CMixColorsMinigame::ResetMixersAndMeasures() {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Fades are skipped when the option is off or while the hierarchy is finishing animations. The
    // null test comes first, so a minigame without an owning hierarchy simply follows the option.
    const bool instant = (hierarchy != nullptr && hierarchy->IsFinishingAnimations()) || !useFadeDuringReset_;
    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
    CollectMixPieces(DynamicCast<CHierarchyObject>(GetSelf()), pieces);
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces) {
        // Sources, goals and cleaners are passed over and keep their state.
        if (!DynamicCast<CMixColorsMGMeasure>(piece) && !DynamicCast<CMixColorsMGColorMixer>(piece))
            continue;
        // Cleared before it is shown, since the display is built from the container's current
        // colour and amount.
        piece->ClearState();
        piece->ShowStateChange(instant);
    }
}

std::shared_ptr<CParticleEffect2D> CMixColorsMinigame::GetHighlightFX() const { return highlightFx_.Lock(); }

} // namespace Velto
