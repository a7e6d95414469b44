#pragma once
// CItemFlight: the flying copy of an item (or of a scene panel). It takes the content's
// picture, travels through its legs along curved paths with eased scale and rotation, waits
// where a leg asks it to, optionally trails a particle effect, tells its content when it
// starts and ends, then fires "OnFinished" and removes itself.
#include "core/math_types.h"
#include "widgets/panel.h"

#include <deque>
#include <memory>

namespace Velto {

class CHierarchyObject2D;

class CItemFlight : public CPanel {
public:
    static constexpr const char* kParticleName = "____ITEM__PARTCLE";
    // Legs shorter than this arrive at once: their direction is undefined.
    static constexpr float kMinLegLength = 1e-4f;

    struct Leg {
        std::weak_ptr<CHierarchyObject2D> target;
        // Absolute.
        vec2 position{};
        vec2 scale{1.0f, 1.0f};
        // Radians; legs are added with 0.
        float rotation = 0.0f;
        float pause = 0.0f;
    };

    CItemFlight();
    ~CItemFlight() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Dresses the flight as the object: an item's icon, or a panel's picture and size.
    virtual void SetContent(const std::shared_ptr<CHierarchyObject2D>& object, bool fromItem);
    // As a panel, keeping the flight's colour and animation.
    virtual void SetContentPanel(const std::shared_ptr<CPanel>& panel);
    virtual void SetStartPosition(float x, float y) { firstStart_ = {x, y}; }
    virtual void SetParticleTemplate(const std::shared_ptr<CHierarchyObject>& effect) { particleTemplate_ = effect; }
    virtual void SetStartScale(float x, float y) { startScale_ = {x, y}; }
    virtual void SetStartRotation(float radians) { legStartRotation_ = radians; }
    virtual void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    // Clamped to 0..1.
    virtual void SetSpeedSinMultiplier(float multiplier);
    virtual void SetMinFlightTime(float seconds) { minFlightTime_ = seconds; }
    virtual void SetParticleEnabled(bool enabled) { particleEnabled_ = enabled; }
    // Only while the content exists.
    virtual void Start();
    // Aims at the target's absolute position now (and follows it while it lives).
    virtual void AddTargetLeg(const std::shared_ptr<CHierarchyObject2D>& target, const vec2& scale, float pause);
    virtual void AddPointLeg(const vec2& position, float scaleX, float scaleY, float pause);
    virtual std::shared_ptr<CHierarchyObject2D> GetContent() const { return content_.lock(); }
    virtual void PlanNextLeg();
    virtual void ArriveAtLeg();
    virtual void FinishLeg();
    // The trailing effect, found or cloned on demand; empty without one.
    virtual std::shared_ptr<CHierarchyObject> GetParticle();
    virtual void StartParticle();
    virtual void StopParticle();
    // Script "OnZoomClosed": the zoom holding the last target closes, the flight fades out.
    virtual void OnZoomClosed();

    // What tests and the inventory read.
    bool IsFlying() const { return flying_; }
    bool IsPausing() const { return pausing_; }
    float GetSpeedSinMultiplier() const { return speedSinMultiplier_; }
    float GetProgressRate() const { return progressRate_; }
    float GetTimeProgress() const { return timeProgress_; }
    float GetPathProgress() const { return pathProgress_; }
    // The outer control points and the ends of the current leg's curve.
    const vec2& GetBeforeStart() const { return beforeStart_; }
    const vec2& GetStartPoint() const { return startPoint_; }
    const vec2& GetEndPoint() const { return endPoint_; }
    const vec2& GetAfterEnd() const { return afterEnd_; }
    // The planned path length of the current leg, after the scene scale and minimum time.
    float GetPlannedLength() const { return plannedLength_; }
    std::size_t GetLegCount() const { return legs_.size(); }
    // The speed profile's factor on the path progress at time progress t.
    static float SpeedFactor(float t, float multiplier);

    // A save writes the flight hidden, its content as landed (the content's own pose): the
    // copy a saved game restores has no journey left and removes itself.
    void PoseForSave(bool atMoveEnd) override;
    void OnLoaded() override;
    void Update(float seconds) override;
    void Render() override;
    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    void StopAnimations() override;

private:
    // The leg's target while it lives, else its stored position.
    vec2 LegEnd(const Leg& leg) const;
    void DestroySelf();
    void CallContent(const char* functionName);

    bool flying_ = false;
    bool pausing_ = false;
    bool particleEnabled_ = false;
    // The current leg cannot be flown (no length, no speed): it arrives on the next update.
    bool arriveNow_ = false;
    // Read from a save: nothing to fly.
    bool restored_ = false;
    // The save pose hid the flight.
    bool posedHidden_ = false;
    vec2 beforeStart_{};
    vec2 startPoint_{};
    vec2 endPoint_{};
    vec2 afterEnd_{};
    float timeProgress_ = 0.0f;
    float pathProgress_ = 0.0f;
    float progressRate_ = 0.0f;
    float speedSinMultiplier_ = 1.5f;
    float speed_ = 300.0f;
    float minFlightTime_ = 0.0f;
    vec2 startScale_{1.0f, 1.0f};
    vec2 firstStart_{1.0f, 1.0f};
    float legStartRotation_ = 0.0f;
    float pauseLeft_ = 0.0f;
    float plannedLength_ = 0.0f;
    std::weak_ptr<CHierarchyObject2D> content_;
    std::weak_ptr<CHierarchyObject> particle_;
    std::weak_ptr<CHierarchyObject> particleTemplate_;
    std::weak_ptr<CHierarchyObject> watchedZoom_;
    std::deque<Leg> legs_;
};

} // namespace Velto
