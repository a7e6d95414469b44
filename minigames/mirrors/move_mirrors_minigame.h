#pragma once
// CMoveMirrorsMinigame: a laser puzzle on a rectangular board of boxes (CMoveMirrorsMGBox),
// each holding an emitter, a target or a mirror. The player moves the mirrors; the lasers are
// traced again only when a move is made, finished or cancelled, never per frame, and the
// puzzle is won when every target is lit in its colour. In an editor hierarchy a change of the
// board size regenerates the "Boxes" group.
#include "minigames/framework/base_minigame.h"
#include "minigames/mirrors/laser_trace.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CMoveMirrorsMGBox;
class CMoveMirrorsMGEmiter;
class CMoveMirrorsMGMirror;
class CMoveMirrorsMGTarget;
class CPanel;
class CParticleEffect2D;

class CMoveMirrorsMinigame : public CBaseMinigame {
public:
    // Cells in a row or a column of the board, at most.
    static constexpr std::uint32_t kMaxBoardSide = 256;
    CMoveMirrorsMinigame();
    ~CMoveMirrorsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The start hook: collects the pieces of the subtree in walk order.
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    // Every call, whether or not the base finished now, takes input from every mirror.
    void Finish() override;
    using CBaseMinigame::IsAnimating;
    bool IsAnimating(float& remainingSeconds) const override;
    void StopAnimations() override;
    void Destroy() override;

    // The first live box of the list at that field.
    std::shared_ptr<CMoveMirrorsMGBox> GetBoxAt(std::int32_t column, std::int32_t row) const;
    std::shared_ptr<CMoveMirrorsMGBox> FindBoxOfMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror) const;
    std::shared_ptr<CMoveMirrorsMGBox> FindBoxOfEmiter(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter) const;
    // Does not re-trace the lasers.
    void SelectMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);
    std::shared_ptr<CMoveMirrorsMGMirror> GetSelectedMirror() const { return selected_; }
    // Re-traces and redraws every laser, lights the targets and finishes once all are lit;
    // nothing at all without a "Laser" panel.
    void UpdateLasers();
    // Editor only: the "Boxes" group made anew from the board size.
    void GenerateBoxes();

    // The live entries of the lists, in list order.
    std::vector<std::shared_ptr<CMoveMirrorsMGMirror>> GetMirrors() const;
    std::vector<std::shared_ptr<CMoveMirrorsMGBox>> GetBoxes() const;
    std::vector<std::shared_ptr<CMoveMirrorsMGEmiter>> GetEmiters() const;
    std::vector<std::shared_ptr<CMoveMirrorsMGTarget>> GetTargets() const;
    std::uint32_t GetBoardWidth() const { return boardWidth_; }
    std::uint32_t GetBoardHeight() const { return boardHeight_; }
    std::uint64_t GetLaserUpdateCount() const { return laserUpdates_; }
    const CLaserTracer& GetTracer() const { return tracer_; }

    static constexpr const char* kLasersGroup = "Lasers";
    static constexpr const char* kParticlesGroup = "Particles";

private:
    std::uint32_t boardWidth_ = 5;
    std::uint32_t boardHeight_ = 5;
    float boxSize_ = 80.0f;
    float boxPadding_ = 0.0f;
    reference_ptr<CPanel> laser_;
    reference_ptr<CParticleEffect2D> particle_;
    float marginEdge_ = 0.0f;
    float marginMirror_ = 0.0f;
    float marginEmiter_ = 0.0f;
    float marginTarget_ = 0.0f;
    bool useWidgetHighlighter_ = false;
    reference_ptr<CParticleEffect2D> highlight_;

    std::vector<std::weak_ptr<CMoveMirrorsMGMirror>> mirrors_;
    std::vector<std::weak_ptr<CMoveMirrorsMGBox>> boxes_;
    std::vector<std::weak_ptr<CMoveMirrorsMGEmiter>> emiters_;
    std::vector<std::weak_ptr<CMoveMirrorsMGTarget>> targets_;
    std::shared_ptr<CMoveMirrorsMGMirror> selected_;
    std::uint64_t laserUpdates_ = 0;

    // Kept between updates so a trace allocates nothing once warm.
    void BuildLaserView();
    std::shared_ptr<CHierarchyObject> RecreateGroup(const char* name);
    void DrawLaser(const SLaserPath& path, const CPanel& laser, const std::shared_ptr<CHierarchyObject>& lasers,
                   const std::shared_ptr<CHierarchyObject>& particles);
    CLaserTracer tracer_;
    SLaserBoardView view_;
    std::vector<std::shared_ptr<CMoveMirrorsMGBox>> viewBoxes_;
    std::vector<std::shared_ptr<CMoveMirrorsMGEmiter>> viewEmiters_;
    std::vector<std::uint8_t> previousLit_;
};

} // namespace Velto
