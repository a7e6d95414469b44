#pragma once
// CGameObject: a logic object the player acts on. Its input can be switched on and off, it
// may glimmer under a hint unless "No glimmering" is set, it answers the hint system's
// questions (the defaults here: no hint of its own, empty texts), it takes items of both
// item systems and fades out over its own fade time.
#include "game/objects/logic_object.h"
#include "game/project/project_peers.h"
#include "scripting/targets/game_objects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CGameObject : public CLogicObject, public IGameObjectTarget, public IHintTargetPeer {
public:
    static constexpr std::uint32_t kNoGlimmering = 0x80000000u;
    static constexpr float kDefaultFadeTime = 0.35f;

    CGameObject();
    ~CGameObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void EnableInput() override;
    void DisableInput() override;
    // Through the two virtual operations, so overrides run on either path.
    virtual void SetInputEnabled(bool enabled);
    virtual bool CanGlimmer() const;
    // Hint probes.
    virtual bool AcceptsSelectedItem() const;
    virtual bool IsUseHintTarget() const;
    virtual void TryItemHint();
    virtual void FireUseEvent();
    // Hint presentation.
    virtual bool AllowsHintEffects() const;
    virtual bool HasOwnHint() const;
    virtual void ShowOwnHint();
    // True asks the hint search to stop at this object.
    virtual bool HasActiveHint() const;
    virtual void CollectHintItems(std::vector<std::shared_ptr<CHierarchyObject>>& items);
    virtual const std::string& GetHintText() const;
    virtual const std::string& GetSwitcherHintText() const;
    virtual bool IsCollectHintTarget() const;
    virtual const std::string& GetPickUpHintText() const;
    // Nothing when no hint system is loaded.
    virtual void CancelHint();
    // An item instance of the second item system: tried on this object, the answer dropped.
    virtual void UseItemInstance(const std::shared_ptr<CHierarchyObject>& instance);
    // With an object: the inventory uses it, as an item, on this object. Without one: a
    // left click at (0, 0).
    void ApplyItem(const std::shared_ptr<CHierarchyObject>& object) override;

    // "OnUseItem" with the instance as the current used item; true when an action ran.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& instance) override;
    // Visible, input enabled and enabled, asked in that order.
    bool IsActive() const override;

    using CWidget::FadeOut;
    // Over the object's own fade time.
    void FadeOut();
    // Writes the bit without a property notification.
    void SetGlimmerEnabled(bool enabled) override;
    bool IsGlimmerForbidden() const { return (objectFlags_ & kNoGlimmering) != 0; }
    float GetFadeTime() const { return fadeTime_; }

protected:
    float fadeTime_ = kDefaultFadeTime;
};

} // namespace Velto
