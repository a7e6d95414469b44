#pragma once
// Glimmering: between hints one interactive object at a time plays the glimmer effect. Two
// unrelated families can glimmer (game objects and the owners of the second item system), so
// the candidates are reached through a small wrapper. The candidate list is built once from a
// walk over the hierarchy's widgets, pruned on every pass without walking, and built again
// when it runs empty, so the objects take turns.
#include <memory>
#include <vector>

namespace Velto {

class CHierarchy;
class CHierarchyObject;

class CGlimmerableWrapper {
public:
    virtual ~CGlimmerableWrapper() = default;
    // Empty once the object is gone.
    virtual std::shared_ptr<CHierarchyObject> GetObject() const = 0;
    virtual bool CanGlimmer() const = 0;
    // Its zoom content is the open one, and active.
    virtual bool IsInOpenZoom() const = 0;
};

// The two instances are CGameObject and CItemV2Owner (glimmer.cpp).
template <class T>
class CGlimmerableWrapperImpl final : public CGlimmerableWrapper {
public:
    explicit CGlimmerableWrapperImpl(const std::shared_ptr<T>& object) : object_(object) {}
    std::shared_ptr<CHierarchyObject> GetObject() const override;
    bool CanGlimmer() const override;
    bool IsInOpenZoom() const override;

private:
    std::weak_ptr<T> object_;
};

using GlimmerCandidates = std::vector<std::shared_ptr<CGlimmerableWrapper>>;

// Prunes the list; an empty or emptied list is built again from the hierarchy's widgets, the
// open zoom's objects alone when any of them is a candidate.
void RefreshGlimmerCandidates(GlimmerCandidates& candidates, CHierarchy* hierarchy);

} // namespace Velto
