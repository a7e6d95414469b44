/*
 * Loads the pictures into page objects and moves between them by one real-numbered position,
 * page_, that drags, timed moves and SetPage all write. Build turns the image and dot fields into
 * graphics objects, and LayoutImages then sizes, crops and shows the one or two pages that page_
 * touches. A released drag or a run-out countdown goes through StartPaging, which records start,
 * target and duration; Update then walks page_ along the curve and folds it back into range at the
 * end. Drag and press hold the countdown, and the dots are marked again once a move has landed.
 */
#include "widgets/scroll_image.h"

#include "core/platform_helpers.h"
#include "widgets/usable_texture.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scene_math.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CScrollImage, CWidget, "CScrollImage", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";

// Filled by RegisterMembers, so that OnNotification can tell which changed field calls for a
// rebuild.
CFieldHandle imagesField;
CFieldHandle dotsPositionField;
CFieldHandle usedDotField;
CFieldHandle unusedDotField;

// The index of a whole page number in 0..count-1.
std::int32_t Wrap(float page, std::int32_t count) {
    const auto whole = static_cast<std::int64_t>(page);
    const std::int64_t wrapped = whole % count;
    return static_cast<std::int32_t>(wrapped < 0 ? wrapped + count : wrapped);
}

} // namespace

bool CScrollImage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CScrollImage;
    CClassTypeInfo::BeginGroup("");
    const auto file = [&](const std::shared_ptr<CClassField>& field) {
        return SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(field), kFieldFlagFileName), kImageFilter);
    };
    // Stored as one bit of the inherited objectFlags_, which Update tests, not as a bool of its
    // own.
    classInfo->AddField(CreateFlagField("", "Auto Scroll", VELTO_FIELD_OFFSET(C, objectFlags_), kAutoScroll));
    classInfo->AddField(CreateFloatField("", "Auto Scroll Time", VELTO_FIELD_OFFSET(C, autoScrollTime_)));
    dotsPositionField.Assign(
        classInfo->AddField(CreateVec2Field("", "Dots Position In Percent", VELTO_FIELD_OFFSET(C, dotsPosition_))));
    usedDotField.Assign(file(CreateStringField("", "Used Dot Filename", VELTO_FIELD_OFFSET(C, usedDot_))));
    unusedDotField.Assign(file(CreateStringField("", "Unused Dot Filename", VELTO_FIELD_OFFSET(C, unusedDot_))));
    imagesField.Assign(file(CreateStringListField("", "Images", VELTO_FIELD_OFFSET(C, images_))));
    return true;
}

// Stores the names only; the page objects follow when the notification reaches OnNotification and
// Build runs. Until then images_ and pages_ can differ in length, which is why paging and layout
// count pages_.
void CScrollImage::SetImages(const std::vector<std::string>& images) {
    images_ = images;
    if (const std::shared_ptr<CClassField> field = imagesField.Get())
        PostNotification(field);
}

// The page is kept as given, so it may lie outside the list, as -0.25 or 7.5 does; LayoutImages
// folds a copy of it into range.
void CScrollImage::SetPage(float page) {
    page_ = page;
    LayoutImages();
}

// Building and layout.

void CScrollImage::Build() {
    // Existing page objects are reused and only the difference is created or removed. Dots are
    // always made anew.
    while (pages_.size() > images_.size()) {
        RemoveGfxObject(pages_.back());
        pages_.pop_back();
    }
    while (pages_.size() < images_.size()) {
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        // If an object can't be created, pages_ stays shorter than images_, so the loops below run
        // over pages_ and each index is valid in both.
        if (!image)
            break;
        pages_.push_back(std::move(image));
    }
    for (const std::shared_ptr<IGfxImage2D>& dot : dots_)
        RemoveGfxObject(dot);
    dots_.clear();
    const float width = GetWidth();
    const float height = GetHeight();
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const std::shared_ptr<IGfxImage2D>& image = pages_[index];
        image->SetImage(UsableTexture(images_[index]));
        image->SetSize(width, height);
        // Hidden first; LayoutImages below shows the pages in view. If it has nothing to place,
        // they all stay hidden.
        image->SetVisible(false);
    }
    const std::string used = UsableTexture(usedDot_);
    const std::string unused = UsableTexture(unusedDot_);
    if (!used.empty() && !unused.empty()) {
        const auto count = static_cast<float>(pages_.size());
        for (std::size_t index = 0; index < pages_.size(); ++index) {
            auto dot = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
            if (!dot)
                break;
            // The texture has to be set before the size is read, as the dot takes its picture's
            // own dimensions. With width 200, position 50 and three dots 10 wide, the dots start
            // at 85, 95 and 105, so the row spans 85 to 115 around 100.
            dot->SetImage(unused);
            const float dotWidth = dot->GetImageWidth();
            const float dotHeight = dot->GetImageHeight();
            dot->SetSize(dotWidth, dotHeight);
            // The row is centred on the dots position.
            const float x = std::floor(width * dotsPosition_.x / 100.0f + static_cast<float>(index) * dotWidth -
                                       dotWidth * count / 2.0f + 0.5f);
            const float y = std::floor(height * dotsPosition_.y / 100.0f + 0.5f);
            dot->SetMatrix(Matrix4::MakeTranslation({x, y, 0.0f}));
            dot->SetVisible(IsVisible());
            dots_.push_back(std::move(dot));
        }
    }
    LayoutImages();
    UpdateDots();
}

void CScrollImage::LayoutImages() {
    const std::int32_t count = PageCount();
    const float width = GetWidth();
    const float height = GetHeight();
    // Without pages or width there is nothing to place; a NaN page places nothing either.
    if (count == 0 || !(width > 0.0f) || !std::isfinite(page_))
        return;
    const auto n = static_cast<float>(count);
    // Into [0, n) in one step, however far a drag took the page.
    float p = std::fmod(page_, n);
    if (p < 0.0f)
        p += n;
    // A tiny negative remainder plus n can round to n itself, which would be an index past the
    // last page.
    if (p >= n)
        p = 0.0f;
    const float whole = std::floor(p);
    const float fraction = p - whole;
    const std::int32_t current = Wrap(whole, count);
    const std::int32_t next = (current + 1) % count;
    const bool visible = IsVisible();
    for (std::int32_t index = 0; index < count; ++index)
        pages_[index]->SetVisible(visible && (index == current || (index == next && fraction != 0.0f)));
    // A single page is its own next: it stays whole rather than becoming the next page's sliver.
    if (count == 1) {
        pages_[0]->SetSize(width, height);
        pages_[0]->SetMatrix(Matrix4::Identity());
        pages_[0]->SetTextureRect({0.0f, 0.0f, 1.0f, 1.0f});
        return;
    }
    // The current page loses its left part and the next enters from the right. At width 200 and
    // fraction 0.25, shown is 150: the first picture is cropped to start at 0.25, and the second
    // is placed at 149, 51 wide, with its texture cut at 51/200 so it isn't squeezed.
    const float shown = std::floor((1.0f - fraction) * width + 0.5f);
    const std::shared_ptr<IGfxImage2D>& first = pages_[current];
    first->SetSize(shown, height);
    first->SetMatrix(Matrix4::Identity());
    first->SetTextureRect({1.0f - shown / width, 0.0f, 1.0f, 1.0f});
    // One unit of overlap hides the seam.
    const float x = shown - 1.0f;
    const std::shared_ptr<IGfxImage2D>& second = pages_[next];
    second->SetSize(width - x, height);
    second->SetMatrix(Matrix4::MakeTranslation({x, 0.0f, 0.0f}));
    second->SetTextureRect({0.0f, 0.0f, (width - x) / width, 1.0f});
}

void CScrollImage::UpdateDots() {
    if (dots_.empty() || !std::isfinite(page_))
        return;
    const auto count = static_cast<std::int32_t>(dots_.size());
    // The nearest page is marked, and rounding up past the end wraps: page 2.5 of 3 marks the
    // first dot.
    const std::int32_t current = Wrap(std::floor(page_ + 0.5f), count);
    const std::string used = UsableTexture(usedDot_);
    const std::string unused = UsableTexture(unusedDot_);
    for (std::int32_t index = 0; index < count; ++index)
        dots_[index]->SetImage(index == current ? used : unused);
}

// Paging.

void CScrollImage::StartPaging(float target) {
    // Without pages there is nowhere to page to.
    if (PageCount() == 0)
        return;
    countdown_ = autoScrollTime_;
    animating_ = true;
    pageElapsed_ = 0.0f;
    pageStart_ = page_;
    // The target may lie past either end: from page 2 of 3 the next is 3, so the loop runs on
    // forwards instead of rewinding, and Update wraps it to 0 on landing. From 1.25 to 2 the move
    // takes 0.375 seconds.
    pageTarget_ = target;
    pageDuration_ = std::fabs(pageStart_ - pageTarget_) * kSecondsPerPage;
}

void CScrollImage::ClearPaging() {
    pageDuration_ = 0.0f;
    pageElapsed_ = 0.0f;
    pageStart_ = 0.0f;
    pageTarget_ = 0.0f;
}

// Floor and ceil make a move from between two pages finish at the adjacent one: from 1.3, next is
// 2 and previous is 1, while from exactly 2 they are 3 and 1.
void CScrollImage::NextPage() { StartPaging(std::floor(page_) + 1.0f); }
void CScrollImage::PreviousPage() { StartPaging(std::ceil(page_) - 1.0f); }
void CScrollImage::NearestPage() { StartPaging(std::trunc(page_ + 0.5f)); }

void CScrollImage::Update(float seconds) {
    CWidget::Update(seconds);
    const std::int32_t count = PageCount();
    if (animating_) {
        pageElapsed_ += seconds;
        // A move of no distance has duration 0 and ends here, before the division below. The list
        // may also have been emptied during the move.
        if (pageElapsed_ >= pageDuration_ || count == 0) {
            page_ = count == 0 ? 0.0f : static_cast<float>(Wrap(std::floor(pageTarget_ + 0.5f), count));
            animating_ = false;
            ClearPaging();
            UpdateDots();
        } else {
            const float eased = CatmullRom(0.0f, 0.0f, 1.0f, 1.0f, pageElapsed_ / pageDuration_);
            page_ = pageStart_ + eased * (pageTarget_ - pageStart_);
        }
        LayoutImages();
        // The countdown stands still during a move, so the full pause set by StartPaging begins
        // after landing.
        return;
    }
    if (dragging_ || pressed_ || count == 0 || (objectFlags_ & kAutoScroll) == 0)
        return;
    countdown_ -= seconds;
    if (countdown_ < 0.0f) {
        countdown_ = 0.0f;
        NextPage();
    }
}

void CScrollImage::OnLoaded() {
    CWidget::OnLoaded();
    // Taken again here because the loaded pause may differ from the member's default.
    countdown_ = autoScrollTime_;
    Build();
}

void CScrollImage::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    if (imagesField.Matches(field) || dotsPositionField.Matches(field) || usedDotField.Matches(field) ||
        unusedDotField.Matches(field)) {
        Build();
        return;
    }
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        LayoutImages();
        UpdateDots();
    }
}

void CScrollImage::UpdateGfxVisibility() {
    // The base call comes first, as the loop below only hides pages and never shows one.
    CWidget::UpdateGfxVisibility();
    const std::int32_t count = PageCount();
    if (!IsVisible() || count == 0 || !std::isfinite(page_))
        return;
    const float nearest = std::floor(page_ + 0.5f);
    const float offset = page_ - nearest;
    const std::int32_t current = Wrap(nearest, count);
    std::int32_t neighbour = -1;
    // This finds the same pair as LayoutImages from the nearest page: 1.75 is nearest to 2 with
    // offset -0.25, so its neighbour is 1. Adding count - 1 steps back without a negative
    // remainder.
    if (offset > 0.0f)
        neighbour = (current + 1) % count;
    else if (offset < 0.0f)
        neighbour = (current + count - 1) % count;
    for (std::int32_t index = 0; index < count; ++index) {
        if (index != current && index != neighbour)
            pages_[index]->SetVisible(false);
    }
}

// Input.

void CScrollImage::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = GetGfxParam();
    dragStartPoint_ = WorldToLocal(info.position, true);
    // Stops a running move where it is, so the picture is caught under the finger and Update no
    // longer writes page_.
    animating_ = false;
    dragging_ = true;
    dragStartPage_ = page_;
    ClearPaging();
}

void CScrollImage::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    const vec2 point = WorldToLocal(info.position, true);
    // Kept for DragEnd, which judges the flick by the last update's velocity.
    dragVelocity_ = WorldVectorToLocal(info.velocity).x;
    const float width = GetWidth();
    // Measured from the drag's start, so rounding doesn't build up: at width 200, 50 units to the
    // left from page 1 gives 1.25.
    page_ = dragStartPage_ - (point.x - dragStartPoint_.x) / (width > 0.0f ? width : 1.0f);
    LayoutImages();
}

void CScrollImage::DragEnd(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    if (std::fabs(dragVelocity_) > kFlickSpeed) {
        // A swipe to the left brings the next page.
        if (dragVelocity_ < 0.0f)
            NextPage();
        else
            PreviousPage();
    } else {
        NearestPage();
    }
    dragging_ = false;
    dragStartPage_ = 0.0f;
    dragVelocity_ = 0.0f;
}

void CScrollImage::DragCancel(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    // A cancelled drag ignores its velocity, so it never counts as a flick.
    NearestPage();
    dragging_ = false;
    dragStartPage_ = 0.0f;
    dragVelocity_ = 0.0f;
}

void CScrollImage::SimpleTouchStart(SGestureEventInfo& info) {
    // While pressed_ is set Update leaves the countdown alone; gestures of other kinds don't
    // affect it.
    if (info.kind == kGesturePress)
        pressed_ = true;
}

void CScrollImage::SimpleTouchEnd(SGestureEventInfo& info) {
    if (info.kind != kGesturePress)
        return;
    pressed_ = false;
    // Auto scroll waits a whole pause after the release, however little was left before the press.
    countdown_ = autoScrollTime_;
}

void CScrollImage::SimpleTouchCancel(SGestureEventInfo& info) { SimpleTouchEnd(info); }

void CScrollImage::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
    kinds.insert(kGesturePress);
}

} // namespace Velto
