/*
 * Runs a dial puzzle in which a button press turns the dial and the landing flips one piece. A
 * press reaches PadlockButtonPressed, which calls Rotate on the dial; Rotate only plans the turn,
 * and the dial's Update moves the angle until it lands and toggles the piece there. The minigame's
 * own Update watches IsSolved, starts the turn back to the base angle and calls Finish when that
 * is done. CollectPieces has to run before play, because a dial without pieces counts as solved;
 * BuildBoard and OnLoaded both call it.
 */
#include "minigames/pack_b/padlock_minigame.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/framework/forwarder.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CPadlockObject, CPanel, "CPadlockObject", 0);
VELTO_RTTI_CLASS(CPadlockMinigame, CBaseMinigame, "CPadlockMinigame", 0);
VELTO_RTTI_CLASS(CPadlockPiece, CPanel, "CPadlockPiece", 0);
VELTO_RTTI_CLASS(CPadlockButton, CButton, "CPadlockButton", 0);

namespace {

constexpr float kPadlockPi = 3.1415927f;
constexpr float kPadlockTwoPi = 6.2831855f;
// A handful of single steps after the bulk correction settles any rounding; an unbounded
// loop would hang on a value too large for one step to change.
constexpr int kSettleSteps = 4;

// The end angle moved by whole turns until it is not above the limit.
float NotAbove(float value, float limit) {
    // The negated test also returns NaN unchanged, since NaN compares false. An infinite value is
    // left alone too, as no number of turns would bring it back.
    if (!(value > limit) || !std::isfinite(value))
        return value;
    // Rounding up gives the fewest turns that are enough. With value 7.0 and limit 0.5 the ratio
    // is about 1.03, so two turns come off and leave about -5.57; one turn would leave 0.72, still
    // above the limit.
    value -= std::ceil((value - limit) / kPadlockTwoPi) * kPadlockTwoPi;
    for (int step = 0; step < kSettleSteps && value > limit; ++step)
        value -= kPadlockTwoPi;
    return value;
}

float NotBelow(float value, float limit) {
    if (!(value < limit) || !std::isfinite(value))
        return value;
    value += std::ceil((limit - value) / kPadlockTwoPi) * kPadlockTwoPi;
    for (int step = 0; step < kSettleSteps && value < limit; ++step)
        value += kPadlockTwoPi;
    return value;
}

// Into [0, 2π], as the dial rests.
float WrapRestAngle(float angle) {
    if (!std::isfinite(angle))
        return angle;
    // Exactly 2π is kept and not folded to 0. fmod keeps the sign of its input, so a negative
    // remainder needs one more turn: -0.79 becomes about 5.49.
    if (angle > kPadlockTwoPi || angle < 0.0f) {
        angle = std::fmod(angle, kPadlockTwoPi);
        if (angle < 0.0f)
            angle += kPadlockTwoPi;
    }
    return angle;
}

// Searches the whole hierarchy; the object passed in serves only to find it, so pieces need not be
// children of the dial. Without a hierarchy the list is empty.
template <class T>
std::vector<std::shared_ptr<T>> CollectOfClass(const CHierarchyObject& object) {
    std::vector<std::shared_ptr<T>> found;
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return found;
    if (const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(T::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects())
            if (std::shared_ptr<T> typed = DynamicCast<T>(each))
                found.push_back(std::move(typed));
    return found;
}

} // namespace

// CPadlockPiece

bool CPadlockPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPadlockPiece;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Piece number", VELTO_FIELD_OFFSET(C, number_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Texture - state 0", VELTO_FIELD_OFFSET(C, offTexture_)), kImageFileFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Texture - state 1", VELTO_FIELD_OFFSET(C, onTexture_)), kImageFileFilter),
        kFieldFlagFileName);
    add(CreateIntField("", "Initial state", VELTO_FIELD_OFFSET(C, initialState_)), 0);
    add(CreateIntField("", "Current state", VELTO_FIELD_OFFSET(C, state_)), kFieldFlagReported);
    return ok;
}

CPadlockPiece::CPadlockPiece() = default;
CPadlockPiece::~CPadlockPiece() = default;

void CPadlockPiece::ShowState() { SetTexture(state_ == 0 ? offTexture_ : onTexture_); }

void CPadlockPiece::OnLoaded() {
    CPanel::OnLoaded();
    // A starting state of 0 or more is applied once and then replaced by -1. If OnLoaded runs
    // again with -1 in place, the state the piece has reached is kept.
    if (initialState_ >= 0) {
        state_ = initialState_;
        initialState_ = -1;
    }
    ShowState();
}

void CPadlockPiece::Toggle() {
    state_ = 1 - state_;
    ShowState();
}

void CPadlockPiece::SetOn() {
    state_ = 1;
    SetTexture(onTexture_);
}

// CPadlockObject

bool CPadlockObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPadlockObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Pieces count", VELTO_FIELD_OFFSET(C, piecesCount_)), 0);
    add(CreateIntField("", "Current piece", VELTO_FIELD_OFFSET(C, currentPiece_)), kFieldFlagReported);
    add(CreateIntField("", "Target piece", VELTO_FIELD_OFFSET(C, targetPiece_)), kFieldFlagReported);
    add(CreateFloatField("", "Base rotation", VELTO_FIELD_OFFSET(C, baseRotation_)), kFieldFlagReported);
    add(CreateFloatField("", "Piece rotation time", VELTO_FIELD_OFFSET(C, stepTime_)), 0);
    add(CreateBoolField("", "loaded", VELTO_FIELD_OFFSET(C, loaded_)), kFieldFlagReported);
    add(CreateFloatField("", "Start rotation", VELTO_FIELD_OFFSET(C, startRotation_)), kFieldFlagReported);
    add(CreateFloatField("", "End rotation", VELTO_FIELD_OFFSET(C, endRotation_)), kFieldFlagReported);
    add(CreateFloatField("", "AnimationTime", VELTO_FIELD_OFFSET(C, animationTime_)), kFieldFlagReported);
    return ok;
}

CPadlockObject::CPadlockObject() = default;
CPadlockObject::~CPadlockObject() = default;

void CPadlockObject::OnCreated(bool createdWhileLoading) { CPanel::OnCreated(createdWhileLoading); }

void CPadlockObject::OnLoaded() {
    CPanel::OnLoaded();
    // The base angle is read from the dial only the first time. On a later load the dial may be
    // turned, and reading it then would shift the positions by that turn.
    if (!loaded_) {
        baseRotation_ = GetRotation();
        loaded_ = true;
    }
}

bool CPadlockObject::IsSolved() const {
    return std::all_of(pieces_.begin(), pieces_.end(),
                       [](const std::shared_ptr<CPadlockPiece>& piece) { return piece->GetState() == 1; });
}

// Once sorted, a piece is found by its index in the list and not by its number: numbers 2, 5 and 9
// end up at positions 0, 1 and 2.
void CPadlockObject::CollectPieces() {
    pieces_ = CollectOfClass<CPadlockPiece>(*this);
    // Equal numbers keep their collection order, so the toggles are reproducible.
    std::stable_sort(pieces_.begin(), pieces_.end(),
                     [](const std::shared_ptr<CPadlockPiece>& a, const std::shared_ptr<CPadlockPiece>& b) {
                         return a->GetNumber() < b->GetNumber();
                     });
}

void CPadlockObject::SetAllPiecesOn() {
    for (const std::shared_ptr<CPadlockPiece>& piece : pieces_)
        piece->SetOn();
}

void CPadlockObject::Rotate(bool left, std::int32_t count) {
    // A dial of no positions has no step angle.
    if (piecesCount_ < 1 || IsTurning() || IsSolved())
        return;
    // The target is not wrapped yet, because Update times the turn by the plain distance. On a
    // dial of 8, left by 1 from position 7 aims at 8, and right by 1 from 0 aims at -1.
    targetPiece_ = left ? currentPiece_ + count : currentPiece_ - count;
    startRotation_ = GetRotation();
    endRotation_ = baseRotation_ - (kPadlockTwoPi / static_cast<float>(piecesCount_)) * static_cast<float>(targetPiece_);
    // A left turn never increases the angle, a right one never decreases it.
    endRotation_ = left ? NotAbove(endRotation_, startRotation_) : NotBelow(endRotation_, startRotation_);
    // At most one full turn.
    endRotation_ = NotAbove(endRotation_, startRotation_ + kPadlockTwoPi);
    // With 8 positions, base 0 and the dial resting at position 7 (angle π/4), a left turn by 1
    // gives an end angle of -2π. That is more than a turn below the start, so one turn is added
    // back and the dial moves from π/4 to 0.
    endRotation_ = NotBelow(endRotation_, startRotation_ - kPadlockTwoPi);
    animationTime_ = 0.0f;
}

void CPadlockObject::Update(float seconds) {
    CPanel::Update(seconds);
    // A solved dial stops writing its own angle, even in mid-turn, which leaves the angle to the
    // minigame's closing rotation.
    if (!IsTurning() || IsSolved())
        return;
    animationTime_ += seconds;
    // Three steps at 0.2 seconds take 0.6 seconds. The 64-bit subtraction cannot overflow, however
    // far apart the two positions are.
    const float duration =
        static_cast<float>(std::abs(static_cast<std::int64_t>(targetPiece_) - currentPiece_)) * stepTime_;
    if (duration > animationTime_) {
        SetRotation(startRotation_ + (animationTime_ / duration) * (endRotation_ - startRotation_));
        return;
    }
    currentPiece_ = targetPiece_;
    SetRotation(endRotation_);
    if (piecesCount_ >= 1) {
        // In C++ the result of % takes the sign of the left operand, so the count is added before
        // the second %. On a dial of 8, -1 becomes 7 and 8 becomes 0.
        currentPiece_ = ((currentPiece_ % piecesCount_) + piecesCount_) % piecesCount_;
        targetPiece_ = currentPiece_;
    }
    SetRotation(WrapRestAngle(GetRotation()));
    // piecesCount_ is set independently of the pieces found, so a position may have no piece;
    // landing there toggles nothing.
    if (currentPiece_ >= 0 && static_cast<std::size_t>(currentPiece_) < pieces_.size())
        pieces_[static_cast<std::size_t>(currentPiece_)]->Toggle();
}

// CPadlockButton

bool CPadlockButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPadlockButton;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", "Left rotation", VELTO_FIELD_OFFSET(C, leftRotation_))) != nullptr;
    return classInfo->AddField(CreateIntField("", "Element count", VELTO_FIELD_OFFSET(C, elementCount_))) != nullptr &&
           ok;
}

CPadlockButton::CPadlockButton() = default;
CPadlockButton::~CPadlockButton() = default;

// CPadlockMinigame

bool CPadlockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPadlockMinigame;
    const bool ok = classInfo->AddFunction(MakeFunctionDef("PadlockButtonPressed", &C::PadlockButtonPressed)) != nullptr;
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CPadlockObject>("", "Padlock", VELTO_FIELD_OFFSET(C, padlock_))),
                           kFieldFlagReported) != nullptr &&
           ok;
}

CPadlockMinigame::CPadlockMinigame() = default;
CPadlockMinigame::~CPadlockMinigame() = default;

void CPadlockMinigame::BuildBoard() {
    const std::vector<std::shared_ptr<CPadlockObject>> dials = CollectOfClass<CPadlockObject>(*this);
    if (dials.empty())
        return;
    padlock_ = dials.front();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CPadlockButton>& button : CollectOfClass<CPadlockButton>(*this))
        if (self)
            button->ConnectTriggerOnce("OnClick", self, "PadlockButtonPressed", false);
    if (const std::shared_ptr<CPadlockObject> dial = padlock_.Lock())
        dial->CollectPieces();
}

void CPadlockMinigame::PadlockButtonPressed(const SEventCallInfo& info) {
    if (!info.sender)
        return;
    const std::shared_ptr<CPadlockObject> dial = padlock_.Lock();
    if (!dial || dial->IsSolved())
        return;
    const std::shared_ptr<CPadlockButton> button = DynamicCast<CPadlockButton>(info.sender);
    if (!button)
        return;
    dial->Rotate(button->IsLeftRotation(), button->GetElementCount());
}

void CPadlockMinigame::RotateToBase() {
    const std::shared_ptr<CPadlockObject> dial = padlock_.Lock();
    if (!dial)
        return;
    // RotateObject is given the difference, not the final angle. A difference beyond half a turn
    // is folded to the shorter way: with base 0 and the dial at 4.71, -4.71 becomes about 1.57.
    float angle = dial->GetBaseRotation() - dial->GetRotation();
    if (std::fabs(angle) > kPadlockPi)
        angle = angle > 0.0f ? angle - kPadlockTwoPi : angle + kPadlockTwoPi;
    const float duration = std::fabs(angle) > kSlowTurnAngle ? 1.0f : 0.1f;
    finalRotation_ = RotateObject(dial, angle, duration, 0.0f);
}

void CPadlockMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!IsActive() || IsFinished())
        return;
    const std::shared_ptr<CPadlockObject> dial = padlock_.Lock();
    // finalRotation_ also marks that the closing turn has begun; without that test a new rotation
    // would start on each update.
    if (dial && !finalRotation_ && dial->IsSolved())
        RotateToBase();
    if (finalRotation_ && finalRotation_->IsDone())
        Finish();
}

// Only starts the closing turn; Update calls Finish when it is done. Turning the pieces on first
// makes IsSolved true, so the dial drops a turn still in progress.
void CPadlockMinigame::Solve() {
    const std::shared_ptr<CPadlockObject> dial = padlock_.Lock();
    if (!dial)
        return;
    dial->SetAllPiecesOn();
    RotateToBase();
}

void CPadlockMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // A rotation held from before the load is dropped, and Update starts a new one if the dial is
    // solved. The dial's list of pieces is not a registered field, so it is gathered again below.
    finalRotation_.reset();
    if (const std::shared_ptr<CPadlockObject> dial = padlock_.Lock())
        dial->CollectPieces();
}

} // namespace Velto
