#pragma once
// CMMGhost: the image of a destroyed match-many object flying to its ghost target. The board
// makes one per object at the build and keeps them hidden under "Garbage"; a flight lasts
// 0.65 s, fades in over its first 0.1 s, and the ghost goes back to the board's pool.
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CMatchManyMinigame;

class CMMGhost : public CPanel {
public:
    static constexpr float kFlightSeconds = 0.65f;
    static constexpr float kFadeInSeconds = 0.1f;

    CMMGhost();
    ~CMMGhost() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Update(float seconds) override;
    void OnLoaded() override;

    void StartFlight(const vec2& from, const vec2& to, float seconds);
    bool IsFlying() const { return flying_; }
    // The nearest ancestor that is a match-many board; empty when none.
    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;

private:
    vec2 start_{0.0f, 0.0f};
    vec2 end_{0.0f, 0.0f};
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    bool flying_ = false;
    mutable std::weak_ptr<CMatchManyMinigame> minigame_;
};

} // namespace Velto
