#pragma once
// The trap door: up to six sickles swung one by one into their final angles. Each sickle is
// a handle the player drags and an image that turns about its own position after the
// pointer's sweep, only towards its final angle. Turned far enough, a sickle docks on its
// own and takes no more input; when every image stands at or beyond its final angle the
// minigame finishes. Handle i and image i are the i-th minigame pieces among the children
// of "Sickle MG objects" and "Sickle images".
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMinigameObject;
struct SEventCallInfo;
struct SDragGestureEventInfo;

// The turn between two absolute rotations brought within a half turn by whole turns.
float TrapDoorWrap(float radians);
// The pointer's angle about a centre, counter-clockwise on screen, in [0, 2π).
float TrapDoorPointerAngle(const vec2& pointer, const vec2& centre);

class CTrapDoorMinigame : public CBaseMinigame {
public:
    static constexpr std::size_t kSickleCount = 6;
    static constexpr float kReturnSeconds = 0.1f;
    static constexpr float kSolveSeconds = 3.0f;
    static constexpr const char* kSickleDrop = "OnSickleDrop";
    static constexpr const char* kSickleInserted = "OnSickleInserted";

    CTrapDoorMinigame();
    ~CTrapDoorMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void ReleaseCursorObject() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    void SicklePressed(const SEventCallInfo& info);
    void SickleCheckFocus(const SEventCallInfo& info, SDragGestureEventInfo* gesture);
    void SickleLostFocus(const SEventCallInfo& info);

    std::int32_t IndexOfSickle(const std::shared_ptr<CMinigameObject>& piece) const;
    std::shared_ptr<CMinigameObject> GetSickleImage(const std::shared_ptr<CMinigameObject>& handle) const;
    float GetPointerAngle(const std::shared_ptr<CMinigameObject>& handle) const;
    bool IsSolved() const;

    const std::vector<std::shared_ptr<CMinigameObject>>& GetHandles() const { return handles_; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetImages() const { return images_; }
    bool IsInserted(std::size_t index) const { return index < inserted_.size() && inserted_[index]; }
    std::shared_ptr<CMinigameObject> GetHeldHandle() const { return held_; }
    // The final angle of sickle i in radians.
    float GetFinalAngle(std::size_t index) const;

private:
    static float DockTurn(float finalAngle, float rotation);
    void PlaySickleSound(float seconds, bool changed);

    reference_ptr<CHierarchyObject> handleParent_;
    reference_ptr<CHierarchyObject> imageParent_;
    std::array<float, kSickleCount> finalAngles_{120.0f, 120.0f, 120.0f, 120.0f, 120.0f, 120.0f};
    float insertionFactor_ = 0.8f;
    float dockTime_ = 0.5f;
    std::string rotateSound_;
    float soundInterval_ = 0.2f;

    // Run-time state, rebuilt by the start hook.
    float soundTimer_ = 0.0f;
    std::vector<std::shared_ptr<CMinigameObject>> handles_;
    std::vector<std::shared_ptr<CMinigameObject>> images_;
    std::vector<bool> inserted_;
    std::shared_ptr<CMinigameObject> held_;
    float grabPointerAngle_ = 0.0f;
    float grabRotation_ = 0.0f;
    float lastTurn_ = std::numeric_limits<float>::max();
};

} // namespace Velto
