#pragma once
// Swap objects: objects rest in slots; the player picks one up (by dragging or grabbing it)
// and drops it on another slot or object, and the two exchange slots when both slots accept
// what they receive. The board is solved when every object rests, unmoving, in its proper
// slot. A highlight panel marks what a carried object is over; effects and sounds go with
// picking up and inserting.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CPanel;
class CParticleEffect2D;
class CSwapObject;
class CSwapObjectSlot;
class CSwapObjectsMinigame;

class CSwapObjectSlot : public CMinigameObject {
public:
    CSwapObjectSlot();
    ~CSwapObjectSlot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;

    // Nothing without an object or while the slot holds one.
    void InsertObject(const std::shared_ptr<CSwapObject>& object, bool immediate);
    bool CanAccept(const std::shared_ptr<CSwapObject>& object) const;
    void ClearOccupant() { occupant_.reset(); }
    std::shared_ptr<CSwapObject> GetOccupant() const { return occupant_.lock(); }
    std::vector<reference_ptr<CSwapObject>>& ValidObjects() { return validObjects_; }

private:
    std::vector<reference_ptr<CSwapObject>> validObjects_;
    std::weak_ptr<CSwapObject> occupant_;
};

class CSwapObject : public CMinigameObject {
public:
    static constexpr std::int32_t kHeldGroup = 13;
    static constexpr std::int32_t kFlyingGroup = 12;
    static constexpr std::int32_t kRestGroup = 7;
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr std::int32_t kRightButton = 1;
    // A grab that ends by releasing the press that made it.
    static constexpr std::int32_t kReleaseEnd = 3;
    static constexpr const char* kPickedEvent = "OnObjectPicked";
    static constexpr const char* kDroppedEvent = "OnObjectDroped";

    CSwapObject();
    ~CSwapObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    bool RefusesFastGrab() const override;

    virtual void ReturnToSlot(bool animated);

    void SetStartSlot(const std::shared_ptr<CSwapObjectSlot>& slot);
    bool IsInProperSlot() const;
    void MoveToProperSlot();

    std::shared_ptr<CSwapObjectSlot> GetStartSlot() const { return startSlot_.Lock(); }
    std::shared_ptr<CSwapObjectSlot> GetProperSlot() const { return properSlot_.Lock(); }
    void SetProperSlot(const std::shared_ptr<CSwapObjectSlot>& slot) { properSlot_ = slot; }
    bool IsHeld() const { return held_; }
    std::shared_ptr<CSwapObjectsMinigame> GetOwner() const;
    // Where the slot's place is, in this object's parent space.
    vec2 PlaceOf(const CSwapObjectSlot& slot) const;
    // The group of this object and its 2D descendants.
    void SetRenderGroupTree(std::int32_t group) { SetGfxParamInSubtree(group); }
    void FlyToSlot(const CSwapObjectSlot& slot);

private:
    // What a drop on the target would exchange; false when nothing may.
    struct SExchange {
        std::shared_ptr<CSwapObjectSlot> current;
        std::shared_ptr<CSwapObjectSlot> target;
        std::shared_ptr<CSwapObject> other;
        bool onOwnSlot = false;
        bool success = false;
    };
    SExchange PlanExchange(const std::shared_ptr<CHierarchyObject>& dropTarget);
    void PickedUp();
    void FollowHighlight(const vec2& carriedPoint);
    void PlayEffect(bool inserted);

    reference_ptr<CSwapObjectSlot> properSlot_;
    reference_ptr<CSwapObjectSlot> startSlot_;
    bool held_ = false;
};

class CSwapObjectsMinigame : public CBaseMinigame {
public:
    CSwapObjectsMinigame();
    ~CSwapObjectsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    void CheckSolved();
    void ShowHighlightAt(const vec2& absolutePosition);
    void HideHighlight();
    void PlayObjectPickedSound();
    void PlayObjectInsertedSound();
    // A clone of the template at the point, removed when it stops.
    void PlayEffectAt(bool inserted, const vec2& absolutePosition);

    bool IsInteractive() const { return CanInteract(); }
    bool GetEasyMode() const { return easyMode_; }
    void SetEasyMode(bool on) { easyMode_ = on; }
    bool GetAllowFastGrab() const { return allowFastGrab_; }
    void SetRandomizeStart(bool on) { randomizeStart_ = on; }
    const std::vector<std::weak_ptr<CSwapObject>>& GetObjects() const { return objects_; }
    std::shared_ptr<CPanel> GetHighlightPanel() const;
    std::vector<std::shared_ptr<CSwapObjectSlot>> CollectSlots() const;

private:
    reference_ptr<CPanel> highlightPanel_;
    reference_ptr<CParticleEffect2D> pickedEffect_;
    reference_ptr<CParticleEffect2D> insertedEffect_;
    std::string pickedSound_;
    std::string insertedSound_;
    bool easyMode_ = false;
    bool randomizeStart_ = false;
    bool allowFastGrab_ = false;

    std::vector<std::weak_ptr<CSwapObject>> objects_;
};

} // namespace Velto
