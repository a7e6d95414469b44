#pragma once
// CPairMatchingMinigame: a memory card game played inside a hidden-object scene. The board is
// a pile of cards thrown at random places and angles; a card that a later card covers by more
// than the block percentage cannot be turned until the cards on it have left. Symbols 2k and
// 2k + 1 are the two halves of a pair. The scene's hidden-object instance starts the game,
// which then builds and deals the board. Two turned cards that match leave the board, and a
// matched hidden-object card collects one of the scene's items with a star flying to the list.
#include "game/hidden_objects/ho_minigame_host.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
class CLabel;
class CPairMatchingMGElement;
class CScenario;
struct SEventCallInfo;

class CPairMatchingMinigame : public CHoMinigameBase {
public:
    using Card = std::shared_ptr<CPairMatchingMGElement>;
    using RandomSource = std::function<int()>;

    static constexpr const char* kObjectSelectedFunction = "ObjectSelected";
    static constexpr std::int32_t kClonesPerTemplate = 4;
    static constexpr std::int32_t kMaxRedealsInARow = 10;
    // F5 in the engine's key codes: the cheat-mode labels on and off.
    static constexpr std::int32_t kDebugLabelsKey = 86;
    static constexpr const char* kSelectScenario = "Select";
    static constexpr const char* kEndScenario = "End";

    CPairMatchingMinigame();
    ~CPairMatchingMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    // A saved game in play: its cards are bound again where they lay, their blocking worked
    // out anew.
    void OnLoaded() override;
    void OnLeave() override;
    // A click on the table beside the cards turns the turned card back.
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The host starts the game only when the board could be built.
    bool CanActivate() override;
    // Before a suspension the turned cards settle; on a resume the board loses the pairs of the
    // items found meanwhile outside the game.
    bool CanPause() override;
    bool CanResume() override { return PrepareResume(); }
    bool HasOwnHint() const override { return true; }
    // One free pair, chosen at random, shown by the hint system.
    void ShowOwnHint() override;
    // Every item left collected, then the win.
    bool Solve() override;

    // Play: a card or its clone clicked, the two turned cards compared, both turned back, and
    // the end of a matched card's "End" scenario.
    void ObjectSelected(const SEventCallInfo& info);
    void CheckSelected();
    void UnselectElementsAnimation();
    void DoCollectEffect(const SEventCallInfo& info);
    const Card& GetFirstSelection() const { return firstSelection_; }
    const Card& GetSecondSelection() const { return secondSelection_; }
    std::size_t GetEffectsInFlight() const { return flights_.size(); }
    bool IsWinPending() const { return winPending_; }

    // The attached configuration's settings into the minigame, then the symbol range made even
    // and kept within the textures.
    void ApplyConfig();
    std::string GetPieceTextureName(std::uint32_t index) const;
    std::string GetDebugFontName() const;
    static bool IsPair(const CPairMatchingMGElement& first, const CPairMatchingMGElement& second);

    // The clone pool: four slots per template.
    std::shared_ptr<CWidget> AcquireTemplateClone(std::int32_t templateIndex);
    void ReturnTemplateClone(const std::shared_ptr<CWidget>& clone);

    // How much the upper card covers the lower one: the smallest and second smallest overlap of
    // the four separating axes, scaled by the lower card's width.
    static float ComputeCoverage(const CPairMatchingMGElement& lower, const CPairMatchingMGElement& upper);
    // Free cards that could be matched now, one per two free halves of a pair.
    std::int32_t CountAvailablePairs();

    // Every visible card to a new random place; the blocking pass follows once none moves.
    void Reshuffle(bool immediate);
    void ContinueReshuffle() { Reshuffle(false); }
    // "reshuffle", exactly, deals again.
    virtual void HandleCommand(const std::string& command);

    void AddFreeCard(const Card& card);
    const std::vector<Card>& GetBoard() const { return board_; }
    const std::vector<Card>& GetFreeCards() const { return free_; }
    bool IsDealing() const { return dealing_; }
    std::int32_t GetRedealCount() const { return redeals_; }
    float GetReshuffleTime() const { return reshuffleTime_; }
    void SetReshuffleTime(float seconds) { reshuffleTime_ = seconds; }
    bool AreDebugLabelsOn() const { return debugLabels_; }
    void SetDebugLabelsOn(bool on) { debugLabels_ = on; }
    std::int32_t GetNumberOfPairs() const { return numberOfPairs_; }
    std::int32_t GetStartIndex() const { return startIndex_; }
    std::int32_t GetEndIndex() const { return endIndex_; }
    std::int32_t GetCurrentSymbolIndex() const { return currentSymbol_; }
    std::int32_t GetBlockPercentage() const { return blockPercentage_; }
    std::int32_t GetItemsLeftMark() const { return itemsLeftMark_; }
    bool GetShowItemEffectsDefault() const { return showItemEffectsDefault_; }
    bool HasRandomizedPositions() const { return randomizedPositions_; }
    float GetFlightTime() const { return flightTime_; }
    float GetDelayBeforeHide() const { return delayBeforeHide_; }
    const std::string& GetSelectSound() const { return selectSound_; }
    const std::vector<std::string>& GetPieceTextures() const { return pieceTextures_; }
    std::size_t GetTemplateCount() const { return pieceTemplates_.size(); }
    const std::vector<reference_ptr<CWidget>>& GetCloneSlots() const { return cloneSlots_; }
    bool IsCloneSlotInUse(std::size_t slot) const { return slot < slotInUse_.size() && slotInUse_[slot]; }
    // Positions and angles come from the engine's rand(); tests script their own.
    void SetRandomSource(RandomSource source) { random_ = std::move(source); }

private:
    // After a deal, once no card moves: who covers whom, the free list, and a new deal while
    // no pair is free.
    void RunBlockingPass();
    void RefreshLabels();
    bool PrepareResume();
    // Turns a turned card back; false, and the card stays turned, without its "Select".
    bool TurnBack(Card& selection);
    void AgeFlights(float seconds);
    // Logs templates that would leave a turned or matched card on the board for good.
    void ReportIncompleteTemplates() const;
    void PlayNamedSoundIfSet(const std::string& name);
    void PlaceFewCards(float width, float height, bool immediate);
    void PlaceManyCards(float width, float height, bool immediate);
    void PlaceCard(const Card& card, float x, float y, float angle, bool immediate);
    float RandomAngle();
    int Random() { return random_ ? random_() : 0; }

    std::vector<Card> free_;
    reference_ptr<CLabel> availablePairsLabel_;
    reference_ptr<CLabel> itemsLabel_;
    std::vector<reference_ptr<CWidget>> pieceTemplates_;
    std::vector<reference_ptr<CWidget>> cloneSlots_;
    std::vector<bool> slotInUse_;
    std::vector<std::string> pieceTextures_;
    std::string selectSound_;
    std::string deselectSound_;
    std::string properSelectSound_;
    std::string wrongSelectSound_;
    reference_ptr<CHierarchyObject2D> collectEffect_;
    reference_ptr<CHierarchyObject2D> flightDestination_;
    float flightTime_ = 5.0f;
    std::int32_t numberOfPairs_ = 15;
    bool randomizedPositions_ = true;
    std::int32_t blockPercentage_ = 10;
    float reshuffleTime_ = 1.0f;
    std::int32_t currentSymbol_ = 0;
    std::int32_t itemsLeftMark_ = 10;
    float delayBeforeHide_ = 0.5f;
    std::vector<Card> board_;
    Card firstSelection_;
    Card secondSelection_;
    std::int32_t startIndex_ = 0;
    std::int32_t endIndex_ = 10;
    bool dealing_ = false;
    bool showItemEffectsDefault_ = false;
    std::int32_t redeals_ = 0;
    bool debugLabels_ = false;
    std::string debugFont_;
    // One counter per piece texture, kept so that counting once a frame allocates nothing.
    std::vector<std::int32_t> pairCounters_;
    RandomSource random_;
    // What the available-pairs label was last given; -1 before the first count.
    std::int32_t shownAvailablePairs_ = -1;
    std::int32_t shownItemsLeft_ = -1;
    struct Flight {
        float remaining = 0.0f;
        std::shared_ptr<CHierarchyObject2D> effect;
    };
    std::vector<Flight> flights_;
    // The last item was collected: the next update wins.
    bool winPending_ = false;
};

} // namespace Velto
