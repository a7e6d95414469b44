/*
 * Finds the enclosing book page once, at load, and forwards the four drag events to it. The page
 * is held weakly, so the element does not keep it alive, and each handler locks it again and does
 * nothing once it is gone.
 */
#include "game/objects/book_passive_element.h"

#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "widgets/book_page.h"

namespace Velto {

VELTO_RTTI_CLASS(CBookPassiveElement, CPassiveElement, "CBookPassiveElement", 0);

CBookPassiveElement::~CBookPassiveElement() = default;

void CBookPassiveElement::OnLoaded() {
    CPassiveElement::OnLoaded();
    // Cleared first, so that a repeated load that finds no page does not keep the earlier one.
    page_.reset();
    for (std::shared_ptr<CHierarchyObject> ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (std::shared_ptr<CBookPage> page = DynamicCast<CBookPage>(ancestor)) {
            page_ = page;
            return;
        }
    }
}

void CBookPassiveElement::DragStart(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CBookPage> page = page_.lock())
        page->DragStart(info);
}

void CBookPassiveElement::DragUpdate(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CBookPage> page = page_.lock())
        page->DragUpdate(info);
}

void CBookPassiveElement::DragEnd(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CBookPage> page = page_.lock())
        page->DragEnd(info);
}

void CBookPassiveElement::DragCancel(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CBookPage> page = page_.lock())
        page->DragCancel(info);
}

void CBookPassiveElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CWidget::GetExpectedGestures(kinds);
    // Drags are announced whether or not a page was found.
    kinds.insert(kGestureDrag);
}

} // namespace Velto
