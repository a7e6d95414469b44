/*
 * Turns one face of a leaf by changing its horizontal scale, and passes clicks and drags on to the
 * book that owns the spread. A click only asks the book to flip. A drag is measured as a progress
 * from 0 to 1, handed to the book on each update and given up through BeginFlip on release. While
 * a turn runs, Update adds to the elapsed time until the progress reaches 1, then reports the end
 * through OnPageFlipped. The book is held weakly, so each use locks it first and copes with it
 * being gone.
 */
#include "widgets/book_page.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/book.h"
#include "widgets/widgets_hint_hook.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CBookPage, CPanel, "CBookPage", 0);

namespace {

constexpr std::int32_t kPageCursorLayer = 4;
// What a page asks the input manager to draw its dragged subtree with.
constexpr std::int32_t kDragGraphicsParameter = 7;
// A release counts as a flick when the drag was this short and nearly horizontal.
constexpr float kFlickSeconds = 0.5f;
// The angle is measured from the vertical, so 90 is a level drag and the window allows 30 degrees
// either way.
constexpr float kFlickMinDegrees = 60.0f;
constexpr float kFlickMaxDegrees = 120.0f;
constexpr float kPi = 3.14159265358979f;

void SetCursorLayer(std::int32_t layer, const std::string& name) {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return;
    if (const std::shared_ptr<ICursor> cursor = core->GetCursor())
        cursor->SetCursor(layer, name);
}

} // namespace

bool CBookPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBookPage;
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Requied", VELTO_FIELD_OFFSET(C, required_))),
                        "If page is requied then hint will indicate that you must show it");
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_))),
                    kFieldFlag40);
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Custom Cursor", VELTO_FIELD_OFFSET(C, customCursor_))),
                    kFieldFlagFileName);
    ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Visited", VELTO_FIELD_OFFSET(C, visited_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active_))),
                    kFieldFlagReported);
    // These two names are the ones RunShowActions and RunHideActions pass to RunEventActions, so
    // they must stay equal.
    for (const char* group : {"OnShow", "OnHide"}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    return true;
}

// Until this runs the index is -1, and the turn starters, clicks and drags all return early on a
// negative index.
void CBookPage::AttachToBook(const std::shared_ptr<CBook>& book, std::int32_t index, float flipDuration) {
    book_ = book;
    pageIndex_ = index;
    flipDuration_ = flipDuration;
}

// Turning.
void CBookPage::StartFlipForward() {
    // A start during a turn is ignored, which keeps the elapsed time from jumping back to 0.
    if (IsFlipping() || pageIndex_ < 0)
        return;
    flipElapsed_ = 0.0f;
    flippingForward_ = true;
    SetVisible(true);
}

void CBookPage::StartFlipBackward() {
    if (IsFlipping() || pageIndex_ < 0)
        return;
    flipElapsed_ = 0.0f;
    flippingBackward_ = true;
    SetVisible(true);
}

void CBookPage::SetFlipState(float x, bool forward, bool keep) {
    // Reversing mirrors the progress so that the picture does not jump. An even face released at
    // 0.3 forward becomes backward at 0.7, and its width is 0.4 both ways: 1 - 2 * 0.3 and 2 * 0.7
    // - 1. Exactly 0.5 goes on turning.
    if (!keep && x < 0.5f) {
        forward = !forward;
        x = 1.0f - x;
    }
    flippingForward_ = forward;
    flippingBackward_ = !forward;
    flipElapsed_ = flipDuration_ * x;
}

// Can only move a turn ahead; a smaller value than the present one changes nothing.
void CBookPage::RaiseFlipElapsed(float seconds) { flipElapsed_ = std::max(flipElapsed_, seconds); }

void CBookPage::SetFlipScale(float t, bool forward) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Forward the even face leaves and the odd one arrives; backward the other way round.
    const bool leaving = forward == IsEvenPage();
    // Going forward at 0.25, the even face is half as wide and the odd one hidden; at 0.75 the odd
    // face is half as wide and the even one hidden.
    const bool firstHalf = t < 0.5f;
    if (leaving && firstHalf)
        SetScale({1.0f - 2.0f * t, 1.0f});
    else if (!leaving && !firstHalf)
        SetScale({2.0f * t - 1.0f, 1.0f});
    else
        SetScale({0.0f, 0.0f});
}

void CBookPage::AdvanceFlip(float seconds) {
    if (!IsFlipping())
        return;
    flipElapsed_ += seconds;
    // A duration of zero ends the turn on the first step instead of dividing by it.
    const float t = flipDuration_ > 0.0f ? flipElapsed_ / flipDuration_ : 1.0f;
    const bool forward = flippingForward_;
    SetFlipScale(t, forward);
    if (t < 1.0f)
        return;
    // True for the arriving face: the odd one going forward, the even one going backward.
    const bool done = forward != IsEvenPage();
    // Cleared before the call, so IsFlipping() is already false inside OnPageFlipped and a turn
    // started from there is not wiped afterwards.
    flippingForward_ = false;
    flippingBackward_ = false;
    if (const std::shared_ptr<CBook> book = book_.lock())
        book->OnPageFlipped(pageIndex_, done);
}

void CBookPage::Update(float seconds) {
    CPanel::Update(seconds);
    if (dragging_)
        dragTime_ += seconds;
    // Holds the page while AdvanceFlip calls out to the book.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    AdvanceFlip(seconds);
}

bool CBookPage::IsAnimating() const { return IsFlipping() || dragging_ || CPanel::IsAnimating(); }

void CBookPage::StopAnimations() {
    CPanel::StopAnimations();
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The drag is settled first, because BeginFlip may leave the page turning, and the test below
    // then ends that turn too.
    if (dragging_) {
        dragging_ = false;
        if (const std::shared_ptr<CBook> book = book_.lock())
            book->BeginFlip(pageIndex_, 0.0f, IsEvenPage(), false);
    }
    // Adding a whole duration brings the progress to 1 or more wherever the turn stood, so it
    // finishes in this call.
    if (IsFlipping())
        AdvanceFlip(flipDuration_);
}

// Actions and hints.
void CBookPage::RunShowActions() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The actions run before the flags change, so on the first showing they still find the page
    // unvisited and inactive.
    RunEventActions("OnShow");
    active_ = true;
    visited_ = true;
}

void CBookPage::RunHideActions() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RunEventActions("OnHide");
    active_ = false;
}

bool CBookPage::NeedsHint() {
    const std::uint32_t savedFlags = objectFlags_;
    // Only for the question: the flags go back without any notification.
    objectFlags_ = (objectFlags_ | kVisible) & ~kNoInput;
    const bool inside = WidgetsHasHintInside(GetSelf());
    // Restores just the two borrowed bits; a change to any other flag during the search is kept.
    objectFlags_ = (objectFlags_ & ~(kVisible | kNoInput)) | (savedFlags & (kVisible | kNoInput));
    return inside || (required_ && !visited_);
}

// Input.
void CBookPage::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    SetCursorLayer(kPageCursorLayer, customCursor_.empty() ? cursor_ : customCursor_);
}

void CBookPage::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    SetCursorLayer(kPageCursorLayer, std::string());
}

void CBookPage::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    // Touch clicks arrive as button 3 and count here as well as button 0.
    if (button != 0 && button != 3)
        return;
    const std::shared_ptr<CBook> book = book_.lock();
    if (!book || pageIndex_ < 0)
        return;
    if (IsEvenPage())
        book->FlipForward();
    else
        book->FlipBackward();
}

void CBookPage::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

vec2 CBookPage::DragPoint(const SDragGestureEventInfo& info) const {
    const vec2 world{info.position.x + info.offset.x, info.position.y + info.offset.y};
    // The parent's coordinates do not shrink with the page's own squeeze, so points taken during
    // the drag stay comparable with its start.
    return WorldToParent(world, false);
}

CBookPage::SDragProgress CBookPage::MeasureDrag(const SDragGestureEventInfo& info) const {
    const vec2 point = DragPoint(info);
    SDragProgress result;
    result.delta = {point.x - dragStart_.x, point.y - dragStart_.y};
    result.forward = IsEvenPage();
    // A full turn is a drag of two page widths: on a page 400 wide, an even face pulled 200 to the
    // left is at 200 / 800 = 0.25.
    const float width = GetWidth();
    // A page of no width has no way to go.
    const float extent = width > 0.0f ? std::clamp(std::fabs(result.delta.x) / (2.0f * width), 0.0f, 1.0f) : 0.0f;
    const bool towardsTurn = result.forward ? result.delta.x < 0.0f : result.delta.x > 0.0f;
    result.progress = towardsTurn ? extent : 0.0f;
    return result;
}

void CBookPage::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = kDragGraphicsParameter;
    if (IsFlipping() || pageIndex_ < 0)
        return;
    const std::shared_ptr<CBook> book = book_.lock();
    if (!book || !book->CanDragPage(pageIndex_))
        return;
    // Taken before the book prepares the spread; every later delta is measured from this point.
    dragStart_ = DragPoint(info);
    book->PrepareDragFlip(pageIndex_);
    dragging_ = true;
    dragTime_ = 0.0f;
}

void CBookPage::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    const std::shared_ptr<CBook> book = book_.lock();
    if (!book) {
        dragging_ = false;
        return;
    }
    const SDragProgress drag = MeasureDrag(info);
    for (std::int32_t index = 0; index < book->GetPageCount(); ++index) {
        const std::shared_ptr<CBookPage> page = book->GetPage(index);
        // A leaf already turning the opposite way ends this drag, and the DragEnd that follows
        // then does nothing.
        if (page && (drag.forward ? page->IsFlippingBackward() : page->IsFlippingForward())) {
            dragging_ = false;
            return;
        }
    }
    book->SetFlipProgress(pageIndex_, drag.progress, drag.forward);
}

void CBookPage::DragEnd(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const SDragProgress drag = MeasureDrag(info);
    // With x as the first argument the angle runs from the y axis: a delta of (-100, 20) gives
    // about 79 degrees and can be a flick, (-20, 100) gives about 11 and cannot.
    const float degrees = std::fabs(std::atan2(drag.delta.x, drag.delta.y)) * 180.0f / kPi;
    const bool flick = dragTime_ < kFlickSeconds && drag.progress > 0.0f && degrees > kFlickMinDegrees &&
                       degrees < kFlickMaxDegrees;
    // Released first, so that the turn's end sees no drag.
    dragging_ = false;
    // A flick is passed as keep, so even a short pull can carry the leaf over.
    if (const std::shared_ptr<CBook> book = book_.lock())
        book->BeginFlip(pageIndex_, drag.progress, drag.forward, flick);
}

// A cancelled drag is settled just like a released one, flick included.
void CBookPage::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

} // namespace Velto
