/*
 * Runs a book whose odd pages lie on the left and even pages on the right, so that an even page
 * and the odd one after it are the two faces of one leaf. A turn begins with a click or a drag,
 * sets both faces of a leaf moving and leaves the current page number alone until a page reports
 * its flip as done. Hide actions run when the first leaf leaves the spread, show actions when the
 * last one has landed. Beside the pages, the book can glide between three custom positions, and
 * its switcher widgets fade with what the current spread allows.
 */
#include "widgets/book.h"

#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "widgets/book_page.h"

#include <algorithm>

namespace Velto {

template <>
void ReferenceTypeOf<CBookPageSwitcher>(std::shared_ptr<CClassTypeInfo>& outClass, TypeRef& ref) {
    // The class is looked up by its registered name, and plain widgets are accepted when that name
    // is not found. UpdateSwitchers likewise works on widgets and reads the switcher's type as a
    // property.
    outClass = FindClass("CBookPageSwitcher");
    if (!outClass)
        outClass = CWidget::StaticClassInfo();
    ref.qualifiers |= kQualifierObjectReference;
}

VELTO_RTTI_CLASS(CBook, CPanel, "CBook", 0);

namespace {

constexpr const char* kPagesGroup = "Book pages settings";
constexpr const char* kPositionsGroup = "Custom book positions";
constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr float kSwitcherFadeSeconds = 0.1f;

// Filled by RegisterMembers and compared in OnNotification; just the fields whose change needs a
// reaction there have a handle.
CFieldHandle currentPageField;
CFieldHandle useCustomPositionsField;
CFieldHandle onFrontCoverField;
CFieldHandle onNormalPageField;
CFieldHandle onBackCoverField;

} // namespace

bool CBook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBook;
    // Adds the field, puts it under the group and returns it, so that a description or a handle
    // can be wrapped around the call.
    const auto grouped = [&](std::shared_ptr<CClassField> field, const char* group) {
        return SetFieldThirdText(classInfo->AddField(std::move(field)), group);
    };
    SetFieldDescription(
        grouped(CreateReferenceVectorField<CBookPage>("", "Pages", VELTO_FIELD_OFFSET(C, pages_)), kPagesGroup),
        "The number of pages must be even. Page with index 0 must be front cover or empty. First page inside the "
        "book must have index 1. Page with last index must be back cover or empty. Every page visible on the left "
        "side of the book must have odd index and every page on the right side must have even index.");
    classInfo->AddField(
        CreateReferenceVectorField<CBookPageSwitcher>("", "Page switchers", VELTO_FIELD_OFFSET(C, switchers_)));
    grouped(CreateFloatField("", "Page flip time", VELTO_FIELD_OFFSET(C, flipTime_)), kPagesGroup);
    currentPageField.Assign(
        grouped(CreateIntField("", "Current page number", VELTO_FIELD_OFFSET(C, currentPage_)), kPagesGroup));
    SetFieldDescription(grouped(CreateBoolField("", "Allow closing on front cover",
                                                VELTO_FIELD_OFFSET(C, allowClosingFront_)),
                                kPagesGroup),
                        "If this option is disabled then the book cannot be closed on front cover (but it can be "
                        "opened if it is closed at start at front cover)");
    SetFieldDescription(grouped(CreateBoolField("", "Allow closing on back cover",
                                                VELTO_FIELD_OFFSET(C, allowClosingBack_)),
                                kPagesGroup),
                        "If this option is disabled then the book cannot be closed on back cover (but it can be "
                        "opened if it is closed at start at back cover)");
    useCustomPositionsField.Assign(grouped(
        CreateBoolField("", "Use custom positions", VELTO_FIELD_OFFSET(C, useCustomPositions_)), kPositionsGroup));
    onFrontCoverField.Assign(SetFieldDescription(
        grouped(CreateVec2Field("", "On front cover", VELTO_FIELD_OFFSET(C, onFrontCover_)), kPositionsGroup),
        "Red cross position"));
    onNormalPageField.Assign(SetFieldDescription(
        grouped(CreateVec2Field("", "On normal page", VELTO_FIELD_OFFSET(C, onNormalPage_)), kPositionsGroup),
        "Green cross position"));
    onBackCoverField.Assign(SetFieldDescription(
        grouped(CreateVec2Field("", "On back cover", VELTO_FIELD_OFFSET(C, onBackCover_)), kPositionsGroup),
        "Blue cross position"));
    SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Page flip sound",
                                                                             VELTO_FIELD_OFFSET(C, flipSound_))),
                                       kFieldFlagFileName),
                       kSoundFilter);
    return true;
}

// Pages and spreads.
std::shared_ptr<CBookPage> CBook::GetPage(std::int32_t index) const {
    // Out of range gives null instead of an error. Callers rely on this and pass neighbours such
    // as -1 beside the front cover without a check.
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return pages_[static_cast<std::size_t>(index)].Lock();
}

std::int32_t CBook::GetLeftPageIndex() const {
    const std::int32_t c = currentPage_;
    // Either page number of a spread names the same spread: with 8 pages, 3 and 4 both give left 3
    // and right 4. On the front cover, 0, the left side would be -1 and there is none.
    const std::int32_t left = c % 2 == 0 ? c - 1 : c;
    return left >= 0 && left < GetPageCount() ? left : -1;
}

std::int32_t CBook::GetRightPageIndex() const {
    const std::int32_t c = currentPage_;
    // On the back cover of an 8-page book, number 7, the right side would be 8, which is past the
    // end and becomes -1.
    const std::int32_t right = c % 2 == 0 ? c : c + 1;
    return right >= 0 && right < GetPageCount() ? right : -1;
}

bool CBook::CanFlipForward() const {
    // This is the left page of the next spread: both 3 and 4 lead to 5. Only the range is tested
    // here, not the options for closing the covers or whether the page exists.
    const std::int32_t next = currentPage_ % 2 != 0 ? currentPage_ + 2 : currentPage_ + 1;
    return next >= 0 && next < GetPageCount();
}

bool CBook::CanFlipBackward() const {
    // This is the right page of the previous spread: both 3 and 4 lead to 2.
    const std::int32_t previous = currentPage_ % 2 != 0 ? currentPage_ - 1 : currentPage_ - 2;
    return previous >= 0 && previous < GetPageCount();
}

bool CBook::IsPageFlipping(EFlipFilter filter, std::int32_t exceptA, std::int32_t exceptB) const {
    for (std::int32_t index = 0; index < GetPageCount(); ++index) {
        // The two exceptions let a caller leave out the leaf it is handling itself; -1 matches no
        // index and so excepts nothing.
        if (index == exceptA || index == exceptB)
            continue;
        const std::shared_ptr<CBookPage> page = GetPage(index);
        if (!page)
            continue;
        const bool flipping = filter == EFlipFilter::Forward    ? page->IsFlippingForward()
                              : filter == EFlipFilter::Backward ? page->IsFlippingBackward()
                                                                : page->IsFlipping();
        if (flipping)
            return true;
    }
    return false;
}

bool CBook::IsPageFlippingOutside(std::int32_t exceptA, std::int32_t exceptB) const {
    return IsPageFlipping(EFlipFilter::Any, exceptA, exceptB);
}

bool CBook::IsAnyPageFlipping() const { return IsPageFlipping(EFlipFilter::Any, -1, -1); }

bool CBook::IsAnyPageDragging() const {
    for (std::int32_t index = 0; index < GetPageCount(); ++index) {
        const std::shared_ptr<CBookPage> page = GetPage(index);
        if (page && page->IsDragging())
            return true;
    }
    return false;
}

void CBook::RunHideActionsOf(std::int32_t index) {
    if (const std::shared_ptr<CBookPage> page = GetPage(index))
        page->RunHideActions();
}

void CBook::PlayFlipSound() {
    if (!flipSound_.empty())
        PlaySound(flipSound_);
}

// Turning.
void CBook::FlipForward() {
    // The hide actions below may release the last other reference to the book, which is still used
    // after them.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Leaves may follow each other in one direction only, and a dragged page blocks clicks
    // altogether.
    if (IsPageFlipping(EFlipFilter::Backward, -1, -1) || IsAnyPageDragging())
        return;
    const std::int32_t n = GetPageCount();
    std::int32_t right = GetRightPageIndex();
    // The right page and the one after it are the faces of the leaf that turns: on spread 3 and 4
    // these are 4 and 5, and 5 arrives on the left.
    std::int32_t arriving = right + 1;
    if (right < 0 || arriving >= n || !GetPage(right) || !GetPage(arriving))
        return;
    // Quick repeated clicks turn the next leaves while the earlier ones still turn.
    while (GetPage(right)->IsFlippingForward() || GetPage(arriving)->IsFlippingForward()) {
        // The current page does not change before a flip is done, so the search starts at the same
        // leaf on each click. With 8 pages on the front cover, a second click passes 0 and 1 and
        // takes 2 and 3. Each step adds 2, so the loop ends at a free leaf or at the last page.
        if (arriving + 2 >= n || !GetPage(right + 2) || !GetPage(arriving + 2))
            return;
        right += 2;
        arriving += 2;
    }
    // Tested after the search, because a quick click may have reached the back cover's leaf from
    // an earlier spread.
    if (arriving == n - 1 && !allowClosingBack_)
        return;
    // Only the leaves of the covers move the book; between inner spreads it stays at the normal
    // position. In a book of two pages the one leaf is both, and the front cover's move is taken.
    if (useCustomPositions_) {
        if (right == 0)
            StartMove(onFrontCover_, onNormalPage_, 0.0f);
        else if (arriving == n - 1)
            StartMove(onNormalPage_, onBackCover_, 0.0f);
    }
    GetPage(right)->StartFlipForward();
    GetPage(arriving)->StartFlipForward();
    // True for the first leaf only. When others are still turning, the spread has already run its
    // hide actions and the switchers are already fading out.
    if (!IsPageFlippingOutside(right, arriving)) {
        RunHideActionsOf(right);
        RunHideActionsOf(right - 1);
        UpdateSwitchers(false, false, false);
    }
    PlayFlipSound();
}

void CBook::FlipBackward() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (IsPageFlipping(EFlipFilter::Forward, -1, -1) || IsAnyPageDragging())
        return;
    const std::int32_t n = GetPageCount();
    std::int32_t left = GetLeftPageIndex();
    // Mirror of FlipForward: the left page and the one before it form the leaf, so on spread 3 and
    // 4 these are 3 and 2, and 2 arrives on the right.
    std::int32_t arriving = left - 1;
    if (left < 0 || arriving < 0 || !GetPage(left) || !GetPage(arriving))
        return;
    while (GetPage(left)->IsFlippingBackward() || GetPage(arriving)->IsFlippingBackward()) {
        // Steps back over leaves that already turn, two pages at a time, and gives up when none is
        // left before the front cover.
        if (arriving - 2 < 0 || !GetPage(left - 2) || !GetPage(arriving - 2))
            return;
        left -= 2;
        arriving -= 2;
    }
    if (arriving == 0 && !allowClosingFront_)
        return;
    // Arriving at page 0 closes the book at the front; leaving the last page opens it from the
    // back cover.
    if (useCustomPositions_) {
        if (arriving == 0)
            StartMove(onNormalPage_, onFrontCover_, 0.0f);
        else if (left == n - 1)
            StartMove(onBackCover_, onNormalPage_, 0.0f);
    }
    GetPage(left)->StartFlipBackward();
    GetPage(arriving)->StartFlipBackward();
    if (!IsPageFlippingOutside(left, arriving)) {
        RunHideActionsOf(left);
        // On the back cover there is no page after the left one; the lookup gives null and nothing
        // runs for it.
        RunHideActionsOf(left + 1);
        UpdateSwitchers(false, false, false);
    }
    PlayFlipSound();
}

void CBook::OnPageFlipped(std::int32_t index, bool done) {
    // A flip that ended without being done leaves the current page, the switchers and the show
    // actions untouched.
    if (!done || index < 0 || index >= GetPageCount())
        return;
    // Written directly, without a notification, so RefreshState does not run and cannot disturb
    // leaves that are still turning.
    currentPage_ = index;
    // With several leaves in the air each one moves the number on, but show actions and switchers
    // wait for the last. The partner is excepted because it belongs to the same leaf and may not
    // have finished yet.
    if (IsPageFlippingOutside(index, GetPartnerPageIndex(index)) || IsAnyPageDragging())
        return;
    for (const std::int32_t shown : {GetLeftPageIndex(), GetRightPageIndex()}) {
        if (const std::shared_ptr<CBookPage> page = GetPage(shown))
            page->RunShowActions();
    }
    UpdateSwitchers(CanFlipBackward(), CanFlipForward(), false);
}

// Dragging.
bool CBook::CanDragPage(std::int32_t index) const {
    if (IsAnyPageDragging())
        return false;
    const std::int32_t n = GetPageCount();
    // Page 1 has the front cover on its other side and page n - 2 the back cover, so dragging them
    // would close the book. Pages 0 and n - 1 are not restricted: a book that starts closed can
    // still be opened.
    if (index == 1 && (!allowClosingFront_ || !GetPage(0)))
        return false;
    if (index == n - 2 && (!allowClosingBack_ || !GetPage(n - 1)))
        return false;
    return true;
}

void CBook::PrepareDragFlip(std::int32_t index) {
    // Has to run before the dragged page is marked as dragging or flipping, otherwise the spread's
    // hide actions and the sound are left out.
    if (IsAnyPageDragging() || IsAnyPageFlipping())
        return;
    RunHideActionsOf(index);
    // The page facing the dragged one: 3 for page 4, and 4 for page 3.
    RunHideActionsOf(index % 2 == 0 ? index - 1 : index + 1);
    UpdateSwitchers(false, false, false);
    PlayFlipSound();
}

void CBook::SetFlipProgress(std::int32_t index, float progress, bool forward) {
    // Both faces get the same progress, so they behave as one leaf; a missing partner is skipped.
    for (const std::int32_t each : {index, GetPartnerPageIndex(index)}) {
        if (const std::shared_ptr<CBookPage> page = GetPage(each)) {
            page->SetVisible(true);
            page->SetFlipScale(progress, forward);
        }
    }
    for (std::int32_t each = 0; each < GetPageCount(); ++each) {
        const std::shared_ptr<CBookPage> page = GetPage(each);
        // Translates the progress into time, so that a flip can go on from where the drag left it:
        // 0.25 of a 0.4 second flip is 0.1 seconds.
        if (page && page->IsFlipping())
            page->RaiseFlipElapsed(progress * page->GetFlipDuration());
    }
    if (!useCustomPositions_)
        return;
    const std::int32_t n = GetPageCount();
    // Progress counts from the side where the dragged page lies, so 0 and 1 share a leaf but move
    // the book in opposite directions. The front cover is tested first, which decides for a book
    // of two pages.
    if (index == 0)
        SetPositionBetween(onFrontCover_, onNormalPage_, progress);
    else if (index == 1)
        SetPositionBetween(onNormalPage_, onFrontCover_, progress);
    else if (index == n - 2)
        SetPositionBetween(onNormalPage_, onBackCover_, progress);
    else if (index == n - 1)
        SetPositionBetween(onBackCover_, onNormalPage_, progress);
}

void CBook::BeginFlip(std::int32_t index, float x, bool forward, bool keep) {
    const std::shared_ptr<CBookPage> page = GetPage(index);
    // The state is set on both faces before the direction and the elapsed time are read from the
    // page below.
    for (const std::int32_t each : {index, GetPartnerPageIndex(index)}) {
        if (const std::shared_ptr<CBookPage> face = GetPage(each))
            face->SetFlipState(x, forward, keep);
    }
    if (!useCustomPositions_ || !page)
        return;
    // The leaf may have fallen back: the move follows the direction it now turns in.
    const bool turnsForward = page->IsFlippingForward();
    // The move starts with the time the flip has already used, so the book does not jump when a
    // drag is let go: 0.1 of 0.4 seconds begins a quarter of the way.
    const float elapsed = page->GetFlipElapsed();
    const std::int32_t n = GetPageCount();
    if (index == 0 || index == 1) {
        if (turnsForward)
            StartMove(onFrontCover_, onNormalPage_, elapsed);
        else
            StartMove(onNormalPage_, onFrontCover_, elapsed);
    } else if (index == n - 2 || index == n - 1) {
        if (turnsForward)
            StartMove(onNormalPage_, onBackCover_, elapsed);
        else
            StartMove(onBackCover_, onNormalPage_, elapsed);
    }
}

// Switchers.
std::vector<std::shared_ptr<CWidget>> CBook::GetSwitchers() const {
    std::vector<std::shared_ptr<CWidget>> switchers;
    for (const reference_ptr<CBookPageSwitcher>& entry : switchers_) {
        // Entries that do not resolve to a widget are left out, so callers need no null check.
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(entry.LockUnchecked()))
            switchers.push_back(std::move(widget));
    }
    return switchers;
}

void CBook::UpdateSwitchers(bool canBack, bool canForward, bool immediate) {
    // In the editor the alpha is set at once instead of being faded.
    immediate = immediate || IsEditorHierarchy();
    const std::int32_t n = GetPageCount();
    const std::int32_t left = GetLeftPageIndex();
    const std::int32_t right = GetRightPageIndex();
    for (const std::shared_ptr<CWidget>& switcher : GetSwitchers()) {
        std::int32_t type = -1;
        // A widget without this property, or with another type than the two below, keeps its alpha
        // and input as they are.
        const std::shared_ptr<IProperty> property = switcher->FindProperty("Switcher type", "");
        if (!property || !property->GetInt(type))
            continue;
        bool show = false;
        if (type == kSwitcherPrevious)
            show = canBack && left != n - 1 && left != 1;
        else if (type == kSwitcherNext)
            show = canForward && right != 0 && right != n - 2;
        else
            continue;
        if (show) {
            if (immediate)
                switcher->SetAlpha(1.0f);
            else
                switcher->FadeIn(kSwitcherFadeSeconds);
        } else {
            if (immediate)
                switcher->SetAlpha(0.0f);
            else
                switcher->FadeOut(kSwitcherFadeSeconds);
        }
        // Input is switched together with the start of the fade, so a switcher that is fading out
        // can no longer be clicked.
        switcher->SetNoInput(!show);
    }
}

// Visibility and positions.
void CBook::UpdatePageVisibility() {
    const std::int32_t c = currentPage_;
    for (std::int32_t index = 0; index < GetPageCount(); ++index) {
        // Keeps the stacks under the open spread visible as well: at page 3 of 8 these are 1 and 3
        // on the left, 4 and 6 on the right, while 0, 2, 5 and 7 are hidden.
        if (const std::shared_ptr<CBookPage> page = GetPage(index))
            page->SetVisible(index % 2 != 0 ? c >= index : index >= c);
    }
}

void CBook::PlaceAtCustomPosition() {
    if (!useCustomPositions_)
        return;
    // Looks at the page number itself, not at the spread; page 0 is tested first, so a single page
    // counts as the front cover.
    if (currentPage_ == 0)
        SetPosition(onFrontCover_);
    else if (currentPage_ == GetPageCount() - 1)
        SetPosition(onBackCover_);
    else
        SetPosition(onNormalPage_);
}

void CBook::SetPositionBetween(const vec2& from, const vec2& to, float t) {
    // Linear and without a limit of its own; the caller keeps t within 0 and 1.
    SetPosition({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)});
}

void CBook::StartMove(const vec2& from, const vec2& to, float elapsed) {
    // Replaces a move that is still running. The position itself changes with the next
    // AdvanceMove.
    moving_ = true;
    moveElapsed_ = elapsed;
    moveFrom_ = from;
    moveTo_ = to;
}

void CBook::AdvanceMove(float seconds) {
    if (!moving_)
        return;
    moveElapsed_ += seconds;
    // The move takes as long as a page flip, so book and leaf arrive together. A flip time that is
    // not above zero ends the move at once and avoids the division.
    float t = flipTime_ > 0.0f ? moveElapsed_ / flipTime_ : 1.0f;
    // An overshoot is cut to the target: 0.3 seconds elapsed plus 0.2 with a flip time of 0.4
    // gives 1.25, which becomes 1.
    if (!(flipTime_ > 0.0f) || t >= 1.0f) {
        t = 1.0f;
        moving_ = false;
    }
    SetPositionBetween(moveFrom_, moveTo_, t);
}

// Life cycle.
bool CBook::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

bool CBook::IsAnimating() const { return moving_ || CPanel::IsAnimating(); }

void CBook::StopAnimations() {
    CPanel::StopAnimations();
    // A whole flip time on top of what has elapsed brings t to 1, so the book stops at its target
    // and not halfway.
    if (moving_)
        AdvanceMove(flipTime_);
}

void CBook::Update(float seconds) {
    CPanel::Update(seconds);
    // Runs after the panel's update, so a move started during that update already advances by this
    // frame's time.
    AdvanceMove(seconds);
}

void CBook::Render() {
    CPanel::Render();
    if (!useCustomPositions_ || !IsEditorHierarchy())
        return;
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    struct SCross {
        vec2 at;
        color colour;
    };
    const SCross crosses[] = {{onFrontCover_, {1.0f, 0.0f, 0.0f, 1.0f}},
                              {onNormalPage_, {0.0f, 1.0f, 0.0f, 1.0f}},
                              {onBackCover_, {0.0f, 0.0f, 1.0f, 1.0f}}};
    constexpr float kArm = 15.0f;
    for (const SCross& cross : crosses) {
        const auto screen = [&](float dx, float dy) {
            // The custom positions are in the parent's space, as SetPosition takes them, so they
            // are converted from there and the crosses stay put when the book moves.
            return ParentToWorld({cross.at.x + dx, cross.at.y + dy}, false);
        };
        renderer->AddDebugLine(screen(kArm, kArm), screen(-kArm, -kArm), cross.colour);
        renderer->AddDebugLine(screen(kArm, -kArm), screen(-kArm, kArm), cross.colour);
    }
}

void CBook::RefreshState() {
    // All three steps take effect at once and derive from the current page number, so this suits
    // loading and a changed number, not a running flip.
    PlaceAtCustomPosition();
    UpdatePageVisibility();
    UpdateSwitchers(CanFlipBackward(), CanFlipForward(), true);
}

void CBook::OnLoaded() {
    CPanel::OnLoaded();
    const std::int32_t n = GetPageCount();
    // A number equal to the count would name a spread without a right page: it closes the
    // back cover instead.
    if (currentPage_ > n || currentPage_ < 0)
        currentPage_ = 0;
    else if (currentPage_ == n && n > 0)
        currentPage_ = n - 1;
    // The number and the flip time are corrected before the loop below, which hands the time to
    // the pages and picks the shown spread from the number.
    if (flipTime_ <= kMinimumFlipTime)
        flipTime_ = kMinimumFlipTime;
    const std::shared_ptr<CBook> self = std::static_pointer_cast<CBook>(GetSelf());
    const std::int32_t left = GetLeftPageIndex();
    const std::int32_t right = GetRightPageIndex();
    for (std::int32_t index = 0; index < n; ++index) {
        const std::shared_ptr<CBookPage> page = GetPage(index);
        if (!page)
            continue;
        page->AttachToBook(self, index, flipTime_);
        const bool shown = index == left || index == right;
        // Only the pages of the open spread start active and visited; pages further down the
        // stacks may be visible but stay inactive.
        page->SetActive(shown);
        if (shown)
            page->SetVisited(true);
    }
    for (const std::shared_ptr<CWidget>& switcher : GetSwitchers()) {
        // Switchers without this interface get no link to the book, yet UpdateSwitchers still
        // shows and hides them by their type.
        if (auto* link = dynamic_cast<IBookPageSwitcherLink*>(switcher.get()))
            link->SetBook(self);
    }
    RefreshState();
}

void CBook::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field)
        return;
    if (currentPageField.Matches(field)) {
        const std::int32_t n = GetPageCount();
        std::int32_t corrected = currentPage_;
        // Unlike on loading, a number past the end goes to the last page: with 8 pages, 12 becomes
        // 7. Below zero, or in an empty book, it becomes 0.
        if (corrected >= n)
            corrected = n > 0 ? n - 1 : 0;
        if (corrected < 0)
            corrected = 0;
        if (corrected != currentPage_) {
            currentPage_ = corrected;
            // The corrected number is notified again and needs no further correction, so
            // RefreshState runs once, for the final value.
            PostNotification(field);
            return;
        }
        RefreshState();
        return;
    }
    if (useCustomPositionsField.Matches(field) || onFrontCoverField.Matches(field) ||
        onNormalPageField.Matches(field) || onBackCoverField.Matches(field))
        PlaceAtCustomPosition();
}

} // namespace Velto
