/*
 * Moves the token between linked slots, by drag or by MoveToSlot. Both only choose target_ and set
 * moving_; Update then does the travelling and calls Arrive, which settles the token and informs
 * the slot. While a drag is still undecided, Update follows dragPosition_ instead. A refused slot
 * sets bouncing_ as well, which sends the token a short way out and back to its current slot.
 * CanMove guards new moves, so a second one cannot start while moving_ is set.
 */
#include "minigames/visit_once/visit_once_token.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/visit_once/visit_once_minigame.h"
#include "minigames/visit_once/visit_once_slot.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CVisitOnceMGToken, CPanel, "CVisitOnceMGToken", 0);

namespace {

vec2 TokenMinus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 TokenPlus(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 TokenScaled(const vec2& a, float s) { return {a.x * s, a.y * s}; }
float TokenDot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
// A zero vector stays zero instead of being divided by its length. For example, (30, 40) has
// length 50 and becomes (0.6, 0.8).
vec2 TokenUnit(const vec2& v) {
    const float length = v.Length();
    return length > 0.0f ? TokenScaled(v, 1.0f / length) : vec2{};
}

std::shared_ptr<ICursor> TokenCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// The single test for a slot that may not be entered. The token's own current slot is normally
// refused too, since standing on it has marked it visited.
bool Refuses(const CVisitOnceMGSlot& slot) { return slot.IsVisited() || slot.IsInactive(); }

} // namespace

bool CVisitOnceMGToken::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CVisitOnceMGToken;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceField<CVisitOnceMGSlot>("", "Current Slot", VELTO_FIELD_OFFSET(C, currentSlot_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateIntField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_))) != nullptr && ok;
    return ok;
}

CVisitOnceMGToken::CVisitOnceMGToken() = default;
CVisitOnceMGToken::~CVisitOnceMGToken() = default;

void CVisitOnceMGToken::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

// The board is reached through the current slot, so a token without a slot, or on a slot without a
// board, cannot move.
bool CVisitOnceMGToken::CanMove() const {
    const std::shared_ptr<CVisitOnceMGSlot> slot = GetCurrentSlot();
    const std::shared_ptr<CVisitOnceMinigame> minigame = slot ? slot->GetMinigame() : nullptr;
    return !moving_ && minigame && !minigame->IsFinished();
}

// Puts the token on a slot without moving the panel and without the arrival events or the stuck
// test. Setting the slot it already has does nothing, so that slot is not marked visited again.
// The reference is changed before SetVisited, so board checks that ask for the current slot get
// the new one.
void CVisitOnceMGToken::SetCurrentSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot) {
    if (GetCurrentSlot() == slot)
        return;
    if (slot)
        currentSlot_ = slot;
    else
        currentSlot_ = reference_ptr<CVisitOnceMGSlot>();
    if (slot)
        slot->SetVisited(true);
}

// Cuts a travel short by placing the panel on the target. This is not an arrival: the current slot
// stays the same and no events run.
void CVisitOnceMGToken::StopMove() {
    if (!moving_)
        return;
    moving_ = false;
    if (const std::shared_ptr<CVisitOnceMGSlot> target = target_.lock())
        SetPositionAbsolute(target->GetPositionAbsolute());
}

// Picks the link whose direction from the current slot is closest to that of the point, by
// comparing cosines; distance plays no part. From (0, 0) with links to (100, 0) and (0, 100), the
// point (30, 10) scores about 0.95 and 0.32, so the first wins. The first link that resolves is
// taken whatever its score, so a point on the far side still yields a slot, and a tie keeps the
// earlier link. It also refreshes speed_ from the board.
std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMGToken::FindLinkInDirection(const vec2& point) {
    const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!current)
        return nullptr;
    const std::vector<reference_ptr<CVisitOnceMGSlot>> links = current->GetLinks();
    if (links.empty())
        return nullptr;
    if (const std::shared_ptr<CVisitOnceMinigame> minigame = current->GetMinigame())
        speed_ = minigame->GetTokenSpeed();
    const vec2 c = current->GetPositionAbsolute();
    const vec2 u = TokenUnit(TokenMinus(point, c));
    std::shared_ptr<CVisitOnceMGSlot> best;
    float bestScore = 0.0f;
    // Links that do not resolve are passed over, the first among them.
    for (const reference_ptr<CVisitOnceMGSlot>& link : links) {
        const std::shared_ptr<CVisitOnceMGSlot> slot = link.Lock();
        if (!slot)
            continue;
        const float score = TokenDot(TokenUnit(TokenMinus(slot->GetPositionAbsolute(), c)), u);
        if (!best || score > bestScore) {
            best = slot;
            bestScore = score;
        }
    }
    return best;
}

// A slot that is both visited and inactive runs both events.
void CVisitOnceMGToken::FireRefusal(const std::shared_ptr<CVisitOnceMGSlot>& from,
                                    const std::shared_ptr<CVisitOnceMGSlot>& at) {
    const std::shared_ptr<CVisitOnceMinigame> minigame = from ? from->GetMinigame() : nullptr;
    if (!minigame)
        return;
    if (at->IsVisited())
        minigame->RunEventActions("OnTokenMovedToVisitedSlot");
    if (at->IsInactive())
        minigame->RunEventActions("OnTokenMovedToInactiveSlot");
}

// The token counts as having left as soon as the drag begins, before any direction is known.
void CVisitOnceMGToken::DragStart(SDragGestureEventInfo&) {
    if (!CanMove())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    dragMotion_ = vec2{};
    dragging_ = true;
    if (const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot())
        current->NotifyTokenLeft();
}

void CVisitOnceMGToken::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_ || moving_ || !CanMove())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    dragMotion_ = info.translation;
    const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    const vec2 p = info.position;
    const vec2 c = current->GetPositionAbsolute();
    // Close to the middle of the slot the direction jumps about with tiny pointer movements, so no
    // link is chosen there.
    if (TokenMinus(p, c).Length() < kDeadZone)
        return;
    const std::shared_ptr<CVisitOnceMGSlot> best = FindLinkInDirection(p);
    const std::shared_ptr<CVisitOnceMGSlot> target = target_.lock();
    if (!target || best != target) {
        // Back to the middle of the slot before following another link.
        if (TokenMinus(GetPositionAbsolute(), c).Length() > 1.0f) {
            dragPosition_ = c;
            hasDragPosition_ = true;
            return;
        }
        target_ = best;
    }
    if (!best || best == current || moving_)
        return;
    const vec2 way = TokenMinus(best->GetPositionAbsolute(), c);
    const vec2 a = TokenUnit(way);
    const float length = way.Length();
    // Projects the pointer onto the link, so the token stays on the line. With the slot at (0, 0),
    // the link's end at (200, 0) and the pointer at (150, 40), t is 150 and the token heads for
    // (150, 0). The clamp keeps it between the two slots.
    const float t = std::clamp(TokenDot(TokenMinus(p, c), a), 0.0f, length);
    if (!Refuses(*best)) {
        dragPosition_ = TokenPlus(c, TokenScaled(a, t));
        hasDragPosition_ = true;
        info.position = dragPosition_;
    } else {
        // A pointer held toward a refused slot would otherwise fire the event and bounce again as
        // soon as the last bounce ended.
        if (coolDown_ > 0.0f)
            return;
        FireRefusal(current, best);
        moving_ = true;
        bouncing_ = true;
        target_ = best;
        coolDown_ = kBlockedCoolDown;
    }
    // Near the end the move completes by itself: on a link of 200, any t above 190 hands the token
    // over to Update.
    if (length > 0.0f && t / length > 0.95f && !Refuses(*best)) {
        target_ = best;
        moving_ = true;
    }
}

void CVisitOnceMGToken::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!target_.lock())
        target_ = current;
    hasDragPosition_ = false;
    std::shared_ptr<CVisitOnceMGSlot> target = target_.lock();
    // The token is already on its way back, so there is nothing left to decide.
    if (moving_ && target == current)
        return;
    dragging_ = false;
    moving_ = true;
    if (current && target) {
        const float link = TokenMinus(target->GetPositionAbsolute(), current->GetPositionAbsolute()).Length();
        // Measured from the token, not the pointer, which it may trail. On a link of 200, a token
        // 90 out goes back and one 110 out goes on. A link length of 0 skips the division.
        float moved = TokenMinus(current->GetPositionAbsolute(), GetPositionAbsolute()).Length();
        // A flick counts as a full move.
        if (moved > 0.0f && dragMotion_.Length() > kFlickMotion)
            moved = link;
        if ((link != 0.0f && moved / link < 0.5f) || Refuses(*target))
            target_ = current;
    }
    dragMotion_ = vec2{};
}

void CVisitOnceMGToken::DragCancel(SDragGestureEventInfo& info) {
    DragEnd(info);
    // DragEnd can return early without clearing the motion, so it is cleared here too.
    dragMotion_ = vec2{};
}

void CVisitOnceMGToken::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (!CanMove())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

// Does nothing unless the slot is linked from the current one. A refused slot gets a bounce and
// its event, but the current slot is not told that the token left.
void CVisitOnceMGToken::MoveToSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot) {
    const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!current || !slot || !CanMove())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const reference_ptr<CVisitOnceMGSlot>& link : current->GetLinks()) {
        if (link.Lock() != slot)
            continue;
        if (!Refuses(*slot)) {
            current->NotifyTokenLeft();
            moving_ = true;
            target_ = slot;
        } else {
            moving_ = true;
            bouncing_ = true;
            target_ = slot;
            if (const std::shared_ptr<CVisitOnceMinigame> minigame = slot->GetMinigame())
                minigame->RunEventActions(slot->IsVisited() ? "OnTokenMovedToVisitedSlot" : "OnTokenMovedToInactiveSlot");
        }
        return;
    }
}

// Also ends a bounce or an abandoned drag, and then target is the slot the token started from; its
// placed events and stuck test run again.
void CVisitOnceMGToken::Arrive(const std::shared_ptr<CVisitOnceMGSlot>& target) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    // Has to come before currentSlot_ changes, as the path needs both ends of the move.
    if (current)
        if (const std::shared_ptr<CVisitOnceMinigame> minigame = current->GetMinigame())
            minigame->CreatePaths(current, target);
    SetPositionAbsolute(target->GetPositionAbsolute());
    currentSlot_ = target;
    // All travel state is cleared before the slot is told, because NotifyTokenPlaced may reset the
    // board and what that sets must not be overwritten here.
    target_.reset();
    hasDragPosition_ = false;
    moving_ = false;
    bouncing_ = false;
    target->SetVisited(true);
    target->NotifyTokenPlaced();
}

void CVisitOnceMGToken::Update(float seconds) {
    CPanel::Update(seconds);
    if (coolDown_ > 0.0f)
        coolDown_ = std::max(0.0f, coolDown_ - seconds);
    if (hasDragPosition_ && !moving_) {
        const vec2 d = TokenMinus(dragPosition_, GetPositionAbsolute());
        // The token follows the pointer at its own speed rather than jumping: at 400 units a
        // second, a frame of 0.016 seconds allows 6.4 units.
        const float step = speed_ * seconds;
        if (step <= d.Length()) {
            SetPositionAbsolute(TokenPlus(GetPositionAbsolute(), TokenScaled(TokenUnit(d), step)));
        } else {
            SetPositionAbsolute(dragPosition_);
            hasDragPosition_ = false;
        }
    }
    if (!moving_)
        return;
    std::shared_ptr<CVisitOnceMGSlot> target = target_.lock();
    const std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    float step = speed_ * seconds;
    if (bouncing_ && target && current) {
        // Out toward the refused slot no further than min(10, half the link), so a short link
        // never lets the token arrive there.
        const vec2 c = current->GetPositionAbsolute();
        const float reach = std::min(kBounceReach, TokenMinus(target->GetPositionAbsolute(), c).Length() / 2.0f);
        const float out = TokenMinus(GetPositionAbsolute(), c).Length();
        if (out >= reach || out + step >= reach) {
            if (out < reach) {
                SetPositionAbsolute(TokenPlus(c, TokenScaled(TokenUnit(TokenMinus(target->GetPositionAbsolute(), c)), reach)));
                // What is left of the step is spent on the way back. On a link of 12 the reach is
                // 6; a token 4 out with a step of 5 is set at 6, keeps 3, and ends this update 3
                // from its slot.
                step -= reach - out;
            }
            target_ = current;
            target = current;
            bouncing_ = false;
        }
    }
    if (!target)
        return;
    const vec2 d = TokenMinus(target->GetPositionAbsolute(), GetPositionAbsolute());
    // A token already on its target arrives even when the step is 0.
    if (step <= d.Length() && !(d.Length() == 0.0f)) {
        SetPositionAbsolute(TokenPlus(GetPositionAbsolute(), TokenScaled(TokenUnit(d), step)));
        return;
    }
    Arrive(target);
}

// An overCursor_ of 0 means the token has no cursor of its own, and then neither entering nor
// leaving touches the cursor layer.
void CVisitOnceMGToken::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = TokenCursor())
        cursor->SetCursorType(kOverCursorLayer, overCursor_);
}

void CVisitOnceMGToken::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = TokenCursor())
        cursor->SetCursor(kOverCursorLayer, "");
}

} // namespace Velto
