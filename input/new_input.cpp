/*
 * Drives input once per frame: ProcessInput takes the queued events, and DispatchEvents maps their
 * positions, updates the key, button and pointer state and passes them to the widgets manager.
 * Touches, and the left mouse button acting as one, go on to HandleTouch, which works out their
 * velocity and feeds the gesture sequence they belong to. Pressed and released flags hold from one
 * dispatch to the next. Init must run before ProcessInput, since it makes the queue and sets the
 * manager. A reset clears the service's state and the manager's together, since they share
 * sequence ids.
 */
#include "input/new_input.h"

#include "core/clock.h"
#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "input/gesture_recognizer.h"
#include "input/gesture_sequence.h"
#include "input/key_codes.h"
#include "input/low_level_input.h"
#include "input/low_level_input_source.h"
#include "core/event_reporter_interface.h"
#include "input/widgets_input_manager.h"

namespace Velto {

namespace {

constexpr std::int32_t kSimulationMouseToTouch = 2;
constexpr std::int32_t kSimulationCentrePointer = 0x22;

// Clearing the lowest set bit must leave nothing: 4 & 3 is 0, but 6 & 5 is 4.
bool HasOneBit(std::int32_t value) { return value != 0 && (value & (value - 1)) == 0; }
bool InTable(std::int32_t code) { return code >= 0 && code < kKeyTableSize; }

} // namespace

bool CNewInput::Init(const std::weak_ptr<CNewInput>& self, std::shared_ptr<IWidgetsInputManager> manager) {
    self_ = self;
    // The service must already be owned by a shared pointer, or lock() gives nothing here. The
    // queue and the manager made below get weak pointers, so they do not keep the service alive in
    // a circle.
    lowLevelInput_ = std::make_shared<CLowLevelInput>(std::weak_ptr<IInput>(self.lock()));
    lowLevelInput_->SetSimulationMode(simulationMode_);
    if (manager) {
        manager_ = std::move(manager);
    } else {
        auto made = std::make_shared<CWidgetsInputManager>();
        made->SetInputService(std::weak_ptr<IInput>(self.lock()));
        manager_ = std::move(made);
    }
    return true;
}

void CNewInput::HierarchyHook::ForgetObject(const CHierarchyObject& object) {
    if (input_.manager_)
        input_.manager_->ForgetWidget(&object);
}

bool CNewInput::TargetHook::IsWidgetAllowed(const CHierarchyObject& widget) {
    return !input_.manager_ || input_.manager_->GetFilter().IsWidgetAllowed(&widget);
}

bool CNewInput::SetSourceFlag(bool flag) {
    const std::shared_ptr<ILowLevelInputSource> source = source_.lock();
    sourceFlagAnswer_ = source && source->SetFlag(flag);
    return sourceFlagAnswer_;
}

void CNewInput::SetSource(const std::shared_ptr<ILowLevelInputSource>& source) {
    std::shared_ptr<ILowLevelInputSource> previous = source_.lock();
    if (previous && previous != source)
        previous->SetListener(nullptr);
    source_ = source;
    ConnectSource();
}

void CNewInput::Reset() {
    ResetInputState(false);
    if (manager_)
        manager_->Reset();
}

void CNewInput::ConnectSource() {
    // Keys and touches held under the former connection may never be released by the new one, so
    // they are dropped before the listener is attached.
    Reset();
    if (std::shared_ptr<ILowLevelInputSource> source = source_.lock()) {
        capabilities_ = source->GetCapabilities();
        source->SetListener(lowLevelInput_);
    } else {
        capabilities_ = 0;
    }
}

// The simulation turns the mouse into a touch device: with capabilities 1 and mode 0x22, HasMouse
// is false and HasTouch is true.
bool CNewInput::HasMouse() { return (capabilities_ & 1) != 0 && (simulationMode_ & kSimulationMouseToTouch) == 0; }

bool CNewInput::HasTouch() { return (capabilities_ & 8) != 0 || (simulationMode_ & kSimulationMouseToTouch) != 0; }

void CNewInput::SetSimulationMode(std::int32_t mode) {
    if (mode == simulationMode_)
        return;
    // A mode other than 0 needs exactly one bit in each half, or the call changes nothing: 0x22 is
    // taken, 2 and 0x62 are ignored.
    if (mode != 0 && !(HasOneBit(mode & 0x0F) && HasOneBit(mode & 0xF0)))
        return;
    Reset();
    simulationMode_ = mode;
    if (lowLevelInput_)
        lowLevelInput_->SetSimulationMode(mode);
}

bool CNewInput::ShowVirtualKeyboard(std::int32_t kind) {
    if (std::shared_ptr<ILowLevelInputSource> source = source_.lock())
        virtualKeyboardShown_ = source->ShowVirtualKeyboard(kind);
    return virtualKeyboardShown_;
}

void CNewInput::HideVirtualKeyboard() {
    virtualKeyboardShown_ = false;
    if (std::shared_ptr<ILowLevelInputSource> source = source_.lock())
        source->HideVirtualKeyboard();
}

bool CNewInput::IsPointerOverWindow() {
    std::shared_ptr<ILowLevelInputSource> source = source_.lock();
    return source && source->IsPointerOverWindow();
}

bool CNewInput::IsKeyDown(std::int32_t code) { return InTable(code) && keys_[code].down; }

std::string CNewInput::GetKeyName(std::int32_t) { return "Unknown input key code"; }

std::uint8_t CNewInput::KeyCodeToChar(std::int32_t code) { return KeyCodeToCharacter(code); }

std::int32_t CNewInput::CharToKeyCode(std::int32_t character) { return CharacterToKeyCode(character); }

std::int32_t CNewInput::MouseButtonToKeyCode(std::int32_t button) {
    return button >= 0 && button <= 2 ? button + 1 : kNoKey;
}

bool CNewInput::KeyCodeToMouseButton(std::int32_t code, std::int32_t& outButton) {
    if (code >= 1 && code <= 3) {
        outButton = code - 1;
        return true;
    }
    outButton = -1;
    return false;
}

void CNewInput::ResetState(bool keepModifiers) {
    ResetInputState(keepModifiers);
    if (manager_)
        manager_->Reset();
}

void CNewInput::ResetInputState(bool keepModifiers) {
    // Held keys are cleared without sending key-ups; the callers reset the manager afterwards
    // instead.
    for (std::int32_t code = 0; code < kKeyTableSize; ++code)
        if (!keepModifiers || (code != kKeyAlt && code != kKeyControl && code != kKeyShift))
            keys_[code] = SKeyState{};
    RereadPointer();
    // The recognizers are not told: a reset input has no gestures to finish.
    touches_.clear();
    // The two maps go together, as one names sequences kept in the other. A finger still down is
    // then ignored until its next begin.
    touchSequences_.clear();
    sequences_.clear();
}

void CNewInput::RereadPointer() {
    std::shared_ptr<ILowLevelInputSource> source = source_.lock();
    vec2 position;
    bool inside = false;
    if (simulationMode_ == kSimulationCentrePointer || !source) {
        inside = simulationMode_ == kSimulationCentrePointer;
    } else {
        position = transformer_.Transform(source->GetPointerPosition());
        inside = source->IsPointerOverWindow();
    }
    pointerPosition_ = previousPointerPosition_ = position;
    buttonDown_ = buttonPressed_ = buttonReleased_ = {};
    SetPointerInside(inside);
}

// The cursor service shows its cursor again when the pointer comes in and takes the drawn one
// away when it leaves.
void CNewInput::SetPointerInside(bool inside) {
    if (inside == pointerInside_)
        return;
    pointerInside_ = inside;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ICursor> cursor = core ? core->GetCursor() : nullptr;
    if (!cursor)
        return;
    if (inside)
        cursor->ReapplyIfReady();
    else
        cursor->HideDrawnCursor();
}

// Answers with the cursor service's IsSystemCursor, and with false while there is no core or no
// cursor.
bool CNewInput::HierarchyHook::IsCurrentCursorTypeNotTwo() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ICursor> cursor = core ? core->GetCursor() : nullptr;
    return cursor && cursor->IsSystemCursor();
}

void CNewInput::ProcessInput(const std::shared_ptr<IHierarchy>& root) {
    // Asked before the queue is taken, so an enter or leave reported now is handled in this same
    // frame.
    if (std::shared_ptr<ILowLevelInputSource> source = source_.lock())
        source->UpdatePointerInside();
    std::shared_ptr<IWidgetsInputManager> manager = manager_;
    if (!manager)
        return;
    // A new root starts with no keys held, no touches and a reset manager. Events already queued
    // are kept and go to the new root.
    if (root != manager->GetRoot()) {
        manager->SetRoot(root);
        ResetInputState(false);
        manager->Reset();
    }
    // Last frame's storage goes back to the queue, so a steady stream of events allocates
    // nothing; held in a local while dispatching, in case a handler asks for input again.
    std::vector<SLowLevelEvent> events = std::move(spareEvents_);
    lowLevelInput_->ResumeIfPending();
    lowLevelInput_->TakeEvents(events);
    DispatchEvents(events, *manager);
    // A nested call may have given back storage of its own; the larger of the two is kept.
    // DispatchEvents has cleared the events, so only capacity is stored.
    if (events.capacity() > spareEvents_.capacity())
        spareEvents_ = std::move(events);
}

void CNewInput::DispatchEvents(std::vector<SLowLevelEvent>& events, IWidgetsInputManager& manager) {
    previousPointerPosition_ = pointerPosition_;
    buttonPressed_ = buttonReleased_ = {};
    for (SKeyState& key : keys_)
        key.pressed = key.released = false;
    manager.BeginFrame();
    // A frame without events still has work: what lies under a resting pointer may have changed,
    // and a gesture may be waiting for time alone to pass.
    if (events.empty()) {
        const std::uint32_t now = GetMillisecondsSinceStart();
        if (pointerInside_)
            manager.RefreshPointerOver(now);
        CheckGestureTimeouts(now);
    }
    // The service's own mapping, the same for every event.
    CInputPositionsTransformer& transformer = transformer_;
    for (SLowLevelEvent& event : events) {
        // Moves and wheel turns come most often: each goes on before the rest are told apart.
        if (event.kind == kEventPointerMove) {
            // The mapped position is handed on from the event itself, which no handler can
            // reach: no copy of it is spilled for the call.
            event.position = transformer.Transform(event.position);
            lastInputPosition_ = pointerPosition_ = event.position;
            manager.OnPointerMove(event.position, event.modifiers);
            if (buttonDown_[0])
                MouseAsTouch(event, kTouchMove);
            continue;
        }
        if (event.kind == kEventWheel) {
            manager.OnWheel(pointerPosition_, event.wheel, event.modifiers);
            continue;
        }
        // Only events with a position are mapped: mapping the empty position of a key would
        // change what WasInsideActiveRect says about the pointer.
        if (event.kind == kEventButtonDown || event.kind == kEventButtonUp)
            event.position = transformer.Transform(event.position);
        else if (event.kind == kEventTouch)
            event.touch.position = transformer.Transform(event.touch.position);
        // A button outside 0 to 2 still reaches the manager but must not index the button state.
        const bool knownButton = event.button >= 0 && event.button <= 2;
        switch (event.kind) {
        case kEventTouch:
            lastInputPosition_ = event.touch.position;
            HandleTouch(event.touch);
            if (!touchUsedReported_) {
                if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter())
                    reporter->ReportTouchUsed();
                touchUsedReported_ = true;
            }
            break;
        case kEventButtonDown:
            lastInputPosition_ = pointerPosition_ = event.position;
            if (knownButton)
                buttonDown_[event.button] = buttonPressed_[event.button] = true;
            manager.OnPointerMove(event.position, event.modifiers);
            manager.OnPointerDown(event.position, event.button, event.modifiers);
            if (event.button == kMouseButtonLeft)
                MouseAsTouch(event, kTouchBegin);
            break;
        case kEventButtonUp:
            lastInputPosition_ = pointerPosition_ = event.position;
            if (knownButton) {
                buttonDown_[event.button] = false;
                buttonReleased_[event.button] = true;
            }
            manager.OnPointerMove(event.position, event.modifiers);
            manager.OnPointerUp(event.position, event.button, event.modifiers);
            if (event.button == kMouseButtonLeft)
                MouseAsTouch(event, kTouchEnd);
            break;
        case kEventPointerEnter:
            if (!pointerInside_)
                SetPointerInside(true);
            break;
        case kEventPointerLeave:
            if (pointerInside_)
                SetPointerInside(false);
            break;
        case kEventKeyDown:
        case kEventKeyUp: DispatchKey(event, manager); break;
        case kEventChar: manager.OnChar(event.character); break;
        default: break;
        }
    }
    events.clear();
    manager.EndFrame();
    // Runs after the last event, so a sequence that finished early in the frame stays available to
    // the rest of its events.
    CleanUpSequences();
}

void CNewInput::DispatchKey(const SLowLevelEvent& event, IWidgetsInputManager& manager) {
    // For Control itself (key 13, modifiers 4) this call already reports the press; the test below
    // then finds the key down and does not report it twice.
    BringModifiersInLine(event.modifiers, manager);
    if (!InTable(event.key))
        return;
    if (event.kind == kEventKeyDown) {
        // Keyboard auto-repeat of a key already down is not a new press.
        if (!keys_[event.key].down)
            KeyDown(event.key, manager);
    } else if (keys_[event.key].down) {
        KeyUp(event.key, manager);
    }
}

void CNewInput::KeyDown(std::int32_t code, IWidgetsInputManager& manager) {
    // The table is changed before GetModifiers reads it, so pressing Control reports its bit as
    // set, and KeyUp reports it as clear.
    keys_[code].down = keys_[code].pressed = true;
    manager.OnKeyDown(code, GetModifiers());
}

void CNewInput::KeyUp(std::int32_t code, IWidgetsInputManager& manager) {
    keys_[code].down = false;
    keys_[code].released = true;
    manager.OnKeyUp(code, GetModifiers());
}

// A modifier that changed without its own key message (Alt let go while inactive) is put right
// before the key itself counts.
void CNewInput::BringModifiersInLine(std::int32_t modifiers, IWidgetsInputManager& manager) {
    const std::pair<std::int32_t, std::int32_t> order[] = {
        {kModifierControl, kKeyControl}, {kModifierShift, kKeyShift}, {kModifierAlt, kKeyAlt}};
    // Control, then Shift, then Alt. With only Shift down and modifiers 5 (Alt and Control), this
    // presses Control, releases Shift and presses Alt.
    for (const auto& [bit, code] : order) {
        const bool set = (modifiers & bit) != 0;
        if (set && !keys_[code].down)
            KeyDown(code, manager);
        else if (!set && keys_[code].down)
            KeyUp(code, manager);
    }
}

// The caller has already stored the mapped position in pointerPosition_, and the event still
// carries the time it was queued, which the velocity needs.
void CNewInput::MouseAsTouch(SLowLevelEvent& event, std::int32_t phase) {
    event.touch.id = kMouseTouchId;
    event.touch.position = pointerPosition_;
    event.touch.phase = phase;
    HandleTouch(event.touch);
}

void CNewInput::HandleTouch(STouchInfo touch) {
    const bool live = touch.phase == kTouchBegin || touch.phase == kTouchMove;
    // A touch seen for the first time has nothing to be measured against, so its velocity is zero.
    // It is remembered only if it is still down.
    if (const auto known = touches_.find(touch.id); known == touches_.end()) {
        touch.previousPosition = touch.position;
        touch.velocity = {};
        if (live)
            touches_[touch.id] = touch;
    } else {
        touch.previousPosition = known->second.position;
        // Milliseconds to seconds: from (100, 100) to (110, 100) in 20 ms is 10 / 0.02, or 500
        // pixels per second. Two events in the same millisecond get velocity zero instead of a
        // division by zero.
        const float seconds = static_cast<float>(touch.time - known->second.time) / 1000.0f;
        if (seconds > 0.00001f) {
            touch.velocity = {(touch.position.x - touch.previousPosition.x) / seconds,
                              (touch.position.y - touch.previousPosition.y) / seconds};
        } else {
            touch.velocity = {};
        }
        if (live)
            known->second = touch;
        else
            touches_.erase(known);
    }
    // Held for the whole step: a report may reach code that resets the input.
    std::shared_ptr<CGestureSequence> sequence;
    if (const auto mapped = touchSequences_.find(touch.id); mapped != touchSequences_.end()) {
        if (const auto found = sequences_.find(mapped->second); found != sequences_.end())
            sequence = found->second;
    }
    if (sequence) {
        // A copy of the list is walked, as a recognizer may change it or reset the input.
        // Arbitration waits until all of them have seen the touch.
        for (const auto& recognizer : std::vector(sequence->GetRecognizers()))
            recognizer->ProcessTouches(touch);
        sequence->Arbitrate();
        const std::shared_ptr<IGestureRecognizer> second = sequence->GetSecondDrag();
        // The order of the tests matters: the manager is asked to move the sequence's target only
        // when the second drag is pending and wants to be recognized, and it is recognized only if
        // the manager agrees.
        if (second && second->GetState() == kGesturePending && second->IsRecognizeRequested() && manager_ &&
            manager_->UpdateSequenceTarget(sequence->GetId(), second->GetStartPosition()))
            second->Recognize();
        return;
    }
    // A touch that ends without ever beginning belongs to no sequence.
    if (touch.phase != kTouchBegin || !manager_)
        return;
    // The manager may answer with the id of a sequence already running; the touch then joins it
    // and no new one is made.
    const std::int32_t id = manager_->BeginSequence(touch.position, touch.id == kMouseTouchId);
    touchSequences_[touch.id] = id;
    auto& slot = sequences_[id];
    if (!slot)
        slot = CGestureSequence::Create(id, *manager_, manager_);
    // slot refers into the map, which a reset during a report would empty, so the loop uses this
    // counted copy.
    sequence = slot;
    for (const auto& recognizer : std::vector(sequence->GetRecognizers()))
        recognizer->ProcessTouches(touch);
    sequence->Arbitrate();
}

void CNewInput::CheckGestureTimeouts(std::uint32_t now) {
    // Copied first: a timeout may fire a gesture whose handler changes sequences_, which would
    // break a loop over the map itself.
    std::vector<std::shared_ptr<CGestureSequence>> sequences;
    for (const auto& [id, sequence] : sequences_)
        sequences.push_back(sequence);
    for (const auto& sequence : sequences) {
        for (const auto& recognizer : std::vector(sequence->GetRecognizers()))
            recognizer->CheckTimeout(now);
        sequence->Arbitrate();
    }
}

void CNewInput::CleanUpSequences() {
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        const std::int32_t id = it->first;
        if (it->second && it->second->HasUnfinished() && manager_ && manager_->IsSequenceTracked(id)) {
            ++it;
            continue;
        }
        // Moved out first: ending the sequence may call back into the service.
        std::shared_ptr<CGestureSequence> ended = std::move(it->second);
        it = sequences_.erase(it);
        // Several touches can share the sequence, and all lose their link. A finger still down is
        // ignored from here until it begins again.
        std::erase_if(touchSequences_, [id](const auto& entry) { return entry.second == id; });
        ended.reset();
        if (manager_)
            manager_->EndSequence(id);
    }
}

std::int32_t CNewInput::GetModifiers() {
    std::int32_t modifiers = 0;
    if (keys_[kKeyControl].down)
        modifiers |= kModifierControl;
    if (keys_[kKeyAlt].down)
        modifiers |= kModifierAlt;
    if (keys_[kKeyShift].down)
        modifiers |= kModifierShift;
    return modifiers;
}

bool CNewInput::WasKeyPressed(std::int32_t code) {
    // Codes 1 to 3 are mouse buttons, kept apart from the key table: code 1 reads
    // buttonPressed_[0]. A press and release within one frame make both this and WasKeyReleased
    // true.
    if (code >= 1 && code <= 3)
        return buttonPressed_[code - 1];
    return InTable(code) && keys_[code].pressed;
}

bool CNewInput::WasKeyReleased(std::int32_t code) {
    if (code >= 1 && code <= 3)
        return buttonReleased_[code - 1];
    return InTable(code) && keys_[code].released;
}

float GetPixelsPerCentimetre() {
    static float kept = 0.0f;
    // The first positive result is kept for the life of the process, so a later change of DPI is
    // not seen. At 96 DPI it is about 37.8.
    if (kept > 0.0f)
        return kept;
    IKyve* core = GetEngineCore();
    std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr;
    std::shared_ptr<ILowLevelInputSource> source = input ? input->GetSource() : nullptr;
    // This fallback is not kept, so a source that appears later is still asked.
    if (!source)
        return 96.0f / 2.54f;
    kept = source->GetDpi() / 2.54f;
    return kept;
}

} // namespace Velto
