#pragma once
// What the hierarchy's content optimisation asks of classes built in higher
// layers (scenario tracks, panels, lip-sync actions). The hierarchy finds
// those objects by class name; the layer that defines the classes installs
// the hooks. Without hooks no track is pruned, no lip-sync text handed over,
// and no panel counts as empty.
#include <string>

namespace Velto {

class CHierarchyObject;

class IOptimizeHooks {
public:
    virtual ~IOptimizeHooks() = default;
    // CTrack::OptimizeKeys: drops the keys the track does not need; true when
    // the track has no keys at all.
    virtual bool OptimizeTrackKeys(CHierarchyObject& track) = 0;
    // CPanel::GetTextureName; empty for a panel without texture.
    virtual std::string GetPanelTextureName(const CHierarchyObject& panel) = 0;
    // A lip-sync comment action hands its comment text to its lip-sync object.
    virtual void HandOverLipsyncText(CHierarchyObject& action) = 0;
};

// Installed once at start-up; null removes it.
void SetOptimizeHooks(IOptimizeHooks* hooks);
IOptimizeHooks* GetOptimizeHooks();

} // namespace Velto
