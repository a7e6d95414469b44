#pragma once
// The chapel: statues whose heads were mixed up. Every head is a piece placed at its home in
// the editor; the first start records the homes and shuffles the heads. A click picks a head
// up (its picture goes onto the cursor) and a click on another head swaps them; with touch
// input a head is dragged onto another. One head may be missing: a game object under it
// stands in the empty socket until the scripts deactivate it and call "HeadInserted".
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_element.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCustomAction;
class CForwarder;
class CMinigameObject;
class CParticleEffect2D;
struct SDragGestureEventInfo;
struct SEventCallInfo;

class CHeadElement : public CBaseMinigameElement {
public:
    // Heads count as home closer than this to their saved position.
    static constexpr float kHomeDistance = 5.0f;

    // With recordHome, the piece's current local position becomes its saved home.
    CHeadElement(const std::shared_ptr<CMinigameObject>& object, bool recordHome);

    std::shared_ptr<CMinigameObject> GetPiece() const;
    // Where a running move ends; otherwise the local position.
    vec2 GetPosition() const override;
    void SetPosition(const vec2& position) override;
    // Gone, or without a picture: an empty socket.
    bool IsObjectMissing() const;
    bool IsCorrect() const;
    std::int32_t GetEnabledOverCursor() const override { return 2; }

    void ClearTexture();
    void RestoreTexture();
    // Kept only while the game object is active; the head then shows no picture.
    void SetKeyObject(const std::shared_ptr<CGameObject>& keyObject);
    // True when the key object was deactivated: the picture comes back.
    bool ReleaseKeyObject();
    std::shared_ptr<CGameObject> GetKeyObject() const { return keyObject_.lock(); }
    vec2 GetSavedPosition() const;
    bool IsMoving() const;
    void SetMover(const std::shared_ptr<CForwarder>& mover) { mover_ = mover; }
    std::shared_ptr<CForwarder> GetMover() const { return mover_.lock(); }

private:
    std::weak_ptr<CForwarder> mover_;
    std::weak_ptr<CGameObject> keyObject_;
};

class CChapelMinigame : public CBaseMinigame {
public:
    static constexpr int kMaxSwaps = 100;
    static constexpr float kReturnSeconds = 0.3f;
    static constexpr float kSwapSeconds = 0.4f;
    static constexpr float kSolveSeconds = 1.0f;

    CChapelMinigame();
    ~CChapelMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    void InitMinigame() override;
    void BuildBoard() override;
    void Update(float seconds) override;
    void ReleaseCursorObject() override;
    void Solve() override;
    void Destroy() override;

    // Script functions.
    virtual void HeadInserted();
    void HeadPressed(const SEventCallInfo& info);
    void HeadGameObjectPressed(const SEventCallInfo& info);
    void HeadDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void HeadDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void HeadDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void HeadDragCancel(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMGGetExpectedGestures(const SEventCallInfo& info);

    const std::vector<std::shared_ptr<CHeadElement>>& GetHeads() const { return heads_; }
    std::shared_ptr<CHeadElement> GetHeldHead() const { return held_; }
    bool IsTouchMode() const { return touchMode_; }
    bool IsClickHold() const { return clickHold_; }
    bool IsSolved() const;
    // The swaps the last shuffle made.
    int GetShuffleSwaps() const { return shuffleSwaps_; }
    void ShuffleHeads();

private:
    std::shared_ptr<CHeadElement> FindHead(const std::shared_ptr<CHierarchyObject>& object) const;
    void MoveHeadTo(const std::shared_ptr<CHeadElement>& head, const vec2& point, float seconds);
    bool IsKeyElement(const CHeadElement& head) const;
    bool IsEligible(const CHeadElement& head) const;
    bool AnyHeadInPlace() const;
    void EnableHeads(bool on);
    void OnHeadClicked(const std::shared_ptr<CHeadElement>& head);
    void PickHead(const std::shared_ptr<CHeadElement>& head);
    void PlaceHeldHead(const std::shared_ptr<CHeadElement>& clicked);
    void TriggerInsertAction();
    void LockIfHome(const std::shared_ptr<CHeadElement>& head);
    void PlayEffectAt(const reference_ptr<CParticleEffect2D>& effect, const CHeadElement& head);
    bool HoldsInventoryItem() const;

    reference_ptr<CParticleEffect2D> missingInsertedEffect_;
    reference_ptr<CParticleEffect2D> insertedEffect_;
    reference_ptr<CParticleEffect2D> pickedEffect_;
    bool canShuffleKeyElement_ = true;
    reference_ptr<CCustomAction> insertAction_;
    bool idiotMode_ = false;

    std::vector<std::shared_ptr<CHeadElement>> heads_;
    std::shared_ptr<CHeadElement> held_;
    vec2 dragStart_{};
    bool clickHold_ = false;
    bool pickedEffectOn_ = true;
    bool touchMode_ = false;
    int shuffleSwaps_ = 0;
};

} // namespace Velto
