#pragma once
// The map: a board of fields, a marker on a start field and an ordered list of destination
// fields. A click on a neighbouring field walks the marker there and leaves a footprint. Each
// leg's budget is its shortest step count; a leg that spends it without arriving walks back to
// its first field, so only shortest paths reach a destination. The last one finishes.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/matrix4.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;
class CWidget;

class CMapMGDestination : public CHierarchyObject {
public:
    CMapMGDestination();
    ~CMapMGDestination() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t GetX() const { return x_; }
    std::int32_t GetY() const { return y_; }

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

class CMapMinigame : public CBaseMinigame {
public:
    static constexpr std::size_t kFootprintImages = 100;
    static constexpr int kFinishRounds = 1000;

    CMapMinigame();
    ~CMapMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void ShowMoveTiles(bool show);
    virtual void PlaceMoveTile(bool show, std::int32_t x, std::int32_t y, std::size_t index);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxLayer(bool changed) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    void UpdateMovement(float seconds);
    // The footprint's transform: the unit image centred, turned, scaled to the field and moved
    // onto its centre.
    static Matrix4 FootprintMatrix(float angle, float cellWidth, float cellHeight, const vec2& centre);
    // The angle of a footprint for a step by (dx, dy) = field left minus field entered.
    static float StepDirectionAngle(std::int32_t dx, std::int32_t dy);
    static std::int32_t GridStepCount(const vec2& a, const vec2& b);

    vec2 CellCentre(std::int32_t x, std::int32_t y) const;
    float GetCellWidth() const { return cellWidth_; }
    float GetCellHeight() const { return cellHeight_; }
    std::int32_t GetStepsLeft() const { return stepsLeft_; }
    const vec2& GetCurPos() const { return curPos_; }
    const std::vector<vec2>& GetLastSteps() const { return lastSteps_; }
    const std::vector<vec2>& GetGoodSteps() const { return goodSteps_; }
    bool IsMoving() const { return moving_; }
    std::size_t GetDestinationCount() const { return destinations_.size(); }
    std::size_t GetFootprintImageCount() const { return footprints_.size(); }
    // The footprints shown now: one per recorded step, at most one less than the images.
    std::size_t GetShownFootprintCount() const;

private:
    void UpdateCellSize();
    void CollectDestinations();
    void CreateImages();
    std::shared_ptr<CWidget> Marker() const;
    void PlaceMarker();
    std::shared_ptr<CMapMGDestination> DestinationAt(std::size_t index) const;
    void LayerImages();
    void PlaceFootprints();

    std::int32_t countX_ = 10;
    std::int32_t countY_ = 10;
    vec2 startPosition_{};
    reference_ptr<CWidget> playerPanel_;
    float moveSpeed_ = 400.0f;
    std::string moveTileTexture_;
    std::string trailTexture_;
    std::uint32_t trailAlphaMode_ = 1;
    std::uint32_t moveAlphaMode_ = 1;
    std::int32_t stepsLeft_ = 0;
    vec2 curPos_{};
    vec2 curDest_{};
    std::vector<vec2> lastSteps_;
    std::vector<vec2> goodSteps_;
    bool moving_ = false;
    bool returning_ = false;
    std::int32_t destNum_ = 0;
    vec2 moveDest_{};
    vec2 lastPos_{};
    std::vector<float> footRotations_;
    vec2 playerPos_{};

    std::array<std::shared_ptr<IGfxImage2D>, 4> moveTiles_{};
    float cellWidth_ = 1.0f;
    float cellHeight_ = 1.0f;
    std::int32_t layerBase_ = 0;
    std::vector<std::shared_ptr<IGfxImage2D>> footprints_;
    std::vector<std::weak_ptr<CMapMGDestination>> destinations_;
};

} // namespace Velto
