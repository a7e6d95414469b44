/*
 * Sets up the draggable pieces found under one parent object and decides where a dropped piece
 * comes to rest. SetupJunk connects each piece's triggers to the handlers by name, and the
 * handlers find their piece through the event's sender. Both ways of moving a piece, drag and
 * grab, meet in StartDrag and EndDrag. StartDrag stores the piece's position in dragStart_, a
 * single value shared by the pieces, so an end handler relies on the start handler having run for
 * the same piece. The quad helpers are plain geometry that FindDropPosition uses to test the drop
 * against the closed areas.
 */
#include "minigames/pack_a/collect_money_minigame.h"

#include "hierarchy/hierarchy_object_collection.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CCollectMoneyMinigame, CBaseMinigame, "CCollectMoneyMinigame", 0);

namespace {

constexpr const char* kMoneySoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// The trailing space is part of the match: FindLegacyField looks for old field names that carry
// something after it.
constexpr std::string_view kOldAreaPrefix = "Grab Closed Area ";
// The corners in outline order: the object gives them row by row.
constexpr int kOutlineOrder[4] = {0, 1, 3, 2};

// Solves aStart + s * da = bStart + t * db and asks that both fractions lie in 0..1, so sides that
// merely touch at an end count as crossing. For (0,0)-(4,0) against (1,-1)-(1,1), d is 8, s is
// 0.25 and t is 0.5: they meet at (1,0).
bool SegmentsCross(const vec2& aStart, const vec2& aEnd, const vec2& bStart, const vec2& bEnd) {
    const vec2 da{aEnd.x - aStart.x, aEnd.y - aStart.y};
    const vec2 db{bEnd.x - bStart.x, bEnd.y - bStart.y};
    const vec2 e{aStart.x - bStart.x, aStart.y - bStart.y};
    const float d = db.y * da.x - db.x * da.y;
    // Parallel sides, even ones lying along each other, and sides of zero length give d = 0. They
    // count as not crossing, and the divisions below are never reached with a zero divisor.
    if (d == 0.0f)
        return false;
    const float s = (e.y * db.x - e.x * db.y) / d;
    const float t = (e.y * da.x - e.x * da.y) / d;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

// Even-odd rule over the outline.
bool PointInQuad(const vec2& point, const Quad& quad) {
    bool inside = false;
    for (int i = 0; i < 4; ++i) {
        const vec2& p = quad[kOutlineOrder[i]];
        const vec2& q = quad[kOutlineOrder[(i + 1) % 4]];
        // True only when the side spans the point's height, so q.y - p.y can't be zero below.
        // Counting just one end as above makes a corner shared by two sides toggle once when the
        // outline passes through that height. For a 10 by 10 quad at the origin and the point
        // (5,5), only the side at x = 10 toggles, which leaves inside true.
        if ((p.y > point.y) != (q.y > point.y)) {
            const float x = p.x + (point.y - p.y) / (q.y - p.y) * (q.x - p.x);
            if (point.x < x)
                inside = !inside;
        }
    }
    return inside;
}

Quad Shifted(const Quad& quad, const vec2& by) {
    Quad moved = quad;
    for (vec2& corner : moved)
        corner = {corner.x + by.x, corner.y + by.y};
    return moved;
}

} // namespace

bool QuadSidesCross(const Quad& a, const Quad& b) {
    // The modulo closes the outline: at i = 3 the side runs from corner 2 back to corner 0.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (SegmentsCross(a[kOutlineOrder[i]], a[kOutlineOrder[(i + 1) % 4]], b[kOutlineOrder[j]],
                              b[kOutlineOrder[(j + 1) % 4]]))
                return true;
    return false;
}

bool QuadOutlinesCross(const Quad& area, const Quad& piece) {
    // Without crossing sides, one corner tells whether one quad holds the other.
    return QuadSidesCross(area, piece) || PointInQuad(piece[0], area) || PointInQuad(area[0], piece);
}

bool CCollectMoneyMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCollectMoneyMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands before "&& ok" so that a field is still registered after an earlier one
        // has failed; the function lines below keep the same order.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Junk pile parent", VELTO_FIELD_OFFSET(C, junkParent_)), 0);
    add(CreateReferenceVectorField<CWidget>("", "Grab Closed Area", VELTO_FIELD_OFFSET(C, closedAreas_)), 0);
    add(SetFieldSecondText(CreateStringField("", "GrabSound", VELTO_FIELD_OFFSET(C, grabSound)), kMoneySoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "DropSound", VELTO_FIELD_OFFSET(C, dropSound)), kMoneySoundFilter),
        kFieldFlagFileName);
    // SetupJunk connects triggers by these exact strings, so a rename has to be made in both
    // places.
    ok = classInfo->AddFunction(MakeFunctionDef("JunkClicked", &C::JunkClicked)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("JunkDragStart", &C::JunkDragStart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("JunkDragEnd", &C::JunkDragEnd)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("JunkGrabStart", &C::JunkGrabStart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("JunkGrabEnd", &C::JunkGrabEnd)) != nullptr && ok;
    return ok;
}

CCollectMoneyMinigame::CCollectMoneyMinigame() = default;
CCollectMoneyMinigame::~CCollectMoneyMinigame() = default;

// Maps an old numbered name such as "Grab Closed Area 3" to the one list field, with outWhole
// cleared. A name that has a group, or nothing after the prefix, goes to the base class.
std::shared_ptr<CClassField> CCollectMoneyMinigame::FindLegacyField(const std::string& name, const std::string& group,
                                                                    bool& outWhole) const {
    if (group.empty() && name.size() > kOldAreaPrefix.size() &&
        name.compare(0, kOldAreaPrefix.size(), kOldAreaPrefix) == 0) {
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField("Grab Closed Area");
    }
    return CBaseMinigame::FindLegacyField(name, group, outWhole);
}

void CCollectMoneyMinigame::InitMinigame() { SetupJunk(); }

void CCollectMoneyMinigame::SetupJunk() {
    const std::shared_ptr<CHierarchyObject> parent = junkParent_.Lock();
    if (!parent)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found =
        parent->CollectDescendantsOfClass(CMinigameObject::StaticClassInfo());
    if (!found)
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CHierarchyObject>& each : found->GetObjects()) {
        const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(each);
        if (!piece)
            continue;
        // An empty tag makes a piece junk, which can be dragged and grabbed; a tagged piece
        // expects only the first touch.
        const bool junk = piece->GetTag().empty();
        piece->SetOverCursor(CMinigameObject::kCursorHand);
        piece->SetHideCursorOnGrab(true);
        piece->SetExpectDrag(junk);
        piece->SetExpectGrab(junk);
        piece->SetExpectFirstTouch(!junk);
        piece->SetAllowFastGrab(false);
        // Without a self pointer the pieces are still configured and listed, but no handler is
        // connected.
        if (self) {
            piece->ConnectTriggerOnce("OnClick", self, "JunkClicked", false);
            piece->ConnectTriggerOnce("OnGrabStart", self, "JunkGrabStart", false);
            piece->ConnectTriggerOnce("OnGrabEnd", self, "JunkGrabEnd", false);
            // Cancel triggers share the end handlers, so an interrupted move also gets its resting
            // place resolved.
            piece->ConnectTriggerOnce("OnGrabCancel", self, "JunkGrabEnd", false);
            piece->ConnectTriggerOnce("OnDragStart", self, "JunkDragStart", false);
            piece->ConnectTriggerOnce("OnDragEnd", self, "JunkDragEnd", false);
            piece->ConnectTriggerOnce("OnDragCancel", self, "JunkDragEnd", false);
        }
        pieces_.push_back(piece);
    }
}

void CCollectMoneyMinigame::BringToFront(CMinigameObject& piece) {
    // Ends only when MoveForward returns false, that is, when the piece can go no further.
    while (piece.MoveForward()) {
    }
}

void CCollectMoneyMinigame::StartDrag(CMinigameObject& piece) {
    BringToFront(piece);
    dragStart_ = piece.GetPositionAbsolute();
    if (!grabSound.empty())
        piece.PlaySound(grabSound);
}

// Tries the drop itself first, then ever closer to the start, and takes the first clear place.
// pieceCorners must be the corners at present, since each try shifts them back from there. With
// start (0,0) and present (100,0) a step is 5 units; if k = 5 is the first clear try, the corners
// shift by -25 and the result is (75,0). With no areas the drop stands as it is.
vec2 CCollectMoneyMinigame::FindDropPosition(const Quad& pieceCorners, const vec2& start, const vec2& present,
                                             const std::vector<Quad>& areas) {
    const vec2 delta{present.x - start.x, present.y - start.y};
    for (int k = 0; k <= kPushBackSteps; ++k) {
        const float back = static_cast<float>(k) / static_cast<float>(kPushBackSteps);
        const Quad moved = Shifted(pieceCorners, vec2{-back * delta.x, -back * delta.y});
        bool blocked = false;
        for (const Quad& area : areas)
            if (QuadOutlinesCross(area, moved)) {
                blocked = true;
                break;
            }
        if (!blocked) {
            const float kept = static_cast<float>(kPushBackSteps - k) / static_cast<float>(kPushBackSteps);
            return {start.x + kept * delta.x, start.y + kept * delta.y};
        }
    }
    // Reached when even the start is blocked; the piece goes back there all the same.
    return start;
}

void CCollectMoneyMinigame::EndDrag(CMinigameObject& piece) {
    piece.SetHighlight(false);
    std::vector<Quad> areas;
    // The corners are read afresh at each drop, so an area counts where it lies now, and a
    // reference that no longer resolves is skipped.
    for (const reference_ptr<CWidget>& entry : closedAreas_)
        if (const std::shared_ptr<CWidget> area = entry.Lock())
            areas.push_back(area->GetWorldCorners());
    piece.SetPositionAbsolute(
        FindDropPosition(piece.GetWorldCorners(), dragStart_, piece.GetPositionAbsolute(), areas));
    if (!dropSound.empty())
        piece.PlaySound(dropSound);
}

void CCollectMoneyMinigame::JunkClicked(const SEventCallInfo& info, vec2) {
    if (const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender))
        BringToFront(*piece);
}

void CCollectMoneyMinigame::JunkDragStart(const SEventCallInfo& info, SDragGestureEventInfo*) {
    if (const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender))
        StartDrag(*piece);
}

void CCollectMoneyMinigame::JunkDragEnd(const SEventCallInfo& info, SDragGestureEventInfo*) {
    if (const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender))
        EndDrag(*piece);
}

void CCollectMoneyMinigame::JunkGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab) {
    const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender);
    if (!piece)
        return;
    // Only a grab by touch highlights the piece; EndDrag takes the highlight off.
    if (grab != nullptr && grab->source == kTouchSource)
        piece->SetHighlight(true);
    StartDrag(*piece);
}

void CCollectMoneyMinigame::JunkGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab) {
    const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender);
    if (!piece)
        return;
    // A right-button grab ends by putting the piece back at its start, without testing the closed
    // areas.
    if (grab != nullptr && grab->button == kRightButton) {
        piece->SetPositionAbsolute(dragStart_);
        if (!dropSound.empty())
            piece->PlaySound(dropSound);
        return;
    }
    // Must come before EndDrag, which reads the piece's corners and position to find the resting
    // place. Position (50,20) with offset (-5,3) puts the piece at (45,23); without a record it is
    // resolved from where it stands.
    if (grab != nullptr)
        piece->SetPositionAbsolute({grab->position.x + grab->offset.x, grab->position.y + grab->offset.y});
    EndDrag(*piece);
}

} // namespace Velto
