#pragma once
// CVisitOnceMinigame: a token walked along the links of a graph of slots, each slot entered
// once; won when every slot is visited. The last slot may stay closed until all the others
// are visited. A token resting where no open, unvisited slot is linked resets the board.
// Travelled and no longer usable links are drawn with copies of two template panels. In the
// editor the slots' links are rebuilt from "Graph Connections"; play uses the saved links.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPanel;
class CVisitOnceMGSlot;
class CVisitOnceMGToken;
class CWidget;

class CVisitOnceMinigame : public CBaseMinigame {
public:
    static constexpr float kDefaultTokenSpeed = 400.0f;

    CVisitOnceMinigame();
    ~CVisitOnceMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Render() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    virtual void PlayTokenStartMoveSound();
    virtual void PlayTokenEndMoveSound();

    // Pre-order: a slot, then the slots below it.
    static void CollectSlots(CHierarchyObject& root, std::vector<std::weak_ptr<CVisitOnceMGSlot>>& out);
    void ParseGraphConnections();
    void ClearAllLinks();
    void DeletePaths();
    void CheckFinalSlot();
    void CheckWin();
    void CreatePaths(const std::shared_ptr<CVisitOnceMGSlot>& from, const std::shared_ptr<CVisitOnceMGSlot>& to);
    void OnSlotClicked(const std::shared_ptr<CVisitOnceMGSlot>& slot);

    std::vector<std::shared_ptr<CVisitOnceMGSlot>> GetSlots() const;
    std::shared_ptr<CVisitOnceMGToken> GetToken() const;
    std::vector<std::shared_ptr<CPanel>> GetPaths() const;
    const std::string& GetGraphErrors() const { return graphErrors_; }
    float GetTokenSpeed() const { return tokenSpeed_; }
    bool GetFinalSlotStartsInactive() const { return finalStartsInactive_; }

private:
    bool IsEditor() const;
    void RecollectSlots();
    void HandOutSlotSettings();
    std::shared_ptr<CVisitOnceMGSlot> LastSlot() const;
    void PutTokenOnFirstSlot();

    std::string startMoveSound_;
    std::string endMoveSound_;
    std::string graphErrors_;
    std::vector<std::weak_ptr<CVisitOnceMGSlot>> slots_;
    std::string graphText_;
    reference_ptr<CWidget> slotsRoot_;
    std::vector<reference_ptr<CPanel>> paths_;
    std::string visitedTexture_;
    std::uint32_t visitedTextureMode_ = 2;
    reference_ptr<CPanel> visitedTemplate_;
    reference_ptr<CPanel> blockedTemplate_;
    reference_ptr<CVisitOnceMGToken> token_;
    float tokenSpeed_ = kDefaultTokenSpeed;
    bool refresh_ = false;
    bool finalStartsInactive_ = false;
};

} // namespace Velto
