/*
 * Scrolls a strip of texture in whole steps, driven by sliders, and finishes the minigame once the
 * proper steps have been stopped at in order. A slider first asks its meter through ScrollSteps
 * and moves itself only if the meter accepts. ScrollSteps sets the target and distance, Update
 * uses the distance up over time, and EndScroll commits the step and compares it with the next
 * proper value. OnLoaded derives the step size from the loaded fields, so it has to come before
 * the first scroll. The minigame is not called back; it polls the meter's completion in its own
 * Update.
 */
#include "minigames/pack_b/meter_minigame.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMeter, CUVPanel, "CMeter", 0);
VELTO_RTTI_CLASS(CMeterSlider, CPanel, "CMeterSlider", 0);
VELTO_RTTI_CLASS(CMeterMinigame, CBaseMinigame, "CMeterMinigame", 0);

namespace {

constexpr const char* kMeterSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

} // namespace

// CMeter

bool CMeter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMeter;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && description != nullptr)
            added = SetFieldDescription(added, description);
        // A single failure keeps ok false, but later fields are still added.
        ok = ApplyFieldFlags(added, flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Scroll Position", VELTO_FIELD_OFFSET(C, scrollPosition_)),
        "Use this field to check proper Start and End Scroll Position", 0);
    add(CreateFloatField("", "Start Scroll Position", VELTO_FIELD_OFFSET(C, startScrollPosition_)),
        "Position of the first element on your texture. Note: you can use Scroll Position field to easily "
        "determine proper start value.",
        0);
    add(CreateFloatField("", "End Scroll Position", VELTO_FIELD_OFFSET(C, endScrollPosition_)),
        "Position of the last element on your texture. Note: you can use Scroll Position field to easily "
        "determine proper end value.",
        0);
    add(CreateUIntField("", "Number of Steps", VELTO_FIELD_OFFSET(C, numberOfSteps_)),
        "Number of steps between start and end positions.", 0);
    add(CreateVectorField<std::int32_t>("", "Proper Steps Values", VELTO_FIELD_OFFSET(C, properStepsValues_)),
        "Proper steps that player must set on the meter to finish the game.", 0);
    // Paired with the values by index: scenario i plays when value i is reached. The list may be
    // shorter than the values or hold empty entries.
    add(CreateReferenceVectorField<CScenario>("", "Proper Steps Scenarios", VELTO_FIELD_OFFSET(C, properStepsScenarios_)),
        "Optional scenarios that should be played when the player sets a proper step value.", 0);
    add(SetFieldSecondText(CreateStringField("", "Proper Step Sound", VELTO_FIELD_OFFSET(C, properStepSound_)),
                           kMeterSoundFilter),
        nullptr, kFieldFlagFileName);
    // From here on the fields hold progress rather than settings. The step size and the completed
    // flag are not registered; OnLoaded works them out again.
    add(CreateUIntField("", "Current Step", VELTO_FIELD_OFFSET(C, currentStep_)), nullptr, kFieldFlagReported);
    add(CreateFloatField("", "To Scroll", VELTO_FIELD_OFFSET(C, toScroll_)), nullptr, kFieldFlagReported);
    add(CreateFloatField("", "To Scroll Total", VELTO_FIELD_OFFSET(C, toScrollTotal_)), nullptr, kFieldFlagReported);
    add(CreateBoolField("", "To Scroll Left", VELTO_FIELD_OFFSET(C, toScrollLeft_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "To Last Proper Step", VELTO_FIELD_OFFSET(C, toLastProperStep_)), nullptr,
        kFieldFlagReported);
    add(CreateUIntField("", "Next Step", VELTO_FIELD_OFFSET(C, nextStep_)), nullptr, kFieldFlagReported);
    return ok;
}

CMeter::CMeter() = default;
CMeter::~CMeter() = default;

// Both side edges move by the same amount, so the window keeps its width: edges at 0 and 0.2 with
// a scroll position of 25 become 0.25 and 0.45. Nothing is wrapped here, so larger positions give
// coordinates beyond 1.
SPanelUVRect CMeter::GetUVRect() const {
    SPanelUVRect rect = CUVPanel::GetUVRect();
    const float shift = scrollPosition_ / 100.0f;
    rect.left += shift;
    rect.right += shift;
    return rect;
}

// The image holds its own copy of the rectangle, so this has to follow every change of
// scrollPosition_ for the change to show.
void CMeter::ApplyScrolledRect() {
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage()) {
        const SPanelUVRect rect = GetUVRect();
        image->SetTextureRect({rect.left, rect.top, rect.right, rect.bottom});
    }
}

// The step is signed: 0 to 50 in 10 steps gives 5, while 80 to 20 in 12 steps gives -5.
// ScrollSteps turns the sign into a direction.
void CMeter::ComputeStepSize() {
    // A meter without steps, or with start and end that give no finite step, scrolls at
    // once: a step size of 0 ends every scroll where it starts.
    stepSize_ = numberOfSteps_ == 0
                    ? 0.0f
                    : (endScrollPosition_ - startScrollPosition_) / static_cast<float>(numberOfSteps_);
    if (!std::isfinite(stepSize_))
        stepSize_ = 0.0f;
}

void CMeter::OnLoaded() {
    CUVPanel::OnLoaded();
    ComputeStepSize();
    // The flag is not saved: a meter that had reached its last proper step before the save
    // is complete again.
    const auto count = static_cast<std::int64_t>(properStepsValues_.size());
    // toLastProperStep_ is an index, so with 3 values an index of 2 is complete (2 + 1 >= 3) and 1
    // is not. A meter without proper values is never complete. The 64-bit sum cannot overflow.
    complete_ = count > 0 && static_cast<std::int64_t>(toLastProperStep_) + 1 >= count;
    ApplyScrolledRect();
}

void CMeter::OnNotification(const std::shared_ptr<CClassField>& field) {
    CUVPanel::OnNotification(field);
    if (!field || !GetImage())
        return;
    const std::string& name = field->GetName();
    // These are the inputs of GetUVRect. The start, end and number of steps are not among them, as
    // they only enter the step size computed on load.
    if (name == "Coords (Top)" || name == "Coords (Bottom)" || name == "Coords (Left)" || name == "Coords (Right)" ||
        name == "Scroll Position")
        ApplyScrolledRect();
}

bool CMeter::ScrollSteps(std::uint32_t count, bool left) {
    // nextStep_ and toScrollTotal_ describe a single scroll, so a second one cannot start or queue
    // while the first runs.
    if (toScroll_ > 0.0f)
        return false;
    // Signed 64-bit arithmetic lets the range tests work: step 2 minus 5 is -3 and is refused,
    // where the unsigned fields would wrap to a huge step. At the other end, with 100 steps, 95
    // plus 5 is accepted and 96 plus 5 is not.
    const std::int64_t current = currentStep_;
    if (left) {
        if (current - static_cast<std::int64_t>(count) < 0)
            return false;
        nextStep_ = currentStep_ - count;
    } else {
        if (current + static_cast<std::int64_t>(count) > static_cast<std::int64_t>(numberOfSteps_))
            return false;
        nextStep_ = currentStep_ + count;
    }
    // A texture authored right to left has a negative step: the scroll runs the other way.
    const float length = static_cast<float>(count) * stepSize_;
    // The two conditions act as an exclusive or. Five steps right with a step size of -2 give a
    // length of -10, so false != true sets the flag and the position falls by 10; five steps left
    // make it rise.
    toScrollLeft_ = left != (length < 0.0f);
    toScroll_ = toScrollTotal_ = std::fabs(length);
    // A count or step size of zero leaves no distance for Update to work on, so the step is
    // committed here, and its sound and scenario may start before the slider gets its answer.
    if (!(toScroll_ > 0.0f)) {
        toScroll_ = toScrollTotal_ = 0.0f;
        EndScroll();
    }
    return true;
}

void CMeter::Update(float seconds) {
    CUVPanel::Update(seconds);
    // Without an image the scroll does not advance; its remaining distance is kept.
    if (!GetImage() || !(toScroll_ > 0.0f))
        return;
    // The speed is the whole distance per second, so any scroll takes about one second, whatever
    // its length. With a total of 10, a frame of 0.25 seconds moves 2.5. The minimum cuts the last
    // frame to what is left, which makes the remainder exactly zero.
    const float distance = std::min(seconds * toScrollTotal_, toScroll_);
    toScroll_ -= distance;
    scrollPosition_ += toScrollLeft_ ? -distance : distance;
    ApplyScrolledRect();
    if (toScroll_ <= 0.0f) {
        toScroll_ = 0.0f;
        EndScroll();
    }
}

void CMeter::EndScroll() {
    // The step is committed whether or not it turns out to be a proper one.
    currentStep_ = nextStep_;
    // The index of the value being waited for: -1, nothing reached yet, gives 0. Once all values
    // are reached, the index equals the list's size and the method stops here.
    const std::size_t next = static_cast<std::size_t>(static_cast<std::int64_t>(toLastProperStep_) + 1);
    if (toLastProperStep_ < -1 || next >= properStepsValues_.size())
        return;
    // Only the step a scroll stops on counts, and only in list order. With values 5, 20, 10, a
    // scroll from 0 to 10 passes 5 without effect, and stopping on 20 before 5 changes nothing.
    if (static_cast<std::int64_t>(currentStep_) != properStepsValues_[next])
        return;
    // The sound and the scenario may set off code that releases the meter, while complete_ is
    // still to be written.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    toLastProperStep_ = static_cast<std::int32_t>(next);
    if (!properStepSound_.empty())
        PlaySound(properStepSound_);
    if (next < properStepsScenarios_.size())
        if (const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(properStepsScenarios_[next]))
            scenario->Play();
    if (next + 1 >= properStepsValues_.size())
        complete_ = true;
}

void CMeter::PlayRemainingScenarios() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Starts after the last step reached: with index 0 and three scenarios, the second and third
    // are played. The lower bound of 0 keeps a negative sum from becoming a huge index.
    const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(toLastProperStep_) + 1, 0);
    // All of them are started in the same call, none waiting for the one before. Neither the
    // progress nor complete_ changes.
    for (std::size_t i = static_cast<std::size_t>(first); i < properStepsScenarios_.size(); ++i)
        if (const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(properStepsScenarios_[i]))
            scenario->Play();
}

// CMeterSlider

bool CMeterSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMeterSlider;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && description != nullptr)
            added = SetFieldDescription(added, description);
        ok = ApplyFieldFlags(added, flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateUIntField("", "Number of Steps", VELTO_FIELD_OFFSET(C, numberOfSteps_)), "Number of slider steps.", 0);
    add(CreateUIntField("", "Distance Between Steps", VELTO_FIELD_OFFSET(C, distanceBetweenSteps_)),
        "Distance between steps in pixels.", 0);
    add(CreateReferenceField<CMeter>("", "Connected Meter", VELTO_FIELD_OFFSET(C, connectedMeter_)), nullptr, 0);
    add(CreateUIntField("", "Connected Meter Steps", VELTO_FIELD_OFFSET(C, connectedMeterSteps_)),
        "Number of steps to scroll on connected meter.", 0);
    add(CreateUIntField("", "Current Step", VELTO_FIELD_OFFSET(C, currentStep_)), nullptr, kFieldFlagReported);
    ok = classInfo->AddFunction(MakeFunctionDef("SlideLeft", &C::SlideLeft)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SlideRight", &C::SlideRight)) != nullptr && ok;
    return ok;
}

CMeterSlider::CMeterSlider() = default;
CMeterSlider::~CMeterSlider() = default;

void CMeterSlider::Slide(bool left) {
    // The target is computed from the current position, so a slide begun in mid-glide would start
    // from a point between two steps and leave the slider off its track positions.
    if (IsFlightActive())
        return;
    const std::shared_ptr<CMeter> meter = connectedMeter_.Lock();
    if (!meter)
        return;
    // The slider's own range is tested before the meter is asked, because ScrollSteps already
    // starts the scroll when it agrees.
    if (left ? currentStep_ == 0 : currentStep_ >= numberOfSteps_)
        return;
    // The last condition that can refuse: past it, slider and meter both move. It also holds off a
    // second slider on the same meter while a scroll is running.
    if (!meter->ScrollSteps(connectedMeterSteps_, left))
        return;
    currentStep_ = left ? currentStep_ - 1 : currentStep_ + 1;
    const vec2 from = GetPosition();
    const float distance = static_cast<float>(distanceBetweenSteps_);
    // Only x changes: from x = 100 with a distance of 20, the slider goes to 120 on the right or
    // 80 on the left.
    const vec2 to{from.x + (left ? -distance : distance), from.y};
    FlyTo(from, to, kGlideSeconds, false, CObject2DFlight::kFixedTime);
}

// CMeterMinigame

bool CMeterMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CMeterMinigame::CMeterMinigame() = default;
CMeterMinigame::~CMeterMinigame() = default;

// The meter is not a registered field, so it is looked up anew at each initialisation. Without a
// hierarchy or a meter, meter_ stays as it was.
void CMeterMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> meters = hierarchy->CollectObjectsOfClass(CMeter::StaticClassInfo());
    if (!meters)
        return;
    for (const std::shared_ptr<CHierarchyObject>& each : meters->GetObjects())
        if (const std::shared_ptr<CMeter> meter = DynamicCast<CMeter>(each)) {
            // The first meter in the collection's order is taken; further meters can still be
            // scrolled by their sliders but do not decide the minigame.
            meter_ = meter;
            return;
        }
}

void CMeterMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsInEditHierarchy() || !CanInteract())
        return;
    // complete_ stays set once reached, so a meter completed while interaction is barred is
    // noticed on a later update.
    if (const std::shared_ptr<CMeter> meter = meter_.Lock(); meter && meter->IsComplete())
        Finish();
}

void CMeterMinigame::Solve() {
    const std::shared_ptr<CMeter> meter = meter_.Lock();
    if (!meter)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Solving plays the outstanding scenarios but does not scroll the strip, which stays at its
    // current step. Without a meter the method has already returned and nothing is finished.
    meter->PlayRemainingScenarios();
    Finish();
}

} // namespace Velto
