#pragma once
// Stateless helpers the boards share: grouping pieces into rows by the positions they were
// laid out at, ordering the rows, finding the block that stands on a path point, and
// collecting the objects of one class in a subtree.
#include "core/math_types.h"

#include <memory>
#include <vector>

namespace Velto {

class CClassTypeInfo;
class CHierarchyObject;
class CHierarchyObject2D;
class CWidget;

using GridRow = std::vector<std::shared_ptr<CHierarchyObject2D>>;
using GridRows = std::vector<GridRow>;

// Objects closer than this to a row's anchor (its first object) in y belong to the row.
inline constexpr float kGridRowTolerance = 20.0f;

// Appends every minigame piece of the subtree to the row it fits, then sorts the rows.
// The rows already in the list keep their anchors.
void GroupObjectsIntoRows(GridRows& rows, std::shared_ptr<CHierarchyObject> root, bool absolute);
// The first row whose anchor is near the object, or a new empty one at the end; the caller
// appends the object. Valid until the list grows again.
GridRow& AddObjectToRow(const std::shared_ptr<CHierarchyObject2D>& object, GridRows& rows, bool absolute);
// Rows top to bottom by their anchors (an empty row counts as y 0), each row left to right.
// Neither sort is stable.
void SortGridRows(GridRows& rows, bool absolute);

struct CompareObjectsByPosition {
    bool absolute = false;
    bool operator()(const std::shared_ptr<CHierarchyObject2D>& a, const std::shared_ptr<CHierarchyObject2D>& b) const;
};

// The subtree in pre-order, root first, every object of the class or derived from it.
void CollectChildrenOfType(std::shared_ptr<CHierarchyObject> root, const std::shared_ptr<CClassTypeInfo>& classInfo,
                           std::vector<std::shared_ptr<CHierarchyObject>>& out);
void CollectChildrenOfType(std::vector<std::shared_ptr<CWidget>>& out, std::shared_ptr<CHierarchyObject> root);

// Rows of cells, each empty or holding one object.
using ObjectGrid = std::vector<std::vector<std::shared_ptr<CHierarchyObject>>>;

// The first cell, row by row, holding an object of the same GUID, as (column, row); (-1, -1)
// when none does or the object is empty.
vec2 FindObjectCellInGrid(const std::shared_ptr<CHierarchyObject>& object, const ObjectGrid& grid);

// The first block of the list standing on that very path point; empty when none does or the
// point is null. A block is anything whose GetPathpoint() gives a shared pointer.
template <class Block, class Point>
std::weak_ptr<Block> FindObjectOnPathpoint(const std::vector<std::weak_ptr<Block>>& blocks, const Point* pathpoint) {
    if (pathpoint == nullptr)
        return {};
    for (const std::weak_ptr<Block>& entry : blocks)
        if (const std::shared_ptr<Block> block = entry.lock())
            if (block->GetPathpoint().get() == pathpoint)
                return block;
    return {};
}

} // namespace Velto
