#pragma once
// The rings: concentric rings (or discs) the player turns by holding one and sweeping the
// pointer around its centre. Some rings are coupled: turning one turns its partners by a
// fixed factor. The rings start spun to random angles; when each is near its target they
// turn the short way onto it and the minigame finishes. "Reshuffle" spins a set of rings
// that, with their partners, covers every ring once. The rings are the minigame pieces
// among the children of "Rings Parent", ordered widest first, and everything that names a
// ring (targets, highlights, the partner text) counts in that order.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMinigameObject;
class CWidget;
struct SEventCallInfo;

struct SRingPartner {
    // Positions in the ring order, counted from 0.
    std::int32_t ring = 0;
    std::int32_t partner = 0;
    float factor = 0.0f;
};

// Reads a "Partners description": entries "first;second;factor" (1-based positions)
// separated by a backslash and one more character. The first malformed entry, or one whose
// positions are equal or outside 1..ringCount, ends the reading.
std::vector<SRingPartner> ParseRingPartners(const std::string& text, std::int32_t ringCount);

class CRingsMinigame : public CBaseMinigame {
public:
    static constexpr float kSolvedDegrees = 0.5f;
    static constexpr float kSnapSeconds = 1.0f;
    static constexpr float kTimeoutMargin = 0.1f;
    static constexpr std::int32_t kLeftButtonKey = 1;

    CRingsMinigame();
    ~CRingsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void ReleaseCursorObject() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    virtual void Reshuffle();

    void OnRingClick(const SEventCallInfo& info);
    void DropHoldObject() { ReleaseCursorObject(); }

    // Every ring within the tolerance (degrees) of its target, measured against its parent.
    bool IsSolved(float toleranceDegrees) const;
    void SnapToSolution();
    void RandomizeRings(float seconds);
    void RotateRing(std::size_t index, float angle, float seconds);

    std::size_t GetRingCount() const { return rings_.size(); }
    std::shared_ptr<CMinigameObject> GetRing(std::size_t index) const;
    const std::vector<SRingPartner>& GetPartners() const { return partners_; }
    std::shared_ptr<CMinigameObject> GetHeldRing() const { return held_; }
    // The rings the running reshuffle spins, and their speeds in radians per second.
    std::vector<std::pair<std::size_t, float>> GetReshuffleSpins() const { return spins_; }
    bool IsSnapping() const { return snapping_; }
    float GetRandomizationTimeout() const { return randomizationTimeout_; }
    bool GetPerformSkip() const { return performSkip_; }
    float GetCurrentReshuffle() const { return currentReshuffle_; }

private:
    void ApplyRotation(const std::shared_ptr<CMinigameObject>& ring, float angle, float seconds);
    std::int32_t IndexOfRing(const std::shared_ptr<CMinigameObject>& ring) const;
    std::shared_ptr<CWidget> Highlight(std::int32_t index) const;
    float TargetOf(std::size_t index) const;
    bool IsCoveringSelection(const std::vector<std::size_t>& chosen);
    void SpinReshuffle(float seconds);
    void DragHeldRing(float seconds);

    reference_ptr<CHierarchyObject> ringsParent_;
    std::string partnersDescription_;
    float angleTolerance_ = 10.0f;
    std::vector<float> desiredDegrees_;
    std::vector<reference_ptr<CWidget>> highlights_;
    float highlightFadeTime_ = 0.5f;
    float reshuffleTime_ = 2.0f;
    std::string rotateSound_;
    float soundInterval_ = 0.0f;
    float randomizationTimeout_ = 0.0f;
    bool performSkip_ = false;
    float currentReshuffle_ = 0.0f;

    // Run-time state, rebuilt by the start hook.
    std::vector<std::shared_ptr<CMinigameObject>> rings_;
    std::vector<SRingPartner> partners_;
    std::vector<std::pair<std::size_t, float>> spins_;
    std::vector<char> marks_;
    std::shared_ptr<CMinigameObject> held_;
    vec2 previousTouch_{};
    float soundCountdown_ = 0.0f;
    bool snapping_ = false;
};

} // namespace Velto
