#pragma once
// Wavers add a wave of three sines to transform properties of whole 2D objects, each offset
// from the object's rest state. CWaver drives CWaverElement children that store their
// target's rest state once; CWaver2 drives a list of references whose rest state it captures
// at every load. Queued transitions move the amplitude and frequency smoothly; scripts reach
// a waver as CWaverBase through IWaverTarget.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/effects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
class CWaverElement;

// Properties a waver drives, as bits of "Affect".
enum : std::uint32_t {
    kWaverAffectX = 0x1,
    kWaverAffectY = 0x2,
    kWaverAffectRotation = 0x4,
    kWaverAffectWidth = 0x8,
    kWaverAffectHeight = 0x10,
    kWaverAffectScaleX = 0x20,
    kWaverAffectScaleY = 0x40,
    kWaverAffectAlpha = 0x80,
    // CWaver2 has moved its targets since they were last put back to rest.
    kWaverAppliedMark = 0x10000000,
};

struct SWaverTransition {
    float remaining = 0.0f;
    float targetFrequency = 0.0f;
    float targetAmplitude = 0.0f;
    // Bit 0 frequency, bit 1 amplitude.
    std::uint32_t mask = 0;
    // Seconds before the start; once started, the total duration.
    float delay = 0.0f;
    float startFrequency = 0.0f;
    float startAmplitude = 0.0f;
    bool started = false;
};

// Advances the queued transitions by the frame, easing the amplitude and frequency towards
// their targets; a transition that has run its time leaves the queue.
void AdvanceWaverTransitions(std::vector<SWaverTransition>& transitions, float seconds, float& amplitude,
                             float& frequency);

// A CWaver2 target's rest state.
struct SWaverTargetState {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float rotation = 0.0f;
    color colour{0.0f, 0.0f, 0.0f, 0.0f};

    static SWaverTargetState Capture(const CHierarchyObject2D& target);
    void Apply(CHierarchyObject2D* target, float value, std::uint32_t mask) const;
};

// The wave and its parameters, the same for both wavers.
struct SWaverWave {
    float amplitude = 0.0f;
    float appliedAmplitude = 0.0f;
    float lastValue = 0.0f;
    float blend = 0.0f;
    float randomize = 0.0f;
    float phaseShift = 0.0f;
    float frequency = 0.0f;
    float randomPhase1 = 0.0f;
    float randomPhase2 = 0.0f;
    float autoChangeTime = 0.0f;
    float newFrequency = 0.0f;
    float newAmplitude = 0.0f;
    bool initialised = false;
    std::uint32_t affect = 0;
    // Phase accumulator, in cycles.
    float time = 0.0f;
    float amplitudeMultiplier = 0.0f;
    float amplitudeOffset = 0.0f;
    // In insertion order; reserved, so that the queue allocates only when it grows.
    std::vector<SWaverTransition> transitions;

    float Compute(float at, float withAmplitude) const;
    // The value for this frame from the phases before and after it, with the hand-over
    // after an amplitude change.
    float Next(float oldTime);
};

class CWaverBase : public CHierarchyObject, public IWaverTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    virtual void SetActive(bool on) override;
    virtual void ClearTransitions() {}
    virtual void AddTransition(float duration, float frequency, float amplitude, std::uint32_t mask, float delay);

    void ClearChanges() override { ClearTransitions(); }
    void AddChange(SWaverChange change, float delay) override {
        AddTransition(change.time, change.frequency, change.amplitude, change.mask, delay);
    }

    static constexpr std::uint32_t kActive = 0x2000;
    static constexpr std::uint32_t kX = 0x4000;
    static constexpr std::uint32_t kY = 0x8000;
    static constexpr std::uint32_t kRotation = 0x10000;
    static constexpr std::uint32_t kWidth = 0x20000;
    static constexpr std::uint32_t kHeight = 0x40000;
    static constexpr std::uint32_t kScaleX = 0x80000;
    static constexpr std::uint32_t kScaleY = 0x100000;
    static constexpr std::uint32_t kAlpha = 0x200000;
    static constexpr std::uint32_t kRotationFixed = 0x800000;

    bool IsActive() const { return (objectFlags_ & kActive) != 0; }

    CWaverBase();

protected:
    // The eight property flags as an "Affect" mask.
    std::uint32_t AffectFromFlags() const;
};

// The part both wavers share: parameters, transitions, notifications and entry.
class CWaverWaveOwner : public CWaverBase {
public:
    void ClearTransitions() override { wave_.transitions.clear(); }
    void AddTransition(float duration, float frequency, float amplitude, std::uint32_t mask, float delay) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnEnter() override;

    virtual void SetAmplitude(float value) { wave_.amplitude = value; }
    virtual void SetFrequency(float value) { wave_.frequency = value; }

    const SWaverWave& GetWave() const { return wave_; }
    SWaverWave& Wave() { return wave_; }

protected:
    // Registers "Amplitude" to "Affect" with offsets inside the derived class.
    template <class C>
    static bool RegisterWaveFields(const std::shared_ptr<CClassTypeInfo>& classInfo);
    static bool RegisterWaveFieldsAt(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t waveOffset,
                                     std::uint16_t flagsOffset);

    void AdvanceTransitions(float seconds);
    // Steps 3 to 5 of a load: the automatic change, the random phases, the first amplitude.
    void LoadWave();
    // One frame of the wave: the phase, the transitions and the amplitude hand-over; false
    // when nothing is to be applied this frame. Inline in the wavers' updates.
    inline bool StepWave(float seconds, bool hasTargets, float& outValue);
    bool HasTransitions(float& remainingSeconds) const;
    void FinishTransitions();

    SWaverWave wave_;
};

class CWaver final : public CWaverWaveOwner {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CWaver();
    ~CWaver() override;

    void CollectElements(std::vector<std::weak_ptr<CWaverElement>>& list);

    using CWaverBase::IsAnimating;
    bool IsAnimating(float& remainingSeconds) const override;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;

    const std::vector<std::weak_ptr<CWaverElement>>& GetElements() const { return elements_; }

private:
    // Nulls the plain pointers of the elements that died.
    void ForgetDeadElements();

    std::vector<std::weak_ptr<CWaverElement>> elements_;
    // The same elements as plain pointers, null once an element died; checked against the
    // weak pointers again only when the link epoch moved (CHierarchyObject::GetLinkEpoch).
    std::vector<CWaverElement*> elementPointers_;
    std::uint64_t elementsEpoch_ = 0;
};

class CWaver2 final : public CWaverWaveOwner {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CWaver2();
    ~CWaver2() override;

    using CWaverBase::IsAnimating;
    bool IsAnimating(float& remainingSeconds) const override;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;

    std::vector<reference_ptr<CHierarchyObject2D>> objects;

    const std::vector<SWaverTargetState>& GetRestStates() const { return restStates_; }

private:
    void PutTargetsToRest();

    std::vector<SWaverTargetState> restStates_;
};

// One object a CWaver drives, with that object's rest state, captured once and saved.
class CWaverElement : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // The registered construct function: none for no memory.
    static CWaverElement* ConstructInPlace(void* memory);

    CWaverElement();
    ~CWaverElement() override;

    void Apply(float value, std::uint32_t mask);
    void OnLoaded() override;
    // The waver's update applies the element; its own has nothing to do.
    void Update(float seconds) override;

    reference_ptr<CHierarchyObject2D> object;

private:
    friend class CWaver;
    // What a waver's move reads shares the line of the reference's end and the rest
    // position: the live target and the epoch it was last looked up at.
    CLiveReference<CHierarchyObject2D> target_;
    std::uint64_t targetEpoch_ = 0;

public:
    vec2 savedPosition{0.0f, 0.0f};
    // Width, height.
    vec2 savedSize{0.0f, 0.0f};
    vec2 savedScale{1.0f, 1.0f};
    float savedRotation = 0.0f;
    color savedColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool targetSaved = false;

private:
    // Apply's steps, inline in the waver's frame. While the link epoch stays as it was at the
    // last look-up, the target answered then lives.
    inline void Move(float value, std::uint32_t mask);
};

} // namespace Velto
