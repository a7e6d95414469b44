/*
 * Holds an objective's texts and state, and runs its events when the state moves forward.
 * BecomeUnlocked and BecomeCompleted are the two methods that change the state here; both store
 * the new value before they run an event, so the actions already see it. The remaining code
 * describes the fields to the reflection system, warns of an objective without a title, and names
 * the styles in which its texts may be drawn.
 */
#include "game/diary/diary_objective.h"

#include "core/log.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiaryObjective, CHierarchyObject, "CDiaryObjective", 0);
// The style class declares no fields of its own; the font name and colour that the generator
// copies come from its base label.
VELTO_RTTI_CLASS(CDiaryObjectiveStyle, CBaseLabel, "CDiaryObjectiveStyle", 0);

void CDiaryObjective::WarnOfDataMistakes() const {
    CHierarchyObject::WarnOfDataMistakes();
    // Only the title is checked; an empty description is accepted without a warning.
    if (title_.empty())
        VELTO_LOG(LogWarning,
                  "%s: the objective's \"Title\" is empty: its entry on the diary's page has no caption to show or "
                  "click",
                  DataPlaceOf(*this).c_str());
}

bool CDiaryObjective::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiaryObjective;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                      "", "Title", VELTO_FIELD_OFFSET(C, title_))),
                                                  kFieldFlagStringEditor14),
                                  "Localized title of the objective.") != nullptr;
    // "&& ok" comes last here and below, so a failed field lowers the result but does not keep the
    // later ones from being registered.
    ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                 "", "Description", VELTO_FIELD_OFFSET(C, description_))),
                                             kFieldFlagStringEditor14),
                             "Localized brief description of the objective.") != nullptr &&
         ok;
    // The stored name of the state, kept as projects and saved games spell it.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Stan zadania", VELTO_FIELD_OFFSET(C, state_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CDiaryPage>("", "Associated page",
                                                                    VELTO_FIELD_OFFSET(C, associatedPage_))) !=
             nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Use in live tile", VELTO_FIELD_OFFSET(C, useInLiveTile_))),
             "Whether objective can be used in live tiles notifications. Currently used on Metro platform") !=
             nullptr &&
         ok;
    ok = SetFieldDescription(classInfo->AddField(CreateStringField("", "Associated live tile graphic",
                                                                   VELTO_FIELD_OFFSET(C, liveTileGraphic_))),
                             "Graphic file which is associated with objective. Max size is 2KB, 1024x1024. Currently "
                             "used in live tile notifications on Metro platform") != nullptr &&
         ok;
    // These names must match the ones passed to RunEventActions in BecomeUnlocked and
    // BecomeCompleted.
    for (const char* event : {"OnUnlocked", "OnCompleted"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CDiaryObjective::CDiaryObjective() = default;

CDiaryObjective::~CDiaryObjective() = default;

void CDiaryObjective::BecomeUnlocked() {
    // The old state is kept because the next line overwrites it. Only the step from 0 to 1 runs
    // the event; an objective at 2 goes back to 1 without one.
    const std::int32_t previous = state_;
    state_ = kUnlocked;
    if (previous == kLocked)
        RunEventActions("OnUnlocked");
}

void CDiaryObjective::BecomeCompleted() {
    const std::int32_t previous = state_;
    state_ = kCompleted;
    // An objective completed straight from 0 still reports its unlocking, so actions tied to
    // "OnUnlocked" are not missed. The state is already 2 while they run. From 1 only
    // "OnCompleted" follows, and from 2 neither event does.
    if (previous == kLocked)
        RunEventActions("OnUnlocked");
    if (previous != kCompleted)
        RunEventActions("OnCompleted");
}

// Answers with style names and not with the text itself. Both the active and the inactive style
// are listed, since the text can appear in either.
bool CDiaryObjective::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                            std::vector<std::string>& list, const std::string& characters) {
    const char* active = nullptr;
    const char* inactive = nullptr;
    if (propertyName == "Title") {
        active = "DiaryObjectiveTitleActive";
        inactive = "DiaryObjectiveTitleInactive";
    } else if (propertyName == "Description") {
        active = "DiaryObjectiveDescriptionActive";
        inactive = "DiaryObjectiveDescriptionInactive";
    } else {
        // Any other property leaves here, so both name pointers are set by the time they are
        // joined with the suffix below.
        return CHierarchyObject::CollectPropertyValues(propertyName, index, list, characters);
    }
    const std::string& suffix = GetEditionSuffix(index);
    // Names are added to what the list already holds. If the suffix for the index were "_A",
    // "Title" would add "DiaryObjectiveTitleActive_A" and "DiaryObjectiveTitleInactive_A".
    list.push_back(active + suffix);
    list.push_back(inactive + suffix);
    return true;
}

CDiaryObjectiveStyle::CDiaryObjectiveStyle() = default;

CDiaryObjectiveStyle::~CDiaryObjectiveStyle() = default;

} // namespace Velto
