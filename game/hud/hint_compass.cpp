/*
 * Turns a hint step into a screen position and swings the arrow panel towards it. PointAtHint
 * picks the step's object and hands its position to SetTarget, which fixes the start angle, turn
 * and duration once. Update then plays three phases from those values: the turn, the hold, the
 * tremble. A new target restarts the sequence from the arrow's present angle.
 */
#include "game/hud/hint_compass.h"

#include "game/items2/item_v2_instance.h"
#include "game/objects/game_services.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scene_math.h"
#include "scene/zoom_peers.h"

#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CHintCompass, CPanel, "CHintCompass", 0);

namespace {

constexpr float kCompassTwoPi = 2.0f * std::numbers::pi_v<float>;

// The object to point at, chosen by the step's kind; null when the kind has none or its object is
// missing.
std::shared_ptr<CHierarchyObject> CompassTargetOf(const SHintData& step) {
    switch (step.kind) {
    case SHintData::kPickUp: return step.pickupObject;
    case SHintData::kActivate: return step.object;
    case SHintData::kItemOnObject: return step.item;
    case SHintData::kMinigame: return step.minigame;
    case SHintData::kHiddenObjects: return step.hoItem;
    case SHintData::kHierarchySwitcher:
    case SHintData::kMinigameSwitcher: return step.hierarchySwitcher;
    case SHintData::kZoomSwitcher: return step.zoomSwitcher;
    // The target is the close button of whichever zoom is open at the moment of the call, not an
    // object named by the step.
    case SHintData::kCloseZoom: {
        const auto content = DynamicCast<CZoomContent>(GetOpenZoomContent());
        return content ? content->GetCloseButton() : nullptr;
    }
    case SHintData::kItemV2OnObject:
    case SHintData::kPickUpItemV2: {
        const auto instance = DynamicCast<CItemV2Instance>(step.itemV2);
        return instance ? instance->GetWidget(false) : nullptr;
    }
    default: return nullptr;
    }
}

} // namespace

bool CHintCompass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHintCompass;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        // AddField stands before "&& ok", so the remaining fields are still registered after one
        // fails.
        ok = classInfo->AddField(SetFieldDescription(field, description)) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CPanel>("", "Arrow panel", VELTO_FIELD_OFFSET(C, arrowPanel)),
        "Panel which represents compass' arrow");
    add(CreateFloatField("", "Rotation speed", VELTO_FIELD_OFFSET(C, rotationSpeed)),
        "Speed of rotation in full circles per second");
    add(CreateFloatField("", "Stand still time", VELTO_FIELD_OFFSET(C, standStillTime)),
        "For how long should arrow stand still after pointing in right direction. If negative, arrow will stand "
        "still forever");
    add(CreateFloatField("", "Clockwise tremble", VELTO_FIELD_OFFSET(C, clockwiseTremble)),
        "How far should arrow tremble clockwise");
    add(CreateFloatField("", "Counterclockwise tremble", VELTO_FIELD_OFFSET(C, counterclockwiseTremble)),
        "How far should arrow tremble counterclockwise");
    return ok;
}

CHintCompass::CHintCompass() = default;

CHintCompass::~CHintCompass() = default;

// The position is read once: an object that moves later is not followed until the next call.
void CHintCompass::SetTarget(const vec2& position) {
    const std::shared_ptr<CPanel> arrow = arrowPanel.Lock();
    if (!arrow)
        return;
    const vec2 at = arrow->GetPositionAbsolute();
    const vec2 d{position.x - at.x, position.y - at.y};
    // Angles are measured from (0, -1), the direction the arrow has at rotation 0.
    const float target = vec2{0.0f, -1.0f}.SignedAngleTo(d);
    startAngle_ = std::fmod(arrow->GetRotationAbsolute(), kCompassTwoPi);
    // From a start of -2 to a target of 3 the turn is 5, above pi, so it becomes about -1.28, the
    // shorter way. At 0.2 turns a second, a quarter turn takes 0.25 / 0.2 = 1.25 seconds.
    float turn = target - startAngle_;
    if (turn > std::numbers::pi_v<float>)
        turn -= kCompassTwoPi;
    // Below -pi the turn stays as it is: the arrow goes the long way round.
    turnAngle_ = std::fmod(turn, kCompassTwoPi);
    // No speed: the arrow points at once rather than dividing by zero.
    turnDuration_ = rotationSpeed > 0.0f ? std::fabs(turnAngle_ / (rotationSpeed * kCompassTwoPi)) : 0.0f;
    elapsed_ = 0.0f;
    standStillLeft_ = standStillTime;
    targeted_ = true;
    if (!(turnDuration_ > 0.0f))
        arrow->SetRotation(startAngle_ + turnAngle_);
}

void CHintCompass::PointAtHint(const std::shared_ptr<SHintData>& step) {
    const std::shared_ptr<CHierarchyObject2D> object =
        step ? DynamicCast<CHierarchyObject2D>(CompassTargetOf(*step)) : nullptr;
    // Without a 2D object the earlier target and its phase carry on.
    if (object)
        SetTarget(object->GetPositionAbsolute());
}

void CHintCompass::Update(float seconds) {
    CPanel::Update(seconds);
    const std::shared_ptr<CPanel> arrow = arrowPanel.Lock();
    if (!arrow || !targeted_)
        return;
    if (elapsed_ < turnDuration_) {
        elapsed_ += seconds;
        // Capped at 1, so a long last frame ends exactly on the target angle.
        const float e = elapsed_ < turnDuration_ ? elapsed_ / turnDuration_ : 1.0f;
        arrow->SetRotation(startAngle_ + turnAngle_ * e);
    } else if (standStillTime < 0.0f || standStillLeft_ > 0.0f) {
        // A negative standStillTime keeps this branch taken however far the countdown falls.
        standStillLeft_ -= seconds;
    } else {
        // The random step adds to the current rotation and scales with the frame time.
        arrow->SetRotation(arrow->GetRotation() + RandomFloat(-counterclockwiseTremble, clockwiseTremble) * seconds);
    }
}

} // namespace Velto
