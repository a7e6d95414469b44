#pragma once
// CParticleEffect2D: a scene object that plays a particle effect at its own transform. The
// effect (emitters and their parameters) is the manager's shared instance of "Effect File";
// the object keeps only its playback state, advances it every frame and hands each emitter's
// particles to one graphics emitter. "OnPlay", "OnStop" and "OnLoop" report its life cycle.
#include "game/effects/effect_instance.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "scripting/targets/effects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxParticleEmitter2D;

class CParticleEffect2D : public CHierarchyObject2D, public IParticleEffectTarget {
public:
    static constexpr std::uint32_t kAutostartOnce = 0x40;
    static constexpr std::uint32_t kLooped = 0x80;
    static constexpr std::uint32_t kAutostart = 0x100;
    static constexpr std::uint32_t kPlaying = 0x4000;
    static constexpr std::uint32_t kAutoDelete = 0x80000;
    static constexpr std::uint32_t kOffsetStart = 0x10000000;
    static constexpr std::uint32_t kOnTop = 0x20000000;
    // Draw groups of the graphics emitters.
    static constexpr std::int32_t kOnTopGroup = 15;
    static constexpr std::int32_t kNormalGroup = 7;

    CParticleEffect2D();
    ~CParticleEffect2D() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Play() override;
    void Stop() override;
    void StopEmitters() override;
    virtual void StartEmitters();
    // The point in scene coordinates; the live particles are steered to it, then the effect stops.
    virtual void CollapseTo(const vec2& point, float time, float age);
    virtual void SetAutoDelete(bool on);
    // An editor hint only.
    virtual void SetLoopedHint(bool on);
    virtual bool IsEmitting() const;

    // The scripting layer's names of StartEmitters and CollapseTo.
    void ResumeAndPlay() override { StartEmitters(); }
    void Collapse(const vec2& worldPoint, float duration, float particleLifetime) override {
        CollapseTo(worldPoint, duration, particleLifetime);
    }

    // With an image set, generation-map emitters emit in its shape at this size.
    void SetShapeImage(const std::string& name) { state_.shapeImage = name; }
    void SetShapeSize(const vec2& size) { state_.shapeSize = size; }

    bool IsPlaying() const { return (objectFlags_ & kPlaying) != 0; }
    bool IsLooped() const { return (objectFlags_ & kLooped) != 0; }
    float GetTimeMultiplier() const { return timeMultiplier_; }
    void SetTimeMultiplier(float multiplier) { timeMultiplier_ = multiplier; }
    const std::string& GetEffectFile() const { return effectFile_; }
    const std::shared_ptr<CEffectInstance2D>& GetInstance() const { return instance_; }
    const SParticleEffectState& GetState() const { return state_; }
    const std::vector<std::shared_ptr<IGfxParticleEmitter2D>>& GetGfxEmitters() const { return gfxEmitters_; }

    using CHierarchyObject2D::IsAnimating;
    bool IsAnimating() const override;
    void StopAnimations() override;
    bool ContainsPoint(const vec2& worldPoint) const override;
    std::int32_t HitTestCode(const vec2& worldPoint) const override;
    bool Validate(IValidationReport& report) override;
    void OnEnter() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Update(float seconds) override;
    void OnTransformUpdated() override;

private:
    void ReloadEffect();
    // A load off the main thread leaves the look-up to the main thread's first use.
    void TakePendingEffect();
    // Resets the state with the world matrix, emitting; pre-runs it with "Offset Start".
    void Restart();
    void ApplyDrawGroup();
    void SyncGfxEmitters(bool force);
    bool IsFinite() const;
    bool EndsByItself() const;
    bool InCenteredBox(const vec2& worldPoint) const;
    void FireEvent(const char* name);
    void ScriptPlay() { Play(); }
    void ScriptStop() { Stop(); }
    void ScriptStopEmitters() { StopEmitters(); }

    float timeMultiplier_ = 1.0f;
    std::string effectFile_;
    std::shared_ptr<CEffectInstance2D> instance_;
    SParticleEffectState state_;
    std::vector<std::shared_ptr<IGfxParticleEmitter2D>> gfxEmitters_;
    Matrix4 world_;
    bool effectPending_ = false;
};

// A clone of the template under the parent through the parent's hierarchy; empty unless both
// are given and the clone is a particle effect.
std::shared_ptr<CParticleEffect2D> CloneParticleEffect2D(const std::shared_ptr<CHierarchyObject>& parent,
                                                         const std::shared_ptr<CHierarchyObject>& effectTemplate);
// The node when it is an effect, then its children's, depth first in child order.
void CollectParticleEffects(const std::shared_ptr<CHierarchyObject>& node,
                            std::vector<std::shared_ptr<CParticleEffect2D>>& list);

// The game's particle-effect service, on CParticleEffect2D, unless one is installed already.
void InstallParticleEffectService();

} // namespace Velto
