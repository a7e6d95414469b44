/*
 * Builds the recognizers for one touch sequence and settles conflicts between them. Create asks
 * the manager which gesture kinds the sequence needs and adds a recognizer for each kind that has
 * a creator. Arbitrate then judges the pending recognizers by each other's states and the kinds
 * they require, exclude, prevent or tolerate. Verdicts are all reached before any state changes,
 * then failures are applied, then recognitions.
 */
#include "input/gesture_sequence.h"

#include <set>

#include "input/gesture_recognizer.h"
#include "input/widgets_input_manager.h"

namespace Velto {

namespace {

// A range test, so it relies on the numeric order of the state constants; Pending itself already
// counts as active.
bool IsActiveState(std::int32_t state) { return state >= kGesturePending && state <= kGestureEnded; }

enum class Verdict { Fire, Wait, Fail };

} // namespace

std::shared_ptr<CGestureSequence> CGestureSequence::Create(std::int32_t id, IWidgetsInputManager& manager,
                                                           const std::shared_ptr<IHighInputEventsListener>& delegate) {
    auto sequence = std::make_shared<CGestureSequence>(id);
    std::set<std::int32_t> kinds;
    manager.CollectSequenceGestures(id, kinds);
    for (std::int32_t kind : kinds) {
        if (auto recognizer = CreateGestureRecognizer(kind, id, delegate))
            sequence->Add(std::move(recognizer));
        // A grab brings a second drag with it, also kept in secondDrag_ for direct access. The set
        // iterates in ascending order, so kinds are added, and later judged, in that order.
        if (kind == kGestureGrab) {
            auto second = CreateGestureRecognizer(kGestureSecondDrag, id, delegate);
            sequence->secondDrag_ = second;
            sequence->Add(std::move(second));
        }
    }
    return sequence;
}

void CGestureSequence::Add(std::shared_ptr<IGestureRecognizer> recognizer) {
    if (recognizer)
        recognizers_.push_back(std::move(recognizer));
}

IGestureRecognizer* CGestureSequence::Find(std::int32_t kind) const {
    for (const auto& recognizer : recognizers_)
        if (recognizer->GetKind() == kind)
            return recognizer.get();
    return nullptr;
}

bool CGestureSequence::HasUnfinished() const {
    for (const auto& recognizer : recognizers_)
        if (!recognizer->IsFinished())
            return true;
    return false;
}

void CGestureSequence::Arbitrate() {
    // Held for the whole pass: a report may reach code that drops the sequence.
    const std::vector<std::shared_ptr<IGestureRecognizer>> recognizers = recognizers_;
    // Raw pointers are enough here because the copy above owns the recognizers.
    std::vector<IGestureRecognizer*> failing;
    std::vector<IGestureRecognizer*> firing;
    for (const auto& candidate : recognizers) {
        if (candidate->GetState() != kGesturePending)
            continue;
        Verdict verdict = Verdict::Fire;
        for (std::int32_t kind : candidate->GetRequiredFailures()) {
            const IGestureRecognizer* required = Find(kind);
            // A required kind that is not in this sequence cannot block the candidate.
            if (required == nullptr)
                continue;
            const std::int32_t state = required->GetState();
            if (state == kGestureRecognized || state == kGestureEnded) {
                verdict = Verdict::Fail;
                break;
            }
            // No break here, since a later required kind may still turn the wait into a failure. A
            // pinch requires the drag to fail: drag Possible means wait, Failed means fire, Ended
            // means fail.
            if (state != kGestureCancelled && state != kGestureFailed)
                verdict = Verdict::Wait;
        }
        if (verdict == Verdict::Fire) {
            for (std::int32_t kind : candidate->GetExcludingGestures()) {
                const IGestureRecognizer* excluding = Find(kind);
                if (excluding != nullptr && excluding != candidate.get() && IsActiveState(excluding->GetState()))
                    verdict = Verdict::Fail;
            }
        }
        if (verdict == Verdict::Fire) {
            // With a grab and a tap both pending, the grab prevents the tap, so the tap fails in
            // this same pass.
            for (const auto& other : recognizers) {
                if (other != candidate && IsActiveState(other->GetState()) &&
                    other->GetPreventedGestures().count(candidate->GetKind()) != 0) {
                    verdict = Verdict::Fail;
                    break;
                }
            }
        }
        if (verdict == Verdict::Fail)
            failing.push_back(candidate.get());
        else if (verdict == Verdict::Fire)
            firing.push_back(candidate.get());
    }
    // From here on only locals are used, because a report may destroy this object. A waiting
    // candidate is not judged again after these failures; it stays pending until the next pass.
    for (IGestureRecognizer* recognizer : failing)
        recognizer->Fail();
    for (IGestureRecognizer* fire : firing) {
        // An earlier firing may have moved this one on.
        if (fire->GetState() != kGesturePending)
            continue;
        const GestureKinds simultaneous = fire->GetSimultaneousGestures();
        for (const auto& other : recognizers) {
            if (other.get() == fire || other->IsDiscrete())
                continue;
            const std::int32_t state = other->GetState();
            if (state != kGestureBegan && state != kGestureChanged)
                continue;
            // Tolerance declared by either side is enough to keep both running.
            if (simultaneous.count(other->GetKind()) != 0 ||
                other->GetSimultaneousGestures().count(fire->GetKind()) != 0)
                continue;
            other->Cancel();
        }
        // The base RecognizeAlternate only sets a flag and leaves the state pending.
        if (fire->RecognizesOnRequest())
            fire->RecognizeAlternate();
        else
            fire->Recognize();
    }
}

} // namespace Velto
