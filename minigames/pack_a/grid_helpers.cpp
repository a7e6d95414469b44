/*
 * Turns loosely placed pieces into an ordered grid and looks objects up in it. Grouping first
 * gathers the pieces of a subtree, puts each into a row by comparing its y with the row's first
 * object, and sorts the finished rows last. The same absolute flag has to run through all of these
 * steps, because anchors and pieces are comparable only in one coordinate space. Both collectors
 * share one recursive walk. No state is kept between calls.
 */
#include "minigames/pack_a/grid_helpers.h"

#include "core/kyve_guid.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

namespace {

float GridY(const CHierarchyObject2D& object, bool absolute) {
    return absolute ? object.GetPositionAbsolute().y : object.GetPosition().y;
}

float GridX(const CHierarchyObject2D& object, bool absolute) {
    return absolute ? object.GetPositionAbsolute().x : object.GetPosition().x;
}

// The parent is visited before its children are fetched, which gives the pre-order. The visitors
// passed in below only append to an output list and leave the tree alone.
template <class Visit>
void WalkPreOrder(CHierarchyObject& object, const Visit& visit) {
    visit(object);
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            WalkPreOrder(*child, visit);
}

} // namespace

bool CompareObjectsByPosition::operator()(const std::shared_ptr<CHierarchyObject2D>& a,
                                          const std::shared_ptr<CHierarchyObject2D>& b) const {
    return GridX(*a, absolute) < GridX(*b, absolute);
}

// With anchors at y 100 and 130, an object at 115 joins the first row, though both are 15 away.
// One at 120 joins the second, as a distance of exactly 20 is already too far.
GridRow& AddObjectToRow(const std::shared_ptr<CHierarchyObject2D>& object, GridRows& rows, bool absolute) {
    const float y = GridY(*object, absolute);
    for (GridRow& row : rows) {
        if (row.empty())
            continue;
        // The anchor never moves: the first match wins even when a later anchor is nearer.
        if (std::fabs(GridY(*row.front(), absolute) - y) < kGridRowTolerance)
            return row;
    }
    rows.emplace_back();
    return rows.back();
}

void SortGridRows(GridRows& rows, bool absolute) {
    const auto anchorY = [absolute](const GridRow& row) { return row.empty() ? 0.0f : GridY(*row.front(), absolute); };
    // Rows are ordered before their contents, because the inner sort can put another piece in
    // front and so change the row's anchor.
    std::sort(rows.begin(), rows.end(), [&](const GridRow& a, const GridRow& b) { return anchorY(a) < anchorY(b); });
    for (GridRow& row : rows)
        std::sort(row.begin(), row.end(), CompareObjectsByPosition{absolute});
}

void GroupObjectsIntoRows(GridRows& rows, std::shared_ptr<CHierarchyObject> root, bool absolute) {
    if (!root)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> pieces;
    CollectChildrenOfType(std::move(root), CMinigameObject::StaticClassInfo(), pieces);
    // Pieces without a 2D position are skipped. The returned row is filled at once, before another
    // call can grow the list and invalidate the reference.
    for (const std::shared_ptr<CHierarchyObject>& each : pieces)
        if (std::shared_ptr<CHierarchyObject2D> piece = DynamicCast<CHierarchyObject2D>(each))
            AddObjectToRow(piece, rows, absolute).push_back(std::move(piece));
    SortGridRows(rows, absolute);
}

void CollectChildrenOfType(std::shared_ptr<CHierarchyObject> root, const std::shared_ptr<CClassTypeInfo>& classInfo,
                           std::vector<std::shared_ptr<CHierarchyObject>>& out) {
    if (!root || !classInfo)
        return;
    WalkPreOrder(*root, [&](CHierarchyObject& object) {
        if (object.IsKindOf(classInfo))
            if (std::shared_ptr<CHierarchyObject> self = object.GetSelf())
                out.push_back(std::move(self));
    });
}

void CollectChildrenOfType(std::vector<std::shared_ptr<CWidget>>& out, std::shared_ptr<CHierarchyObject> root) {
    if (!root)
        return;
    WalkPreOrder(*root, [&](CHierarchyObject& object) {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object.GetSelf()))
            out.push_back(std::move(widget));
    });
}

// An object in grid[2][1] gives (1, 2), x being the column. GUIDs are compared, not pointers, so a
// different instance with the same GUID also matches.
vec2 FindObjectCellInGrid(const std::shared_ptr<CHierarchyObject>& object, const ObjectGrid& grid) {
    if (!object)
        return {-1.0f, -1.0f};
    const KYVE_GUID& wanted = object->GetGuid();
    for (std::size_t row = 0; row < grid.size(); ++row)
        for (std::size_t column = 0; column < grid[row].size(); ++column)
            if (const std::shared_ptr<CHierarchyObject>& cell = grid[row][column]; cell && GuidEquals(cell->GetGuid(), wanted))
                return {static_cast<float>(column), static_cast<float>(row)};
    return {-1.0f, -1.0f};
}

} // namespace Velto
