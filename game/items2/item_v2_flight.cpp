/*
 * Drives an item widget from its present place and shape towards a destination. FlyTo records both
 * ends and chooses the outer control points of a curve; after that each Update advances the
 * progress and ApplyProgress places the widget for it. FlyToTarget does the same and also
 * remembers an object whose position replaces the destination on every step. An animation whose
 * widget has gone simply finishes.
 */
#include "game/items2/item_v2_flight.h"

#include "game/items2/item_v2_widget.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scene_math.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Animation, CHierarchyObject, "CItemV2Animation", 0);
VELTO_RTTI_CLASS(CItemV2Flight, CItemV2Animation, "CItemV2Flight", 0);
VELTO_RTTI_CLASS(CItemV2CurveFlight, CItemV2Flight, "CItemV2CurveFlight", 0);

namespace {

constexpr float kPi = 3.14159265f;
// Limits how often FlyTo may flatten the curve in its search for one that stays on the screen.
constexpr int kBoundAttempts = 10;

float Length(const vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

bool AddReported(const std::shared_ptr<CClassTypeInfo>& classInfo, const std::shared_ptr<CClassField>& field) {
    return ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr;
}

} // namespace

bool CItemV2Animation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Animation;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddReported(classInfo, CreateReferenceField<CItemV2Widget>("", "Widget", VELTO_FIELD_OFFSET(C, widget)));
    // The call stands to the left of the test on purpose: with the operands exchanged, one failure
    // would keep all later fields from being registered.
    ok = AddReported(classInfo, CreateFloatField("", "Progress", VELTO_FIELD_OFFSET(C, progress))) && ok;
    ok = AddReported(classInfo, CreateFloatField("", "Progress Speed", VELTO_FIELD_OFFSET(C, progressSpeed))) && ok;
    ok = AddReported(classInfo, CreateBoolField("", "Finished", VELTO_FIELD_OFFSET(C, finished))) && ok;
    return ok;
}

std::shared_ptr<CItemV2Widget> CItemV2Animation::GetWidget() const { return widget.Lock(); }

void CItemV2Animation::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    if (finished)
        return;
    // The reference does not guarantee that the widget still exists. Finishing here lets whoever
    // waits on IsFinished go on, with progress left at its last value.
    if (!GetWidget()) {
        finished = true;
        return;
    }
    // The clamp makes an overlong step land exactly on 1, so the end state is applied once before
    // the animation counts as finished.
    progress = std::clamp(seconds * progressSpeed + progress, 0.0f, 1.0f);
    ApplyProgress(progress);
    finished = progress >= 1.0f;
}

// Has no effect on an animation that has already ended. Without a widget it still sets progress
// and the finished flag, and only skips the drawing step.
void CItemV2Animation::Finish() {
    if (finished)
        return;
    progress = 1.0f;
    if (GetWidget())
        ApplyProgress(1.0f);
    finished = true;
}

bool CItemV2Flight::FlyToTarget(const std::shared_ptr<CItemV2Widget>&, float, float, float, float, float,
                                const std::shared_ptr<CHierarchyObject2D>&) {
    return true;
}

bool CItemV2Flight::FlyTo(const std::shared_ptr<CItemV2Widget>&, float, float, float, float, float, float, float) {
    return true;
}

bool CItemV2CurveFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2CurveFlight;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddReported(classInfo, CreateVec2Field("", "Start Scale", VELTO_FIELD_OFFSET(C, startScale)));
    ok = AddReported(classInfo, CreateVec2Field("", "Dest Scale", VELTO_FIELD_OFFSET(C, destScale))) && ok;
    ok = AddReported(classInfo, CreateFloatField("", "Start Rot", VELTO_FIELD_OFFSET(C, startRotation))) && ok;
    ok = AddReported(classInfo, CreateFloatField("", "Dest Rot", VELTO_FIELD_OFFSET(C, destRotation))) && ok;
    ok = AddReported(classInfo, CreateFloatField("", "Distance", VELTO_FIELD_OFFSET(C, distance))) && ok;
    ok = AddReported(classInfo, CreateFloatField("", "Sinus Multipler", VELTO_FIELD_OFFSET(C, sineMultiplier))) && ok;
    ok = AddReported(classInfo, CreateVec2Field("", "Start Pos", VELTO_FIELD_OFFSET(C, startPosition))) && ok;
    ok = AddReported(classInfo, CreateVec2Field("", "Dest Pos", VELTO_FIELD_OFFSET(C, destPosition))) && ok;
    ok = AddReported(classInfo,
                     CreateReferenceField<CHierarchyObject2D>("", "Dest Target", VELTO_FIELD_OFFSET(C, destTarget))) &&
         ok;
    return ok;
}

bool CItemV2CurveFlight::FlyToTarget(const std::shared_ptr<CItemV2Widget>& flown, float rotation, float scaleX,
                                     float scaleY, float width, float height,
                                     const std::shared_ptr<CHierarchyObject2D>& target) {
    if (!target)
        return false;
    const vec2 at = target->GetPosition();
    if (!FlyTo(flown, rotation, scaleX, scaleY, width, height, at.x, at.y))
        return false;
    // This must follow FlyTo, which clears destTarget so that a plain flight to a point never
    // follows the target of an earlier one.
    destTarget = target;
    return true;
}

// Takes the start values from the widget as it is now, so position, scale, rotation and size must
// be right before the call. It does not reset progress or the finished flag; a new object begins
// at 0 through its field defaults.
bool CItemV2CurveFlight::FlyTo(const std::shared_ptr<CItemV2Widget>& flown, float rotation, float scaleX,
                               float scaleY, float width, float height, float x, float y) {
    if (!flown)
        return false;
    widget = flown;
    startScale = flown->GetScale();
    startRotation = flown->GetRotation();
    destScale = {scaleX, scaleY};
    destRotation = rotation;
    destWidth = width;
    destHeight = height;
    startPosition = flown->GetPosition();
    destPosition = {x, y};
    startWidth = flown->GetWidth();
    startHeight = flown->GetHeight();
    destTarget = std::shared_ptr<CHierarchyObject2D>();
    p2 = destPosition;

    // The screen's edges where the widget's position lives; the top edge is not kept.
    const SIntSize resolution = CProject::GetGameResolution();
    const vec2 corner{static_cast<float>(resolution.width), static_cast<float>(resolution.height)};
    // A parented widget's position is expressed in its parent's space, so the screen corners are
    // converted to that space before they are compared with points of the path.
    const bool parented = flown->GetParent2D() != nullptr;
    const vec2 origin = parented ? flown->WorldToParent({0.0f, 0.0f}, true) : flown->WorldToLocal({0.0f, 0.0f}, true);
    const vec2 far = parented ? flown->WorldToParent(corner, true) : flown->WorldToLocal(corner, true);
    const float left = origin.x;
    const float right = far.x;
    const float bottom = far.y;

    p1 = startPosition;
    const vec2 d{p2.x - p1.x, p2.y - p1.y};
    float base = Length(d);
    // With both ends at the same point there is no direction, and the division must be avoided.
    const vec2 n = base > 0.0f ? vec2{d.x / base, d.y / base} : vec2{0.0f, 0.0f};
    // The unit normal to the path, with its sign chosen so that its y is never negative. Flights
    // straight right and straight left both give (0, 1), and a vertical flight gives a horizontal
    // normal.
    const vec2 side = p2.x < p1.x ? vec2{n.y, -n.x} : vec2{-n.y, n.x};
    const float fourThirds = 4.0f / 3.0f;
    // The outer points start on the line through both ends, a third of its length beyond each: for
    // a flight from x = 0 to x = 90, at -30 and 120.
    const vec2 a{p1.x - d.x / 3.0f, p1.y - d.y / 3.0f};
    const vec2 b{p1.x + d.x * fourThirds, p1.y + d.y * fourThirds};
    distance = Length({destPosition.x - startPosition.x, destPosition.y - startPosition.y});

    if (base == 0.0f) {
        // A flight onto its own start: the control points coincide and the path has no length
        // (the samples' rounding would make one up).
        p0 = p1;
        p3 = p1;
        return true;
    }
    float sum = 0.0f;
    for (int attempt = 0; attempt < kBoundAttempts; ++attempt) {
        // Pushing the outer points against the normal bends the middle part along it. For a flight
        // of 100 to the right the bulge is 250: both outer points get a y 250 smaller, and the
        // path between the ends swings towards larger y.
        const float bulge = base * 2.5f;
        p0 = {a.x - side.x * bulge, a.y - side.y * bulge};
        p3 = {b.x - side.x * bulge, b.y - side.y * bulge};
        sum = 0.0f;
        vec2 previous = p1;
        bool inside = true;
        // Nine samples, at 0.1 to 0.9, stand for the curve; the ends are not tested, as no choice
        // of outer points could move them. The chords between samples are added up for the length
        // on the way.
        for (int i = 1; i <= 9; ++i) {
            const vec2 sample = CatmullRomVec2(p0, p1, p2, p3, static_cast<float>(i) * 0.1f);
            sum += Length({sample.x - previous.x, sample.y - previous.y});
            previous = sample;
            if (sample.y > bottom || sample.x < left || sample.x > right) {
                inside = false;
                break;
            }
        }
        if (inside)
            break;
        // Only the bulge shrinks; a and b keep their places. For a length of 100 it goes 250,
        // 187.5, 140.6 and so on, down to about 19 on the tenth attempt, whose curve is kept even
        // if it still leaves the screen.
        base *= 0.75f;
    }
    // The sampled length replaces the straight distance stored above, which GetLength reports only
    // if no chord was measured.
    if (sum != 0.0f)
        distance = sum;
    return true;
}

void CItemV2CurveFlight::ApplyProgress(float x) {
    const std::shared_ptr<CItemV2Widget> flown = GetWidget();
    if (!flown)
        return;
    // A moving target drags the end of the curve along, while p0 and p3 stay as FlyTo chose them.
    // If the target disappears, the last destination read from it remains in force.
    if (const std::shared_ptr<CHierarchyObject2D> target = destTarget.Lock())
        destPosition = target->GetPositionAbsolute();
    p2 = destPosition;
    x = std::clamp(x, 0.0f, 1.0f);
    // The end is set directly because the formula below does not give exactly 1 there: at x = 1 it
    // yields about 1.005.
    if (x >= 1.0f) {
        flown->SetPosition(destPosition);
        return;
    }
    // Time is mapped to the curve parameter through an arctangent, quickest near the middle: x = 0
    // gives about 0.001 and x = 0.5 about 0.51.
    const float path = 0.5f + 0.5f * std::atan(kPi * x - 1.55f);
    flown->SetPosition(CatmullRomVec2(p0, p1, p2, p3, path));
    // Half a sine wave that starts and ends gently: x = 0 gives 0, 0.25 gives about 0.15 and 0.5
    // gives 0.5. Scale, rotation and size share this value, so they change in step with each other
    // but not with the position.
    const float ease = (std::sin(kPi * x - kPi / 2.0f) + 1.0f) / 2.0f;
    flown->SetScale({startScale.x + (destScale.x - startScale.x) * ease,
                     startScale.y + (destScale.y - startScale.y) * ease});
    flown->SetRotation(startRotation + (destRotation - startRotation) * ease);
    flown->SetWidth(startWidth + (destWidth - startWidth) * ease);
    flown->SetHeight(startHeight + (destHeight - startHeight) * ease);
}

} // namespace Velto
