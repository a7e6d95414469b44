/*
 * Keeps one strip's offset and draws it as two bands that together fill the panel. Drags and
 * glides both change the offset through ScrollBy, which wraps it and calls UpdateView to lay out
 * the bands again. A drag also goes to the owner, which moves the geared strips and, on release,
 * may call StartGlide on all strips. Update then runs the glide, stores the exact end offset and
 * asks the owner to check for the win.
 */
#include "minigames/scrollable/scrollable_part.h"

#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/matrix4.h"
#include "input/gesture_event_info.h"
#include "minigames/scrollable/match_scrollable_parts_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CScrollablePart, CMinigameObject, "CScrollablePart", 0);

namespace {

constexpr std::int32_t kStripDragGroup = 7;

// The remainder with the sign of the dividend, in 64 bits so no sum overflows.
std::int64_t WrapInto(std::int64_t value, std::int64_t period) { return (period + value % period) % period; }

} // namespace

bool CScrollablePart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CScrollablePart;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(std::move(field)), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateIntField("", "Visible part height", VELTO_FIELD_OFFSET(C, visibleHeight_)),
                            "Height of visible part in pixels"),
        0);
    add(CreateIntField("", "Total height", VELTO_FIELD_OFFSET(C, totalHeight_)), 0);
    // Bound to the live offset itself: scrolling overwrites the start value, and no separate copy
    // of it is kept.
    add(CreateIntField("", "Start offset", VELTO_FIELD_OFFSET(C, offset_)), 0);
    add(CreateIntField("", "End offset", VELTO_FIELD_OFFSET(C, endOffset_)), 0);
    add(CreateBoolField("", "h ScrollToCorrectOffset", VELTO_FIELD_OFFSET(C, gliding_)), kFieldFlagReported);
    add(CreateFloatField("", "h TimeOfScrollToCorrectOffset", VELTO_FIELD_OFFSET(C, glideTime_)), kFieldFlagReported);
    add(CreateIntField("", "h OffsetAtScrollToCorrectOffsetStart", VELTO_FIELD_OFFSET(C, glideStart_)),
        kFieldFlagReported);
    return ok;
}

CScrollablePart::CScrollablePart() = default;
CScrollablePart::~CScrollablePart() = default;

// Searches up through all ancestors, so a strip may sit deeper than a direct child. The result is
// cached weakly; a failed search is repeated on the next call.
std::shared_ptr<CMatchScrollablePartsMinigame> CScrollablePart::GetOwner() const {
    if (std::shared_ptr<CMatchScrollablePartsMinigame> cached = owner_.lock())
        return cached;
    std::shared_ptr<CMatchScrollablePartsMinigame> found;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<CMatchScrollablePartsMinigame>(up);
    owner_ = found;
    return found;
}

void CScrollablePart::ScrollBy(float amount) {
    if (totalHeight_ <= 0 || !std::isfinite(amount))
        return;
    // Rounds away from zero, so slow drags still move the strip: 0.2 becomes 1 and -0.2 becomes
    // -1. At height 100 and offset 30, an amount of -250.4 becomes -251, leaves -51 after whole
    // periods, and wraps from -21 to 79.
    const double step = amount >= 0.0f ? std::ceil(static_cast<double>(amount)) : std::floor(static_cast<double>(amount));
    // Any amount turns the strip by whole periods and the rest: only the rest matters.
    const auto k = static_cast<std::int64_t>(std::fmod(step, static_cast<double>(totalHeight_)));
    offset_ = static_cast<std::int32_t>(WrapInto(static_cast<std::int64_t>(offset_) + k, totalHeight_));
    UpdateView();
}

std::int32_t CScrollablePart::DistanceToTarget() const {
    if (totalHeight_ <= 0)
        return 0;
    const std::int64_t t = totalHeight_;
    // Tries the direct way and both ways around the seam. At height 100, offset 95 and end 5, the
    // gap is -90 and the candidates are 90, 190 and 10, so the distance is 10.
    const std::int64_t g = static_cast<std::int64_t>(endOffset_) % t - static_cast<std::int64_t>(offset_) % t;
    const std::int64_t best = std::min({std::llabs(g), std::llabs(g - t), std::llabs(g + t)});
    return static_cast<std::int32_t>(best);
}

void CScrollablePart::UpdateView() {
    if (totalHeight_ < 1)
        return;
    // The bands draw the picture, so the panel's own image is hidden.
    if (const std::shared_ptr<IGfxImage2D>& own = GetImage())
        own->SetVisible(false);
    if (!upper_ || !lower_)
        return;
    // Drawn wrapped: a glide end or a skip may leave S outside 0..T-1.
    const float f = static_cast<float>(WrapInto(offset_, totalHeight_)) / static_cast<float>(totalHeight_);
    // At height 200 and offset 50, f is 0.25. In a panel 400 high the upper band takes 300 and
    // shows the texture from 0.25 to 1; the lower band starts at 300, takes 100 and shows 0 to
    // 0.25.
    const float w = GetWidth();
    const float h = GetHeight();
    upper_->SetMatrix(Matrix4::Identity());
    upper_->SetSize(w, h * (1.0f - f));
    upper_->SetTextureCoords({0.0f, f}, {1.0f, f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    lower_->SetMatrix(Matrix4::MakeTranslation({0.0f, h * (1.0f - f), 0.0f}));
    lower_->SetSize(w, h * f);
    lower_->SetTextureCoords({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, f}, {1.0f, f});
}

// Creates the band on first use and reuses it for later names. A new band gets the full panel size
// here, so UpdateView has to follow to split the area.
void CScrollablePart::SetBandImage(std::shared_ptr<IGfxImage2D>& band, const std::string& name) {
    if (name.empty()) {
        if (band) {
            RemoveGfxObject(band);
            band.reset();
        }
        return;
    }
    if (!band) {
        band = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!band)
            return;
        band->SetColor(GetColor());
        band->SetBlendMode(GetEffectiveBlendMode());
        band->SetSize(GetWidth(), GetHeight());
        band->SetVisible(IsVisible());
    }
    band->SetImage(name);
}

void CScrollablePart::SetStripImage(const std::string& name) {
    SetBandImage(upper_, name);
    SetBandImage(lower_, name);
}

void CScrollablePart::Destroy() {
    // The empty name takes both bands out of the renderer before the base class is torn down.
    SetStripImage(std::string());
    CMinigameObject::Destroy();
}

void CScrollablePart::OnLoaded() {
    CMinigameObject::OnLoaded();
    SetStripImage(GetTextureName().empty() ? std::string() : ResolveTexturePath());
    UpdateView();
}

void CScrollablePart::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMinigameObject::OnNotification(field);
    UpdateView();
}

void CScrollablePart::UpdateGfxVisibility() {
    CMinigameObject::UpdateGfxVisibility();
    for (const std::shared_ptr<IGfxImage2D>* band : {&upper_, &lower_})
        if (*band)
            (*band)->SetVisible(IsVisible());
    // Has to come after the base call, as it hides the panel's own image again.
    UpdateView();
}

void CScrollablePart::UpdateGfxLayer(bool changed) {
    CMinigameObject::UpdateGfxLayer(changed);
    // The bands draw right after the panel.
    if (IGfxRenderer* renderer = GetGfxRendererPointer())
        for (const std::shared_ptr<IGfxImage2D>* band : {&upper_, &lower_})
            if (*band)
                (*band)->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CScrollablePart::StartGlide() {
    gliding_ = true;
    SetNoInput(true);
    // Update interpolates from this fixed start, so rounding in single frames does not add up.
    glideStart_ = offset_;
    glideTime_ = 0.0f;
}

void CScrollablePart::Update(float seconds) {
    CMinigameObject::Update(seconds);
    if (!gliding_)
        return;
    glideTime_ += seconds;
    if (glideTime_ >= kGlideSeconds) {
        // Stored directly and not through ScrollBy, which would wrap it: CheckWin needs exact
        // equality, even for an end offset outside the period.
        offset_ = endOffset_;
        UpdateView();
        gliding_ = false;
        if (const std::shared_ptr<CMatchScrollablePartsMinigame> owner = GetOwner())
            owner->CheckWin();
        return;
    }
    // Picks the nearest copy of the end offset, so the glide may cross the seam. At height 100,
    // start 90 and end 10, the target is 110. Halfway v is 100, which ScrollBy wraps to offset 0;
    // a later v of 105 then asks for 105 more, which wraps to 5. The difference may thus include a
    // whole period without harm.
    const std::int64_t s0 = glideStart_;
    const std::int64_t t = totalHeight_;
    std::int64_t target = endOffset_;
    if (std::llabs(endOffset_ + t - s0) < std::llabs(target - s0))
        target = endOffset_ + t;
    if (std::llabs(endOffset_ - t - s0) < std::llabs(target - s0))
        target = endOffset_ - t;
    const auto v = s0 + static_cast<std::int64_t>(static_cast<double>(target - s0) * glideTime_ / kGlideSeconds);
    ScrollBy(static_cast<float>(v - offset_));
}

void CScrollablePart::DragStart(SDragGestureEventInfo& info) {
    if (gliding_)
        return;
    info.renderGroup = kStripDragGroup;
    dragStarting_ = true;
}

void CScrollablePart::DragUpdate(SDragGestureEventInfo& info) {
    if (gliding_)
        return;
    const std::shared_ptr<CMatchScrollablePartsMinigame> owner = GetOwner();
    if (!owner || !owner->IsActive())
        return;
    // The first update after a drag starts only clears the flag; its translation is not applied.
    if (dragStarting_) {
        dragStarting_ = false;
        return;
    }
    const float dy = info.translation.y;
    if (dy != 0.0f)
        owner->SetScrolledThisFrame();
    // The strip and its geared strips get the same negated amount; the owner applies the factors.
    ScrollBy(-dy);
    owner->PropagateScroll(DynamicCast<CScrollablePart>(GetSelf()), -dy);
}

void CScrollablePart::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CMatchScrollablePartsMinigame> owner = GetOwner();
    if (owner && owner->IsActive())
        owner->SnapWhenClose();
}

// A cancelled drag keeps its scroll and can still trigger the snap, just like a release.
void CScrollablePart::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

} // namespace Velto
