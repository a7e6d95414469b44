#pragma once
// The door lock: up to six sickles, each a press target with a turning image of the same
// index. A pressed sickle's image follows the pointer's angle round its pivot, only in the
// direction of its final angle; once the drag covers a share of that angle the image docks
// there and the sickle is locked. Letting go earlier springs the image back to 0. The lock
// opens when every image stands at or beyond its final angle.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CMinigameObject;
class CRotator;
struct SEventCallInfo;

class CDoorLockMinigame : public CBaseMinigame {
public:
    static constexpr std::size_t kSickleCount = 6;
    // Rotations closer than this to a final angle count as reaching it.
    static constexpr float kInPlaceTolerance = 1e-4f;
    static constexpr float kSpringBackTime = 0.1f;
    static constexpr float kSolveTime = 3.0f;

    CDoorLockMinigame();
    ~CDoorLockMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void InitMinigame() override;
    void OnLoaded() override;
    void BuildBoard() override;
    void Update(float seconds) override;
    void ReleaseCursorObject() override;
    void Solve() override;
    void Destroy() override;

    void SicklePressed(const SEventCallInfo& info);
    void SickleLostFocus(const SEventCallInfo& info);

    // The pointer's angle round the sickle's image, in [0, 2π); 0 without an image.
    float GetCursorAngle(const std::shared_ptr<CMinigameObject>& sickle) const;
    bool AreAllSicklesInPlace() const;
    std::int32_t GetSickleIndex(const std::shared_ptr<CMinigameObject>& sickle) const;
    std::shared_ptr<CMinigameObject> GetSickleImage(const std::shared_ptr<CMinigameObject>& sickle) const;
    // Final angle of sickle index (0-based), in radians.
    float GetTargetAngle(std::size_t index) const;
    bool IsInteractive() const { return IsActive() && !IsFinished(); }

    const std::vector<std::shared_ptr<CMinigameObject>>& GetSickles() const { return sickles_; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetImages() const { return images_; }
    std::shared_ptr<CMinigameObject> GetHeldSickle() const { return held_; }
    float GetReferenceAngle() const { return referenceAngle_; }

    float minimumAngleFactor = 0.8f;
    float dockTime = 0.5f;
    std::array<float, kSickleCount> finalAngles{120.0f, 120.0f, 120.0f, 120.0f, 120.0f, 120.0f};

private:
    struct Turn {
        std::weak_ptr<CRotator> rotator;
        std::weak_ptr<CMinigameObject> image;
        float target = 0.0f;
    };
    // The image turns to its final angle and lands on it exactly.
    void TurnTo(const std::shared_ptr<CMinigameObject>& image, float target, float duration);
    void LandTurns();
    void SetSicklesOverCursor(bool on);
    void CollectLists();

    reference_ptr<CHierarchyObject> sicklesParent_;
    reference_ptr<CHierarchyObject> imagesParent_;
    std::vector<std::shared_ptr<CMinigameObject>> sickles_;
    std::vector<std::shared_ptr<CMinigameObject>> images_;
    std::shared_ptr<CMinigameObject> held_;
    float referenceAngle_ = 0.0f;
    std::vector<Turn> turns_;
};

} // namespace Velto
