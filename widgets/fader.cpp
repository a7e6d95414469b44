/*
 * Sets the panel's alpha in Update from a wave over elapsed time. Three sines are summed, scaled
 * by amplitudeMultiplier_ into -1 to 1 and mapped onto the range between the fade limits. OnLoaded
 * draws the random phases, and it and OnNotification refresh the multiplier, which has to follow
 * randomize_. elapsed_ advances only while the wave runs, so an inactive fader later goes on from
 * where it stopped.
 */
#include "widgets/fader.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CFader, CPanel, "CFader", 0);

namespace {
constexpr float kPi = 3.1415927f;
} // namespace

bool CFader::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFader;
    classInfo->AddField(CreateFloatField("", "Min Fade", VELTO_FIELD_OFFSET(C, minFade_)));
    classInfo->AddField(CreateFloatField("", "Max Fade", VELTO_FIELD_OFFSET(C, maxFade_)));
    classInfo->AddField(CreateFloatField("", "Randomize", VELTO_FIELD_OFFSET(C, randomize_)));
    classInfo->AddField(CreateFloatField("", "Frequency", VELTO_FIELD_OFFSET(C, frequency_)));
    classInfo->AddField(CreateFloatField("", "Phase shift", VELTO_FIELD_OFFSET(C, phaseShift_)));
    classInfo->AddField(CreateFloatField("", "Damping time", VELTO_FIELD_OFFSET(C, dampingTime_)));
    classInfo->AddField(CreateFlagField("", "Active", VELTO_FIELD_OFFSET(C, objectFlags_), kActive));
    ApplyFieldFlags(
        classInfo->AddField(CreateFloatField("", "Ampl Multipler", VELTO_FIELD_OFFSET(C, amplitudeMultiplier_))),
        kFieldFlagReported);
    return true;
}

CFader::CFader() {
    objectFlags_ |= kActive | kAutostartOnce;
    // OnNotification below reacts to the fade limits only; its own wave sets the colour every frame.
    MarkColorUnheard<CFader>();
}

void CFader::SetActive(bool active) {
    if (active)
        objectFlags_ |= kActive;
    else
        objectFlags_ &= ~kActive;
}
void CFader::SetDampingTime(float seconds) { dampingTime_ = seconds; }
void CFader::SetMinFade(float value) { minFade_ = value; }
void CFader::SetMaxFade(float value) { maxFade_ = value; }

void CFader::ApplyDefaultProperties() { ApplyNoInputDefault(*this, "CFader"); }

void CFader::ComputeAmplitudeMultiplier() {
    // The divisor is the largest sum the three sines can reach: with randomize_ at 0.5 it is 1 +
    // 0.5 + 0.25 = 1.75, and the factor about 0.571.
    amplitudeMultiplier_ = 1.0f / (randomize_ * randomize_ + randomize_ + 1.0f);
}

void CFader::OnLoaded() {
    CPanel::OnLoaded();
    // Random phases between 0 and a full turn let faders differ from each other; with randomize_
    // at 0 they have no effect.
    phase1_ = static_cast<float>(EngineRand() % 10000) / 10000.0f * 2.0f * kPi;
    phase2_ = static_cast<float>(EngineRand() % 10000) / 10000.0f * 2.0f * kPi;
    ComputeAmplitudeMultiplier();
}

void CFader::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field)
        return;
    // A view compares the lengths first: the fader's own "Color" comes every frame.
    const std::string_view name = field->GetName();
    // Points at the member itself, so the clamped value is stored without a further notification.
    float* value = name == "Min Fade"    ? &minFade_
                   : name == "Max Fade"  ? &maxFade_
                   : name == "Randomize" ? &randomize_
                                         : nullptr;
    if (value == nullptr)
        return;
    *value = std::clamp(*value, 0.0f, 1.0f);
    ComputeAmplitudeMultiplier();
}

void CFader::Update(float seconds) {
    CPanel::Update(seconds);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if ((hierarchy != nullptr && hierarchy->IsEditorMode()) || !IsActive() || frequency_ == 0.0f)
        return;
    float span = maxFade_ - minFade_;
    // Zero means no damping. With 4 seconds, after 1 second a span of 0.8 is down to 0.6; once the
    // time is over, the last alpha stays.
    if (dampingTime_ != 0.0f) {
        if (dampingTime_ < elapsed_)
            return;
        span *= 1.0f - elapsed_ / dampingTime_;
    }
    if (span <= 0.0f)
        return;
    elapsed_ += seconds;
    // Frequency counts waves per second and the phase shift counts whole waves, so 0.25 starts a
    // quarter wave later in the cycle.
    const float g = (elapsed_ * frequency_ + phaseShift_) * kPi * 2.0f;
    const float r = randomize_;
    const float wave = std::sin(g) + r * std::sin(phase1_ + g * 0.5f) + r * r * std::sin(phase2_ + g * 0.33333f);
    // With limits 0.2 and 0.8, a wave of 0 gives 0.5 * 0.6 + 0.2 = 0.5. As damping shrinks the
    // span, alpha settles towards minFade_.
    const float alpha = ((wave * amplitudeMultiplier_) + 1.0f) * 0.5f * span + minFade_;
    // SetColor as this class runs it, of the colour with the new alpha, is SetAlpha's step.
    if (HasPlainColorCalls()) {
        SetAlphaPlain(alpha);
        return;
    }
    color tint = GetColor();
    tint.a = alpha;
    SetColor(tint);
}

} // namespace Velto
