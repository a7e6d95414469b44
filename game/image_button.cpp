/*
 * Hooks child insertion and the gesture query of a widget, so that pointer input lands on the
 * button itself and a press counts among its expected gestures.
 */
#include "game/image_button.h"

#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"

namespace Velto {

VELTO_RTTI_CLASS(CImageButton, CWidget, "CImageButton", 0);

CImageButton::CImageButton() = default;

CImageButton::~CImageButton() = default;

void CImageButton::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CHierarchyObject::AddChild(child);
    // Children that are not widgets fail the cast and are attached unchanged.
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child))
        widget->SetNoInput(true);
}

void CImageButton::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CWidget::GetExpectedGestures(kinds);
    kinds.insert(kGesturePress);
}

} // namespace Velto
