#pragma once
// The engine core's particle-effect documents: which objects of a document carry curves, and
// the block of curves that follows the document's XML form.
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

// Appends the object when its class name is not exactly "CParticleSystem" and contains
// "CEmitter" or "CParticle", then does the same for each child in order.
void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object);

} // namespace Velto
