#pragma once
// CLampsLantern: a lantern the player drags from the compartment onto the lamps board. It
// holds no puzzle logic: it hands its drag and grab gestures to the minigame that owns it and
// plays its light scenarios.
#include "core/math_types.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CLampsMinigame;
class CScenario;

class CLampsLantern : public CMinigameObject {
public:
    CLampsLantern();
    ~CLampsLantern() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The drag start always takes the device's drag offset, whatever "Drag with offset" says.
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    // A lantern needs no texture to take input.
    bool IsVisibleWithTexture() const override;

    // The stored owner, else the parent when it is a lamps minigame (then stored).
    virtual std::shared_ptr<CLampsMinigame> GetOwner();
    virtual void SetOwner(const std::shared_ptr<CLampsMinigame>& owner);
    virtual void SetReturnPosition(float x, float y);

    // Plays "Light On" (lit) or "Light Off"; nothing while the owner loads or is not active.
    void SetLit(bool lit);
    // Back to the return position, fully transparent, off the board.
    void ReturnToCompartment();

    const vec2& GetReturnPosition() const { return returnPosition_; }
    bool IsOnMap() const { return onMap_; }
    std::int32_t GetArrX() const { return arrX_; }
    std::int32_t GetArrY() const { return arrY_; }
    void SetOnMap(bool on) { onMap_ = on; }
    void SetCell(std::int32_t column, std::int32_t row) {
        arrX_ = column;
        arrY_ = row;
    }
    void SetLightScenarios(const std::shared_ptr<CScenario>& on, const std::shared_ptr<CScenario>& off);

private:
    reference_ptr<CScenario> lightOn_;
    reference_ptr<CScenario> lightOff_;
    bool onMap_ = false;
    std::int32_t arrX_ = 0;
    std::int32_t arrY_ = 0;
    vec2 returnPosition_{};
    std::weak_ptr<CLampsMinigame> owner_;
};

} // namespace Velto
