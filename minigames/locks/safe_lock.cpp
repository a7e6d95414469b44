/*
 * Turns pointer movement about the dial's centre into notches, and each release into one entry of
 * the sequence. MouseButtonDown starts a hold, Update measures the turn since the last pointer
 * position and has SnapToNotch show it, and the release goes to SetSymbol, which writes the label,
 * tests the entry and runs the events. required_ links the steps: 0 lets the next movement choose
 * the direction, and each accepted entry flips it. After five entries SetSymbol ignores further
 * ones until Reset.
 */
#include "minigames/locks/safe_lock.h"

#include "core/kyve_interface.h"
#include "input/input.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSafeLock, CMinigameObject, "CSafeLock", 0);

namespace {

constexpr float kDialTurn = 6.2831855f;

std::shared_ptr<IInput> DialInput() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

// The angle is measured from the positive y axis: (0, 1) gives 0 and (1, 0) gives about 1.57. A
// zero vector skips the division, so a pointer exactly on the centre gives 0 and not NaN.
float VectorAngle(vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f)
        v = {v.x / length, v.y / length};
    return std::atan2(v.x, v.y);
}

} // namespace

bool CSafeLock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSafeLock;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        // The new result stands before ok in each of these tests, so one failed registration is
        // remembered without stopping the later ones.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    CClassTypeInfo::BeginGroup("");
    // Entry i sits i elements past the array's start, and its field name counts from 1: labels_[0]
    // is "Label1".
    for (std::size_t i = 0; i < kEntries; ++i)
        add(CreateReferenceField<CLabel>(
            "", "Label" + std::to_string(i + 1),
            static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, labels_) + i * sizeof(reference_ptr<CLabel>))));
    for (std::size_t i = 0; i < kEntries; ++i)
        add(CreateIntField("", "Solution" + std::to_string(i + 1),
                           static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, solutions_) + i * sizeof(std::int32_t))));
    add(MarkSoundNameField(CreateStringField("", "Step sound", VELTO_FIELD_OFFSET(C, stepSound_))));
    add(CreateIntField("", "FirstRotation", VELTO_FIELD_OFFSET(C, firstRotation_)), kFieldFlag40);
    ok = classInfo->AddFunction(MakeFunctionDef("Reset", &C::Reset)) != nullptr && ok;
    for (const char* event : {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted", "OnSequenceCorrupted"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CSafeLock::CSafeLock() = default;
CSafeLock::~CSafeLock() = default;

void CSafeLock::SetLabel(std::size_t entry, const std::shared_ptr<CLabel>& label) {
    if (entry < labels_.size())
        labels_[entry] = label;
}

void CSafeLock::OnLoaded() {
    CMinigameObject::OnLoaded();
    // Read after the inherited load, so the first drag goes on from the rotation the dial then
    // has.
    dialAngle_ = GetRotation();
}

void CSafeLock::MouseButtonDown(std::int32_t key) {
    CWidget::MouseButtonDown(key);
    if (key != 1)
        return;
    pressed_ = true;
    if (const std::shared_ptr<IInput> input = DialInput())
        lastPointer_ = input->GetPointerPosition();
}

void CSafeLock::Update(float seconds) {
    CMinigameObject::Update(seconds);
    const std::shared_ptr<IInput> input = DialInput();
    if (!input)
        return;
    // Keeps the lock alive to the end of the call, since SetSymbol runs event actions from inside
    // it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (pressed_ && input->WasKeyReleased(kLeftButtonKey)) {
        pressed_ = false;
        // Drops the part of the drag that fell short of a notch.
        dialAngle_ = GetRotation();
        // A release with no turn since the reset still enters a digit, as a left turn.
        if (required_ == 0)
            required_ = kLeft;
        // Digits run against the rotation: notch 3 enters 7, and notch 0 passes 10, which
        // SetSymbol turns into 0.
        SetSymbol(kNotches - notch_, required_);
        return;
    }
    if (!pressed_)
        return;
    const vec2 pointer = input->GetPointerPosition();
    const vec2 centre = GetPositionAbsolute();
    const vec2 before{lastPointer_.x - centre.x, lastPointer_.y - centre.y};
    const vec2 after{pointer.x - centre.x, pointer.y - centre.y};
    // Stored even when the turn is refused below, so movement the wrong way is not saved up and
    // applied later.
    lastPointer_ = pointer;
    // Not wrapped: a crossing straight above the centre reads as nearly a whole turn.
    const float change = VectorAngle(before) - VectorAngle(after);
    if (required_ == 0) {
        if (change < 0.0f)
            required_ = kLeft;
        else if (change > 0.0f)
            required_ = kRight;
    }
    if ((change < 0.0f && required_ == kLeft) || (change > 0.0f && required_ == kRight)) {
        dialAngle_ += change;
        SnapToNotch();
    }
}

// dialAngle_ keeps the fine angle while the rotation jumps, so small movements add up. A step is
// about 0.628: an angle of 1.0 lies 0.372 from notch 1 and 0.257 from notch 2, so notch 2 is
// shown.
void CSafeLock::SnapToNotch() {
    // Bounded loops: an angle from data of any size ends up in one turn.
    if (!std::isfinite(dialAngle_))
        dialAngle_ = 0.0f;
    if (std::fabs(dialAngle_) > 64.0f * kDialTurn)
        dialAngle_ = std::fmod(dialAngle_, kDialTurn);
    while (dialAngle_ > kDialTurn)
        dialAngle_ -= kDialTurn;
    while (dialAngle_ < 0.0f)
        dialAngle_ += kDialTurn;
    const float step = kDialTurn / static_cast<float>(kNotches);
    std::int32_t best = 0;
    float bestDistance = 5.0f;
    for (std::int32_t i = 0; i < kNotches; ++i) {
        const float d = std::fabs(dialAngle_ - static_cast<float>(i) * step);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    SetRotation(static_cast<float>(best) * step);
    // Compared before notch_ changes, so holding the dial within one notch stays silent.
    if (best != notch_ && !stepSound_.empty())
        PlaySound(stepSound_);
    notch_ = best;
}

void CSafeLock::SetSymbol(std::int32_t digit, std::int32_t direction) {
    if (digit == 10)
        digit = 0;
    if (entered_ < 0 || entered_ >= kEntries)
        return;
    const auto entry = static_cast<std::size_t>(entered_);
    const std::string text = (direction == kLeft ? "L" : "R") + std::to_string(digit);
    if (const std::shared_ptr<CLabel> label = labels_[entry].Lock())
        label->SetText(text);
    // corrupted_ lasts until Reset, so after one wrong entry the later ones count as incorrect
    // too. The digit test is skipped once the first direction has failed, which keeps
    // OnSequenceCorrupted to one run per sequence.
    if (entered_ == 0 && direction != firstRotation_) {
        corrupted_ = true;
        RunEventActions("OnSequenceCorrupted");
    }
    if (!corrupted_ && digit != solutions_[entry]) {
        corrupted_ = true;
        RunEventActions("OnSequenceCorrupted");
    }
    RunEventActions(corrupted_ ? "OnIncorrectSymbolSet" : "OnCorrectSymbolSet");
    ++entered_;
    if (entered_ == kEntries && !corrupted_)
        RunEventActions("OnSequenceCompleted");
    required_ = direction == kLeft ? kRight : kLeft;
}

void CSafeLock::Reset() {
    // No direction is required again, so the next movement may go either way; SetSymbol still
    // tests it against firstRotation_.
    required_ = 0;
    SetRotation(0.0f);
    dialAngle_ = 0.0f;
    notch_ = 0;
    entered_ = 0;
    for (const reference_ptr<CLabel>& reference : labels_)
        if (const std::shared_ptr<CLabel> label = reference.Lock())
            label->SetText(std::string());
    corrupted_ = false;
}

} // namespace Velto
