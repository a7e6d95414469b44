/*
 * Lets the player carry a cable plug from cell to cell of a board, by dragging it or by grabbing
 * it and putting it down with a later click. Both gestures begin in Take, which notes the home
 * cell, raises the plug and its cord and tells the board. Their ends hand the plug to the board's
 * DropConnector, which may return a plug pushed out of the cell; that one goes to the first plug's
 * home or is grabbed in turn. A cancel sends the carried plug home instead. The end and cancel
 * paths lower the plug and show the cursor layer again.
 */
#include "minigames/cables/cable_connector.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/matrix4.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cable_services.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCableConnector, CPanel, "CCableConnector", 0);

namespace {

constexpr std::int32_t kGridTouchButton = 3;

} // namespace

bool CCableConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCableConnector;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // AddField runs before the old result is looked at, so one failed field does not keep the
        // later ones from being added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Connector X", VELTO_FIELD_OFFSET(C, cellX_)), kFieldFlagReported);
    add(CreateIntField("", "Connector Y", VELTO_FIELD_OFFSET(C, cellY_)), kFieldFlagReported);
    add(CreateReferenceField<CCableConnector>("", "Lined Connector", VELTO_FIELD_OFFSET(C, lined_)),
        kFieldFlagReported);
    add(CreateReferenceField<CCableLink>("", "Link", VELTO_FIELD_OFFSET(C, link_)), kFieldFlagReported);
    add(CreateBoolField("", "Locked", VELTO_FIELD_OFFSET(C, locked_)), kFieldFlagReported);
    add(CreateReferenceField<CCablesMinigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_)), kFieldFlagReported);
    ok = SetFieldDescription(
             classInfo->AddField(CreateReferenceField<CWidget>("", "Correct Position Widget",
                                                               VELTO_FIELD_OFFSET(C, correctWidget_))),
             "Reference to one of the connector's descendant which would be shown when connector is put in right "
             "place") != nullptr &&
         ok;
    return ok;
}

CCableConnector::CCableConnector() = default;
CCableConnector::~CCableConnector() = default;

void CCableConnector::SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame) { minigame_ = minigame; }

void CCableConnector::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // Only a connector made outside loading gets the centred pivot and this texture as defaults.
    if (!createdWhileLoading) {
        SetPivotInCenter(true);
        SetTexture("_whitetex.png");
    }
    // A repeated call keeps the drawable it has instead of making a second one.
    if (drawable_)
        return;
    // The cast gives an empty pointer when the created object is of another kind; the other
    // methods therefore test drawable_ before using it.
    drawable_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    if (!drawable_)
        return;
    drawable_->SetImage("pm_cord.png");
    drawable_->SetVisible(true);
    drawable_->SetTextured(true);
    drawable_->SetSecondTextureEnabled(false);
    drawable_->SetColor(plugColor_);
}

void CCableConnector::OnLoaded() {
    CPanel::OnLoaded();
    if (drawable_)
        drawable_->SetColor(plugColor_);
}

void CCableConnector::UpdateGfxObjects() {
    CPanel::UpdateGfxObjects();
    // SetLink only stores its colour, and this is where a later change reaches the drawable.
    if (drawable_)
        drawable_->SetColor(plugColor_);
}

void CCableConnector::Render() {
    CPanel::Render();
    // The identity matrix adds no transform of its own, so the drawable's coordinates are used as
    // they are.
    if (drawable_)
        drawable_->SetMatrix(Matrix4::Identity());
}

// The widget is refreshed last, because its visibility depends on the link stored just before.
void CCableConnector::SetLink(const color& value, const std::shared_ptr<CCableConnector>& lined,
                              const std::shared_ptr<CCableLink>& link) {
    plugColor_ = value;
    lined_ = lined;
    link_ = link;
    UpdateCorrectWidget();
}

// Either end of the link will do, but both coordinates must belong to the same end. For a link
// from (0, 1) to (3, 2), a plug on (3, 2) is right and one on (0, 2) is not. Without a link the
// answer is false.
bool CCableConnector::IsAtCorrectPlace() const {
    const std::shared_ptr<CCableLink> link = link_.Lock();
    if (!link)
        return false;
    return (cellX_ == link->GetStartX() && cellY_ == link->GetStartY()) ||
           (cellX_ == link->GetEndX() && cellY_ == link->GetEndY());
}

void CCableConnector::UpdateCorrectWidget() {
    if (const std::shared_ptr<CWidget> widget = correctWidget_.Lock())
        widget->SetVisible(IsAtCorrectPlace());
}

bool CCableConnector::IsFastGrabDisabled() const {
    const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock();
    return minigame && !minigame->GetAllowFastGrab();
}

// Without a board nothing is added. A locked plug, or one on a board that is not interactive, asks
// for a tap alone, so it can be clicked but not carried. With touch input a grab is offered only
// if the board allows it, while a drag is offered either way.
void CCableConnector::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return;
    if (!minigame->IsInteractive() || locked_) {
        kinds.insert(kGestureTap);
        return;
    }
    if (!CablesTouchInput() || minigame->GetAllowTouchGrab())
        kinds.insert(kGestureGrab);
    kinds.insert(kGestureDrag);
}

void CCableConnector::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock();
    const std::shared_ptr<ICursor> cursor = CablesCursor();
    if (!minigame || !cursor)
        return;
    const bool blocked = !minigame->IsInteractive() || locked_;
    cursor->SetCursorType(kCableCursorLayer, blocked ? minigame->GetLockedConnectorCursor() : kCableHandCursor);
}

void CCableConnector::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    if (const std::shared_ptr<ICursor> cursor = CablesCursor())
        cursor->RemoveLayer(kCableCursorLayer);
}

void CCableConnector::MouseClick(std::int32_t, const vec2&) {
    const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock();
    // Only a locked plug on an interactive board reports a blocked pick, first to its link and
    // then to the board.
    if (!minigame || !minigame->IsInteractive() || !locked_)
        return;
    if (const std::shared_ptr<CCableLink> link = link_.Lock())
        link->RunEventActions("OnBlockedPick");
    minigame->RunEventActions("OnBlockedPick");
}

// Take switches the layer off while the plug is carried, so each way of ending the carry has to
// switch it on again.
void CCableConnector::SetCarryCursorFlag(bool on) const {
    if (const std::shared_ptr<ICursor> cursor = CablesCursor())
        cursor->SetLayerVisible(kCableCursorLayer, on);
}

// A negative homeX_ marks a home handed over by another plug, stored as -1 minus the cell so that
// cell 0 can be marked too. Home (2, 0) arrives as (-3, -1) and is turned back into (2, 0).
// Without the mark, home is the cell the plug is in now.
void CCableConnector::DecodeHome() {
    if (homeX_ < 0) {
        homeX_ = -1 - homeX_;
        homeY_ = -1 - homeY_;
    } else {
        homeX_ = cellX_;
        homeY_ = cellY_;
    }
}

// Returns true only when the carry really begins; GrabStart highlights the plug on that condition.
bool CCableConnector::Take(vec2& offset, std::int32_t& renderGroup, bool grab) {
    if (locked_) {
        if (const std::shared_ptr<IWidgetsInputManager> input = CablesInputManager())
            input->RequestReset();
        return false;
    }
    offset = grab ? vec2{} : CablesDragOffset();
    renderGroup = GetGfxParam();
    // Home is settled at the pick, before a drop can change the cell, so a cancel or a pushed plug
    // has a cell to go to.
    DecodeHome();
    if (const std::shared_ptr<CWidget> widget = correctWidget_.Lock())
        widget->SetVisible(false);
    // A plug already being carried stops here, so it is not raised again and the pick is not fired
    // twice.
    if (carried_)
        return false;
    while (MoveForward()) {
    }
    const std::shared_ptr<CCableLink> link = link_.Lock();
    // The cord is raised after the plug and by the same kind of loop; a plug without a link or
    // cord skips this part.
    if (const std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr) {
        while (cord->MoveForward()) {
        }
        cord->SetAdditiveVisible(false);
    }
    carried_ = true;
    SetCarryCursorFlag(false);
    if (const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock()) {
        minigame->UpdateSymbols();
        minigame->FireCablePick();
    }
    return true;
}

// Steps back until no further step is possible, so the plug ends at the very back and not at the
// place it had before Take.
void CCableConnector::Lower() {
    while (MoveBackward()) {
    }
}

void CCableConnector::DragStart(SDragGestureEventInfo& info) { Take(info.offset, info.renderGroup, false); }

void CCableConnector::GrabStart(SGrabGestureEventInfo& info) {
    if (Take(info.offset, info.renderGroup, true) && info.button == kGridTouchButton)
        SetHighlight(true);
}

void CCableConnector::DragEnd(SDragGestureEventInfo& info) {
    // The plug keeps itself alive to the end, since its own members are still used after the calls
    // into the board.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::DragEnd(info);
    // The home is copied before the drop, so the pushed plug gets the cell this carry began from,
    // whatever the drop does to the members.
    const std::int32_t homeX = homeX_;
    const std::int32_t homeY = homeY_;
    carried_ = false;
    if (const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock()) {
        const std::shared_ptr<CCableConnector> pushed =
            minigame->DropConnector(DynamicCast<CCableConnector>(GetSelf()), true);
        minigame->FireCableDrop();
        if (pushed) {
            // The two plugs trade places: if this one came from (1, 2) and lands on an occupied
            // cell, the plug found there goes to (1, 2). The second drop event stands for that
            // move.
            pushed->SetHome(homeX, homeY);
            minigame->ReturnConnectorHome(pushed);
            minigame->FireCableDrop();
        }
    }
    Lower();
    SetCarryCursorFlag(true);
}

void CCableConnector::GrabEnd(SGrabGestureEventInfo& info) {
    // Buttons 1 and 2 call the grab off: the plug goes home and DropConnector is not reached.
    if (info.button == 1 || info.button == 2) {
        GrabCancel(info);
        return;
    }
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::GrabEnd(info);
    StopHighlighter(false);
    const std::int32_t homeX = homeX_;
    const std::int32_t homeY = homeY_;
    carried_ = false;
    if (const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock()) {
        const std::shared_ptr<CCableConnector> pushed =
            minigame->DropConnector(DynamicCast<CCableConnector>(GetSelf()), true);
        if (pushed) {
            // The home is passed on in marked form because the pushed plug is to be grabbed next.
            // Its DecodeHome then restores this cell; an unmarked value would be replaced by the
            // cell the pushed plug is in.
            pushed->SetHome(-1 - homeX, -1 - homeY);
            if (info.button == kGridTouchButton) {
                // Here the pushed plug goes straight home with no grab to decode the mark, so the
                // plain cell has to be set again.
                pushed->SetHome(homeX, homeY);
                minigame->ReturnConnectorHome(pushed);
            } else if (const std::shared_ptr<IWidgetsInputManager> input = CablesInputManager()) {
                // The other plug's own grab start, at the frame's end, decodes the home.
                input->GrabWidget(pushed);
            }
        }
        minigame->FireCableDrop();
    }
    Lower();
    SetCarryCursorFlag(true);
}

// Shared end of both cancels. The carry flag is cleared and the plug lowered before the board
// moves it. The board also gets a drop event here, so a cancelled pick is still followed by a
// drop, and its symbols are updated after the move.
void CCableConnector::ReturnAfterCancel() {
    carried_ = false;
    Lower();
    if (const std::shared_ptr<CCablesMinigame> minigame = minigame_.Lock()) {
        minigame->ReturnConnectorHome(DynamicCast<CCableConnector>(GetSelf()));
        minigame->FireCableDrop();
        minigame->UpdateSymbols();
    }
    SetCarryCursorFlag(true);
}

void CCableConnector::DragCancel(SDragGestureEventInfo&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    ReturnAfterCancel();
}

void CCableConnector::GrabCancel(SGrabGestureEventInfo&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    carried_ = false;
    // A grab may have switched the highlight on in GrabStart, so it is stopped here; the drag
    // cancel has none to stop.
    StopHighlighter(false);
    ReturnAfterCancel();
}

} // namespace Velto
