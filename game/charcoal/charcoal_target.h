#pragma once
// CCharcoalTarget: a surface the player rubs to bring out a hidden picture. A back image sits
// under a grid mesh of the front picture whose vertex alphas follow a coverage grid, one byte
// per grid vertex. Rubbing (the pointer on the target itself, or a charcoal piece dragged over
// it) stamps the bytes near the path of the drag; an optional hit map limits the vertices that
// count. When the revealed share reaches "Required Percentage" the target finishes, stops
// taking input and runs "OnFinished".
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CCharcoal;
class CCharcoalSubRegion;
class CCharcoalTargetHintHook;
class CHitMap;
class IGfxCustom2D;
class IGfxImage2D;
class ISoundInstance;

class CCharcoalTarget : public CGameObject {
public:
    // The cursor layer of the target's own over cursor.
    static constexpr std::int32_t kCursorLayer = 6;
    // The mesh's 16-bit indices reach this many vertices.
    static constexpr std::int32_t kMaxVertices = 65536;

    CCharcoalTarget();
    ~CCharcoalTarget() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Points in world coordinates.
    virtual void BeginRub(const vec2& point);
    virtual void Rub(const vec2& point);
    virtual bool IsRunning() const { return running_; }
    // Only while running: covers the whole grid and finishes.
    virtual bool RevealAll();
    // False without a hint system.
    virtual bool ShowHint();
    virtual void Start();
    // Zero bytes; the revealed share stays as it was.
    virtual void ClearCoverage();
    virtual void Finish();
    // The cell range the region's rectangle covers; columns x..x+w and rows y..y+h.
    virtual void MapRegionToGrid(const std::shared_ptr<CHierarchyObject2D>& region, std::int32_t& outX,
                                 std::int32_t& outY, std::int32_t& outW, std::int32_t& outH) const;
    // 255 per counted vertex of the range, and the bytes of its counted vertices.
    virtual std::int32_t GetMaxCoverage(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
    virtual std::int32_t GetCoverage(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
    // Sizes the grid and builds the mesh and the back image from scratch.
    virtual void BuildMesh();
    // Rewrites the existing mesh vertices in the mesh's update mode.
    virtual void RefreshMesh();

    void EnableInput() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    bool IsFinished() const { return finished_; }
    float GetRevealedShare() const { return revealedShare_; }
    float GetRequiredShare() const { return requiredShare_; }
    std::int32_t GetGridWidth() const { return gridWidth_; }
    std::int32_t GetGridHeight() const { return gridHeight_; }
    std::int32_t GetTotalMaxCoverage() const { return maxCoverage_; }
    const std::vector<std::uint8_t>& GetGridData() const { return grid_; }
    // False for an index outside the grid.
    bool IsVertexCounted(std::size_t index) const { return index < counted_.size() && counted_[index] != 0; }
    const std::shared_ptr<IGfxCustom2D>& GetRevealMesh() const { return mesh_; }
    const std::shared_ptr<IGfxImage2D>& GetBackImage() const { return backImage_; }
    // Empty when "Charcoal Object" does not resolve.
    std::shared_ptr<CCharcoal> GetCharcoal() const;
    void SetCharcoal(const std::shared_ptr<CCharcoal>& piece);
    std::shared_ptr<CCharcoalTargetHintHook> GetHintHook() const;
    const std::vector<std::shared_ptr<CCharcoalSubRegion>>& GetSubRegions() const { return subRegions_; }

    std::string frontTexture;
    std::string backTexture;
    std::string hitmapTexture;
    float brushRadius = 32.0f;
    float brushStrength = 0.25f;
    bool moveCharcoalAtStart = false;
    std::int32_t overCursor = 2;
    std::string dragSound;

protected:
    // W, H at least 0 and lowered together until the vertices fit 16-bit indices.
    void ClampGridSize();
    std::size_t VertexCount() const;
    // The grid resized to the vertex count, kept bytes first, zeros after.
    void SizeGrid();
    // The counted-vertex mask and the maximum coverage from the hit map.
    void CountVertices();
    void WriteVertices(bool building);
    // x, y, w, h limited to the grid.
    void ClampRange(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const;
    vec2 ToGrid(const vec2& worldPoint) const;
    float CellWidth() const;
    float CellHeight() const;

    std::vector<std::uint8_t> grid_;
    std::shared_ptr<IGfxImage2D> backImage_;
    std::shared_ptr<IGfxCustom2D> mesh_;
    std::int32_t gridWidth_ = 32;
    std::int32_t gridHeight_ = 18;
    std::int32_t maxCoverage_ = 0;
    float revealedShare_ = 0.0f;
    float requiredShare_ = 0.75f;
    bool finished_ = false;
    bool running_ = false;
    vec2 lastRubPoint_{};
    std::shared_ptr<CHitMap> hitMap_;
    reference_ptr<CCharcoal> charcoal_;
    reference_ptr<CCharcoalTargetHintHook> hintHook_;
    // Collected at load; the hierarchy owns them.
    std::vector<std::shared_ptr<CCharcoalSubRegion>> subRegions_;
    std::shared_ptr<ISoundInstance> dragSoundInstance_;
    // One byte per vertex: 1 when it counts; sized with the grid.
    std::vector<std::uint8_t> counted_;
};

} // namespace Velto
