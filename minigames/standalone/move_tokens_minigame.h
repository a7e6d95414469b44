#pragma once
// Move tokens: tokens sit in slots joined by two-way links. A token leaves its slot only for
// a free linked slot, dragged along the line between the two or clicked when exactly one is
// free, and glides there at the minigame's speed. Slots and tokens carry integer attribute
// lists; the puzzle is solved when every slot with attributes holds a token with the same
// list. A skip puts each slot's skip token into it at once.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMoveTokensMGToken;
class CMoveTokensMinigame;

// Same length and the same integers in the same order.
bool AttributeListsEqual(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b);

class CMoveTokensMGSlot : public CPanel {
public:
    CMoveTokensMGSlot();
    ~CMoveTokensMGSlot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // No attributes, or an occupant with the same list.
    bool IsSatisfied() const;
    // Empty while locked; else the linked slots without an occupant, in "Links" order.
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> GetFreeLinkedSlots() const;
    void SetToken(const std::shared_ptr<CMoveTokensMGToken>& token);
    std::shared_ptr<CMoveTokensMGToken> GetToken() const;
    std::shared_ptr<CMoveTokensMGToken> GetSkippedToken() const;
    void OnTokenArrived();
    void OnTokenLeaving();
    // Drops self entries and later duplicates (entries that resolve alike count as one).
    void CleanLinks();
    void PlaceSkippedToken();
    void SetMinigame(const std::shared_ptr<CMoveTokensMinigame>& minigame) { minigame_ = minigame; }
    std::shared_ptr<CMoveTokensMinigame> GetMinigame() const { return minigame_.lock(); }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    const std::vector<std::int32_t>& GetAttributes() const { return attributes_; }
    void SetAttributes(const std::vector<std::int32_t>& attributes) { attributes_ = attributes; }
    std::vector<reference_ptr<CMoveTokensMGSlot>>& GetLinks() { return links_; }

private:
    std::vector<reference_ptr<CMoveTokensMGSlot>> links_;
    std::vector<std::int32_t> attributes_;
    reference_ptr<CMoveTokensMGToken> startingToken_;
    reference_ptr<CMoveTokensMGToken> skippedToken_;
    std::weak_ptr<CMoveTokensMinigame> minigame_;
    bool locked_ = true;
};

class CMoveTokensMGToken : public CPanel {
public:
    static constexpr float kDefaultSpeed = 400.0f;
    static constexpr std::int32_t kOverCursorLayer = 6;

    CMoveTokensMGToken();
    ~CMoveTokensMGToken() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    void SetMinigame(const std::shared_ptr<CMoveTokensMinigame>& minigame) { minigame_ = minigame; }
    std::shared_ptr<CMoveTokensMinigame> GetMinigame() const { return minigame_.lock(); }
    // Only when it names another object.
    void SetCurrentSlot(const std::shared_ptr<CMoveTokensMGSlot>& slot);
    std::shared_ptr<CMoveTokensMGSlot> GetCurrentSlot() const;
    std::shared_ptr<CMoveTokensMGSlot> GetTarget() const { return target_.lock(); }
    // Put to rest, as a scene entry does.
    void Settle();
    bool CanMove() const;
    bool IsMoving() const { return moving_; }
    float GetMoveSpeed() const { return moveSpeed_; }
    const std::vector<std::int32_t>& GetAttributes() const { return attributes_; }
    void SetAttributes(const std::vector<std::int32_t>& attributes) { attributes_ = attributes; }

private:
    void TakeSpeedFrom(const CMoveTokensMGSlot& slot);

    std::weak_ptr<CMoveTokensMinigame> minigame_;
    reference_ptr<CMoveTokensMGSlot> currentSlot_;
    float moveSpeed_ = kDefaultSpeed;
    bool moving_ = false;
    std::weak_ptr<CMoveTokensMGSlot> target_;
    std::int32_t overCursor_ = 0;
    std::vector<std::int32_t> attributes_;
    std::string dragTexture_;
    std::string savedTexture_;
};

class CMoveTokensMinigame : public CBaseMinigame {
public:
    CMoveTokensMinigame();
    ~CMoveTokensMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    virtual void CheckSolution();
    virtual void PlayTokenStartMoveSound();
    virtual void PlayTokenEndMoveSound();

    void SortTokensByDepth();
    void UpdateTokenDepth(const std::shared_ptr<CMoveTokensMGToken>& token);
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> GetSlots() const;
    std::vector<std::shared_ptr<CMoveTokensMGToken>> GetTokens() const;
    float GetTokenSpeed() const { return tokenSpeed_; }
    bool ChangesRenderGroupOnDrag() const { return changeRenderGroupOnDrag_; }
    bool UsesDynamicDepth() const { return dynamicDepth_; }

private:
    void CollectSlots();
    void LockSlots();

    std::string startMoveSound_;
    std::string endMoveSound_;
    float tokenSpeed_ = CMoveTokensMGToken::kDefaultSpeed;
    bool changeRenderGroupOnDrag_ = true;
    bool dynamicDepth_ = false;
    std::vector<std::weak_ptr<CMoveTokensMGSlot>> slots_;
    std::vector<std::weak_ptr<CMoveTokensMGToken>> tokens_;
    // Kept between sorts, so a sort allocates nothing once warmed.
    std::map<std::int32_t, CMoveTokensMGToken*> depthKeys_;
};

} // namespace Velto
