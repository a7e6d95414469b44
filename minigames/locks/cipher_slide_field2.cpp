/*
 * Moves a looping strip of symbols by a continuous offset instead of whole steps. Touches, clicks
 * and Solve set offset_ or speed_; Update advances the offset, stops it at a goal, derives
 * current_ from it and has AssignTextures and Layout draw the result. The offset is measured along
 * the strip and wraps at the strip's length, the symbol count times the cell size. RebuildImages
 * has to run before anything can be drawn, and again when the textures or the number of places
 * change. The solved trigger fires once per arrival, when the strip rests on one of the valid
 * positions.
 */
#include "minigames/locks/cipher_slide_field2.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CCipherSlideField2, CGameObject, "CCipherSlideField2", 0);

namespace {

constexpr const char* kStripSolved = "OnSolved";
// Shortest time between two touch samples, in the units of the hierarchy's total time. It keeps
// the speed, a distance divided by that time, from being divided by zero or a tiny value.
constexpr float kTouchDebounce = 0.01f;
constexpr float kRestSpeed = 0.001f;

std::shared_ptr<ICursor> StripCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// Zero counts as forward, so the result can be used as a factor without wiping out a distance.
float StripSign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

} // namespace

bool CCipherSlideField2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCipherSlideField2;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // As the call result comes before "&& ok", registration goes on past a failure and still
        // reports it.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Cursor up", VELTO_FIELD_OFFSET(C, cursorUp_)), kFieldFlag40);
    add(CreateStringField("", "Cursor down", VELTO_FIELD_OFFSET(C, cursorDown_)), kFieldFlag40);
    const auto textures = add(CreateStringListField("", "Symbol Textures", VELTO_FIELD_OFFSET(C, textures_)),
                              kFieldFlagFileName);
    SetFieldDescription(SetFieldSecondText(textures, kImageFileFilter), "Symbol texture list.");
    // OnNotification compares field names letter by letter, so a renamed or recapitalised field
    // would no longer refresh the pictures.
    SetFieldDescription(add(CreateIntField("", "Initial Position", VELTO_FIELD_OFFSET(C, initial_))),
                        "Initial position.");
    SetFieldDescription(
        add(CreateIntField("", "Current Position", VELTO_FIELD_OFFSET(C, current_)), kFieldFlagReported),
        "Current position.");
    SetFieldDescription(add(CreateIntVectorField("", "Valid Positions", VELTO_FIELD_OFFSET(C, valid_))),
                        "List of valid positions.");
    SetFieldDescription(add(CreateIntField("", "Visible Symbols Before", VELTO_FIELD_OFFSET(C, before_))),
                        "Number of visible symbols before current one; at most the number of symbols.");
    SetFieldDescription(add(CreateIntField("", "Visible Symbols After", VELTO_FIELD_OFFSET(C, after_))),
                        "Number of visible symbols after current one; at most the number of symbols.");
    SetFieldDescription(add(CreateBoolField("", "Is Horizontal", VELTO_FIELD_OFFSET(C, horizontal_))),
                        "Check for horizontal mode.");
    SetFieldDescription(add(CreateBoolField("", "Stretch Images", VELTO_FIELD_OFFSET(C, stretch_))),
                        "Check to stretch images to object bounds.");
    add(MarkSoundNameField(CreateStringField("", "Symbol change sound", VELTO_FIELD_OFFSET(C, changeSound_))));
    add(CreateIntField("", "Slide with tap", VELTO_FIELD_OFFSET(C, slideWithTap_)), kFieldFlag40);
    for (const char* event : {"OnSlideUp", "OnSlideDown"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("SlideOneUp", &C::SlideOneUp)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SlideOneDown", &C::SlideOneDown)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Solve", &C::Solve)) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kStripSolved)) != nullptr && ok;
    return ok;
}

CCipherSlideField2::CCipherSlideField2() = default;
CCipherSlideField2::~CCipherSlideField2() = default;

// Geometry.

vec2 CCipherSlideField2::CellSize() const {
    if (stretch_) {
        vec2 size{GetWidth(), GetHeight()};
        const float places = static_cast<float>(Places());
        (horizontal_ ? size.x : size.y) /= places;
        return size;
    }
    if (cellKnown_)
        return cellSize_;
    IKyve* core = GetMinigamesOrEngineCore();
    // The shared pointer has to live as long as the raw one is used below; the global pointer
    // serves when the core offers no renderer.
    const std::shared_ptr<IGfxRenderer> held = core != nullptr ? core->GetRenderer() : nullptr;
    IGfxRenderer* renderer = held ? held.get() : GetGfxRendererPointer();
    if (renderer == nullptr)
        return {};
    for (const std::string& name : textures_) {
        int width = 0;
        int height = 0;
        // The first texture with a known size sets the cell for the whole strip, so pictures of
        // other sizes are drawn at this one. When none is found nothing is cached and the next
        // call tries again.
        if (!name.empty() && renderer->GetImageSize(name, width, height)) {
            // Known from now on: the strip asks for it several times a frame.
            cellSize_ = vec2{static_cast<float>(width), static_cast<float>(height)};
            cellKnown_ = true;
            return cellSize_;
        }
    }
    return {};
}

float CCipherSlideField2::Cell() const { return Axis(CellSize()); }

float CCipherSlideField2::StripLength() const { return static_cast<float>(GetSymbolCount()) * Cell(); }

// With 10 symbols and cells of 50 the length is 500, so index 3 gives 150 and index 10 gives 0. A
// negative index gives a negative offset, which Update brings back into range.
float CCipherSlideField2::OffsetOfIndex(std::int32_t index) const {
    const std::int32_t count = GetSymbolCount();
    const float length = StripLength();
    if (count == 0 || length == 0.0f)
        return 0.0f;
    return std::fmod(static_cast<float>(index) * length / static_cast<float>(count), length);
}

std::int32_t CCipherSlideField2::IndexAtOffset(float offset) const {
    const std::int32_t count = GetSymbolCount();
    const float length = StripLength();
    // Besides an empty strip this keeps out values that are not finite, whose conversion to an
    // integer below would be undefined.
    if (count == 0 || length == 0.0f || !std::isfinite(length) || !std::isfinite(offset))
        return 0;
    // The inner remainder may be negative, so one length is added before the second: for a length
    // of 500, -20 becomes 480, which is symbol 9 of 10.
    const float d = std::fmod(length + std::fmod(offset, length), length);
    // Names the cell the offset lies in, not the nearest symbol: with cells of 50, offset 149 is
    // still index 2.
    const auto floor = static_cast<std::int32_t>(std::floor(d * static_cast<float>(count) / length));
    // Rounding can lift the floor to the count itself; the remainder turns that into 0.
    return ((count + floor) % count + count) % count;
}

// Pictures.

void CCipherSlideField2::RebuildImages() {
    const std::size_t places = Places();
    while (images_.size() > places) {
        // The picture is taken out of the scene while the pointer is still held; dropping the
        // entry alone would not do that here.
        if (images_.back())
            RemoveGfxObject(images_.back());
        images_.pop_back();
    }
    // A failed creation leaves a null entry, so the index of an image still equals its place on
    // the strip. The loops over images_ skip such entries.
    while (images_.size() < places)
        images_.push_back(std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D()));
    // NAN compares unequal to everything and no real size is -1, so the Layout call below is sure
    // to place and size each picture. The cell size is forgotten first, because Layout reads it
    // and the textures may have changed.
    placed_.assign(images_.size(), vec2{NAN, NAN});
    laidSize_ = vec2{-1.0f, -1.0f};
    ForgetCellSize();
    ConfigureImages();
    AssignTextures(current_);
    Layout(0.0f);
}

void CCipherSlideField2::ConfigureImages() {
    const bool visible = IsVisible();
    for (const std::shared_ptr<IGfxImage2D>& image : images_) {
        if (!image)
            continue;
        image->SetBlendMode(static_cast<std::int32_t>(GetAlphaBlendMode()));
        image->SetColor(GetColorAbsolute());
        image->SetVisible(visible);
    }
}

void CCipherSlideField2::AssignTextures(std::int32_t index) {
    const std::int32_t count = GetSymbolCount();
    if (count <= 0)
        return;
    for (std::size_t k = 0; k < images_.size(); ++k) {
        if (!images_[k])
            continue;
        // Computed in 64 bits so that an index near the limits of int cannot overflow. With 5
        // symbols, index 0 and one symbol before, the first image gets -1, which wraps to 4.
        const std::int64_t at = static_cast<std::int64_t>(index) - Before() + static_cast<std::int64_t>(k);
        const std::string& name = textures_[static_cast<std::size_t>(((at % count) + count) % count)];
        // Update calls this on each frame, so a picture that already shows the right texture is
        // not set again.
        if (images_[k]->GetImageName() != name)
            images_[k]->SetImage(name);
    }
}

// The fraction is the part of a cell by which the strip has moved past its index. Stretched strips
// ignore it: their pictures stand still and just change textures.
void CCipherSlideField2::Layout(float fraction) {
    const vec2 size = CellSize();
    vec2 origin{0.0f, 0.0f};
    if (!stretch_) {
        // Centres the current symbol, then steps back over the ones before it. With a height of
        // 300, cells of 100, one symbol before and a fraction of 0.25, the origin is 100 - 125 =
        // -25 and the current picture lies at 75.
        origin = vec2{(GetWidth() - size.x) * 0.5f, (GetHeight() - size.y) * 0.5f};
        (horizontal_ ? origin.x : origin.y) -= (static_cast<float>(Before()) + fraction) * Axis(size);
    }
    const bool resized = size.x != laidSize_.x || size.y != laidSize_.y;
    laidSize_ = size;
    if (placed_.size() != images_.size())
        placed_.assign(images_.size(), vec2{NAN, NAN});
    for (std::size_t k = 0; k < images_.size(); ++k) {
        if (!images_[k])
            continue;
        if (resized)
            images_[k]->SetSize(size.x, size.y);
        vec2 at = origin;
        (horizontal_ ? at.x : at.y) += static_cast<float>(k) * Axis(size);
        // Exact comparison is intended, as it skips pictures whose computed place is the same as
        // last time.
        if (at.x == placed_[k].x && at.y == placed_[k].y)
            continue;
        placed_[k] = at;
        images_[k]->SetMatrix(Matrix4::MakeTranslation(vec3{at.x, at.y, 0.0f}));
    }
}

// Motion.

bool CCipherSlideField2::IsSolved() const {
    // A strip passing over a valid symbol under a finger or during an automatic slide does not
    // count as solved.
    if (touching_ || autoSlide_)
        return false;
    return std::find(valid_.begin(), valid_.end(), current_) != valid_.end();
}

// Sets the distance left so that the strip stops exactly on a symbol, count symbols on from the
// nearest one. The direction comes from the sign of speed_, so the speed has to be set first.
void CCipherSlideField2::SetGoal(std::int32_t count) {
    const float cell = Cell();
    const float length = StripLength();
    if (cell <= 0.0f || length <= 0.0f || count <= 0) {
        hasGoal_ = false;
        return;
    }
    // Where the nearest symbol stands from the offset, within half a strip either way.
    float toNearest = std::fmod(OffsetOfIndex(NearestIndex(offset_)) - offset_, length);
    if (toNearest > length * 0.5f)
        toNearest -= length;
    else if (toNearest < -length * 0.5f)
        toNearest += length;
    // With cells of 50 and offset 120 the nearest symbol is at 100, so toNearest is -20. One
    // symbol forward leaves 50 - 20 = 30 and ends at 150; one backward leaves 50 + 20 = 70 and
    // ends at 50.
    remaining_ = static_cast<float>(count) * cell + StripSign(speed_) * toNearest;
    hasGoal_ = true;
}

void CCipherSlideField2::SlideForward(std::int32_t count) {
    if (count <= 0)
        return;
    // Slides over several symbols count as automatic, which holds back IsSolved and Solve until
    // SetAtRest clears the flag.
    if (count >= 2)
        autoSlide_ = true;
    const double factor = std::pow(static_cast<double>(0.9f), count);
    // Longer slides run faster: with cells of 50, one symbol gives 100 / 0.9, about 111 per
    // second, and three give 300 / 0.729, about 412. The divisor is below 1, so the speed stays
    // above the two cells per second under which Update stops the strip.
    speed_ = static_cast<float>(2.0 * count * static_cast<double>(Cell()) / factor);
    SetGoal(count);
}

void CCipherSlideField2::SlideBackward(std::int32_t count) {
    if (count <= 0)
        return;
    // One symbol back runs faster than one forward, 100 / 0.65 or about 154 per second for cells
    // of 50. The divisor stays below 1 here too.
    double factor = 0.65f;
    if (count >= 2) {
        autoSlide_ = true;
        factor = std::pow(static_cast<double>(0.8f), count);
    }
    speed_ = static_cast<float>(-2.0 * count * static_cast<double>(Cell()) / factor);
    SetGoal(count);
}

void CCipherSlideField2::Solve() {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (valid_.empty() || autoSlide_ || (hierarchy != nullptr && hierarchy->IsFinishingAnimations()))
        return;
    // Set here because a slide of a single symbol would not set it. When the strip already shows
    // the symbol nothing starts, and the next update clears the flag through SetAtRest.
    autoSlide_ = true;
    const std::int32_t count = GetSymbolCount();
    // Wide: stored positions may lie anywhere in the int range. Beyond the strip they count
    // round it, so the slide is never longer than the strip.
    std::int64_t d = std::int64_t{valid_[0]} - current_;
    if (count > 0)
        d %= count;
    // Takes the shorter way round: with 10 symbols, from 1 to 8, d is 7, more than 5, and becomes
    // 7 - 10 = -3, so the strip goes three back.
    if (count / 2 < std::abs(d))
        d = (d < 0 ? -1 : 1) * (std::abs(d) - count);
    if (d > 0)
        SlideForward(static_cast<std::int32_t>(d));
    else if (d < 0)
        SlideBackward(static_cast<std::int32_t>(-d));
}

// Snaps the offset onto current_, so current_ has to be up to date before the call.
void CCipherSlideField2::SetAtRest() {
    speed_ = 0.0f;
    offset_ = OffsetOfIndex(current_);
    autoSlide_ = false;
    hasGoal_ = false;
}

void CCipherSlideField2::PlayChangeSound() {
    if (!changeSound_.empty())
        PlaySound(changeSound_);
}

void CCipherSlideField2::Update(float seconds) {
    CGameObject::Update(seconds);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::int32_t count = GetSymbolCount();
    const float cell = Cell();
    if (!touching_) {
        // A speed without a goal is left by a released touch; it gets the next symbol in its
        // direction as its goal.
        if (speed_ != 0.0f && !hasGoal_)
            SetGoal(1);
        const std::int32_t before = IndexAtOffset(offset_);
        const float step = seconds * speed_;
        offset_ += step;
        if (hasGoal_)
            remaining_ -= std::fabs(step);
        // Having reached the wanted symbol, an automatic slide drops to exactly two cells per
        // second, the lowest speed that the rest test below lets go on.
        if (autoSlide_ && !valid_.empty() && current_ == valid_[0] && speed_ != 0.0f)
            speed_ = StripSign(speed_) * 2.0f * cell;
        current_ = NearestIndex(offset_);
        const std::int32_t after = IndexAtOffset(offset_);
        const std::int32_t jump = std::abs(after - before);
        // Distance round the loop: from 9 to 0 of ten symbols the jump is 9, but the smaller of 9
        // and 1 is 1. Just a jump of 0 is silent.
        if (std::min(jump, count - jump) != 0)
            PlayChangeSound();
        if (hasGoal_ && remaining_ <= 0.0f) {
            // At the goal's boundary the strip stops on it, whatever it overshot this frame.
            offset_ -= StripSign(speed_) * -remaining_;
            speed_ = 0.0f;
            hasGoal_ = false;
            current_ = NearestIndex(offset_);
        }
        // Catches the stop at a goal as well as a slow release, which settles on the nearest
        // symbol. A cell of 0 also ends here, since no distance could be measured with it.
        if (std::fabs(speed_) < 2.0f * cell || cell <= 0.0f)
            SetAtRest();
    }
    const float length = StripLength();
    if (count != 0 && length != 0.0f && std::isfinite(offset_)) {
        const std::int32_t index = IndexAtOffset(offset_);
        offset_ = std::fmod(offset_, length);
        if (offset_ < 0.0f)
            offset_ += length;
        // A tiny negative offset plus the length can round to the length itself, which would lie
        // outside the range.
        if (offset_ >= length)
            offset_ -= length;
        AssignTextures(index);
        // The division is valid because a length other than 0 implies a cell other than 0.
        Layout((offset_ - OffsetOfIndex(index)) / cell);
    }
    if (IsSolved() && std::fabs(speed_) < kRestSpeed) {
        // The flag lets the trigger fire once per arrival. Moving or leaving the valid symbol
        // clears it, so a later return fires again.
        if (!solvedSent_) {
            solvedSent_ = true;
            FireTrigger(kStripSolved);
        }
    } else {
        solvedSent_ = false;
    }
}

// While the hierarchy finishes all animations, an unsolved strip counts as animating even at rest,
// which reports that it still has to reach a valid position.
bool CCipherSlideField2::IsAnimating() const {
    // With no valid symbol the finish could never make the strip solved.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsFinishingAnimations() &&
        (hierarchy->GetFinishReason() & kFinishAllBit) != 0 && !valid_.empty() && !IsSolved())
        return true;
    return CGameObject::IsAnimating();
}

// Jumps to the first valid position, whether or not the strip was moving. Without one it leaves
// the strip's own motion as it is.
void CCipherSlideField2::StopAnimations() {
    CGameObject::StopAnimations();
    if (valid_.empty())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (current_ != valid_[0])
        PlayChangeSound();
    current_ = valid_[0];
    offset_ = OffsetOfIndex(current_);
    AssignTextures(current_);
    Layout(0.0f);
    touching_ = false;
    autoSlide_ = false;
    // A speed left over stops on this symbol in the next update.
    hasGoal_ = true;
    // With a speed of 100 and 0.02 seconds, the next update moves the offset by 2, finds -2
    // remaining and takes the 2 back.
    remaining_ = 0.0f;
    if (!solvedSent_)
        FireTrigger(kStripSolved);
    // Marked as sent so that the next update, finding the strip solved and at rest, does not fire
    // a second time.
    solvedSent_ = true;
}

// Life cycle.

void CCipherSlideField2::OnEnter() {
    CGameObject::OnEnter();
    std::shared_ptr<CHierarchyObject> top = GetParent();
    bool rootVisible = IsVisible();
    if (top) {
        // Climbs to the topmost object, since the strip's own visibility says nothing about
        // whether the scene as a whole is shown.
        while (std::shared_ptr<CHierarchyObject> up = top->GetParent())
            top = std::move(up);
        rootVisible = top->IsVisible();
    }
    // Only until the strip's first leave: a scene entered again, or restored from a saved
    // game, keeps the symbol the player left it on.
    if (rootVisible && IsFirstEnterLeavePending())
        current_ = initial_;
    offset_ = OffsetOfIndex(current_);
    AssignTextures(current_);
    Layout(0.0f);
}

void CCipherSlideField2::OnLoaded() {
    CGameObject::OnLoaded();
    // The number of images depends on loaded fields, so they can be built only after the base
    // class has loaded.
    RebuildImages();
}

void CCipherSlideField2::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        Layout(0.0f);
    } else if (name == "Alpha Blend Mode" || name == "Color" || name == "Visible") {
        ConfigureImages();
    } else if (name == "Symbol Textures" || name == "Visible Symbols Before" || name == "Visible Symbols After" ||
               name == "Stretch Images" || name == "Is Horizontal") {
        RebuildImages();
    } else if (name == "Valid Positions") {
        AssignTextures(current_);
    } else if (name == "Initial Position") {
        const std::int32_t count = GetSymbolCount();
        // With 10 symbols an initial position of 12 becomes 2. Unlike the other strip class, an
        // edit here moves the strip outside the editor as well.
        if (count != 0 && initial_ >= count)
            initial_ %= count;
        if (current_ != initial_) {
            current_ = initial_;
            offset_ = OffsetOfIndex(current_);
            AssignTextures(current_);
            Layout(0.0f);
        }
    }
}

void CCipherSlideField2::UpdateGfxVisibility() {
    CGameObject::UpdateGfxVisibility();
    const bool visible = IsVisible();
    for (const std::shared_ptr<IGfxImage2D>& image : images_)
        if (image)
            image->SetVisible(visible);
}

void CCipherSlideField2::Destroy() {
    images_.clear();
    CGameObject::Destroy();
}

// Input.

bool CCipherSlideField2::IsStripTouch(const SGestureEventInfo& info) const {
    return info.source == kTouchSource && info.kind == kGestureSimpleTouch;
}

// The position is negated because Layout shifts the pictures towards lower coordinates as the
// offset grows. Callers use differences between two results, so a constant part of the conversion
// cancels out.
float CCipherSlideField2::TouchCoordinate(const SGestureEventInfo& info) const {
    return Axis(WorldToLocal(vec2{-info.position.x, -info.position.y}, true));
}

void CCipherSlideField2::SimpleTouchStart(SGestureEventInfo& info) {
    CGameObject::SimpleTouchStart(info);
    // A second touch during a running one is ignored, so the start values stay those of the first.
    if (!IsStripTouch(info) || touching_)
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    touching_ = true;
    lastTouchTime_ = hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
    speed_ = 0.0f;
    hasGoal_ = false;
    touchDelta_ = 0.0f;
    touchStart_ = TouchCoordinate(info);
    // Kept after the touch ends too: MouseClick returns to this offset when the touch turns out to
    // be a tap.
    touchStartOffset_ = offset_;
}

void CCipherSlideField2::SimpleTouchUpdate(SGestureEventInfo& info) {
    CGameObject::SimpleTouchUpdate(info);
    if (!IsStripTouch(info) || !touching_)
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const float now = hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
    const float elapsed = now - lastTouchTime_;
    // The last time and distance are left alone, so movement skipped here is counted in the next
    // sample.
    if (elapsed < kTouchDebounce)
        return;
    const float delta = TouchCoordinate(info) - touchStart_;
    // Does not move the strip yet, as Update skips motion during a touch; it is kept for the
    // release. Going from 7 to 12 in 0.02 seconds gives 250.
    speed_ = (delta - touchDelta_) / elapsed;
    lastTouchTime_ = now;
    touchDelta_ = delta;
    const std::int32_t before = IndexAtOffset(offset_);
    // Taken from the start of the touch and not added up, so rounding errors do not build up and
    // Update may wrap the offset in between.
    offset_ = touchStartOffset_ + delta;
    const std::int32_t jump = std::abs(IndexAtOffset(offset_) - before);
    if (std::min(jump, GetSymbolCount() - jump) != 0)
        PlayChangeSound();
}

void CCipherSlideField2::SimpleTouchEnd(SGestureEventInfo& info) {
    CGameObject::SimpleTouchEnd(info);
    if (!IsStripTouch(info) || !touching_)
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const float now = hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
    const float elapsed = now - lastTouchTime_;
    touching_ = false;
    // Too soon after the last sample for a new speed, so the one from that sample carries the
    // strip on.
    if (elapsed < kTouchDebounce)
        return;
    const float delta = TouchCoordinate(info) - touchStart_;
    // A finger held still before release gives a speed of 0, and the strip settles on the nearest
    // symbol.
    speed_ = (delta - touchDelta_) / elapsed;
    current_ = NearestIndex(offset_);
}

void CCipherSlideField2::SimpleTouchCancel(SGestureEventInfo& info) { SimpleTouchEnd(info); }

// Signed distance along the strip from the object's middle: with a height of 300, a point at 40
// gives -110, on the side of the earlier symbols.
float CCipherSlideField2::FromMiddle(const vec2& position) const {
    const vec2 local = WorldToLocal(position, true);
    return Axis(local) - Axis(vec2{GetWidth(), GetHeight()}) * 0.5f;
}

void CCipherSlideField2::MouseClick(std::int32_t button, const vec2& position) {
    CGameObject::MouseClick(button, position);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (button == 0) {
        const float u = FromMiddle(position);
        // The middle cell is the current symbol, and a click on it moves nothing.
        if (std::fabs(u) < Cell() * 0.5f)
            return;
        if (u < 0.0f) {
            SlideBackward(1);
        } else {
            SlideForward(1);
            // From rest a forward slide enters the next cell only on arrival, so Update would stay
            // silent until then. A backward slide leaves its cell with the first movement and
            // sounds at once.
            PlayChangeSound();
        }
    } else if (button == 3) {
        // The registered "Slide with tap" value decides: 4 does nothing, 2 goes back and other
        // values go forward.
        if (slideWithTap_ == 4)
            return;
        speed_ = 0.0f;
        touching_ = false;
        // Undoes the small movement of the finger during the tap. This has to come before the
        // slide, because SetGoal measures from offset_.
        offset_ = touchStartOffset_;
        if (slideWithTap_ == 2)
            SlideBackward(1);
        else
            SlideForward(1);
    }
}

void CCipherSlideField2::SetCursorState(CursorState state) {
    if (state == cursorState_)
        return;
    // Recorded even when there is no cursor or its name is empty; in that case the cursor layer
    // stays as it was.
    cursorState_ = state;
    const std::shared_ptr<ICursor> cursor = StripCursor();
    if (!cursor)
        return;
    if (state == CursorState::None)
        cursor->SetCursor(kCursorLayer, "");
    else if (state == CursorState::Up && !cursorUp_.empty())
        cursor->SetCursor(kCursorLayer, cursorUp_);
    else if (state == CursorState::Down && !cursorDown_.empty())
        cursor->SetCursor(kCursorLayer, cursorDown_);
}

// Uses the same limits as MouseClick, so the cursor announces what a click at this point would do.
void CCipherSlideField2::CursorFor(const vec2& position) {
    const float u = FromMiddle(position);
    if (std::fabs(u) < Cell() * 0.5f)
        SetCursorState(CursorState::None);
    else
        SetCursorState(u < 0.0f ? CursorState::Down : CursorState::Up);
}

void CCipherSlideField2::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    CursorFor(position);
}

void CCipherSlideField2::MouseMoveOver(const vec2& position) {
    CGameObject::MouseMoveOver(position);
    CursorFor(position);
}

void CCipherSlideField2::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    SetCursorState(CursorState::None);
}

void CCipherSlideField2::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CGameObject::GetExpectedGestures(kinds);
    kinds.insert(kGestureSimpleTouch);
}

} // namespace Velto
