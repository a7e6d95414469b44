#pragma once
// CPairMatchingMGElement: one card of the pair-matching board. Lying, it is a panel showing its
// back (the active background when free, the inactive one while later cards cover it); turned,
// it hides and a pooled clone of its piece template takes its place, dressed with its symbol.
// It also glides or jumps to the place a deal gives it.
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class CPairMatchingMinigame;
class CScenario;

class CPairMatchingMGElement : public CPanel {
public:
    using Card = std::shared_ptr<CPairMatchingMGElement>;

    CPairMatchingMGElement();
    ~CPairMatchingMGElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // A gliding card is saved where its glide ends.
    void PoseForSave(bool atMoveEnd) override;
    void Render() override;
    void Destroy() override;

    // The card's clone, taken from the pool when it has none and dressed with the symbol and the
    // "HO" marks; shown in place of the card. Empty when the pool has none left.
    std::shared_ptr<CWidget> GetTemplateInstance();
    // The clone goes back to the pool; the card lies again.
    void ReleaseTemplate();
    void ShowAgain() { SetVisible(true); }

    void SetMinigame(const std::shared_ptr<CPairMatchingMinigame>& minigame) { minigame_ = minigame; }
    std::shared_ptr<CPairMatchingMinigame> GetMinigame() const { return minigame_.lock(); }

    // The covered-by and covers sets.
    void AddBlocker(const Card& blocker);
    void RemoveBlocker(const Card& blocker);
    void AddCovered(const Card& covered) { covers_.insert(covered); }
    // This card leaves the pile: the cards it lay on lose it as a blocker.
    void ReleaseBlocked();
    void ClearBlockSets();
    bool IsFree() const { return coveredBy_.empty(); }
    const std::set<Card>& GetCoveredBy() const { return coveredBy_; }
    const std::set<Card>& GetCovers() const { return covers_; }

    // Immediate: at once, the move counting until the next update; else over the minigame's
    // reshuffle time.
    void MoveTo(float x, float y, float rotation, bool immediate);
    bool IsMoving() const { return moving_; }
    // Where the last move ends.
    vec2 GetMoveTarget() const { return vec2{targetX_, targetY_}; }

    // The scenario of that name among the clone's children, restarted forward or backward;
    // empty without a clone or such a scenario. Both turn the card.
    static std::shared_ptr<CScenario> PlayTileScenario(const Card& card, const std::string& name, bool backward);
    static bool IsTileScenarioPlaying(const Card& card, const std::string& name);

    // What the cheat-mode label shows: the pair number, "a" for the odd symbol, "b" for the even.
    static std::string DebugLabelText(std::int32_t symbol);

    bool IsHO() const { return isHO_; }
    void SetHO(bool on) { isHO_ = on; }
    std::int32_t GetSymbol() const { return symbol_; }
    void SetSymbol(std::int32_t symbol) { symbol_ = symbol; }
    std::int32_t GetTemplateId() const { return templateId_; }
    void SetTemplateId(std::int32_t id) { templateId_ = id; }
    const std::shared_ptr<CWidget>& GetClone() const { return clone_; }
    const std::string& GetActiveBackground() const { return activeBackground_; }
    const std::string& GetInactiveBackground() const { return inactiveBackground_; }
    bool HasDebugLabel() const { return debugLabel_ != nullptr; }

private:
    void DropDebugLabel();

    bool isHO_ = false;
    std::int32_t symbol_ = -1;
    // The minigame holds its cards; a weak link back keeps the two from holding each other.
    std::weak_ptr<CPairMatchingMinigame> minigame_;
    float targetX_ = 0.0f;
    float targetY_ = 0.0f;
    float targetRotation_ = 0.0f;
    float linearSpeed_ = 0.0f;
    float angularSpeed_ = 0.0f;
    std::int32_t templateId_ = 0;
    std::shared_ptr<CWidget> clone_;
    std::string activeBackground_;
    std::string inactiveBackground_;
    std::shared_ptr<IGfxObject2D> debugLabel_;
    std::set<Card> coveredBy_;
    std::set<Card> covers_;
    bool moving_ = false;
    bool posed_ = false;
    vec2 posedPosition_{0.0f, 0.0f};
    float posedRotation_ = 0.0f;
};

} // namespace Velto
