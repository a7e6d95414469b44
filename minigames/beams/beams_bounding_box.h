#pragma once
// CBeamsMGBoundingBox: the light-beam puzzle's frame. At the first start it collects the pieces
// of its subtree (CBeamsMGElement and derived classes, depth first) and becomes their owner.
// It lends out beam segments from a pool kept under its first child, the group "Beam Root",
// clips a segment where its ray leaves the frame, finds the piece a segment meets first,
// rebuilds every beam and runs the win check.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBeamsMGBeam;
class CBeamsMGElement;
class CBeamsMinigame;

// The piece a segment meets first and where; no piece: the segment's own end.
struct SBeamHit {
    std::shared_ptr<CBeamsMGElement> piece;
    vec2 point{};
};

class CBeamsMGBoundingBox : public CPanel {
public:
    static constexpr const char* kBeamRootName = "Beam Root";
    static constexpr const char* kDefaultBeamTexture = "_whiteTex.png";
    static constexpr float kDefaultBeamHeight = 5.0f;

    CBeamsMGBoundingBox();
    ~CBeamsMGBoundingBox() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    // The beams' picture, where the data gives no beam template.
    void CollectCodePictureNames(std::vector<std::string>& pictures) const override {
        if (beamTemplate_.IsNull())
            pictures.emplace_back(kDefaultBeamTexture);
    }

    // Collects the pieces, owns them, hides the beam template. Segments a saved game brought
    // back under "Beam Root" are parked in the pool.
    void Prepare();
    // Appends every piece of the subtree, the node first, then its children depth first.
    static void CollectElements(CHierarchyObject& node, std::vector<std::shared_ptr<CBeamsMGElement>>& list);
    void SetMinigame(const std::shared_ptr<CBeamsMinigame>& minigame) { minigame_ = minigame; }
    std::shared_ptr<CBeamsMinigame> GetMinigame() const { return minigame_.lock(); }

    // A shown segment: the oldest parked one, else a clone of the template, else a plain one.
    std::shared_ptr<CBeamsMGBeam> CreateBeam();
    // Parks an active segment; any other is left alone.
    void ReleaseBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    // Where the segment's ray from its start leaves [0, W] x [0, H], measured from the pivot.
    vec2 FindBorderPoint(const CBeamsMGBeam& beam) const;
    // The piece other than the emitter that the segment crosses nearest its start.
    SBeamHit FindHitElement(const CBeamsMGBeam& beam) const;
    // Every source emits; when the minigame resolves and every target is satisfied, it
    // finishes. Nothing while the minigame takes no input.
    void UpdateAndCheck();
    // Every source retracts its beam.
    void ClearBeams();

    const std::vector<std::shared_ptr<CBeamsMGElement>>& GetElements() const { return elements_; }
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetActiveBeams() const { return active_; }
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetFreeBeams() const { return free_; }
    const std::shared_ptr<CHierarchyObject>& GetBeamRoot() const { return beamRoot_; }
    const std::string& GetHitmapName() const { return hitmap_; }

private:
    bool TakesNoInput() const;
    void AdoptSavedBeams();

    std::vector<std::shared_ptr<CBeamsMGBeam>> active_;
    std::vector<std::shared_ptr<CBeamsMGBeam>> free_;
    std::shared_ptr<CHierarchyObject> beamRoot_;
    std::vector<std::shared_ptr<CBeamsMGElement>> elements_;
    reference_ptr<CBeamsMGBeam> beamTemplate_;
    std::string hitmap_;
    std::weak_ptr<CBeamsMinigame> minigame_;
};

} // namespace Velto
