/*
 * Links slots, pieces and the minigame that owns the board. A slot stores its start, required and
 * current piece, and a piece stores its start and current slot, so both sides of a placement have
 * to be kept in step when a piece moves. These links are locked on each read, and the getters can
 * return null. The minigame holds its pieces by shared_ptr while a piece points back by weak_ptr,
 * so the two do not keep each other alive.
 */
#pragma once
// Statue: loose pieces are carried into slots over a picture. A piece fits a slot when their
// masks share a bit; a slot may name the piece it needs, and the board is solved when every
// such slot holds exactly that piece. Feedback comes from the slots' events.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

// Slots and pieces refer to each other, so the names must be known before either class is defined.
// They are enough for the pointers here; code that uses the effect itself needs its own include.
class CParticleEffect2D;
class CStatueMinigame;
class CStatueObject;

class CStatueObjectSlot : public CWidget {
public:
    CStatueObjectSlot();
    ~CStatueObjectSlot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;

    bool CanAccept(const std::shared_ptr<CStatueObject>& piece) const;
    bool IsCorrect() const;
    bool Insert(const std::shared_ptr<CStatueObject>& piece);
    std::shared_ptr<CStatueObject> PullOut();
    bool MakeRoom();
    bool PlaceRequiredObject();
    void ProcessFirstLoad();

    // Masks are compared by shared bits, not by equality: a slot with mask 6 fits pieces with mask
    // 2 or 4, since 6 & 2 = 2 and 6 & 4 = 4, but not mask 1, since 6 & 1 = 0.
    std::int32_t GetAllowedMask() const { return allowedMask_; }
    void SetAllowedMask(std::int32_t mask) { allowedMask_ = mask; }
    std::shared_ptr<CStatueObject> GetStartObject() const { return startObject_.Lock(); }
    void SetStartObject(const std::shared_ptr<CStatueObject>& piece) { startObject_ = piece; }
    std::shared_ptr<CStatueObject> GetRequiredObject() const { return requiredObject_.Lock(); }
    void SetRequiredObject(const std::shared_ptr<CStatueObject>& piece) { requiredObject_ = piece; }
    // Has no setter beside it, unlike the start and required pieces, so outside code changes the
    // occupant through the slot's operations and not by assignment.
    std::shared_ptr<CStatueObject> GetCurObject() const { return curObject_.Lock(); }
    bool IsFirstLoad() const { return firstLoad_; }

private:
    // Starts with the same single bit as a piece's objectMask_, so a new slot and a new piece fit
    // until one of the masks is changed. A mask of 0 shares no bit and fits nothing.
    std::int32_t allowedMask_ = 1;
    // Stored and saved; nothing reads it yet.
    [[maybe_unused]] bool allowedOnlyStartObject_ = false;
    reference_ptr<CStatueObject> startObject_;
    reference_ptr<CStatueObject> requiredObject_;
    reference_ptr<CStatueObject> curObject_;
    bool firstLoad_ = true;
};

class CStatueObject : public CPanel {
public:
    static constexpr std::int32_t kCursorLayer = 8;

    CStatueObject();
    ~CStatueObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // Drag and grab are both overridden from start to cancel, so a change to how a piece is picked
    // up or let go has to be weighed for both gesture families.
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    void SetCurrentSlot(const std::shared_ptr<CStatueObjectSlot>& slot);
    bool ReturnToStartSlot();
    bool TakePlaceOf(const std::shared_ptr<CStatueObject>& dragged);

    std::int32_t GetObjectMask() const { return objectMask_; }
    void SetObjectMask(std::int32_t mask) { objectMask_ = mask; }
    // Returns a reference into the piece, as do GetDefaultTexture and GetDefaultSize; copy the
    // value if it must outlast the piece.
    const std::string& GetInsertedTexture() const { return insertedTexture_; }
    const std::string& GetDefaultTexture() const { return defaultTexture_; }
    std::shared_ptr<CStatueObjectSlot> GetStartSlot() const { return startSlot_.Lock(); }
    void SetStartSlot(const std::shared_ptr<CStatueObjectSlot>& slot) { startSlot_ = slot; }
    std::shared_ptr<CStatueObjectSlot> GetCurrentSlot() const { return currentSlot_.Lock(); }
    bool IsCorrectPos() const { return correctPos_; }
    const vec2& GetDefaultSize() const { return defaultSize_; }
    bool IsPostLoadInit() const { return postLoadInit_; }
    void SetOwner(const std::shared_ptr<CStatueMinigame>& owner) { owner_ = owner; }
    // Null before SetOwner has been given a minigame and again once that minigame is gone, so test
    // the result before use.
    std::shared_ptr<CStatueMinigame> GetOwner() const { return owner_.lock(); }
    std::shared_ptr<CParticleEffect2D> GetGrabEffect() const { return grabEffect_; }
    void SetParticleEffect(const std::shared_ptr<CParticleEffect2D>& effect);

private:
    void Lift(const vec2& offset);
    void Drop(const std::shared_ptr<CHierarchyObject>& target);
    bool OwnerInteractive() const;

    std::int32_t objectMask_ = 1;
    std::string insertedTexture_;
    reference_ptr<CStatueObjectSlot> startSlot_;
    std::string defaultTexture_;
    reference_ptr<CStatueObjectSlot> currentSlot_;
    bool correctPos_ = false;
    vec2 defaultSize_{};
    bool postLoadInit_ = false;
    reference_ptr<CParticleEffect2D> particleEffect_;

    std::weak_ptr<CStatueObjectSlot> originSlot_;
    std::weak_ptr<CStatueMinigame> owner_;
    // A strong handle, unlike the particleEffect_ reference above: the effect lives at least as
    // long as the piece keeps it here.
    std::shared_ptr<CParticleEffect2D> grabEffect_;
};

class CStatueMinigame : public CBaseMinigame {
public:
    CStatueMinigame();
    ~CStatueMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnLoaded() override;
    void Finish() override;
    void Solve() override;
    void Reset() override;

    void CheckSolved();
    void CollectObjects(std::vector<std::shared_ptr<CStatueObject>>& out);
    void CollectSlots(std::vector<std::shared_ptr<CStatueObjectSlot>>& out);
    // Asks CanInteract afresh on each call, so callers should not store the answer across a change
    // of game state.
    bool IsInteractive() const { return CanInteract(); }
    // Exposes the live list without copying it. Anything that adds or removes pieces can
    // invalidate iterators, so copy the list before a loop that may change it.
    const std::vector<std::shared_ptr<CStatueObject>>& GetObjects() const { return objects_; }

private:
    std::vector<std::shared_ptr<CStatueObject>> objects_;
};

} // namespace Velto
