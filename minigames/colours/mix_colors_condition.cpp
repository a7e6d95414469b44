/*
 * Keeps a goal's demand in the same colour and amount state that the other containers carry,
 * copying it there whenever a requirement field changes. An accepted pour empties the giver, marks
 * the goal solved and leaves a pending stage on the minigame, which acts on it in EndBusy. The
 * automatic solution goes through ApplySolution instead.
 */
#include "minigames/colours/mix_colors_condition.h"

#include "core/value_text.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGConditionObject, CMixColorsMGObject, "CMixColorsMGConditionObject", 0);

bool CMixColorsMGConditionObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGConditionObject;
    CClassTypeInfo::BeginGroup("State");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("State", "Required Color",
                                                                    VELTO_FIELD_OFFSET(C, requiredColor_))),
                              kFieldFlag40) != nullptr;
    ok = classInfo->AddField(CreateIntField("State", "Required Amount", VELTO_FIELD_OFFSET(C, requiredAmount_))) !=
             nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Already Solved", VELTO_FIELD_OFFSET(C, solved_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CMixColorsMGConditionObject::CMixColorsMGConditionObject() = default;
CMixColorsMGConditionObject::~CMixColorsMGConditionObject() = default;

void CMixColorsMGConditionObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMixColorsMGObject::OnNotification(field);
    if (!field)
        return;
    // The amount is stored as text, so a required amount of 3 is assigned as "3".
    if (field->GetName() == "Required Color")
        AssignColor(requiredColor_);
    else if (field->GetName() == "Required Amount")
        AssignAmount(IntToString(requiredAmount_));
}

bool CMixColorsMGConditionObject::IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) {
    // A solved goal refuses further pours, which keeps a second one from emptying another giver.
    return CMixColorsMGObject::IsStateCompatible(piece) && !solved_;
}

void CMixColorsMGConditionObject::Receive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    if (piece)
        piece->ClearState();
    // Set before the base class runs, so whatever that call triggers already sees the goal as
    // solved.
    solved_ = true;
    CMixColorsMGObject::Receive(piece);
    if (const std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->SetStagePending();
}

void CMixColorsMGConditionObject::ApplySolution() {
    // No giver is touched and no stage is marked pending here, unlike in Receive.
    solved_ = true;
    RunEventActions("OnCorrectInteraction");
}

} // namespace Velto
