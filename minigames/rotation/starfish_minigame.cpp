/*
 * Turns starfish by a fifth at a time and compares the gems they bring to three pairs of panels. A
 * click on a resting starfish lowers its target state and fires a trigger, which starts the fade
 * of the notifiers connected to it. Starfish and notifiers then run their own timers over the same
 * rotation time, and the notifiers change their picture halfway. When a turn ends the minigame
 * compares the panels, but only if no starfish is still turning, and finishes when all three pairs
 * match.
 */
#include "minigames/rotation/starfish_minigame.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/rotation/rotation_input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CStarfishObject, CMinigameObject, "CStarfishObject", 0);
VELTO_RTTI_CLASS(CStarfishNotifier, CPanel, "CStarfishNotifier", 0);
VELTO_RTTI_CLASS(CStarfishMinigame, CBaseMinigame, "CStarfishMinigame", 0);

namespace {

// A full turn in radians. Five states share it, so one step is about 1.2566, or 72 degrees.
constexpr float kFullTurn = 6.2831855f;
constexpr const char* kGemNames[5] = {"First gem", "Second gem", "Third gem", "Fourth gem", "Fifth gem"};
// The order makes the pairs: EvaluateMatches compares entries 0 and 1, 2 and 3, 4 and 5.
constexpr const char* kNotifierNames[6] = {"StarfishNotifier1a", "StarfishNotifier1b", "StarfishNotifier2a",
                                           "StarfishNotifier2b", "StarfishNotifier3a", "StarfishNotifier3b"};

// 1 to 3 from one draw; 0 and 4 are never drawn.
std::int32_t DrawStartState() {
    // The negative divisor turns the draw into 0 down to -0.9999, and trunc cuts towards zero: a
    // draw of 0 gives 1, 5000 gives 1 - (-1) = 2 and 9999 gives 1 - (-2) = 3. State 0 is the one
    // ApplySolution sets.
    const int r = EngineRand() % 10000;
    const float v = static_cast<float>(r / -10000.0);
    return 1 - static_cast<std::int32_t>(std::trunc(v * 3.0));
}

} // namespace

// The starfish.

bool CStarfishObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStarfishObject;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(std::move(field)), flags);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "current_gem", VELTO_FIELD_OFFSET(C, currentGem_)), kFieldFlagReported);
    add(CreateIntField("", "target_gem", VELTO_FIELD_OFFSET(C, targetGem_)), kFieldFlagReported);
    add(CreateReferenceField<CPanel>("", "State element", VELTO_FIELD_OFFSET(C, stateElement_)), 0);
    add(CreateFloatField("", "base_rotation", VELTO_FIELD_OFFSET(C, baseRotation_)), kFieldFlagReported);
    add(CreateFloatField("", "current_rot_time", VELTO_FIELD_OFFSET(C, currentRotTime_)), kFieldFlagReported);
    add(CreateFloatField("", "Rotation time", VELTO_FIELD_OFFSET(C, rotationTime_)), 0);
    for (std::size_t k = 0; k < 5; ++k)
        ok = SetFieldSecondText(add(CreateStringField("", kGemNames[k],
                                                      static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, gems_) +
                                                                                 k * sizeof(std::string))),
                                    kFieldFlagFileName),
                                kRotationImageFilter) != nullptr &&
             ok;
    add(CreateIntField("", "Solution gem", VELTO_FIELD_OFFSET(C, solutionGem_)), 0);
    add(CreateIntField("", "First connection", VELTO_FIELD_OFFSET(C, firstConnection_)), 0);
    add(CreateIntField("", "Second connection", VELTO_FIELD_OFFSET(C, secondConnection_)), 0);
    add(CreateIntField("", "Initial state", VELTO_FIELD_OFFSET(C, initialState_)), 0);
    add(CreateBoolField("", "initialized_starfish", VELTO_FIELD_OFFSET(C, initialized_)), 0);
    for (const char* event : {kRotationStarted, kRotationFinished})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    // Both events can hold scene actions, but only the start is a trigger as well; the notifiers
    // connect to it in their OnLoaded.
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kRotationStarted)) != nullptr && ok;
    return ok;
}

CStarfishObject::CStarfishObject() = default;
CStarfishObject::~CStarfishObject() = default;

std::shared_ptr<CStarfishMinigame> CStarfishObject::GetMinigame() {
    if (std::shared_ptr<CStarfishMinigame> cached = minigame_.lock())
        return cached;
    // Only the direct parent is tried. A starfish placed deeper finds no minigame and then neither
    // answers clicks nor turns.
    std::shared_ptr<CStarfishMinigame> parent = DynamicCast<CStarfishMinigame>(GetParent());
    minigame_ = parent;
    return parent;
}

float CStarfishObject::GetRotationTime() const {
    // A time of 0 or less is replaced, because Update and the notifiers' fade divide by this
    // value.
    return rotationTime_ > 0.0f ? rotationTime_ : kShortestRotationTime;
}

// The state is a double so that a turn can ask for angles between rests: with a base rotation of
// 0, state 2 gives about 2.5133 and 2.5 gives about 3.1416.
float CStarfishObject::RestAngle(double state) const {
    return static_cast<float>(state * (static_cast<double>(kFullTurn) / 5.0) + baseRotation_);
}

const std::string& CStarfishObject::GemAt(std::int32_t arm, std::int32_t state) const {
    std::int64_t d = static_cast<std::int64_t>(arm) - state;
    // Wraps a negative difference into 0 to 4: arm 1 in state 3 gives -2 + 5 = 3, and -6 gives -6
    // + 5 + 5 = 4. The 64-bit subtraction cannot overflow. Differences above 4 are not wrapped and
    // give the first gem.
    if (d < 0)
        d = d + 5 + 5 * ((-d - 1) / 5);
    return d >= 1 && d <= 4 ? gems_[static_cast<std::size_t>(d)] : gems_[0];
}

void CStarfishObject::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::MouseClick(button, position);
    const std::shared_ptr<CStarfishMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsInteractive() || minigame->IsTimeFrozen() || !IsPressButton(button))
        return;
    if (targetGem_ == currentGem_) {
        currentRotTime_ = 0.0f;
        // From state 0 this gives -1, and the actions and the trigger run before the value is
        // wrapped to 4 below.
        --targetGem_;
        // The actions before the trigger that starts the notifiers' fades.
        RunEventActions(kRotationStarted);
        FireTrigger(kRotationStarted);
    }
    // A remainder, not a loop: a saved state far below 0 must not spin for long.
    if (targetGem_ < 0)
        targetGem_ = static_cast<std::int32_t>((static_cast<std::int64_t>(targetGem_) % 5 + 5) % 5);
}

void CStarfishObject::Update(float seconds) {
    CMinigameObject::Update(seconds);
    const std::shared_ptr<CStarfishMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsInteractive() || currentGem_ == targetGem_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const float duration = GetRotationTime();
    currentRotTime_ += seconds;
    if (currentRotTime_ > duration) {
        RunEventActions(kRotationFinished);
        currentRotTime_ = duration;
        // The end angle comes from the state before the turn, not from targetGem_. A turn from 0
        // has target 4 but is animated from 0 to -1; both are the same pose, and -1 ends the
        // motion without a jump in the angle's value.
        SetRotationAbsolute(RestAngle(static_cast<double>(currentGem_) - 1.0));
        // EvaluateMatches gives up while a starfish is turning, so the state has to catch up
        // first.
        currentGem_ = targetGem_;
        minigame->EvaluateMatches();
        return;
    }
    SetRotationAbsolute(RestAngle(static_cast<double>(currentGem_) - currentRotTime_ / duration));
}

void CStarfishObject::OnLoaded() {
    CMinigameObject::OnLoaded();
    const bool tool = IsToolHierarchy(*this);
    const std::shared_ptr<CStarfishMinigame> minigame = GetMinigame();
    // Runs on the first load only, and initialized_ is a registered field for that purpose: taking
    // the base again from a starfish already turned would shift all its rest angles. A negative
    // initial state asks for a random one.
    if (minigame && !initialized_ && !tool) {
        baseRotation_ = GetRotationAbsolute();
        targetGem_ = initialState_ >= 0 ? initialState_ : DrawStartState();
        initialized_ = true;
    }
    if (tool)
        return;
    // A turn running when the game was saved ends here at once.
    SetRotationAbsolute(RestAngle(targetGem_));
    currentGem_ = targetGem_;
    if (minigame)
        minigame->EvaluateMatches();
}

void CStarfishObject::ApplySolution() {
    targetGem_ = 0;
    SetRotationAbsolute(baseRotation_);
    currentGem_ = 0;
    if (const std::shared_ptr<CStarfishMinigame> minigame = GetMinigame())
        minigame->EvaluateMatches();
}

// The notifier.

bool CStarfishNotifier::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStarfishNotifier;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(
             CreateReferenceField<CStarfishObject>("", "Starfish object", VELTO_FIELD_OFFSET(C, starfish_))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateIntField("", "Starfish connection", VELTO_FIELD_OFFSET(C, connection_))) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "is_fading", VELTO_FIELD_OFFSET(C, fading_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    for (const char* event : {kMatchGained, kMatchLost})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    // Registered by name because OnLoaded connects the trigger through the text "FadeStart"; the
    // two must stay the same.
    ok = classInfo->AddFunction(MakeFunctionDef("FadeStart", &C::FadeStart)) != nullptr && ok;
    return ok;
}

CStarfishNotifier::CStarfishNotifier() = default;
CStarfishNotifier::~CStarfishNotifier() = default;

// Connection 0 selects the first connection and every other number the second. The target form is
// needed in mid-turn, when the starfish's current state is still the old one.
const std::string& CStarfishNotifier::ShownGem(const CStarfishObject& starfish, bool target) const {
    if (connection_ == 0)
        return target ? starfish.GetFirstConnectionTargetGem() : starfish.GetFirstConnectionGem();
    return target ? starfish.GetSecondConnectionTargetGem() : starfish.GetSecondConnectionGem();
}

void CStarfishNotifier::RefreshTexture() {
    if (const std::shared_ptr<CStarfishObject> starfish = starfish_.Lock())
        SetTexture(ShownGem(*starfish, false));
}

void CStarfishNotifier::SetMatched(bool matched) {
    // Actions run on a change only, so repeated evaluations with the same outcome stay silent.
    // They run before matched_ takes the new value.
    if (matched != matched_) {
        const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
        RunEventActions(matched ? kMatchGained : kMatchLost);
    }
    matched_ = matched;
}

void CStarfishNotifier::FadeStart() {
    if (!starfish_.Lock())
        return;
    // The three are reset together: a swapped_ left over from the last fade would keep the old
    // picture.
    fading_ = true;
    swapped_ = false;
    timer_ = 0.0f;
}

void CStarfishNotifier::OnLoaded() {
    CPanel::OnLoaded();
    RefreshTexture();
    if (const std::shared_ptr<CStarfishObject> starfish = starfish_.Lock())
        starfish->ConnectTriggerOnce(CStarfishObject::kRotationStarted, LockSelf(), "FadeStart", false);
}

void CStarfishNotifier::Update(float seconds) {
    CPanel::Update(seconds);
    if (!fading_)
        return;
    const std::shared_ptr<CStarfishObject> starfish = starfish_.Lock();
    if (!starfish) {
        // The starfish went during the fade: the panel comes back as it is.
        fading_ = false;
        SetAlpha(1.0f);
        return;
    }
    timer_ += seconds;
    const float duration = starfish->GetRotationTime();
    const float half = duration * 0.5f;
    float alpha = 0.0f;
    // With a duration of 1, a timer of 0.2 gives alpha 0.6 on the way out and 0.75 gives 0.5 on
    // the way back; 1.2 is cut to 1 and ends at full alpha.
    if (timer_ < half) {
        alpha = 1.0f - timer_ / half;
    } else {
        if (timer_ > duration) {
            fading_ = false;
            timer_ = duration;
        }
        // Tested apart from the timing so that the picture is changed once per fade, even when one
        // long frame jumps from the first half past the end.
        if (!swapped_) {
            SetTexture(ShownGem(*starfish, true));
            swapped_ = true;
        }
        alpha = (timer_ - half) / half;
    }
    SetAlpha(alpha);
}

// The minigame.

bool CStarfishMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStarfishMinigame;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    for (std::size_t k = 0; k < 6; ++k)
        ok = classInfo->AddField(CreateReferenceField<CStarfishNotifier>(
                 "", kNotifierNames[k],
                 static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, notifiers_) +
                                            k * sizeof(reference_ptr<CStarfishNotifier>)))) != nullptr &&
             ok;
    return ok;
}

CStarfishMinigame::CStarfishMinigame() = default;
CStarfishMinigame::~CStarfishMinigame() = default;

void CStarfishMinigame::CollectStarfish() {
    starfish_.clear();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    if (const std::shared_ptr<CHierarchyObjectCollection> found =
            hierarchy->CollectObjectsOfClass(CStarfishObject::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
            if (std::shared_ptr<CStarfishObject> starfish = DynamicCast<CStarfishObject>(object))
                starfish_.emplace_back(starfish);
}

void CStarfishMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    CollectStarfish();
}

void CStarfishMinigame::EvaluateMatches() {
    // Strong references keep the panels alive while SetMatched runs scene actions. All six must
    // exist; with one missing, no mark changes and the minigame does not finish here.
    std::array<std::shared_ptr<CStarfishNotifier>, 6> panels;
    for (std::size_t k = 0; k < 6; ++k) {
        panels[k] = notifiers_[k].Lock();
        if (!panels[k])
            return;
    }
    for (const reference_ptr<CStarfishObject>& entry : starfish_)
        if (const std::shared_ptr<CStarfishObject> starfish = entry.Lock(); starfish && starfish->IsTurning())
            return;
    bool all = true;
    for (std::size_t pair = 0; pair < 3; ++pair) {
        CStarfishNotifier& a = *panels[2 * pair];
        CStarfishNotifier& b = *panels[2 * pair + 1];
        const bool match = a.GetTextureName() == b.GetTextureName();
        a.SetMatched(match);
        b.SetMatched(match);
        // There is no early exit on a mismatch, as the later pairs still need their marks updated.
        all = all && match;
    }
    if (all)
        Finish();
}

void CStarfishMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A copy, since ApplySolution evaluates the matches, whose actions could change starfish_
    // during the loop.
    const std::vector<reference_ptr<CStarfishObject>> list = starfish_;
    for (const reference_ptr<CStarfishObject>& entry : list)
        if (const std::shared_ptr<CStarfishObject> starfish = entry.Lock())
            starfish->ApplySolution();
    // ApplySolution starts no fade, so the panels get their new pictures here, once the starfish
    // are in state 0.
    for (const reference_ptr<CStarfishNotifier>& entry : notifiers_)
        if (const std::shared_ptr<CStarfishNotifier> notifier = entry.Lock())
            notifier->RefreshTexture();
    Finish();
}

} // namespace Velto
