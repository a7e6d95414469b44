#pragma once
// CSliderBlock: one movable block of a sliding-block board, a child of its CSliderBoard. Its
// shape comes from "Block Layout", its place on the board is the grid position of its pivot
// piece and "Block Type" says along which axes it slides. It keeps itself registered with the
// nearest board above it and tells the board of every change that matters; the board does
// all moving, hit-testing and occupancy. Four optional arrow panels show the side under the
// pointer.
#include "game/objects/game_object.h"
#include "minigames/slider/slider_layouts.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CPanel;
class CSliderBoard;

class CSliderBlock : public CGameObject {
public:
    static constexpr std::int32_t kRestLayer = 7;

    CSliderBlock();
    ~CSliderBlock() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnFlightFinishedHook() override;
    // The end of a flight the board started: back on the rest layer, "OnSlideEnd" on the
    // block and the board, and the board's solved test.
    void OnFlightEnded();

    std::shared_ptr<CSliderBoard> FindBoard() const;
    void AttachToBoard();
    void DetachFromBoard();
    void NotifyBoard();
    void RebuildBlock();
    // The side bit (1 left, 2 right, 4 top, 8 bottom) under a world point by "Block Type", 0
    // for none.
    std::int32_t SideAt(const vec2& worldPoint) const;
    void ShowArrowAt(const vec2& worldPoint);
    void HideArrows();
    // Trigger, then event actions.
    void FireEvent(const char* name);

    const SliderPieces& GetPieces() const { return pieces_; }
    const std::string& GetLayout() const { return layout_; }
    const vec2& GetLogicalPosition() const { return logicalPosition_; }
    void SetLogicalPosition(const vec2& position) { logicalPosition_ = position; }
    std::int32_t GetInitialX() const { return initialX_; }
    std::int32_t GetInitialY() const { return initialY_; }
    std::int32_t GetTargetX() const { return targetX_; }
    std::int32_t GetTargetY() const { return targetY_; }
    std::int32_t GetCurrentX() const { return currentX_; }
    std::int32_t GetCurrentY() const { return currentY_; }
    void SetCurrent(std::int32_t x, std::int32_t y) {
        currentX_ = x;
        currentY_ = y;
    }
    std::int32_t GetBlockType() const { return blockType_; }
    bool IsAttached() const { return attached_; }

private:
    // The layout into the pieces; no pieces when it is invalid.
    void ParseLayout();

    bool attached_ = false;
    std::string layout_;
    vec2 logicalPosition_{};
    SliderPieces pieces_;
    std::int32_t initialX_ = 0;
    std::int32_t initialY_ = 0;
    std::int32_t targetX_ = -1;
    std::int32_t targetY_ = -1;
    std::int32_t currentX_ = 0;
    std::int32_t currentY_ = 0;
    std::int32_t blockType_ = 3;
    reference_ptr<CPanel> left_;
    reference_ptr<CPanel> right_;
    reference_ptr<CPanel> top_;
    reference_ptr<CPanel> bottom_;
    std::weak_ptr<CSliderBoard> registeredBoard_;
};

} // namespace Velto
