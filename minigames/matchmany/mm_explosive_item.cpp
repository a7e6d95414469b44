// The explosive item, and the board's blasts that it and the power explosion set off.
#include "minigames/matchmany/mm_explosive_item.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_power_explosion.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CMMExplosiveItem, CMMObject, "CMMExplosiveItem", 0);

namespace {

// A blast spreads at 1000 units a second.
constexpr float kBlastDelayPerUnit = 0.001f;

float Distance(const vec2& a, const vec2& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// The argument is a plain integer because a stored type may hold a value outside the enum. Each
// result is a string literal, so the caller has nothing to free.
const char* ExplosionTypeName(std::int32_t type) {
    switch (type) {
    case kExplosionRectangle: return "RECTANGLE";
    case kExplosionCross: return "CROSS";
    case kExplosionHorizontal: return "HORIZONTAL";
    case kExplosionVertical: return "VERTICAL";
    default: return "Unknown";
    }
}

// Tries each field even after an earlier one has failed, and reports false if one of them did.
bool CMMExplosiveItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMExplosiveItem;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        // A null from AddField or from ApplyFieldFlags turns ok false, and the trailing term keeps
        // it false through later successes.
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Explosion type", VELTO_FIELD_OFFSET(C, explosionType_)), kFieldFlag40);
    add(CreateIntField("", "Explosion size", VELTO_FIELD_OFFSET(C, explosionSize_)), 0);
    add(CreateReferenceField<CParticleEffect2D>("", "Explosion particle effect", VELTO_FIELD_OFFSET(C, particleEffect_)),
        0);
    return ok;
}

CMMExplosiveItem::CMMExplosiveItem() = default;
CMMExplosiveItem::~CMMExplosiveItem() = default;

// The base call runs on every call. The rest needs a board: without one exploded_ stays false, so
// a later call on a board can still set off the blast.
void CMMExplosiveItem::StartDestruction(float delay) {
    CMMObject::StartDestruction(delay);
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    if (!minigame || exploded_)
        return;
    // Set before the blast opens. Two explosives in reach of each other call StartDestruction on
    // one another, and without the flag they would go on opening blasts for ever.
    exploded_ = true;
    if (const std::shared_ptr<CMMTile> tile = GetTile(); tile && tile->GetCurrentShield())
        tile->DestroyShield(delay);
    const std::shared_ptr<CMMObject> self = DynamicCast<CMMObject>(GetSelf());
    // The last argument leaves this object out of its own blast, since its countdown began above
    // with the caller's delay. When another blast is already running, Explode only stacks this one
    // and returns, so the effect below starts before the neighbours are hit; for the first
    // explosive of a chain it starts after the whole chain has been run.
    minigame->Explode(explosionType_, self, explosionSize_, true);
    if (const std::shared_ptr<CParticleEffect2D> effect = particleEffect_.Lock())
        effect->Play();
}

// The board's blasts.

void CMatchManyMinigame::CollectBlast(std::int32_t type, std::int32_t column, std::int32_t row, std::int32_t size) {
    // Appends the objects in the blast's cells to blastObjects_ and destroys nothing itself. The
    // order of appending is the order in which Explode hits them.
    const auto rows = static_cast<std::int32_t>(grid_.size());
    const auto lengthOf = [&](std::int32_t r) { return static_cast<std::int32_t>(grid_[static_cast<std::size_t>(r)].size()); };
    // A cell without a tile, or a tile without an object, adds nothing. The list holds shared
    // pointers, so an object lives at least until its blast is finished.
    const auto take = [&](std::int32_t c, std::int32_t r) {
        if (const std::shared_ptr<CMMTile> tile = TileAt(c, r))
            if (std::shared_ptr<CMMObject> held = tile->GetCurrentGem())
                blastObjects_.push_back(std::move(held));
    };
    switch (type) {
    case kExplosionRectangle: {
        // Clipped to the board first: a stored size may be anything in the int range.
        std::int32_t columns = 0;
        // Rows may differ in length: the longest one bounds the columns here, and the inner loop
        // checks each cell against its own row.
        for (std::int32_t r = 0; r < rows; ++r)
            columns = std::max(columns, lengthOf(r));
        // The sums are 64-bit because a column plus a size near the int limit would overflow 32
        // bits. Column 3, row 2 and size 1 give columns 2 to 4 and rows 1 to 3; column 0 gives 0
        // to 1. A size of -1 turns column 3 into 4 to 2, so nothing is taken, not even the centre.
        const std::int64_t cFirst = std::max<std::int64_t>(std::int64_t{column} - size, 0);
        const std::int64_t cLast = std::min<std::int64_t>(std::int64_t{column} + size, columns - 1);
        const std::int64_t rFirst = std::max<std::int64_t>(std::int64_t{row} - size, 0);
        const std::int64_t rLast = std::min<std::int64_t>(std::int64_t{row} + size, rows - 1);
        for (std::int64_t c = cFirst; c <= cLast; ++c)
            for (std::int64_t r = rFirst; r <= rLast; ++r)
                if (c < lengthOf(static_cast<std::int32_t>(r)))
                    take(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
        return;
    }
    case kExplosionCross:
        // Both arms leave the centre out and it is added once at the end; otherwise it would be
        // listed by the row and again by the column. The arms run to the edges of the board,
        // whatever the size.
        for (std::int32_t c = 0; c < lengthOf(row); ++c)
            if (c != column)
                take(c, row);
        for (std::int32_t r = 0; r < rows; ++r)
            if (r != row)
                take(column, r);
        take(column, row);
        return;
    case kExplosionHorizontal:
        for (std::int32_t r = 0; r < rows; ++r)
            take(column, r);
        return;
    case kExplosionVertical:
        for (std::int32_t c = 0; c < lengthOf(row); ++c)
            take(c, row);
        return;
    default: take(column, row); return;
    }
}

void CMatchManyMinigame::Explode(std::int32_t type, const std::shared_ptr<CMMObject>& centre, std::int32_t size,
                                 bool skipCentre) {
    if (!centre)
        return;
    const vec2 cell = FindTileCell(centre->GetTile());
    if (cell.x < 0.0f || cell.y < 0.0f)
        return;
    SBlast blast;
    // Each blast owns the run from begin up to, but not including, end. A nested blast puts its
    // run behind the one it interrupts: if the outer run is 0 to 5, three new objects take 5 to 8.
    // The nested blast finishes first, and cutting the list back to 5 leaves the outer run whole.
    blast.begin = blast.next = blastObjects_.size();
    CollectBlast(type, static_cast<std::int32_t>(cell.x), static_cast<std::int32_t>(cell.y), size);
    blast.end = blastObjects_.size();
    blast.origin = centre->GetPositionAbsolute();
    blast.skip = centre->GetGuid();
    blast.skipCentre = skipCentre;
    blasts_.push_back(blast);
    peakBlastDepth_ = std::max(peakBlastDepth_, blasts_.size());
    // A blast started by one being run goes first, then that one goes on: the order of a
    // chain is the call order, without a native frame per explosive.
    if (blasts_.size() > 1)
        return;
    // Only the outermost call reaches this loop, and it works on the last blast of the stack until
    // none is left.
    while (!blasts_.empty()) {
        SBlast& top = blasts_.back();
        if (top.next == top.end) {
            blastObjects_.resize(top.begin);
            blasts_.pop_back();
            continue;
        }
        // Held by a copy, not a reference, because a nested blast appends to blastObjects_ and may
        // move its elements. next advances before the hit, so an interrupted blast resumes with
        // the following object.
        const std::shared_ptr<CMMObject> object = blastObjects_[top.next++];
        if (top.skipCentre && GuidEquals(object->GetGuid(), top.skip))
            continue;
        // Farther objects go later: 250 units give 0.25 s. The distance is measured from this
        // blast's own centre, so delays do not add up along a chain.
        const float delay = Distance(top.origin, object->GetPositionAbsolute()) * kBlastDelayPerUnit;
        // May open a blast of its own, which moves the list: nothing of top is read after.
        object->StartDestruction(delay);
    }
}

// The strict comparison keeps the first of several equally distant tiles in grid order. A board
// without objects gives null.
std::shared_ptr<CMMTile> CMatchManyMinigame::FindNearestObjectTile(const vec2& point) const {
    std::shared_ptr<CMMTile> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell); tile && tile->GetCurrentGem()) {
                const float d = Distance(tile->GetPositionAbsolute(), point);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = tile;
                }
            }
    return best;
}

// Unlike an explosive's own blast, this one also hits the object at its centre, as nothing else
// has started that object's destruction.
void CMatchManyMinigame::ExplodeAtPoint(std::int32_t type, float x, float y, std::int32_t size) {
    if (const std::shared_ptr<CMMTile> tile = FindNearestObjectTile({x, y}))
        Explode(type, tile->GetCurrentGem(), size, false);
}

bool CMatchManyMinigame::FindNearestObjectPosition(const vec2& point, vec2& outPosition) const {
    const std::shared_ptr<CMMTile> tile = FindNearestObjectTile(point);
    if (!tile)
        return false;
    // The tile was chosen because it holds an object, so GetCurrentGem can be used without a
    // check. When the result is false, outPosition keeps its old value.
    outPosition = tile->GetCurrentGem()->GetPositionAbsolute();
    return true;
}

void CMatchManyMinigame::Shake(float strength) {
    std::shared_ptr<CPhysicsObject2D> body = shakeBody_.lock();
    if (!body) {
        // Takes the first direct child whose class name is exactly CPhysicsObject2D. The weak
        // pointer spares the search while that body lives; once it is gone, the next shake looks
        // again.
        for (CHierarchyObject* child : GetChildren())
            if (child != nullptr && child->GetClassName() == "CPhysicsObject2D") {
                body = DynamicCast<CPhysicsObject2D>(child->GetSelf());
                break;
            }
        shakeBody_ = body;
    }
    if (!body)
        return;
    // The angle is a random part of a full turn in radians, so the push may go any way and
    // strength sets its size: a quarter turn with strength 50 gives about (0, 50).
    const float angle = 6.2831855f * RandomUnitFloat();
    vec2 direction{std::cos(angle), std::sin(angle)};
    direction.Normalize();
    body->AddForce({direction.x * strength, direction.y * strength});
}

bool CMatchManyMinigame::IsChargedByPowerExplosion(const std::shared_ptr<CMMObject>& object) const {
    for (const std::shared_ptr<CHierarchyObject>& each : powerExplosions_)
        if (const std::shared_ptr<CMMPowerExplosion> power = DynamicCast<CMMPowerExplosion>(each))
            if (power->IsChargedBy(object))
                return true;
    return false;
}

} // namespace Velto
