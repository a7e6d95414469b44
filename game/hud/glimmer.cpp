#include "game/hud/glimmer.h"

#include "game/items2/item_v2_owner.h"
#include "game/objects/game_object.h"
#include "game/objects/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_cast.h"
#include "scene/zoom_peers.h"
#include "widgets/widget.h"

namespace Velto {

namespace {

bool InOpenZoom(const CHierarchyObject& object) {
    const std::shared_ptr<CHierarchyObject> own = object.GetZoomContent();
    if (!own || own != GetOpenZoomContent())
        return false;
    const auto* content = dynamic_cast<const CLogicObject*>(own.get());
    return content != nullptr && content->IsActive();
}

std::shared_ptr<CGlimmerableWrapper> Wrap(const std::shared_ptr<CHierarchyObject>& object) {
    if (auto game = DynamicCast<CGameObject>(object))
        return std::make_shared<CGlimmerableWrapperImpl<CGameObject>>(game);
    if (auto owner = DynamicCast<CItemV2Owner>(object))
        return std::make_shared<CGlimmerableWrapperImpl<CItemV2Owner>>(owner);
    return nullptr;
}

void Build(GlimmerCandidates& candidates, CHierarchy* hierarchy) {
    candidates.clear();
    const std::shared_ptr<CHierarchyObject> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    const auto widgets = root ? root->CollectDescendantsOfClass(CWidget::StaticClassInfo()) : nullptr;
    if (!widgets)
        return;
    const auto& objects = widgets->GetObjects();
    bool zoomOnly = false;
    for (std::size_t i = objects.size(); i-- > 0;) {
        const std::shared_ptr<CGlimmerableWrapper> wrapper = Wrap(objects[i]);
        if (!wrapper)
            continue;
        if (wrapper->IsInOpenZoom()) {
            // The first object of the open zoom: the location behind it stays out.
            if (!zoomOnly)
                candidates.clear();
            zoomOnly = true;
        } else if (zoomOnly) {
            continue;
        }
        if (wrapper->CanGlimmer())
            candidates.push_back(wrapper);
    }
}

} // namespace

template <class T>
std::shared_ptr<CHierarchyObject> CGlimmerableWrapperImpl<T>::GetObject() const {
    return object_.lock();
}

template <class T>
bool CGlimmerableWrapperImpl<T>::CanGlimmer() const {
    const std::shared_ptr<T> object = object_.lock();
    return object && object->CanGlimmer();
}

template <class T>
bool CGlimmerableWrapperImpl<T>::IsInOpenZoom() const {
    const std::shared_ptr<T> object = object_.lock();
    return object && InOpenZoom(*object);
}

template class CGlimmerableWrapperImpl<CGameObject>;
template class CGlimmerableWrapperImpl<CItemV2Owner>;

void RefreshGlimmerCandidates(GlimmerCandidates& candidates, CHierarchy* hierarchy) {
    if (candidates.empty()) {
        Build(candidates, hierarchy);
        return;
    }
    // The zoom list the game installs (the zoom scenes' own).
    const bool zoomOpen = GetOpenZoomContent() != nullptr;
    for (std::size_t i = candidates.size(); i-- > 0;) {
        const CGlimmerableWrapper& candidate = *candidates[i];
        if (!candidate.GetObject() || !candidate.CanGlimmer() || (zoomOpen && !candidate.IsInOpenZoom()))
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (candidates.empty())
        Build(candidates, hierarchy);
}

} // namespace Velto
