#pragma once
// Positions: every element sits on one slot of its own chain and the player slides it, one
// slot at a time, along the straight or Bezier path between neighbouring slots. A scripted
// check walks the elements in order, shows on each whether it stands on its final slot, near
// it or elsewhere (optionally with an effect per element, the effect's end driving the check
// on) and finishes the minigame when all are right.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CParticleEffect2D;
class CPositionsMinigame;

class CPositionsMinigameElement : public CPanel {
public:
    static constexpr float kTangentFactor = 0.4f;
    // A segment takes two seconds.
    static constexpr float kMoveRate = 0.5f;
    // Past this share of a segment a drag changes the slot.
    static constexpr float kSlotChange = 0.55f;
    static constexpr const char* kCheckStateEvent = "OnCheckState";

    CPositionsMinigameElement();
    ~CPositionsMinigameElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void RandomizeSolution();
    virtual void RandomizeStartingPosition();
    // Two points without "Bezier path", four with it; any other list gives (0, 0).
    virtual vec2 PointOnPath(const std::vector<vec2>& points, float t) const;
    virtual vec2 PointOnMovePath(std::int32_t from, std::int32_t to, float t);
    virtual void MoveToSlot(std::int32_t index, bool immediate);
    virtual std::int32_t GetCurrentSlot() const { return currentSlot_; }
    virtual std::int32_t GetFinalSlot() const { return finalSlot_; }
    virtual void UpdateStateTexture();
    // True when the element stands on its final slot; with fire it also shows its state and
    // runs "OnCheckState".
    virtual bool CheckState(bool fire);
    virtual vec2 GetSlot(std::int32_t index) const;
    virtual std::int32_t GetSlotCount() const { return static_cast<std::int32_t>(slots_.size()); }

    // Fills the list, keeping its storage, so a drag allocates nothing once warm.
    void BuildMovePath(std::int32_t from, std::int32_t to, std::vector<vec2>& outPoints) const;
    // How far the point has come along the chord from slot to slot: 0 at the first, 1 at the
    // second, -1 behind the first or for a path that is not well formed.
    float ProjectOnPath(std::int32_t from, std::int32_t to, const vec2& point) const;

    void SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame);
    std::shared_ptr<CPositionsMinigame> GetMinigame() const { return minigame_.Lock(); }
    std::vector<vec2>& Slots() { return slots_; }
    const std::vector<vec2>& Slots() const { return slots_; }
    void SetCurrentSlot(std::int32_t index) { currentSlot_ = index; }
    void SetFinalSlot(std::int32_t index) { finalSlot_ = index; }
    bool IsBezierPath() const { return bezierPath_; }
    void SetBezierPath(bool on) { bezierPath_ = on; }
    bool GetAnimateMove() const { return animateMove_; }
    void SetAnimateMove(bool on) { animateMove_ = on; }
    std::int32_t GetCurrentTexture() const { return currentTexture_; }
    void SetCurrentTexture(std::int32_t state) { currentTexture_ = state; }
    std::int32_t GetTargetSlot() const { return targetSlot_; }
    bool IsMoving() const { return moving_; }

private:
    bool TakesDrag() const;
    bool IsWellFormed(std::int32_t from, std::int32_t to) const;
    // The drag position in the parent's space, written back into the event.
    vec2 DragPoint(SDragGestureEventInfo& info) const;
    void FinishDrag(SDragGestureEventInfo& info);

    std::int32_t currentSlot_ = 0;
    std::int32_t finalSlot_ = 0;
    bool bezierPath_ = false;
    bool animateMove_ = true;
    std::vector<vec2> slots_;
    std::int32_t currentTexture_ = 0;
    reference_ptr<CPositionsMinigame> minigame_;

    std::int32_t targetSlot_ = 0;
    bool moving_ = false;
    // 1 at rest; -1 makes the next segment start from where the element stands.
    float progress_ = 1.0f;
    std::vector<vec2> previousPath_;
    std::vector<vec2> nextPath_;
};

class CPositionsMinigame : public CBaseMinigame {
public:
    static constexpr const char* kPerformCheck = "PerformCheck";
    static constexpr std::int32_t kDefaultTexture = 0;
    static constexpr std::int32_t kCorrectTexture = 1;
    static constexpr std::int32_t kNearTexture = 2;
    static constexpr std::int32_t kWrongTexture = 3;

    CPositionsMinigame();
    ~CPositionsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    // One step of a running check.
    virtual void PerformCheck();
    virtual std::string GetElementTexture(std::int32_t index) const;
    virtual void PlayStartMoveSound();
    virtual void PlayEndMoveSound();
    virtual void PlaceCheckEffect(const vec2& position);
    virtual void StartCheck();
    // Once; later calls return at once.
    virtual void ConnectElements();
    virtual void PlaceElementsAtSolution();
    virtual bool IsChecking() const { return checking_; }
    virtual std::int32_t GetNearDistance() const { return nearDistance_; }

    bool IsInteractive() const { return CanInteract(); }
    bool IsConnected() const { return connected_; }
    bool AreAllCorrect() const { return allCorrect_; }
    std::int32_t GetCheckIndex() const { return checkIndex_; }
    std::vector<reference_ptr<CPositionsMinigameElement>>& Elements() { return elements_; }
    std::vector<std::string>& ElementTextures() { return elementTextures_; }
    std::shared_ptr<CParticleEffect2D> GetCheckEffect() const;
    void SetNearDistance(std::int32_t value) { nearDistance_ = value; }
    void SetRandomizeStart(bool on) { randomizeStart_ = on; }
    void SetRandomizeSolution(bool on) { randomizeSolution_ = on; }

private:
    void RunSetupCheck();

    bool randomizeStart_ = true;
    bool randomizeSolution_ = true;
    std::int32_t nearDistance_ = 1;
    bool displayErrors_ = true;
    std::string startMoveSound_;
    std::string endMoveSound_;
    reference_ptr<CParticleEffect2D> checkEffect_;
    std::vector<std::string> elementTextures_{4};
    std::vector<reference_ptr<CPositionsMinigameElement>> elements_;

    bool connected_ = false;
    bool allCorrect_ = false;
    std::int32_t checkIndex_ = 0;
    bool checking_ = false;
};

class CPositionMGCheckStateAction : public CActionLogic {
public:
    CPositionMGCheckStateAction();
    ~CPositionMGCheckStateAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    void SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame) { minigame_ = minigame; }

private:
    reference_ptr<CPositionsMinigame> minigame_;
};

} // namespace Velto
