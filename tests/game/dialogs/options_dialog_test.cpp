// The options dialog over the real music and sound managers: every bar and box applied at
// once to the managers, the cursor and the active profile, the snapshot that Cancel puts
// back, the difficulty written only on OK (or at once by the old expert box), its label, the
// difficulty dialog it opens, the full-screen box that follows the project and snaps back
// where no window fits, and no wiring in an inspection hierarchy.
#include "game/dialogs/dialog_fixture.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "game/dialogs/difficulty_level_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "reflection/trigger.h"
#include "widgets/checkbox.h"
#include "widgets/label.h"
#include "widgets/scroll_bar.h"
#include "widgets/toggle_button.h"

#include <map>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Stands in for the comment service and keeps what is asked of it as lines, in call order. Only
// the voice switch and the voice-over leave a line, so the tests can compare the whole log.
class RecordingComments final : public ICommentService {
public:
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool enabled) override { log.push_back(enabled ? "voices on" : "voices off"); }
    bool GetMinorCommentFont(std::string&) override { return false; }
    // The suffix keeps the flag visible: a true allowedOnly for Sample.snd gives "voice over
    // Sample.snd if allowed".
    void PlayVoiceOver(const std::string& name, bool allowedOnly) override {
        log.push_back("voice over " + name + (allowedOnly ? " if allowed" : ""));
    }
    Lines log;
};

class OptionsDialogTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A failed ASSERT in the base SetUp ends only that function, so this one has to stop by
        // itself.
        if (HasFatalFailure())
            return;
        CMusicManager::CreateInstance();
        CSoundManager::CreateInstance();
        music = CMusicManager::GetInstance();
        sounds = CSoundManager::GetInstance();
        ASSERT_TRUE(music && sounds);
        // Three different volumes, so a bar wired to the wrong one shows. The profile gets the
        // same three below, which lets managers and profile start in step.
        music->SetMusicVolume(0.8f);
        sounds->SetSoundVolume(0.6f);
        sounds->SetVoiceVolume(0.4f);
        // Read before it is replaced, since TearDown puts it back. Setting the recorder before the
        // profile is activated is what brings the activation's call into the log.
        previousComments_ = GetCommentService();
        SetCommentService(&comments);
        profile = profiles->Activate("Player");
        profile->SetMusicVolume(0.8f);
        profile->SetSoundVolume(0.6f);
        profile->SetVoiceoversVolume(0.4f);
        // The activation told the comments.
        comments.log.clear();
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the service pointer must leave it before the
        // fixture goes.
        SetCommentService(previousComments_);
        CSoundManager::DestroyInstance();
        CMusicManager::DestroyInstance();
        DialogFixture::TearDown();
    }

    // A dialog with both bars, the cursor, expert, voice-over, tutorial and left-handed boxes,
    // the label, OK and Cancel; the change button and the voice-over bar when asked.
    std::shared_ptr<COptionsDialog> Options(const std::string& name, bool changeButton, bool voiceBar = false,
                                            const std::shared_ptr<CHierarchy>& tree = nullptr) {
        const std::shared_ptr<CHierarchy> in = tree ? tree : dialogs;
        const auto dialog = MakeDialog<COptionsDialog>(in, name, "COptionsDialog");
        // The widget fields point at the parts of the dialog that Options built last; a second
        // call replaces them.
        musicBar = Add<CScrollBar>(in, "Music", "CScrollBar", dialog);
        soundBar = Add<CScrollBar>(in, "Sound", "CScrollBar", dialog);
        dialog->musicBar = musicBar;
        dialog->soundBar = soundBar;
        // With voiceBar false the dialog's own reference stays unset, which is the case where the
        // sound bar drives the voices too.
        if (voiceBar) {
            voicesBar = Add<CScrollBar>(in, "Voices", "CScrollBar", dialog);
            dialog->voiceoversBar = voicesBar;
        }
        cursorBox = Add<CCheckbox>(in, "Cursor", "CCheckbox", dialog);
        expertBox = Add<CCheckbox>(in, "Expert", "CCheckbox", dialog);
        voicesBox = Add<CToggleButton>(in, "Voices on", "CToggleButton", dialog);
        tutorialBox = Add<CCheckbox>(in, "Tutorial", "CCheckbox", dialog);
        leftBox = Add<CCheckbox>(in, "Left", "CCheckbox", dialog);
        label = Add<CLabel>(in, "Level", "CLabel", dialog);
        ok = Add<CWidget>(in, "OK", "CWidget", dialog);
        cancel = Add<CWidget>(in, "Cancel", "CWidget", dialog);
        dialog->cursorBox = cursorBox;
        dialog->expertModeBox = expertBox;
        dialog->voiceoversBox = voicesBox;
        dialog->tutorialBox = tutorialBox;
        dialog->leftHandedBox = leftBox;
        dialog->difficultyLabel = label;
        dialog->okWidget = ok;
        dialog->cancelWidget = cancel;
        // The change button decides how the difficulty is written: with it a new level waits for
        // OK, without it the expert box writes to the profile at once.
        if (changeButton) {
            change = Add<CWidget>(in, "Change", "CWidget", dialog);
            dialog->changeDifficultyButton = change;
        }
        dialog->voiceOverSample = "Sample.snd";
        // Loading comes last because it wires the widgets named above. The full-screen test adds
        // two more afterwards and has to load again.
        dialog->OnLoaded();
        return dialog;
    }
    // What the player's drag does: the bar's value with its change trigger.
    static void Drag(const std::shared_ptr<CScrollBar>& bar, float value) { bar->SetValue(value); }
    void Close(bool cancelled) {
        (cancelled ? cancel : ok)->MouseClick(0, {});
        Step(scene, 0.2f);
    }

    std::shared_ptr<CMusicManager> music;
    std::shared_ptr<CSoundManager> sounds;
    RecordingComments comments;
    std::shared_ptr<CProfile> profile;
    std::shared_ptr<CScrollBar> musicBar, soundBar, voicesBar;
    std::shared_ptr<CCheckbox> cursorBox, expertBox, tutorialBox, leftBox;
    std::shared_ptr<CToggleButton> voicesBox;
    std::shared_ptr<CLabel> label;
    std::shared_ptr<CWidget> ok, cancel, change;

private:
    ICommentService* previousComments_ = nullptr;
};

TEST_F(OptionsDialogTest, TheBarsChangeTheManagersAndTheProfileAtOnceAndCancelRestoresBoth) {
    const auto dialog = Options("O", true);
    // Without a voice-over bar the voices follow the sound bar from the first showing on.
    EXPECT_FLOAT_EQ(sounds->GetVoiceVolume(), 0.6f);
    // Options leaves the voices at 0.6. Both places go back to 0.4 before Show takes the snapshot,
    // otherwise a Cancel that restored the sound volume into the voices would pass the last
    // checks.
    sounds->SetVoiceVolume(0.4f);
    profile->SetVoiceoversVolume(0.4f);
    dialog->Show(scene, 0.0f);
    EXPECT_FLOAT_EQ(musicBar->GetValue(), 0.8f);
    EXPECT_FLOAT_EQ(soundBar->GetValue(), 0.6f);
    EXPECT_FLOAT_EQ(musicBar->GetMaxValue(), 1.0f);
    EXPECT_FLOAT_EQ(musicBar->GetStep(), 0.1f);

    Drag(musicBar, 0.0f);
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.0f);
    // Without a voice-over bar the sound bar drives both.
    Drag(soundBar, 0.3f);
    EXPECT_FLOAT_EQ(sounds->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sounds->GetVoiceVolume(), 0.3f);
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(profile->GetVoiceoversVolume(), 0.3f);
    Close(true);
    // Music returns from 0 to 0.8 and the voices from 0.3 to 0.4. The voices get their own old
    // value back, not that of the bar that moved them.
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sounds->GetSoundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(sounds->GetVoiceVolume(), 0.4f);
    EXPECT_FLOAT_EQ(profile->GetVoiceoversVolume(), 0.4f);

    // OK keeps them.
    dialog->Show(scene, 0.0f);
    Drag(musicBar, 0.5f);
    Close(false);
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.5f);
}

// A damaged profile waits in the list for the start-up check; the options a healthy player
// changes meanwhile, and every save of the game, leave all the profile files as they were.
TEST_F(OptionsDialogTest, SavesWhileADamagedProfileWaitsForTheCheckLeaveItsFilesAlone) {
    TempDir dir;
    {
        // A separate manager writes the files and is gone at the end of the block, so the
        // fixture's manager later knows them only from disk.
        auto writer = std::make_shared<CProfileManager>();
        writer->SetProject(project);
        writer->SetProfileFolder(dir.Path().string());
        for (const char* name : {"Bert", "Anna"})
            ASSERT_TRUE(writer->CreateProfile(name));
    }
    // Anna is number 1, Bert number 2; both of Bert's files are cut short.
    std::map<std::string, std::string> before;
    // The backup is cut along with the main file, so neither copy of Bert can be read whole. Three
    // quarters are kept: 400 bytes would leave 300.
    for (const char* name : {"Profile_02.prf", "Profile_02_bak.prf"}) {
        const std::string bytes = ReadFileBytes(dir.File(name));
        WriteFileBytes(dir.File(name), bytes.substr(0, bytes.size() * 3 / 4));
    }
    // Taken after the cutting, so for Bert the shortened bytes are what must stay. Anna's files
    // are in the list because a save of her new volume would change them.
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf", "Profile_02.prf", "Profile_02_bak.prf",
                             "GlobalProfile.prf"})
        before[name] = ReadFileBytes(dir.File(name));
    profiles->SetProfileFolder(dir.Path().string());
    ASSERT_TRUE(profiles->LoadProfiles());
    ASSERT_EQ(profiles->GetProfileCount(), 2);
    const auto anna = profiles->GetProfile(0);
    const auto bert = profiles->GetProfile(1);
    ASSERT_TRUE(bert->IsCorrupted());
    profiles->SetActiveProfile(anna);
    ASSERT_EQ(profiles->GetActiveProfile(), anna);

    const auto dialog = Options("O", false);
    dialog->Show(scene, 0.0f);
    Drag(musicBar, 0.3f);
    Close(false);
    EXPECT_FLOAT_EQ(anna->GetMusicVolume(), 0.3f);
    project->SaveAll();
    // The save reports failure while Bert waits, yet the new volume stays in memory and Cleo can
    // still be created.
    EXPECT_FALSE(profiles->SaveProfiles());
    ASSERT_TRUE(profiles->CreateProfile("Cleo"));
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(ReadFileBytes(dir.File(name)), bytes) << name;

    // Once the damaged one is set aside the list is written again, with Anna's new volume.
    ASSERT_TRUE(profiles->SetAsideProfile(bert));
    EXPECT_EQ(ReadFileBytes(dir.File("Profile_02.prf.damaged")), before["Profile_02.prf"]);
    // A fresh manager reads the folder, so the values come from the files and not from memory. Its
    // two profiles are Anna and Cleo.
    CProfileManager reader;
    reader.SetProfileFolder(dir.Path().string());
    ASSERT_TRUE(reader.LoadProfiles());
    ASSERT_EQ(reader.GetProfileCount(), 2);
    const auto read = reader.FindProfileByName("Anna");
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->GetMusicVolume(), 0.3f);
    EXPECT_TRUE(reader.FindProfileByName("Cleo"));
}

TEST_F(OptionsDialogTest, AVoiceOverBarOfItsOwnDrivesTheVoicesAndPlaysTheSampleOnceSteady) {
    const auto dialog = Options("O", true, true);
    dialog->Show(scene, 0.0f);
    // With a bar of their own the voices stay at 0.4 while the sound goes to 0.2.
    Drag(soundBar, 0.2f);
    EXPECT_FLOAT_EQ(sounds->GetVoiceVolume(), 0.4f);
    Drag(voicesBar, 0.9f);
    EXPECT_FLOAT_EQ(sounds->GetVoiceVolume(), 0.9f);
    EXPECT_FLOAT_EQ(sounds->GetSoundVolume(), 0.2f);
    EXPECT_TRUE(comments.log.empty());
    // Fired by hand. The empty log just before shows that dragging alone plays no sample; it takes
    // the steady trigger.
    voicesBar->FireTrigger("ValueSteady");
    EXPECT_EQ(comments.log, (Lines{"voice over Sample.snd if allowed"}));
}

TEST_F(OptionsDialogTest, TheBoxesApplyAtOnceAndCancelPutsTheSnapshotBack) {
    const auto dialog = Options("O", true);
    // Set before Show, so they belong to the snapshot. One is off and one is on, which makes
    // Cancel restore in both directions.
    profile->SetTutorialEnabled(false);
    profile->SetLeftHandedMode(true);
    dialog->Show(scene, 0.0f);
    EXPECT_FALSE(cursorBox->IsChecked());
    EXPECT_FALSE(tutorialBox->IsChecked());
    EXPECT_TRUE(leftBox->IsChecked());
    EXPECT_TRUE(voicesBox->IsToggled());

    cursorBox->MouseClick(0, {});
    EXPECT_TRUE(cursor->customPresets);
    EXPECT_TRUE(profile->IsCustomCursor());
    tutorialBox->MouseClick(0, {});
    leftBox->MouseClick(0, {});
    SetCheckWidgetNotifying(voicesBox, false);
    EXPECT_TRUE(profile->IsTutorialEnabled());
    EXPECT_FALSE(profile->IsLeftHandedMode());
    EXPECT_FALSE(profile->IsVoiceoversEnabled());
    EXPECT_EQ(comments.log, (Lines{"voices off"}));
    Close(true);
    EXPECT_FALSE(cursor->customPresets);
    EXPECT_FALSE(profile->IsTutorialEnabled());
    EXPECT_TRUE(profile->IsLeftHandedMode());
    EXPECT_TRUE(profile->IsVoiceoversEnabled());
    // Cancel goes through the comment service as well, so the voices are switched back on there
    // and not only in the profile.
    EXPECT_EQ(comments.log, (Lines{"voices off", "voices on"}));
}

TEST_F(OptionsDialogTest, WithoutAProfileTheProfileBoxesKeepTheirStateAndCancelEnablesVoices) {
    profiles->Activate("");
    const auto dialog = Options("O", true);
    // With no profile to read from, Show must leave these boxes as they are: left is on and voices
    // off beforehand, and both have to read the same afterwards. The silent setter keeps the log
    // empty.
    leftBox->SetChecked(true);
    SetCheckWidgetSilently(voicesBox, false);
    dialog->Show(scene, 0.0f);
    EXPECT_TRUE(leftBox->IsChecked());
    EXPECT_FALSE(tutorialBox->IsChecked());
    EXPECT_FALSE(voicesBox->IsToggled());
    Drag(musicBar, 0.1f);
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0.1f);
    Close(true);
    // No profile held a voice setting to put back, so Cancel turns the voices on even though the
    // box was off. The music volume returns to 0.8 all the same, as it does not depend on a
    // profile.
    EXPECT_EQ(comments.log, (Lines{"voices on"}));
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0.8f);
}

TEST_F(OptionsDialogTest, TheLabelNamesTheLevelByItsFieldOrTheWord) {
    const auto dialog = Options("O", true);
    dialog->advancedText = "Seasoned";
    struct Case {
        std::int32_t level;
        const char* text;
    };
    // Only the advanced text is set, so level 1 shows it and the other levels show the built-in
    // word. 2 and 3 share a word, and the levels just outside the range, 4 and -1, give an empty
    // label.
    for (const Case c : {Case{0, "Casual"}, Case{1, "Seasoned"}, Case{2, "Expert"}, Case{3, "Expert"}, Case{4, ""},
                         Case{-1, ""}}) {
        SCOPED_TRACE(c.level);
        profile->SetDifficulty(c.level);
        dialog->Show(scene, 0.0f);
        EXPECT_EQ(label->GetText(), c.text);
        dialog->Hide(true, 0.0f);
    }
}

TEST_F(OptionsDialogTest, TheChangeButtonsLevelIsWrittenOnlyOnOk) {
    const auto dialog = Options("O", true);
    const auto play = MakeDialog<CPlayGameDifficultyDialog>(dialogs, "P", "CPlayGameDifficultyDialog");
    const auto playOk = Add<CWidget>(dialogs, "OK", "CWidget", play);
    const auto playCancel = Add<CWidget>(dialogs, "Cancel", "CWidget", play);
    play->okWidget = playOk;
    play->cancelWidget = playCancel;
    play->OnLoaded();
    // Cancel runs first and OK second on the same two dialogs, so anything left connected by the
    // first round would show in the second. The profile goes back to 0 each time.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        profile->SetDifficulty(0);
        dialog->Show(scene, 0.0f);
        change->MouseClick(0, {});
        ASSERT_EQ(scene->GetTopDialog(), play);
        Step(scene, 0.2f);
        EXPECT_TRUE(play->openedFromOptions);
        play->SelectDifficulty(3);
        playOk->MouseClick(0, {});
        Step(scene, 0.2f);
        // Only the label changed, and the level dialog let go of the options.
        EXPECT_EQ(label->GetText(), "Expert");
        // The level waits in the options dialog: its own difficulty is 3 while the profile still
        // holds 0 until Close.
        EXPECT_EQ(dialog->GetDifficulty(), 3);
        EXPECT_EQ(profile->GetDifficulty(), 0);
        EXPECT_EQ(play->FindTrigger("OnCancel")->GetConnectionCount(), 1) << "the fixture's log only";
        Close(!accept);
        EXPECT_EQ(profile->GetDifficulty(), accept ? 3 : 0);
    }
}

TEST_F(OptionsDialogTest, TheLevelDialogIsUsedWithoutAPlayGameOneAndItsCancelChangesNothing) {
    const auto dialog = Options("O", true);
    // This test makes no play-game dialog, so the change button opens this one.
    const auto level = MakeDialog<CDifficultyLevelDialog>(dialogs, "L", "CDifficultyLevelDialog");
    const auto levelCancel = Add<CWidget>(dialogs, "Cancel", "CWidget", level);
    level->cancelWidget = levelCancel;
    level->OnLoaded();
    profile->SetDifficulty(1);
    dialog->Show(scene, 0.0f);
    change->MouseClick(0, {});
    ASSERT_EQ(scene->GetTopDialog(), level);
    Step(scene, 0.2f);
    EXPECT_EQ(level->difficulty, 1);
    // 3 is picked but cancelled, so the options keep 1 and OK writes that same 1 back. The label
    // uses the plain word, since advancedText is unset here.
    level->SelectLevel(3);
    levelCancel->MouseClick(0, {});
    Step(scene, 0.2f);
    EXPECT_EQ(dialog->GetDifficulty(), 1);
    EXPECT_EQ(label->GetText(), "Advanced");
    Close(false);
    EXPECT_EQ(profile->GetDifficulty(), 1);
}

TEST_F(OptionsDialogTest, WithoutTheChangeButtonTheExpertBoxWritesAtOnceAndCancelRestores) {
    const auto dialog = Options("O", false);
    profile->SetDifficulty(1);
    dialog->Show(scene, 0.0f);
    EXPECT_FALSE(expertBox->IsChecked());
    // Level 1 counts as not expert. Checking writes 2, and unchecking writes 0, not the 1 it began
    // with; only Cancel brings the 1 back.
    expertBox->MouseClick(0, {});
    EXPECT_EQ(profile->GetDifficulty(), 2);
    expertBox->MouseClick(0, {});
    EXPECT_EQ(profile->GetDifficulty(), 0);
    expertBox->MouseClick(0, {});
    Close(true);
    EXPECT_EQ(profile->GetDifficulty(), 1);
    // OK keeps what the box wrote; the next showing checks it.
    dialog->Show(scene, 0.0f);
    expertBox->MouseClick(0, {});
    Close(false);
    EXPECT_EQ(profile->GetDifficulty(), 2);
    dialog->Show(scene, 0.0f);
    EXPECT_TRUE(expertBox->IsChecked());
}

TEST_F(OptionsDialogTest, AnInspectionHierarchyGetsNoConnectionsAndNoSnapshot) {
    const auto tree = made.emplace_back(CreateHierarchy(true, false));
    const auto dialog = Add<COptionsDialog>(tree, "O", "COptionsDialog");
    const auto bar = Add<CScrollBar>(tree, "Music", "CScrollBar", dialog);
    const auto box = Add<CCheckbox>(tree, "Cursor", "CCheckbox", dialog);
    const auto button = Add<CWidget>(tree, "OK", "CWidget", dialog);
    dialog->musicBar = bar;
    dialog->cursorBox = box;
    dialog->okWidget = button;
    dialog->OnLoaded();
    // Loading connected nothing, so these triggers do not exist at all. The bar at 0 shows that
    // the manager's 0.8 was not copied into it either.
    EXPECT_EQ(bar->FindTrigger("On change value"), nullptr);
    EXPECT_EQ(box->FindTrigger("OnCheckboxToggled"), nullptr);
    EXPECT_EQ(button->FindTrigger("OnClick"), nullptr);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

TEST_F(OptionsDialogTest, TheFullScreenBoxFollowsTheProjectAndSnapsBackWhereNoWindowFits) {
    const auto dialog = Options("O", true);
    const auto full = Add<CCheckbox>(dialogs, "Full", "CCheckbox", dialog);
    const auto aspect = Add<CWidget>(dialogs, "Aspect", "CWidget", dialog);
    dialog->fullscreenBox = full;
    dialog->aspectCorrectionParent = aspect;
    dialog->OnLoaded();
    // Read and not assumed, so the test holds whether the project starts full screen or windowed.
    const bool before = project->IsFullscreen();
    dialog->Show(scene, 0.0f);
    EXPECT_EQ(full->IsChecked(), before);
    // The aspect correction is offered only where the project has it.
    EXPECT_EQ(aspect->IsVisibleLocal(), project->IsAspectCorrectionOptionAvailable());
    // A switch made elsewhere shows in the box on the next frame.
    project->CommitFullscreenSwitch(true);
    ASSERT_NE(project->IsFullscreen(), before);
    // The box lags by one frame: still the old state right after the switch, the new one after the
    // step. The second switch below returns the project to where it began.
    EXPECT_EQ(full->IsChecked(), before);
    Step(scene, 0.05f);
    EXPECT_EQ(full->IsChecked(), !before);
    project->CommitFullscreenSwitch(true);
    Step(scene, 0.05f);
    Close(true);

    // A desktop smaller than the window: unchecking tells the player and the box stays checked.
    project->ComputeDesktopSizes({800, 600}, {800, 560}, false, "windows", false);
    ASSERT_FALSE(project->CanRunWindowed());
    dialog->Show(scene, 0.0f);
    // Checked first so that the click is an attempt to uncheck it.
    full->SetChecked(true);
    TakeLog();
    full->MouseClick(0, {});
    EXPECT_TRUE(full->IsChecked());
    const Lines log = TakeLog();
    // Looked for anywhere in the log, because other lines may stand around it.
    EXPECT_NE(std::find(log.begin(), log.end(), "BadSize show 0.125"), log.end()) << ::testing::PrintToString(log);
}

} // namespace
} // namespace Velto::Test
