#pragma once
// CDifficultyLevelDialog: the player picks Casual, Advanced or Expert. Each level has a box
// (a check box or a toggle button), optionally a widget that takes the clicks in the box's
// place, and a description shown only while the level is selected. Opened from the options
// dialog it only hands the level back; opened before a game it writes the active profile
// on OK.
#include "game/dialogs/dialog.h"

#include <array>
#include <cstdint>

namespace Velto {

// The profile's "Difficulty". The options dialog's old expert box writes 2, which no level
// selects.
enum DifficultyLevel : std::int32_t {
    kDifficultyCasual = 0,
    kDifficultyAdvanced = 1,
    kDifficultyDeprecatedExpert = 2,
    kDifficultyExpert = 3,
};

// Set a check box or a toggle button without any of its events; false, with no effect, for
// any other widget.
bool SetCheckWidgetSilently(const std::shared_ptr<CWidget>& widget, bool checked);
// The same with the widget's own triggers and events ("OnCheckboxToggled" among them) when
// the state changes.
bool SetCheckWidgetNotifying(const std::shared_ptr<CWidget>& widget, bool checked);

// The three levels' widgets, shared by both difficulty dialogs: index 0 Casual, 1 Advanced,
// 2 Expert.
struct SDifficultyWidgets {
    static constexpr std::int32_t kLevels[3] = {kDifficultyCasual, kDifficultyAdvanced, kDifficultyExpert};

    // The nine fields under their shared names, for the struct at that offset in the class.
    static void Register(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset);
    // The level's box checked and its label shown, every other box unchecked and label
    // hidden; a value of no level leaves none checked or shown.
    void Select(std::int32_t level) const;
    // Per level with a box: the custom widget's "OnClick" to the level's click function and
    // the box made deaf to input, or else the box's "OnCheckboxToggled" to its checked one.
    void Connect(const std::shared_ptr<CRttiClass>& dialog) const;
    std::shared_ptr<CWidget> Box(std::size_t index) const;

    std::array<reference_ptr<CWidget>, 3> boxes;
    std::array<reference_ptr<CWidget>, 3> customInputs;
    std::array<reference_ptr<CWidget>, 3> labels;
};

// The index of the level in SDifficultyWidgets, -1 for a value of no level.
int DifficultyIndex(std::int32_t level);

class CDifficultyLevelDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void SetOpenedFromOptions() { openedFromOptions = true; }
    // Only the value: the widgets follow at the next show.
    virtual void SetDifficulty(std::int32_t level) { difficulty = level; }
    virtual void OnCancelClick();
    // Before any game: "OnAcceptBeforeGameStart", then the profile; in a game from the
    // options: "OnAcceptInGame" only. Both before the accepting hide.
    virtual void OnOKClick();

    // Selects a level: the click sound while visible, the boxes and the labels.
    void SelectLevel(std::int32_t level);

    void OnLoaded() override;
    // Not from the options: the profile's level again; then its box and label.
    void ShowNow() override;
    // Every closing of its own clears the options flag.
    void Hide(bool cancel, float fadeSeconds) override;
    using CDialog::Hide;
    void OnExitClick() override;
    void SwapButtons() override;

    bool openedFromOptions = false;
    reference_ptr<CWidget> okWidget;
    reference_ptr<CWidget> cancelWidget;
    SDifficultyWidgets levels;
    std::int32_t difficulty = kDifficultyCasual;

private:
    void OnCasualClick() { SelectLevel(kDifficultyCasual); }
    void OnAdvancedClick() { SelectLevel(kDifficultyAdvanced); }
    void OnExpertClick() { SelectLevel(kDifficultyExpert); }
    // A box unchecked by hand is checked again at once.
    void OnCasualChecked(bool) { OnCasualClick(); }
    void OnAdvancedChecked(bool) { OnAdvancedClick(); }
    void OnExpertChecked(bool) { OnExpertClick(); }
    void OnOKClickAt(vec2) { OnOKClick(); }
    void OnCancelClickAt(vec2) { OnCancelClick(); }
    void OnCasualClickAt(vec2) { OnCasualClick(); }
    void OnAdvancedClickAt(vec2) { OnAdvancedClick(); }
    void OnExpertClickAt(vec2) { OnExpertClick(); }
    void OnOKClickScript() { OnOKClick(); }
    void OnCancelClickScript() { OnCancelClick(); }
};

} // namespace Velto
