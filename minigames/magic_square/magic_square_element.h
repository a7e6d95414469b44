#pragma once
// CMagicSquareMGElement: one movable number of the magic square. It turns drags and grabs
// into its owner's board operations (lift, drop, return) and keeps its render group: 7 at
// rest, 13 while held, 12 while flying. The owner is its parent; under any other parent the
// piece expects no gesture.
#include "minigames/framework/minigame_object.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMagicSquareMinigame;

class CMagicSquareMGElement : public CMinigameObject {
public:
    static constexpr std::int32_t kRestGroup = 7;
    static constexpr std::int32_t kFlyingGroup = 12;
    static constexpr std::int32_t kHeldGroup = 13;

    CMagicSquareMGElement();
    ~CMagicSquareMGElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    bool RefusesFastGrab() const override;

    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }
    // The parent as a magic square; empty under any other parent.
    std::shared_ptr<CMagicSquareMinigame> GetOwner() const;

private:
    std::int32_t value_ = 0;
};

} // namespace Velto
