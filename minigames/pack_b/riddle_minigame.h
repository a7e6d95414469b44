#pragma once
// Riddle: a label shows a riddle's description and a row of letter wheels spells its answer,
// one character each. Every wheel holds four candidate characters and shows one; a click shows
// the next different one. A share of the letters is revealed from the start in the lock
// colour and ignores clicks. The minigame finishes when every letter shows its own character.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/label.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

struct SEventCallInfo;

// One letter wheel. Variant 0 is the correct character once the board is built.
class CRiddleLetter : public CLabel {
public:
    static constexpr std::int32_t kVariants = 4;

    CRiddleLetter();
    ~CRiddleLetter() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A locked letter ignores the click; otherwise the next different variant shows before
    // the widget's own click handling (which fires "OnClick" for a left click or a touch).
    void MouseClick(std::int32_t button, const vec2& position) override;

    // Unlocked, index 0, no variants.
    void ResetVariants();
    // Variants and index only; the board's leftovers keep their lock.
    void ClearVariants();
    const std::string& GetVariant(std::int32_t index) const { return variants_[Wrap(index)]; }
    void SetVariant(std::int32_t index, const std::string& text) { variants_[Wrap(index)] = text; }
    // Within 0..3 whatever a stored game holds.
    std::int32_t GetIndex() const { return Wrap(index_); }
    void SetIndex(std::int32_t index) { index_ = Wrap(index); }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    // The shown variant as plain text.
    void ShowVariant() { SetPlainText(GetVariant(GetIndex())); }
    // Locked, on index 0, or showing the text of variant 0.
    bool ShowsCorrect() const { return locked_ || GetIndex() == 0 || GetVariant(GetIndex()) == variants_[0]; }

private:
    static std::int32_t Wrap(std::int32_t index) { return ((index % kVariants) + kVariants) % kVariants; }

    std::string variants_[kVariants];
    std::int32_t index_ = 0;
    bool locked_ = false;
};

// One riddle: pure data.
class CWordRiddle : public CHierarchyObject {
public:
    CWordRiddle();
    ~CWordRiddle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    const std::string& GetDescription() const { return description_; }
    const std::string& GetDescriptionFont() const { return descriptionFont_; }
    const std::string& GetAnswer() const { return answer_; }
    const std::string& GetAnswerFont() const { return answerFont_; }
    std::int32_t GetPercent() const { return percent_; }
    bool GetStartFromFirst() const { return startFromFirst_; }

private:
    std::string description_;
    std::string descriptionFont_ = "DEFAULT";
    std::string answer_;
    std::string answerFont_ = "DEFAULT";
    std::int32_t percent_ = 0;
    bool startFromFirst_ = true;
};

class CRiddleMinigame : public CBaseMinigame {
public:
    // Re-draws of a board that comes out solved before one letter is made to differ.
    static constexpr std::int32_t kMaxRedraws = 16;

    CRiddleMinigame();
    ~CRiddleMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    virtual void OnLabelClicked(const SEventCallInfo& info);

    bool IsSolved() const;
    // How many of an answer's letters a share in percent reveals: never all of them.
    static std::int32_t RevealCount(std::int32_t percent, std::int32_t length);

    std::vector<std::shared_ptr<CRiddleLetter>> GetLetters() const;
    const color& GetLockColor() const { return lockColor_; }
    const color& GetNormalColor() const { return normalColor_; }

private:
    // Index and shown variant of every used letter that is not locked, drawn anew.
    void RedrawIndexes(const std::vector<std::shared_ptr<CRiddleLetter>>& used);

    reference_ptr<CHierarchyObject> lettersRoot_;
    reference_ptr<CLabel> descriptionLabel_;
    color lockColor_{0.0f, 0.0f, 0.0f, 0.0f};
    color normalColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool disableLettersOnFinish_ = true;
    std::string letterClickSound_;
    std::vector<reference_ptr<CRiddleLetter>> letters_;
};

} // namespace Velto
