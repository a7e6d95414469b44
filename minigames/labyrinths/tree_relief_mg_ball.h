#pragma once
// The tilt labyrinth's ball and its home. A ball rolls along its ring's centre line under a
// pendulum pull toward the bottom, stops at walls, falls through gaps to the neighbouring
// ring, is carried when a turn sweeps a wall against it, and tells the minigame each frame
// it lies within the labyrinth's "Home Tolerance" of its home. Homes are plain markers.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CTreeReliefMGLabyrinth;
class CTreeReliefMinigame;

class CTreeReliefMGBallHome : public CPanel {
public:
    CTreeReliefMGBallHome();
    ~CTreeReliefMGBallHome() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class CTreeReliefMGBall : public CPanel {
public:
    // A fall keeps at least this radial speed (units a second), so one at the sides ends.
    static constexpr float kMinFallSpeed = 30.0f;
    static constexpr float kFallSpeed = 300.0f;

    CTreeReliefMGBall();
    ~CTreeReliefMGBall() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Replaces the panel's update.
    void Update(float seconds) override;

    void PlaceOnRing(float angle);
    void FallInward(float angle, float dt);
    void FallOutward(float angle, float dt);
    bool IsAtHome() const;
    bool IsCarriedByRotation(float x) const;
    void MoveWithLabyrinth(float x);
    void CaptureStart();
    // Back at the start, on the ring under it, neither falling nor rolling.
    void RestoreStart();

    void SetMinigame(const std::shared_ptr<CTreeReliefMinigame>& minigame) { minigame_ = minigame; }
    void SetLabyrinth(const std::shared_ptr<CTreeReliefMGLabyrinth>& labyrinth) { labyrinth_ = labyrinth; }
    std::shared_ptr<CTreeReliefMGBallHome> GetBallHome() const { return home_.Lock(); }
    std::shared_ptr<CTreeReliefMGLabyrinth> GetLabyrinth() const { return labyrinth_.lock(); }

    std::uint32_t GetRingIndex() const { return ring_; }
    void SetRingIndex(std::uint32_t ring) { ring_ = ring; }
    bool IsFallingOutward() const { return fallingOut_; }
    bool IsFallingInward() const { return fallingIn_; }
    float GetAngularSpeed() const { return omega_; }
    void SetAngularSpeed(float omega) { omega_ = omega; }
    const vec2& GetStartPosition() const { return start_; }
    // The ball's point in the minigame's frame; its absolute position without a minigame.
    vec2 GetLocalPosition() const;

private:
    void Fall(float angle, float dt, bool outward);
    void PlaceAtRadius(float angle, float radius);

    reference_ptr<CTreeReliefMGBallHome> home_;
    std::weak_ptr<CTreeReliefMGLabyrinth> labyrinth_;
    std::weak_ptr<CTreeReliefMinigame> minigame_;
    std::uint32_t ring_ = 0;
    bool fallingOut_ = false;
    float fallTime_ = 0.0f;
    bool fallingIn_ = false;
    vec2 start_{};
    float omega_ = 0.0f;
};

} // namespace Velto
