#include "game/hud/glimmer.h"

#include "game/items2/item_v2_owner.h"
#include "game/objects/game_object.h"
#include "game/objects/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "scene/zoom_peers.h"
#include "widgets/widget.h"

#include <memory>
#include <vector>

namespace Velto {

namespace {

bool InOpenZoom(const CHierarchyObject& object) {
    const std::shared_ptr<CHierarchyObject> own = object.GetZoomContent();
    if (!own || own != GetOpenZoomContent())
        return false;
    const auto* content = dynamic_cast<const CLogicObject*>(own.get());
    return content != nullptr && content->IsActive();
}

// The scene's widgets in tree order. The list's storage is kept for the next build, taken
// out while one runs, so a build reached from inside another starts a list of its own.
std::vector<std::shared_ptr<CHierarchyObject>>& KeptWidgets() {
    thread_local std::vector<std::shared_ptr<CHierarchyObject>> kept;
    return kept;
}

std::vector<std::shared_ptr<CHierarchyObject>> CollectWidgets(const std::shared_ptr<CHierarchyObject>& root) {
    thread_local std::vector<CHierarchyObject*> walk;
    std::vector<std::shared_ptr<CHierarchyObject>> widgets;
    widgets.swap(KeptWidgets());
    widgets.clear();
    walk.clear();
    walk.push_back(root.get());
    while (!walk.empty()) {
        CHierarchyObject* object = walk.back();
        walk.pop_back();
        // An object no longer owned is left out with what hangs below it.
        std::shared_ptr<CHierarchyObject> self = object == root.get() ? root : object->GetSelf();
        if (!self)
            continue;
        if (object->IsKindOf(CWidget::StaticClassInfo().get()))
            widgets.push_back(std::move(self));
        const std::vector<CHierarchyObject*>& children = object->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (*it != nullptr)
                walk.push_back(*it);
    }
    return widgets;
}

// A wrapper is made only for a candidate: a build asks every widget of the scene.
template <class T>
void Consider(const std::shared_ptr<T>& object, GlimmerCandidates& candidates, bool& zoomOnly) {
    if (InOpenZoom(*object)) {
        // The first object of the open zoom: the location behind it stays out.
        if (!zoomOnly)
            candidates.clear();
        zoomOnly = true;
    } else if (zoomOnly) {
        return;
    }
    if (object->CanGlimmer())
        candidates.emplace_back(object);
}

void Build(GlimmerCandidates& candidates, CHierarchy* hierarchy) {
    candidates.clear();
    const std::shared_ptr<CHierarchyObject> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> widgets = CollectWidgets(root);
    bool zoomOnly = false;
    for (std::size_t i = widgets.size(); i-- > 0;) {
        if (const std::shared_ptr<CGameObject> game = DynamicCast<CGameObject>(widgets[i]))
            Consider(game, candidates, zoomOnly);
        else if (const std::shared_ptr<CItemV2Owner> owner = DynamicCast<CItemV2Owner>(widgets[i]))
            Consider(owner, candidates, zoomOnly);
    }
    widgets.clear();
    if (KeptWidgets().capacity() < widgets.capacity())
        KeptWidgets().swap(widgets);
}

} // namespace

CGlimmerCandidate::CGlimmerCandidate(const std::shared_ptr<CGameObject>& object) : object_(object) {}

CGlimmerCandidate::CGlimmerCandidate(const std::shared_ptr<CItemV2Owner>& object)
    : object_(object), itemOwner_(true) {}

bool CGlimmerCandidate::CanGlimmer() const {
    const std::shared_ptr<CHierarchyObject> object = object_.lock();
    if (!object)
        return false;
    if (itemOwner_)
        return static_cast<const CItemV2Owner&>(*object).CanGlimmer();
    return static_cast<const CGameObject&>(*object).CanGlimmer();
}

bool CGlimmerCandidate::IsInOpenZoom() const {
    const std::shared_ptr<CHierarchyObject> object = object_.lock();
    return object && InOpenZoom(*object);
}

void RefreshGlimmerCandidates(GlimmerCandidates& candidates, CHierarchy* hierarchy) {
    if (candidates.empty()) {
        Build(candidates, hierarchy);
        return;
    }
    // The zoom list the game installs (the zoom scenes' own).
    const bool zoomOpen = GetOpenZoomContent() != nullptr;
    for (std::size_t i = candidates.size(); i-- > 0;) {
        const CGlimmerCandidate& candidate = candidates[i];
        if (!candidate.GetObject() || !candidate.CanGlimmer() || (zoomOpen && !candidate.IsInOpenZoom()))
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (candidates.empty())
        Build(candidates, hierarchy);
}

} // namespace Velto
