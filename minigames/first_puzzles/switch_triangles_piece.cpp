/*
 * Geometry and neighbour bookkeeping for one triangle of the board. Loading derives the corners
 * from width and height and puts the pivot at the centroid; the distance tests build on that by
 * taking the absolute position as the centre. ComputeNeighbours fills the list by measuring those
 * distances, after which SwapNeighbours only rewires the lists of both pieces and of the pieces
 * around them. Neighbours are held weakly, so pieces do not keep each other alive.
 */
#include "minigames/first_puzzles/switch_triangles_piece.h"

#include "hierarchy/hierarchy.h"
#include "minigames/first_puzzles/switch_triangles_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"

#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CSwitchTrianglesPiece, CMinigameObject, "CSwitchTrianglesPiece", 0);

namespace {

constexpr float kSqrt3 = 1.7320508075688772f;

float CentreDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A third of the triangle's height above the base: the height is w * sqrt3 / 2, a third of it w *
// sqrt3 / 6. A 100 by 87 piece gives about (50, 58.1).
vec2 Centroid(float width, float height) { return {width * 0.5f, height - width * kSqrt3 / 6.0f}; }

} // namespace

bool CSwitchTrianglesPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CSwitchTrianglesPiece::CSwitchTrianglesPiece() = default;
CSwitchTrianglesPiece::~CSwitchTrianglesPiece() = default;

std::shared_ptr<CSwitchTrianglesPiece> CSwitchTrianglesPiece::SelfPiece() const {
    return DynamicCast<CSwitchTrianglesPiece>(GetSelf());
}

void CSwitchTrianglesPiece::ComputeCorners() {
    const float w = GetWidth();
    const float h = GetHeight();
    cornerA_ = {0.0f, h};
    cornerB_ = {w, h};
    // Measured up from the base, so a box taller than the triangle leaves its gap above the apex:
    // 100 by 90 puts the apex at y = 3.4.
    apex_ = {w * 0.5f, h - w * kSqrt3 * 0.5f};
}

void CSwitchTrianglesPiece::OnLoaded() {
    CMinigameObject::OnLoaded();
    ComputeCorners();
    RecomputePivot();
}

void CSwitchTrianglesPiece::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMinigameObject::OnNotification(field);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (!field || hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    const std::string& name = field->GetName();
    // Pivot is in the list so that a hand edit in the editor is replaced by the centroid; the two
    // sizes move the centroid itself.
    if (name == "Pivot" || name == "Width" || name == "Height")
        RecomputePivot();
}

void CSwitchTrianglesPiece::RecomputePivot() { SetPivot(Centroid(GetWidth(), GetHeight())); }

// Writes the point as apex + u * e + v * f, where e and f run from the apex to the base corners,
// and solves for u and v. The centroid gives u = v = 1/3. Points on the slanted edges (u or v is
// 0) count as inside, points on the base (u + v is 1) do not.
bool CSwitchTrianglesPiece::IsPointInside(const vec2& point) const {
    const vec2 local = WorldToLocal(point, true);
    const vec2 e{cornerA_.x - apex_.x, cornerA_.y - apex_.y};
    const vec2 f{cornerB_.x - apex_.x, cornerB_.y - apex_.y};
    const vec2 p{local.x - apex_.x, local.y - apex_.y};
    const float ee = e.x * e.x + e.y * e.y;
    const float ff = f.x * f.x + f.y * f.y;
    const float ef = e.x * f.x + e.y * f.y;
    const float ep = e.x * p.x + e.y * p.y;
    const float fp = f.x * p.x + f.y * p.y;
    const float d = ee * ff - ef * ef;
    // A triangle without area (no size yet) contains nothing.
    if (d == 0.0f)
        return false;
    const float u = (ff * ep - ef * fp) / d;
    const float v = (ee * fp - ef * ep) / d;
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

// Centres of triangles sharing an edge lie two inradii apart, w * sqrt3 / 3. Width 100 gives 57.7,
// so distances from 52.7 to 62.7 pass, while the next triangle of the same orientation is 100 away
// and fails. Only this piece's width counts, so both directions agree only for pieces of one size.
bool CSwitchTrianglesPiece::IsAdjacent(const CSwitchTrianglesPiece& other) const {
    const float d = CentreDistance(GetPositionAbsolute(), other.GetPositionAbsolute());
    return std::fabs(d - GetWidth() * kSqrt3 / 3.0f) <= kAdjacencyTolerance;
}

// Measures current positions, so the pieces must stand in their places, not be in flight, when
// this runs.
void CSwitchTrianglesPiece::ComputeNeighbours(const std::vector<std::shared_ptr<CSwitchTrianglesPiece>>& pieces) {
    neighbours_.clear();
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : pieces)
        if (piece && piece.get() != this && IsAdjacent(*piece))
            neighbours_.push_back(piece);
}

std::vector<std::shared_ptr<CSwitchTrianglesPiece>> CSwitchTrianglesPiece::GetNeighbours() {
    std::vector<std::shared_ptr<CSwitchTrianglesPiece>> alive;
    std::vector<std::weak_ptr<CSwitchTrianglesPiece>> kept;
    for (const std::weak_ptr<CSwitchTrianglesPiece>& entry : neighbours_) {
        if (std::shared_ptr<CSwitchTrianglesPiece> piece = entry.lock()) {
            alive.push_back(piece);
            kept.push_back(entry);
        }
    }
    neighbours_ = std::move(kept);
    return alive;
}

std::shared_ptr<CSwitchTrianglesPiece> CSwitchTrianglesPiece::NearestNeighbour(const vec2& point) const {
    // Width 100 gives 115.5, twice the distance from the centre to a corner. On equal distances
    // the earlier neighbour wins.
    const float limit = GetWidth() * kSqrt3 * 0.5f * 4.0f / 3.0f;
    float best = std::numeric_limits<float>::max();
    std::shared_ptr<CSwitchTrianglesPiece> nearest;
    for (const std::weak_ptr<CSwitchTrianglesPiece>& entry : neighbours_) {
        const std::shared_ptr<CSwitchTrianglesPiece> piece = entry.lock();
        if (!piece)
            continue;
        const float d = CentreDistance(point, piece->GetPositionAbsolute());
        if (d < limit && d < best) {
            best = d;
            nearest = piece;
        }
    }
    return nearest;
}

void CSwitchTrianglesPiece::ReplaceNeighbour(const CSwitchTrianglesPiece& old,
                                             const std::shared_ptr<CSwitchTrianglesPiece>& replacement) {
    for (std::weak_ptr<CSwitchTrianglesPiece>& entry : neighbours_) {
        const std::shared_ptr<CSwitchTrianglesPiece> piece = entry.lock();
        if (piece && piece.get() == &old) {
            entry = replacement;
            return;
        }
    }
}

// Example: A lists B and C, B lists A and D. C's entry for A becomes B, D's entry for B becomes A,
// and the result is A with D and B, B with C and A. The two are always entered in each other's
// list, so they should be neighbours beforehand.
void CSwitchTrianglesPiece::SwapNeighbours(const std::shared_ptr<CSwitchTrianglesPiece>& other) {
    const std::shared_ptr<CSwitchTrianglesPiece> self = SelfPiece();
    if (!other || !self || other == self)
        return;
    // Kept aside until the end, because the other's old list is still to be read below.
    std::vector<std::weak_ptr<CSwitchTrianglesPiece>> forOther;
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : GetNeighbours()) {
        if (piece == other)
            continue;
        piece->ReplaceNeighbour(*this, other);
        forOther.push_back(piece);
    }
    forOther.push_back(self);
    neighbours_.clear();
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : other->GetNeighbours()) {
        if (piece == self)
            continue;
        neighbours_.push_back(piece);
        piece->ReplaceNeighbour(*other, self);
    }
    neighbours_.push_back(other);
    other->neighbours_ = std::move(forOther);
}

} // namespace Velto
