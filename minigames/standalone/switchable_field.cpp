/*
 * Every change of symbol goes through SelectSymbol, which wraps the index, raises switching_ and
 * lets PlaceSymbols start the two flights. Update counts switchTimer_ down and calls EndSwitch,
 * which lowers the flags and raises the closing events; a switch that cannot fly is closed through
 * endPending_ instead. Drags and flings move the current symbol by a scroll offset, and a finished
 * fling asks for the next symbol. While switching_ is set new selections are refused, and busy_ or
 * switching_ keeps IsSolved false. OnLoaded and StopAnimations bypass parts of this path and
 * therefore reset the flags themselves.
 */
#include "minigames/standalone/switchable_field.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSwitchableField, CGameObject, "CSwitchableField", 0);

namespace {

constexpr std::int32_t kFieldTouchSource = 8;

// Other gestures and sources leave busy_ alone, because the three touch handlers all filter
// through this test.
bool IsFieldPress(const SGestureEventInfo& info) {
    return info.source == kFieldTouchSource && info.kind == kGesturePress;
}

} // namespace

bool CSwitchableField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwitchableField;
    bool ok = true;
    // The add runs before ok is combined, so one failed field does not stop the later ones from
    // being registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Cursor up", VELTO_FIELD_OFFSET(C, cursorUp)), nullptr);
    add(CreateIntField("", "Cursor down", VELTO_FIELD_OFFSET(C, cursorDown)), nullptr);
    add(CreateReferenceVectorField<CHierarchyObject2D>("", "Objects", VELTO_FIELD_OFFSET(C, objects)),
        "List of objects to use as switchable symbols.");
    add(CreateIntField("", "Initial Object", VELTO_FIELD_OFFSET(C, initialObject)),
        "The number of the object to be shown initially.");
    add(CreateReferenceField<CHierarchyObject2D>("", "Widget Store", VELTO_FIELD_OFFSET(C, widgetStore)),
        "Select the Widget to use as a location for inactive objects.");
    add(CreateBoolField("", "Start Collapsed", VELTO_FIELD_OFFSET(C, startCollapsed)),
        "When selected, the field will not move initial widget from the store.");
    add(CreateFloatField("", "Switch Duration", VELTO_FIELD_OFFSET(C, switchDuration)),
        "Duration of the switch, in seconds.");
    add(CreateIntField("", "Current Position", VELTO_FIELD_OFFSET(C, currentPosition)), "Current position.");
    add(CreateBoolField("", "Started", VELTO_FIELD_OFFSET(C, started)), "Specifies if the field was moved at least once.");
    add(CreateIntVectorField("", "Valid Objects", VELTO_FIELD_OFFSET(C, validObjects)), "List of valid objects.");
    for (const char* event : {"OnSwitchSymbol", "OnSymbolSwitched", "OnSolved"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnSolved")) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SwitchToPrev", &C::SwitchToPrev)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SwitchToNext", &C::SwitchToNext)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Solve", &C::Solve)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("IsSolved", &C::IsSolved)) != nullptr && ok;
    return ok;
}

CSwitchableField::CSwitchableField() = default;
CSwitchableField::~CSwitchableField() = default;

// Null covers both an index outside the list and an entry that no longer resolves, so callers need
// just one check.
std::shared_ptr<CHierarchyObject2D> CSwitchableField::SymbolAt(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(objects.size()))
        return nullptr;
    return objects[static_cast<std::size_t>(index)].Lock();
}

// The name must match one given in RegisterMembers; an unknown name posts nothing and reports
// nothing.
void CSwitchableField::Post(const char* fieldName) {
    if (const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField(fieldName))
        PostNotification(field);
}

// Only the first valid entry is tested, since Solve and StopAnimations both go to it. With 5
// objects and a first entry of 7, SelectSymbol would wrap to 2, and the field would not stand on
// the listed 7.
bool CSwitchableField::CanBeSolved() const {
    return !objects.empty() && !validObjects.empty() && validObjects.front() >= 0 &&
           validObjects.front() < static_cast<std::int32_t>(objects.size());
}

// This is an ordinary animated switch, so IsSolved stays false until EndSwitch, and the request is
// dropped if another switch is running.
void CSwitchableField::Solve() {
    if (!validObjects.empty())
        SwitchTo(validObjects.front());
}

bool CSwitchableField::IsSolved() const {
    // currentPosition already holds the target while the symbols are still flying, so the flags
    // must be checked before the list is searched.
    if (busy_ || switching_ || (startCollapsed && !started))
        return false;
    return std::find(validObjects.begin(), validObjects.end(), currentPosition) != validObjects.end();
}

// Stepping past either end is allowed here because SelectSymbol wraps the index.
void CSwitchableField::SwitchToNext() { SwitchTo(currentPosition + 1); }
void CSwitchableField::SwitchToPrev() { SwitchTo(currentPosition - 1); }

// With silent set, nothing is placed, OnSwitchSymbol is not raised and switching_ stays up, so the
// caller has to clear it; OnLoaded and StopAnimations do.
void CSwitchableField::SelectSymbol(std::int32_t index, bool silent) {
    // A request made during a switch is dropped, not queued.
    if (objects.empty() || switching_)
        return;
    // Holds the field until return, even if an event action releases the other references to it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    previousPosition_ = currentPosition;
    switching_ = true;
    const auto count = static_cast<std::int32_t>(objects.size());
    // The second modulo handles negative indexes: with 4 objects, -1 gives -1, then 3, while 4
    // gives 0.
    currentPosition = ((index % count) + count) % count;
    Post("Current Position");
    if (!silent) {
        AnimateSymbols();
        RunEventActions("OnSwitchSymbol");
    }
    if (!started) {
        started = true;
        Post("Started");
    }
    // Runs last so that OnSwitchSymbol and the Started notification come before the closing events
    // of a switch that had no flight.
    EndUnanimatedSwitch();
}

void CSwitchableField::EndUnanimatedSwitch() {
    if (!endPending_)
        return;
    // Lowered before the events, so an action that starts another switch sees only its own pending
    // end.
    endPending_ = false;
    EndSwitch();
}

// Sends the previous symbol to the store and the current one to the field. The immediate form
// raises no events and leaves no pending end, because StopAnimations raises its own.
void CSwitchableField::PlaceSymbols(bool immediate) {
    const std::shared_ptr<CHierarchyObject2D> current = SymbolAt(currentPosition);
    const std::shared_ptr<CHierarchyObject2D> previous = SymbolAt(previousPosition_);
    const std::shared_ptr<CHierarchyObject2D> store = widgetStore.Lock();
    const bool placeable = current && previous && store;
    if (immediate || !placeable || switchDuration <= 0.0f) {
        if (placeable) {
            // The store move comes first: when both indexes name the same symbol, the second call
            // leaves it in the field.
            previous->SetPositionAbsolute(store->GetPositionAbsolute());
            current->SetPositionAbsolute(GetPositionAbsolute());
        }
        switchTimer_ = 0.0f;
        switching_ = false;
        // A switch that cannot be animated ends at once, or nothing would end it; the
        // caller's own event comes first.
        if (!immediate)
            endPending_ = true;
        return;
    }
    // Each flight starts where the symbol is now, so a scrolled symbol glides from its dragged
    // place without a jump.
    previous->FlyTo(previous->GetPositionAbsolute(), store->GetPositionAbsolute(), switchDuration, true,
                    CObject2DFlight::kFixedTime);
    current->FlyTo(current->GetPositionAbsolute(), GetPositionAbsolute(), switchDuration, true,
                   CObject2DFlight::kFixedTime);
    busy_ = true;
    // The end of the switch is timed here and not reported by the flights: at 1 second and 0.25
    // second frames, the fourth Update ends it.
    switchTimer_ = switchDuration;
}

void CSwitchableField::EndSwitch() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    switchTimer_ = 0.0f;
    // The flags go down before the events, so an action may start another switch. If that one is
    // animated, busy_ makes the IsSolved test below fail and OnSolved waits for its end.
    switching_ = false;
    busy_ = false;
    RunEventActions("OnSymbolSwitched");
    if (IsSolved())
        RunEventActions("OnSolved");
}

void CSwitchableField::Update(float seconds) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CGameObject::Update(seconds);
    // The timer is above zero only during a flight, so each flight is closed once.
    if (switchTimer_ > 0.0f) {
        switchTimer_ -= seconds;
        if (switchTimer_ <= 0.0f)
            EndSwitch();
    }
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // A fling stands still in the editor.
    if (fling_ && (hierarchy == nullptr || !hierarchy->IsEditorMode())) {
        flingElapsed_ += seconds;
        // Speed falls linearly and the offset is its integral from the start of the fling, so
        // frame length does not add up as error. A fling at 500 drops below 5 after about 0.495
        // seconds, having covered about 125 units.
        const float speedNow = flingSpeed_ - kFlingDeceleration * flingElapsed_;
        const float offset = flingDirection_ * (flingSpeed_ * flingElapsed_ -
                                                kFlingDeceleration * flingElapsed_ * flingElapsed_ / 2.0f) +
                             flingStartOffset_;
        // Hitting a limit ends the fling as well, and a symbol that fits the field has nothing to
        // scroll, so a flick on it moves on at the first Update.
        if (!SetScrollOffset(offset) || speedNow < kFlingStopSpeed) {
            // Must precede SwitchToNext, because StopFling repositions whichever symbol is
            // current.
            StopFling();
            SwitchToNext();
        }
    }
}

// The offset is how far the symbol's top lies above the field's: a top at -40 reads as 40. A
// symbol no taller than the field reads as 0.
float CSwitchableField::GetScrollOffset() const {
    const std::shared_ptr<CHierarchyObject2D> symbol = SymbolAt(currentPosition);
    if (!symbol)
        return 0.0f;
    // Both corners are taken through world space into field coordinates, so the heights compared
    // are in the same units.
    const vec2 a = ToField(symbol->LocalToWorld({0.0f, 0.0f}, false));
    const vec2 b = ToField(symbol->LocalToWorld({symbol->GetWidth(), symbol->GetHeight()}, false));
    const float overhang = (b.y - a.y) - GetHeight();
    return overhang > 0.0f ? -a.y : 0.0f;
}

bool CSwitchableField::SetScrollOffset(float offset) {
    const std::shared_ptr<CHierarchyObject2D> symbol = SymbolAt(currentPosition);
    if (!symbol)
        return false;
    const vec2 a = ToField(symbol->LocalToWorld({0.0f, 0.0f}, false));
    const vec2 b = ToField(symbol->LocalToWorld({symbol->GetWidth(), symbol->GetHeight()}, false));
    // A 300 high symbol in a 200 high field gets an upper limit of 300; one that fits gets none
    // and is left where it is.
    const float upper = ((b.y - a.y) - GetHeight()) * 3.0f;
    if (upper <= 0.0f)
        return false;
    const float lower = -GetPivot().y;
    bool inside = true;
    if (offset < lower) {
        offset = lower;
        inside = false;
    } else if (offset > upper) {
        offset = upper;
        inside = false;
    }
    // A clamped offset is still applied; the false result only tells Update that the fling has
    // reached a limit.
    symbol->SetPositionAbsolute(LocalToWorld({a.x, -offset}, true));
    return inside;
}

// Sign and size are kept apart so that the slowdown works on a positive speed: -900 becomes speed
// 750 with direction -1.
void CSwitchableField::StartFling(float speed) {
    fling_ = true;
    flingStartOffset_ = GetScrollOffset();
    flingSpeed_ = std::min(std::fabs(speed), kMaxFlingSpeed);
    flingElapsed_ = 0.0f;
    flingDirection_ = speed < 0.0f ? -1.0f : (speed > 0.0f ? 1.0f : 0.0f);
}

void CSwitchableField::StopFling() {
    fling_ = false;
    flingStartOffset_ = 0.0f;
    flingSpeed_ = 0.0f;
    flingElapsed_ = 0.0f;
    flingDirection_ = 1.0f;
    // Applying the current offset again brings it within the limits. No switch happens here; the
    // callers decide what follows.
    SetScrollOffset(GetScrollOffset());
}

// The extra request ends by itself once StopAnimations has solved the field, because IsSolved then
// turns true.
bool CSwitchableField::IsAnimating() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Only a field the finish can really solve asks for it, or the pass would never end.
    if (hierarchy != nullptr && hierarchy->IsFinishingAnimations() &&
        (hierarchy->GetFinishReason() & kFinishSolvesFields) != 0 && CanBeSolved() && !IsSolved())
        return true;
    return CGameObject::IsAnimating();
}

void CSwitchableField::StopAnimations() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CGameObject::StopAnimations();
    // Without valid entries there is no symbol to jump to, so a running switch keeps its timer and
    // ends through Update.
    if (validObjects.empty())
        return;
    const std::int32_t first = validObjects.front();
    if (currentPosition != first)
        RunEventActions("OnSwitchSymbol");
    // Set before SelectSymbol, which would otherwise post Started a second time.
    started = true;
    Post("Started");
    // A switch may be under way, and SelectSymbol would refuse the jump while this flag is up.
    switching_ = false;
    SelectSymbol(first, true);
    PlaceSymbols(true);
    fling_ = false;
    dragging_ = false;
    // Must be down before the IsSolved test, or OnSolved would not be raised.
    busy_ = false;
    switching_ = false;
    switchTimer_ = 0.0f;
    RunEventActions("OnSymbolSwitched");
    if (IsSolved())
        RunEventActions("OnSolved");
}

void CSwitchableField::OnLoaded() {
    CGameObject::OnLoaded();
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    const std::shared_ptr<CHierarchyObject2D> store = widgetStore.Lock();
    // Not in a tree opened to inspect or pack the scene: the binary form would hold the
    // symbols moved and "Started" set, and the game's load would then leave the board empty.
    if (!root || !root->IsVisible() || started || !store || IsInInspectionHierarchy(*this))
        return;
    // All symbols wait at the store first, because the flight in starts from the symbol's own
    // position.
    for (const reference_ptr<CHierarchyObject2D>& entry : objects)
        if (const std::shared_ptr<CHierarchyObject2D> symbol = entry.Lock())
            symbol->SetPositionAbsolute(store->GetPositionAbsolute());
    // The initial symbol flies in from the store.
    SelectSymbol(initialObject, startCollapsed);
    // The silent path leaves this flag up, which would block every later switch. In the animated
    // path busy_ and the timer still run until EndSwitch.
    switching_ = false;
}

void CSwitchableField::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field || field->GetName() != "Initial Object" || objects.empty())
        return;
    const auto count = static_cast<std::int32_t>(objects.size());
    // With 5 objects a value of 7 becomes 2 and is posted back. A negative value is left for
    // SelectSymbol to wrap.
    if (initialObject >= count) {
        initialObject %= count;
        Post("Initial Object");
    }
    if (initialObject != currentPosition)
        SwitchTo(initialObject);
}

void CSwitchableField::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = 7;
    if (!IsInputEnabled() || !ContainsPoint(info.position))
        return;
    // The start point and start offset are the fixed base for the whole drag, so each update is
    // computed afresh and not added to the last.
    dragStart_ = ToField(info.position);
    dragStartOffset_ = GetScrollOffset();
    dragging_ = true;
}

void CSwitchableField::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    const vec2 point = ToField(info.position);
    // DragEnd decides between glide and fling by this stored velocity, not by the one in its own
    // event.
    lastVelocity_ = info.velocity;
    if (fling_)
        StopFling();
    // Moving up raises the offset: from y 100 at offset 20, a point at y 70 gives 50.
    SetScrollOffset(-(point.y - dragStart_.y) + dragStartOffset_);
}

void CSwitchableField::ReleaseDrag(const vec2& point, const vec2& velocity) {
    if (std::fabs(velocity.y) < kGlideBackSpeed) {
        if (fling_)
            StopFling();
        SetScrollOffset(-(point.y - dragStart_.y) + dragStartOffset_);
        // No selection is made, so the current symbol glides back to the field's position. It
        // still ends in EndSwitch, which raises OnSymbolSwitched, and OnSolved if the symbol is
        // valid.
        AnimateSymbols();
        // With no usable store or duration, PlaceSymbols only marks the end as pending, and this
        // call completes it.
        EndUnanimatedSwitch();
    } else {
        // Negated because the offset grows as the pointer moves up: a velocity of -300 flings with
        // direction 1.
        StartFling(-velocity.y);
    }
    dragStartOffset_ = 0.0f;
    dragStart_ = {};
}

void CSwitchableField::DragEnd(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    ReleaseDrag(ToField(info.position), lastVelocity_);
    dragging_ = false;
}

// Whatever the speed, a cancelled drag glides back and does not move on to the next symbol.
void CSwitchableField::DragCancel(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    StopFling();
    dragStartOffset_ = 0.0f;
    dragStart_ = {};
    AnimateSymbols();
    EndUnanimatedSwitch();
    dragging_ = false;
}

void CSwitchableField::SimpleTouchStart(SGestureEventInfo& info) {
    // A held press keeps the field from counting as solved, using the same flag as the flights.
    if (IsFieldPress(info))
        busy_ = true;
}

void CSwitchableField::SimpleTouchEnd(SGestureEventInfo& info) {
    if (IsFieldPress(info))
        busy_ = false;
}

void CSwitchableField::SimpleTouchCancel(SGestureEventInfo& info) {
    if (IsFieldPress(info))
        busy_ = false;
}

// The button is not examined, so a click with any of them advances the field.
void CSwitchableField::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CGameObject::MouseClick(button, position);
    SwitchToNext();
}

void CSwitchableField::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CGameObject::GetExpectedGestures(kinds);
    kinds.insert(kGestureDrag);
    kinds.insert(kGesturePress);
}

} // namespace Velto
