/*
 * Gives a 2D object its input events, gesture reactions, fades and highlight. Input enters through
 * the Mouse and Handle methods, most of which call an overridable hook, fire a named trigger, or
 * do both. Fades and highlights are started by calls and advanced by Update, which goes idle when
 * nothing is left to do, so whatever starts one must wake it. Triggers can run handlers that
 * destroy the widget or start another fade, which is why many methods hold a reference to the
 * widget and test their members again afterwards.
 */
#include "widgets/widget.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "reflection/hit_data_stamp.h"
#include "scene/hitmap_image.h"
#include "widgets/input_search_cache.h"
#include "widgets/widget_fader.h"
#include "widgets/widget_highlighter.h"
#include "widgets/widgets_project_hook.h"

#include <climits>
#include <cstdint>

namespace Velto {

VELTO_RTTI_CLASS(CWidget, CHierarchyObject2D, "CWidget", 0);

namespace {

constexpr const char* kInputHelp =
    "When true, the object will receive input events. Read the documentation for more information.";

// The registered events, in their order; those with an argument follow their signature.
constexpr const char* kVoidEventsBeforeClick[] = {
    "OnMouseEnter",          "OnMouseLeave",           "OnMouseMoveOver",      "OnMouseButtonDown",
    "OnMouseLeftButtonDown", "OnMouseRightButtonDown", "OnMouseMiddleButtonDown", "OnMouseButtonUp",
    "OnMouseLeftButtonUp",   "OnMouseRightButtonUp",   "OnMouseMiddleButtonUp",
};
constexpr const char* kVoidEventsAfterClick[] = {
    "OnTouchClick",  "OnMouseClick",   "OnMouseLeftClick", "OnMouseRightClick", "OnMouseMiddleClick",
    "OnRotateStart", "OnRotateUpdate", "OnRotateEnd",      "OnRotateCancel",    "OnZoomStart",
    "OnZoomUpdate",  "OnZoomEnd",      "OnZoomCancel",     "OnFadeInFinished",  "OnFadeOutFinished",
};
constexpr const char* kDragEvents[] = {"OnDragStart", "OnDragUpdate", "OnDragEnd", "OnDragCancel"};
constexpr const char* kGrabEvents[] = {"OnGrabStart", "OnGrabUpdate", "OnGrabEnd", "OnGrabCancel"};

// Button key codes 1-3 to their events.
const char* ButtonEvent(std::int32_t key, bool down) {
    static constexpr const char* kDown[] = {"OnMouseLeftButtonDown", "OnMouseRightButtonDown",
                                            "OnMouseMiddleButtonDown"};
    static constexpr const char* kUp[] = {"OnMouseLeftButtonUp", "OnMouseRightButtonUp", "OnMouseMiddleButtonUp"};
    // Key codes count from 1, so key 1 is entry 0, the left button. MouseClick numbers its buttons
    // from 0 instead. Other keys have no event of their own and give null.
    if (key < 1 || key > 3)
        return nullptr;
    return down ? kDown[key - 1] : kUp[key - 1];
}

// The properties whose changes the setters announce.
CFieldHandle noInputField;
CFieldHandle enabledField;
CFieldHandle activeAreaOffsetField;

// Made at start: the names are too long for a string's inline buffer, so a literal would
// allocate at every fade's end, and a first use inside a frame would allocate there.
const std::string kFadeInFinishedEvent = "OnFadeInFinished";
const std::string kFadeOutFinishedEvent = "OnFadeOutFinished";

// The white space of the C locale. Unlike std::isspace this depends on no locale and accepts a
// negative char.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

bool CWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWidget;
    // "No Input", "Enabled" and "FitWidescreen" share this one member; each field reads and writes
    // only its own bit.
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        return SetFieldDescription(classInfo->AddField(std::move(field)), description);
    };
    noInputField.Assign(add(MarkHitDataField(CreateFlagField("", "No Input", flags, kNoInput)),
                            "When true, the object is transparent to input, regardless of other properties. Read "
                            "the documentation for more information."));
    enabledField.Assign(add(MarkHitDataField(CreateFlagField("", "Enabled", flags, kEnabled)), kInputHelp));
    add(CreateFlagField("", "FitWidescreen", flags, kFitWidescreen), kInputHelp);
    add(CreateStringField("", "Tag", VELTO_FIELD_OFFSET(C, tag_)), "Tag");
    activeAreaOffsetField.Assign(SetFieldStep(
        SetFieldPrecision(
            classInfo->AddField(MarkHitDataField(
                CreateVec2Field("", "Active Area Offset", VELTO_FIELD_OFFSET(C, activeAreaOffset_)))),
            1),
        0.5f));
    ApplyFieldFlags(add(CreateStringField("", "Hitmap file", VELTO_FIELD_OFFSET(C, hitmapFile_)),
                        "Provide a filename of a hitmap file."),
                    kFieldFlagFileName);
    // Child lists without a stored value; their classes live in other libraries.
    SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", "WidgetComponents")),
                                  kFieldFlagEditorKind1),
                  FindClassListProvider("CWidgetComponent"));
    SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", "OnClick")),
                                                    kFieldFlagEditorKind1),
                                    FindClassListProvider("CActionLogic")),
                      "Logic");

    // These names are part of the interface: StopHighlighter starts a timer that calls
    // "HighlighterEnded" by name, so a rename must be made in both places.
    classInfo->AddFunction(MakeFunctionDef("IsEnabled", &C::IsEnabled));
    classInfo->AddFunction(MakeFunctionDef("IsInputEnabled", &C::IsInputEnabled));
    classInfo->AddFunction(MakeFunctionDef("HighlighterEnded", &C::HighlighterEnded));

    for (const char* name : kVoidEventsBeforeClick)
        classInfo->AddTrigger(CreateVoidTriggerDef(name));
    // "OnClick" carries the click position, so it cannot be in the void lists; they are split
    // around it to keep the order of registration.
    classInfo->AddTrigger(CreateVec2TriggerDef("OnClick"));
    for (const char* name : kVoidEventsAfterClick)
        classInfo->AddTrigger(CreateVoidTriggerDef(name));
    for (const char* name : kDragEvents)
        classInfo->AddTrigger(CreateDragGestureTriggerDef(name));
    for (const char* name : kGrabEvents)
        classInfo->AddTrigger(CreateGrabGestureTriggerDef(name));
    return true;
}

CWidget::CWidget() {
    MarkPlainVisibility<CWidget>();
    MarkPlainTransformHook<CWidget>();
    MarkPlainInputSearch<CWidget>();
    // The type of a member pointer names the class that declares the member, so this stops
    // compiling once CWidget gets an OnNotification of its own. The marks below would then need
    // another look.
    static_assert(std::is_same_v<decltype(&CWidget::OnNotification),
                                 void (CHierarchyObject2D::*)(const std::shared_ptr<CClassField>&)>,
                  "a widget hears fields as any 2D object does");
    MarkPositionUnheard<CWidget>();
    MarkRotationUnheard<CWidget>();
    MarkColorUnheard<CWidget>();
    // A new widget is enabled and not fitted to wide screens; the other bits stay as the base
    // constructors left them.
    objectFlags_ |= kEnabled;
    objectFlags_ &= ~kFitWidescreen;
}

CWidget::~CWidget() {
    // A fade ends unfinished: no event from a widget that is going.
    fader_.reset();
    if (highlighter_) {
        // Moved out before Detach, so highlighter_ is already null for anything that looks at the
        // widget during the call.
        const std::unique_ptr<CWidgetHighlighter> highlighter = std::move(highlighter_);
        highlighter->Detach();
    }
}

// The argument goes untyped, so its real type has to match the signature of the named trigger. A
// name without a trigger is ignored.
void CWidget::FireTriggerWithPointer(const std::string& name, void* argument) {
    const std::shared_ptr<CTrigger> trigger = FindTrigger(name);
    if (!trigger)
        return;
    SEventCallInfo info{LockSelf()};
    // Element 0 is the call info with the sender, element 1 the argument. Both live on this stack
    // frame, so their addresses are good only until Fire returns.
    void* elements[] = {&info, argument};
    trigger->Fire(2, elements);
}

// Gesture hooks.
void CWidget::DragStart(SDragGestureEventInfo&) {}
void CWidget::DragUpdate(SDragGestureEventInfo& info) {
    // The offset keeps the grabbed spot under the pointer: position (100, 40) with offset (-5, 3)
    // places the widget at (95, 43).
    SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}
void CWidget::DragEnd(SDragGestureEventInfo& info) { DragUpdate(info); }
void CWidget::DragCancel(SDragGestureEventInfo&) {}
void CWidget::GrabStart(SGrabGestureEventInfo&) {}
void CWidget::GrabUpdate(SGrabGestureEventInfo& info) {
    SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}
void CWidget::GrabEnd(SGrabGestureEventInfo& info) { GrabUpdate(info); }
void CWidget::GrabCancel(SGrabGestureEventInfo&) {}
void CWidget::RotateStart(SRotationGestureEventInfo&) {}
// The gesture's rotation counts from its start, so it is added to the start value and not to the
// current one: start 30 with rotation 15 gives 45, however many updates came before.
void CWidget::RotateUpdate(SRotationGestureEventInfo& info) { SetRotation(info.startRotation + info.rotation); }
void CWidget::RotateEnd(SRotationGestureEventInfo&) {}
void CWidget::RotateCancel(SRotationGestureEventInfo&) {}
void CWidget::ZoomStart(SPinchGestureEventInfo&) {}
void CWidget::ZoomUpdate(SPinchGestureEventInfo& info) {
    // Also relative to the start of the gesture: a start scale of (2, 1) with a pinch of 1.5 gives
    // (3, 1.5).
    SetScale({info.startScale.x * info.scale, info.startScale.y * info.scale});
}
void CWidget::ZoomEnd(SPinchGestureEventInfo&) {}
void CWidget::ZoomCancel(SPinchGestureEventInfo&) {}
void CWidget::SimpleTouchStart(SGestureEventInfo&) {}
void CWidget::SimpleTouchUpdate(SGestureEventInfo&) {}
void CWidget::SimpleTouchEnd(SGestureEventInfo&) {}
void CWidget::SimpleTouchCancel(SGestureEventInfo&) {}
void CWidget::FirstTouch(SGestureEventInfo&) {}

// Tag.
std::string CWidget::GetTag() const { return tag_; }

// Reads leading white space, one optional sign and then digits up to the first other character: "
// -42px" gives -42, while an empty tag or "abc" gives 0.
std::int32_t CWidget::GetTagAsInt() const {
    std::size_t at = 0;
    while (at < tag_.size() && IsCSpace(tag_[at]))
        ++at;
    bool negative = false;
    if (at < tag_.size() && (tag_[at] == '+' || tag_[at] == '-')) {
        negative = tag_[at] == '-';
        ++at;
    }
    // Accumulated towards the sign, stopping at the limit: no overflow for any length.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    // Before each step the value is below the limit, at most 2147483648, so ten times it plus a
    // digit fits easily in 64 bits. "99999999999" stops at 2147483647.
    std::int64_t value = 0;
    for (; at < tag_.size() && tag_[at] >= '0' && tag_[at] <= '9'; ++at) {
        value = value * 10 + (tag_[at] - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    // Negated while still 64 bits wide, because 2147483648, the size of the lowest int, does not
    // fit in 32 bits.
    return static_cast<std::int32_t>(negative ? -value : value);
}

void CWidget::SetTag(const std::string& tag) { tag_ = tag; }
bool CWidget::IsTagEmpty() const { return tag_.empty(); }

// Flags.
bool CWidget::SetFlag(std::uint32_t bit, bool on) {
    // The result tells the setters whether the bit really changed; they announce nothing when it
    // did not.
    if (((objectFlags_ & bit) != 0) == on)
        return false;
    if (on)
        objectFlags_ |= bit;
    else
        objectFlags_ &= ~bit;
    // Done before the setter posts its notification, so listeners already find the hit data marked
    // as changed.
    NoteHitDataChanged();
    return true;
}

void CWidget::SetVisible(bool visible) {
    if (SetFlag(kVisible, visible))
        PostFieldNotification("Visible");
}
void CWidget::SetEnabled(bool enabled) {
    if (SetFlag(kEnabled, enabled))
        if (const std::shared_ptr<CClassField> field = enabledField.Get())
            PostNotification(field);
}
void CWidget::SetNoInput(bool noInput) {
    if (SetFlag(kNoInput, noInput))
        if (const std::shared_ptr<CClassField> field = noInputField.Get())
            PostNotification(field);
}
bool CWidget::IsEnabled() const { return (objectFlags_ & kEnabled) != 0; }
// Looks only at "No Input"; a disabled widget can still report its input as enabled.
bool CWidget::IsInputEnabled() const { return !IsNoInput(); }

void CWidget::SetActiveAreaOffset(const vec2& offset) {
    if (offset.x == activeAreaOffset_.x && offset.y == activeAreaOffset_.y)
        return;
    activeAreaOffset_ = offset;
    // Marked before the notification, as in SetFlag, and even when the field handle is still empty
    // and nothing is posted.
    NoteHitDataChanged();
    if (const std::shared_ptr<CClassField> field = activeAreaOffsetField.Get())
        PostNotification(field);
}

void CWidget::AdjustZoomParameters(SZoomTransition&) {}

// Pointer and buttons.
void CWidget::MouseEnter(const std::shared_ptr<CHierarchyObject>&, const vec2&) { FireTrigger("OnMouseEnter"); }
void CWidget::MouseLeave(const std::shared_ptr<CHierarchyObject>&) { FireTrigger("OnMouseLeave"); }
void CWidget::MouseMoveOver(const vec2&) { FireTrigger("OnMouseMoveOver"); }

void CWidget::MouseButtonDown(std::int32_t key) {
    // A handler of the first event may release the last other reference to the widget, and the
    // second event still needs it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger("OnMouseButtonDown");
    if (const char* event = ButtonEvent(key, true))
        FireTrigger(event);
}

void CWidget::MouseButtonUp(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger("OnMouseButtonUp");
    if (const char* event = ButtonEvent(key, false))
        FireTrigger(event);
}

void CWidget::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // 0 is the left button, 1 the right, 2 the middle and 3 a touch. Only left and touch raise
    // "OnClick", and a touch raises no "OnMouseClick"; other values do nothing.
    switch (button) {
    case 0:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseLeftClick");
        FireTriggerWithArg("OnClick", position);
        // The attached actions run after the trigger's listeners, and the reference held above
        // covers them too.
        RunEventActions("OnClick");
        break;
    case 1:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseRightClick");
        break;
    case 2:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseMiddleClick");
        break;
    case 3:
        FireTrigger("OnTouchClick");
        FireTriggerWithArg("OnClick", position);
        RunEventActions("OnClick");
        break;
    default:
        break;
    }
}

void CWidget::MouseWheel(float, std::int32_t) {}
// Adds to the caller's set without clearing it; a plain widget asks only for taps.
void CWidget::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureTap); }
std::int32_t CWidget::GetGestureMode() const { return 0; }

// Gesture handlers: the hook, then the event (the grab end the other way round).
void CWidget::HandleDragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    DragStart(info);
    // The event goes out as a pointer, so listeners see what the hook changed in it, and their own
    // changes reach the caller.
    FireTriggerWithArg("OnDragStart", &info);
}
void CWidget::HandleDragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    DragUpdate(info);
    FireTriggerWithArg("OnDragUpdate", &info);
}
void CWidget::HandleDragEnd(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    DragEnd(info);
    FireTriggerWithArg("OnDragEnd", &info);
}
void CWidget::HandleDragCancel(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    DragCancel(info);
    FireTriggerWithArg("OnDragCancel", &info);
}
void CWidget::HandleGrabStart(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    GrabStart(info);
    FireTriggerWithArg("OnGrabStart", &info);
}
void CWidget::HandleGrabUpdate(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    GrabUpdate(info);
    FireTriggerWithArg("OnGrabUpdate", &info);
}
void CWidget::HandleGrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Fired before GrabEnd moves the widget to its last place, so listeners still find it where
    // the previous update left it.
    FireTriggerWithArg("OnGrabEnd", &info);
    GrabEnd(info);
}
void CWidget::HandleGrabCancel(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    GrabCancel(info);
    FireTriggerWithArg("OnGrabCancel", &info);
}
void CWidget::HandleRotateStart(SRotationGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RotateStart(info);
    FireTrigger("OnRotateStart");
}
void CWidget::HandleRotateUpdate(SRotationGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RotateUpdate(info);
    // Rotate and zoom events carry no argument; as the hook has already run, a listener can read
    // the new state from the widget.
    FireTrigger("OnRotateUpdate");
}
void CWidget::HandleRotateEnd(SRotationGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RotateEnd(info);
    FireTrigger("OnRotateEnd");
}
void CWidget::HandleRotateCancel(SRotationGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RotateCancel(info);
    FireTrigger("OnRotateCancel");
}
void CWidget::HandleZoomStart(SPinchGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    ZoomStart(info);
    FireTrigger("OnZoomStart");
}
void CWidget::HandleZoomUpdate(SPinchGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    ZoomUpdate(info);
    FireTrigger("OnZoomUpdate");
}
void CWidget::HandleZoomEnd(SPinchGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    ZoomEnd(info);
    FireTrigger("OnZoomEnd");
}
void CWidget::HandleZoomCancel(SPinchGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    ZoomCancel(info);
    FireTrigger("OnZoomCancel");
}
// Simple and first touches end at the hook: no trigger is fired, so no reference to the widget is
// taken here.
void CWidget::HandleSimpleTouchStart(SGestureEventInfo& info) { SimpleTouchStart(info); }
void CWidget::HandleSimpleTouchUpdate(SGestureEventInfo& info) { SimpleTouchUpdate(info); }
void CWidget::HandleSimpleTouchEnd(SGestureEventInfo& info) { SimpleTouchEnd(info); }
void CWidget::HandleSimpleTouchCancel(SGestureEventInfo& info) { SimpleTouchCancel(info); }
void CWidget::HandleFirstTouch(SGestureEventInfo& info) { FirstTouch(info); }

// Objects, items and keys: a plain widget takes none.
void CWidget::ObjectDragEnter(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {}
void CWidget::ObjectDragMove(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {}
bool CWidget::ObjectDragLeave(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) { return false; }
bool CWidget::ObjectDragDrop(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) { return false; }
void CWidget::ObjectGrabEnter(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) {}
void CWidget::ObjectGrabMove(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) {}
bool CWidget::ObjectGrabLeave(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) { return false; }
bool CWidget::ObjectGrabDrop(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) { return false; }
bool CWidget::KeyDown(std::int32_t) { return false; }
bool CWidget::KeyUp(std::int32_t) { return false; }
bool CWidget::Char(std::uint32_t) { return false; }
bool CWidget::HoldsItem() const { return false; }
std::shared_ptr<CHierarchyObject> CWidget::GetHeldItem() const { return nullptr; }
bool CWidget::TryUseItem(const std::shared_ptr<CHierarchyObject>&) { return false; }

// Fades.
void CWidget::FadeInFinished() {}
void CWidget::FadeOutFinished() {}

void CWidget::FadeIn(float seconds) { StartFade(seconds, true); }
void CWidget::FadeOut(float seconds) { StartFade(seconds, false); }

void CWidget::StartFade(float seconds, bool fadeIn) {
    const std::shared_ptr<CWidget> self = std::static_pointer_cast<CWidget>(GetSelf());
    // Only a widget held by its hierarchy can be faded: the fade keeps a weak link to it.
    if (!self)
        return;
    // A fade still under way is brought to its end first, with its events, and does not simply
    // vanish.
    StopFade();
    // The spare is reused only when nobody else holds it. If a fade's end event starts the next
    // fade, the caller further up still holds the finished fader, the count is above 1, and a new
    // one is made instead of overwriting it.
    if (spareFader_ && spareFader_.use_count() == 1) {
        fader_ = std::move(spareFader_);
        *fader_ = CWidgetFader(self, seconds, fadeIn);
    } else {
        fader_ = std::make_shared<CWidgetFader>(self, seconds, fadeIn);
    }
    // Update may have gone idle, and without waking it the fade would never advance.
    WakeUpdate();
    fader_->Start();
}

void CWidget::StopFade() {
    if (!fader_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // FinishNow may run handlers that replace or clear fader_, so the fader is held here until the
    // call is over.
    const std::shared_ptr<CWidgetFader> fader = fader_;
    fader->FinishNow();
    // Only the fader that was just finished becomes the spare; a fade started by a handler stays
    // in fader_ and goes on.
    if (fader_ == fader)
        spareFader_ = std::move(fader_);
}

// A fader that has finished but is not yet put aside does not count as fading.
bool CWidget::IsFading() const { return fader_ && fader_->IsRunning(); }

// Called in pairs around a save: true puts a fading widget into the state its fade ends in, false
// puts the real state back. A fade out at alpha 0.4 is saved with alpha 0 and not visible, then
// returns to 0.4.
void CWidget::PoseForSave(bool atMoveEnd) {
    CHierarchyObject2D::PoseForSave(atMoveEnd);
    if (!atMoveEnd) {
        // The posed mark makes a restoring call harmless when the widget was not fading and
        // nothing had been changed.
        if (fadePose_.posed) {
            objectFlags_ = fadePose_.flags;
            SetAlpha(fadePose_.alpha);
            fadePose_.posed = false;
        }
        return;
    }
    if (!IsFading())
        return;
    // Alpha and all flags are kept before the lines below overwrite them.
    fadePose_ = {true, GetColor().a, objectFlags_};
    const bool fadingIn = fader_->IsFadingIn();
    SetAlpha(fadingIn ? 1.0f : 0.0f);
    // Flags only: nothing is told, the save reads them and they are put back at once.
    objectFlags_ = fadingIn ? (objectFlags_ | kVisible) : (objectFlags_ & ~kVisible);
    // "Enabled" comes from the value the fader saved, not from the bit as it stands during the
    // fade.
    objectFlags_ = fader_->GetSavedEnabled() ? (objectFlags_ | kEnabled) : (objectFlags_ & ~kEnabled);
}

void CWidget::OnFadeStarted() {}
void CWidget::OnFadeEnded() {}

// The order is fixed: first OnFadeEnded, then the trigger, last the hook for the direction, which
// therefore sees whatever the listeners did.
void CWidget::OnFadeFinished(bool fadedIn) {
    OnFadeEnded();
    if (fadedIn) {
        FireTrigger(kFadeInFinishedEvent);
        FadeInFinished();
    } else {
        FireTrigger(kFadeOutFinishedEvent);
        FadeOutFinished();
    }
}

bool CWidget::IsAnimating() const { return IsFading() || CHierarchyObject2D::IsAnimating(); }

// Stopping a fade finishes it, so its end events can fire from here.
void CWidget::StopAnimations() {
    CHierarchyObject2D::StopAnimations();
    if (fader_)
        StopFade();
}

void CWidget::Update(float seconds) {
    // The fader's line is read after the 2D update: asked for first, it arrives meanwhile.
    PrefetchLine(&fader_);
    CHierarchyObject2D::Update(seconds);
    // Tested after the 2D update, which may itself have ended or started a fade.
    if (fader_)
        UpdateFade(seconds);
    if (highlighter_)
        highlighter_->Update(seconds);
    // Asked last, when a fade or highlight may just have ended. StartFade and SetHighlight call
    // WakeUpdate to undo the idle mark.
    MarkUpdateIdleIf<CWidget>([this] { return HasNothingToUpdateAsWidget(); });
}

void CWidget::UpdateFade(float seconds) {
    // A plain pointer, so ordinary steps count no reference. It is used later for comparison, and
    // read only while fader_ still refers to the same object.
    CWidgetFader* const fader = fader_.get();
    if (fader->IsRunning()) {
        // A class whose colour calls are the 2D object's has its alpha read and set by their steps.
        const bool plainColor = HasPlainColorCalls();
        const float alpha = fader->StepAlpha(plainColor ? CHierarchyObject2D::GetColor().a : GetColor().a, seconds);
        if (!fader->EndsAt(alpha)) {
            // A step short of the end only sets the alpha, as any other colour change does:
            // no counted hold of the widget or the fader.
            if (plainColor)
                SetAlphaPlain(alpha);
            else
                SetAlpha(alpha);
        } else if (const std::shared_ptr<CRttiClass> keepAlive = LockSelf()) {
            // The end fires events, which may drop the widget or start the next fade: both
            // held. Without a hold on the widget (only while it is destroyed) nothing is done,
            // as the fader's own update would.
            const std::shared_ptr<CWidgetFader> held = fader_;
            // The end alpha is set before the fade is finished, so handlers of the end event find
            // the final colour.
            SetAlpha(alpha);
            held->FinishHeld(*this);
            // A handler may have begun another fade; then fader_ is a different object or is
            // running again, and must not be put aside.
            if (fader_ == held && !held->IsRunning())
                spareFader_ = std::move(fader_);
            return;
        }
    }
    // Compared before it is read: the colour's notification may have replaced the fader.
    if (fader_.get() == fader && !fader->IsRunning())
        spareFader_ = std::move(fader_);
}

void CWidget::Destroy() {
    // A destroyed widget finishes no fade and fires nothing more.
    fader_.reset();
    // The spare is dropped with the current fader, so a destroyed widget keeps neither.
    spareFader_.reset();
    CHierarchyObject2D::Destroy();
}

// Highlight.
void CWidget::SetHighlight(bool pulse) {
    if (highlighter_) {
        // A timer left from an earlier StopHighlighter would otherwise remove the highlight that
        // is being started again.
        StopTimer(kEndingHighlighterTimer);
        // An unchanged texture lets the existing highlighter start over; otherwise it is detached
        // and replaced. The pulse argument counts only for a newly made one.
        if (highlighter_->HasSameTexture()) {
            highlighter_->Restart();
        } else {
            highlighter_->Detach();
            highlighter_ = MakeWidgetHighlighter(*this, pulse);
        }
    } else {
        highlighter_ = MakeWidgetHighlighter(*this, pulse);
    }
    WakeUpdate();
    // The links are rebuilt from the present children, so a repeated call adds no duplicates and
    // forgets widgets that have moved away.
    highlighter_->LinkedWidgets().clear();
    std::vector<std::shared_ptr<CWidget>> widgets;
    CollectSelfAndDescendants(*this, widgets);
    // Starts at 1 because the collector puts the object itself before its descendants.
    for (std::size_t index = 1; index < widgets.size(); ++index) {
        const std::shared_ptr<CWidget>& widget = widgets[index];
        if (!widget->IsVisible())
            continue;
        // Descendants are highlighted without a pulse, whatever this widget was asked for.
        widget->SetHighlight(false);
        if (highlighter_)
            highlighter_->LinkedWidgets().push_back(widget);
    }
}

void CWidget::StopHighlighter(bool now) {
    if (!highlighter_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A copy, because stopping the linked widgets may change or remove this widget's own
    // highlighter while the list is walked.
    const std::vector<std::weak_ptr<CWidget>> linked = highlighter_->LinkedWidgets();
    for (const std::weak_ptr<CWidget>& each : linked) {
        // The links are weak: a widget destroyed in the meantime is passed over.
        if (const std::shared_ptr<CWidget> widget = each.lock())
            widget->StopHighlighter(now);
    }
    // Tested again, since the calls above may have ended this highlight already.
    if (!highlighter_)
        return;
    if (now) {
        // Cancels the timer of an earlier, slower stop, which has nothing left to end.
        StopTimer(kEndingHighlighterTimer);
        HighlighterEnded();
        return;
    }
    // The highlight shrinks first and is removed when the timer, set to the shrink time, calls
    // HighlighterEnded.
    highlighter_->BeginShrink();
    // Without a timer (an editor hierarchy, no timer class) the highlighter would never go.
    if (!StartTimer(kEndingHighlighterTimer, "HighlighterEnded", highlighter_->GetShrinkTime(), false))
        HighlighterEnded();
}

// The common end of a stop at once, of the timer and of a timer that could not start. The null
// test makes a late or repeated call do nothing.
void CWidget::HighlighterEnded() {
    if (!highlighter_)
        return;
    const std::unique_ptr<CWidgetHighlighter> highlighter = std::move(highlighter_);
    highlighter->Detach();
}

// "FitWidescreen": only off the desktop platforms (0 and 1) and platform 4, never in the editor.
void CWidget::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    // Comes after the base class has loaded, because the scale read and replaced here is part of
    // the 2D object.
    FitWidescreen();
}

void CWidget::FitWidescreen() {
    if (!IsFitWidescreen() || IsEditorHierarchy())
        return;
    IKyve* core = GetEngineCore();
    const std::int32_t platform = core ? core->GetPlatformIndex() : -1;
    // A negative index is no device at all: nothing to fit to.
    if (platform < 0 || platform == 0 || platform == 1 || platform == 4)
        return;
    const SGameResolution resolution = GetWidgetsGameResolution();
    // Keeps a missing resolution from causing a division by zero or a negative factor.
    if (resolution.width <= 0 || resolution.height <= 0)
        return;
    // The screen's aspect ratio relative to 4:3. 1440 x 960 gives 1.5 / 1.3333 = 1.125; 1920 x
    // 1080 gives about 1.333 and is capped to 1.25. There is no lower cap, so a screen narrower
    // than 4:3 gives less than 1.
    float factor = (static_cast<float>(resolution.width) / static_cast<float>(resolution.height)) / 1.3333334f;
    if (factor > 1.2499999f)
        factor = 1.2499999f;
    const vec2 scale = GetScale();
    // The x scale is the divisor below.
    if (scale.x == 0.0f)
        return;
    // Sets the x scale to the factor and keeps the ratio of y to x: (2, 1) with 1.125 becomes
    // (1.125, 0.5625). Since x is replaced and not multiplied, a second call gives the same
    // result.
    SetScale({factor, scale.y * factor / scale.x});
}

// Walks the tree depth first, each object before its children, and appends to the list without
// clearing it. Objects that are no widgets are left out, but their children are still visited.
void CollectSelfAndDescendants(CHierarchyObject& object, std::vector<std::shared_ptr<CWidget>>& outWidgets) {
    if (object.IsKindOf(CWidget::StaticClassInfo().get())) {
        // The class test above is what makes the static cast valid. A widget that has no shared
        // reference to itself is left out.
        if (std::shared_ptr<CHierarchyObject> self = object.GetSelf())
            outWidgets.push_back(std::static_pointer_cast<CWidget>(std::move(self)));
    }
    // A copy: nothing below may change the list while it is walked.
    const std::vector<CHierarchyObject*> children = object.GetChildren();
    // Only the list is copied, not the objects behind its pointers, so the children themselves
    // must stay alive during the walk.
    for (CHierarchyObject* child : children)
        CollectSelfAndDescendants(*child, outWidgets);
}

} // namespace Velto
