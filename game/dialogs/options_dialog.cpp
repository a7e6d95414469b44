/*
 * Lets the player change sound, display, cursor and play settings with immediate effect, and takes
 * the changes back on cancel. OnLoaded connects the controls. LoadSettings, run there and by
 * ShowNow, copies the current values into the saved fields and sets the controls from them. The
 * change functions write straight to the managers, the project and the active profile, so
 * accepting has just the difficulty left to store, while Cancel writes the saved copies back. The
 * difficulty is picked in another dialog, held in difficulty_ and passed to the profile by
 * OnAccepted.
 */
#include "game/dialogs/options_dialog.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "game/dialogs/difficulty_level_dialog.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/label.h"
#include "widgets/scroll_bar.h"

namespace Velto {

VELTO_RTTI_CLASS(COptionsDialog, CDialog, "COptionsDialog", 0);

namespace {

// Empty without an engine core; the two helpers below then report no custom cursor and change
// nothing.
std::shared_ptr<ICursor> Cursor() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

bool IsCustomCursor() {
    const std::shared_ptr<ICursor> cursor = Cursor();
    return cursor && cursor->GetUseCustomPresets();
}

void SetCustomCursor(bool on) {
    if (const std::shared_ptr<ICursor> cursor = Cursor())
        cursor->SetUseCustomPresets(on);
}

void SetCommentVoices(bool on) {
    if (ICommentService* comments = GetCommentService())
        comments->SetVoiceOversEnabled(on);
}

// Uses the silent setter, so that filling a box in from the settings is not taken for a toggle by
// the player. Update relies on this too, as it sets the full screen box again and again.
void SetBox(const reference_ptr<CWidget>& box, bool on) { SetCheckWidgetSilently(box.Lock(), on); }

// The bar's range and its change to the function.
void WireBar(CScrollBar& bar, const std::shared_ptr<CRttiClass>& self, const char* function) {
    // The volumes run from 0 to 1, so a step of 0.1 makes ten steps from silence to full. The
    // range has to be in place before LoadSettings puts a value into the bar.
    bar.SetRange(0.0f, 1.0f);
    bar.SetStep(0.1f);
    bar.ConnectTriggerOnce("On change value", self, function, false);
}

} // namespace

bool COptionsDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = COptionsDialog;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description = nullptr) {
        // The description goes on the field that AddField returns, which need not be the object
        // passed in.
        field = classInfo->AddField(std::move(field));
        if (description != nullptr)
            SetFieldDescription(field, description);
    };
    add(CreateReferenceField<CScrollBar>("", "Music volume scrollbar", VELTO_FIELD_OFFSET(C, musicBar)));
    add(CreateReferenceField<CScrollBar>("", "Sound volume scrollbar", VELTO_FIELD_OFFSET(C, soundBar)));
    add(CreateReferenceField<CScrollBar>("", "Voiceovers volume scrollbar", VELTO_FIELD_OFFSET(C, voiceoversBar)),
        "Voiceovers volume control, if not connected voiceovers will use sound volume");
    add(CreateReferenceField<CWidget>("", "Fullscreen checkbox", VELTO_FIELD_OFFSET(C, fullscreenBox)));
    add(CreateReferenceField<CWidget>("", "Aspect correction checkbox", VELTO_FIELD_OFFSET(C, aspectCorrectionBox)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Aspect correction parent",
                                                 VELTO_FIELD_OFFSET(C, aspectCorrectionParent)));
    add(CreateReferenceField<CWidget>("", "Cursor checkbox", VELTO_FIELD_OFFSET(C, cursorBox)));
    add(CreateReferenceField<CWidget>("", "Expert mode checkbox", VELTO_FIELD_OFFSET(C, expertModeBox)), "DEPRECATED");
    add(CreateReferenceField<CWidget>("", "Change difficulty button", VELTO_FIELD_OFFSET(C, changeDifficultyButton)));
    add(CreateReferenceField<CWidget>("", "Current difficulty label", VELTO_FIELD_OFFSET(C, difficultyLabel)));
    add(CreateStringField("Difficulty level texts", "Casual", VELTO_FIELD_OFFSET(C, casualText)));
    add(CreateStringField("Difficulty level texts", "Advanced", VELTO_FIELD_OFFSET(C, advancedText)));
    add(CreateStringField("Difficulty level texts", "Expert", VELTO_FIELD_OFFSET(C, expertText)));
    add(CreateReferenceField<CWidget>("", "Voiceovers checkbox", VELTO_FIELD_OFFSET(C, voiceoversBox)));
    add(CreateReferenceField<CWidget>("", "Tutorial enabled checkbox", VELTO_FIELD_OFFSET(C, tutorialBox)));
    add(CreateReferenceField<CWidget>("", "Left handed mode checkbox", VELTO_FIELD_OFFSET(C, leftHandedBox)));
    add(CreateReferenceField<CWidget>("", "OK Widget", VELTO_FIELD_OFFSET(C, okWidget)));
    add(CreateReferenceField<CWidget>("", "Cancel Widget", VELTO_FIELD_OFFSET(C, cancelWidget)));
    add(CreateStringField("Volume change sounds", "Voice over", VELTO_FIELD_OFFSET(C, voiceOverSample)),
        "Voice over which is played when vo volume scroll bar value changes");
    // The widgets' "OnClick" carries the click point; a call by name finds the plain forms.
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnChangeDifficultyClick", &C::OnChangeDifficultyClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnChangeDifficultyClick", &C::OnChangeDifficultyClickScript));
    classInfo->AddFunction(MakeFunctionDef("Cancel", &C::CancelScript));
    classInfo->AddFunction(MakeFunctionDef("OnMusicVolumeChange", &C::OnMusicVolumeChange));
    classInfo->AddFunction(MakeFunctionDef("OnSoundVolumeChange", &C::OnSoundVolumeChange));
    classInfo->AddFunction(MakeFunctionDef("OnVoiceoversVolumeChange", &C::OnVoiceoversVolumeChange));
    classInfo->AddFunction(MakeFunctionDef("OnVoiceoversVolumeSteady", &C::OnVoiceoversVolumeSteady));
    classInfo->AddFunction(MakeFunctionDef("OnCursorChecked", &C::OnCursorChecked));
    classInfo->AddFunction(MakeFunctionDef("OnDifficultyChecked", &C::OnDifficultyChecked));
    classInfo->AddFunction(MakeFunctionDef("OnVoiceoversChecked", &C::OnVoiceoversChecked));
    classInfo->AddFunction(MakeFunctionDef("OnFullscreenChecked", &C::OnFullscreenChecked));
    classInfo->AddFunction(MakeFunctionDef("OnSetAspectCorrectionChecked", &C::OnSetAspectCorrectionChecked));
    classInfo->AddFunction(MakeFunctionDef("OnTutorialEnabledChecked", &C::OnTutorialEnabledChecked));
    classInfo->AddFunction(MakeFunctionDef("OnLeftHandedChecked", &C::OnLeftHandedChecked));
    classInfo->AddFunction(MakeFunctionDef("UpdateDifficulty", &C::UpdateDifficultyScript));
    // ConnectDifficultyDialog uses this exact spelling to connect and to disconnect, so the
    // registration and both of those calls must change together.
    classInfo->AddFunction(MakeFunctionDef("OnCancelDificultyDialog", &C::OnCancelDificultyDialogScript));
    return true;
}

// The project is reached as the owner of the hierarchy; an owner of another type, or none, gives
// null, and the callers here check for it. The raw pointer does not keep the project alive, so it
// is used within one call and not stored.
CProject* COptionsDialog::Project() const {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    return dynamic_cast<CProject*>(owner.get());
}

// Loading and showing.

void COptionsDialog::OnLoaded() {
    CDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    // The triggers call back through this pointer, so without it there is nothing to connect and
    // the settings are not read either.
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!self)
        return;
    ConnectWidget(okWidget.Lock(), "OnOKClick");
    ConnectWidget(cancelWidget.Lock(), "OnCancelClick");
    if (const std::shared_ptr<CScrollBar> bar = musicBar.Lock())
        WireBar(*bar, self, "OnMusicVolumeChange");
    // Kept in a variable because the sound bar may be connected a second time below, for the
    // voice-overs.
    const std::shared_ptr<CScrollBar> sound = soundBar.Lock();
    if (sound)
        WireBar(*sound, self, "OnSoundVolumeChange");
    if (const std::shared_ptr<CScrollBar> voice = voiceoversBar.Lock()) {
        WireBar(*voice, self, "OnVoiceoversVolumeChange");
        // The steady trigger is connected on the voice-over bar alone: when the voice-overs follow
        // the sound bar, moving it plays no sample.
        voice->ConnectTriggerOnce("ValueSteady", self, "OnVoiceoversVolumeSteady", false);
    } else if (sound) {
        // Without a bar of their own the voice-overs follow the sound bar.
        sound->ConnectTriggerOnce("On change value", self, "OnVoiceoversVolumeChange", false);
    }
    const auto toggled = [&](const reference_ptr<CWidget>& box, const char* function) {
        if (const std::shared_ptr<CWidget> widget = box.Lock())
            widget->ConnectTriggerOnce("OnCheckboxToggled", self, function, false);
    };
    toggled(cursorBox, "OnCursorChecked");
    toggled(expertModeBox, "OnDifficultyChecked");
    ConnectWidget(changeDifficultyButton.Lock(), "OnChangeDifficultyClick");
    toggled(voiceoversBox, "OnVoiceoversChecked");
    toggled(fullscreenBox, "OnFullscreenChecked");
    toggled(aspectCorrectionBox, "OnSetAspectCorrectionChecked");
    toggled(tutorialBox, "OnTutorialEnabledChecked");
    toggled(leftHandedBox, "OnLeftHandedChecked");
    // Comes last, when the bars have their ranges and the controls their functions.
    LoadSettings();
}

// The saved copies are taken anew at this point, so a cancel goes back to the settings as they
// were when the dialog was shown, not as they were when it was loaded.
void COptionsDialog::ShowNow() {
    CDialog::ShowNow();
    LoadSettings();
}

// Reads the settings first and sets the controls afterwards. The volumes are copied before the
// first bar is moved, so even a change function run by SetValue could not alter what Cancel
// restores. Without a manager the saved volume keeps its former value. Without a project the two
// display settings count as off.
void COptionsDialog::LoadSettings() {
    if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        savedMusicVolume_ = music->GetMusicVolume();
    if (const std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance()) {
        savedSoundVolume_ = sound->GetSoundVolume();
        savedVoiceoversVolume_ = sound->GetVoiceVolume();
    }
    savedCustomCursor_ = IsCustomCursor();
    const std::shared_ptr<CProfile> profile = ActivePlayerProfile();
    // Without a profile the saved values are casual difficulty, voice-overs on, tutorial on and
    // left handed mode off.
    savedDifficulty_ = profile ? profile->GetDifficulty() : kDifficultyCasual;
    savedVoiceoversEnabled_ = true;
    CProject* project = Project();
    savedFullscreen_ = project != nullptr && project->IsFullscreen();
    savedAspectCorrection_ = project != nullptr && project->IsAspectCorrection();
    savedTutorialEnabled_ = true;
    savedLeftHandedMode_ = false;
    if (const std::shared_ptr<CScrollBar> bar = musicBar.Lock())
        bar->SetValue(savedMusicVolume_);
    if (const std::shared_ptr<CScrollBar> bar = soundBar.Lock())
        bar->SetValue(savedSoundVolume_);
    if (const std::shared_ptr<CScrollBar> bar = voiceoversBar.Lock())
        bar->SetValue(savedVoiceoversVolume_);
    SetBox(cursorBox, savedCustomCursor_);
    SetBox(fullscreenBox, savedFullscreen_);
    SetBox(aspectCorrectionBox, savedAspectCorrection_);
    // Without a profile the difficulty label and the boxes that show profile settings stay as they
    // were.
    if (profile) {
        UpdateDifficulty();
        // The box stands for the deprecated expert value alone; a profile at kDifficultyExpert
        // leaves it unticked, though the label shows the expert text for both.
        SetBox(expertModeBox, savedDifficulty_ == kDifficultyDeprecatedExpert);
        savedVoiceoversEnabled_ = profile->IsVoiceoversEnabled();
        savedTutorialEnabled_ = profile->IsTutorialEnabled();
        savedLeftHandedMode_ = profile->IsLeftHandedMode();
        SetBox(voiceoversBox, savedVoiceoversEnabled_);
        SetBox(tutorialBox, savedTutorialEnabled_);
        SetBox(leftHandedBox, savedLeftHandedMode_);
    }
    UpdateAspectCorrectionVisibility();
}

void COptionsDialog::UpdateAspectCorrectionVisibility() {
    const std::shared_ptr<CHierarchyObject2D> parent = aspectCorrectionParent.Lock();
    if (!parent || IsInspectionHierarchy())
        return;
    // Without a project the option counts as unavailable and its parent object is hidden, along
    // with what lies below it.
    const CProject* project = Project();
    if (project != nullptr && project->IsAspectCorrectionOptionAvailable())
        parent->ShowNow();
    else
        parent->Hide();
}

void COptionsDialog::Update(float seconds) {
    CDialog::Update(seconds);
    CProject* project = Project();
    // A hidden dialog does not follow the project; ShowNow reads the state afresh when it is
    // shown.
    if (!IsVisible() || IsInspectionHierarchy() || project == nullptr)
        return;
    // A switch made elsewhere (the window's own toggle) shows at once.
    SetBox(fullscreenBox, project->IsFullscreen());
    UpdateAspectCorrectionVisibility();
}

// The controls' changes.

void COptionsDialog::OnMusicVolumeChange() {
    const std::shared_ptr<CScrollBar> bar = musicBar.Lock();
    if (!bar)
        return;
    // The manager makes the change heard at once and the profile keeps it. Either may be missing
    // without stopping the other, and Cancel puts both back.
    if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->SetMusicVolume(bar->GetValue());
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetMusicVolume(bar->GetValue());
}

void COptionsDialog::OnSoundVolumeChange() {
    const std::shared_ptr<CScrollBar> bar = soundBar.Lock();
    if (!bar)
        return;
    if (const std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance())
        sound->SetSoundVolume(bar->GetValue());
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetSoundVolume(bar->GetValue());
}

void COptionsDialog::OnVoiceoversVolumeChange() {
    // The same fallback as in OnLoaded: without a voice-over bar the sound bar's value is used, so
    // moving that bar to 0.3 also sets the voice volume to 0.3.
    std::shared_ptr<CScrollBar> bar = voiceoversBar.Lock();
    if (!bar)
        bar = soundBar.Lock();
    if (!bar)
        return;
    if (const std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance())
        sound->SetVoiceVolume(bar->GetValue());
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetVoiceoversVolume(bar->GetValue());
}

// Lets the player judge the new voice volume by ear once the bar has settled, instead of starting
// the sample with each small change. With no sample name set it stays silent.
void COptionsDialog::OnVoiceoversVolumeSteady() {
    if (voiceOverSample.empty())
        return;
    if (ICommentService* comments = GetCommentService())
        comments->PlayVoiceOver(voiceOverSample, true);
}

// The cursor changes even without a profile; the choice is then not stored in one.
void COptionsDialog::OnCursorChecked(bool on) {
    SetCustomCursor(on);
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetCustomCursor(on);
}

// The box knows two levels: ticked writes the deprecated expert value, unticked writes casual. It
// goes straight to the profile and leaves difficulty_ alone, unlike a choice made through the
// difficulty dialog.
void COptionsDialog::OnDifficultyChecked(bool on) {
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetDifficulty(on ? kDifficultyDeprecatedExpert : kDifficultyCasual);
}

void COptionsDialog::OnVoiceoversChecked(bool on) {
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetVoiceoversEnabled(on);
    // The profile stores the choice, while the comment service needs its own call to act on it
    // now.
    SetCommentVoices(on);
}

void COptionsDialog::OnFullscreenChecked(bool on) {
    CProject* project = Project();
    if (project == nullptr)
        return;
    // Asked just when leaving full screen; going to full screen needs no room for a window.
    if (!on && !project->CanRunWindowed()) {
        // The desktop is smaller than the window: the player is told and stays full screen.
        project->ShowBadScreenSizeDialog();
        // The player's click has already unticked the box, so it is ticked again, and the return
        // below keeps the request from reaching the project.
        SetBox(fullscreenBox, true);
        return;
    }
    project->RequestFullscreen(on);
}

void COptionsDialog::OnSetAspectCorrectionChecked(bool on) {
    if (CProject* project = Project())
        project->SetAspectCorrection(on);
}

void COptionsDialog::OnTutorialEnabledChecked(bool on) {
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetTutorialEnabled(on);
}

void COptionsDialog::OnLeftHandedChecked(bool on) {
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetLeftHandedMode(on);
}

// The difficulty.

void COptionsDialog::ConnectDifficultyDialog(bool connect) {
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // Works on difficultyDialog_, so that must be set before connecting and may be reset only
    // after disconnecting; in the other order this returns early and the triggers stay as they
    // are.
    if (!difficultyDialog_ || !self)
        return;
    if (connect) {
        difficultyDialog_->ConnectTriggerOnce("OnAccept", self, "UpdateDifficulty", false);
        difficultyDialog_->ConnectTriggerOnce("OnCancel", self, "OnCancelDificultyDialog", false);
    } else {
        difficultyDialog_->DisconnectTrigger("OnAccept", self, "UpdateDifficulty");
        difficultyDialog_->DisconnectTrigger("OnCancel", self, "OnCancelDificultyDialog");
    }
}

// Looks for the play dialog first and falls back to the level dialog; with neither, the click just
// makes its sound. The one found is kept in difficultyDialog_, which tells UpdateDifficulty where
// to read the answer.
void COptionsDialog::OnChangeDifficultyClick() {
    PlayClickSound();
    CHierarchy* own = GetOwningHierarchy();
    const std::shared_ptr<CHierarchy> over = own != nullptr ? own->GetSelfPointer() : nullptr;
    if (const auto play = DynamicCast<CPlayGameDifficultyDialog>(FindDialogByClass("CPlayGameDifficultyDialog"))) {
        difficultyDialog_ = play;
        ConnectDifficultyDialog(true);
        play->Show(over, kFadeSeconds);
        play->openedFromOptions = true;
        // Starts from the pending choice, not from the profile: after picking advanced and opening
        // the dialog again, advanced is selected although the profile still has the old level.
        play->SelectDifficulty(difficulty_);
        return;
    }
    if (const auto level = DynamicCast<CDifficultyLevelDialog>(FindDialogByClass("CDifficultyLevelDialog"))) {
        difficultyDialog_ = level;
        level->SetOpenedFromOptions();
        // The level dialog gets its starting choice before it is shown, whereas the play dialog
        // above gets it after Show.
        level->SetDifficulty(difficulty_);
        ConnectDifficultyDialog(true);
        level->Show(over, kFadeSeconds);
    }
}

// Serves two callers. As the "OnAccept" function of the difficulty dialog it takes the level
// chosen there; from LoadSettings, with no such dialog pending, it takes the profile's. Both then
// refresh the label. With neither dialog nor profile, difficulty_ stays and the label shows it.
void COptionsDialog::UpdateDifficulty() {
    if (difficultyDialog_) {
        // Must come before the reset below, since disconnecting needs the pointer. It also keeps a
        // later accept of the same dialog, opened from elsewhere, from changing the options.
        ConnectDifficultyDialog(false);
        if (const auto* level = dynamic_cast<const CDifficultyLevelDialog*>(difficultyDialog_.get()))
            difficulty_ = level->difficulty;
        else if (const auto* play = dynamic_cast<const CPlayGameDifficultyDialog*>(difficultyDialog_.get()))
            difficulty_ = play->difficulty;
        difficultyDialog_.reset();
    } else if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile()) {
        difficulty_ = profile->GetDifficulty();
    }
    auto* label = dynamic_cast<CLabel*>(difficultyLabel.Lock().get());
    if (label == nullptr)
        return;
    // A text left empty in the project data falls back to the English word: an empty casualText
    // shows "Casual".
    const auto text = [](const std::string& field, const char* word) { return field.empty() ? std::string(word) : field; };
    switch (difficulty_) {
    case kDifficultyCasual:
        label->SetText(text(casualText, "Casual"));
        break;
    case kDifficultyAdvanced:
        label->SetText(text(advancedText, "Advanced"));
        break;
    // The deprecated and the current expert value share one text, so older profiles read the same.
    case kDifficultyDeprecatedExpert:
    case kDifficultyExpert:
        label->SetText(text(expertText, "Expert"));
        break;
    // An unknown level clears the label, so it does not go on showing the level before.
    default:
        label->SetText(std::string());
        break;
    }
}

void COptionsDialog::OnCancelDificultyDialog() {
    // Nothing is read from the dialog, so difficulty_ and the label keep the choice made before it
    // was opened.
    ConnectDifficultyDialog(false);
    difficultyDialog_.reset();
}

// Closing.

void COptionsDialog::OnOKClick() {
    PlayClickSound();
    Hide(false, kFadeSeconds);
}

void COptionsDialog::OnCancelClick() {
    PlayClickSound();
    Hide(true, kFadeSeconds);
}

void COptionsDialog::OnAccepted() {
    // Without the button no choice is pending in difficulty_, and the expert box has already
    // written its own to the profile; storing difficulty_ here would overwrite that.
    if (!changeDifficultyButton.Lock())
        return;
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetDifficulty(difficulty_);
}

void COptionsDialog::OnCancelled() { Cancel(); }

// Writes the copies made by LoadSettings back to each place the change functions wrote to: the
// profile, the managers, the cursor, the project and the comment service. The live parts are
// restored even without a profile, as the controls work without one too.
void COptionsDialog::Cancel() {
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile()) {
        profile->SetMusicVolume(savedMusicVolume_);
        profile->SetSoundVolume(savedSoundVolume_);
        profile->SetVoiceoversVolume(savedVoiceoversVolume_);
        profile->SetCustomCursor(savedCustomCursor_);
        // A choice made through the button has gone no further in this class than difficulty_, so
        // it is simply not stored. Without the button the expert box may have changed the profile,
        // and the old level has to go back.
        if (!changeDifficultyButton.Lock())
            profile->SetDifficulty(savedDifficulty_);
        profile->SetTutorialEnabled(savedTutorialEnabled_);
        profile->SetLeftHandedMode(savedLeftHandedMode_);
        profile->SetVoiceoversEnabled(savedVoiceoversEnabled_);
    }
    if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->SetMusicVolume(savedMusicVolume_);
    if (const std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance()) {
        sound->SetSoundVolume(savedSoundVolume_);
        sound->SetVoiceVolume(savedVoiceoversVolume_);
    }
    SetCustomCursor(savedCustomCursor_);
    if (CProject* project = Project()) {
        project->SetAspectCorrection(savedAspectCorrection_);
        // Goes directly to the project and not through OnFullscreenChecked, so the window size
        // check and its message are skipped.
        project->RequestFullscreen(savedFullscreen_);
    }
    SetCommentVoices(savedVoiceoversEnabled_);
}

void COptionsDialog::SwapButtons() { SwapWidgetPositions(okWidget.Lock(), cancelWidget.Lock()); }

void COptionsDialog::OnLeave() {
    CDialog::OnLeave();
    // A dialog still showing when it leaves is hidden with the plain Hide, without the fade and
    // the cancel flag that the buttons pass.
    if (IsVisibleLocal())
        Hide();
}

void COptionsDialog::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CDialog::CollectPropertyPairs(list);
    const auto* label = dynamic_cast<const CLabel*>(difficultyLabel.Lock().get());
    if (label == nullptr)
        return;
    // The label's text is chosen at run time, so its font is listed with the three texts from the
    // project data and also with the fallback words of UpdateDifficulty. A new level or a changed
    // fallback word must be added here as well.
    for (const std::string& second :
         {casualText, advancedText, expertText, std::string("Casual"), std::string("Advanced"), std::string("Expert")})
        list.emplace_back(label->GetFontName(), second);
}

} // namespace Velto
