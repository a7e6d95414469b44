#pragma once
// CGrogMinigame: the shape-tracing puzzle. One symbol of "Symbols parent" is shown at a time;
// the player enters its checkpoints in ascending order without leaving its masks, with the
// cursor or with the ladle. A finished symbol waits, fades out, and a different one is drawn
// and fades in, until "Symbols to generate" symbols are done.
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Velto {

class CGrogFocusObject;
class CGrogLadleObject;
class CScenario;

class CGrogMinigame : public CBaseMinigame {
public:
    enum EState : std::int32_t { kTracing = 0, kComplete = 1, kFadingOut = 2, kFadingIn = 3 };
    static constexpr std::uint32_t kFlushFinishFlag = 8;
    static constexpr const char* kPieceEnterFunction = "OnPieceEnter";
    static constexpr const char* kMaskLeaveFunction = "OnMaskLeave";

    CGrogMinigame();
    ~CGrogMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void Finish() override;
    void BuildBoard() override;

    // The registered functions.
    void OnPieceEnter(const SEventCallInfo& info);
    void OnMaskLeave();
    void EnterPiece(const std::shared_ptr<CRttiClass>& sender);

    void SetActiveSymbol(std::int32_t index);
    void ChooseNextSymbol();
    std::shared_ptr<CGrogFocusObject> FindPieceByOrder(std::int32_t order) const;
    void HighlightPiece(const std::shared_ptr<CGrogFocusObject>& piece);
    void UpdateFocus(const std::shared_ptr<CHierarchyObject>& object);

    std::shared_ptr<CGrogLadleObject> GetLadle() const;
    std::int32_t GetActiveSymbol() const { return activeSymbol_; }
    std::int32_t GetCompleted() const { return completed_; }
    std::int32_t GetState() const { return state_; }
    std::size_t GetSymbolCount() const { return symbols_.size(); }
    // The shown symbol's focus objects in their sorted order; empty when none is shown.
    std::vector<std::shared_ptr<CGrogFocusObject>> GetShownSymbol() const;
    std::vector<std::shared_ptr<CGrogFocusObject>> GetSymbol(std::size_t index) const;

    // The order the symbols are sorted in: ascending numbers, unresolved entries last.
    static bool FocusOrderBefore(const CGrogFocusObject* a, const CGrogFocusObject* b);

private:
    using Symbol = std::vector<reference_ptr<CGrogFocusObject>>;
    // The shown symbol, or null while the index is outside the list.
    const Symbol* ShownSymbol() const;
    static std::shared_ptr<CWidget> SymbolContainer(const Symbol& symbol);
    static void Light(CGrogFocusObject& piece);
    // A running minigame inside an animation flush that asks minigames to finish.
    bool FlushFinishes() const;

    reference_ptr<CHierarchyObject> symbolsParent_;
    std::int32_t symbolsToGenerate_ = 1;
    std::int32_t activeSymbol_ = -1;
    std::int32_t completed_ = 0;
    reference_ptr<CGrogLadleObject> ladle_;
    float fadeTime_ = 1.0f;
    std::int32_t state_ = kTracing;
    float switchDelay_ = 1.0f;
    reference_ptr<CScenario> highlightScenario_;

    std::vector<Symbol> symbols_;
    float switchTimer_ = 0.0f;
    std::shared_ptr<CGrogFocusObject> currentFocus_;
};

} // namespace Velto
