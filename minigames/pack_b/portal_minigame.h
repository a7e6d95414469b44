#pragma once
// Portal: a grid of picture pieces whose rows and columns shift by one cell, cyclically, on
// text commands ("h:row:±1", "v:column:±1") that buttons send through "ReceiveCustomValue".
// Solved when every required cell holds a piece of the required texture. Two-sided pieces
// show the left half of their texture, and the right half on a required cell. Animated
// shifts slide a temporary copy of the wrapping piece out over the far edge.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

struct SPortalShift {
    std::int32_t index = 0;
    std::int32_t shift = 0;
    bool vertical = false;
};

struct SPortalRequiredPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t type = 0;
};

// "h:index:shift" or "v:index:shift" (parts after the third ignored; an empty or overflowing
// number reads 0). False for fewer than three parts or another axis word.
bool ParsePortalCommand(const std::string& text, SPortalShift& out);
// "x:y:type", exactly three parts; numbers as the engine reads integers ("0x" hexadecimal).
bool ParsePortalRequiredPosition(const std::string& entry, SPortalRequiredPosition& out);

class CPortalPiece : public CPanel {
public:
    static constexpr float kSlideSpeed = 200.0f;

    CPortalPiece();
    ~CPortalPiece() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoaded() override;
    // Shows side 0 again.
    void SetTexture(const std::string& name) override;
    SPanelUVRect GetUVRect() const override;
    // An unchanged side leaves the image alone.
    virtual void SetSide(std::uint8_t side);

    void MoveTo(const vec2& target);
    void StopAt(const vec2& target);
    bool IsMoving() const { return moving_; }
    const vec2& GetTarget() const { return target_; }
    std::uint8_t GetSide() const { return side_; }
    bool IsFake() const { return fake_; }
    void SetFake(bool on) { fake_ = on; }
    std::int32_t GetGridX() const { return gridX_; }
    std::int32_t GetGridY() const { return gridY_; }
    void SetGridX(std::int32_t value) { gridX_ = value; }
    void SetGridY(std::int32_t value) { gridY_ = value; }
    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t value) { type_ = value; }
    void SetGridSize(float w, float h) {
        gridW_ = w;
        gridH_ = h;
    }
    bool GetGfxChanges() const { return gfxChanges_; }
    void SetGfxChanges(bool on) { gfxChanges_ = on; }
    // How often the image's texture rectangle was replaced by a side change.
    std::uint32_t GetRectUpdates() const { return rectUpdates_; }

private:
    void ApplySide();

    bool fake_ = false;
    std::int32_t gridX_ = 0;
    std::int32_t gridY_ = 0;
    std::int32_t type_ = 0;
    float gridW_ = 0.0f;
    float gridH_ = 0.0f;
    bool gfxChanges_ = true;
    bool moving_ = false;
    std::uint8_t side_ = 0;
    vec2 target_{};
    std::uint32_t rectUpdates_ = 0;
};

class CPortalMinigame : public CBaseMinigame {
public:
    using Piece = std::shared_ptr<CPortalPiece>;
    // Stored piece counts above this are taken as it: each piece is an object with an image.
    static constexpr std::int32_t kMaxPiecesASide = 64;

    CPortalMinigame();
    ~CPortalMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    // A stored ungrouped "Finished" loads into the base's field.
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    void ReceiveCustomValue(const std::string& text);
    void ShiftRow(std::int32_t row, std::int32_t shift);
    void ShiftColumn(std::int32_t column, std::int32_t shift);
    void LayoutPieces();
    void MarkFinished();
    void FinishOnce();
    void ParseRequiredPositions();
    bool CheckRequiredPositions();
    void GeneratePieces();
    void GatherPieces();
    std::int32_t RandomTextureIndex() const;
    std::int32_t TextureIndexOf(const std::string& name) const;
    std::string TextureNameAt(std::int32_t index) const;
    void DestroyPieces();
    Piece PieceAtCell(std::int32_t x, std::int32_t y) const;
    Piece FindPieceOnGrid(std::int32_t x, std::int32_t y) const;
    bool CollectPiecesOnGrid(std::int32_t x, std::int32_t y, std::vector<Piece>& out) const;
    Piece CreatePiece(std::int32_t x, std::int32_t y, float cellW, float cellH, std::int32_t type);
    void RunNextQueuedShift();

    const std::vector<Piece>& GetPieces() const { return pieces_; }
    const std::vector<Piece>& GetFakePieces() const { return fakes_; }
    const std::vector<SPortalRequiredPosition>& GetRequired() const { return required_; }
    const std::vector<std::int32_t>& GetStartLayout() const { return startLayout_; }
    std::size_t GetQueueLength() const { return queue_.size(); }
    float CellWidth() const;
    float CellHeight() const;

private:
    void Shift(std::int32_t index, std::int32_t shift, bool vertical);
    Piece AcquireFakePiece(float cellW, float cellH);
    bool AnyRealMoving() const;

    std::vector<std::string> textures_;
    std::vector<std::string> requiredText_;
    bool twoSided_ = true;
    std::string reliefImage_;
    std::int32_t columns_ = 4;
    std::int32_t rows_ = 3;
    std::int32_t space_ = 2;
    bool moveAnimation_ = false;
    bool autoFeedback_ = true;
    std::string saveString_;

    std::vector<Piece> pieces_;
    std::vector<Piece> fakes_;
    std::deque<SPortalShift> queue_;
    std::vector<SPortalRequiredPosition> required_;
    std::vector<std::int32_t> startLayout_;
    std::vector<Piece> scratch_;
    bool anyMoving_ = false;
    bool wasMoving_ = false;
};

} // namespace Velto
