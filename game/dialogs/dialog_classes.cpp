/*
 * Walks a fixed list of dialogs, pages, filters, labels and actions and asks each class for its
 * static type info. No result is kept: the calls are made for what StaticClassInfo does when
 * asked. Nothing is decided here, so the list and its order are all there is to maintain.
 */
#include "game/dialogs/dialog_classes.h"

#include "game/dialogs/bonus_chapter_unlocked_dialog.h"
#include "game/dialogs/check_profiles_action.h"
#include "game/dialogs/content_filter.h"
#include "game/dialogs/create_new_profile_dialog.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/dialog_actions.h"
#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "game/dialogs/difficulty_level_dialog.h"
#include "game/dialogs/in_game_menu_dialog.h"
#include "game/dialogs/info_corrupted_profiles_dialog.h"
#include "game/dialogs/info_dialog.h"
#include "game/dialogs/minigame_description_label.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/page_actions.h"
#include "game/dialogs/page_container.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "game/dialogs/playing_mode_dialog.h"
#include "game/dialogs/question_delete_profile_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/dialogs/question_skip_minigame_dialog.h"

namespace Velto {

// CDialog comes first, ahead of CDifficultyLevelDialog, which derives from it. A class added to
// the list needs its header included above, since the call names the class itself.
void RegisterDialogClasses() {
    CDialog::StaticClassInfo();
    CInfoDialog::StaticClassInfo();
    CInfoListFullDialog::StaticClassInfo();
    CInfoBadProfileNameDialog::StaticClassInfo();
    CInfoNoProfileSelectedDialog::StaticClassInfo();
    CInfoBadScreenSizeDialog::StaticClassInfo();
    CInfoNoSoundCardDialog::StaticClassInfo();
    CQuestionDialog::StaticClassInfo();
    CQuestionQuitDialog::StaticClassInfo();
    CQuestionBackToMenuDialog::StaticClassInfo();
    CQuestionSkipMinigameDialog::StaticClassInfo();
    CBonusChapterUnlockedDialog::StaticClassInfo();
    CDifficultyLevelDialog::StaticClassInfo();
    CPlayGameDifficultyDialog::StaticClassInfo();
    CPlayGameContentDialog::StaticClassInfo();
    COptionsDialog::StaticClassInfo();
    CInGameMenuDialog::StaticClassInfo();
    CMoreInfoDialog::StaticClassInfo();
    CHelpDialog::StaticClassInfo();
    CExtrasDialog::StaticClassInfo();
    CCollectibleDialog::StaticClassInfo();
    CPlayingModeDialog::StaticClassInfo();
    CPageContainer::StaticClassInfo();
    CPage::StaticClassInfo();
    CPageContainerAction::StaticClassInfo();
    CShowNextPageAction::StaticClassInfo();
    CShowPrevPageAction::StaticClassInfo();
    CShowPageAction::StaticClassInfo();
    CPageNumberLabel::StaticClassInfo();
    // The first two actions hold a "Dialog" reference to CDialog, whose type info was asked for at
    // the top of the list. The third registers no field, because it finds its dialog through the
    // project.
    CShowDialogAction::StaticClassInfo();
    CHideDialogAction::StaticClassInfo();
    CShowInGameMenuAction::StaticClassInfo();
    CProfileDialog::StaticClassInfo();
    CCreateNewProfileDialog::StaticClassInfo();
    CInfoCorruptedProfilesDialog::StaticClassInfo();
    CQuestionDeleteProfileDialog::StaticClassInfo();
    CCheckProfilesAction::StaticClassInfo();
    // The page comes before its container, whose "Default Page" and "Active Page" fields refer to
    // CExtrasPage. The container also passes this same type info when it collects its pages.
    CExtrasPage::StaticClassInfo();
    CExtrasPageContainer::StaticClassInfo();
    CContentFilter::StaticClassInfo();
    CExternalLinksFilter::StaticClassInfo();
    CVarFilter::StaticClassInfo();
    CDebugFilter::StaticClassInfo();
    CCheatProfileFilter::StaticClassInfo();
    CGameContentFilter::StaticClassInfo();
    CPlatformFilter::StaticClassInfo();
    CMinigameDescriptionLabel::StaticClassInfo();
}

} // namespace Velto
