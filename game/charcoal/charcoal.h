#pragma once
// CCharcoal: the piece the player drags across a charcoal target to rub its picture into view.
// The target names it, switches it on while it runs and off once it finishes; the piece hands
// every drag position to the target. Around the drag the piece keeps its cursor and the HUD's
// cursor text, a particle effect and a sound while it is rubbed over the target, its drawing
// above earlier objects, and its return home when dropped outside its allowed area.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class CCharcoalTarget;
class ISoundInstance;

class CCharcoal : public CPanel {
public:
    // The cursor layer of the piece; above the target's own.
    static constexpr std::int32_t kCursorLayer = 11;
    // Seconds without a drag start or update before the effects stop.
    static constexpr float kEffectPause = 0.2f;
    static constexpr std::int32_t kDragRenderGroup = 12;
    static constexpr std::int32_t kRestRenderGroup = 7;

    CCharcoal();
    ~CCharcoal() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Written by the target.
    void SetMinigame(const std::shared_ptr<CCharcoalTarget>& target);
    std::shared_ptr<CCharcoalTarget> GetMinigame() const;
    void SetActive(bool active) { active_ = active; }
    bool IsActive() const { return active_; }
    bool AreEffectsRunning() const { return effectsRunning_; }
    std::shared_ptr<CHierarchyObject> GetLiveEffect() const { return liveEffect_.Lock(); }
    const vec2& GetHomePosition() const { return homePosition_; }

    std::int32_t overCursor = 2;
    std::string overContext;
    std::string dragSound;
    bool hideCursor = true;

private:
    float Clock() const;
    bool OverlapsTarget(const std::shared_ptr<CCharcoalTarget>& target) const;
    void StopEffects();

    reference_ptr<CCharcoalTarget> minigame_;
    reference_ptr<CHierarchyObject2D> validArea_;
    vec2 homePosition_{};
    reference_ptr<CHierarchyObject> liveEffect_;
    reference_ptr<CHierarchyObject> effectTemplate_;
    std::shared_ptr<ISoundInstance> dragSoundInstance_;
    bool active_ = false;
    bool effectsRunning_ = false;
    bool hovered_ = false;
    float lastDragTime_ = 0.0f;
};

} // namespace Velto
