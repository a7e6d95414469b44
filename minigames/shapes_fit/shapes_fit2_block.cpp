/*
 * Carries a block through a drag or grab: the start takes it off the board and notes where it was,
 * the end drops it, and a cancel restores both place and coordinates. The pick-up point is kept in
 * the game's local frame and converted back when used, while resting points are worked out in
 * absolute coordinates. A drop only flags the move to the game, which tests for a solution in its
 * own update.
 */
#include "minigames/shapes_fit/shapes_fit2_block.h"

#include "input/gesture_event_info.h"
#include "minigames/shapes_fit/shapes_fit2_minigame.h"
#include "minigames/shapes_fit/shapes_fit_support.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CShapesFit2Block, CMinigameObject, "CShapesFit2Block", 0);

bool CShapesFit2Block::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShapesFit2Block;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The registration stands left of the && so that one failed field does not keep the later
        // ones from being added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Block Descriptor", VELTO_FIELD_OFFSET(C, descriptor_)), 0);
    add(CreateVec2Field("", "Block board coordinates", VELTO_FIELD_OFFSET(C, coordinates_)), kFieldFlagReported);
    add(CreateReferenceField<CShapesFit2Minigame>("", "Game parent", VELTO_FIELD_OFFSET(C, game_)), kFieldFlagReported);
    return ok;
}

CShapesFit2Block::CShapesFit2Block() = default;
CShapesFit2Block::~CShapesFit2Block() = default;

std::shared_ptr<CShapesFit2Minigame> CShapesFit2Block::GetGame() const { return game_.Lock(); }
void CShapesFit2Block::SetGame(const std::shared_ptr<CShapesFit2Minigame>& game) { game_ = game; }

void CShapesFit2Block::OnLoaded() {
    CMinigameObject::OnLoaded();
    if (!descriptor_.empty())
        ParseShapeRows(grid_, descriptor_);
}

bool CShapesFit2Block::IsOnTarget() const {
    const std::shared_ptr<CShapesFit2Minigame> game = game_.Lock();
    // Nearness is not enough: a block lying off the board has unset coordinates and does not
    // count. Otherwise the distance to the saved position decides, so an error of (2, 3), about
    // 3.6, passes and (3, 3), about 4.2, does not.
    if (!game || ShapeGrid::IsUnset(coordinates_))
        return false;
    const vec2 local = game->ToLocal(GetPositionAbsolute());
    const float dx = local.x - savedPosition_.x, dy = local.y - savedPosition_.y;
    return std::sqrt(dx * dx + dy * dy) <= kOnTargetDistance;
}

void CShapesFit2Block::TakeUp() {
    const std::shared_ptr<CShapesFit2Minigame> game = game_.Lock();
    if (!game)
        return;
    pickUp_ = game->ToLocal(GetPositionAbsolute());
    game->PlayBlockSound(true);
    // The old coordinates must be saved before they are cleared, as PutBack restores them.
    // Clearing them leaves the block off the board if the coming drop finds no cell.
    previous_ = coordinates_;
    coordinates_ = ShapeGrid::UnsetPosition;
}

void CShapesFit2Block::PutBack() {
    const std::shared_ptr<CShapesFit2Minigame> game = game_.Lock();
    if (!game)
        return;
    SetPositionAbsolute(game->ToWorld(pickUp_));
    coordinates_ = previous_;
}

void CShapesFit2Block::DragStart(SDragGestureEventInfo& info) {
    info.offset = {0.0f, 0.0f};
    CMinigameObject::DragStart(info);
    TakeUp();
}

void CShapesFit2Block::GrabStart(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabStart(info);
    if (!game_.Lock())
        return;
    info.offset = {0.0f, 0.0f};
    // The widget's highlighter, which the grab's end and cancel let fade out, not the piece's pulse.
    if (info.button == kTouchButton)
        CPanel::SetHighlight(true);
    TakeUp();
}

void CShapesFit2Block::DragEnd(SDragGestureEventInfo& info) {
    // Holds the block until the method returns, whatever the calls below release.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::DragEnd(info);
    Drop();
}

void CShapesFit2Block::GrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::GrabEnd(info);
    if (info.button == kTouchButton)
        StopHighlighter(false);
    // The block has to be at the release point before Drop, since FindRestingPoint searches back
    // from its current position.
    SetPositionAbsolute(info.position);
    Drop();
}

void CShapesFit2Block::DragCancel(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::DragCancel(info);
    PutBack();
}

void CShapesFit2Block::GrabCancel(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::GrabCancel(info);
    PutBack();
    if (info.button == kTouchButton)
        StopHighlighter(false);
}

vec2 CShapesFit2Block::FindRestingPoint(const vec2& start) const {
    const vec2 resolution = ShapesFitResolution();
    const std::shared_ptr<CShapesFit2Minigame> game = game_.Lock();
    const vec2 d = GetPositionAbsolute();
    const vec2 m{d.x - start.x, d.y - start.y};
    // The share falls from 0.95 to 0 in steps of 0.05. From a start at x 100 and a block at x 300
    // the tries are 290, 280 and so on down to 100, the start itself. Without a game no point is
    // closed and the first try is taken.
    for (std::int32_t j = 1; j <= kRestingSteps; ++j) {
        const float share = 1.0f - static_cast<float>(j) / static_cast<float>(kRestingSteps);
        const vec2 p{start.x + m.x * share, start.y + m.y * share};
        if (game && !game->IsPointFree(p))
            continue;
        return {std::max(0.0f, std::min(p.x, resolution.x)), std::max(0.0f, std::min(p.y, resolution.y))};
    }
    return start;
}

void CShapesFit2Block::Drop() {
    while (MoveForward()) {
    }
    const std::shared_ptr<CShapesFit2Minigame> game = game_.Lock();
    if (!game)
        return;
    const vec2 s = game->ToWorld(pickUp_);
    const vec2 t = FindRestingPoint(s);
    game->PlayBlockSound(false);
    SetPositionAbsolute(t);
    // Placement reads the block's position, so the resting point must be set first. When no cell
    // fits, the block stays at that point with its coordinates unset.
    game->TryPlaceOnBoard(DynamicCast<CShapesFit2Block>(GetSelf()));
    // A drop that ends exactly at the pick-up point is not reported as a move, so it triggers no
    // check for a solution.
    if (t.x != s.x || t.y != s.y)
        game->SetBlockMoved();
}

} // namespace Velto
