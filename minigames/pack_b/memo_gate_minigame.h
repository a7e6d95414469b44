#pragma once
// The memo gate: gems appear in random slots below "Objects Root"; on "release" they drop out,
// fall and bounce, and the player puts each back into the slot it appeared in. Scripts drive it
// with "ReceiveCustomValue" ("release", "check", "reset") and hear "GemsReady" and "InCodeReset";
// the visual steps run through a timed command queue.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMemoGem;
class CParticleEffect2D;
class CWidget;

class CMemoGateMinigame : public CBaseMinigame {
public:
    static constexpr float kBusySeconds = 1000.0f;

    struct SCommand {
        std::string name;
        float delay = 0.0f;
    };

    CMemoGateMinigame();
    ~CMemoGateMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    using CBaseMinigame::IsAnimating;
    bool IsAnimating(float& remainingSeconds) const override;
    // The framework's finishing, then the gems go, the queue empties and "InCodeReset" runs.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void OnLoaded() override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    virtual void ReceiveCustomValue(const std::string& text);
    virtual bool IsGateSlot(const std::shared_ptr<CHierarchyObject>& object) const;
    virtual void ProcessCommands(float seconds);
    virtual bool CreateGems();
    virtual void ShuffleGems();
    virtual void ShowGems(bool show);
    void GemInserted(const std::shared_ptr<CMemoGem>& gem);
    void OnGemFirstHit(const std::shared_ptr<CMemoGem>& gem);

    std::vector<std::shared_ptr<CMemoGem>> GetGems() const;
    std::size_t GetSlotCount() const { return slots_.size(); }
    const std::vector<SCommand>& GetCommands() const { return commands_; }
    void QueueCommand(const std::string& name, float delay) { commands_.push_back({name, delay}); }

private:
    void ExecuteCommand(const std::string& name);
    void PlayEffectAtGem(const std::shared_ptr<CMemoGem>& gem, const reference_ptr<CParticleEffect2D>& effect);
    void PlayEffectOnGems(const reference_ptr<CParticleEffect2D>& effect);
    void EnableGems(bool on);
    void PlayGateSound(const std::string& name);
    void QueueClosing();
    void DeleteGems();

    std::vector<std::string> textures_;
    reference_ptr<CHierarchyObject> objectsRoot_;
    float gemRadius_ = 0.0f;
    reference_ptr<CWidget> boundaryWidget_;
    bool useSimplePhysics_ = true;
    reference_ptr<CParticleEffect2D> appearEffect_;
    reference_ptr<CParticleEffect2D> appearEffect2_;
    reference_ptr<CParticleEffect2D> disappearEffect_;
    reference_ptr<CParticleEffect2D> goodEffect_;
    reference_ptr<CParticleEffect2D> badEffect_;
    reference_ptr<CMemoGem> referenceGem_;
    std::int32_t numOfGems_ = 1;
    reference_ptr<CParticleEffect2D> gemHitParticle_;
    std::string appearSound_;
    std::string disappearSound_;
    std::string goodSound_;
    std::string badSound_;
    bool clearGemsOnEnd_ = false;
    float appearEffectTime_ = 2.0f;

    std::vector<std::weak_ptr<CMemoGem>> gems_;
    std::vector<std::weak_ptr<CHierarchyObject>> slots_;
    std::vector<SCommand> commands_;
};

} // namespace Velto
