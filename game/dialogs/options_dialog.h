#pragma once
// COptionsDialog: the player's settings. Every moved bar or toggled box is applied at once
// (the audio managers, the cursor, the project's display, the active profile); each showing
// takes a snapshot that Cancel, Escape or any cancelling close puts back, while OK keeps the
// changes and writes a level chosen in the difficulty dialog. Saving is the profile
// manager's.
#include "game/dialogs/dialog.h"

#include <cstdint>
#include <string>

namespace Velto {

class CHierarchyObject2D;
class CProject;
class CScrollBar;

class COptionsDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Puts the snapshot back; the controls follow at the next showing.
    virtual void Cancel();
    virtual void OnCancelClick();
    virtual void OnOKClick();
    // Opens the play-game difficulty dialog, else the difficulty level dialog, on the level
    // shown here.
    virtual void OnChangeDifficultyClick();
    // The level the difficulty dialog accepted (else the profile's) on the label.
    virtual void UpdateDifficulty();
    virtual void OnCancelDificultyDialog();

    // The snapshot and the controls.
    void LoadSettings();
    void OnMusicVolumeChange();
    void OnSoundVolumeChange();
    void OnVoiceoversVolumeChange();
    void OnVoiceoversVolumeSteady();
    void OnCursorChecked(bool on);
    void OnDifficultyChecked(bool on);
    void OnVoiceoversChecked(bool on);
    void OnFullscreenChecked(bool on);
    void OnSetAspectCorrectionChecked(bool on);
    void OnTutorialEnabledChecked(bool on);
    void OnLeftHandedChecked(bool on);

    std::int32_t GetDifficulty() const { return difficulty_; }

    void Update(float seconds) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    // Leaving the scene hides the dialog without either outcome.
    void OnLeave() override;
    void OnLoaded() override;
    void ShowNow() override;
    bool AcceptsOnEnter() const override { return true; }
    void OnCancelled() override;
    void OnAccepted() override;
    void SwapButtons() override;

    reference_ptr<CScrollBar> musicBar;
    reference_ptr<CScrollBar> soundBar;
    reference_ptr<CScrollBar> voiceoversBar;
    reference_ptr<CWidget> fullscreenBox;
    reference_ptr<CWidget> aspectCorrectionBox;
    reference_ptr<CHierarchyObject2D> aspectCorrectionParent;
    reference_ptr<CWidget> cursorBox;
    reference_ptr<CWidget> expertModeBox;
    reference_ptr<CWidget> changeDifficultyButton;
    reference_ptr<CWidget> difficultyLabel;
    std::string casualText;
    std::string advancedText;
    std::string expertText;
    reference_ptr<CWidget> voiceoversBox;
    reference_ptr<CWidget> tutorialBox;
    reference_ptr<CWidget> leftHandedBox;
    reference_ptr<CWidget> okWidget;
    reference_ptr<CWidget> cancelWidget;
    std::string voiceOverSample;

private:
    CProject* Project() const;
    void UpdateAspectCorrectionVisibility();
    // The difficulty dialog's two connections to this dialog, made or removed.
    void ConnectDifficultyDialog(bool connect);
    void OnOKClickAt(vec2) { OnOKClick(); }
    void OnCancelClickAt(vec2) { OnCancelClick(); }
    void OnChangeDifficultyClickAt(vec2) { OnChangeDifficultyClick(); }
    void OnOKClickScript() { OnOKClick(); }
    void OnCancelClickScript() { OnCancelClick(); }
    void OnChangeDifficultyClickScript() { OnChangeDifficultyClick(); }
    void CancelScript() { Cancel(); }
    void UpdateDifficultyScript() { UpdateDifficulty(); }
    void OnCancelDificultyDialogScript() { OnCancelDificultyDialog(); }

    std::shared_ptr<CDialog> difficultyDialog_;
    std::int32_t difficulty_ = 1;
    float savedMusicVolume_ = 0.0f;
    float savedSoundVolume_ = 0.0f;
    float savedVoiceoversVolume_ = 0.0f;
    bool savedCustomCursor_ = false;
    bool savedVoiceoversEnabled_ = false;
    bool savedFullscreen_ = false;
    bool savedAspectCorrection_ = false;
    bool savedTutorialEnabled_ = false;
    bool savedLeftHandedMode_ = false;
    std::int32_t savedDifficulty_ = 1;
};

} // namespace Velto
