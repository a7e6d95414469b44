#pragma once
// CShapesFit2Block: a block of the second shapes-fit puzzle. It carries its own shape text
// and board coordinates, and handles its own drags and grabs: a drop rests at the first free
// point on the way back from the drop to the pick-up point and is then tried on the board.
#include "minigames/framework/minigame_object.h"
#include "minigames/shapes_fit/shape_grid.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CShapesFit2Minigame;

class CShapesFit2Block : public CMinigameObject {
public:
    static constexpr std::int32_t kTouchButton = 3;
    static constexpr float kOnTargetDistance = 4.0f;
    static constexpr std::int32_t kRestingSteps = 20;

    CShapesFit2Block();
    ~CShapesFit2Block() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;

    bool IsOnTarget() const;
    void Drop();
    // From the pick-up point S towards the block's position, the first point outside every
    // closed area, starting 5 % short of the block's position; S itself when none is free.
    vec2 FindRestingPoint(const vec2& start) const;

    std::shared_ptr<CShapesFit2Minigame> GetGame() const;
    void SetGame(const std::shared_ptr<CShapesFit2Minigame>& game);
    const std::string& GetDescriptor() const { return descriptor_; }
    const ShapeGrid& GetGrid() const { return grid_; }
    const vec2& GetBoardCoordinates() const { return coordinates_; }
    void SetBoardCoordinates(const vec2& coordinates) { coordinates_ = coordinates; }
    const vec2& GetPreviousCoordinates() const { return previous_; }
    const vec2& GetPickUpPoint() const { return pickUp_; }

private:
    void TakeUp();
    void PutBack();

    std::string descriptor_;
    vec2 coordinates_ = ShapeGrid::UnsetPosition;
    reference_ptr<CShapesFit2Minigame> game_;

    ShapeGrid grid_;
    vec2 previous_{};
    vec2 pickUp_{};
};

} // namespace Velto
