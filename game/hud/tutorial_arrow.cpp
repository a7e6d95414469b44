/*
 * Draws an arrow stretched between an anchor and a target widget and lets an oscillator wave it.
 * Update steps the oscillator, compares both widgets' absolute positions with the remembered ones,
 * and calls RebuildArrow when something changed. StepWaver leaves its result in output_, which
 * RebuildArrow adds to the length, scale, angle and alpha it works out. OnLoaded prepares the
 * wave: it saves the original alpha and scale, draws the random phases and sets started_. The
 * choice of affected values lives in the object's flags word, from which OnNotification derives
 * affect.
 */
#include "game/hud/tutorial_arrow.h"

#include "core/random.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CTutorialArrow, CWidget, "CTutorialArrow", 0);

namespace {

constexpr float kArrowPi = 3.1415927f;
// Degrees to radians the way the oscillator has always turned them, with pi as 3.14.
constexpr float kArrowDegrees = 0.017444445f;
constexpr const char* kArrowImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg *.jpeg "
    "*.png)";
constexpr std::int32_t kArrowTriangles = 1;
constexpr const char* kAffectedGroup = "Waver Affected Fields";

// The oscillator's affected-field flags of the flags word and their "Affect" bits, in order.
constexpr struct {
    // flag is the bit stored in the object's flags word, bit the one StepWaver tests in affect.
    // The registration loop and OnNotification both walk this table.
    const char* name;
    std::uint32_t flag;
    std::uint32_t bit;
} kAffected[] = {
    {"X", 0x4000, CTutorialArrow::kAffectX},
    {"Y", 0x8000, CTutorialArrow::kAffectY},
    {"Rotation", 0x10000, CTutorialArrow::kAffectRotation},
    {"Width", 0x20000, CTutorialArrow::kAffectWidth},
    {"Height", 0x40000, CTutorialArrow::kAffectHeight},
    {"Scale X", 0x80000, CTutorialArrow::kAffectScaleX},
    {"Scale Y", 0x100000, CTutorialArrow::kAffectScaleY},
    {"Alpha", 0x200000, CTutorialArrow::kAffectAlpha},
};

float RandomPhase() {
    return static_cast<float>(EngineRand() % 10000) / 10000.0f * 2.0f * kArrowPi;
}

} // namespace

bool CTutorialArrow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTutorialArrow;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        // After the add: only then does a text field's editor flag choose its editor.
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        // One failed field makes the result false for good, but the remaining fields are still
        // added.
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("Widgets");
    add(CreateReferenceField<CWidget>("", "Anchor", VELTO_FIELD_OFFSET(C, anchor)));
    add(CreateReferenceField<CWidget>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    CClassTypeInfo::BeginGroup("Offsets");
    add(CreateFloatField("", "Anchor ", VELTO_FIELD_OFFSET(C, anchorOffset)));
    add(CreateFloatField("", "Target ", VELTO_FIELD_OFFSET(C, targetOffset)));
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringField("", "Texture ", VELTO_FIELD_OFFSET(C, texture)), kArrowImageFilter),
        kFieldFlagFileName);
    CClassTypeInfo::BeginGroup("Texture stretch");
    add(CreateFloatField("", "Start UV ", VELTO_FIELD_OFFSET(C, startUV)));
    add(CreateFloatField("", "End UV ", VELTO_FIELD_OFFSET(C, endUV)));
    CClassTypeInfo::BeginGroup("Waver Settings");
    add(CreateFloatField("", "Amplitude", VELTO_FIELD_OFFSET(C, amplitude)));
    add(CreateFloatField("", "Randomize", VELTO_FIELD_OFFSET(C, randomize)));
    add(CreateFloatField("", "Frequency", VELTO_FIELD_OFFSET(C, frequency)));
    add(CreateFloatField("", "Phase shift", VELTO_FIELD_OFFSET(C, phaseShift)));
    add(CreateFlagField("", "Active", VELTO_FIELD_OFFSET(C, objectFlags_), kWaverActive));
    add(CreateFloatField("", "Auto Change Time", VELTO_FIELD_OFFSET(C, autoChangeTime)));
    add(CreateFloatField("", "New Frequency", VELTO_FIELD_OFFSET(C, newFrequency)));
    add(CreateFloatField("", "New Amplitude", VELTO_FIELD_OFFSET(C, newAmplitude)));
    add(CreateFloatField("", "Amplitude Offset", VELTO_FIELD_OFFSET(C, amplitudeOffset)));
    // A group of their own: "Width", "Height" and the rest would shadow the widget's fields.
    CClassTypeInfo::BeginGroup("");
    for (const auto& affected : kAffected)
        add(CreateFlagField(kAffectedGroup, affected.name, VELTO_FIELD_OFFSET(C, objectFlags_), affected.flag));
    CClassTypeInfo::BeginGroup("");
    add(CreateUIntField("", "Affect", VELTO_FIELD_OFFSET(C, affect)), kFieldFlagReported);
    add(CreateFloatField("", "Ampl Multipler", VELTO_FIELD_OFFSET(C, amplMultiplier)), kFieldFlagReported);
    add(CreateFloatField("", "Original alpha", VELTO_FIELD_OFFSET(C, originalAlpha)), kFieldFlagReported);
    add(CreateVec2Field("", "Original scale", VELTO_FIELD_OFFSET(C, originalScale)), kFieldFlagReported);
    add(CreateBoolField("", "Original saved", VELTO_FIELD_OFFSET(C, originalSaved)), kFieldFlagReported);
    return ok;
}

CTutorialArrow::CTutorialArrow() = default;

CTutorialArrow::~CTutorialArrow() = default;

bool CTutorialArrow::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Keeps the swing within the amplitude. The three sines of WaverValue weigh 1, r and r * r, so
// their sum can reach 1 + r + r * r, and this is the reciprocal: randomize 0.5 gives 1 / 1.75,
// about 0.571.
void CTutorialArrow::RecomputeMultiplier() {
    amplMultiplier = 1.0f / (randomize * randomize + randomize + 1.0f);
}

void CTutorialArrow::OnLoaded() {
    CWidget::OnLoaded();
    SetPivotInCenter(true);
    output_ = SWaverOutput{};
    // Taken once, because RebuildArrow writes the waved alpha and scale back into the widget;
    // reading them again on a later load would make a waved value the new base.
    if (!originalSaved) {
        originalAlpha = GetColor().a;
        originalScale = GetScale();
        originalSaved = true;
    }
    // The timed change is queued at the first load only, and only when a time is set.
    if (!started_ && autoChangeTime != 0.0f)
        AddWaverTransition(autoChangeTime, newFrequency, newAmplitude, 3, autoChangeTime);
    rho1_ = RandomPhase();
    rho2_ = RandomPhase();
    started_ = true;
    // StepWaver takes a difference between these two as a change of amplitude, so equal values let
    // the wave start without a blend.
    currentAmplitude_ = amplitude;
}

void CTutorialArrow::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (field) {
        const std::string& name = field->GetName();
        if (name == "Amplitude") {
            RecomputeMultiplier();
        } else if (name == "Randomize") {
            // Clamped before the multiplier is worked out from it: an entered 3 becomes 1, which
            // gives 1 / 3.
            randomize = std::clamp(randomize, 0.0f, 1.0f);
            RecomputeMultiplier();
        }
    }
    // Rebuilt on every notification, even one without a field, so a value written straight into
    // affect lasts only until the next one.
    affect = 0;
    for (const auto& affected : kAffected)
        if ((objectFlags_ & affected.flag) != 0)
            affect |= affected.bit;
    // Placed as the game plays it: a tree opened to inspect or pack the scene keeps the
    // arrow where the file has it, or the binary form would hold it moved.
}

void CTutorialArrow::AddWaverTransition(float remaining, float newFreq, float newAmpl, std::uint32_t mask,
                                        float delay) {
    SWaverTransition transition;
    transition.remaining = remaining;
    transition.targetFrequency = newFreq;
    transition.targetAmplitude = newAmpl;
    transition.mask = mask;
    transition.delay = delay;
    transitions_.push_back(transition);
}

void CTutorialArrow::UpdateWaverTransitions(float seconds) {
    AdvanceWaverTransitions(transitions_, seconds, amplitude, frequency);
}

// t counts cycles, not radians: with phaseShift 0.25 and t 0, phi is pi / 2 and the main sine is
// at its peak. The slower sines run at about a half and a third of its speed and vanish at
// randomize 0. amplitudeOffset comes after the scaling, so it moves the centre of the wave and not
// its swing.
float CTutorialArrow::WaverValue(float t, float a) const {
    const float phi = static_cast<float>(2.0 * static_cast<double>(kArrowPi) * static_cast<double>(phaseShift + t));
    const float r = randomize;
    return (std::sin(phi) + r * std::sin(rho1_ + 0.5f * phi) + r * r * std::sin(rho2_ + 0.33333f * phi)) *
               amplMultiplier * a +
           amplitudeOffset;
}

bool CTutorialArrow::StepWaver(float seconds) {
    // output_ keeps its last values here, so an arrow whose oscillator is switched off holds its
    // pose.
    if (seconds <= 0.0f || IsEditorHierarchy() || (objectFlags_ & kWaverActive) == 0)
        return false;
    const float previousPhase = phase_;
    // The phase accumulates, so a new frequency changes the speed from here on without a jump in
    // the wave.
    phase_ += seconds * frequency;
    UpdateWaverTransitions(seconds);
    // A new amplitude starts a blend from the old motion to the new; a change during a running
    // blend leaves its weight as it is.
    if (amplitude != currentAmplitude_ && started_) {
        currentAmplitude_ = amplitude;
        if (blend_ == 0.0f)
            blend_ = 1.0f;
    }
    // The two can still differ only before OnLoaded has set started_.
    if (amplitude != currentAmplitude_)
        return false;
    float v = 0.0f;
    if (blend_ == 0.0f) {
        v = WaverValue(phase_, amplitude);
    } else {
        // o is the new wave, and previousOutput_ + (o - m) carries the old value on by the new
        // wave's movement, so at blend 1 nothing jumps. With previousOutput_ 10, m 4 and o 3 the
        // result is 9, not 3.
        const float m = WaverValue(previousPhase, amplitude);
        const float o = WaverValue(phase_, amplitude);
        v = (1.0f - blend_) * o + blend_ * (previousOutput_ + (o - m));
        // The weight shrinks only on steps whose value lies between the last output and the new
        // wave: 9 lies between 10 and 3, so blend becomes 0.9995. Multiplying alone would take
        // very long to reach 0, hence the cut-off at 0.01.
        if (blend_ <= 0.01f || std::fabs(v - o) < 0.01f)
            blend_ = 0.0f;
        else if ((v > previousOutput_ && v < o) || (v < previousOutput_ && v > o))
            blend_ *= 0.9995f;
    }
    previousOutput_ = v;
    // The wave has moved on inside by now, but the visible outputs stay as they are while the
    // hierarchy finishes its animations.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsFinishingAnimations())
        return false;
    const bool x = (affect & kAffectX) != 0;
    const bool y = (affect & kAffectY) != 0;
    if (x || y)
        output_.offset = vec2{x ? v : 0.0f, y ? v : 0.0f};
    // The wave counts as degrees here: 90 becomes about 1.57 radians.
    if ((affect & kAffectRotation) != 0)
        output_.rotationAdd = v * kArrowDegrees;
    if ((affect & kAffectWidth) != 0)
        output_.lengthAdd = v;
    if ((affect & kAffectHeight) != 0)
        output_.heightAdd = v;
    if ((affect & kAffectAlpha) != 0)
        output_.alphaAdd = v;
    const bool sx = (affect & kAffectScaleX) != 0;
    const bool sy = (affect & kAffectScaleY) != 0;
    if (sx || sy)
        output_.scaleAdd = vec2{sx ? v : 0.0f, sy ? v : 0.0f};
    return true;
}

void CTutorialArrow::Update(float seconds) {
    CWidget::Update(seconds);
    const std::shared_ptr<CWidget> from = anchor.Lock();
    const std::shared_ptr<CWidget> to = target.Lock();
    if (!from || !to || texture.empty())
        return;
    const bool changed = StepWaver(seconds);
    const vec2 a = from->GetPositionAbsolute();
    const vec2 t = to->GetPositionAbsolute();
    // An exact comparison, so the slightest move of either widget counts. positionsKnown_ forces
    // the first build, when the remembered positions mean nothing yet.
    if (changed || !positionsKnown_ || a.x != lastAnchor_.x || a.y != lastAnchor_.y || t.x != lastTarget_.x ||
        t.y != lastTarget_.y) {
        lastAnchor_ = a;
        lastTarget_ = t;
        positionsKnown_ = true;
        RebuildArrow();
    }
}

// Without a renderer the size is 0 by 0 and is asked for again on the next call. When a renderer
// fails to give a size, the zeros are kept until the name changes.
bool CTutorialArrow::TextureSize(float& outWidth, float& outHeight) {
    // Reading a size may load the picture: once per name, not on every rebuild of a waving arrow.
    if (!textureSized_ || sizedTexture_ != texture) {
        int w = 0;
        int h = 0;
        IGfxRenderer* renderer = GetGfxRendererPointer();
        if (renderer == nullptr || !renderer->GetImageSize(texture, w, h))
            w = h = 0;
        textureWidth_ = static_cast<float>(w);
        textureHeight_ = static_cast<float>(h);
        sizedTexture_ = texture;
        textureSized_ = renderer != nullptr;
    }
    outWidth = textureWidth_;
    outHeight = textureHeight_;
    return textureSized_;
}

void CTutorialArrow::RebuildArrow() {
    SetPivotInCenter(true);
    const std::shared_ptr<CWidget> from = anchor.Lock();
    const std::shared_ptr<CWidget> to = target.Lock();
    if (!from || !to || texture.empty())
        return;
    ++rebuilds_;
    if (!drawable_)
        drawable_ = std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(CreateAnimatedCustom2D());
    // For a call ahead of the first Update; later calls draw from the positions stored last.
    if (!positionsKnown_) {
        lastAnchor_ = from->GetPositionAbsolute();
        lastTarget_ = to->GetPositionAbsolute();
        positionsKnown_ = true;
    }
    const vec2 a = lastAnchor_;
    const vec2 t = lastTarget_;
    const vec2 world{t.x - a.x, t.y - a.y};
    const vec2 d = WorldVectorToLocal(world);
    const float m = std::sqrt(d.x * d.x + d.y * d.y);

    float w = 0.0f;
    float h = 0.0f;
    TextureSize(w, h);
    // startUV and endUV are fractions of the picture: width 100 with 0.25 and 0.75 gives a head
    // and a tail of 25 each. With both offsets 10, need is 70, so a distance of 200 leaves a
    // middle of 130 and a total width of 180. At a distance of 60 the middle is 0 and the ends
    // keep their size.
    const float head = w * startUV;
    const float tail = w * (1.0f - endUV);
    const float fixed = head + tail;
    const float need = fixed + anchorOffset + targetOffset;
    const float middle = (m >= need ? m - need : 0.0f) + output_.lengthAdd;

    const float worldLength = std::sqrt(world.x * world.x + world.y * world.y);
    // Widgets on the same spot have no direction; the zero vector avoids dividing by zero.
    const vec2 n = worldLength > 0.0f ? vec2{world.x / worldLength, world.y / worldLength} : vec2{0.0f, 0.0f};
    const vec2 p1{a.x + n.x * anchorOffset, a.y + n.y * anchorOffset};
    const vec2 p2{t.x - n.x * targetOffset, t.y - n.y * targetOffset};
    // The size first: a new size moves the centred pivot, and the pivot is what gets placed.
    SetWidth(middle + fixed);
    SetHeight(h);
    SetScale(vec2{originalScale.x + output_.scaleAdd.x, originalScale.y + output_.scaleAdd.y});
    // Midway between the shortened ends: anchor at 0, target at 200 and offsets 10 and 30 give
    // ends at 10 and 170 and a centre at 90.
    SetPositionAbsolute(vec2{(p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f});
    SetRotationAbsolute(std::atan2(t.y - a.y, t.x - a.x) + output_.rotationAdd);
    color tint = GetColor();
    // Added to the saved original, as adding to the current alpha would pile up from one rebuild
    // to the next.
    tint.a = originalAlpha + output_.alphaAdd;
    SetColor(tint);
    if (!drawable_)
        return;

    drawable_->SetImage(texture);
    drawable_->SetColor(GetColorAbsolute());
    drawable_->SetVisible(IsVisible());
    const vec2 p = GetPivot();
    const float half = (h + output_.offset.y) / 2.0f;
    // Four columns around the pivot: pivot 90, middle 130 and ends of 25 give 0, 25, 155 and 180.
    const float x0 = p.x - middle / 2.0f - head;
    const float x1 = p.x - middle / 2.0f;
    const float x2 = p.x + middle / 2.0f;
    const float x3 = p.x + middle / 2.0f + tail;
    const float yT = p.y - half;
    const float yB = p.y + half;
    const vec2 o = output_.offset;
    const struct {
        float x, y, u, v;
    } vertices[] = {
        {x0, yT, 0.0f, 0.0f},   {x1, yT, startUV, 0.0f}, {x1, yB, startUV, 1.0f}, {x0, yB, 0.0f, 1.0f},
        {x2, yT, endUV, 0.0f},  {x3, yT, 1.0f, 0.0f},    {x3, yB, 1.0f, 1.0f},    {x2, yB, endUV, 1.0f},
    };
    drawable_->BeginBuild(kArrowTriangles);
    for (const auto& vertex : vertices) {
        drawable_->AddVertex(vertex.x + o.x, vertex.y + o.y);
        drawable_->AddTexCoord(vertex.u, vertex.v);
    }
    // Vertices 0 to 3 form the head and 4 to 7 the tail. The middle quad has none of its own and
    // borrows their inner edges, 1 and 2, 4 and 7, so these indices depend on the order of the
    // array.
    drawable_->AddQuad(0, 1, 2, 3);
    drawable_->AddQuad(1, 4, 7, 2);
    drawable_->AddQuad(4, 5, 6, 7);
    drawable_->EndBuild();
}

} // namespace Velto
