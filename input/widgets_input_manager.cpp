/*
 * Routes keys, pointer events and gestures to the widget they concern and then to the registered
 * listeners. The mouse has a single proxy, pointerProxy_, which hovering, pressing, dragging and
 * grabbing share; touch sequences have proxies of their own in sequenceTargets_. Gesture events
 * and the mouse's click-to-grab meet in ReportGesture, which picks the target, may turn a short
 * drag into a grab and tells the listeners. Widgets and proxies may call back at nearly every
 * step, so state is changed or moved out before they are called. EndFrame carries out postponed
 * resets and grabs, in that order.
 */
#include "input/widgets_input_manager.h"

#include "core/clock.h"
#include "core/kyve_interface.h"
#include "core/resource_names.h"
#include "core/value_text.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/widget_input.h"
#include "input/carry_way_out.h"
#include "input/input.h"
#include "input/input_events_proxy.h"
#include "input/input_types.h"

namespace Velto {

// Null when there is no core, no input service or no manager, so callers must check the result.
std::shared_ptr<IWidgetsInputManager> GetEngineWidgetsInputManager() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

namespace {

// Whether the press on the widget leaves the place the proxy's carried piece belongs to.
bool IsCarryWayOut(const CInputEventsProxy& carry, const CHierarchyObject& pressed) {
    // Without an installed test no press counts as a way out, and neither does a press on the
    // carried piece itself.
    const CarryWayOutTest test = CarryWayOutTestSlot();
    const std::shared_ptr<CHierarchyObject> carried = carry.GetWidget();
    return test != nullptr && carried && carried.get() != &pressed && test(*carried, pressed);
}

constexpr std::int32_t kSourceMouse = 1;
constexpr std::int32_t kSourceTouch = 8;
// A quick, short drag of a grabbable object picks it up instead.
constexpr float kFastGrabDistance = 300.0f;
constexpr std::uint32_t kFastGrabMilliseconds = 120;

// Shifts the buttons 0 to 2 to the codes 1 to 3, so button 1 becomes 2; any other number, such as
// -1, becomes kNoKey.
std::int32_t ButtonKeyCode(std::int32_t button) { return button >= 0 && button <= 2 ? button + 1 : kNoKey; }

// Must hold before a button is used as an index into the proxy's buttonDown and pressPosition.
bool KnownButton(std::int32_t button) { return button >= 0 && button <= 2; }

// Null for a null object as well as for one that does not take widget input. The result is a plain
// pointer, so the caller has to hold the object while using it.
IWidgetInput* InputOf(const std::shared_ptr<CHierarchyObject>& object) {
    return dynamic_cast<IWidgetInput*>(object.get());
}

// An object without a 2D side counts as lying at the default vec2.
vec2 AbsolutePosition(const CHierarchyObject& object) {
    const CHierarchyObject2D* object2D = object.AsObject2D();
    return object2D ? object2D->GetPositionAbsolute() : vec2{};
}

std::string PathAndPosition(const CHierarchyObject& object) {
    return object.GetFullPath() + " " + Vec2ToString(AbsolutePosition(object));
}

} // namespace

CWidgetsInputManager::CWidgetsInputManager() = default;

// The proxies go first: their cancel-all may still reach the filter.
CWidgetsInputManager::~CWidgetsInputManager() {
    pointerProxy_.reset();
    sequenceTargets_.clear();
}

// The input service given to this manager wins; the core's is the fallback when that one is unset
// or gone.
std::shared_ptr<IInput> CWidgetsInputManager::LockInput() const {
    if (std::shared_ptr<IInput> input = input_.lock())
        return input;
    IKyve* core = GetEngineCore();
    return core ? core->GetInput() : nullptr;
}

// Null when the root is gone or is some other kind of IHierarchy. Hit tests then find nothing, and
// key events reach the listeners alone.
std::shared_ptr<CHierarchy> CWidgetsInputManager::LockRoot() const {
    return std::dynamic_pointer_cast<CHierarchy>(root_.lock());
}

std::shared_ptr<CHierarchyObject> CWidgetsInputManager::HitTest(const vec2& position) const {
    const std::shared_ptr<CHierarchy> root = LockRoot();
    return root ? root->HitTest(position, false) : nullptr;
}

// The proxy gets the address of this manager's filter, which is why proxies have to be released
// before the filter is destroyed.
std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::MakeProxy(const std::shared_ptr<CHierarchyObject>& widget) {
    auto proxy = std::make_shared<CInputEventsProxy>(widget);
    proxy->SetFilter(&filter_);
    return proxy;
}

std::shared_ptr<CHierarchyObject> CWidgetsInputManager::GetPointerWidget() const {
    return pointerProxy_ ? pointerProxy_->GetWidget() : nullptr;
}

// Gone listeners, and those no longer in a hierarchy, are dropped for good.
std::vector<std::shared_ptr<CHierarchyObject>> CWidgetsInputManager::CollectListeners() {
    // Strong references keep the listeners alive while the caller walks the list, and changes to
    // listeners_ made by a callback do not disturb that walk. A listener removed in the middle of
    // a round is therefore still called in that round.
    std::vector<std::shared_ptr<CHierarchyObject>> listed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        std::shared_ptr<CHierarchyObject> listener = it->lock();
        if (!listener || !listener->IsInHierarchy()) {
            it = listeners_.erase(it);
            continue;
        }
        listed.push_back(std::move(listener));
        ++it;
    }
    return listed;
}

void CWidgetsInputManager::ReleasePointerProxy() {
    // Moved out first: the cancel-all may call back into the manager.
    std::shared_ptr<CInputEventsProxy> released = std::move(pointerProxy_);
    // This drops one reference. A caller that holds its own copy of the proxy, as OnPointerUp
    // does, delays the destruction until that copy goes out of scope.
    released.reset();
}

void CWidgetsInputManager::OnKeyDown(std::int32_t key, std::int32_t modifiers) {
    const std::shared_ptr<CHierarchy> root = LockRoot();
    // The hierarchy is asked first, and its answer is passed on as a flag. A handled key is not
    // held back from the listeners.
    bool handled = root && root->BroadcastKey(key, true);
    for (const auto& listener : CollectListeners())
        listener->OnKeyDown(key, static_cast<std::uint32_t>(modifiers), handled);
}

void CWidgetsInputManager::OnKeyUp(std::int32_t key, std::int32_t modifiers) {
    const std::shared_ptr<CHierarchy> root = LockRoot();
    bool handled = root && root->BroadcastKey(key, false);
    for (const auto& listener : CollectListeners())
        listener->OnKeyUp(key, static_cast<std::uint32_t>(modifiers), handled);
}

void CWidgetsInputManager::OnChar(std::int32_t character) {
    const std::shared_ptr<CHierarchy> root = LockRoot();
    bool handled = root && root->BroadcastChar(static_cast<std::uint32_t>(character));
    for (const auto& listener : CollectListeners())
        listener->OnChar(static_cast<std::uint32_t>(character), handled);
}

void CWidgetsInputManager::OnPointerDown(const vec2& position, std::int32_t button, std::int32_t) {
    const std::int32_t key = ButtonKeyCode(button);
    if (LockRoot()) {
        const std::shared_ptr<CHierarchyObject> hit = HitTest(position);
        // Checked before the other cases, because a running grab would otherwise keep its proxy
        // and take the press. Once it is released, the widget that was hit gets a proxy of its own
        // below.
        if (pointerProxy_ && pointerProxy_->active[kGestureGrab] && hit && IsCarryWayOut(*pointerProxy_, *hit))
            ReleasePointerProxy();
        // A running drag or grab keeps the mouse on its widget wherever the press lands. Without
        // one, a press on another widget or on nothing gives up the old proxy.
        if (pointerProxy_ && pointerProxy_->GetWidget() != hit && !pointerProxy_->active[kGestureDrag] &&
            !pointerProxy_->active[kGestureGrab])
            ReleasePointerProxy();
        // After a hover the proxy usually exists already, so the press refreshes what it expects
        // instead of making a new one, which would lose its flags.
        if (hit && !pointerProxy_)
            pointerProxy_ = MakeProxy(hit);
        else if (pointerProxy_ && pointerProxy_->GetWidget() == hit)
            pointerProxy_->RefreshExpectedGestures();
        if (pointerProxy_) {
            // The copy keeps the proxy alive while the widget handles the press, even if that
            // handler makes the manager release it.
            const std::shared_ptr<CInputEventsProxy> proxy = pointerProxy_;
            // A second down without an up between them leaves the first press position in place.
            if (KnownButton(button) && !proxy->buttonDown[button]) {
                proxy->buttonDown[button] = true;
                proxy->pressPosition[button] = position;
            }
            if (IWidgetInput* input = proxy->GetInput())
                input->MouseButtonDown(key);
        }
    }
    // Read again after the widget's handler has run, since it may have changed the proxy.
    // Listeners are told even when nothing was hit; they then get a null widget.
    const std::shared_ptr<CHierarchyObject> pressed = GetPointerWidget();
    for (const auto& listener : CollectListeners())
        listener->OnPointerDown(pressed, position, key);
}

void CWidgetsInputManager::OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) {
    const std::int32_t key = ButtonKeyCode(button);
    std::shared_ptr<CHierarchyObject> released;
    std::shared_ptr<CHierarchyObject> clicked;
    // Stays true when no proxy exists, so listeners hear of a click on nothing as a click with a
    // null widget.
    bool clickReported = true;
    if (LockRoot() && pointerProxy_) {
        const std::shared_ptr<CInputEventsProxy> proxy = pointerProxy_;
        const std::shared_ptr<CHierarchyObject> hit = HitTest(position);
        // A release counts for the widget when its proxy saw the press. An up without a matching
        // down leaves released and clicked null.
        if (KnownButton(button) && proxy->buttonDown[button]) {
            // Cleared before the widget is told, so a button found down again at the click below
            // was pressed anew by a handler, and the click is then left out.
            proxy->buttonDown[button] = false;
            released = proxy->GetWidget();
            if (IWidgetInput* input = InputOf(released))
                input->MouseButtonUp(key);
            // A left release on a widget that expects Drag clicks through the tap recognizer.
            if (!proxy->Expects(kGestureDrag) || button != kMouseButtonLeft) {
                // Press on A and release over B: released is A, hit is B, so A gets MouseButtonUp
                // but no click. A running grab does not need the match, because the piece is put
                // down wherever the cursor is.
                if ((released && released == hit) || proxy->active[kGestureGrab]) {
                    // MouseGrab works as a switch: it ends the running grab or, after a left click
                    // on a grabbable widget, begins one. The listeners then hear the grab events
                    // in place of a click.
                    if (proxy->active[kGestureGrab] || (proxy->Expects(kGestureGrab) && button == kMouseButtonLeft)) {
                        MouseGrab(position, button, modifiers, false);
                        clickReported = false;
                    } else {
                        if (IWidgetInput* input = InputOf(released); input && !proxy->buttonDown[button])
                            input->MouseClick(button, position);
                        clicked = released;
                    }
                }
            } else {
                clickReported = false;
            }
        }
        // A handler may have put another proxy in place by now; that one must not be released on
        // behalf of the old one.
        if (pointerProxy_ == proxy && proxy->IsIdle())
            ReleasePointerProxy();
    }
    // One list serves both rounds, so a listener that drops out during OnPointerUp still gets the
    // click that belongs to it.
    const auto listeners = CollectListeners();
    for (const auto& listener : listeners)
        listener->OnPointerUp(released, position, key);
    if (clickReported)
        for (const auto& listener : listeners)
            listener->OnPointerClick(clicked, position, key);
}

void CWidgetsInputManager::OnPointerMove(const vec2& position, std::int32_t modifiers) {
    std::shared_ptr<CHierarchyObject> hit;
    if (LockRoot())
        hit = HitTest(position);
    // A proxy whose widget is gone is dropped without a message.
    if (pointerProxy_ && !pointerProxy_->GetWidget())
        ReleasePointerProxy();
    if (pointerProxy_) {
        const std::shared_ptr<CInputEventsProxy> proxy = pointerProxy_;
        const std::shared_ptr<CHierarchyObject> widget = proxy->GetWidget();
        // The drag recognizer moves a dragged object; listeners are not told.
        if (proxy->active[kGestureDrag])
            return;
        // Under a grab each move becomes a Changed event. The one mouseGrab_ record is reused, so
        // the button and the start time set when the grab began stay in it.
        if (proxy->active[kGestureGrab]) {
            mouseGrab_.state = kGestureChanged;
            mouseGrab_.position = position;
            mouseGrab_.modifiers = modifiers;
            OnGestureChanged(kMouseSequence, &mouseGrab_);
            return;
        }
        // While the left button is held and a drag can still begin, the widget keeps the mouse
        // even when the cursor has slipped off it. Otherwise a fast pull would lose the widget
        // before the drag is recognized. Once the drag has failed, leaving works as usual.
        const bool stays = widget == hit || (proxy->Expects(kGestureDrag) && !proxy->failed[kGestureDrag] &&
                                             proxy->buttonDown[kMouseButtonLeft]);
        IWidgetInput* input = InputOf(widget);
        if (stays) {
            if (proxy->mouseOver) {
                if (input)
                    input->MouseMoveOver(position);
            } else {
                proxy->mouseOver = true;
                if (input)
                    input->MouseEnter(nullptr, position);
            }
        } else {
            if (proxy->mouseOver) {
                proxy->mouseOver = false;
                if (input)
                    input->MouseLeave(hit);
            }
            // A proxy that is not idle stays in place although its widget has been told of the
            // leave, and the widget under the cursor gets no MouseEnter yet. A later move tries
            // again, and mouseOver keeps the leave from being sent twice.
            if (pointerProxy_ == proxy && proxy->IsIdle()) {
                ReleasePointerProxy();
                if (hit) {
                    pointerProxy_ = MakeProxy(hit);
                    // Set before MouseEnter is called, so that a move sent from inside that
                    // handler counts as moving over the widget and not as entering it again.
                    pointerProxy_->mouseOver = true;
                    if (IWidgetInput* entered = InputOf(hit))
                        entered->MouseEnter(widget, position);
                }
            }
        }
    } else if (hit) {
        // There was no widget before, so the new one is told that the mouse came from null.
        pointerProxy_ = MakeProxy(hit);
        pointerProxy_->mouseOver = true;
        if (IWidgetInput* entered = InputOf(hit))
            entered->MouseEnter(nullptr, position);
    }
    const std::shared_ptr<CHierarchyObject> over = GetPointerWidget();
    for (const auto& listener : CollectListeners())
        listener->OnPointerMove(over, position, static_cast<std::uint32_t>(modifiers));
}

void CWidgetsInputManager::OnWheel(const vec2& position, float delta, std::int32_t modifiers) {
    // With a proxy the wheel goes to the proxy's widget, even if the cursor is over another one;
    // the hit test serves just the case without a proxy.
    std::shared_ptr<CHierarchyObject> target = pointerProxy_ ? pointerProxy_->GetWidget() : HitTest(position);
    if (IWidgetInput* input = InputOf(target))
        input->MouseWheel(delta, modifiers);
    // The widget gets the exact delta, the listeners a whole number cut towards zero: 0.5 arrives
    // as 0 and -1.5 as -1.
    for (const auto& listener : CollectListeners())
        listener->OnWheel(target, static_cast<std::int32_t>(delta), static_cast<std::uint32_t>(modifiers));
}

void CWidgetsInputManager::RefreshPointerOver(std::uint32_t) {
    const std::shared_ptr<IInput> input = LockInput();
    if (!input || !LockRoot())
        return;
    const vec2 position = input->GetPointerPosition();
    // Widgets can move, appear or vanish under a resting cursor. A move to the same position is
    // replayed when the hit no longer matches the proxy's widget, which sends the leave and enter
    // messages that are due.
    if (HitTest(position) != GetPointerWidget())
        OnPointerMove(position, input->GetModifiers());
}

void CWidgetsInputManager::SetRoot(const std::shared_ptr<IHierarchy>& root) {
    // Setting the same root again must not cancel running gestures.
    if (root == root_.lock())
        return;
    // The old proxies belong to widgets of the old root, so they are let go before the new one is
    // stored. During a dispatch the reset is postponed to EndFrame, while the root changes at
    // once.
    Reset();
    root_ = root;
}

void CWidgetsInputManager::AddInputListener(const std::shared_ptr<CHierarchyObject>& object,
                                            const std::set<std::int32_t>& kinds) {
    if (!object)
        return;
    listeners_.push_back(object);
    listenerKinds_[object] = kinds;
}

// The pointer is compared and not dereferenced, so it may belong to an object that is being
// destroyed. A running touch sequence keeps its own snapshot, and the removed listener can still
// hear that sequence if it is alive.
void CWidgetsInputManager::RemoveInputListener(const CHierarchyObject* object) {
    std::erase_if(listeners_, [object](const std::weak_ptr<CHierarchyObject>& weak) {
        return weak.lock().get() == object;
    });
    std::erase_if(listenerKinds_, [object](const auto& entry) { return entry.first.lock().get() == object; });
}

bool CWidgetsInputManager::GrabWidget(const std::shared_ptr<CHierarchyObject>& widget) {
    // A temporary proxy is made just to ask the widget whether it expects a grab; the manager's
    // filter is not set on it.
    if (!widget || !CInputEventsProxy(widget).Expects(kGestureGrab))
        return false;
    // The grab itself begins in EndFrame. Until then the widget is kept alive, and a second call
    // replaces the first.
    pendingGrab_ = widget;
    return true;
}

void CWidgetsInputManager::RequestReset() {
    resetRequested_ = true;
    // A grab asked for before the reset is dropped with it. One asked for afterwards survives,
    // since EndFrame resets first and grabs second.
    pendingGrab_.reset();
}

// Proxies are never torn down while a dispatch may still use them.
void CWidgetsInputManager::ForgetWidget(const CHierarchyObject* widget) {
    if (dispatching_)
        return;
    if (pointerProxy_ && pointerProxy_->BelongsTo(widget))
        ReleasePointerProxy();
    for (std::int32_t sequence : trackedSequences_) {
        const auto target = sequenceTargets_.find(sequence);
        if (target != sequenceTargets_.end() && target->second && target->second->BelongsTo(widget)) {
            EndSequence(sequence);
            // Needed because EndSequence erases the element this loop stands on, so the loop must
            // not go on from it.
            break;
        }
    }
}

void CWidgetsInputManager::EndFrame() {
    // Has to come before Reset, which would otherwise postpone itself again.
    dispatching_ = false;
    if (resetRequested_) {
        Reset();
        resetRequested_ = false;
    }
    // Moved out first, so a handler that calls GrabWidget during this grab sets up the next
    // frame's grab and is not overwritten.
    if (std::shared_ptr<CHierarchyObject> widget = std::move(pendingGrab_)) {
        const std::shared_ptr<CHierarchyObject> previous = GetPointerWidget();
        pointerProxy_ = MakeProxy(widget);
        // The grab starts at the widget's own position, not at the cursor; the next pointer move
        // brings in the real one.
        const vec2 position = AbsolutePosition(*widget);
        if (IWidgetInput* input = InputOf(widget))
            input->MouseEnter(previous, position);
        // The proxy was made just above and has no grab running, so this call begins one.
        MouseGrab(position, 0, 0, false);
    }
}

void CWidgetsInputManager::Reset() {
    if (dispatching_) {
        RequestReset();
        return;
    }
    ReleasePointerProxy();
    // The first element is fetched anew each time because EndSequence erases it. The number is
    // passed by value, so it stays valid after the erase.
    while (!trackedSequences_.empty())
        EndSequence(*trackedSequences_.begin());
}

void CWidgetsInputManager::TrackSequence(std::int32_t sequence, const std::shared_ptr<CHierarchyObject>& target) {
    trackedSequences_.insert(sequence);
    sequenceListeners_[sequence] = listeners_;
    // A null target still leaves an entry with a null proxy, which is why readers of
    // sequenceTargets_ test the pointer as well as the lookup.
    sequenceTargets_[sequence] = target ? MakeProxy(target) : nullptr;
}

std::int32_t CWidgetsInputManager::BeginSequence(const vec2& position, bool fromMouse) {
    const std::int32_t sequence = fromMouse ? kMouseSequence : kTouchSequence;
    // Later fingers join the running sequence and keep its target.
    if (IsSequenceTracked(sequence))
        return sequence;
    trackedSequences_.insert(sequence);
    if (const std::shared_ptr<CHierarchyObject> hit = HitTest(position))
        sequenceTargets_[sequence] = MakeProxy(hit);
    // A snapshot: listeners added later do not hear this touch sequence. The mouse sequence uses
    // the current list instead.
    sequenceListeners_[sequence] = listeners_;
    return sequence;
}

bool CWidgetsInputManager::UpdateSequenceTarget(std::int32_t sequence, const vec2& position) {
    if (!IsSequenceTracked(sequence))
        return false;
    const std::shared_ptr<CHierarchyObject> hit = HitTest(position);
    // Moved out first: releasing a proxy may call back into the manager.
    std::shared_ptr<CInputEventsProxy> released;
    // Creates a null entry if the sequence began over nothing, so a finger that later reaches a
    // widget can still get a target.
    auto& target = sequenceTargets_[sequence];
    if (!hit) {
        released = std::move(target);
    } else if (!target || target->GetWidget() != hit) {
        released = std::move(target);
        target = MakeProxy(hit);
    }
    // Comes after the last use of the reference above, because a callback may end the sequence and
    // erase the entry it refers to.
    released.reset();
    return true;
}

// The set is both input and result. The target's expected kinds replace its content, the
// listeners' kinds are added, and the filter has the last word. Without a target the kinds passed
// in are kept as the start.
void CWidgetsInputManager::CollectSequenceGestures(std::int32_t sequence, std::set<std::int32_t>& kinds) {
    const bool mouse = sequence == kMouseSequence;
    const std::shared_ptr<CInputEventsProxy> target = TargetOf(sequence);
    if (target && target->GetExpectedGestures() != kinds)
        kinds = target->GetExpectedGestures();
    auto addKinds = [this, &kinds](const std::shared_ptr<CHierarchyObject>& listener) {
        const auto registered = listenerKinds_.find(listener);
        if (registered != listenerKinds_.end())
            kinds.insert(registered->second.begin(), registered->second.end());
    };
    if (mouse) {
        for (const auto& listener : CollectListeners())
            addKinds(listener);
    } else if (const auto snapshot = sequenceListeners_.find(sequence); snapshot != sequenceListeners_.end()) {
        for (const auto& weak : snapshot->second)
            if (const auto listener = weak.lock())
                addKinds(listener);
    }
    // The mouse grabs by clicking, not by the grab gesture: a widget that may be dragged as
    // well hears the click through the tap recognizer, which turns it into the grab.
    if (mouse && kinds.erase(kGestureGrab) != 0 && kinds.count(kGestureDrag) != 0)
        kinds.insert(kGestureTap);
    // The filter runs last so that it sees the final set. For the mouse, Grab and Drag arrive here
    // as Drag and Tap, while Grab alone arrives as an empty set; touch kinds are not rewritten.
    const std::shared_ptr<CHierarchyObject> widget = target ? target->GetWidget() : nullptr;
    filter_.FilterGestures(widget.get(), kinds);
}

void CWidgetsInputManager::EndSequence(std::int32_t sequence) {
    trackedSequences_.erase(sequence);
    sequenceListeners_.erase(sequence);
    const auto target = sequenceTargets_.find(sequence);
    if (target != sequenceTargets_.end()) {
        // The entry is erased before the proxy is released, so a callback already finds the
        // sequence ended and cannot release the proxy a second time.
        std::shared_ptr<CInputEventsProxy> released = std::move(target->second);
        sequenceTargets_.erase(target);
        released.reset();
    }
}

std::shared_ptr<CHierarchyObject> CWidgetsInputManager::GetSequenceWidget(std::int32_t sequence) const {
    const std::shared_ptr<CInputEventsProxy> target = TargetOf(sequence);
    return target ? target->GetWidget() : nullptr;
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::TargetOf(std::int32_t sequence) const {
    // The mouse's gestures use the same proxy as hovering and pressing, so they share its flags;
    // an entry for the mouse in sequenceTargets_ is not consulted here.
    if (sequence == kMouseSequence)
        return pointerProxy_;
    const auto target = sequenceTargets_.find(sequence);
    return target != sequenceTargets_.end() ? target->second : nullptr;
}

void CWidgetsInputManager::MouseGrab(const vec2& position, std::int32_t button, std::int32_t modifiers, bool fast) {
    // Buttons 1 and 2 stay as they are, -1 becomes 3, and everything else, 0 included, becomes 0.
    const std::int32_t mapped = button == 1 || button == 2 ? button : (button == -1 ? 3 : 0);
    // The same call ends a running grab or begins a new one, so callers need not know which it
    // will be. The fast flag matters just for a beginning.
    if (pointerProxy_ && pointerProxy_->active[kGestureGrab]) {
        mouseGrab_.button = mapped;
        mouseGrab_.state = kGestureEnded;
        mouseGrab_.position = position;
        mouseGrab_.modifiers = modifiers;
        mouseGrab_.keepGrabbing = false;
        OnGestureEnded(kMouseSequence, &mouseGrab_);
        // Cleared again, so a flag set while the end was being reported does not leak into a later
        // event.
        mouseGrab_.keepGrabbing = false;
        return;
    }
    // Starts from an empty record so that nothing of the previous grab is carried over;
    // OnGestureBegan then stamps the time.
    mouseGrab_ = SGrabGestureEventInfo{};
    mouseGrab_.kind = kGestureGrab;
    mouseGrab_.state = kGestureBegan;
    mouseGrab_.button = mapped;
    mouseGrab_.position = position;
    mouseGrab_.modifiers = modifiers;
    mouseGrab_.fast = fast;
    OnGestureBegan(kMouseSequence, &mouseGrab_);
}

void CWidgetsInputManager::OnGestureTap(std::int32_t sequence, const vec2& position) {
    const std::shared_ptr<CInputEventsProxy> target = TargetOf(sequence);
    if (sequence == kMouseSequence) {
        // A widget that does not expect Drag has already had its click in OnPointerUp; going on
        // here would click it twice.
        if (!target || !target->Expects(kGestureDrag))
            return;
        // On a widget that expects both Drag and Grab, the click picks the piece up or puts it
        // down and is not reported as a click.
        if (target->Expects(kGestureGrab)) {
            const std::shared_ptr<IInput> input = LockInput();
            MouseGrab(position, 0, input ? input->GetModifiers() : 0, false);
            return;
        }
        const std::shared_ptr<CHierarchyObject> widget = target->GetWidget();
        if (IWidgetInput* input = InputOf(widget); input && !target->buttonDown[kMouseButtonLeft])
            input->MouseClick(kMouseButtonLeft, position);
        for (const auto& listener : CollectListeners())
            listener->OnPointerClick(widget, position, ButtonKeyCode(kMouseButtonLeft));
        return;
    }
    const std::shared_ptr<CHierarchyObject> widget = target ? target->GetWidget() : nullptr;
    // A tap by touch is sent as a click with button 3, which is none of the mouse buttons 0 to 2.
    if (target && target->Expects(kGestureTap))
        if (IWidgetInput* input = InputOf(widget))
            input->MouseClick(3, position);
    const auto snapshot = sequenceListeners_.find(sequence);
    if (snapshot == sequenceListeners_.end())
        return;
    // Walks a copy, because a listener may end the sequence and so erase the snapshot during the
    // loop.
    for (const auto& weak : std::vector<std::weak_ptr<CHierarchyObject>>(snapshot->second))
        if (const auto listener = weak.lock())
            listener->OnPointerTap(widget, position);
}

void CWidgetsInputManager::ReportGesture(std::int32_t sequence, SGestureEventInfo& event) {
    const bool mouse = sequence == kMouseSequence;
    event.source = mouse ? kSourceMouse : kSourceTouch;
    const std::shared_ptr<CInputEventsProxy> target = TargetOf(sequence);
    // A drag under a running mouse grab belongs to the grab.
    if (mouse && event.kind == kGestureDrag && target && target->active[kGestureGrab]) {
        // The end of such a drag puts the grabbed piece down; its other states are swallowed, and
        // neither widget nor listeners hear of them.
        if (event.state == kGestureEnded)
            MouseGrab(event.position, 0, 0, false);
        return;
    }
    bool fastGrab = false;
    // Looks for a drag that was really a pick-up: it must be ending, still active on the widget,
    // and the widget must also expect a grab. Bit 1 of the gesture mode turns this off.
    if (mouse && target && (target->GetGestureMode() & 1) == 0 && event.kind == kGestureDrag &&
        event.state == kGestureEnded && target->active[kGestureDrag] && target->Expects(kGestureGrab)) {
        const auto& drag = static_cast<const SDragGestureEventInfo&>(event);
        const float dx = drag.position.x - drag.startPosition.x;
        const float dy = drag.position.y - drag.startPosition.y;
        // Squares are compared, which saves the root. A drag by 100 and 100 gives 20000, below
        // 90000, and passes if it also took less than 120 ms; one by 180 and 240 gives exactly
        // 90000 and stays a normal drag.
        if (dx * dx + dy * dy < kFastGrabDistance * kFastGrabDistance &&
            GetMillisecondsSinceStart() - drag.time < kFastGrabMilliseconds) {
            // Changed before anyone is told, so the widget and the listeners see the drag called
            // off instead of a drop.
            event.state = kGestureCancelled;
            fastGrab = true;
        }
    }
    // The range is tested first because the kind indexes active. A gesture already running on the
    // widget is delivered to its end even if the widget has stopped expecting that kind.
    if (target && event.kind >= 0 && event.kind < kGestureKindCount &&
        (target->Expects(event.kind) || target->active[event.kind]))
        target->Dispatch(event);
    // Collected after the widget has handled the event, as strong references, so that the
    // callbacks below cannot destroy a listener during the loop.
    std::vector<std::shared_ptr<CHierarchyObject>> listeners;
    if (mouse) {
        listeners = CollectListeners();
    } else if (const auto snapshot = sequenceListeners_.find(sequence); snapshot != sequenceListeners_.end()) {
        for (const auto& weak : snapshot->second)
            if (auto listener = weak.lock())
                listeners.push_back(std::move(listener));
    }
    const std::shared_ptr<CHierarchyObject> widget = target ? target->GetWidget() : nullptr;
    for (const auto& listener : listeners) {
        switch (event.state) {
        case kGestureRecognized: listener->OnGestureRecognized(widget, event); break;
        case kGestureBegan: listener->OnGestureBegan(widget, event); break;
        case kGestureChanged: listener->OnGestureChanged(widget, event); break;
        case kGestureEnded: listener->OnGestureEnded(widget, event); break;
        case kGestureCancelled: listener->OnGestureCancelled(widget, event); break;
        default: break;
        }
    }
    // Begun last, so that everyone has heard the cancelled drag before the grab's Began event
    // arrives. MouseGrab comes back into this method with that new event.
    if (fastGrab) {
        const std::shared_ptr<IInput> input = LockInput();
        MouseGrab(event.position, 0, input ? input->GetModifiers() : 0, true);
    }
}

void CWidgetsInputManager::OnGestureBegan(std::int32_t sequence, SGestureEventInfo* event) {
    if (event == nullptr)
        return;
    // The time is stamped for Began and Recognized; Changed, Ended and Cancelled leave the value
    // the record holds.
    event->time = GetMillisecondsSinceStart();
    ReportGesture(sequence, *event);
}

void CWidgetsInputManager::OnGestureChanged(std::int32_t sequence, SGestureEventInfo* event) {
    if (event != nullptr)
        ReportGesture(sequence, *event);
}

void CWidgetsInputManager::OnGestureEnded(std::int32_t sequence, SGestureEventInfo* event) {
    if (event != nullptr)
        ReportGesture(sequence, *event);
}

void CWidgetsInputManager::OnGestureCancelled(std::int32_t sequence, SGestureEventInfo* event) {
    if (event != nullptr)
        ReportGesture(sequence, *event);
}

void CWidgetsInputManager::OnGestureRecognized(std::int32_t sequence, SGestureEventInfo* event) {
    if (event == nullptr)
        return;
    event->time = GetMillisecondsSinceStart();
    ReportGesture(sequence, *event);
}

// Reaches the target alone: no listener is told, the source is not filled in, and the rules for
// grabs and fast drags do not apply.
void CWidgetsInputManager::DispatchToTarget(std::int32_t sequence, SGestureEventInfo* event) {
    const std::shared_ptr<CInputEventsProxy> target = TargetOf(sequence);
    if (event != nullptr && target && target->Expects(event->kind))
        target->Dispatch(*event);
}

// Appends to the vector without clearing it. Null and idle proxies are skipped, and the mouse's
// proxy comes after those of the sequences.
void CWidgetsInputManager::GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& outGestures) {
    auto append = [&outGestures](const std::shared_ptr<CInputEventsProxy>& proxy) {
        if (!proxy || proxy->IsIdle())
            return;
        auto info = std::make_shared<SActiveGesturesInfo>();
        info->widget = proxy->GetWidget();
        for (std::int32_t kind = 0; kind < kGestureKindCount; ++kind)
            if (proxy->active[kind])
                info->kinds.insert(kind);
        outGestures.push_back(std::move(info));
    };
    for (const auto& [sequence, proxy] : sequenceTargets_)
        append(proxy);
    append(pointerProxy_);
}

void CWidgetsInputManager::AppendProxyLines(std::vector<SDebugTextLine>& lines, const CInputEventsProxy& proxy,
                                            std::int32_t sequence) const {
    const std::shared_ptr<CHierarchyObject> widget = proxy.GetWidget();
    // With the widget gone, the lines of a nested proxy are left out too.
    if (!widget)
        return;
    const color tint{1.0f, 1.0f, 1.0f, 1.0f};
    const std::string path = widget->GetFullPath();
    if (proxy.mouseOver)
        lines.push_back({"Mouse over: " + PathAndPosition(*widget), tint});
    if (proxy.dropHover)
        lines.push_back({GetGestureName(proxy.dropHoverKind) + " over: " + PathAndPosition(*widget), tint});
    const std::shared_ptr<IInput> input = LockInput();
    for (std::int32_t button = 0; button < 3; ++button) {
        if (!proxy.buttonDown[button])
            continue;
        // Without an input service the fixed text stands in for the key's name.
        const std::string name = input ? input->GetKeyName(ButtonKeyCode(button)) : "Unknown input key code";
        lines.push_back({name + " down: " + path, tint});
    }
    for (std::int32_t kind = 0; kind < kGestureKindCount; ++kind) {
        if (!proxy.active[kind])
            continue;
        std::string text = GetGestureName(kind);
        if (kind == kGestureGrab && proxy.grab.fast)
            text += "-fast";
        text += " (sequence: " + std::to_string(sequence) + ") gesture on: " + path;
        lines.push_back({std::move(text), tint});
    }
    // A nested proxy is listed under the same sequence number, right after the proxy that holds
    // it.
    if (proxy.nested)
        AppendProxyLines(lines, *proxy.nested, sequence);
}

std::vector<SDebugTextLine> CWidgetsInputManager::GetDebugLines() {
    std::vector<SDebugTextLine> lines;
    const color tint{1.0f, 1.0f, 1.0f, 1.0f};
    const std::shared_ptr<IInput> input = LockInput();
    const std::shared_ptr<CHierarchyObject> underLast = input ? HitTest(input->GetLastInputPosition()) : nullptr;
    // Added even when nothing is hit, with an empty text, so the first line is the same entry in
    // each call.
    lines.push_back({underLast ? "Last input pos widget: " + underLast->GetFullPath() : std::string(), tint});
    filter_.DrawDebugLines(lines, tint);
    if (pointerProxy_)
        AppendProxyLines(lines, *pointerProxy_, kMouseSequence);
    for (const auto& [sequence, proxy] : sequenceTargets_)
        if (proxy)
            AppendProxyLines(lines, *proxy, sequence);
    return lines;
}

void CWidgetsInputManager::DrawDebugInfo() {
    IKyve* core = GetEngineCore();
    // Tested before the lines are built, since GetDebugLines costs a hit test and many strings.
    if (!HasDebugFlags(5) || core == nullptr)
        return;
    const std::shared_ptr<IGfxRenderer> renderer = core->GetRenderer();
    if (!renderer)
        return;
    for (const SDebugTextLine& line : GetDebugLines())
        renderer->AddDebugText(line.text, line.tint);
}

} // namespace Velto
