#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"

#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/segment_m2.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CGearsLabyrinthGearM2ActivationSegment, CHierarchyObject, "CGearsLabyrinthGearM2ActivationSegment", 0);
VELTO_RTTI_CLASS(CGearsLabyrinthGearM2ConnectionData, CHierarchyObject, "CGearsLabyrinthGearM2ConnectionData", 0);
VELTO_RTTI_CLASS(CGearsLabyrinthGearM2, CPanel, "CGearsLabyrinthGearM2", 0);

namespace {

constexpr float kGearFullTurn = 6.2831855f;
constexpr const char* kGearSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

float GearWrapTurn(float angle) { return angle - kGearFullTurn * std::floor(angle / kGearFullTurn); }

// The signed angle from straight up to the difference, positive towards positive x.
float GearAngleFromUp(const vec2& difference) {
    const float length = std::sqrt(difference.x * difference.x + difference.y * difference.y);
    if (length <= 0.0f)
        return 0.0f;
    const float angle = std::acos(std::clamp(-difference.y / length, -1.0f, 1.0f));
    return difference.x < 0.0f ? -angle : angle;
}

std::shared_ptr<CDropDownList> OfferActivationSegmentClasses() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    if (list)
        FillClassDropDown(*list, "CGearsLabyrinthGearM2ActivationSegment");
    return list;
}

std::shared_ptr<CDropDownList> OfferConnectionDataClasses() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    if (list)
        FillClassDropDown(*list, "CGearsLabyrinthGearM2ConnectionData");
    return list;
}

std::shared_ptr<CClassField> GearAngleField(std::shared_ptr<CClassField> field) {
    return SetFieldStep(SetFieldPrecision(ApplyFieldFlags(std::move(field), kFieldFlagAngle), 2), 1.0f);
}

} // namespace

// CGearsLabyrinthGearM2ActivationSegment

CGearsLabyrinthGearM2ActivationSegment::CGearsLabyrinthGearM2ActivationSegment() = default;
CGearsLabyrinthGearM2ActivationSegment::~CGearsLabyrinthGearM2ActivationSegment() = default;

bool CGearsLabyrinthGearM2ActivationSegment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthGearM2ActivationSegment;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceField<CGLPathpointM2>("", "Start pathpoint", VELTO_FIELD_OFFSET(C, start_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CGLPathpointM2>("", "End pathpoint", VELTO_FIELD_OFFSET(C, end_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(GearAngleField(CreateFloatField("", "Rotation Amount", VELTO_FIELD_OFFSET(C, rotationAmount_)))) !=
             nullptr &&
         ok;
    return ok;
}

// CGearsLabyrinthGearM2ConnectionData

CGearsLabyrinthGearM2ConnectionData::CGearsLabyrinthGearM2ConnectionData() = default;
CGearsLabyrinthGearM2ConnectionData::~CGearsLabyrinthGearM2ConnectionData() = default;

bool CGearsLabyrinthGearM2ConnectionData::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthGearM2ConnectionData;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceField<CGearsLabyrinthGearM2>("", "Connected Gear", VELTO_FIELD_OFFSET(C, gear_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CScenario>("", "Connection Scenario", VELTO_FIELD_OFFSET(C, scenario_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Rotation Multiplier", VELTO_FIELD_OFFSET(C, multiplier_))) != nullptr &&
         ok;
    return ok;
}

std::shared_ptr<CGearsLabyrinthGearM2> CGearsLabyrinthGearM2ConnectionData::GetConnectedGear() const {
    return DynamicCast<CGearsLabyrinthGearM2>(gear_.Lock());
}

std::shared_ptr<CScenario> CGearsLabyrinthGearM2ConnectionData::GetScenario() const {
    return DynamicCast<CScenario>(scenario_.Lock());
}

// CGearsLabyrinthGearM2

CGearsLabyrinthGearM2::CGearsLabyrinthGearM2() = default;
CGearsLabyrinthGearM2::~CGearsLabyrinthGearM2() = default;

bool CGearsLabyrinthGearM2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthGearM2;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("Path Gear Data");
    add(SetFieldDescription(GearAngleField(CreateVectorField<float>("", "Input Path Angles", VELTO_FIELD_OFFSET(C, pathAngles_))),
                            "List of path in this gear, all paths meet center of gear. Angles must be specified for "
                            "unrotated object (rotation 0)"));
    add(CreateReferenceVectorField<CGLPathpointM2>("", "Connected Pathpoints", VELTO_FIELD_OFFSET(C, connectedPathpoints_)));
    CClassTypeInfo::BeginGroup("Input Gear Data");
    add(SetFieldExtra(SetFieldDescription(ApplyFieldFlags(CreateValuelessField("", kActivationSegmentsName),
                                                          kFieldFlagEditorKind1),
                                          "List of segments which activate (rotate) this gear"),
                      &OfferActivationSegmentClasses));
    add(SetFieldExtra(SetFieldDescription(ApplyFieldFlags(CreateValuelessField("", kConnectedGearsName), kFieldFlagEditorKind1),
                                          "List of gears connected with this gear"),
                      &OfferConnectionDataClasses));
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Rotate on skip", VELTO_FIELD_OFFSET(C, rotateOnSkip_)));
    add(SetFieldDescription(GearAngleField(CreateFloatField("", "Skip rotation", VELTO_FIELD_OFFSET(C, skipRotation_))),
                            "Rotation used for skip and end conditions"));
    // The editor flag after the add, where it chooses the file-name editor.
    ApplyFieldFlags(add(SetFieldSecondText(CreateStringField("", "Rotation sound", VELTO_FIELD_OFFSET(C, rotationSound_)),
                                           kGearSoundFilter)),
                    kFieldFlagFileName);
    add(CreateFloatField("", "Sound length", VELTO_FIELD_OFFSET(C, soundLength_)));
    ok = AddActionGroupField(classInfo, "Events", kRotateStartEvent) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kRotateEndEvent) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kDirChangedEvent) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(ApplyFieldFlags(CreateBoolField("", "During rotation", VELTO_FIELD_OFFSET(C, duringRotation_)), kFieldFlagReported));
    add(ApplyFieldFlags(CreateFloatField("", "Last rotation", VELTO_FIELD_OFFSET(C, lastRotation_)), kFieldFlagReported));
    add(ApplyFieldFlags(CreateReferenceField<CGLPathpointM2>("", "Gear Center Pathpoint",
                                                             VELTO_FIELD_OFFSET(C, centerPathpoint_)),
                        kFieldFlagReported));
    return ok;
}

bool CGearsLabyrinthGearM2::InEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

template <class T, class Visit>
void CGearsLabyrinthGearM2::ForEachMember(const std::string& groupName, Visit&& visit) {
    const CGroupSnapshot group(*this, groupName, T::StaticClassInfo().get());
    for (CHierarchyObject* member : group.GetMembers())
        if (member != nullptr)
            visit(static_cast<T&>(*member));
}

namespace {
const std::string& ActivationSegments() {
    static const std::string name = CGearsLabyrinthGearM2::kActivationSegmentsName;
    return name;
}
const std::string& ConnectedGears() {
    static const std::string name = CGearsLabyrinthGearM2::kConnectedGearsName;
    return name;
}
// Made once: a turn that swings back and forth fires it every few frames.
const std::string& DirectionChanged() {
    static const std::string name = CGearsLabyrinthGearM2::kDirChangedEvent;
    return name;
}
} // namespace

std::shared_ptr<CGLPathpointM2> CGearsLabyrinthGearM2::GetCenterPathpoint() {
    if (InEditor())
        return nullptr;
    if (!connectedPathpoints_.empty() && !centerPathpoint_.Lock()) {
        CHierarchy* hierarchy = GetOwningHierarchy();
        const std::shared_ptr<CGLPathpointM2> center =
            hierarchy != nullptr ? DynamicCast<CGLPathpointM2>(hierarchy->NewObjectOfClass(
                                       GetName() + "_PathPoint", CGLPathpointM2::StaticClassInfo(), GetSelf()))
                                 : nullptr;
        if (center) {
            centerPathpoint_ = center;
            center->SetPositionAbsolute(GetPositionAbsolute());
            center->SetVisible(false);
        }
    }
    return centerPathpoint_.Lock();
}

void CGearsLabyrinthGearM2::DetachPaths() {
    if (pathAngles_.empty() || connectedPathpoints_.empty())
        return;
    const std::shared_ptr<CGLPathpointM2> center = GetCenterPathpoint();
    const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock();
    for (const reference_ptr<CGLPathpointM2>& entry : connectedPathpoints_) {
        const std::shared_ptr<CGLPathpointM2> point = entry.Lock();
        if (!point)
            continue;
        point->RemoveNeighbour(center);
        if (center)
            center->RemoveNeighbour(point);
        if (minigame)
            minigame->RemoveSegment(center, point);
    }
}

void CGearsLabyrinthGearM2::AttachPaths() {
    if (pathAngles_.empty() || connectedPathpoints_.empty())
        return;
    const std::shared_ptr<CGLPathpointM2> center = GetCenterPathpoint();
    if (!center)
        return;
    const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock();
    const vec2 at = GetPositionAbsolute();
    for (const reference_ptr<CGLPathpointM2>& entry : connectedPathpoints_) {
        const std::shared_ptr<CGLPathpointM2> point = entry.Lock();
        if (!point)
            continue;
        const vec2& outer = point->GetPositionAbsolute();
        const float w = GearWrapTurn(GearAngleFromUp({outer.x - at.x, outer.y - at.y}));
        for (const float angle : pathAngles_) {
            const float g = GearWrapTurn(GetRotation() + angle);
            const float j = std::fabs(g - w);
            if (j > kAttachTolerance && std::fabs(j - kGearFullTurn) > kAttachTolerance)
                continue;
            point->AddNeighbour(center);
            center->AddNeighbour(point);
            if (minigame)
                minigame->AddSegment(point, center);
        }
    }
}

void CGearsLabyrinthGearM2::BeginRotation(float progress) {
    if (visited_ || duringRotation_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock())
        minigame->ClearSearch();
    DetachPaths();
    visited_ = true;
    duringRotation_ = true;
    RunEventActions(kRotateStartEvent);
    lastRotation_ = progress;
    direction_ = progress < 0.5f;
    ForEachMember<CGearsLabyrinthGearM2ConnectionData>(ConnectedGears(), [&](CGearsLabyrinthGearM2ConnectionData& connection) {
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = connection.GetConnectedGear())
            gear->BeginRotation(progress);
    });
}

void CGearsLabyrinthGearM2::EndRotation() {
    if (visited_ || !duringRotation_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    visited_ = true;
    duringRotation_ = false;
    RunEventActions(kRotateEndEvent);
    AttachPaths();
    ForEachMember<CGearsLabyrinthGearM2ConnectionData>(ConnectedGears(), [](CGearsLabyrinthGearM2ConnectionData& connection) {
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = connection.GetConnectedGear())
            gear->EndRotation();
    });
    if (const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock())
        minigame->ClearSearch();
}

void CGearsLabyrinthGearM2::ApplySegmentProgress(float progress, const std::shared_ptr<SSegmentM2>& segment) {
    if (!segment)
        return;
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress == lastRotation_)
        return;
    soundRequested_ = true;
    float amount = 0.0f;
    const std::shared_ptr<CGLPathpointM2> first = segment->first.lock();
    const std::shared_ptr<CGLPathpointM2> second = segment->second.lock();
    bool found = false;
    ForEachMember<CGearsLabyrinthGearM2ActivationSegment>(ActivationSegments(), [&](CGearsLabyrinthGearM2ActivationSegment& activation) {
        if (found)
            return;
        const std::shared_ptr<CGLPathpointM2> start = activation.GetStart();
        const std::shared_ptr<CGLPathpointM2> end = activation.GetEnd();
        if ((start == first && end == second) || (start == second && end == first)) {
            amount = activation.GetRotationAmount();
            found = true;
        }
    });
    if (const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock())
        minigame->ClearVisited();
    else
        visited_ = false;
    SetRotationProgress(amount, progress);
}

void CGearsLabyrinthGearM2::SetRotationProgress(float multiplier, float progress) {
    if (visited_ || !duringRotation_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    visited_ = true;
    const float d = progress - lastRotation_;
    if (d != 0.0f) {
        const bool direction = d > 0.0f;
        if (direction != direction_)
            RunEventActions(DirectionChanged());
        direction_ = direction;
    }
    Rotate(-multiplier * lastRotation_);
    Rotate(multiplier * progress);
    lastRotation_ = progress;
    ForEachMember<CGearsLabyrinthGearM2ConnectionData>(ConnectedGears(), [&](CGearsLabyrinthGearM2ConnectionData& connection) {
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = connection.GetConnectedGear())
            gear->SetRotationProgress(multiplier * connection.GetMultiplier(), progress);
        if (const std::shared_ptr<CScenario> scenario = connection.GetScenario()) {
            if (scenario->GetDuration() == 0.0f)
                scenario->ComputeDuration();
            scenario->ApplyTracksAt(progress * scenario->GetDuration());
        }
    });
}

std::vector<std::pair<std::shared_ptr<CGLPathpointM2>, std::shared_ptr<CGLPathpointM2>>>
CGearsLabyrinthGearM2::CollectActivationSegments() {
    std::vector<std::pair<std::shared_ptr<CGLPathpointM2>, std::shared_ptr<CGLPathpointM2>>> pairs;
    ForEachMember<CGearsLabyrinthGearM2ActivationSegment>(ActivationSegments(), [&](CGearsLabyrinthGearM2ActivationSegment& activation) {
        if (activation.GetStart() && activation.GetEnd())
            pairs.emplace_back(activation.GetStart(), activation.GetEnd());
    });
    return pairs;
}

void CGearsLabyrinthGearM2::Update(float seconds) {
    CPanel::Update(seconds);
    soundTimer_ += seconds;
    if (!soundRequested_ || rotationSound_.empty())
        return;
    soundRequested_ = false;
    if (soundTimer_ > soundLength_) {
        soundTimer_ = 0.0f;
        PlaySound(rotationSound_);
    }
}

} // namespace Velto
