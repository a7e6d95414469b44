/*
 * Turns the dial, records the turn and, once the dial has stopped, slides the strips and checks
 * the code. A turn enters through RequestRotation, which fills the pending fields and starts a
 * rotator; a later Update finds that rotator done, and StepWheels then moves the strips and the
 * digit index. Undo sends the opposite turn down the same path, while Solve and Reset set the
 * strips directly. The history grows when a turn is accepted, not when it ends, and its two lists
 * must keep equal lengths. CollectWheels has to run before a turn, because the strip count limits
 * the digit index.
 */
#include "minigames/pack_a/basement_safe_minigame.h"

#include "core/value_text.h"
#include "minigames/framework/forwarder.h"
#include "minigames/locks/cipher_slide_field.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CBasementSafeMinigame, CBaseMinigame, "CBasementSafeMinigame", 0);
VELTO_RTTI_CLASS(CBasementSafeMGRotateAction, CActionLogic, "CBasementSafeMGRotateAction", 0);
VELTO_RTTI_CLASS(CBasementSafeMGUndoAction, CActionLogic, "CBasementSafeMGUndoAction", 0);

namespace {

constexpr float kSafePi = 3.1415927f;
constexpr float kSafeTwoPi = 6.2831855f;
constexpr std::int32_t kResetSoundSteps = 4;
// The steps of the turn functions ("Rotate<n>Right", "Rotate<n>Left").
constexpr std::int32_t kTurnFunctionSteps[] = {3, 2, 4, 7};

// The strips of the subtree, its root first, depth-first pre-order.
void AppendSafeStrips(const std::shared_ptr<CHierarchyObject>& object,
                      std::vector<std::shared_ptr<CCipherSlideField>>& strips) {
    if (!object)
        return;
    // The order in which strips are appended here is the digit order: the strip at index 0 is
    // fixed by the first turn. Moving a strip in the tree therefore changes the code.
    if (std::shared_ptr<CCipherSlideField> strip = DynamicCast<CCipherSlideField>(object))
        strips.push_back(std::move(strip));
    for (std::size_t i = 0; i < object->GetChildCount(); ++i)
        AppendSafeStrips(object->GetChild(i), strips);
}

// The turn directions are bytes, stored as such in the binary form. A byte list has no text form
// of its own, so a scene's XML would drop them and an undo after its load would do nothing: this
// field writes them as numbers joined by '|'.
class CSafeRotationsField : public cClassVectorFieldImpl<std::uint8_t> {
public:
    using cClassVectorFieldImpl<std::uint8_t>::cClassVectorFieldImpl;

    bool SetFromString(void* object, const std::string& text, std::uint32_t) const override {
        auto* rotations = static_cast<std::vector<std::uint8_t>*>(const_cast<void*>(GetValueAddress(object)));
        if (rotations == nullptr)
            return false;
        // The numbers are gathered in a local list, so a bad part returns false and leaves the
        // field's old directions as they were.
        std::vector<std::uint8_t> parsed;
        std::size_t start = 0;
        // The bound includes text.size() so that the last part is read too; after it, start
        // becomes size + 1 and the loop ends. "0|1|0" gives {0, 1, 0}, and an empty text gives an
        // empty list.
        while (start <= text.size()) {
            std::size_t end = text.find('|', start);
            if (end == std::string::npos)
                end = text.size();
            // Empty parts are skipped, not read as 0: "1||0" gives {1, 0}.
            if (end > start) {
                std::int32_t value = 0;
                if (!TryParseInt(text.data() + start, end - start, value) || value < 0 || value > 255)
                    return false;
                parsed.push_back(static_cast<std::uint8_t>(value));
            }
            start = end + 1;
        }
        *rotations = std::move(parsed);
        return true;
    }
    bool SetFromStringRemapped(void* object, const std::string& text, std::uint32_t guidWord,
                               const CGuidReplacer&) const override {
        // Directions hold no object references, so there is nothing to remap and the replacer is
        // ignored.
        return SetFromString(object, text, guidWord);
    }
    bool ToString(const void* object, std::string& out) const override {
        const auto* rotations = static_cast<const std::vector<std::uint8_t>*>(GetValueAddress(object));
        if (rotations == nullptr)
            return false;
        std::string text;
        // std::to_string takes the byte as an int, so a direction is written as digits and not as
        // a character.
        for (std::size_t i = 0; i < rotations->size(); ++i)
            text += (i == 0 ? "" : "|") + std::to_string((*rotations)[i]);
        out = std::move(text);
        return true;
    }
};

} // namespace

bool CBasementSafeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBasementSafeMinigame;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        // The field is added before ok is looked at, here and in the calls below, so one failure
        // does not keep the later members from being registered.
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CWidget>("", "Wheel", VELTO_FIELD_OFFSET(C, wheel_)));
    add(CreateUIntField("", "Letter count", VELTO_FIELD_OFFSET(C, letterCount_)));
    add(CreateFloatField("", "Wheel Speed", VELTO_FIELD_OFFSET(C, wheelSpeed_)));
    add(CreateReferenceField<CHierarchyObject>("", "Cipher parent", VELTO_FIELD_OFFSET(C, cipherParent_)));
    for (const char* event : {"OnBadCode", "OnGoodCode"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    // The digit index, the check mark and the two history lists are registered as fields. strips_
    // is not: InitMinigame gathers it again from the cipher parent.
    add(CreateUIntField("", "Current digit index", VELTO_FIELD_OFFSET(C, currentDigit_)), kFieldFlagReported);
    add(CreateBoolField("", "Last digit check", VELTO_FIELD_OFFSET(C, lastDigitCheck_)), kFieldFlagReported);
    CClassTypeInfo::BeginGroup("Undo Data");
    add(MakeTypedField<CSafeRotationsField>("", "Rotations", VELTO_FIELD_OFFSET(C, rotations_), std::uint16_t{0}),
        kFieldFlagReported);
    add(CreateVectorField<std::uint32_t>("", "Amounts", VELTO_FIELD_OFFSET(C, amounts_)), kFieldFlagReported);
    CClassTypeInfo::BeginGroup("");
    // Each name is bound to its own instantiation of Turn, which passes its steps and direction to
    // RequestRotation as a new turn, not an undo. A step count added here also needs an entry in
    // kTurnFunctionSteps, or CollectCodeResourceNames does not list its sound.
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate3Right", &C::Turn<3, true>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate3Left", &C::Turn<3, false>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate2Right", &C::Turn<2, true>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate2Left", &C::Turn<2, false>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate4Right", &C::Turn<4, true>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate4Left", &C::Turn<4, false>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate7Right", &C::Turn<7, true>)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Rotate7Left", &C::Turn<7, false>)) != nullptr && ok;
    return ok;
}

CBasementSafeMinigame::CBasementSafeMinigame() = default;
CBasementSafeMinigame::~CBasementSafeMinigame() = default;

std::string CBasementSafeMinigame::RotateSoundName(std::int32_t steps) {
    return "minigame_BasementSafe_RotateWheel_" + std::to_string(steps) + ".snd";
}

// The sound names are put together at run time, so they have to be listed here by the same
// RotateSoundName that plays them. The reset shares the sound of a 4-step turn, so that name is
// appended twice.
void CBasementSafeMinigame::CollectCodeResourceNames(std::vector<std::string>& sounds,
                                                     std::vector<std::string>& textKeys) const {
    CBaseMinigame::CollectCodeResourceNames(sounds, textKeys);
    for (const std::int32_t steps : kTurnFunctionSteps)
        sounds.push_back(RotateSoundName(steps));
    sounds.push_back(RotateSoundName(kResetSoundSteps));
}

std::shared_ptr<CWidget> CBasementSafeMinigame::GetWheel() const { return wheel_.Lock(); }

void CBasementSafeMinigame::CollectWheels() { AppendSafeStrips(cipherParent_.Lock(), strips_); }

void CBasementSafeMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectWheels();
    // A restored game keeps the strips' saved visibility.
    if (!IsFirstTimeInitialized())
        return;
    // A new game starts with every strip hidden, at once because the fade time is 0; StepWheels
    // fades them in one by one.
    for (const std::shared_ptr<CCipherSlideField>& strip : strips_)
        strip->FadeOut(0.0f);
}

void CBasementSafeMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // Clears the once-only mark, so a board whose digits are all fixed has its code checked again
    // by the next Update that finds it at rest.
    lastDigitCheck_ = false;
}

// Busy covers both halves of a turn: the dial's rotation, then the slides it starts. Fades do not
// count.
bool CBasementSafeMinigame::IsBusy() const {
    if (pending_)
        return true;
    for (const std::shared_ptr<CCipherSlideField>& strip : strips_)
        if (strip->IsSliding())
            return true;
    return false;
}

// With no strips there is nothing to contradict the code, and the result is true.
bool CBasementSafeMinigame::AreAllWheelsCorrect() const {
    for (const std::shared_ptr<CCipherSlideField>& strip : strips_)
        if (!strip->ShowsSolution())
            return false;
    return true;
}

// All the refusals come before the first change, so a refused turn leaves the pending fields and
// the history untouched. Callers can rely on this: Undo drops its history entry only after a true
// result.
bool CBasementSafeMinigame::RequestRotation(std::int32_t steps, bool right, bool undo) {
    if (!IsActive() || IsBusy())
        return false;
    if (!GetWheel())
        return false;
    // No step angle or no speed would make the turn infinite or never end.
    if (letterCount_ == 0 || !(wheelSpeed_ > 0.0f))
        return false;
    // A new turn needs a digit that is still open. An undo is let through, since it is wanted most
    // when all digits are fixed.
    if (!undo && currentDigit_ >= strips_.size())
        return false;
    pendingSteps_ = steps;
    pendingRight_ = right;
    pendingUndo_ = undo;
    if (!undo) {
        // The byte is 0 for a right turn and 1 for a left one. An undo adds no entry, or the
        // history would never get shorter by undoing.
        rotations_.push_back(right ? 0 : 1);
        amounts_.push_back(static_cast<std::uint32_t>(steps));
    }
    // One letter is a full turn divided by the letter count. With 12 letters, 3 steps give 2π / 12
    // * 3 = π/2, a quarter turn; a left turn gets the negative angle.
    float angle = kSafeTwoPi / static_cast<float>(letterCount_);
    angle *= static_cast<float>(steps);
    if (!right)
        angle = -angle;
    RotateDial(angle);
    PlayRotateSound(steps);
    return true;
}

void CBasementSafeMinigame::RotateDial(float angle) {
    if (pending_) {
        // The old rotator is detached before a new one starts, so that two do not turn the same
        // dial.
        pending_->Detach();
        pending_.reset();
    }
    const std::shared_ptr<CWidget> wheel = GetWheel();
    if (!wheel)
        return;
    // wheelSpeed_ is in degrees per second and must not be zero here. At 90 it is π/2 radians per
    // second, so a quarter turn takes one second; fabs keeps the time positive for left turns.
    const float duration = std::fabs(angle / (wheelSpeed_ * kSafePi / 180.0f));
    pending_ = RotateObject(wheel, angle, duration, 0.0f);
}

void CBasementSafeMinigame::PlayRotateSound(std::int32_t steps) { PlaySound(RotateSoundName(steps)); }

void CBasementSafeMinigame::ApplyFinishedRotation() {
    if (!pending_ || !pending_->IsDone())
        return;
    // The rotator is dropped first, so the same turn is not applied again by the next Update. The
    // pending fields still hold what was asked for.
    pending_.reset();
    StepWheels(pendingSteps_, pendingRight_, pendingUndo_);
}

void CBasementSafeMinigame::StepWheels(std::int32_t steps, bool right, bool undo) {
    // Reset sets pendingSteps_ to 0, so the dial's way back ends here without moving strips or
    // digits.
    if (steps <= 0)
        return;
    const std::size_t count = strips_.size();
    if (!undo) {
        // Strips before currentDigit_ are fixed and stay put, and all later ones move along. After
        // right turns of 3, 2 and 4, strip 0 has slid up by 3, strip 1 by 5 and strip 2 by 9.
        for (std::size_t i = currentDigit_; i < count; ++i) {
            if (right)
                strips_[i]->SlideUpBy(steps);
            else
                strips_[i]->SlideDownBy(steps);
            if (i == currentDigit_)
                strips_[i]->FadeIn(strips_[i]->GetFadeTime());
        }
        ++currentDigit_;
        return;
    }
    if (currentDigit_ == 0)
        return;
    // The index steps back before the loop, so the slide covers exactly the strips that the undone
    // turn moved, and the strip it had revealed is hidden again.
    --currentDigit_;
    // The code has an open digit again, so it must be checked anew once that digit is turned.
    lastDigitCheck_ = false;
    for (std::size_t i = currentDigit_; i < count; ++i) {
        if (right)
            strips_[i]->SlideUpBy(steps);
        else
            strips_[i]->SlideDownBy(steps);
        if (i == currentDigit_)
            strips_[i]->FadeOut();
    }
}

void CBasementSafeMinigame::CheckCode() {
    if (IsBusy() || currentDigit_ < strips_.size() || lastDigitCheck_)
        return;
    // The mark is set before the actions run. An action that undoes or resets clears it, and
    // setting it afterwards would overwrite that and block the next check.
    lastDigitCheck_ = true;
    RunEventActions(AreAllWheelsCorrect() ? "OnGoodCode" : "OnBadCode");
}

void CBasementSafeMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsInEditHierarchy())
        return;
    // The event actions run by CheckCode may drop the last outside reference to the minigame, so
    // it is held until the update is over.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Finished turns are applied before the check: the slides they start make IsBusy true, and the
    // code is judged after they stop.
    ApplyFinishedRotation();
    CheckCode();
}

// The dial goes first, because applying its turn starts new slides, and the loop below then
// finishes those as well.
void CBasementSafeMinigame::CompleteMotion() {
    if (pending_)
        pending_->Complete();
    ApplyFinishedRotation();
    for (const std::shared_ptr<CCipherSlideField>& strip : strips_)
        strip->FinishAnimations();
}

void CBasementSafeMinigame::Undo() {
    if (!IsInteractive())
        return;
    // An undo during a turn first brings that turn to its end. Its history entry already exists,
    // so it is the one taken back.
    if (IsBusy())
        CompleteMotion();
    if (rotations_.empty() || amounts_.empty())
        return;
    const std::uint32_t steps = amounts_.back();
    // The opposite direction is wanted: a stored 1 was a left turn and is undone by a right turn
    // of the same number of steps.
    const bool right = rotations_.back() == 1;
    if (!RequestRotation(static_cast<std::int32_t>(steps), right, true))
        return;
    amounts_.pop_back();
    rotations_.pop_back();
}

void CBasementSafeMinigame::Solve() {
    if (IsBusy())
        CompleteMotion();
    for (const std::shared_ptr<CCipherSlideField>& strip : strips_) {
        strip->SlideToSolution();
        strip->FadeIn(strip->GetFadeTime());
    }
    // With the mark cleared and every digit counted as fixed, CheckCode runs the code's event once
    // the slides to the solution have stopped.
    lastDigitCheck_ = false;
    currentDigit_ = static_cast<std::uint32_t>(strips_.size());
    amounts_.clear();
    rotations_.clear();
}

void CBasementSafeMinigame::Reset() {
    if (!IsInteractive() || IsBusy())
        return;
    currentDigit_ = 0;
    // The dial's way back is a pending rotation like any other; zero steps keep it from fixing a
    // digit when it ends.
    pendingSteps_ = 0;
    lastDigitCheck_ = false;
    for (const std::shared_ptr<CCipherSlideField>& strip : strips_) {
        strip->FinishAnimations();
        strip->SlideToInitial();
        strip->FadeOut();
    }
    // Without a dial the strips and the history are reset all the same.
    if (const std::shared_ptr<CWidget> wheel = GetWheel()) {
        // The angle is brought into the range above -π up to π, so the dial goes home the short
        // way. At 270 degrees r becomes -90, and the dial turns on by 90 to 360, which looks the
        // same as 0.
        float r = wheel->GetRotationAbsolute();
        while (r <= -kSafePi)
            r += kSafeTwoPi;
        while (r > kSafePi)
            r -= kSafeTwoPi;
        if (wheelSpeed_ > 0.0f) {
            RotateDial(-r);
        } else {
            // No speed would turn for ever: back at once.
            wheel->SetRotationAbsolute(wheel->GetRotationAbsolute() - r);
        }
        PlayRotateSound(kResetSoundSteps);
    }
    // Old turns no longer match strips that are back at their start, so none may be left to undo.
    rotations_.clear();
    amounts_.clear();
}

void CBasementSafeMinigame::Destroy() {
    // strips_ shares ownership of the strips, so they are let go before the base class tears the
    // minigame down.
    strips_.clear();
    pending_.reset();
    CBaseMinigame::Destroy();
}

bool CBasementSafeMGRotateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBasementSafeMGRotateAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CBasementSafeMinigame>(
                                      "", "Minigame", VELTO_FIELD_OFFSET(C, minigame_))),
                                  "Select connected minigame") != nullptr;
    ok = classInfo->AddField(CreateUIntField("", "Rotation Amount", VELTO_FIELD_OFFSET(C, amount_))) != nullptr && ok;
    return classInfo->AddField(CreateBoolField("", "Rotate Right", VELTO_FIELD_OFFSET(C, right_))) != nullptr && ok;
}

CBasementSafeMGRotateAction::CBasementSafeMGRotateAction() = default;
CBasementSafeMGRotateAction::~CBasementSafeMGRotateAction() = default;

void CBasementSafeMGRotateAction::CollectCodeResourceNames(std::vector<std::string>& sounds,
                                                           std::vector<std::string>& textKeys) const {
    CActionLogic::CollectCodeResourceNames(sounds, textKeys);
    // The sound depends on the amount set for this action, which need not be one of the turn
    // functions' steps, so the action lists its own.
    sounds.push_back(CBasementSafeMinigame::RotateSoundName(static_cast<std::int32_t>(amount_)));
}

bool CBasementSafeMGRotateAction::Execute() {
    const std::shared_ptr<CBasementSafeMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return false;
    // The result is not passed on: the action returns true even if the safe refuses the turn, and
    // false only when its reference leads to no minigame.
    minigame->RequestRotation(static_cast<std::int32_t>(amount_), right_, false);
    return true;
}

bool CBasementSafeMGUndoAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBasementSafeMGUndoAction;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CBasementSafeMinigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_))) !=
           nullptr;
}

CBasementSafeMGUndoAction::CBasementSafeMGUndoAction() = default;
CBasementSafeMGUndoAction::~CBasementSafeMGUndoAction() = default;

bool CBasementSafeMGUndoAction::Execute() {
    const std::shared_ptr<CBasementSafeMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return false;
    // As with the rotate action, true means that the minigame was found, not that there was a turn
    // to undo.
    minigame->Undo();
    return true;
}

} // namespace Velto
