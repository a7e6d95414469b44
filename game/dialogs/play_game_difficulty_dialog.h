#pragma once
// The dialogs on the way into a game. CPlayGameDifficultyDialog asks for the level on the
// question dialog's OK and Cancel and writes it into the active profile once accepted (after
// the "OnAccept" trigger), unless the options dialog opened it. CPlayGameContentDialog asks
// for the main game or the bonus content and only tells the choice by its triggers.
#include "game/dialogs/difficulty_level_dialog.h"
#include "game/dialogs/question_dialog.h"

namespace Velto {

class CPlayGameDifficultyDialog : public CQuestionDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The level, its box and its label; a value of no level checks and shows none.
    void SelectDifficulty(std::int32_t level);

    void OnLoaded() override;
    // Starts from the profile's level (Casual without a profile) with the options flag clear.
    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override;
    using CQuestionDialog::Show;
    void OnAccepted() override;

    SDifficultyWidgets levels;
    std::int32_t difficulty = kDifficultyCasual;
    // Set by the options dialog after Show: it takes the level itself.
    bool openedFromOptions = false;

private:
    void Pick(std::int32_t level);
    void OnCasualClick() { Pick(kDifficultyCasual); }
    void OnAdvancedClick() { Pick(kDifficultyAdvanced); }
    void OnExpertClick() { Pick(kDifficultyExpert); }
    void OnCasualChecked(bool) { OnCasualClick(); }
    void OnAdvancedChecked(bool) { OnAdvancedClick(); }
    void OnExpertChecked(bool) { OnExpertClick(); }
    void OnCasualClickAt(vec2) { OnCasualClick(); }
    void OnAdvancedClickAt(vec2) { OnAdvancedClick(); }
    void OnExpertClickAt(vec2) { OnExpertClick(); }
};

class CPlayGameContentDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The click sound, the choice's trigger, then an accepting hide.
    virtual void OnSEClick();
    virtual void OnCEClick();

    void OnLoaded() override;

    reference_ptr<CWidget> seWidget;
    reference_ptr<CWidget> ceWidget;

private:
    void Choose(const char* trigger);
    void OnSEClickAt(vec2) { OnSEClick(); }
    void OnCEClickAt(vec2) { OnCEClick(); }
    void OnSEClickScript() { OnSEClick(); }
    void OnCEClickScript() { OnCEClick(); }
};

} // namespace Velto
