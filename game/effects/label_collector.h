#pragma once
// The label collector kept with the effects: the boards that print into labels gather them
// with it.
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;
class CLabel;

// Appends the object itself when it is a label, then its children in order, depth first.
void CollectLabelsInSubtree(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<CLabel>>& out);

} // namespace Velto
