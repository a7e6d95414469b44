#pragma once
// Relief: one picture cut into tiles over the minigame's rectangle, shuffled by pairwise
// exchanges. The player swaps two tiles by dragging one onto another or by clicking both;
// they fly to each other's places, swelling on the way. Solved when every tile is home.
// The tiles are not scene objects: each owns one image drawable of the minigame, drawn in
// the order of the minigame's drawable list.
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;

// A tile's cell in the "Save String".
struct SReliefCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// One field per cell, "(row & 255) * 256 + (column & 255)", joined by ':'.
std::string FormatReliefSaveString(const std::vector<SReliefCell>& cells);
// The cells of a stored text, only when it names every cell of a columns x rows board
// exactly once (an empty field reads 0); false, and out untouched, otherwise.
bool ParseReliefSaveString(const std::string& text, std::int32_t columns, std::int32_t rows,
                           std::vector<SReliefCell>& out);

struct CReliefPiece {
    static constexpr float kBulge = 0.25f;

    void PlaceAt(const vec2& at);
    void StartFlight(const vec2& to);
    void StartFlightIfElsewhere(const vec2& to);
    void StepFlight(float seconds);
    void SwapWith(CReliefPiece* other);
    void ApplyTransform() const;

    std::int32_t homeColumn = 0;
    std::int32_t homeRow = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    std::shared_ptr<IGfxImage2D> image;
    bool moving = false;
    float flightLength = 0.0f;
    float speed = 0.0f;
    float scale = 1.0f;
    vec2 position{};
    vec2 target{};
    // The minigame's own limits: no relief changes another's.
    float speedFloor = 1.0f;
    float timeCeiling = 0.1f;
};

class CReliefMinigame : public CBaseMinigame {
public:
    using Piece = std::shared_ptr<CReliefPiece>;
    static constexpr std::int32_t kBlendNormal = 1;
    static constexpr std::int32_t kBlendAdditive = 2;
    // Stored piece counts above this are taken as it: each piece is an image.
    static constexpr std::int32_t kMaxPiecesASide = 64;

    CReliefMinigame();
    ~CReliefMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Render() override;
    void UpdateGfxLayer(bool changed) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void BuildBoard() override;
    void Solve() override;
    // A stored ungrouped "Finished" loads into the base's field.
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    void LayoutTiles();
    void ApplyReliefTexture();
    void ApplySelectTexture();
    void ShuffleTiles();
    void WinGame();
    void SendAllHome();
    bool AllTilesHome() const;
    void CreatePieces();
    void RemovePieces();
    Piece TileAtCellExcept(std::int32_t column, std::int32_t row, const Piece& excluded) const;
    Piece TileAtCell(std::int32_t column, std::int32_t row) const { return TileAtCellExcept(column, row, nullptr); }
    void WriteSaveString();
    bool ApplySaveString();

    const std::vector<Piece>& GetPieces() const { return pieces_; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetDrawables() const { return drawables_; }
    const std::shared_ptr<IGfxImage2D>& GetSelectionImage() const { return selection_; }
    Piece GetSelected() const { return selected_; }
    const std::string& GetSaveString() const { return saveString_; }
    void SetSaveString(const std::string& text) { saveString_ = text; }
    float CellWidth() const;
    float CellHeight() const;
    vec2 HomeOf(std::int32_t column, std::int32_t row) const;
    float GetSpeedFloor() const { return speedFloor_; }
    float GetTimeCeiling() const { return timeCeiling_; }
    bool IsSolving() const { return solving_; }
    std::int32_t GetFirstLayer() const { return firstLayer_; }

private:
    bool CellOf(const vec2& local, std::int32_t& column, std::int32_t& row) const;
    void SetTileCorners(const CReliefPiece& piece) const;
    void MoveToEnd(const std::shared_ptr<IGfxImage2D>& image);
    void HideSelection();
    void Untint(const Piece& piece);
    void Tint(const Piece& piece);
    vec2 PointerLocal(const SDragGestureEventInfo& info) const;
    bool TakesInput() const;
    void LayerDrawables();

    std::string reliefImage_;
    std::string selectImage_;
    std::int32_t columns_ = 4;
    std::int32_t rows_ = 3;
    std::int32_t space_ = 2;
    bool randomizeOnCreate_ = false;
    bool additiveSelect_ = false;
    float pieceMoveSpeed_ = 200.0f;
    float maxMoveTime_ = 1.5f;
    std::string swapSound_;
    std::string saveString_;
    color selectColor_{1.0f, 1.0f, 1.0f, 1.0f};

    std::vector<Piece> pieces_;
    std::vector<std::shared_ptr<IGfxImage2D>> drawables_;
    Piece selected_;
    vec2 dragStart_{};
    std::shared_ptr<IGfxImage2D> selection_;
    std::int32_t firstLayer_ = 0;
    bool solving_ = false;
    bool shuffled_ = false;
    float speedFloor_ = 1.0f;
    float timeCeiling_ = 0.1f;
};

} // namespace Velto
