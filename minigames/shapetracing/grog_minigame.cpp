/*
 * Runs the puzzle as a state machine over a list of symbols, each a sorted list of focus objects.
 * OnLoaded builds the list, BuildBoard draws the first symbol, and SetActiveSymbol connects its
 * triggers to OnPieceEnter and OnMaskLeave. Focus changes, found by UpdateFocus here or by the
 * ladle, fire those triggers, and EnterPiece then lights the next checkpoint or resets the trace.
 * Lighting the last one restarts switchTimer_, and Update carries the state through waiting,
 * fading out and fading in back to tracing. Finish ends the game once enough symbols are done or
 * an animation flush asks for it.
 */
#include "minigames/shapetracing/grog_minigame.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/shapetracing/grog_focus_object.h"
#include "minigames/shapetracing/grog_ladle_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CGrogMinigame, CBaseMinigame, "CGrogMinigame", 0);

namespace {

constexpr const char* kSymbolCompleteEvent = "OnSymbolComplete";
constexpr const char* kFirstSymbolSetEvent = "OnFirstSymbolSet";

} // namespace

bool CGrogMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGrogMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Symbols parent", VELTO_FIELD_OFFSET(C, symbolsParent_)), 0);
    add(CreateIntField("", "Symbols to generate", VELTO_FIELD_OFFSET(C, symbolsToGenerate_)), 0);
    add(CreateIntField("", "active_symbol", VELTO_FIELD_OFFSET(C, activeSymbol_)), kFieldFlagReported);
    add(CreateIntField("", "completed", VELTO_FIELD_OFFSET(C, completed_)), kFieldFlagReported);
    const std::shared_ptr<CClassField> ladle =
        classInfo->AddField(CreateReferenceField<CGrogLadleObject>("", "Ladle", VELTO_FIELD_OFFSET(C, ladle_)));
    ok = SetFieldDescription(ladle, "Select a GrogLadleObject, which will be used as a pointer to repeat the shape. "
                                   "If no object is selected, the minigame will use the cursor/finger on touch "
                                   "devices.") != nullptr &&
         ok;
    add(CreateFloatField("", "Fade time", VELTO_FIELD_OFFSET(C, fadeTime_)), 0);
    add(CreateIntField("", "state", VELTO_FIELD_OFFSET(C, state_)), kFieldFlagReported);
    add(CreateFloatField("", "Switch delay", VELTO_FIELD_OFFSET(C, switchDelay_)), 0);
    add(CreateReferenceField<CScenario>("", "Highlight scenario", VELTO_FIELD_OFFSET(C, highlightScenario_)), 0);
    // SetActiveSymbol connects the triggers by these registered names, so both sides must use the
    // same constants.
    ok = classInfo->AddFunction(MakeFunctionDef(kPieceEnterFunction, &C::OnPieceEnter)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kMaskLeaveFunction, &C::OnMaskLeave)) != nullptr && ok;
    for (const char* event : {kSymbolCompleteEvent, kFirstSymbolSetEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CGrogMinigame::CGrogMinigame() = default;
CGrogMinigame::~CGrogMinigame() = default;

bool CGrogMinigame::FocusOrderBefore(const CGrogFocusObject* a, const CGrogFocusObject* b) {
    // A null sorts after a real object and two nulls count as equal, which gives stable_sort the
    // strict ordering it requires. Numbers 2, null, 1 come out as 1, 2, null.
    if (a == nullptr || b == nullptr)
        return a != nullptr && b == nullptr;
    return a->GetOrderNumber() < b->GetOrderNumber();
}

std::shared_ptr<CGrogLadleObject> CGrogMinigame::GetLadle() const { return ladle_.Lock(); }

const CGrogMinigame::Symbol* CGrogMinigame::ShownSymbol() const {
    // A saved index from a level with more symbols counts as none shown.
    if (activeSymbol_ < 0 || static_cast<std::size_t>(activeSymbol_) >= symbols_.size())
        return nullptr;
    // The pointer refers into symbols_, so it must not be kept across OnLoaded, which rebuilds the
    // list.
    return &symbols_[static_cast<std::size_t>(activeSymbol_)];
}

// Unresolved entries come back as null instead of being skipped, so positions match the stored
// symbol and callers must check each one. An index past the end gives an empty list.
std::vector<std::shared_ptr<CGrogFocusObject>> CGrogMinigame::GetSymbol(std::size_t index) const {
    std::vector<std::shared_ptr<CGrogFocusObject>> out;
    if (index < symbols_.size())
        for (const reference_ptr<CGrogFocusObject>& entry : symbols_[index])
            out.push_back(entry.Lock());
    return out;
}

std::vector<std::shared_ptr<CGrogFocusObject>> CGrogMinigame::GetShownSymbol() const {
    return ShownSymbol() != nullptr ? GetSymbol(static_cast<std::size_t>(activeSymbol_))
                                    : std::vector<std::shared_ptr<CGrogFocusObject>>{};
}

// Takes the direct parent of the first piece in sorted order, through which SetActiveSymbol shows
// or hides the symbol. An empty symbol, an unresolved first piece or a parent that is no widget
// gives null.
std::shared_ptr<CWidget> CGrogMinigame::SymbolContainer(const Symbol& symbol) {
    if (symbol.empty())
        return nullptr;
    const std::shared_ptr<CGrogFocusObject> first = symbol.front().Lock();
    return first ? DynamicCast<CWidget>(first->GetParent()) : nullptr;
}

// The counterpart of the reset in OnMaskLeave. EnterPiece relies on the lit flag, not on alpha, to
// check the order.
void CGrogMinigame::Light(CGrogFocusObject& piece) {
    piece.SetVisible(true);
    piece.SetAlpha(1.0f);
    piece.SetLit(true);
}

// Building the symbols.

void CGrogMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    symbols_.clear();
    const std::shared_ptr<CHierarchyObject> parent = symbolsParent_.Lock();
    if (!parent)
        return;
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        // Added before the child is checked, so a null child leaves an empty symbol and symbol
        // indices keep matching child indices.
        Symbol& symbol = symbols_.emplace_back();
        const std::shared_ptr<CHierarchyObject> child = parent->GetChild(i);
        if (!child)
            continue;
        std::vector<std::shared_ptr<CGrogFocusObject>> found;
        CollectSubtreeObjects<CGrogFocusObject>(*child, found);
        // Equal numbers keep their collection order.
        std::stable_sort(found.begin(), found.end(),
                         [](const std::shared_ptr<CGrogFocusObject>& a, const std::shared_ptr<CGrogFocusObject>& b) {
                             return FocusOrderBefore(a.get(), b.get());
                         });
        for (const std::shared_ptr<CGrogFocusObject>& piece : found) {
            reference_ptr<CGrogFocusObject> entry;
            entry = piece;
            symbol.push_back(entry);
        }
    }
}

void CGrogMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    ChooseNextSymbol();
    OnMaskLeave();
}

void CGrogMinigame::ChooseNextSymbol() {
    const std::int32_t count = static_cast<std::int32_t>(symbols_.size());
    // No symbols give -1, which shows nothing; a single symbol gives 0 each time, even if it was
    // just shown.
    std::int32_t choice = count == 0 ? -1 : 0;
    if (count >= 2) {
        do {
            // unit stays below 1 and so choice below count: a remainder of 7350 gives 0.735, which
            // with three symbols makes 2.205, cut to 2. The draw repeats while it hits the current
            // symbol, so the loop needs at least two symbols to end.
            const float unit = static_cast<float>(EngineRand() % 10000) / 10000.0f;
            choice = static_cast<std::int32_t>(unit * static_cast<float>(count));
        } while (choice == activeSymbol_);
    }
    SetActiveSymbol(choice);
    OnMaskLeave();
}

void CGrogMinigame::SetActiveSymbol(std::int32_t index) {
    // An index past the end changes nothing, while a negative one passes and only takes the
    // current symbol down.
    if (index >= static_cast<std::int32_t>(symbols_.size()))
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // The old symbol must be taken down before activeSymbol_ changes, because ShownSymbol finds it
    // by that index.
    if (const Symbol* shown = ShownSymbol()) {
        for (const reference_ptr<CGrogFocusObject>& entry : *shown) {
            const std::shared_ptr<CGrogFocusObject> piece = entry.Lock();
            if (!piece)
                continue;
            // Repeats until no connection is left, so a trigger connected more than once cannot
            // keep calling for a hidden symbol.
            while (piece->DisconnectTrigger(CGrogFocusObject::kLeaveTrigger, self, kMaskLeaveFunction)) {
            }
            while (piece->DisconnectTrigger(CGrogFocusObject::kEnterTrigger, self, kPieceEnterFunction)) {
            }
        }
        if (const std::shared_ptr<CWidget> container = SymbolContainer(*shown))
            container->SetVisible(false);
    }
    activeSymbol_ = index;
    const Symbol* shown = ShownSymbol();
    if (shown == nullptr)
        return;
    const std::shared_ptr<CWidget> container = SymbolContainer(*shown);
    for (const reference_ptr<CGrogFocusObject>& entry : *shown) {
        const std::shared_ptr<CGrogFocusObject> piece = entry.Lock();
        if (!piece)
            continue;
        // Masks report being left and the other focus objects report being entered, so resets and
        // progress arrive through separate triggers.
        if (piece->GetType() == CGrogFocusObject::kTypeMask)
            piece->ConnectTriggerOnce(CGrogFocusObject::kLeaveTrigger, self, kMaskLeaveFunction, false);
        else
            piece->ConnectTriggerOnce(CGrogFocusObject::kEnterTrigger, self, kPieceEnterFunction, false);
        if (container)
            container->SetVisible(true);
        if (const std::shared_ptr<CHierarchyObject2D> holder = DynamicCast<CHierarchyObject2D>(piece->GetParent()))
            holder->SetAlpha(0.0f);
    }
}

// Tracing.

void CGrogMinigame::OnMaskLeave() {
    const Symbol* shown = ShownSymbol();
    // A completed symbol stays lit through its wait and fade-out, even if the pointer lifts.
    // Fading in is let through because ChooseNextSymbol resets the new symbol in that state.
    if (shown == nullptr || state_ == kComplete || state_ == kFadingOut)
        return;
    for (const reference_ptr<CGrogFocusObject>& entry : *shown) {
        const std::shared_ptr<CGrogFocusObject> piece = entry.Lock();
        if (!piece || piece->GetType() != CGrogFocusObject::kTypeSymbolPiece)
            continue;
        piece->SetVisible(true);
        piece->SetAlpha(0.0f);
        piece->SetLit(false);
    }
    HighlightPiece(FindPieceByOrder(0));
}

// When numbers repeat, the first match in sorted order wins. The search does not filter by type,
// and a number that no piece has gives null.
std::shared_ptr<CGrogFocusObject> CGrogMinigame::FindPieceByOrder(std::int32_t order) const {
    if (const Symbol* shown = ShownSymbol())
        for (const reference_ptr<CGrogFocusObject>& entry : *shown)
            if (const std::shared_ptr<CGrogFocusObject> piece = entry.Lock(); piece && piece->GetOrderNumber() == order)
                return piece;
    return nullptr;
}

void CGrogMinigame::HighlightPiece(const std::shared_ptr<CGrogFocusObject>& piece) {
    const std::shared_ptr<CScenario> scenario = highlightScenario_.Lock();
    if (!scenario)
        return;
    if (scenario->IsPlaying())
        scenario->Stop();
    // Asking for the piece after the last one gives null, which leaves the highlight stopped.
    if (!piece)
        return;
    for (std::uint32_t k = 0; k < scenario->GetTrackCount(); ++k)
        if (const std::shared_ptr<CTrack> track = scenario->GetTrack(k))
            track->SetTargetObject(piece);
    scenario->Play();
}

void CGrogMinigame::OnPieceEnter(const SEventCallInfo& info) { EnterPiece(info.sender); }

void CGrogMinigame::EnterPiece(const std::shared_ptr<CRttiClass>& sender) {
    const Symbol* shown = ShownSymbol();
    const std::shared_ptr<CGrogFocusObject> piece = DynamicCast<CGrogFocusObject>(sender);
    // Entries outside kTracing are ignored, so no checkpoint lights while a symbol waits or fades.
    if (shown == nullptr || state_ != kTracing || !piece)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::int32_t order = piece->GetOrderNumber();
    if (order == 0) {
        // Coming back to a lit start begins the trace anew: the pieces are cleared, then the start
        // is lit again.
        if (piece->IsLit())
            OnMaskLeave();
        Light(*piece);
        RunEventActions(kFirstSymbolSetEvent);
        HighlightPiece(FindPieceByOrder(1));
        return;
    }
    const std::shared_ptr<CGrogFocusObject> previous = FindPieceByOrder(order - 1);
    // With 0 and 1 lit, entering 2 goes on. Entering 3 fails because 2 is dark, and entering 1
    // again fails because it is already lit. Either failure clears the trace, and the player has
    // to return to 0.
    if (!previous || !previous->IsLit() || piece->IsLit()) {
        OnMaskLeave();
        return;
    }
    Light(*piece);
    HighlightPiece(FindPieceByOrder(order + 1));
    const std::shared_ptr<CGrogFocusObject> last = shown->empty() ? nullptr : shown->back().Lock();
    // The sorted list ends with the highest number, so lighting a piece with that number completes
    // the symbol.
    if (last && order == last->GetOrderNumber()) {
        state_ = kComplete;
        // The later phases are all measured from this moment; Update does not restart the timer
        // between them.
        switchTimer_ = 0.0f;
    }
}

// Cursor mode.

void CGrogMinigame::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // Without a ladle the minigame takes the drag itself; with one, the gesture is left to the
    // ladle.
    if (!GetLadle())
        kinds.insert(kGestureDrag);
}

// The first DragUpdate sets the focus, so nothing is prepared here. The empty override also keeps
// the base handling from running.
void CGrogMinigame::DragStart(SDragGestureEventInfo&) {}

void CGrogMinigame::DragUpdate(SDragGestureEventInfo& info) {
    if (GetLadle())
        return;
    CHierarchy* hierarchy = GetOwningHierarchy();
    UpdateFocus(hierarchy != nullptr ? hierarchy->HitTest(info.position, false) : nullptr);
}

void CGrogMinigame::DragEnd(SDragGestureEventInfo&) {
    // In cursor mode a symbol must be traced in one stroke, since lifting the pointer clears it.
    if (!GetLadle())
        OnMaskLeave();
}

void CGrogMinigame::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CGrogMinigame::UpdateFocus(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    std::shared_ptr<CGrogFocusObject> piece = DynamicCast<CGrogFocusObject>(object);
    // The ladle has a setting for this case; cursor mode resets whenever the pointer is over no
    // focus object.
    if (!piece) {
        if (const std::shared_ptr<CGrogFocusObject> old = std::exchange(currentFocus_, nullptr))
            old->FireFocusLeave();
        OnMaskLeave();
        return;
    }
    if (piece == currentFocus_)
        return;
    const std::shared_ptr<CGrogFocusObject> old = std::exchange(currentFocus_, piece);
    piece->FireFocusEnter();
    if (old)
        old->FireFocusLeave();
}

// Switching symbols.

void CGrogMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (state_ == kTracing)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The limits below add up from completion. With the default delay and fade time of 1 second
    // each, fading out starts after 1 second, the symbol changes after 2 and tracing resumes after
    // 3. One call makes at most one step, so a long frame is caught up over the following updates.
    switchTimer_ += seconds;
    const float t = switchTimer_;
    if (state_ == kComplete && t > switchDelay_) {
        state_ = kFadingOut;
        for (const std::shared_ptr<CGrogFocusObject>& piece : GetShownSymbol())
            if (piece)
                piece->FadeOut(fadeTime_);
    } else if (state_ == kFadingOut && t > switchDelay_ + fadeTime_) {
        ++completed_;
        // Must be set before ChooseNextSymbol: in kFadingOut its OnMaskLeave would return early
        // and leave the new symbol's pieces as they were.
        state_ = kFadingIn;
        // The last symbol leads to Finish instead of OnSymbolComplete.
        if (completed_ == symbolsToGenerate_) {
            Finish();
            return;
        }
        // Actions run here see the new completed_ count, while activeSymbol_ still names the
        // symbol just traced.
        RunEventActions(kSymbolCompleteEvent);
        ChooseNextSymbol();
        // Only the masks fade in; symbol pieces keep the zero alpha from OnMaskLeave until they
        // are lit.
        for (const std::shared_ptr<CGrogFocusObject>& piece : GetShownSymbol())
            if (piece && piece->GetType() == CGrogFocusObject::kTypeMask) {
                piece->SetAlpha(0.0f);
                piece->FadeIn(fadeTime_);
            }
    } else if (state_ == kFadingIn && t > 2.0f * fadeTime_ + switchDelay_) {
        state_ = kTracing;
    }
}

// Finishing.

void CGrogMinigame::Finish() {
    if (!IsActive())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Dropping the symbol first means that the OnMaskLeave called by PutDown finds none shown, so
    // it neither resets pieces nor starts the highlight again.
    SetActiveSymbol(-1);
    if (const std::shared_ptr<CGrogLadleObject> ladle = GetLadle())
        ladle->PutDown();
    CBaseMinigame::Finish();
}

bool CGrogMinigame::FlushFinishes() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // The reason is a set of bits: 12 qualifies because it contains 8, and 4 does not.
    return hierarchy != nullptr && hierarchy->IsFinishingAnimations() &&
           (hierarchy->GetFinishReason() & kFlushFinishFlag) != 0 && IsActive();
}

bool CGrogMinigame::IsAnimating(float& remainingSeconds) const {
    // While a flush should end the puzzle this reports an animation even if none is playing, and
    // remainingSeconds is not written in that case.
    return FlushFinishes() || CBaseMinigame::IsAnimating(remainingSeconds);
}

void CGrogMinigame::StopAnimations() {
    // Only the flush that asks for it ends the puzzle: one stopping a fade must not. The forced
    // finish closes no play period of its own, and the play timer stops with it, so no timer
    // keeps running on a finished minigame.
    if (FlushFinishes()) {
        const bool periodOpen = playPeriodOpen_;
        playPeriodOpen_ = false;
        Finish();
        // If the minigame did not end up finished, the saved value goes back and the play period
        // stays as it was.
        if (IsFinished())
            StopPlayTimer();
        else
            playPeriodOpen_ = periodOpen;
    }
    CBaseMinigame::StopAnimations();
}

} // namespace Velto
