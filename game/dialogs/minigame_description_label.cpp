/*
 * Sizes and places a label from the positions of two marker objects as the last step of its load.
 * Both positions are first converted to the parent's space, because the label's own position is
 * given there.
 */
#include "game/dialogs/minigame_description_label.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMinigameDescriptionLabel, CLabel, "CMinigameDescriptionLabel", 0);

bool CMinigameDescriptionLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMinigameDescriptionLabel;
    classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Resize Hook A", VELTO_FIELD_OFFSET(C, resizeHookA)));
    classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Resize Hook B", VELTO_FIELD_OFFSET(C, resizeHookB)));
    return true;
}

void CMinigameDescriptionLabel::OnLoaded() {
    CLabel::OnLoaded();
    FitBetweenHooks();
}

void CMinigameDescriptionLabel::FitBetweenHooks() {
    const std::shared_ptr<CHierarchyObject2D> hookA = resizeHookA.Lock();
    const std::shared_ptr<CHierarchyObject2D> hookB = resizeHookB.Lock();
    if (!hookA || !hookB)
        return;
    const auto parent = DynamicCast<CHierarchyObject2D>(GetParent());
    if (!parent)
        return;
    // In the space the parent places its children in: from its pivot.
    const float xA = parent->WorldToLocal(hookA->GetPositionAbsolute(), false).x;
    const float xB = parent->WorldToLocal(hookB->GetPositionAbsolute(), false).x;
    // Whole units: xA at 100 and xB at 340.7 are 240.7 apart, which becomes a width of 240. The
    // absolute value keeps the width positive when hook B lies left of hook A.
    const float width = std::trunc(std::fabs(xB - xA));
    if (width == GetWidth())
        return;
    SetWidth(width);
    // The position is where the pivot goes, so the pivot's offset is added to bring the left edge
    // to hook A: xA at 100 with a pivot x of 120 gives 220.
    SetPosition(vec2{xA + GetPivot().x, GetPosition().y});
}

} // namespace Velto
