#pragma once
// Glimmering: between hints one interactive object at a time plays the glimmer effect. Two
// unrelated families can glimmer (game objects and the owners of the second item system), so
// a candidate says which it is. The candidate list is built once from a
// walk over the hierarchy's widgets, pruned on every pass without walking, and built again
// when it runs empty, so the objects take turns.
#include <memory>
#include <vector>

namespace Velto {

class CHierarchy;
class CHierarchyObject;

class CGameObject;
class CItemV2Owner;

// One of the two families, held weakly; a plain value, so a list of them allocates nothing
// once its storage has grown.
class CGlimmerCandidate {
public:
    explicit CGlimmerCandidate(const std::shared_ptr<CGameObject>& object);
    explicit CGlimmerCandidate(const std::shared_ptr<CItemV2Owner>& object);
    // Empty once the object is gone.
    std::shared_ptr<CHierarchyObject> GetObject() const { return object_.lock(); }
    bool CanGlimmer() const;
    // Its zoom content is the open one, and active.
    bool IsInOpenZoom() const;

private:
    std::weak_ptr<CHierarchyObject> object_;
    bool itemOwner_ = false;
};

using GlimmerCandidates = std::vector<CGlimmerCandidate>;

// Prunes the list; an empty or emptied list is built again from the hierarchy's widgets, the
// open zoom's objects alone when any of them is a candidate.
void RefreshGlimmerCandidates(GlimmerCandidates& candidates, CHierarchy* hierarchy);

} // namespace Velto
