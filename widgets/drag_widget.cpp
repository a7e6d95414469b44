/*
 * The input handlers only record hover, press and drag in flags; Update later combines them and
 * runs an action group when the result differs from lit_. A press that starts and ends between two
 * updates therefore runs nothing.
 */
#include "widgets/drag_widget.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CDragWidget, CWidget, "CDragWidget", 0);

namespace {
// Shared by the registration and Update, so the registered groups and the ones run cannot drift
// apart.
constexpr const char* kLightUp = "OnLightUp";
constexpr const char* kTurnOff = "OnTurnOff";
} // namespace

bool CDragWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    for (const char* group : {kLightUp, kTurnOff}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    return true;
}

void CDragWidget::DragStart(SDragGestureEventInfo&) { dragging_ = true; }

void CDragWidget::DragEnd(SDragGestureEventInfo& info) {
    // Pointer plus offset: a release at (100, 50) with offset (-10, 5) puts the widget at (90,
    // 55).
    SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
    dragging_ = false;
}

void CDragWidget::DragCancel(SDragGestureEventInfo&) { dragging_ = false; }

void CDragWidget::SimpleTouchStart(SGestureEventInfo& info) {
    if (info.kind == kGesturePress)
        pressed_ = true;
}

void CDragWidget::SimpleTouchEnd(SGestureEventInfo& info) {
    // The end of another gesture, such as a tap, leaves the press flag alone.
    if (info.kind == kGesturePress)
        pressed_ = false;
}

void CDragWidget::SimpleTouchCancel(SGestureEventInfo& info) {
    if (info.kind == kGesturePress)
        pressed_ = false;
}

void CDragWidget::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    hovering_ = true;
}

void CDragWidget::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    hovering_ = false;
}

void CDragWidget::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGesturePress);
    kinds.insert(kGestureDrag);
}

void CDragWidget::Update(float seconds) {
    CWidget::Update(seconds);
    // A widget dropped with the pointer still over it stays lit through hovering_.
    const bool active = hovering_ || dragging_ || pressed_;
    if (active == lit_)
        return;
    // Stored before the actions run, so a nested update does not start the same group again.
    lit_ = active;
    // Keeps the widget alive should an action release it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RunEventActions(active ? kLightUp : kTurnOff);
}

} // namespace Velto
