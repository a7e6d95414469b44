#pragma once
// What the game project asks of the zoom scenes, their contents and the global list of
// zoom scenes. The zoom classes implement these beside their hierarchy object; the
// project finds them on an object by cast and reads "Visible", "Was Visible" and
// "Filename" through the object's properties.
#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Velto {

class CHierarchy;

class IZoomScenePeer {
public:
    virtual ~IZoomScenePeer() = default;
    // Called on the leaving node's zoom scene: targetHasOwn tells whether the next node
    // has a zoom scene of its own. True when the zoom scene hid itself.
    virtual bool ApplyForceOneScene(bool targetHasOwn) = 0;
    // Every zoom content returns under the parent it came from.
    virtual void ReleaseZoomContents() = 0;
    // The zoom scene takes the zoom contents of its hierarchy.
    virtual void BindZoomContents() = 0;
    virtual void Hide() = 0;
};

class IZoomContentPeer {
public:
    virtual ~IZoomContentPeer() = default;
    // Marks the content as lying in a hidden-object game scene.
    virtual void SetInHOGame(bool inHOGame) = 0;
};

// The global list of zoom scenes, kept by the zoom module.
class IZoomSceneList {
public:
    virtual ~IZoomSceneList() = default;
    // The first zoom scene whose owning hierarchy is the given one (a visible one only
    // when asked); empty when none.
    virtual std::shared_ptr<CHierarchyObject> FindZoomSceneByHierarchy(const CHierarchy* hierarchy,
                                                                        bool visibleOnly) = 0;
    // The content of the first visible zoom scene whose content reports itself shown;
    // empty when no close-up is open.
    virtual std::shared_ptr<CHierarchyObject> GetOpenZoomContent() { return nullptr; }
};

inline IZoomScenePeer* AsZoomScenePeer(CHierarchyObject* object) { return dynamic_cast<IZoomScenePeer*>(object); }
inline IZoomContentPeer* AsZoomContentPeer(CHierarchyObject* object) {
    return dynamic_cast<IZoomContentPeer*>(object);
}

// The installed list, null while no zoom module runs.
inline IZoomSceneList*& ZoomSceneListSlot() {
    static IZoomSceneList* list = nullptr;
    return list;
}
inline void SetZoomSceneList(IZoomSceneList* list) { ZoomSceneListSlot() = list; }

inline std::shared_ptr<CHierarchyObject> FindZoomSceneByHierarchy(const CHierarchy* hierarchy, bool visibleOnly) {
    IZoomSceneList* list = ZoomSceneListSlot();
    return list != nullptr && hierarchy != nullptr ? list->FindZoomSceneByHierarchy(hierarchy, visibleOnly) : nullptr;
}

inline std::shared_ptr<CHierarchyObject> GetOpenZoomContent() {
    IZoomSceneList* list = ZoomSceneListSlot();
    return list != nullptr ? list->GetOpenZoomContent() : nullptr;
}

} // namespace Velto
