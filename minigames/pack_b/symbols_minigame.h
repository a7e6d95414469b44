#pragma once
// The cipher machine: eight columns, each a letter key and a number key, under a row of
// labels. The lever prints one character per column, in turn: the column's letter moved on
// in the alphabet by its digit, in capitals; a row that spells the expected word finishes.
// Keys are pictures whose file name ends in their symbol ("key_b.png" is b). The player takes
// a key (a click, a grab or a drag on it) and puts it into an empty place, onto another key
// (they change places and the other one is carried on) or back on the table of loose keys;
// a cursor panel shows the carried picture. A carried key is the place it was taken from: its
// texture is empty while its texture copy still names the key.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velto {

class CLabel;
class CMinigameObject;
class CPanel;
class CWidget;
struct SDragGestureEventInfo;
struct SEventCallInfo;
struct SGrabGestureEventInfo;

class CSymbolsMinigame : public CBaseMinigame {
public:
    static constexpr const char* kCursorPanelName = "_SMG_CURSOR_PANEL_";
    static constexpr std::size_t kColumns = 8;
    // The auto-solve's keys; each letter moved on by its digit spells the default word.
    static constexpr const char* kDefaultWord = "ROSALIND";
    static constexpr const char* kSolutionLetters = "onozgzlx";
    static constexpr const char* kSolutionDigits = "31415926";
    static constexpr std::int32_t kCursorRenderGroup = 13;

    using Pieces = std::vector<std::shared_ptr<CMinigameObject>>;

    CSymbolsMinigame();
    ~CSymbolsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The character before the last "." of the picture name; none without one, or when the
    // name starts with it.
    static std::optional<char> SymbolOfPicture(const std::string& picture);
    // Of the piece's remembered picture (its texture, else its texture copy).
    static std::optional<char> GetKeySymbol(const std::shared_ptr<CMinigameObject>& piece);
    // The print rule: the letter in lower case moved on by the digit, wrapping past z, in
    // capitals.
    static char PrintedCharacter(char letter, char digit);
    // The first piece of the list with the symbol, passing over pieces that show a key when
    // asked to.
    static std::shared_ptr<CMinigameObject> FindKeyBySymbol(const Pieces& pieces, char symbol, bool skipShown);
    // a takes b's remembered picture and b a's.
    static void SwapKeys(CMinigameObject& a, CMinigameObject& b);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    void ReleaseCursorObject() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    virtual void OnMGGetExpectedGestures(const SEventCallInfo& info);

    void ButtonLetterPressed(const SEventCallInfo& info);
    void ButtonNumberPressed(const SEventCallInfo& info);
    void LooseKeyPressed(const SEventCallInfo& info);
    // Before activation: the selected inventory item whose name ends in a key's symbol fills
    // the word position (counted from 1).
    void InsertLetterFromInventory(std::int32_t position);
    void Letter3Inserted() { InsertLetterFromInventory(3); }
    void Letter7Inserted() { InsertLetterFromInventory(7); }
    void LeverPushed();
    void ReturnHeldKey(const std::shared_ptr<CMinigameObject>& held);
    void UpdateCursorPanel(const std::string& picture);
    void PrintNextLetter();
    void PrintAllLetters();
    bool IsExpectedWordPrinted() const;
    void CheckAllInserted();

    void OnGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnGrabUpdate(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnGrabCancel(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);

    std::shared_ptr<CMinigameObject> FindLetterFor(const std::shared_ptr<CMinigameObject>& piece) const;
    std::shared_ptr<CMinigameObject> FindNumberFor(const std::shared_ptr<CMinigameObject>& piece) const;
    std::shared_ptr<CMinigameObject> FindLooseFor(const std::shared_ptr<CMinigameObject>& piece) const;

    const Pieces& GetLetters() const { return letters_; }
    const Pieces& GetNumbers() const { return numbers_; }
    const Pieces& GetLoose() const { return loose_; }
    const std::vector<std::shared_ptr<CLabel>>& GetLabels() const { return labels_; }
    const std::shared_ptr<CMinigameObject>& GetHeldLetter() const { return heldLetter_; }
    const std::shared_ptr<CMinigameObject>& GetHeldNumber() const { return heldNumber_; }
    std::shared_ptr<CPanel> GetCursorPanel() const;
    bool IsPrinting() const { return printing_; }
    std::size_t GetPrintedCount() const { return printed_; }

private:
    enum class Kind { None, Letter, Number, Loose };
    Kind KindOf(const std::shared_ptr<CHierarchyObject>& object) const;
    void Dispatch(const std::shared_ptr<CHierarchyObject>& object);
    void PressPlace(const SEventCallInfo& info, std::shared_ptr<CMinigameObject>& held,
                    const std::shared_ptr<CMinigameObject>& other);
    bool InventoryHasSelection() const;
    void PlaceCursorPanelAt(const std::shared_ptr<CHierarchyObject>& sender);
    void SetGestures(bool on);
    void StartPrinting();
    Pieces AllPieces() const;

    reference_ptr<CHierarchyObject> lettersRoot_;
    reference_ptr<CHierarchyObject> numbersRoot_;
    reference_ptr<CHierarchyObject> labelsRoot_;
    reference_ptr<CHierarchyObject> looseLettersRoot_;
    reference_ptr<CHierarchyObject> looseNumbersRoot_;
    float letterPrintTime_ = 0.3f;
    std::string expectedWord_ = kDefaultWord;
    reference_ptr<CWidget> lever_;
    vec2 dragOffset_{};
    reference_ptr<CPanel> cursorPanel_;

    // Run-time state, not saved.
    Pieces letters_;
    Pieces numbers_;
    Pieces loose_;
    std::vector<std::shared_ptr<CLabel>> labels_;
    std::shared_ptr<CMinigameObject> heldLetter_;
    std::shared_ptr<CMinigameObject> heldNumber_;
    bool printing_ = false;
    std::size_t printed_ = 0;
    float printTimer_ = 0.0f;
};

} // namespace Velto
