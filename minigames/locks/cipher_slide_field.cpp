/*
 * Runs an endless vertical strip of symbol pictures through four image slots, each a quarter of
 * the object's height, and moves the object itself to animate a step. Clicks and the registered
 * functions set target_ and start a slide; Update then carries current_ towards target_ one symbol
 * at a time, and RefreshImages fills the slots from current_. A new slide is accepted only while
 * slide_ is Idle and current_ equals target_, so each path that ends a slide has to restore both
 * conditions. Arrival fires the slide end trigger and, on a solution symbol, the solved event and
 * trigger.
 */
#include "minigames/locks/cipher_slide_field.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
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

#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CCipherSlideField, CGameObject, "CCipherSlideField", 0);

namespace {

constexpr const char* kTextureDescription = "Name of the image file to be used as a texture for this object.";
// These texts tie firing to registration: RegisterMembers has to add a trigger or event under the
// same text. It spells "OnCorrectSymbolSet" out a second time, so a rename has to touch both
// places.
constexpr const char* kSlideEnd = "OnSlideEnd";
constexpr const char* kSolved = "OnSolved";
constexpr const char* kCorrectSet = "OnCorrectSymbolSet";

std::shared_ptr<ICursor> CipherCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// Gives 0 when there is no core or no input, so callers then compare 0 with the dividing line
// instead of failing.
float CipherPointerY() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetPointerPosition().y : 0.0f;
}

bool IsTextureField(const std::string& name) {
    if (name.rfind("Texture ", 0) != 0)
        return false;
    // "Texture 12" yields 12 and is accepted, "Texture 13" is out of range, and text without a
    // leading number yields 0 and is refused.
    const int number = std::atoi(name.c_str() + 8);
    return number >= 1 && number <= CCipherSlideField::kMaxSymbols;
}

} // namespace

bool CCipherSlideField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCipherSlideField;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The new result stands before "&& ok", so members after a failed one are still registered
        // while the failure stays in the return value.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    for (std::size_t i = 0; i < kMaxSymbols; ++i) {
        // Each array element gets its own field, "Texture 1" for textures_[0] up to "Texture 12"
        // for textures_[11]. IsTextureField recognises these names, so a change to the prefix has
        // to be made there too.
        const auto offset = static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, textures_) + i * sizeof(std::string));
        SetFieldDescription(SetFieldSecondText(add(CreateStringField("", "Texture " + std::to_string(i + 1), offset),
                                                   kFieldFlagFileName),
                                               kImageFileFilter),
                            kTextureDescription);
    }
    add(CreateIntField("", "Cursor up", VELTO_FIELD_OFFSET(C, cursorUp_)), kFieldFlag40);
    add(CreateIntField("", "Cursor down", VELTO_FIELD_OFFSET(C, cursorDown_)), kFieldFlag40);
    add(CreateIntField("", "Initial position", VELTO_FIELD_OFFSET(C, initial_)));
    add(CreateIntField("", "Solution position", VELTO_FIELD_OFFSET(C, solution_)));
    // The default of -1 means no second solution: Wrap never yields a negative index, so current_
    // cannot match it.
    add(CreateIntField("", "Solution position 2", VELTO_FIELD_OFFSET(C, solution2_)));
    add(CreateIntField("", "Symbol count", VELTO_FIELD_OFFSET(C, symbolCount_)));
    add(CreateIntField("", "current", VELTO_FIELD_OFFSET(C, current_)), kFieldFlagReported);
    add(CreateIntField("", "target", VELTO_FIELD_OFFSET(C, target_)), kFieldFlagReported);
    add(CreateBoolField("", "loaded_from_save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), kFieldFlagReported);
    add(CreateFloatField("", "Switch time", VELTO_FIELD_OFFSET(C, switchTime_)));
    for (const char* event : {"OnCorrectSymbolSet", "OnWrongSymbolSet", "OnSlideUp", "OnSlideDown"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("SlideUp", &C::SlideUp)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SlideDown", &C::SlideDown)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Solve", &C::Solve)) != nullptr && ok;
    for (const char* trigger : {kSlideEnd, kSolved})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(trigger)) != nullptr && ok;
    return ok;
}

CCipherSlideField::CCipherSlideField() = default;
CCipherSlideField::~CCipherSlideField() = default;

std::int32_t CCipherSlideField::SafeCount() const {
    if (symbolCount_ < 1)
        return 1;
    // The upper limit keeps the result of Wrap inside textures_, which RefreshImages indexes with
    // it.
    return symbolCount_ > kMaxSymbols ? kMaxSymbols : symbolCount_;
}

std::int32_t CCipherSlideField::Wrap(std::int32_t index) const {
    // A count out of range in a stream would make the wrap loop for ever.
    const std::int32_t count = SafeCount();
    // The remainder keeps the sign of the index, hence the correction below. With ten symbols, -1
    // stays -1 and becomes 9, while 10 becomes 0.
    index %= count;
    return index < 0 ? index + count : index;
}

void CCipherSlideField::SetupImage(IGfxImage2D& image, std::size_t slot) {
    const float quarter = GetHeight() * 0.25f;
    image.SetBlendMode(static_cast<std::int32_t>(GetAlphaBlendMode()));
    image.SetColor(GetColorAbsolute());
    image.SetSize(GetWidth(), quarter);
    // With a height of 400 the slots start at 0, 100, 200 and 300 in the object's own space. The
    // object's position carries them all, so a slide leaves these matrices alone.
    image.SetMatrix(Matrix4::MakeTranslation(vec3{0.0f, static_cast<float>(slot) * quarter, 0.0f}));
}

// Brings the four slots in line with current_, creating, reusing or removing pictures as needed.
// Existing pictures keep their visibility, so a slide calls ShowOuterSlots separately.
void CCipherSlideField::RefreshImages() {
    for (std::size_t k = 0; k < kSlots; ++k) {
        // Slot 1 holds the current symbol. With ten symbols and current_ at 0, the slots show 9,
        // 0, 1 and 2.
        const std::int32_t symbol = Wrap(current_ + static_cast<std::int32_t>(k) - 1);
        const std::string& name = textures_[static_cast<std::size_t>(symbol)];
        std::shared_ptr<IGfxImage2D>& image = images_[k];
        if (name.empty()) {
            if (image) {
                RemoveGfxObject(image);
                image.reset();
            }
            continue;
        }
        if (image) {
            image->SetImage(name);
            continue;
        }
        image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        // The slot stays empty and the next refresh tries again.
        if (!image)
            continue;
        image->SetImage(name);
        SetupImage(*image, k);
        // The last slot lies below the three seen at rest, so it starts hidden and ShowOuterSlots
        // reveals it during a slide.
        image->SetVisible(k == kSlots - 1 ? false : IsVisible());
    }
}

// Gives the line as it lies at rest, in absolute coordinates, so it stays put while the object
// moves. Taking the local y off the absolute y leaves the parent's share, to which the rest
// position of the running step is added.
float CCipherSlideField::GetDividingLine() const {
    float restY = GetPositionAbsolute().y;
    if (slide_ == Slide::Down)
        restY = restY - GetPosition().y + end_.y;
    else if (slide_ == Slide::Up)
        restY = restY - GetPosition().y + start_.y;
    // Slot 1 spans 0.25 to 0.5 of the height, so its middle is at 0.375: 150 for a height of 400.
    return restY + 0.375f * GetHeight();
}

void CCipherSlideField::SlideUpBy(std::int32_t count) {
    // A negative count would send "target" where "current" never arrives.
    if (target_ != current_ || IsSliding() || count <= 0)
        return;
    // The switch time covers the whole slide, not one symbol: 1 second over 4 symbols gives steps
    // of 0.25. The check for a positive count above also keeps this division valid.
    stepDuration_ = switchTime_ / static_cast<float>(count);
    // The event runs before target_, start_ and slide_ change, so its actions still find the strip
    // at rest, and a position they set becomes the start of the slide.
    RunEventActions("OnSlideUp");
    target_ = Wrap(target_ + count);
    start_ = GetPosition();
    end_ = vec2{start_.x, start_.y - GetHeight() * 0.25f};
    elapsed_ = 0.0f;
    slide_ = Slide::Up;
}

void CCipherSlideField::SlideDownBy(std::int32_t count) {
    if (target_ != current_ || IsSliding() || count <= 0)
        return;
    stepDuration_ = switchTime_ / static_cast<float>(count);
    RunEventActions("OnSlideDown");
    target_ = Wrap(target_ - count);
    StartDownStep();
}

// A downward step changes the symbol first and then slides into place. With a height of 400 and
// rest at y 100, the symbol in slot 0 is drawn at 100. After the decrement it is in slot 1, and
// the object at y 0 draws it at 0 + 100, so nothing jumps.
void CCipherSlideField::StartDownStep() {
    current_ = Wrap(current_ - 1);
    RefreshImages();
    end_ = GetPosition();
    start_ = vec2{end_.x, end_.y - GetHeight() * 0.25f};
    SetPosition(start_);
    elapsed_ = 0.0f;
    slide_ = Slide::Down;
}

void CCipherSlideField::SlideDirectTo(std::int32_t symbol) {
    // A stored symbol off the strip is taken where the strip shows it: the distance stays small.
    const std::int32_t to = Wrap(symbol);
    // The distance is taken along the indices and not round the end: from 1 to 8 of ten symbols
    // the strip goes up 7, although 3 down would also arrive.
    const std::int32_t d = std::abs(current_ - to);
    if (d == 0)
        return;
    if (current_ < to)
        SlideUpBy(d);
    else
        SlideDownBy(d);
}

// Shows one of the outer slots and hides the other, so at most three pictures are seen while the
// object is between two symbols.
void CCipherSlideField::ShowOuterSlots(bool firstShown) {
    const bool visible = IsVisible();
    if (images_[0])
        images_[0]->SetVisible(firstShown && visible);
    if (images_[kSlots - 1])
        images_[kSlots - 1]->SetVisible(!firstShown && visible);
}

void CCipherSlideField::PoseForSave(bool atMoveEnd) {
    CGameObject::PoseForSave(atMoveEnd);
    if (!atMoveEnd) {
        if (posed_) {
            current_ = posedCurrent_;
            SetPosition(posedPosition_);
            posed_ = false;
        }
        return;
    }
    // The posed_ test keeps a second call from storing the posed values over the real ones, which
    // the call with atMoveEnd false has to bring back.
    if (!IsSliding() || posed_)
        return;
    posed_ = true;
    posedCurrent_ = current_;
    posedPosition_ = GetPosition();
    // slide_ and elapsed_ stay untouched, so after the restore the slide goes on where it was.
    current_ = target_;
    // An upward step ends back where it started, a downward one where it was going.
    SetPosition(slide_ == Slide::Up ? start_ : end_);
}

void CCipherSlideField::Update(float seconds) {
    CGameObject::Update(seconds);
    if (slide_ == Slide::Idle)
        return;
    elapsed_ += seconds;
    if (elapsed_ <= stepDuration_) {
        // With a step duration of 0 and no time passed this would divide by zero, so the step
        // counts as complete.
        const float t = stepDuration_ > 0.0f ? elapsed_ / stepDuration_ : 1.0f;
        SetPosition(vec2{start_.x + (end_.x - start_.x) * t, start_.y + (end_.y - start_.y) * t});
        const bool firstHalf = t < 0.5f;
        // Going up, slot 0 leaves at the top and slot 3 takes over at the half; going down it is
        // the other way round.
        ShowOuterSlots(slide_ == Slide::Up ? firstHalf : !firstHalf);
        return;
    }
    // Event actions and triggers below may drop the last outside reference to this object, and
    // members are still used after them.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    elapsed_ = stepDuration_;
    if (slide_ == Slide::Up) {
        // An upward step changes the symbol last. With a height of 400 and rest at y 100, the next
        // symbol in slot 2 ends at 0 + 200; after the increment it is in slot 1 and the object
        // back at y 100 draws it at 200 again.
        current_ = Wrap(current_ + 1);
        RefreshImages();
        SetPosition(start_);
        ShowOuterSlots(true);
        if (current_ == target_) {
            slide_ = Slide::Idle;
            FireTrigger(kSlideEnd);
            if (IsCorrectSymbol()) {
                RunEventActions(kCorrectSet);
                FireTrigger(kSolved);
            }
            return;
        }
        start_ = GetPosition();
        end_ = vec2{start_.x, start_.y - GetHeight() * 0.25f};
        // Time beyond the step is dropped, so one update finishes at most one symbol however long
        // the frame was.
        elapsed_ = 0.0f;
        return;
    }
    // The strip is put at rest before anything fires, so a script called from the trigger can
    // start a new slide.
    slide_ = Slide::Idle;
    SetPosition(end_);
    ShowOuterSlots(true);
    if (current_ == target_) {
        FireTrigger(kSlideEnd);
        if (IsCorrectSymbol()) {
            FireTrigger(kSolved);
            RunEventActions(kCorrectSet);
        }
        return;
    }
    StartDownStep();
}

// Jumps to the end of a running slide without firing anything; callers report the result
// themselves. It needs slide_ as it was during the slide, because that decides which end of the
// step is the rest position.
void CCipherSlideField::EndAtRest() {
    SetPosition(slide_ == Slide::Down ? end_ : start_);
    current_ = target_;
    RefreshImages();
    elapsed_ = stepDuration_;
    slide_ = Slide::Idle;
    ShowOuterSlots(true);
}

void CCipherSlideField::StopAnimations() {
    CGameObject::StopAnimations();
    if (slide_ == Slide::Idle)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    EndAtRest();
    FireTrigger(kSlideEnd);
    if (IsCorrectSymbol()) {
        RunEventActions(kCorrectSet);
        FireTrigger(kSolved);
    }
}

bool CCipherSlideField::IsAnimating() const { return IsSliding() || CGameObject::IsAnimating(); }

void CCipherSlideField::Solve() {
    // A running slide would otherwise end on its own target after the solve.
    if (IsSliding())
        EndAtRest();
    // The strip jumps without a slide, so OnSlideEnd does not fire here.
    current_ = Wrap(solution_);
    target_ = current_;
    RefreshImages();
    RunEventActions(kCorrectSet);
    FireTrigger(kSolved);
}

void CCipherSlideField::OnLoaded() {
    CGameObject::OnLoaded();
    // A first load starts from the initial position. The flag is itself a registered field, so
    // data that brings it back true keeps the stored current_ and target_.
    if (!loadedFromSave_) {
        current_ = initial_;
        target_ = initial_;
    }
    // Values out of the strip in a stream are brought onto it.
    current_ = Wrap(current_);
    target_ = Wrap(target_);
    RefreshImages();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In editor mode the flag stays as it was, so loading there does not mark the strip as already
    // played.
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        loadedFromSave_ = true;
}

void CCipherSlideField::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        const float quarter = GetHeight() * 0.25f;
        for (std::size_t k = 0; k < kSlots; ++k)
            if (images_[k]) {
                images_[k]->SetSize(GetWidth(), quarter);
                images_[k]->SetMatrix(Matrix4::MakeTranslation(vec3{0.0f, static_cast<float>(k) * quarter, 0.0f}));
            }
    } else if (name == "Alpha Blend Mode") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_)
            if (image)
                image->SetBlendMode(static_cast<std::int32_t>(GetAlphaBlendMode()));
    } else if (name == "Color") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_)
            if (image)
                image->SetColor(GetColorAbsolute());
    } else if (IsTextureField(name)) {
        RefreshImages();
    } else if (name == "Initial position" || name == "Symbol count") {
        // The unsigned comparison catches negative counts as well: -3 becomes a huge value and is
        // set to 12. A count of 0 passes and SafeCount treats it as 1.
        if (static_cast<std::uint32_t>(symbolCount_) > static_cast<std::uint32_t>(kMaxSymbols))
            symbolCount_ = kMaxSymbols;
        const CHierarchy* hierarchy = GetOwningHierarchy();
        // Outside the editor an edit of these fields leaves the symbol reached so far alone.
        if (hierarchy != nullptr && hierarchy->IsEditorMode()) {
            current_ = Wrap(initial_);
            target_ = current_;
            RefreshImages();
        }
    }
}

void CCipherSlideField::UpdateGfxVisibility() {
    CGameObject::UpdateGfxVisibility();
    const bool visible = IsVisible();
    for (std::size_t k = 0; k + 1 < kSlots; ++k)
        if (images_[k])
            images_[k]->SetVisible(visible);
    // During a slide this may show both outer slots; the next Update picks the right one again.
    if (images_[kSlots - 1])
        images_[kSlots - 1]->SetVisible(IsSliding() && visible);
}

void CCipherSlideField::Destroy() {
    for (std::shared_ptr<IGfxImage2D>& image : images_)
        image.reset();
    CGameObject::Destroy();
}

// Dragging does not move the strip: motion starts from clicks and functions.
void CCipherSlideField::DragStart(SDragGestureEventInfo& info) { info.renderGroup = 7; }
void CCipherSlideField::DragUpdate(SDragGestureEventInfo&) {}
void CCipherSlideField::DragEnd(SDragGestureEventInfo&) {}

void CCipherSlideField::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

void CCipherSlideField::SetCursorFor(float pointerY, bool onlyOnChange) {
    const std::shared_ptr<ICursor> cursor = CipherCursor();
    if (!cursor)
        return;
    if (pointerY > GetDividingLine()) {
        // A cursor of 0 is skipped and cursorState_ keeps its value, so the state names the cursor
        // last set here. MouseLeave relies on that to leave the layer alone when none was set.
        if (cursorUp_ != 0 && (!onlyOnChange || cursorState_ != CursorState::Up)) {
            cursor->SetCursorType(kCursorLayer, cursorUp_);
            cursorState_ = CursorState::Up;
        }
    } else if (cursorDown_ != 0 && (!onlyOnChange || cursorState_ != CursorState::Down)) {
        cursor->SetCursorType(kCursorLayer, cursorDown_);
        cursorState_ = CursorState::Down;
    }
}

void CCipherSlideField::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    SetCursorFor(CipherPointerY(), false);
}

void CCipherSlideField::MouseMoveOver(const vec2& position) {
    CGameObject::MouseMoveOver(position);
    SetCursorFor(CipherPointerY(), true);
}

void CCipherSlideField::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    if (cursorState_ == CursorState::None)
        return;
    cursorState_ = CursorState::None;
    if (const std::shared_ptr<ICursor> cursor = CipherCursor())
        cursor->SetCursor(kCursorLayer, "");
}

void CCipherSlideField::MouseClick(std::int32_t button, const vec2& position) {
    CGameObject::MouseClick(button, position);
    if ((button != 0 && button != 3) || IsSliding())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // This event runs when a click is about to leave a solution symbol, not on arrival at a wrong
    // one. Slides started by function do not run it.
    if (IsCorrectSymbol())
        RunEventActions("OnWrongSymbolSet");
    // Uses the pointer's position from the input, like the cursor code, so a click goes the way
    // the cursor showed.
    if (CipherPointerY() > GetDividingLine())
        SlideUpBy(1);
    else
        SlideDownBy(1);
}

} // namespace Velto
