/*
 * Runs a ten-step dial that is turned by dragging or by a rotation gesture and enters one symbol,
 * a direction and a digit, per turn. Both gestures feed ApplyTurn; when one ends, StartSettle
 * picks the nearest step, Update turns the dial there and CommitTurn converts the whole turn into
 * a call of SetSymbol. SetSymbol compares the entry with the solution, runs the events and locks
 * the dial after the last entry. The flags for dragging, rotating, settling and resetting keep
 * these phases apart, and Reset brings the dial back to zero for another try.
 */
#include "minigames/locks/new_safe_lock_minigame.h"

#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"

#include <cmath>
#include <set>

namespace Velto {

VELTO_RTTI_CLASS(CNewSafeLockMinigame, CMinigameObject, "CNewSafeLockMinigame", 0);

namespace {

constexpr float kSafePi = 3.14159265f;
constexpr float kSafeTurn = 6.2831855f;
constexpr const char* kLeftGroup = "Left Texts";
constexpr const char* kRightGroup = "Right Texts";

// The x difference comes first, so the angle is measured from the y axis. It lies between minus pi
// and pi and jumps by a full turn where the two ends meet.
float PointerAngle(const vec2& point, const vec2& centre) {
    return std::atan2(point.x - centre.x, point.y - centre.y);
}

} // namespace

// One tenth of a turn, 36 degrees or about 0.628 radians.
float CNewSafeLockMinigame::StepAngle() {
    static const float step = (kSafePi + kSafePi) / 10.0f;
    return step;
}

bool CNewSafeLockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CNewSafeLockMinigame;
    bool ok = true;
    // Remembers a failure in ok but carries on, so one rejected field does not stop the rest.
    // Flags are applied only to a field that was accepted.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    CClassTypeInfo::BeginGroup("");
    // Array elements are registered as separate fields, each at the array's offset plus i element
    // sizes. The names count from 1, while those of expected_ further down count from 0.
    for (std::size_t i = 0; i < kEntries; ++i)
        add(CreateReferenceField<CLabel>(
            "", "Label" + std::to_string(i + 1),
            static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, labels_) + i * sizeof(reference_ptr<CLabel>))));
    for (std::size_t i = 0; i < kEntries; ++i)
        add(CreateStringField("", "Solution" + std::to_string(i + 1),
                              static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, solutions_) + i * sizeof(std::string))));
    // The same ten names in two groups: the group is part of each field's name.
    for (const auto& [group, offset] : {std::pair{kLeftGroup, VELTO_FIELD_OFFSET(C, leftTexts_)},
                                        std::pair{kRightGroup, VELTO_FIELD_OFFSET(C, rightTexts_)}}) {
        CClassTypeInfo::BeginGroup(group);
        for (std::size_t i = 0; i < kDigits; ++i)
            add(CreateStringField(group, "Text" + std::to_string(i + 1),
                                  static_cast<std::uint16_t>(offset + i * sizeof(std::string))));
    }
    CClassTypeInfo::BeginGroup("");
    add(MarkSoundNameField(CreateStringField("", "Step sound", VELTO_FIELD_OFFSET(C, stepSound_))));
    add(MarkSoundNameField(CreateStringField("", "Reset sound", VELTO_FIELD_OFFSET(C, resetSound_))));
    add(CreateBoolField("", "Is locked", VELTO_FIELD_OFFSET(C, locked_)), kFieldFlagReported);
    for (std::size_t i = 0; i < kEntries; ++i)
        add(CreateIntField(
                "", "Solution2_" + std::to_string(i),
                static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, expected_) + i * sizeof(std::int32_t))),
            kFieldFlagReported);
    add(CreateIntField("", "LastSymbol", VELTO_FIELD_OFFSET(C, lastSymbol_)), kFieldFlagReported);
    ok = classInfo->AddFunction(MakeFunctionDef("Reset", &C::Reset)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ForceSolve", &C::ForceSolve)) != nullptr && ok;
    for (const char* event : {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                              "OnWrongSequenceCompleted", "OnSequenceCorrupted", "OnSafeBlocked", "OnClickWhenAllSet"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Entered Length", VELTO_FIELD_OFFSET(C, enteredLength_)), kFieldFlagReported);
    add(CreateBoolField("", "Sequence Corrupted", VELTO_FIELD_OFFSET(C, corrupted_)), kFieldFlagReported);
    add(CreateIntField("", "Current Step", VELTO_FIELD_OFFSET(C, currentStep_)), kFieldFlagReported);
    return ok;
}

CNewSafeLockMinigame::CNewSafeLockMinigame() = default;
CNewSafeLockMinigame::~CNewSafeLockMinigame() = default;

void CNewSafeLockMinigame::SetLabel(std::size_t entry, const std::shared_ptr<CLabel>& label) {
    if (entry < labels_.size())
        labels_[entry] = label;
}

bool CNewSafeLockMinigame::IsAnimating() const { return settling_ || CMinigameObject::IsAnimating(); }

// Brings a running motion to its end state at once. A reset jumps to zero; a settling turn is
// still committed, which also clears turned_ and turnDirection_ for the next gesture.
void CNewSafeLockMinigame::StopAnimations() {
    CMinigameObject::StopAnimations();
    if (resetting_) {
        SetRotation(0.0f);
        resetAngle_ = 0.0f;
        resetting_ = false;
        atZero_ = true;
    }
    if (settling_) {
        settleAngle_ = 0.0f;
        settling_ = false;
        CommitTurn();
    }
}

void CNewSafeLockMinigame::ClampState() {
    // A saved game from outside may hold anything: five entries or more lock the dial.
    if (enteredLength_ < 0)
        enteredLength_ = 0;
    if (enteredLength_ >= kEntries) {
        enteredLength_ = kEntries;
        locked_ = true;
    }
    // The remainder keeps the sign of the dividend, so a stored -3 stays -3 here and becomes 7 by
    // the addition below.
    currentStep_ %= kDigits;
    if (currentStep_ < 0)
        currentStep_ += kDigits;
    lastSymbol_ %= kDigits;
    if (lastSymbol_ < 0)
        lastSymbol_ += kDigits;
}

void CNewSafeLockMinigame::OnLoaded() {
    CMinigameObject::OnLoaded();
    ClampState();
    // Step k sits at minus k steps of rotation, so turning left, which lowers the rotation, raises
    // the digit.
    SetRotation(-static_cast<float>(currentStep_) * StepAngle());
    // Turns each solution text into a signed change from the digit before it: 0 to 9 for left, -9
    // to 0 for right. "L3" followed by "R8" gives 3 and then -5, as 8 - 3 = 5 is above zero and
    // loses 10. SetSymbol computes its change the same way, so the two must stay in step.
    std::int32_t previous = 0;
    for (std::size_t k = 0; k < kEntries; ++k) {
        const std::string& text = solutions_[k];
        // A text without a digit expects no change and leaves previous alone, so the next entry is
        // measured from the last usable one.
        if (text.size() < 2) {
            expected_[k] = 0;
            continue;
        }
        const std::int32_t value = static_cast<std::int32_t>(static_cast<unsigned char>(text[1])) - '0';
        std::int32_t change = value - previous;
        if (text[0] == 'L') {
            if (change < 0)
                change += 10;
        } else if (change > 0) {
            change -= 10;
        }
        expected_[k] = change;
        previous = value;
    }
}

void CNewSafeLockMinigame::DragStart(SDragGestureEventInfo& info) {
    // Set before the check, so the gesture gets its render group even when the dial refuses to
    // turn.
    info.renderGroup = GetGfxParam();
    if (resetting_ || rotating_ || locked_ || settling_)
        return;
    dragging_ = true;
    lastPointer_ = info.position;
    // CommitTurn measures the turn from this rotation, so it must be taken before the first
    // movement.
    gestureStart_ = GetRotation();
    turned_ = 0.0f;
    soundMark_ = 0.0f;
}

void CNewSafeLockMinigame::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_ || settling_ || rotating_ || locked_)
        return;
    const vec2 centre = GetPositionAbsolute();
    const float before = PointerAngle(lastPointer_, centre);
    const float after = PointerAngle(info.position, centre);
    // Moves on with every update, so each turn is the small angle since the last one and not since
    // the start of the drag.
    lastPointer_ = info.position;
    ApplyTurn(before - after);
}

void CNewSafeLockMinigame::DragEnd(SDragGestureEventInfo&) {
    if (!dragging_ || settling_ || rotating_ || locked_)
        return;
    dragging_ = false;
    StartSettle();
}

// A cancelled drag settles and counts like a finished one; the dial is never left between two
// steps.
void CNewSafeLockMinigame::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CNewSafeLockMinigame::RotateStart(SRotationGestureEventInfo&) {
    if (resetting_ || dragging_ || locked_ || settling_)
        return;
    rotating_ = true;
    gestureStart_ = GetRotation();
    turned_ = 0.0f;
    soundMark_ = 0.0f;
}

void CNewSafeLockMinigame::RotateUpdate(SRotationGestureEventInfo& info) {
    if (!rotating_ || settling_ || dragging_ || locked_)
        return;
    ApplyTurn(info.rotationChange);
}

void CNewSafeLockMinigame::RotateEnd(SRotationGestureEventInfo&) {
    if (!rotating_ || settling_ || dragging_ || locked_)
        return;
    rotating_ = false;
    StartSettle();
}

void CNewSafeLockMinigame::RotateCancel(SRotationGestureEventInfo& info) { RotateEnd(info); }

// Adds up the signed turn, positive for right. The first movement that is not zero fixes
// turnDirection_ until the turn is committed, even if the player then turns back.
void CNewSafeLockMinigame::ApplyTurn(float angle) {
    // Also drops the pointer angle's jump across its seam.
    if (!(std::fabs(angle) < kSafePi))
        return;
    turned_ += angle;
    if (turnDirection_ == 0) {
        if (turned_ > 0.0f)
            turnDirection_ = kRight;
        else if (turned_ < 0.0f)
            turnDirection_ = kLeft;
    }
    Rotate(angle);
}

// The sign of settleAngle_ is opposite to the rotation still to come. At 2.3 steps, up is -0.7 and
// down -0.3 steps, so it becomes +0.3 and the dial turns back to 2; at 2.7 it becomes -0.3 and the
// dial goes on to 3. Exactly halfway goes up.
void CNewSafeLockMinigame::StartSettle() {
    const float step = StepAngle();
    const float r = GetRotation() / step;
    const float up = (r - std::ceil(r)) * step;
    const float down = (std::floor(r) - r) * step;
    settleAngle_ = down <= up ? up : -down;
    settling_ = true;
    lastSettleAngle_ = settleAngle_;
}

void CNewSafeLockMinigame::Update(float seconds) {
    // A reset has the frame to itself: both paths return before the base update and the settling
    // below. It moves at half a turn a second.
    if (resetting_) {
        // The remaining angle may never hit zero exactly, so a small rest counts as arrived and
        // the rotation is set to a clean zero.
        if (std::fabs(resetAngle_) < 0.01f) {
            SetRotation(0.0f);
            resetting_ = false;
            atZero_ = true;
            resetAngle_ = 0.0f;
            return;
        }
        float s = std::fmin(kSafePi * seconds, std::fabs(resetAngle_));
        if (resetAngle_ < 0.0f)
            s = -s;
        const float old = resetAngle_;
        resetAngle_ = old - s;
        const float step = StepAngle();
        // The whole number of steps left changes when the dial crosses a step, which gives the
        // click.
        if (std::trunc(resetAngle_ / step) != std::trunc(old / step) && !stepSound_.empty())
            PlaySound(stepSound_);
        Rotate(s);
        return;
    }
    CMinigameObject::Update(seconds);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (settling_ && !dragging_ && !rotating_) {
        float s = kSafePi * seconds;
        if (settleAngle_ > 0.0f) {
            // The last part is cut to the angle that is left, so a long frame cannot carry the
            // dial past its step.
            if (settleAngle_ < s) {
                s = settleAngle_;
                settling_ = false;
            }
            settleAngle_ -= s;
            Rotate(-s);
        } else {
            if (settleAngle_ > -s) {
                s = -settleAngle_;
                settling_ = false;
            }
            settleAngle_ += s;
            Rotate(s);
        }
        if (settleAngle_ == 0.0f)
            settling_ = false;
        // Read before CommitTurn, which clears turnDirection_ while the sound check below still
        // needs it.
        const std::int32_t direction = turnDirection_;
        if (!settling_)
            CommitTurn();
        // Clicks only if settling carries on in the direction of the player's turn, not if it
        // springs back. Clearing lastSettleAngle_ afterwards limits this to the first settling
        // frame.
        if (!stepSound_.empty() && ((lastSettleAngle_ < 0.0f && direction == kRight) ||
                                    (lastSettleAngle_ > 0.0f && direction == kLeft)))
            PlaySound(stepSound_);
        lastSettleAngle_ = 0.0f;
    }
    if (soundCooldown_ > 0.0f)
        soundCooldown_ -= seconds;
    // One click for each full step turned since the last mark. The pause of a tenth of a second
    // keeps a fast turn from piling up sounds.
    if (soundCooldown_ <= 0.0f && std::fabs(soundMark_ - turned_) >= 36.0f / 180.0f * kSafePi) {
        soundMark_ = turned_;
        if (!stepSound_.empty()) {
            PlaySound(stepSound_);
            soundCooldown_ = 0.1f;
        }
    }
}

// Counts the steps between the start of the gesture and the settled rotation and moves
// currentStep_ by them. A turn that settles back where it began gives n = 0 and enters nothing,
// while a full turn of ten steps enters the same digit again.
void CNewSafeLockMinigame::CommitTurn() {
    float x = (gestureStart_ - GetRotation()) / StepAngle();
    // Float error may leave three steps at 2.9995, which the truncation below would make 2. Values
    // within a thousandth of the next whole number away from zero are rounded to it first.
    if (x > 0.0f && std::ceil(x) - x < 0.001f)
        x = std::ceil(x);
    else if (x <= 0.0f && x - std::floor(x) < 0.001f)
        x = std::floor(x);
    const std::int32_t n = static_cast<std::int32_t>(std::trunc(x));
    if (n != 0) {
        const std::int32_t d = n % kDigits;
        if (d != 0)
            atZero_ = false;
        // Keeps the step within 0 to 9 for either direction: from step 2, a turn of -3 gives -1,
        // then 9.
        currentStep_ = ((currentStep_ + d) % kDigits + kDigits) % kDigits;
        if (currentStep_ == 0)
            atZero_ = true;
        SetSymbol(currentStep_, turned_ < 0.0f ? kLeft : kRight);
    }
    turned_ = 0.0f;
    turnDirection_ = 0;
}

// Returns a reference, so a digit out of range gets a static empty string that outlives the call.
// Empty means that SetSymbol shows its own text, such as "L3".
const std::string& CNewSafeLockMinigame::ReplacementText(std::int32_t digit, std::int32_t direction) const {
    static const std::string none;
    if (digit < 0 || digit >= kDigits)
        return none;
    return (direction == kLeft ? leftTexts_ : rightTexts_)[static_cast<std::size_t>(digit)];
}

void CNewSafeLockMinigame::SetSymbol(std::int32_t digit, std::int32_t direction) {
    if (digit == 10)
        digit = 0;
    if (enteredLength_ < 0 || enteredLength_ >= kEntries)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Taken before any event runs, as the scripts may change enteredLength_.
    const auto entry = static_cast<std::size_t>(enteredLength_);
    const std::string text = (direction == kLeft ? "L" : "R") + std::to_string(digit);
    const std::string& replacement = ReplacementText(digit, direction);
    // The replacement is for display only; the comparison below uses the plain text.
    if (const std::shared_ptr<CLabel> label = labels_[entry].Lock())
        label->SetText(replacement.empty() ? text : replacement);
    // Compares direction and digit with the solution. The flag stays set for the rest of the
    // sequence, so "OnSequenceCorrupted" runs once, at the first wrong entry.
    if (!corrupted_ && text != solutions_[entry]) {
        corrupted_ = true;
        RunEventActions("OnSequenceCorrupted");
    }
    // This second check compares the change from the last symbol, not the digit itself, with
    // expected_, and decides which event the single entry gets.
    std::int32_t change = digit - lastSymbol_;
    if (direction == kLeft) {
        if (change < 0)
            change += 10;
    } else if (change > 0) {
        change -= 10;
    }
    lastSymbol_ = digit;
    RunEventActions(change == expected_[entry] ? "OnCorrectSymbolSet" : "OnIncorrectSymbolSet");
    ++enteredLength_;
    if (enteredLength_ == kEntries) {
        locked_ = true;
        if (!corrupted_) {
            RunEventActions("OnSequenceCompleted");
            solved_ = true;
        } else {
            RunEventActions("OnWrongSequenceCompleted");
        }
    }
}

// Does nothing once the lock is solved. Otherwise it clears the entries, labels and flags at once,
// while the dial turns back over the next frames; new gestures are refused until it arrives.
void CNewSafeLockMinigame::Reset() {
    if (solved_)
        return;
    // Has to come before currentStep_ is cleared, as a dial already at zero resets without a
    // sound.
    if (!atZero_ && !resetSound_.empty() && currentStep_ != 0)
        PlaySound(resetSound_);
    float a = GetRotation();
    while (a < 0.0f)
        a += kSafeTurn;
    while (a > kSafeTurn)
        a -= kSafeTurn;
    // Takes the shorter way back: from 90 degrees it turns by -90, from 270 by +90.
    resetAngle_ = a < kSafePi ? -a : kSafeTurn - a;
    resetting_ = true;
    turnDirection_ = 0;
    currentStep_ = 0;
    enteredLength_ = 0;
    for (const reference_ptr<CLabel>& reference : labels_)
        if (const std::shared_ptr<CLabel> label = reference.Lock())
            label->SetText(std::string());
    settling_ = dragging_ = rotating_ = corrupted_ = locked_ = false;
    turned_ = 0.0f;
    settleAngle_ = 0.0f;
    atZero_ = true;
    lastSymbol_ = 0;
}

// Enters the solution through SetSymbol, so labels and events follow as for a player's turns.
// SetSymbol checks the number of entries and not locked_, so clearing the count is enough to make
// a full dial accept them. A text that is not exactly two characters long is skipped.
void CNewSafeLockMinigame::ForceSolve() {
    enteredLength_ = 0;
    corrupted_ = false;
    for (const std::string& solution : solutions_) {
        if (solution.size() != 2)
            continue;
        std::int32_t digit = 0;
        if (!TryParseInt(solution.data() + 1, 1, digit))
            digit = 0;
        SetSymbol(digit, solution[0] == 'L' ? kLeft : kRight);
    }
}

void CNewSafeLockMinigame::MouseClick(std::int32_t button, const vec2& position) {
    CWidget::MouseClick(button, position);
    if (locked_)
        RunEventActions("OnClickWhenAllSet");
}

void CNewSafeLockMinigame::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(1);
    kinds.insert(4);
}

void CNewSafeLockMinigame::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    // A set, so a font shared by several labels is listed once.
    std::set<std::string> fonts;
    for (const reference_ptr<CLabel>& reference : labels_)
        if (const std::shared_ptr<CLabel> label = reference.Lock())
            fonts.insert(label->GetFontName());
    for (const std::string& font : fonts) {
        // Covers every character of the texts SetSymbol builds itself; the replacement texts are
        // added separately below.
        list.emplace_back(font, "LR0123456789");
        for (std::size_t i = 0; i < kDigits; ++i) {
            if (!leftTexts_[i].empty())
                list.emplace_back(font, leftTexts_[i]);
            if (!rightTexts_[i].empty())
                list.emplace_back(font, rightTexts_[i]);
        }
    }
}

} // namespace Velto
