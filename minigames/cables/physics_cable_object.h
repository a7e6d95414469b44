#pragma once
// CPhysicsCableObject: the visible cable of the cable puzzles. Its rectangle says where the
// rope runs, from the middle of its left edge to the middle of its right edge, and its height
// how wide it is drawn. Every frame it steps its cord between those points and draws it twice:
// a textured strip and, when enabled, an additive strip whose alpha pulses.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CCableCord;
class IGfxCustom2D;

class CPhysicsCableObject : public CWidget {
public:
    CPhysicsCableObject();
    ~CPhysicsCableObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxObjects() override;

    virtual void LockCordChanges() { locked_ = true; }
    // The count, iteration and level setters rebuild the cord on a change.
    virtual void SetSegmentsCount(std::int32_t count);
    virtual void SetCorrectIterations(std::int32_t iterations);
    virtual void SetCorrectLevels(std::int32_t levels);
    // Takes effect at the next rebuild.
    virtual void SetForce(float force);
    virtual void SetTexture(const std::string& name);
    virtual void SetAdditiveTexture(const std::string& name);
    virtual void SetMinFade(float value) { minFade_ = value; }
    virtual void SetMaxFade(float value) { maxFade_ = value; }
    virtual void SetFadeFreq(float value) { fadeFreq_ = value; }
    // On: both strips are refilled from the cord's current edges without a step.
    virtual void SetAdditiveVisible(bool visible);
    // Steps the cord that many times between the ends measured once; the strips stay.
    virtual void Simulate(std::int32_t steps, float dt);
    virtual void SetUseNewPhysics(bool on);

    // The rope's ends in world coordinates and the strip width in scene units.
    void GetEndPoints(vec2& outStart, vec2& outEnd, float& outWidth) const;
    void RebuildCord();

    // The alpha factor of the additive strip at the fade clock.
    float GetAdditiveFactor() const;
    float GetFadeClock() const { return fadeClock_; }
    float GetUsedWidth() const { return usedWidth_; }
    float GetUsedLength() const { return usedLength_; }
    bool IsAdditiveVisible() const { return additiveEnabled_; }
    const std::shared_ptr<CCableCord>& GetCord() const { return cord_; }
    const std::shared_ptr<IGfxCustom2D>& GetMainStrip() const { return mainStrip_; }
    const std::shared_ptr<IGfxCustom2D>& GetAdditiveStrip() const { return additiveStrip_; }

private:
    void Remeasure();
    void Post(const char* name);
    bool IsEditor() const;

    std::string texture_;
    std::string additiveTexture_;
    std::int32_t segments_ = 50;
    std::int32_t iterations_ = 5;
    std::int32_t levels_ = 2;
    float force_ = 20.0f;
    float usedWidth_ = 10.0f;
    float usedLength_ = 100.0f;
    float minFade_ = 0.0f;
    float maxFade_ = 1.0f;
    float fadeFreq_ = 6.2831855f;
    bool newPhysics_ = false;
    bool locked_ = false;

    std::shared_ptr<CCableCord> cord_;
    std::shared_ptr<IGfxCustom2D> mainStrip_;
    std::shared_ptr<IGfxCustom2D> additiveStrip_;
    float fadeClock_ = 0.0f;
    bool additiveEnabled_ = false;
};

} // namespace Velto
