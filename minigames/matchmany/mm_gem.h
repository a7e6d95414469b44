#pragma once
// CMMGem: a gem. It loops its idle animation with a special one now and then, enlarges its
// group while the pointer rests on it, asks the board to remove its group when clicked, and
// can turn into a gem of another kind.
#include "minigames/matchmany/mm_object.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMMGem : public CMMObject {
public:
    static constexpr float kHighlightScale = 1.15f;
    static constexpr float kTransformationSeconds = 1.0f;

    CMMGem();
    ~CMMGem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CMMObject::IsAnimating;
    // Also ends a transformation at once, the new kind applied.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The tile's shield breaks with the same delay, even when the gem ignores the call.
    void StartDestruction(float delay) override;
    void HighlightGroup() override;
    void ClearHighlight() override;
    void RefreshHighlight() override;
    // False, nothing changed, without a template.
    virtual bool StartTransformation(const std::shared_ptr<CMMObject>& source);

    // The gem takes the template's look, kind, children and effects; it keeps its own
    // "Idle random interval".
    void ApplyTemplate(const std::shared_ptr<CMMObject>& source);
    // The idle animation from its start, with a fresh random part of the interval.
    void StartIdle();

    float GetIdleRandomInterval() const { return idleRandomInterval_; }
    void SetIdleRandomInterval(float seconds) {
        idleRandomInterval_ = seconds;
        WakeUpdate();
    }
    const std::string& GetIdleAnimation() const { return idleAnimation_; }
    const std::string& GetIdleSpecialAnimation() const { return idleSpecialAnimation_; }
    void SetIdleAnimations(const std::string& idle, const std::string& special) {
        idleAnimation_ = idle;
        idleSpecialAnimation_ = special;
    }
    float GetIdleTimer() const { return idleTimer_; }
    bool IsHovered() const { return hovered_; }
    // Whether any live gem is hovered: with none, a refresh of the board's highlights has
    // nothing to do.
    static bool IsAnyGemHovered() { return hoveredGems_.load(std::memory_order_relaxed) != 0; }
    std::size_t GetHighlightedCount() const { return highlighted_.size(); }
    float GetTransformationTime() const { return transformationTime_; }

private:
    void RestartAnimation(const std::string& name);
    void UpdateIdle(float seconds);
    void UpdateTransformation(float seconds);
    void ApplyPendingTemplate();
    void ResetHighlightedScale();
    void SetHovered(bool hovered);

    float idleRandomInterval_ = -1.0f;
    std::string idleAnimation_;
    std::string idleSpecialAnimation_;

    float idleTimer_ = 0.0f;
    // The random part is drawn when the gem first runs, not as a scene loads it: a load
    // then draws nothing.
    bool idleTimerDrawn_ = false;
    std::vector<std::weak_ptr<CMMGem>> highlighted_;
    // The group a highlight searches into, emptied after each: a hovered gem searches again at
    // every landing on the board, and keeps its room.
    std::vector<std::shared_ptr<CMMObject>> groupRoom_;
    bool hovered_ = false;
    static inline std::atomic<std::size_t> hoveredGems_{0};
    std::weak_ptr<CMMObject> pendingTemplate_;
    float transformationTime_ = 0.0f;
};

} // namespace Velto
