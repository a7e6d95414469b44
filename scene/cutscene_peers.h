#pragma once
// What the game project asks of a cut-scene invoker ("CCutsceneInvoker"), which lives in
// a higher layer: the invoker implements this beside its hierarchy object, and the
// project finds it on an object by cast. Its StopAnimations skips a playing cut scene.
#include "hierarchy/hierarchy_object.h"

namespace Velto {

class ICutsceneInvokerPeer {
public:
    virtual ~ICutsceneInvokerPeer() = default;
    // From the start of its cut scene to its end.
    virtual bool IsPlaying() const = 0;
};

inline ICutsceneInvokerPeer* AsCutsceneInvokerPeer(CHierarchyObject* object) {
    return dynamic_cast<ICutsceneInvokerPeer*>(object);
}

} // namespace Velto
