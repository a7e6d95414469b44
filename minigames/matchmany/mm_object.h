#pragma once
// CMMObject: whatever stands on a match-many tile (gems, shields, obstacles, explosives, pick
// items). It shows one of its texture stages, falls or slides onto its tile, loops an idle
// scenario while it rests, and when the board destroys it counts down, runs its destruction
// effect, leaves its tile for the board's "Garbage" and deletes itself once the effect is over.
#include "game/effects/physics_2d.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMatchManyMinigame;
class CMMTexture;
class CMMTile;
class CScenario;

class CMMObject : public CPhysicsObject2D {
public:
    enum State : std::int32_t {
        kResting = 0,
        kCountdown = 1,
        kLeaving = 2,
        kEffectRunning = 3,
        kMovingIn = 4,
        kTransforming = 5,
    };
    // "Destruction type": 0 and 1 fling the object off the screen (and only they get a body),
    // 2 plays its destroy scenario, 3 shows its destruction animation once; any other value
    // takes the physics effect without a body.
    enum DestructionType : std::int32_t {
        kPhysics1 = 0,
        kPhysics2 = 1,
        kCustomScenario = 2,
        kImageAnimation = 3,
    };
    static const char* DestructionTypeName(std::int32_t type);

    // The fall's acceleration and the slide's speed onto the tile, px/s² and px/s.
    static constexpr float kFallAcceleration = 400.0f;
    static constexpr float kSlideSpeed = 200.0f;

    CMMObject();
    ~CMMObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    // Ends a fall on the tile at once, and deletes an object that is leaving.
    void StopAnimations() override;
    // An object moving into its tile is saved resting there (its speed is not saved, and a
    // slide from the side would never arrive); a flung one where its fall ends.
    void PoseForSave(bool atMoveEnd) override;
    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void SetVisible(bool visible) override;
    // Any field set from outside may give a resting object work again.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    virtual void OnTextureStageChanged(const std::shared_ptr<CMMTexture>& record);
    virtual void AddTextureStage(const std::shared_ptr<CMMTexture>& record);
    virtual std::int32_t GetTextureStageCount() const;
    // Empty for a stage that does not exist.
    virtual std::string GetTextureStageName(std::int32_t stage) const;
    virtual std::shared_ptr<CMMObject> GetTemplateObject() const;
    virtual void SetTemplateObject(const std::shared_ptr<CMMObject>& object);
    // The parent when it is a tile.
    virtual std::shared_ptr<CMMTile> GetTile() const;
    // Ignored while counting down, leaving or transforming.
    virtual void StartDestruction(float delay);
    virtual void SetState(std::int32_t state);
    virtual void HighlightGroup() {}
    virtual void ClearHighlight() {}
    // Empty but for a hovered gem's: the board skips its refresh while no gem is hovered.
    virtual void RefreshHighlight() {}

    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    // The destruction without countdown: the effect starts and the object leaves its tile now.
    void DestroyNow();

    std::int32_t GetState() const { return state_; }
    std::int32_t GetDestructionType() const { return destructionType_; }
    void SetDestructionType(std::int32_t type) { destructionType_ = type; }
    std::int32_t GetCurrentTexStage() const { return currentTexStage_; }
    void SetCurrentTexStage(std::int32_t stage) { currentTexStage_ = stage; }
    const vec2& GetMoveSpeed() const { return moveSpeed_; }
    float GetTimer() const { return timer_; }
    float GetIdleDelay() const { return idleDelay_; }
    const vec2& GetDestructionPointer() const { return pointerPosition_; }
    std::shared_ptr<CScenario> GetDestroyScenario() const;
    std::shared_ptr<CScenario> GetIdleScenario() const;
    const std::string& GetDestructionTexture() const { return destructionTexture_; }
    void SetDestructionTexture(const std::string& name) { destructionTexture_ = name; }
    const std::string& GetGhostTexture() const { return ghostTexture_; }
    const std::string& GetDestroySound() const { return destroySound_; }
    std::shared_ptr<CHierarchyObject2D> GetGhostTarget() const;
    // "Texture stage 0" to "Texture stage 3"; other indices are ignored.
    const std::string& GetTextureStageField(std::int32_t stage) const;
    void SetTextureStageField(std::int32_t stage, const std::string& name);
    std::size_t GetStageRecordCount() const { return stages_.size(); }

    // Whether the object lies entirely outside the game's screen.
    bool IsOffScreen() const;
    // The group search's mark (CMatchManyMinigame::CollectMatchGroup): equal to the search's
    // own while the object is taken by it.
    std::uint32_t GetGroupMark() const { return groupMark_; }
    void SetGroupMark(std::uint32_t mark) const { groupMark_ = mark; }

protected:
    // Update, while its caller holds the object.
    void UpdateHeld(float seconds);
    // The update, as this class runs it, has nothing to do whatever the board does: it rests
    // with no speed left to clear, no idle scenario and no idle delay to count, and neither the
    // panel nor the body has work.
    bool HasNothingToUpdateAsObject() const;
    // The effect of "Destruction type" as the countdown runs out.
    void StartDestructionEffect();
    // Tells the tile, moves under "Garbage" with a unique name, keeping its place on screen.
    void LeaveTile();
    // A scenario effect without its scenario, or an animation without its texture.
    bool HasNothingToShow() const;
    void DeleteSelf();
    // "bodies_dynamic/body": linked when it is a body, made otherwise.
    void LinkOrCreateBody();
    std::string StageNameFollowing(std::int32_t stage, std::int32_t depth) const;
    std::int32_t StageCountFollowing(std::int32_t depth) const;

private:
    // The board's part of the update: the countdown, the leaving, the fall and the rest.
    void UpdateState(float seconds);
    // GetMinigame without a counted hold, for the checks a frame makes of every object: the
    // board cached while it lives, found as GetMinigame finds it otherwise.
    CMatchManyMinigame* MinigameInPlace() const;
    // Whether "template_object" finds its object, as GetTemplateObject would, without a counted
    // hold while the one found last still answers.
    bool HasTemplateObject() const { return templateFound_.Get(templateObject_) != nullptr; }

    mutable std::uint32_t groupMark_ = 0;

    std::int32_t currentTexStage_ = 0;
    std::int32_t destructionType_ = kPhysics1;
    reference_ptr<CScenario> destroyScenario_;
    reference_ptr<CScenario> idleScenario_;
    std::string destructionTexture_;
    reference_ptr<CHierarchyObject2D> ghostTarget_;
    reference_ptr<CMMObject> templateObject_;
    std::string ghostTexture_;
    std::string destroySound_;
    std::string textureStage_[4];
    std::int32_t state_ = kResting;

    vec2 moveSpeed_{0.0f, 0.0f};
    bool posedAtRest_ = false;
    vec2 posedPosition_{0.0f, 0.0f};
    std::vector<std::weak_ptr<CMMTexture>> stages_;
    mutable std::weak_ptr<CMatchManyMinigame> minigame_;
    // minigame_'s object, read only while minigame_ has not expired.
    mutable CMatchManyMinigame* minigameInPlace_ = nullptr;
    mutable CLiveReference<CMMObject> templateFound_;
    float timer_ = 0.0f;
    // Drawn when the object first rests with an idle scenario, not as it is made: a scene
    // load then draws nothing.
    float idleDelay_ = 0.0f;
    bool idleDelayDrawn_ = false;
    vec2 pointerPosition_{0.0f, 0.0f};
};

} // namespace Velto
