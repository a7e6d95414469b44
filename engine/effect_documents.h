#pragma once
// The engine core's particle-effect documents: which objects of a document carry curves, and
// the block of curves that follows the document's XML form.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CCurveManager;
class CHierarchyObject;
class IHierarchy;
class IStreamReader;

// Appends the object when its class name is not exactly "CParticleSystem" and contains
// "CEmitter" or "CParticle", then does the same for each child in order.
void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object);

// The engine core's document load (IKyve::LoadEffect) with the curve manager given; without
// one the curve block is not read.
std::shared_ptr<IHierarchy> LoadEffectDocument(IStreamReader& reader, std::uint32_t guidTagFlag, bool hierarchyFlag,
                                               CCurveManager* curves);

} // namespace Velto
