/*
 * Shows a value within a range as a slider on a track with an arrow at each end, all drawn as
 * separate images. Clicks and drags end in SetValue, which posts a notification; OnNotification
 * then marks the layout as outdated and fires the change trigger, and Update later places the
 * images. Changes to other properties also arrive in OnNotification, which refreshes the layout,
 * textures or visibility they affect. Distances are measured along the main axis, so the same
 * formulas serve vertical and horizontal bars.
 */
#include "widgets/scroll_bar.h"

#include "core/platform_helpers.h"
#include "widgets/usable_texture.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CScrollBar, CWidget, "CScrollBar", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kChangeValue = "On change value";
constexpr const char* kValueSteady = "ValueSteady";
constexpr std::int32_t kLeftClick = 0;
constexpr std::int32_t kTouchClick = 3;
constexpr std::int32_t kTouchSource = 8;

// Properties that change sizes or places. OnNotification compares field names with this list, so
// the spelling must match the names in RegisterMembers.
constexpr const char* kLayoutFields[] = {"Width",            "Height",           "Min Value",
                                         "Max Value",        "Wrap Bar UV",      "Top Arrow Height",
                                         "Bottom Arrow Height", "Slider Height", "Flip Bottom Arrow",
                                         "Horizontal Scrollbar"};

// Filled by RegisterMembers and shared by all scroll bars. The setters post their notifications
// through these handles, and OnNotification uses them to recognise the changed field.
CFieldHandle valueField;
CFieldHandle minField;
CFieldHandle maxField;
CFieldHandle stepField;
CFieldHandle blendModeField;
std::array<CFieldHandle, CScrollBar::kImageCount> sourceFields;

} // namespace

bool CScrollBar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CScrollBar;
    CClassTypeInfo::BeginGroup("");
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* help) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        return help != nullptr ? SetFieldDescription(added, help) : added;
    };
    // Registers one image path and keeps its handle under the image's index, which lets
    // OnNotification find the image for a changed path.
    const auto source = [&](int image, const char* name, std::uint16_t offset, const char* help) {
        sourceFields[image].Assign(SetFieldSecondText(
            ApplyFieldFlags(add(CreateStringField("", name, offset), help), kFieldFlagFileName), kImageFilter));
    };
    // The paths lie next to each other, so an element's offset is the start of sources_ plus its
    // index times the size of a string.
    const auto sourceOffset = [](int image) {
        return static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, sources_) + image * sizeof(std::string));
    };
    minField.Assign(add(CreateFloatField("", "Min Value", VELTO_FIELD_OFFSET(C, minValue_)),
                        "This property specifies the the minimum value of the scrollbar."));
    maxField.Assign(add(CreateFloatField("", "Max Value", VELTO_FIELD_OFFSET(C, maxValue_)),
                        "This property specifies the the maximum value of the scrollbar."));
    stepField.Assign(add(CreateFloatField("", "Step", VELTO_FIELD_OFFSET(C, step_)),
                         "Specifies the distance moved when scrolled."));
    valueField.Assign(add(CreateFloatField("", "Value", VELTO_FIELD_OFFSET(C, value_)),
                          "This property specifies the the current value of the scrollbar."));
    add(CreateFloatField("", "Top Arrow Height", VELTO_FIELD_OFFSET(C, topArrowHeight_)),
        "This property specifies the height of the top arrow.");
    add(CreateFloatField("", "Bottom Arrow Height", VELTO_FIELD_OFFSET(C, bottomArrowHeight_)),
        "This property specifies the height of the bottom arrow.");
    add(CreateFloatField("", "Slider Height", VELTO_FIELD_OFFSET(C, sliderHeight_)),
        "This property specifies the height of the scrollbar slider.");
    add(CreateBoolField("", "Flip Bottom Arrow", VELTO_FIELD_OFFSET(C, flipBottomArrow_)),
        "When this flag is set, the bottom arrow will be flipped.");
    add(CreateBoolField("", "Horizontal Scrollbar", VELTO_FIELD_OFFSET(C, horizontal_)), nullptr);
    add(CreateBoolField("", "Slider Over Foreground", VELTO_FIELD_OFFSET(C, sliderOverForeground_)), nullptr);
    add(CreateBoolField("", "Wrap Bar UV", VELTO_FIELD_OFFSET(C, wrapBarUV_)), nullptr);
    source(kTopArrow, "Top Arrow Source", sourceOffset(kTopArrow),
           "Name of the image file to be used as a texture for the top arrow of the scroll bar.");
    source(kTopArrowOver, "Top Arrow Over Source", sourceOffset(kTopArrowOver),
           "Name of the image file to be used as a texture for the top arrow of the scroll bar when hovered.");
    source(kBottomArrow, "Bottom Arrow Source", sourceOffset(kBottomArrow),
           "Name of the image file to be used as a texture for the bottom arrow of the scroll bar.");
    source(kBottomArrowOver, "Bottom Arrow Over Source", sourceOffset(kBottomArrowOver),
           "Name of the image file to be used as a texture for the bottom arrow of the scroll bar when hovered.");
    source(kSlider, "Slider Source", sourceOffset(kSlider),
           "Name of the image file to be used as a texture for the slider.");
    source(kBackground, "Background Source", sourceOffset(kBackground),
           "Name of the image file to be used as a texture for the background of the scroll bar.");
    source(kForeground, "Foreground Source", sourceOffset(kForeground),
           "Name of the image file to be used as a texture for the foreground of the scroll bar.");
    add(CreateStringField("", "Sound on drag end", VELTO_FIELD_OFFSET(C, dragEndSound_)), nullptr);
    blendModeField.Assign(
        add(CreateUIntField("", "Arrow Over Alpha Blend Mode", VELTO_FIELD_OFFSET(C, arrowOverBlendMode_)), nullptr));
    source(kBar, "Bar Source", sourceOffset(kBar), "Name of the image file to be used as a texture for the bar.");
    // CScrollArea connects to this trigger by its text. It fires on a change of the value, while
    // the steady trigger fires after a finished drag or an arrow click.
    classInfo->AddTrigger(CreateVoidTriggerDef(kChangeValue));
    classInfo->AddTrigger(CreateVoidTriggerDef(kValueSteady));
    return true;
}

// Stores the value without limiting it; the click and drag paths clamp before they call. An equal
// value is ignored, so listeners hear of real changes only. The value is stored before the
// notification, because listeners may read it at once.
void CScrollBar::SetValue(float value) {
    if (value == value_)
        return;
    value_ = value;
    if (const std::shared_ptr<CClassField> field = valueField.Get())
        PostNotification(field);
}

void CScrollBar::SetStep(float step) {
    if (step == step_)
        return;
    step_ = step;
    if (const std::shared_ptr<CClassField> field = stepField.Get())
        PostNotification(field);
}

// The limits are announced one after the other: on a change from 0..10 to 20..30, a listener to
// the first notification sees 20..10. The current value is not moved into the new range.
void CScrollBar::SetRange(float minimum, float maximum) {
    if (minimum != minValue_) {
        minValue_ = minimum;
        if (const std::shared_ptr<CClassField> field = minField.Get())
            PostNotification(field);
    }
    if (maximum != maxValue_) {
        maxValue_ = maximum;
        if (const std::shared_ptr<CClassField> field = maxField.Get())
            PostNotification(field);
    }
}

float CScrollBar::GetFraction() const {
    const float range = maxValue_ - minValue_;
    // An empty range has no fractions: the thumb rests at the start.
    if (range == 0.0f)
        return 0.0f;
    // With limits 0 and 200, value 50 gives 0.25. A value outside the limits gives a fraction
    // below 0 or above 1.
    return (value_ - minValue_) / range;
}

// The distance the slider can travel: a bar 200 long with arrows of 20 and a slider of 40 leaves
// 120. On a short bar the result can be zero or negative, which SetValueFromPoint checks.
float CScrollBar::GetTrackLength() const {
    return Extent() - bottomArrowHeight_ - sliderHeight_ - topArrowHeight_;
}

// The slider's near edge: with a top arrow of 20 and a track of 120, fraction 0.25 gives 20 + 30 =
// 50.
float CScrollBar::GetSliderStart() const { return topArrowHeight_ + GetFraction() * GetTrackLength(); }

void CScrollBar::SetValueFromPoint(const vec2& point) {
    const float track = GetTrackLength();
    // A track without free length has one position: the minimum.
    if (!(track > 0.0f)) {
        SetValue(minValue_);
        return;
    }
    // Reverses GetSliderStart, with the slider's centre at the point. With a top arrow of 20, a
    // slider of 40 and a track of 120, a point at 70 gives 70 - 20 - 20 = 30, so fraction 0.25 and
    // value 50 in the range 0..200. The negated test below also sends a NaN to the start.
    float p = Along(WorldToLocal(point, true)) - topArrowHeight_ - sliderHeight_ / 2.0f;
    if (!(p > 0.0f))
        p = 0.0f;
    else if (p > track)
        p = track;
    SetValue(minValue_ + (p / track) * (maxValue_ - minValue_));
}

// Images.

void CScrollBar::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CWidget::SetHierarchy(hierarchy);
    for (int which = 0; which < kImageCount; ++which) {
        std::shared_ptr<IGfxImage2D>& image = images_[which];
        // The old image is removed before its slot is reused, since afterwards the slot no longer
        // refers to it.
        if (image)
            RemoveGfxObject(image);
        // A failed creation or cast leaves the slot null, which is why other methods test an image
        // before they use it.
        image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!image)
            continue;
        image->SetImage(UsableTexture(sources_[which]));
        const bool over = which == kTopArrowOver || which == kBottomArrowOver;
        image->SetBlendMode(over ? static_cast<std::int32_t>(arrowOverBlendMode_) : GfxBlendNormal);
    }
}

void CScrollBar::ApplyTexture(int which) {
    if (const std::shared_ptr<IGfxImage2D>& image = images_[which])
        image->SetImage(UsableTexture(sources_[which]));
}

void CScrollBar::ApplyTextures() {
    const bool visible = IsVisible();
    for (int which = 0; which < kImageCount; ++which) {
        const std::shared_ptr<IGfxImage2D>& image = images_[which];
        if (!image)
            continue;
        image->SetImage(UsableTexture(sources_[which]));
        if (which == kTopArrowOver || which == kBottomArrowOver)
            image->SetBlendMode(static_cast<std::int32_t>(arrowOverBlendMode_));
        else
            image->SetVisible(visible);
    }
    // These two calls must follow the loop, because they narrow the visibility it has just set.
    UpdateArrowHighlights();
    UpdateOptionalImages();
}

void CScrollBar::UpdateArrowHighlights() {
    const bool visible = IsVisible();
    // A hovered arrow shows its hover image instead of its normal one.
    const auto apply = [&](int arrow, int over, bool hovered) {
        // The hover image takes over only if it has a usable texture; otherwise the normal arrow
        // stays, so hovering leaves no gap.
        const bool showOver = hovered && visible && !UsableTexture(sources_[over]).empty();
        if (images_[over])
            images_[over]->SetVisible(showOver);
        if (images_[arrow])
            images_[arrow]->SetVisible(visible && !showOver);
    };
    apply(kTopArrow, kTopArrowOver, topHover_);
    apply(kBottomArrow, kBottomArrowOver, bottomHover_);
}

void CScrollBar::UpdateOptionalImages() {
    const bool visible = IsVisible();
    // These images are optional and stay hidden without a usable texture. The slider and the
    // normal arrows are not tested for one.
    for (int which : {kBackground, kForeground, kBar}) {
        if (images_[which])
            images_[which]->SetVisible(visible && !UsableTexture(sources_[which]).empty());
    }
}

void CScrollBar::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During loading the default size is not applied, and OnLoaded sets the textures instead.
    if (createdWhileLoading)
        return;
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
    ApplyTextures();
}

void CScrollBar::OnLoaded() {
    CWidget::OnLoaded();
    ApplyTextures();
}

void CScrollBar::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    const bool visible = IsVisible();
    // Treats the images alike at first; the two calls after the loop then hide covered arrows and
    // optional images without a texture.
    for (int which : {kBackground, kTopArrow, kBottomArrow, kSlider, kBar, kForeground}) {
        if (images_[which])
            images_[which]->SetVisible(visible);
    }
    UpdateArrowHighlights();
    UpdateOptionalImages();
}

void CScrollBar::UpdateGfxLayer(bool changed) {
    CWidget::UpdateGfxLayer(changed);
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    if (images_[kBackground])
        images_[kBackground]->SetOrder(static_cast<std::uint32_t>(GetLayer()));
    // Gives an image the renderer's next number, so the order of the calls below sets the
    // stacking. The slider goes before or after the foreground, which decides which of the two
    // covers the other.
    const auto next = [&](int which) {
        if (images_[which])
            images_[which]->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    };
    for (int which : {kBar, kTopArrow, kTopArrowOver, kBottomArrow, kBottomArrowOver})
        next(which);
    if (!sliderOverForeground_)
        next(kSlider);
    next(kForeground);
    if (sliderOverForeground_)
        next(kSlider);
}

void CScrollBar::UpdateGfxObjects() {
    CWidget::UpdateGfxObjects();
    const color& tint = GetColorAbsolute();
    for (int which : {kTopArrow, kTopArrowOver, kBottomArrow, kBottomArrowOver, kBackground, kSlider, kForeground, kBar}) {
        if (images_[which])
            images_[which]->SetColor(tint);
    }
}

// Layout.

void CScrollBar::SetImageSize(int which, float along, float across) {
    // A vertical bar has its long side as the height, so the two lengths swap places. The image
    // must exist; UpdateLayout makes sure of that.
    if (horizontal_)
        images_[which]->SetSize(along, across);
    else
        images_[which]->SetSize(across, along);
}

void CScrollBar::UpdateLayout() {
    layoutDirty_ = false;
    // The code below uses the images without testing them, so one missing image ends the layout
    // here.
    for (const std::shared_ptr<IGfxImage2D>& image : images_) {
        if (!image)
            return;
    }
    const float extent = Extent();
    const float across = Across();
    const float fraction = GetFraction();
    const float track = GetTrackLength();
    const auto alongAxis = [&](float distance) {
        return horizontal_ ? vec3{distance, 0.0f, 0.0f} : vec3{0.0f, distance, 0.0f};
    };
    SetImageSize(kTopArrow, topArrowHeight_, across);
    SetImageSize(kTopArrowOver, topArrowHeight_, across);
    SetImageSize(kBottomArrow, bottomArrowHeight_, across);
    SetImageSize(kBottomArrowOver, bottomArrowHeight_, across);
    SetImageSize(kSlider, sliderHeight_, across);
    SetImageSize(kBackground, extent, across);
    SetImageSize(kForeground, extent, across);
    // The bar image starts after the top arrow and reaches the slider's centre. With fraction
    // 0.25, a track of 120 and a slider of 40 it is 30 + 20 = 50 long; starting at 20 it ends at
    // 70, the middle of a slider at 50..90.
    SetImageSize(kBar, fraction * track + sliderHeight_ / 2.0f, across);

    rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Without wrapping, the texture is cut to the same fraction, so at 0.25 the bar shows its
    // first quarter. With wrapBarUV_ the whole texture is fitted to the bar's current length.
    if (!wrapBarUV_) {
        if (horizontal_)
            uv.right = fraction;
        else
            uv.bottom = fraction;
    }
    images_[kBar]->SetTextureRect(uv);
    images_[kSlider]->SetMatrix(Matrix4::MakeTranslation(alongAxis(GetSliderStart())));
    images_[kBar]->SetMatrix(Matrix4::MakeTranslation(alongAxis(topArrowHeight_)));

    // Mirrored, the arrow's far edge sits at the extent; either way it covers the last B units.
    Matrix4 bottom = Matrix4::MakeTranslation(alongAxis(extent - bottomArrowHeight_));
    if (flipBottomArrow_) {
        const Matrix4 mirror = horizontal_ ? Matrix4::MakeScale(-1.0f, 1.0f, 1.0f) : Matrix4::MakeScale(1.0f, -1.0f, 1.0f);
        // The mirror has to act before the shift: with extent 200 and an arrow of 20, the span
        // 0..20 becomes 0..-20 and then 200..180. In the other order the arrow would land at
        // negative coordinates.
        bottom = Matrix4::Multiply(mirror, Matrix4::MakeTranslation(alongAxis(extent)));
    }
    images_[kBottomArrow]->SetMatrix(bottom);
    images_[kBottomArrowOver]->SetMatrix(bottom);
    for (int which : {kTopArrow, kTopArrowOver, kBackground, kForeground})
        images_[which]->SetMatrix(Matrix4::Identity());
}

void CScrollBar::Update(float seconds) {
    CWidget::Update(seconds);
    // Changes only set the flag, so several of them between two updates cost a single layout.
    if (layoutDirty_)
        UpdateLayout();
}

void CScrollBar::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    if (valueField.Matches(field)) {
        // A listener on the trigger could release this bar, so a reference is held until the call
        // returns.
        const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
        layoutDirty_ = true;
        FireTrigger(kChangeValue);
        return;
    }
    const std::string& name = field->GetName();
    for (const char* layoutField : kLayoutFields) {
        if (name == layoutField) {
            layoutDirty_ = true;
            return;
        }
    }
    if (blendModeField.Matches(field)) {
        ApplyTextures();
        return;
    }
    for (int which = 0; which < kImageCount; ++which) {
        if (!sourceFields[which].Matches(field))
            continue;
        // Whether some images show depends on having a usable texture, so their visibility is
        // worked out again after the new one is set.
        ApplyTexture(which);
        if (which == kForeground || which == kBar)
            UpdateOptionalImages();
        else if (which == kTopArrowOver || which == kBottomArrowOver)
            UpdateArrowHighlights();
        return;
    }
}

// Input.

void CScrollBar::PlayEndSound() {
    if (!dragEndSound_.empty())
        PlayNamedSound(dragEndSound_);
}

void CScrollBar::DragStart(SDragGestureEventInfo& info) {
    const float c = Along(WorldToLocal(info.position, true));
    const float start = GetSliderStart();
    const float offset = OffsetAlong();
    // Only the position along the bar counts. If OffsetAlong() gives 5, a slider at 50..90 can be
    // grabbed from 45 to 95; elsewhere the drag does not start and DragUpdate ignores its moves.
    if (start - offset <= c && c <= start + sliderHeight_ + offset)
        dragging_ = true;
}

// Moves the value at once, so listeners follow the drag. The slider's centre goes to the pointer,
// wherever the slider was grabbed.
void CScrollBar::DragUpdate(SDragGestureEventInfo& info) {
    if (dragging_)
        SetValueFromPoint(info.position);
}

void CScrollBar::DragEnd(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    // Cleared before the sound and the trigger, so a listener already finds the drag finished.
    dragging_ = false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    PlayEndSound();
    FireTrigger(kValueSteady);
}

// The value reached so far stays; a cancelled drag gives neither the sound nor the steady trigger.
void CScrollBar::DragCancel(SDragGestureEventInfo&) { dragging_ = false; }

void CScrollBar::MouseClick(std::int32_t button, const vec2& position) {
    // Taken before the base call, because handlers run from there on could release the bar.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseClick(button, position);
    if (button != kLeftClick && button != kTouchClick)
        return;
    const float c = Along(WorldToLocal(position, true));
    const float offset = OffsetAlong();
    bool arrow = true;
    // Both ends, widened by the offset, act as arrows and step the value up to its limit: value 5
    // with step 10 and minimum 0 becomes 0. A click between them moves the slider to that point.
    if (c <= topArrowHeight_ + offset)
        SetValue(std::max(value_ - step_, minValue_));
    else if (c >= Extent() - bottomArrowHeight_ - offset)
        SetValue(std::min(value_ + step_, maxValue_));
    else {
        arrow = false;
        SetValueFromPoint(position);
    }
    PlayEndSound();
    // An arrow click at the limit changes no value but still fires this trigger; a click on the
    // track does not fire it.
    if (arrow)
        FireTrigger(kValueSteady);
}

void CScrollBar::UpdateArrowHover(const vec2& worldPoint) {
    const vec2 local = WorldToLocal(worldPoint, true);
    const float width = GetWidth();
    const float height = GetHeight();
    // Edges count; a rectangle without width or height holds no point.
    const auto inside = [&](float left, float top, float right, float bottom) {
        return right > left && bottom > top && local.x >= left && local.x <= right && local.y >= top &&
               local.y <= bottom;
    };
    if (horizontal_) {
        // On a horizontal bar the top arrow is the left end and the bottom arrow the right end.
        // The margin that widens the arrows for clicks is not applied to hovering.
        topHover_ = inside(0.0f, 0.0f, topArrowHeight_, height);
        bottomHover_ = inside(width - bottomArrowHeight_, 0.0f, width, height);
    } else {
        topHover_ = inside(0.0f, 0.0f, width, topArrowHeight_);
        bottomHover_ = inside(0.0f, height - bottomArrowHeight_, width, height);
    }
    UpdateArrowHighlights();
}

void CScrollBar::ClearHover() {
    topHover_ = false;
    bottomHover_ = false;
    UpdateArrowHighlights();
}

void CScrollBar::MouseMoveOver(const vec2& position) {
    CWidget::MouseMoveOver(position);
    UpdateArrowHover(position);
}

void CScrollBar::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    ClearHover();
}

// A press from the touch source highlights the arrow under it just as a hovering mouse does, until
// the press ends or is cancelled.
void CScrollBar::SimpleTouchStart(SGestureEventInfo& info) {
    if (info.source == kTouchSource && info.kind == kGesturePress)
        UpdateArrowHover(info.position);
}

// Runs the same test again, so the highlight follows a press that moves off an arrow or onto the
// other one.
void CScrollBar::SimpleTouchUpdate(SGestureEventInfo& info) { SimpleTouchStart(info); }

void CScrollBar::SimpleTouchEnd(SGestureEventInfo& info) {
    if (info.source == kTouchSource && info.kind == kGesturePress)
        ClearHover();
}

void CScrollBar::SimpleTouchCancel(SGestureEventInfo& info) { SimpleTouchEnd(info); }

void CScrollBar::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // Adds to the caller's set without clearing it. The press kind serves the SimpleTouch methods,
    // which ignore the others.
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
    kinds.insert(kGesturePress);
}

} // namespace Velto
