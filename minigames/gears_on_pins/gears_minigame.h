#pragma once
// The gears-on-pins boards. At load a board collects its pins, put-down areas and gears,
// snaps gears lying on pins onto them and works out which gears mesh; every frame the
// rotation of its driving gears (locked, with a speed, at load) spreads through the meshed
// gears, and a group whose demands contradict each other jams for that frame. The puzzle is
// solved when every gear of "Finish Gears" belongs to a group that turned. TGearsBoard holds
// what both variants share; CGears2Minigame and CGears3Minigame are the registered boards.
#include "minigames/framework/base_minigame.h"
#include "minigames/gears_on_pins/gears_variant.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CParticleEffect2D;
class CWidget;
struct SGrabGestureEventInfo;

template <class V>
class TGearsBoard : public CBaseMinigame {
public:
    using Gear = typename V::Gear;
    using Pin = typename V::Pin;
    using Area = typename V::Area;

    // A gear this close to a pin at load sits on it.
    static constexpr float kLoadSnapDistance = 5.0f;

    void OnLoaded() override;
    // Clones "Selected Gear Highlight" under every gear that has no "SelectedGearFx" yet.
    void BuildBoard() override;
    // The spread, the finish test on the state it left, the turn.
    void Update(float seconds) override;
    // Locks every gear, then the framework's finish.
    void Finish() override;
    // Every gear onto its "Skip Attach Pin", then the finish.
    void Solve() override;
    // A reset changes nothing and says nothing.
    void Reset() override;
    void Destroy() override;

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    void ShowSelection(const std::shared_ptr<Gear>& gear);
    void HideSelection();
    // Only keeps the gear alive.
    void SetHeldGear(const std::shared_ptr<Gear>& gear) { heldGear_ = gear; }
    // Every gear's meshed gears anew: both on live pins, neither held, their centres nearer in
    // screen space than the sum of their radii. Nothing without a scene.
    void RebuildMeshing();
    void CancelSpreadGroup(std::int32_t key);
    const std::shared_ptr<Gear>& GetHeldGear() const { return heldGear_; }

    const std::vector<std::shared_ptr<Gear>>& GetGears() const { return gears_; }
    const std::vector<std::shared_ptr<Gear>>& GetDrivingGears() const { return drivingGears_; }
    const std::vector<std::shared_ptr<Pin>>& GetPins() const { return pins_; }
    const std::vector<std::shared_ptr<Area>>& GetPutDownAreas() const { return areas_; }
    bool UsesWidgetHighlighter() const { return useWidgetHighlighter_; }
    const std::string& GetGearName() const { return gearName_; }

protected:
    TGearsBoard();
    ~TGearsBoard() override;

    std::vector<std::shared_ptr<Gear>> drivingGears_;
    std::vector<std::shared_ptr<Gear>> gears_;
    std::vector<std::shared_ptr<Pin>> pins_;
    std::vector<reference_ptr<Gear>> finishGears_;
    std::vector<std::shared_ptr<Area>> areas_;
    reference_ptr<CWidget> selection_;
    bool usePins_ = true;
    bool scaleSelection_ = true;
    bool useWidgetHighlighter_ = false;
    reference_ptr<CParticleEffect2D> selectedGearHighlight_;
    std::shared_ptr<Gear> heldGear_;
    std::string gearName_;

private:
    // The meshing's scratch: each gear's screen position and whether it takes part.
    std::vector<vec2> meshPositions_;
    std::vector<std::uint8_t> meshable_;
};

class CGears2Minigame : public TGearsBoard<SGears2Variant> {
public:
    CGears2Minigame();
    ~CGears2Minigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool UsesPins() const { return usePins_; }

    // Drop placements: false, with the gear's "OnAttachFailed" once, when no place takes it;
    // false and silent for an empty gear or a board without a scene. The point is absolute.
    // Onto the nearest pin that takes the gear; a gear on that pin is displaced when the drop
    // came from a grab (the record), else it blocks.
    bool AttachGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point, const SGrabGestureEventInfo* grab);
    // Into the nearest put-down area the gear's square touches (any with force), clamped in.
    bool PutDownGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool force);
};

class CGears3Minigame : public TGearsBoard<SGears3Variant> {
public:
    CGears3Minigame();
    ~CGears3Minigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // As the first variant's, but an area the gear overlaps comes first, a pin whose gear is
    // held is passed over, and a displaced gear is handed the grab (hand over) or placed again.
    // The caller rebuilds the meshing.
    bool AttachGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool handOver);
    // Free pins inside areas first, then the nearest area.
    bool PutDownGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool force);

private:
    // Cleared while a placement runs: a nested one sees it clear.
    bool placementGuard_ = true;
};

extern template class TGearsBoard<SGears2Variant>;
extern template class TGearsBoard<SGears3Variant>;

} // namespace Velto
