#include "minigames/gears_with_solutions/gears_with_solutions_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/gears_with_solutions/gear.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CGearsMinigame, CBaseMinigame, "CGearsMinigame", 0);

namespace {

// Made once: running a passage's events takes no allocation.
const std::string kPassedEvent = "OnPathpointPassed";
const std::string kPassedForwardEvent = "OnPathpointPassedForward";
const std::string kPassedBackwardEvent = "OnPathpointPassedBackward";

vec2 Sub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
float Dot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }

std::shared_ptr<CPathpoint> EndOf(const std::weak_ptr<CHierarchyObject>& end) {
    return DynamicCast<CPathpoint>(end.lock());
}

} // namespace

bool CGearsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsMinigame;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CWidget>("", "Ball", VELTO_FIELD_OFFSET(C, ball_))) != nullptr;
}

CGearsMinigame::CGearsMinigame() = default;
CGearsMinigame::~CGearsMinigame() = default;

vec2 CGearsMinigame::PointerPosition() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{};
}

void CGearsMinigame::CollectPathpoints() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> objects =
        hierarchy->CollectObjectsOfClass(CPathpoint::StaticClassInfo());
    pathpoints_.clear();
    if (!objects)
        return;
    // The start and end are not cleared first: without a flagged point the last ones stay.
    for (const std::shared_ptr<CHierarchyObject>& object : objects->GetObjects()) {
        const std::shared_ptr<CPathpoint> point = DynamicCast<CPathpoint>(object);
        if (!point)
            continue;
        pathpoints_.push_back(point);
        if (point->IsStartPathpoint())
            startPathpoint_ = point;
        if (point->IsEndPathpoint())
            endPathpoint_ = point;
    }
}

void CGearsMinigame::BuildSegments() {
    segments_.clear();
    joined_.clear();
    for (const std::weak_ptr<CPathpoint>& weak : pathpoints_) {
        const std::shared_ptr<CPathpoint> point = weak.lock();
        if (!point)
            continue;
        for (std::int32_t j = 0; j < point->GetNextPathpointsCount(); ++j) {
            const std::shared_ptr<CPathpoint> neighbour = point->GetNextPathpointsEntry(j);
            // An entry naming nothing would make a segment that no position can be read of,
            // and two points on one spot one that no parameter can be measured on.
            if (!neighbour)
                continue;
            if (neighbour != point) {
                const vec2 gap = Sub(neighbour->GetPositionAbsolute(), point->GetPositionAbsolute());
                if (Dot(gap, gap) == 0.0f)
                    continue;
            }
            const void* a = point.get();
            const void* b = neighbour.get();
            if (joined_.insert(a < b ? SEnds{a, b} : SEnds{b, a}).second)
                segments_.push_back(std::make_shared<SSegment>(point, neighbour));
        }
    }
    joined_.clear();
}

void CGearsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    CollectPathpoints();
    BuildSegments();
    const std::shared_ptr<CPathpoint> start = startPathpoint_.lock();
    currentSegment_ = FindLinkWithEnd(segments_, start.get());
    if (const std::shared_ptr<CWidget> ball = ball_.Lock(); ball && start)
        ball->SetPositionAbsolute(start->GetPositionAbsolute());
    boardBuilt_ = true;
}

void CGearsMinigame::PlaceBallOnSegment(const std::shared_ptr<SSegment>& segment, float t) {
    const std::shared_ptr<CWidget> ball = ball_.Lock();
    if (!segment || !ball)
        return;
    const std::shared_ptr<CPathpoint> first = EndOf(segment->first);
    const std::shared_ptr<CPathpoint> second = EndOf(segment->second);
    if (!first || !second)
        return;
    const vec2& a = first->GetPositionAbsolute();
    const vec2& b = second->GetPositionAbsolute();
    ball->SetPositionAbsolute({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
}

float CGearsMinigame::MoveBallAlongSegment(const std::shared_ptr<SSegment>& segment, float seconds) {
    const std::shared_ptr<CWidget> ball = ball_.Lock();
    if (!segment || !ball)
        return 0.0f;
    const std::shared_ptr<CPathpoint> first = EndOf(segment->first);
    const std::shared_ptr<CPathpoint> second = EndOf(segment->second);
    if (!first || !second)
        return 0.0f;
    const vec2 pointer = PointerPosition();
    const vec2 at = ball->GetPositionAbsolute();
    const float tBall = ProjectPointOnSegment(at, *segment);
    const float tPointer = ProjectPointOnSegment(pointer, *segment);
    float a = kAcceleration * seconds;
    if (tPointer < tBall)
        a = -a;
    speed_ += a;
    const vec2 toPointer = Sub(pointer, at);
    const float d = std::clamp(std::sqrt(Dot(toPointer, toPointer)), 0.0f, kSlowDistance);
    const float limit = kSpeedLimit * d / kSlowDistance;
    speed_ = std::max(std::min(speed_, limit), -limit);
    const vec2 span = Sub(second->GetPositionAbsolute(), first->GetPositionAbsolute());
    const float length = std::sqrt(Dot(span, span));
    // A segment of no length (a point listing itself) is left at once, through its point.
    if (length == 0.0f) {
        PlaceBallOnSegment(segment, 0.0f);
        return seconds;
    }
    const float step = speed_ * seconds / length;
    const float tNew = tBall + step;
    if (tNew >= 0.0f && tNew <= 1.0f) {
        PlaceBallOnSegment(segment, tNew);
        return 0.0f;
    }
    // A ball resting a rounding beyond an end without speed has not reached it.
    const float beyond = tNew > 1.0f ? tNew - 1.0f : tNew;
    const float leftover = step != 0.0f ? seconds * std::fabs(beyond / step) : 0.0f;
    PlaceBallOnSegment(segment, tNew > 1.0f ? 1.0f : 0.0f);
    return leftover;
}

void CGearsMinigame::ChooseNextSegment(float t) {
    const std::shared_ptr<SSegment> current = currentSegment_.lock();
    if (!current)
        return;
    const std::shared_ptr<CPathpoint> node = EndOf(t < kEndReach ? current->first : current->second);
    if (!node || node->IsBlocked())
        return;
    const vec2 nodeAt = node->GetPositionAbsolute();
    const vec2 toPointer = Sub(PointerPosition(), nodeAt);
    std::shared_ptr<SSegment> best = current;
    float bestScore = std::numeric_limits<float>::lowest();
    if (node->GetNextPathpointsCount() > 1) {
        for (std::int32_t j = 0; j < node->GetNextPathpointsCount(); ++j) {
            const std::shared_ptr<CPathpoint> neighbour = node->GetNextPathpointsEntry(j);
            if (!neighbour)
                continue;
            std::shared_ptr<SSegment> segment = FindLinkByEnds(segments_, node.get(), neighbour.get());
            if (!segment)
                continue;
            const std::shared_ptr<CPathpoint> far =
                EndOf(segment->first.lock() == node ? segment->second : segment->first);
            if (!far)
                continue;
            const vec2 toFar = Sub(far->GetPositionAbsolute(), nodeAt);
            // A segment of no length leads nowhere.
            if (Dot(toFar, toFar) == 0.0f)
                continue;
            const float score = Dot(toPointer, toFar);
            if (score > bestScore) {
                best = std::move(segment);
                bestScore = score;
            }
        }
    }
    const std::shared_ptr<CPathpoint> far = EndOf(best->second.lock() == node ? best->first : best->second);
    const float progress = far ? far->GetProgress() - node->GetProgress() : 0.0f;
    node->RunEventActions(progress < 0.0f ? kPassedBackwardEvent : kPassedForwardEvent);
    node->RunEventActions(kPassedEvent);
    if (best == current)
        speed_ = 0.0f;
    // A positive speed keeps meaning a move toward the new segment's second end.
    if (best->second.lock() == current->second.lock() || best->first.lock() == current->first.lock())
        speed_ = -speed_;
    currentSegment_ = best;
}

void CGearsMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsFinished())
        return;
    if (IsInteractive() && !IsTimeFrozen() && !boardBuilt_)
        BuildBoard();
    const std::shared_ptr<SSegment> current = currentSegment_.lock();
    const std::shared_ptr<CWidget> ball = ball_.Lock();
    if (!current || !ball)
        return;
    const float leftover = MoveBallAlongSegment(current, seconds);
    const float t = ProjectPointOnSegment(ball->GetPositionAbsolute(), *current);
    const std::shared_ptr<CPathpoint> first = EndOf(current->first);
    const std::shared_ptr<CPathpoint> second = EndOf(current->second);
    if ((t < kFinishReach && first && first->IsEndPathpoint()) ||
        (t > 1.0f - kFinishReach && second && second->IsEndPathpoint()))
        CBaseMinigame::Finish();
    if (leftover > 0.0f)
        ChooseNextSegment(t);
}

void CGearsMinigame::Solve() {
    std::vector<std::shared_ptr<CGear>> gears;
    CollectSubtreeObjects<CGear>(*this, gears);
    for (const std::shared_ptr<CGear>& gear : gears)
        gear->SnapToSolution();
    const std::shared_ptr<CPathpoint> end = endPathpoint_.lock();
    if (const std::shared_ptr<CWidget> ball = ball_.Lock(); ball && end)
        ball->SetPositionAbsolute(end->GetPositionAbsolute());
    CBaseMinigame::Finish();
}

} // namespace Velto
