/*
 * Adds a three-sine wave to properties of 2D objects as an offset from stored rest values, so a
 * frame's result does not build on the last frame's. On load a waver draws its random phases and
 * gathers its targets. An update then advances the phase and the queued transitions in StepWave,
 * gets one value for the frame and adds it to each property chosen by the affect mask. CWaver
 * passes that value to its elements, which keep their own rest state, while CWaver2 applies it
 * through a list of rest states parallel to its references. Loading has to come first, because it
 * sets up both the wave and the targets.
 */
#include "game/effects/waver.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Velto {

VELTO_RTTI_CLASS(CWaverBase, CHierarchyObject, "CWaverBase", 4);
VELTO_RTTI_CLASS(CWaver, CWaverWaveOwner, "CWaver", 0);
VELTO_RTTI_CLASS(CWaver2, CWaverWaveOwner, "CWaver2", 0);
VELTO_RTTI_CLASS(CWaverElement, CHierarchyObject, "CWaverElement", 8);

namespace {

constexpr float kPi = 3.1415927f;
// 3.14 / 180: values of the rotation count in degrees.
constexpr float kDegree = 0.017444445f;
// A field holding a derived or captured value.
constexpr std::uint32_t kDerived = kFieldFlagReported;

// An object without an owning hierarchy counts as running, not as being edited.
bool InEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

float Multiplier(float randomize) { return 1.0f / (randomize * randomize + randomize + 1.0f); }

// Both rest states apply alike; the saved values come from the element or the record.
struct SRest {
    // Move and SWaverTargetState::Apply fill this by position, so a change of the member order has
    // to be made in both as well.
    float x, y, width, height, scaleX, scaleY, rotation, alpha;
};

[[gnu::always_inline]] inline void ApplyRestPosition(CHierarchyObject2D& target, float restX, float restY, float value,
                                                     std::uint32_t mask) {
    const bool x = (mask & kWaverAffectX) != 0;
    const bool y = (mask & kWaverAffectY) != 0;
    // Position is set as a pair, so the axis that is not driven is written back with its current
    // value and movement from elsewhere survives on it. With neither axis driven the setter is not
    // called.
    if (x || y) {
        const vec2& current = target.GetPosition();
        target.SetPosition({x ? restX + value : current.x, y ? restY + value : current.y});
    }
}

// The properties apply in this order, each from the rest values read before the first.
[[gnu::always_inline]] inline void ApplyRest(CHierarchyObject2D& target, const SRest& rest, float value,
                                             std::uint32_t mask) {
    ApplyRestPosition(target, rest.x, rest.y, value, mask);
    // The wave value counts as degrees here while the rest rotation is in radians: a value of 90
    // adds 1.57.
    if (mask & kWaverAffectRotation)
        target.SetRotation(rest.rotation + value * kDegree);
    if (mask & kWaverAffectWidth)
        target.SetWidth(rest.width + value);
    if (mask & kWaverAffectHeight)
        target.SetHeight(rest.height + value);
    if (mask & kWaverAffectAlpha) {
        // Only alpha starts from the rest state. Red, green and blue are read from the target now,
        // so a tint changed since the capture is kept.
        color colour = target.GetColor();
        colour.a = rest.alpha + value;
        target.SetColor(colour);
    }
    const bool scaleX = (mask & kWaverAffectScaleX) != 0;
    const bool scaleY = (mask & kWaverAffectScaleY) != 0;
    // Works like the position: an undriven scale axis keeps what the target has at this moment.
    if (scaleX || scaleY) {
        const vec2& current = target.GetScale();
        target.SetScale({scaleX ? rest.scaleX + value : current.x, scaleY ? rest.scaleY + value : current.y});
    }
}

} // namespace

// --- the wave ---

namespace {

// Compute and Next, inline in a waver's frame.
[[gnu::always_inline]] inline float ComputeWave(const SWaverWave& wave, float at, float withAmplitude) {
    // The phase is counted in cycles, so 2 pi turns it into an angle. With a phase shift of 0.25
    // at phase 0, d is pi / 2 and the main sine is at its peak of 1.
    const float d = static_cast<float>((static_cast<double>(wave.phaseShift) + at) * kPi * 2.0);
    // Each sine's argument is a float: the float sine gives the double sine's value rounded.
    const float s0 = std::sin(d);
    // The second and third sines run at a half and about a third of the main speed, each from its
    // own random phase, so wavers with equal settings drift apart once randomize is above 0.
    const float s1 = std::sin(static_cast<float>(wave.randomPhase1 + static_cast<double>(d) * 0.5));
    const float s2 = std::sin(static_cast<float>(wave.randomPhase2 + static_cast<double>(d) * 0.33333));
    const float r2 = static_cast<float>(static_cast<double>(wave.randomize) * wave.randomize);
    // The weights are 1, randomize and randomize squared. At randomize 0 only the main sine is
    // left, and the result is s0 * multiplier * amplitude + offset. The offset is added last, so
    // the amplitude does not scale it.
    return static_cast<float>((static_cast<double>(s2) * r2 + (s0 + static_cast<double>(s1) * wave.randomize)) *
                                  wave.amplitudeMultiplier * withAmplitude +
                              wave.amplitudeOffset);
}

[[gnu::always_inline]] inline float NextWave(SWaverWave& wave, float oldTime) {
    // Without a hand-over the value depends on the phase alone and lastValue is not read.
    if (wave.blend == 0.0f)
        return ComputeWave(wave, wave.time, wave.amplitude);
    // Both phases are evaluated with the new amplitude, so their difference is pure movement of
    // the wave without the jump between amplitudes. Adding it to the last value shown continues
    // smoothly from there. With a last value of 5, before 8 and now 9, continued is 6.
    const float before = ComputeWave(wave, oldTime, wave.amplitude);
    const float now = ComputeWave(wave, wave.time, wave.amplitude);
    const float continued =
        static_cast<float>(static_cast<float>(now - before) + static_cast<double>(wave.lastValue));
    // The distance to the true wave becomes blend * (lastValue - before). At blend 1 the example
    // gives 6, still 3 below the wave; at 0.5 it gives 7.5, so the gap has halved.
    const float value = static_cast<float>((1.0 - wave.blend) * now + static_cast<double>(wave.blend) * continued);
    // The hand-over ends once the blend or the remaining gap is negligible; from the next call the
    // plain wave is returned. Otherwise the blend shrinks only in frames where the value moved
    // towards the wave without reaching it, as 5 to 6 does with the wave at 9.
    if (wave.blend <= 0.01f || std::fabs(value - now) < 0.01f)
        wave.blend = 0.0f;
    else if ((value > wave.lastValue && value < now) || (value < wave.lastValue && value > now))
        wave.blend *= 0.9995f;
    return value;
}

} // namespace

float SWaverWave::Compute(float at, float withAmplitude) const { return ComputeWave(*this, at, withAmplitude); }

float SWaverWave::Next(float oldTime) { return NextWave(*this, oldTime); }

// --- CWaverBase ---

CWaverBase::CWaverBase() { objectFlags_ |= kActive; }

// Switching off stops the phase as well, because StepWave returns before it advances the time.
// Switching on again resumes from the same phase. Targets are not put back to rest here.
void CWaverBase::SetActive(bool on) {
    if (on)
        objectFlags_ |= kActive;
    else
        objectFlags_ &= ~kActive;
}

// The base keeps no queue, so a request made on it is dropped; CWaverWaveOwner overrides this with
// one that stores it.
void CWaverBase::AddTransition(float, float, float, std::uint32_t, float) {}

// The object flags and the affect mask use different bit positions, hence the table. kX |
// kRotation, 0x14000, becomes 0x5. The result holds property bits only.
std::uint32_t CWaverBase::AffectFromFlags() const {
    static constexpr std::pair<std::uint32_t, std::uint32_t> kBits[] = {
        {kX, kWaverAffectX},         {kY, kWaverAffectY},           {kRotation, kWaverAffectRotation},
        {kWidth, kWaverAffectWidth}, {kHeight, kWaverAffectHeight}, {kScaleX, kWaverAffectScaleX},
        {kScaleY, kWaverAffectScaleY}, {kAlpha, kWaverAffectAlpha},
    };
    std::uint32_t mask = 0;
    for (const auto& [flag, bit] : kBits) {
        if (objectFlags_ & flag)
            mask |= bit;
    }
    return mask;
}

// --- what both wavers share ---

bool CWaverWaveOwner::RegisterWaveFieldsAt(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t waveOffset,
                                           std::uint16_t flagsOffset) {
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The field is added before ok is looked at, so one failure does not keep the later fields
        // from being registered.
        ok = added != nullptr && ok;
        return added;
    };
    // The wave is a member of the waver, so a field's offset is the wave's place in the derived
    // class plus the member's place in the wave.
    const auto at = [waveOffset](std::uint16_t member) { return static_cast<std::uint16_t>(waveOffset + member); };
    // OnNotification compares against the names "Amplitude" and "Randomize", so renaming either
    // here has to be matched there.
    add(CreateFloatField("", "Amplitude", at(VELTO_FIELD_OFFSET(SWaverWave, amplitude))));
    add(CreateFloatField("", "Randomize", at(VELTO_FIELD_OFFSET(SWaverWave, randomize))));
    add(CreateFloatField("", "Frequency", at(VELTO_FIELD_OFFSET(SWaverWave, frequency))));
    add(CreateFloatField("", "Phase shift", at(VELTO_FIELD_OFFSET(SWaverWave, phaseShift))));
    add(CreateFlagField("", "Active", flagsOffset, kActive));
    ApplyFieldFlags(add(CreateFloatField("", "Ampl Multipler", at(VELTO_FIELD_OFFSET(SWaverWave, amplitudeMultiplier)))),
                    kDerived);
    add(CreateFloatField("", "Auto Change Time", at(VELTO_FIELD_OFFSET(SWaverWave, autoChangeTime))));
    add(CreateFloatField("", "New Frequency", at(VELTO_FIELD_OFFSET(SWaverWave, newFrequency))));
    add(CreateFloatField("", "New Amplitude", at(VELTO_FIELD_OFFSET(SWaverWave, newAmplitude))));
    add(CreateFloatField("", "Amplitude Offset", at(VELTO_FIELD_OFFSET(SWaverWave, amplitudeOffset))));
    static constexpr std::pair<const char*, std::uint32_t> kAffectFlags[] = {
        {"X", kX},          {"Y", kY},           {"Rotation", kRotation}, {"Width", kWidth},
        {"Height", kHeight}, {"Scale X", kScaleX}, {"Scale Y", kScaleY},   {"Alpha", kAlpha},
    };
    for (const auto& [name, bit] : kAffectFlags)
        add(CreateFlagField("Affect", name, flagsOffset, bit));
    ApplyFieldFlags(add(CreateUIntField("", "Affect", at(VELTO_FIELD_OFFSET(SWaverWave, affect)))), kDerived);
    return ok;
}

template <class C>
bool CWaverWaveOwner::RegisterWaveFields(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The offsets are taken in C, the concrete waver, because that is the class whose type info
    // receives the fields.
    return RegisterWaveFieldsAt(classInfo, VELTO_FIELD_OFFSET(C, wave_), VELTO_FIELD_OFFSET(C, objectFlags_));
}

void CWaverWaveOwner::AddTransition(float duration, float frequency, float amplitude, std::uint32_t mask,
                                    float delay) {
    // The start values are left unset: they are read when the delay runs out, not when the
    // transition is queued.
    SWaverTransition transition;
    transition.remaining = duration;
    transition.targetFrequency = frequency;
    transition.targetAmplitude = amplitude;
    transition.mask = mask;
    transition.delay = delay;
    wave_.transitions.push_back(transition);
}

// Entries are handled in queue order on the same two values, so where two running transitions
// drive the same parameter, the later entry decides the frame's result.
void AdvanceWaverTransitions(std::vector<SWaverTransition>& list, float seconds, float& amplitude, float& frequency) {
    std::size_t i = 0;
    while (i < list.size()) {
        SWaverTransition& transition = list[i];
        if (!transition.started) {
            transition.delay -= seconds;
            // Still waiting: the entry keeps its place and changes nothing this frame.
            if (transition.delay > 0.0f) {
                ++i;
                continue;
            }
            // Easing starts from whatever the values are now, including what earlier entries wrote
            // in this same frame.
            transition.startAmplitude = amplitude;
            transition.startFrequency = frequency;
            transition.started = true;
            // From here on delay holds the full duration, which the progress below divides by,
            // while remaining counts down.
            transition.delay = transition.remaining;
        }
        // The starting frame already counts towards the duration. With a duration of 2, a delay of
        // 0.5 and frames of 0.25, the second frame starts the transition, leaves 1.75 and gives a
        // progress of 0.125; an amplitude going from 10 to 20 is then 11.25.
        transition.remaining -= seconds;
        // A duration of 0 would divide by zero, so it counts as complete and the target is reached
        // at once. The clamp below makes a frame that overshoots the end land on the target and
        // not beyond it.
        const float progress = transition.delay == 0.0f ? 1.0f : 1.0f - transition.remaining / transition.delay;
        const float share = progress <= 1.0f ? progress : 1.0f;
        if (transition.mask & SWaverChange::kAmplitude)
            amplitude = share * transition.targetAmplitude + (1.0f - share) * transition.startAmplitude;
        if (transition.mask & SWaverChange::kFrequency)
            frequency = share * transition.targetFrequency + (1.0f - share) * transition.startFrequency;
        // Erasing moves the next entry into slot i, so the index advances only when the entry
        // stays.
        if (transition.remaining <= 0.0f)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void CWaverWaveOwner::AdvanceTransitions(float seconds) {
    // The queue works on copies, and the virtual setters are called only for a value that really
    // changed, once per frame however many transitions touched it.
    float amplitude = wave_.amplitude;
    float frequency = wave_.frequency;
    AdvanceWaverTransitions(wave_.transitions, seconds, amplitude, frequency);
    if (amplitude != wave_.amplitude)
        SetAmplitude(amplitude);
    if (frequency != wave_.frequency)
        SetFrequency(frequency);
}

void CWaverWaveOwner::LoadWave() {
    // The automatic change is queued only on the first load of this object. Its time serves as
    // both delay and duration: with 3, the wave holds its values for 3 seconds and then eases to
    // the new ones over another 3.
    if (!wave_.initialised && wave_.autoChangeTime != 0.0f)
        AddTransition(wave_.autoChangeTime, wave_.newFrequency, wave_.newAmplitude,
                      SWaverChange::kFrequency | SWaverChange::kAmplitude, wave_.autoChangeTime);
    wave_.randomPhase1 = static_cast<float>(RandomUnitFloat() * 2.0f * kPi);
    wave_.randomPhase2 = static_cast<float>(RandomUnitFloat() * 2.0f * kPi);
    wave_.initialised = true;
    // Marks the loaded amplitude as already in use, so the first step starts no hand-over from a
    // last value that was never shown.
    wave_.appliedAmplitude = wave_.amplitude;
}

[[gnu::always_inline]] inline bool CWaverWaveOwner::StepWave(float seconds, bool hasTargets, float& outValue) {
    if (InEditor(*this) || !IsActive())
        return false;
    // The phase accumulates, so a change of frequency alters only the speed from now on and the
    // wave does not jump. The old phase is kept because NextWave needs the movement across this
    // frame.
    const float oldTime = wave_.time;
    wave_.time += seconds * wave_.frequency;
    // Without targets the queued transitions wait.
    if (!hasTargets)
        return false;
    // Transitions run before the amplitude comparison, so a change they make is handed over in the
    // same frame.
    if (!wave_.transitions.empty())
        AdvanceTransitions(seconds);
    if (wave_.amplitude != wave_.appliedAmplitude && wave_.initialised) {
        wave_.appliedAmplitude = wave_.amplitude;
        // A hand-over already under way keeps its blend, since it continues from the last value in
        // any case. A transition that alters the amplitude frame after frame therefore does not
        // restart it at 1 each time.
        if (wave_.blend == 0.0f)
            wave_.blend = 1.0f;
    }
    // Reached with a difference only before LoadWave has run: nothing is applied until the wave is
    // initialised.
    if (wave_.amplitude != wave_.appliedAmplitude)
        return false;
    outValue = NextWave(wave_, oldTime);
    // The next hand-over continues from this value, so it has to be what the targets are given.
    wave_.lastValue = outValue;
    return true;
}

// Lowers the caller's figure to the smallest delay in the queue and never raises it; an empty
// queue leaves it as it was.
bool CWaverWaveOwner::HasTransitions(float& remainingSeconds) const {
    for (const SWaverTransition& transition : wave_.transitions)
        remainingSeconds = std::min(remainingSeconds, transition.delay);
    return !wave_.transitions.empty();
}

void CWaverWaveOwner::FinishTransitions() {
    std::vector<SWaverTransition>& list = wave_.transitions;
    if (list.empty())
        return;
    const auto key = [](const SWaverTransition& t) { return !t.started && t.delay == 0.0f ? t.remaining : 0.0f; };
    // Targets are applied in sorted order and the last one written wins. Of two unstarted entries
    // without delay, lasting 3 and 1 seconds, the 3-second one is applied second and its target
    // stays. Equal keys keep their queue order.
    std::stable_sort(list.begin(), list.end(),
                     [&](const SWaverTransition& a, const SWaverTransition& b) { return key(a) < key(b); });
    for (const SWaverTransition& transition : list) {
        // Jumps straight to the targets. The next StepWave sees the changed amplitude and blends
        // towards it.
        if (transition.mask & SWaverChange::kAmplitude)
            SetAmplitude(transition.targetAmplitude);
        if (transition.mask & SWaverChange::kFrequency)
            SetFrequency(transition.targetFrequency);
    }
    list.clear();
}

void CWaverWaveOwner::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWaverBase::OnNotification(field);
    if (field) {
        const std::string& name = field->GetName();
        if (name == "Amplitude") {
            wave_.amplitudeMultiplier = Multiplier(wave_.randomize);
        } else if (name == "Randomize") {
            // Clamped before the multiplier is derived from it, so that the multiplier stays
            // between 1 / 3 and 1.
            wave_.randomize = std::clamp(wave_.randomize, 0.0f, 1.0f);
            wave_.amplitudeMultiplier = Multiplier(wave_.randomize);
        }
    }
    // Done for a null field too, so a notification that names no field still brings the mask in
    // line with the flags.
    wave_.affect = AffectFromFlags();
    // An amplitude touched through a notification is taken to be in degrees; the flag keeps
    // CWaver::OnLoaded from converting it.
    objectFlags_ |= kRotationFixed;
}

void CWaverWaveOwner::OnEnter() {
    CWaverBase::OnEnter();
    // An amplitude changed before the waver enters is taken over directly, without a blend from a
    // value of the earlier run.
    wave_.appliedAmplitude = wave_.amplitude;
    wave_.blend = 0.0f;
}

// --- CWaver ---

[[gnu::always_inline]] inline void CWaverElement::Move(float value, std::uint32_t mask) {
    // Read before the target is moved, so that a change of the epoch caused by the move itself
    // leads to a fresh look-up next time.
    const std::uint64_t epoch = GetLinkEpoch();
    CHierarchyObject2D* target = epoch == targetEpoch_ ? target_.GetKnownLive(object) : target_.Get(object);
    targetEpoch_ = epoch;
    if (target == nullptr)
        return;
    // Most wavers drive the position alone, which reads no other rest value.
    if ((mask & ~(kWaverAffectX | kWaverAffectY)) == 0) {
        ApplyRestPosition(*target, savedPosition.x, savedPosition.y, value, mask);
        return;
    }
    ApplyRest(*target,
              {savedPosition.x, savedPosition.y, savedSize.x, savedSize.y, savedScale.x, savedScale.y, savedRotation,
               savedColor.a},
              value, mask);
}

bool CWaver::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", "Objects")),
                                            kFieldFlagEditorKind1),
                            FindClassListProvider("CWaverElement")) != nullptr;
    // The registration stands left of &&, so the wave fields are added even when the "Objects"
    // field failed.
    ok = RegisterWaveFields<CWaver>(classInfo) && ok;
    return ApplyFieldFlags(classInfo->AddField(CreateFlagField("", "Rotation Fixed",
                                                               VELTO_FIELD_OFFSET(CWaver, objectFlags_), kRotationFixed)),
                           kDerived) != nullptr &&
           ok;
}

// Room for four queued transitions, so the first few requests do not allocate during play.
CWaver::CWaver() { wave_.transitions.reserve(4); }

CWaver::~CWaver() = default;

// Appends to the list without clearing it; OnLoaded empties it first. The group is found through
// the field named "Objects", which RegisterMembers adds.
void CWaver::CollectElements(std::vector<std::weak_ptr<CWaverElement>>& list) {
    const std::shared_ptr<CHierarchyObjectCollection> group =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField("Objects"));
    if (!group)
        return;
    for (const auto& member : group->GetObjects())
        list.push_back(DynamicCast<CWaverElement>(member));
}

bool CWaver::IsAnimating(float& remainingSeconds) const { return HasTransitions(remainingSeconds); }

// Only brings the queue to its end. Unlike CWaver2, the targets are not put back to rest here.
void CWaver::StopAnimations() { FinishTransitions(); }

void CWaver::Update(float seconds) {
    // The base's update only walks the children: none is to be visited while all stay idle,
    // as the elements and their group do.
    if (!ChildrenIdle())
        CWaverWaveOwner::Update(seconds);
    float value = 0.0f;
    if (!StepWave(seconds, !elements_.empty(), value))
        return;
    for (std::size_t i = 0; i < elementPointers_.size(); ++i) {
        // An element's move may run code that destroys another.
        if (GetLinkEpoch() != elementsEpoch_)
            ForgetDeadElements();
        if (CWaverElement* element = elementPointers_[i])
            element->Move(value, wave_.affect);
    }
}

void CWaver::ForgetDeadElements() {
    elementsEpoch_ = GetLinkEpoch();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        // Slots are nulled and not removed, so both lists keep the same indices and the loop in
        // Update can go on while this runs.
        if (elements_[i].expired())
            elementPointers_[i] = nullptr;
    }
}

void CWaver::OnLoaded() {
    CWaverWaveOwner::OnLoaded();
    constexpr std::uint32_t kMoving = kX | kY | kWidth | kHeight | kScaleX | kScaleY;
    // Older data stored a rotation amplitude in radians.
    if (!(objectFlags_ & kRotationFixed) && (objectFlags_ & kRotation) && !(objectFlags_ & kMoving))
        wave_.amplitude = wave_.amplitude / 3.14f * 180.0f;
    // Set whether or not a conversion took place, so another load does not convert the amplitude
    // again.
    objectFlags_ |= kRotationFixed;
    LoadWave();
    elements_.clear();
    CollectElements(elements_);
    elementPointers_.clear();
    // One pointer per weak entry, null where the entry is empty, which keeps the indices of both
    // lists equal.
    for (const std::weak_ptr<CWaverElement>& element : elements_)
        elementPointers_.push_back(element.lock().get());
    elementsEpoch_ = GetLinkEpoch();
}

// --- CWaver2 ---

bool CWaver2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool ok = classInfo->AddField(CreateReferenceVectorField<CHierarchyObject2D>(
                        "", "Objects List", VELTO_FIELD_OFFSET(CWaver2, objects))) != nullptr;
    return RegisterWaveFields<CWaver2>(classInfo) && ok;
}

CWaver2::CWaver2() { wave_.transitions.reserve(4); }

CWaver2::~CWaver2() = default;

bool CWaver2::IsAnimating(float& remainingSeconds) const {
    // Asked first, so that remainingSeconds is updated even when the mark alone would settle the
    // answer.
    const bool queued = HasTransitions(remainingSeconds);
    return queued || (wave_.affect & kWaverAppliedMark) != 0;
}

void CWaver2::PutTargetsToRest() {
    // A wave value of 0 writes the captured rest values themselves, and only for the properties in
    // the mask.
    for (std::size_t i = 0; i < objects.size() && i < restStates_.size(); ++i)
        restStates_[i].Apply(objects[i].Lock().get(), 0.0f, wave_.affect);
}

void CWaver2::StopAnimations() {
    float unused = 0.0f;
    if (!IsAnimating(unused))
        return;
    // Cleared so that a second call finds nothing to do. The property bits stay, as
    // PutTargetsToRest needs them.
    wave_.affect &= ~kWaverAppliedMark;
    PutTargetsToRest();
    FinishTransitions();
}

void CWaver2::Update(float seconds) {
    CWaverWaveOwner::Update(seconds);
    // A frame without time would only repeat the last values, so the wave is not stepped.
    if (seconds <= 0.0f)
        return;
    float value = 0.0f;
    if (!StepWave(seconds, !objects.empty(), value))
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // The phase has already advanced at this point, but moving the targets now would undo the rest
    // position that StopAnimations gives them.
    if (hierarchy != nullptr && hierarchy->IsFinishingAnimations())
        return;
    // Tells IsAnimating and StopAnimations that there is an offset to take back. ApplyRest tests
    // single property bits, so the mark can travel along in the mask.
    wave_.affect |= kWaverAppliedMark;
    // Entries added after the load have no rest state of their own and are left alone.
    for (std::size_t i = 0; i < objects.size() && i < restStates_.size(); ++i)
        restStates_[i].Apply(objects[i].Lock().get(), value, wave_.affect);
}

void CWaver2::OnLoaded() {
    CWaverWaveOwner::OnLoaded();
    restStates_.clear();
    restStates_.reserve(objects.size());
    for (const reference_ptr<CHierarchyObject2D>& entry : objects) {
        const std::shared_ptr<CHierarchyObject2D> target = entry.Lock();
        // An entry without a target still gets a state, because states and references are matched
        // by index.
        restStates_.push_back(target ? SWaverTargetState::Capture(*target) : SWaverTargetState{});
    }
    LoadWave();
}

// --- rest states ---

SWaverTargetState SWaverTargetState::Capture(const CHierarchyObject2D& target) {
    SWaverTargetState state;
    state.x = target.GetPosition().x;
    state.y = target.GetPosition().y;
    state.width = target.GetWidth();
    state.height = target.GetHeight();
    state.scaleX = target.GetScale().x;
    state.scaleY = target.GetScale().y;
    state.rotation = target.GetRotation();
    state.colour = target.GetColor();
    return state;
}

// Accepts null, so callers can pass on the result of a lock without checking it.
void SWaverTargetState::Apply(CHierarchyObject2D* target, float value, std::uint32_t mask) const {
    if (target != nullptr)
        ApplyRest(*target, {x, y, width, height, scaleX, scaleY, rotation, colour.a}, value, mask);
}

// --- CWaverElement ---

bool CWaverElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWaverElement;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // AddField runs before the earlier result is looked at, so the fields after a failed one
        // are still registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    add(CreateReferenceField<CHierarchyObject2D>("", "Object", VELTO_FIELD_OFFSET(C, object)), 0);
    add(CreateVec2Field("", "Saved Pos", VELTO_FIELD_OFFSET(C, savedPosition)), kDerived);
    add(CreateVec2Field("", "Saved Size", VELTO_FIELD_OFFSET(C, savedSize)), kDerived);
    add(CreateFloatField("", "Saved Rot", VELTO_FIELD_OFFSET(C, savedRotation)), kDerived);
    add(CreateVec2Field("", "Saved Scale", VELTO_FIELD_OFFSET(C, savedScale)), kDerived);
    add(CreateColorField("", "Saved Color", VELTO_FIELD_OFFSET(C, savedColor)), kDerived);
    add(CreateBoolField("", "Target Saved", VELTO_FIELD_OFFSET(C, targetSaved)), kDerived);
    return ok;
}

CWaverElement* CWaverElement::ConstructInPlace(void* memory) {
    // Constructs in memory the caller provides and owns, so that memory has to be sized and
    // aligned for a CWaverElement.
    return memory == nullptr ? nullptr : ::new (memory) CWaverElement();
}

CWaverElement::CWaverElement() = default;

CWaverElement::~CWaverElement() = default;

void CWaverElement::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    MarkUpdateIdleIf<CWaverElement>([this] { return ChildrenIdle(); });
}

void CWaverElement::Apply(float value, std::uint32_t mask) { Move(value, mask); }

void CWaverElement::OnLoaded() {
    CHierarchyObject::OnLoaded();
    // targetSaved is a registered field like the saved values, so rest values that come with the
    // data are kept. Capturing again could take a position already displaced by the wave as the
    // new rest. In the editor nothing is captured.
    if (InEditor(*this) || targetSaved)
        return;
    const std::shared_ptr<CHierarchyObject2D> target = object.Lock();
    // targetSaved stays false here, so a later load tries the capture again.
    if (!target)
        return;
    const SWaverTargetState rest = SWaverTargetState::Capture(*target);
    savedPosition = {rest.x, rest.y};
    savedSize = {rest.width, rest.height};
    savedRotation = rest.rotation;
    savedScale = {rest.scaleX, rest.scaleY};
    savedColor = rest.colour;
    targetSaved = true;
}

} // namespace Velto
